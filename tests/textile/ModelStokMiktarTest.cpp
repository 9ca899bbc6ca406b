// The quantity matrix of a model line, opened as a document opens it.
#include "textile/ModelStokMiktar.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "tests/textile/TextileFixture.h"
#include "textile/ModelMatris.h"

#include <QLineEdit>

namespace {
// Sets up two colours, three sizes and two dimensions. The tests name them by position in renk,
// bedenRows and kavalaRows, so the insertion order in SetUp is part of what they rely on: colour 1
// is MAV, size 2 is "40".
class ModelStokMiktar : public TextileFixture {
protected:
    const char *FormName() const override { return "frmModelStokMiktar"; }
    void SetUp() override {
        // The base fixture goes first, because the inserts below run on its connection.
        TextileFixture::SetUp();
        for (const char *kod : {"KRM", "MAV"})
            renk.push_back(CallProc(*conn, "SP_RENK_TIP_INSERT;1",
                                    {{"@KOD", kod}, {"@ACIKLAMA", QString(kod) + " RENK"}}));
        beden = AddScale("BEDEN", "STD");
        for (const char *n : {"36", "38", "40"})
            bedenRows.push_back(AddScaleRow("BEDEN", beden, n));
        kavala = AddScale("KAVALA", "BOY");
        for (const char *n : {"K", "U"})
            kavalaRows.push_back(AddScaleRow("KAVALA", kavala, n));
    }
    // Adds a model with both colours. A scale the model does not use is passed as null, not as 0.
    qint64 AddModel(const char *AKod, bool ASized, bool ADimensioned) {
        QStringList ids;
        for (qint64 r : renk)
            ids << QString::number(r);
        const qint64 model =
            CallProc(*conn, "SP_MODEL_MAIN_INSERT;1",
                     {{"@MODELKODU", AKod},
                      {"@MODELADI", AKod},
                      {"@RENKIDS", ids.join(',')},
                      {"@BEDENID", ASized ? QVariant(beden) : QVariant()},
                      {"@KAVALAID", ADimensioned ? QVariant(kavala) : QVariant()}});
        // Without sizes a variant is just a colour, so both are added here. A sized model gets
        // none, and the test picks its combinations with AddVariant.
        if (!ASized)
            for (qint64 r : renk)
                CallProc(*conn, "SP_MODEL_DETAY_INSERT;1", {{"@MODELID", model}, {"@RENKID", r}});
        return model;
    }
    // Takes positions in the fixture's lists, not database ids. The default of -1 for AKavala
    // stores a null dimension.
    void AddVariant(qint64 AModel, int ARenk, int ABeden, int AKavala = -1) {
        CallProc(
            *conn, "SP_MODEL_DETAY_INSERT;1",
            {{"@MODELID", AModel},
             {"@RENKID", renk[size_t(ARenk)]},
             {"@BEDENDETAYID", bedenRows[size_t(ABeden)]},
             {"@KAVALADETAYID", AKavala < 0 ? QVariant() : QVariant(kavalaRows[size_t(AKavala)])}});
    }
    // Finds the stock card created for a variant. The dimension is not part of the query, so the
    // answer is definite only for models without one.
    QString StokOf(qint64 AModel, int ARenk, int ABeden) {
        TQuery q(conn.get());
        q.SetSQL("SELECT STOKID FROM TBL_MODEL_DETAY WHERE MODELID = ? AND RENKID = ? AND "
                 "BEDENDETAYID = ?");
        q.AddValue(AModel);
        q.AddValue(renk[size_t(ARenk)]);
        q.AddValue(bedenRows[size_t(ABeden)]);
        q.Open();
        return q.FieldByName("STOKID").AsString();
    }
    // Writes an entry as detail id, stock id and quantity. "|17|3" is thus an entry with an empty
    // detail id, stock 17 and quantity 3.
    static QStringList Entries(const TModelDetayList &AList) {
        QStringList entries;
        for (const auto &e : AList.All())
            entries << e->DetayID() + "|" + e->StokID() + "|" + e->Miktar().ToString();
        return entries;
    }

    std::vector<qint64> renk, bedenRows, kavalaRows;
    qint64 beden = 0, kavala = 0;
};

TEST_P(ModelStokMiktar, OnlyVariantCellsTakeQuantitiesAndOkReturnsThoseAboveZero) {
    const qint64 model = AddModel("M1", true, false);
    // Columns 2, 3, 4 are the sizes; rows 1 and 2 the colours.
    AddVariant(model, 0, 0);
    // KRM gets sizes 36 and 38 and MAV gets all three, which leaves KRM in size 40, cell (4, 1),
    // as the one combination without a variant.
    AddVariant(model, 0, 1);
    AddVariant(model, 1, 0);
    AddVariant(model, 1, 1);
    AddVariant(model, 1, 2);
    TModelDetayList list;
    // Stock 999 is no variant of this model. Its quantity of 4 has to be gone after OK, which
    // shows that the list is replaced and not added to.
    list.AddModelDetay(std::make_unique<TModelDetay>("9", "999", 4));
    TfrmModelStokMiktar dialog(QString::number(model), &list, nullptr, conn.get());
    TDocumentGrid &grid = *dialog.grdMain;
    EXPECT_EQ(dialog.edtBeden->text(), "STD TİPİ");
    // Two leading columns and three sizes make 5; the heading and two colours make 3 rows.
    ASSERT_EQ(grid.ColCount(), 5);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(2, 1), "0");
    EXPECT_EQ(grid.Cells(4, 1), "");
    EXPECT_TRUE(grid.IsCellEditable(3, 1));
    EXPECT_FALSE(grid.IsCellEditable(4, 1));
    EXPECT_EQ(grid.OnCellColor(2, 1), QColor(140, 255, 140));
    EXPECT_EQ(grid.OnCellColor(4, 1), QColor(255, 213, 213));

    // Of these five, the 3 and the long number survive. The zero, the negative and the text that
    // is no number are dropped without stopping OK. The long one is typed with dots between
    // thousands and a decimal comma.
    const struct {
        int Col, Row;
        const char *Text;
    } typed[] = {{2, 1, "3"},
                 {2, 2, "0"},
                 {3, 1, "-2"},
                 {3, 2, "abc"},
                 {4, 2, "1.234.567.890.123,456789"}}; // more digits than a double holds
    for (const auto &t : typed)
        grid.SetCells(t.Col, t.Row, t.Text);
    dialog.btnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Entries(list), (QStringList{"|" + StokOf(model, 0, 0) + "|3",
                                          "|" + StokOf(model, 1, 2) + "|1234567890123.456789"}));
    // 3 + 1234567890123.456789. The sum is compared as a decimal, since a double would lose the
    // last digits.
    EXPECT_EQ(list.Miktar(), *TDecimal::Parse(QStringLiteral("1234567890126.456789")))
        << "the line's quantity";

    // Opened again for the line, the earlier quantities come back.
    TfrmModelStokMiktar again(QString::number(model), &list, nullptr, conn.get());
    EXPECT_EQ(again.grdMain->Cells(2, 1), "3");
    // The quantity returns with its decimal comma but without the dots it was typed with.
    EXPECT_EQ(again.grdMain->Cells(4, 2), "1234567890123,456789");
    EXPECT_EQ(again.grdMain->Cells(2, 2), "0");
}

// The line starts with a quantity of 2, so an empty list afterwards proves that OK removed it. The
// two columns left are those before the sizes.
TEST_P(ModelStokMiktar, AModelWithoutSizesHasNoCellsAndEmptiesTheLine) {
    const qint64 model = AddModel("M2", false, false);
    TModelDetayList list;
    list.AddModelDetay(std::make_unique<TModelDetay>("", "5", 2));
    TfrmModelStokMiktar dialog(QString::number(model), &list, nullptr, conn.get());
    EXPECT_EQ(dialog.grdMain->ColCount(), 2);
    EXPECT_FALSE(dialog.grdMain->IsCellEditable(1, 1));
    dialog.btnOkClick();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Miktar(), 0);
}

TEST_P(ModelStokMiktar, TheCopiesReachOnlyVariantCellsAndTheSameColour) {
    const qint64 model = AddModel("M3", true, true);
    // Rows: 1 KRM/K, 2 KRM/U, 3 MAV/K, 4 MAV/U; column 3 is the first size.
    for (int k : {0, 1})
        for (int r : {0, 1})
            AddVariant(model, r, 0, k);
    // Size 38 exists for KRM/K alone, so column 4 has one usable cell, in row 1, and three blank
    // ones that the copies must leave blank.
    AddVariant(model, 0, 1, 0);
    TfrmModelStokMiktar dialog(QString::number(model), nullptr, nullptr, conn.get());
    TDocumentGrid &grid = *dialog.grdMain;
    // Reads a column from row 1 on, leaving out the heading.
    auto column = [&grid](int ACol) {
        QStringList cells;
        for (int r = 1; r < grid.RowCount(); ++r)
            cells << grid.Cells(ACol, r);
        return cells;
    };
    ASSERT_EQ(column(4), (QStringList{"0", "", "", ""}));
    grid.SetCells(3, 1, "5");
    grid.SelectCell(3, 1);
    // The copies take their starting row from iActiveRow, which is set by hand here next to the
    // selected cell.
    dialog.iActiveRow = 1;
    dialog.mnuAsagiKopyalaRenk();
    // The 5 goes from KRM/K to KRM/U and stops there, as rows 3 and 4 are MAV and keep their 0.
    EXPECT_EQ(column(3), (QStringList{"5", "5", "0", "0"}));
    dialog.mnuSagaKopyala();
    EXPECT_EQ(column(4), (QStringList{"5", "", "", ""})) << "no cell without a variant";
    dialog.mnuAsagiKopyala();
    // The plain downward copy ignores the colour and fills the MAV rows as well.
    EXPECT_EQ(column(3), (QStringList{"5", "5", "5", "5"}));
    grid.SelectCell(1, 1);
    dialog.mnuTumunuTemizle();
    EXPECT_EQ(column(3), (QStringList{"5", "5", "5", "5"})) << "the colour column clears nothing";
    grid.SelectCell(3, 1);
    dialog.mnuTumunuTemizle();
    // With a size column selected, clearing covers the other size column too and leaves blanks,
    // not zeros.
    EXPECT_EQ(column(3) + column(4), (QStringList{"", "", "", "", "", "", "", ""}));
}
TEST_P(ModelStokMiktar, TheStockListsShowAVariantsColourAndSizeAndFilterByModel) {
    const qint64 model = AddModel("M4", true, false);
    AddVariant(model, 1, 2);
    // A stock card outside the model. Without it the single record expected below would not prove
    // that @MODELID filters.
    CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "DIGER"}, {"@STOKADI", "DİĞER"}});
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_STOK_MAIN_BROWSE;1");
    sp.Parameters.Refresh();
    sp.ParamByName("@MODELID") = model;
    sp.Open();
    ASSERT_EQ(sp.RecordCount(), 1);
    EXPECT_EQ(sp.FieldByName("ID").AsString(), StokOf(model, 1, 2));
    EXPECT_EQ(sp.FieldByName("RENKADI").AsString(), "MAV RENK");
    EXPECT_EQ(sp.FieldByName("BEDEN").AsString(), "40");

    TStoredProc card(conn.get());
    card.SetProcedureName("SP_STOK_MAIN_LIST;1");
    card.Parameters.Refresh();
    card.ParamByName("@ID") = StokOf(model, 1, 2).toLongLong();
    card.Open();
    EXPECT_EQ(card.FieldByName("RENKKODU").AsString(), "MAV");
    EXPECT_EQ(card.FieldByName("BEDENACIKLAMA").AsString(), "STD TİPİ");
    EXPECT_EQ(card.FieldByName("BEDENNUMARASI").AsString(), "40");
}
} // namespace

// Runs the suite once per backend and puts the backend's name into the test name, so a failure
// tells which one it was.
INSTANTIATE_TEST_SUITE_P(Backends, ModelStokMiktar, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
