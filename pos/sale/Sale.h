#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "pos/sale/SaleArithmetic.h"
#include "pos/sale/SaleRows.h"
#include "pos/sale/SaleSeams.h"
#include "pos/sale/SaleSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class TConnection;
class TStoredProc;

// What the sale asks of the screen that shows it. The defaults do nothing,
// so that the sale runs without a window (the tests, the benchmark).
class ISaleView {
public:
    virtual ~ISaleView() = default;
    // The cursor onto the code cell of ARow, the grid focused when the sale
    // page is shown; the sale has made ARow its active row.
    virtual void SelectCodeCell(int /*ARow*/) {}
    // "Enter pressed": the code cell's editor opens.
    virtual void OpenCodeEditor() {}
    // The open cell editor closed without taking its text.
    virtual void CloseEditor() {}
    // A one-shot timer of the screen: "tmrPelNor", "tmrBekletme",
    // "tmrSatirSil" (ATag: the row it removes).
    virtual void StartTimer(const QString & /*AName*/, int /*ATag*/ = 0) {}
    // Pending window messages let through.
    virtual void ProcessMessages() {}
    // The features picker of the stock with ATicked ticked; the features
    // ticked when it closed (null or empty for none).
    virtual std::shared_ptr<TStokOzellikList>
    PickFeatures(qint64 /*AStokID*/, const std::shared_ptr<TStokOzellikList> & /*ATicked*/) {
        return nullptr;
    }
    // Whether the weight field is shown (a scale port is set).
    virtual bool WeightFieldShown() const { return false; }
    // The error sound of an unknown code, played without waiting for it.
    virtual void PlayErrorSound() {}
    // The totals, the weight field or the price-type caption changed.
    virtual void ShowTotals() {}
    virtual void ShowWeight() {}
    virtual void ShowFiyatTip() {}
    // The row discount panel on ARow: percent ("İsk1") or amount ("İsk.TL").
    virtual void ShowDiscountPanel(int /*ARow*/, bool /*APercent*/) {}
    // The quick stock card of the stock in price mode, modal.
    virtual void OpenQuickStockCard(qint64 /*AStokID*/) {}
};

// The shortcut key that is adding the current item: its quantity (a tare
// when negative) is taken by the weight of a weighed item.
struct TShortCutItem {
    bool IsSet = false;
    qint64 StokID = 0;
    TDecimal Miktar;
    void Clear() { *this = TShortCutItem(); }
};

// One answer of the code lookup ("SP_STOK_MAIN_FIND_ID;1").
struct TCodeLookup {
    qint64 StokID = 0;              // 0: not found
    TDecimal Miktar = TDecimal(-1); // -1: the code carries no quantity
    int KodLen = 0;
    QString StokKodu;
    TDecimal BirimCarpan;
    QString Birim;
    int BirimID = 0;
    TDecimal Tutar; // above 0: the price the code carries
};

// The sale on the touch screen: its document kind and header, its rows, the
// totals, and the state the item entry keeps between its steps. Item entry
// and row editing are its members (SaleEntry.cpp, SaleEditing.cpp), plain
// code over the rows: the screen's grid shows the rows and hands the cashier's
// typing to them; posting reads the same rows.
class TSale {
public:
    TSale(TConnection &AConn, const TSaleSettings &ASettings, const TSaleSeams &ASeams,
          ISaleView &AView);

    TSaleRows Rows;

    // --- the document
    int HareketTipID = 2; // 2 sales invoice, 4 return, 8 sales waybill
    QString ID;           // a saved document loaded; empty for a new one
    QString BelgeKodu;
    QDate BelgeTarihi;
    QString DepoID, SubeID, MasrafID, DovizID;
    QString FiyatTipID, FiyatTipAdi;
    QString CariID, CariKodu, CariAdi, CariAdresID;
    int DefaultCariID = 0;
    TDecimal CariBakiye;
    QString PlasiyerID, Plasiyer, Aciklama;
    TDecimal FatIsk1, FatIskTL, ArtTutar, DepozitoIndTutar;
    QString Gramaj = QStringLiteral("0"); // the weight field
    int MasaNo = 0;
    QString MasaAdi;
    TSaleTotals Totals;

    // --- the entry's state
    int iActiveRow = 1;
    bool IsModified = false;
    QString BarkodKey; // keys typed while a button had the focus
    QString edtStokID, edtBirimID;
    std::optional<TBirim> SecilenBirim;
    bool IsSatirReddedildi = false;
    bool IsShowOzellik = true;
    QString WebKodu;
    QString tmpBekletmeKodu;
    // How long the web code service is waited for.
    int WebCodeTimeoutMs = 10000;
    TShortCutItem AktifscItem;

    TConnection &Connection() const { return fConn; }
    const TSaleSettings &Settings() const { return fSettings; }
    const TSaleSeams &Seams() const { return fSeams; }
    ISaleView &View() const { return fView; }

    // --- rows and totals
    TSaleDiscounts Discounts() const { return {FatIsk1, FatIskTL}; }
    TSaleTotalInputs TotalInputs() const { return {DepozitoIndTutar, ArtTutar}; }
    void CalculateRow(int ARow, bool ATotals);
    void CalculateTotals();
    void RecalculateAllRows();
    // The rows of a new document: the header and ten empty rows, the active
    // row 1; the features of the old rows go with them.
    void ClearRows();
    // Column "No" of every row its row number.
    void Renumber();
    // ARow becomes the active row and the screen puts the cursor on its code
    // cell.
    void SelectCode(int ARow);
    // The row the item entry works on next: the first without a stock, or a
    // new one at the end.
    int EntryRow();
    // A row at the end unless the last row is empty.
    void EnsureEmptyLastRow();
    // The price type, and its name from "SP_FIYAT_TIP_LIST"; nothing for an
    // empty ID.
    void SetFiyatTipID(const QString &AFiyatTipID);

    // --- item entry (SaleEntry.cpp)
    // A value typed or scanned into the code cell of ARow (ACol 1): false
    // rejects it; AValue is the text the cell is to take.
    bool EnterCode(int ACol, int ARow, QString &AValue);
    // The same as the grid commits it: the value into the cell when taken.
    void TypeCode(int ARow, const QString &AText);
    // "*" in the code cell after ATyped: the quantity of the next item.
    void QuantityBeforeItem(int ARow, const QString &ATyped);
    // A key typed while a button or a field had the focus.
    void ProcessBufferedKey(QChar AKey);
    // The row fill of the stock in edtStokID (and the unit in edtBirimID).
    void FillRow();
    // Fills the stock AStokID into the entry row as every way of naming an
    // item does (the unit of a code when given).
    void FillStock(qint64 AStokID, const std::optional<TBirim> &AUnit = std::nullopt);
    // The stocks chosen in the stock list (their ID and barcode), in order.
    struct TChosenStock {
        qint64 ID = 0;
        QString Barkod;
    };
    void EnterChosenStocks(const std::vector<TChosenStock> &AStocks, bool AFromHeader);
    // The code waiting in WebKodu, sold through the web code service.
    void LookupWebCode(const QString &ACode);
    // The code lookup of AKod in the warehouse and the price type.
    TCodeLookup FindCode(const QString &AKod) const;
    // A value of seven or more characters typed into a cell after the code
    // cell: a scan that missed the code cell, typed into it again.
    bool IsMisdirectedScan(int ACol, const QString &AValue) const;
    void RetypeMisdirectedScan(const QString &AValue);

    // --- row editing (SaleEditing.cpp)
    // A value typed into ACol of ARow (not the code cell): false rejects it.
    bool ValidateCell(int ACol, int ARow, QString &AValue);
    // The units of the row's stock, for its unit drop-down.
    std::vector<TBirim> UnitChoices(int ARow) const;
    void ChooseUnit(int ARow, const TBirim &AUnit);
    // The VAT rates, as whole numbers, for the VAT drop-down.
    QStringList VatChoices() const;
    void ChooseVat(int ARow, const QString &AKDV);
    // Every row priced from the price list of the new price type.
    void ChangePriceType(const QString &AFiyatTipID);
    // The features of the row's stock chosen again; false when it has none.
    bool ChangeFeatures(int ARow);
    // "İsk.%" and "İsk.TL": the row discount panel on the active row, or the
    // refusal.
    void RowDiscountKey(bool APercent);
    // The product note: the row's name without its earlier note, and the
    // note put on the row.
    QString NoteCaption(int ARow) const;
    void ApplyNote(int ARow, const QString &ACaption, const QString &ANote);
    // "S.Sil" (AMenu false) and "Satır Sil" (AMenu true) on the active row.
    void DeleteRow(bool ACheckRight, bool AMenu = false);
    // "Satır Ekle": an empty row before the active row.
    void InsertRowBefore();
    // The temporary row a merged item left, removed when still empty.
    void RemoveTemporaryRow(int ARow);
    // "Ürün Fiyatı Değiştir" of a product shortcut key.
    void ShortcutPriceChange(qint64 AStokID);

    // The two pole-display lines of a row (a cancellation's quantity with
    // "-"), each AWidth wide.
    static QStringList PoleLines(const TSaleRows &ARows, int ARow, int AWidth, bool ACancel);
    void SendRowToPoleDisplay(int ARow, bool ACancel = false);

private:
    // The code entry from the lookup on: a stock code, a barcode or a code
    // that carries a quantity or a price.
    bool EnterStockCode(int ACol, int ARow, QString &AValue);
    bool NotFound(QString &AValue);
    // "SP_STOK_MAIN_FAST_LIST;1" of the stock in the price type, for the code
    // ABarkod names.
    void OpenRowData(TStoredProc &ASp, qint64 AStokID, const QString &ABarkod = QString()) const;
    bool HasFeatures(qint64 AStokID) const;
    QString StokTartili(qint64 AStokID) const;
    void EmptyStokID();

    TConnection &fConn;
    const TSaleSettings &fSettings;
    const TSaleSeams &fSeams;
    ISaleView &fView;
    // A price the web code service gave for the code being entered.
    std::optional<TDecimal> fCarriedPrice;
};

// The refusals and warnings of the entry and the editing, as the screen
// shows them.
namespace SaleTexts {
inline const QString HataliUrunKodu = QStringLiteral("HATALI ÜRÜN KODU");
inline const QString KodBulunamadi = QStringLiteral("KOD BULUNAMADI");
inline const QString StokKayitliDegil = QStringLiteral("Seçilen Stok Sistemde Kayıtlı Değil.!");
inline const QString TeraziStabilDegil = QStringLiteral("TERAZİDE ÜRÜN YOK YADA STABİL DEĞİL.!");
inline const QString MiktarHatali = QStringLiteral("MİKTAR HATALI GİRİLMİŞ.!");
inline const QString SifirFiyat =
    QStringLiteral(" İSİMLİ ÜRÜN SIFIR FİYATLI OLDUĞUNDAN SATILAMAZ.!");
inline const QString ManuelPromosyon = QStringLiteral("Manuel Promosyon Yapılamaz.!");
inline const QString SatirSeciniz = QStringLiteral("Lütfen Ürünün Bulunduğu Satırı Seçiniz.!");
inline const QString SatirSilmeYetkisi = QStringLiteral("Satır Silme Yetkiniz Yok.!");
inline const QString FiyatDegisikligiYetkisi = QStringLiteral("Fiyat Değişikliği Yetkiniz Yok.!");
inline const QString StokGormeYetkisi = QStringLiteral("Stok Tanımlarını Görme Yetkiniz Yok.!");
inline const QString KisayolFiyatAyari =
    QStringLiteral("Program Ayarlarından\r\nHIZLI SATIŞTA ÜRÜN KISAYOLLARINDAN FİYAT DEĞİŞİKLİĞİ "
                   "YAPILSIN\r\nParametresini Aktif Etmelisiniz.!");
} // namespace SaleTexts

// Three beeps of 1000 Hz for 200 ms, 100 ms apart: a refused item.
void SaleBeeps();
