#pragma once
// TplButton: the program's push button: a focusable panel painted with a vertical gradient (or a
// plain colour), one of five frame styles, an optional picture and up to two caption lines.

#include "BgrColor.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class TplButton;

class TplBtnCaption
{
public:
    enum TplBtnAlignment { taCenter, taLeft, taRight, taEven };

    explicit TplBtnCaption(TplButton *owner) : m_owner(owner) {}
    TplBtnCaption &operator=(const TplBtnCaption &other); // copies all four settings, repaints

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &text);
    TplBtnAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TplBtnAlignment a);
    int Left() const { return m_left; }
    void SetLeft(int v);
    int Right() const { return m_right; }
    void SetRight(int v);

private:
    void changed();
    TplButton *m_owner;
    QString m_caption;
    TplBtnAlignment m_alignment = taCenter;
    int m_left = 0;
    int m_right = 0;
};

class TplBtnImage
{
public:
    explicit TplBtnImage(TplButton *owner) : m_owner(owner) {}
    TplBtnImage &operator=(const TplBtnImage &other); // copies settings and picture

    void SetPicture(const QPixmap &p);
    void SetLeft(int v);   // turns HorzCenter off
    void SetTop(int v);    // turns VertCenter off
    void SetVisible(bool v);
    void SetTransParent(bool v);
    void SetVertCenter(bool v);
    void SetHorzCenter(bool v);

private:
    friend class TplButton;
    void changed();
    TplButton *m_owner;
    QPixmap m_picture;
    int m_left = 10;
    int m_top = 0;
    bool m_visible = true;
    bool m_transparent = false;
    bool m_vertCenter = true;
    bool m_horzCenter = false;
};

class TplButton : public QWidget
{
    Q_OBJECT

public:
    enum TplButtonStyle { bsNormal, bsFlat, bsFlatNoFrame, bsRoundRect, bsRoundRectNoFrame };
    enum TplBtnFrameType { bffFlat, bffEtched, bffBump };
    Q_ENUM(TplButtonStyle)
    Q_ENUM(TplBtnFrameType)

    explicit TplButton(QWidget *parent = nullptr);
    ~TplButton() override;

    void SetButtonStyle(TplButtonStyle s);
    void SetFlatFrameType(TplBtnFrameType t);
    void SetGradation(bool on); // turning it on clears ParentColor
    void SetGradBeginColor(quint32 bgr);
    void SetGradEndColor(quint32 bgr);
    void SetColor(const QColor &c);
    void SetParentColor(bool on);

    TplBtnCaption &CaptionA() { return m_captionA; }
    TplBtnCaption &CaptionB() { return m_captionB; }
    const TplBtnCaption &CaptionA() const { return m_captionA; }
    const TplBtnCaption &CaptionB() const { return m_captionB; }
    void SetCaptionTop(int v);
    void SetCaptionVertCenter(bool on);
    void SetCaptionLineSpace(int v);
    TplBtnImage &Image() { return m_image; }

    void SetHasFocus(bool on);
    void SetTabStop(bool on);
    void SetCancel(bool on);
    void SetModalResult(int mr) { m_modalResult = mr; }
    bool Pressed() const { return m_pressed; }

    // Clears the pressed look, hands ModalResult to the window, fires clicked() and, when the
    // window is a dialog whose modal result is then not 0, closes it with that result.
    void Click();

    // The screen the button sits on (its window, or the screen hosted in a TFormPanel).
    QWidget *ParentForm() const;

    // A window's modal result as the buttons see it (a clicked handler may reset it to 0 to keep
    // a dialog open).
    static int FormModalResult(const QWidget *form);
    static void SetFormModalResult(QWidget *form, int mr);

    // The frame's rounded outline region for the current size (empty for the square styles).
    QRegion RoundRegion() const;

    QSize sizeHint() const override { return {75, 26}; }

    // Left edges of the characters of an evenly spread caption starting at x over span pixels:
    // the gaps share out the spare width, the first |remainder| gaps one pixel wider (narrower).
    static QList<int> EvenCharLefts(int x, int span, const QList<int> &charWidths, int textWidth);

    // Paints the whole button into an image (what paintEvent shows).
    QImage Render() const;

signals:
    void clicked();
    void mouseEntered(const QPoint &pos);
    void mouseLeft(const QPoint &pos);
    void entered();
    void exited();

protected:
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    friend class TplBtnCaption;
    friend class TplBtnImage;
    void paintButton(QPainter &p) const;
    void paintGradient(QPainter &p) const;
    void paintPicture(QPainter &p) const;
    void paintCaptions(QPainter &p) const;
    void paintCaptionLine(QPainter &p, const TplBtnCaption &c, int top, int offset) const;
    void paintFrame(QPainter &p) const;
    void applyFocusPolicy();
    void applyRegion();
    void watchWindow();

    TplButtonStyle m_style = bsNormal;
    TplBtnFrameType m_frameType = bffFlat;
    bool m_gradation = true;
    quint32 m_gradBegin = WhiteBgr;
    quint32 m_gradEnd = SilverBgr;
    QColor m_color;
    bool m_parentColor = false;
    TplBtnCaption m_captionA{this};
    TplBtnCaption m_captionB{this};
    mutable int m_captionTop = 0;
    bool m_captionVertCenter = true;
    int m_captionLineSpace = 4;
    TplBtnImage m_image{this};
    bool m_hasFocus = true;
    bool m_tabStop = true;
    bool m_cancel = false;
    int m_modalResult = 0;
    bool m_pressed = false;
    bool m_held = false;
    QPointer<QWidget> m_watchedWindow;
};
