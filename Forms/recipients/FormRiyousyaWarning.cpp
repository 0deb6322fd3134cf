/*
 * Builds the recipient screen's modal question as a white dialog. The list goes into LabelHenkou,
 * and fixed text surrounds it, some of it coloured; the はい and いいえ buttons end the dialog with
 * mrYes or mrNo. ShowWarning fills the label, runs exec and folds every other result into mrNo.
 * Escape also ends the dialog with mrNo, so a caller only ever sees one of those two codes.
 */
#include "FormRiyousyaWarning.h"

#include "BgrColor.h"
#include "UnitGlobal.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Makes a label drawn in the given text colour by setting its palette's WindowText role,
// underlined on request. The label has no parent until a layout takes it.
QLabel *coloured(const QString &text, const QColor &color, bool underline = false)
{
    auto *l = new QLabel(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    if (underline) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    return l;
}
} // namespace

TfrmRiyousyaWarning::TfrmRiyousyaWarning(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(AppTitle.toString());
    // The Window colour set below is only painted because autoFillBackground is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(504, 220);

    LabelHenkou = new QLabel(this);
    LabelHenkou->setObjectName(u"LabelHenkou"_s);
    btnYes = new TplButton(this);
    btnYes->setObjectName(u"btnYes"_s);
    btnYes->CaptionA().SetCaption(u"はい"_s);
    btnYes->setFixedSize(90, 30);
    btnNo = new TplButton(this);
    btnNo->setObjectName(u"btnNo"_s);
    btnNo->CaptionA().SetCaption(u"いいえ"_s);
    btnNo->setFixedSize(90, 30);
    // Each button ends exec with its own code, which ShowWarning then reads.
    connect(btnYes, &TplButton::clicked, this, [this] { done(mrYes); });
    connect(btnNo, &TplButton::clicked, this, [this] { done(mrNo); });

    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"次の項目が変更されています。"_s));
    v->addWidget(LabelHenkou);
    // Between the list and the question sits a navy, underlined notice that unconfirmed input is
    // discarded.
    v->addWidget(coloured(u"確定していない情報は破棄されます。"_s, fromBgr(NavyBgr), true));
    v->addWidget(new QLabel(u"よろしいですか？"_s));
    auto *hint = new QHBoxLayout;
    // Spacing 0 lets the five pieces read as one sentence, with the two button names in green.
    hint->setSpacing(0);
    hint->addWidget(new QLabel(u"※変更を確定するには"_s));
    hint->addWidget(coloured(u"『追加』"_s, fromBgr(GreenBgr)));
    hint->addWidget(new QLabel(u"または"_s));
    hint->addWidget(coloured(u"『編集』"_s, fromBgr(GreenBgr)));
    hint->addWidget(new QLabel(u"をクリックしてください。"_s));
    hint->addStretch();
    v->addLayout(hint);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    v->addLayout(buttons);
}

int TfrmRiyousyaWarning::ShowWarning(const QString &list)
{
    // The list, such as the lines NumberedSectionList builds, passes through MessageDisplayText;
    // trimmed drops the line break that ends its last line.
    LabelHenkou->setText(MessageDisplayText(list).trimmed());
    const int r = exec();
    return r == mrYes ? mrYes : mrNo;
}

void TfrmRiyousyaWarning::keyPressEvent(QKeyEvent *event)
{
    // Escape answers いいえ at once; every other key keeps QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        done(mrNo);
        return;
    }
    QDialog::keyPressEvent(event);
}
