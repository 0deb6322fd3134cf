/*
 * Holds the character sizes of the schema's text columns in one table built on first use, and
 * looks up one column's size by table and column name, throwing MorvintError when the pair is not
 * listed.
 */
#include "ColumnSizes.h"

#include "MorvintError.h"

using namespace Qt::StringLiterals;

const QList<TextColumnSize> &TextColumnSizes()
{
    // A function-local static, built once on the first call with initialisation the language makes
    // thread-safe; every QStringView points at a string literal, so the views stay valid for the
    // program's life.
    static const QList<TextColumnSize> sizes = {
        {u"M_RIYOUSYA", u"RIYOUSYA_CODE", 20},
        {u"M_RIYOUSYA", u"RIYOUSYA_NAME1", 40},
        {u"M_RIYOUSYA", u"RIYOUSYA_NAME2", 40},
        {u"M_RIYOUSYA", u"RIYOUSYA_KANA1", 80},
        {u"M_RIYOUSYA", u"RIYOUSYA_KANA2", 80},
        {u"M_RIYOUSYA", u"RIYOUSYA_POSTNO", 10},
        {u"M_RIYOUSYA", u"RIYOUSTA_ADDR1", 100},
        {u"M_RIYOUSYA", u"RIYOUSTA_ADDR2", 100},
        {u"M_RIYOUSYA", u"RIYOUSYA_TELNO", 20},
        {u"M_RIYOUSYA_KAIGODO", u"HOKENSYA_NO", 10},
        {u"M_RIYOUSYA_KAIGODO", u"HIHOKENSYA_NO", 10},
        {u"M_RIYOUSYA_KAIGODO", u"SHISETSU_HOKENSYA_NO", 10},
        {u"M_RIYOUSYA_KOUHI", u"KOUHI_FUTAN_NO", 10},
        {u"M_RIYOUSYA_KOUHI", u"KOUHI_JYUKYU_NO", 10},
        {u"M_JIGYOUSYO", u"JIGYOUSYO_CODE", 10},
        {u"M_JIGYOUSYO", u"JIGYOUSYO_NAME", 60},
        {u"M_JIGYOUSYO", u"JIGYOUSYO_POST_NO", 10},
        {u"M_JIGYOUSYO", u"JIGYOUSYO_ADDR_1", 100},
        {u"M_JIGYOUSYO", u"JIGYOUSYO_ADDR_2", 100},
        {u"M_JIGYOUSYO", u"TEL_NO", 20},
        {u"M_JIGYOUSYO", u"FAX_NO", 20},
        {u"M_JIGYOUSYO", u"DAIHYOUSYA", 40},
        {u"M_JIGYOUSYO_SIEN_TANTO", u"SIEN_TANTOU_NO", 10},
        {u"M_JIGYOUSYO_SIEN_TANTO", u"SIEN_TANTOU_NAME", 40},
        {u"M_HOKENSYA", u"HOKENSYA_NO", 10},
        {u"M_HOKENSYA", u"HOKENSYA_NAME", 60},
        {u"M_HOKENSYA", u"HOKENSYA_POSTNO", 10},
        {u"M_HOKENSYA", u"HOKENSYA_ADDR1", 100},
        {u"M_HOKENSYA", u"HOKENSYA_ADDR2", 100},
        {u"M_HOKENSYA", u"HOKENSYA_TELNO", 20},
        {u"M_POST", u"POST_CD", 10},
        {u"M_POST", u"ADDRESS", 200},
        {u"R_KYUFU_MONTH", u"HOKENSYA_NO", 10},
        {u"R_KYUFU_MONTH", u"HIHOKENSYA_NO", 10},
        {u"R_KYUFU_MONTH", u"KOUHI_FUTAN_NO", 10},
        {u"R_KYUFU_MONTH", u"KOUHI_JYUKYU_NO", 10},
        {u"R_KYUFU_MONTH", u"TEKIYOU", 100},
        {u"P_RIYOUSYA", u"HIHOKENSYA_NO", 10},
        {u"P_JIGYOUSYO", u"JIGYOUSYO_CODE", 10},
        {u"P_KYUFU_SEIKYU", u"JIGYOUSYO_CODE", 10},
        {u"P_KYUFU_SEIKYU", u"HOKENSYA_NO", 10},
        {u"P_KYUFU_SEIKYU", u"HIHOKENSYA_NO", 10},
        {u"P_KYUFU_SEIKYU", u"KOUHI_FUTAN_NO", 10},
        {u"P_KYUFU_SEIKYU", u"KOUHI_JUKYU_NO", 10},
        {u"P_KYUFU_SEIKYU", u"KAIGO_SIEN_TANTOU_NO", 10},
        {u"P_KYUFU_SEIKYU", u"TEKIYOU", 20},
        {u"T_BACKUP", u"FILE_NAME", 250},
        {u"T_BACKUP", u"SHA256", 64},
    };
    return sizes;
}

int ColumnSize(QStringView table, QStringView column)
{
    // Linear search for the first entry matching both names exactly and case-sensitively; the
    // table is needed because a column name such as HOKENSYA_NO appears under several tables.
    // Example: (M_HOKENSYA, HOKENSYA_NAME) gives 60.
    for (const TextColumnSize &c : TextColumnSizes())
        if (c.table == table && c.column == column)
            return c.size;
    // Reached for any pair not listed, including a listed column asked under the wrong table; the
    // message names the pair as Table.Column.
    throw MorvintError(u"%1.%2 は文字の列ではありません。"_s.arg(table, column));
}
