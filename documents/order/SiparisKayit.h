#pragma once
#include "core/forms/GridTanim.h"
#include "core/session/Records.h"
#include "documents/common/UrunIskontoPanel.h"
#include "documents/order/SiparisChecks.h"
#include "stock/lookups/StokMaliyetDetayi.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TDataSet;
class TDateEdit;
class TDocumentLineRows;
class TLineArithmetic;
class TLookupEdit;
class TLookupField;
class TNumberEdit;
class TUrunIskonto;
struct TDocumentTotals;
struct TDocumentValues;
struct TPurchasePriceHeader;

// The order entry form: one purchase (type 5) or sales order (type 6) with
// its stock lines in grdMain and its model lines in grdModel. It is opened
// through its two descendants (TfrmSiparisKayitAlis, TfrmSiparisKayitSatis in
// SiparisVariants.h),
// which give the movement type and the browse filter before the creation
// code runs.
//
// The form is glue, as the invoice form is: the order is its document kind
// (SiparisKind), the arithmetic TLineArithmetic over the document's lines
// with the order's column map, the purchase price check and the agreement
// list live in documents/common, the checks before saving in
// SiparisChecks. Its code is split by subject: SiparisKayit.cpp (controls,
// creation, Clear, the states, keys and panels' closing), SiparisKayitHeader.cpp
// (the header's lookups, the dates and the agreement step, the credit
// display), SiparisKayitLines.cpp (the arithmetic and the price check) and
// SiparisKayitSave.cpp (checks, save, delete, copy as new, the variants).
class TfrmSiparisKayit : public TfrmGridTanim, public IStokMaliyetHedef {
    Q_OBJECT
public:
    TfrmSiparisKayit(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                     QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmSiparisKayit() override;

    // The 42 places of the line grid and the model grid.
    enum TColumn {
        colNo = 0,
        colStokKodu = 1,
        colID = 2,
        colIsDelete = 3,
        colStokAdi = 4,
        colMiktar = 5,
        colSBakiye = 6,
        colSbBakiye = 7,
        colMrkBakiye = 8,
        colGnlBakiye = 9,
        colBirim = 10,
        colFiyat = 11,
        colKDV = 12,
        colIsk1 = 13,
        colIsk6 = 18,
        colMalFazIsk = 19,
        colIskTutar = 20,
        colHariciIskYuzde = 21,
        colHariciIskTutar = 22,
        colUrunIskTutar = 23,
        colAltIskTutar = 24,
        colTutar = 25,
        colKDVTutar = 26,
        colIndTutar = 27,
        colToplamTutar = 28,
        colDovizTutari = 29,
        colDovizKuru = 30,
        colDovizID = 31,
        colMaliyetFiyati = 32,
        colStokID = 33,
        colBirimID = 34,
        colBirimCarpan = 35,
        colPlasiyerID = 36,
        colOncekiMaliyet = 37,
        colMaliyetFarki = 38,
        colVade = 39,
        colIlkFiyat = 40,
        colHariciIskTop = 41,
        colCount = 42
    };

    int HareketTipID() const { return fHareketTipID; }
    bool IsAlis() const { return fHareketTipID == 5; }

    // The time of day the cut-off hour of new orders is compared with; the
    // clock's by default (tests set a fixed one).
    static inline std::function<QTime()> Saat = [] { return QTime::currentTime(); };

    // --- the form (SiparisKayit.cpp)
    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void FormCreate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *AKey) override;
    void btnNewClick() override;
    void btnSearchClick() override;
    void btnIskCloseClick();
    // The state choice's loaded state ("Tag") and the chosen one.
    TSiparisDurumu LoadedDurum() const { return fLoadedDurum; }
    TSiparisDurumu ChosenDurum() const;
    void pgGridChange(int AIndex);
    void mMoAciklamaExit();

    // --- the header (SiparisKayitHeader.cpp)
    void edtBelgeKoduButtonClick();
    void edtCariKoduTyped();
    void edtCariIDChange();
    // Both account edits white, or light orange for an account that receives
    // e-invoices.
    void MarkEInvoiceAccount();
    void edtDepoAdiTyped();
    void edtDovizAdiChosen();
    // The exit of the three dates: an invalid date becomes today, the due
    // days follow, and leaving the document or delivery date runs the
    // agreement step once.
    enum class TDateSource { BelgeTarihi, VadeTarihi, TeslimTarihi, Cari };
    void edtBelgeTarihiExit(TDateSource ASource);
    void edtVadeGunuExit();
    // The header agreement with the chooser (the date step) and without it.
    void AnlasmaAdimi();
    void SatinalmaAnlasmaKontrol();
    // "Cari Bakiyesi", "Kredi Limiti", "Kullanılabilir Limit".
    void GetKrediLimits();
    void cbxSatisTipiChange();

    // --- the lines (SiparisKayitLines.cpp)
    void CalculateRow(int iRow, bool AutoCalcTotal);
    void ReCalculateAllRow();
    TDocumentValues DocumentValues() const;
    // The price check of one line and of every line.
    void SatinalmaFiyatKontrol(int iRow, bool AutoCalcTotal);
    void ReSatinalmaFiyatKontrol();
    // The cost cells of row iRow: red when the cost rose, green when it fell.
    void MaliyetColor(int iRow);
    QColor MaliyetCellColor(int ACol, int ARow) const;
    TPurchasePriceHeader SatinalmaKontrolHeader() const;
    TLineArithmetic &Arithmetic() const { return *fArithmetic; }
    TDocumentLineRows &LineRows() const { return *fLineRows; }
    // The grid row of an arithmetic row and back; 0 for none.
    int ArithmeticRow(int AGridRow) const;
    int GridRow(int AArithmeticRow) const;

    // --- IStokMaliyetHedef
    bool MaliyetHedefKDVDahil() const override;
    TDocumentGrid *MaliyetHedefGrid() const override;
    int MaliyetHedefActiveRow() const override;
    void MaliyetHedefCalculateRow(int ARow) override;

    // --- line entry (SiparisKayitEntry.cpp)
    // Every path of line entry ends in a write of a stock ID into edtStokID,
    // whose change fills the active line (iActiveRow).
    void edtStokIDChange();
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    // "*" in the code cell: the number typed so far becomes the quantity.
    bool grdMainKeyPress(int ARow, QChar AKey);
    // "Alt Satırlara Uygula" (columns 5, 11, 13, 14 and 15).
    void AltSatrlaraUygula1Click();
    void SatrSil1Click();
    // The name typed into column 4: the stock list searched on it, unless
    // its first stock is the line's own.
    bool NameValidate(int ARow, QString &AValue);
    // Entering the unit column fills its drop-down; a unit chosen there
    // takes its ID, multiplier and price.
    void grdMainSelectCell(int ACol, int ARow);
    void grdMainComboObjectChange(int ACol, int ARow, int AIndex);
    // F10 (with Ctrl the account's stocks) and "*"; true when used.
    bool grdMainKeyDown(QKeyEvent *AKey);
    // Several stocks from the list, a line each.
    void StokListesi(bool ACari);
    void CariyeAitStokListesi1Click() { StokListesi(true); }
    // "Döviz Tipi": the line's currency, rate and amount.
    void StokDvizTipi1Click();
    // "Ürün İmport": the lines an importer read.
    void rnmport1Click();
    QAction *AltSatrlaraUygula1 = nullptr;
    QAction *SatrSil1 = nullptr;
    QAction *CariyeAitStokListesi1 = nullptr;
    QAction *StokDvizTipi1 = nullptr;
    QAction *rnmport1 = nullptr;
    // The last entry was merged into an existing line.
    bool IsSiparisSatirBirlesti = false;
    // The unit of the code just looked up, taken by the next line fill.
    std::optional<TBirim> SiparisSecilenBirim;

    // --- the discount panels (SiparisKayitPanels.cpp)
    // "İskonto Bilgileri": the panel of the current stock line.
    void skontoBilgileri1Click();
    // A panel entry left: the panel worked out again from what it holds.
    void CalculateIsk();
    void btnIskOkClick();
    class TIskontoPaneli *fIskontoPaneli = nullptr;
    QAction *skontoBilgileri1 = nullptr;
    // "Ürüne Ürün İskontosu" of the current line, its buttons, the click on
    // the grid's title and "Ürüne Ürün İskontolarını Temizle".
    void rnernskontosu1Click();
    void btnUrunIskAcceptClick();
    void btnUrunIskOkClick();
    void btnUrunIskCancelClick();
    void grdUrunIskHeaderClick(int ACol);
    void rnernskontosunuTemizle1Click();
    QAction *rnernskontosu1 = nullptr;
    QAction *rnernskontosunuTemizle1 = nullptr;
    std::unique_ptr<TUrunIskonto> fUrunIskonto;
    TUrunIskontoControls fUrunIsk;

    // --- the model lines (SiparisKayitModel.cpp)
    // The model grid's editors, events and menu, and the hidden model edit:
    // setting edtModelID's text to a model ID fills iModelActiveRow.
    void BuildModelEntry();
    void edtModelIDChange();
    bool grdModelCellValidate(int ACol, int ARow, QString &AValue);
    // F10: the quantity matrix in the quantity cell, the model list
    // elsewhere; true when used.
    bool grdModelKeyDown(QKeyEvent *AKey);
    // "Model Listesi" for several models (F10, the title of column 1 or 4).
    void ModelListesi();
    // The quantity matrix of a row.
    void ModelStokMiktar(int ARow);
    void ModelKartnaGit1Click();
    // "İskonto Bilgileri" of the model grid: the panel of the current row.
    void skontoBilgileri2Click();
    // The model arithmetic: the shared line arithmetic over grdModel with the
    // order's model map.
    void CalculateModelRow(int iRow, bool AutoCalcTotal);
    void CalculateModelTotal();
    void ReCalculateAllModelRow();
    // The VAT choice or a document discount changed: the model rows and the
    // lines worked out again, the totals of the page in use shown.
    void ReCalculateDocument();
    // The model rows' variants into the stock lines; false when a row could
    // not be expanded in full (its message shown).
    bool FillModelStok();
    // The documents' shared model-line code over grdModel.
    class TModelLines ModelLines();
    QLineEdit *edtModelID = nullptr;
    QMenu *popModel = nullptr;
    QAction *ModelKartnaGit1 = nullptr;
    QAction *skontoBilgileri2 = nullptr;

    // --- save, load and delete (SiparisKayitSave.cpp)
    // The order's checks (see SiparisCheckBeforeSave); false has shown the
    // refusal.
    bool CheckBeforeSave();
    bool btnSaveClick() override;
    void btnDeleteClick() override;

    // --- fields of the class
    int fHareketTipID;
    bool fIsMerkezDepoSiparis = false;
    bool IsSiparisMaliyet = false;
    int iModelActiveRow = 1;

    // --- header controls (pnlTop)
    TLookupEdit *edtBelgeKodu;
    TLookupEdit *edtCariKodu;
    QLineEdit *edtCariID;
    QLineEdit *edtCariAdi;
    QLineEdit *edtVergiD;
    QLineEdit *edtVergiNo;
    TLookupEdit *edtCariAdres;
    QLineEdit *edtCariAdresID;
    TLookupEdit *edtCariYetkili;
    QLineEdit *edtCariYetkiliID;
    TLookupEdit *edtPlasiyer;
    QLineEdit *edtPlasiyerID;
    TLookupEdit *edtDepoAdi;
    QLineEdit *edtDepoID;
    TLookupEdit *edtMasrafMerkezi;
    QLineEdit *edtMasrafID;
    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TNumberEdit *edtDovizKuru;
    TLookupEdit *edtFiyatTipi;
    QLineEdit *edtFiyatTipID;
    TDateEdit *edtBelgeTarihi;
    TDateEdit *edtVadeTarihi;
    TDateEdit *edtTeslimTarihi;
    TNumberEdit *edtVadeGunu;
    QComboBox *cbxKDVDahil;
    QComboBox *cbxOdemeTuru;
    QComboBox *cbxSatisTipi;
    QPlainTextEdit *mMoAciklama;
    QComboBox *cbxDurumu;
    QCheckBox *chkIsOtomatik;
    QLineEdit *edtTalepID;
    QLineEdit *edtStokID;
    TLookupField *lkCari = nullptr;
    TLookupField *lkCariAdres = nullptr;
    TLookupField *lkCariYetkili = nullptr;
    TLookupField *lkPlasiyer = nullptr;
    TLookupField *lkDepo = nullptr;
    TLookupField *lkMasraf = nullptr;
    TLookupField *lkDoviz = nullptr;
    TLookupField *lkFiyatTip = nullptr;

    // --- totals (pnlBottom)
    TNumberEdit *edtAraToplam;
    TNumberEdit *edtIndTutar;
    TNumberEdit *edtKDVTutar;
    TNumberEdit *edtToplamTutar;
    TNumberEdit *edtFatIsk1;
    TNumberEdit *edtFatIsk2;
    TNumberEdit *edtFatIsk3;
    TNumberEdit *edtFatIskTL;
    QCheckBox *chkMiktar;
    TNumberEdit *edtCariBakiye;
    TNumberEdit *edtKrediLimiti;
    TNumberEdit *edtKullanilabilirLimit;
    QLabel *lblSiparisInfo;

    // --- the model grid and the floating panels
    QWidget *tbsModel;
    TDocumentGrid *grdModel;
    TDocumentGrid *grdUrunIsk;
    QFrame *pnlIskonto; // "İSKONTO BİLGİLERİ"
    QFrame *pnlUrunIsk; // "ÜRÜNE ÜRÜN İSKONTOSU"

    // The light orange of an e-invoice account.
    static QColor EFaturaColor();

protected:
    void ShowTotals(const TDocumentTotals &ATotals);
    void DocumentLoaded() override;
    // The model rows into the document before a save.
    void TakeLines() override;
    // The loaded model lines into grdModel, and the page they open on.
    void ShowModelLines();

private:
    void BuildHeader();
    void BuildTotals();
    void BuildGrids();
    void ConnectHeader();
    void ConnectEntry();
    void BuildPanels();
    void ShowUrunIskonto();
    // A floating panel shown over the locked form (see HidePanels).
    void OpenPanel(QFrame *APanel, QWidget *AFocus);
    bool CodeValidate(int ARow, QString &AValue);
    // The three balances ("SP_GET_DEPO_STOK_BAKIYE": the order's warehouse,
    // the head office's, all warehouses) of the stocks, by stock ID, in one
    // read; shown on the grid rows from AFirstRow to ALastRow.
    QHash<QString, std::array<TDecimal, 3>> ReadBalances(const QStringList &AStokIDs);
    void ShowBalances(const QHash<QString, std::array<TDecimal, 3>> &ABalances, int AFirstRow,
                      int ALastRow);
    void ShowLoadedBalances();
    // The stock list's account (with ACari), warehouse and order flag.
    struct TStockListScope StockScope(bool ACari) const;
    void MoveToNextRow(int ARow);
    TDecimal LineNumber(int ACol, int ARow) const;
    static void EmptyGrid(TDocumentGrid &AGrid);
    // The account's row into the header (name, tax data, price type of the
    // order's side); then its first address, no contact and, unless
    // AKeepSalesman found one on the row, the account's first salesman.
    void TakeCari(const TDataSet &ARow, bool AListRow);
    // The warehouse's row into the header and the price type settled as a
    // new order settles it.
    void TakeDepo(const TDataSet &ARow);
    void ResolveFiyatTip(const QString &AWarehouseFiyatTipID);
    // The lines' stocks pass the branch check of the new warehouse (active,
    // then active for orders); false has shown the refusal.
    bool DepoKontrol(const QString &AYeniDepoID);
    std::optional<TDecimal> GuncelKur(const QString &ADovizID);
    QString KurAlisSatis() const { return IsAlis() ? QStringLiteral("A") : QStringLiteral("S"); }
    bool HidePanels();

    std::unique_ptr<TDocumentLineRows> fLineRows;
    std::unique_ptr<TLineArithmetic> fArithmetic;
    TSiparisDurumu fLoadedDurum = TSiparisDurumu::Acik;
    QString fDepoOncekiID;
    QString fDepoOncekiAdi;
    bool fDepoReddedildi = false;
    // The cost cells' colours by grid row.
    QHash<int, QColor> fMaliyetColors;
    // The price check's colours of the priced cells, by (column, row).
    QHash<QPair<int, int>, QColor> fFiyatColors;
};
