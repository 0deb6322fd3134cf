/*
 * Asks, before the sheet list prints its check list, whether to print per support office: a bold
 * title, a help line, one check box that starts unchecked and 印刷/キャンセル buttons right-aligned
 * below. ShowPrintSel keeps the caller's bool pointer, centres the dialog over the owner's window
 * and runs it modally. Only btnOkClick writes the box's state through that pointer, then ends with
 * mrPrint, so every cancel path leaves the caller's bool as it was.
 */
#include "FormKyufuKanriPrintSel.h"

#include "BitCheckBox.h"
#include "plButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmKyufuKanriPrintSel::TfrmKyufuKanriPrintSel(QWidget *owner) : QDialog(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"印刷の選択"_s);
    auto *title = new QLabel(u"印刷の選択"_s, this);
    title->setObjectName(u"LabelTitle"_s);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    auto *help = new QLabel(u"居宅事業所毎に印刷する場合には\nチェックを行ってください。"_s, this);
    help->setObjectName(u"LabelHelp"_s);
    chkJigyousyo = new TBitCheckBox(u"居宅事業所別に印刷"_s, this);
    chkJigyousyo->setObjectName(u"chkJigyousyo"_s);
    chkJigyousyo->SetChecked(false);
    // Every button is made alike: rounded, captioned and fixed at 110 by 30.
    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new TplButton(this);
        b->setObjectName(name);
        b->SetButtonStyle(TplButton::bsRoundRect);
        b->CaptionA().SetCaption(caption);
        b->setFixedSize(110, 30);
        return b;
    };
    btnOk = button(u"btnOk"_s, u"印刷"_s);
    btnCancel = button(u"btnCancel"_s, u"キャンセル"_s);
    connect(btnOk, &TplButton::clicked, this, &TfrmKyufuKanriPrintSel::btnOkClick);
    connect(btnCancel, &TplButton::clicked, this, &TfrmKyufuKanriPrintSel::btnCancelClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(title);
    layout->addWidget(help);
    layout->addSpacing(6);
    layout->addWidget(chkJigyousyo);
    layout->addSpacing(10);
    layout->addLayout(buttons);
}

int TfrmKyufuKanriPrintSel::ShowPrintSel(bool *byJigyousyo)
{
    // Kept only until a button ends the dialog; a null pointer is allowed and then nothing is
    // written.
    m_byJigyousyo = byJigyousyo;
    adjustSize();
    // Centred over the owner's top-level window: its centre less the dialog's own centre gives the
    // top-left corner. With no owner the position is left as it is.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    return exec();
}

void TfrmKyufuKanriPrintSel::btnOkClick()
{
    if (m_byJigyousyo)
        *m_byJigyousyo = chkJigyousyo->Checked();
    done(mrPrint);
}
