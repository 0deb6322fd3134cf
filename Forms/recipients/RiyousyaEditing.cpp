/*
 * Implements the helpers the header declares. ComboState reads the fields of its selected
 * tab-separated item and selects by code or by field. The free functions turn dates, numbers,
 * amounts and query fields into the text the grids hold, and turn that text back into numbers.
 * StrictInteger and AmountOf throw MorvintError with the column and the cell as typed, while
 * NumberOr falls back to its default.
 */
#include "RiyousyaEditing.h"

#include "FbDatabase.h"
#include "MorvintError.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitStrConv.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

QString ComboState::code() const
{
    return field(0);
}

QString ComboState::field(int index) const
{
    if (!selected())
        return QString();
    const QString text = Items.at(ItemIndex);
    // Field 0 is the text before the first tab, or the whole item when it has no tab, so a
    // code-only item still yields its code. For example, "3\t要介護3" gives "3" for field 0 and
    // "要介護3" for field 1.
    if (index == 0)
        return text.contains(u'\t') ? GetTextBeforeTab(text) : text;
    return GetDelimitedField(u"\t"_s, index, text);
}

void ComboState::selectCode(const QString &code)
{
    // The index is whatever IndexOfComboCode returns; selected() treats any index outside Items as
    // no selection.
    ItemIndex = IndexOfComboCode(Items, code);
}

void ComboState::selectField(int index, const QString &value)
{
    ItemIndex = IndexOfComboField(Items, index, value);
}

bool IsDateText(const QString &text)
{
    // Blank text is refused first; EraDateTextToYmd returns the default -1 for text it cannot
    // read.
    return !IsBlank(text) && EraDateTextToYmd(text, -1) != -1;
}

int NumberOr(const QString &text, int def)
{
    bool ok = false;
    // Trimmed first, so " 12 " gives 12; text that is not wholly an integer, such as "12x", gives
    // def.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

QVariant StrictInteger(const QString &cell, const QString &column)
{
    // "" or "  " becomes a null QVariant, and "12" becomes 12 as qint64; "1.5" or "x" throws.
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw MorvintError(column + u"「"_s + cell + u"」は整数ではありません。"_s);
    return v;
}

qint64 AmountOf(const QString &text, const QString &column)
{
    QString t = text.trimmed();
    // Grouping commas go before parsing: "1,234" gives 1234, "" gives 0, and "12円" throws.
    t.remove(u',');
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        throw MorvintError(column + u"「"_s + text + u"」は整数ではありません。"_s);
    return v;
}

QString CellOf(const TQuery &q, const QString &field)
{
    const TField f = q.fieldByName(field);
    // A NULL field gives an empty cell instead of "0"; asInt64 keeps values wider than int.
    return f.isNull() ? QString() : QString::number(f.asInt64());
}

QString DateCellOf(const TQuery &q, const QString &field)
{
    QString text;
    // YmdToEraDateText reports whether the number is a date; when it is not, the cell stays empty.
    if (!YmdToEraDateText(q.fieldByName(field).asInteger(), text))
        return QString();
    return text;
}

QString NumberedSectionList(const QStringList &names)
{
    QString text;
    for (int i = 0; i < names.size(); ++i)
        text += StrConv(QString::number(i + 1), StrConvWide) + u"．"_s + names.at(i) + u"\n\r"_s;
    return text;
}

bool NormalizeDateInput(QString &text)
{
    QString era;
    if (!NormalizeEraDateText(text, era))
        return false;
    // A blank input passes but keeps its own text; on failure the text is left as typed.
    if (!IsBlank(text))
        text = era;
    return true;
}

