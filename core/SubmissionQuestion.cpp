#include "SubmissionFile.h"

using namespace Qt::StringLiterals;

// Temporary: replaced by the era routines.
QString OverwriteQuestion(int SeikyuMonth, const QString &FileName)
{
    return u"請求年月："_s + QString::number(SeikyuMonth) + u"\n\rﾌｧｲﾙ名："_s + FileName
           + u"\n\r既に同名のﾌｧｲﾙが存在しています。\n\rこのまま上書きを行いますか？"_s;
}
