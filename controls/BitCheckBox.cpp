/*
 * Both constructors only pass the parent, and the caption if given, on to QCheckBox.
 */
#include "BitCheckBox.h"

TBitCheckBox::TBitCheckBox(QWidget *parent) : QCheckBox(parent) {}

TBitCheckBox::TBitCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent) {}
