/*
 * Qt Test cases for TSaNumEdit, a numeric edit that keeps a normalised value in Text apart from
 * what it shows in DisplayText (group commas, fixed zeros and marks). They cover filtering of
 * assigned text under the integer and decimal limits and the minus setting, typing through keys
 * and the input method with the changed and errorBeep signals, clipboard, undo and the built-in
 * menu, layout rectangles, focus moves, and the screen helpers. Assigning through SetText, Clear
 * or a limit change never emits changed; only edits by the user do.
 */
#include "SaNumEdit.h"

#include "BitCheckBox.h"
#include "UnitGlobalGui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The three limits setup applies. Rows pass them by position as {intLen, decLen, minus}.
struct EditSetup
{
    int integerLength = 9;
    int decimalLength = 3;
    bool minus = true;
};

class TestSaNumEdit : public QObject
{
    Q_OBJECT
private slots:
    // value rules
    void assignedTextIsFilteredAndNormalised_data();
    void assignedTextIsFilteredAndNormalised();
    void display_data();
    void display();
    void limitChangesRefilterTheValue();
    void minusBecomingFalseDropsTheSignOnly();

    // typing through the widget
    void typing_data();
    void typing();
    void typingOverASelectionReplacesTheValue();
    void backspaceOnASelectionEmptiesWithoutChange();
    void fullWidthInputFromTheInputMethod_data();
    void fullWidthInputFromTheInputMethod();
    void readOnlySwallowsEverythingSilently();
    void leavingWithALoneMinus();
    void assigningNeverFiresChange();
    void widthStopRefusesWhatDoesNotFit();

    // commands
    void paste_data();
    void paste();
    void undoSwapsBackAndForth();
    void copyAndCut();
    void menuStates();
    void selectionKeys();

    // layout
    void numberEndsInsideTheRightMargin();
    void fixedIntegerAreaIsAsWideAsItsTemplate();
    void enterMovesFocusOnlyWhenAsked();
    // the screen helpers
    void screenHelpersKnowTheControls();
};

// Integer length is set before decimal length and minus. Each call re-filters the current value,
// so the order matters only when text is already present.
static void setup(TSaNumEdit &e, const EditSetup &s)
{
    e.SetIntegerLength(s.integerLength);
    e.SetDecimalLength(s.decimalLength);
    e.SetMinus(s.minus);
}

void TestSaNumEdit::assignedTextIsFilteredAndNormalised_data()
{
    QTest::addColumn<int>("intLen");
    QTest::addColumn<int>("decLen");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // Full-width digits, the full-width minus and point, and U+2212 are read as their ASCII forms
    // before the limits apply.
    QTest::newRow("full-width digits") << 9 << 3 << true << u"１２３"_s << u"123"_s;
    QTest::newRow("full-width minus and point") << 9 << 3 << true << u"－１．５"_s << u"-1.5"_s;
    QTest::newRow("U+2212 minus") << 9 << 3 << true << u"\u22127"_s << u"-7"_s;
    QTest::newRow("full-width comma dropped") << 9 << 3 << true << u"１，２３４"_s << u"1234"_s;
    // Any character that is not a digit, comma, point or allowed minus ends the scan, and the part
    // before it is kept: "12a34" keeps "12".
    QTest::newRow("other wide char ends") << 9 << 3 << true << u"12円34"_s << u"12"_s;
    QTest::newRow("commas dropped") << 9 << 3 << true << u"1,234"_s << u"1234"_s;
    QTest::newRow("letter ends") << 9 << 3 << true << u"12a34"_s << u"12"_s;
    // Ten integer digits exceed the limit of 9, and the whole value is emptied rather than cut.
    QTest::newRow("too many integer digits") << 9 << 3 << true << u"1234567890"_s << QString();
    QTest::newRow("decimals cut") << 9 << 3 << true << u"1.23456"_s << u"1.234"_s;
    // Leading zeros are dropped, but one is kept when nothing else is left, and a leading point
    // gets a 0 in front.
    QTest::newRow("leading zeros") << 9 << 3 << true << u"007"_s << u"7"_s;
    QTest::newRow("zeros only") << 9 << 3 << true << u"000"_s << u"0"_s;
    QTest::newRow("point first") << 9 << 3 << true << u".5"_s << u"0.5"_s;
    QTest::newRow("no decimals allowed") << 9 << 0 << true << u"12.5"_s << u"12"_s;
    QTest::newRow("second point ends") << 9 << 3 << true << u"1.2.3"_s << u"1.2"_s;
    QTest::newRow("minus not first ends") << 9 << 3 << true << u"12-3"_s << u"12"_s;
    // With minus not allowed, a leading minus ends the scan at its first character, leaving
    // nothing.
    QTest::newRow("minus refused ends at once") << 9 << 3 << false << u"-12"_s << QString();
    QTest::newRow("lone minus stays") << 9 << 3 << true << u"-"_s << u"-"_s;
    // The sign does not count toward the integer length, so "-123" fits a limit of 3.
    QTest::newRow("sign not counted") << 3 << 0 << true << u"-123"_s << u"-123"_s;
}

void TestSaNumEdit::assignedTextIsFilteredAndNormalised()
{
    QFETCH(int, intLen);
    QFETCH(int, decLen);
    QFETCH(bool, minus);
    QFETCH(QString, text);
    QFETCH(QString, value);
    TSaNumEdit e;
    setup(e, {intLen, decLen, minus});
    e.SetText(text);
    QCOMPARE(e.Text(), value);
}

void TestSaNumEdit::display_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<bool>("intFixed");
    QTest::addColumn<bool>("decFixed");
    QTest::addColumn<int>("decLen");
    QTest::addColumn<QString>("leftMark");
    QTest::addColumn<QString>("display");
    // Commas group by thousands. With fixed decimals the display is padded to decLen places, so an
    // empty value shows "0.00". With a fixed integer, an empty value shows "0". A left mark is put
    // in front of a value but shows nothing on its own. A typed trailing point is shown as it is.
    QTest::newRow("grouped") << u"1234567"_s << true << false << false << 3 << QString() << u"1,234,567"_s;
    QTest::newRow("ungrouped") << u"1234567"_s << false << false << false << 3 << QString() << u"1234567"_s;
    QTest::newRow("negative grouped") << u"-1234.5"_s << true << false << false << 3 << QString() << u"-1,234.5"_s;
    QTest::newRow("decimals fixed") << u"3.5"_s << true << false << true << 2 << QString() << u"3.50"_s;
    QTest::newRow("empty decimals fixed") << QString() << true << false << true << 2 << QString() << u"0.00"_s;
    QTest::newRow("empty integer fixed") << QString() << true << true << false << 3 << QString() << u"0"_s;
    QTest::newRow("empty with mark") << QString() << true << false << false << 3 << u"￥"_s << QString();
    QTest::newRow("mark") << u"12"_s << true << false << false << 3 << u"￥"_s << u"￥12"_s;
    QTest::newRow("typed point") << u"12."_s << true << false << false << 3 << QString() << u"12."_s;
}

void TestSaNumEdit::display()
{
    QFETCH(QString, value);
    QFETCH(bool, comma);
    QFETCH(bool, intFixed);
    QFETCH(bool, decFixed);
    QFETCH(int, decLen);
    QFETCH(QString, leftMark);
    QFETCH(QString, display);
    TSaNumEdit e;
    e.SetComma(comma);
    e.SetIntegerFixed(intFixed);
    e.SetDecimalFixed(decFixed);
    e.SetDecimalLength(decLen);
    e.SetLeftMark(leftMark);
    e.SetText(value);
    QCOMPARE(e.DisplayText(), display);
    QCOMPARE(e.Text(), value); // the value never carries the display's commas or zeros
}

void TestSaNumEdit::limitChangesRefilterTheValue()
{
    TSaNumEdit e;
    QSignalSpy changes(&e, &TSaNumEdit::changed);
    // Cutting the decimals to 1 turns 12.345 into 12.3. An integer length of 1 cannot hold 12, so
    // the value is emptied. Neither step emits changed.
    e.SetText(u"12.345"_s);
    e.SetDecimalLength(1);
    QCOMPARE(e.Text(), u"12.3"_s);
    e.SetIntegerLength(1);
    QCOMPARE(e.Text(), QString()); // too many integer digits empty it
    QCOMPARE(changes.count(), 0);
}

void TestSaNumEdit::minusBecomingFalseDropsTheSignOnly()
{
    // The property change keeps the number and drops its sign; a lone sign leaves nothing.
    TSaNumEdit e;
    // Turning minus off keeps the digits and drops the sign. A lone "-" then leaves an empty
    // value.
    e.SetText(u"-12.5"_s);
    e.SetMinus(false);
    QCOMPARE(e.Text(), u"12.5"_s);
    e.SetMinus(true);
    e.SetText(u"-"_s);
    e.SetMinus(false);
    QCOMPARE(e.Text(), QString());
}

void TestSaNumEdit::typing_data()
{
    QTest::addColumn<int>("intLen");
    QTest::addColumn<int>("decLen");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys"); // 'B' = Backspace, 'D' = Delete
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("beeps");
    // The last two columns count changed and errorBeep. Each accepted key is one change and each
    // refused key one beep: with an integer limit of 3, keys 1, 2 and 3 are accepted and 4 beeps.
    QTest::newRow("integer limit") << 3 << 3 << true << QString() << u"1234"_s << u"123"_s << 3 << 1;
    QTest::newRow("decimal limit") << 9 << 2 << true << QString() << u"1.234"_s << u"1.23"_s << 4 << 1;
    QTest::newRow("no point allowed") << 9 << 0 << true << u"12"_s << u"."_s << u"12"_s << 0 << 1;
    QTest::newRow("second point") << 9 << 3 << true << u"1.5"_s << u"."_s << u"1.5"_s << 0 << 1;
    // A 5 typed after a lone 0 replaces it. A point typed into an empty value becomes "0.", and
    // Backspace on "12.5" takes the 5 together with the point left before it.
    QTest::newRow("zero then five") << 9 << 3 << true << QString() << u"05"_s << u"5"_s << 2 << 0;
    QTest::newRow("point on empty") << 9 << 3 << true << QString() << u"."_s << u"0."_s << 1 << 0;
    QTest::newRow("backspace takes the point too") << 9 << 3 << true << u"12.5"_s << u"B"_s << u"12"_s << 1 << 0;
    QTest::newRow("backspace leaves lone minus") << 9 << 3 << true << u"-5"_s << u"B"_s << u"-"_s << 1 << 0;
    QTest::newRow("delete key too") << 9 << 3 << true << u"123"_s << u"D"_s << u"12"_s << 1 << 0;
    QTest::newRow("backspace on empty") << 9 << 3 << true << QString() << u"B"_s << QString() << 0 << 0;
    // Minus flips the sign wherever it is typed, so typing it twice gives the value back after two
    // changes. A sign already at the integer limit is still accepted.
    QTest::newRow("minus toggles") << 9 << 3 << true << u"12"_s << u"-"_s << u"-12"_s << 1 << 0;
    QTest::newRow("minus twice") << 9 << 3 << true << u"12"_s << u"--"_s << u"12"_s << 2 << 0;
    QTest::newRow("minus refused") << 9 << 3 << false << u"12"_s << u"-"_s << u"12"_s << 0 << 1;
    QTest::newRow("letter refused") << 9 << 3 << true << u"12"_s << u"a"_s << u"12"_s << 0 << 1;
    QTest::newRow("comma refused") << 9 << 3 << true << u"12"_s << u","_s << u"12"_s << 0 << 1;
    QTest::newRow("minus with sign at limit") << 3 << 0 << true << u"123"_s << u"-"_s << u"-123"_s << 1 << 0;
}

static void typeKeys(TSaNumEdit &e, const QString &keys)
{
    // B and D stand for Backspace and Delete; every other character is sent as its Latin-1 key.
    for (QChar c : keys) {
        if (c == u'B')
            QTest::keyClick(&e, Qt::Key_Backspace);
        else if (c == u'D')
            QTest::keyClick(&e, Qt::Key_Delete);
        else
            QTest::keyClick(&e, c.toLatin1());
    }
}

void TestSaNumEdit::typing()
{
    QFETCH(int, intLen);
    QFETCH(int, decLen);
    QFETCH(bool, minus);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, value);
    QFETCH(int, changes);
    QFETCH(int, beeps);
    TSaNumEdit e;
    setup(e, {intLen, decLen, minus});
    e.SetText(start);
    QSignalSpy changeSpy(&e, &TSaNumEdit::changed);
    QSignalSpy beepSpy(&e, &TSaNumEdit::errorBeep);
    typeKeys(e, keys);
    QCOMPARE(e.Text(), value);
    QCOMPARE(changeSpy.count(), changes);
    QCOMPARE(beepSpy.count(), beeps);

    // Without ErrorBeep the same refusals are silent.
    TSaNumEdit quiet;
    // Same limits and keys, but with ErrorBeep off.
    setup(quiet, {intLen, decLen, minus});
    quiet.SetErrorBeep(false);
    quiet.SetText(start);
    QSignalSpy quietBeeps(&quiet, &TSaNumEdit::errorBeep);
    typeKeys(quiet, keys);
    QCOMPARE(quiet.Text(), value);
    QCOMPARE(quietBeeps.count(), 0);
}

void TestSaNumEdit::typingOverASelectionReplacesTheValue()
{
    TSaNumEdit e;
    e.SetText(u"987"_s);
    e.SelectAll();
    QSignalSpy spy(&e, &TSaNumEdit::changed);
    // Typing over a full selection replaces the whole value and clears the selection; Undo brings
    // the replaced value back.
    QTest::keyClick(&e, '5');
    QCOMPARE(e.Text(), u"5"_s);
    QVERIFY(!e.Selected());
    QCOMPARE(spy.count(), 1);
    // Undo gives back the value that was replaced.
    e.Undo();
    QCOMPARE(e.Text(), u"987"_s);
}

void TestSaNumEdit::backspaceOnASelectionEmptiesWithoutChange()
{
    TSaNumEdit e;
    e.SetText(u"42"_s);
    e.SelectAll();
    QSignalSpy spy(&e, &TSaNumEdit::changed);
    // Backspace on a selection empties the value without emitting changed.
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.Text(), QString());
    QCOMPARE(spy.count(), 0);
}

void TestSaNumEdit::fullWidthInputFromTheInputMethod_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("value");
    QTest::newRow("digits") << u"１２"_s << u"12"_s;
    // A minus committed after the digit still makes the value negative, as typing minus does. A
    // character outside the accepted set leaves the value empty.
    QTest::newRow("full-width minus") << u"５－"_s << u"-5"_s;
    QTest::newRow("U+2212 minus") << u"５\u2212"_s << u"-5"_s;
    QTest::newRow("full stop") << u"１．５"_s << u"1.5"_s;
    QTest::newRow("kanji refused") << u"一"_s << QString();
}

void TestSaNumEdit::fullWidthInputFromTheInputMethod()
{
    QFETCH(QString, commit);
    QFETCH(QString, value);
    TSaNumEdit e;
    QSignalSpy spy(&e, &TSaNumEdit::changed);
    QInputMethodEvent ev;
    ev.setCommitString(commit);
    QCoreApplication::sendEvent(&e, &ev);
    QCOMPARE(e.Text(), value);
    // Full-width characters in a key event take the same road.
    TSaNumEdit k;
    // A key event whose code is unknown but which carries the full-width text is filtered in the
    // same way.
    QTest::sendKeyEvent(QTest::KeyAction::Click, &k, Qt::Key_unknown, commit, Qt::NoModifier);
    QCOMPARE(k.Text(), value);
}

void TestSaNumEdit::readOnlySwallowsEverythingSilently()
{
    TSaNumEdit e;
    e.SetText(u"12"_s);
    // Read-only mode drops keys, paste and cut without a beep or a change signal.
    e.SetReadOnly(true);
    QSignalSpy beeps(&e, &TSaNumEdit::errorBeep);
    QSignalSpy changes(&e, &TSaNumEdit::changed);
    QGuiApplication::clipboard()->setText(u"99"_s);
    typeKeys(e, u"3a-B"_s);
    e.SelectAll();
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e.Text(), u"12"_s);
    QCOMPARE(beeps.count(), 0);
    QCOMPARE(changes.count(), 0);
}

void TestSaNumEdit::leavingWithALoneMinus()
{
    QWidget w;
    auto *e = new TSaNumEdit(&w);
    auto *other = new TSaNumEdit(&w);
    other->move(0, 40);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    e->setFocus();
    // A lone minus is cleared when focus leaves, without emitting changed. With eoMinusOnly it is
    // kept.
    QTest::keyClick(e, '-');
    QCOMPARE(e->Text(), u"-"_s);
    QSignalSpy changes(e, &TSaNumEdit::changed);
    other->setFocus();
    QCOMPARE(e->Text(), QString());
    QCOMPARE(changes.count(), 0);

    e->SetOptions(e->Options() | TSaNumEdit::eoMinusOnly);
    e->setFocus();
    QTest::keyClick(e, '-');
    other->setFocus();
    QCOMPARE(e->Text(), u"-"_s);
}

void TestSaNumEdit::assigningNeverFiresChange()
{
    TSaNumEdit e;
    QSignalSpy spy(&e, &TSaNumEdit::changed);
    e.SetText(u"123"_s);
    e.Clear();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(e.Text(), QString());
    QTest::keyClick(&e, '7');
    QCOMPARE(spy.count(), 1);
    // Clear is reachable by name (the screen helper that clears inputs calls it so).
    e.SetText(u"5"_s);
    // invokeMethod finds Clear by name only because it is registered with the meta-object.
    QVERIFY(QMetaObject::invokeMethod(&e, "Clear"));
    QCOMPARE(e.Text(), QString());
    QCOMPARE(QByteArray(e.metaObject()->className()), QByteArray("TSaNumEdit"));
}

void TestSaNumEdit::widthStopRefusesWhatDoesNotFit()
{
    TSaNumEdit e;
    e.resize(40, e.height());
    // With eoORInputStop, a digit is refused with a beep once the text plus that digit would not
    // fit the 40-pixel width.
    e.SetOptions(e.Options() | TSaNumEdit::eoORInputStop);
    QSignalSpy beeps(&e, &TSaNumEdit::errorBeep);
    typeKeys(e, u"123456789"_s);
    QVERIFY(!e.Text().isEmpty());
    QVERIFY(e.Text().size() < 9);
    QVERIFY(e.FitsWidth(e.Text()));
    QVERIFY(!e.FitsWidth(e.Text() + u'1'));
    QVERIFY(beeps.count() > 0);
}

void TestSaNumEdit::paste_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("value");
    // Pasted text goes in at the cursor, after the value, and is filtered like typed text: "abc"
    // adds nothing, and "3,400" over a selection gives 3400. 12345678 followed by 99 makes ten
    // integer digits, over the limit of 9, so the value is emptied.
    QTest::newRow("appended") << u"12"_s << false << u"56"_s << u"1256"_s;
    QTest::newRow("junk") << u"12"_s << false << u"abc"_s << u"12"_s;
    QTest::newRow("replaces selection") << u"12"_s << true << u"3,400"_s << u"3400"_s;
    QTest::newRow("too long empties") << u"12345678"_s << false << u"99"_s << QString();
}

void TestSaNumEdit::paste()
{
    QFETCH(QString, start);
    QFETCH(bool, selected);
    QFETCH(QString, clip);
    QFETCH(QString, value);
    TSaNumEdit e;
    e.SetText(start);
    if (selected)
        e.SelectAll();
    QGuiApplication::clipboard()->setText(clip);
    QSignalSpy spy(&e, &TSaNumEdit::changed);
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.Text(), value);
    QCOMPARE(spy.count(), 1); // also when nothing visible changed
    QVERIFY(!e.Selected());
    // Value exposes the undo state; the undo text is the value as it was before the paste.
    QVERIFY(e.Value().UndoAvailable());
    QCOMPARE(e.Value().UndoText(), start);
}

void TestSaNumEdit::undoSwapsBackAndForth()
{
    TSaNumEdit e;
    QSignalSpy spy(&e, &TSaNumEdit::changed);
    // With nothing to undo, Undo does nothing and emits nothing.
    e.Undo(); // nothing to undo yet
    QCOMPARE(spy.count(), 0);
    e.SetText(u"12"_s);
    // Typing 5 gives "125". Undo goes back to "12" with the value selected, and a second Undo
    // swaps "125" back in. Typing and the two undos make the three changes.
    QTest::keyClick(&e, '5');
    e.Undo();
    QCOMPARE(e.Text(), u"12"_s);
    QVERIFY(e.Selected());
    e.Undo();
    QCOMPARE(e.Text(), u"125"_s);
    QCOMPARE(spy.count(), 3);
}

void TestSaNumEdit::copyAndCut()
{
    TSaNumEdit e;
    e.SetText(u"1234567"_s);
    QGuiApplication::clipboard()->setText(u"old"_s);
    // Copy needs a selection. Ctrl+C copies the value without commas, and with ImageCopy the
    // displayed form "1,234,567" is copied instead.
    e.CopyToClipboard(); // nothing selected: nothing copied
    QCOMPARE(QGuiApplication::clipboard()->text(), u"old"_s);
    e.SelectAll();
    QTest::keyClick(&e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"1234567"_s);
    e.SetImageCopy(true);
    e.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"1,234,567"_s);

    QSignalSpy spy(&e, &TSaNumEdit::changed);
    // Cut empties the selected value and emits changed once.
    QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(e.Text(), QString());
    QCOMPARE(spy.count(), 1);
}

void TestSaNumEdit::menuStates()
{
    TSaNumEdit e;
    // The menu has eight actions, with separators at indexes 1 and 6.
    const QList<QAction *> items = e.BuiltInMenu()->actions();
    QCOMPARE(items.size(), 8);
    QCOMPARE(items[0]->text(), u"元に戻す(&U)"_s);
    QCOMPARE(items[2]->text(), u"切り取り(&T)"_s);
    QCOMPARE(items[3]->text(), u"コピー(&C)"_s);
    QCOMPARE(items[4]->text(), u"貼り付け(&P)"_s);
    QCOMPARE(items[5]->text(), u"削除(&D)"_s);
    QCOMPARE(items[7]->text(), u"すべて選択(&A)"_s);
    QVERIFY(items[1]->isSeparator() && items[6]->isSeparator());

    QGuiApplication::clipboard()->setText(u"1"_s);
    e.SetText(u"12"_s);
    e.SelectAll();
    e.SetReadOnly(true);
    // MenuPopup updates the enabled states. Read-only with a selection leaves only copy (index 3)
    // enabled.
    e.MenuPopup();
    QList<bool> enabled;
    for (QAction *a : items)
        enabled << (a->isSeparator() ? false : a->isEnabled());
    QCOMPARE(enabled, (QList<bool>{false, false, false, true, false, false, false, false}));

    e.SetReadOnly(false);
    e.Deselect();
    // When editable with nothing selected, select all and paste are on (the clipboard holds text)
    // and delete is off.
    e.MenuPopup();
    QVERIFY(items[7]->isEnabled());
    QVERIFY(items[4]->isEnabled());
    QVERIFY(!items[5]->isEnabled());

    // 削除 empties a selected value.
    e.SelectAll();
    e.MenuPopup();
    items[5]->trigger();
    QCOMPARE(e.Text(), QString());
}

void TestSaNumEdit::selectionKeys()
{
    TSaNumEdit e;
    e.SetText(u"12"_s);
    // Shift+Left selects and Left clears. Ctrl+A selects and Home clears. A double click selects.
    QTest::keyClick(&e, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(e.Selected());
    QTest::keyClick(&e, Qt::Key_Left);
    QVERIFY(!e.Selected());
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(e.Selected());
    QTest::keyClick(&e, Qt::Key_Home);
    QVERIFY(!e.Selected());
    QTest::mouseDClick(&e, Qt::LeftButton);
    QVERIFY(e.Selected());
}

void TestSaNumEdit::numberEndsInsideTheRightMargin()
{
    TSaNumEdit e;
    // The number ends 3 pixels inside the client width: its right edge plus one is W - 3. Its
    // width is that of the displayed "1,234".
    e.resize(121, e.height());
    e.SetText(u"1234"_s);
    const int W = e.ClientRect().width();
    QCOMPARE(e.TextRect().right() + 1, W - 2 - 1);
    QCOMPARE(e.TextRect().width(), e.TextWidth(u"1,234"_s));
    // A right mark takes that end position, and the number moves left to end where the mark
    // starts.
    e.SetRightMark(u"円"_s);
    QCOMPARE(e.RightMarkRect().right() + 1, W - 2 - 1);
    QCOMPARE(e.TextRect().right() + 1, e.RightMarkRect().left());
    // The text cursor stands after the last typed character.
    QCOMPARE(e.CursorPos().x(), e.TextRect().left() + e.TextWidth(u"1,234"_s) - 1);
}

void TestSaNumEdit::fixedIntegerAreaIsAsWideAsItsTemplate()
{
    TSaNumEdit e;
    e.resize(200, e.height());
    // With a fixed integer of 5 digits, the number area is as wide as "-00,000" and starts right
    // after the left mark. Without minus the template loses its sign, becoming "00,000".
    e.SetIntegerLength(5);
    e.SetIntegerFixed(true);
    e.SetLeftMark(u"￥"_s);
    e.SetText(u"7"_s);
    const int area = e.TextWidth(u"-00,000"_s);
    QCOMPARE(e.LeftMarkRect().right() + 1 + area, e.TextRect().right() + 1);
    e.SetMinus(false);
    QCOMPARE(e.LeftMarkRect().right() + 1 + e.TextWidth(u"00,000"_s), e.TextRect().right() + 1);
    QCOMPARE(e.LeftMarkRect().width(), e.TextWidth(u"￥"_s));
}

void TestSaNumEdit::enterMovesFocusOnlyWhenAsked()
{
    QWidget w;
    auto *a = new TSaNumEdit(&w);
    auto *b = new TSaNumEdit(&w);
    b->move(0, 40);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    QSignalSpy beeps(a, &TSaNumEdit::errorBeep);
    // Without EnterFocusMove, Return keeps focus and does not beep. With it, focus goes to the
    // next edit.
    QTest::keyClick(a, Qt::Key_Return);
    QVERIFY(a->hasFocus());
    QCOMPARE(beeps.count(), 0);
    a->SetEnterFocusMove(true);
    QTest::keyClick(a, Qt::Key_Return);
    QVERIFY(b->hasFocus());
}

// ClearInputs and the input colours find the numeric edit and the check box by type: the edit is
// emptied and coloured, the check box unchecked and never coloured.
void TestSaNumEdit::screenHelpersKnowTheControls()
{
    QWidget form;
    auto *num = new TSaNumEdit(&form);
    num->SetText(u"1234"_s);
    auto *bit = new TBitCheckBox(u"bit"_s, &form);
    bit->setChecked(true);
    // ClearInputs empties the numeric edit and unchecks the check box.
    ClearInputs(&form);
    QCOMPARE(num->Text(), QString());
    QVERIFY(!bit->isChecked());
    QVERIFY(IsColoredInput(num));
    QVERIFY(!IsColoredInput(bit));
    // SetInputEnterColor sets the edit's Base palette colour to InputEnterColor.
    SetInputEnterColor(num);
    QCOMPARE(num->palette().color(QPalette::Base), InputEnterColor());
}

// QTEST_MAIN runs every private slot; the moc include covers the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestSaNumEdit)
#include "tst_sanumedit.moc"
