#pragma once
// The base of the two submission screens (給付管理データ作成, 介護給付費請求データ): the claim
// month, the folder, the medium and the file name, the service month and the establishment, their
// buttons and exits, and the way every action runs: the controls are copied into the logic, the
// action runs (its failure is shown), and the logic is shown again. Each screen builds its own
// layout into these widgets and shows its own lists.

#include "FormBase.h"
#include "ScreenContext.h"
#include "SubmissionScreenParts.h"

#include <functional>
#include <memory>

class FileNameValidator;
class QPainter;
class Prompter;
class QComboBox;
class QLineEdit;
class QRadioButton;
class SubmissionDataLogic;
struct ScreenContext;

class TfrmSubmissionData : public TfrmBase
{
    Q_OBJECT
public:
    QLineEdit *EditSeikyuMonth = nullptr;
    TplButton *btnSeikyuBeforeMonth = nullptr;
    TplButton *btnSeikyuNextMonth = nullptr;
    QRadioButton *rbDensou = nullptr;
    QRadioButton *rbFD = nullptr;
    QLineEdit *EditDirectory = nullptr;
    TplButton *btnSansyou = nullptr;
    QLineEdit *EditFileName = nullptr;
    QLineEdit *EditMonth = nullptr;
    TplButton *btnBeforeMonth = nullptr;
    TplButton *btnNextMonth = nullptr;
    QComboBox *ComboBoxJigyousyo = nullptr;

public slots:
    void btnSansyouClick();
    void btnNextMonthClick();
    void btnBeforeMonthClick();
    void btnSeikyuNextMonthClick();
    void btnSeikyuBeforeMonthClick();
    void EditMonthExit();
    void EditSeikyuMonthExit();

protected:
    TfrmSubmissionData(ScreenContext &context, QWidget *owner);

    // The screens' small controls: a round button of a fixed size; an edit (width 0: not fixed).
    static TplButton *panelButton(QWidget *parent, const QString &name, const QString &caption, QSize size);
    static QLineEdit *lineEdit(QWidget *parent, const QString &name, int width);
    // The lists' tick box in a cell.
    static void drawTick(QPainter &p, const QRect &rect, bool on);

    // The logic the screen copies to and from.
    void setLogic(SubmissionDataLogic &logic);
    // EditFileName takes file-name characters only; the program's own proposal always stands.
    void setUpFileNameEdit();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs flow between the copies; a flow started while another runs is dropped.
    template <class F> void run(F flow);
    // The shared fields into the logic.
    void controlsToLogic();
    // The logic's shared fields into the controls; a screen's own fields and lists follow in its
    // logicToControls.
    void commonLogicToControls();
    virtual void logicToControls() = 0;

    // What both screens give their logic besides the context: the context's prompter, showing its
    // boxes with the normal cursor while the screen is busy, and the screen's working window.
    CursorFreePrompter m_prompter;
    KeisanMsgWait m_wait;

private:
    void runFlow(const std::function<void()> &flow);
    void moveKyufuMonth(int months);
    void moveSeikyuMonth(int months);

    SubmissionDataLogic *m_logic = nullptr;
    FileNameValidator *m_fileNameValidator = nullptr;
    bool m_busy = false;
};

template <class F> void TfrmSubmissionData::run(F flow)
{
    runFlow(std::function<void()>(std::move(flow)));
}

// What each submission screen holds besides the base: the windows of its printed forms, the
// reports its logic opens (the windows, unless the screen is made with others) and the logic. The
// screen builds its layout, then calls createLogic() and its FormCreate().
template <class Logic, class Reports, class Windows> class TfrmSubmissionScreen : public TfrmSubmissionData
{
public:
    Logic &logic() { return *m_logic; }

protected:
    TfrmSubmissionScreen(ScreenContext &context, QWidget *owner, Reports *reports)
        : TfrmSubmissionData(context, owner)
        , m_windows(context.dm, m_prompter, context.clock, this)
        , m_reports(reports ? *reports : m_windows)
    {
    }

    // The logic over the context's database, clock and folder chooser, the screen's prompter and
    // working window, and the reports.
    void createLogic()
    {
        ScreenContext &context = Context();
        m_logic = std::make_unique<Logic>(context.dm, m_prompter, context.clock, context.folders, m_wait, m_reports);
        setLogic(*m_logic);
    }

    Windows m_windows;
    Reports &m_reports;
    std::unique_ptr<Logic> m_logic;
};
