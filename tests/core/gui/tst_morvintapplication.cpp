#include "FbDatabase.h"
#include "MorvintApplication.h"
#include "ScriptedPrompter.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// An exception that a handler lets through reaches the application's guard, wherever the handler
// ran (an event, a field's exit, a timer; the panel button's click in tst_plbutton): the error is
// shown, and the program and its open window go on as they were.
class TestMorvintApplication : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escapedErrorIsShownAndTheWindowGoesOn_data();
    void escapedErrorIsShownAndTheWindowGoesOn();
    void repeatedFailureBehindTheMessageIsShownOnce();
    void failingCloseQuestionKeepsTheWindowOpen();

private:
    static MorvintApplication *app() { return static_cast<MorvintApplication *>(qApp); }
    ScriptedPrompter m_prompter;
    std::unique_ptr<QWidget> m_window;
};

namespace {

// Throws from its own event handler.
class ThrowingObject : public QObject
{
public:
    using QObject::QObject;
    std::function<void()> action;
    static constexpr QEvent::Type Kind = QEvent::User;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == Kind && action)
            action();
        return QObject::event(e);
    }
};

// Throws from a field's exit, as the screens' exit handlers do through their event filters.
class ThrowingExit : public QObject
{
public:
    using QObject::QObject;
    std::function<void()> action;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && action)
            action();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestMorvintApplication::init()
{
    m_prompter = ScriptedPrompter();
    app()->setPrompter(&m_prompter);
    m_window = std::make_unique<QWidget>();
}

void TestMorvintApplication::cleanup()
{
    m_window.reset();
    app()->setPrompter(nullptr);
}

void TestMorvintApplication::escapedErrorIsShownAndTheWindowGoesOn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("programError");
    QTest::newRow("event, database error") << u"event"_s << true;
    QTest::newRow("event, anything thrown") << u"event"_s << false;
    QTest::newRow("field exit") << u"exit"_s << true;
    QTest::newRow("timer") << u"timer"_s << true;
}

void TestMorvintApplication::escapedErrorIsShownAndTheWindowGoesOn()
{
    QFETCH(QString, how);
    QFETCH(bool, programError);
    auto *layout = new QVBoxLayout(m_window.get());
    auto *postNo = new QLineEdit(m_window.get());
    auto *address = new QLineEdit(m_window.get());
    layout->addWidget(postNo);
    layout->addWidget(address);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    postNo->setText(u"100-0001"_s);

    int runs = 0;
    const auto fail = [&] {
        ++runs;
        if (programError)
            throw FbError(u"データベースに保存できない文字が含まれています。"_s);
        throw 42;
    };
    ThrowingExit exit;
    ThrowingObject object;
    object.action = fail;
    QEvent event(ThrowingObject::Kind);
    if (how == u"event"_s) {
        QVERIFY(!QCoreApplication::sendEvent(&object, &event));
        QVERIFY(!event.isAccepted()); // given up
    } else if (how == u"exit"_s) {
        exit.action = fail;
        postNo->installEventFilter(&exit);
        postNo->setFocus();
        QVERIFY(postNo->hasFocus());
        address->setFocus();
    } else {
        QTimer::singleShot(0, this, fail);
        QTRY_COMPARE(runs, 1);
    }
    QCOMPARE(runs, 1);
    const QString text = programError ? u"データベースに保存できない文字が含まれています。"_s : u"原因の分からないエラーです。"_s;
    QCOMPARE(m_prompter.texts(), QStringList{MorvintApplication::stoppedText() + u"\n\r"_s + text});
    QCOMPARE(m_prompter.log[0].kind, u"error"_s);

    // The window and what was typed are as they were; the next event runs as usual.
    QVERIFY(m_window->isVisible());
    QCOMPARE(postNo->text(), u"100-0001"_s);
    if (how == u"exit"_s)
        QVERIFY(address->hasFocus());
    QTest::keyClicks(address, u"abc"_s);
    address->setFocus();
    QTest::keyClicks(address, u"x"_s);
    QCOMPARE(address->text(), u"abcx"_s);
    if (how == u"event"_s) {
        QCoreApplication::sendEvent(&object, &event);
        QCOMPARE(runs, 2);
        QCOMPARE(m_prompter.log.size(), 2);
    }
}

// A failure that repeats behind the message (each repaint fails again) is shown once more after the
// message, not in a box of its own for every repetition.
void TestMorvintApplication::repeatedFailureBehindTheMessageIsShownOnce()
{
    struct ReentrantPrompter : ScriptedPrompter
    {
        std::function<void()> whileShown;
        void ShowErrorMessage(const QString &text) override
        {
            ScriptedPrompter::ShowErrorMessage(text);
            if (auto f = std::exchange(whileShown, nullptr))
                f();
        }
    } prompter;
    app()->setPrompter(&prompter);
    ThrowingObject object;
    int runs = 0;
    object.action = [&] {
        ++runs;
        throw FbError(u"失敗 %1"_s.arg(runs == 1 ? 1 : 2));
    };
    const auto send = [&] {
        QEvent event(ThrowingObject::Kind);
        QCoreApplication::sendEvent(&object, &event);
    };
    prompter.whileShown = [&] {
        for (int i = 0; i < 3; ++i)
            send();
    };
    send();
    QCOMPARE(runs, 4);
    const QString head = MorvintApplication::stoppedText() + u"\n\r"_s;
    QCOMPARE(prompter.texts(), (QStringList{head + u"失敗 1"_s, head + u"失敗 2"_s}));
}

// A screen's close asks its question in its close handler; when that fails, the screen stays.
void TestMorvintApplication::failingCloseQuestionKeepsTheWindowOpen()
{
    struct Screen : QWidget
    {
        void closeEvent(QCloseEvent *) override { throw FbError(u"読み込めません"_s); }
    } screen;
    screen.show();
    QVERIFY(!screen.close());
    QVERIFY(screen.isVisible());
    QCOMPARE(m_prompter.texts(), QStringList{MorvintApplication::stoppedText() + u"\n\r読み込めません"_s});
}

int main(int argc, char *argv[])
{
    MorvintApplication app(argc, argv);
    TestMorvintApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_morvintapplication.moc"
