#pragma once
// The text of a plain ini file read and changed the way Windows' profile calls do it, so that a
// file written there (the legacy tessaroon.ini) means the same here:
// - section and key names match without regard to case ("[database]" is "[DATABASE]");
// - a line whose first non-blank character is ";" is a comment; a ";" inside a value is part of
//   the value;
// - a value loses the blanks around it, then one pair of matching double or single quotes that
//   encloses it;
// - the first matching section and, in it, the first matching key count.
#include <QString>

#include <optional>

namespace IniText {

// The value of the key, or nothing when the section or the key is missing.
std::optional<QString> value(const QString &content, const QString &section, const QString &key);

// Whether the text reads as an ini file: it holds a section, or nothing but blank lines and
// comments. Text whose lines stand outside every section (damaged, or not an ini file) gives no
// value at all, however much it holds.
bool readsAsIni(const QString &content);

// The content with the key set to the value: an existing key's line is replaced in place, a new
// key goes after the last entry of its section, a new section goes at the end. Every other line
// stays as it was. `newline` ends the lines that are added.
QString withValue(const QString &content, const QString &section, const QString &key, const QString &value,
                  const QString &newline = QStringLiteral("\n"));

} // namespace IniText
