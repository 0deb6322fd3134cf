/*
 * Loads a CP932 text file into memory as raw bytes plus a list of line spans, works out column
 * types, widths and offsets, and converts cells into typed values. LoadFromFile reads the bytes
 * and splits lines. It then takes the layout from a schema file (ReadSchema) or from classifying
 * every field (InferColumns), calls BuildValues, and fires OnRefresh. While m_rawText is true,
 * cells are cut straight from the lines (rawCell); afterwards they come from each column's
 * converted Values (typedCell). Splitting compares whole CP932 characters, never single bytes,
 * against settings encoded into CharSets, so a trail byte is never taken for a separator or quote.
 */
#include "CsvFile.h"

#include "Clock.h"
#include "Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

TCsvError::TCsvError(const QString &message) : MorvintError(message) {}

namespace {

inline bool isLead(char c)
{
    return Cp932::isLeadByte(static_cast<unsigned char>(c));
}

// Length in bytes of the character that starts at i.
inline qsizetype charLen(QByteArrayView s, qsizetype i)
{
    // A lead byte in the last position counts as one byte, so a cut-off pair never reads past the
    // end.
    return (isLead(s[i]) && i + 1 < s.size()) ? 2 : 1;
}

// The characters of a setting, as CP932 byte sequences of one or two bytes.
class CharSet
{
public:
    CharSet() { m_single.fill(false); }
    // Each character is encoded on its own, with a surrogate pair kept whole. A character CP932
    // cannot hold is skipped, so that part of a setting matches nothing.
    explicit CharSet(const QString &chars)
    {
        m_single.fill(false);
        for (qsizetype i = 0; i < chars.size();) {
            const qsizetype n = chars.at(i).isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
            bool ok = true;
            QString bad;
            const QByteArray b = Cp932::encode(chars.mid(i, n), &ok, &bad);
            i += n;
            if (!ok || b.isEmpty())
                continue;
            // Single bytes go into the 256-entry table. Two-byte codes are kept as lead<<8|trail,
            // e.g. the full-width space 0x81 0x40 as 0x8140.
            if (b.size() == 1)
                m_single[static_cast<unsigned char>(b[0])] = true;
            else
                m_double.push_back(quint16((static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1])));
        }
    }
    // len must be charLen at i. A length of 1 looks up the byte table; a length of 2 searches the
    // double-byte list, and the caller guarantees that i+1 is in range.
    bool contains(QByteArrayView s, qsizetype i, qsizetype len) const
    {
        if (len == 1)
            return m_single[static_cast<unsigned char>(s[i])];
        const quint16 v = quint16((static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]));
        for (quint16 d : m_double)
            if (d == v)
                return true;
        return false;
    }

private:
    std::array<bool, 256> m_single;
    std::vector<quint16> m_double;
};

// Blanks for trimming: bytes 0 to 32 and the full-width space.
inline bool isBlankAt(QByteArrayView s, qsizetype i, qsizetype len)
{
    // Bytes 0 to 32 cover tab, CR, LF and space; 0x8140 is the only two-byte blank.
    if (len == 1)
        return static_cast<unsigned char>(s[i]) <= 32;
    return static_cast<unsigned char>(s[i]) == 0x81 && static_cast<unsigned char>(s[i + 1]) == 0x40;
}

// Blanks are matched as whole characters. A trail byte can equal a single-byte blank, so the right
// end is found by walking forward from begin and remembering the end of the last non-blank
// character.
QByteArray trimmed(QByteArrayView s, bool left, bool right)
{
    qsizetype begin = 0, end = s.size();
    if (left) {
        while (begin < s.size()) {
            const qsizetype n = charLen(s, begin);
            if (!isBlankAt(s, begin, n))
                break;
            begin += n;
        }
    }
    if (right) {
        // Starting end at begin makes an all-blank remainder come out empty.
        end = begin;
        for (qsizetype i = begin; i < s.size();) {
            const qsizetype n = charLen(s, i);
            if (!isBlankAt(s, i, n))
                end = i + n;
            i += n;
        }
    }
    return s.sliced(begin, end - begin).toByteArray();
}

// A decimal number as the float reader takes it: sign, digits, fraction, exponent.
bool readNumber(QByteArrayView t, double *value)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (n == 0)
        return false;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    qsizetype digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    // Digits before and after the point count together, so ".5" and "5." pass while "." and "-."
    // fail.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        qsizetype exp = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9')
            ++i, ++exp;
        if (exp == 0)
            return false;
    }
    if (i != n)
        return false;
    // std::from_chars does not accept a leading '+', so it is dropped here; a '-' is left for
    // from_chars to read.
    QByteArrayView body = t;
    if (body[0] == '+')
        body = body.sliced(1);
    double v = 0;
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    // An exponent too large for a double, e.g. "1e999", makes from_chars report an error, so the
    // text fails.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size() || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

// The platform's general float text: up to 15 significant digits, no trailing zeros.
QString generalText(double v)
{
    char buf[64];
    // %G drops trailing zeros and switches to exponent form when the exponent is below -4 or at
    // least 15. For example, 123456789012345678 prints as "1.23456789012346E+17" and ends up as
    // "1.23456789012346E17".
    std::snprintf(buf, sizeof buf, "%.15G", v);
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'E');
    if (e >= 0) {
        // 1E+20 -> 1E20, 1E-05 -> 1E-5
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(u'-');
        if (exp.startsWith(u'-') || exp.startsWith(u'+'))
            exp.remove(0, 1);
        // Leading zeros of the exponent are removed, but at least one digit is kept.
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        s = mant + u'E' + (neg ? u"-"_s : QString()) + exp;
    }
    return s;
}

// Counts the digits after the point in the general text, and gives 0 for exponent form: 2.25 gives
// 2, and 1.5E-7 gives 0.
int decimalsOf(double v)
{
    const QString g = generalText(v);
    if (g.contains(u'E'))
        return 0;
    const qsizetype dot = g.indexOf(u'.');
    return dot < 0 ? 0 : int(g.size() - dot - 1);
}

// Succeeds only with exactly two separators: "1/2/3" splits into "1", "2", "3", while "1/2" and
// "1/2/3/4" fail.
bool splitThree(QByteArrayView t, char sep, std::array<QByteArrayView, 3> *parts)
{
    const qsizetype a = t.indexOf(sep);
    if (a < 0)
        return false;
    const qsizetype b = t.sliced(a + 1).indexOf(sep);
    if (b < 0)
        return false;
    const qsizetype bb = a + 1 + b;
    if (t.sliced(bb + 1).indexOf(sep) >= 0)
        return false;
    (*parts)[0] = t.sliced(0, a);
    (*parts)[1] = t.sliced(a + 1, bb - a - 1);
    (*parts)[2] = t.sliced(bb + 1);
    return true;
}

// Each part only has to read as a number, so "1.5/2/3" also passes. This is a rough test for
// classifying fields; readDate does the real check later.
bool looksLikeDate(QByteArrayView t, char sep)
{
    std::array<QByteArrayView, 3> p;
    return splitThree(t, sep, &p) && readNumber(p[0], nullptr) && readNumber(p[1], nullptr)
           && readNumber(p[2], nullptr);
}

QByteArrayView withoutAmPm(QByteArrayView t)
{
    if (t.size() >= 3 && t[t.size() - 3] == ' ') {
        // Clearing bit 0x20 upper-cases ASCII letters, so " am" and " pm" match too.
        const char a = char(t[t.size() - 2] & ~0x20), m = char(t[t.size() - 1] & ~0x20);
        if ((a == 'A' || a == 'P') && m == 'M')
            return t.first(t.size() - 3);
    }
    return t;
}

bool looksLikeTime(QByteArrayView t)
{
    // Needs exactly three colon-separated parts, so "12:30" is not classified as a time, although
    // readTime would accept it.
    return looksLikeDate(withoutAmPm(t), ':');
}

// Any fraction is cut off, not rounded: "12.9" reads 12 and "-3.7" reads -3. Empty text or "."
// reads 0, and a sign alone fails.
bool readInt32(const QString &text, qint32 *out)
{
    QString t = text.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    if (dot >= 0)
        t.truncate(dot);
    if (t.isEmpty())
        t = u"0"_s;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == u'+' || t[0] == u'-') {
        neg = t[0] == u'-';
        ++i;
    }
    if (i >= t.size())
        return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
        // Allowing max+1 lets "-2147483648" through while still stopping v long before a qint64
        // could overflow.
        if (v > qint64(std::numeric_limits<qint32>::max()) + 1)
            return false;
    }
    if (neg)
        v = -v;
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(v);
    return true;
}

// Century: the hundreds of today's year, which a year of one or two digits takes.
bool readDate(const QString &t, QChar sep, int century, QDate *out)
{
    const QStringList p = t.trimmed().split(sep);
    if (p.size() != 3)
        return false;
    bool ok1, ok2, ok3;
    int y = p[0].trimmed().toInt(&ok1), m = p[1].trimmed().toInt(&ok2), d = p[2].trimmed().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return false;
    // A year of one or two digits gets the century added: "7" with century 2000 becomes 2007.
    // QDate then rejects, for example, month 13.
    if (p[0].trimmed().size() <= 2)
        y += century;
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    *out = date;
    return true;
}

// Seconds are optional. With AM or PM the hour must be between 1 and 12.
bool readTime(const QString &text, QTime *out)
{
    QString t = text.trimmed();
    int add = -1;
    if (t.size() >= 3 && t[t.size() - 3] == u' ') {
        const QString ampm = t.right(2).toUpper();
        if (ampm == u"AM"_s || ampm == u"PM"_s) {
            add = ampm == u"PM"_s ? 12 : 0;
            t.chop(3);
        }
    }
    const QStringList p = t.split(u':');
    if (p.size() < 2 || p.size() > 3)
        return false;
    bool ok1, ok2, ok3 = true;
    int h = p[0].toInt(&ok1), m = p[1].toInt(&ok2), s = p.size() == 3 ? p[2].toInt(&ok3) : 0;
    if (!ok1 || !ok2 || !ok3)
        return false;
    if (add >= 0) {
        if (h < 1 || h > 12)
            return false;
        // 12 AM gives 12%12+0 = 0, 12 PM gives 0+12 = 12, and 1 PM gives 13.
        h = h % 12 + add;
    }
    const QTime time(h, m, s);
    if (!time.isValid())
        return false;
    *out = time;
    return true;
}

QString typeName(TDatType t)
{
    // Indexed by the enum value, so the order here must follow the TDatType values from dtChar to
    // dtTimeStamp.
    static const char *const names[] = {"Char", "Bool", "LongInt", "Number", "Float", "Date", "Time", "TimeStamp"};
    return QString::fromLatin1(names[t]);
}

// A Windows private-profile file, read the way the platform reads it: sections and keys without
// regard to case, the first of repeated keys wins, values trimmed and cut at 254 bytes.
class ProfileFile
{
public:
    // A file that cannot be opened leaves the map empty. Lines before the first section, lines
    // without '=', and lines that start with '=' are ignored.
    explicit ProfileFile(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QString text = Cp932::decode(f.readAll());
        QString section;
        for (QString line : text.split(QRegularExpression(u"\r\n|\r|\n"_s))) {
            line = line.trimmed();
            if (line.startsWith(u'[')) {
                const qsizetype e = line.indexOf(u']');
                section = (e < 0 ? line.mid(1) : line.mid(1, e - 1)).trimmed().toUpper();
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0 || section.isEmpty())
                continue;
            // Keys are stored as SECTION, newline, KEY, upper-cased. A newline cannot occur inside
            // a split line, so two section and key pairs never run together into the same key.
            const QString key = section + u'\n' + line.left(eq).trimmed().toUpper();
            if (m_values.contains(key))
                continue;
            QString value = line.mid(eq + 1).trimmed();
            // Matching outer quotes are removed, so 'abc' and "abc" both read as abc.
            if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
                value = value.mid(1, value.size() - 2);
            // A character is cut from the end until the CP932 form fits in 254 bytes. Text with a
            // character CP932 cannot hold encodes to nothing here, so it is kept whole.
            while (Cp932::encode(value, nullptr, nullptr).size() > 254)
                value.chop(1);
            m_values.insert(key, value);
        }
    }
    // Null when the key is missing.
    QString value(const QString &section, const QString &key) const
    {
        return m_values.value(section.toUpper() + u'\n' + key.toUpper());
    }
    bool has(const QString &section, const QString &key) const
    {
        return m_values.contains(section.toUpper() + u'\n' + key.toUpper());
    }

private:
    QHash<QString, QString> m_values;
};

} // namespace

// When delimi is on, delimiter characters toggle quoting and separators inside quotes do not
// split. The quote characters stay in the field unless removeDelStr deletes the characters in
// delStr.
struct TCsvFile::SplitRules
{
    CharSet delimiter;
    CharSet separator;
    CharSet delStr;
    bool delimi = true;
    bool removeDelStr = false;
    bool ltrim = false;
    bool rtrim = false;
};

namespace {

// Splits a delimited line into fields; stops after field stopAt when it is >= 0.
template <class Rules>
std::vector<QByteArray> splitLine(QByteArrayView line, const Rules &r, int stopAt = -1)
{
    std::vector<QByteArray> fields;
    bool quoted = false;
    qsizetype start = 0;
    // A field is taken from start to end, delStr characters are removed one whole character at a
    // time, and then it is trimmed.
    auto flush = [&](qsizetype end) {
        QByteArrayView raw = line.sliced(start, end - start);
        QByteArray text;
        if (r.removeDelStr) {
            text.reserve(raw.size());
            for (qsizetype i = 0; i < raw.size();) {
                const qsizetype n = charLen(raw, i);
                if (!r.delStr.contains(raw, i, n))
                    text.append(raw.sliced(i, n));
                i += n;
            }
        } else {
            text = raw.toByteArray();
        }
        if (r.ltrim || r.rtrim)
            text = trimmed(text, r.ltrim, r.rtrim);
        fields.push_back(std::move(text));
    };
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype n = charLen(line, i);
        if (r.delimi && r.delimiter.contains(line, i, n)) {
            quoted = !quoted;
        } else if ((!quoted || !r.delimi) && r.separator.contains(line, i, n)) {
            flush(i);
            if (stopAt >= 0 && int(fields.size()) > stopAt)
                return fields;
            start = i + n;
        }
        i += n;
    }
    // The text after the last separator is always a field, so "a," gives "a" and "".
    flush(line.size());
    return fields;
}

} // namespace

TCsvFile::TCsvFile(const Clock &clock) : m_clock(clock) {}

// Callers cannot change coFixed here; only ReadSchema and Clear set it. Once columns exist,
// coStrData is kept as well.
void TCsvFile::setCSVFlags(TCSVFlags flags)
{
    if (flags == m_flags)
        return;
    flags = flags.with(coFixed, m_flags.contains(coFixed));
    if (!m_columns.empty())
        flags = flags.with(coStrData, m_flags.contains(coStrData));
    m_flags = flags;
}

void TCsvFile::setDelimiter(const QString &v)
{
    // An empty setting falls back to the double quote.
    m_delimiter = v.isEmpty() ? u"\""_s : v;
}

void TCsvFile::setSeparator(const QString &v)
{
    // An empty setting falls back to the comma.
    m_separator = v.isEmpty() ? u","_s : v;
}

// rules(false), used by InferColumns, always honours quotes and neither deletes nor trims, so
// classification sees raw fields. rules(true) applies coDelimi, coDelStr, coLTrim and coRTrim.
TCsvFile::SplitRules TCsvFile::rules(bool ownFlags) const
{
    SplitRules r{CharSet(m_delimiter), CharSet(m_separator), CharSet(m_delStr)};
    r.delimi = ownFlags ? m_flags.contains(coDelimi) : true;
    if (ownFlags) {
        r.removeDelStr = m_flags.contains(coDelStr);
        r.ltrim = m_flags.contains(coLTrim);
        r.rtrim = m_flags.contains(coRTrim);
    }
    return r;
}

QByteArrayView TCsvFile::line(int row) const
{
    const auto &l = m_lines[size_t(row)];
    // A view into m_data, valid only until m_data changes. row is not checked here.
    return QByteArrayView(m_data.constData() + l.first, l.second);
}

// Drops only the column layout and keeps the loaded lines. Reads go back to the raw lines until
// BuildValues runs again.
void TCsvFile::Clear()
{
    m_columns.clear();
    m_names.clear();
    m_flags = m_flags.with(coFixed, false);
    m_rawText = true;
}

void TCsvFile::LoadFromFile(const QString &AFileName)
{
    Clear();
    m_rowBuffer.clear();
    if (AFileName.isEmpty()) {
        m_data.clear();
        m_lines.clear();
        m_fileName.clear();
        return;
    }
    // Read on every call: a screen that prints twice must not see the previous file's lines.
    m_data.clear();
    m_lines.clear();
    m_fileName.clear();
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw TCsvError(u"ファイルを開けません。\r"_s + AFileName + u"\r"_s + f.errorString());
    m_data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw TCsvError(u"ファイルを読めません。\r"_s + AFileName + u"\r"_s + f.errorString());
    f.close();
    m_fileName = AFileName;
    qsizetype start = 0;
    const qsizetype size = m_data.size();
    const char *d = m_data.constData();
    // CR, LF and CRLF each end a line: "a\r\n\r\nb" gives "a", "" and "b". A final line break adds
    // no empty line.
    for (qsizetype i = 0; i < size; ++i) {
        if (d[i] == '\r' || d[i] == '\n') {
            m_lines.emplace_back(start, i - start);
            if (d[i] == '\r' && i + 1 < size && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < size)
        m_lines.emplace_back(start, size - start);
    if (!m_lines.empty()) {
        auto &last = m_lines.back();
        // A Ctrl-Z (26) at the end of the last line is dropped, and the line itself goes if it
        // held nothing else.
        if (last.second > 0 && d[last.first + last.second - 1] == 26) {
            --last.second;
            if (last.second == 0)
                m_lines.pop_back();
        }
    }

    // The schema is used only with coAutoLoad and only if it defines fields. If the schema set
    // coFixed but defined no fields, InferColumns returns at once with no columns.
    if (!m_flags.contains(coAutoLoad) || ReadSchema() == 0)
        InferColumns();
    BuildValues();
    if (OnRefresh)
        OnRefresh(*this, true);
}

int TCsvFile::ReadSchema()
{
    if (m_fileName.isEmpty())
        return 0;
    Clear();
    const QFileInfo fi(m_fileName);
    // The schema sits beside the data file with the extension .SCH, and its section is the base
    // name. For example, ORDERS.CSV reads section [ORDERS] of ORDERS.SCH.
    const QString schemaPath = fi.path() + u'/' + fi.completeBaseName() + u".SCH"_s;
    if (!QFileInfo::exists(schemaPath))
        return 0;
    const ProfileFile ini(schemaPath);
    const QString section = fi.completeBaseName();
    const QString fileType = ini.value(section, u"Filetype"_s);
    if (fileType.isEmpty())
        return 0;
    const bool fixed = fileType.compare(u"Fixed"_s, Qt::CaseInsensitive) == 0;
    m_flags = m_flags.with(coFixed, fixed);
    if (!fixed) {
        const QString delim = ini.value(section, u"Delimiter"_s);
        // Only the first character of the setting replaces the first character of the current
        // value, and the rest is kept: a delimiter of "\"'" with Delimiter=# becomes "#'".
        if (!delim.isEmpty())
            m_delimiter = delim.left(1) + m_delimiter.mid(1);
        // Copying the delimiter into m_delStr makes coDelStr remove the quote characters from
        // fields.
        m_delStr = m_delimiter;
        const QString sep = ini.value(section, u"Separator"_s);
        if (!sep.isEmpty())
            m_separator = sep.left(1) + m_separator.mid(1);
    }
    // Field entries are always parsed with quote and comma, whatever the file uses. The five items
    // are name, type, width, decimals and offset, e.g. Field1=NAME,Char,10,0,0.
    SplitRules itemRules{CharSet(u"\""_s), CharSet(u","_s), CharSet()};
    // Reading stops at the first missing FieldN, after at most 255 fields.
    for (int k = 1; k <= 255; ++k) {
        const QString key = u"Field"_s + QString::number(k);
        if (!ini.has(section, key))
            break;
        const QByteArray value = Cp932::encode(ini.value(section, key), nullptr, nullptr);
        const std::vector<QByteArray> items = splitLine(QByteArrayView(value), itemRules);
        if (items.size() < 5)
            throw TCsvError(u"スキーマの項目定義が不正です。\r"_s + key);
        TFieldState st;
        st.DatType = dtChar;
        const QString type = Cp932::decode(items[1]);
        // The type name is matched without regard to case; an unknown name stays dtChar.
        for (int t = dtChar; t <= dtTimeStamp; ++t)
            if (type.compare(typeName(TDatType(t)), Qt::CaseInsensitive) == 0)
                st.DatType = TDatType(t);
        bool okW, okD = true, okO;
        st.Width = Cp932::decode(items[2]).trimmed().toInt(&okW);
        // Only Float reads the fourth item, so for other types it may hold anything.
        if (st.DatType == dtFloat)
            st.Decimals = Cp932::decode(items[3]).trimmed().toInt(&okD);
        st.Offset = Cp932::decode(items[4]).trimmed().toInt(&okO);
        if (!okW || !okD || !okO)
            throw TCsvError(u"スキーマの項目定義が不正です。\r"_s + key);
        m_names << Cp932::decode(items[0]);
        m_columns.push_back(Column{st, {}});
    }
    return int(m_names.size());
}

// Width is the trimmed length in bytes. The tests run in this order: quoted text, number, single
// T/F, date plus time, date, time; anything else stays Char.
TFieldState TCsvFile::ClassifyValue(const QByteArray &field) const
{
    TFieldState st;
    const QByteArray t = trimmed(field, true, true);
    st.Width = int(t.size());
    st.DatType = dtChar;
    if (!t.isEmpty()) {
        const CharSet delim(m_delimiter);
        const qsizetype firstLen = charLen(t, 0);
        double v = 0;
        // The date separator must encode to one byte; otherwise '.' is used.
        QByteArray sepBytes = Cp932::encode(QString(DateSeparat), nullptr, nullptr);
        const char sep = sepBytes.size() == 1 ? sepBytes[0] : '.';
        // A quoted field stays Char, and its width leaves out the opening and closing delimiters.
        if (delim.contains(t, 0, firstLen)) {
            st.Width -= int(firstLen);
            if (t.size() > firstLen) {
                // The length of the last character is judged by whether the byte before it is a
                // lead byte.
                const qsizetype lastLen = (t.size() > 2 && isLead(t[t.size() - 2])) ? 2 : 1;
                if (delim.contains(t, t.size() - lastLen, lastLen))
                    st.Width -= int(lastLen);
            }
        } else if (readNumber(t, &v) && (t[0] != '0' || v == 0)) {
            if (v != std::trunc(v)) {
                st.DatType = dtFloat;
                st.Decimals = decimalsOf(v);
            } else if (v < -32768 || v > 32767) {
                st.DatType = dtLongInt;
            } else {
                st.DatType = dtNumber;
            }
        } else if (t.size() == 1 && (char(t[0] & ~0x20) == 'F' || char(t[0] & ~0x20) == 'T')) {
            st.DatType = dtBool;
        } else if (const qsizetype sp = t.indexOf(' ');
                   sp > 0 && looksLikeDate(QByteArrayView(t).first(sp), sep)
                   && looksLikeTime(QByteArrayView(t).sliced(sp + 1))) {
            st.DatType = dtTimeStamp;
        } else if (looksLikeDate(t, sep)) {
            st.DatType = dtDate;
        } else if (looksLikeTime(t)) {
            st.DatType = dtTime;
        }
    }
    if (st.Width <= 0)
        st.Width = 1;
    return st;
}

// Across rows, a non-empty value whose type comes earlier in the enum replaces the column's type
// and width, unless the column is already Float. Otherwise width and decimals grow to the maximum.
// For example, "12" then "x" turns Number width 2 into Char width 1. Empty fields never change the
// type.
int TCsvFile::InferColumns()
{
    if (m_flags.contains(coFixed))
        return int(m_columns.size());
    Clear();
    const SplitRules r = rules(false);
    for (int row = 0; row < int(m_lines.size()); ++row) {
        const std::vector<QByteArray> fields = splitLine(line(row), r);
        int running = 0;
        for (size_t c = 0; c < fields.size(); ++c) {
            const TFieldState v = ClassifyValue(fields[c]);
            const bool empty = trimmed(fields[c], true, true).isEmpty();
            if (c >= m_columns.size()) {
                TFieldState st = v;
                st.Offset = running;
                m_columns.push_back(Column{st, {}});
            } else {
                TFieldState &st = m_columns[c].State;
                if (!empty) {
                    if (v.DatType < st.DatType && st.DatType != dtFloat) {
                        st.DatType = v.DatType;
                        st.Width = v.Width;
                        st.Decimals = v.Decimals;
                    } else {
                        st.Width = std::max(st.Width, v.Width);
                        st.Decimals = st.DatType == dtFloat ? std::max(st.Decimals, v.Decimals) : 0;
                    }
                }
                // The offset is the largest running sum of the widths before this column in any
                // row.
                if (running > st.Offset)
                    st.Offset = running;
            }
            running += m_columns[c].State.Width;
        }
    }
    const bool yyyy = m_flags.contains(coYYYYDate), h24 = m_flags.contains(co24Time);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        TFieldState &st = m_columns[c].State;
        // Widths follow the printed forms: yy/MM/dd is 8 and yyyy/MM/dd is 10; HH:mm:ss is 8 and
        // hh:mm:ss AP is 11. A timestamp adds date, space and time, e.g. 10+1+11 = 22.
        if (st.DatType == dtDate)
            st.Width = yyyy ? 10 : 8;
        else if (st.DatType == dtTime)
            st.Width = h24 ? 8 : 11;
        else if (st.DatType == dtTimeStamp)
            st.Width = yyyy ? (h24 ? 19 : 22) : (h24 ? 17 : 20);
        // Clear emptied m_names above, so each column is named from its type and 1-based index,
        // e.g. "Float2".
        if (int(c) >= m_names.size())
            m_names << typeName(st.DatType) + QString::number(c + 1);
    }
    return int(m_columns.size());
}

TCsvFile::Value TCsvFile::convert(TDatType type, const QString &text) const
{
    switch (type) {
    case dtChar:
        // An empty Char cell is stored as no value, and typedCell shows it as empty.
        return text.isEmpty() ? Value{} : Value{text};
    case dtBool:
        return Value{!text.isEmpty() && text.at(0).toUpper() == u'T'};
    case dtLongInt:
    case dtNumber: {
        qint32 v = 0;
        if (!readInt32(text, &v))
            throw TCsvError(u"'"_s + text + u"' は整数ではありません"_s);
        // Number keeps only the low 16 bits: 40000 becomes -25536.
        return Value{type == dtNumber ? qint32(qint16(v)) : v};
    }
    case dtFloat: {
        if (text.isEmpty())
            return Value{0.0};
        double v = 0;
        const QByteArray b = text.trimmed().toLatin1();
        if (!readNumber(b, &v))
            throw TCsvError(u"'"_s + text + u"' は浮動小数点数ではありません"_s);
        return Value{v};
    }
    case dtDate:
    case dtTime:
    case dtTimeStamp: {
        if (text.trimmed().isEmpty())
            return Value{QDateTime(QDate(2000, 1, 1), QTime(0, 0))};
        // The century comes from the injected Clock, e.g. 2000 for any year from 2000 to 2099.
        const int century = m_clock.today().year() / 100 * 100;
        // A time-only value keeps this base date, and a date-only value keeps midnight.
        QDate d(1899, 12, 30);
        QTime t(0, 0);
        bool ok = false;
        if (type == dtDate) {
            ok = readDate(text, DateSeparat, century, &d);
        } else if (type == dtTime) {
            ok = readTime(text, &t);
        } else {
            const QString s = text.trimmed();
            const qsizetype sp = s.indexOf(u' ');
            ok = sp > 0 && readDate(s.left(sp), DateSeparat, century, &d) && readTime(s.mid(sp + 1), &t);
        }
        if (!ok)
            throw TCsvError(u"'"_s + text + u"' は日付/時刻ではありません"_s);
        return Value{QDateTime(d, t)};
    }
    }
    return Value{};
}

// Applies only with coJustNum, a numeric column and a '.' in the text. It rewrites the number in
// general form: "3.50" becomes "3.5" and "1.000" becomes "1".
QString TCsvFile::justNum(int ACol, const QString &text) const
{
    if (!m_flags.contains(coJustNum) || ACol >= int(m_columns.size()))
        return text;
    const TDatType t = m_columns[size_t(ACol)].State.DatType;
    if ((t == dtLongInt || t == dtNumber || t == dtFloat) && text.contains(u'.')) {
        double v = 0;
        if (!readNumber(text.trimmed().toLatin1(), &v))
            throw TCsvError(u"'"_s + text + u"' は浮動小数点数ではありません"_s);
        return generalText(v);
    }
    return text;
}

void TCsvFile::BuildValues()
{
    // With coStrData no values are built, and every read stays on the raw lines.
    if (m_flags.contains(coStrData))
        return;
    m_rawText = true;
    const int rows = int(m_lines.size());
    // Every cell of the table is held, also those that short rows leave empty: a file of many
    // columns and many lines would take more memory than any work file needs.
    constexpr qint64 maxCells = 20'000'000;
    // For example, 100,000 rows × 201 columns = 20,100,000 cells is refused.
    if (qint64(rows) * qint64(m_columns.size()) > maxCells)
        throw TCsvError(u"ファイルが大きすぎます（%1 行 × %2 項目）。\r"_s.arg(rows).arg(m_columns.size()) + m_fileName);
    for (auto &c : m_columns) {
        c.Values.clear();
        c.Values.reserve(size_t(rows));
    }
    const bool fixed = m_flags.contains(coFixed);
    const SplitRules r = rules(true);
    // Each line is split once and its fields handed to the columns: reading cell by cell would
    // split the line again for every column.
    for (int row = 0; row < rows; ++row) {
        std::vector<QByteArray> fields;
        if (!fixed)
            fields = splitLine(line(row), r);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            Column &col = m_columns[c];
            QString text;
            if (fixed) {
                text = rawCell(int(c), row);
            } else {
                // Fields missing from short rows read as empty text.
                text = c < fields.size() ? Cp932::decode(fields[c]) : QString();
                text = justNum(int(c), text);
            }
            if (OnGetText)
                OnGetText(*this, int(c), row, col.State, text);
            // A conversion error throws out of the loop with m_rawText still true, so the getters
            // keep reading raw lines.
            col.Values.push_back(convert(col.State.DatType, text));
        }
    }
    m_rawText = false;
}

int TCsvFile::GetRowCount() const
{
    // Until BuildValues completes, the count is the number of lines; after that it is the length
    // of the first column's Values.
    if (m_rawText)
        return int(m_lines.size());
    return m_columns.empty() ? 0 : int(m_columns[0].Values.size());
}

void TCsvFile::checkCell(int ACol, int ARow) const
{
    const int cols = int(m_columns.size()), rows = GetRowCount();
    if (ACol < 0 || ACol >= cols || ARow < 0 || ARow >= rows)
        throw TCsvError(u"%1：%2\rｾﾙ位置が範囲(0 - %3：0 - %4)を超えました"_s.arg(ACol).arg(ARow).arg(cols - 1).arg(rows - 1));
}

void TCsvFile::checkColumn(int ACol) const
{
    const int cols = int(m_columns.size());
    if (ACol < 0 || ACol >= cols)
        throw TCsvError(u"%1\r項目数の範囲(0 - %2)外です"_s.arg(ACol).arg(cols - 1));
}

QString TCsvFile::rawCell(int ACol, int ARow) const
{
    const QByteArrayView l = line(ARow);
    if (m_flags.contains(coFixed)) {
        const TFieldState &st = m_columns[size_t(ACol)].State;
        // An offset past the end of the line gives empty text. Otherwise the slice is clipped at
        // the line end.
        if (st.Offset < 0 || st.Offset >= l.size() || st.Width <= 0)
            return QString();
        const QByteArrayView part = l.sliced(st.Offset, std::min<qsizetype>(st.Width, l.size() - st.Offset));
        return justNum(ACol, Cp932::decode(trimmed(part, true, true)));
    }
    // Splitting stops after field ACol, so the later fields of the line are not cut.
    const std::vector<QByteArray> fields = splitLine(l, rules(true), ACol);
    const QString text = size_t(ACol) < fields.size() ? Cp932::decode(fields[size_t(ACol)]) : QString();
    return justNum(ACol, text);
}

QString TCsvFile::dateTimeText(TDatType type, const QDateTime &v) const
{
    const QString sep(DateSeparat);
    const QString dateFmt = m_flags.contains(coYYYYDate) ? u"yyyy"_s + sep + u"MM"_s + sep + u"dd"_s
                                                         : u"yy"_s + sep + u"MM"_s + sep + u"dd"_s;
    const QString timeFmt = m_flags.contains(co24Time) ? u"HH:mm:ss"_s : u"hh:mm:ss AP"_s;
    if (type == dtDate)
        return v.date().toString(dateFmt);
    if (type == dtTime)
        return v.time().toString(timeFmt);
    QString s = v.date().toString(dateFmt);
    // A timestamp at midnight is written without its time.
    if (v.time() != QTime(0, 0))
        s += u' ' + v.time().toString(timeFmt);
    return s;
}

QString TCsvFile::typedCell(int ACol, int ARow) const
{
    const Column &col = m_columns[size_t(ACol)];
    const Value &v = col.Values.at(size_t(ARow));
    if (std::holds_alternative<std::monostate>(v))
        return QString();
    switch (col.State.DatType) {
    case dtChar:
        return std::get<QString>(v);
    case dtBool:
        return std::get<bool>(v) ? u"T"_s : u"F"_s;
    case dtLongInt:
    case dtNumber:
        return QString::number(std::get<qint32>(v));
    case dtFloat:
        // Without coJustNum, the column's decimals are used: 2.5 with 2 decimals gives "2.50".
        return m_flags.contains(coJustNum) ? generalText(std::get<double>(v))
                                           : QString::number(std::get<double>(v), 'f', col.State.Decimals);
    default:
        return dateTimeText(col.State.DatType, std::get<QDateTime>(v));
    }
}

QString TCsvFile::GetCellText(int ACol, int ARow)
{
    // GetRow has already checked the row, so the per-cell check is skipped while it fills the
    // buffer.
    if (!m_wholeRow)
        checkCell(ACol, ARow);
    QString text = m_rawText ? rawCell(ACol, ARow) : typedCell(ACol, ARow);
    // For typed cells this is the second call of OnGetText on the same cell; the first was made in
    // BuildValues.
    if (OnGetText)
        OnGetText(*this, ACol, ARow, m_columns[size_t(ACol)].State, text);
    return text;
}

const QStringList &TCsvFile::GetRow(int ARow)
{
    checkCell(0, ARow);
    m_rowBuffer.clear();
    // The whole-row path goes through GetCellText. The else branch, for raw delimited lines
    // without coJustNum, splits the line once and does not call OnGetText.
    if (!m_rawText || m_flags.contains(coFixed) || m_flags.contains(coJustNum)) {
        m_wholeRow = true;
        try {
            for (int c = 0; c < int(m_columns.size()); ++c)
                m_rowBuffer << GetCellText(c, ARow);
        } catch (...) {
            // Resetting the flag before rethrowing keeps later single-cell reads checked.
            m_wholeRow = false;
            throw;
        }
        m_wholeRow = false;
    } else {
        for (const QByteArray &f : splitLine(line(ARow), rules(true)))
            m_rowBuffer << Cp932::decode(f);
    }
    // The buffer is reused, so the next GetRow overwrites the returned list.
    return m_rowBuffer;
}

TFieldState TCsvFile::GetColumnInfo(int ACol) const
{
    checkColumn(ACol);
    return m_columns[size_t(ACol)].State;
}

int TCsvFile::GetCellAsInteger(int ACol, int ARow)
{
    checkColumn(ACol);
    const TDatType t = m_columns[size_t(ACol)].State.DatType;
    if (t != dtLongInt && t != dtNumber)
        throw TCsvError(u"%1 - %2\rInt項目では有りません"_s.arg(ACol).arg(int(t)));
    // In raw mode the text is converted on demand, and GetCellText checks the row.
    if (m_rawText)
        return std::get<qint32>(convert(t, GetCellText(ACol, ARow)));
    const auto &values = m_columns[size_t(ACol)].Values;
    if (ARow < 0 || size_t(ARow) >= values.size())
        throw TCsvError(u"リストのインデックスが範囲を超えています (%1)"_s.arg(ARow));
    return std::get<qint32>(values[size_t(ARow)]);
}

double TCsvFile::GetCellAsFloat(int ACol, int ARow)
{
    checkColumn(ACol);
    const TDatType t = m_columns[size_t(ACol)].State.DatType;
    if (t != dtFloat)
        throw TCsvError(u"%1 - %2\rFloat項目では有りません"_s.arg(ACol).arg(int(t)));
    if (m_rawText)
        return std::get<double>(convert(t, GetCellText(ACol, ARow)));
    const auto &values = m_columns[size_t(ACol)].Values;
    if (ARow < 0 || size_t(ARow) >= values.size())
        throw TCsvError(u"リストのインデックスが範囲を超えています (%1)"_s.arg(ARow));
    return std::get<double>(values[size_t(ARow)]);
}

bool TCsvFile::GetCellAsBoolean(int ACol, int ARow)
{
    checkColumn(ACol);
    const TDatType t = m_columns[size_t(ACol)].State.DatType;
    if (t != dtBool)
        throw TCsvError(u"%1 - %2\rBool項目では有りません"_s.arg(ACol).arg(int(t)));
    if (m_rawText)
        return std::get<bool>(convert(t, GetCellText(ACol, ARow)));
    const auto &values = m_columns[size_t(ACol)].Values;
    if (ARow < 0 || size_t(ARow) >= values.size())
        throw TCsvError(u"リストのインデックスが範囲を超えています (%1)"_s.arg(ARow));
    return std::get<bool>(values[size_t(ARow)]);
}

QDateTime TCsvFile::GetCellAsDateTime(int ACol, int ARow)
{
    checkColumn(ACol);
    const TDatType t = m_columns[size_t(ACol)].State.DatType;
    // Relies on dtDate, dtTime and dtTimeStamp being the last values of the enum.
    if (t < dtDate)
        throw TCsvError(u"%1 - %2\rDate / time 項目では有りません"_s.arg(ACol).arg(int(t)));
    if (m_rawText)
        return std::get<QDateTime>(convert(t, GetCellText(ACol, ARow)));
    const auto &values = m_columns[size_t(ACol)].Values;
    if (ARow < 0 || size_t(ARow) >= values.size())
        throw TCsvError(u"リストのインデックスが範囲を超えています (%1)"_s.arg(ARow));
    return std::get<QDateTime>(values[size_t(ARow)]);
}
