/*
 * Implements the value rules on a plain stored string: an optional leading minus, integer digits,
 * an optional point and decimals, with no commas or marks. Assigned and pasted text passes through
 * FilterInput and then NormalizeZeros. The digit, point and minus commands build a candidate and
 * hand it to store, which runs the optional width test and keeps the previous value as the single
 * undo step. The formatting functions split the value into Parts, add commas, fixed zeros or
 * marks, and join it again.
 */
#include "SaNumValue.h"

using namespace Qt::StringLiterals;

QChar TSaNumValue::NarrowChar(QChar c)
{
    const char16_t u = c.unicode();
    // Full-width digits map by offset, e.g. U+FF13 becomes '3'.
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u'0' + (u - 0xFF10)));
    if (u == 0xFF0D || u == 0x2212)
        return u'-';
    if (u == 0xFF0E)
        return u'.';
    return c;
}

QString TSaNumValue::FilterInput(const QString &text) const
{
    // Full-width forms first; the first other wide character ends the text.
    QString narrow;
    for (QChar c : text) {
        // The full-width comma is dropped here; ASCII commas are dropped in the second pass.
        if (c.unicode() == 0xFF0C)
            continue;
        const QChar n = NarrowChar(c);
        // The first character that is still non-ASCII after mapping ends the scan, and the rest of
        // the text is ignored.
        if (n.unicode() > 0x7F)
            break;
        narrow += n;
    }

    QString out;
    bool point = false;
    for (qsizetype i = 0; i < narrow.size(); ++i) {
        const QChar c = narrow.at(i);
        if (c == u',')
            continue;
        if (c == u'-') {
            // A minus survives only at index 0 and only while minus signs are allowed; anywhere
            // else it ends the scan.
            if (!(m_minus && i == 0))
                break;
        } else if (c == u'.') {
            // A point ends the scan when no decimals are allowed or one was already taken, e.g.
            // "1.2.3" keeps "1.2".
            if (m_decimalLength == 0 || point)
                break;
            point = true;
        } else if (!c.isDigit() || c.unicode() > 0x7F) {
            break;
        }
        out += c;
    }

    Parts p = SplitNumber(out);
    // Extra decimals are cut, e.g. "1.23456" with three decimals gives "1.234". Too many integer
    // digits instead reject the whole text and return empty.
    if (p.decimals.size() > m_decimalLength)
        p.decimals.truncate(m_decimalLength);
    if (p.integer.size() > m_integerLength)
        return {};
    return JoinNumber(p);
}

QString TSaNumValue::NormalizeZeros(const QString &text)
{
    Parts p = SplitNumber(text);
    if (!p.integer.isEmpty()) {
        qsizetype k = 0;
        while (k < p.integer.size() && p.integer.at(k) == u'0')
            ++k;
        p.integer = p.integer.mid(k);
        if (p.integer.isEmpty())
            p.integer = u"0"_s;
    }
    if (p.integer.isEmpty() && !p.point.isEmpty())
        p.integer = u"0"_s;
    return JoinNumber(p);
}

TSaNumValue::Parts TSaNumValue::SplitNumber(const QString &text)
{
    Parts p;
    QString rest = text;
    if (rest.startsWith(u'-')) {
        p.sign = u"-"_s;
        rest = rest.mid(1);
    }
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0) {
        p.integer = rest;
    } else {
        p.integer = rest.left(dot);
        p.point = u"."_s;
        p.decimals = rest.mid(dot + 1);
    }
    return p;
}

QString TSaNumValue::JoinNumber(const Parts &p)
{
    return p.sign + p.integer + p.point + p.decimals;
}

QString TSaNumValue::InsertCommas(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

QString TSaNumValue::FormatNumber(const QString &value) const
{
    // An empty value shows nothing unless a fixed option is on. With DecimalFixed and two
    // decimals, "" formats as "0.00".
    if (value.isEmpty() && !m_integerFixed && !m_decimalFixed)
        return {};
    Parts p = SplitNumber(value);
    if (m_comma)
        p.integer = InsertCommas(p.integer);
    if (m_decimalFixed) {
        // Decimals are truncated, then padded: "1.5" with three decimals gives "1.500".
        p.decimals = p.decimals.left(m_decimalLength).leftJustified(m_decimalLength, u'0');
        p.point = m_decimalLength > 0 ? u"."_s : QString();
    }
    if ((m_integerFixed || m_decimalFixed) && p.integer.isEmpty())
        p.integer = u"0"_s;
    return JoinNumber(p);
}

QString TSaNumValue::FormatDisplayText(const QString &value) const
{
    const QString number = FormatNumber(value);
    if (number.isEmpty())
        return {};
    return m_leftMark + number + m_rightMark;
}

QString TSaNumValue::TemplateText() const
{
    Parts p = SplitNumber(m_value);
    if (m_integerFixed) {
        // With IntegerFixed the whole integer is zeros at full length, with a sign slot whenever
        // minus is allowed.
        p.integer = QString(m_integerLength, u'0');
        p.sign = m_minus ? u"-"_s : QString();
    }
    if (m_decimalFixed) {
        p.point = m_decimalLength > 0 ? u"."_s : QString();
        p.decimals = QString(m_decimalLength, u'0');
    }
    if ((m_integerFixed || m_decimalFixed) && p.integer.isEmpty())
        p.integer = u"0"_s;
    if (m_comma)
        p.integer = InsertCommas(p.integer);
    return JoinNumber(p);
}

QString TSaNumValue::MaxTemplateText() const
{
    QString integer(m_integerLength, u'0');
    if (m_comma)
        integer = InsertCommas(integer);
    // The point is always included, even with zero decimals; limits 9 and 3 with minus and comma
    // give "-000,000,000.000".
    return (m_minus ? u"-"_s : QString()) + integer + u"."_s + QString(m_decimalLength, u'0');
}

QString TSaNumValue::TypedText() const
{
    // Decimals are never padded here, so with DecimalFixed at three, "1.5" stays "1.5" rather than
    // "1.500".
    Parts p = SplitNumber(m_value);
    if (m_comma)
        p.integer = InsertCommas(p.integer);
    if (p.integer.isEmpty() && (m_integerFixed || m_decimalFixed))
        p.integer = u"0"_s;
    return JoinNumber(p);
}

// ---- properties ------------------------------------------------------------------------------

QString TSaNumValue::refilter(const QString &text) const
{
    QString t = text;
    // The sign goes when minus signs are no longer allowed; the digits stay.
    if (!m_minus && t.startsWith(u'-'))
        t = t.mid(1);
    // If the integer length shrinks below the digits present, FilterInput returns empty and the
    // value is cleared: "12345" with length 4 becomes "".
    return NormalizeZeros(FilterInput(t));
}

void TSaNumValue::SetIntegerLength(int v)
{
    if (v < 0 || v == m_integerLength)
        return;
    m_integerLength = v;
    // The re-filtered value is stored directly, with no undo entry and no Outcome.
    m_value = refilter(m_value);
}

void TSaNumValue::SetDecimalLength(int v)
{
    if (v < 0 || v == m_decimalLength)
        return;
    m_decimalLength = v;
    m_value = refilter(m_value);
}

void TSaNumValue::SetMinus(bool on)
{
    if (on == m_minus)
        return;
    m_minus = on;
    m_value = refilter(m_value);
}

// ---- value -----------------------------------------------------------------------------------

bool TSaNumValue::SetText(const QString &text)
{
    // The raw text is compared before filtering, so "007" against a value of "7" filters to "7"
    // and reports no change.
    if (text == m_value)
        return false;
    const QString v = NormalizeZeros(FilterInput(text));
    const bool changed = v != m_value;
    m_value = v;
    return changed;
}

void TSaNumValue::Clear()
{
    m_undoText = m_value;
    m_undoAvailable = true;
    m_value.clear();
    m_selected = false;
}

TSaNumValue::Outcome TSaNumValue::store(const QString &before, const QString &candidate)
{
    // The width test runs before any state is touched, so a refusal leaves the value, the undo
    // text and the selection as they were.
    if (m_fits && !m_fits(candidate))
        return Outcome::Refused;
    m_undoText = before;
    m_undoAvailable = true;
    m_value = candidate;
    m_selected = false;
    return Outcome::Changed;
}

TSaNumValue::Outcome TSaNumValue::InputDigit(QChar digit)
{
    // With the value selected, the key replaces all of it, though the undo text still records the
    // old value.
    const QString base = m_selected ? QString() : m_value;
    const Parts p = SplitNumber(base);
    // Room is checked in the part being typed, integer before a point and decimals after it; the
    // sign never counts.
    const bool room = p.point.isEmpty() ? p.integer.size() < m_integerLength
                                        : p.decimals.size() < m_decimalLength;
    if (!room)
        return Outcome::Refused;
    return store(m_value, NormalizeZeros(base + digit));
}

TSaNumValue::Outcome TSaNumValue::InputPoint()
{
    if (m_decimalLength == 0 || m_value.contains(u'.'))
        return Outcome::Refused;
    const QString base = m_selected ? QString() : m_value;
    return store(m_value, NormalizeZeros(base + u'.'));
}

TSaNumValue::Outcome TSaNumValue::InputMinus()
{
    if (!m_minus)
        return Outcome::Refused;
    const QString base = m_selected ? QString() : m_value;
    // The minus key toggles the sign: an existing one is removed, otherwise one is prefixed.
    if (base.startsWith(u'-')) {
        const auto fits = std::exchange(m_fits, {}); // removing a sign never widens the text
        const Outcome o = store(m_value, base.mid(1));
        m_fits = fits;
        return o;
    }
    return store(m_value, u'-' + base);
}

TSaNumValue::Outcome TSaNumValue::InputChar(QChar c)
{
    const QChar n = NarrowChar(c);
    if (n.unicode() >= u'0' && n.unicode() <= u'9')
        return InputDigit(n);
    if (n == u'.')
        return InputPoint();
    if (n == u'-')
        return InputMinus();
    return Outcome::Refused;
}

TSaNumValue::Outcome TSaNumValue::DeleteLastChar()
{
    if (m_value.isEmpty())
        return Outcome::Unchanged;
    // Backspace on a selected value clears everything quietly, and the old value becomes the undo
    // text through Clear.
    if (m_selected) {
        Clear();
        return Outcome::Quiet;
    }
    QString v = m_value;
    v.chop(1);
    // A point left at the end goes with the digit, so "1.5" becomes "1" rather than "1.".
    if (v.endsWith(u'.'))
        v.chop(1);
    m_undoText = m_value;
    m_undoAvailable = true;
    m_value = v;
    return Outcome::Changed;
}

TSaNumValue::Outcome TSaNumValue::Paste(const QString &clipboardText)
{
    m_undoText = m_value;
    m_undoAvailable = true;
    // Paste skips the width test. An over-long result filters to empty.
    m_value = NormalizeZeros(FilterInput(m_selected ? clipboardText : m_value + clipboardText));
    m_selected = false;
    return Outcome::Changed;
}

TSaNumValue::Outcome TSaNumValue::Undo()
{
    if (!m_undoAvailable)
        return Outcome::Unchanged;
    // Swapping lets a second Undo restore the value the first one replaced; the restored value
    // comes back selected.
    std::swap(m_value, m_undoText);
    m_selected = true;
    return Outcome::Changed;
}

TSaNumValue::Outcome TSaNumValue::Leave()
{
    // A lone "-" is dropped quietly on leaving unless MinusOnly is set.
    if (m_value == u"-"_s && !m_minusOnly) {
        m_value.clear();
        return Outcome::Quiet;
    }
    return Outcome::Unchanged;
}
