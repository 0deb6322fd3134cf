#pragma once
// Named points in the flows that move database and backup files (first start, restore swap,
// backup replacement). A crash or a kill can fall between any two of them; tests install a hook
// that ends the process at one point, as a real kill would, and then check that the next start
// recovers. A read in several statements names a point between them too (the claim list), where
// a test lets another terminal commit. Without a hook the points cost nothing.

using StepHookFunction = void (*)(const char *step);

void SetStepHook(StepHookFunction hook);
void StepReached(const char *step);
