// The model rows of the invoice entered: the model procedures the form
// reads, a row filled from its model, the cells typed, the unit and VAT
// lists, the quantity matrix, the row's warehouse, the model list for
// several models, the model card and the row colours.
#include "core/widgets/DocumentGrid.h"
#include "documents/DocumentListValues.h"
#include "tests/documents/FaturaModelFixture.h"
#include "tests/stock/ListChoose.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPalette>

namespace {
class FaturaModelEntry : public FaturaModelDb {
protected:
    TDataSet ModelList(const std::vector<std::pair<const char *, QVariant>> &AParams) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AParams)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        return sp.Data();
    }
    static void PressKey(QWidget *AWidget, int AKey) {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &press);
    }
};

// The model list by ID or by code, with the price of the price type (the
// first variant's that has one, in its currency), the VAT rate, the
// discounts and what the model card reads.
TEST_P(FaturaModelEntry, TheModelListGivesThePriceOfThePriceType) {
    struct TCase {
        const char *Name;
        std::vector<std::pair<const char *, QVariant>> Params;
        qint64 ID;
        const char *Fiyat;
        qint64 Doviz;
    };
    const qint64 bos =
        CallProc(*conn, "SP_MODEL_MAIN_INSERT;1", {{"@MODELKODU", "BS01"}, {"@MODELADI", "BOŞ"}});
    const std::vector<TCase> cases{
        {"by ID, purchase", {{"@ID", gomlek}, {"@FIYATTIPID", alisFiyat}}, gomlek, "40", tl},
        {"by code, sales", {{"@MODELKODU", "GM01"}, {"@FIYATTIPID", satisFiyat}}, gomlek, "60", tl},
        {"a dollar price", {{"@ID", pantolon}, {"@FIYATTIPID", alisFiyat}}, pantolon, "10", usd},
        {"no variant priced in the type",
         {{"@ID", pantolon}, {"@FIYATTIPID", satisFiyat}},
         pantolon,
         nullptr,
         0},
        {"no variant at all", {{"@ID", bos}, {"@FIYATTIPID", alisFiyat}}, bos, nullptr, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TDataSet rows = ModelList(c.Params);
        ASSERT_EQ(rows.RecordCount(), 1);
        EXPECT_EQ(rows.Value(0, QStringLiteral("ID")).AsLargeInt(), c.ID);
        if (c.Fiyat)
            EXPECT_EQ(rows.Value(0, QStringLiteral("FIYAT")).AsDecimal(), DecimalOf(c.Fiyat));
        else
            EXPECT_TRUE(rows.Value(0, QStringLiteral("FIYAT")).IsNull());
        if (c.Doviz)
            EXPECT_EQ(rows.Value(0, QStringLiteral("DOVIZID")).AsLargeInt(), c.Doviz);
    }
    const TDataSet model = ModelList({{"@MODELKODU", "GM01"}});
    ASSERT_EQ(model.RecordCount(), 1);
    EXPECT_EQ(model.Value(0, QStringLiteral("MODELADI")).AsString(),
              QStringLiteral("GÖMLEK MODEL"));
    EXPECT_EQ(model.Value(0, QStringLiteral("KDV")).AsDecimal(), DecimalOf("18"));
    EXPECT_EQ(model.Value(0, QStringLiteral("BIRIM")).AsString(), QStringLiteral("ADET"));
    EXPECT_EQ(model.Value(0, QStringLiteral("BIRIMID")).AsLargeInt(), adet);
    EXPECT_EQ(model.Value(0, QStringLiteral("ALISISKONTO")).AsDecimal(), DecimalOf("5"));
    EXPECT_EQ(model.Value(0, QStringLiteral("SATISISKONTO")).AsDecimal(), DecimalOf("3"));
    EXPECT_EQ(model.Value(0, QStringLiteral("BEDEN")).AsString(), QStringLiteral("STD"));
    EXPECT_EQ(ModelList({{"@MODELKODU", "YOK"}}).RecordCount(), 0);
    EXPECT_EQ(ModelList({}).RecordCount(), 4); // with the save fixture's model
    // The list's name search, by the beginning and the Turkish way.
    TStoredProc browse(conn.get());
    browse.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_BROWSE;1"));
    browse.Parameters.Refresh();
    browse.ParamByName(QStringLiteral("@MODELADI")) = QStringLiteral("gömlek m");
    browse.Open();
    ASSERT_EQ(browse.RecordCount(), 1);
    EXPECT_EQ(browse.FieldByName(QStringLiteral("ID")).AsLargeInt(), gomlek);
}

// The model's units with their multipliers and the prices of the kind.
TEST_P(FaturaModelEntry, TheModelUnitsCarryTheirMultipliersAndPrices) {
    struct TCase {
        const char *AlisSatis;
        qint64 Model;
        std::vector<std::tuple<qint64, const char *, const char *, const char *>> Units;
    };
    const std::vector<TCase> cases{
        {"A", gomlek, {{adet, "ADET", "1", "40"}, {koli, "KOLİ", "6", "240"}}},
        {"S", gomlek, {{adet, "ADET", "1", "60"}, {koli, "KOLİ", "6", "360"}}},
        {"S", pantolon, {{adet, "ADET", "1", nullptr}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.AlisSatis);
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_MODEL_BIRIM_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MODELID")) = c.Model;
        sp.ParamByName(QStringLiteral("@ALISSATIS")) = QString::fromLatin1(c.AlisSatis);
        sp.Open();
        ASSERT_EQ(sp.RecordCount(), int(c.Units.size()));
        for (const auto &[id, name, carpan, fiyat] : c.Units) {
            EXPECT_EQ(sp.FieldByName(QStringLiteral("BIRIMID")).AsLargeInt(), id);
            EXPECT_EQ(sp.FieldByName(QStringLiteral("BIRIM")).AsString(), QString::fromUtf8(name));
            EXPECT_EQ(sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal(), DecimalOf(carpan));
            if (fiyat)
                EXPECT_EQ(sp.FieldByName(QStringLiteral("BIRIMFIYAT")).AsDecimal(),
                          DecimalOf(fiyat));
            else
                EXPECT_TRUE(sp.FieldByName(QStringLiteral("BIRIMFIYAT")).IsNull());
            sp.Next();
        }
    }
}

// A row filled from its model by the kind of invoice: the price of the
// price type, with VAT on a purchase invoice whose prices include it, the
// kind's discount, the unit, the header's warehouse, rate and salesman.
TEST_P(FaturaModelEntry, ARowIsFilledFromItsModelByTheKind) {
    struct TCase {
        const char *Name;
        int Tip;
        int KDVDahil;
        const char *Fiyat, *Isk1;
    };
    const TCase cases[] = {
        {"purchase", HareketTip::AlisFaturasi, 0, "40", "5"},
        {"purchase with VAT", HareketTip::AlisFaturasi, 1, "47.2", "5"},
        {"sales with VAT", HareketTip::SatisFaturasi, 1, "60", "3"},
        {"sales return", HareketTip::SatisIadeFaturasi, 0, "60", "0"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = OpenWatched(c.Tip);
        form.edtFiyatTipID->setText(
            QString::number(c.Tip == HareketTip::AlisFaturasi ? alisFiyat : satisFiyat));
        form.edtPlasiyerID->setText(QStringLiteral("7"));
        form.cbxKDVDahil->setCurrentIndex(c.KDVDahil);
        TakeModel(form, 1, gomlek);
        const TDocumentGrid &m = *form.grdModel;
        EXPECT_EQ(m.Cells(F::colStokKodu, 1), QStringLiteral("GM01"));
        EXPECT_EQ(m.Cells(F::colStokAdi, 1), QStringLiteral("GÖMLEK MODEL"));
        EXPECT_EQ(m.Cells(F::colStokID, 1), QString::number(gomlek));
        EXPECT_EQ(ModelCell(form, F::colFiyat, 1), DecimalOf(c.Fiyat));
        EXPECT_EQ(ModelCell(form, F::colIlkFiyat, 1), DecimalOf(c.Fiyat));
        EXPECT_EQ(ModelCell(form, F::colIsk1, 1), DecimalOf(c.Isk1));
        EXPECT_EQ(ModelCell(form, F::colKDV, 1), DecimalOf("18"));
        EXPECT_EQ(m.Cells(F::colBirim, 1), QStringLiteral("ADET"));
        EXPECT_EQ(m.Cells(F::colBirimID, 1), QString::number(adet));
        EXPECT_EQ(m.Cells(F::colBirimCarpan, 1), QStringLiteral("1"));
        EXPECT_EQ(m.Cells(F::colDepoID, 1), QString::number(depo));
        EXPECT_EQ(m.Cells(F::colDovizID, 1), QString::number(tl));
        EXPECT_EQ(m.Cells(F::colPlasiyerID, 1), QStringLiteral("7"));
        EXPECT_EQ(m.Cells(F::colMiktar, 1), QStringLiteral("0"));
        const auto list = CellObject<TModelDetayList>(m.Objects(F::colMiktar, 1));
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->IsEmpty());
        EXPECT_TRUE(form.edtModelID->text().isEmpty());
        // The second row takes the warehouse of the first.
        form.grdModel->SetCells(F::colDepoID, 1, QStringLiteral("77"));
        TakeModel(form, 2, gomlek);
        EXPECT_EQ(m.Cells(F::colDepoID, 2), QStringLiteral("77"));
    }
}

// A dollar model on a lira invoice is priced at the day's rate of the
// kind; a price the request brought (tag 3) stays; an unknown model is
// refused and changes nothing.
TEST_P(FaturaModelEntry, ForeignPricesRequestPricesAndUnknownModels) {
    F &form = OpenWatched();
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    TakeModel(form, 1, pantolon);
    // The buying rate of the latest day: 32.4010.
    EXPECT_EQ(ModelCell(form, F::colFiyat, 1), DecimalOf("324.01"));

    form.edtTalepID->setProperty("Tag", 3);
    form.grdModel->SetCells(F::colFiyat, 2, QStringLiteral("12"));
    TakeModel(form, 2, gomlek);
    EXPECT_EQ(ModelCell(form, F::colFiyat, 2), DecimalOf("12"));

    prompt.Scripted().ClearCalls();
    TakeModel(form, 3, 987654);
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("Seçilen Model Sistemde Kayıtlı Değil.!")});
    EXPECT_TRUE(form.grdModel->Cells(F::colStokID, 3).isEmpty());
    EXPECT_TRUE(form.edtModelID->text().isEmpty());
}

// The cells typed: a code finds its model (an unknown one leaves the cell
// empty), a typed quantity gives way to the matrix's sum, a price is in the
// document's currency.
TEST_P(FaturaModelEntry, TheCellsTyped) {
    F &form = OpenWatched();
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    QString value = QStringLiteral("GM01");
    ASSERT_TRUE(form.grdModel->OnCellValidate(F::colStokKodu, 1, value));
    EXPECT_EQ(value, QStringLiteral("GM01"));
    EXPECT_EQ(form.grdModel->Cells(F::colStokID, 1), QString::number(gomlek));
    value = QStringLiteral("YOK01");
    ASSERT_TRUE(form.grdModel->OnCellValidate(F::colStokKodu, 2, value));
    EXPECT_EQ(value, QString());
    EXPECT_TRUE(form.grdModel->Cells(F::colStokID, 2).isEmpty());

    Quantities(form, 1, {{varyant[0], "2"}, {varyant[1], "1"}});
    value = QStringLiteral("25");
    ASSERT_TRUE(form.grdModel->OnCellValidate(F::colMiktar, 1, value));
    EXPECT_EQ(TextToDecimalDef(value, TDecimal()), DecimalOf("3"));
    value = QStringLiteral("25");
    ASSERT_TRUE(form.grdModel->OnCellValidate(F::colMiktar, 2, value));
    EXPECT_EQ(value, QStringLiteral("0"));

    form.edtDovizKuru->SetDecimal(DecimalOf("2"));
    value = QStringLiteral("15");
    ASSERT_TRUE(form.grdModel->OnCellValidate(F::colFiyat, 1, value));
    EXPECT_EQ(ModelCell(form, F::colFiyat, 1), DecimalOf("30"));
    EXPECT_EQ(ModelCell(form, F::colDovizKuru, 1), DecimalOf("2"));
    EXPECT_EQ(ModelCell(form, F::colAraToplam, 1), DecimalOf("90"));
    value = QStringLiteral("abc");
    EXPECT_FALSE(form.grdModel->OnCellValidate(F::colIsk1, 1, value));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("1. Satırdaki 'abc' Değeri Geçersiz.!"));
}

// The unit list of the model; the unit chosen goes in with its own ID,
// multiplier and price, and so the model row and its lines are saved.
TEST_P(FaturaModelEntry, TheChosenUnitIsSavedWithItsOwnIDAndMultiplier) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("B-1"), {});
    TakeModel(form, 1, gomlek);
    form.grdModel->SelectCell(F::colBirim, 1);
    ASSERT_EQ(form.grdModel->ComboItems(F::colBirim),
              (QStringList{QStringLiteral("ADET"), QStringLiteral("KOLİ")}));
    emit form.grdModel->ComboObjectChanged(F::colBirim, 1, 1,
                                           form.grdModel->ComboObject(F::colBirim, 1));
    EXPECT_EQ(form.grdModel->Cells(F::colBirim, 1), QStringLiteral("KOLİ"));
    EXPECT_EQ(form.grdModel->Cells(F::colBirimID, 1), QString::number(koli));
    EXPECT_EQ(ModelCell(form, F::colBirimCarpan, 1), DecimalOf("6"));
    EXPECT_EQ(ModelCell(form, F::colFiyat, 1), DecimalOf("240"));
    form.grdModel->SelectCell(F::colKDV, 1);
    EXPECT_EQ(form.grdModel->ComboItems(F::colKDV),
              (QStringList{QStringLiteral("8"), QStringLiteral("18")}));

    Quantities(form, 1, {{varyant[0], "2"}});
    EXPECT_EQ(ModelCell(form, F::colAraToplam, 1), DecimalOf("480"));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("B-1"));
    for (const char *table : {"TBL_FATURA_MODEL_DETAY", "TBL_FATURA_DETAY"}) {
        SCOPED_TRACE(table);
        const TDataSet row =
            QueryToDataSet(*conn,
                           QStringLiteral("SELECT BIRIMID, BIRIMCARPAN FROM %1 WHERE BELGEID = ?")
                               .arg(QLatin1String(table)),
                           {id});
        ASSERT_EQ(row.RecordCount(), 1);
        EXPECT_EQ(row.Value(0, QStringLiteral("BIRIMID")).AsLargeInt(), koli);
        EXPECT_EQ(row.Value(0, QStringLiteral("BIRIMCARPAN")).AsDecimal(), DecimalOf("6"));
    }
}

// The quantity matrix on the ellipsis: OK takes its sum and works the row
// out; cancel keeps the earlier quantities and works it out all the same.
TEST_P(FaturaModelEntry, TheQuantityMatrixGivesTheRowItsQuantity) {
    F &form = OpenWatched();
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    TakeModel(form, 1, gomlek);
    QString shownModel;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        auto &matrix = dynamic_cast<TfrmModelStokMiktar &>(ADialog);
        shownModel = matrix.edtBeden->text();
        // Red in both sizes, blue in the small one.
        matrix.grdMain->SetCells(2, 1, QStringLiteral("2"));
        matrix.grdMain->SetCells(3, 1, QStringLiteral("1"));
        matrix.grdMain->SetCells(2, 2, QStringLiteral("4"));
        matrix.btnOkClick();
        return matrix.result();
    });
    emit form.grdModel->ButtonClicked(F::colMiktar, 1);
    EXPECT_EQ(shownModel, QStringLiteral("STD"));
    EXPECT_EQ(ModelCell(form, F::colMiktar, 1), DecimalOf("7"));
    EXPECT_EQ(ModelCell(form, F::colAraToplam, 1), DecimalOf("280"));
    const auto list = CellObject<TModelDetayList>(form.grdModel->Objects(F::colMiktar, 1));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 3);

    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        ADialog.reject();
        return int(QDialog::Rejected);
    });
    form.grdModel->SetCells(F::colFiyat, 1, QStringLiteral("10"));
    emit form.grdModel->ButtonClicked(F::colMiktar, 1);
    EXPECT_EQ(ModelCell(form, F::colMiktar, 1), DecimalOf("7"));
    EXPECT_EQ(ModelCell(form, F::colAraToplam, 1), DecimalOf("70"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// The row's warehouse is not changed on a document of a request or of a
// conversion; otherwise the list gives it.
TEST_P(FaturaModelEntry, TheRowWarehouseAndItsRefusals) {
    const qint64 yan = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
    F &form = OpenWatched();
    TakeModel(form, 1, gomlek);
    form.grdModel->SelectCell(F::colDepoAdi, 1);
    form.edtTalepID->setText(QStringLiteral("5"));
    prompt.Scripted().ClearCalls();
    EXPECT_TRUE(form.grdModelKeyDown(
        std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier).get()));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Talepten Gelen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"));
    form.edtTalepID->clear();
    FillDonusumRec(form.fDonusumRec, QStringLiteral("SF"), QStringLiteral("41"));
    form.ModelSatirDepoSecimi();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Dönüştürülen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!"));
    EXPECT_EQ(form.grdModel->Cells(F::colDepoID, 1), QString::number(depo));
    ClearDonusumRec(form.fDonusumRec);
    prompt.Scripted().AnswerModal(
        [](QDialog &ADialog) { return Choose(ADialog, "DEPOADI", "YAN DEPO"); });
    form.ModelSatirDepoSecimi();
    EXPECT_EQ(form.grdModel->Cells(F::colDepoID, 1), QString::number(yan));
    EXPECT_EQ(form.grdModel->Cells(F::colDepoAdi, 1), QStringLiteral("YAN DEPO"));
}

// The model list for several models fills a row each, one after the other.
TEST_P(FaturaModelEntry, SeveralModelsFromTheListFillARowEach) {
    F &form = OpenWatched();
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        auto &list = static_cast<TfrmlstMain &>(ADialog);
        list.EnsureCreated();
        list.grdList->clearSelection();
        const TDataSet &rows = list.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (rows.Value(r, QStringLiteral("MODELKODU")).AsString() != QLatin1String("M01"))
                list.grdList->selectionModel()->select(list.grdList->Model()->index(r, 1),
                                                       QItemSelectionModel::Select |
                                                           QItemSelectionModel::Rows);
        list.TransferSelection();
        list.Confirm();
        return list.result();
    });
    emit form.grdModel->HeaderClicked(F::colStokAdi);
    QStringList codes;
    for (int r = 1; r < form.grdModel->RowCount(); ++r)
        if (!form.grdModel->Cells(F::colStokID, r).isEmpty())
            codes << form.grdModel->Cells(F::colStokKodu, r);
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("GM01"), QStringLiteral("PN01")}));
    EXPECT_EQ(form.iModelActiveRow, 3);
    EXPECT_EQ(form.pBar->value(), 0);
}

// The model card needs the right to see it; the row colours.
TEST_P(FaturaModelEntry, TheModelCardRightAndTheRowColours) {
    F &form = OpenWatched();
    TakeModel(form, 1, gomlek);
    prompt.Scripted().ClearCalls();
    form.ModelKartnaGit1->trigger();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("Belgeyi Görme Yetkiniz Yok.!")});

    form.grdModel->SetCells(F::colMalFazIsk, 2, QStringLiteral("1"));
    form.grdModel->SetCells(F::colUrunIskTutar, 3, QStringLiteral("4"));
    EXPECT_EQ(form.grdModel->OnCellColor(1, 2), F::MalFazlasiColor());
    EXPECT_EQ(form.grdModel->OnCellColor(0, 3), F::MalFazlasiColor());
    EXPECT_EQ(form.grdModel->OnCellColor(4, 1),
              form.grdModel->palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(form.grdModel->OnCellColor(4, 4), QColor(236, 242, 249));
    EXPECT_FALSE(form.grdModel->OnCellColor(0, 4).isValid());
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaModelEntry, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
