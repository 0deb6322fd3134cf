/*
 * Copies summary records slot by slot and finds a summary line by its law number.
 */
#include "ClaimModel.h"

TKaigoSyukei CopySyukei(const TKaigoSyukei &from)
{
    TKaigoSyukei to;
    // clear() zeroes every slot, so slots past RiyousyaFutan stay zero in the copy.
    to.clear();
    for (int n = 1; n <= int(SyukeiField::RiyousyaFutan); ++n) {
        if (TKaigoSyukei::isTextSlot(n))
            to.textAt(n) = from.textAt(n);
        else
            to.numAt(n) = from.numAt(n);
    }
    return to;
}

int TSeikyuSyukei::FindByLaw(int LawNo) const
{
    for (int i = 0; i < Items.count(); ++i)
        if (Items.item(i)->Data.num(SyukeiField::LawNo) == LawNo)
            return i;
    return -1;
}
