/*
 * Tests the start dialog TfrmLogin and the LoginLogic check behind it. Each dialog test builds the
 * dialog on a fresh TestDatabase and queues an action through whenDialogShown. It then calls
 * ShowLogin, whose return value is the result under test. The integer passed to ShowLogin picks
 * the panel: 0 shows the registration panel and 2 the login panel, whatever the database holds.
 * The LoginLogic tests call checkLogin directly and compare its outcome and the connection's
 * stored credentials. The server test runs only when an environment variable names a server.
 */
#include "DataModule1.h"
#include "FormLogin.h"
#include "FormLoginLogic.h"
#include "OpenWindow.h"
#include "Schema.h"
#include "ScriptedPrompter.h"
#include "StartFixture.h"
#include "TestScreenContext.h"
#include "UnitDataVersionUp.h"
#include "UnitVersion.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace StartFixture;

namespace {
// Runs action on the start dialog once it is shown modally.
void whenDialogShown(std::function<void(TfrmLogin *)> action)
{
    // The zero-delay timer fires inside ShowLogin's modal loop, and QTRY_VERIFY keeps polling
    // until the dialog is actually shown.
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY(ShownWindow<TfrmLogin>());
        action(ShownWindow<TfrmLogin>());
    });
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}
} // namespace

class TestStartDialog : public QObject
{
    Q_OBJECT
private slots:
    void registrationPanelForNoEstablishment();
    void selectionPanelListsEveryEstablishmentByCode();
    void buttonsGiveTheirResults_data();
    void buttonsGiveTheirResults();
    void emptyLoginKeepsTheConfiguredAccount();
    void refusedLoginKeepsTheDialogOpen();
    void serverChecksTheTypedPair();
};

void TestStartDialog::registrationPanelForNoEstablishment()
{
    TestDatabase t;
    TestScreenContext ctx(t);
    // A QPointer is used so the test can see the dialog delete itself once ShowLogin returns.
    QPointer<TfrmLogin> loginDialog = new TfrmLogin(ctx.context);
    QCOMPARE(loginDialog->windowTitle(), u"予防支援給付管理 - ログイン"_s);
    whenDialogShown([](TfrmLogin *d) {
        QVERIFY(d->PanelJigyousyo->isVisible());
        QVERIFY(!d->PanelLogin->isVisible());
        QCOMPARE(d->ComboBoxJigyousyo->count(), 0);
        // Centred in a window that covers the screen.
        QVERIFY(d->width() >= 640);
        QVERIFY(d->rect().contains(d->PanelJigyousyo->geometry()));
        const QRect r = d->PanelJigyousyo->geometry();
        QVERIFY(qAbs(r.center().x() - d->width() / 2) <= 1);
        click(d->btnJigyousyo);
    });
    // btnJigyousyo returns 2, the same result as the close box. Polling is needed because the
    // deletion need not happen at once.
    QCOMPARE(loginDialog->ShowLogin(0), 2);
    QTRY_VERIFY(!loginDialog);
}

void TestStartDialog::selectionPanelListsEveryEstablishmentByCode()
{
    TestDatabase t;
    addJigyousyo(t, 1, u"1400000003"_s, u"港北ケアプラン"_s, 0);
    addJigyousyo(t, 2, u"1300000009"_s, u"外部訪問介護"_s, 1);
    addJigyousyo(t, 3, u"1400000001"_s, u"青葉支援センター"_s, 0);
    TestScreenContext ctx(t);
    QPointer<TfrmLogin> loginDialog = new TfrmLogin(ctx.context);
    whenDialogShown([](TfrmLogin *d) {
        QVERIFY(d->PanelLogin->isVisible());
        QVERIFY(!d->PanelJigyousyo->isVisible());
        // Items are ordered by code, not by id. Codes 1300000009, 1400000001 and 1400000003 give
        // ids 2, 3 and 1. Each item is the id, a tab, then the name, and the row with TAJIGYOUSYO
        // set is listed too.
        QCOMPARE(d->ComboBoxJigyousyo->count(), 3);
        QCOMPARE(d->ComboBoxJigyousyo->itemText(0), u"2\t外部訪問介護"_s);
        QCOMPARE(d->ComboBoxJigyousyo->itemText(1), u"3\t青葉支援センター"_s);
        QCOMPARE(d->ComboBoxJigyousyo->itemText(2), u"1\t港北ケアプラン"_s);
        QCOMPARE(d->ComboBoxJigyousyo->currentIndex(), 0);
        QVERIFY(d->EditUser->text().isEmpty());
        QCOMPARE(d->EditPass->echoMode(), QLineEdit::Password);
        // The password is masked with "*", whatever the style's own mask character.
        QStyleOption opt;
        opt.initFrom(d->EditPass);
        QCOMPARE(QChar(d->EditPass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &opt, d->EditPass)),
                 QChar(u'*'));
        click(d->btnLogin);
    });
    // The login button with the configured account returns 1.
    QCOMPARE(loginDialog->ShowLogin(2), 1);
}

void TestStartDialog::buttonsGiveTheirResults_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // Columns are the panel count, the button's object name and the expected result.
    // Registration-panel buttons carry a _1 suffix, and an empty name means the close box.
    QTest::newRow("接続先変更 (login panel)") << 2 << u"btnComputer"_s << 3;
    QTest::newRow("システム終了 (login panel)") << 2 << u"btnEnd"_s << 4;
    QTest::newRow("接続先変更 (registration panel)") << 0 << u"btnComputer_1"_s << 3;
    QTest::newRow("システム終了 (registration panel)") << 0 << u"btnEnd_1"_s << 4;
    QTest::newRow("close box") << 0 << QString() << 2;
    // Escape must leave the dialog visible. The row then clicks btnEnd, so it expects btnEnd's
    // result of 4.
    QTest::newRow("Escape does nothing") << 2 << u"escape"_s << 4;
}

void TestStartDialog::buttonsGiveTheirResults()
{
    QFETCH(int, count);
    QFETCH(QString, button);
    QFETCH(int, result);
    TestDatabase t;
    TestScreenContext ctx(t);
    QPointer<TfrmLogin> loginDialog = new TfrmLogin(ctx.context);
    whenDialogShown([button](TfrmLogin *d) {
        if (button.isEmpty())
            d->close();
        else if (button == u"escape"_s) {
            QTest::keyClick(d->EditUser, Qt::Key_Escape);
            QVERIFY(d->isVisible());
            click(d->btnEnd);
        }
        else
            click(d->findChild<QWidget *>(button));
    });
    QCOMPARE(loginDialog->ShowLogin(count), result);
}

void TestStartDialog::emptyLoginKeepsTheConfiguredAccount()
{
    TestDatabase t;
    const QString user = t.db().UserName;
    // An empty user and password fall back to the configured account, and the stored user name
    // stays unchanged.
    const auto check = LoginLogic(t.dm()).checkLogin(QString(), QString());
    QCOMPARE(check.outcome, LoginLogic::Login::Configured);
    QCOMPARE(t.db().UserName, user);
}

void TestStartDialog::refusedLoginKeepsTheDialogOpen()
{
    // The embedded engine takes any password, but a user without rights on the database is
    // refused when the probe reads the establishments.
    TestDatabase t;
    // Two establishments give the probe rows to read, so the refusal comes from rights and not
    // from an empty table.
    addOwn(t, 2);
    const QString user = t.db().UserName;
    const QString password = t.db().Password;
    TestScreenContext ctx(t);
    ScriptedPrompter &prompter = ctx.prompter;
    QPointer<TfrmLogin> loginDialog = new TfrmLogin(ctx.context);
    whenDialogShown([&prompter](TfrmLogin *d) {
        d->EditUser->setText(u"NOBODY"_s);
        d->EditPass->setText(u"secret"_s);
        click(d->btnLogin);
        QVERIFY(d->isVisible());
        // Exactly one error prompt appears, it must not echo the typed password, and the password
        // field is cleared for another try.
        QCOMPARE(prompter.log.size(), 1);
        QCOMPARE(prompter.log[0].kind, u"error"_s);
        QVERIFY(!prompter.log[0].text.contains(u"secret"_s));
        QVERIFY(d->EditPass->text().isEmpty());
        click(d->btnEnd);
    });
    QCOMPARE(loginDialog->ShowLogin(2), 4);
    // A refused login must leave the connection's configured credentials as they were.
    QCOMPARE(t.db().UserName, user);
    QCOMPARE(t.db().Password, password);
}

void TestStartDialog::serverChecksTheTypedPair()
{
    const QString host = qEnvironmentVariable("MORVINT_TEST_SERVER");
    if (host.isEmpty())
        QSKIP("no test server (MORVINT_TEST_SERVER) in this run");
    const QString password = qEnvironmentVariable("MORVINT_TEST_PASSWORD", u"ploverhut"_s);
    QTemporaryDir dir;
    // The directory's permissions are widened before the server is given a path inside it.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    TDM1 dm;
    ConnectionSettings s;
    s.Connect = 2;
    s.Host = host;
    s.Path = dir.filePath(u"LOGIN.FDB"_s);
    s.User = u"SYSDBA"_s;
    s.Password = password;
    dm.applySettings(s);
    // The schema is created and committed first, so checkLogin reads a committed database.
    CreateBaseDatabase(dm.DB_MORVINT, dm.IBTransaction1);
    dm.IBTransaction1.commit();

    // A wrong password is refused with this message, and the connection's configured password is
    // left untouched.
    auto refused = LoginLogic(dm).checkLogin(u"SYSDBA"_s, u"pw-Wrong-43"_s);
    QCOMPARE(refused.outcome, LoginLogic::Login::Refused);
    QCOMPARE(refused.message, u"ユーザー名またはパスワードが正しくありません。"_s);
    QCOMPARE(dm.DB_MORVINT.Password, password);

    // The configured pair is set aside to show that the typed one is what the connection uses.
    dm.DB_MORVINT.close();
    dm.DB_MORVINT.Password = u"not-the-password"_s;
    auto accepted = LoginLogic(dm).checkLogin(u"SYSDBA"_s, password);
    QCOMPARE(accepted.outcome, LoginLogic::Login::Accepted);
    // An accepted login writes the typed password into the connection.
    QCOMPARE(dm.DB_MORVINT.Password, password);
    TQuery q(&dm.DB_MORVINT, &dm.IBTransaction1);
    // A query on the connection shows that the accepted pair really opens the database.
    q.SQL << u"SELECT COUNT(*) FROM M_JIGYOUSYO"_s;
    q.open();
    q.close();
    dm.IBTransaction1.commit();
    dm.DB_MORVINT.close();
}

QTEST_MAIN(TestStartDialog)
#include "tst_formlogin.moc"
