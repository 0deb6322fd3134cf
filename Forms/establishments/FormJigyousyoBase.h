#pragma once
// What the two establishment screens share on the screen: the edits, the radio groups, the care
// managers and the buttons, wired to one JigyousyoLogic. TfrmJigyousyo_201504 and the older
// TfrmJigyousyo add their service boxes and what else their layout has.

#include "FormBase.h"
#include "FormJigyousyoLogic.h"

#include <QList>
#include <memory>

class QBoxLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class TBitCheckBox;
class TStringGridEx;
struct ScreenContext;
struct TServiceLayout;

class TfrmJigyousyoBase : public TfrmBase
{
    Q_OBJECT
public:
    ~TfrmJigyousyoBase() override;

    // Shows establishment id (below 1: a new one). The opener calls it once after creating the
    // screen, then hosts the screen.
    void LoadJigyousyo(int id);

    JigyousyoLogic &logic() { return *m_logic; }
    int JigyousyoId() const;
    bool Added() const;

    TplButton *btnNew;   // 新規作成
    TplButton *btnSave;  // 登録
    QLineEdit *EditJigyousyoNo, *EditJigyousyoName, *EditPostNo, *EditAddress_1, *EditAddress_2, *EditTelNo,
        *EditFaxNo, *EditDaihyousya, *EditTantousyaCode, *EditTantousyaName;
    QRadioButton *rbJiJigyousyo, *rbTaJigyousyo;
    QRadioButton *rbSitei, *rbKijun, *rbTiikiMicchaku, *rbSougouJigyou = nullptr;
    QRadioButton *rbTokubetuku, *rbTokuKouTi, *rbKouti, *rbOtuTi, *rbSonota;
    // The grade row, in the order of TiikiKubun2012Table: rbTiiki_7kyu is ７級地, rbTiiki_7 その他.
    QRadioButton *rbTiiki_1, *rbTiiki_2, *rbTiiki_3, *rbTiiki_4, *rbTiiki_5_2, *rbTiiki_5, *rbTiiki_6_2, *rbTiiki_6,
        *rbTiiki_7kyu, *rbTiiki_7;
    TBitCheckBox *chkList = nullptr; // 一覧に表示する (the establishment screen only)
    TStringGridEx *GridTantou;
    TplButton *btnTantouAdd, *btnTantouEdit, *btnTantouDel;
    // Every service box, in creation order: the screen's own panel first.
    QList<TBitCheckBox *> ServiceChecks;

signals:
    // The screen closed, back at its opener: added, whether it inserted the establishment.
    void closed(bool added);

public slots:
    void btnNewClick();
    void btnSaveClick();
    void btnTantouAddClick();
    void btnTantouEditClick();
    void btnTantouDelClick();
    void EditPostNoExit();

protected:
    TfrmJigyousyoBase(ScreenContext &context, JigyousyoLogic::Layout layout, QWidget *owner);

    // Lays out the common controls, the "  居宅介護支援" panel's boxes included; the derived
    // screen then adds its own into ServiceArea and ListArea and ends with finishCreate().
    void buildCommon(const TServiceLayout &boxes);
    void finishCreate();
    // The matrix of service boxes with its row labels (and, when asked, its column headings).
    // Fixed widths (when above 0) let headings outside the matrix line up with its columns.
    QWidget *buildServiceMatrix(QWidget *parent, const TServiceLayout &boxes, bool headings, int labelWidth = 0,
                                const QList<int> &cellWidths = {});
    static QLabel *columnHeading(QWidget *parent, const QString &text, unsigned bgr);

    bool FormCloseQuery() override;
    void FormClose() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void controlsToLogic();
    void logicToControls();

    QBoxLayout *ServiceArea = nullptr;   // below the inputs: the service boxes
    QBoxLayout *ListArea = nullptr;      // under the regional classes: 一覧に表示する

private:
    void focusFailed();
    // The basic edits hold only characters Shift-JIS has (their message shown otherwise).
    bool checkTexts();
    void fillGrid(int selectRow);
    int selectedTantou() const;
    QList<QRadioButton *> kubunRadios() const;
    QList<QRadioButton *> tiikiRadios() const;
    QList<QRadioButton *> gradeRadios() const;

    ScreenContext &m_context;
    std::unique_ptr<JigyousyoLogic> m_logic;
    const TServiceLayout *m_boxes = nullptr;
    bool m_gridSelecting = false;
};
