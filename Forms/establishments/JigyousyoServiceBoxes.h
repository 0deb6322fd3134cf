#pragma once
// The service-class check boxes of the two establishment screens, as data: which class each box
// stands for, its caption and where it stands. The screens build their boxes from these tables and
// the establishment list's category filter reads its classes from the same rows, so the boxes, the
// filter and the service-class tables (checked against them in the tests) cannot drift apart.

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

struct TServiceBox
{
    int ServiceClass;  // the box's Tag and the stored SERVICE_CLASS; A1..AF are 161..175
    QStringView Name;  // shown after the code; empty: the row's label
    int Row;           // -1: the "  居宅介護支援" panel of the screen itself; else a matrix row
    int Column;        // matrix column (0..3); 0 in the 居宅介護支援 panel
};

struct TServiceRow
{
    QStringView Label;   // the row label; a blank marks where it breaks into two lines
    int JigyouType;      // the JigyouTypeTable category the row's classes belong to
};

struct TServiceColumn
{
    QStringView Heading;
    unsigned Colour;     // caption colour of the heading and its boxes, blue-green-red
};

struct TServiceLayout
{
    std::span<const TServiceRow> Rows;
    std::span<const TServiceColumn> Columns;
    std::span<const TServiceBox> Boxes; // in creation order: the screen's own panel first
};

// The establishment screen: 4 boxes on the screen and 69 on its scrolling service form.
const TServiceLayout &ServiceLayout201504();
// The older establishment screen: 2 boxes in its 居宅介護支援 panel and a matrix of 34.
const TServiceLayout &ServiceLayoutOlder();

// "[" + the code (two hex digits above 99) + "]" + the name, or the row's label without its blank.
QString ServiceBoxCaption(const TServiceLayout &layout, const TServiceBox &box);
// The component name: "chkService" + the code ("chkService11", "chkServiceA6").
QString ServiceBoxName(const TServiceBox &box);
// The code as written on the boxes: decimal below 100, two hex digits (upper case) above.
QString ServiceClassCode(int serviceClass);

// The classes that make an establishment belong to a category 0..15 of JigyouTypeTable: those of
// the establishment screen's boxes in that category's row (category 0: its 居宅介護支援 panel).
// Empty for any other category.
QList<int> JigyouTypeServiceClasses(int category);
