#pragma once
#include <QString>

// Where the list's bulk runs (複写, 基本転記) say what they are doing: the working window on the
// screen, nothing in tests and benchmarks.
class KyufuKanriProgress
{
public:
    virtual ~KyufuKanriProgress() = default;
    // Shows the window; a run over `steps` rows (0: no progress bar).
    virtual void start(int steps) = 0;
    virtual void message(const QString &text) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

class SilentProgress : public KyufuKanriProgress
{
public:
    void start(int) override {}
    void message(const QString &) override {}
    void step() override {}
    void finish() override {}
};
