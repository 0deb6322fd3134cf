#include "ClaimReportWindows.h"

#include "Prompter.h"

using namespace Qt::StringLiterals;

void ClaimReportWindows::notYetBuilt()
{
    m_prompter.ShowInfoMessage(u"この帳票はまだ印刷できません。"_s);
}

void ClaimReportWindows::ShowForm(Form form, int KyufuMonth)
{
    Q_UNUSED(form);
    Q_UNUSED(KyufuMonth);
    notYetBuilt();
}

void ClaimReportWindows::ShowSeikyuList(int JigyousyoId, int KyufuMonth, int SeikyuMonth)
{
    Q_UNUSED(JigyousyoId);
    Q_UNUSED(KyufuMonth);
    Q_UNUSED(SeikyuMonth);
    notYetBuilt();
}
