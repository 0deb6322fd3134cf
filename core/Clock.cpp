/*
 * Gives the program one clock: the one set by SetProgramClock, else a system Clock.
 */
#include "Clock.h"

namespace {
const Clock *programClock = nullptr;
}

const Clock &ProgramClock()
{
    static const Clock systemClock;
    return programClock ? *programClock : systemClock;
}

void SetProgramClock(const Clock *clock)
{
    programClock = clock;
}
