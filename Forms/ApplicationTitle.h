#pragma once
#include <QString>

// The application title: the main window's caption and the caption of the program's dialogs.
inline QString ApplicationTitle()
{
    return QStringLiteral("予防支援給付管理");
}
