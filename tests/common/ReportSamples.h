#pragma once
// Sample printouts for people to look at: PDFs written by the report tests into
// <build>/tests/report-samples/, each turned into PNG pages (name-1.png, …) when pdftoppm exists.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

inline QString ReportSampleDir()
{
    QDir dir(QCoreApplication::applicationDirPath());
    while (dir.dirName() != QStringLiteral("tests") && dir.cdUp()) {
    }
    const QString path = dir.filePath(QStringLiteral("report-samples"));
    QDir().mkpath(path);
    return path;
}

// False when pdftoppm is missing (the PDF stays); throws nothing, and a failed conversion is
// reported by the caller's QVERIFY.
inline bool HavePdfToPng()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

inline bool PdfToPng(const QString &pdf, int dpi = 100)
{
    QProcess proc;
    proc.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
               {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), pdf, pdf.chopped(4)});
    return proc.waitForFinished(60000) && proc.exitCode() == 0 && QFile::exists(pdf.chopped(4) + QStringLiteral("-1.png"));
}
