#pragma once
// 事業所詳細情報: one establishment with its number, address, designation, regional class and
// grade, its service classes (4 boxes here, 69 on the scrolling service form) and its care
// managers. Opened by the establishment list and by the recipient screen:
//   if (!frmJigyousyo_201504) frmJigyousyo_201504 = new TfrmJigyousyo_201504(&prompter, opener);
//   frmJigyousyo_201504->LoadJigyousyo(id or -1);
//   frmMain->HostScreen(frmJigyousyo_201504);
// Closing it hosts the opener again and refreshes the establishment list when one exists.

#include "FormJigyousyoBase.h"

class QScrollBar;
class TfrmJigyousyoService;

class TfrmJigyousyo_201504 : public TfrmJigyousyoBase
{
    Q_OBJECT
public:
    // Messages and questions go to prompter; null means message boxes.
    explicit TfrmJigyousyo_201504(Prompter *prompter = nullptr, QWidget *owner = nullptr);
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

extern TfrmJigyousyo_201504 *frmJigyousyo_201504;
