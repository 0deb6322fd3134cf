#include "ColumnSizes.h"
#include "ScriptedPrompter.h"
#include "TextInputs.h"
#include "TypeText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// What a clerk may type into an edit whose text is stored: characters Shift-JIS holds, as many as
// the column holds. Anything else is refused where it is typed or pasted, with the field named.
class TestTextInputs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedOrPastedCharacterWithoutShiftJisIsRefused_data();
    void typedOrPastedCharacterWithoutShiftJisIsRefused();
    void boundEditHoldsNoMoreThanItsColumn();
    void editsOwnValidatorStillJudges();
    void programsOwnTextIsCaughtAtTheButton();

private:
    ScriptedPrompter m_prompter;
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_edit = nullptr;
};

void TestTextInputs::init()
{
    m_prompter = ScriptedPrompter();
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_edit = new QLineEdit(m_window.get());
    layout->addWidget(m_edit);
    layout->addWidget(new QLineEdit(m_window.get()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_edit->setFocus();
}

void TestTextInputs::cleanup()
{
    m_window.reset();
}

void TestTextInputs::typedOrPastedCharacterWithoutShiftJisIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");    // the edit's text afterwards
    QTest::addColumn<QString>("refused"); // the character the message names; "" for none
    QTest::newRow("typed accent") << u"type"_s << u"é"_s << u"100-"_s << u"é"_s;
    QTest::newRow("input method emoji") << u"ime"_s << u"🙂"_s << u"100-"_s << u"🙂"_s;
    QTest::newRow("pasted with an emoji inside") << u"paste"_s << u"0001🙂"_s << u"100-"_s << u"🙂"_s;
    // The JIS forms of the wave dash and the minus are Shift-JIS characters (written as the
    // Windows forms' bytes): they are taken as typed.
    QTest::newRow("wave dash and minus") << u"type"_s << u"〜−"_s << u"100-〜−"_s << QString();
    QTest::newRow("kanji and half-width kana") << u"ime"_s << u"東京ﾄｳ"_s << u"100-東京ﾄｳ"_s << QString();
}

void TestTextInputs::typedOrPastedCharacterWithoutShiftJisIsRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, kept);
    QFETCH(QString, refused);
    BindColumnEdit(m_edit, u"郵便番号"_s, u"M_RIYOUSYA", u"RIYOUSYA_POSTNO", m_prompter);
    QTest::keyClicks(m_edit, u"100-"_s);
    if (how == u"type"_s) {
        TypeText(m_edit, input);
    } else if (how == u"ime"_s) {
        QInputMethodEvent commit;
        commit.setCommitString(input);
        QApplication::sendEvent(m_edit, &commit);
    } else {
        m_edit->insert(input); // what a paste does
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->text(), kept);
    if (refused.isEmpty()) {
        QVERIFY2(m_prompter.log.isEmpty(), qPrintable(m_prompter.texts().join(u'|')));
    } else {
        QCOMPARE(m_prompter.texts(), QStringList{u"郵便番号に、使えない文字「"_s + refused
                                                 + u"」があります。\n\rShift-JIS で表せない文字は入力できません。"_s});
        QCOMPARE(m_prompter.log[0].kind, u"error"_s);
    }
    // typing goes on as usual afterwards
    QTest::keyClicks(m_edit, u"1"_s);
    QCOMPARE(m_edit->text(), kept + u"1"_s);
}

void TestTextInputs::boundEditHoldsNoMoreThanItsColumn()
{
    BindColumnEdit(m_edit, u"事業所名称"_s, u"M_JIGYOUSYO", u"JIGYOUSYO_NAME", m_prompter, 100);
    QCOMPARE(m_edit->maxLength(), 60); // the column, smaller than the screen's own limit
    QCOMPARE(BoundColumn(m_edit), u"M_JIGYOUSYO.JIGYOUSYO_NAME"_s);
    QCOMPARE(GuardedField(m_edit), u"事業所名称"_s);
    m_edit->insert(QString(70, u'介'));
    QCOMPARE(m_edit->text(), QString(60, u'介'));
    auto *own = new QLineEdit(m_window.get());
    BindColumnEdit(own, u"所在地"_s, u"M_JIGYOUSYO", u"JIGYOUSYO_ADDR_1", m_prompter, 50);
    QCOMPARE(own->maxLength(), 50); // the screen's own limit, smaller than the column
    BindColumnEdit(own, u"所在地"_s, u"M_JIGYOUSYO", u"JIGYOUSYO_ADDR_1", m_prompter);
    QCOMPARE(own->maxLength(), ColumnSize(u"M_JIGYOUSYO", u"JIGYOUSYO_ADDR_1"));
    QVERIFY(m_prompter.log.isEmpty());
}

// A digits-only edit keeps refusing letters silently; a character without a Shift-JIS form is named.
void TestTextInputs::editsOwnValidatorStillJudges()
{
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_edit));
    BindColumnEdit(m_edit, u"受給者番号"_s, u"M_RIYOUSYA_KOUHI", u"KOUHI_JYUKYU_NO", m_prompter);
    QTest::keyClicks(m_edit, u"12a3"_s);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->text(), u"123"_s);
    QVERIFY(m_prompter.log.isEmpty());
    TypeText(m_edit, u"é"_s);
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->text(), u"123"_s);
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY(m_prompter.texts()[0].startsWith(u"受給者番号に、使えない文字「é」"_s));
}

// The program's own setText is not refused (it would lose text silently); the button that stores
// the text names the field and puts the focus there.
void TestTextInputs::programsOwnTextIsCaughtAtTheButton()
{
    auto *name = new QLineEdit(m_window.get());
    m_window->layout()->addWidget(name);
    BindColumnEdit(m_edit, u"郵便番号"_s, u"M_HOKENSYA", u"HOKENSYA_POSTNO", m_prompter);
    BindColumnEdit(name, u"保険者名称"_s, u"M_HOKENSYA", u"HOKENSYA_NAME", m_prompter);
    name->setText(u"大阪市〜北区"_s);
    QVERIFY(CheckTextInputs(m_window.get(), m_prompter));
    m_edit->setText(u"530🙂"_s);
    QCoreApplication::processEvents();
    QVERIFY(m_prompter.log.isEmpty());
    name->setFocus();
    QVERIFY(!CheckTextInputs(m_window.get(), m_prompter));
    QCOMPARE(m_prompter.texts(), QStringList{UnstorableTextMessage(u"郵便番号"_s, u"530🙂"_s)});
    QVERIFY(m_prompter.texts()[0].startsWith(u"郵便番号に、使えない文字「🙂」があります。"_s));
    QVERIFY(m_edit->hasFocus());
    // a scope without the edit passes
    QVERIFY(CheckTextInputs(name, m_prompter));
    QCOMPARE(UnstorableTextMessage(u"氏名"_s, QString(QChar(0xD83D))),
             u"氏名に、使えない文字「U+D83D」があります。\n\rShift-JIS で表せない文字は入力できません。"_s);
}

QTEST_MAIN(TestTextInputs)
#include "tst_textinputs.moc"
