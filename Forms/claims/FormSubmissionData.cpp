/*
 * Holds what both submission screens share. Every action goes through runFlow, which copies the
 * edits, the medium buttons and the establishment choice into the logic, runs the action under a
 * wait cursor, shows any std::exception in an error box and then has the screen copy the logic
 * back. Month buttons and month edits pass a typed month on only when it parses. setLogic and
 * setUpFileNameEdit must come before the first run or refresh, because both paths use m_logic and
 * m_fileNameValidator without a null check.
 */
#include "FormSubmissionData.h"

#include "BgrColor.h"
#include "SubmissionScreenParts.h"
#include "ControlExit.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "ScreenContext.h"
#include "SubmissionDataLogic.h"
#include "UnitEra.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

TfrmSubmissionData::TfrmSubmissionData(ScreenContext &context, QWidget *owner)
    : TfrmBase(context, owner)
    , m_prompter(context.prompter)
    , m_wait(this)
{
}

TplButton *TfrmSubmissionData::panelButton(QWidget *parent, const QString &name, const QString &caption, QSize size)
{
    // The button is created with parent, so the parent's widget tree deletes it.
    auto *b = new TplButton(parent);
    b->setObjectName(name);
    b->SetButtonStyle(TplButton::bsRoundRect);
    b->CaptionA().SetCaption(caption);
    b->setFixedSize(size);
    return b;
}

QLineEdit *TfrmSubmissionData::lineEdit(QWidget *parent, const QString &name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // A width of 0 or less leaves the width free; the minimum height of 24 applies either way.
    if (width > 0)
        e->setFixedWidth(width);
    e->setMinimumHeight(24);
    return e;
}

void TfrmSubmissionData::drawTick(QPainter &p, const QRect &rect, bool on)
{
    // The 14-pixel box is centred on the cell. For a cell centred at (50,20) the box spans 43..56
    // by 13..26, and the tick runs from (46,19) down to (49,23) and up to (54,16).
    const QRect box(rect.center().x() - 7, rect.center().y() - 7, 14, 14);
    // The pen, brush and antialiasing are restored afterwards, so the caller's next cell is
    // painted with its own settings.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fromBgr(GrayBgr), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    if (on) {
        p.setPen(QPen(fromBgr(GreenBgr), 2.5));
        p.drawPolyline(QPolygon{{box.left() + 3, box.center().y()}, {box.left() + 6, box.bottom() - 3},
                                {box.right() - 2, box.top() + 3}});
    }
    p.restore();
}

void TfrmSubmissionData::setLogic(SubmissionDataLogic &logic)
{
    m_logic = &logic;
}

void TfrmSubmissionData::setUpFileNameEdit()
{
    // This must run before commonLogicToControls, which dereferences m_fileNameValidator.
    m_fileNameValidator = new FileNameValidator(EditFileName);
    EditFileName->setValidator(m_fileNameValidator);
    EditFileName->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
}

void TfrmSubmissionData::runFlow(const std::function<void()> &flow)
{
    // A box lets pending clicks through: a second flow must not start inside the first.
    if (m_busy)
        return;
    // m_busy goes back to false on every way out, including an exception thrown from
    // logicToControls.
    const QScopedValueRollback busy(m_busy, true);
    // The controls are copied first, so the flow sees what the user has typed but not yet
    // confirmed.
    controlsToLogic();
    {
        const WaitCursor hourglass;
        try {
            flow();
        } catch (const std::exception &e) {
            m_prompter.ShowErrorMessage(errorText(e));
        }
    }
    // This also runs after a caught failure, so the screen shows whatever the logic holds after a
    // partial run.
    logicToControls();
}

void TfrmSubmissionData::controlsToLogic()
{
    m_logic->Directory = EditDirectory->text();
    m_logic->FileName = EditFileName->text();
    m_logic->Densou = rbDensou->isChecked();
    // This is -1 when the combo box has no current item.
    m_logic->JigyousyoIndex = ComboBoxJigyousyo->currentIndex();
}

void TfrmSubmissionData::commonLogicToControls()
{
    EditMonth->setText(EraMonthText(m_logic->KyufuMonth));
    EditSeikyuMonth->setText(EraMonthText(m_logic->SeikyuMonth));
    // The validator learns the program's name before setText puts that name into the edit.
    m_fileNameValidator->SetProgramText(m_logic->FileName);
    EditFileName->setText(m_logic->FileName);
    EditDirectory->setText(m_logic->Directory);
    rbDensou->setChecked(m_logic->Densou);
    // Both buttons are set explicitly, because unchecking one button alone would not check the
    // other.
    rbFD->setChecked(!m_logic->Densou);
}

void TfrmSubmissionData::btnSansyouClick() { run([this] { m_logic->ChooseFolder(); }); }

void TfrmSubmissionData::moveKyufuMonth(int months)
{
    // The step starts from the month shown in the edit, not from the logic's stored month. Text
    // that does not parse yields 0, and nothing is run.
    const int ym = EraMonthTextToYm(EditMonth->text(), 0);
    if (ym == 0)
        return;
    run([this, ym, months] {
        m_logic->KyufuMonth = ym;
        m_logic->MoveKyufuMonth(months);
    });
}

void TfrmSubmissionData::moveSeikyuMonth(int months)
{
    const int ym = EraMonthTextToYm(EditSeikyuMonth->text(), 0);
    if (ym == 0)
        return;
    run([this, ym, months] {
        m_logic->SeikyuMonth = ym;
        m_logic->MoveSeikyuMonth(months);
    });
}

void TfrmSubmissionData::btnNextMonthClick() { moveKyufuMonth(1); }
void TfrmSubmissionData::btnBeforeMonthClick() { moveKyufuMonth(-1); }
void TfrmSubmissionData::btnSeikyuNextMonthClick() { moveSeikyuMonth(1); }
void TfrmSubmissionData::btnSeikyuBeforeMonthClick() { moveSeikyuMonth(-1); }

void TfrmSubmissionData::EditMonthExit()
{
    const QString typed = EditMonth->text();
    // An unparseable month keeps the logic's old value and leaves the text in the edit for
    // correction.
    if (EraMonthTextToYm(typed, 0) == 0) {
        SetInputErrorColor(EditMonth);
        return;
    }
    run([this, typed] { m_logic->SetKyufuMonthText(typed); });
    SetInputExitColor(EditMonth);
}

void TfrmSubmissionData::EditSeikyuMonthExit()
{
    const QString typed = EditSeikyuMonth->text();
    if (EraMonthTextToYm(typed, 0) == 0) {
        SetInputErrorColor(EditSeikyuMonth);
        return;
    }
    run([this, typed] { m_logic->SetSeikyuMonthText(typed); });
    SetInputExitColor(EditSeikyuMonth);
}

bool TfrmSubmissionData::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *w = qobject_cast<QWidget *>(watched)) {
        // Every watched widget gets the enter colour on focus-in. The two month edits get their
        // colour on exit from their own exit handlers, which pick the error or the normal colour,
        // so the generic focus-out colouring excludes them.
        if (event->type() == QEvent::FocusIn)
            SetInputEnterColor(w);
        else if (w == EditMonth && IsControlExit(event))
            EditMonthExit();
        else if (w == EditSeikyuMonth && IsControlExit(event))
            EditSeikyuMonthExit();
        else if (event->type() == QEvent::FocusOut && w != EditMonth && w != EditSeikyuMonth)
            SetInputExitColor(w);
    }
    // The filter never consumes an event; each one still reaches the base class.
    return TfrmBase::eventFilter(watched, event);
}
