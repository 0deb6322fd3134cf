/*
 * Builds the older establishment screen: the base's common panels, then every matrix service box
 * under headings, a stretch below it, and finally the base's finishing step.
 */
#include "FormJigyousyo.h"

#include "JigyousyoServiceBoxes.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

TfrmJigyousyo::TfrmJigyousyo(ScreenContext &context, QWidget *owner)
    : TfrmJigyousyoBase(context, JigyousyoLogic::Layout::Older, owner)
{
    setObjectName(u"frmJigyousyo"_s);
    const TServiceLayout &boxes = ServiceLayoutOlder();
    buildCommon(boxes);
    ServiceArea->addWidget(buildServiceMatrix(Client, boxes, true));
    ServiceArea->addStretch();
    finishCreate();
}

TfrmJigyousyo::~TfrmJigyousyo() = default;
