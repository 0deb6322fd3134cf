/*
 * Names the borderless service form and gives it the title 事業所サービス.
 */
#include "FormJigyousyoService.h"

TfrmJigyousyoService::TfrmJigyousyoService(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmJigyousyoService"));
    setWindowTitle(QStringLiteral("事業所サービス"));
}
