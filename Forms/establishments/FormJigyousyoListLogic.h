#pragma once
// What the establishment list decides over the database: the search (category, number prefix,
// part of the name, hidden establishments), the rows it shows, and deleting an establishment after
// asking where it is used.

#include <QList>
#include <QString>
#include <QStringList>

class Prompter;
class TDM1;

struct TJigyousyoListRow
{
    int Id = 0;
    QString Code, Name, PostNo, Address, TelNo, FaxNo;
    QString Kubun; // 事業区分: the designation's name
    QString Tiiki; // 地域区分: the 2012 grade's name, empty when none is stored
};

class JigyousyoListLogic
{
public:
    JigyousyoListLogic(TDM1 &dm, Prompter &prompter);

    // The search the list runs: Category 0..15 of JigyouTypeTable (-1 or 255: every category),
    // the number's beginning and a part of the name (both trimmed; "%" and "_" match themselves),
    // and whether hidden establishments are shown too.
    void BuildQuery(int category, const QString &codePrefix, const QString &namePart, bool showHidden);
    // The statement and the values bound to it (tests read them).
    QStringList Sql() const { return m_sql; }

    // Runs the search; own establishments first, then by number. Throws on a database error.
    QList<TJigyousyoListRow> FillGrid();
    QList<TJigyousyoListRow> Rows;

    // The category of a combo item "code<TAB>name": -1 for 255 (全ての事業所) or anything that is
    // no number.
    static int CategoryOfItem(const QString &item);
    // "表示数（" + count + "）"
    static QString CountText(int count);

    enum class DeleteResult {
        Kept,          // a question was answered No (or the row has no establishment)
        Deleted,       // committed, and the list read again
        DeleteFailed,  // rolled back; "事業所の削除に失敗しました。" was shown
        RefreshFailed, // committed, but reading the list again failed; its error was shown
    };
    // 削除 for the establishment id named name: the questions, the deletes in one transaction and
    // the list read again.
    DeleteResult Delete(int id, const QString &name);

private:
    TDM1 &m_dm;
    Prompter &m_prompter;
    QStringList m_sql;
    QString m_codePattern, m_namePattern;
};
