/*
 * Shows the program's message boxes, paints the entry, error and exit colours of input controls,
 * clears a screen's inputs, and selects or fills combo items. Every box goes through runBox, which
 * shows plain text and uses Japanese Yes/No captions. The colours change only the Base role (and
 * Button for a combo) of controls that IsColoredInput accepts. ClearInputs walks the child tree,
 * clears exact-class edits and unchecks radio buttons, and does not descend into composite
 * controls or separate windows.
 */
#include "UnitGlobalGui.h"

#include "BgrColor.h"
#include "InputControl.h"

#include "Prompter.h"
#include "UnitCodeTable.h"
#include "UnitGlobal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// ---- Message boxes ------------------------------------------------------------------------------

QString MessageDisplayText(const QString &text)
{
    QString shown = text;
    // Both pairs become one newline; the program's own messages join lines with \n\r, so "a\n\rb"
    // is shown as "a", then "b".
    shown.replace(u"\n\r"_s, u"\n"_s);
    shown.replace(u"\r\n"_s, u"\n"_s);
    return shown;
}

namespace {

int runBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton)
{
    // The parent is whichever window is active, which may be none.
    QMessageBox box(icon, AppTitle.toString(), MessageDisplayText(text), buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (auto *yes = box.button(QMessageBox::Yes))
        yes->setText(u"はい(&Y)"_s);
    if (auto *no = box.button(QMessageBox::No))
        no->setText(u"いいえ(&N)"_s);
    box.setDefaultButton(defaultButton);
    // Only a box with a No button answers Escape with No; the OK-only boxes keep Qt's own escape
    // choice.
    if (buttons & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    return box.exec();
}

} // namespace

void ShowErrorMessage(const QString &text)
{
    runBox(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowInfoMessage(const QString &text)
{
    runBox(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

int ShowYesNoMessage(const QString &text, int flags)
{
    // MB_DEFBUTTON2 makes No the Enter default; without it the default is Yes.
    const auto defaultButton = (flags & Prompter::MB_DEFBUTTON2) ? QMessageBox::No : QMessageBox::Yes;
    const int pressed = runBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, defaultButton);
    // Anything but Yes, Escape included, is reported as IDNO.
    return pressed == QMessageBox::Yes ? Prompter::IDYES : Prompter::IDNO;
}

// ---- Input colours ------------------------------------------------------------------------------

QColor InputEnterColor()
{
    return fromBgr(InputEnterColorBgr);
}

QColor InputErrorColor()
{
    return fromBgr(InputErrorColorBgr);
}

bool IsColoredInput(const QWidget *control)
{
    if (!control)
        return false;
    // Line edits and combo boxes always take the colours; the program's own controls take them
    // only when they say so.
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control))
        return true;
    const auto *input = dynamic_cast<const TInputControl *>(control);
    return input && input->TakesInputColors();
}

namespace {

void setInputColor(QWidget *control, const QColor &color)
{
    if (!IsColoredInput(control))
        return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    // A combo also gets Button, and SetInputExitColor resets both roles, so the pair stays in
    // step.
    if (qobject_cast<QComboBox *>(control))
        palette.setColor(QPalette::Button, color);
    control->setPalette(palette);
}

} // namespace

void SetInputEnterColor(QWidget *control)
{
    setInputColor(control, InputEnterColor());
}

void SetInputErrorColor(QWidget *control)
{
    setInputColor(control, InputErrorColor());
}

void SetInputExitColor(QWidget *control)
{
    if (!IsColoredInput(control))
        return;
    // Only the roles set on entry are restored, from the application palette for this widget, so
    // other palette changes the screen made stay in place.
    const QPalette standard = QApplication::palette(control);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, standard.color(QPalette::Base));
    if (qobject_cast<QComboBox *>(control))
        palette.setColor(QPalette::Button, standard.color(QPalette::Button));
    control->setPalette(palette);
}

// ---- Clearing inputs ----------------------------------------------------------------------------

namespace {

void uncheck(QAbstractButton *button)
{
    if (!button->isChecked())
        return;
    // The checked button of an exclusive group refuses to be unchecked; a cleared screen has
    // none of its options chosen.
    QButtonGroup *group = button->group();
    // The group's exclusivity and the button's auto-exclusive flag are each switched off for the
    // uncheck and then put back as they were found; a group that was not exclusive is left alone.
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

// Composite controls whose inner widgets are their own business, not inputs of the screen.
bool isComposite(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
        || qobject_cast<const QLineEdit *>(object) || qobject_cast<const QAbstractButton *>(object)
        || qobject_cast<const QAbstractItemView *>(object) || qobject_cast<const QTextEdit *>(object)
        || qobject_cast<const QPlainTextEdit *>(object) || dynamic_cast<const TInputControl *>(object);
}

void clearChildren(QObject *owner)
{
    for (QObject *child : owner->children()) {
        const QMetaObject *cls = child->metaObject();
        auto *input = dynamic_cast<TInputControl *>(child);
        // The class must match exactly: a subclass of QLineEdit or QRadioButton is cleared only
        // when it is a TInputControl whose InputClass is its own class.
        if (cls == &QLineEdit::staticMetaObject) {
            static_cast<QLineEdit *>(child)->clear();
        } else if (cls == &QRadioButton::staticMetaObject) {
            uncheck(static_cast<QRadioButton *>(child));
        } else if (input && cls == input->InputClass()) {
            // An input control that is a button is unchecked like a radio button; any other input
            // control empties itself.
            if (auto *button = qobject_cast<QAbstractButton *>(child))
                uncheck(button);
            else
                input->ClearInput();
        }
        const auto *widget = qobject_cast<QWidget *>(child);
        // Recursion stops at separate windows and at composite controls, though a composite that
        // is an input was already cleared above.
        if ((widget && widget->isWindow()) || isComposite(child))
            continue;
        clearChildren(child);
    }
}

} // namespace

void ClearInputs(QWidget *form)
{
    if (form)
        clearChildren(form);
}

// ---- Combo items --------------------------------------------------------------------------------

namespace {
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

void SelectComboItemByCode(QComboBox *combo, const QString &code)
{
    // The selection follows whatever index IndexOfComboCode finds among the item texts, with no
    // check made here.
    combo->setCurrentIndex(IndexOfComboCode(comboItems(combo), code));
}

void SelectComboItemByField(QComboBox *combo, int fieldIndex, const QString &value)
{
    combo->setCurrentIndex(IndexOfComboField(comboItems(combo), fieldIndex, value));
}

void FillJigyouTypeCombo(QComboBox *combo, std::uint8_t minCode)
{
    // The old items are dropped first, so refilling with another minCode does not append to them.
    combo->clear();
    combo->addItems(JigyouTypeComboItems(minCode));
}
