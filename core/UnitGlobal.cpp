/*
 * Splits tab- and delimiter-separated text, and finds combo items by their code or by a field.
 * GetDelimitedField encodes the text as Shift-JIS through Cp932 and walks its bytes, taking each
 * lead byte together with the byte after it. A text that cannot be encoded is walked by characters
 * instead. The combo searches are linear and return the first exact match.
 */
#include "UnitGlobal.h"

#include "Cp932.h"

using namespace Qt::StringLiterals;

namespace {

// Trims what the program has always trimmed: blanks and control characters (not the
// full-width blank).
QByteArray trimControl(const QByteArray &bytes)
{
    // Bytes up to 0x20 are trimmed; the two bytes of a full-width blank are both above that and
    // stay.
    qsizetype begin = 0, end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.mid(begin, end - begin);
}

QString trimControl(const QString &text)
{
    // The same rule for UTF-16 units, so U+3000 stays.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// The delimiter as one Shift-JIS byte; -1 when it has none (empty, double-byte or not encodable),
// in which case nothing delimits.
int delimiterByte(const QString &delim)
{
    // Only the first character of delim is used.
    if (delim.isEmpty())
        return -1;
    bool ok = false;
    QString bad;
    // "," gives one byte; a full-width comma gives two and so yields -1.
    const QByteArray b = Cp932::encode(delim.left(1), &ok, &bad);
    if (!ok || b.size() != 1)
        return -1;
    return static_cast<unsigned char>(b[0]);
}

} // namespace

QString GetTextBeforeTab(const QString &text)
{
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? QString() : text.left(tab);
}

QString GetTextAfterTab(const QString &text)
{
    const qsizetype tab = text.indexOf(u'\t');
    return tab < 0 ? QString() : text.mid(tab + 1);
}

QString GetDelimitedField(const QString &delim, int index, const QString &text)
{
    // With d at -1 no byte equals it, so the whole text is field 0.
    const int d = delimiterByte(delim);
    bool ok = false;
    QString bad;
    const QByteArray bytes = Cp932::encode(text, &ok, &bad);
    int counter = 0;
    if (ok) {
        QByteArray field;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // The byte after a lead byte is copied unchecked, so it never splits a field even when
            // it equals the delimiter.
            if (Cp932::isLeadByte(b) && i + 1 < bytes.size()) {
                field += bytes[i];
                field += bytes[++i];
            } else if (int(b) != d) {
                field += bytes[i];
            } else if (counter == index) {
                break;
            } else {
                ++counter;
                field.clear();
            }
        }
        // With delim ",", index 1 and text "a, b ,c", counter reaches 1 at the first comma and the
        // walk stops at the second, giving "b". Too few delimiters, or a negative index, gives "".
        return counter == index ? Cp932::decode(trimControl(field)) : QString();
    }
    // A text with characters outside Shift-JIS: the same walk over characters. Only a
    // single-byte delimiter splits, as above.
    QString field;
    for (const QChar c : text) {
        // Same walk as above, with -1 for d again meaning nothing splits.
        if (d < 0 || c != delim.at(0)) {
            field += c;
        } else if (counter == index) {
            break;
        } else {
            ++counter;
            field.clear();
        }
    }
    return counter == index ? trimControl(field) : QString();
}

int IndexOfComboCode(const QStringList &items, const QString &code)
{
    // Items without a TAB give "", so an empty code finds the first of them.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (GetTextBeforeTab(items[i]) == code)
            return int(i);
    return -1;
}

int IndexOfComboField(const QStringList &items, int fieldIndex, const QString &value)
{
    // TAB encodes to one byte, so the byte walk splits at each TAB.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (GetDelimitedField(u"\t"_s, fieldIndex, items[i]) == value)
            return int(i);
    return -1;
}
