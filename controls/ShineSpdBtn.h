/*
 * Declares the grouped toggle button and the colour set it paints with. TShineBtnColors holds one
 * set of seven values and repaints its owning button after every setter. The button keeps one set
 * for the up look and one for the pressed look, and hands out references so callers change them in
 * place. Property setters store a value and call update(). The draw state, hot flag and held flag
 * are private and are moved only by the event handlers; DrawState, IsHot and HotTimer expose them
 * for reading.
 */
#pragma once
// TShineSpeedButton: a button drawn on its parent, used as a row of grouped toggle tabs (the kana
// index rows, the recipient screen's page buttons). Buttons of one parent with the same non-zero
// GroupIndex form a group in which at most one is down. It has a hot look with its own font
// while the mouse is over it; a 200 ms check ends the hot look when no leave notice came.

#include "ShineGlyph.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

class TShineSpeedButton;

class TShineBtnColors
{
public:
    TShineBtnColors(TShineSpeedButton *owner, const QColor &color);
    TShineBtnColors &operator=(const TShineBtnColors &other); // copies all seven, repaints

    QColor Color() const { return m_color; }
    void SetColor(const QColor &c) { m_color = c; changed(); }
    QColor Highlight() const { return m_highlight; }
    void SetHighlight(const QColor &c) { m_highlight = c; changed(); }
    QColor Shadow() const { return m_shadow; }
    void SetShadow(const QColor &c) { m_shadow = c; changed(); }
    QColor DarkShadow() const { return m_darkShadow; }
    void SetDarkShadow(const QColor &c) { m_darkShadow = c; changed(); }
    QColor GradColor() const { return m_gradColor; }
    void SetGradColor(const QColor &c) { m_gradColor = c; changed(); }
    bool GradVertical() const { return m_gradVertical; }
    void SetGradVertical(bool on) { m_gradVertical = on; changed(); }
    bool Gradation() const { return m_gradation; }
    void SetGradation(bool on) { m_gradation = on; changed(); }

private:
    void changed();
    // Not owned; when null, changes are stored without any repaint.
    TShineSpeedButton *m_owner;
    QColor m_color, m_highlight, m_shadow, m_darkShadow, m_gradColor;
    // With Gradation off, Color is painted flat. With it on, the background ramps from Color to
    // GradColor across the width, or down the height when GradVertical is set.
    bool m_gradVertical = false;
    bool m_gradation = false;
};

class TShineSpeedButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // DownHot and DownState give the pressed look; DownHot and Hot give the hot look.
    enum TDrawState { DownHot = 0, DownState = 1, Hot = 2, Up = 3, Disabled = 4 };
    enum TFrameType { ftFlatFrame, ftNormalFrame, ftEnclosedFrame };
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TDrawState)

    explicit TShineSpeedButton(QWidget *parent = nullptr);
    ~TShineSpeedButton() override;

    void SetGroupIndex(int g);
    bool Down() const { return m_down; }
    // Has no effect when GroupIndex is 0; with AllowAllUp off, a down button refuses to go up.
    void SetDown(bool down);
    bool AllowAllUp() const { return m_allowAllUp; }
    // The value is copied to every sibling in the same group.
    void SetAllowAllUp(bool on);
    // When on, Click shows the pressed look while the clicked handlers run.
    void SetClickDownHook(bool on) { m_clickDownHook = on; }
    void SetFrameType(TFrameType t) { m_frameType = t; update(); }
    // Transparent skips the flat or gradient background, leaving the parent to show through.
    void SetTransparent(bool on) { m_transparent = on; update(); }
    void SetActiveFrame(bool on) { m_activeFrame = on; update(); }
    void SetUpFrame(bool on) { m_upFrame = on; update(); }
    void SetDownFrame(bool on) { m_downFrame = on; update(); }
    void SetActiveImage(ShineGlyph::TActiveImageType t) { m_activeImage = t; update(); }
    void SetDisabledImage(ShineGlyph::TDisabledImageType t) { m_disabledImage = t; update(); }
    void SetDisabledHighlight(const QColor &c) { m_disabledHighlight = c; update(); }
    void SetDisabledShadow(const QColor &c) { m_disabledShadow = c; update(); }
    TShineBtnColors &Colors() { return m_colors; }
    TShineBtnColors &PressedColors() { return m_pressedColors; }
    void SetShineColor(const QColor &c) { m_shineColor = c; update(); }
    void SetFontColor(const QColor &c) { m_fontColor = c; update(); } // the colour of Font
    void SetActiveFont(const QFont &f) { m_activeFont = f; update(); }
    void SetActiveFontColor(const QColor &c) { m_activeFontColor = c; update(); }
    void SetFontHighlight(const QColor &c) { m_fontHighlight = c; update(); } // invalid: none
    void SetFontShadow(const QColor &c) { m_fontShadow = c; update(); } // invalid: none
    void SetLayout(TButtonLayout l) { m_layout = l; update(); }
    // A negative value centres glyph and caption; otherwise it is a pixel distance from the edge
    // on the glyph's side.
    void SetMargin(int m) { m_margin = m; update(); }
    // The gap between glyph and caption, used only when both are present.
    void SetSpacing(int s) { m_spacing = s; update(); }
    // Stored as RGB32; its bottom-left pixel is the transparent key.
    void SetGlyph(const QImage &g) { m_glyph = g.convertToFormat(QImage::Format_RGB32); update(); }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &s) { m_caption = s; update(); }
    int Tag() const { return m_tag; }
    void SetTag(int t) { m_tag = t; }

    TDrawState DrawState() const { return m_state; }
    bool IsHot() const { return m_hot; }
    QTimer *HotTimer() { return &m_timer; }

    void Click();
    QImage Render() const; // the button as painted

    QSize sizeHint() const override { return {25, 25}; }

signals:
    void clicked();
    void dblClicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void NotifyGroup();
    void buttonPressed(TShineSpeedButton *sender);
    void enterHandling();
    void leaveHandling();
    void SyncHot(const QPoint &localPos);
    void timerTick();
    void setState(TDrawState s);
    void paintButton(QPainter &p) const;
    void paintFrame(QPainter &p) const;
    bool cursorInside() const;

    // 0 means the button belongs to no group and never stays down.
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    bool m_clickDownHook = false;
    TFrameType m_frameType = ftNormalFrame;
    bool m_transparent = false;
    bool m_activeFrame = true, m_upFrame = true, m_downFrame = true;
    ShineGlyph::TActiveImageType m_activeImage = ShineGlyph::aiFrameLight;
    ShineGlyph::TDisabledImageType m_disabledImage = ShineGlyph::diDefault;
    QColor m_disabledHighlight, m_disabledShadow;
    TShineBtnColors m_colors;
    TShineBtnColors m_pressedColors;
    QColor m_shineColor{255, 255, 0};
    QColor m_fontColor, m_activeFontColor, m_fontHighlight, m_fontShadow;
    QFont m_activeFont;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
    QImage m_glyph;
    QString m_caption;
    int m_tag = 0;

    TDrawState m_state = Up;
    // m_hot tracks the cursor for the hot look. m_held is set by a left press and cleared on
    // release; while it is set, leaving does not end the hot look.
    bool m_hot = false;
    bool m_held = false;
    QTimer m_timer;
};
