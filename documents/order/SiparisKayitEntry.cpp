// Line entry of the order form: the code and name cells, the line fill, the
// merge of a stock entered twice, the quantity, price and amount cells with
// the order's rate, the unit drop-down, "*" before a code, several stocks
// from the list (F10), and the grid menu's line tools (the line's currency,
// the line import).
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineEntry.h"
#include "documents/common/LineRows.h"
#include "documents/import/ImportedLines.h"
#include "documents/order/SiparisKayit.h"
#include "documents/order/SiparisKind.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>

namespace {
// Unreadable or blank text counts as zero, so a caller that must tell a wrong entry from a real 0
// has to test the text itself first, as grdMainCellValidate does with TextToDecimal.
TDecimal Num(const QString &AText) {
    return TextToDecimalDef(AText, TDecimal(0));
}

QString Text(const TDecimal &AValue) {
    return FloatToStr(AValue);
}

} // namespace

void TfrmSiparisKayit::ConnectEntry() {
    // edtStokID works as the trigger of the line fill: whoever finds a stock writes its ID here,
    // and the row at iActiveRow is filled before setText returns. An empty text is skipped, so
    // clearing the field never starts a fill.
    connect(edtStokID, &QLineEdit::textChanged, this, [this] {
        if (!edtStokID->text().trimmed().isEmpty())
            Guarded([this] { edtStokIDChange(); });
    });
    grdMain->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        bool accepted = true;
        Guarded([&] { accepted = grdMainCellValidate(ACol, ARow, AValue); });
        return accepted;
    };
    // The target row becomes the active one as the move begins, because edtStokIDChange takes its
    // row from iActiveRow and not from the grid's cursor.
    grdMain->OnCellChanging = [this](int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
        iActiveRow = ANewRow;
        return grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
    };
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        bool used = false;
        Guarded([&] { used = grdMainKeyDown(AKey); });
        return used;
    };
    connect(grdMain, &TDocumentGrid::CellSelected, this,
            [this](int ACol, int ARow) { Guarded([=, this] { grdMainSelectCell(ACol, ARow); }); });
    connect(grdMain, &TDocumentGrid::ComboObjectChanged, this,
            [this](int ACol, int ARow, int AIndex, const QVariant &) {
                Guarded([=, this] { grdMainComboObjectChange(ACol, ARow, AIndex); });
            });
    // Builds one menu entry. The handler is a member pointer called inside Guarded, and an empty
    // key sequence leaves the entry without a shortcut.
    const auto item = [this](const char *AName, const QString &ACaption, const QKeySequence &AKey,
                             void (TfrmSiparisKayit::*AHandler)()) {
        QAction *action = popGrid->addAction(ACaption);
        action->setObjectName(QLatin1String(AName));
        if (!AKey.isEmpty())
            action->setShortcut(AKey);
        connect(action, &QAction::triggered, this,
                [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); });
        return action;
    };
    popGrid->addSeparator();
    AltSatrlaraUygula1 =
        item("AltSatrlaraUygula1", QStringLiteral("Alt Satırlara Uygula"),
             QKeySequence(Qt::CTRL | Qt::Key_K), &TfrmSiparisKayit::AltSatrlaraUygula1Click);
    SatrSil1 = item("SatrSil1", QStringLiteral("Satır Sil"), {}, &TfrmSiparisKayit::SatrSil1Click);
    CariyeAitStokListesi1 =
        item("CariyeAitStokListesi1", QStringLiteral("Cariye Ait Stok Listesi"),
             QKeySequence(Qt::CTRL | Qt::Key_F10), &TfrmSiparisKayit::CariyeAitStokListesi1Click);
    StokDvizTipi1 = item("StokDvizTipi1", QStringLiteral("Döviz Tipi"),
                         QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmSiparisKayit::StokDvizTipi1Click);
    rnmport1 =
        item("rnmport1", QStringLiteral("Ürün İmport"), {}, &TfrmSiparisKayit::rnmport1Click);
}

// Reads a cell as a number. A blank cell gives 0, which the callers rely on when a row is only
// partly filled.
TDecimal TfrmSiparisKayit::LineNumber(int ACol, int ARow) const {
    return Num(grdMain->Cells(ACol, ARow));
}

// Keeps a row below the given one before going there. With ARow 4 and RowCount 5 the grid grows to
// 6, so that row 5 exists. iActiveRow moves along, so the next stock chosen lands in the new row.
void TfrmSiparisKayit::MoveToNextRow(int ARow) {
    if (ARow + 1 >= grdMain->RowCount())
        grdMain->SetRowCount(ARow + 2);
    iActiveRow = ARow + 1;
    grdMain->SetCol(colStokKodu);
    grdMain->SetRow(ARow + 1);
}

// Turns "5*" typed in the code cell into quantity 5 and leaves the editor empty for the code that
// follows. The fill in edtStokIDChange writes "1" only over a blank quantity, so the 5 survives
// it. Returning true tells the caller that the key was used up.
bool TfrmSiparisKayit::grdMainKeyPress(int ARow, QChar AKey) {
    if (AKey != QLatin1Char('*') || grdMain->Col() != colStokKodu)
        return false;
    auto *editor = qobject_cast<QLineEdit *>(grdMain->Editor());
    if (!editor)
        return false;
    // The number typed so far into the code cell is the quantity (0 when it
    // is none); the star itself is not entered.
    grdMain->SetCells(colMiktar, ARow, Text(Num(editor->text().trimmed())));
    editor->clear();
    return true;
}

// Resolves a typed code in two steps: the stored procedure first, then the search list if it finds
// nothing. Either way the stock reaches the row through edtStokID, whose change runs
// edtStokIDChange at once. The row and the merge flag must therefore be set before the lookup, and
// the flag can be read right after it.
bool TfrmSiparisKayit::CodeValidate(int ARow, QString &AValue) {
    iActiveRow = ARow;
    IsSiparisSatirBirlesti = false;
    TStoredProc find(&Connection());
    find.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FIND_ID;1"));
    find.Parameters.Refresh();
    find.ParamByName(QStringLiteral("@KOD")) = AValue.trimmed();
    if (!edtCariID->text().trimmed().isEmpty())
        find.ParamByName(QStringLiteral("@CARIID")) = edtCariID->text().trimmed().toLongLong();
    if (!edtDepoID->text().trimmed().isEmpty())
        find.ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().trimmed().toLongLong();
    find.ParamByName(QStringLiteral("@ISSIPARIS")) = true;
    find.Open();
    // An empty result and a STOKID of 0 are treated alike: both lead to the search list.
    const qint64 stokId =
        find.IsEmpty() ? 0 : find.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    bool weighed = false;
    if (stokId != 0) {
        const TDecimal miktar = find.FieldByName(QStringLiteral("MIKTAR")).AsDecimal();
        // A MIKTAR of -1 means that the code carried no quantity. Any other value goes into the
        // cell before the fill, which then leaves it alone instead of writing 1.
        if (miktar != TDecimal(-1)) {
            grdMain->SetCells(colMiktar, ARow, Text(miktar));
            weighed = true;
        }
        // The unit has to be pending before the ID is set below, since edtStokIDChange picks it up
        // and clears it during that call.
        SiparisSecilenBirim.emplace(find.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                                    find.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(),
                                    find.FieldByName(QStringLiteral("BIRIM")).AsString(),
                                    TDecimal());
        AValue = find.FieldByName(QStringLiteral("STOKKODU")).AsString();
        edtStokID->setText(QString::number(stokId));
    } else if (!SearchStock(this, Connection(), StockScope(false), QStringLiteral("BARKOD"),
                            QStringLiteral("STOKKODU"), AValue, QString(),
                            [this](const QString &AStokID) { edtStokID->setText(AStokID); })) {
        return false;
    }
    // In this mode an entry always leaves the row: it was either merged into an earlier line or
    // moves on to the next row. Without the mode the cursor moves on only when the procedure
    // supplied the quantity, and otherwise stays for the user to enter one.
    if (chkMiktar->isChecked()) {
        if (IsSiparisSatirBirlesti) {
            // The item went into its line; this row stays free.
            IsSiparisSatirBirlesti = false;
            AValue.clear();
            return false;
        }
        MoveToNextRow(ARow);
    } else if (weighed) {
        MoveToNextRow(ARow);
    }
    return true;
}

// Fills the active row from the stock ID in edtStokID, or adds the entry to a line that already
// holds the stock. The order inside matters: the quantity and unit come before the prices, the
// stock ID before the balances, and the row calculation before the cost comparison. The ID field
// is emptied on each path that ends normally.
void TfrmSiparisKayit::edtStokIDChange() {
    const QString stokId = edtStokID->text().trimmed();
    if (stokId.isEmpty())
        return;
    // The field is cleared after use because textChanged fires only when the text differs: with
    // the old ID left in it, choosing the same stock for the next row would do nothing. The
    // blocker keeps the clearing itself from raising the signal.
    const auto emptyStokID = [this] {
        const QSignalBlocker quiet(edtStokID);
        edtStokID->clear();
    };
    const int row = iActiveRow;
    // The pending unit belongs to this entry whatever becomes of it.
    const std::optional<TBirim> birim = SiparisSecilenBirim;
    SiparisSecilenBirim.reset();

    // Merging applies only to a row that has no stock yet. Changing the stock of a filled row
    // replaces that row, even when another line has the same stock.
    if (chkMiktar->isChecked() && grdMain->Cells(colStokID, row).trimmed().isEmpty()) {
        for (int r = 1; r < grdMain->RowCount(); ++r) {
            if (r == row || grdMain->IsRowHidden(r) ||
                grdMain->Cells(colStokID, r).trimmed() != stokId)
                continue;
            TDecimal q = LineNumber(colMiktar, row);
            if (q == TDecimal())
                q = TDecimal(1);
            // The entry row gives up its quantity, so the next code entered in it does not inherit
            // this one.
            grdMain->SetCells(colMiktar, row, QString());
            const QString toplam = Text(LineNumber(colMiktar, r) + q);
            grdMain->SetCells(colMiktar, r, toplam);
            grdMain->SetCells(colSBakiye, r, toplam);
            CalculateRow(r, true);
            emptyStokID();
            // Tells CodeValidate and StokListesi, which are still waiting on their setText, that
            // the row was not used.
            IsSiparisSatirBirlesti = true;
            return;
        }
    }

    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_SIPARIS_FAST_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = stokId.toLongLong();
    if (!edtFiyatTipID->text().trimmed().isEmpty())
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) =
            edtFiyatTipID->text().trimmed().toLongLong();
    sp.Open();
    if (sp.IsEmpty()) {
        emptyStokID();
        ShowMessageForm(QStringLiteral("Seçilen Stok Sistemde Kayıtlı Değil.!"), mtWarning);
        return;
    }
    const TDecimal kur = edtDovizKuru->Decimal();
    const TDecimal fiyat = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    TDocumentGrid &g = *grdMain;
    g.SetCells(colStokKodu, row, sp.FieldByName(QStringLiteral("STOKKODU")).AsString());
    g.SetCells(colStokAdi, row, sp.FieldByName(QStringLiteral("STOKADI")).AsString());
    if (g.Cells(colMiktar, row).trimmed().isEmpty())
        g.SetCells(colMiktar, row, QStringLiteral("1"));
    g.SetCells(colSBakiye, row, g.Cells(colMiktar, row));
    if (birim) {
        g.SetCells(colBirim, row, birim->Birim());
        g.SetCells(colBirimID, row, QString::number(birim->ID()));
        g.SetCells(colBirimCarpan, row, Text(birim->BirimCarpan()));
    } else {
        g.SetCells(colBirim, row, sp.FieldByName(QStringLiteral("BIRIM")).AsString());
        g.SetCells(colBirimID, row, sp.FieldByName(QStringLiteral("BIRIMID")).AsString());
        g.SetCells(colBirimCarpan, row, QStringLiteral("1"));
    }
    // The factor is read back from the cell, so both unit sources above go through the same price
    // formula. With factor 12, rate 1 and list price 2.5, colFiyat becomes 30 for the chosen unit,
    // while colIlkFiyat holds 2.5 for a single base unit.
    const TDecimal carpan = LineNumber(colBirimCarpan, row);
    g.SetCells(colDovizKuru, row, Text(kur));
    g.SetCells(colFiyat, row, Text(carpan * (kur * fiyat)));
    // Index 1 of the sales type takes the retail VAT rate, and every other index the wholesale
    // one. cbxSatisTipiChange rewrites this column when the type changes later.
    g.SetCells(colKDV, row,
               sp.FieldByName(cbxSatisTipi->currentIndex() == 1 ? QStringLiteral("PERAKENDEKDV")
                                                                : QStringLiteral("TOPTANKDV"))
                   .AsString());
    // Resets every column from colIsk1 to colAltIskTutar by number, so a column placed between
    // these two is zeroed here as well.
    for (int c = colIsk1; c <= colAltIskTutar; ++c)
        g.SetCells(c, row, QStringLiteral("0"));
    g.SetCells(colStokID, row, stokId);
    g.SetCells(colDovizID, row, edtDovizID->text().trimmed());
    g.SetCells(colIlkFiyat, row, Text(kur * fiyat));
    bool reference = false;
    // On a purchase with IsSiparisMaliyet set, the stock's last cost replaces the list price. Both
    // price cells are rewritten, to keep their ratio equal to the unit factor.
    if (IsAlis() && IsSiparisMaliyet) {
        TStoredProc cost(&Connection());
        cost.SetProcedureName(QStringLiteral("SP_SIPARIS_SON_MALIYET;1"));
        cost.Parameters.Refresh();
        cost.ParamByName(QStringLiteral("@STOKID")) = stokId.toLongLong();
        if (!edtFiyatTipID->text().trimmed().isEmpty())
            cost.ParamByName(QStringLiteral("@FIYATTIPID")) =
                edtFiyatTipID->text().trimmed().toLongLong();
        cost.ParamByName(QStringLiteral("@ISKDVDAHIL")) =
            SiparisPricesIncludeVat(cbxKDVDahil->currentIndex() == 1);
        cost.Open();
        // A stock never bought has no last cost (0): it keeps the price of
        // the order's price type, and its cost becomes the reference.
        const TDecimal son =
            cost.IsEmpty() ? TDecimal() : cost.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
        if (son != TDecimal()) {
            g.SetCells(colFiyat, row, Text(carpan * kur * son));
            g.SetCells(colIlkFiyat, row, Text(kur * son));
            g.SetCells(colOncekiMaliyet, row,
                       Text((kur * cost.FieldByName(QStringLiteral("KDVHARICFIYAT")).AsDecimal())
                                .Rounded(4, TRounding::HalfEven)));
            // Marks that colOncekiMaliyet already holds a cost from the procedure, so the step
            // after CalculateRow must not overwrite it.
            reference = true;
        }
    }
    g.SetCells(colVade, row, QStringLiteral("0"));
    g.SetCells(colPlasiyerID, row, edtPlasiyerID->text().trimmed());

    // ShowBalances finds its values by the ID in the row's colStokID cell, so this has to follow
    // the writing of that cell.
    ShowBalances(ReadBalances({stokId}), row, row);
    CalculateRow(row, true);
    // Without an earlier cost the line is its own reference and the difference below comes out as
    // 0. With one, a cost of 10.5 against 10 gives 0.5.
    if (!reference)
        g.SetCells(colOncekiMaliyet, row, g.Cells(colMaliyetFiyati, row));
    g.SetCells(colMaliyetFarki, row,
               Text((LineNumber(colMaliyetFiyati, row) - LineNumber(colOncekiMaliyet, row))
                        .Rounded(4, TRounding::HalfEven)));
    MaliyetColor(row);
    // Keeps a free row under the last filled one for the next entry.
    if (row + 1 >= g.RowCount())
        g.SetRowCount(row + 2);
    emptyStokID();
}

// Checks and converts an entered cell, then works the row out again. AValue is both input and
// output: the price and amount cases replace the typed figure with the converted one. Returning
// false refuses the entry. The code and name cells leave early, because their fill goes through
// edtStokIDChange.
bool TfrmSiparisKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    // Unchanged: the cell holds what the user left there (a price already in
    // the order's currency is not converted twice).
    const bool changed = AValue.trimmed() != grdMain->Cells(ACol, ARow).trimmed();
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    // A blank passes here and is later read as 0; only text that cannot be read as a number is
    // refused.
    if (grdMain->ColumnEditor(ACol) == TGridEditor::Number && !AValue.trimmed().isEmpty() &&
        !TextToDecimal(AValue)) {
        ShowMessageForm(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(AValue.trimmed()),
            mtWarning);
        return false;
    }
    if (ACol == colStokKodu)
        return AValue.trimmed().isEmpty() || !changed || CodeValidate(ARow, AValue);
    if (ACol == colStokAdi) {
        if (AValue.trimmed().isEmpty() || !changed)
            return true;
        if (!NameValidate(ARow, AValue))
            return false;
        CalculateRow(ARow, true);
        return true;
    }
    if (!changed)
        return true;
    const TDecimal kur = edtDovizKuru->Decimal();
    // Stamps the order's currency and rate on the line whenever a figure typed in that currency
    // has been converted with them.
    const auto takeRate = [&] {
        grdMain->SetCells(colDovizID, ARow, edtDovizID->text().trimmed());
        grdMain->SetCells(colDovizKuru, ARow, Text(kur));
    };
    const TDecimal carpan = LineNumber(colBirimCarpan, ARow);
    switch (ACol) {
    case colMiktar:
        // A row carrying a TSiparisDetay came from an earlier document, and its quantity is fixed.
        // Both sides are turned into number text before comparing, so another way of writing the
        // same quantity is not refused.
        if (const QVariant held = grdMain->Objects(colMiktar, ARow);
            held.canConvert<TSiparisDetay>() &&
            Text(Num(AValue)) != Text(held.value<TSiparisDetay>().Miktar)) {
            ShowMessageForm(QStringLiteral("Önceki Belgelerden Devir Olarak Gelmiş Satırların "
                                           "Miktar Bilgisi Değiştirilemez.!"),
                            mtWarning);
            return false;
        }
        grdMain->SetCells(colSBakiye, ARow, AValue);
        break;
    case colFiyat: {
        // The typed price is in the order's currency. At rate 30 a typed 10 is stored as 300, and
        // with a unit factor of 12 colIlkFiyat becomes 25. A factor of 0 gives 0 instead of a
        // division by zero.
        const TDecimal fiyat = Num(AValue) * kur;
        AValue = Text(fiyat);
        takeRate();
        grdMain->SetCells(colIlkFiyat, ARow,
                          carpan == TDecimal() ? QStringLiteral("0")
                                               : Text(TLineArithmetic::Quotient(fiyat, carpan)));
        break;
    }
    case colIskTutar:
        AValue = FormatFloat(QStringLiteral("0,.#0"), Num(AValue));
        break;
    // An entered amount is worked backwards into the price or, for some stocks, into the quantity.
    case colTutar: {
        const TDecimal miktar = LineNumber(colMiktar, ARow);
        const TDecimal tutar = Num(AValue) * kur;
        // With no quantity there is nothing to divide by, so the price and the amount both become
        // 0. The break still leads to the common ending, which stores the value and recalculates
        // the row.
        if (miktar <= TDecimal()) {
            grdMain->SetCells(colFiyat, ARow, FormatFloat(QStringLiteral("0,.###0"), TDecimal()));
            grdMain->SetCells(colIlkFiyat, ARow,
                              FormatFloat(QStringLiteral("0,.###0"), TDecimal()));
            AValue = QStringLiteral("0");
            break;
        }
        takeRate();
        // "H" stands unless the stock's record says otherwise, so a row without a stock, or with
        // one that is not found, changes its price and keeps its quantity.
        QString tartili = QStringLiteral("H");
        if (const QString stok = grdMain->Cells(colStokID, ARow).trimmed(); !stok.isEmpty()) {
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FAST_LIST;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@ID")) = stok.toLongLong();
            sp.Open();
            if (!sp.IsEmpty())
                tartili = sp.FieldByName(QStringLiteral("TARTILI")).AsString().trimmed();
        }
        // For "P" the price is kept and the quantity follows from the amount: 100 at a price of 40
        // gives 2.5, rounded to three decimals. A price of 0 gives quantity 0.
        if (tartili == QLatin1String("P")) {
            const TDecimal fiyat = LineNumber(colFiyat, ARow);
            const QString miktarText =
                fiyat == TDecimal() ? QStringLiteral("0")
                                    : Text(TDecimal::Divide(tutar, fiyat, 3, TRounding::HalfEven)
                                               .value_or(TDecimal()));
            grdMain->SetCells(colMiktar, ARow, miktarText);
            grdMain->SetCells(colSBakiye, ARow, miktarText);
        } else {
            // Here the quantity is kept: an amount of 100 for 4 units gives a price of 25, and
            // with a unit factor of 5 a base price of 5.
            const TDecimal fiyat = TLineArithmetic::Quotient(tutar, miktar);
            grdMain->SetCells(colFiyat, ARow, Text(fiyat));
            grdMain->SetCells(colIlkFiyat, ARow,
                              carpan == TDecimal()
                                  ? QStringLiteral("0")
                                  : FormatFloat(QStringLiteral("0,.###0"),
                                                TLineArithmetic::Quotient(fiyat, carpan)));
        }
        AValue = FormatFloat(QStringLiteral("0,.#0"), tutar);
        break;
    }
    default:
        break;
    }
    // The value goes in first, then the row is worked out.
    grdMain->SetCells(ACol, ARow, AValue);
    CalculateRow(ARow, true);
    // When the order has discounts in its header, the whole grid is worked out again and not just
    // the edited row.
    if (edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
            edtFatIskTL->Decimal() !=
        TDecimal())
        ReCalculateAllRow();
    return true;
}

// Copies the current cell to the lines below it, for the quantity, the price and the first three
// discount columns only. The text is written straight into the cells without passing
// grdMainCellValidate, so a price that was already converted is not multiplied by the rate again.
void TfrmSiparisKayit::AltSatrlaraUygula1Click() {
    const int col = grdMain->Col();
    const int row = grdMain->Row();
    if (col != colMiktar && col != colFiyat && col != colIsk1 && col != colIsk1 + 1 &&
        col != colIsk1 + 2)
        return;
    const QString value = grdMain->Cells(col, row);
    CalculateRow(row, false);
    for (int r = row + 1; r < grdMain->RowCount(); ++r) {
        // Rows without a stock, such as the free one at the end, stay empty.
        if (grdMain->Cells(colStokID, r).trimmed().isEmpty())
            continue;
        grdMain->SetCells(col, r, value);
        if (col == colMiktar)
            grdMain->SetCells(colSBakiye, r, value);
        // The price is the same on each line but the unit factor is the row's own: 120 gives a
        // colIlkFiyat of 10 with factor 12 and 120 with factor 1.
        if (col == colFiyat) {
            const TDecimal carpan = LineNumber(colBirimCarpan, r);
            grdMain->SetCells(
                colIlkFiyat, r,
                carpan == TDecimal() ? value : Text(TLineArithmetic::Quotient(Num(value), carpan)));
        }
        CalculateRow(r, true);
    }
}

void TfrmSiparisKayit::SatrSil1Click() {
    SatirSilClick();
    ReCalculateAllRow();
}

// An account ID of 0 stands for no account limit, and a blank field also converts to 0.
// StokListesi therefore checks for an account before it asks for that account's stocks.
TStockListScope TfrmSiparisKayit::StockScope(bool ACari) const {
    return {ACari ? edtCariID->text().trimmed().toInt() : 0, edtDepoID->text().trimmed().toInt(),
            true};
}

// Works like the code search but over the name. The chosen stock fills the row through edtStokID,
// so iActiveRow must be set first.
bool TfrmSiparisKayit::NameValidate(int ARow, QString &AValue) {
    iActiveRow = ARow;
    return SearchStock(this, Connection(), StockScope(false), QStringLiteral("STOKADI"),
                       QStringLiteral("STOKADI"), AValue, grdMain->Cells(colStokID, ARow),
                       [this](const QString &AStokID) { edtStokID->setText(AStokID); });
}

void TfrmSiparisKayit::grdMainSelectCell(int ACol, int ARow) {
    // The unit list is refilled each time the cell is entered, since it depends on the stock of
    // that row.
    if (ACol == colBirim)
        FillUnitChoices(Connection(), *grdMain, colBirim, grdMain->Cells(colStokID, ARow),
                        KurAlisSatis());
}

void TfrmSiparisKayit::grdMainComboObjectChange(int ACol, int ARow, int AIndex) {
    // The columns passed are the cells a unit change touches, including both prices. The row is
    // recalculated only when TakeUnitChoice reports that it took the choice.
    if (ACol == colBirim &&
        TakeUnitChoice(*grdMain, colBirim, ARow, AIndex,
                       {colBirim, colBirimID, colBirimCarpan, colFiyat, colIlkFiyat}))
        CalculateRow(ARow, true);
}

// F10 opens the stock list, and with Ctrl the list limited to the account. Other keys are offered
// to grdMainKeyPress by their first character; the emptiness test comes first because arrows and
// similar keys carry no text.
bool TfrmSiparisKayit::grdMainKeyDown(QKeyEvent *AKey) {
    if (AKey->key() == Qt::Key_F10) {
        StokListesi(AKey->modifiers().testFlag(Qt::ControlModifier));
        return true;
    }
    return !AKey->text().isEmpty() && grdMainKeyPress(grdMain->Row(), AKey->text().at(0));
}

void TfrmSiparisKayit::StokListesi(bool ACari) {
    if (ACari && edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Cari Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    const QStringList chosen = ChooseStocks(this, Connection(), StockScope(ACari));
    if (chosen.isEmpty())
        return;
    const qsizetype count = chosen.size();
    FillStocks(
        *grdMain, *pBar, chosen,
        [&](const QString &AStokID) {
            // The flag is cleared for each stock, or a merge of the previous one would be taken
            // for this one. setText runs the fill before the next line reads the flag. In merge
            // mode the answer is whether the stock took the row, and otherwise whether several
            // were chosen.
            IsSiparisSatirBirlesti = false;
            edtStokID->setText(AStokID);
            return chkMiktar->isChecked() ? !IsSiparisSatirBirlesti : count > 1;
        },
        [this] { MoveToNextRow(iActiveRow); });
}

// Lets the user give one line its own currency, through a dialog supplied by the finance hook.
// Nothing happens without a stock on the row, without the hook, or when the dialog returns no
// choice.
void TfrmSiparisKayit::StokDvizTipi1Click() {
    const int row = iActiveRow;
    if (row < 1 || grdMain->Cells(colStokID, row).trimmed().isEmpty())
        return;
    const auto &choose = Hooks().Finance.ChooseLineCurrency;
    if (!choose)
        return;
    bool numeric = false;
    // A currency cell that does not hold a number is passed to the dialog as currency 1.
    int dovizID = grdMain->Cells(colDovizID, row).trimmed().toInt(&numeric);
    if (!numeric)
        dovizID = 1;
    const std::optional<TLineCurrency> chosen =
        choose(this, &Connection(), dovizID, IsAlis() ? 0 : 1, LineNumber(colTutar, row),
               LineNumber(colDovizKuru, row), LineNumber(colDovizTutari, row));
    if (!chosen)
        return;
    grdMain->SetCells(colDovizID, row, QString::number(chosen->DovizID));
    grdMain->SetCells(colDovizKuru, row, Text(chosen->DovizKuru));
    grdMain->SetCells(colDovizTutari, row, Text(chosen->DovizTutari));
    // The amount goes through its own entry, as if typed; it is in the lira
    // already, so the order's rate must not convert it again.
    QString tutar = Text(chosen->Tutar);
    const TDecimal kur = edtDovizKuru->Decimal();
    // The rate is 1 only while the amount is validated, and signals are blocked so that nothing
    // connected to the field reacts. With the order's rate of 30 left in place, a chosen amount of
    // 3000 would become 90000.
    const QSignalBlocker quiet(edtDovizKuru);
    edtDovizKuru->SetDecimal(TDecimal(1));
    // The cell is emptied so that the validation sees a changed value. If the chosen amount
    // equalled the old one, it would return early and the price would not be worked out.
    grdMain->SetCells(colTutar, row, QString());
    const bool accepted = grdMainCellValidate(colTutar, row, tutar);
    edtDovizKuru->SetDecimal(kur);
    if (accepted)
        grdMain->SetCells(colTutar, row, tutar);
    // The line keeps the chosen currency and rate, its currency amount
    // worked out from them.
    grdMain->SetCells(colDovizID, row, QString::number(chosen->DovizID));
    // Both cells are written a second time because takeRate, inside the amount entry, replaces
    // them with the order's currency and the temporary rate of 1.
    grdMain->SetCells(colDovizKuru, row, Text(chosen->DovizKuru));
    CalculateRow(row, true);
    IsModified = true;
}

void TfrmSiparisKayit::rnmport1Click() {
    // Imported codes use the same CodeValidate as typed ones, so the search list, the merge and
    // the line fill apply to them too.
    ImportDocumentLinesInto(
        *this, {colStokKodu, colMiktar, colFiyat, colStokID, colIsk1, colIskTutar},
        [this](int ARow, QString &AValue) { return CodeValidate(ARow, AValue); },
        [this](int ARow) { CalculateRow(ARow, true); });
}

// Returns the balances by stock ID, in the order DEPOBAKIYE, MERKEZBAKIYE, GENELBAKIYE.
// ShowBalances picks them by position, so the two must change together. An empty list of IDs
// returns without a call to the database.
QHash<QString, std::array<TDecimal, 3>>
TfrmSiparisKayit::ReadBalances(const QStringList &AStokIDs) {
    QHash<QString, std::array<TDecimal, 3>> balances;
    if (AStokIDs.isEmpty())
        return balances;
    TStoredProc balance(&Connection());
    balance.SetProcedureName(QStringLiteral("SP_GET_DEPO_STOK_BAKIYE"));
    balance.Parameters.Refresh();
    balance.ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().trimmed().toLongLong();
    balance.ParamByName(QStringLiteral("@MERKEZDEPOID")) = MerkezDepoID.trimmed().toLongLong();
    // All IDs travel in one comma-separated parameter, so a single call serves one stock as well
    // as a whole order.
    balance.ParamByName(QStringLiteral("@STOKIDS")) = AStokIDs.join(QLatin1Char(','));
    balance.Open();
    for (balance.First(); !balance.Eof(); balance.Next())
        balances.insert(balance.FieldByName(QStringLiteral("STOKID")).AsString().trimmed(),
                        {balance.FieldByName(QStringLiteral("DEPOBAKIYE")).AsDecimal(),
                         balance.FieldByName(QStringLiteral("MERKEZBAKIYE")).AsDecimal(),
                         balance.FieldByName(QStringLiteral("GENELBAKIYE")).AsDecimal()});
    return balances;
}

// Writes the balances to a range of rows, both ends included, and stops at the end of the grid. A
// row whose stock is not in the map keeps what its cells already hold.
void TfrmSiparisKayit::ShowBalances(const QHash<QString, std::array<TDecimal, 3>> &ABalances,
                                    int AFirstRow, int ALastRow) {
    for (int r = AFirstRow; r <= ALastRow && r < grdMain->RowCount(); ++r) {
        const auto found = ABalances.constFind(grdMain->Cells(colStokID, r).trimmed());
        if (found == ABalances.constEnd())
            continue;
        // In the regional text the cells read back, not the database's.
        grdMain->SetCells(colSbBakiye, r, Text(found->at(0)));
        grdMain->SetCells(colMrkBakiye, r, Text(found->at(1)));
        grdMain->SetCells(colGnlBakiye, r, Text(found->at(2)));
    }
}

// Collects each stock ID once, skipping blank rows, so a stock that stands on several lines is
// asked for once and shown on all of them.
void TfrmSiparisKayit::ShowLoadedBalances() {
    QStringList ids;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (const QString id = grdMain->Cells(colStokID, r).trimmed();
            !id.isEmpty() && !ids.contains(id))
            ids << id;
    // One read for every line of the order, not one per line.
    ShowBalances(ReadBalances(ids), 1, grdMain->RowCount() - 1);
}
