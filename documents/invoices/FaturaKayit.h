#pragma once
#include "core/forms/GridTanim.h"
#include "core/session/Records.h"
#include "stock/lookups/StokMaliyetDetayi.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class TDataSet;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class TDateEdit;
class TDocumentLineRows;
class TLineArithmetic;
class TLookupEdit;
class TLookupField;
class TNumberEdit;
class TUrunIskonto;
class TfrmTahsilatIslemi;
struct TDocumentTotals;
struct TDocumentValues;
struct TIskontoPanel;

// The invoice entry form: one invoice header, its stock lines in grdMain and
// the sub-records of the lines and of the document. It is never opened by
// itself: each kind of invoice is a descendant that sets fHareketTipID and
// the browse filter before this form's creation code runs (see the
// constructor taking the movement type).
//
// The form is glue. The invoice is its document kind (FaturaKind), the line
// and total arithmetic is TLineArithmetic over the document's lines, the
// purchase price check and the agreement list live in documents/common; the
// form moves values between its controls and those, and asks every question
// through the prompt. Its code is spread over four files by subject:
// FaturaKayit.cpp (the controls, creation, Clear, copy as new, printing,
// keys, tabs, the totals), FaturaKayitHeader.cpp (the header's lookups and
// the date step), FaturaKayitLines.cpp (line entry) and FaturaKayitPanels.cpp
// (the discount panels and the purchase price check).
class TfrmFaturaKayit : public TfrmGridTanim, public IStokMaliyetHedef {
    Q_OBJECT
public:
    // AHareketTipID: the movement type of the descendant (1 purchase, 2 sales,
    // 3 purchase return, 4 sales return, 36 POS sale, 37 POS return, 75 the
    // instalment sale); AFormName and ACaption its catalogue name and title;
    // AWhereCondition its browse filter.
    TfrmFaturaKayit(int AHareketTipID, const QString &AFormName, const QString &ACaption,
                    const TFilter &AWhereCondition, QWidget *parent = nullptr,
                    TConnection *AConn = nullptr);
    ~TfrmFaturaKayit() override;

    // The columns of grdMain (46) by their index.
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
        colSatinalmaFiyati = 29,
        colStokID = 30,
        colBirimID = 31,
        colBirimCarpan = 32,
        colPlasiyerID = 33,
        colVade = 34,
        colIlkFiyat = 35,
        colHariciIskToplami = 36,
        colMasrafTutari = 37,
        colAciklama = 38,
        colDepoAdi = 39,
        colDepoID = 40,
        colSonKullanmaTarihi = 41,
        colKunyeNo = 42,
        colSevkMiktari = 43,
        colAgirlik = 44,
        colKesafetOrani = 45,
        colCount = 46
    };
    // The header and line expense grids (15 columns) and the
    // product-on-product grid (7 columns).
    enum TMasrafColumn { mcCount = 15, mcIsDelete = 12, mcID = 13 };
    enum TUrunIskColumn {
        ucNo = 0,
        ucStokKodu = 1,
        ucStokAdi = 2,
        ucAraToplam = 3,
        ucIndirimTutari = 4,
        ucOnay = 5,
        ucStokID = 6,
        ucCount = 7
    };

    // The movement type of the descendant.
    int HareketTipID() const { return fHareketTipID; }

    // --- the form (creation, new, copy as new, printing, keys, closing)
    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void FormCreate() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent *AKey) override;
    void btnNewClick() override;
    void btnSearchClick() override;
    void btnPrintClick() override;
    std::optional<QVariant> frxReportGetValue(const QString &AName) override;
    // The grid menu opens: the base's items, then the invoice's.
    void popGridPopupInvoice();
    // The tab of the line grids changed (0 the stock lines, 1 the model lines).
    void pgGridChange(int AIndex);
    // "Fatura Ekranından Çıkmak İstiyor musunuz?"; true to close.
    bool FormCloseQuery();

    // --- the arithmetic (over the document's lines)
    // Recomputes the line of grid row iRow and, with AutoCalcTotal, the totals.
    void CalculateRow(int iRow, bool AutoCalcTotal);
    // Every line, then the totals.
    void ReCalculateAllRow();
    // The header's values the arithmetic reads (discounts, VAT choice, the
    // totals panel's inputs, the rate, the header expenses).
    TDocumentValues DocumentValues() const;
    TDecimal KDVHaricMasrafMaliyetTutar() const;
    TDecimal KDVHaricGenelToplamaDahilMaliyetTutar() const;
    TDecimal MasrafKDVToplami(bool ISKDV) const;
    // The withholding button: asks for the rate, then shows the totals.
    void btnTevkifatClick();
    // The VAT class of cbxSatisTipi changed: every line takes its stock's
    // rate of the new class.
    void cbxSatisTipiChange();
    // The arithmetic's rows and the arithmetic itself (the lines of the
    // document as the grid shows them).
    TLineArithmetic &Arithmetic() const { return *fArithmetic; }
    TDocumentLineRows &LineRows() const { return *fLineRows; }
    // The arithmetic's row of a grid row (deleted lines are no rows of it);
    // 0 for a grid row without a line.
    int ArithmeticRow(int AGridRow) const;
    // The grid row of an arithmetic row; 0 for none.
    int GridRow(int AArithmeticRow) const;

    // --- the header (FaturaKayitHeader.cpp)
    // The account boxes white, or light orange for an account that receives
    // e-invoices.
    void ColorCariTextBoxes(const QString &CariID);
    static QColor EFaturaColor();
    void edtBelgeKoduButtonClick();
    void edtBelgeKoduExit();
    // The account chosen from its list (button or F10).
    void edtCariKoduButtonClick();
    // Enter in the account code after the text was changed.
    void edtCariKoduTyped();
    void edtCariKoduExit();
    void edtCariIDChange();
    // The warehouse chosen from its list and typed by name.
    void edtDepoAdiButtonClick();
    void edtDepoAdiTyped();
    // The currency chosen: its current rate.
    void edtDovizAdiChosen();
    // The date step, started by leaving one of the dates or the due days or
    // by a change of the payment type.
    enum class TDateSource { BelgeTarihi, VadeTarihi, VadeGunu, OdemeTuru, Cari };
    void DateStep(TDateSource ASource);
    // The account's purchase agreement into the invoice discounts and the due
    // days (new purchase and sales invoices of an account only).
    void SatinalmaAnlasmaKontrol();
    // The purchase agreement list, for an account with several agreements in
    // force: the one the user chose (its three invoice discounts and its due
    // days), nothing on cancel. The documents' registration sets it to the
    // agreement list's choice; while empty, nothing is chosen.
    struct TAnlasmaSecimi {
        std::array<TDecimal, 3> Isk;
        int Vade = 0;
    };
    using TAnlasmaSecici = std::function<std::optional<TAnlasmaSecimi>(
        QWidget *AParent, TConnection *AConn, qint64 ACariID, const QDate &ABelgeTarihi,
        int AIsVadeli)>;
    static inline TAnlasmaSecici AnlasmaSecici;
    // The default warehouse's row into the header (Clear's steps 6 to 8 and
    // the warehouse change): its ID and name, cost centre and price type.
    void ResolveFiyatTip(const QString &AFiyatTipID);
    // Every line with a warehouse takes the header's.
    void ApplyHeaderDepoToLines();
    // "A" for the purchase kinds and the POS return, "S" for the sales kinds,
    // empty for the others: the side of the current rate.
    QString KurAlisSatis() const;
    // The current rate of a currency for the form's side; nothing without one.
    std::optional<TDecimal> GuncelKur(const QString &ADovizID);

    // --- IStokMaliyetHedef
    bool MaliyetHedefKDVDahil() const override;
    TDocumentGrid *MaliyetHedefGrid() const override;
    int MaliyetHedefActiveRow() const override;
    void MaliyetHedefCalculateRow(int ARow) override;

    // --- line entry ---
    // Every path of line entry ends in a write of a stock ID into edtStokID,
    // whose change fills the active line (iActiveRow).
    void edtStokIDChange();
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;
    bool grdMainCellChanging(int AOldCol, int AOldRow, int ANewCol, int ANewRow) override;
    // Entering a cell: the unit and VAT combos.
    void grdMainSelectCell(int ACol, int ARow);
    // A unit or VAT rate chosen in its combo.
    void grdMainComboObjectChange(int ACol, int ARow, int AIndex);
    // The grid's keys (F10, "*"); true when used.
    bool grdMainKeyDown(QKeyEvent *AKey);
    bool grdMainKeyPress(QChar AKey);
    // Copies the value of column ACol of row ARow to the lower lines (columns
    // 5, 7, 9 to 14, 17 and 18 only).
    void ApplyToLowerRows(int ACol, int ARow);
    void mnuAltSatirlaraUygulaClick();
    void mnuSatirSilClick();
    // The line note panel.
    void mnuAciklamaClick();
    void btnStokAciklamaOkClick();
    void btnStokAciklamaCloseClick();
    // Leaving the header description: the first empty line.
    void mMoAciklamaExit();
    // The pole display of the quick-sale invoice; nothing on the others.
    virtual void SendGostergeMessage(const QString &ALine1, const QString &ALine2);
    // Builds the line note panel's controls inside pnlStokAciklama.
    void BuildLineEntry();
    QPlainTextEdit *edtStokAciklama = nullptr;
    QPushButton *btnStokAciklamaOk = nullptr;
    QPushButton *btnStokAciklamaClose = nullptr;
    // The quick-sale invoice: the alert for an unknown code, every entry on
    // to the next row.
    bool IsHizliSatis() const;
    // A number cell of the line grid; 0 when empty or no number.
    TDecimal LineNumber(int ACol, int ARow) const;
    // The stock into edtStokID and the line fill run at once, a failure of
    // the fill going to the caller.
    void FillLine(const QString &AStokID);
    // The code (column 1) and the name (column 4) typed into row ARow; false
    // refuses the text, AValue as the cell is to show it.
    bool CodeValidate(int ARow, QString &AValue);
    bool NameValidate(int ARow, QString &AValue);
    // The stock list searched on ASearchField with the text typed, for the
    // header's warehouse; on OK the chosen stock fills the line and AValue
    // becomes its ATextField; on cancel AValue is emptied and false returned.
    // With AKeepOwnStock a list whose first stock is the line's own is not
    // shown and the line stays.
    bool ChooseStock(int ARow, const QString &ASearchField, const QString &ATextField,
                     bool AKeepOwnStock, QString &AValue);
    void MoveToNextRow(int ARow);
    // F10: the stock list, with ACari limited to the account's stocks; in
    // the warehouse column the line's warehouse.
    void StokListesi(bool ACari);
    // The warehouse of row ARow of AGrid (the stock line grid's active row
    // without them).
    void SatirDepoSecimi(TDocumentGrid *AGrid = nullptr, int ARow = 0);
    // The pole display's two lines for the line of ARow.
    void SendGostergeLine(int ARow);
    // The expiry-date grid's menu: the date of the current row emptied, or
    // copied to every lower row with a stock code.
    void mnuSonKulTarihTemizleClick();
    void mnuSonKulTarihAltSatirlaraUygulaClick();
    QAction *mnuSonKulTarihTemizle = nullptr;
    QAction *mnuSonKulTarihAltSatirlaraUygula = nullptr;
    // --- end of line entry ---

    // --- panels and price check ---
    // Builds the controls of pnlIskonto and pnlUrunIsk.
    void BuildPanels();
    // The discount panel of the current stock line or model row.
    void skontoBilgileri1Click();
    void skontoBilgileri2Click();
    void btnIskOkClick();
    void btnIskCloseClick();
    // A percentage or amount edit of the panel left: the panel recomputed.
    void edtSatIsk1Exit();
    void CalculateIsk();
    // The product-on-product panel.
    void rnernskontosu1Click();
    void rnernskontosunuTemizle1Click();
    void btnUrunIskAcceptClick();
    void btnUrunIskOkClick();
    void btnUrunIskCancelClick();
    void grdUrunIskClickCell(int ACol, int ARow);
    // The purchase price check of one line and of every line (movement types
    // 1 to 4).
    void SatinalmaFiyatKontrol(int iRow, bool AutoCalcTotal, bool AOnlyFiyat);
    void ReSatinalmaFiyatKontrol(bool AOnlyFiyat);
    void mnuSatinalmaFiyatClick();
    void mnuSatinalmaFiyatIskontoClick();
    // The background the price check gave a cell of grdMain; invalid for none
    // (the line's own colour then).
    QColor SatinalmaKontrolColor(int ACol, int ARow) const;
    // Set false by each line fill before the check, true by the check when it
    // found an agreed price for the line.
    bool bSatinalmaKontrol = false;
    std::unique_ptr<TUrunIskonto> fUrunIskonto;
    TNumberEdit *edtSatBirimFiyat = nullptr;
    TNumberEdit *edtSatMiktar = nullptr;
    TNumberEdit *edtSatIsk1 = nullptr;
    TNumberEdit *edtSatIsk2 = nullptr;
    TNumberEdit *edtSatIsk3 = nullptr;
    TNumberEdit *edtSatIsk4 = nullptr;
    TNumberEdit *edtSatIsk5 = nullptr;
    TNumberEdit *edtSatIsk6 = nullptr;
    TNumberEdit *edtSatIsk1Tutar = nullptr;
    TNumberEdit *edtSatIsk2Tutar = nullptr;
    TNumberEdit *edtSatIsk3Tutar = nullptr;
    TNumberEdit *edtSatIsk4Tutar = nullptr;
    TNumberEdit *edtSatIsk5Tutar = nullptr;
    TNumberEdit *edtSatIsk6Tutar = nullptr;
    TNumberEdit *edtSatIskTL = nullptr;
    TNumberEdit *edtSatMalFazIsk = nullptr;
    TNumberEdit *edtSatMalFazIskTutar = nullptr;
    TNumberEdit *edtSatUrunIskTutar = nullptr;
    TNumberEdit *edtSatMasrafTutari = nullptr;
    TNumberEdit *edtSatHariciIsk = nullptr;
    TNumberEdit *edtSatHariciIskTL = nullptr;
    TNumberEdit *edtSatHariciIskTutar = nullptr;
    TNumberEdit *edtSatHariciIskToplam = nullptr;
    TNumberEdit *edtSatSatirIskToplam = nullptr;
    TNumberEdit *edtSatFatIskToplam = nullptr;
    TNumberEdit *edtSatFatIsk1 = nullptr;
    TNumberEdit *edtSatFatIsk2 = nullptr;
    TNumberEdit *edtSatFatIsk3 = nullptr;
    TNumberEdit *edtSatFatIsk1Tutar = nullptr;
    TNumberEdit *edtSatFatIsk2Tutar = nullptr;
    TNumberEdit *edtSatFatIsk3Tutar = nullptr;
    TNumberEdit *edtSatFatIskTL = nullptr;
    TNumberEdit *edtSatTutar = nullptr;
    TNumberEdit *edtSatIskToplam = nullptr;
    TNumberEdit *edtSatMaliyetFiyati = nullptr;
    TNumberEdit *edtSatMaliyetTutar = nullptr;
    TDateEdit *edtSonKulTarihi = nullptr;
    QLabel *lblSonKulTarihi = nullptr;
    QPushButton *btnIskOk = nullptr;
    QPushButton *btnIskClose = nullptr;
    QLineEdit *edtUrunIskStokKodu = nullptr;
    QLineEdit *edtUrunIskStokAdi = nullptr;
    TNumberEdit *edtUrunIskTutar = nullptr;
    QPushButton *btnUrunIskAccept = nullptr;
    QPushButton *btnUrunIskOk = nullptr;
    QPushButton *btnUrunIskCancel = nullptr;
    // The discount panel's controls (the edits above are its own).
    class TIskontoPaneli *fIskontoPaneli = nullptr;
    // The header's values the purchase price check sends.
    struct TPurchasePriceHeader SatinalmaKontrolHeader() const;
    // The product-on-product split into grdUrunIsk, and its ticks back.
    void ShowUrunIskonto();
    void TakeUrunIskTicks();
    // A floating panel opened over the form (the grid and the header panels
    // locked) and closed again (them unlocked, AGrid focused).
    void OpenPanel(QFrame *APanel, TDocumentGrid *AGrid, QWidget *AFocus);
    void ClosePanel(QFrame *APanel, TDocumentGrid *AGrid);
    // --- end of panels and price check ---

    // --- save, load and delete ---
    // The save, in its order: the busy mark, the pole display, the purchase
    // price check, the base's checks, the model lines' stocks, the invoice's
    // checks; the writes in one transaction (the price-change detection, the
    // header, the address, the rows, the e-invoice link, the ledger, the
    // links, the return request, the change log); then the refreshes of the
    // forms the invoice came from, the alert, the reload, the limit message,
    // the price-difference invoice, the price-change sheet, the print
    // question and the new record. False when nothing was saved.
    bool btnSaveClick() override;
    // The base's deletion, then the refreshes of the request and order forms
    // the invoice came from (also when the user declined).
    void btnDeleteClick() override;
    // The model lines' stocks into the stock lines (FaturaKayitModel.cpp);
    // false when a model row could not be expanded in full (its message
    // shown): the save stops there.
    virtual bool FillModelStok();
    // The quick-sale invoice's collection, nothing on the other forms: its
    // dialog before the transaction (false ends the save), its earlier
    // vouchers deleted and the new ones written inside it, the register send,
    // the register movement file and the print after the commit.
    virtual bool TahsilatDialog();
    virtual void TahsilatFisleriSil(TConnection &AConn);
    virtual void TahsilatFisleriYaz(TConnection &AConn, qint64 ABelgeID);
    virtual void YazarKasayaGonder(qint64 ABelgeID);
    virtual void CreateOnlineHr(qint64 ABelgeID, int AHareketTipID, const QString &ABelgeTarihi,
                                bool AYeni);
    virtual void TahsilatYazdir();
    // The purchase price check of the save: wanted unless the invoice comes
    // from orders (or from waybills made from orders, or an order request)
    // and FIYATFARKSIPARIS is "1".
    bool SatinalmaKontrolIstenir();
    // Every line with a stock, deleted ones included: "ID~price," with "."
    // decimals, the last "," dropped.
    QString FiyatDegisimStoklari() const;
    // Whether the purchase prices of the stocks change (in the save's
    // transaction); false while the detection is not registered.
    virtual bool FiyatDegisimKontrol(TConnection &AConn, const QString &AStoklar);
    // The invoice limit report's message for the saved purchase invoice;
    // empty for none or while the report is not registered.
    virtual QString FaturaLimitMesaji(qint64 ABelgeID, const TDecimal &AAy);
    // Reloads the open forms the invoice came from: the request form of its
    // kind, the order forms (and the order report) of an order conversion
    // and, with AIrsaliye, the waybill forms of a waybill conversion.
    void KaynakFormlariYenile(const QString &ATalepID, int ATalepTip, const QString &ADonusumTipi,
                              bool AIrsaliye);
    // What the form keeps apart from the document's lines into it before a
    // save: the cells' objects, the header expenses, the model lines, the
    // address copy, the request link, the e-invoice code.
    void TakeLines() override;
    // The rest of the load after the header and the lines.
    void DocumentLoaded() override;
    // The save reloads the invoice itself, after the refreshes and the alert.
    void DocumentSaved() override;
    // --- end of save, load and delete ---

    // --- checks before saving ---
    // The invoice's own checks, after the base's: true lets the save go on.
    // A refusal has shown its message and moved the focus; a failing
    // database call goes on to the caller (the grid restored first).
    bool CheckBeforeSave();
    // The stock list the checks send: the stock ID of every grid row that
    // has one, rows marked deleted included, in grid order, joined by ",".
    QString CheckStokList() const;
    // A graded company setting as a whole number; 0 when empty or none.
    int CheckSetting(const char *AName) const;
    // Purchase lines whose stocks (among AStokIDs) have a part list are
    // split into their parts, added after the last line; the split line is
    // marked deleted. The grid leaves its update mode and gets its filter
    // back also when a call fails.
    void SplitIntoParts(const QStringList &AStokIDs);
    // The request picked in the request report: its form opened (or brought
    // to the front) through the registry, loading the request.
    void OpenPickedRequest(int AFatType, const QString &ABelgeID);
    // --- end of checks before saving ---

    // --- the variants' hooks ---
    // After the line fill has filled grid row ARow from its stock (the sales
    // invoice's promotion); nothing in the base.
    virtual void LineFilled(int ARow);
    // "Fatura Tahsilatı" and "Fatura Ödeme": the collection and the payment
    // of the saved invoice, which come with the payment screen; nothing
    // until then.
    virtual void FaturaTahsilat1Click();
    virtual void Faturademe1Click();
    // The kind's caption on the first tab too, and the header and the totals
    // laid out side by side in columns, so that the lines keep the room
    // between them on a screen of 1024 by 768.
    void ArrangeVariant();
    // --- end of the variants' hooks ---

    // --- model lines ---
    // The model grid's controls and events (FaturaKayitModel.cpp): its
    // editors, captions, colours, menu and the hidden model edit.
    void BuildModelEntry();
    // Setting edtModelID's text to a model ID fills iModelActiveRow.
    void edtModelIDChange();
    QLineEdit *edtModelID = nullptr;
    bool grdModelCellValidate(int ACol, int ARow, QString &AValue);
    bool grdModelCellChanging(int AOldCol, int AOldRow, int ANewCol, int ANewRow);
    void grdModelClickCell(int ACol, int ARow);
    bool grdModelKeyDown(QKeyEvent *AKey);
    void grdModelEllipsClick(int ACol, int ARow);
    // Entering the unit or VAT cell of a row with a model: its drop-down.
    void grdModelSelectCell(int ACol, int ARow);
    // A unit or VAT rate chosen in its drop-down.
    void grdModelComboObjectChange(int ACol, int ARow, int AIndex);
    // The colour of a cell of grdModel.
    QColor grdModelGetCellColor(int ACol, int ARow) const;
    // "Model Listesi" for several models (F10, the header of column 1 or 4).
    void ModelListesi();
    // The row's warehouse from the warehouse list (F10 in DepoAdi).
    void ModelSatirDepoSecimi();
    // The quantity matrix of the row (its variants' quantities).
    void ModelStokMiktar(int ARow);
    void ModelKartnaGit1Click();
    QAction *ModelKartnaGit1 = nullptr;
    // The model arithmetic: the shared line arithmetic over grdModel with
    // the model grid's column map.
    void CalculateModelRow(int iRow, bool AutoCalcTotal);
    void CalculateModelTotal();
    void ReCalculateAllModelRow();
    // The invoice discounts or the VAT choice changed: the model rows (with
    // AModels) and the stock lines are worked out again, the totals of the
    // tab in front shown.
    void ReCalculateDocument(bool AModels);
    // The sum of the variants' quantities of a model row; 0 without a list.
    TDecimal ModelMiktar(int ARow) const;
    // Whether a row of grdModel holds a model.
    bool HasModelRows() const;
    // What the stock lines and the model rows share of their entry: a price
    // of the stock or model card (in the currency ADovizID) in the
    // document's terms, with its VAT rate AKDV added for a purchase invoice
    // whose prices include VAT and converted into the document's currency
    // (before the rate and the unit's multiplier); the unit or VAT drop-down
    // of the cell entered in a row of AGrid with a stock (a model with
    // AModel): the units of the kind's side with their multipliers and
    // prices, the VAT rates; the unit chosen there into the row, with its ID,
    // multiplier and price (its own price, or the first price times the
    // multiplier), false for none.
    TDecimal BelgeFiyati(const TDecimal &AFiyat, const TDecimal &AKDV, const QString &ADovizID);
    void BirimKDVListeleri(TDocumentGrid &AGrid, int ACol, int ARow, bool AModel);
    static bool BirimSecimi(TDocumentGrid &AGrid, int ARow, int AIndex);
    // The documents' shared model-line code over grdModel with the invoice's
    // column map.
    class TModelLines ModelLines();
    // --- end of model lines ---

    // --- expenses, serial numbers and expiry dates ---
    // Builds the expense panels (pnlMasraf with grdMasraf for the invoice,
    // pnlMasrafDetay with grdMasrafDetay for one line), the serial-number
    // panel pnlSeri and the expiry-date panel pnlSonKulTar, with their menus.
    void BuildSubRecordPanels();
    void BuildMasrafPanels();
    void BuildSeriPanels();
    // The expenses (FaturaKayitMasraf.cpp). The panels open from the line
    // grid's menu; the line panel shows the list of the line in its Tag.
    void FaturaMasraflar1Click();
    void KalemMasraflar1Click();
    // "Fatura Maliyet Detayı" of the current saved line, through the form
    // registry (kMaliyetDetayForm, its arguments as the properties AValue,
    // AStokID and ABelgeID); a warning for a line never saved.
    void mnuFaturaMaliyetDetayClick();
    static inline const QString kMaliyetDetayForm = QStringLiteral("frmFaturaMaliyetDetayi");
    // F10 in an expense grid: the expense type list into the hidden edit,
    // whose change fills the target row.
    void MasrafTipSecimi(bool ADetay);
    void edtMasrafTipIDChange();
    void edtMasrafDetayTipIDChange();
    // A row's amounts and the panel's totals; the line panel also attaches a
    // fresh list of its rows to its line.
    void CalculateMasrafRow(int iRow);
    void CalculateMasrafDetayRow(int iRow);
    // "Tamam": the invoice's expense amount, every line recomputed.
    void btnMasrafOkClick();
    void btnMasrafDetayOkClick();
    // "Temizle", after the question.
    void btnMasrafCancelClick();
    void btnMasrafDetayCancelClick();
    // "Satır Ekle" and "Satır Sil" of both panels.
    void mnuMasrafEkleClick();
    void mnuMasrafSilClick();
    void MenuItem5Click();
    void MenuItem9Click();
    // "Masraf Tutarı": the header expenses and the lists of the lines not
    // marked deleted that go into the total.
    void MasrafTutariHesapla();
    QFrame *pnlMasrafDetay = nullptr; // "KALEM MASRAFLARI"
    QLineEdit *edtMasrafTipID = nullptr;
    QLineEdit *edtMasrafDetayTipID = nullptr;
    TNumberEdit *edtMasrafAraToplam = nullptr;
    TNumberEdit *edtMasrafKDVTutari = nullptr;
    TNumberEdit *edtMasrafToplamTutar = nullptr;
    TNumberEdit *edtMasrafMaliyetTutar = nullptr;
    TNumberEdit *edtMasrafDetayAraToplam = nullptr;
    TNumberEdit *edtMasrafDetayKDVTutari = nullptr;
    TNumberEdit *edtMasrafDetayToplamTutar = nullptr;
    TNumberEdit *edtMasrafDetayMaliyetTutar = nullptr;
    QPushButton *btnMasrafOk = nullptr;
    QPushButton *btnMasrafCancel = nullptr;
    QPushButton *btnMasrafDetayOk = nullptr;
    QPushButton *btnMasrafDetayCancel = nullptr;
    QAction *FaturaMasraflar1 = nullptr;
    QAction *KalemMasraflar1 = nullptr;
    QAction *mnuMasrafEkle = nullptr;
    QAction *mnuMasrafSil = nullptr;
    QAction *MenuItem5 = nullptr;
    QAction *MenuItem9 = nullptr;

    // The serial numbers (FaturaKayitSeriNo.cpp): the panel of the line in
    // its Tag, opened by the menu item (Tag 0) or by the line entry (Tag 1).
    void mnuSeriNumalariClick();
    void btnSeriOkClick();
    void btnSeriClearClick();
    void btnSeriCancelClick();
    // "Satır Sil", "Seri Numarası Üret", "Seri Numarası Listesi".
    void MenuItem1Click();
    void mnuSeriNumarasret1Click();
    void SeriNumarasListesi1Click();
    // Whether the stock card tracks serial numbers.
    bool SeriNoTakibi(const QString &AStokID);
    // Sales invoices and purchase returns: every serial number of the lines
    // must have come in on another invoice; the first that did not ends the
    // save with its warning (an error the save's transaction rolls back on).
    void SeriNoKontrol(TConnection &AConn);
    static QString SeriNoBilinmiyor(const QString &ASeriNo);
    QFrame *pnlSeri = nullptr;
    QLabel *lblSeriTop = nullptr;
    QPushButton *btnSeriOk = nullptr;
    QPushButton *btnSeriClear = nullptr;
    QPushButton *btnSeriCancel = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *mnuSeriNumarasret1 = nullptr;
    QAction *SeriNumarasListesi1 = nullptr;

    // The expiry dates of the purchase invoice's lines, all at once.
    void mnuSonKullanmaTarihleriClick();
    void btnSonKulOkClick();
    void btnSonKulClearClick();
    QFrame *pnlSonKulTar = nullptr; // "ÜRÜN SON KULLANMA TARİHLERİ"
    QPushButton *btnSonKulOk = nullptr;
    QPushButton *btnSonKulClear = nullptr;
    QAction *mnuSonKullanmaTarihleri = nullptr;
    // --- end of expenses, serial numbers and expiry dates ---

    // --- movement files, pole display and fiscal register ---
    // Whether this form drives the pole display: the quick-sale invoice.
    virtual bool IsGostergeFormu() const;
    // The idle text of the display, every 10 seconds while the first row has
    // no stock; every display message restarts the wait.
    void tmrGostergeTimer();
    QTimer *tmrGosterge = nullptr;
    // Sends a saved invoice to the fiscal register; AOdemeTipi as the
    // collection dialog reports it (0 cash, 1 card).
    bool SendYazarkasaMessage(qint64 ABelgeID, int AOdemeTipi);
    // The sale on the screen, not saved, into the day's abandoned-sales file
    // (sales only).
    void CreateOnlineHi();
    // The day-end panel: the sales or returns files of a range of days
    // rebuilt from the database.
    void GnSonulemi1Click();
    void btnGunSonuOkClick();
    void btnGunSonuCloseClick();
    // Leaving one of the panel's dates (AIlk: the first date).
    void edtGunSonuIlkTarihExit(bool AIlk);
    void BuildGunSonu();
    QAction *GnSonulemi1 = nullptr;
    QFrame *pnlGunSonu = nullptr;
    class QButtonGroup *rgpGunSonuBelgeTipi = nullptr;
    class QRadioButton *rbGunSonuSatis = nullptr;
    QRadioButton *rbGunSonuIade = nullptr;
    QProgressBar *pBarGunSonu = nullptr;
    QPushButton *btnGunSonuOk = nullptr;
    QPushButton *btnGunSonuClose = nullptr;
    // --- end of movement files, pole display and fiscal register ---

    // --- collections, payments and vouchers ---
    // The quick-sale invoice's collection (FaturaKayitTahsilat.cpp): the
    // dialog the save keeps from before its transaction to its vouchers, its
    // result (1 collected, 5 left open on the account), the register choice,
    // the payment kind the register is told (-1 none) and the print design.
    // The dialog is the form's child: freed with it at the latest.
    TfrmTahsilatIslemi *frmTahsilatIslemi = nullptr;
    void TahsilatIslemiFree();
    int fTahsilatSonuc = 0;
    bool fTahsilatYazarKasa = false;
    int fTahsilatOdemeTipi = -1;
    std::optional<TPrintDesignEntry> fTahsilatBaski;
    // The chooser of "Fatura Tahsilatı" (false) and "Fatura Ödeme" (true):
    // the voucher form of the choice opened for the invoice's open amount,
    // or an earlier voucher of the invoice found and opened.
    void FaturaOdemeSecimi(bool AIsOdeme);
    // What the saved invoice still has open (its total less its vouchers).
    TDecimal OpenInvoiceAmount();
    // --- end of collections, payments and vouchers ---

    // --- produce tags ---
    // The produce tags of the lines (FaturaKayitKunye.cpp): the registry's
    // tags of the vehicle in grdKunye, one attached to a line as the TKunye
    // of its KunyeNo cell. BuildKunye makes the panel's controls and the
    // plate edit's connections.
    void BuildKunye();
    // The registry's query of the plate's tags (the plate edit's button);
    // leaving the plate edit runs it once per document, when the registry
    // account is set.
    void edtAracPlakaNoButtonClick();
    void edtAracPlakaNoExit();
    // The query's steps; false when the form was closed while the registry
    // answered (nothing of it may be touched then).
    bool KunyeSorgusu();
    // The query without the panel, run only while the tag grid is empty and
    // a plate is given; false as above.
    bool KunyeSessizSorgusu();
    // The tag of row ARow of grdKunye (its columns 1 to 9).
    std::shared_ptr<TKunye> KunyeOfRow(int ARow) const;
    // The panel for picking a tag for the active line (F10 in KunyeNo, "Hal
    // Künye Listesi"): the silent query first while the tag grid is empty.
    void KunyeListesi();
    // "Seç" (also a double click or Enter in the grid while it is shown):
    // the selected tag onto the active line; "Kapat".
    void btnKunyeSecClick();
    void btnKunyeKapatClick();
    // A number typed into KunyeNo of ARow: digits only (refused silently
    // otherwise), found in the tag grid (refused with its warning
    // otherwise); the found row's tag becomes the line's.
    bool KunyeNoValidate(int ARow, QString &AValue);
    // A query has been started for this document; the panel is shown at the
    // end of a query (false while a routine runs it silently); a query is
    // waiting for the registry.
    bool bKunyeSorgulandi = false;
    bool bKunyePaneliGoster = true;
    bool fKunyeSorgusuSuruyor = false;
    // The longest a query waits for the registry.
    int HksTimeoutMs = 30000;
    QLabel *lblKunyeStokAdi = nullptr;
    QPushButton *btnKunyeSec = nullptr;
    QPushButton *btnKunyeKapat = nullptr;
    // --- end of produce tags ---

    // --- menu commands ---
    // The grid menu's commands on the whole invoice and on its active line,
    // and the model grid's own menu (FaturaKayitMenu.cpp). A form of another
    // part of the program is reached through the form registry and opens
    // nothing while the program has none of that name.
    //
    // The lines into a new invoice of kind ATag (1 purchase, 2 sales, 3
    // purchase return, 4 sales return) or into a new waybill of that kind:
    // the target's own line fill for each stock, then the quantities (and,
    // for an invoice, the discounts and the line warehouses); the target
    // prices the lines itself. Only into a target that holds a new, empty
    // document after its own question: a target that kept its document is
    // left as it was, with a warning.
    void mnuSatisIadeFaturaClick(int ATag);
    void AlrsaliyesineAktar1Click(int ATag);
    static inline const QString kHedefBelgeDolu =
        QStringLiteral("Aktarım Yapılacak Belge Yeni Ve Boş Bir Belge Olmalıdır.!");
    // The saved invoice into a new warehouse voucher or purchase price list
    // (the form AFormName fills itself from the invoice).
    void KayitliBelgeAktar(const QString &AFormName);
    // Every line priced anew from the header's price type, or from its
    // stock's latest net purchase cost; a stock without one keeps its price.
    void FiyatlarGncelle1Click();
    void MaliyetleriGncelle1Click();
    // The lines into the bulk label form (the program-wide label list).
    void opluEtiketBasm1Click();
    // The active line's currency and salesman.
    void StokDvizTipi1Click();
    void Plasiyer1Click();
    // The cards, lists and reports of the active (or selected) line.
    void StokKartnaGit1Click();
    void CariKartnaGit1Click();
    void Bakiyenceleme1Click();
    void HzlGruplandrma1Click();
    void StokFiyatlar1Click();
    void StokMaliyetGemii1Click();
    void SipariHareketleri1Click();
    void KDVMatrahRaporu1Click();
    void GramajRaporu1Click();
    void GrupRaporu1Click();
    void GrupDetayRaporu1Click();
    void StokMiktarFiyatRaporu1Click();
    void StokHareketRaporu1Click();
    // The base's refusal, then the ledger voucher of the saved invoice.
    bool MuhasebeFiineGit1Click() override;
    // The model grid's menu: "Satır Ekle", "Satır Sil", "Dışarı At", "İçeri
    // Al" (into a new invoice only), "Excele Gönder".
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void MenuItem8Click();
    // The stock ID of a grid row; empty for a row without a stock.
    QString LineStokID(int ARow) const;
    QMenu *mnuBelgeAktarimlari = nullptr;
    QMenu *mnuRaporlar = nullptr;
    QAction *FiyatlarGncelle1 = nullptr;
    QAction *MaliyetleriGncelle1 = nullptr;
    QAction *opluEtiketBasm1 = nullptr;
    QAction *StokDvizTipi1 = nullptr;
    QAction *Plasiyer1 = nullptr;
    QAction *StokKartnaGit1 = nullptr;
    QAction *CariKartnaGit1 = nullptr;
    QAction *CariStokListesi1 = nullptr;
    QAction *Bakiyenceleme1 = nullptr;
    QAction *HzlGruplandrma1 = nullptr;
    QAction *StokFiyatlar1 = nullptr;
    QAction *mnuAlisIrsaliyesineAktar = nullptr;
    QAction *mnuSatisIrsaliyesineAktar = nullptr;
    QAction *mnuAlisIadeIrsaliyesineAktar = nullptr;
    QAction *mnuSatisIadeIrsaliyesineAktar = nullptr;
    QAction *DepoGiriFiineAktar2 = nullptr;
    QAction *DepokFiineAktar1 = nullptr;
    QAction *DepoTransferFiineAktar2 = nullptr;
    QAction *SatnalmaFiyatListesineAktar1 = nullptr;
    QAction *StokMaliyetGemii1 = nullptr;
    QAction *SipariHareketleri1 = nullptr;
    QAction *KDVMatrahRaporu1 = nullptr;
    QAction *GramajRaporu1 = nullptr;
    QAction *GrupRaporu1 = nullptr;
    QAction *GrupDetayRaporu1 = nullptr;
    QAction *StokMiktarFiyatRaporu1 = nullptr;
    QAction *StokHareketRaporu1 = nullptr;
    QAction *MenuItem3 = nullptr;
    QAction *MenuItem4 = nullptr;
    QAction *MenuItem6 = nullptr;
    QAction *MenuItem7 = nullptr;
    QAction *MenuItem8 = nullptr;
    QAction *CariKartnaGit2 = nullptr;
    QAction *MenuItem12 = nullptr;
    // --- end of menu commands ---

    // --- line import ---
    // "Ürün İmport" of the grid menu: the lines of a file (the import dialog
    // USEURUNIMPORTMSDE chooses) from iActiveRow on.
    void rnmport1Click();
    // Adds the item to popGrid; called once by BuildMenus.
    void BuildLineImportMenu();
    QAction *rnmport1 = nullptr;
    // --- end of line import ---

    // --- conversions (FaturaKayitDonusum.cpp) ---
    // The conversion record: writing it empties the form and fills header
    // and lines from the sources (a record without IDs is only kept); the
    // save links every source. A fill that fails leaves an empty form
    // without a record, and its failure goes to the caller.
    void SetDonusumRec(const TDonusumRec &ARec);
    const TDonusumRec &DonusumRec() const { return fDonusumRec; }
    // "Toplu İrsaliye Fatura Dönüşümü" (Ctrl+F11), "Toplu Sipariş Fatura
    // Dönüşümü" (Shift+F11): the account's open waybills or approved orders
    // chosen in their list into the invoice; "Dönüşüm - Kaynak" (Ctrl+Y):
    // what the saved invoice was made from, opened at the chosen document.
    // Every list filter a command sets is empty again on every way out.
    void mnuIrsaliyeDonusumClick();
    void mnuSiparisDonusumClick();
    void DnmKaynak1Click();
    QAction *DnmKaynak1 = nullptr;
    // --- end of conversions ---

    // --- the quick-sale form's hooks ---
    // The default customer's row (of "SP_CARI_MAIN_LIST;1") into the header
    // as a typed account code takes it, the salesman kept.
    void TakeDefaultCari(const TDataSet &ARow);
    // --- end of the quick-sale form's hooks ---

    // --- fields of the class
    int fHareketTipID;
    TDonusumRec fDonusumRec;
    QString fTalepIadeBelgeTip;
    QString fTalepIadeID;
    int iModelActiveRow = 1;
    int iMActiveRow = 1;
    int iMDetayActiveRow = 1;
    bool IsShowSaveMessage = false;
    TTahsilatType TahsilatType = ttCheck;

    // Form-wide values, one for every open invoice form: the last stock entry
    // was added to an existing line; the unit a typed code or barcode belongs
    // to, taken by the next line fill; the pole display's line length.
    static inline bool bMiktarBirlestirildi = false;
    static inline std::optional<TBirim> KodBirim;
    static inline int GostergeUzunlugu = 20;

    // --- header controls (pnlTop)
    TLookupEdit *edtBelgeKodu;
    TLookupEdit *edtEFaturaKodu;
    TLookupEdit *edtCariKodu;
    QLineEdit *edtCariAdi;
    QLineEdit *edtCariID;
    QLabel *imgCari; // the account's picture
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
    QPlainTextEdit *mMoAciklama;
    TLookupEdit *edtAracPlakaNo;
    QLineEdit *edtStokID;
    QLineEdit *edtTalepID;
    // The day-end's dates (POS invoices).
    TDateEdit *edtGunSonuIlkTarih;
    TDateEdit *edtGunSonuSonTarih;
    // The lookup fields of the header, by the name edit.
    TLookupField *lkCari = nullptr;
    TLookupField *lkCariAdres = nullptr;
    TLookupField *lkCariYetkili = nullptr;
    TLookupField *lkPlasiyer = nullptr;
    TLookupField *lkDepo = nullptr;
    TLookupField *lkMasraf = nullptr;
    TLookupField *lkDoviz = nullptr;
    TLookupField *lkFiyatTip = nullptr;

    // The invoice's own address copy (pnlAdres).
    QFrame *pnlAdres;
    QLineEdit *edtACariAdi;
    QLineEdit *edtAAdres;
    QLineEdit *edtAVergiNo;
    QLineEdit *edtAVergiDairesi;
    QLineEdit *edtAIl;
    QLineEdit *edtAIlce;
    QLineEdit *edtAPostaKodu;
    QLineEdit *edtATelefon;
    QLineEdit *edtAFax;
    QPlainTextEdit *edtAAciklama;
    QLineEdit *edtAID;

    // --- totals (pnlBottom)
    TNumberEdit *edtAraToplam;
    TNumberEdit *edtIndTutar;
    TNumberEdit *edtKDVTutar;
    TNumberEdit *edtToplamTutar;
    TNumberEdit *edtFatIsk1;
    TNumberEdit *edtFatIsk2;
    TNumberEdit *edtFatIsk3;
    TNumberEdit *edtFatIskTL;
    TNumberEdit *edtMasrafTutari;
    TNumberEdit *edtYuvarlamaTutari;
    TNumberEdit *edtKDVTevkifati;
    QPushButton *btnTevkifat;
    TNumberEdit *edtArttirimTutari;
    TNumberEdit *edtDovizToplam;
    QCheckBox *chkMiktar;

    // --- the other grids and the floating panels
    QWidget *tbsModel;
    TDocumentGrid *grdModel;
    TDocumentGrid *grdMasraf;
    TDocumentGrid *grdMasrafDetay;
    TDocumentGrid *grdUrunIsk;
    TDocumentGrid *grdSonKul;
    TDocumentGrid *grdSeri;
    TDocumentGrid *grdKunye;
    QFrame *pnlIskonto; // "İSKONTO BİLGİLERİ"
    QFrame *pnlUrunIsk; // "ÜRÜNE ÜRÜN İSKONTOSU"
    QFrame *pnlMasraf;  // the line expenses
    QFrame *pnlStokAciklama;
    QFrame *pnlKunye;

    // --- the grid menu's items
    QAction *skontoBilgileri1;
    QAction *rnernskontosu1;
    QAction *rnernskontosunuTemizle1;
    QAction *mnuAltSatirlaraUygula;
    QAction *mnuAciklama;
    QAction *mnuSatinalmaFiyat;
    QAction *mnuSatinalmaFiyatIskonto;
    QAction *mnuFaturaMaliyetDetayi;
    QAction *mnuCariAdresBilgileri;
    QAction *mnuUrunSeriNumaralari;
    QAction *mnuAlisFaturasinaAktar;
    QAction *mnuSatisFaturasinaAktar;
    QAction *mnuAlisIadeFaturasinaAktar;
    QAction *mnuSatisIadeFaturasinaAktar;
    QAction *mnuTopluIrsaliyeFaturaDonusumu;
    QAction *mnuTopluSiparisFaturaDonusumu;
    // The model grid's menu.
    QMenu *popModel;
    QAction *skontoBilgileri2;

    // The colours of a line: light green for free goods or a
    // product-on-product discount.
    static QColor MalFazlasiColor();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    // The totals panel shows the totals.
    void ShowTotals(const TDocumentTotals &ATotals);

private:
    void BuildHeader();
    void BuildTotals();
    void BuildGrids();
    void BuildMenus();
    // The conversion commands' items and keys (FaturaKayitDonusum.cpp).
    void BuildDonusumMenu();
    void ConnectHeader();
    // The header entry's own connections (FaturaKayitHeader.cpp).
    void ConnectHeaderEntry();
    // The column rules of the movement type and the company settings.
    void ApplyColumnRules();
    // Empties a sub-grid to 11 rows with numbered rows, its filter off.
    static void EmptyGrid(TDocumentGrid &AGrid);
    // The panels that lock the grid while shown: all hidden, the grid and the
    // header panels enabled again; true when one was shown.
    bool HidePanels();

    std::unique_ptr<TDocumentLineRows> fLineRows;
    std::unique_ptr<TLineArithmetic> fArithmetic;
    // The header expenses as the arithmetic reads them, taken from grdMasraf
    // whenever the values are read.
    mutable std::shared_ptr<TMasrafDetayList> fMasraflar;
    // The warehouse before the user's choice, put back when the branch stock
    // check refuses the new one.
    QString fDepoOncekiID;
    QString fDepoOncekiAdi;
    bool fDepoReddedildi = false;
    // The account's row into the header: its name, tax office and number,
    // picture, price type and (AWithSalesman) its own salesman; then its first
    // address, no contact and, unless it has a salesman, the assigned one.
    void TakeCari(const TDataSet &ARow, bool AWithSalesman);
    // The existence check of the code ("SP_FATURA_MAIN_EXIST;1"): a warning
    // and the focus on the code when another invoice carries it.
    void BelgeKoduExistCheck();
    // The new warehouse passes the branch stock check of the lines; false
    // puts the previous one back.
    bool DepoKontrol(const QString &AYeniDepoID);
    // The warehouse may change (no request, no conversion); false has shown
    // the refusal.
    bool DepoDegisebilir();
    // The warehouse's row into the header: its name, cost centre and price
    // type.
    void TakeDepo(const QString &ADepoID);
};
