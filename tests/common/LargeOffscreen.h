#pragma once
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// Headless runs get one virtual screen of 1600 × 1200, large enough for the main window's
// minimum size. Call before the QApplication is made; dir must outlive it.
inline void UseLargeOffscreenScreen(const QTemporaryDir &dir)
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    QFile f(dir.filePath(QStringLiteral("screens.json")));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(R"({"screens":[{"name":"big","x":0,"y":0,"width":1600,"height":1200,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toLocal8Bit());
}
