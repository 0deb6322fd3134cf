#pragma once
// TBitCheckBox: the check box of the screens (checked state, caption, font, Tag, clicked()).
// The screen helpers know it as an input (TInputControl): ClearInputs unchecks it.

#include "InputControl.h"

#include <QCheckBox>

class TBitCheckBox : public QCheckBox, public TInputControl
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TBitCheckBox(QWidget *parent = nullptr);
    explicit TBitCheckBox(const QString &caption, QWidget *parent = nullptr);

    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); } // no clicked()
    QString Caption() const { return text(); }
    void SetCaption(const QString &s) { setText(s); }

    const QMetaObject *InputClass() const override { return &staticMetaObject; }
    bool TakesInputColors() const override { return false; }

private:
    int m_tag = 0;
};
