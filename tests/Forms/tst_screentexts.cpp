// The edits of every screen that stores text, walked: each refuses a character that Shift-JIS lacks
// where it is typed, naming the field; each bound to a column holds no more than the column's size
// in the schema; with such characters set into every edit, no button stores anything or lets an
// error through to the application; and every bound edit filled to its maximum is saved whole.
// The edits of the numbers the federation reads take half-width digits only, full-width ones turned
// half-width as they come.

#include "FormHokensya.h"
#include "FormJigyousyo.h"
#include "FormJigyousyoList.h"
#include "FormJigyousyo_201504.h"
#include "FormMentenance.h"
#include "FormRiyousya.h"
#include "LargeOffscreen.h"
#include "MorvintApplication.h"
#include "NumberFields.h"
#include "SaNumEdit.h"
#include "ScriptedPrompter.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "TextInputs.h"
#include "TypeText.h"
#include "plButton.h"
#include "recipients/RiyousyaFixture.h"

#include <QComboBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace {

// The master rows the screens open: recipient 1 with a certification period and a public-expense
// entitlement, establishment 7 with a care manager, insurer 1.
void addRecords(TestDatabase &db)
{
    RiyousyaFixture::addMasters(db);
    db.exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX, "
            "RIYOUSYA_BIRTHDAY, LIST_UP) VALUES (1, '山田', '花子', 'ﾔﾏﾀﾞ ﾊﾅｺ', 2, 19350512, 1)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI, "
            "KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, SINSEI_KUBUN, "
            "SINSEI_DATE, ITAKU_SIEN) VALUES (1, '131001', '0000012345', 90, 2, 0, 0, 12, 20150401, 20160331, 1, "
            "20150301, 0)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_KOUHI (RIYOUSYA_ID, KOUHI_NO, KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO, KOUHI_KYUFURITU, "
            "KOUHI_SUPPLY_START_DATE, KOUHI_SUPPLY_END_DATE, KOUHI_JIKOFUTAN) VALUES (1, 12, '12131015', '1234567', "
            "100, 20150401, 99999999, 0)"_s);
    db.exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, JIGYOUSYO_KUBUN) "
            "VALUES (7, '1370000007', 'あおば訪問', 1, 0)"_s);
    db.exec(u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, SIEN_TANTOU_NAME) "
            "VALUES (7, 1, '11112222', '高橋')"_s);
}

// Every row of the tables the screens write, as text: equal before and after means nothing stored.
QStringList snapshot(TestDatabase &db)
{
    // Each value is turned into text and the table name goes first, so rows from different tables
    // never compare equal. Sorting at the end means the order the database returns rows in cannot
    // make two snapshots differ.
    QStringList rows;
    for (const QString &table : {u"M_RIYOUSYA"_s, u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s, u"M_RIYOUSYA_KOUHI"_s,
                                 u"M_RIYOUSYA_KEIGEN"_s, u"M_JIGYOUSYO"_s, u"M_JIGYOUSYO_SERVICE"_s,
                                 u"M_JIGYOUSYO_SIEN_TANTO"_s, u"M_HOKENSYA"_s, u"T_BACKUP"_s}) {
        TQuery q(&db.db(), &db.tr());
        q.SQL << u"SELECT * FROM "_s + table;
        for (q.open(); !q.eof(); q.next()) {
            // A row reads as the table name, then each field in select order, joined by '|'.
            QStringList cells{table};
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << q.field(i).value().toString();
            rows << cells.join(u'|');
        }
    }
    // The sort makes two snapshots of the same contents compare equal, whatever order each query
    // returned its rows in.
    rows.sort();
    return rows;
}

// The size the schema of a real database gives a column, in characters.
int schemaSize(TestDatabase &db, const QString &boundColumn)
{
    // The column comes as "TABLE.COLUMN". If there is no dot, parts.value(1) gives an empty
    // string, so the query finds nothing.
    const QStringList parts = boundColumn.split(u'.');
    TQuery q(&db.db(), &db.tr());
    // The column's entry in the Firebird system tables is joined to its field source, where
    // RDB$CHARACTER_LENGTH is the size in characters, not bytes.
    q.SQL << u"SELECT F.RDB$CHARACTER_LENGTH AS CHARS FROM RDB$RELATION_FIELDS R"_s
          << u"JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE"_s
          << u"WHERE R.RDB$RELATION_NAME = :T AND R.RDB$FIELD_NAME = :C"_s;
    q.bind(u"T"_s, parts.value(0)).bind(u"C"_s, parts.value(1));
    q.open();
    // With no matching row this returns -1. The caller's size > 0 check then fails and names the
    // column.
    return q.eof() ? -1 : q.fieldByName(u"CHARS"_s).asInteger();
}

// The program's own line edits on a screen (not the edit inside a combo box).
QList<QLineEdit *> editsOf(QWidget *screen)
{
    QList<QLineEdit *> edits;
    // findChildren searches the whole tree, so edits inside group boxes and tabs are included. An
    // edit whose parent is a QComboBox is the combo's own editor and is left out.
    for (QLineEdit *e : screen->findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(e->parentWidget()))
            edits << e;
    return edits;
}

void click(QWidget *w)
{
    // Sends a real press and release at (5, 5) in the widget's own coordinates, so the click goes
    // through the widget's mouse handling and not through a direct call.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

// QTest runs init before each test function, once per data row, and cleanup after it. Each row
// therefore starts with a fresh database, fresh master rows and a fresh screen context.
class TestScreenTexts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyEditHoldsItsColumnAndRefusesWhatShiftJisLacks_data();
    void everyEditHoldsItsColumnAndRefusesWhatShiftJisLacks();
    void noButtonStoresWhatShiftJisLacks_data();
    void noButtonStoresWhatShiftJisLacks();
    void everyBoundEditIsSavedAtItsMaximum_data();
    void everyBoundEditIsSavedAtItsMaximum();
    void waveDashAndMinusAreStoredAndShownAgain();
    void numberEditsTakeHalfWidthDigitsOnly_data();
    void numberEditsTakeHalfWidthDigitsOnly();

private:
    // Not a slot, so QTest never runs it as a test. The first test's _data function calls it to
    // fill its columns.
    void screens();
    QWidget *open(const QString &screen);
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    // A QPointer becomes null once the widget is destroyed. noButtonStoresWhatShiftJisLacks uses
    // this to catch a button that closed the screen.
    QPointer<QWidget> m_screen;
    RiyousyaFixture::ScriptedWarning m_warning;
};

void TestScreenTexts::init()
{
    m_db = std::make_unique<TestDatabase>();
    // The fixture rows go in before the context is built on the database, so the screens find
    // recipient 1, establishment 7 and insurer 1 when they open.
    addRecords(*m_db);
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    // The application's messages go to the same prompter as the screens' messages, so one log
    // holds both. The cast holds because main builds a MorvintApplication.
    static_cast<MorvintApplication *>(qApp)->setPrompter(&m_ctx->prompter);
}

void TestScreenTexts::cleanup()
{
    // Deleting a null pointer does nothing. This covers a test whose screen was never opened or
    // was already destroyed.
    delete m_screen.data();
    // The application lets go of the prompter before the context that owns it is destroyed. The
    // context is reset before the database it was built on.
    static_cast<MorvintApplication *>(qApp)->setPrompter(nullptr);
    m_ctx.reset();
    m_db.reset();
}

void TestScreenTexts::screens()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("columns"); // the columns its edits are bound to
    // Each list must equal exactly the set of columns the screen's edits report as bound. The test
    // compares both lists sorted, so order here does not matter.
    QTest::newRow("recipient") << u"recipient"_s
                               << QStringList{u"M_RIYOUSYA.RIYOUSYA_NAME1"_s,         u"M_RIYOUSYA.RIYOUSYA_NAME2"_s,
                                              u"M_RIYOUSYA.RIYOUSYA_KANA1"_s,         u"M_RIYOUSYA.RIYOUSYA_TELNO"_s,
                                              u"M_RIYOUSYA.RIYOUSYA_POSTNO"_s,        u"M_RIYOUSYA.RIYOUSTA_ADDR1"_s,
                                              u"M_RIYOUSYA.RIYOUSTA_ADDR2"_s,         u"M_RIYOUSYA_KAIGODO.HOKENSYA_NO"_s,
                                              u"M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO"_s,
                                              u"M_RIYOUSYA_KAIGODO.SHISETSU_HOKENSYA_NO"_s,
                                              u"M_RIYOUSYA_KOUHI.KOUHI_JYUKYU_NO"_s};
    // Both establishment screens bind the same columns, so one list serves both rows.
    const QStringList establishment{u"M_JIGYOUSYO.JIGYOUSYO_CODE"_s,
                                    u"M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
                                    u"M_JIGYOUSYO.JIGYOUSYO_POST_NO"_s,
                                    u"M_JIGYOUSYO.JIGYOUSYO_ADDR_1"_s,
                                    u"M_JIGYOUSYO.JIGYOUSYO_ADDR_2"_s,
                                    u"M_JIGYOUSYO.TEL_NO"_s,
                                    u"M_JIGYOUSYO.FAX_NO"_s,
                                    u"M_JIGYOUSYO.DAIHYOUSYA"_s,
                                    u"M_JIGYOUSYO_SIEN_TANTO.SIEN_TANTOU_NO"_s,
                                    u"M_JIGYOUSYO_SIEN_TANTO.SIEN_TANTOU_NAME"_s};
    QTest::newRow("establishment") << u"establishment"_s << establishment;
    QTest::newRow("older establishment") << u"older establishment"_s << establishment;
    QTest::newRow("insurer") << u"insurer"_s
                             << QStringList{u"M_HOKENSYA.HOKENSYA_NO"_s,    u"M_HOKENSYA.HOKENSYA_NAME"_s,
                                            u"M_HOKENSYA.HOKENSYA_POSTNO"_s, u"M_HOKENSYA.HOKENSYA_ADDR1"_s,
                                            u"M_HOKENSYA.HOKENSYA_ADDR2"_s,  u"M_HOKENSYA.HOKENSYA_TELNO"_s};
    QTest::newRow("maintenance") << u"maintenance"_s << QStringList{u"T_BACKUP.FILE_NAME"_s};
    // This screen's edits bind no column, but each must still report a guarded field.
    QTest::newRow("establishment list") << u"establishment list"_s << QStringList();
}

QWidget *TestScreenTexts::open(const QString &screen)
{
    if (screen == u"recipient"_s) {
        auto *s = new TfrmRiyousya(m_ctx->context);
        // Any question the recipient screen asks through this callback is answered false.
        s->PendingQuestion = [](const QString &) { return false; };
        s->LoadRiyousya(1);
        m_screen = s;
    } else if (screen == u"establishment"_s) {
        auto *s = new TfrmJigyousyo_201504(m_ctx->context);
        s->LoadJigyousyo(7);
        m_screen = s;
    } else if (screen == u"older establishment"_s) {
        auto *s = new TfrmJigyousyo(m_ctx->context);
        s->LoadJigyousyo(7);
        m_screen = s;
    } else if (screen == u"insurer"_s) {
        auto *s = new TfrmHokensya(m_ctx->context);
        s->LoadHokensya(1);
        m_screen = s;
    } else if (screen == u"maintenance"_s) {
        // The maintenance and list screens load no record.
        m_screen = new TfrmMentenance(m_ctx->context);
    } else {
        m_screen = new TfrmJigyousyoList(m_ctx->context);
    }
    m_screen->resize(1100, 800);
    m_screen->show();
    // A window that is never exposed only logs a warning. The test goes on with it.
    if (!QTest::qWaitForWindowExposed(m_screen))
        qWarning("not exposed");
    return m_screen;
}

void TestScreenTexts::everyEditHoldsItsColumnAndRefusesWhatShiftJisLacks_data()
{
    // Supplies the screen and bound-column rows shared from screens().
    screens();
}

void TestScreenTexts::everyEditHoldsItsColumnAndRefusesWhatShiftJisLacks()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, columns);
    QWidget *s = open(screen);
    QStringList bound;
    for (QLineEdit *e : editsOf(s)) {
        // Every edit, bound or not, must name the field its refusal message will use.
        const QString field = GuardedField(e);
        QVERIFY2(!field.isEmpty(), qPrintable(e->objectName() + u" takes text that nothing checks"_s));
        const QString column = BoundColumn(e);
        if (!column.isEmpty()) {
            bound << column;
            const int size = schemaSize(*m_db, column);
            QVERIFY2(size > 0, qPrintable(column));
            // maxLength counts UTF-16 units while the schema counts characters. For the kanji and
            // digits tested these are the same count.
            QVERIFY2(e->maxLength() <= size, qPrintable(u"%1 takes %2 characters into %3 (%4)"_s.arg(e->objectName())
                                                            .arg(e->maxLength())
                                                            .arg(column)
                                                            .arg(size)));
        }
        // A disabled edit is still checked for its field and column but cannot be typed into.
        if (!e->isEnabled())
            continue;
        // Typed, and committed by an input method: refused, the field and the character named.
        for (const QString &bad : {u"é"_s, u"🙂"_s}) {
            m_ctx->prompter.log.clear();
            e->setFocus();
            // The emoji is a surrogate pair, two UTF-16 units, so two units are freed. For
            // example, maxLength 20 cuts the text to 18. If maxLength is below 2, left() gets a
            // negative count and keeps the whole text.
            e->setText(e->text().left(e->maxLength() - 2)); // room for the character
            const QString before = e->text();
            if (bad == u"é"_s) {
                TypeText(e, bad);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(bad);
                QApplication::sendEvent(e, &commit);
            }
            QCoreApplication::processEvents();
            // The refused character must leave the text exactly as it was before the input.
            QCOMPARE(e->text(), before);
            // Exactly one message is expected, and it is the one built from this edit's field and
            // this character.
            QVERIFY2(m_ctx->prompter.texts() == QStringList{UnstorableTextMessage(field, bad)},
                     qPrintable(e->objectName() + u": "_s + m_ctx->prompter.texts().join(u" | "_s)));
        }
    }
    // Sorting both lists before comparing means the check is about which columns are bound, not
    // the order of the edits. A column bound twice would show as an extra entry.
    bound.sort();
    columns.sort();
    QCOMPARE(bound, columns);
}

void TestScreenTexts::noButtonStoresWhatShiftJisLacks_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("bad");
    for (const QString &screen : {u"recipient"_s, u"establishment"_s, u"older establishment"_s, u"insurer"_s,
                                  u"maintenance"_s, u"establishment list"_s})
        for (const QString &bad : {u"é"_s, u"🙂"_s})
            QTest::newRow(qPrintable(screen + u' ' + bad)) << screen << bad;
}

// Text the program sets itself passes no refusal (as a folder chosen in the dialog): every button
// that would store or send it names the field instead, and the application's guard never has to.
void TestScreenTexts::noButtonStoresWhatShiftJisLacks()
{
    QFETCH(QString, screen);
    QFETCH(QString, bad);
    QWidget *s = open(screen);
    const QStringList before = snapshot(*m_db);
    QStringList fields;
    // The bad character is only appended when missing, so calling this before every button does
    // not grow the text. fields keeps growing with duplicates, which contains() does not mind.
    const auto setBadTexts = [&] {
        for (QLineEdit *e : editsOf(s)) {
            if (!e->text().contains(bad))
                e->setText(e->text().left(e->maxLength() - 2) + bad);
            fields << GuardedField(e);
        }
    };
    // A window a button opens (the date picker, the folder dialog) is closed again at once.
    QTimer closer;
    // A timer on the event loop is used because a modal window opened by a click blocks the click
    // until it closes. Every 20 ms, whatever modal window is active is closed.
    connect(&closer, &QTimer::timeout, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    for (TplButton *b : s->findChildren<TplButton *>()) {
        // 閉じる is tried below; 印刷 opens a report over what is stored, which is unchanged.
        if (!b->isEnabled() || !b->isVisibleTo(s) || b->objectName() == u"btnEnd"_s || b->objectName() == u"btnPrint"_s)
            continue;
        setBadTexts(); // クリア empties a section
        m_ctx->prompter.log.clear();
        m_ctx->prompter.answers.clear(); // every question answered No: nothing is deleted or overwritten
        click(b);
        QCoreApplication::processEvents();
        // Fails if a button destroyed the screen.
        QVERIFY2(m_screen, qPrintable(b->objectName() + u" closed the screen"_s));
        bool named = false;
        for (const ScriptedPrompter::Entry &m : std::as_const(m_ctx->prompter.log)) {
            // No message may be the application's own stopped text, which would mean an error got
            // past the screen's checks.
            QVERIFY2(!m.text.startsWith(MorvintApplication::stoppedText()), qPrintable(b->objectName() + u": "_s + m.text));
            if (m.text.contains(u"使えない文字"_s)) {
                // The field is the text before "に、使えない文字". For example, "保険者番号に、使えない文字「é」…" gives
                // 保険者番号.
                const QString field = m.text.left(m.text.indexOf(u"に、使えない文字"_s));
                QVERIFY2(fields.contains(field), qPrintable(m.text));
                // (被保険者番号 keeps its letters upper case: "É")
                QVERIFY2(m.text.contains(u"「"_s + bad + u"」"_s) || m.text.contains(u"「"_s + bad.toUpper() + u"」"_s),
                         qPrintable(m.text));
                named = true;
            }
        }
        // A button that stores or sends the text stops at its own check, which names the field.
        static const QStringList storing{u"btnSave"_s,       u"btnKaigoAdd"_s,   u"btnKaigoEdit"_s, u"btnServiceAdd"_s,
                                         u"btnServiceEdit"_s, u"btnKouhiAdd"_s,  u"btnKouhiEdit"_s, u"btnKeigenAdd"_s,
                                         u"btnKeigenEdit"_s, u"btnTantouAdd"_s, u"btnTantouEdit"_s, u"btnBackup"_s,
                                         u"plButton2"_s,     u"btnSearch"_s};
        // Only the buttons listed in storing must name a field. Other buttons only have to avoid
        // storing anything.
        if (storing.contains(b->objectName()))
            QVERIFY2(named, qPrintable(b->objectName() + u": "_s + m_ctx->prompter.texts().join(u" | "_s)));
    }
    // Closing would save what is typed: it is refused the same way.
    setBadTexts();
    m_ctx->prompter.log.clear();
    // The insurer and establishment-list screens are left out of the close check.
    if (screen != u"insurer"_s && screen != u"establishment list"_s) {
        // close() returns false when the screen refuses to close. The refusal must be the last
        // message and must quote the character.
        QVERIFY(!s->close());
        QVERIFY(!m_ctx->prompter.log.isEmpty());
        QVERIFY2(m_ctx->prompter.log.last().text.contains(u"使えない文字「"_s + bad), qPrintable(m_ctx->prompter.log.last().text));
    }
    // However many buttons were clicked, every table must hold exactly the rows it held before.
    QCOMPARE(snapshot(*m_db), before);
}

void TestScreenTexts::everyBoundEditIsSavedAtItsMaximum_data()
{
    QTest::addColumn<QString>("screen");
    // The establishment list is left out because it has no bound edits to fill.
    for (const QString &screen :
         {u"recipient"_s, u"establishment"_s, u"older establishment"_s, u"insurer"_s, u"maintenance"_s})
        QTest::newRow(qPrintable(screen)) << screen;
}

// Each bound edit filled to its maximum with the widest characters it takes (two bytes each in
// Shift-JIS where it takes kanji): the save goes through and the column holds the whole text.
void TestScreenTexts::everyBoundEditIsSavedAtItsMaximum()
{
    QFETCH(QString, screen);
    // The folders made for the backup path live in this directory and are removed when the test
    // function returns.
    QTemporaryDir folders;
    QWidget *s = open(screen);
    if (screen.contains(u"establishment"_s)) {
        auto *e = static_cast<TfrmJigyousyoBase *>(s);
        // SetRow(2) on the care-manager grid brings establishment 7's care manager into its edits,
        // so those edits have a row to save into.
        QVERIFY(e->GridTantou->SetRow(2)); // the care manager, into the edits
    }
    QHash<QString, QString> filled; // column -> text
    for (QLineEdit *e : editsOf(s)) {
        const QString column = BoundColumn(e);
        if (column.isEmpty())
            continue;
        QString text;
        if (column == u"T_BACKUP.FILE_NAME"_s) {
            // A folder whose name as typed is exactly as long as the column.
            const QString base = folders.path() + u'/';
            // The path is padded with 'f' until it is exactly maxLength long. For example, a base
            // of 15 units with maxLength 60 gives 45 'f's. mkpath then creates the folder so the
            // backup can use it.
            text = base + QString(e->maxLength() - base.size(), u'f');
            QVERIFY(QDir().mkpath(text));
        } else {
            // Kanji is tried first as the widest character. If the validator does not accept it as
            // Acceptable, digits are used. If neither is accepted, text stays the digit string.
            for (const QString &c : {u"漢"_s, u"9"_s}) {
                text = c.repeated(e->maxLength());
                int pos = 0;
                if (e->validator()->validate(text, pos) == QValidator::Acceptable)
                    break;
            }
        }
        e->setText(text);
        // Shows that maxLength and the validator kept the whole text, so the full length really
        // reaches the save.
        QCOMPARE(e->text(), text);
        filled.insert(column, text);
    }
    QVERIFY(!filled.isEmpty());

    // Two Yes answers are queued for the confirmation questions the saves ask.
    m_ctx->prompter.answers = {Prompter::IDYES, Prompter::IDYES};
    if (screen == u"recipient"_s) {
        auto *r = static_cast<TfrmRiyousya *>(s);
        // The care-certification row and the public-expense row are written into their own tables
        // before the basic record is saved. sbKouhi switches to the public-expense section so its
        // edit button applies.
        click(r->btnKaigoEdit);
        click(r->sbKouhi);
        click(r->btnKouhiEdit);
        click(r->btnSave);
    } else if (screen.contains(u"establishment"_s)) {
        auto *e = static_cast<TfrmJigyousyoBase *>(s);
        click(e->btnTantouEdit);
        click(e->btnSave);
    } else if (screen == u"insurer"_s) {
        click(static_cast<TfrmHokensya *>(s)->btnSave);
    } else {
        click(static_cast<TfrmMentenance *>(s)->btnBackup);
    }
    QVERIFY2(!m_ctx->prompter.log.isEmpty(), "the save said nothing");
    // The last message must be of kind info; a refusal or error would leave another kind last.
    QVERIFY2(m_ctx->prompter.log.last().kind == u"info"_s, qPrintable(m_ctx->prompter.texts().join(u" | "_s)));

    for (auto it = filled.cbegin(); it != filled.cend(); ++it) {
        const QStringList parts = it.key().split(u'.');
        TQuery q(&m_db->db(), &m_db->tr());
        q.SQL << u"SELECT COUNT(*) AS N FROM "_s + parts[0] + u" WHERE "_s + parts[1] + u" = :V"_s;
        q.bind(u"V"_s, it.value());
        q.open();
        // At least one row is required, not exactly one, because other rows may already hold the
        // same value.
        QVERIFY2(q.fieldByName(u"N"_s).asInteger() >= 1, qPrintable(it.key() + u" does not hold "_s + it.value()));
    }
}

// "〜" and "−" as text from a web page carries them: taken, stored as the Windows forms' bytes and
// shown again as the wave dash and minus sign the office knows.
void TestScreenTexts::waveDashAndMinusAreStoredAndShownAgain()
{
    auto *s = static_cast<TfrmRiyousya *>(open(u"recipient"_s));
    s->EditAddress_2->setFocus();
    s->EditAddress_2->clear();
    // Typed as U+301C WAVE DASH and U+2212 MINUS SIGN.
    TypeText(s->EditAddress_2, u"1〜3−20"_s);
    QCoreApplication::processEvents();
    QCOMPARE(s->EditAddress_2->text(), u"1〜3−20"_s);
    click(s->btnSave);
    QCOMPARE(m_ctx->prompter.texts().last(), u"登録しました。"_s);
    // "1〜3−20" has six characters: four single-byte digits and two double-byte marks, so 4 + 2×2 =
    // 8 bytes.
    QCOMPARE(m_db->scalar(u"SELECT OCTET_LENGTH(RIYOUSTA_ADDR2) FROM M_RIYOUSYA WHERE RIYOUSYA_ID = 1"_s), 8);
    s->LoadRiyousya(1);
    // Read back, the marks appear as U+FF5E FULLWIDTH TILDE and U+FF0D FULLWIDTH HYPHEN-MINUS.
    // They differ from what was typed.
    QCOMPARE(s->EditAddress_2->text(), u"1～3－20"_s);
    // Reloading must not mark the record changed, even though the shown text differs from the
    // typed text.
    QVERIFY(!s->logic().BasicModified);
}

void TestScreenTexts::numberEditsTakeHalfWidthDigitsOnly_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<NumberCodeKind>("kind");
    QTest::addColumn<QString>("wide");   // committed by the input method
    QTest::addColumn<QString>("narrow"); // what the edit then holds
    // The letter is typed after the committed text has been narrowed.
    QTest::addColumn<QString>("letter"); // typed after it: refused
    const auto digits = NumberCodeKind::Digits;
    QTest::newRow("recipient 保険者番号") << u"recipient"_s << u"EditHokensyaNo"_s << u"保険者番号"_s << digits
                                         << u"１３１０"_s << u"1310"_s << u"B"_s;
    // The committed "ｈ" is taken as upper-case "H", yet "H" typed after the digits is refused.
    QTest::newRow("recipient 被保険者番号") << u"recipient"_s << u"EditHiHokensyaNo"_s << u"被保険者番号"_s
                                           << NumberCodeKind::InsuredNumber << u"ｈ１２３"_s << u"H123"_s << u"H"_s;
    QTest::newRow("recipient 施設所在保険者番号") << u"recipient"_s << u"EditShisetsuSyozaiHokensyaNo"_s
                                                 << u"施設所在保険者番号"_s << digits << u"１３"_s << u"13"_s << u"x"_s;
    QTest::newRow("recipient 負担者番号") << u"recipient"_s << u"EditKouhiFutanNo"_s << u"負担者番号"_s << digits
                                         << u"１２１３"_s << u"1213"_s << u"B"_s;
    QTest::newRow("recipient 受給者番号") << u"recipient"_s << u"EditKouhiJyukyuNo"_s << u"受給者番号"_s << digits
                                         << u"１２３"_s << u"123"_s << u"B"_s;
    // The newer establishment screen takes a letter within the number; the older screen takes
    // digits only.
    QTest::newRow("establishment 事業所番号") << u"establishment"_s << u"EditJigyousyoNo"_s << u"事業所番号"_s
                                             << NumberCodeKind::EstablishmentNumber << u"１３Ａ７"_s << u"13A7"_s
                                             << u"B"_s;
    QTest::newRow("older establishment 事業所番号") << u"older establishment"_s << u"EditJigyousyoNo"_s
                                                   << u"事業所番号"_s << digits << u"１３７"_s << u"137"_s << u"A"_s;
    QTest::newRow("insurer 保険者番号") << u"insurer"_s << u"EditHokensyaNo"_s << u"保険者番号"_s << digits
                                       << u"１３１０"_s << u"1310"_s << u"B"_s;
}

void TestScreenTexts::numberEditsTakeHalfWidthDigitsOnly()
{
    QFETCH(QString, screen);
    QFETCH(QString, edit);
    QFETCH(QString, field);
    QFETCH(NumberCodeKind, kind);
    QFETCH(QString, wide);
    QFETCH(QString, narrow);
    QFETCH(QString, letter);
    QWidget *s = open(screen);
    auto *e = s->findChild<QWidget *>(edit);
    QVERIFY(e);
    auto *line = qobject_cast<QLineEdit *>(e);
    auto *num = qobject_cast<TSaNumEdit *>(e);
    QVERIFY(line || num);
    // The text is read from whichever kind of edit the name found, a QLineEdit or a TSaNumEdit.
    const auto text = [&] { return line ? line->text() : num->Text(); };
    if (line)
        line->clear();
    else
        num->Clear();
    e->setFocus();
    m_ctx->prompter.log.clear();

    QInputMethodEvent commit;
    commit.setCommitString(wide);
    QApplication::sendEvent(e, &commit);
    QCoreApplication::processEvents();
    // Full-width characters committed by the input method are made half-width with no message.
    QCOMPARE(text(), narrow);
    QVERIFY2(m_ctx->prompter.log.isEmpty(), qPrintable(m_ctx->prompter.texts().join(u" | "_s)));

    TypeText(e, letter);
    QCoreApplication::processEvents();
    QCOMPARE(text(), narrow);
    // Exactly one refusal is expected, built from this row's field and kind.
    QCOMPARE(m_ctx->prompter.texts(), QStringList{NumberCodeRefusal(field, kind)});
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    // Called before the application is built. The directory stays alive until main returns.
    UseLargeOffscreenScreen(screens);
    MorvintApplication app(argc, argv);
    TestScreenTexts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screentexts.moc"
