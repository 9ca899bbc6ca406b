// The invoice's line entry: a stock entered by code, barcode, scale label,
// name or from the stock list fills its line; the cells typed afterwards are
// checked and the line worked out again.
#include "accounts/branches/DepoLists.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/outside/RegisterFiles.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineEntry.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>

namespace {
using F = TfrmFaturaKayit;

// Turns what is typed, scanned or chosen into invoice lines and keeps them calculated. Each way of
// entering a stock ends in FillLine, whose change handler fills the row named by iActiveRow, so
// that row must be set first. KodBirim carries the unit of a found code to that fill, and
// bMiktarBirlestirildi reports back that the quantity went to another line instead. Later edits
// pass through grdMainCellValidate, which adjusts the dependent cells before the row is
// calculated. Prices are typed in the document's currency but held in the local one.
const QString kHizliSatis = QStringLiteral("frmFaturaKayitHizliSatis");

using namespace InvoiceCells;

TDecimal FieldDecimal(TStoredProc &ASp, const QString &AName) {
    return ASp.FieldByName(AName).AsDecimal();
}

// Runs AWork when the watched control loses the focus.
class TExitWatch : public QObject {
public:
    // The work runs before the event is passed on, so the control has not yet handled its own loss
    // of focus.
    TExitWatch(QObject *AParent, std::function<void()> AWork)
        : QObject(AParent), fWork(std::move(AWork)) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override {
        // Another window or a pop-up taking the focus is no leaving.
        if (AEvent->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(AEvent)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                fWork();
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> fWork;
};

} // namespace

// The form is recognised by its object name, which must stay equal to kFormName of the quick sale
// form. Under another name the beep, the missing stock list and the automatic step to the next row
// are gone.
bool TfrmFaturaKayit::IsHizliSatis() const {
    return objectName() == kHizliSatis;
}

TDecimal TfrmFaturaKayit::LineNumber(int ACol, int ARow) const {
    return Num(grdMain->Cells(ACol, ARow));
}

// The signal is blocked and the handler called directly, so the fill runs exactly once, also when
// the field already holds the same ID and would send no change.
void TfrmFaturaKayit::FillLine(const QString &AStokID) {
    {
        const QSignalBlocker quiet(edtStokID);
        edtStokID->setText(AStokID);
    }
    edtStokIDChange();
}

// --- the code and the name typed

bool TfrmFaturaKayit::CodeValidate(int ARow, QString &AValue) {
    // The fill writes to iActiveRow and not to ARow, so the two must agree before anything is
    // looked up.
    iActiveRow = ARow;
    // A merge left over from an earlier entry would otherwise be taken for this one's.
    bMiktarBirlestirildi = false;
    TStoredProc find(&Connection());
    find.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FIND_ID;1"));
    find.Parameters.Refresh();
    find.ParamByName(QStringLiteral("@KOD")) = AValue.trimmed();
    // Customer and warehouse narrow the search only when they are chosen. Otherwise their
    // parameters stay as Refresh left them.
    if (!edtCariID->text().trimmed().isEmpty())
        find.ParamByName(QStringLiteral("@CARIID")) = edtCariID->text().trimmed().toLongLong();
    if (!edtDepoID->text().trimmed().isEmpty())
        find.ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().trimmed().toLongLong();
    find.Open();
    const qint64 stokId =
        find.IsEmpty() ? 0 : find.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    bool scale = false;
    if (stokId != 0) {
        const TDecimal miktar = FieldDecimal(find, QStringLiteral("MIKTAR"));
        // A quantity of -1 means that the code carries none. Any other value, such as 1.250 from a
        // scale label, goes into the cell before the fill, which then leaves it alone.
        if (!(miktar == TDecimal(-1))) {
            grdMain->SetCells(colMiktar, ARow, Text(miktar));
            scale = true;
        }
        // Must be set before FillLine, which takes the pending unit and clears it.
        KodBirim.emplace(find.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                         FieldDecimal(find, QStringLiteral("BIRIMCARPAN")),
                         find.FieldByName(QStringLiteral("BIRIM")).AsString(), TDecimal(0));
        // The cell ends up with the stock's own code, whatever barcode or label was entered.
        AValue = find.FieldByName(QStringLiteral("STOKKODU")).AsString();
        FillLine(QString::number(stokId));
    } else if (IsHizliSatis()) {
        // At the till an unknown code opens no list. The cell is emptied for the next scan, while
        // the other forms offer the stock list searched by barcode.
        AlertBeep();
        AValue.clear();
        return false;
    } else if (!ChooseStock(ARow, QStringLiteral("BARKOD"), QStringLiteral("STOKKODU"), false,
                            AValue))
        return false;
    // With the box ticked, an entry that got its own line moves on to the next row. Without it
    // only a scale label or the quick sale does, so after a typed code the cursor stays for the
    // quantity.
    if (chkMiktar->isChecked()) {
        if (bMiktarBirlestirildi) {
            // The quantity went to the stock's line: the cell waits for the next code.
            bMiktarBirlestirildi = false;
            AValue.clear();
            return false;
        }
        MoveToNextRow(ARow);
    } else if (scale || IsHizliSatis())
        MoveToNextRow(ARow);
    return true;
}

// A row is added only when the current one is the last. The grid's row and iActiveRow move
// together, since the next fill goes by iActiveRow.
void TfrmFaturaKayit::MoveToNextRow(int ARow) {
    if (ARow + 1 >= grdMain->RowCount())
        grdMain->AddRow();
    iActiveRow = ARow + 1;
    grdMain->SetRow(iActiveRow);
}

// The name search hands over the stock the line already has, which the code search does not.
bool TfrmFaturaKayit::NameValidate(int ARow, QString &AValue) {
    iActiveRow = ARow;
    return ChooseStock(ARow, QStringLiteral("STOKADI"), QStringLiteral("STOKADI"), true, AValue);
}

// AValue goes in as the search text and comes back as the chosen stock's ATextField. The fill runs
// inside the search through the callback and writes to iActiveRow, so callers keep that equal to
// ARow.
bool TfrmFaturaKayit::ChooseStock(int ARow, const QString &ASearchField, const QString &ATextField,
                                  bool AKeepOwnStock, QString &AValue) {
    return SearchStock(this, Connection(), {0, edtDepoID->text().trimmed().toInt(), false},
                       ASearchField, ATextField, AValue,
                       AKeepOwnStock ? grdMain->Cells(colStokID, ARow) : QString(),
                       [this](const QString &AStokID) { FillLine(AStokID); });
}

// --- the line fill

void TfrmFaturaKayit::edtStokIDChange() {
    const QString stokId = edtStokID->text().trimmed();
    if (stokId.isEmpty())
        return;
    // The row is fixed here, so the whole fill stays on one line even if adding a row or moving
    // the cursor changes iActiveRow.
    const int row = iActiveRow;
    // Blocked as well, so that emptying the field does not call this handler again.
    auto emptyStokID = [this] {
        const QSignalBlocker quiet(edtStokID);
        edtStokID->clear();
    };
    // The pending unit belongs to this entry whatever becomes of it.
    const std::optional<TBirim> kodBirim = KodBirim;
    KodBirim.reset();

    // Merging is tried only for a line without a stock. A line whose stock is being replaced keeps
    // its place and is filled anew.
    if (chkMiktar->isChecked() && grdMain->Cells(colStokID, row).trimmed().isEmpty()) {
        for (int r = 1; r < grdMain->RowCount(); ++r) {
            if (r == row || grdMain->IsRowHidden(r) ||
                grdMain->Cells(colStokID, r).trimmed() != stokId)
                continue;
            // A quantity typed before the code or read from a label is added, and an empty one
            // counts as 1: a line holding 3 becomes 4 after a plain scan and 5 after "2*" and the
            // code.
            TDecimal q = LineNumber(colMiktar, row);
            if (q == TDecimal(0))
                q = TDecimal(1);
            // Emptied so that the next code entered here does not inherit the quantity.
            grdMain->SetCells(colMiktar, row, QString());
            grdMain->SetCells(colMiktar, r, Text(LineNumber(colMiktar, r) + q));
            CalculateRow(r, true);
            emptyStokID();
            // CodeValidate and StokListesi read this to stay on the row, which is still free. The
            // merge ends here, so LineFilled is not called for it.
            bMiktarBirlestirildi = true;
            return;
        }
    }

    TStoredProc stok(&Connection());
    stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
    stok.Parameters.Refresh();
    stok.ParamByName(QStringLiteral("@ID")) = stokId.toLongLong();
    if (!edtFiyatTipID->text().trimmed().isEmpty())
        stok.ParamByName(QStringLiteral("@FIYATTIPID")) =
            edtFiyatTipID->text().trimmed().toLongLong();
    stok.Open();
    if (stok.IsEmpty()) {
        emptyStokID();
        ShowMessageForm(QStringLiteral("Seçilen Stok Sistemde Kayıtlı Değil.!"), mtWarning);
        return;
    }
    auto field = [&stok](const char *AName) { return stok.FieldByName(QLatin1String(AName)); };

    grdMain->SetCells(colStokKodu, row, field("STOKKODU").AsString());
    grdMain->SetCells(colStokAdi, row, field("STOKADI").AsString());
    // A quantity from the star key or a scale label is already in the cell and must survive the
    // fill.
    if (grdMain->Cells(colMiktar, row).trimmed().isEmpty())
        grdMain->SetCells(colMiktar, row, QStringLiteral("1"));
    // The unit of the entered code goes before the stock's own. A code for a box of 12 brings the
    // factor 12, while the stock's own unit has the factor 1.
    if (kodBirim) {
        grdMain->SetCells(colBirim, row, kodBirim->Birim());
        grdMain->SetCells(colBirimID, row, QString::number(kodBirim->ID()));
        grdMain->SetCells(colBirimCarpan, row, Text(kodBirim->BirimCarpan()));
    } else {
        grdMain->SetCells(colBirim, row, field("BIRIM").AsString());
        grdMain->SetCells(colBirimID, row, field("BIRIMID").AsString());
        grdMain->SetCells(colBirimCarpan, row, QStringLiteral("1"));
    }
    const TDecimal kur = edtDovizKuru->Decimal();
    grdMain->SetCells(colDovizKuru, row, Text(kur));
    // The first line takes the document's warehouse and later ones copy the line above, so a
    // warehouse changed on one line carries on below. One already on the line is kept.
    if (grdMain->Cells(colDepoID, row).trimmed().isEmpty()) {
        const bool first = row <= 1;
        grdMain->SetCells(colDepoID, row,
                          first ? edtDepoID->text() : grdMain->Cells(colDepoID, row - 1));
        grdMain->SetCells(colDepoAdi, row,
                          first ? edtDepoAdi->text() : grdMain->Cells(colDepoAdi, row - 1));
    }

    // The price of the price type, in the stock's currency, into the
    // document's; the grid holds it in the local currency.
    const TDecimal p = BelgeFiyati(field("FIYAT").AsDecimal(), field("TOPTANKDV").AsDecimal(),
                                   field("DOVIZID").AsString());
    // The cell holds the price of the line's unit: a price of 2 at a rate of 30 with a factor of
    // 12 gives 720. With the tag at 3 the price already in the cell is kept.
    if (edtTalepID->property("Tag").toInt() != 3)
        grdMain->SetCells(colFiyat, row, Text(kur * p * LineNumber(colBirimCarpan, row)));

    // Only the second sale type uses the retail VAT rate. The others use the wholesale rate.
    grdMain->SetCells(colKDV, row,
                      Text(cbxSatisTipi->currentIndex() == 1 ? field("PERAKENDEKDV").AsDecimal()
                                                             : field("TOPTANKDV").AsDecimal()));
    // The stock's own discount applies to purchase and sales invoices only. Other movement types
    // start at 0.
    TDecimal isk1(0);
    if (fHareketTipID == HareketTip::AlisFaturasi)
        isk1 = Num(field("ALISISKONTO").AsString());
    else if (fHareketTipID == HareketTip::SatisFaturasi)
        isk1 = Num(field("SATISISKONTO").AsString());
    grdMain->SetCells(colIsk1, row, Text(isk1));
    // Relies on the columns from colIsk2 to colMalFazIsk being numbered in sequence. A column
    // added between them would be set to 0 here too.
    for (int c = colIsk2; c <= colMalFazIsk; ++c)
        grdMain->SetCells(c, row, QStringLiteral("0"));
    grdMain->SetCells(colIskTutar, row, Amount(TDecimal(0)));
    for (int c :
         {colHariciIskYuzde, colHariciIskTutar, colUrunIskTutar, colMasrafTutari, colAltIskTutar})
        grdMain->SetCells(c, row, QStringLiteral("0"));
    // The other routines here take a line as filled by this cell, so it has to be set before the
    // calculation and the purchase price check.
    grdMain->SetCells(colStokID, row, field("ID").AsString());
    grdMain->SetCells(colDovizID, row, edtDovizID->text());
    // The price before the unit factor, 60 in the example of 30 times 2, so that it stays
    // comparable when the unit changes.
    grdMain->SetCells(colIlkFiyat, row, Text(kur * p));
    grdMain->SetCells(colVade, row, QStringLiteral("0"));
    grdMain->SetCells(colPlasiyerID, row, edtPlasiyerID->text());
    grdMain->SetCells(colSatinalmaFiyati, row, Cost(TDecimal(0)));

    CalculateRow(row, true);
    SendGostergeLine(row);

    grdMain->AddRow();
    grdMain->Renumber();
    // Back to the filled line after the new row. Moving on is left to the callers, which know
    // whether the quantity is still to be typed.
    grdMain->SetRow(row);

    bSatinalmaKontrol = false;
    // A tag other than 0 skips the purchase price check for one fill only and is reset here. The
    // check itself needs a customer, a warehouse and a stock.
    if (edtStokID->property("Tag").toInt() == 0) {
        if (!edtCariID->text().trimmed().isEmpty() && !edtDepoID->text().trimmed().isEmpty() &&
            !grdMain->Cells(colStokID, row).trimmed().isEmpty())
            SatinalmaFiyatKontrol(row, true, false);
    } else
        edtStokID->setProperty("Tag", 0);

    emptyStokID();
    // The tag is 1 only during this call, so the action's handler can tell a fill from a click in
    // the menu.
    mnuUrunSeriNumaralari->setProperty("Tag", 1);
    mnuUrunSeriNumaralari->trigger();
    mnuUrunSeriNumaralari->setProperty("Tag", 0);
    // Called last, so that an override finds the line complete and calculated.
    LineFilled(row);
}

// Builds two lines for the display, the name padded to its full width above the quantity, unit and
// amount.
void TfrmFaturaKayit::SendGostergeLine(int ARow) {
    const int width = GostergeUzunlugu;
    const QString name = grdMain->Cells(colStokAdi, ARow).left(width);
    const QString line1 = name + QString(width - name.size(), QLatin1Char(' '));
    const QString miktar = grdMain->Cells(colMiktar, ARow).left(7);
    const QString birim = grdMain->Cells(colBirim, ARow).left(4);
    // The amount as the cell shows it, not with every digit.
    const QString tutar = CellText(TextToDecimalDef(grdMain->Cells(colAraToplam, ARow), TDecimal()),
                                   TCellFormat::Amount)
                              .left(8);
    // Quantity, a space and the unit take 7 + 1 + 4 = 12 places, and the amount is set to the
    // right in the rest, 8 places on a width of 20. qMax keeps the padding from going negative on
    // a narrower display.
    const QString line2 = miktar.leftJustified(7, QLatin1Char(' ')) + QLatin1Char(' ') +
                          birim.leftJustified(4, QLatin1Char(' ')) +
                          tutar.rightJustified(qMax(0, width - 12), QLatin1Char(' '));
    SendGostergeMessage(line1, line2);
}

// --- the cells typed

bool TfrmFaturaKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    if (grdMain->ColumnEditor(ACol) == TGridEditor::Number && !AValue.trimmed().isEmpty() &&
        !TextToDecimal(AValue)) {
        // The form's own validation stands in the grid's place, so it refuses
        // a text that is no number before any of it is read.
        ShowMessageForm(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(AValue.trimmed()),
            mtWarning);
        return false;
    }
    // An empty code is accepted without a lookup. A found one returns from here because its fill
    // has already calculated the line, while a name goes on to the common end below.
    if (ACol == colStokKodu)
        return AValue.trimmed().isEmpty() || CodeValidate(ARow, AValue);
    if (ACol == colKunyeNo)
        return KunyeNoValidate(ARow, AValue);
    if (ACol == colStokAdi && !AValue.trimmed().isEmpty() && !NameValidate(ARow, AValue))
        return false;
    // A typed price or amount is multiplied by this rate, and takeRate records on the line the
    // currency and rate it was converted with.
    const TDecimal kur = edtDovizKuru->Decimal();
    auto takeRate = [&] {
        grdMain->SetCells(colDovizID, ARow, edtDovizID->text());
        grdMain->SetCells(colDovizKuru, ARow, Text(kur));
    };
    switch (ACol) {
    case colFiyat: {
        // Typed in the document's currency; the grid holds the lira.
        const TDecimal fiyat = kur * Num(AValue);
        AValue = Text(fiyat);
        takeRate();
        // At a rate of 30 a typed 10 is held as 300, and with a factor of 12 the price before the
        // factor is 25. A factor of 0 gives 0 in place of a division by zero.
        const TDecimal carpan = LineNumber(colBirimCarpan, ARow);
        grdMain->SetCells(colIlkFiyat, ARow,
                          carpan.IsZero() ? QStringLiteral("0")
                                          : Text(TLineArithmetic::Quotient(fiyat, carpan)));
        break;
    }
    case colIskTutar:
        AValue = Amount(Num(AValue));
        break;
    // A typed amount is worked backwards into the price or the quantity. Without a positive
    // quantity neither can be derived, so the prices and the amount become 0.
    case colAraToplam: {
        const TDecimal miktar = LineNumber(colMiktar, ARow);
        if (miktar > TDecimal(0)) {
            // The stock is read again because the line does not hold this mark. Only P, in either
            // case, selects the quantity, so a line without a stock has its price derived.
            QString tartili = QStringLiteral("H");
            if (!grdMain->Cells(colStokID, ARow).trimmed().isEmpty()) {
                TStoredProc stok(&Connection());
                stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
                stok.Parameters.Refresh();
                stok.ParamByName(QStringLiteral("@ID")) =
                    grdMain->Cells(colStokID, ARow).trimmed().toLongLong();
                stok.Open();
                if (!stok.IsEmpty())
                    tartili = stok.FieldByName(QStringLiteral("TARTILI")).AsString().trimmed();
            }
            const TDecimal tutar = kur * Num(AValue);
            AValue = Amount(tutar);
            takeRate();
            if (tartili.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
                // Sold by amount: the amount tells the quantity.
                const TDecimal fiyat = LineNumber(colFiyat, ARow);
                // An amount of 50 at a price of 40 gives a quantity of 1.250, rounded to three
                // decimals. A price of 0 gives the quantity 0.
                grdMain->SetCells(colMiktar, ARow,
                                  fiyat.IsZero()
                                      ? QStringLiteral("0")
                                      : Text(TDecimal::Divide(tutar, fiyat, 3, TRounding::HalfEven)
                                                 .value_or(TDecimal(0))));
            } else {
                // An amount of 50 for a quantity of 4 gives the price 12.5, and with a factor of 2
                // the price before the factor is 6.25.
                const TDecimal fiyat = TLineArithmetic::Quotient(tutar, miktar);
                grdMain->SetCells(colFiyat, ARow, Text(fiyat));
                const TDecimal carpan = LineNumber(colBirimCarpan, ARow);
                grdMain->SetCells(colIlkFiyat, ARow,
                                  carpan.IsZero() ? QStringLiteral("0")
                                                  : Cost(TLineArithmetic::Quotient(fiyat, carpan)));
            }
        } else {
            grdMain->SetCells(colFiyat, ARow, Cost(TDecimal(0)));
            grdMain->SetCells(colIlkFiyat, ARow, Cost(TDecimal(0)));
            AValue = QStringLiteral("0");
        }
        // Gives the 0 of the branch without a quantity the amount format as well.
        AValue = Amount(Num(AValue));
        break;
    }
    case colAgirlik:
    case colKesafetOrani: {
        // The grid still holds the old value of the cell being typed, so that one is read from
        // AValue and the other from the line.
        const TDecimal agirlik = ACol == colAgirlik ? Num(AValue) : LineNumber(colAgirlik, ARow);
        const TDecimal kesafet =
            ACol == colKesafetOrani ? Num(AValue) : LineNumber(colKesafetOrani, ARow);
        // The quantity is a whole number with halves going to the even side: 10 by 4 gives 2, and
        // 14 by 4 gives 4. While either value is 0 the quantity is left as it is.
        if (!agirlik.IsZero() && !kesafet.IsZero())
            grdMain->SetCells(colMiktar, ARow,
                              Text(TDecimal::Divide(agirlik, kesafet, 0, TRounding::HalfEven)
                                       .value_or(TDecimal(0))));
        break;
    }
    default:
        break;
    }
    // The line is worked out on the value as it stands now.
    grdMain->SetCells(ACol, ARow, AValue);
    CalculateRow(ARow, true);
    SendGostergeLine(ARow);
    // Without an invoice discount the other lines do not depend on this one, so calculating it
    // alone is enough.
    if (!(edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
          edtFatIskTL->Decimal())
             .IsZero())
        ReCalculateAllRow(); // the invoice discounts are shared by every line
    return true;
}

bool TfrmFaturaKayit::grdMainCellChanging(int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
    if (!TfrmGridTanim::grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow))
        return false;
    // The header is row 0 and never becomes the active line, so the last real line stays active.
    if (ANewRow > 0)
        iActiveRow = ANewRow;
    return true;
}

// --- the unit and VAT combos

void TfrmFaturaKayit::grdMainSelectCell(int ACol, int ARow) {
    if (ARow > 0)
        iActiveRow = ARow;
    BirimKDVListeleri(*grdMain, ACol, ARow, false);
}

void TfrmFaturaKayit::grdMainComboObjectChange(int ACol, int ARow, int AIndex) {
    // A refused unit choice leaves the line uncalculated. Of the other columns only a change of
    // VAT has an effect here.
    if (ACol == colBirim) {
        if (!BirimSecimi(*grdMain, ARow, AIndex))
            return;
    } else if (ACol != colKDV)
        return;
    CalculateRow(ARow, true);
}

// --- the keys

bool TfrmFaturaKayit::grdMainKeyPress(QChar AKey) {
    auto *editor = qobject_cast<QLineEdit *>(grdMain->Editor());
    if (AKey != QLatin1Char('*') || grdMain->Col() != colStokKodu || !editor)
        return false;
    // A quantity typed before the code; a text that is no number stays as
    // it is, and the star is not entered either way.
    if (const std::optional<TDecimal> miktar = TextToDecimal(editor->text())) {
        // Typing "3*" and then a code puts 3 into the quantity and leaves the editor empty for the
        // code. The fill then finds the cell in use and does not write 1.
        grdMain->SetCells(colMiktar, grdMain->Row(), Text(*miktar));
        editor->clear();
    }
    return true;
}

bool TfrmFaturaKayit::grdMainKeyDown(QKeyEvent *AKey) {
    if (AKey->key() != Qt::Key_F10) {
        // Keys without a character, such as the arrows, have an empty text and are left to the
        // grid. Only a single character is tried as the star.
        const QString text = AKey->text();
        return text.size() == 1 && grdMainKeyPress(text.at(0));
    }
    const int col = grdMain->Col();
    if (col == colKunyeNo)
        KunyeListesi();
    else if (col == colDepoAdi)
        SatirDepoSecimi();
    else
        StokListesi(AKey->modifiers().testFlag(Qt::ControlModifier));
    return true;
}

// --- the stock list

void TfrmFaturaKayit::StokListesi(bool ACari) {
    if (ACari && edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Cari Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    // A customer ID of 0 stands for a list not tied to a customer, which is the case without Ctrl.
    const QStringList chosen = ChooseStocks(this, Connection(),
                                            {ACari ? edtCariID->text().trimmed().toInt() : 0,
                                             edtDepoID->text().trimmed().toInt(), false});
    if (chosen.isEmpty())
        return;
    const qsizetype count = chosen.size();
    FillStocks(
        *grdMain, *pBar, chosen,
        [&](const QString &AStokID) {
            // Cleared for each stock, or one merged stock would make the following ones look
            // merged too.
            bMiktarBirlestirildi = false;
            FillLine(AStokID);
            // Tells whether to step to the next row. When merging, only a stock that took its own
            // line does so. Otherwise a single choice stays on its line for the quantity, except
            // at the till.
            return chkMiktar->isChecked() ? !bMiktarBirlestirildi : count > 1 || IsHizliSatis();
        },
        [this] { MoveToNextRow(iActiveRow); });
}

// --- the line's warehouse

void TfrmFaturaKayit::SatirDepoSecimi(TDocumentGrid *AGrid, int ARow) {
    // Without a grid the active line of the main grid is meant. Another grid passed in must use
    // the same numbers for the warehouse columns.
    TDocumentGrid &grid = AGrid ? *AGrid : *grdMain;
    const int row = AGrid ? ARow : iActiveRow;
    if (!edtTalepID->text().trimmed().isEmpty()) {
        ShowMessageForm(
            QStringLiteral("Talepten Gelen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"),
            mtWarning);
        return;
    }
    if (!GetDonusumList(fDonusumRec).isEmpty()) {
        ShowMessageForm(
            QStringLiteral("Dönüştürülen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"),
            mtWarning);
        return;
    }
    TfrmlstDepo list(this, &Connection());
    if (const auto chosen = ChooseFromList(list, QStringLiteral("DEPOADI"))) {
        grid.SetCells(colDepoID, row, chosen->ID);
        grid.SetCells(colDepoAdi, row, chosen->Text);
        IsModified = true;
    }
}

// --- apply to the lower rows

void TfrmFaturaKayit::ApplyToLowerRows(int ACol, int ARow) {
    static const QList<int> kColumns{colMiktar,         colFiyat,         colIsk1, colIsk2,
                                     colIsk3,           colIsk4,          colIsk5, colIsk6,
                                     colHariciIskYuzde, colHariciIskTutar};
    if (!kColumns.contains(ACol) || ARow < 1)
        return;
    // The text is taken from the grid, so a price is already in the local currency and no rate is
    // applied again.
    const QString value = grdMain->Cells(ACol, ARow);
    CalculateRow(ARow, true);
    grdMain->BeginUpdate();
    // Ends the update on every way out, so an exception in a calculation does not leave the grid
    // frozen.
    struct TEnd {
        TDocumentGrid &Grid;
        ~TEnd() { Grid.EndUpdate(); }
    } end{*grdMain};
    for (int r = ARow + 1; r < grdMain->RowCount(); ++r) {
        if (grdMain->IsRowHidden(r) || grdMain->Cells(colStokID, r).trimmed().isEmpty())
            continue;
        grdMain->SetCells(ACol, r, value);
        if (ACol == colFiyat) {
            const TDecimal fiyat = Num(value);
            // Each row uses its own factor: a price of 120 gives 10 on a row with the factor 12
            // and 120 on one with the factor 1. A factor of 0 keeps the price itself.
            const TDecimal carpan = LineNumber(colBirimCarpan, r);
            grdMain->SetCells(
                colIlkFiyat, r,
                Text(carpan.IsZero() ? fiyat : TLineArithmetic::Quotient(fiyat, carpan)));
        }
        CalculateRow(r, true);
    }
    IsModified = true;
}

void TfrmFaturaKayit::mnuAltSatirlaraUygulaClick() {
    ApplyToLowerRows(grdMain->Col(), iActiveRow);
}

void TfrmFaturaKayit::mnuSatirSilClick() {
    // The order matters: the line goes first, the expense amount is then summed without it, and
    // the rows are calculated last on that new amount.
    SatirSilClick();
    // The deleted line's own expenses leave the invoice's expense amount.
    MasrafTutariHesapla();
    ReCalculateAllRow();
}

// --- the line note

void TfrmFaturaKayit::mnuAciklamaClick() {
    if (iActiveRow < 1)
        return;
    edtStokAciklama->setPlainText(grdMain->Cells(colAciklama, iActiveRow));
    pnlStokAciklama->adjustSize();
    // Centred only after adjustSize, since the position depends on the final size.
    pnlStokAciklama->move((width() - pnlStokAciklama->width()) / 2,
                          (height() - pnlStokAciklama->height()) / 2);
    pnlStokAciklama->show();
    pnlStokAciklama->raise();
    edtStokAciklama->setFocus();
}

void TfrmFaturaKayit::btnStokAciklamaOkClick() {
    grdMain->SetCells(colAciklama, iActiveRow, edtStokAciklama->toPlainText());
    IsModified = true;
    pnlStokAciklama->hide();
    grdMain->setFocus();
}

void TfrmFaturaKayit::btnStokAciklamaCloseClick() {
    pnlStokAciklama->hide();
}

// Leaving the invoice's note leads to the first visible line without a stock code, ready for the
// next entry. If there is none, the focus returns to the grid where it stood.
void TfrmFaturaKayit::mMoAciklamaExit() {
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (!grdMain->IsRowHidden(r) && grdMain->Cells(colStokKodu, r).trimmed().isEmpty()) {
            grdMain->SelectCell(colStokKodu, r);
            iActiveRow = r;
            break;
        }
    grdMain->setFocus();
}

void TfrmFaturaKayit::BuildLineEntry() {
    auto *layout = new QVBoxLayout(pnlStokAciklama);
    edtStokAciklama = new QPlainTextEdit(pnlStokAciklama);
    edtStokAciklama->setObjectName(QStringLiteral("edtStokAciklama"));
    layout->addWidget(edtStokAciklama);
    auto *buttons = new QHBoxLayout;
    btnStokAciklamaOk = new QPushButton(QStringLiteral("Tamam"), pnlStokAciklama);
    btnStokAciklamaOk->setObjectName(QStringLiteral("btnStokAciklamaOk"));
    btnStokAciklamaClose = new QPushButton(QStringLiteral("Kapat"), pnlStokAciklama);
    btnStokAciklamaClose->setObjectName(QStringLiteral("btnStokAciklamaClose"));
    buttons->addStretch();
    buttons->addWidget(btnStokAciklamaOk);
    buttons->addWidget(btnStokAciklamaClose);
    layout->addLayout(buttons);
    pnlStokAciklama->resize(360, 200);
    connect(btnStokAciklamaOk, &QPushButton::clicked, this, [this] { btnStokAciklamaOkClick(); });
    connect(btnStokAciklamaClose, &QPushButton::clicked, this,
            [this] { btnStokAciklamaCloseClick(); });
    // Parented to the form, because the work it runs uses the form's members.
    mMoAciklama->installEventFilter(new TExitWatch(this, [this] { mMoAciklamaExit(); }));
    // The expiry dates' grid has a menu of its own.
    auto dateItem = [this](const QString &ACaption, const char *AName, QKeyCombination AKey,
                           void (TfrmFaturaKayit::*AHandler)()) {
        auto *action = new QAction(ACaption, grdSonKul);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(QKeySequence(AKey));
        // Keeps the shortcuts to this grid and its children, so the same keys stay free for the
        // rest of the form.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdSonKul->addAction(action);
        connect(action, &QAction::triggered, this, [this, AHandler] { (this->*AHandler)(); });
        return action;
    };
    // With this policy the grid's own actions form its context menu, so addAction in dateItem is
    // what makes an entry appear there.
    grdSonKul->setContextMenuPolicy(Qt::ActionsContextMenu);
    mnuSonKulTarihTemizle =
        dateItem(QStringLiteral("Satırdaki Tarihi Temizle"), "mnuSonKulTarihTemizle",
                 Qt::CTRL | Qt::Key_D, &TfrmFaturaKayit::mnuSonKulTarihTemizleClick);
    mnuSonKulTarihAltSatirlaraUygula =
        dateItem(QStringLiteral("Tarihi Alt Satırlara Uygula"), "mnuSonKulTarihAltSatirlaraUygula",
                 Qt::CTRL | Qt::Key_K, &TfrmFaturaKayit::mnuSonKulTarihAltSatirlaraUygulaClick);
    // The base's "Satır Sil" removes the line; the totals follow it.
    connect(mnuSatirSil, &QAction::triggered, this,
            [this] { Guarded([this] { ReCalculateAllRow(); }); });
}

// --- the expiry dates' grid (its columns: number, stock code, name, date)

void TfrmFaturaKayit::mnuSonKulTarihTemizleClick() {
    if (const int row = grdSonKul->Row(); row > 0)
        grdSonKul->SetCells(3, row, QString());
}

void TfrmFaturaKayit::mnuSonKulTarihAltSatirlaraUygulaClick() {
    const int row = grdSonKul->Row();
    if (row < 1)
        return;
    // An empty date is copied too and so clears the dates below. Rows without a stock code are
    // passed over.
    const QString date = grdSonKul->Cells(3, row);
    for (int r = row + 1; r < grdSonKul->RowCount(); ++r)
        if (!grdSonKul->Cells(1, r).trimmed().isEmpty())
            grdSonKul->SetCells(3, r, date);
}
