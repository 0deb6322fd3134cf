#pragma once
#include <QString>

struct TVersion
{
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    QString Text;
};

// Splits a FileVersion text "a.b.c.d"; parts that are missing or no number read as 0.
TVersion ParseVersion(const QString &fileVersion);

// The program's version, as built.
const TVersion &AppVersion();
