#pragma once
// The sheet header both 様式第七の二 statements print: form name, title with the record kind,
// service month, payer and insurer numbers, and the office block with its unit price; and the
// insured-person fields of a statement block.

#include "ClaimReportParts.h"
#include "LRPageModel.h"

#include <QImage>

class TLRReport;
class TLRPanel;
class TLRItem;

namespace StatementLayout {

// The decimal point printed between the second and third box of a unit price.
QImage DecimalPoint();

// Bands LRLayoutPanel1, 2, 4, 6 and 26 on a page `width` wide; the month band is `monthHeight`
// high, the payer and insurer band `numberHeight`, the office band 120.
void BuildHeader(TLRReport &report, double width, double monthHeight, double numberHeight);
// The header from the first statement row of the sheet.
void FillHeader(TLRReport &report, const ClaimParts::StatementRow &row);
// The office block: the claiming office (its code), its master and the row's unit price. The
// phone number takes the prefix given ("" for none).
void FillOffice(TDM1 &dm, TLRReport &report, const QString &officeCode, int tanisuTanka, const QString &telPrefix);

// Sets the era label of a date's boxes and the boxes (six spaces and no era for no valid date).
void SetEraDate(TLRItem *era, const QVector<TLRItem *> &boxes, int date);

// A caption style: framed, centred, wrapping, `px` high.
LR::TextStyle CaptionStyle(double px);
// A digit box of the statements.
LR::TextStyle DigitBox();
LR::TextStyle PlainStyle(double px);

} // namespace StatementLayout
