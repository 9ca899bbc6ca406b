// Row editing of the touch sale: the cells the cashier types into, the unit
// and VAT choices, the price type and the features of rows, the row discount
// keys, the product note and deleting and inserting rows.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/Rights.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "documents/common/LineArithmetic.h"
#include "pos/sale/Sale.h"

using namespace SaleCol;
using SaleArithmetic::AmountText;
using SaleArithmetic::CostText;
using SaleArithmetic::PlainText;

namespace {
QString QuantityText(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.###"), AValue);
}
} // namespace

// Decides whether a typed value may enter its cell. True means the row already holds the value and
// has been recalculated; false means the edit is refused or was handled elsewhere. AValue may come
// back changed, as formatted text or emptied. Codes take their own path through EnterCode and skip
// everything below.
bool TSale::ValidateCell(int ACol, int ARow, QString &AValue) {
    if (ACol == StokKodu)
        return EnterCode(ACol, ARow, AValue);
    // Text that gives no number counts as 0, so it is refused together with zero and negative
    // quantities.
    if (ACol == Miktar && !(TDecimal() < TextToDecimalDef(AValue, TDecimal())))
        return false;
    if (!AValue.trimmed().isEmpty())
        IsModified = true;
    // The scan is copied before AValue is emptied, since the retyping needs the text while this
    // cell must not keep it. The retyping then enters it as a code in the first row with an empty
    // code.
    if (IsMisdirectedScan(ACol, AValue)) {
        const QString scan = AValue;
        AValue.clear();
        RetypeMisdirectedScan(scan);
        return false;
    }
    const TDecimal typed = TextToDecimalDef(AValue, TDecimal());
    const TDecimal carpan = Rows.Number(BirimCarpan, ARow);
    // A price or amount typed by hand is in the sale's own currency, so the row takes that
    // currency with a rate of 1.
    auto takeRate = [&] {
        Rows.SetText(SaleCol::DovizID, ARow, DovizID);
        Rows.SetText(DovizKuru, ARow, QStringLiteral("1"));
    };
    switch (ACol) {
    case Fiyat:
        AValue = PlainText(typed);
        takeRate();
        // IlkFiyat holds the price of a single base unit: 24 typed for a pack of 12 gives 2. A
        // factor of zero gives 0 instead of a division.
        Rows.SetText(IlkFiyat, ARow,
                     carpan.IsZero() ? QStringLiteral("0")
                                     : PlainText(TLineArithmetic::Quotient(
                                           typed, carpan, TLineRounding::FixedFour)));
        break;
    case Tutar: {
        const bool tartili = Rows.Text(SaleCol::Tartili, ARow).trimmed() == QLatin1String("E");
        const TDecimal miktar = Rows.Number(Miktar, ARow);
        const TDecimal fiyat = Rows.Number(Fiyat, ARow);
        // Quantity, price and amount must agree, so typing the amount moves one of the other two.
        // The price moves unless the item is weighed and TutarFiyat is off; then the quantity
        // moves.
        if (!tartili || fSettings.TutarFiyat) {
            // The price follows the amount typed.
            if (TDecimal() < miktar) {
                Rows.SetText(Tutar, ARow, AmountText(typed));
                takeRate();
                // An amount of 10 for 4 pieces makes the price 2.5. The recalculation below works
                // the amount out again from quantity and price, so the price has to be in the row
                // by then.
                const TDecimal price =
                    TLineArithmetic::Quotient(typed, miktar, TLineRounding::FixedFour);
                Rows.SetText(Fiyat, ARow, PlainText(price));
                Rows.SetText(IlkFiyat, ARow,
                             carpan.IsZero() ? QStringLiteral("0")
                                             : CostText(TLineArithmetic::Quotient(
                                                   price, carpan, TLineRounding::FixedFour)));
            } else {
                Rows.SetText(Fiyat, ARow, CostText(TDecimal()));
                Rows.SetText(IlkFiyat, ARow, CostText(TDecimal()));
                Rows.SetText(Tutar, ARow, QStringLiteral("0"));
            }
        } else if (TDecimal() < fiyat) {
            // A weighed item: the quantity follows.
            Rows.SetText(Tutar, ARow, AmountText(typed));
            takeRate();
            // An amount of 50 at a price of 20 gives a quantity of 2.5. The cell text holds at
            // most three decimals.
            Rows.SetText(
                Miktar, ARow,
                QuantityText(TLineArithmetic::Quotient(typed, fiyat, TLineRounding::FixedFour)));
        } else {
            Rows.SetText(Miktar, ARow, CostText(TDecimal()));
            Rows.SetText(IlkFiyat, ARow, CostText(TDecimal()));
            Rows.SetText(Tutar, ARow, QStringLiteral("0"));
        }
        AValue = AmountText(typed);
        break;
    }
    case IskTutar:
        AValue = AmountText(typed);
        break;
    default:
        break;
    }
    // The row is worked out with the value it takes.
    Rows.SetText(ACol, ARow, AValue);
    CalculateRow(ARow, true);
    SendRowToPoleDisplay(ARow);
    // An invoice discount is shared out by the rows' gross amounts, so a change in one row shifts
    // the share of the others. With 10 spread over rows of 100 and 100 each bears 5; if the first
    // becomes 300, the second bears 2.5.
    if (!FatIsk1.IsZero() || !FatIskTL.IsZero())
        RecalculateAllRows();
    SelectCode(Rows.FirstEmptyCode());
    fView.OpenCodeEditor();
    return true;
}

// The units a row's stock can be sold in, read from the database on every call. A row without a
// stock gives an empty list and no query.
std::vector<TBirim> TSale::UnitChoices(int ARow) const {
    std::vector<TBirim> units;
    if (!Rows.IsFilled(ARow))
        return units;
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_BIRIM_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = Rows.Text(StokID, ARow).trimmed().toLongLong();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
    sp.Open();
    for (sp.First(); !sp.Eof(); sp.Next())
        units.emplace_back(sp.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                           sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(),
                           sp.FieldByName(QStringLiteral("BIRIM")).AsString(),
                           sp.FieldByName(QStringLiteral("BIRIMFIYAT")).AsDecimal());
    return units;
}

// A unit with a price of its own brings that price. With a zero price it is worked out from the
// base unit's: IlkFiyat 2.5 with a factor of 12 gives 30. IlkFiyat itself stays as it was, so
// units can be changed repeatedly without the price drifting.
void TSale::ChooseUnit(int ARow, const TBirim &AUnit) {
    Rows.SetText(Birim, ARow, AUnit.Birim());
    Rows.SetText(BirimID, ARow, QString::number(AUnit.ID()));
    Rows.SetText(BirimCarpan, ARow, PlainText(AUnit.BirimCarpan()));
    const TDecimal price =
        AUnit.BirimFiyat().IsZero()
            ? TLineArithmetic::Product(Rows.Number(IlkFiyat, ARow), AUnit.BirimCarpan(),
                                       TLineRounding::FixedFour)
            : AUnit.BirimFiyat();
    Rows.SetText(Fiyat, ARow, PlainText(price));
    IsModified = true;
    CalculateRow(ARow, true);
}

QStringList TSale::VatChoices() const {
    QStringList rates;
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_KDV_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.Open();
    for (sp.First(); !sp.Eof(); sp.Next())
        rates << QString::number(sp.FieldByName(QStringLiteral("KDV")).AsDecimal().ToInt64());
    return rates;
}

void TSale::ChooseVat(int ARow, const QString &AKDV) {
    Rows.SetText(KDV, ARow, AKDV.trimmed());
    IsModified = true;
    CalculateRow(ARow, true);
}

// Prices every filled row again for the new price type. Discounts and quantities stay, and the
// rows' calculation uses them with the new price.
void TSale::ChangePriceType(const QString &AFiyatTipID) {
    SetFiyatTipID(AFiyatTipID);
    {
        TSaleRowsUpdate update(Rows);
        TStoredProc sp(&fConn);
        sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
        for (int r = 1; r < Rows.RowCount(); ++r) {
            if (!Rows.IsFilled(r))
                continue;
            // One procedure object serves all the rows, so its parameters are set afresh and it is
            // closed again on each pass.
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@STOKID")) = Rows.Text(StokID, r).trimmed().toLongLong();
            sp.ParamByName(QStringLiteral("@FIYATTIPID")) = FiyatTipID.toLongLong();
            sp.Open();
            // A stock without a price of the type keeps the price it has.
            if (!sp.IsEmpty()) {
                const TDecimal fiyat = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
                Rows.SetText(IlkFiyat, r, CostText(fiyat));
                Rows.SetText(Fiyat, r,
                             PlainText(TLineArithmetic::Product(fiyat, Rows.Number(BirimCarpan, r),
                                                                TLineRounding::FixedFour)));
            }
            sp.Close();
            // Each row is calculated with false here and the totals are worked out once after the
            // loop, when all the rows have their new prices.
            CalculateRow(r, false);
        }
    }
    IsModified = true;
    CalculateTotals();
}

// Lets the cashier pick the features of a filled row again, then rebuilds its price and name from
// the stock's data. False means that nothing in the row was changed.
bool TSale::ChangeFeatures(int ARow) {
    if (!Rows.IsFilled(ARow))
        return false;
    const qint64 stokId = Rows.Text(StokID, ARow).trimmed().toLongLong();
    if (!HasFeatures(stokId))
        return false;
    std::shared_ptr<TStokOzellikList> features = fView.PickFeatures(stokId, Rows.Ozellik(ARow));
    // An empty list is treated like no list at all: the row loses its features and goes back to
    // the stock's own price and name.
    if (features && features->IsEmpty())
        features.reset();
    TStoredProc sp(&fConn);
    OpenRowData(sp, stokId);
    if (sp.IsEmpty())
        return false;
    // The price starts from the stock's record and not from the row, whose price may already
    // include the earlier features. A stock price of 10 with features worth 2 and a factor of 3
    // gives IlkFiyat 12 and Fiyat 36.
    TDecimal price = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    if (features)
        price += features->Fiyat();
    const QString stokAdi = sp.FieldByName(QStringLiteral("STOKADI")).AsString();
    TSaleRowsUpdate update(Rows);
    Rows.SetText(Fiyat, ARow,
                 PlainText(TLineArithmetic::Product(price, Rows.Number(BirimCarpan, ARow),
                                                    TLineRounding::FixedFour)));
    Rows.SetText(IlkFiyat, ARow, PlainText(price));
    Rows.SetOzellik(ARow, features);
    Rows.SetText(StokAdi, ARow,
                 features ? stokAdi + QStringLiteral("\r\n") + features->Aciklama() : stokAdi);
    IsModified = true;
    CalculateRow(ARow, true);
    return true;
}

// Discounts by hand are closed while promotions are automatic, the same setting that makes FillRow
// start a row with "İsk1" at 0.
void TSale::RowDiscountKey(bool APercent) {
    if (fSettings.IsPromosyonOtomatik) {
        ShowMessageForm(SaleTexts::ManuelPromosyon, mtWarning);
        return;
    }
    if (!Rows.IsFilled(iActiveRow)) {
        ShowMessageForm(SaleTexts::SatirSeciniz, mtWarning);
        return;
    }
    fView.ShowDiscountPanel(iActiveRow, APercent);
}

// Cuts as many characters off the end of the name as the note has: "Ekmek ince" with the note
// "ince" gives "Ekmek". This relies on ApplyNote having put the note last. A note longer than the
// name gives an empty caption.
QString TSale::NoteCaption(int ARow) const {
    const QString name = Rows.Text(StokAdi, ARow);
    return name.left(qMax(0, name.size() - Rows.Text(SaleCol::Aciklama, ARow).size())).trimmed();
}

// Replaces the whole name, so ACaption must come without the old note, as NoteCaption gives it;
// otherwise the notes would pile up.
void TSale::ApplyNote(int ARow, const QString &ACaption, const QString &ANote) {
    if (ARow <= 0 || ARow >= Rows.RowCount())
        return;
    Rows.SetText(StokAdi, ARow, ACaption + QLatin1Char(' ') + ANote);
    Rows.SetText(SaleCol::Aciklama, ARow, ANote);
    IsModified = true;
}

// Deletes the active row or, when that one is blank, the last row with a stock. ACheckRight asks
// for the right first, and AMenu opens the code editor at the end.
void TSale::DeleteRow(bool ACheckRight, bool AMenu) {
    if (ACheckRight &&
        !SaleRightOrPassword(fSettings.SatirSilYetki, QStringLiteral("HIZLISATISSATIRSILYETKI"))) {
        ShowMessageForm(SaleTexts::SatirSilmeYetkisi, mtWarning);
        return;
    }
    if (iActiveRow <= 0 || iActiveRow >= Rows.RowCount())
        return;
    int target = iActiveRow;
    // A row counts as blank only without stock, name and quantity, so a half-entered row is itself
    // the one deleted.
    if (!Rows.IsFilled(target) && Rows.IsEmpty(StokAdi, target) &&
        Rows.Number(Miktar, target).IsZero())
        target = Rows.LastWithStock();
    {
        TSaleRowsUpdate update(Rows);
        if (target > 0) {
            // The display is sent the row while its cells still exist; after RemoveRow the same
            // number would mean another row.
            SendRowToPoleDisplay(target, true);
            // A row with a detail ID exists in the saved document, so it is only marked and stays
            // in the list until posting. An unsaved row is simply removed.
            if (!Rows.IsEmpty(SaleCol::ID, target))
                Rows.SetText(IsDelete, target, QStringLiteral("1"));
            else
                Rows.RemoveRow(target);
            IsModified = true;
        }
        if (Rows.RowCount() <= 1)
            ClearRows();
        // The sale needs an empty row for the next item, and removing a row leaves the numbers
        // below it out of step with their places.
        EnsureEmptyLastRow();
        Renumber();
    }
    // The deleted row no longer shares the invoice discount, so the remaining rows' shares and the
    // totals must be worked out again.
    RecalculateAllRows();
    SelectCode(Rows.FirstWithoutStock());
    if (AMenu)
        fView.OpenCodeEditor();
}

void TSale::InsertRowBefore() {
    if (iActiveRow <= 0 || iActiveRow >= Rows.RowCount())
        return;
    Rows.InsertRows(iActiveRow, 1);
    Renumber();
}

// Removes a row only while it holds no stock, so a row that was filled in the meantime is kept.
void TSale::RemoveTemporaryRow(int ARow) {
    if (ARow <= 0 || ARow >= Rows.RowCount() || Rows.IsFilled(ARow))
        return;
    Rows.RemoveRow(ARow);
    Renumber();
    SelectCode(Rows.FirstEmptyCode());
}

// Opens the quick stock card only after three checks in turn: the company setting, the right to
// the stock form and the right to change prices. The setting is queried at the time of the call
// and not taken from fSettings.
void TSale::ShortcutPriceChange(qint64 AStokID) {
    if (TSaleSettings::CompanySettingNow(fConn, QStringLiteral("HIZLISATISKISAYOLFIYAT"))
            .trimmed() != QLatin1String("1")) {
        ShowMessageForm(SaleTexts::KisayolFiyatAyari, mtWarning);
        return;
    }
    // Without a current user the right counts as missing, and the user is not dereferenced.
    if (!CurrentUser || !CanBrowseForm(fConn, *CurrentUser, QStringLiteral("frmStokTanim"),
                                       [](const QString &AForm) {
                                           return ActionList().FormActionVisible(AForm);
                                       })) {
        ShowMessageForm(SaleTexts::StokGormeYetkisi, mtWarning);
        return;
    }
    if (!SaleRightOrPassword(fSettings.KisayolFiyatYetki,
                             QStringLiteral("HIZLISATISKISAYOLFIYAT"))) {
        ShowMessageForm(SaleTexts::FiyatDegisikligiYetkisi, mtWarning);
        return;
    }
    fView.OpenQuickStockCard(AStokID);
}
