#pragma once
// Makes a screen with the program's screen context and its opener. The screens not yet made with
// a context take the context's prompter instead (and reach the main window on their own); this is
// the one place that knows both shapes.

#include "ScreenContext.h"

#include <concepts>

class QWidget;

template <class Screen> Screen *MakeScreen(ScreenContext &context, QWidget *owner)
{
    if constexpr (std::constructible_from<Screen, ScreenContext &, QWidget *>)
        return new Screen(context, owner);
    else
        return new Screen(&context.prompter, owner);
}
