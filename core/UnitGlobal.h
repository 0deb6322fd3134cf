#pragma once
// Small helpers every screen and writer uses that need no widgets: combo items that carry a code
// ("code<TAB>name[<TAB>more]"), delimited fields and a value chooser. The widget side (message
// boxes, input colours, clearing inputs, filling combos) is in core/gui/UnitGlobalGui.h.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

// The caption of every message box and the main window.
inline constexpr QStringView AppTitle = u"予防支援給付管理";

// The part before / after the first TAB; "" when Text has no TAB.
QString GetTextBeforeTab(const QString &text);
QString GetTextAfterTab(const QString &text);

// Field Index (0-based) of Text split at the first character of Delim, with blanks and control
// characters trimmed from both ends; "" when Text has fewer fields. Text is walked as Shift-JIS
// bytes, so the second byte of a double-byte character never splits a field, and neither does a
// delimiter that is itself a double-byte character.
QString GetDelimitedField(const QString &delim, int index, const QString &text);

// Index of the first item whose part before the first TAB equals Code exactly (so "" finds the
// first item without a TAB); -1 when none.
int IndexOfComboCode(const QStringList &items, const QString &code);
// Index of the first item whose TAB-separated field FieldIndex (GetDelimitedField) equals Value
// exactly; -1 when none.
int IndexOfComboField(const QStringList &items, int fieldIndex, const QString &value);

// TrueValue when Cond holds, else FalseValue, unchanged (a NULL QVariant stays NULL). Both are
// evaluated before the call, as for any function.
template<class T>
T IIf(bool cond, const T &trueValue, const T &falseValue)
{
    return cond ? trueValue : falseValue;
}
inline QVariant IIf(bool cond, const QVariant &trueValue, const QVariant &falseValue)
{
    return cond ? trueValue : falseValue;
}
