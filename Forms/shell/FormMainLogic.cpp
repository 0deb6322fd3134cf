#include "FormMainLogic.h"

#include "DataModule1.h"
#include "FbDatabase.h"
#include "Prompter.h"
#include "UnitDataVersionUp.h"
#include "UnitKyufuSelect.h"
#include "UnitVersion.h"
#include "MorvintError.h"

using namespace Qt::StringLiterals;

QString MainLogic::versionLabelText(const TVersion &v)
{
    return u"Ｋｅｌｍｏｒ 給付管理システム Version:"_s + QString::number(v.Major) + u'.' + QString::number(v.Minor)
        + u'.' + QString::number(v.Release);
}

int MainLogic::countOwnJigyousyo()
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL << u"SELECT"_s
          << u"  COUNT(JIGYOUSYO_ID) AS JIGYOUSYO_COUNT"_s
          << u"FROM"_s
          << u"  M_JIGYOUSYO"_s
          << u"WHERE"_s
          << u"  TAJIGYOUSYO = 0"_s;
    q.open();
    const int count = q.eof() ? 0 : q.fieldByName(u"JIGYOUSYO_COUNT"_s).asInteger();
    q.close();
    return count;
}

MainLogic::StartOutcome MainLogic::start(const std::function<int(int)> &showLogin)
{
    int count = 0;
    try {
        count = countOwnJigyousyo();
    } catch (const std::exception &e) {
        // The main window still opens; the maintenance screen can set another connection.
        m_prompter.ShowErrorMessage(errorText(e));
        return StartOutcome::DatabaseFailed;
    }

    StartOutcome outcome = StartOutcome::Continue;
    if (count != 1) {
        switch (showLogin(count)) {
        case 1:
            outcome = StartOutcome::Continue;
            break;
        case 3:
            outcome = StartOutcome::ChangeConnection;
            break;
        case 4:
            // The program ends at once: what was read stays uncommitted and nothing is upgraded.
            m_dm.IBTransaction1.rollbackQuietly();
            return StartOutcome::Terminate;
        default: // 2, or the dialog closed by its close box
            outcome = StartOutcome::RegisterJigyousyo;
            break;
        }
    }

    try {
        if (m_dm.IBTransaction1.inTransaction())
            m_dm.IBTransaction1.commit();
        const UpgradeResult r = UpgradeDataVersion(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        if (r.newer) {
            // Its later steps may have changed what this program relies on: it is not used.
            m_prompter.ShowErrorMessage(r.message());
            m_dm.IBTransaction1.rollbackQuietly();
            return StartOutcome::Terminate;
        }
        if (!r.ok)
            m_prompter.ShowErrorMessage(r.message());
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
        // A server that stopped answering (or went away) is not asked again by a screen's load.
        if (const auto *fb = dynamic_cast<const FbError *>(&e); fb && fb->isServerUnreachable())
            return StartOutcome::DatabaseFailed;
    }
    return outcome;
}

bool MainLogic::confirmExit()
{
    return m_prompter.ShowYesNoMessage(u"システムを終了します。よろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        == Prompter::IDYES;
}

void MainLogic::sayScreenOpen(const QString &title)
{
    const QString screen = title.isEmpty() ? u"画面"_s : u"「"_s + title + u"」の画面"_s;
    m_prompter.ShowInfoMessage(screen + u"が開いているため、終了できません。\n\r"
                                        "画面の右上の「閉じる」で画面を閉じてから、「システム終了」を押してください。"_s);
}

bool MainLogic::checkDatabaseOpen()
{
    if (m_dm.DB_MORVINT.connected())
        return true;
    // The connection is not opened here: the start's checks and upgrade did not run on it.
    QString text = u"データベースが開かれていないため、この画面を開けません（データが消えたわけではありません）。\n\r"
                   "起動時に表示された原因を取り除いてから（ほかのプログラムがデータベースを使用中のときは、そのプログラムを終了してから）、"
                   "本システムを終了して起動し直してください。"_s;
    if (!m_notOpenReason.isEmpty())
        text += u"\n\r\n\r起動時に開けなかった理由：\n\r"_s + m_notOpenReason;
    m_prompter.ShowErrorMessage(text);
    return false;
}

bool MainLogic::checkClaimMonth(ClaimMonth &claim)
{
    claim = ClaimMonth();
    try {
        claim.month = GetMaxKyufuMonth(m_dm);
        if (claim.month == 0) {
            m_prompter.ShowInfoMessage(u"給付請求データが見つかりませんでした。\n\r給付管理でデータを作成してください。"_s);
            return false;
        }
        CountKyufuMonthData(m_dm, claim.month, claim.sakuseiCount, claim.nonServiceCount);
    } catch (const std::exception &e) {
        m_prompter.ShowErrorMessage(errorText(e));
        return false;
    }
    if (claim.sakuseiCount == 0 && claim.nonServiceCount == 0) {
        m_prompter.ShowInfoMessage(QString::number(claim.month / 100) + u"年"_s + QString::number(claim.month % 100)
                                   + u"月分の給付請求データは見つかりませんでした。"_s);
        return false;
    }
    return true;
}
