/*
 * Reads and rewrites ini text in memory. parse sorts each line into a section header, an entry or
 * anything else, and value, readsAsIni and withValue each split the text on line feeds and walk
 * those kinds in order. withValue keeps each carriage return it finds. It ends the lines it adds
 * with one when the newline it is given ends with CRLF, so a CRLF file stays CRLF.
 */
#include "IniText.h"

#include <QStringList>

namespace IniText {

namespace {

// One line as parse sorts it. Other covers blanks, comments and lines without a usable key, and
// leaves name and value empty.
struct Line
{
    enum Kind { Other, Section, Entry } kind = Other;
    QString name; // section or key name, trimmed
    QString value; // entry value, trimmed and unquoted
};

Line parse(QString text)
{
    if (text.endsWith(u'\r'))
        text.chop(1);
    const QString t = text.trimmed();
    Line l;
    if (t.isEmpty() || t.startsWith(u';'))
        return l;
    // A header without a closing bracket takes the rest of the line as its name: "[Main" names
    // Main.
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        l.kind = Line::Section;
        l.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return l;
    }
    const qsizetype eq = t.indexOf(u'=');
    // No equals sign, or one in first place, leaves the line as Other, because an entry needs a
    // key.
    if (eq <= 0)
        return l;
    l.kind = Line::Entry;
    l.name = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    // Quotes go only when the same mark opens and closes the value: 'a' gives a, while "a' stays
    // as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    l.value = v;
    return l;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> value(const QString &content, const QString &section, const QString &key)
{
    bool inSection = false;
    bool seenSection = false;
    for (const QString &text : content.split(u'\n')) {
        const Line l = parse(text);
        if (l.kind == Line::Section) {
            // Only the first section of that name is read, as Windows does.
            if (seenSection && inSection)
                return std::nullopt;
            inSection = same(l.name, section);
            seenSection = seenSection || inSection;
        } else if (l.kind == Line::Entry && inSection && same(l.name, key)) {
            // The first matching key of the section returns, so a repeated key further down is
            // never read.
            return l.value;
        }
    }
    return std::nullopt;
}

bool readsAsIni(const QString &content)
{
    bool onlyBlanks = true;
    for (const QString &text : content.split(u'\n')) {
        const QString t = text.trimmed();
        if (t.isEmpty() || t.startsWith(u';'))
            continue;
        // A section anywhere counts, even after stray entry lines. Those lines only stop a text
        // with no section from counting.
        if (parse(text).kind == Line::Section)
            return true;
        onlyBlanks = false;
    }
    return onlyBlanks;
}

QString withValue(const QString &content, const QString &section, const QString &key, const QString &value,
                  const QString &newline)
{
    QStringList lines = content.split(u'\n');
    // A file that ends with a line break splits into a last empty piece; it is put back at the end.
    const bool endsWithBreak = !content.isEmpty() && content.endsWith(u'\n');
    // Empty content splits into one empty piece, which is removed too, so the list starts empty.
    if (endsWithBreak || content.isEmpty())
        lines.removeLast();
    const QString entry = key + u'=' + value;

    qsizetype sectionAt = -1;
    qsizetype lastEntry = -1;
    // Scans only the first section with that name; the next header after it ends the scan.
    // lastEntry stays on that section's last entry line, so a new key goes before any blank or
    // comment lines that close the section.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line l = parse(lines[i]);
        if (l.kind == Line::Section) {
            if (sectionAt >= 0)
                break;
            if (same(l.name, section)) {
                sectionAt = i;
                lastEntry = i;
            }
        } else if (sectionAt >= 0 && l.kind == Line::Entry) {
            if (same(l.name, key)) {
                // The replaced line keeps its own carriage return.
                lines[i] = entry + (lines[i].endsWith(u'\r') ? QStringLiteral("\r") : QString());
                return lines.join(u'\n') + (endsWithBreak ? QStringLiteral("\n") : QString());
            }
            lastEntry = i;
        }
    }

    // Lines that are added end as the file's own lines do.
    const QString cr = newline.endsWith(u"\r\n") ? QStringLiteral("\r") : QString();
    bool trailingBreak = endsWithBreak;
    if (sectionAt >= 0) {
        lines.insert(lastEntry + 1, entry + cr);
        // An entry added as the last line ends with a break. For "[A]\r\nx=1\r\n" with newline
        // "\r\n", y=2 goes in at index 2 of three lines, giving "[A]\r\nx=1\r\ny=2\r\n".
        trailingBreak = trailingBreak || lastEntry + 2 == lines.size();
    } else {
        // A blank line separates the new section from a last line that holds text; a carriage
        // return alone does not count as text.
        if (!lines.isEmpty() && !QString(lines.last()).remove(u'\r').trimmed().isEmpty())
            lines << cr;
        lines << u'[' + section + u']' + cr << entry + cr;
        trailingBreak = true;
    }
    return lines.join(u'\n') + (trailingBreak ? QStringLiteral("\n") : QString());
}

} // namespace IniText
