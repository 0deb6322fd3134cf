#pragma once
// The サービス情報 page of the recipient screen: the service establishments the recipient uses
// (M_RIYOUSYA_SERVICE), edited like the other histories and written by the screen's save.

#include "RiyousyaEditing.h"

class Prompter;
class TDM1;

class RiyousyaServiceLogic
{
public:
    enum Col { ColNo = 0, ColJigyousyo = 1, ColIdouJiyu = 2, ColDate = 3, ColChuusi = 4, ColService = 5, ColumnCount = 6 };

    RiyousyaServiceLogic(TDM1 &dm, Prompter &prompter);

    ComboState Service;        // ComboBoxService: the kinds of service
    ComboState Jigyousyo;      // ComboBoxJigyousyo: JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME
    ComboState IdouJiyu;       // ComboBoxIdouJiyu: 1 新規, 2 中止
    QString ServiceDate;       // EditServiceDate
    ComboState ServiceChuusi;  // ComboBoxServiceChuusi: the reasons for stopping

    HistoryRows Grid;
    bool Modified = false;
    QString FocusField;

    void FormCreate();
    void load(int riyousyaId);
    void selectRow(int index);

    // The establishments of the chosen kind (after a kind is chosen, a row selected, or the
    // establishment screen closed).
    void fillJigyousyoCombo();
    void serviceChosen() { fillJigyousyoCombo(); }
    // The establishments read again when the establishment screen closed: the one chosen before
    // stays chosen while it is still offered.
    void refreshJigyousyoCombo();
    void idouJiyuChosen();

    bool check();
    bool add();
    bool edit();
    bool remove();
    void clear();

    void save(int riyousyaId);

    // What the grid shows for a row's establishment cell: the name, or a note for an establishment
    // that no longer exists.
    static QString JigyousyoDisplayName(const QString &cell);

    QStringList snapshot() const;

private:
    void writeRow(QStringList &row) const;
    bool fail(const QString &field, const QString &text);

    TDM1 &m_dm;
    Prompter &m_prompter;
};
