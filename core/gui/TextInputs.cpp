#include "TextInputs.h"

#include "ColumnSizes.h"
#include "Cp932.h"
#include "Prompter.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace {

const char *const kColumn = "morvintColumn";
const char *const kField = "morvintField";

// Refuses an input with a character that has no Shift-JIS form, then lets the edit's own validator
// judge what passes. A refused keystroke or paste leaves the text as it was; the message follows
// once the edit has put its text back.
class ShiftJisValidator : public QValidator
{
public:
    ShiftJisValidator(QLineEdit *edit, const QString &field, Prompter &prompter)
        : QValidator(edit)
        , m_edit(edit)
        , m_inner(edit->validator())
        , m_field(field)
        , m_prompter(prompter)
    {
        connect(edit, &QLineEdit::inputRejected, this, [this] {
            if (!m_refused.isEmpty())
                QMetaObject::invokeMethod(this, &ShiftJisValidator::tellRefused, Qt::QueuedConnection);
        });
    }

    State validate(QString &input, int &pos) const override
    {
        bool ok = true;
        QString bad;
        Cp932::encode(input, &ok, &bad);
        if (!ok) {
            m_refused = bad;
            return Invalid;
        }
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString &input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    void tellRefused()
    {
        const QString bad = std::exchange(m_refused, QString());
        // A text the program set itself is kept (the edit refuses only what is typed or pasted);
        // the button that stores it names the field then.
        if (bad.isEmpty() || !m_edit || m_edit->text().contains(bad))
            return;
        m_prompter.ShowErrorMessage(UnstorableTextMessage(m_field, bad));
    }

    QPointer<QLineEdit> m_edit;
    QPointer<const QValidator> m_inner;
    QString m_field;
    Prompter &m_prompter;
    mutable QString m_refused;
};

// Turns full-width digits half-width and refuses every character the kind does not allow; the
// message follows once the edit has put its text back, as for the Shift-JIS refusal.
class NumberCodeValidator : public QValidator
{
public:
    NumberCodeValidator(QLineEdit *edit, const QString &field, NumberCodeKind kind, Prompter &prompter)
        : QValidator(edit)
        , m_edit(edit)
        , m_field(field)
        , m_kind(kind)
        , m_prompter(prompter)
    {
        connect(edit, &QLineEdit::inputRejected, this, [this] {
            if (m_refused)
                QMetaObject::invokeMethod(this, &NumberCodeValidator::tellRefused, Qt::QueuedConnection);
        });
    }

    State validate(QString &input, int &) const override
    {
        const QString narrow = NarrowNumberCode(input, m_kind);
        if (!IsValidNumberCode(narrow, m_kind)) {
            m_refused = true;
            return Invalid;
        }
        input = narrow;
        return Acceptable;
    }

private:
    void tellRefused()
    {
        if (!std::exchange(m_refused, false) || !m_edit)
            return;
        // A text the program set itself is kept; the button that stores it names the field then.
        if (!IsValidNumberCode(m_edit->text(), m_kind))
            return;
        m_prompter.ShowErrorMessage(NumberCodeRefusal(m_field, m_kind));
    }

    QPointer<QLineEdit> m_edit;
    QString m_field;
    NumberCodeKind m_kind;
    Prompter &m_prompter;
    mutable bool m_refused = false;
};

} // namespace

void BindNumberCodeEdit(QLineEdit *edit, const QString &field, NumberCodeKind kind, Prompter &prompter)
{
    edit->setValidator(new NumberCodeValidator(edit, field, kind, prompter));
}

QString UnstorableTextMessage(const QString &field, const QString &text)
{
    bool ok = true;
    QString bad;
    Cp932::encode(text, &ok, &bad);
    if (ok)
        return QString();
    // Half of a character outside the BMP cannot be shown by itself: its code is.
    const QString shown = bad.size() == 1 && bad.at(0).isSurrogate()
                              ? u"U+%1"_s.arg(uint(bad.at(0).unicode()), 4, 16, QChar(u'0')).toUpper()
                              : bad;
    return field + u"に、使えない文字「"_s + shown + u"」があります。\n\rShift-JIS で表せない文字は入力できません。"_s;
}

void GuardTextEdit(QLineEdit *edit, const QString &field, Prompter &prompter)
{
    edit->setProperty(kField, field);
    edit->setValidator(new ShiftJisValidator(edit, field, prompter));
}

void BindColumnEdit(QLineEdit *edit, const QString &field, QStringView table, QStringView column, Prompter &prompter,
                    int screenLimit)
{
    const int size = ColumnSize(table, column);
    edit->setMaxLength(screenLimit > 0 ? std::min(screenLimit, size) : size);
    edit->setProperty(kColumn, QString(table.toString() + u'.' + column.toString()));
    GuardTextEdit(edit, field, prompter);
}

bool CheckTextInputs(QWidget *scope, Prompter &prompter)
{
    QList<QLineEdit *> edits = scope->findChildren<QLineEdit *>();
    if (auto *self = qobject_cast<QLineEdit *>(scope))
        edits.prepend(self);
    return CheckTextInputs(edits, prompter);
}

bool CheckTextInputs(const QList<QLineEdit *> &edits, Prompter &prompter)
{
    for (QLineEdit *e : edits) {
        const QString field = GuardedField(e);
        if (field.isEmpty())
            continue;
        const QString message = UnstorableTextMessage(field, e->text());
        if (message.isEmpty())
            continue;
        e->setFocus();
        prompter.ShowErrorMessage(message);
        return false;
    }
    return true;
}

QString BoundColumn(const QLineEdit *edit)
{
    return edit->property(kColumn).toString();
}

QString GuardedField(const QLineEdit *edit)
{
    return edit->property(kField).toString();
}
