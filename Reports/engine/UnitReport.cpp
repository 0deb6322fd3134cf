/*
 * Binds numbered report items by name and writes texts into rows of them, one full-width character
 * per box, and groups amounts by thousands without the locale.
 */
#include "UnitReport.h"

#include "BaseLRepU.h"
#include "LRReport.h"
#include "UnitStrConv.h"

QVector<TLRItem *> CollectReportItems(const TLRReport &report, const QString &prefix, int count)
{
    // A negative count gives no items. Names count from 1, so prefix "Box" with count 3 looks up
    // Box1, Box2 and Box3.
    QVector<TLRItem *> items(qMax(0, count), nullptr);
    for (int i = 0; i < items.size(); ++i)
        items[i] = report.findItem(prefix + QString::number(i + 1));
    return items;
}

void CollectReportItems(const TBaseLRep &report, QVector<TLRItem *> &items, const QString &prefix)
{
    items = CollectReportItems(*report.LightRep1, prefix, int(items.size()));
}

static QString boxChar(QChar c)
{
    return StrConv(QString(c), StrConvWide);
}

void SetBoxTextLeft(const QVector<TLRItem *> &items, const QString &text)
{
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        // A null entry is skipped without shifting the text, so box i always takes character i.
        items[i]->Text = i < text.size() ? boxChar(text.at(i)) : QString();
    }
}

void SetBoxTextRight(const QVector<TLRItem *> &items, const QString &text)
{
    const int n = int(items.size());
    // Example: 5 boxes and "123" give offset -2, so boxes 0 and 1 are blank and box 2 shows 1.
    // With "1234567" the offset is 2 and box 0 shows 3.
    const int offset = int(text.size()) - n; // index in text of box 0
    for (int i = 0; i < n; ++i) {
        if (!items[i])
            continue;
        const int t = offset + i;
        items[i]->Text = t >= 0 && t < text.size() ? boxChar(text.at(t)) : QString();
    }
}

QString FormatThousands(qint64 value)
{
    // Grouped by hand: the locale's separators must not change what a form prints.
    const QString digits = QString::number(value < 0 ? -value : value);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it, so 1234567
        // gives 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString FormatThousandsBlank(qint64 value)
{
    return value == 0 ? QString() : FormatThousands(value);
}
