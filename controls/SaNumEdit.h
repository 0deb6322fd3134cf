#pragma once
// TSaNumEdit: the numeric input control. It paints the number (comma grouping, fixed zeros,
// marks before and after), keeps the text cursor at the end, and hands every keystroke to the
// value rules of TSaNumValue.

#include "InputControl.h"
#include "SaNumValue.h"

#include <QMenu>
#include <QWidget>

// The screen helpers know it as an input (TInputControl): ClearInputs calls its Clear() and it
// takes the input colours.
class TSaNumEdit : public QWidget, public TInputControl
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    enum TSaNumEditOption {
        eoMinusOnly = 0x01,
        eoArrowUp = 0x02,
        eoArrowDown = 0x04,
        eoAutoWidthSize = 0x08,
        eoORInputStop = 0x10
    };
    Q_DECLARE_FLAGS(TSaNumEditOptions, TSaNumEditOption)
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TVertAlignment { taTopJustify, taBottomJustify, taVCenter };
    Q_ENUM(TAlignment)
    Q_ENUM(TVertAlignment)

    explicit TSaNumEdit(QWidget *parent = nullptr);

    // --- value ---
    QString Text() const { return m_value.Text(); }
    void SetText(const QString &text); // no undo entry, no changed()
    Q_INVOKABLE void Clear();          // value -> undo text, emptied; no changed()
    const QMetaObject *InputClass() const override { return &staticMetaObject; }
    bool TakesInputColors() const override { return true; }
    void ClearInput() override { Clear(); }
    QString DisplayText() const { return m_value.DisplayText(); }
    const TSaNumValue &Value() const { return m_value; }

    // --- editing commands ---
    void SelectAll();
    void Deselect();
    bool Selected() const { return m_value.Selected(); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();

    // --- properties ---
    void SetIntegerLength(int v);
    void SetDecimalLength(int v);
    void SetMinus(bool on);
    void SetComma(bool on);
    void SetIntegerFixed(bool on);
    void SetDecimalFixed(bool on);
    QString LeftMark() const { return m_value.LeftMark(); }
    void SetLeftMark(const QString &s);
    QString RightMark() const { return m_value.RightMark(); }
    void SetRightMark(const QString &s);
    TSaNumEditOptions Options() const { return m_options; }
    void SetOptions(TSaNumEditOptions o);
    void SetErrorBeep(bool on) { m_errorBeep = on; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool on) { m_autoSelect = on; }
    void SetHideSelection(bool on) { m_hideSelection = on; }
    void SetImageCopy(bool on) { m_imageCopy = on; }
    void SetEnterFocusMove(bool on) { m_enterFocusMove = on; }
    void SetArrowFocusMove(bool on) { m_arrowFocusMove = on; }
    void SetAlignment(TAlignment a) { m_alignment = a; update(); }
    void SetVertAlignment(TVertAlignment a) { m_vertAlignment = a; update(); }
    void SetAutoSize(bool on);
    void SetBorderSingle(bool on);
    void SetCtl3D(bool on);
    void SetTopMargin(int v);
    void SetLeftMargin(int v);
    void SetBottomMargin(int v);
    void SetRightMargin(int v);
    void SetDisabledColor(const QColor &c) { m_disabledColor = c; update(); }
    QColor Color() const { return m_color; }
    void SetColor(const QColor &c) { m_color = c; update(); }

    // --- layout (client coordinates) ---
    int TextWidth(const QString &s) const; // 0 for an empty text, else its extent + 1
    int TextHeight() const;                // H: the height of "M"
    QRect ClientRect() const;
    QRect LeftMarkRect() const;
    QRect TextRect() const; // the number text
    QRect RightMarkRect() const;
    QPoint CursorPos() const;
    int AvailableWidth() const;
    bool FitsWidth(const QString &candidate) const;
    void AdjustHeight();
    void AdjustWidth(); // design-time sizing: with eoAutoWidthSize and AutoSize

    // The built-in menu (Tag = position), and the update it runs on opening.
    QMenu *BuiltInMenu() const { return m_menu; }
    void MenuPopup();

    QSize sizeHint() const override;

signals:
    void changed(); // after a user edit (OnChange)
    void entered();
    void exited();
    void errorBeep(); // a refused key sounded the beep
    void charRefused(QChar c); // a typed character that is no digit was refused (after any beep)

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void apply(TSaNumValue::Outcome o);
    void refused();
    void typeChar(QChar c);
    void rebuild();
    int frameWidth() const;
    int numberLeft(int a, int b, int c) const;
    int rowTop() const;
    void menuItemClick(int tag);
    void updateFits();

    TSaNumValue m_value;
    TSaNumEditOptions m_options = TSaNumEditOptions(eoArrowUp | eoArrowDown);
    bool m_errorBeep = true;
    bool m_readOnly = false;
    bool m_autoSelect = true;
    bool m_hideSelection = true;
    bool m_imageCopy = false;
    bool m_enterFocusMove = false;
    bool m_arrowFocusMove = false;
    TAlignment m_alignment = taRightJustify;
    TVertAlignment m_vertAlignment = taVCenter;
    bool m_autoSize = true;
    bool m_borderSingle = true;
    bool m_ctl3D = true;
    int m_top = 2, m_left = 2, m_bottom = 2, m_right = 2;
    QColor m_disabledColor;
    QColor m_color;
    bool m_dblClicked = false;
    QMenu *m_menu = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSaNumEdit::TSaNumEditOptions)
