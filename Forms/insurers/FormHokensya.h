#pragma once
// 保険者情報: one insurer's number, name, address and telephone. Opened by the insurer list, which
// loads it (LoadHokensya(id or -1)), hosts it and refreshes itself when it closes (closed).
// 新規作成 starts a new insurer as the list's 新規 does; closing with typing not stored asks first.

#include "FormBase.h"

#include <memory>

class HokensyaLogic;
class QLineEdit;
struct ScreenContext;

class TfrmHokensya : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmHokensya(ScreenContext &context, QWidget *owner = nullptr);
    ~TfrmHokensya() override;

    void LoadHokensya(int id);
    HokensyaLogic &logic() { return *m_logic; }

    TplButton *btnSave, *btnNew;
    QLineEdit *EditHokensyaNo, *EditHokensyaName, *EditPostNo, *EditAddress_1, *EditAddress_2, *EditTelNo;

signals:
    // The screen closed, back at its opener: added, whether it inserted the insurer.
    void closed(bool added);

public slots:
    void btnSaveClick();
    void btnNewClick();
    void EditPostNoExit();

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void controlsToLogic();
    void logicToControls();
    void focusFailed();
    ScreenContext &m_context;
    std::unique_ptr<HokensyaLogic> m_logic;
};
