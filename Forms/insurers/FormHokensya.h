#pragma once
// 保険者情報: one insurer's number, name, address and telephone. Opened by the insurer list:
//   frmHokensya = new TfrmHokensya(&prompter, list); frmHokensya->LoadHokensya(id or -1);
// Closing it refreshes the list. It keeps no snapshot: closing never asks about changes.

#include "FormBase.h"

#include <memory>

class HokensyaLogic;
class Prompter;
class QLineEdit;

class TfrmHokensya : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmHokensya(Prompter *prompter = nullptr, QWidget *owner = nullptr);
    ~TfrmHokensya() override;

    void LoadHokensya(int id);
    HokensyaLogic &logic() { return *m_logic; }

    TplButton *btnSave, *btnNew;
    QLineEdit *EditHokensyaNo, *EditHokensyaName, *EditPostNo, *EditAddress_1, *EditAddress_2, *EditTelNo;

public slots:
    void btnSaveClick();
    void EditPostNoExit();

protected:
    void FormClose() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controlsToLogic();
    void logicToControls();
    class Adapters;
    std::unique_ptr<Adapters> m_adapters;
    std::unique_ptr<HokensyaLogic> m_logic;
};

extern TfrmHokensya *frmHokensya;
