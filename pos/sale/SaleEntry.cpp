// The item entry of the touch sale: a code typed or scanned into the code
// cell, keys typed while a button had the focus, the web code service, the
// stock list, and the row fill every one of them ends in.
#include "core/db/DataSet.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "pos/sale/Sale.h"
#include "pos/sale/WebCode.h"

using namespace SaleCol;
using SaleArithmetic::AmountText;
using SaleArithmetic::CostText;
using SaleArithmetic::PlainText;

namespace {
// The weight field's mark while a scale is asked: a weight not yet given.
const TDecimal kWeightMarker = TDecimal::FromParts(99999, 3);

// 2.5 rounds to 2 and so has a fraction; 3.000 equals its rounded value and has none.
bool HasFraction(const TDecimal &AValue) {
    return !(AValue.Rounded(0, TRounding::HalfEven) == AValue);
}
} // namespace

// Looks a code up for the sale's warehouse and price type, each passed only when it is set. An
// unknown code gives a result left at its defaults, which callers recognise by a StokID of 0.
TCodeLookup TSale::FindCode(const QString &AKod) const {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FIND_ID;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@KOD")) = AKod.trimmed();
    if (!DepoID.trimmed().isEmpty())
        sp.ParamByName(QStringLiteral("@DEPOID")) = DepoID.trimmed().toLongLong();
    if (!FiyatTipID.trimmed().isEmpty())
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) = FiyatTipID.trimmed().toLongLong();
    sp.Open();
    TCodeLookup found;
    if (sp.IsEmpty())
        return found;
    found.StokID = sp.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    found.Miktar = sp.FieldByName(QStringLiteral("MIKTAR")).AsDecimal();
    found.KodLen = sp.FieldByName(QStringLiteral("KODLEN")).AsInteger();
    found.StokKodu = sp.FieldByName(QStringLiteral("STOKKODU")).AsString();
    found.BirimCarpan = sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal();
    found.Birim = sp.FieldByName(QStringLiteral("BIRIM")).AsString();
    found.BirimID = sp.FieldByName(QStringLiteral("BIRIMID")).AsInteger();
    found.Tutar = sp.FieldByName(QStringLiteral("TUTAR")).AsDecimal();
    return found;
}

// Leaves the procedure open in the caller's object, because callers read the fields afterwards.
// They must test IsEmpty first.
void TSale::OpenRowData(TStoredProc &ASp, qint64 AStokID, const QString &ABarkod) const {
    ASp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
    ASp.Parameters.Refresh();
    ASp.ParamByName(QStringLiteral("@ID")) = AStokID;
    if (!FiyatTipID.trimmed().isEmpty())
        ASp.ParamByName(QStringLiteral("@FIYATTIPID")) = FiyatTipID.trimmed().toLongLong();
    if (!ABarkod.isEmpty())
        ASp.ParamByName(QStringLiteral("@BARKOD")) = ABarkod;
    ASp.Open();
}

bool TSale::HasFeatures(qint64 AStokID) const {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_OZELLIK_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = AStokID;
    sp.Open();
    return !sp.IsEmpty();
}

// Gives an empty text for an unknown stock, which matches neither "E" nor "P".
QString TSale::StokTartili(qint64 AStokID) const {
    TQuery q(&fConn);
    q.SetSQL(QStringLiteral("SELECT TARTILI FROM TBL_STOK_MAIN WHERE ID = ?"));
    q.AddValue(AStokID);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TARTILI")).AsString().trimmed();
}

void TSale::EmptyStokID() {
    edtStokID.clear();
    edtBirimID.clear();
}

// Ends a failed lookup: the sound is played each time, the message depends on its setting, and the
// emptied value with false keeps the wrong code out of the cell.
bool TSale::NotFound(QString &AValue) {
    fView.ProcessMessages();
    fView.PlayErrorSound();
    if (TSaleSettings::UrunBulunamadiMesajiNow())
        ShowMessageForm(SaleTexts::HataliUrunKodu, mtWarning);
    AValue.clear();
    return false;
}

// Sorts a typed or scanned code by its form: web code first, then held-sale ticket, then stock
// code. True lets the caller write AValue into the cell; false means that the text must not go
// there, even though an item may have been entered. An empty value passes untouched.
bool TSale::EnterCode(int ACol, int ARow, QString &AValue) {
    if (AValue.trimmed().isEmpty())
        return true;
    IsModified = true;
    const QString value = AValue.trimmed();

    // A code of the web service, sold once the cell's edit is over.
    if (!fSettings.BarkodWeb.isEmpty() && value.startsWith(fSettings.BarkodBaslangic)) {
        WebKodu = value;
        AValue.clear();
        fView.StartTimer(QStringLiteral("tmrPelNor"));
        return false;
    }
    // A held sale's ticket.
    if (((value.size() == 16 && value.startsWith(QLatin1String("20"))) || value.size() == 14) &&
        !fSettings.IsBekletmeNotUse) {
        // A code of 14 characters, or of 16 beginning with "20", counts as a ticket before any
        // stock is searched. Such a stock code is found only when IsBekletmeNotUse is set.
        tmpBekletmeKodu = value;
        AValue.clear();
        fView.StartTimer(QStringLiteral("tmrBekletme"));
        return false;
    }
    AValue = value;
    return EnterStockCode(ACol, ARow, AValue);
}

// Finds the stock of a code, prepares the entry row with what the code itself tells (quantity,
// unit, price) and leaves the rest to FillRow. The row in use may change on the way, so AValue is
// emptied whenever the item goes into a row other than the one being edited.
bool TSale::EnterStockCode(int ACol, int ARow, QString &AValue) {
    const QString value = AValue;
    TCodeLookup found;
    {
        TSaleRowsUpdate update(Rows);
        found = FindCode(value);
    }
    if (found.StokID == 0)
        return NotFound(AValue);

    bool valid = true;
    if (Rows.IsFilled(iActiveRow)) {
        // The filled row keeps its item; this one goes into a new row.
        iActiveRow = EntryRow();
        // False keeps the caller from writing the new code over the one in the filled row,
        // although the item is entered in the new row.
        valid = false;
        fView.CloseEditor();
    }
    // FillRow keeps a price it finds in the row, so one left from an earlier attempt would be sold
    // instead of the stock's price.
    Rows.SetText(StokID, iActiveRow, QString());
    Rows.SetText(Fiyat, iActiveRow, QString());
    Rows.SetText(IlkFiyat, iActiveRow, QString());
    const int r = EntryRow();
    // A quantity of -1 means that the code carries none; any other value is written to the row and
    // replaces a quantity typed earlier.
    if (!(found.Miktar == TDecimal(-1))) {
        if (iActiveRow == r) {
            // Only the part that names the item is kept: "2700012015008" with a KodLen of 7 leaves
            // "2700012".
            AValue = value.left(found.KodLen);
        } else {
            AValue.clear();
            Rows.SetText(ACol, iActiveRow, QString());
            iActiveRow = r;
        }
        Rows.SetText(Miktar, iActiveRow, PlainText(found.Miktar));
    } else if (iActiveRow != r) {
        AValue.clear();
        Rows.SetText(ACol, iActiveRow, QString());
        iActiveRow = r;
    } else if (ARow != iActiveRow) {
        AValue.clear();
        Rows.SetText(ACol, ARow, QString());
    } else {
        AValue = found.StokKodu;
    }
    SecilenBirim.emplace(found.BirimID, found.BirimCarpan, found.Birim, TDecimal());
    edtBirimID = QString::number(found.BirimID);
    if (TDecimal() < found.Tutar)
        Rows.SetText(Fiyat, iActiveRow, AmountText(found.Tutar));
    // Written after the price from the code, so that a carried price wins over it.
    if (fCarriedPrice)
        Rows.SetText(Fiyat, iActiveRow, PlainText(*fCarriedPrice));
    IsSatirReddedildi = false;
    edtStokID = QString::number(found.StokID);
    FillRow();

    // FillRow returns nothing, so its result is read from the row: one still without a StokID took
    // no item.
    if (!Rows.IsFilled(iActiveRow)) {
        // The fill refused the item.
        AValue.clear();
        SelectCode(iActiveRow);
        return false;
    }
    if (IsSatirReddedildi) {
        // Merged into the row that already held it.
        AValue.clear();
        IsSatirReddedildi = false;
        Rows.SetText(Miktar, iActiveRow, QString());
        return false;
    }
    SelectCode(Rows.FirstEmptyCode());
    return valid;
}

// Enters a code without the grid's editor and finishes as the editor would, writing the value when
// it is accepted. After a refusal the cell is emptied only if the row has no item, since otherwise
// it holds the code FillRow wrote.
void TSale::TypeCode(int ARow, const QString &AText) {
    iActiveRow = ARow;
    QString value = AText;
    if (EnterCode(StokKodu, ARow, value))
        Rows.SetText(StokKodu, ARow, value);
    else if (!Rows.IsFilled(ARow))
        Rows.SetText(StokKodu, ARow, QString());
}

// Takes a number typed ahead of an item as its quantity and moves back to the code cell of the
// same row. FillRow keeps this quantity, as it sets 1 only in an empty cell. A number with a
// decimal separator is shown as the weight too.
void TSale::QuantityBeforeItem(int ARow, const QString &ATyped) {
    const TDecimal quantity = TextToDecimalDef(ATyped, TDecimal());
    if (ATyped.contains(DecimalSeparator())) {
        Gramaj = ATyped.trimmed();
        fView.ShowWeight();
    }
    fView.CloseEditor();
    Rows.SetText(StokKodu, ARow, QString());
    Rows.SetText(Miktar, ARow, PlainText(quantity));
    SelectCode(ARow);
}

// Collects digits until a key tells what they were: "3" and "*" make a quantity of 3, while digits
// ended by Enter are a code. Other keys are ignored and leave the collected digits in place.
void TSale::ProcessBufferedKey(QChar AKey) {
    if (AKey.isDigit()) {
        BarkodKey += AKey;
        return;
    }
    const bool enter = AKey == QLatin1Char('\r') || AKey == QLatin1Char('\n');
    if ((AKey != QLatin1Char('*') && !enter) || BarkodKey.isEmpty())
        return;
    const QString keys = BarkodKey;
    // Emptied before the keys are used, so that a digit arriving while messages are processed
    // during the entry begins a new number.
    BarkodKey.clear();
    SelectCode(Rows.FirstEmptyCode());
    if (enter)
        TypeCode(iActiveRow, keys);
    else
        QuantityBeforeItem(iActiveRow, keys);
}

// Judged by length alone: a 13-digit barcode in the quantity cell counts as a scan, "12,50" does
// not. The code column and "No" are left out.
bool TSale::IsMisdirectedScan(int ACol, const QString &AValue) const {
    return ACol > StokKodu && AValue.trimmed().size() >= 7;
}

void TSale::RetypeMisdirectedScan(const QString &AValue) {
    fView.CloseEditor();
    SelectCode(Rows.FirstEmptyCode());
    TypeCode(iActiveRow, AValue.trimmed());
}

// Fills a row for a stock already known by its ID. Without a unit, FillRow takes the stock's own
// with a factor of 1.
void TSale::FillStock(qint64 AStokID, const std::optional<TBirim> &AUnit) {
    SecilenBirim = AUnit;
    edtBirimID = AUnit ? QString::number(AUnit->ID()) : QString();
    edtStokID = QString::number(AStokID);
    FillRow();
}

// Puts the stock in edtStokID into the entry row, or adds it to a row that already holds it. It
// works through the object's state: edtStokID, edtBirimID and SecilenBirim go in, while the row's
// StokID and IsSatirReddedildi tell the outcome. Quantity and price already in the row are
// respected. Past the first check each way out empties edtStokID and edtBirimID, so the next entry
// starts clean.
void TSale::FillRow() {
    const QString stokText = edtStokID.trimmed();
    if (stokText.isEmpty())
        return;
    const qint64 stokId = stokText.toLongLong();
    // The unit a code named belongs to this fill, whatever becomes of it.
    const std::optional<TBirim> unit = SecilenBirim;
    SecilenBirim.reset();

    IsModified = true;
    IsSatirReddedildi = false;
    iActiveRow = EntryRow();
    const int row = iActiveRow;

    std::shared_ptr<TStokOzellikList> features;
    if (IsShowOzellik && HasFeatures(stokId)) {
        features = fView.PickFeatures(stokId, nullptr);
        if (features && features->IsEmpty())
            features.reset();
    }

    const QString code = Rows.Text(StokKodu, row);
    // The scale is asked only while the weight field is shown and the row's code is empty or seven
    // characters long. The database is asked last, after the cheaper tests have passed.
    if (IsShowOzellik && fView.WeightFieldShown() && (code.isEmpty() || code.size() == 7) &&
        StokTartili(stokId) == QLatin1String("E")) {
        fSeams.Scale->RequestWeight(*this);
        const TDecimal weight = TextToDecimalDef(Gramaj, TDecimal());
        // A weight that is zero, negative, unreadable or still the marker ends the fill before the
        // row gets a quantity.
        if (!(TDecimal() < weight) || weight == kWeightMarker) {
            ShowMessageForm(SaleTexts::TeraziStabilDegil, mtWarning);
            EmptyStokID();
            return;
        }
        // A negative quantity waiting in AktifscItem is the tare: 1.500 on the scale with -0.250
        // waiting gives 1.250. It is cleared after use so that the next weighing does not subtract
        // it again.
        const TDecimal tare = AktifscItem.IsSet && AktifscItem.Miktar.IsNegative()
                                  ? AktifscItem.Miktar.Abs()
                                  : TDecimal();
        Rows.SetText(Miktar, row, PlainText(weight - tare));
        AktifscItem.Clear();
    }

    if (!features && IsShowOzellik && !Rows.IsFilled(row) && !fSettings.IsMiktarBirlestirmeKapali) {
        for (int r = 1; r < Rows.RowCount(); ++r) {
            // A row can take the quantity only if it has the same stock and unit, is not weighed,
            // has no features and is not yet saved. Rows marked as deleted are left out as well,
            // since DeleteRow marks only saved ones.
            if (r == row || Rows.Text(StokID, r).trimmed() != stokText ||
                Rows.Text(SaleCol::Tartili, r).trimmed() == QLatin1String("E") || Rows.Ozellik(r) ||
                !Rows.IsEmpty(SaleCol::ID, r) ||
                !(edtBirimID.isEmpty() || Rows.Text(BirimID, r).trimmed() == edtBirimID))
                continue;
            // An entry without a quantity counts as one piece: a row with 2 becomes 3.
            TDecimal add = Rows.Number(Miktar, row);
            if (add.IsZero())
                add = TDecimal(1);
            Rows.SetText(Miktar, r, PlainText(Rows.Number(Miktar, r) + add));
            CalculateRow(r, true);
            SendRowToPoleDisplay(r);
            Rows.SetText(Miktar, row, QString());
            Rows.ClearRow(row);
            for (int i = 0; i < 5; ++i)
                Rows.AddRow();
            Renumber();
            fView.StartTimer(QStringLiteral("tmrSatirSil"), row);
            EmptyStokID();
            // Tells EnterChosenStocks that no new row was used, so it does not move on to the next
            // one.
            IsSatirReddedildi = true;
            return;
        }
    }

    TStoredProc sp(&fConn);
    OpenRowData(sp, stokId, code);
    if (sp.IsEmpty()) {
        ShowMessageForm(SaleTexts::StokKayitliDegil, mtWarning);
        EmptyStokID();
        return;
    }
    auto field = [&sp](const char *AName) { return sp.FieldByName(QLatin1String(AName)); };
    const QString tartili = field("TARTILI").AsString().trimmed();
    // Only "E" and "P" items may be sold in fractions; 2.5 of anything else is refused here,
    // before the stock's data goes into the row.
    if (tartili != QLatin1String("E") && tartili != QLatin1String("P") &&
        HasFraction(Rows.Number(Miktar, row))) {
        ShowMessageForm(SaleTexts::MiktarHatali, mtWarning);
        EmptyStokID();
        return;
    }

    TSaleRowsUpdate update(Rows);
    const QString stokAdi = field("STOKADI").AsString();
    Rows.SetText(StokKodu, row, field("STOKKODU").AsString());
    Rows.SetText(SaleCol::Tartili, row, tartili);
    Rows.SetText(StokAdi, row,
                 features ? stokAdi + QStringLiteral("\r\n") + features->Aciklama() : stokAdi);
    Rows.SetOzellik(row, features);
    // A quantity from the scale, the code or the "*" key is already in the cell and stays.
    if (Rows.IsEmpty(Miktar, row))
        Rows.SetText(Miktar, row, QStringLiteral("1"));
    // The unit the code was found with goes before the stock's own, which always has a factor of 1
    // here.
    if (unit) {
        Rows.SetText(Birim, row, unit->Birim());
        Rows.SetText(BirimID, row, QString::number(unit->ID()));
        Rows.SetText(BirimCarpan, row, PlainText(unit->BirimCarpan()));
    } else {
        Rows.SetText(Birim, row, field("BIRIM").AsString());
        Rows.SetText(BirimID, row, field("BIRIMID").AsString());
        Rows.SetText(BirimCarpan, row, QStringLiteral("1"));
    }
    Rows.SetText(DovizKuru, row, QStringLiteral("1"));
    // A new row follows the warehouse of the row above it; the first row takes the sale's.
    if (Rows.IsEmpty(SaleCol::DepoID, row)) {
        Rows.SetText(SaleCol::DepoID, row, row > 1 ? Rows.Text(SaleCol::DepoID, row - 1) : DepoID);
        Rows.SetText(DepoAdi, row, row > 1 ? Rows.Text(DepoAdi, row - 1) : QString());
    }

    // A price already in the row, from the code or carried in, goes before the stock's price. The
    // features' price is added to either.
    TDecimal price = Rows.Number(Fiyat, row);
    if (price.IsZero())
        price = field("FIYAT").AsDecimal();
    if (features)
        price += features->Fiyat();

    if (price.IsZero() && !fSettings.IsSifirFiyatSatis) {
        Rows.SetText(StokID, row, QString());
        SaleBeeps();
        // The message needs the item's name, so it comes before ClearRow wipes it.
        ShowMessageForm(Rows.Text(StokAdi, row) + SaleTexts::SifirFiyat, mtWarning, false);
        Rows.ClearRow(row);
        EmptyStokID();
        CalculateTotals();
        return;
    }

    const TDecimal carpan = Rows.Number(BirimCarpan, row);
    // With a BIRIMINDEX below 1 the price is for the base unit and is multiplied by the factor:
    // 2.50 in a pack of 12 gives 30. Otherwise it already belongs to the unit and is taken as it
    // is.
    Rows.SetText(Fiyat, row,
                 PlainText(field("BIRIMINDEX").AsInteger() < 1 ? price * carpan : price));
    Rows.SetText(KDV, row,
                 PlainText(fSettings.IsToptanSatis ? field("TOPTANKDV").AsDecimal()
                                                   : field("PERAKENDEKDV").AsDecimal()));
    Rows.SetText(Isk1, row,
                 fSettings.IsPromosyonOtomatik ? QStringLiteral("0")
                                               : PlainText(field("SATISISKONTO").AsDecimal()));
    // CalculateRow reads most of these cells as discounts or free quantity, so values left from an
    // earlier use of the row would change the new item's amounts.
    for (int c : {Isk1 + 1, Isk1 + 2, Isk1 + 3, Isk1 + 4, Isk6, int(MalFazIsk), int(HariciIskYuzde),
                  int(HariciIskTutar), int(UrunIskTutar), int(MasrafTutari), int(AltIskTutar)})
        Rows.SetText(c, row, QStringLiteral("0"));
    Rows.SetText(IskTutar, row, AmountText(TDecimal()));
    // From here on the row counts as filled. It is written after the refusals, so a refused item
    // never passes for an entered one.
    Rows.SetText(StokID, row, field("ID").AsString());
    Rows.SetText(SaleCol::DovizID, row, DovizID);
    Rows.SetText(IlkFiyat, row, PlainText(price));
    Rows.SetText(Vade, row, QStringLiteral("0"));
    Rows.SetText(SaleCol::PlasiyerID, row, QString());
    Rows.SetText(SatinalmaFiyati, row, CostText(TDecimal()));

    fSeams.PurchasePrice->CheckPurchasePrice(*this, row);
    CalculateRow(row, true);

    SendRowToPoleDisplay(row);
    const int last = Rows.AddRow();
    Rows.SetText(No, last, QString::number(last));
    // Callers test the active row to learn the outcome, so it must be the filled row and not the
    // empty one just added.
    iActiveRow = row;
    EmptyStokID();
}

// Enters the stocks picked from the list one after the other, each in the current entry row, all
// within one update of the rows.
void TSale::EnterChosenStocks(const std::vector<TChosenStock> &AStocks, bool AFromHeader) {
    TSaleRowsUpdate update(Rows);
    for (const TChosenStock &stock : AStocks) {
        fView.ProcessMessages();
        IsSatirReddedildi = false;
        iActiveRow = EntryRow();
        Rows.SetText(StokKodu, iActiveRow, stock.Barkod);
        // The lookup serves only to find the unit the barcode stands for; the stock itself is the
        // one chosen. A barcode that is not found leaves the stock's own unit.
        const TCodeLookup found = FindCode(stock.Barkod);
        std::optional<TBirim> unit;
        if (found.StokID != 0)
            unit.emplace(found.BirimID, found.BirimCarpan, found.Birim, TDecimal());
        const int before = iActiveRow;
        FillStock(stock.ID, unit);
        if (!IsSatirReddedildi) {
            // Moves on to the row after the one just used, or to the entry row when there is none.
            // After a merge the selection stays where it is.
            SelectCode(before + 1 < Rows.RowCount() ? before + 1 : EntryRow());
            if (AFromHeader)
                fView.OpenCodeEditor();
        }
    }
}

// Sells the lines the web service returns for a code. A failed request enters nothing, while a
// line that is refused or unknown is reported and skipped and the others still go in.
void TSale::LookupWebCode(const QString &ACode) {
    iActiveRow = EntryRow();
    const TWebCodeAnswer answer = FetchWebCode(fSettings.BarkodWeb, ACode, WebCodeTimeoutMs);
    if (answer.State != TWebCodeAnswer::TState::Ok) {
        ShowMessageForm(WebCodeFailureText(answer.State), mtWarning);
        return;
    }
    for (const TWebCodeLine &line : answer.Lines) {
        if (line.Refused || FindCode(line.UrunKodu).StokID == 0) {
            ShowMessageForm(SaleTexts::KodBulunamadi, mtWarning);
            SaleBeeps();
            continue;
        }
        const int row = EntryRow();
        iActiveRow = row;
        Rows.SetText(Miktar, row, PlainText(line.Miktar));
        Rows.SetText(Fiyat, row, PlainText(line.BirimFiyat));
        Rows.SetText(IlkFiyat, row, PlainText(line.BirimFiyat));
        Rows.SetText(StokKodu, row, line.UrunKodu);
        // The service's price stays; its code is looked up as typed, never
        // taken for a held-sale ticket or another web code.
        struct TCarried {
            std::optional<TDecimal> &Price;
            // Runs at the end of each pass however it is left, so the price of one line cannot
            // reach the next line or a code typed later.
            ~TCarried() { Price.reset(); }
        } carried{fCarriedPrice};
        // EnterStockCode empties the price cells written above, so the price has to reach it by
        // this way to survive.
        fCarriedPrice = line.BirimFiyat;
        QString value = line.UrunKodu;
        const bool valid = EnterStockCode(StokKodu, row, value);
        // Finishes the cell as TypeCode does, which is not called here because it would go through
        // EnterCode.
        if (valid)
            Rows.SetText(StokKodu, row, value);
        else if (!Rows.IsFilled(row))
            Rows.SetText(StokKodu, row, QString());
    }
}
