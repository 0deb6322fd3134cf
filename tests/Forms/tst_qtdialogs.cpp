// Qt's own dialogs as the program opens them (the print dialog and its properties, the file
// dialog of PDFに保存, the folder chooser, a message box) speak Japanese: every text they ask a
// translation for has one, and the file dialog writes its dates and sizes in Japan's formats. Pictures of
// each dialog go beside this test program.
#include "BaseLRepU.h"
#include "ReportMaster.h"
#include "ScriptedPrompter.h"
#include "UnitGlobalGui.h"
#include "UnitLocale.h"
#include "plFileDialog.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Installed before the program's translations, so asked only for what none of them has.
class MissingTexts : public QTranslator
{
public:
    mutable QStringList missing;
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QString c = QString::fromLatin1(context);
        // Key names, asked for when a menu's shortcut is written, never shown by a dialog.
        if (c != u"QShortcut"_s)
            missing << c + u": "_s + QString::fromUtf8(sourceText);
        return {};
    }
    bool isEmpty() const override { return false; }
};
MissingTexts *missingTexts = nullptr;

// A report window of one page: the print dialog and PDFに保存 as every report opens them.
class OnePageReport : public TBaseLRep
{
public:
    explicit OnePageReport(Prompter &p) : TBaseLRep(p), master({u"row"_s})
    {
        dsMast = &master;
        LightRep1->addBand(u"LRLayoutPanel1"_s, 40)->addText(u"itmRow"_s, QRectF(0, 0, 200, 20));
        OnPageAfterPrint = [this] { master.next(); };
    }
    TListMaster master;
};

// Every text a dialog shows: labels, buttons, group titles, tabs and combo items.
QStringList shownTexts(QWidget *top)
{
    QStringList texts;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (auto *l = qobject_cast<QLabel *>(w))
            texts << l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts << b->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            texts << g->title();
        else if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
    }
    return texts;
}

QString picture(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u"/"_s + name + u".png"_s;
}

// Runs open(), which shows a modal dialog, and look(modal) once the dialog is up; look closes it.
void whileOpen(const std::function<void()> &open, const std::function<void(QWidget *)> &look)
{
    QTimer::singleShot(0, qApp, [look] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        look(modal);
    });
    open();
}

QPushButton *buttonOf(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    for (auto *box : dialog->findChildren<QDialogButtonBox *>())
        if (QPushButton *b = box->button(which))
            return b;
    return nullptr;
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT
private slots:
    void everyTextIsJapanese_data();
    void everyTextIsJapanese();
    void fileDialogDatesAreJapanese();
};

void TestQtDialogs::everyTextIsJapanese_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("expected"); // texts it shows, as a clerk reads them
    QTest::newRow("print") << u"printdialog-ja"_s
                           << QStringList{u"ページ指定"_s, u"両面印刷"_s, u"長辺綴じ"_s, u"印刷(&P)"_s};
    QTest::newRow("print properties") << u"printproperties-ja"_s << QStringList{u"詳細設定"_s, u"ページ"_s};
    QTest::newRow("PDFに保存") << u"pdffiledialog-ja"_s << QStringList{u"保存(&S)"_s, u"キャンセル"_s};
    QTest::newRow("folder chooser") << u"folderchooser-ja"_s << QStringList{u"キャンセル"_s};
    QTest::newRow("message box") << u"messagebox-ja"_s << QStringList{u"はい(&Y)"_s, u"いいえ(&N)"_s};
}

void TestQtDialogs::everyTextIsJapanese()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, expected);
    ScriptedPrompter prompter;
    auto *report = new OnePageReport(prompter);
    report->ShowPreview();
    report->FinishPaging();
    QTemporaryDir tmp;
    QStringList shown;
    missingTexts->missing.clear();

    if (dialog == u"printdialog-ja"_s || dialog == u"printproperties-ja"_s) {
        const bool properties = dialog == u"printproperties-ja"_s;
        whileOpen([&] { report->ActPrint->trigger(); }, [&](QWidget *modal) {
            // Unfolded, as a clerk sees it after オプション.
            for (auto *b : modal->findChildren<QPushButton *>())
                if (b->text().startsWith(u"オプション"_s))
                    b->click();
            QTest::qWait(0);
            if (properties) {
                auto *button = modal->findChild<QPushButton *>(u"properties"_s);
                QVERIFY(button);
                whileOpen([&] { button->click(); }, [&](QWidget *props) {
                    shown = shownTexts(props);
                    QVERIFY(props->grab().save(picture(dialog)));
                    buttonOf(props, QDialogButtonBox::Cancel)->click();
                });
            } else {
                shown = shownTexts(modal);
                QVERIFY(modal->grab().save(picture(dialog)));
            }
            buttonOf(modal, QDialogButtonBox::Cancel)->click();
        });
    } else if (dialog == u"pdffiledialog-ja"_s) {
        whileOpen([&] { report->ActPrintPdf->trigger(); }, [&](QWidget *modal) {
            auto *fd = qobject_cast<QFileDialog *>(modal);
            QVERIFY(fd);
            fd->setDirectory(tmp.path());
            shown = shownTexts(modal);
            QVERIFY(modal->grab().save(picture(dialog)));
            fd->reject();
        });
    } else if (dialog == u"folderchooser-ja"_s) {
        TplBrowseFolder chooser;
        chooser.SetTitle(u"フォルダの選択"_s);
        chooser.SetInitDir(tmp.path());
        whileOpen([&] { chooser.Execute(); }, [&](QWidget *modal) {
            shown = shownTexts(modal);
            QVERIFY(modal->grab().save(picture(dialog)));
            QMetaObject::invokeMethod(modal->findChild<QFileDialog *>(), "reject");
        });
    } else {
        whileOpen([&] { ShowYesNoMessage(u"印刷しますか？"_s, 0); }, [&](QWidget *modal) {
            shown = shownTexts(modal);
            QVERIFY(modal->grab().save(picture(dialog)));
            QMetaObject::invokeMethod(modal, "reject");
        });
    }
    report->close();

    missingTexts->missing.removeDuplicates();
    QVERIFY2(missingTexts->missing.isEmpty(), qPrintable(missingTexts->missing.join(u'\n')));
    for (const QString &text : expected)
        QVERIFY2(shown.contains(text), qPrintable(text + u" not in: "_s + shown.join(u'|')));
    for (const QString &english : {u"Pages"_s, u"Double Sided Printing"_s, u"Advanced"_s, u"Folder"_s,
                                   u"Cancel"_s, u"&Yes"_s, u"&No"_s, u"&Save"_s})
        QVERIFY2(!shown.contains(english), qPrintable(english));
}

// The file dialog's サイズ, 種類 and 更新日 of a folder's entries, as the PDFに保存 dialog lists them.
void TestQtDialogs::fileDialogDatesAreJapanese()
{
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(u"令和8年12月"_s));
    QFile file(tmp.filePath(u"給付管理票.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(10, 5)), QFileDevice::FileModificationTime));
    file.close();
    QFileDialog dialog(nullptr, u"PDFに保存"_s, tmp.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto *view = dialog.findChild<QTreeView *>();
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    auto cell = [&](const QString &name, int column) {
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex i = model->index(r, 0, view->rootIndex());
            if (i.data().toString() == name)
                return model->index(r, column, view->rootIndex()).data().toString();
        }
        return QString();
    };
    // the dialog's file model reads the dates on a thread of its own, late on a busy machine
    QTRY_VERIFY_WITH_TIMEOUT(!cell(u"給付管理票.pdf"_s, 3).isEmpty(), 60000);
    QVERIFY(dialog.grab().save(picture(u"filedialog-dates-ja"_s)));
    QVERIFY2(cell(u"給付管理票.pdf"_s, 3).startsWith(u"2026/12/14"_s), qPrintable(cell(u"給付管理票.pdf"_s, 3)));
    QCOMPARE(cell(u"令和8年12月"_s, 2), u"フォルダ"_s);
    QCOMPARE(cell(u"給付管理票.pdf"_s, 1), u"0 バイト"_s);
}

int main(int argc, char **argv)
{
    JapaneseSystemFormats dates;
    QApplication app(argc, argv);
    dates.restore();
    MissingTexts missing;
    QCoreApplication::installTranslator(&missing);
    missingTexts = &missing;
    if (!InstallJapaneseLocale())
        qFatal("Qt's Japanese translations are not installed (qt6-translations-l10n)");
    TestQtDialogs t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_qtdialogs.moc"
