/*
 * Parses a dotted version text into four numbers; AppVersion parses the built-in version text once
 * and hands every caller that same object.
 */
#include "UnitVersion.h"

#include <QStringList>

TVersion ParseVersion(const QString &fileVersion)
{
    TVersion v;
    const QStringList parts = fileVersion.split(QLatin1Char('.'));
    // With fewer than four parts, every number is 0 and Text is empty.
    if (parts.size() < 4)
        return v;
    v.Major = parts[0].toInt();
    v.Minor = parts[1].toInt();
    v.Release = parts[2].toInt();
    v.Build = parts[3].toInt();
    v.Text = fileVersion;
    return v;
}

const TVersion &AppVersion()
{
    static const TVersion v = ParseVersion(QStringLiteral(MORVINT_VERSION_TEXT));
    return v;
}
