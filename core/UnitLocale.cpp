#include "UnitLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstring>

namespace {

// Texts of Qt's print and file dialogs that Qt's Japanese translations leave in English.
struct DialogText
{
    const char *context;
    const char *source;
    const char *disambiguation;
    const char16_t *text;
};

constexpr DialogText dialogTexts[] = {
    {"QPrintSettingsOutput", "Pages", nullptr, u"ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
     "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     nullptr,
     u"ページまたは範囲をカンマで区切って指定します。範囲は二つのページ番号をハイフンでつなぎます。"
     u"例: 3,5-7,9 はページ 3、5、6、7、9 を印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", nullptr, u"両面印刷"},
    {"QPrintSettingsOutput", "Off", nullptr, u"なし"},
    {"QPrintSettingsOutput", "Long side binding", nullptr, u"長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", nullptr, u"短辺綴じ"},
    {"QPrintPropertiesWidget", "Advanced", nullptr, u"詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.", nullptr,
     u"競合しているオプションがあります。修正してください。"},
    {"QPrintDialog", "Invalid Pages Definition", nullptr, u"ページ指定が正しくありません"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define "
     "ranges and make sure ranges do not intersect with each other.",
     nullptr,
     u"%1 は正しい書き方ではありません。ページと範囲は ',' で区切り、範囲は '-' でつなぎ、"
     u"範囲どうしが重ならないようにしてください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", nullptr, u"両面印刷の設定の競合"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?", nullptr,
     u"両面印刷の設定が競合しています。修正しますか？"},
    {"QAbstractFileIconProvider", "Folder", "All other platforms", u"フォルダ"},
    {"QAbstractFileIconProvider", "Shortcut", "All other platforms", u"ショートカット"},
    {"QAbstractFileIconProvider", "Drive", nullptr, u"ドライブ"},
    {"QAbstractFileIconProvider", "File", nullptr, u"ファイル"},
    {"QAbstractFileIconProvider", "Unknown", nullptr, u"不明"},
};

bool sameText(const char *a, const char *b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// Consulted after Qt's own translations: it answers only for the texts above.
class DialogTextTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        for (const DialogText &t : dialogTexts)
            if (sameText(t.context, context) && sameText(t.source, sourceText)
                && sameText(t.disambiguation, disambiguation))
                return QString::fromUtf16(t.text);
        return {};
    }
    bool isEmpty() const override { return false; }
};

// The variables Qt reads the system's formats from (LC_ALL before all; LC_MESSAGES for the
// names of units such as バイト), set to Japan's while the application is made.
constexpr const char *japaneseVariables[] = {"LC_TIME", "LC_NUMERIC", "LC_MESSAGES"};
// What LC_ALL stood for, kept for every other category while those change.
constexpr const char *otherCategories[] = {"LC_CTYPE",     "LC_COLLATE",     "LC_MONETARY",
                                           "LC_PAPER",     "LC_NAME",        "LC_ADDRESS",
                                           "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

} // namespace

bool InstallJapaneseLocale()
{
    static QTranslator *installed = nullptr;
    const QLocale japan(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japan);
    if (installed)
        return true;
    // Installed first, so consulted after Qt's own.
    QCoreApplication::installTranslator(new DialogTextTranslator(QCoreApplication::instance()));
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

JapaneseSystemFormats::JapaneseSystemFormats()
{
    auto save = [this](const char *name) {
        const QByteArray value = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
        m_saved.append({QByteArray(name), value});
    };
    save("LC_ALL");
    for (const char *name : japaneseVariables)
        save(name);
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char *name : otherCategories) {
            save(name);
            if (qgetenv(name).isEmpty())
                qputenv(name, all);
        }
        qunsetenv("LC_ALL");
    }
    for (const char *name : japaneseVariables)
        qputenv(name, "ja_JP.UTF-8");
}

void JapaneseSystemFormats::restore()
{
    if (m_restored)
        return;
    m_restored = true;
    for (const auto &[name, value] : m_saved) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    // The application set the C library's locale from the changed environment (and where Japan's
    // locale is not installed, fell back to plain C for every category): set it again.
    std::setlocale(LC_ALL, "");
}
