#include "MessageBoxPrompter.h"
#include "BgrColor.h"
#include "InputControl.h"
#include "UnitGlobalGui.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

// Stand-ins for the program's own inputs (the numeric edit, the check box), known to the helpers
// through TInputControl as the real ones are.
class StandInNumEdit : public QWidget, public TInputControl
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Returns StandInNumEdit's own meta-object, and DerivedNumEdit inherits this override
    // unchanged, so a DerivedNumEdit also reports StandInNumEdit here while its metaObject() names
    // its own class.
    const QMetaObject *InputClass() const override { return &staticMetaObject; }
    // True puts this edit in the colour loop of colours(), where it must take the enter, error and
    // exit colours like a QLineEdit.
    bool TakesInputColors() const override { return true; }
    // Only counts calls, so clearInputs can check that ClearInputs reached this widget once and
    // DerivedNumEdit not at all.
    void ClearInput() override { ++clears; }
    int clears = 0;
};

// An input that reports its class but refuses input colours: IsColoredInput must be false for it,
// yet ClearInputs is expected to uncheck it.
class StandInCheckBox : public QCheckBox, public TInputControl
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    const QMetaObject *InputClass() const override { return &staticMetaObject; }
    bool TakesInputColors() const override { return false; }
};

// A class derived from an input: a class of its own, not cleared.
class DerivedNumEdit : public StandInNumEdit
{
    Q_OBJECT
public:
    using StandInNumEdit::StandInNumEdit;
};

// A class that only derives from an edit: not cleared.
class DerivedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// What a message box showed, and the key pressed on it.
struct SeenBox
{
    // Stays false when call() returned before any visible message box was seen.
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString focused;  // text of the focused button
    // Empty when the box has no default button.
    QString defaultButton;
};

// Runs call() while a timer waits for the modal message box, records it and presses key on the
// button that has the focus.
static SeenBox answerBox(int key, const std::function<void()> &call)
{
    // Captured by reference in the timer lambda, which fills it while call() is still blocked in
    // the box's event loop.
    SeenBox seen;
    QTimer timer;
    // The box's modal loop keeps processing timer events, so this timer fires while call() has not
    // yet returned.
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Before the box appears, the active modal widget may be null or something else, so the
        // tick does nothing until a visible QMessageBox is up.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped first so that a later tick cannot press a key on a box that a following call
        // shows.
        timer.stop();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        if (auto *b = qobject_cast<QAbstractButton *>(box->focusWidget()))
            seen.focused = b->text();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        // The key goes to the focused button when there is one, as a user's key press would, so
        // Enter activates whichever button has the focus.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, Qt::Key(key));
    });
    // Must start before call(), because call() does not return until the box is closed.
    timer.start();
    call();
    return seen;
}

class TestScreenHelpers : public QObject
{
    Q_OBJECT

private slots:
    void yesNo_data();
    void yesNo();
    void errorAndInfo();
    void lineBreaks();
    void prompter();
    void colours();
    void coloursLeaveOtherControls();
    void clearInputs();
    void comboSelection();
    void fillJigyouTypeCombo();
};

void TestScreenHelpers::yesNo_data()
{
    // Each row gives the flags passed, the key pressed, the button expected to have the focus and
    // the expected return value.
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("answer");
    // By these rows, flags 256 put the focus on No and flags 0 put it on Yes. Enter answers 7 or 6
    // depending on the focus, Escape answers 7 whatever has the focus, and the Y mnemonic answers
    // 6 even with No focused.
    QTest::newRow("No default, Enter") << 256 << int(Qt::Key_Return) << u"いいえ(&N)"_s << 7;
    QTest::newRow("No default, keypad Enter") << 256 << int(Qt::Key_Enter) << u"いいえ(&N)"_s << 7;
    QTest::newRow("Yes default, Enter") << 0 << int(Qt::Key_Return) << u"はい(&Y)"_s << 6;
    QTest::newRow("Escape is No") << 0 << int(Qt::Key_Escape) << u"はい(&Y)"_s << 7;
    QTest::newRow("Y key") << 256 << int(Qt::Key_Y) << u"いいえ(&N)"_s << 6;
}

void TestScreenHelpers::yesNo()
{
    QFETCH(int, flags);
    QFETCH(int, key);
    int answer = 0;
    const SeenBox seen = answerBox(key, [&] { answer = ShowYesNoMessage(u"システムを終了します。よろしいですか？"_s, flags); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, u"予防支援給付管理"_s);
    QCOMPARE(seen.text, u"システムを終了します。よろしいですか？"_s);
    QCOMPARE(seen.icon, QMessageBox::Question);
    QTEST(seen.focused, "focused");
    // The default button must be the focused one, so that Enter and the box's default never
    // disagree.
    QCOMPARE(seen.defaultButton, seen.focused);
    QTEST(answer, "answer");
}

void TestScreenHelpers::errorAndInfo()
{
    // Only the title, icon and text are checked; Enter just closes the box so the helper returns.
    SeenBox seen = answerBox(Qt::Key_Return, [] { ShowErrorMessage(u"保険者名称を入力して下さい。"_s); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, u"予防支援給付管理"_s);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.text, u"保険者名称を入力して下さい。"_s);

    seen = answerBox(Qt::Key_Return, [] { ShowInfoMessage(u"登録しました。"_s); });
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, u"予防支援給付管理"_s);
    QCOMPARE(seen.icon, QMessageBox::Information);
}

void TestScreenHelpers::lineBreaks()
{
    // Both "\n\r" and "\r\n" collapse to a single "\n", and text without breaks is unchanged.
    QCOMPARE(MessageDisplayText(u"一行目\n\r二行目\n\r三行目"_s), u"一行目\n二行目\n三行目"_s);
    QCOMPARE(MessageDisplayText(u"a\r\nb"_s), u"a\nb"_s);
    QCOMPARE(MessageDisplayText(u"plain"_s), u"plain"_s);
    // The error box shows the converted text, not the raw message.
    const SeenBox seen = answerBox(Qt::Key_Return, [] { ShowErrorMessage(u"サービス事業所情報\n\r失敗"_s); });
    QCOMPARE(seen.text, u"サービス事業所情報\n失敗"_s);
}

void TestScreenHelpers::prompter()
{
    MessageBoxPrompter real;
    // Used through the base reference so that the calls reach MessageBoxPrompter through
    // Prompter's interface.
    Prompter &prompter = real;
    int answer = 0;
    // MB_DEFBUTTON2 puts the focus on No, so Enter answers IDNO.
    SeenBox seen = answerBox(Qt::Key_Return, [&] { answer = prompter.ShowYesNoMessage(u"削除しますか？"_s, Prompter::MB_DEFBUTTON2); });
    QCOMPARE(seen.text, u"削除しますか？"_s);
    QCOMPARE(answer, Prompter::IDNO);
    // Without flags the focus is on Yes, but the Y key answers IDYES whatever has the focus.
    seen = answerBox(Qt::Key_Y, [&] { answer = prompter.ShowYesNoMessage(u"削除しますか？"_s); });
    QCOMPARE(answer, Prompter::IDYES);
    seen = answerBox(Qt::Key_Return, [&] { prompter.ShowErrorMessage(u"e"_s); });
    QCOMPARE(seen.icon, QMessageBox::Critical);
    seen = answerBox(Qt::Key_Return, [&] { prompter.ShowInfoMessage(u"i"_s); });
    QCOMPARE(seen.icon, QMessageBox::Information);
}

void TestScreenHelpers::colours()
{
    // $9FFFFF and $8080FF are blue-green-red: light yellow and light red.
    QCOMPARE(InputEnterColor(), QColor(0xFF, 0xFF, 0x9F));
    QCOMPARE(InputErrorColor(), QColor(0xFF, 0x80, 0x80));
    // fromBgr reverses the byte order: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    QCOMPARE(fromBgr(0x123456), QColor(0x56, 0x34, 0x12));

    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *derived = new DerivedLineEdit(&form);
    auto *num = new StandInNumEdit(&form);
    auto *combo = new QComboBox(&form);
    // The application palette's Base colour for a line edit is what the exit colour must restore.
    const QColor window = QApplication::palette(edit).color(QPalette::Base);
    // Each widget, including the class that only derives from QLineEdit, goes through enter, then
    // error, then exit, with Base checked after each step.
    for (QWidget *w : std::initializer_list<QWidget *>{edit, derived, num, combo}) {
        const QString name = QString::fromLatin1(w->metaObject()->className());
        SetInputEnterColor(w);
        QVERIFY2(w->palette().color(QPalette::Base) == InputEnterColor(), qPrintable(name));
        SetInputErrorColor(w);
        QVERIFY2(w->palette().color(QPalette::Base) == InputErrorColor(), qPrintable(name));
        SetInputExitColor(w);
        QVERIFY2(w->palette().color(QPalette::Base) == window, qPrintable(name));
    }
    // A combo box also has its Button role coloured, and the exit colour puts back the
    // application's Button colour.
    SetInputEnterColor(combo);
    QCOMPARE(combo->palette().color(QPalette::Button), InputEnterColor());
    SetInputExitColor(combo);
    QCOMPARE(combo->palette().color(QPalette::Button), QApplication::palette(combo).color(QPalette::Button));
    SetInputEnterColor(nullptr); // nothing happens
}

void TestScreenHelpers::coloursLeaveOtherControls()
{
    QWidget form;
    auto *check = new QCheckBox(&form);
    auto *spin = new QSpinBox(&form);
    // The check box's palette is saved so the test can show that the enter colour left its Base
    // role unchanged.
    const QPalette before = check->palette();
    SetInputEnterColor(check);
    SetInputErrorColor(spin);
    QCOMPARE(check->palette().color(QPalette::Base), before.color(QPalette::Base));
    // A spin box is not given the error colour.
    QVERIFY(spin->palette().color(QPalette::Base) != InputErrorColor());
    QVERIFY(!IsColoredInput(check));
    StandInCheckBox bit;
    QVERIFY(!IsColoredInput(&bit));
}

void TestScreenHelpers::clearInputs()
{
    QWidget form;
    auto *edit = new QLineEdit(u"山田"_s, &form);
    auto *derived = new DerivedLineEdit(u"derived"_s, &form);
    auto *num = new StandInNumEdit(&form);
    auto *derivedNum = new DerivedNumEdit(&form);
    auto *bit = new StandInCheckBox(u"bit"_s, &form);
    bit->setChecked(true);
    auto *plainCheck = new QCheckBox(&form);
    plainCheck->setChecked(true);

    // Two auto-exclusive radio buttons, one checked: both end unchecked.
    auto *radio1 = new QRadioButton(&form);
    auto *radio2 = new QRadioButton(&form);
    radio2->setChecked(true);

    // Nested in a group box, with an exclusive button group.
    auto *box = new QGroupBox(&form);
    auto *nestedEdit = new QLineEdit(u"nested"_s, box);
    auto *groupRadio1 = new QRadioButton(box);
    auto *groupRadio2 = new QRadioButton(box);
    QButtonGroup group(box);
    group.addButton(groupRadio1);
    group.addButton(groupRadio2);
    groupRadio1->setChecked(true);

    // Composite controls keep their inner edits.
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    combo->setEditText(u"自由入力"_s);
    auto *spin = new QSpinBox(&form);
    spin->setValue(5);

    // Another window owned by the screen is not the screen's input.
    auto *dialog = new QDialog(&form);
    auto *dialogEdit = new QLineEdit(u"dialog"_s, dialog);

    // One call walks the whole widget tree under form.
    ClearInputs(&form);

    QCOMPARE(edit->text(), QString());
    QCOMPARE(derived->text(), u"derived"_s);
    QCOMPARE(num->clears, 1);
    QCOMPARE(derivedNum->clears, 0);
    QVERIFY(!bit->isChecked());
    QVERIFY(plainCheck->isChecked());
    QVERIFY(!radio1->isChecked());
    QVERIFY(!radio2->isChecked());
    // Both radios end unchecked, yet auto-exclusivity is still on afterwards.
    QVERIFY(radio2->autoExclusive());
    QCOMPARE(nestedEdit->text(), QString());
    QVERIFY(!groupRadio1->isChecked());
    QVERIFY(!groupRadio2->isChecked());
    // The button group is still exclusive after both of its buttons were unchecked.
    QVERIFY(group.exclusive());
    QCOMPARE(combo->currentText(), u"自由入力"_s);
    QCOMPARE(spin->value(), 5);
    QCOMPARE(dialogEdit->text(), u"dialog"_s);

    // The group still works as before after clearing.
    groupRadio2->setChecked(true);
    // Checking groupRadio1 unchecks groupRadio2, which shows that exclusivity works again.
    groupRadio1->setChecked(true);
    QVERIFY(!groupRadio2->isChecked());

    ClearInputs(nullptr); // nothing happens
}

void TestScreenHelpers::comboSelection()
{
    QComboBox combo;
    // Items are tab-separated fields with the code in field 0; the middle item has no tab.
    combo.addItems({u"11\t訪問介護"_s, u"名前だけ"_s, u"12\t生活保護法\t100"_s});
    SelectComboItemByCode(&combo, u"12"_s);
    QCOMPARE(combo.currentIndex(), 2);
    // An unknown code leaves no item selected (index -1).
    SelectComboItemByCode(&combo, u"13"_s);
    QCOMPARE(combo.currentIndex(), -1);
    // An empty code is expected to select index 1, the item without a tab.
    SelectComboItemByCode(&combo, QString());
    QCOMPARE(combo.currentIndex(), 1);
    // The field index counts from the code; only item 2 has "100" in field 2.
    SelectComboItemByField(&combo, 2, u"100"_s);
    QCOMPARE(combo.currentIndex(), 2);
    SelectComboItemByField(&combo, 1, u"訪問介護"_s);
    QCOMPARE(combo.currentIndex(), 0);
    // A partial field does not match: the whole field must be equal.
    SelectComboItemByField(&combo, 1, u"訪問"_s);
    QCOMPARE(combo.currentIndex(), -1);
}

void TestScreenHelpers::fillJigyouTypeCombo()
{
    QComboBox combo;
    // The old item is expected to be gone, since the count after filling is 17 and item 0 is the
    // 255 row.
    combo.addItem(u"old"_s);
    // Filling with 255 gives 17 items headed by the 255 row; filling with 1 gives 15 items, from
    // code 1 to code 15.
    FillJigyouTypeCombo(&combo, 255);
    QCOMPARE(combo.count(), 17);
    QCOMPARE(combo.itemText(0), u"255\t全ての事業所"_s);
    FillJigyouTypeCombo(&combo, 1);
    QCOMPARE(combo.count(), 15);
    QCOMPARE(combo.itemText(0), u"1\t訪問介護"_s);
    QCOMPARE(combo.itemText(14), u"15\tその他サービス"_s);
}

QTEST_MAIN(TestScreenHelpers)
#include "tst_screenhelpers.moc"
