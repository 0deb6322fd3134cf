/*
 * Decides which focus-outs count as leaving a control, and keeps the cursor at the end of a
 * looked-up text. PlaceCursorAfterLookup arms a CursorKeeper event filter on the edit, and the
 * keeper rewrites the next Tab, Backtab or shortcut focus-in as a plain one. FilterAddressEdit and
 * LookUpAddress tie both of these to the input colours and to the postal code's exit.
 */
#include "ControlExit.h"

#include "UnitGlobalGui.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Turns the next entry by Tab, Enter or a shortcut into a plain one: QLineEdit selects its whole
// text on those, and on no other.
class CursorKeeper : public QObject
{
public:
    explicit CursorKeeper(QLineEdit *edit) : QObject(edit) { edit->installEventFilter(this); }
    bool armed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn || !armed)
            return false;
        // Cleared before the plain event is sent below, because that event passes through this
        // same filter again and must go through unchanged.
        armed = false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Any other reason also uses up the arming, since QLineEdit selects nothing for those
        // reasons.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return false;
        // The other watchers of the edit (the screen's colours) see the entry all the same.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(watched, &plain);
        // True swallows the original event, so QLineEdit only ever sees the plain focus-in and
        // leaves the cursor where it is.
        return true;
    }
};

} // namespace

bool IsControlExit(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    switch (static_cast<const QFocusEvent *>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

void PlaceCursorAfterLookup(QLineEdit *edit)
{
    edit->setCursorPosition(int(edit->text().size()));
    CursorKeeper *keeper = nullptr;
    // An earlier keeper is reused, so repeated look-ups leave one filter per edit rather than one
    // per call.
    for (QObject *child : edit->children())
        if (auto *k = dynamic_cast<CursorKeeper *>(child))
            keeper = k;
    if (!keeper)
        keeper = new CursorKeeper(edit);
    keeper->armed = true;
}

void FilterAddressEdit(QObject *watched, const QEvent *event, const QLineEdit *postNo,
                       const std::function<void()> &postNoExit)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return;
    if (event->type() == QEvent::FocusIn)
        SetInputEnterColor(edit);
    else if (edit == postNo && IsControlExit(event))
        postNoExit();
    else if (event->type() == QEvent::FocusOut && edit != postNo)
        SetInputExitColor(edit);
}

void LookUpAddress(QLineEdit *postNo, QLineEdit *address1, const std::function<std::optional<QString>()> &lookUp)
{
    SetInputExitColor(postNo);
    if (const std::optional<QString> address = lookUp()) {
        address1->setText(*address);
        PlaceCursorAfterLookup(address1);
    }
}
