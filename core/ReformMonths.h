#pragma once
// The service months (yyyymm) from which a fee reform applies. A record of a service month at or
// after one of these follows that reform's rules: compare with the name, never with the number.

// The April-2008 revision: 中国残留邦人等支援給付 began on 1 April 2008, the public expense of law 25
// (ChugokuZanryuHoubetu) that pays the whole fee of a person it covers who has no care insurance.
// No service month before it can be claimed from that law: such a person was then covered by
// another public expense, livelihood protection (law 12) above all.
inline constexpr int Reform200804 = 200804;

// The April-2009 fee reform. The claim statements become 様式第七の二 ("8124"/"8125" in place of
// "8122"/"8123"); the care-plan fee gets the initial and the cooperation additions (the claim
// list's 小規模加算 column takes the place of its service code) and a new base fee; the regional
// unit prices get a new table (GetTiikiTanka200904).
inline constexpr int Reform200904 = 200904;

// The April-2012 regional classes: an establishment is priced by TIIKI_KUBUN_2012 (saved under
// KAITEI_2012) in place of the older regional class.
inline constexpr int Reform201204 = 201204;

// The April-2014 consumption-tax reform: new monthly limits (GendogakuTable201404), the sheet's
// care levels of KaigodoTable201404 and a new base fee of the care plan.
inline constexpr int Reform201404 = 201404;

// The April-2015 reform with the comprehensive programme (総合事業): the care-prevention claims go
// apart (claim mode 2, file "71R", forms "7113"/"8171"), the care-benefit claim form becomes
// 様式第一 of that month, the care levels read by KaigodoTable201404's names, the service classes
// get new names, the sheet gets its care-support part, a new base fee and new regional prices
// (GetTiikiTanka201504, without 5-2級地 and 6-2級地, with ７級地).
inline constexpr int Reform201504 = 201504;

// The April-2018 fee reform, the first of those this program does not have: it knows no fee, limit
// or unit price after the ones above (the fees and unit prices of Reform201504, the limits of
// Reform201404). A service month from here on is calculated and written with those only after
// the user agreed to it.
inline constexpr int Reform201804 = 201804;
