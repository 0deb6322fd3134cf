#pragma once
// When a control's exit handler runs, and where a look-up leaves the cursor. A screen runs its exit
// handlers from its event filter on IsControlExit, not on QLineEdit::editingFinished, which comes
// only after a change: a field left unchanged would keep its colour, and a postal code left
// unchanged would never be looked up again.

#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QLineEdit;
class QObject;

// True for a focus-out to another control: by Tab, Enter, a click, a shortcut or the program.
// False when the window goes to the background or a menu opens: the focus comes back to the
// control afterwards, and it has not been left.
bool IsControlExit(const QEvent *event);

// After a look-up has put a text into Edit: the cursor goes to the end of it, and the next entry
// into Edit, by Tab and Enter too, leaves it there instead of selecting the whole text, so that
// the next key adds to the text instead of replacing it. Later entries select as usual.
void PlaceCursorAfterLookup(QLineEdit *edit);

// The event filter of a screen that holds an address: a line edit takes the input colour on entry
// and on exit, except the postal code edit, whose leaving runs postNoExit instead.
void FilterAddressEdit(QObject *watched, const QEvent *event, const QLineEdit *postNo,
                       const std::function<void()> &postNoExit);

// The postal code edit was left: it takes the exit colour, and the address lookUp finds, if any,
// goes into address1 with the cursor after it.
void LookUpAddress(QLineEdit *postNo, QLineEdit *address1, const std::function<std::optional<QString>()> &lookUp);
