#pragma once
#include "Prompter.h"

#include <QList>
#include <QStringList>

// Records every message and answers questions from a script (IDYES when the script runs out of
// answers would hide a missing expectation, so it fails the test instead).
class ScriptedPrompter : public Prompter
{
public:
    struct Entry
    {
        QString kind; // "error", "info", "yesno"
        QString text;
        int flags = 0;
    };

    QList<Entry> log;
    QList<int> answers; // consumed by ShowYesNoMessage, first to last

    void ShowErrorMessage(const QString &text) override { log.append({QStringLiteral("error"), text, 0}); }
    void ShowInfoMessage(const QString &text) override { log.append({QStringLiteral("info"), text, 0}); }
    int ShowYesNoMessage(const QString &text, int flags = 0) override
    {
        log.append({QStringLiteral("yesno"), text, flags});
        if (answers.isEmpty()) {
            unexpectedQuestions << text;
            return IDNO;
        }
        return answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const auto &e : log)
            out << e.text;
        return out;
    }
    QStringList unexpectedQuestions;
};
