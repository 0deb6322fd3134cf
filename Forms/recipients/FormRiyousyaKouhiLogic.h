#pragma once
// The 公費・社福軽減情報 page of the recipient screen: the public-expense entitlements
// (M_RIYOUSYA_KOUHI) and the social-welfare reductions (M_RIYOUSYA_KEIGEN), each edited like the
// other histories and written by the screen's save.

#include "NumberFields.h"
#include "RiyousyaEditing.h"

class Prompter;
class TDM1;

class RiyousyaKouhiLogic
{
public:
    enum Col {
        ColNo = 0,
        ColKouhiNo = 1,
        ColKyufuRitu = 2,
        ColFutanNo = 3,
        ColJyukyuNo = 4,
        ColStart = 5,
        ColEnd = 6,
        ColJikoFutan = 7,
        ColumnCount = 8
    };
    static constexpr int FutanNoLength = 8;  // EditKouhiFutanNo's integer digits
    static constexpr int JyukyuNoLength = KouhiJyukyuNoLength; // EditKouhiJyukyuNo's MaxLength

    RiyousyaKouhiLogic(TDM1 &dm, Prompter &prompter);

    ComboState Kouhi;       // ComboBoxKouhi: law number, name, rate
    QString KyufuRitu;      // EditKouhiKyufuRitu
    QString FutanNo;        // EditKouhiFutanNo
    QString JyukyuNo;       // EditKouhiJyukyuNo
    QString StartDate;      // EditKouhiStartDate
    QString EndDate;        // EditKouhiEndDate
    QString JikoFutan;      // EditKouhiJikoFutan

    HistoryRows Grid;
    bool Modified = false;
    QString FocusField;

    void FormCreate();
    void load(int riyousyaId);
    void selectRow(int index);
    // The law's rate into EditKouhiKyufuRitu.
    void kouhiChosen();

    bool check();
    bool add();
    bool edit();
    bool remove();
    void clear();
    void save(int riyousyaId);

    QStringList snapshot() const;

private:
    bool overlaps(int skipRow) const;
    void writeRow(QStringList &row) const;
    bool fail(const QString &field, const QString &text);

    TDM1 &m_dm;
    Prompter &m_prompter;
};

class RiyousyaKeigenLogic
{
public:
    enum Col { ColNo = 0, ColRitu = 1, ColStart = 2, ColEnd = 3, ColumnCount = 4 };

    RiyousyaKeigenLogic(TDM1 &dm, Prompter &prompter);

    QString KyufuRitu;  // EditKeigenKyufuRitu
    QString StartDate;  // EditKeigenStartDate
    QString EndDate;    // EditKeigenEndDate

    HistoryRows Grid;
    bool Modified = false;
    QString FocusField;

    void load(int riyousyaId);
    void selectRow(int index);
    // EditKeigenKyufuRituExit: false (error colour) for a rate above 100.
    bool rateExit() const;

    bool check();
    bool add();
    bool edit();
    bool remove();
    void clear();
    void save(int riyousyaId);

    QStringList snapshot() const { return {KyufuRitu, StartDate, EndDate}; }

private:
    bool overlaps(int skipRow) const;
    bool fail(const QString &field, const QString &text);

    TDM1 &m_dm;
    Prompter &m_prompter;
};

// Periods [start, end] as the history pages read them: a blank start is 0, a blank end open.
struct HistoryPeriod
{
    int start = 0;
    int end = 99999999;
    static HistoryPeriod of(const QString &startText, const QString &endText);
    // Two periods share at least one day (also when one encloses the other).
    bool overlaps(const HistoryPeriod &o) const { return start <= o.end && o.start <= end; }
};
// Where a new period goes: after the last row (in grid order) that starts earlier than it; at the
// top when none does.
int HistoryInsertIndex(const HistoryRows &grid, int startCol, int newStart);
