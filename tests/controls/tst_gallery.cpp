// Renders every control in its main states to PNG files under the build tree (gallery/), for
// people to look at, and checks the pixels that the controls promise.

#include "BgrColor.h"
#include "BitCheckBox.h"
#include "BlinkLabel.h"
#include "FormPnl.h"
#include "SaNumEdit.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "plButton.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Each slot builds one sheet of controls, shows it, saves it as a PNG, and then compares a few
// pixels with the colours that control draws.
class TestGallery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void panelButtons();
    void numericEdits();
    void speedButtons();
    void blinkLabels();
    void grids();
    void hostPanelAndCheckBox();

private:
    // A sheet: a caption column and one column per state.
    struct Sheet
    {
        // The sheet's window has a white background. The grid layout is created with it as parent,
        // so the window owns the layout.
        QWidget w;
        QGridLayout *grid = nullptr;
        // Row 0 holds the state headings from column 1 on. Column 0 is left for the captions that
        // row() adds.
        Sheet(const QStringList &states)
        {
            w.setAutoFillBackground(true);
            w.setPalette(QPalette(Qt::white));
            grid = new QGridLayout(&w);
            grid->setSpacing(10);
            for (int i = 0; i < states.size(); ++i)
                grid->addWidget(new QLabel(states[i]), 0, i + 1);
        }
        void row(int r, const QString &caption) { grid->addWidget(new QLabel(caption), r, 0); }
        void add(int r, int c, QWidget *x) { grid->addWidget(x, r, c); }
    };
    // Grabs the widget as drawn and writes it to the gallery directory. It returns false when the
    // PNG cannot be written, which fails the calling test.
    bool save(QWidget &w, const QString &name);
    QString m_dir;
};

void TestGallery::initTestCase()
{
    // MORVINT_GALLERY_DIR comes from the build. mkpath creates any missing parents and also
    // succeeds when the directory already exists.
    m_dir = QStringLiteral(MORVINT_GALLERY_DIR);
    QVERIFY(QDir().mkpath(m_dir));
}

bool TestGallery::save(QWidget &w, const QString &name)
{
    const QString path = m_dir + u'/' + name;
    const bool ok = w.grab().save(path);
    if (ok)
        qInfo("gallery: %s", qPrintable(path));
    return ok;
}

// Sends a left-button press at (8, 8) straight to the widget, with no release, so that the button
// is drawn pressed.
static void press(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(8, 8), w->mapToGlobal(QPointF(8, 8)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Sends an enter event at (5, 5), which marks a speed button hot without moving the real cursor.
static void hover(QWidget *w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &e);
}

void TestGallery::panelButtons()
{
    Sheet s({u"normal"_s, u"focused"_s, u"disabled"_s, u"down"_s, u"two lines"_s});
    QPixmap pic(16, 16);
    pic.fill(Qt::white); // the bottom-left pixel is the transparent colour
    {
        QPainter p(&pic);
        p.setBrush(QColor(0x30, 0x70, 0xC0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(2, 2, 12, 12);
    }
    const QList<std::pair<QString, TplButton::TplButtonStyle>> styles{
        {u"bsRoundRect + picture, taEven"_s, TplButton::bsRoundRect},
        {u"bsNormal"_s, TplButton::bsNormal},
        {u"bsFlat bffBump"_s, TplButton::bsFlat},
        {u"bsFlatNoFrame"_s, TplButton::bsFlatNoFrame}};
    QList<TplButton *> focused, down, plain;
    // Four styles in rows by five states in columns. Column 1 is plain, 2 focused, 3 disabled, 4
    // pressed, and 5 is taller with two caption lines.
    for (int r = 0; r < styles.size(); ++r) {
        s.row(r + 1, styles[r].first);
        for (int c = 1; c <= 5; ++c) {
            auto *b = new TplButton;
            b->setFixedSize(96, 26);
            b->SetButtonStyle(styles[r].second);
            if (styles[r].second == TplButton::bsFlat)
                b->SetFlatFrameType(TplButton::bffBump);
            b->CaptionA().SetCaption(u"閉じる"_s);
            // Only the first row gets the picture, placed 6 pixels from the left. Its caption is
            // aligned with taEven between 26 pixels from the left and 8 from the right.
            if (r == 0) {
                b->Image().SetPicture(pic);
                b->Image().SetTransParent(true);
                b->Image().SetLeft(6);
                b->CaptionA().SetAlignment(TplBtnCaption::taEven);
                b->CaptionA().SetLeft(26);
                b->CaptionA().SetRight(8);
            }
            if (c == 3)
                b->setEnabled(false);
            if (c == 5) {
                b->setFixedSize(96, 44);
                b->CaptionA().SetCaption(u"給付管理"_s);
                b->CaptionB().SetCaption(u"データ作成"_s);
            }
            s.add(r + 1, c, b);
            if (c == 2)
                focused << b;
            if (c == 4)
                down << b;
            if (c == 1)
                plain << b;
        }
    }
    s.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    // hasFocus is true only in the active window, so the sheet is activated before focus is set.
    s.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    for (auto *b : down)
        press(b); // a press also takes the focus, so focus the focused column afterwards
    // Only one widget holds focus at a time, so only the last setFocus, on the first row's button,
    // keeps it.
    focused[1]->setFocus();
    focused[0]->setFocus();
    QVERIFY(focused[0]->hasFocus());
    QVERIFY(save(s.w, u"plbutton.png"_s));

    // The gradient, as drawn on screen: rows 0, 13 and 25 of a 26-pixel button.
    const QImage img = plain[3]->grab().toImage();
    QCOMPARE(img.height(), 26);
    QCOMPARE(QColor(img.pixel(3, 0)), QColor(255, 255, 255));
    QCOMPARE(QColor(img.pixel(3, 13)), QColor(0xDF, 0xDF, 0xDF));
    QCOMPARE(QColor(img.pixel(3, 25)), QColor(0xC0, 0xC0, 0xC0));
    // The rounded frame's outline colour $757575 on the left edge.
    const QImage round = plain[0]->grab().toImage();
    QCOMPARE(QColor(round.pixel(0, 13)), QColor(0x75, 0x75, 0x75));
    // Pressed bsNormal: an outer line in button shadow, an inner one in $808080.
    const QImage pressed = down[1]->grab().toImage();
    QCOMPARE(QColor(pressed.pixel(1, 13)), QColor(0x80, 0x80, 0x80));
}

void TestGallery::numericEdits()
{
    Sheet s({u"normal"_s, u"focused"_s, u"disabled"_s, u"read-only"_s});
    // Each caption gives the row's setup, and every column of a row is set up the same way.
    const QList<QString> rows{u"Comma, 1234567"_s, u"DecimalFixed 2, marks"_s, u"IntegerFixed 5, left"_s};
    QList<TSaNumEdit *> focus;
    for (int r = 0; r < rows.size(); ++r) {
        s.row(r + 1, rows[r]);
        for (int c = 1; c <= 4; ++c) {
            auto *e = new TSaNumEdit;
            e->setFixedWidth(140);
            if (r == 0) {
                e->SetText(u"1234567"_s);
            } else if (r == 1) {
                e->SetDecimalLength(2);
                e->SetDecimalFixed(true);
                e->SetLeftMark(u"￥"_s);
                e->SetRightMark(u"円"_s);
                e->SetText(u"-3.5"_s);
            } else {
                e->SetIntegerLength(5);
                e->SetIntegerFixed(true);
                e->SetAlignment(TSaNumEdit::taLeftJustify);
                e->SetText(u"42"_s);
            }
            if (c == 3)
                e->setEnabled(false);
            if (c == 4)
                e->SetReadOnly(true);
            if (c == 2)
                focus << e;
            s.add(r + 1, c, e);
        }
    }
    s.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    s.w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.w));
    // Focusing an AutoSelect edit selects its whole text, which Selected reports.
    focus[0]->setFocus(); // AutoSelect: the whole value is selected
    QVERIFY(focus[0]->Selected());
    QVERIFY(save(s.w, u"sanumedit.png"_s));
}

void TestGallery::speedButtons()
{
    QWidget bar;
    bar.setAutoFillBackground(true);
    bar.setPalette(QPalette(Qt::white));
    // This width fits 8-pixel margins, ten 40-pixel buttons and one 56-pixel button.
    bar.resize(8 + 40 * 10 + 56 + 8, 40);
    const QStringList captions{u"ア行"_s, u"カ行"_s, u"サ行"_s, u"タ行"_s, u"ナ行"_s, u"ハ行"_s,
                               u"マ行"_s, u"ヤ行"_s, u"ラ行"_s, u"ワ行"_s, u"すべて"_s};
    QCursor::setPos(2000, 2000); // no button is hot by chance
    QList<TShineSpeedButton *> bs;
    int x = 8;
    for (const QString &c : captions) {
        auto *b = new TShineSpeedButton(&bar);
        const int w = c == u"すべて"_s ? 56 : 40;
        b->setGeometry(x, 8, w, 24);
        x += w;
        b->SetCaption(c);
        // All eleven buttons share group index 1.
        b->SetGroupIndex(1);
        b->Colors().SetColor(fromBgr(0xEAE3DF));
        b->Colors().SetGradation(true);
        b->Colors().SetGradColor(Qt::white);
        b->Colors().SetGradVertical(true);
        b->PressedColors().SetColor(fromBgr(0x9B7A64));
        bs << b;
    }
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // bs[10] is the last button, bs[1] the second and bs[3] the fourth.
    bs[10]->SetDown(true); // すべて down
    hover(bs[1]);          // カ行 hot
    bs[3]->setEnabled(false);
    QVERIFY(bs[1]->IsHot());
    QVERIFY(save(bar, u"speedbutton.png"_s));

    // The ramp of an up button (サ行): row y has step y * 256 / 24 of $EAE3DF -> white.
    const QImage img = bs[2]->grab().toImage();
    // c is fromBgr(0xEAE3DF) written with its bytes in red, green, blue order. At y = 12, i = 12 *
    // 256 / 24 = 128, so red 223 becomes 223 + 32 * 128 / 255 = 223 + 16 = 239 in integer
    // arithmetic.
    const QColor c(0xDF, 0xE3, 0xEA);
    for (int y : {2, 12, 20}) {
        const int i = y * 256 / 24;
        const QColor expected(c.red() + (255 - c.red()) * i / 255, c.green() + (255 - c.green()) * i / 255,
                              c.blue() + (255 - c.blue()) * i / 255);
        QCOMPARE(QColor(img.pixel(3, y)), expected);
    }
    // The down button shows the pressed colour.
    QCOMPARE(QColor(bs[10]->grab().toImage().pixel(4, 12)), QColor(0x64, 0x7A, 0x9B));
}

void TestGallery::blinkLabels()
{
    Sheet s({u"shown"_s, u"hidden phase"_s, u"disabled"_s});
    QList<TBlinkLabel *> ls;
    // Two rows by three columns are appended to ls in order, so indices 1 and 4 are the second
    // column of each row.
    for (int r = 0; r < 2; ++r) {
        s.row(r + 1, r == 0 ? u"shadow off (screen)"_s : u"shadow on, centred"_s);
        for (int c = 1; c <= 3; ++c) {
            auto *l = new TBlinkLabel;
            l->setFixedSize(140, 30);
            QFont f = l->font();
            f.setBold(true);
            f.setPointSize(14);
            l->setFont(f);
            l->SetFontColor(Qt::red);
            l->SetCaption(u"限度額超過"_s);
            l->SetLayout(TBlinkLabel::tlCenter);
            // Rate 0 keeps the text shown with no timer, so the shown and disabled columns stay
            // still for the picture.
            l->SetBlinkRate(0);
            if (r == 0)
                l->Shadow()->SetVisible(false);
            else
                l->SetAlignment(TBlinkLabel::taCenter);
            if (c == 3)
                l->setEnabled(false);
            s.add(r + 1, c, l);
            ls << l;
        }
    }
    s.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.w));
    // The hidden phase: one blink tick.
    for (int i : {1, 4}) {
        ls[i]->SetBlinkRate(100);
        QSignalSpy spy(ls[i], &TBlinkLabel::blinked);
        QVERIFY(spy.wait(30000)); // a busy machine runs the tick late
        // An hour-long rate holds the label in the hidden phase after the first tick until the
        // picture is taken.
        ls[i]->SetBlinkRate(3600000); // hold the hidden phase for the picture
        QVERIFY(!ls[i]->TextShown());
    }
    QVERIFY(save(s.w, u"blinklabel.png"_s));
}

void TestGallery::grids()
{
    QWidget w;
    w.resize(560, 220);
    auto *g = new TStringGridEx(&w);
    g->setGeometry(8, 8, 544, 204);
    g->SetColCount(7);
    g->SetRowCount(6);
    g->SetHeaderLevels(2);
    g->SetRowHeights(0, 40);
    g->SetDefaultRowHeight(22);
    const QStringList caps{u"NO."_s, u"ID"_s, u"利用者氏名"_s, u"新規"_s, u"修正"_s, u"取消"_s, u"要介護度"_s};
    const QList<int> widths{32, -1, 128, 43, 43, 43, 90};
    for (int c = 0; c < caps.size(); ++c) {
        g->Columns(c).SetCaption(caps[c]);
        g->Columns(c).SetWidth(widths[c]);
    }
    // Columns 3 to 5 share one heading above their own captions in the two header rows.
    for (int c : {3, 4, 5})
        g->Columns(c).SetHeading(u"作成区分"_s);
    g->Columns(0).SetAlignment(Qt::AlignRight);
    g->SetRowHeights(1, -1);
    const QStringList names{u"山田　太郎"_s, u"佐藤　花子"_s, u"鈴木　一郎"_s, u"高橋　幸子"_s};
    for (int r = 2; r < 6; ++r) {
        g->SetCells(0, r, QString::number(r - 1));
        g->SetCells(1, r, QString::number(100 + r));
        g->SetCells(2, r, names[r - 2]);
        // r % 3 marks one of columns 3 to 5 with "1" in each row. Column 6 stores 11, 12 or 13.
        g->SetCells(3 + r % 3, r, u"1"_s);
        g->SetCells(6, r, QString::number(r % 3 + 11));
    }
    // The callback turns stored values into the text shown. In data rows, "1" in columns 3 to 5
    // becomes a mark and anything else blank. The codes in column 6 become texts, and any code
    // other than 11 or 12 gets the third text.
    g->SetOnCellText([](int col, int row, const QString &stored) {
        if (row >= 2 && col >= 3 && col <= 5)
            return stored == u"1"_s ? u"●"_s : QString();
        if (row >= 2 && col == 6)
            return stored == u"11"_s ? u"要支援１"_s : stored == u"12"_s ? u"要支援２"_s : u"要介護１"_s;
        return stored;
    });
    // The callback allows only rows from 2 on, so the two header rows cannot be selected.
    g->SetOnSelectCell([](int, int row) { return row >= 2; });
    // Row 3 is the second data row, which the callback allows.
    QVERIFY(g->SetRow(3));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(save(w, u"grid.png"_s));
    const QImage img = g->viewport()->grab().toImage();
    // This samples a pixel just inside the top-right corner of the selected row's cell in column
    // 2.
    const QRect sel = g->CellRect(2, 3);
    QCOMPARE(QColor(img.pixel(sel.right() - 1, sel.top() + 1)), QColor(0x38, 0x80, 0xE0));
}

void TestGallery::hostPanelAndCheckBox()
{
    QWidget main;
    main.resize(420, 200);
    auto *panel = new TFormPanel(&main);
    panel->setGeometry(0, 0, 420, 200);
    panel->SetBevelOuter(TFormPanel::bvLowered);
    main.show();
    QWidget screen;
    screen.setAutoFillBackground(true);
    screen.setPalette(QPalette(QColor(0xF4, 0xF4, 0xF0)));
    auto *title = new QLabel(u" 給付管理票 "_s, &screen);
    title->move(12, 12);
    auto *close = new TplButton(&screen);
    close->setGeometry(300, 10, 96, 26);
    close->SetButtonStyle(TplButton::bsRoundRect);
    close->CaptionA().SetCaption(u"閉じる"_s);
    auto *check = new TBitCheckBox(u"居宅事業所別に印刷"_s, &screen);
    check->move(12, 60);
    check->SetChecked(true);
    auto *check2 = new TBitCheckBox(u"すべての利用者を表示する"_s, &screen);
    check2->move(12, 90);
    check2->setEnabled(false);
    panel->EmbedForm(&screen);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(save(main, u"formpanel.png"_s));
    // The lowered outer bevel of width 1 insets the screen by 1 pixel on each side of the 420 by
    // 200 panel.
    QCOMPARE(screen.geometry(), QRect(1, 1, 418, 198));
    // Releasing the screen makes it a top-level window again before the locals are destroyed.
    panel->EmbedForm(nullptr);
}

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
