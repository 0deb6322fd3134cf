/*
 * Combo box whose items are "code<TAB>name" texts but which shows only the name. AfterTabDelegate
 * uses shownText for each list row and fixes the row height at 16 pixels, and paintEvent draws the
 * closed box with its current text cut the same way. The stored item texts stay whole.
 */
#include "TabComboBox.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {
class AfterTabDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // An item without a TAB shows as an empty row.
        return TTabComboBox::shownText(value.toString());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the style's width and sets the height to 16.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
    }
};
} // namespace

TTabComboBox::TTabComboBox(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new AfterTabDelegate(this));
}

QString TTabComboBox::shownText(const QString &item)
{
    const qsizetype tab = item.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : item.mid(tab + 1);
}

void TTabComboBox::paintEvent(QPaintEvent *)
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Only the copy in the style option is cut, so currentText() still returns the whole item.
    opt.currentText = shownText(opt.currentText);
    QPainter p(this);
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
    style()->drawControl(QStyle::CE_ComboBoxLabel, &opt, &p, this);
}
