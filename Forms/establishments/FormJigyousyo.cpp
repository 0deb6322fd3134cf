#include "FormJigyousyo.h"

#include "JigyousyoServiceBoxes.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

TfrmJigyousyo *frmJigyousyo = nullptr;

TfrmJigyousyo::TfrmJigyousyo(Prompter *prompter, QWidget *owner)
    : TfrmJigyousyoBase(JigyousyoLogic::Layout::Older, prompter, owner)
{
    setObjectName(u"frmJigyousyo"_s);
    const TServiceLayout &boxes = ServiceLayoutOlder();
    buildCommon(boxes);
    ServiceArea->addWidget(buildServiceMatrix(Client, boxes, true));
    ServiceArea->addStretch();
    finishCreate();
    frmJigyousyo = this;
}

TfrmJigyousyo::~TfrmJigyousyo()
{
    if (frmJigyousyo == this)
        frmJigyousyo = nullptr;
}
