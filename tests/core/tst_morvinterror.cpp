// One error text for every screen and report: the program's own errors give their QString
// message unchanged, any other exception its what() read as UTF-8.
#include "Cp932.h"
#include "CsvFile.h"
#include "FbDatabase.h"
#include "MorvintError.h"
#include "SubmissionFile.h"

#include <QTest>

#include <functional>
#include <new>

using namespace Qt::StringLiterals;

class TestMorvintError : public QObject
{
    Q_OBJECT
private slots:
    void errorText_data();
    void errorText();
    void ownErrorsShareTheBase();
};

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

void TestMorvintError::errorText_data()
{
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("expected");
    QTest::newRow("database") << Thrower([] { throw FbError(u"表 M_RIYOUSYA がありません"_s, -204, 335544580); })
                              << u"表 M_RIYOUSYA がありません"_s;
    QTest::newRow("csv reader") << Thrower([] { throw TCsvError(u"ｾﾙ位置が範囲を超えました"_s); })
                                << u"ｾﾙ位置が範囲を超えました"_s;
    QTest::newRow("submission file") << Thrower([] { throw SubmissionTextError(u"摘要に書けない文字"_s); })
                                     << u"摘要に書けない文字"_s;
    QTest::newRow("cp932") << Thrower([] { Cp932::encode(u"𠮷"_s); })
                           << u"「𠮷」は Shift-JIS で表せない文字です。"_s;
    // Any other exception: its bytes are UTF-8, never the local 8-bit code page.
    QTest::newRow("standard, UTF-8") << Thrower([] { throw std::runtime_error("ファイルがありません"); })
                                     << u"ファイルがありません"_s;
    QTest::newRow("standard, ASCII") << Thrower([] { throw std::bad_alloc(); }) << u"std::bad_alloc"_s;
}

void TestMorvintError::errorText()
{
    QFETCH(Thrower, thrower);
    QFETCH(QString, expected);
    try {
        thrower();
        QFAIL("nothing thrown");
    } catch (const std::exception &e) {
        QCOMPARE(::errorText(e), expected);
    }
}

// A catch of the base sees them all, and what() carries the same text for code that only logs.
void TestMorvintError::ownErrorsShareTheBase()
{
    try {
        throw FbError(u"接続できません"_s);
    } catch (const MorvintError &e) {
        QCOMPARE(e.message(), u"接続できません"_s);
        QCOMPARE(QString::fromUtf8(e.what()), u"接続できません"_s);
    }
}

QTEST_GUILESS_MAIN(TestMorvintError)
#include "tst_morvinterror.moc"
