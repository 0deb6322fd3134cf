#pragma once
#include "MorvintError.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Shift-JIS as Windows writes it (code page 932). A character without a CP932 form is an
// error that names it; nothing is ever replaced by '?'.
namespace Cp932 {

// The message names the character: "「𠮷」は Shift-JIS で表せない文字です。"
class EncodeError : public MorvintError
{
public:
    EncodeError(QString character, qsizetype position);
    QString character;   // the offending character, as text
    qsizetype position;  // index in the source text
};

// Encodes text; throws EncodeError on the first character without a CP932 form. The JIS forms of
// seven characters that text copied from web pages and mail often carries (〜 U+301C, − U+2212,
// ‖ U+2016, ¢ U+00A2, £ U+00A3, ¬ U+00AC, — U+2014) are written as the Windows forms' bytes
// (～ 0x8160, － 0x817C, ∥ 0x8161, ￠ 0x8191, ￡ 0x8192, ￢ 0x81CA, ― 0x815C), as Windows' own
// conversion does; they read back as the Windows forms.
QByteArray encode(const QString &text);
// Like encode, but reports failure through ok/bad instead of throwing.
QByteArray encode(const QString &text, bool *ok, QString *badCharacter);
// The text as it reads back after encode: the seven JIS forms above turned into their Windows forms.
QString windowsForms(QString text);
// Decodes CP932 bytes; a malformed byte becomes U+FFFD.
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);

// The form the database's SJIS_0208 character set accepts: the IBM extension characters
// (lead bytes 0xFA-0xFC) are sent as their NEC-selected equivalents (0xED-0xEE), which decode
// to the same characters. Throws EncodeError like encode.
QByteArray encodeForDatabase(const QString &text);

// True when the byte is the lead byte of a double-byte CP932 character.
inline bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

} // namespace Cp932
