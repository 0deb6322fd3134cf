/*
 * Checks two parts of reading the backup service's output: parseServiceReply, which turns one raw
 * reply buffer into its text plus the more, wantsInput and malformed flags, and hasErrorLine and
 * lastOutputLine, which judge the text collected from the service. Each part is table-driven: a
 * _data slot builds rows from byte-level helpers and its twin slot feeds each row through and
 * compares every field.
 */
#include "ServiceOutput.h"

#include <ibase.h>

#include <QTest>

#include <cstring>
#include <memory>
#include <string>

// The reading of the service manager's replies: only the bytes the reply has, and a reply whose
// items run past its end is said to be unreadable rather than taken as the end of the service.
class TestServiceOutput : public QObject
{
    Q_OBJECT
private slots:
    void replies_data();
    void replies();
    void verdicts_data();
    void verdicts();
};

namespace {

// Builds a text item: the tag, then the length as two bytes, low byte first, then the bytes
// themselves. For the 19-byte "gbak:creating file\n" that gives tag, 19, 0, text.
QByteArray text(const QByteArray &line)
{
    return char(isc_info_svc_to_eof) + QByteArray(1, char(line.size() & 0xFF)) + char(line.size() >> 8) + line;
}

// Builds a stdin item: the tag, then the wanted count in four bytes, low byte first; 1024 becomes
// 0, 4, 0, 0.
QByteArray stdinItem(int wanted)
{
    QByteArray b(1, char(isc_info_svc_stdin));
    for (int i = 0; i < 4; ++i)
        b += char((unsigned(wanted) >> (8 * i)) & 0xFF);
    return b;
}

const QByteArray kEnd(1, char(isc_info_end));

} // namespace

void TestServiceOutput::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("more");
    QTest::addColumn<bool>("wantsInput");
    QTest::addColumn<bool>("malformed");
    // Bytes after the end item must be ignored, so the trailing "garbage" never reaches the text.
    QTest::newRow("output") << text("gbak:creating file\n") + stdinItem(0) + kEnd + "garbage" << QByteArray("gbak:creating file\n")
                            << true << false << false;
    // Empty text with a stdin count of 0 is the only row here where the service has finished, so
    // more is false.
    QTest::newRow("finished") << text("") + stdinItem(0) + kEnd << QByteArray() << false << false << false;
    QTest::newRow("not ready yet") << QByteArray(1, char(isc_info_data_not_ready)) + text("") + kEnd << QByteArray() << true
                                   << false << false;
    QTest::newRow("asks for input") << text("") + stdinItem(1024) + kEnd << QByteArray() << true << true << false;
    // An unknown tag stops the reading before the text item that follows, without counting as
    // malformed.
    QTest::newRow("unknown item ends the reading") << QByteArray(1, char(99)) + text("x") << QByteArray() << false << false
                                                   << false;
    // These read past the reply buffer before: a length beyond its end, and one of 32768 or
    // more that counted as negative and stepped back.
    QTest::newRow("length past the end") << QByteArray("\x3f\x10\x00gbak:", 8) << QByteArray() << false << false << true;
    QTest::newRow("length read as negative") << QByteArray("\x3f\x00\x80gbak:", 8) << QByteArray() << false << false << true;
    // The last item has its tag but only one of its two length bytes: the text read before it is
    // kept, and the reply is still marked malformed.
    QTest::newRow("cut inside a length") << text("ok\n") + char(isc_info_svc_to_eof) + char(1) << QByteArray("ok\n") << true
                                         << false << true;
    QTest::newRow("cut inside a number") << QByteArray(1, char(isc_info_svc_stdin)) + QByteArray("\x01\x00", 2) << QByteArray() << false
                                         << false << true;
}

void TestServiceOutput::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, output);
    QFETCH(bool, more);
    QFETCH(bool, wantsInput);
    QFETCH(bool, malformed);
    // A buffer of exactly the reply's size, so that a read beyond it is caught under AddressSanitizer.
    const std::unique_ptr<char[]> buffer(new char[std::size_t(reply.size())]);
    std::memcpy(buffer.get(), reply.constData(), std::size_t(reply.size()));
    // The parser gets the raw pointer and an explicit size and must read nothing past that size.
    const tarnwell::ServiceReply r = tarnwell::parseServiceReply(buffer.get(), std::size_t(reply.size()));
    QCOMPARE(QByteArray::fromStdString(r.text), output);
    QCOMPARE(r.more, more);
    QCOMPARE(r.wantsInput, wantsInput);
    QCOMPARE(r.malformed, malformed);
}

void TestServiceOutput::verdicts_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QByteArray>("lastLine");
    // Trailing CR/LF and the blank line after the last line must not become the last line.
    QTest::newRow("backup") << QByteArray("gbak:readied database\r\ngbak:closing file, committing, and finishing\r\n\r\n") << false
                            << QByteArray("gbak:closing file, committing, and finishing");
    QTest::newRow("error") << QByteArray("gbak:restoring data\n  gbak: ERROR:expected data attribute\ngbak:Exiting\n") << true
                           << QByteArray("gbak:Exiting");
    QTest::newRow("error without blank") << QByteArray("gbak:ERROR:x") << true << QByteArray("gbak:ERROR:x");
    // "ERROR" must not count as an error when it only appears inside a word in the middle of a
    // line.
    QTest::newRow("error inside a line") << QByteArray("table ERRORS restored\n") << false << QByteArray("table ERRORS restored");
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestServiceOutput::verdicts()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, error);
    QFETCH(QByteArray, lastLine);
    QCOMPARE(tarnwell::hasErrorLine(output.toStdString()), error);
    QCOMPARE(QByteArray::fromStdString(tarnwell::lastOutputLine(output.toStdString())), lastLine);
}

QTEST_GUILESS_MAIN(TestServiceOutput)
#include "tst_serviceoutput.moc"
