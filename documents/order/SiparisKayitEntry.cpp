// Line entry of the order form: the code cell, the line fill, the merge of
// a stock entered twice, the quantity, price and amount cells with the
// order's rate, "*" before a code and the grid menu's line tools.
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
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
#include <QSignalBlocker>

namespace {
TDecimal Num(const QString &AText) {
    return TextToDecimalDef(AText, TDecimal(0));
}

QString Text(const TDecimal &AValue) {
    return FloatToStr(AValue);
}

// The stock list's warehouse and order filters, reset however it ends.
class TOrderStockFilters {
public:
    explicit TOrderStockFilters(int ADepoID) {
        LookupDepoID = ADepoID;
        LookupIsSiparis = true;
    }
    ~TOrderStockFilters() {
        LookupDepoID = 0;
        LookupIsSiparis = false;
    }
    TOrderStockFilters(const TOrderStockFilters &) = delete;
    TOrderStockFilters &operator=(const TOrderStockFilters &) = delete;
};
} // namespace

void TfrmSiparisKayit::ConnectEntry() {
    connect(edtStokID, &QLineEdit::textChanged, this, [this] {
        if (!edtStokID->text().trimmed().isEmpty())
            Guarded([this] { edtStokIDChange(); });
    });
    grdMain->OnCellValidate = [this](int ACol, int ARow, QString &AValue) {
        bool accepted = true;
        Guarded([&] { accepted = grdMainCellValidate(ACol, ARow, AValue); });
        return accepted;
    };
    grdMain->OnCellChanging = [this](int AOldCol, int AOldRow, int ANewCol, int ANewRow) {
        iActiveRow = ANewRow;
        return grdMainCellChanging(AOldCol, AOldRow, ANewCol, ANewRow);
    };
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        return !AKey->text().isEmpty() && grdMainKeyPress(grdMain->Row(), AKey->text().at(0));
    };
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
}

TDecimal TfrmSiparisKayit::LineNumber(int ACol, int ARow) const {
    return Num(grdMain->Cells(ACol, ARow));
}

void TfrmSiparisKayit::MoveToNextRow(int ARow) {
    if (ARow + 1 >= grdMain->RowCount())
        grdMain->SetRowCount(ARow + 2);
    iActiveRow = ARow + 1;
    grdMain->SetCol(colStokKodu);
    grdMain->SetRow(ARow + 1);
}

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
    const qint64 stokId =
        find.IsEmpty() ? 0 : find.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    bool weighed = false;
    if (stokId != 0) {
        const TDecimal miktar = find.FieldByName(QStringLiteral("MIKTAR")).AsDecimal();
        if (miktar != TDecimal(-1)) {
            grdMain->SetCells(colMiktar, ARow, Text(miktar));
            weighed = true;
        }
        SiparisSecilenBirim.emplace(find.FieldByName(QStringLiteral("BIRIMID")).AsInteger(),
                                    find.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(),
                                    find.FieldByName(QStringLiteral("BIRIM")).AsString(),
                                    TDecimal());
        AValue = find.FieldByName(QStringLiteral("STOKKODU")).AsString();
        edtStokID->setText(QString::number(stokId));
    } else {
        const TOrderStockFilters filters(edtDepoID->text().trimmed().toInt());
        TfrmlstStok list(false, QStringLiteral("ID"), QStringLiteral("BARKOD"), AValue.trimmed(),
                         this, &Connection());
        const std::optional<TLookupChoice> chosen =
            ChooseFromList(list, QStringLiteral("STOKKODU"));
        if (!chosen) {
            AValue.clear();
            return false;
        }
        AValue = chosen->Text;
        edtStokID->setText(chosen->ID);
    }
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

void TfrmSiparisKayit::edtStokIDChange() {
    const QString stokId = edtStokID->text().trimmed();
    if (stokId.isEmpty())
        return;
    const auto emptyStokID = [this] {
        const QSignalBlocker quiet(edtStokID);
        edtStokID->clear();
    };
    const int row = iActiveRow;
    // The pending unit belongs to this entry whatever becomes of it.
    const std::optional<TBirim> birim = SiparisSecilenBirim;
    SiparisSecilenBirim.reset();

    if (chkMiktar->isChecked() && grdMain->Cells(colStokID, row).trimmed().isEmpty()) {
        for (int r = 1; r < grdMain->RowCount(); ++r) {
            if (r == row || grdMain->IsRowHidden(r) ||
                grdMain->Cells(colStokID, r).trimmed() != stokId)
                continue;
            TDecimal q = LineNumber(colMiktar, row);
            if (q == TDecimal())
                q = TDecimal(1);
            grdMain->SetCells(colMiktar, row, QString());
            const QString toplam = Text(LineNumber(colMiktar, r) + q);
            grdMain->SetCells(colMiktar, r, toplam);
            grdMain->SetCells(colSBakiye, r, toplam);
            CalculateRow(r, true);
            emptyStokID();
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
    const TDecimal carpan = LineNumber(colBirimCarpan, row);
    g.SetCells(colDovizKuru, row, Text(kur));
    g.SetCells(colFiyat, row, Text(carpan * (kur * fiyat)));
    g.SetCells(colKDV, row,
               sp.FieldByName(cbxSatisTipi->currentIndex() == 1 ? QStringLiteral("PERAKENDEKDV")
                                                                : QStringLiteral("TOPTANKDV"))
                   .AsString());
    for (int c = colIsk1; c <= colAltIskTutar; ++c)
        g.SetCells(c, row, QStringLiteral("0"));
    g.SetCells(colStokID, row, stokId);
    g.SetCells(colDovizID, row, edtDovizID->text().trimmed());
    g.SetCells(colIlkFiyat, row, Text(kur * fiyat));
    bool reference = false;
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
        if (!cost.IsEmpty()) {
            const TDecimal son = cost.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
            g.SetCells(colFiyat, row, Text(carpan * kur * son));
            g.SetCells(colIlkFiyat, row, Text(kur * son));
            g.SetCells(colOncekiMaliyet, row,
                       Text((kur * cost.FieldByName(QStringLiteral("KDVHARICFIYAT")).AsDecimal())
                                .Rounded(4, TRounding::HalfEven)));
            reference = true;
        }
    }
    g.SetCells(colVade, row, QStringLiteral("0"));
    g.SetCells(colPlasiyerID, row, edtPlasiyerID->text().trimmed());

    TStoredProc balance(&Connection());
    balance.SetProcedureName(QStringLiteral("SP_GET_DEPO_STOK_BAKIYE"));
    balance.Parameters.Refresh();
    balance.ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().trimmed().toLongLong();
    balance.ParamByName(QStringLiteral("@MERKEZDEPOID")) = MerkezDepoID.trimmed().toLongLong();
    balance.ParamByName(QStringLiteral("@STOKIDS")) = stokId;
    balance.Open();
    if (!balance.IsEmpty()) {
        g.SetCells(colSbBakiye, row, balance.FieldByName(QStringLiteral("DEPOBAKIYE")).AsString());
        g.SetCells(colMrkBakiye, row,
                   balance.FieldByName(QStringLiteral("MERKEZBAKIYE")).AsString());
        g.SetCells(colGnlBakiye, row,
                   balance.FieldByName(QStringLiteral("GENELBAKIYE")).AsString());
    }
    CalculateRow(row, true);
    if (!reference)
        g.SetCells(colOncekiMaliyet, row, g.Cells(colMaliyetFiyati, row));
    g.SetCells(colMaliyetFarki, row,
               Text((LineNumber(colMaliyetFiyati, row) - LineNumber(colOncekiMaliyet, row))
                        .Rounded(4, TRounding::HalfEven)));
    MaliyetColor(row);
    if (row + 1 >= g.RowCount())
        g.SetRowCount(row + 2);
    emptyStokID();
}

bool TfrmSiparisKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    // Unchanged: the cell holds what the user left there (a price already in
    // the order's currency is not converted twice).
    const bool changed = AValue.trimmed() != grdMain->Cells(ACol, ARow).trimmed();
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    if (grdMain->ColumnEditor(ACol) == TGridEditor::Number && !AValue.trimmed().isEmpty() &&
        !TextToDecimal(AValue)) {
        ShowMessageForm(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(AValue.trimmed()),
            mtWarning);
        return false;
    }
    if (ACol == colStokKodu)
        return AValue.trimmed().isEmpty() || !changed || CodeValidate(ARow, AValue);
    if (!changed)
        return true;
    const TDecimal kur = edtDovizKuru->Decimal();
    const auto takeRate = [&] {
        grdMain->SetCells(colDovizID, ARow, edtDovizID->text().trimmed());
        grdMain->SetCells(colDovizKuru, ARow, Text(kur));
    };
    const TDecimal carpan = LineNumber(colBirimCarpan, ARow);
    switch (ACol) {
    case colMiktar:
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
    case colTutar: {
        const TDecimal miktar = LineNumber(colMiktar, ARow);
        const TDecimal tutar = Num(AValue) * kur;
        if (miktar <= TDecimal()) {
            grdMain->SetCells(colFiyat, ARow, FormatFloat(QStringLiteral("0,.###0"), TDecimal()));
            grdMain->SetCells(colIlkFiyat, ARow,
                              FormatFloat(QStringLiteral("0,.###0"), TDecimal()));
            AValue = QStringLiteral("0");
            break;
        }
        takeRate();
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
        if (tartili == QLatin1String("P")) {
            const TDecimal fiyat = LineNumber(colFiyat, ARow);
            const QString miktarText =
                fiyat == TDecimal() ? QStringLiteral("0")
                                    : Text(TDecimal::Divide(tutar, fiyat, 3, TRounding::HalfEven)
                                               .value_or(TDecimal()));
            grdMain->SetCells(colMiktar, ARow, miktarText);
            grdMain->SetCells(colSBakiye, ARow, miktarText);
        } else {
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
    if (edtFatIsk1->Decimal() + edtFatIsk2->Decimal() + edtFatIsk3->Decimal() +
            edtFatIskTL->Decimal() !=
        TDecimal())
        ReCalculateAllRow();
    return true;
}

void TfrmSiparisKayit::AltSatrlaraUygula1Click() {
    const int col = grdMain->Col();
    const int row = grdMain->Row();
    if (col != colMiktar && col != colFiyat && col != colIsk1 && col != colIsk1 + 1 &&
        col != colIsk1 + 2)
        return;
    const QString value = grdMain->Cells(col, row);
    CalculateRow(row, false);
    for (int r = row + 1; r < grdMain->RowCount(); ++r) {
        if (grdMain->Cells(colStokID, r).trimmed().isEmpty())
            continue;
        grdMain->SetCells(col, r, value);
        if (col == colMiktar)
            grdMain->SetCells(colSBakiye, r, value);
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
