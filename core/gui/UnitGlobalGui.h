#pragma once
// The screen helpers that touch widgets. Texts written with "\n\r" (line feed, carriage return)
// show as one line break.
#include <QColor>
#include <QString>

#include <cstdint>

class QComboBox;
class QWidget;

// Message boxes with the caption "予防支援給付管理", owned by the active window.
void ShowErrorMessage(const QString &text);
void ShowInfoMessage(const QString &text);
// Yes/No question; returns 6 (Yes) or 7 (No, also when the box is closed otherwise).
// Flags 256 (MB_DEFBUTTON2) makes No the default button; 0 makes it Yes.
int ShowYesNoMessage(const QString &text, int flags = 0);
// "\n\r" (and "\r\n") as one line break.
QString MessageDisplayText(const QString &text);

// Input colours, given as the program has always given them: blue-green-red integers.
inline constexpr std::uint32_t InputEnterColorBgr = 0x9FFFFF; // light yellow, with focus
inline constexpr std::uint32_t InputErrorColorBgr = 0x8080FF; // light red, rejected by a check
QColor InputEnterColor();
QColor InputErrorColor();

// True for the controls that take the input colours: line edits, combo boxes and the program's
// own inputs that ask for them (TInputControl: the numeric edit), or anything derived from them.
bool IsColoredInput(const QWidget *control);
// The colour goes to the control's QPalette::Base (and QPalette::Button of a combo box, which
// paints a non-editable combo with it). Other controls are left as they are.
void SetInputEnterColor(QWidget *control);
void SetInputExitColor(QWidget *control); // back to the application's window colour
void SetInputErrorColor(QWidget *control);

// Clears the inputs of a screen, depth-first through its children in creation order, by exact
// class: QLineEdit (TEdit) is cleared, the program's own inputs (TInputControl: TSaNumEdit gets its
// Clear()) are emptied, TBitCheckBox and QRadioButton are unchecked (also the checked one of an
// exclusive group). Derived classes and all other controls are left alone. The search does not enter other windows nor the inner parts of
// composite controls (the edit of a combo box or spin box).
void ClearInputs(QWidget *form);

// Selects the first item whose part before the first TAB equals Code; index -1 when none.
void SelectComboItemByCode(QComboBox *combo, const QString &code);
// Selects the first item whose TAB-separated field FieldIndex equals Value; index -1 when none.
void SelectComboItemByField(QComboBox *combo, int fieldIndex, const QString &value);
// Clears the combo and adds "code<TAB>name" for every establishment type from MinCode on
// (255 = all, 0 = without 全ての事業所).
void FillJigyouTypeCombo(QComboBox *combo, std::uint8_t minCode);
