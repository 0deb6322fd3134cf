#pragma once
// The program's own input controls as the screen helpers find them (ClearInputs, the input
// colours): the controls implement this, so the helpers know them by type, not by class name.

class QMetaObject;

class TInputControl
{
public:
    virtual ~TInputControl() = default;
    // The class ClearInputs clears: the control's own. A class derived from it has a class of its
    // own and is left alone, as with every other derived control.
    virtual const QMetaObject *InputClass() const = 0;
    // True when the control takes the input colours (the numeric edit; not the check box).
    virtual bool TakesInputColors() const = 0;
    // Empties an edit. Check boxes are unchecked by ClearInputs itself (exclusive groups included).
    virtual void ClearInput() {}
};
