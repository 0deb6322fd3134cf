#pragma once
// TTabComboBox: a fixed-list combo box whose items are "code<TAB>name" texts and that shows only
// the part after the first TAB, in the box and in its list (items 16 pixels high). currentText()
// and itemText() keep the whole item, so the code stays readable to whoever fills and reads it.

#include <QComboBox>

class TTabComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TTabComboBox(QWidget *parent = nullptr);

    // The part after the first TAB; "" for a text without one.
    static QString shownText(const QString &item);

protected:
    void paintEvent(QPaintEvent *event) override;
};
