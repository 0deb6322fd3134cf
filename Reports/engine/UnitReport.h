#pragma once
// Rows of boxes on the official forms: numbered items bound by name, and a text written into
// them one character per box.

#include <QString>
#include <QVector>
#include <QtGlobal>

class TBaseLRep;
class TLRReport;
class TLRItem;

// Items[i] := the item named Prefix + (i + 1), found without regard to case; null when missing.
// The var form fills as many entries as Items already has.
QVector<TLRItem *> CollectReportItems(const TLRReport &report, const QString &prefix, int count);
void CollectReportItems(const TBaseLRep &report, QVector<TLRItem *> &items, const QString &prefix);

// Box i shows the (i+1)-th character of Text in full width, or nothing beyond the text. A text of
// spaces prints full-width spaces (how a row of boxes is blanked).
void SetBoxTextLeft(const QVector<TLRItem *> &items, const QString &text);
// The same from the right: the last box shows the last character; a longer text keeps its end.
void SetBoxTextRight(const QVector<TLRItem *> &items, const QString &text);

// A number as the forms print amounts and units: "#,##0" (1,234; 0 prints 0).
QString FormatThousands(qint64 value);
// The same as "#,###": 0 prints nothing.
QString FormatThousandsBlank(qint64 value);
