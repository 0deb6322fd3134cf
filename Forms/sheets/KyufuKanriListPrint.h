#pragma once
// The sheet list's two report buttons: 給付一覧 asks the print choice and previews the month's
// check list; 給付実績 runs the establishment selection and previews the benefit-record list.
// Each report window is created once (owned by the list, which keeps it in report) and reused
// while it is open.

#include <QPointer>

class QWidget;
class TReportNotice;
class TrptKyufuJisseKiList;
class TrptKyufuKanriList;
struct ScreenContext;

// 給付一覧 for the service month (yyyymm). The report shows notice while it prepares.
void KyufuKanriListPrint(QWidget *owner, QPointer<TrptKyufuKanriList> &report, ScreenContext &context,
                         TReportNotice &notice, int kyufuMonth);
// 給付実績 for the service month; grid is disabled while the report prepares.
void KyufuJissekiListPrint(QWidget *owner, QPointer<TrptKyufuJisseKiList> &report, ScreenContext &context,
                           TReportNotice &notice, int kyufuMonth, QWidget *grid);
