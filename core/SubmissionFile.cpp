/*
 * Builds the comma-separated submission files and checks the records before they go in. Each
 * record type is turned into one line of fields by a Format function, which streams Tok values
 * into Fields; Tok holds a pointer to text, not a copy. The Check functions throw
 * SubmissionTextError on characters, number fields or required periods that the file cannot carry.
 * A writer collects data lines in DataLines and then calls finish. finish looks up the
 * establishment code, builds the control line, asks before overwriting, runs an optional callback
 * and writes the control line, data lines and end line through a QSaveFile.
 */
#include "SubmissionFile.h"

#include "Cp932.h"
#include "DatabaseFiles.h"
#include "FbDatabase.h"
#include "Prompter.h"
#include "SubmissionFileTypes.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <optional>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace SubmissionField {

// No escaping is done: a quote or comma inside the text would break the field, which is why
// CheckSubmissionText refuses both.
QString Q(const QString &text)
{
    return u'"' + text + u'"';
}

QString Q(qint64 value)
{
    return u'"' + QString::number(value) + u'"';
}

// Zero or below gives an empty quoted field: 0 gives "" and 5 gives "5".
QString QPlus(qint64 value)
{
    return value > 0 ? Q(value) : u"\"\""_s;
}

// Only zero is blanked; -3 is still written as "-3".
QString Q0(qint64 value)
{
    return value != 0 ? Q(value) : u"\"\""_s;
}

QString N(qint64 value)
{
    return QString::number(value);
}

// The sign stays outside the padding: 7 gives "07", -7 gives "-07", 123 gives "123".
QString D2(qint64 value)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(2, u'0');
    return Q(value < 0 ? u'-' + digits : digits);
}

// Zero or below gives "" because CareManagerNoText returns an empty string for it.
QString CareManagerNo(qint64 value)
{
    return Q(CareManagerNoText(value));
}

// Unquoted; upper-case hexadecimal from the threshold on: (171, 160) gives "AB", and (150, 160)
// gives "150".
QString HexFrom(qint64 value, qint64 threshold)
{
    return value >= threshold ? QString::number(value, 16).toUpper() : QString::number(value);
}

} // namespace SubmissionField

// Pads to eight digits on the left: 1234 gives "00001234". A longer number is not cut, and zero or
// below gives an empty string.
QString CareManagerNoText(qint64 value)
{
    return value > 0 ? QString::number(value).rightJustified(8, u'0') : QString();
}

namespace {
// Only ASCII 0-9 count, and an empty string is false.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}
} // namespace

// Only an all-digit value shorter than eight is padded: "123456" gives "00123456". Anything else
// is returned as stored.
QString InsurerNoField(const QString &stored)
{
    return allDigits(stored) && stored.size() < 8 ? stored.rightJustified(8, u'0') : stored;
}

// Strips exactly two leading zeros from an eight-digit field, so "00123456" gives "123456".
// Because of that, "123", padded to "00000123", comes back as "000123".
QString InsurerNoOfField(const QString &field)
{
    return field.size() == 8 && field.startsWith(u"00"_s) && allDigits(field) ? field.mid(2) : field;
}

namespace {

// Appends text as CP932. ASCII maps to itself in code page 932, so only the runs of other
// characters go through the converter (which names a character it cannot map).
void appendCp932(QByteArray &out, QStringView text)
{
    // Each pass copies one ASCII run and then converts one non-ASCII run. For "AB漢字C", the first
    // pass copies "AB" and encodes "漢字", and the second pass copies "C".
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype j = i;
        while (j < n && text[j].unicode() < 0x80)
            ++j;
        if (j > i) {
            const qsizetype at = out.size();
            // Grows the buffer once for the whole ASCII run and writes the bytes straight into it.
            out.resize(at + (j - i));
            char *dst = out.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *dst++ = char(text[k].unicode());
            i = j;
        }
        while (j < n && text[j].unicode() >= 0x80)
            ++j;
        if (j > i) {
            // A whole non-ASCII run goes to the converter in one call rather than character by
            // character.
            out += Cp932::encode(text.mid(i, j - i).toString());
            i = j;
        }
    }
}

// An empty string counts as ASCII.
bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// One field of a record, appended by Fields without building a string of its own.
struct Tok
{
    enum Kind { Text, Quoted, Empty, QuotedD2, CareManager, QuotedHex } kind;
    // Not owned; set only for Text.
    const QString *text = nullptr;
    qint64 value = 0;
    // Read only for QuotedHex, where it is the first value written in base 16.
    qint64 threshold = 0;
};

Tok Blank() { return {Tok::Empty}; }
Tok Q(const QString &text) { return {Tok::Text, &text}; }
Tok Q(qint64 value) { return {Tok::Quoted, nullptr, value}; }
// Token forms of the SubmissionField helpers: the same blanking rules, but the digits are written
// by Fields.
Tok QPlus(qint64 value) { return value > 0 ? Q(value) : Blank(); }
Tok Q0(qint64 value) { return value != 0 ? Q(value) : Blank(); }
Tok D2(qint64 value) { return {Tok::QuotedD2, nullptr, value}; }
// Blank for zero or below; otherwise Fields pads to eight digits, as CareManagerNoText does.
Tok CareManagerNo(qint64 value) { return value > 0 ? Tok{Tok::CareManager, nullptr, value} : Blank(); }
// No blank case here: a zero is written as "0".
Tok QuotedHexFrom(qint64 value, qint64 threshold) { return {Tok::QuotedHex, nullptr, value, threshold}; }
// 8222 field 19: the service class, two hexadecimal digits from 100 on; empty when <= 0.
Tok serviceClassField(qint64 cls) { return cls > 0 ? Tok{Tok::QuotedHex, nullptr, cls, 100} : Blank(); }
// The care-level code in its two digits ("01" 非該当, "06" 事業対象者, "12" 要支援１); empty when none is
// stored.
Tok KaigodoField(qint64 code) { return code > 0 ? D2(code) : Blank(); }
// Whether a date (yyyymmdd) or month (yyyymm) field carries one: not when it is not known (0) or
// open (99999999, the open end the program stores, or its month 999999).
bool CarriesDate(qint64 value)
{
    // value > 0 also rules out negative values. Dividing by 100 gives the month form of the open
    // end.
    return value > 0 && value != OpenEndDate && value != OpenEndDate / 100;
}
// A date or month: empty where it carries none, never a 0 the intake would read as a date.
Tok DateField(qint64 value)
{
    return CarriesDate(value) ? Q(value) : Blank();
}

// Joins fields with commas.
class Fields
{
public:
    // Reserves eight characters per field as a size hint; a longer line just grows the string. For
    // 27 fields that is 216.
    explicit Fields(int expected) { m_text.reserve(expected * 8); }
    Fields &operator<<(const Tok &t)
    {
        // A comma goes before every field but the first, so the line has neither a leading nor a
        // trailing comma.
        if (!m_first)
            m_text += u',';
        m_first = false;
        switch (t.kind) {
        case Tok::Text: m_text += u'"'; m_text += *t.text; m_text += u'"'; break;
        // Decimal, no padding; negative values keep their sign from to_chars.
        case Tok::Quoted: m_text += u'"'; number(t.value, 10, 0); m_text += u'"'; break;
        case Tok::Empty: m_text += u"\"\""; break;
        case Tok::QuotedD2:
            m_text += u'"';
            if (t.value < 0) {
                m_text += u'-';
                // The magnitude is padded on its own: -5 gives "-05".
                number(-t.value, 10, 2);
            } else {
                number(t.value, 10, 2);
            }
            m_text += u'"';
            break;
        // Padded to eight digits: 1234 gives "00001234".
        case Tok::CareManager: m_text += u'"'; number(t.value, 10, 8); m_text += u'"'; break;
        case Tok::QuotedHex:
            m_text += u'"';
            // The base switches at the threshold: with 160, 171 gives "AB". With 100 for the
            // service class, 105 gives "69" and 99 stays "99".
            number(t.value, t.value >= t.threshold ? 16 : 10, 0);
            m_text += u'"';
            break;
        }
        return *this;
    }
    QString text() const { return m_text; }

private:
    // Digits in upper case, at least width of them (leading zeros).
    void number(qint64 value, int base, int width)
    {
        // Large enough for any qint64 in base 2 with its sign; bases 10 and 16 need far fewer
        // digits.
        char buf[72];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, base);
        const qsizetype len = r.ptr - buf;
        // Zeros are added only when the digits are fewer than width; a width of 0 adds none.
        for (qsizetype i = len; i < width; ++i)
            m_text += u'0';
        for (qsizetype i = 0; i < len; ++i)
            m_text += QChar(QLatin1Char(buf[i] >= 'a' && buf[i] <= 'z' ? char(buf[i] - 32) : buf[i]));
    }

    QString m_text;
    bool m_first = true;
};

} // namespace

// Writes the 27 fields in layout order. Dates and months that carry no date are written empty, and
// amounts of zero or below are empty.
QString FormatKanriRecord(const TKaigoKyufuKanri &r)
{
    using F = KanriField;
    Fields f(27);
    // The padded insurer number is kept in a named local so the pointer in its Tok stays valid
    // while it is streamed.
    const QString hokensyaNo = InsurerNoField(r.text(F::HokensyaNo));
    f << Q(r.text(F::RecordKind)) << Q(r.text(F::KyufuMonth)) << Q(hokensyaNo)
      << Q(r.text(F::SienJigyousyoNo)) << Q(r.num(F::Sakusei)) << Q(r.text(F::SakuseiDate))
      << Q(r.num(F::SyubetuKubun)) << D2(r.num(F::LineNo)) << Q(r.text(F::HihokensyaNo)) << DateField(r.num(F::Birthday))
      << Q(r.num(F::Sex)) << KaigodoField(r.num(F::Kaigodo)) << DateField(r.num(F::GendoStartMonth))
      << DateField(r.num(F::GendoEndMonth))
      << QPlus(r.num(F::Gendogaku)) << Q(r.num(F::KeikakuSakusei)) << Q(r.text(F::ServiceJigyousyoNo))
      << QPlus(r.num(F::SiteiKubun)) << serviceClassField(r.num(F::ServiceClass));
    // Five amount fields, each written empty when zero or below.
    for (const F n : {F::KyufuTani, F::KyufuDays, F::SiteiSyokei, F::KijunSyokei, F::GoukeiTani})
        f << QPlus(r.num(n));
    f << CareManagerNo(r.num(F::TantouNo)) << Q(r.text(F::ItakuJigyousyoNo)) << CareManagerNo(r.num(F::ItakuTantouNo));
    return f.text();
}

// Full adds the range from TokuteiKensu to TokuteiHokenSeikyu. The seikyu writers pass true and
// the jigyou writer passes false. The 18 and 12 are only size hints.
QString FormatSyukeiRecord(const TKaigoSyukei &r, bool Full)
{
    using F = SyukeiField;
    Fields f(Full ? 18 : 12);
    f << Q(r.text(F::RecordKind)) << Q(r.text(F::KyufuMonth)) << Q(r.text(F::JigyousyoNo))
      << Q(r.num(F::HokenKouhi)) << Q(r.num(F::LawNo)) << D2(r.num(F::SeikyuJyouhou));
    // Walks the slots by number, so Kensu through RiyousyaFutan must stay contiguous in
    // SyukeiField. These fields are written even when 0.
    for (int n = int(F::Kensu); n <= int(F::RiyousyaFutan); ++n)
        f << Q(r.numAt(n));
    if (Full)
        for (int n = int(F::TokuteiKensu); n <= int(F::TokuteiHokenSeikyu); ++n)
            f << QPlus(r.numAt(n));
    return f.text();
}

namespace {
// Fields 1-15 shared by "8123" and "8125".
void seikyuHead(Fields &f, const TKaigoKyufuSeikyu &r)
{
    using F = SeikyuField;
    // Here the insurer number goes out as stored, without the eight-digit padding that the kanri
    // record and "8171" records apply.
    f << Q(r.text(F::RecordKind)) << Q(r.text(F::JigyousyoNo)) << Q(r.num(F::SiteiKubun)) << Q(r.text(F::KyufuMonth))
      << Q(r.text(F::HokensyaNo)) << Q(r.num(F::Tanka)) << Q(r.text(F::HihokensyaNo)) << Q(r.text(F::KouhiFutanNo))
      << Q(r.text(F::KouhiJyukyuNo));
    f << DateField(r.num(F::Birthday)) << Q(r.num(F::Sex)) << KaigodoField(r.num(F::Kaigodo))
      << DateField(r.num(F::NinteiStartDate)) << DateField(r.num(F::NinteiEndDate)) << DateField(r.num(F::KeikakuDate));
}
} // namespace

QString FormatSeikyuRecord(const TKaigoKyufuSeikyu &r)
{
    using F = SeikyuField;
    Fields f(20);
    seikyuHead(f, r);
    // The service code, units and amount are written even when 0. The care manager is blank when
    // zero or below.
    f << Q(r.num(F::ServiceCode)) << Q(r.num(F::Tanisu)) << Q(r.num(F::SeikyuGaku)) << CareManagerNo(r.num(F::TantouNo))
      << Q(r.text(F::Tekiyou));
    return f.text();
}

QString FormatSeikyuRecord200904(const TKaigoKyufuSeikyu &r)
{
    using F = SeikyuField;
    Fields f(24);
    seikyuHead(f, r);
    // This layout adds the two-digit line number before the service code.
    f << D2(r.num(F::LineNo)) << Q(r.num(F::ServiceCode));
    // Unlike the older layout, these five amounts are blank when zero or below.
    for (const F n : {F::Tanisu, F::Count, F::ServiceTani, F::GoukeiTani, F::SeikyuGaku})
        f << QPlus(r.num(n));
    f << CareManagerNo(r.num(F::TantouNo)) << Q(r.text(F::Tekiyou));
    return f.text();
}

// The six head fields of "8171" "01", "02" and "10": record kind, line kind, service month,
// establishment, insurer (eight digits), insured number.
template <class Record>
void kihonHead(Fields &f, const Record &r)
{
    using F = typename Record::Field;
    // Record::Field must name these six head fields. The template serves TKaigoKihon, TKaigoMeisai
    // and TKaigoKihonSyukei.
    f << Q(r.text(F::RecordKind)) << Q(r.text(F::LineKind)) << Q(r.text(F::KyufuMonth))
      << Q(r.text(F::JigyousyoNo));
    // Padded and held in a local so that its Tok pointer stays valid.
    const QString hokensyaNo = InsurerNoField(r.text(F::HokensyaNo));
    f << Q(hokensyaNo) << Q(r.text(F::HihokensyaNo));
}

// Every field of "8171" is quoted. The fields the layout marks 設定不要 for 介護予防ケアマネジメント
// are written empty: a 0 there would read as a code 0 or a benefit rate of 0 %.

// "8171" "01": empty are 旧措置入所者特例 (16), 居宅サービス計画作成区分 (19), the benefit rates
// (29-32; the public-expense rate 30 only where public expense applies) and 35-56 but for the
// public-expense units and amount (39, 40), which are written where they apply.
QString FormatKihonRecord(const TKaigoKihon &r)
{
    using F = KihonField;
    // Six head fields plus slots 7 to 56 make 56 fields. The branches are tested in order, so a
    // text slot is always written as text. A slot named in an earlier branch also wins over the
    // blank range after SeikyuGaku.
    Fields f(56);
    kihonHead(f, r);
    for (int n = 7; n <= 56; ++n) {
        if (TKaigoKihon::isTextSlot(n)) {
            f << Q(r.textAt(n));
        } else if (n == int(F::Birthday) || n == int(F::NinteiStartDate) || n == int(F::NinteiEndDate)) {
            // Dates with no date, 0 or the open end, are written empty.
            f << DateField(r.numAt(n));
        } else if (n == int(F::Kaigodo)) {
            f << KaigodoField(r.numAt(n));
        } else if (n == int(F::KyuSochi) || n == int(F::KeikakuSakusei) || n == int(F::HokenKyufuRitu)
                   || n == int(F::Kouhi2KyufuRitu) || n == int(F::Kouhi3KyufuRitu)) {
            // Fields that must be empty whatever is stored.
            f << Blank();
        } else if ((n >= 21 && n <= 28) || n == int(F::Kouhi1KyufuRitu) || n == int(F::Kouhi1Tani)
                   || n == int(F::Kouhi1SeikyuGaku)) {
            f << Q0(r.numAt(n)); // dates and codes of other services; public expense where it applies
        } else if (n > int(F::SeikyuGaku)) {
            // Any slot after SeikyuGaku not caught by an earlier branch comes out empty.
            f << Blank();
        } else {
            // The remaining numeric slots are written even when 0.
            f << Q(r.numAt(n));
        }
    }
    return f.text();
}

// "8171" "02": empty are the second and third public expense's counts and units (12, 13, 16, 17).
QString FormatMeisaiRecord(const TKaigoMeisai &r)
{
    using F = MeisaiField;
    Fields f(18);
    kihonHead(f, r);
    // The service kind is hexadecimal from 160 on: 171 gives "AB" and 150 stays "150".
    f << QuotedHexFrom(r.num(F::ServiceKind), 160);
    for (int n = int(F::ServiceItem); n < int(F::Tekiyou); ++n) {
        // Literal slot numbers, so they follow MeisaiField's numbering; the remark after the loop
        // is the last field.
        const bool unused = n == 12 || n == 13 || n == 16 || n == 17;
        f << (unused ? Blank() : Q(r.numAt(n)));
    }
    f << Q(r.text(F::Tekiyou));
    return f.text();
}

// "8171" "10": empty are 8-13 (days, plan units, short stays), the user charge (17) and 20-38.
QString FormatKihonSyukeiRecord(const TKaigoKihonSyukei &r)
{
    using F = KihonSyukeiField;
    Fields f(38);
    kihonHead(f, r);
    f << QuotedHexFrom(r.num(F::ServiceKind), 160);
    // Every slot after the service kind up to 38 is blank unless it is one of the five named
    // below.
    for (int n = int(F::ServiceKind) + 1; n <= 38; ++n) {
        const bool used = n == int(F::GoukeiTani) || n == int(F::Tanka) || n == int(F::SeikyuGaku)
                          || n == int(F::Kouhi1Tani) || n == int(F::Kouhi1SeikyuGaku);
        f << (used ? Q(r.numAt(n)) : Blank());
    }
    return f.text();
}

// ---- texts the file cannot carry ---------------------------------------------------------------

void CheckSubmissionText(const QString &value, const QString &who, const QString &field)
{
    // Stops at the first character the file cannot carry and names it in bad. A quote or a comma
    // names itself.
    QString bad;
    for (const QChar c : value) {
        if (c == u'"' || c == u',') {
            bad = c;
            break;
        }
        if (c == u'\r' || c == u'\n') {
            bad = u"改行"_s;
            break;
        }
        // Other control characters have no place in a field the federation reads either: a tab
        // splits the field for some readers, the others are invisible in every viewer.
        if (c == u'\t') {
            bad = u"タブ"_s;
            break;
        }
        // Covers C0 controls, DEL and the C1 range.
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) {
            // The code point goes out in four upper-case hex digits: 0x1b gives "U+001B" and 0x85
            // gives "U+0085".
            bad = u"制御文字 U+"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0').toUpper();
            break;
        }
    }
    // The converter runs only when no forbidden character was found. An empty or all-ASCII value
    // passes without it.
    if (bad.isEmpty()) {
        if (isAscii(value))
            return;
        bool ok = true;
        // The converter reports through ok whether the text can be mapped; on failure the
        // character it names goes into bad for the message.
        Cp932::encode(value, &ok, &bad);
        if (ok)
            return;
    }
    // The message is built from who, the field name and the offending character or its label.
    throw SubmissionTextError(who + u"の"_s + field + u"に、提出ファイルに書けない文字「"_s + bad
                              + u"」があります。"_s);
}

// The digit rule itself is in IsValidNumber. Only the message differs for the insured number,
// which mentions the leading H it allows.
void CheckSubmissionNumber(NumberField kind, const QString &value, const QString &who, const QString &field)
{
    if (!IsValidNumber(kind, value))
        throw SubmissionTextError(who + u"の"_s + field + u"「"_s + value
                                  + (kind == NumberField::HihokensyaNo ? u"」に半角数字（先頭の H を除く）"_s
                                                                       : u"」に半角数字"_s)
                                  + u"でない文字があるため、提出ファイルを作成できません。"_s);
}

namespace {
using NumberOf = std::optional<NumberField> (*)(int);

// Walks every slot from 1 to SlotCount but checks only text slots: first the characters, then the
// digits where number names a kind. The first failure throws, so later slots are left unchecked.
template <class Record>
void checkSlots(const Record &r, const QString &who, QString (*name)(int), NumberOf number)
{
    for (int n = 1; n <= Record::SlotCount; ++n) {
        if (!Record::isTextSlot(n))
            continue;
        CheckSubmissionText(r.textAt(n), who, name(n));
        if (const std::optional<NumberField> kind = number(n))
            CheckSubmissionNumber(*kind, r.textAt(n), who, name(n));
    }
}

// The number fields of each record.
std::optional<NumberField> kanriNumber(int n)
{
    // The int is cast to the record's field enum; a slot that matches no case gets the character
    // check only.
    switch (KanriField(n)) {
    case KanriField::HokensyaNo: return NumberField::HokensyaNo;
    case KanriField::SienJigyousyoNo:
    case KanriField::ServiceJigyousyoNo:
    case KanriField::ItakuJigyousyoNo: return NumberField::JigyousyoNo;
    case KanriField::HihokensyaNo: return NumberField::HihokensyaNo;
    default: return std::nullopt;
    }
}

std::optional<NumberField> seikyuNumber(int n)
{
    switch (SeikyuField(n)) {
    case SeikyuField::JigyousyoNo: return NumberField::JigyousyoNo;
    case SeikyuField::HokensyaNo: return NumberField::HokensyaNo;
    case SeikyuField::HihokensyaNo: return NumberField::HihokensyaNo;
    case SeikyuField::KouhiFutanNo: return NumberField::KouhiFutanNo;
    case SeikyuField::KouhiJyukyuNo: return NumberField::KouhiJyukyuNo;
    default: return std::nullopt;
    }
}

// The head of "01", "02" and "10" and the public-expense numbers of "01".
std::optional<NumberField> kihonNumber(int n)
{
    switch (KihonField(n)) {
    case KihonField::JigyousyoNo: return NumberField::JigyousyoNo;
    case KihonField::HokensyaNo: return NumberField::HokensyaNo;
    case KihonField::HihokensyaNo: return NumberField::HihokensyaNo;
    case KihonField::KouhiFutanNo: return NumberField::KouhiFutanNo;
    case KihonField::KouhiJyukyuNo: return NumberField::KouhiJyukyuNo;
    default: return std::nullopt;
    }
}

// Applies KihonField numbering to "02" and "10" records. This relies on their head slots being
// numbered as in "01"; slots after the insured number get no digit check.
std::optional<NumberField> kihonHeadNumber(int n)
{
    return n <= int(KihonField::HihokensyaNo) ? kihonNumber(n) : std::nullopt;
}

std::optional<NumberField> syukeiNumber(int n)
{
    return SyukeiField(n) == SyukeiField::JigyousyoNo ? std::optional(NumberField::JigyousyoNo) : std::nullopt;
}

// The names of the text fields in the messages; a field without a name of its own is numbered.
QString kanriName(int n)
{
    switch (KanriField(n)) {
    case KanriField::HokensyaNo: return u"保険者番号"_s;
    case KanriField::SienJigyousyoNo: return u"居宅支援事業所番号"_s;
    case KanriField::HihokensyaNo: return u"被保険者番号"_s;
    case KanriField::ServiceJigyousyoNo: return u"サービス事業所番号"_s;
    case KanriField::ItakuJigyousyoNo: return u"委託先事業所番号"_s;
    // A slot with no name is labelled by its number: slot 23 gives "項目23".
    default: return u"項目"_s + QString::number(n);
    }
}

QString seikyuName(int n)
{
    switch (SeikyuField(n)) {
    case SeikyuField::JigyousyoNo: return u"事業所番号"_s;
    case SeikyuField::HokensyaNo: return u"保険者番号"_s;
    case SeikyuField::HihokensyaNo: return u"被保険者番号"_s;
    case SeikyuField::KouhiFutanNo: return u"公費負担者番号"_s;
    case SeikyuField::KouhiJyukyuNo: return u"公費受給者番号"_s;
    case SeikyuField::Tekiyou: return u"摘要"_s;
    default: return u"項目"_s + QString::number(n);
    }
}

// The text fields of "01", "02" and "10": their shared head and the remark of "02".
QString kihonName(int n)
{
    // MeisaiField numbering is used for all three record kinds, so their shared head must line up
    // with it.
    switch (MeisaiField(n)) {
    case MeisaiField::JigyousyoNo: return u"事業所番号"_s;
    case MeisaiField::HokensyaNo: return u"保険者番号"_s;
    case MeisaiField::HihokensyaNo: return u"被保険者番号"_s;
    case MeisaiField::Tekiyou: return u"摘要"_s;
    default: return u"項目"_s + QString::number(n);
    }
}

// "01": the head and the public-expense numbers.
QString kihonBaseName(int n)
{
    // Adds the names of the public-expense numbers, which only "01" carries.
    switch (KihonField(n)) {
    case KihonField::KouhiFutanNo: return u"公費負担者番号"_s;
    case KihonField::KouhiJyukyuNo: return u"公費受給者番号"_s;
    default: return kihonName(n);
    }
}

QString syukeiName(int n)
{
    return SyukeiField(n) == SyukeiField::JigyousyoNo ? u"事業所番号"_s : u"項目"_s + QString::number(n);
}
} // namespace

// Each overload pairs the record with its name table and its table of number fields.
void CheckRecordTexts(const TKaigoKyufuKanri &r, const QString &who) { checkSlots(r, who, kanriName, kanriNumber); }
void CheckRecordTexts(const TKaigoKyufuSeikyu &r, const QString &who) { checkSlots(r, who, seikyuName, seikyuNumber); }
void CheckRecordTexts(const TKaigoKihon &r, const QString &who) { checkSlots(r, who, kihonBaseName, kihonNumber); }
// "02" and "10" check digits only in their head.
void CheckRecordTexts(const TKaigoMeisai &r, const QString &who) { checkSlots(r, who, kihonName, kihonHeadNumber); }
void CheckRecordTexts(const TKaigoKihonSyukei &r, const QString &who)
{
    checkSlots(r, who, kihonName, kihonHeadNumber);
}
void CheckRecordTexts(const TKaigoSyukei &r, const QString &who) { checkSlots(r, who, syukeiName, syukeiNumber); }

// ---- dates the records require ------------------------------------------------------------------

namespace {
// The federation's intake takes no record without the period's start, nor, but for a 事業対象者,
// without its end; 非該当 has no period.
void checkPeriod(int kaigodo, const QString &month, qint64 start, qint64 end, const QString &who,
                 const QString &period, const QString &remedy)
{
    // 非該当 needs neither end. A missing start is reported before a missing end.
    if (kaigodo == KaigodoHigaitou)
        return;
    QString missing;
    if (!CarriesDate(start))
        missing = u"（開始）"_s;
    else if (kaigodo != KaigodoJigyouTaisyou && !CarriesDate(end))
        missing = u"（終了）"_s;
    if (missing.isEmpty())
        return;
    bool isMonth = false;
    // The month text yyyymm becomes yyyymm01, the first day of the month, for the era text. A text
    // that does not parse as a number, or 0, leaves out the month part.
    const int ym = month.toInt(&isMonth);
    const QString of = isMonth && ym > 0 ? DateToEraParts(ym * 100 + 1).monthText() + u"分の"_s : QString();
    // The remedy follows on a new line after the message.
    throw SubmissionTextError(who + u"の"_s + of + period + missing + u"がないため、提出ファイルを作成できません。\n\r"_s
                              + remedy);
}

QString limitRemedy()
{
    return u"給付管理票で限度額適用期間を入力してください。"_s;
}

QString certificationRemedy()
{
    return u"利用者の介護保険情報に有効期間を入力し、給付管理票を登録しなおしてください。"_s;
}
} // namespace

void CheckRecordDates(const TKaigoKyufuKanri &r, const QString &who)
{
    using F = KanriField;
    // The kanri record is checked on its limit-amount period, which is stored as months.
    checkPeriod(r.num(F::Kaigodo), r.text(F::KyufuMonth), r.num(F::GendoStartMonth), r.num(F::GendoEndMonth), who,
                u"限度額適用期間"_s, limitRemedy());
}

void CheckRecordDates(const TKaigoKyufuSeikyu &r, const QString &who)
{
    using F = SeikyuField;
    // The claim record is checked on its certification dates.
    checkPeriod(r.num(F::Kaigodo), r.text(F::KyufuMonth), r.num(F::NinteiStartDate), r.num(F::NinteiEndDate), who,
                u"認定有効期間"_s, certificationRemedy());
}

void CheckRecordDates(const TKaigoKihon &r, const QString &who)
{
    using F = KihonField;
    checkPeriod(r.num(F::Kaigodo), r.text(F::KyufuMonth), r.num(F::NinteiStartDate), r.num(F::NinteiEndDate), who,
                u"認定有効期間"_s, certificationRemedy());
}

// ---- control record and the writers --------------------------------------------------------

namespace {
// The claiming establishment's code for column 7; empty when the id has no establishment.
QString controlJigyousyoCode(TQuery &JigyousyoQuery, int JigyousyoId)
{
    // Closed first so that the new parameter takes effect on reopening. Only the first row is
    // read, and the query is left closed afterwards.
    JigyousyoQuery.close();
    JigyousyoQuery.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(JigyousyoId);
    JigyousyoQuery.open();
    QString code;
    if (!JigyousyoQuery.eof())
        code = JigyousyoQuery.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
    JigyousyoQuery.close();
    // An empty code, when no row exists, passes the character check; whether it passes the digit
    // check is up to IsValidNumber.
    CheckSubmissionText(code, u"請求事業所"_s, u"事業所番号"_s);
    CheckSubmissionNumber(NumberField::JigyousyoNo, code, u"請求事業所"_s, u"事業所番号"_s);
    return code;
}

QString controlLine(const QString &code, const QString &FileType, int RecordCount, int Media, int SeikyuMonth)
{
    // Unquoted, unlike the data fields: "1,1,0,count,file type,0,0,code,0,media code,month,0".
    return u"1,1,0,"_s + QString::number(RecordCount) + u',' + FileType + u",0,0,"_s + code + u",0,"_s
           + QString::number(MediaCode(Media, SeikyuMonth)) + u',' + QString::number(SeikyuMonth) + u",0"_s;
}
} // namespace

QString BuildControlRecord(TQuery &JigyousyoQuery, const QString &FileType, int JigyousyoId, int RecordCount,
                           int Media, int SeikyuMonth)
{
    // This does not reject an empty code the way finish does.
    return controlLine(controlJigyousyoCode(JigyousyoQuery, JigyousyoId), FileType, RecordCount, Media, SeikyuMonth);
}

namespace {

// Collects the data lines as CP932 bytes, numbering them from 2.
class DataLines
{
public:
    // Each line is "2,sequence,fields" followed by CRLF. The sequence starts at 2 because the
    // control line is 1.
    void add(const QString &fields)
    {
        m_bytes += "2,";
        m_bytes += QByteArray::number(m_counter);
        m_bytes += ',';
        appendCp932(m_bytes, fields);
        m_bytes += "\r\n";
        ++m_counter;
    }
    // With three data lines numbered 2 to 4, count() is 3 and counter() is 5, which the end line
    // uses.
    int count() const { return m_counter - 2; }
    int counter() const { return m_counter; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_counter = 2;
};

bool mayWrite(const QString &FileName, int SeikyuMonth, int Media, Prompter &prompter)
{
    // A work copy is written without asking.
    if (Media == MediaWorkCopy)
        return true;
    try {
        // Asks only when the file exists, with No as the default button.
        if (QFileInfo::exists(FileName)
            && prompter.ShowYesNoMessage(OverwriteQuestion(SeikyuMonth, FileName), Prompter::MB_DEFBUTTON2)
                   == Prompter::IDNO)
            return false;
    } catch (...) {
        // A failure while testing for the file or asking counts as "Yes".
    }
    return true;
}

WriteResult finish(const QString &FileName, TQuery &JigyousyoQuery, const QString &FileType, int JigyousyoId,
                   int SeikyuMonth, int Media, const DataLines &lines, Prompter &prompter,
                   const std::function<void()> &beforeWrite = {})
{
    // With no data lines, nothing is looked up, asked or written.
    if (lines.count() == 0)
        return WriteResult::NothingToWrite;
    // May throw for a code the file cannot carry, before the user is asked anything.
    const QString code = controlJigyousyoCode(JigyousyoQuery, JigyousyoId);
    // The federation cannot read a file whose control record names no establishment. A work copy
    // only feeds the printed forms, which print what they can.
    if (code.isEmpty() && Media != MediaWorkCopy)
        throw SubmissionTextError(QString::fromUtf16(NoControlJigyousyoText));
    // Built before the prompt, so every error that can be raised here comes before the question.
    const QString control = controlLine(code, FileType, lines.count(), Media, SeikyuMonth);
    if (!mayWrite(FileName, SeikyuMonth, Media, prompter))
        return WriteResult::Declined;
    // Runs only after the write is confirmed. It is skipped for NothingToWrite, Declined or an
    // error thrown above.
    if (beforeWrite)
        beforeWrite();
    const QByteArray head = Cp932::encode(control) + "\r\n";
    const QByteArray tail = "3," + QByteArray::number(lines.counter()) + "\r\n";
    WriteSubmissionLines(FileName, {head, lines.bytes(), tail});
    return WriteResult::Written;
}

} // namespace

QString OverwriteQuestion(int SeikyuMonth, const QString &FileName)
{
    // The claim month yyyymm is turned into its first day for the era parts.
    const TEraDateParts era = DateToEraParts(SeikyuMonth * 100 + 1);
    return u"請求年月："_s + era.Name + era.Year + u"年"_s + era.Month + u"月"_s + u"\n\r"_s + u"ﾌｧｲﾙ名："_s + FileName
           + u"\n\r"_s + u"既に同名のﾌｧｲﾙが存在しています。"_s + u"\n\r"_s + u"このまま上書きを行いますか？"_s;
}

void WriteSubmissionLines(const QString &FileName, std::initializer_list<QByteArrayView> parts)
{
    const QFileInfo info(FileName);
    const QString folder = info.absolutePath();
    // create_directory makes only the last folder level; a missing parent fails and is reported.
    if (!QDir(folder).exists()) {
        std::error_code ec;
        // The folder name is encoded as a local 8-bit path for std::filesystem.
        std::filesystem::create_directory(std::filesystem::path(QFile::encodeName(folder).toStdString()), ec);
        if (ec)
            throw SubmissionError(u"フォルダを作成できません。\n\r"_s + QDir::toNativeSeparators(folder) + u"\n\r"_s
                                  + FileWriteErrorText(folder, QString::fromLocal8Bit(ec.message())));
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(FileName);
    bool ok = file.open(QIODevice::WriteOnly);
    qint64 size = 0;
    for (QByteArrayView part : parts) {
        // After the first short write no further part is written. size still adds up every part,
        // for the error text.
        ok = ok && file.write(part.data(), part.size()) == part.size();
        size += part.size();
    }
    // CommitSaveFile gives an empty string on success and the failure text otherwise.
    const QString reason = ok ? CommitSaveFile(file) : file.errorString();
    if (!ok || !reason.isEmpty())
        throw SubmissionError(u"ファイルを書き込めません。\n\r"_s + QDir::toNativeSeparators(FileName) + u"\n\r"_s
                              + FileWriteErrorText(FileName, reason, size));
}

void RemoveWorkCopy(const QString &FileName)
{
    // An empty name and a file that does not exist are both accepted silently.
    if (FileName.isEmpty())
        return;
    QFile f(FileName);
    if (f.exists() && !f.remove())
        throw SubmissionError(u"前回の作業ファイルを削除できません。\n\r"_s + QDir::toNativeSeparators(FileName)
                              + u"\n\r"_s + f.errorString());
}

WriteResult WriteKanriFile(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                           const TKyufuKanri &Kanri, Prompter &prompter)
{
    DataLines lines;
    // One data line per item, in item order.
    for (int i = 0; i < Kanri.Items.count(); ++i)
        lines.add(FormatKanriRecord(Kanri.Items.item(i)->Data));
    return finish(FileName, JigyousyoQuery, KanriFile.code(), Kanri.JigyousyoId, SeikyuMonth, Media, lines, prompter);
}

namespace {
WriteResult writeSeikyu(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                        const TKyufuSeikyu &Seikyu, const TSeikyuSyukei &Syukei, Prompter &prompter,
                        QString (*format)(const TKaigoKyufuSeikyu &), const std::function<void()> &beforeWrite)
{
    // The summary records in full form come first, then the detail lines in the chosen layout.
    DataLines lines;
    for (int i = 0; i < Syukei.Items.count(); ++i)
        lines.add(FormatSyukeiRecord(Syukei.Items.item(i)->Data, true));
    for (int i = 0; i < Seikyu.Items.count(); ++i)
        lines.add(format(Seikyu.Items.item(i)->Data));
    return finish(FileName, JigyousyoQuery, KyufuSeikyuFile.code(), Seikyu.JigyousyoId, SeikyuMonth, Media, lines,
                  prompter, beforeWrite);
}
} // namespace

WriteResult WriteSeikyuFile(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                            const TKyufuSeikyu &Seikyu, const TSeikyuSyukei &Syukei, Prompter &prompter,
                            const std::function<void()> &BeforeWrite)
{
    // Uses the older detail layout.
    return writeSeikyu(FileName, JigyousyoQuery, SeikyuMonth, Media, Seikyu, Syukei, prompter, FormatSeikyuRecord,
                       BeforeWrite);
}

WriteResult WriteSeikyuFile200904(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                                  const TKyufuSeikyu &Seikyu, const TSeikyuSyukei &Syukei, Prompter &prompter,
                                  const std::function<void()> &BeforeWrite)
{
    // Uses the layout with line numbers and blank amounts.
    return writeSeikyu(FileName, JigyousyoQuery, SeikyuMonth, Media, Seikyu, Syukei, prompter,
                       FormatSeikyuRecord200904, BeforeWrite);
}

WriteResult WriteJigyouSeikyuFile(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                                  const TSeikyuItem &Item, const TSeikyuSyukei &Syukei, Prompter &prompter,
                                  const std::function<void()> &BeforeWrite)
{
    DataLines lines;
    // Without summary items no line is added at all, and finish returns NothingToWrite.
    if (Syukei.Items.count() > 0) {
        for (int i = 0; i < Syukei.Items.count(); ++i)
            lines.add(FormatSyukeiRecord(Syukei.Items.item(i)->Data, false));
        for (int i = 0; i < Item.Items.count(); ++i) {
            const TSeikyuKihonItem *k = Item.Items.item(i);
            // An item without detail lines is left out entirely, its "01" and "10" included.
            if (k->MeisaiCount() == 0)
                continue;
            // Each item writes its "01", then its "02" lines, then its "10".
            lines.add(FormatKihonRecord(k->Kihon));
            for (int j = 0; j < k->MeisaiCount(); ++j)
                lines.add(FormatMeisaiRecord(k->Meisai(j)->Data));
            lines.add(FormatKihonSyukeiRecord(k->KihonSyukei));
        }
    }
    // The id is read from the query's current row before finish closes and reopens the query with
    // it; it is 0 when the query is inactive or at its end.
    const int jigyousyoId = JigyousyoQuery.active() && !JigyousyoQuery.eof()
                                ? JigyousyoQuery.fieldByName(u"JIGYOUSYO_ID"_s).asInteger()
                                : 0;
    return finish(FileName, JigyousyoQuery, JigyouSeikyuFile.code(), jigyousyoId, SeikyuMonth, Media, lines, prompter,
                  BeforeWrite);
}
