/*
 * Stores one hook atomically; StepReached passes each step name to it when one is set.
 */
#include "StepHook.h"

#include <atomic>

namespace {
std::atomic<StepHookFunction> g_hook{nullptr};
}

void SetStepHook(StepHookFunction hook)
{
    g_hook.store(hook);
}

void StepReached(const char *step)
{
    if (StepHookFunction hook = g_hook.load())
        hook(step);
}
