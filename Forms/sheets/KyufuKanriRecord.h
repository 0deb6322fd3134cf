#pragma once
// One recipient-month of the benefit-management sheets as the list builds it from the masters or
// from the month's sheet, and as the sheet screen shows and saves it. Copied by value.
#include <QString>

struct TKyufuKanriRecord
{
    int RiyousyaId = 0;
    QString RiyousyaName;       // RIYOUSYA_NAME1 + "　" + RIYOUSYA_NAME2
    QString HokensyaNo;
    QString HihokensyaNo;
    int Kyufuritu = 0;          // benefit rate in percent
    int KeikakuSakusei = 0;     // who made the care plan (KeikakuSakuseiTable)
    int KeikakuJigyousyoId = 0; // planning office
    int KeikakuTantousyaNo = 0; // its care manager (an integer column: leading zero lost)
    int KeikakuDate = 0;
    int Kaigodo = 0;
    int SupplyStartDate = 0;    // certification period, stored on a sheet as NINTEI_START_DATE
    int SupplyEndDate = 0;      // 99999999 open
    int SinseiKubun = 0;
    int ItakuSien = 0;
    int ItakuJigyousyoId = 0;   // entrusted office, -1 none
    int ItakuTantousyaNo = 0;   // its care manager, -1 none
    int Gendogaku = 0;          // monthly limit: the sheet's GENDOGAKU, else the care level's
    int GendogakuStartDate = 0;
    int GendogakuEndDate = 0;
    int Sakusei = 0;            // 作成区分 of the month's sheet: 1 新規, 2 修正, 3 取消, 0 none
    QString KouhiFutanNo;       // only where the public expense alone is claimed (law 12 or 25)
    QString KouhiJyukyuNo;
};
