#include "ClaimModel.h"

TKaigoSyukei CopySyukei(const TKaigoSyukei &from)
{
    TKaigoSyukei to;
    to.clear();
    for (int n = 1; n <= 12; ++n) {
        if (TKaigoSyukei::isTextSlot(n))
            to.text(n) = from.text(n);
        else
            to.num(n) = from.num(n);
    }
    return to;
}

int TSeikyuSyukei::FindByLaw(int LawNo) const
{
    for (int i = 0; i < Items.count(); ++i)
        if (Items.item(i)->Data.num(5) == LawNo)
            return i;
    return -1;
}
