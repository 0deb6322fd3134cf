#include "Cp932.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Shift-JIS as Windows writes it: a character is written only as bytes that read back as itself.
class TestCp932 : public QObject
{
    Q_OBJECT
private slots:
    void written_data();
    void written();
    void jisFormsAsWindowsForms_data();
    void jisFormsAsWindowsForms();
    void refused_data();
    void refused();
    void malformedBytes_data();
    void malformedBytes();
};

void TestCp932::written_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("kanji and kana") << u"介護ｶｲｺﾞ"_s << QByteArray("\x89\xee\x8c\xec\xb6\xb2\xba\xde");
    QTest::newRow("NEC special") << u"№①"_s << QByteArray("\x87\x82\x87\x40");
    QTest::newRow("IBM extension") << u"髙"_s << QByteArray("\xfb\xfc");
    QTest::newRow("user-defined area") << u"\ue000"_s << QByteArray("\xf0\x40");
    QTest::newRow("full-width tilde") << u"～"_s << QByteArray("\x81\x60");
    // The converter's table swaps these three control codes as IBM's PC code pages do; Windows
    // writes every character below 0x80 as its own byte.
    QTest::newRow("control codes") << u"\x1a\x1c\x7f\t"_s << QByteArray("\x1a\x1c\x7f\t");
}

void TestCp932::written()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp932::encode(text), bytes);
    QCOMPARE(Cp932::decode(bytes), text);
}

// Text copied from web pages and mail carries these in their JIS forms; Windows writes them as the
// bytes of their Windows forms, which read back as those forms.
void TestCp932::jisFormsAsWindowsForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("wave dash") << u"9時〜17時"_s << QByteArray("9\x8e\x9e\x81\x60" "17\x8e\x9e") << u"9時～17時"_s;
    QTest::newRow("minus sign") << u"1−2"_s << QByteArray("1\x81\x7c" "2") << u"1－2"_s;
    QTest::newRow("double vertical line") << u"‖"_s << QByteArray("\x81\x61") << u"∥"_s;
    QTest::newRow("cent, pound, not") << u"¢£¬"_s << QByteArray("\x81\x91\x81\x92\x81\xca") << u"￠￡￢"_s;
    QTest::newRow("em dash") << u"A—B"_s << QByteArray("A\x81\x5c" "B") << u"A―B"_s;
}

void TestCp932::jisFormsAsWindowsForms()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QCOMPARE(Cp932::encode(text), bytes);
    QCOMPARE(Cp932::encodeForDatabase(text), bytes);
    QCOMPARE(Cp932::decode(bytes), readBack);
    QCOMPARE(Cp932::windowsForms(text), readBack);
    // the Windows forms themselves are written the same
    QCOMPARE(Cp932::encode(readBack), bytes);
}

void TestCp932::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("character");
    QTest::newRow("outside the BMP") << u"a𠮷b"_s << u"𠮷"_s;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xD800));
    QTest::newRow("accented letter") << u"Café"_s << u"é"_s;
    QTest::newRow("emoji") << u"はい🙂"_s << u"🙂"_s;
    // A private-use character that the converter's fallback wrote as "№" (0x8782): the file
    // would have said something else than the text.
    QTest::newRow("private use with a fallback") << u"No\uf86f1"_s << u"\uf86f"_s;
}

void TestCp932::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, character);
    bool ok = true;
    QString bad;
    QVERIFY(Cp932::encode(text, &ok, &bad).isEmpty());
    QVERIFY(!ok);
    QCOMPARE(bad, character);
    try {
        Cp932::encodeForDatabase(text);
        QFAIL("expected an EncodeError");
    } catch (const Cp932::EncodeError &e) {
        QCOMPARE(e.character, character);
        QCOMPARE(e.position, text.indexOf(character));
    }
}

void TestCp932::malformedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("byte without a character") << QByteArray("a\x80" "b") << u"a\ufffdb"_s;
    QTest::newRow("last bytes") << QByteArray("\xfd\xff") << u"\ufffd\ufffd"_s;
    QTest::newRow("lead byte at the end") << QByteArray("\x82\xa0\x82") << u"あ\ufffd"_s;
}

// A malformed byte reads as U+FFFD, which has no CP932 form: text read from a damaged file is
// refused when written back, never changed into another byte.
void TestCp932::malformedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Cp932::decode(bytes), text);
    bool ok = true;
    Cp932::encode(text, &ok, nullptr);
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
