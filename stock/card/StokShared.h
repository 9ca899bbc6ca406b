#pragma once
#include <QString>

#include <optional>

class TConnection;
class QLineEdit;
class TFieldBindings;
class TLookupEdit;
class TLookupField;
class TListGrid;
class TNumberEdit;
class TStoredProc;

// Code the stock card, the quick stock card and the stock reports share, so
// that a rule they have in common is written once.

// A column of the open procedure as text; an empty text where the result has
// no such column.
QString StokFieldText(TStoredProc &ASp, const char *AName);

// The stock whose code, or else one of whose barcodes, is the text.
std::optional<qint64> StokIDByKodOrBarkod(TConnection &AConn, const QString &AKod);

// The ID of the accounting detail code with this number; empty where there is
// none (or the company has no accounting tables).
QString DetayKodID(TConnection &AConn, const QString &ADetayNo);
// The detail code of a card's lookup by its typed number: Delete empties it,
// a number that names no detail code empties it with a warning and keeps
// the focus on it.
void DetayKodTypedCode(TLookupField &ADetayKod);

// What the product-data web service and SP_STOK_WEB_INFO make of a barcode.
struct TStokWebData {
    QString StokAdi;
    QString BirimAdi;
    QString BirimID;
    QString GrupAdi;
    QString GrupID;
    QString PerakendeKDV;
    QString PerakendeKDVID;
    QString ToptanKDV;
    QString ToptanKDVID;
    QString DeptNo;
};

enum class TStokWebAnswer {
    NoService, // none configured: nothing was asked
    Refused,   // the service answered with a text beginning "Hata"
    NoData,    // no usable answer: too few parts, no row, no reply, a database error
    Found,
};

TStokWebAnswer FetchStokWebData(TConnection &AConn, const QString &ABarkod, TStokWebData &AData);

// Puts what the service gave on a stock card's general fields, with the scale
// flag on its first choice, and hands the price to the user.
template <class TCard> void ShowStokWebData(TCard &ACard, const TStokWebData &AData) {
    ACard.edtStokAdi->setText(AData.StokAdi);
    ACard.edtBirim->setText(AData.BirimAdi);
    ACard.edtBirimID->setText(AData.BirimID);
    ACard.edtGrupAdi->setText(AData.GrupAdi);
    ACard.edtGrupID->setText(AData.GrupID);
    ACard.edtPerakendeKDV->setText(AData.PerakendeKDV);
    ACard.edtPerakendeKDVID->setText(AData.PerakendeKDVID);
    ACard.edtToptanKDV->setText(AData.ToptanKDV);
    ACard.edtToptanKDVID->setText(AData.ToptanKDVID);
    ACard.edtPosDepartmani->setText(AData.DeptNo);
    ACard.edtPosDepartmanID->setText(AData.DeptNo);
    ACard.cbxTartili->setCurrentIndex(0);
    ACard.edtFiyat->setFocus();
    ACard.edtFiyat->selectAll();
    ACard.ImgOtoBarkod->setVisible(true);
}

// The scale-barcode rule of the "TARTILI" flag: whether the stock code (a new
// stock) or one of the stored barcodes (a saved one) begins like an entry of
// the TERAZIBARKOD setting. A failed barcode read passes.
bool TartiliKodPasses(TConnection &AConn, const QString &ASetting, const QString &AKod,
                      const QString &AStokID);

// The purchase check's warning for a changed sale price; empty where there is
// nothing to say.
QString SatinalmaPriceWarning(TConnection &AConn, qint64 AStokID, qint64 AFiyatTipID);

// Asks for a file name and writes the grid there as an Excel file (".xls" is
// added where missing); a failed write is shown.
void ExportGridToExcel(TListGrid &AGrid);

// The lists of the lookups both stock cards have: the VAT rates, the POS
// department (by its number) and the first unit.
void ListStokCodes(TLookupField &AToptanKDV, TLookupField &APerakendeKDV, TLookupField &ADepartman,
                   TLookupField &ABirim);
// A shelf as the stock card shows it: "(" + its ID zero-padded to 4 digits +
// ") " + its name; empty without an ID.
QString ReyonText(const QString &AID, const QString &AName);
// The warehouse filter of a stock report: the code shown in ACode, the ID
// in AID (sent by the report as "@DEPOID" while it holds one), the
// accounts' warehouse list behind the button and F10 (nothing opens until
// that folder installs it), Delete or Backspace empties it.
TLookupField &WarehouseCriterion(TFieldBindings &ABindings, TLookupEdit *ACode, QLineEdit *AID,
                                 TConnection *AConn);
// A second or third unit with its multiplier: the unit list, and Delete or
// Backspace empties the unit and sets its multiplier to 0.
void ListFurtherUnit(TLookupField &AUnit, TNumberEdit *AMultiplier);
