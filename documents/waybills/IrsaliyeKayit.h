#pragma once
#include "core/forms/GridTanim.h"
#include "core/session/Records.h"
#include "documents/common/UrunIskontoPanel.h"
#include "stock/lookups/StokMaliyetDetayi.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;
class QPlainTextEdit;
class TDataSet;
class TDateEdit;
class TDocumentLineRows;
class TLineArithmetic;
class TLookupEdit;
class TLookupField;
class TNumberEdit;
struct TDocumentTotals;
struct TDocumentValues;

// The waybill's status as the list "Durumu" shows it: open, closed (made
// into an invoice), cancelled. The database keeps the letters 'A', 'K', 'I'.
enum class TIrsaliyeDurumu { Acik = 0, Kapali = 1, Iptal = 2 };
// The stored letter's status (any other letter is open) and back.
TIrsaliyeDurumu IrsaliyeDurumOf(const QString &ALetter);
QString IrsaliyeDurumLetter(TIrsaliyeDurumu ADurum);

// The waybill entry form: one waybill header, its stock lines in grdMain and
// its model lines in grdModel. It is never opened by itself: each kind of
// waybill (7 purchase, 8 sales, 9 purchase return, 10 sales return) is a
// descendant that gives the movement type and the browse filter before the
// creation code runs.
//
// The form is glue, as the invoice and order forms are: the waybill is its
// document kind (IrsaliyeKind), the arithmetic TLineArithmetic over the
// document's lines with the waybill's column map, the header entry's shared
// reads in documents/common. Its code is split by subject: IrsaliyeKayit.cpp
// (controls, creation, Clear, copy as new, keys, tabs, the totals),
// IrsaliyeKayitEntry.cpp (the header's lookups and line entry),
// IrsaliyeKayitSave.cpp (load, the two roads of the save, delete) and
// IrsaliyeKayitChecks.cpp (the checks before saving).
class TfrmIrsaliyeKayit : public TfrmGridTanim, public IStokMaliyetHedef {
    Q_OBJECT
public:
    // AHareketTipID: the movement type of the descendant; AFormName and
    // ACaption its catalogue name and title. The browse filter is the
    // movement type's.
    TfrmIrsaliyeKayit(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                      QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmIrsaliyeKayit() override;

    // The 36 columns of grdMain and grdModel by their index.
    enum TColumn {
        colNo = 0,
        colStokKodu = 1,
        colID = 2,
        colIsDelete = 3,
        colStokAdi = 4,
        colMiktar = 5,
        colBirim = 6,
        colFiyat = 7,
        colKDV = 8,
        colIsk1 = 9,
        colIsk2 = 10,
        colIsk3 = 11,
        colIsk4 = 12,
        colIsk5 = 13,
        colIsk6 = 14,
        colMalFazIsk = 15,
        colIskTutar = 16,
        colHariciIskYuzde = 17,
        colHariciIskTutar = 18,
        colUrunIskTutar = 19,
        colAltIskTutar = 20,
        colAraToplam = 21,
        colKDVTutar = 22,
        colIndirimToplami = 23,
        colToplamTutar = 24,
        colDovizTutari = 25,
        colDovizKuru = 26,
        colDovizID = 27,
        colMaliyetFiyati = 28,
        colStokID = 29,
        colBirimID = 30,
        colBirimCarpan = 31,
        colPlasiyerID = 32,
        colVade = 33,
        colIlkFiyat = 34,
        colHariciIskToplami = 35,
        colCount = 36
    };

    int HareketTipID() const { return fHareketTipID; }
    // The purchase side of the price type and the rate (7 and 9) and of the
    // unit lookup (7 and 10).
    bool IsAlisFiyat() const { return fHareketTipID == 7 || fHareketTipID == 9; }
    bool IsAlisBirim() const { return fHareketTipID == 7 || fHareketTipID == 10; }

    // --- the form (IrsaliyeKayit.cpp)
    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void FormCreate() override;
    bool FormKeyDown(QKeyEvent *AKey) override;
    void btnNewClick() override;
    void btnSearchClick() override;
    void pgGridChange(int AIndex);
    void mMoAciklamaExit();
    // The account boxes white, or light orange for an account that receives
    // e-invoices.
    void ColorCariTextBoxes(const QString &CariID);
    static QColor EFaturaColor();
    // The status as loaded (the tag of cbxDurumu; open on a new waybill) and
    // the one chosen, which the next save stores.
    TIrsaliyeDurumu LoadedDurum() const { return fLoadedDurum; }
    TIrsaliyeDurumu ChosenDurum() const;

    // --- the arithmetic (IrsaliyeKayit.cpp)
    void CalculateRow(int iRow, bool AutoCalcTotal);
    void ReCalculateAllRow();
    TDocumentValues DocumentValues() const;
    void cbxSatisTipiChange();
    TLineArithmetic &Arithmetic() const { return *fArithmetic; }
    // Where the grids keep each line field the arithmetic reads and writes:
    // the grid position (TLineColumns::Waybill()) and the line's column.
    static const QHash<int, QString> &LineFields();
    TDocumentLineRows &LineRows() const { return *fLineRows; }
    // The grid row of an arithmetic row and back; 0 for none.
    int ArithmeticRow(int AGridRow) const;
    int GridRow(int AArithmeticRow) const;

    // --- IStokMaliyetHedef
    bool MaliyetHedefKDVDahil() const override;
    TDocumentGrid *MaliyetHedefGrid() const override;
    int MaliyetHedefActiveRow() const override;
    void MaliyetHedefCalculateRow(int ARow) override;

    // --- header and line entry (IrsaliyeKayitEntry.cpp)
    // The waybill list of the form's kind; the chosen one is loaded.
    void edtBelgeKoduButtonClick();
    void edtCariIDChange();
    void edtDepoAdiTyped();
    void edtDovizAdiChosen();
    void edtBelgeTarihiExit();
    void edtVadeGunuExit();
    // Every path of line entry ends in a write of a stock ID into edtStokID,
    // whose change fills the active line (iActiveRow).
    void edtStokIDChange();
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    // Entering the unit cell: the stock's units of the waybill's side.
    void grdMainSelectCell(int ACol, int ARow);
    void grdMainComboObjectChange(int ACol, int ARow, int AIndex);
    // "*" in the code cell: the number typed so far becomes the quantity.
    bool grdMainKeyPress(int ARow, QChar AKey);
    void SatrSil1Click();
    QAction *SatrSil1 = nullptr;
    // The current rate of a currency for the form's side; nothing without one.
    std::optional<TDecimal> GuncelKur(const QString &ADovizID);
    QString KurAlisSatis() const {
        return IsAlisFiyat() ? QStringLiteral("A") : QStringLiteral("S");
    }

    // --- the model lines (IrsaliyeKayitModel.cpp)
    // The model grid's editors, events and menu, and the hidden model edit:
    // setting edtModelID's text to a model ID fills iModelActiveRow.
    void BuildModelEntry();
    void edtModelIDChange();
    bool grdModelCellValidate(int ACol, int ARow, QString &AValue);
    // F10: the quantity matrix in the quantity cell, the model list
    // elsewhere; true when used.
    bool grdModelKeyDown(QKeyEvent *AKey);
    void ModelListesi();
    void ModelStokMiktar(int ARow);
    void ModelKartnaGit1Click();
    // The model arithmetic: the shared line arithmetic over grdModel with
    // the waybill's column map.
    void CalculateModelRow(int iRow, bool AutoCalcTotal);
    void CalculateModelTotal();
    void ReCalculateAllModelRow();
    // The VAT choice or a document discount changed: the model rows and the
    // lines worked out again, the totals of the page in use shown.
    void ReCalculateDocument();
    // The model rows' variants into the stock lines; false when a row could
    // not be expanded in full (its message shown).
    bool FillModelStok();
    class TModelLines ModelLines();
    QLineEdit *edtModelID = nullptr;
    QMenu *popModel = nullptr;
    QAction *ModelKartnaGit1 = nullptr;

    // --- the discount panels and the serial numbers (IrsaliyeKayitPanels.cpp)
    void BuildPanels();
    // "İskonto Bilgileri" of the line grid and of the model grid.
    void skontoBilgileri1Click();
    void skontoBilgileri2Click();
    void CalculateIsk();
    void btnIskOkClick();
    void btnIskCloseClick();
    // "Ürüne Ürün İskontosu" and its buttons.
    void rnernskontosu1Click();
    void btnUrunIskAcceptClick();
    void btnUrunIskOkClick();
    void btnUrunIskCancelClick();
    // "Ürün Seri Numaraları": the serial numbers of the current line.
    void mnuSeriNumaralariClick();
    void btnSeriOkClick();
    void btnSeriClearClick();
    void btnSeriCancelClick();
    class TIskontoPaneli *fIskontoPaneli = nullptr;
    std::unique_ptr<class TUrunIskonto> fUrunIskonto;
    QAction *skontoBilgileri1 = nullptr;
    QAction *skontoBilgileri2 = nullptr;
    QAction *rnernskontosu1 = nullptr;
    QAction *mnuSeriNumaralari = nullptr;
    QFrame *pnlSeri = nullptr;
    TDocumentGrid *grdSeri = nullptr;
    class QLabel *lblSeriTop = nullptr;
    TUrunIskontoControls fUrunIsk;

    // --- the grid menus (IrsaliyeKayitMenu.cpp)
    // The line grid's commands after the base's items, in the menu's order,
    // and the model grid's "İşlemler"; made once at creation.
    void BuildMenus();
    // The items of the line grid's menu with these captions hidden (and
    // their keys with them): what a kind of waybill does not offer.
    void HideMenuItems(std::initializer_list<const char *> ACaptions);
    // The commands, on the documents' shared line commands with the
    // waybill's columns.
    void FiyatlarGncelle1Click();
    void SatnalmaFiyatGncelle1Click();
    void StokFiyatlar1Click();
    // Columns 5, 7 and 9 to 11 only.
    void AltSatrlaraUygula1Click();
    void rnmport1Click();
    void HzlGruplandrma1Click();
    void StokKartnaGit1Click();
    void CariKartnaGit1Click();
    void StokDvizTipi1Click();
    void Plasiyer1Click();
    void rnernskontosunuTemizle1Click();
    void opluEtiketBasm1Click();
    void CariStokListesi1Click();
    void KDVMatrahRaporu1Click();
    void SipariHareketleri1Click();
    void GramajRaporu1Click();
    void GrupDetayRaporu1Click();
    void StokMiktarFiyatRaporu1Click();
    void Bakiyenceleme1Click();
    void StokHareketRaporu1Click();
    void StokMaliyetGemii1Click();
    // The model grid's "Satır Ekle", "Satır Sil", "Dışarı At", "İçeri Al",
    // "Excele Gönder".
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void MenuItem8Click();
    QAction *FiyatlarGncelle1 = nullptr;
    QAction *SatnalmaFiyatGncelle1 = nullptr;
    QAction *StokFiyatlar1 = nullptr;
    QAction *AltSatrlaraUygula1 = nullptr;
    QAction *rnmport1 = nullptr;
    QAction *HzlGruplandrma1 = nullptr;
    QAction *StokKartnaGit1 = nullptr;
    QAction *CariKartnaGit1 = nullptr;
    QAction *StokDvizTipi1 = nullptr;
    QAction *Plasiyer1 = nullptr;
    QAction *rnernskontosunuTemizle1 = nullptr;
    QAction *opluEtiketBasm1 = nullptr;
    QAction *CariStokListesi1 = nullptr;
    QAction *KDVMatrahRaporu1 = nullptr;
    QAction *SipariHareketleri1 = nullptr;
    QAction *GramajRaporu1 = nullptr;
    QAction *GrupDetayRaporu1 = nullptr;
    QAction *StokMiktarFiyatRaporu1 = nullptr;
    QAction *Bakiyenceleme1 = nullptr;
    QAction *StokHareketRaporu1 = nullptr;
    QAction *StokMaliyetGemii1 = nullptr;
    QMenu *mnuModelIslemler = nullptr;
    QAction *MenuItem3 = nullptr;
    QAction *MenuItem4 = nullptr;
    QAction *MenuItem6 = nullptr;
    QAction *MenuItem7 = nullptr;
    QAction *MenuItem8 = nullptr;
    QAction *CariKartnaGit2 = nullptr;

    // --- load, save and delete (IrsaliyeKayitSave.cpp)
    // The save: the status-only road for a stored waybill whose status alone
    // changed, the full save otherwise; false when nothing was saved.
    bool btnSaveClick() override;
    // Refused unless the loaded status is open; then the base's delete.
    void btnDeleteClick() override;

    // --- checks before saving ---
    // The waybill's own checks, after the base's: true lets the save go on
    // (IrsaliyeKayitChecks.cpp).
    bool CheckBeforeSave();
    // The supplier price check of one line (grid row) and of every line;
    // the purchase waybill's agreement step when its date or account is left
    // (a new waybill only). FormActivate ties them to the form's entry once.
    void SatinalmaFiyatKontrol(int iRow, bool AutoCalcTotal);
    void ReSatinalmaFiyatKontrol();
    void SatinalmaAnlasmaKontrol(QObject *ASender);
    struct TPurchasePriceHeader SatinalmaKontrolHeader() const;
    void FormActivate() override;

private:
    void ConnectSatinalmaKontrol();
    bool fSatinalmaKontrolBagli = false;

public:
    // --- end of checks before saving ---

    // --- fields of the class
    int fHareketTipID;
    TDonusumRec fDonusumRec;
    QString fTalepID;
    QString fTalepIadeID;
    QString fTalepIadeBelgeTip;
    int iModelActiveRow = 1;
    // Form-wide values, one for every open waybill form: the last stock entry
    // was added to an existing line; the unit a typed code or barcode belongs
    // to, taken by the next line fill.
    static inline bool bMiktarBirlestirildi = false;
    static inline std::optional<TBirim> KodBirim;

    // --- header controls (pnlTop)
    TLookupEdit *edtBelgeKodu;
    TLookupEdit *edtCariKodu;
    QLineEdit *edtCariAdi;
    QLineEdit *edtCariID;
    TLookupEdit *edtCariAdres;
    QLineEdit *edtCariAdresID;
    TLookupEdit *edtCariYetkili;
    QLineEdit *edtCariYetkiliID;
    TLookupEdit *edtPlasiyer;
    QLineEdit *edtPlasiyerID;
    QLineEdit *edtVergiD;
    QLineEdit *edtVergiNo;
    TDateEdit *edtBelgeTarihi;
    TDateEdit *edtVadeTarihi;
    TNumberEdit *edtVadeGunu;
    TLookupEdit *edtDepoAdi;
    QLineEdit *edtDepoID;
    TLookupEdit *edtMasrafMerkezi;
    QLineEdit *edtMasrafID;
    TLookupEdit *edtDovizAdi;
    QLineEdit *edtDovizID;
    TNumberEdit *edtDovizKuru;
    TLookupEdit *edtFiyatTipi;
    QLineEdit *edtFiyatTipID;
    QComboBox *cbxKDVDahil;
    QComboBox *cbxOdemeTuru;
    QComboBox *cbxSatisTipi;
    QComboBox *cbxDurumu;
    QComboBox *cbxBozuk;
    QLineEdit *edtAracPlakaNo;
    QLineEdit *edtAkaryakitFisNo;
    QPlainTextEdit *mMoAciklama;
    QLineEdit *edtStokID;
    QLineEdit *edtTalepID;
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

    // --- the model grid and the floating panels
    QWidget *tbsModel;
    TDocumentGrid *grdModel;
    TDocumentGrid *grdUrunIsk;
    QFrame *pnlIskonto; // "İSKONTO BİLGİLERİ"
    QFrame *pnlUrunIsk; // "ÜRÜNE ÜRÜN İSKONTOSU"
    // "Toplu Sipariş İrsaliye Dönüşümü" (Shift+F11 while shown); the
    // conversions give it its work.
    QAction *mnuTopluSiparisIrsaliyeDonusumu = nullptr;

protected:
    void ShowTotals(const TDocumentTotals &ATotals);
    void DocumentLoaded() override;
    // The request link, the conversion, the serial numbers, "KDV Dahil" and
    // the row numbers into the document before a save.
    void TakeLines() override;
    // The amount, cost price and base price of the loaded lines, from their
    // stored values.
    void ShowLoadedAmounts();
    // The model rows into the document, and the loaded ones back.
    void TakeModelLines();
    void ShowModelLines();
    // Nothing: the save reloads the waybill through edtID itself.
    void DocumentSaved() override;

private:
    // A floating panel over the locked form, centred or where it was laid
    // out; the grids and both panels come back with HidePanels.
    void OpenPanel(QFrame *APanel, QWidget *AFocus, bool ACentred);
    void ShowUrunIskonto();
    void BuildHeader();
    void BuildTotals();
    void BuildGrids();
    void ConnectEntry();
    static void EmptyGrid(TDocumentGrid &AGrid);
    bool HidePanels();
    TDecimal LineNumber(int ACol, int ARow) const;
    // The account's row into the header (name, tax data, the price type of
    // the waybill's side), then its first address and no contact.
    void TakeCari(const TDataSet &ARow);
    void TakeDepo(const TDataSet &ARow);
    // The lines' stocks pass the branch check of the new warehouse; false
    // has shown the refusal and put the previous warehouse back.
    bool DepoKontrol(const QString &AYeniDepoID);
    bool CodeValidate(int ARow, QString &AValue);
    void MoveToNextRow(int ARow);
    // F10: several stocks from the stock list over the header's warehouse,
    // one line each; with Ctrl (ACari) only the account's stocks.
    void StokListesi(bool ACari);
    void ResolveFiyatTip(const QString &AWarehouseFiyatTipID);
    // The status-only road: the status and the change columns of the stored
    // waybill; false when nothing was saved (refusal or failure shown).
    bool SaveDurumOnly();
    // The full save: the document's, with the return request's mark when the
    // waybill settles one (fTalepIadeID).
    bool SaveWhole(const TDocumentAccess &AAccess);

    std::unique_ptr<TDocumentLineRows> fLineRows;
    std::unique_ptr<TLineArithmetic> fArithmetic;
    TIrsaliyeDurumu fLoadedDurum = TIrsaliyeDurumu::Acik;
    // The warehouse (ID, name) before the user's choice.
    std::pair<QString, QString> fDepoOnceki;
};
