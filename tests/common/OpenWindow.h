#pragma once
// The open window of a kind (a dialog, the working window) that a screen made and keeps to itself:
// tests find it among the application's windows.

#include <QApplication>
#include <QWidget>

template <class W> W *OpenWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(w))
            return window;
    return nullptr;
}

// The same, only while it is shown.
template <class W> W *ShownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<W *>(w); window && window->isVisible())
            return window;
    return nullptr;
}
