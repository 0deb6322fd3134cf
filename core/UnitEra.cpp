/*
 * Converts between yyyymmdd integers, QDate and era texts, and reads dates typed on screens.
 * Reading runs text through tokenize into numbers, era marks and separators, then ReadDateText
 * checks their order and builds a QDate. Writing runs a yyyymmdd through GetEraDate, which picks
 * the latest era whose start is not after the date, then DateToEraParts and dateText or monthText.
 * All of it relies on EraTable being in start-date order, with eraCount ending it at the first
 * empty letter. hasEraText keeps the writers from showing dates before the first era, or an era
 * year that twoDigits would cut.
 */
#include "UnitEra.h"

#include "Clock.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace {

// Rows before the first empty Letter; with the table as shown that is 5, so the spare sixth row is
// never searched.
int eraCount()
{
    int n = 0;
    while (n < int(EraTable.size()) && !EraTable[std::size_t(n)].Letter.isEmpty())
        ++n;
    return n;
}

// "%.2d" cut to its first two characters, as the era parts have always been built.
QString twoDigits(int value)
{
    // 5 gives "05", but 123 gives "12", which is why hasEraText limits era years to 99.
    return QString::asprintf("%.2d", value).left(2);
}

// ---- The date reader ----------------------------------------------------------------------------

enum class Tok { Number, Era, Slash, Nen, Tsuki, Hi };

struct Token
{
    Tok kind;
    int value = 0;  // number value, or the EraTable row
    int digits = 0; // digits of a number; 0 for 元
};

// Both ASCII and full-width digits count; -1 for anything else ends tokenize's number run.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'０' && u <= u'９')
        return u - u'０';
    return -1;
}

// Full-width and lower-case letters are folded to ASCII upper case before comparing, so 'ｈ' finds
// 'H', row 3 (平成).
int eraOfLetter(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'ａ' && u <= u'ｚ')
        u = char16_t(u - u'ａ' + u'a');
    else if (u >= u'Ａ' && u <= u'Ｚ')
        u = char16_t(u - u'Ａ' + u'A');
    if (u >= u'a' && u <= u'z')
        u = char16_t(u - u'a' + u'A');
    for (int i = 0, n = eraCount(); i < n; ++i)
        if (EraTable[std::size_t(i)].Letter == QStringView(&u, 1))
            return i;
    return -1;
}

// Blanks are skipped. The whole text is refused when a number runs past four digits or when a
// character is neither a digit, a separator, a letter nor the start of an era name.
std::optional<QList<Token>> tokenize(QStringView text)
{
    QList<Token> tokens;
    const int eras = eraCount();
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (digitValue(c) >= 0) {
            int value = 0, digits = 0;
            while (i < text.size() && digitValue(text[i]) >= 0) {
                // A run of five digits refuses the text, so an unseparated "20150501" is no date.
                if (++digits > 4)
                    return std::nullopt;
                value = value * 10 + digitValue(text[i]);
                ++i;
            }
            tokens.append({Tok::Number, value, digits});
            continue;
        }
        bool matched = true;
        switch (c.unicode()) {
        case u'/':
        case u'／': tokens.append({Tok::Slash}); break;
        case u'年': tokens.append({Tok::Nen}); break;
        case u'月': tokens.append({Tok::Tsuki}); break;
        case u'日': tokens.append({Tok::Hi}); break;
        // 元 becomes the number 1 with 0 digits, which is how ReadDateText tells it from a typed
        // "1".
        case u'元': tokens.append({Tok::Number, 1, 0}); break;
        default: matched = false;
        }
        if (matched) {
            ++i;
            continue;
        }
        // Single letters are tried before names; when several names match, the last matching row
        // is kept.
        if (const int era = eraOfLetter(c); era >= 0) {
            tokens.append({Tok::Era, era});
            ++i;
            continue;
        }
        int era = -1;
        for (int e = 0; e < eras; ++e)
            if (text.mid(i).startsWith(EraTable[std::size_t(e)].Name))
                era = e;
        if (era < 0)
            return std::nullopt;
        tokens.append({Tok::Era, era});
        // Skips the whole era name, two characters for each name in the table.
        i += EraTable[std::size_t(era)].Name.size();
    }
    return tokens;
}

bool isNumber(const Token &t, int minDigits, int maxDigits)
{
    return t.kind == Tok::Number && t.digits >= minDigits && t.digits <= maxDigits;
}

} // namespace

// ---- Era table and parts ------------------------------------------------------------------------

void GetEraDate(int date, int &eraIndex, int &eraYmd)
{
    // Scans from the latest era down; 20150401 stops at 平成 (19890108) and gives 20150401 -
    // 19890000 + 10000 = 270401, era year 27.
    eraIndex = 0;
    eraYmd = 0;
    for (int row = eraCount() - 1; row >= 0; --row) {
        const int start = EraTable[std::size_t(row)].StartDate;
        if (start <= date) {
            eraIndex = row;
            // Subtracting the start year's yyyy0000 leaves the years since it; adding 10000 makes
            // the first year 1, so 19890108 gives 10108.
            eraYmd = date - (start / 10000) * 10000 + 10000;
            return;
        }
    }
}

QString TEraDateParts::dateText() const
{
    return Name + Year + u'年' + Month + u'月' + Day + u'日';
}

QString TEraDateParts::monthText() const
{
    return Name + Year + u'年' + Month + u'月';
}

TEraDateParts DateToEraParts(int date)
{
    int eraIndex = 0, eraYmd = 0;
    GetEraDate(date, eraIndex, eraYmd);
    const TEraEntry &era = EraTable[std::size_t(eraIndex)];
    TEraDateParts parts;
    parts.Letter = era.Letter.toString();
    parts.Name = era.Name.toString();
    // From 270401: Year "27", Month "04", Day "01".
    parts.Year = twoDigits(eraYmd / 10000);
    parts.Month = twoDigits((eraYmd / 100) % 100);
    parts.Day = twoDigits(eraYmd % 100);
    return parts;
}

// ---- Ages ---------------------------------------------------------------------------------------

namespace {
// Year difference, one less when the birthday has not come yet that year. Birth 19600515 on
// 20150514 gives 55 - 1 = 54. A future birth date gives 0.
int ageOn(int birthYmd, int onYmd)
{
    int age = onYmd / 10000 - birthYmd / 10000;
    const int onMonth = (onYmd / 100) % 100, birthMonth = (birthYmd / 100) % 100;
    if (onMonth < birthMonth || (onMonth == birthMonth && onYmd % 100 < birthYmd % 100))
        --age;
    if (birthYmd <= 0 || age <= 0)
        return 0;
    return age;
}
} // namespace

int CalcAgeYmd(int birthYmd, int onYmd, const Clock &clock)
{
    // Only an onYmd of exactly 0 asks the clock for today.
    return ageOn(birthYmd, onYmd == 0 ? YmdOfDate(clock.today()) : onYmd);
}

int CalcAge(const QDate &birthDate, const QDate &onDate)
{
    // Both days are given: an invalid one is no "today".
    return ageOn(YmdOfDate(birthDate), YmdOfDate(onDate));
}

// ---- Date texts ---------------------------------------------------------------------------------

std::optional<QDate> ReadDateText(const QString &text)
{
    const auto tokens = tokenize(text);
    if (!tokens || tokens->isEmpty())
        return std::nullopt;
    const QList<Token> &t = *tokens;
    qsizetype i = 0;
    int era = -1;
    // A leading era mark is optional; without one the year must be Gregorian.
    if (t[0].kind == Tok::Era) {
        era = t[0].value;
        i = 1;
    }
    // year, separator, month [, separator, day [, 日]]
    const qsizetype n = t.size() - i;
    // At least a year, a separator and a month must follow the era mark.
    if (n < 3)
        return std::nullopt;
    const Token &year = t[i], &sep1 = t[i + 1], &month = t[i + 2];
    // An era year is one or two digits or 元; a Gregorian year is exactly four digits.
    if (era >= 0 ? !(isNumber(year, 1, 2) || (year.kind == Tok::Number && year.digits == 0))
                 : !isNumber(year, 4, 4))
        return std::nullopt;
    if (sep1.kind != Tok::Slash && sep1.kind != Tok::Nen)
        return std::nullopt;
    if (!isNumber(month, 1, 2))
        return std::nullopt;
    if (era < 0 && year.digits == 0) // 元 only after an era
        return std::nullopt;
    // The first separator fixes the style. After 年 a 月 must follow, then an optional day with an
    // optional 日. After a slash the day needs its own slash. Mixed forms such as "2015年5/1" or
    // "2015/5月" are refused.
    const bool kanji = sep1.kind == Tok::Nen;
    // Without a day the date is the first of the month, which is how month texts read.
    int day = 1;
    qsizetype rest = i + 3;
    if (kanji) {
        if (rest >= t.size() || t[rest].kind != Tok::Tsuki)
            return std::nullopt;
        ++rest;
    }
    if (rest < t.size()) {
        if (!kanji) {
            if (t[rest].kind != Tok::Slash)
                return std::nullopt;
            ++rest;
        }
        if (rest >= t.size() || !isNumber(t[rest], 1, 2))
            return std::nullopt;
        day = t[rest].value;
        ++rest;
        if (kanji && rest < t.size() && t[rest].kind == Tok::Hi)
            ++rest;
        // Any token left over refuses the text.
        if (rest != t.size())
            return std::nullopt;
    }
    int gregorianYear = year.value;
    if (era >= 0) {
        if (year.value < 1)
            return std::nullopt;
        // Start year plus era year minus one: H27 gives 1989 + 27 - 1 = 2015.
        gregorianYear = EraTable[std::size_t(era)].StartDate / 10000 + year.value - 1;
    }
    // QDate is invalid for days such as 2015/2/30, which are refused.
    const QDate date(gregorianYear, month.value, day);
    if (!date.isValid())
        return std::nullopt;
    // Only the era's start is checked: 令和1年4月1日 is refused, while 平成31年5月1日 still reads as
    // 2019-05-01.
    if (era >= 0 && YmdOfDate(date) < EraTable[std::size_t(era)].StartDate)
        return std::nullopt;
    return date;
}

namespace {
// A date the era texts can show: on or after the first day of the first era, with an era year
// that fits its two digits.
bool hasEraText(int ymd)
{
    // The era year must fit twoDigits; a date before the first era gives era year 0 but fails the
    // first test.
    int eraIndex = 0, eraYmd = 0;
    GetEraDate(ymd, eraIndex, eraYmd);
    return ymd >= EraTable[0].StartDate && eraYmd / 10000 <= 99;
}

// "H27.5.1" is read as "H27/5/1".
std::optional<QDate> readWithDots(const QString &text)
{
    QString t = text;
    t.replace(u'.', u'/');
    return ReadDateText(t);
}
} // namespace

bool NormalizeEraDateText(const QString &text, QString &eraText)
{
    // A blank text is accepted and leaves eraText as it was.
    if (text.trimmed().isEmpty())
        return true;
    const auto date = readWithDots(text);
    if (!date || !hasEraText(YmdOfDate(*date)))
        return false;
    eraText = DateToEraParts(YmdOfDate(*date)).dateText();
    return true;
}

int EraDateTextToYmd(const QString &text, int defaultValue)
{
    const auto date = readWithDots(text);
    return date ? YmdOfDate(*date) : defaultValue;
}

bool YmdToEraDateText(int date, QString &text)
{
    // DateOfYmd rejects impossible values such as 99999999 or 20150230 before any era text is
    // built.
    if (date == 0 || !DateOfYmd(date).isValid() || !hasEraText(date))
        return false;
    text = DateToEraParts(date).dateText();
    return true;
}

int AddMonthsYm(int yyyymm, int months)
{
    // Goes through the first of the month, so 201511 plus 3 gives 201602 and month overflow
    // carries into the year.
    const QDate d = QDate(yyyymm / 100, yyyymm % 100, 1).addMonths(months);
    return d.year() * 100 + d.month();
}

QString EraMonthText(int yyyymm)
{
    // Keeps yyyymm * 100 + 1 within eight digits.
    if (yyyymm <= 0 || yyyymm > 999912)
        return {};
    const int first = yyyymm * 100 + 1;
    if ( !DateOfYmd(first).isValid() || !hasEraText(first))
        return {};
    return DateToEraParts(first).monthText();
}

QString EraMonthText(const QDate &date)
{
    return date.isValid() ? EraMonthText(date.year() * 100 + date.month()) : QString();
}

int EraMonthTextToYm(const QString &text, int defaultValue)
{
    // No dot conversion here, unlike EraDateTextToYmd, so "H27.05" is refused.
    const auto date = ReadDateText(text);
    return date ? date->year() * 100 + date->month() : defaultValue;
}

int YmdOfDate(const QDate &date)
{
    return date.isValid() ? date.year() * 10000 + date.month() * 100 + date.day() : 0;
}

QDate DateOfYmd(int ymd)
{
    // Zero and negative values give an invalid QDate; other impossible parts are refused by QDate
    // itself.
    if (ymd <= 0)
        return {};
    return QDate(ymd / 10000, (ymd / 100) % 100, ymd % 100);
}
