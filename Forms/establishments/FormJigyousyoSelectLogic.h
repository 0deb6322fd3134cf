#pragma once
// What the establishment selection decides: the planning offices of a month, the service
// establishments with benefit lines in it (all, or those whose lines a chosen office planned),
// which are ticked, and the chosen ones written to P_JIGYOUSYO for the benefit-record list.

#include <QString>
#include <QStringList>

#include <vector>

class Prompter;
class TDM1;

class JigyousyoSelectLogic
{
public:
    struct Row
    {
        int id = 0;
        QString code;
        QString name;
        bool ticked = false;
    };

    JigyousyoSelectLogic(TDM1 &dm, Prompter &prompter);

    // The planning offices of the month as combo items "id<TAB>name", first "-1<TAB>全ての計画作成事業所".
    QStringList keikakuJigyousyoItems(int kyufuMonth) const;
    // The establishments with lines in the month, none ticked; keikakuJigyousyoId above 0 keeps
    // those with lines of recipients that office planned itself (plan kinds 1 and 3, not entrusted).
    void fillJigyousyoList(int kyufuMonth, int keikakuJigyousyoId);
    const std::vector<Row> &rows() const { return m_rows; }
    // 【表示件数3】
    QString countText() const;

    void toggle(int row);
    void setAllTicked(bool ticked);

    // 印刷: the ticked establishments go to P_JIGYOUSYO in list order (PRINT_NO 1, 2, …) and are
    // committed, so what the report prints no longer depends on any other screen's commit or
    // rollback. False, with the message said and the table emptied, when none is ticked.
    bool writeChosen();

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
    std::vector<Row> m_rows;
};

// The planning office of a combo item: the number before the TAB, -1 when there is none.
int KeikakuJigyousyoIdOf(const QString &item);
