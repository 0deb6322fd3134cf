#pragma once
// Reads a delimited (or, through a schema file, fixed-width) CP932 text file into rows of typed
// columns. The reports read the submission work files through it by 0-based column and row.
//
// Column types are inferred from all rows unless a schema file "<file>.SCH" says otherwise; the
// inferred type decides what a cell reads back as (a quoted 0001234567 stays text, an unquoted 0012
// stays text, an unquoted 12 is a number).

#include "MorvintError.h"

class Clock;

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

enum TCSVFlag {
    coDelimi,   // a Delimiter character toggles "inside quotes"; separators inside do not split
    coDelStr,   // every DelStr character is removed from a field's text
    coLTrim,    // trim fields on the left
    coRTrim,    // trim fields on the right
    coJustNum,  // numeric cell texts are normalised
    coAutoLoad, // LoadFromFile tries the schema file first
    coStrData,  // rows stay raw text: no typed values
    co24Time,   // "hh:mm:ss" instead of "hh:mm:ss AM/PM"
    coYYYYDate, // four-digit years
    coFixed,    // fixed-width file (set only by the schema file)
};

class TCSVFlags
{
public:
    constexpr TCSVFlags() = default;
    constexpr TCSVFlags(std::initializer_list<TCSVFlag> flags)
    {
        for (TCSVFlag f : flags)
            m_bits |= 1u << f;
    }
    constexpr bool contains(TCSVFlag f) const { return m_bits & (1u << f); }
    constexpr TCSVFlags with(TCSVFlag f, bool on) const
    {
        TCSVFlags r = *this;
        r.m_bits = on ? (m_bits | (1u << f)) : (m_bits & ~(1u << f));
        return r;
    }
    constexpr bool operator==(const TCSVFlags &) const = default;
    constexpr unsigned bits() const { return m_bits; }

private:
    unsigned m_bits = 0;
};

// The numeric order matters: inference keeps the lowest type met in a column.
enum TDatType { dtChar, dtBool, dtLongInt, dtNumber, dtFloat, dtDate, dtTime, dtTimeStamp };

struct TFieldState
{
    TDatType DatType = dtChar;
    int Width = 0;    // bytes
    int Decimals = 0; // for dtFloat
    int Offset = 0;   // 0-based start byte in a fixed-width line
};

// Range, type, conversion and file errors of the reader.
class TCsvError : public MorvintError
{
public:
    explicit TCsvError(const QString &message);
};

class TCsvFile
{
public:
    using TDataEvent = std::function<void(TCsvFile &Sender, int ACol, int ARow, const TFieldState &FieldState,
                                          QString &Text)>;
    using TRefleshEvent = std::function<void(TCsvFile &Sender, bool IsFirst)>;

    // Clock: today, whose century a date with a one- or two-digit year takes. The reader keeps
    // it: it must outlive the reader.
    explicit TCsvFile(const Clock &clock);

    TCSVFlags CSVFlags() const { return m_flags; }
    // Never changes coFixed; while columns exist it does not change coStrData either.
    void setCSVFlags(TCSVFlags flags);
    QString DelStr() const { return m_delStr; }
    void setDelStr(const QString &v) { m_delStr = v; }
    QString Delimiter() const { return m_delimiter; }
    void setDelimiter(const QString &v); // empty stores one double quote
    QString Separator() const { return m_separator; }
    void setSeparator(const QString &v); // empty stores one comma
    QChar DateSeparat = u'.';
    TDataEvent OnGetText;
    TRefleshEvent OnRefresh;

    // Reads the file (every call: a second call with the same name reads it again), infers or
    // reads the columns and builds the typed values. Throws TCsvError on an unreadable file or a
    // cell that does not convert; the component is then cleared or partly built.
    void LoadFromFile(const QString &AFileName);
    // Frees the columns, their values and names; keeps the lines and FileName.
    void Clear();

    int GetRowCount() const;
    int GetColumnCount() const { return int(m_columns.size()); }
    QString GetColumnName(int ACol) const { return m_names.value(ACol); }
    QString FileName() const { return m_fileName; }

    QString GetCellText(int ACol, int ARow);
    // All cells of one row; valid until the next GetRow or load.
    const QStringList &GetRow(int ARow);
    TFieldState GetColumnInfo(int ACol) const;
    int GetCellAsInteger(int ACol, int ARow);
    double GetCellAsFloat(int ACol, int ARow);
    bool GetCellAsBoolean(int ACol, int ARow);
    QDateTime GetCellAsDateTime(int ACol, int ARow);

    // The classification of one value as column inference sees it (exposed for tests).
    TFieldState ClassifyValue(const QByteArray &field) const;

private:
    using Value = std::variant<std::monostate, QString, bool, qint32, double, QDateTime>;
    struct Column
    {
        TFieldState State;
        std::vector<Value> Values;
    };
    struct SplitRules;

    QByteArrayView line(int row) const;
    SplitRules rules(bool ownFlags) const;
    int ReadSchema();
    int InferColumns();
    void BuildValues();
    QString rawCell(int ACol, int ARow) const;
    QString typedCell(int ACol, int ARow) const;
    void checkCell(int ACol, int ARow) const;
    void checkColumn(int ACol) const;
    Value convert(TDatType type, const QString &text) const;
    QString dateTimeText(TDatType type, const QDateTime &v) const;
    QString justNum(int ACol, const QString &text) const;

    const Clock &m_clock;
    TCSVFlags m_flags{coDelimi, coDelStr, coAutoLoad, co24Time, coYYYYDate};
    QString m_delStr = QStringLiteral("\"");
    QString m_delimiter = QStringLiteral("\"");
    QString m_separator = QStringLiteral(",");

    QString m_fileName;
    QByteArray m_data;                                // the whole file
    std::vector<std::pair<qsizetype, qsizetype>> m_lines; // offset and length of each line in m_data
    std::vector<Column> m_columns;
    QStringList m_names;
    QStringList m_rowBuffer;
    bool m_rawText = true;
    bool m_wholeRow = false;
};
