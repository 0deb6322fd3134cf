#pragma once
// What the two submission screens plug into their logic besides the screen context: their working
// window and a prompter that shows its boxes with the normal cursor while the screen is busy.

#include "WaitWindow.h"
#include "Prompter.h"

#include <QPointer>
#include <QValidator>
#include <QWidget>

class QWidget;
#include "FormKeisanMsg.h"

// The screen's working window (TfrmKeisanMsg), owned by the screen, made when first shown and
// reused while it is open.
class KeisanMsgWait : public WaitWindow
{
public:
    explicit KeisanMsgWait(QWidget *owner) : m_owner(owner) {}
    void showWait(const QString &text) override;
    void closeWait() override;

private:
    QPointer<QWidget> m_owner;
    QPointer<TfrmKeisanMsg> m_window;
};

// Passes every box on to Inner; while the hourglass is up, the box shows the normal cursor.
class CursorFreePrompter : public Prompter
{
public:
    explicit CursorFreePrompter(Prompter &inner) : m_inner(inner) {}
    void ShowErrorMessage(const QString &text) override;
    void ShowInfoMessage(const QString &text) override;
    int ShowYesNoMessage(const QString &text, int flags = 0) override;

private:
    Prompter &m_inner;
};

// The hourglass for the life of the object.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The file-name edit takes at most 8 typed characters; a longer name the program proposed
// (SE2009041) is kept whole until the user edits it.
class FileNameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    void SetProgramText(const QString &text) { m_programText = text; }
    State validate(QString &input, int &) const override
    {
        return input.size() <= 8 || input == m_programText ? Acceptable : Invalid;
    }

private:
    QString m_programText;
};
