#pragma once
// What the main menu's claim buttons ask: the latest service month with sheets and how many of
// its sheets are to be submitted. Both run on the connection given and let errors through.
// A recipient deleted from the recipient list keeps its sheets, but they are no longer claimed:
// neither answer counts them.

class TDM1;

// The latest service month (yyyymm) in KYUFU_MAXMONTH, passing over a month whose sheets all
// belong to deleted recipients; 0 when there is none.
int GetMaxKyufuMonth(TDM1 &Dm);

// The month's sheets with SAKUSEI > 0, and those with NON_SERVICE_NO > 0, of recipients not
// deleted (both 0 when none).
void CountKyufuMonthData(TDM1 &Dm, int KyufuMonth, int &SakuseiCount, int &NonServiceCount);
