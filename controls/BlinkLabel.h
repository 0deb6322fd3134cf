#pragma once
// TBlinkLabel: a label whose text blinks on its own timer, with an optional drop shadow
// (TShadow). The sheet screen shows its limit warning with it.

#include <QLabel>
#include <QTimer>

class TShadow : public QObject
{
    Q_OBJECT
public:
    explicit TShadow(QObject *parent = nullptr) : QObject(parent) {}

    QColor Color() const { return m_color; }
    void SetColor(const QColor &c);
    int OffsetLeft() const { return m_offsetLeft; }
    void SetOffsetLeft(int v);
    int OffsetTop() const { return m_offsetTop; }
    void SetOffsetTop(int v);
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);

signals:
    void changed(); // after any of the four changed to a different value

private:
    QColor m_color{0x80, 0x80, 0x80};
    int m_offsetLeft = 2;
    int m_offsetTop = 2;
    bool m_visible = true;
};

class TBlinkLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(uint BlinkRate READ BlinkRate WRITE SetBlinkRate)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TTextLayout { tlTop, tlCenter, tlBottom };

    explicit TBlinkLabel(QWidget *parent = nullptr);

    uint BlinkRate() const { return m_blinkRate; }
    void SetBlinkRate(uint ms); // 0 stops with the text shown; 1..99 become 100
    TShadow *Shadow() const { return m_shadow; }
    bool TextShown() const { return m_textShown; }

    QString Caption() const { return text(); }
    void SetCaption(const QString &s) { setText(s); }
    void SetAlignment(TAlignment a) { m_alignment = a; update(); }
    void SetLayout(TTextLayout l) { m_layout = l; update(); }
    void SetTransparent(bool on) { m_transparent = on; update(); }
    void SetShowAccelChar(bool on) { m_showAccelChar = on; update(); }
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor &c) { m_fontColor = c; update(); }

    // Where the shadow and the text are drawn (the client rectangle moved by the rules).
    QRect ShadowRect() const;
    QRect TextDrawRect() const;

    QImage Render() const;

signals:
    void blinked(bool shown);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void tick();
    int textFlags() const;
    QRect laidOutRect() const;
    QPoint shadowShift() const;
    void paintLabel(QPainter &p) const;

    uint m_blinkRate = 500;
    TShadow *m_shadow;
    bool m_textShown = true;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    bool m_transparent = false;
    bool m_showAccelChar = true;
    QColor m_fontColor;
    QTimer m_timer;
};
