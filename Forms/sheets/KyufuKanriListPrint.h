#pragma once
// The sheet list's two report buttons: 給付一覧 asks the print choice and previews the month's
// check list; 給付実績 runs the establishment selection and previews the benefit-record list.
// Each report window is created once (owned by the list, which keeps it in report) and reused
// while it is open.

#include <QPointer>

class Clock;
class Prompter;
class QWidget;
class TDM1;
class TrptKyufuJisseKiList;
class TrptKyufuKanriList;

// 給付一覧 for the service month (yyyymm).
void KyufuKanriListPrint(QWidget *owner, QPointer<TrptKyufuKanriList> &report, TDM1 &dm, Prompter &prompter,
                         const Clock &clock, int kyufuMonth);
// 給付実績 for the service month; grid is disabled while the report prepares.
void KyufuJissekiListPrint(QWidget *owner, QPointer<TrptKyufuJisseKiList> &report, TDM1 &dm, Prompter &prompter,
                           const Clock &clock, int kyufuMonth, QWidget *grid);
