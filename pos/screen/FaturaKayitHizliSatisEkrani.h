#pragma once
#include "core/db/Procedures.h"
#include "pos/sale/Sale.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TConnection;
class TDocumentGrid;
class TLookupEdit;
class TNumberEdit;
class TSaleGridSource;
class TTouchKeyboard;

// "Hızlı Satış Ekranı": the touch-screen till. A full-screen, borderless
// window above the program's other windows, pinned to the top-left corner;
// at most one is open. The sale on it is a TSale: the grid shows the sale's
// rows and hands the cashier's typing to them, the totals panel shows its
// totals; what later parts of the touch sale bring (posting, held sales,
// registers, devices, shortcut keys, reports) reaches the screen through its
// seams (TSaleSeams), which do nothing until those parts install their own.
class TfrmFaturaKayitHizliSatisEkrani : public QWidget, public ISaleView {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("frmFaturaKayitHizliSatisEkrani");

    // Made on AConn (the company connection of the data module when null)
    // with the settings, rights and seams of this moment; the screen reads
    // everything it needs here.
    explicit TfrmFaturaKayitHizliSatisEkrani(TConnection *AConn = nullptr,
                                             QWidget *parent = nullptr,
                                             const TSaleSeams &ASeams = DefaultSaleSeams());
    ~TfrmFaturaKayitHizliSatisEkrani() override;

    // --- the screen's state
    int fFormID = 0;
    QString fTableName = QStringLiteral("FATURA_MAIN");
    TFilter WhereCondition;
    bool IsUpdate = true;
    bool IsFirstRun = true;
    bool IsFirstActivate = true;
    bool bProgress = false;
    bool IsHesap = false;
    bool IsAdisyon = false;
    QString AdisyonKodu, AdisyonCariAdi, fMasaAdi;
    int AdisyonKisiSayisi = 0;
    QString BekletmeKodu, BekletmeCariAdi;
    TDecimal prmParaUstu;
    int Puan = 0;
    int YazarkasaMesajCevabi = 0;
    // Set when a creation step closed the screen: the opener shows nothing.
    bool ClosedAtCreation() const { return fClosedAtCreation; }

    TSale &Sale() { return *fSale; }
    const TSaleSettings &Settings() const { return fSettings; }
    TConnection &Connection() const { return *fConn; }
    const TSaleSeams &Seams() const { return fSeams; }
    int HareketTipID() const { return fSale->HareketTipID; }

    // --- operations of the screen
    // A new, empty document; with AEnter the code cell's editor opens, with
    // AFocus the grid takes the focus when the sale page is shown.
    void NewDocument(bool AEnter, bool AFocus);
    void SetFiyatTipID(const QString &AFiyatTipID);
    void SetMasaAdi(const QString &AMasaAdi);
    // The change-log row of the document (operation empty: "U" for a saved
    // document, "I" for a new one).
    bool WriteDocumentLog(const QString &AOperation);
    // The digits and points of a device's text, as a number (0 when none).
    static TDecimal ParseDeviceNumber(const QString &AText);
    // The browse filter of the movement type: the type, and for a user who is
    // no administrator his own documents only.
    static TFilter BrowseFilter(int AHareketTipID);
    // The mode buttons: "SATIŞ FATURASI", "İADE FATURASI", "SATIŞ İRSALİYESİ".
    void ChooseMode(QPushButton *AButton);
    // The sale's rows and totals onto the screen again.
    void ShowSale();

    // --- buttons and keys
    void btnNewClick();
    void btnSaveClick();
    void btnExitClick();
    void btnMenuClick();
    void btnHelpClick();
    void btnUpdateClick();
    void btnUygKisayolClick();
    void btnCariClick();
    void btnPlasiyerClick();
    // A button of a later part: the waiting keys, or the part's action.
    void PartButtonClick(QPushButton *AButton);
    // The page about to be shown; false keeps the sale page.
    bool PageChanging(int APage);
    // The form's keys (KeyPreview): true when the key was used up.
    bool FormKeyDown(QKeyEvent *AKey);
    bool FormKeyPress(QKeyEvent *AKey);
    // The keypad: key AIndex of the 19 keys.
    void kbNumericKeyClick(int AIndex);
    // The product note panel's buttons.
    void btnUrunNotTamamClick();
    void btnUrunNotKapatClick();
    // The touch stock list for the grid: several stocks sold in turn.
    void ListEntry(bool AFromHeader);
    // The header of "Fiyat": the price-type list, every row repriced.
    void ChoosePriceType();
    // The section bar from "SP_SHORTCUT_REYON_LIST;1".
    void BuildSectionBar();
    // The tool bar's buttons side by side: a ninth of its width each, an
    // eleventh with table tracking.
    void LayOutToolBar();

    // --- ISaleView
    void SelectCodeCell(int ARow) override;
    void OpenCodeEditor() override;
    void CloseEditor() override;
    void StartTimer(const QString &AName, int ATag = 0) override;
    void ProcessMessages() override;
    std::shared_ptr<TStokOzellikList>
    PickFeatures(qint64 AStokID, const std::shared_ptr<TStokOzellikList> &ATicked) override;
    bool WeightFieldShown() const override;
    void PlayErrorSound() override;
    void ShowTotals() override;
    void ShowWeight() override;
    void ShowFiyatTip() override;
    void ShowDiscountPanel(int ARow, bool APercent) override;
    void OpenQuickStockCard(qint64 AStokID) override;

    // --- the screen's parts, named as their forms name them
    QWidget *pnlTools;
    QPushButton *btnNew, *btnSave, *btnDelete, *btnSearch, *btnPrint, *btnYazarkasa, *btnBeklet,
        *btnFiyatGor, *btnRezervasyon, *btnIkram, *btnMenu;
    QWidget *pnlLeft;
    QWidget *pnlCari;
    QLineEdit *edtCariKodu, *edtCariAdi, *edtCariID, *edtPlasiyer, *edtPlasiyerID, *edtAciklama,
        *edtID, *edtGramaj;
    TNumberEdit *edtCariBakiye;
    QPushButton *btnCari, *btnPlasiyer;
    QLabel *lblInfo, *lblMasa;
    TTouchKeyboard *kbNumeric;
    QTabWidget *pgMain;
    TDocumentGrid *grdMain;
    QWidget *pnlRight;
    QWidget *pnlReyon, *pnlShortCuts;
    QPushButton *btnSatis, *btnIade, *btnIrsaliye;
    TNumberEdit *edtIndTutar, *edtToplamTutar, *edtFatIsk1, *edtFatIskTL, *edtArtTutar,
        *edtDepozitoIndTutar;
    QPushButton *btnDepozito;
    QFrame *pnlMenu;
    QPushButton *btnTerazi, *btnHelp, *btnExit, *btnGunSonu, *sBitBtn7, *sBitBtn8, *btnPrior,
        *btnLast, *btnPos, *btnUpdate, *btnTahsilat, *btnOdeme, *btnPrintFatura, *btnEtiket,
        *btnPosProg, *btnUygKisayol, *btnSettings, *btnVardiya;
    QFrame *pnlKlavye;
    QFrame *pnlTerazi, *pnlBekletme, *pnlFiyatGor, *pnlDepozito, *pnlIskonto, *pnlUrunNot,
        *pnlGunSonu, *pnlPos, *pnlYazarkasaBilgi;
    QLabel *lblIskontoBaslik, *lblIskonto;
    TNumberEdit *edtIskonto;
    QLabel *lblUrunNot;
    QPlainTextEdit *edtUrunNot;
    QPushButton *btnUrunNotTamam, *btnUrunNotKapat;
    QTimer *tmrShow, *tmrResize, *tmrSatirSil, *tmrPelNor, *tmrBekletme, *tmrHesap, *tmrGosterge,
        *tmrTerazi, *tmrCallerID, *tmrCallNumber;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void moveEvent(QMoveEvent *AEvent) override;
    void closeEvent(QCloseEvent *AEvent) override;

private:
    static int Whole(const QString &AText);
    // Creation, split by part of the screen.
    void BuildToolBar();
    void BuildLeft();
    void BuildRight();
    void BuildMenu();
    void BuildOverlays();
    void BuildTimers();
    void BuildGrid();
    void ApplyLayout();
    void CreationSteps();
    void ApplyFormRights();
    void StartConnectorPrograms();
    void FirstShow();
    void FirstActivate();
    void ApplyColumnWidths();
    void SaveColumnWidths();
    // A key the form takes before the control it was typed into.
    bool KeyPressed(QWidget *AWidget, QKeyEvent *AKey);
    // Every button of the screen hands its keys to the key buffer.
    void WatchButton(QPushButton *AButton);
    QPushButton *NewButton(QWidget *AParent, const char *AName, const QString &ACaption,
                           QSize AMinimum = QSize(40, 40));
    // The keys waiting in the buffer go to the item entry as Enter: true
    // when there were any (the button's own action is skipped then).
    bool TakeBufferedKeys();
    // The grid's events.
    bool GridValidate(int ACol, int ARow, QString &AValue);
    bool GridKeyDown(QKeyEvent *AKey);
    void GridCellSelected(int ACol, int ARow);
    void GridComboChanged(int ACol, int ARow, const QVariant &AObject);
    void GridHeaderClicked(int ACol);
    void GridDoubleClicked(int ARow);
    // The menu panel shown (true) or hidden.
    void ShowMenu(bool AShow);
    void ModeButtonsLook(QPushButton *AChosen);
    // The recovery copy of the sale, offered when one was left.
    void OfferRecovery();
    void KeepRecoveryCopy();
    void DiscountFieldsChanged();
    void TimerFired(QTimer *ATimer);

    TConnection *fConn;
    TSaleSettings fSettings;
    TSaleSeams fSeams;
    std::unique_ptr<TSale> fSale;
    std::unique_ptr<TSaleGridSource> fGridSource;
    QPushButton *fModeButton = nullptr;
    bool fClosedAtCreation = false;
    bool fRecoveryOffered = false;
    bool fKeepRecovery = false;
    bool fShowingSale = false;
    int fRemoveRowTag = 0;
};

// The open screen; null when none is open. The only way other forms find it.
extern QPointer<TfrmFaturaKayitHizliSatisEkrani> frmFaturaKayitHizliSatisEkrani;

// The screen of actFaturaKayitHizliSatisEkrani: the touch POS program when
// it lies in its sub-folder (started instead), the automatic-code checks of
// the form for the user, then the screen made and shown, or the open one
// brought to the front. The form ID is that of the action.
// AConn: the company connection of the data module unless given.
void OpenQuickSaleScreen(int AFormID, TConnection *AConn = nullptr);
// The screen made and shown, or the open one brought to the front (the
// start-up timer has made the checks already).
void ShowQuickSaleScreen(TConnection *AConn = nullptr);
