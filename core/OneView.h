#pragma once
// One view of the database for a screen's check and the reads it lets through. A submission file
// and its log, and the forms printed from the claim screens, are read in several statements, and
// the screen checks the rows first (the calculation against the sheets, the list to create):
// another terminal's save committed between the check and a read would reach the file unchecked,
// and one committed between two reads would give a total that is not the sum of its lines. So the
// check and the reads run in one snapshot of the connection's shared transaction, taken when the
// view opens: after the clerk's last answer, before the check.
//
// Opening commits what the shared transaction holds (as a save does; the print work tables keep
// their rows over a commit) and restarts it as a snapshot, so every query made on the connection's
// default transaction reads in the view. The check runs first; a refusal is said by the check. The
// opener then reads (and logs) and keeps what it wrote with commit(); a view left without it (the
// check refused, a failure, a read-only use) is rolled back, and the next statement on the
// connection starts its usual transaction again.

#include <functional>

class TDM1;
class TTransaction;

class TOneView
{
public:
    // Check: what the screen looks at before the rows are read; true lets the reads through. None
    // lets them through. An exception of the check ends the view and propagates.
    explicit TOneView(TDM1 &dm, const std::function<bool()> &check = {});
    ~TOneView();
    TOneView(const TOneView &) = delete;
    TOneView &operator=(const TOneView &) = delete;

    // Whether the check let the reads through.
    bool passed() const { return m_passed; }
    // Keeps what was written in the view; its failure propagates (the view is then rolled back).
    void commit();
    // Ends the view, keeping nothing.
    void rollback() noexcept;

private:
    TTransaction &m_tr;
    bool m_open = false;
    bool m_passed = false;
};
