#include "MorvintApplication.h"

#include "MessageBoxPrompter.h"
#include "MorvintError.h"

#include <QScopedValueRollback>
#include <QThread>

using namespace Qt::StringLiterals;

MorvintApplication::MorvintApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

MorvintApplication::~MorvintApplication() = default;

QString MorvintApplication::stoppedText()
{
    return u"エラーが発生したため、この操作を中止しました。入力中の内容はそのまま残っています。"_s;
}

bool MorvintApplication::notify(QObject *receiver, QEvent *event)
{
    // The exception is caught at the innermost dispatch: the event that raised it is given up,
    // the ones around it go on. It counts as refused, so that a close whose question failed does
    // not close the screen.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        event->ignore();
        reportEscaped(std::current_exception());
    }
    return false;
}

QString MorvintApplication::textOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return u"原因の分からないエラーです。"_s;
    }
}

void MorvintApplication::reportEscaped(const std::exception_ptr &error)
{
    report(textOf(error));
}

void ShowEscapedError(const std::exception_ptr &error)
{
    if (auto *app = qobject_cast<MorvintApplication *>(QCoreApplication::instance()))
        app->reportEscaped(error);
    else
        std::rethrow_exception(error);
}

void MorvintApplication::report(const QString &text)
{
    // A message box belongs to the GUI thread; another thread's failure is shown from there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, text] { report(text); }, Qt::QueuedConnection);
        return;
    }
    const QString message = stoppedText() + u"\n\r"_s + text;
    // While a message is on screen, what fails behind it (a paint that fails every time) is shown
    // once after it, not in a box of its own for every repetition.
    if (m_showing) {
        if (!m_pending.contains(message))
            m_pending << message;
        return;
    }
    m_pending << message;
    showPending();
}

void MorvintApplication::showPending()
{
    QScopedValueRollback showing(m_showing, true);
    MessageBoxPrompter boxes;
    Prompter &prompter = m_prompter ? *m_prompter : static_cast<Prompter &>(boxes);
    while (!m_pending.isEmpty())
        prompter.ShowErrorMessage(m_pending.takeFirst());
}
