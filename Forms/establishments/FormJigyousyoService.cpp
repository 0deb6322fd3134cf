#include "FormJigyousyoService.h"

TfrmJigyousyoService *frmJigyousyoService = nullptr;

TfrmJigyousyoService::TfrmJigyousyoService(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmJigyousyoService"));
    setWindowTitle(QStringLiteral("事業所サービス"));
    frmJigyousyoService = this;
}

TfrmJigyousyoService::~TfrmJigyousyoService()
{
    if (frmJigyousyoService == this)
        frmJigyousyoService = nullptr;
}
