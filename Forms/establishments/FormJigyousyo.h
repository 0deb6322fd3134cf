#pragma once
// The older 事業所詳細情報 screen, kept for registering the office's first establishment at the
// first start (the start dialog's 事業所登録): all its service boxes lie on the screen, it offers
// three designations and asks for the regional class before April 2012 as well as the grade.

#include "FormJigyousyoBase.h"

class TfrmJigyousyo : public TfrmJigyousyoBase
{
    Q_OBJECT
public:
    explicit TfrmJigyousyo(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmJigyousyo() override;
};
