/*
 * Builds the establishment screen for the From201504 layout. The base class's buildCommon and
 * finishCreate supply the shared controls, and this constructor adds the 一覧に表示する box, fixed column
 * headings, and a panel that holds the 69-box service form. The form is larger than its panel and
 * is not inside a scroll area: the scroll bar moves it upward by the bar's value. FormResize sets
 * the bar's range from how far the form overflows the panel, and it runs on every resize and show.
 */
#include "FormJigyousyo_201504.h"

#include "BitCheckBox.h"
#include "FormJigyousyoService.h"
#include "JigyousyoServiceBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The service form's 705 pixels: the row labels and the four columns, the last one widest for
// the programme's longer names.
constexpr int LabelWidth = 100;
const QList<int> CellWidths{137, 137, 145, 178};
} // namespace

TfrmJigyousyo_201504::TfrmJigyousyo_201504(ScreenContext &context, QWidget *owner)
    : TfrmJigyousyoBase(context, JigyousyoLogic::Layout::From201504, owner)
{
    setObjectName(u"frmJigyousyo_201504"_s);
    const TServiceLayout &boxes = ServiceLayout201504();
    buildCommon(boxes);

    chkList = new TBitCheckBox(u"一覧に表示する"_s, Client);
    chkList->setObjectName(u"chkList"_s);
    ListArea->addWidget(chkList);
    ListArea->addStretch();

    // The column headings stay put above the scrolling service form.
    auto *headings = new QHBoxLayout;
    headings->setSpacing(2);
    // LabelWidth plus the 2-pixel spacing keeps each heading above its own column of boxes, clear
    // of the row labels.
    headings->addSpacing(LabelWidth + 2);
    for (size_t i = 0; i < boxes.Columns.size(); ++i) {
        const TServiceColumn &c = boxes.Columns[i];
        QLabel *h = columnHeading(Client, c.Heading.toString(), c.Colour);
        // Looked up by index, so there must be at least as many widths as the layout has columns;
        // the 2015 layout has four, matching CellWidths.
        h->setFixedWidth(CellWidths.at(int(i)));
        headings->addWidget(h);
    }
    headings->addStretch();
    ServiceArea->addLayout(headings);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    PanelService = new QWidget(Client);
    PanelService->setObjectName(u"PanelService"_s);
    PanelService->setMinimumHeight(120);
    PanelService->setFixedWidth(TfrmJigyousyoService::ClientWidth + 16);
    ScrollBarService = new QScrollBar(Qt::Vertical, Client);
    ScrollBarService->setObjectName(u"ScrollBarService"_s);
    ScrollBarService->setSingleStep(20);
    row->addWidget(PanelService);
    row->addWidget(ScrollBarService);
    row->addStretch();
    ServiceArea->addLayout(row, 1);

    ServiceForm = new TfrmJigyousyoService(PanelService);
    auto *v = new QVBoxLayout(ServiceForm);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(buildServiceMatrix(ServiceForm, boxes, false, LabelWidth, CellWidths));
    const QSize hint = ServiceForm->sizeHint();
    // The form is at least ClientWidth × ClientHeight even when its contents need less, so the
    // overflow height is measured from at least 721.
    ServiceForm->resize(qMax(hint.width(), TfrmJigyousyoService::ClientWidth),
                        qMax(hint.height(), TfrmJigyousyoService::ClientHeight));
    ServiceForm->move(0, 0);
    connect(ScrollBarService, &QScrollBar::valueChanged, this,
            [this](int position) { ServiceForm->move(0, -qMax(0, position)); });

    finishCreate();
    chkList->SetChecked(true);
}

TfrmJigyousyo_201504::~TfrmJigyousyo_201504() = default;

void TfrmJigyousyo_201504::FormResize()
{
    // The scroll bar shows only when the service form is taller than its panel.
    const int over = ServiceForm->height() - PanelService->height();
    ScrollBarService->setVisible(over > 0);
    // For example, a 721-high form in a 500-high panel gives a range of 0..221 and a page step of
    // 500. A form that fits gives 0..0 and a hidden bar.
    ScrollBarService->setRange(0, qMax(0, over));
    ScrollBarService->setPageStep(PanelService->height());
}

void TfrmJigyousyo_201504::resizeEvent(QResizeEvent *event)
{
    TfrmJigyousyoBase::resizeEvent(event);
    FormResize();
}

void TfrmJigyousyo_201504::showEvent(QShowEvent *event)
{
    TfrmJigyousyoBase::showEvent(event);
    // Run on show as well as on resize, so the range matches the panel's height from the first
    // time it is shown.
    FormResize();
}
