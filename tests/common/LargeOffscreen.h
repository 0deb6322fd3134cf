#pragma once
#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

// Headless runs get one virtual screen of 1600 × 1200 (or the size given), large enough for the
// main window's minimum size. Call before the QApplication is made; dir must outlive it.
inline void UseLargeOffscreenScreen(const QTemporaryDir &dir, QSize size = QSize(1600, 1200))
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    QFile f(dir.filePath(QStringLiteral("screens.json")));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QByteArrayLiteral(R"({"screens":[{"name":"big","x":0,"y":0,"width":)") + QByteArray::number(size.width())
            + QByteArrayLiteral(R"(,"height":)") + QByteArray::number(size.height())
            + QByteArrayLiteral(R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"));
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toLocal8Bit());
}
