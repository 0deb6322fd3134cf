#pragma once
// What one printed page holds: every placed item with its name, rectangle, text, font and lines.
// A report first records its pages as these models; the painter then draws a model onto the
// preview, a printer or a PDF. Tests read the models.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class QDataStream;

namespace LR {

// Units everywhere are page pixels at 96 per inch.
constexpr double Dpi = 96.0;
// A4 in page pixels.
constexpr double A4Short = 794.0;
constexpr double A4Long = 1123.0;

enum class LineStyle : quint8 { None, Single, Half, Double };
enum Edge : int { Left = 0, Top = 1, Right = 2, Bottom = 3 };
enum class FontFace : quint8 { Mincho, Gothic };
// Evenly spaced text spreads its characters over the whole width (or height) of its box.
enum class Spacing : quint8 { Normal, EvenHorizontal, EvenVertical };

// The smallest size a text that shrinks to fit its cell may take: 6 pt, still legible on paper.
constexpr double MinLegiblePx = 8.0;

struct TextStyle
{
    FontFace face = FontFace::Mincho;
    double sizePx = 12.0; // page pixels; 1 pt = 96/72 px
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    Spacing spacing = Spacing::Normal;
    QColor color = Qt::black;
    QColor background = Qt::transparent;
    double margin = 1.0; // inner space on every side, so that no text touches its frame
    std::array<LineStyle, 4> edges{LineStyle::None, LineStyle::None, LineStyle::None, LineStyle::None};
    // Above 0 the text shrinks to fit its cell, wrapping, down to this size (see LR::FitText).
    // The engine places the size it chose (and whether a word had to break) into the page.
    double minSizePx = 0;
    bool wrapAnywhere = false; // lines may break inside a word (a long number, a Latin word)

    TextStyle &font(FontFace f, double px, bool b = false) { face = f; sizePx = px; bold = b; return *this; }
    TextStyle &pt(double points) { sizePx = points * 96.0 / 72.0; return *this; }
    TextStyle &px(double pixels) { sizePx = pixels; return *this; }
    TextStyle &gothic() { face = FontFace::Gothic; return *this; }
    TextStyle &setBold(bool b = true) { bold = b; return *this; }
    TextStyle &left() { align = (align & Qt::AlignVertical_Mask) | Qt::AlignLeft; return *this; }
    TextStyle &center() { align = (align & Qt::AlignVertical_Mask) | Qt::AlignHCenter; return *this; }
    TextStyle &right() { align = (align & Qt::AlignVertical_Mask) | Qt::AlignRight; return *this; }
    TextStyle &top() { align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop; return *this; }
    TextStyle &wrap(bool w = true) { wordWrap = w; return *this; }
    // A variable text: shown whole, wrapped and made smaller as far as it needs, never below `floor`.
    TextStyle &fit(double floor = MinLegiblePx) { wordWrap = true; minSizePx = floor; return *this; }
    TextStyle &even(Spacing s) { spacing = s; return *this; }
    TextStyle &frame(LineStyle s) { edges = {s, s, s, s}; return *this; }
    TextStyle &edge(Edge e, LineStyle s) { edges[size_t(e)] = s; return *this; }
    bool operator==(const TextStyle &o) const = default;
};

// One thing drawn on a page. Rectangles are in page pixels from the paper's top-left corner.
struct Element
{
    enum Kind : quint8 { Text, Picture, Line };
    Kind kind = Text;
    QString name; // the layout item's name (empty for drawn lines)
    QRectF rect;  // for a line: from topLeft to bottomRight
    QString text; // line breaks are "\n"
    TextStyle style;
    QImage picture;
    double lineWidth = 0.5; // for a line
    int row = -1;           // the row of the innermost grid panel the item was printed in
};

struct PageModel
{
    QSizeF size{A4Short, A4Long};
    int pageNumber = 0;
    QVector<Element> elements;

    // Looks items up by name without regard to case; the first one, or null.
    const Element *find(const QString &name) const;
    QVector<const Element *> findAll(const QString &name) const;
    // The text of the first item of that name ("" when there is none).
    QString text(const QString &name) const;
    // The texts of Prefix1 .. PrefixN joined (the boxes of one row), of their first occurrence
    // at or after `occurrence` copies of Prefix1 (a grid row).
    QString boxes(const QString &prefix, int n, int occurrence = 0) const;
    // Texts of every item of that name, in the order they were placed (one per grid row).
    QStringList texts(const QString &name) const;
    // One line per element; handy when a test fails.
    QString dump() const;
};

QDataStream &operator<<(QDataStream &s, const PageModel &p);
QDataStream &operator>>(QDataStream &s, PageModel &p);

// "\n\r", "\r\n" and a lone "\r" all break a line; the model keeps "\n".
QString NormalizeBreaks(const QString &text);

// The text an item prints: its breaks normalised, less the breaks at its end, which show nothing
// and would only make it taller (an address of two lines whose second line is empty, or both).
QString PrintedText(const QString &text);

} // namespace LR
