#pragma once
// 事業所詳細情報: one establishment with its number, address, designation, regional class and
// grade, its service classes (4 boxes here, 69 on the scrolling service form) and its care
// managers. Opened by the establishment list and by the recipient screen, each of which keeps the
// one it made, loads it (LoadJigyousyo(id or -1)) and hosts it. Closing it hosts the opener again;
// the establishment list refreshes itself then (closed).

#include "FormJigyousyoBase.h"

class QScrollBar;
class TfrmJigyousyoService;

class TfrmJigyousyo_201504 : public TfrmJigyousyoBase
{
    Q_OBJECT
public:
    explicit TfrmJigyousyo_201504(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmJigyousyo_201504() override;

    QWidget *PanelService;
    QScrollBar *ScrollBarService;
    TfrmJigyousyoService *ServiceForm;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormResize();
};
