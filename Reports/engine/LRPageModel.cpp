/*
 * Looks up a page's recorded elements by name, writes whole pages to and reads them from a
 * QDataStream, and tidies line breaks in item text. Lookups scan elements in placement order, so
 * the first match of a repeated name is the earliest placed, and findAll keeps that order. The
 * stream operators write and read fields in one fixed sequence, with each element's TextStyle as a
 * fixed sequence inside it; both directions must change together or a written page no longer reads
 * back.
 */
#include "LRPageModel.h"

#include <QDataStream>

using namespace Qt::StringLiterals;

namespace LR {

const Element *PageModel::find(const QString &name) const
{
    for (const auto &e : elements)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QVector<const Element *> PageModel::findAll(const QString &name) const
{
    QVector<const Element *> out;
    for (const auto &e : elements)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            out << &e;
    return out;
}

QString PageModel::text(const QString &name) const
{
    const Element *e = find(name);
    return e ? e->text : QString();
}

// Each of Prefix1 .. PrefixN gives its occurrence-th match; a box with fewer matches adds nothing,
// so a missing box shortens the string instead of failing. E.g. prefix "No", n 3, occurrence 1
// joins the second No1, No2 and No3.
QString PageModel::boxes(const QString &prefix, int n, int occurrence) const
{
    QString out;
    for (int i = 1; i <= n; ++i) {
        const auto all = findAll(prefix + QString::number(i));
        if (occurrence < all.size())
            out += all[occurrence]->text;
    }
    return out;
}

QStringList PageModel::texts(const QString &name) const
{
    QStringList out;
    for (const Element *e : findAll(name))
        out << e->text;
    return out;
}

QString PageModel::dump() const
{
    QString out = u"page %1 (%2 x %3)\n"_s.arg(pageNumber).arg(size.width()).arg(size.height());
    for (const auto &e : elements) {
        out += u"%1 [%2,%3 %4x%5] row %6: %7\n"_s.arg(e.name.isEmpty() ? u"<line>"_s : e.name)
                   .arg(e.rect.x()).arg(e.rect.y()).arg(e.rect.width()).arg(e.rect.height())
                   .arg(e.row).arg(QString(e.text).replace(u'\n', u"\\n"_s));
    }
    return out;
}

QString NormalizeBreaks(const QString &text)
{
    // Text without a carriage return is returned unchanged.
    if (!text.contains(u'\r'))
        return text;
    QString t = text;
    // The pairs are folded first so each becomes one break; replacing lone "\r" first would turn
    // "\r\n" into two breaks.
    t.replace(u"\n\r"_s, u"\n"_s);
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    return t;
}

QString PrintedText(const QString &text)
{
    QString t = NormalizeBreaks(text);
    while (t.endsWith(u'\n'))
        t.chop(1);
    return t;
}

static QDataStream &operator<<(QDataStream &s, const TextStyle &t)
{
    s << quint8(t.face) << t.sizePx << t.bold << int(t.align) << t.wordWrap << quint8(t.spacing)
      << t.color << t.background << t.margin;
    for (auto e : t.edges)
        s << quint8(e);
    s << t.minSizePx << t.wrapAnywhere;
    return s;
}

static QDataStream &operator>>(QDataStream &s, TextStyle &t)
{
    quint8 face, spacing;
    int align;
    s >> face >> t.sizePx >> t.bold >> align >> t.wordWrap >> spacing >> t.color >> t.background >> t.margin;
    t.face = FontFace(face);
    t.align = Qt::Alignment(align);
    t.spacing = Spacing(spacing);
    for (auto &e : t.edges) {
        quint8 v;
        s >> v;
        e = LineStyle(v);
    }
    s >> t.minSizePx >> t.wrapAnywhere;
    return s;
}

QDataStream &operator<<(QDataStream &s, const PageModel &p)
{
    s << p.size << p.pageNumber << qint32(p.elements.size());
    for (const auto &e : p.elements) {
        s << quint8(e.kind) << e.name << e.rect << e.text << e.style << e.lineWidth << qint32(e.row);
        // A flag precedes the picture so that text and line elements store no image; the reader
        // reads one only when the flag is set.
        const bool hasPicture = !e.picture.isNull();
        s << hasPicture;
        if (hasPicture)
            s << e.picture;
    }
    return s;
}

QDataStream &operator>>(QDataStream &s, PageModel &p)
{
    qint32 n = 0;
    s >> p.size >> p.pageNumber >> n;
    p.elements.clear();
    p.elements.reserve(n);
    // The loop stops once the stream goes bad, so a truncated stream cannot drive n reads of
    // garbage; the caller checks the status.
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        Element e;
        quint8 kind;
        qint32 row;
        bool hasPicture = false;
        s >> kind >> e.name >> e.rect >> e.text >> e.style >> e.lineWidth >> row >> hasPicture;
        if (hasPicture)
            s >> e.picture;
        e.kind = Element::Kind(kind);
        e.row = row;
        p.elements.push_back(std::move(e));
    }
    return s;
}

} // namespace LR
