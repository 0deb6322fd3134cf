/*
 * Qt Test cases for TplBrowseFolder, a folder picker. Most cases replace the dialog step with a
 * lambda through SetDialog or SetDefaultDialog. Execute builds a Request with the initial folder,
 * title, caption, geometry and minimum size, and the lambda returns an Answer with the accepted
 * flag, the path and the final geometry. Execute keeps the path only when it is an existing
 * folder, storing Folder, DisplayName and the geometry for the next run. The last two cases drive
 * the real Qt dialog, using a single-shot timer to find the modal window and accept or reject it.
 */
#include "plFileDialog.h"
#include "UnitLocale.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestBrowseFolder : public QObject
{
    Q_OBJECT
private slots:
    void sizeNeverBelowTheMinimum_data();
    void sizeNeverBelowTheMinimum();
    void chosenFolderAndDisplayName();
    void missingInitDirOpensOnTheDesktop();
    void cancelLeavesNoFolder();
    void answerThatIsNoFolderIsRefused();
    void sizeIgnoredWhileOpen();
    void defaultStepIsScriptableForScreens();
    void qtDialogReturnsTheCurrentFolder();
    void qtDialogInJapaneseShowsThePathBoxWhole();
};

void TestBrowseFolder::sizeNeverBelowTheMinimum_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("stored");
    // Each dimension is raised to its own minimum separately: 300 by 200 becomes 371 by 311, while
    // a height of 340 or a width of 500 is kept.
    QTest::newRow("both small") << 300 << 200 << QSize(371, 311);
    QTest::newRow("taller") << 371 << 340 << QSize(371, 340);
    QTest::newRow("wider") << 500 << 311 << QSize(500, 311);
}

void TestBrowseFolder::sizeNeverBelowTheMinimum()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, stored);
    TplBrowseFolder b;
    // A new picker starts at the minimum size.
    QCOMPARE(QSize(b.FormWidth(), b.FormHeight()), QSize(371, 311));
    b.SetFormWidth(width);
    b.SetFormHeight(height);
    QCOMPARE(QSize(b.FormWidth(), b.FormHeight()), stored);
}

void TestBrowseFolder::chosenFolderAndDisplayName()
{
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(u"送付データ"_s));
    TplBrowseFolder b;
    b.SetTitle(u"保存先フォルダを選択してください"_s);
    b.SetCaption(u"フォルダ選択"_s);
    b.SetInitDir(tmp.path());
    QSignalSpy shown(&b, &TplBrowseFolder::shown);
    TplBrowseFolder::Request seen;
    // The lambda stands in for the dialog. NotifyShown lets it emit shown as the real dialog
    // would, and its Answer accepts the subfolder with a geometry of (40, 50, 400, 320).
    b.SetDialog([&](const TplBrowseFolder::Request &r) {
        seen = r;
        r.browser->NotifyShown();
        return TplBrowseFolder::Answer{true, tmp.path() + u"/送付データ"_s, QRect(40, 50, 400, 320)};
    });
    QVERIFY(b.Execute());
    // The initial folder reaches the step as a cleaned path, and the chosen folder comes back
    // cleaned with native separators. DisplayName is its last part.
    QCOMPARE(seen.initial, QDir::cleanPath(tmp.path()));
    QCOMPARE(seen.title, u"保存先フォルダを選択してください"_s);
    QCOMPARE(seen.caption, u"フォルダ選択"_s);
    QCOMPARE(seen.geometry, QRect(0, 0, 371, 311));
    QCOMPARE(seen.minimumSize, QSize(371, 311));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(b.Folder(), QDir::toNativeSeparators(QDir::cleanPath(tmp.path() + u"/送付データ"_s)));
    QCOMPARE(b.DisplayName(), u"送付データ"_s);
    // The next run opens where this one was left.
    QCOMPARE(QRect(b.FormLeft(), b.FormTop(), b.FormWidth(), b.FormHeight()), QRect(40, 50, 400, 320));
    // The second run passes the geometry kept from the first.
    b.Execute();
    QCOMPARE(seen.geometry, QRect(40, 50, 400, 320));
}

void TestBrowseFolder::missingInitDirOpensOnTheDesktop()
{
    TplBrowseFolder b;
    // A start folder that does not exist is replaced by the desktop. The default Answer is not
    // accepted, so Execute returns false.
    b.SetInitDir(u"/no/such/folder/here"_s);
    QString initial;
    b.SetDialog([&](const TplBrowseFolder::Request &r) {
        initial = r.initial;
        return TplBrowseFolder::Answer{};
    });
    QVERIFY(!b.Execute());
    QCOMPARE(initial, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void TestBrowseFolder::cancelLeavesNoFolder()
{
    QTemporaryDir tmp;
    TplBrowseFolder b;
    bool accept = true;
    // accept is captured by reference, so the second Execute gets a cancelling answer. The cancel
    // also clears the folder kept from the first run.
    b.SetDialog([&](const TplBrowseFolder::Request &) {
        return TplBrowseFolder::Answer{accept, tmp.path(), {}};
    });
    QVERIFY(b.Execute());
    QVERIFY(!b.Folder().isEmpty());
    accept = false;
    QVERIFY(!b.Execute());
    QCOMPARE(b.Folder(), QString());
    QCOMPARE(b.DisplayName(), QString());
}

void TestBrowseFolder::answerThatIsNoFolderIsRefused()
{
    QTemporaryDir tmp;
    TplBrowseFolder b;
    b.SetDialog([&](const TplBrowseFolder::Request &) {
        // An accepted answer whose path is not an existing folder makes Execute return false and
        // leaves Folder empty.
        return TplBrowseFolder::Answer{true, tmp.path() + u"/missing"_s, {}};
    });
    QVERIFY(!b.Execute());
    QCOMPARE(b.Folder(), QString());
}

void TestBrowseFolder::sizeIgnoredWhileOpen()
{
    TplBrowseFolder b;
    // Size changes made while Execute is running are dropped, so the width stays 371. After it
    // returns, SetFormWidth(600) is accepted.
    b.SetDialog([&](const TplBrowseFolder::Request &) {
        b.SetFormWidth(600);
        b.SetFormHeight(600);
        return TplBrowseFolder::Answer{};
    });
    b.Execute();
    QCOMPARE(b.FormWidth(), 371);
    b.SetFormWidth(600);
    QCOMPARE(b.FormWidth(), 600);
}

void TestBrowseFolder::defaultStepIsScriptableForScreens()
{
    QTemporaryDir tmp;
    // The default step applies to pickers created after it is set. Setting it back to an empty
    // function lets later cases reach the real dialog.
    TplBrowseFolder::SetDefaultDialog([&](const TplBrowseFolder::Request &) {
        return TplBrowseFolder::Answer{true, tmp.path(), {}};
    });
    TplBrowseFolder b; // created later, as a screen would
    QVERIFY(b.Execute());
    QCOMPARE(b.Folder(), QDir::toNativeSeparators(QDir::cleanPath(tmp.path())));
    TplBrowseFolder::SetDefaultDialog({}); // back to the real one
}

void TestBrowseFolder::qtDialogReturnsTheCurrentFolder()
{
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(u"out"_s));
    const QString target = QDir::cleanPath(tmp.path() + u"/out"_s);
    TplBrowseFolder b;
    b.SetTitle(u"フォルダを選択"_s);
    b.SetInitDir(target);
    QString seenTitle;
    QSize seenMinimum;
    // Execute blocks in the modal dialog, so the checks run from a timer 50 ms later. The active
    // modal widget is the picker window, its QLabel holds the title, and accepting its QFileDialog
    // returns the current folder.
    QTimer::singleShot(50, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        seenMinimum = modal->minimumSize();
        if (auto *label = modal->findChild<QLabel *>())
            seenTitle = label->text();
        auto *fd = modal->findChild<QFileDialog *>();
        QVERIFY(fd);
        QMetaObject::invokeMethod(fd, "accept");
    });
    QVERIFY(b.Execute());
    QCOMPARE(QDir::fromNativeSeparators(b.Folder()), target);
    QCOMPARE(b.DisplayName(), u"out"_s);
    QCOMPARE(seenTitle, u"フォルダを選択"_s);
    // The window's minimum size is the same 371 by 311 used for the form size.
    QCOMPARE(seenMinimum, QSize(371, 311));
}

// As the program starts it (Japanese), at the picker's smallest size: the buttons speak Japanese
// and the box with the folder's path is shown whole, not squeezed by the buttons beside it.
void TestBrowseFolder::qtDialogInJapaneseShowsThePathBoxWhole()
{
    // The case needs the Japanese translations loaded. The options ask for file-system folders
    // only, the new dialog style and no new-folder button.
    QVERIFY(InstallJapaneseLocale());
    QTemporaryDir tmp;
    const QString target = QDir::cleanPath(tmp.path() + u"/バックアップ先"_s);
    QVERIFY(QDir().mkpath(target));
    TplBrowseFolder b;
    b.SetTitle(u"バックアップ先フォルダの選択"_s);
    b.SetInitDir(target);
    b.SetOptions(TplBrowseFolder::bifReturnOnlyFSDirs | TplBrowseFolder::bifNewDialogStyle
                 | TplBrowseFolder::bifNonNewFolderButton);
    QStringList buttons;
    QRect dialogRect, pathRect;
    QString pathText;
    QTimer::singleShot(50, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        // Waits a further 50 ms so the layout has settled before sizes are read.
        QTest::qWait(50);
        dialogRect = modal->rect();
        for (auto *button : modal->findChildren<QPushButton *>())
            if (button->isVisible())
                buttons << button->text();
        // "lookInCombo" is the object name QFileDialog gives its path box; its position is mapped
        // into the window's coordinates.
        auto *path = modal->findChild<QComboBox *>(u"lookInCombo"_s);
        QVERIFY(path);
        pathRect = QRect(path->mapTo(modal, QPoint(0, 0)), path->size());
        pathText = path->currentText();
        // Saves a picture of the window next to the test executable.
        QVERIFY(modal->grab().save(QCoreApplication::applicationDirPath() + u"/browsefolder-smallest.png"_s));
        // Rejecting the dialog makes Execute return false, which the next line expects.
        QMetaObject::invokeMethod(modal->findChild<QFileDialog *>(), "reject");
    });
    QVERIFY(!b.Execute());
    QCOMPARE(dialogRect.size(), QSize(371, 311));
    // Only visible buttons were collected. One must read キャンセル, and none may keep an English text.
    QVERIFY2(buttons.contains(u"キャンセル"_s), qPrintable(buttons.join(u'|')));
    QVERIFY2(!buttons.contains(u"Cancel"_s) && !buttons.contains(u"&Choose"_s) && !buttons.contains(u"Choose"_s),
             qPrintable(buttons.join(u'|')));
    QVERIFY2(dialogRect.contains(pathRect), qPrintable(u"%1,%2 %3x%4"_s.arg(pathRect.x()).arg(pathRect.y()).arg(pathRect.width()).arg(pathRect.height())));
    // The box takes most of its row: room for a path of some 30 characters.
    QVERIFY2(pathRect.width() >= dialogRect.width() / 2, qPrintable(QString::number(pathRect.width())));
    QCOMPARE(QDir::fromNativeSeparators(pathText), target);
}

// QTEST_MAIN runs every private slot; the moc include covers the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestBrowseFolder)
#include "tst_plfiledialog.moc"
