#pragma once
#include "Prompter.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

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

// The scripted prompter with something done while a question is open: another terminal's change
// made while the clerk reads it. atQuestion runs once, at the next question; whileAsked at each,
// with the question's text.
class HoldingPrompter : public ScriptedPrompter
{
public:
    std::function<void()> atQuestion;
    std::function<void(const QString &)> whileAsked;
    int ShowYesNoMessage(const QString &text, int flags = 0) override
    {
        if (atQuestion)
            std::exchange(atQuestion, nullptr)();
        if (whileAsked)
            whileAsked(text);
        return ScriptedPrompter::ShowYesNoMessage(text, flags);
    }
};
