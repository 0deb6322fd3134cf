#include "UnitLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallJapaneseLocale()
{
    static QTranslator *installed = nullptr;
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japan);
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // qtbase_ja holds the texts of the widgets' and the print support's dialogs.
    if (!translator->load(japan, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
