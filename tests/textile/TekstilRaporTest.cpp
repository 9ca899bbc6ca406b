// The textile size-matrix reports: the matrix built from the procedures'
// rows, the procedures' result shape over the stock movements, and the
// forms' refusals, criteria and commands.
#include "textile/reports/TekstilRapor.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/Decimal.h"
#include "core/text/RenkText.h"
#include "core/widgets/DateEdit.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/textile/TextileFixture.h"
#include "textile/ModelTanim.h"
#include "textile/TextileForms.h"
#include "textile/reports/TekstilMatris.h"
#include "textile/reports/TekstilRaporDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

namespace {
using namespace TekstilMatris;

// Decimals are normalised before printing, so a value compares by amount and not by its scale: the
// tests can expect "1234.5" whatever number of decimals the column carries. Other values go
// through QVariant's own conversion, which turns a null into an empty string.
QString Text(const QVariant &AValue) {
    if (IsDecimal(AValue))
        return AValue.value<TDecimal>().Normalised().ToString();
    return AValue.toString();
}

// Looks the column up by name, so the tests do not depend on the order in which the matrix lays
// out its columns.
QString Cell(const TTekstilMatris &AM, int ARow, const QString &AField) {
    return Text(AM.Rows.Row(ARow)[size_t(AM.Rows.ColumnIndex(AField))]);
}

// The kinds of the rows: H size header, D data, T model subtotal, G grand total.
QString Shape(const TTekstilMatris &AM) {
    // One letter goes in for each entry of Kinds, in order, so a position in the string is also
    // the row number. The tests rely on this when they pick fixed rows after checking the shape.
    QString shape;
    for (TTekstilSatir kind : AM.Kinds)
        shape += kind == TTekstilSatir::BedenBaslik   ? 'H'
                 : kind == TTekstilSatir::Veri        ? 'D'
                 : kind == TTekstilSatir::ModelToplam ? 'T'
                                                      : 'G';
    return shape;
}

// The size cells and the total of a row, joined by " ".
QString Figures(const TTekstilMatris &AM, int ARow) {
    QStringList cells;
    // Goes over the matrix's column count, not the model's own number of sizes, so a model with
    // fewer sizes than columns yields empty cells at the end.
    for (int i = 0; i < AM.BedenSayisi; ++i)
        cells << Cell(AM, ARow, BedenField(i));
    // Drops the unused columns at the end only. An empty cell between two filled ones stays and
    // shows as a double space, so a gap in the matrix still fails the comparison.
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    // On a size header the last part is the caption, as in "34 36 38 = Toplam"; on other rows it
    // is the sum.
    return cells.join(' ') + " = " + Cell(AM, ARow, "ColToplam");
}

// A result of the inventory procedure: one group (model, colour, dimension)
// with its balances, one per size.
struct TGrup {
    // Model is used both as the ID and to make the code and the name: 1 gives "M1" and "Model 1".
    // The balances in Bakiye follow the order of the model's sizes, since the result rows made
    // from them carry no size of their own.
    int Model;
    const char *Renk;
    const char *Kavala;
    std::vector<int> Bakiye;
};

// Writes one row per balance and keeps a group's rows next to each other, which is the order the
// matrix builder is given by the procedure as well. Group {1, "Kırmızı", "K", {1, 2, 3}} becomes
// three rows that differ in STOKID and BAKIYE.
TDataSet Result(const std::vector<TGrup> &AGroups) {
    TDataSet result(
        {"MODELID", "MODELKODU", "MODELADI", "STOKID", "RENKADI", "RENK", "KAVALA", "BAKIYE"});
    // Raised before each use, so the first row gets 101 and no two rows share a stock ID, even
    // across groups.
    int stok = 100;
    for (const TGrup &g : AGroups)
        for (int b : g.Bakiye)
            result.AddRow({g.Model, QString("M%1").arg(g.Model), QString("Model %1").arg(g.Model),
                           ++stok, g.Renk, "clRed", g.Kavala, b});
    return result;
}

// Takes pairs of model and number of sizes. {1, 3} gives model 1 the IDs 100, 101 and 102 with the
// labels 34, 36 and 38; IDs of different models stay apart as long as a model has at most 100
// sizes.
TTekstilBedenler Sizes(std::initializer_list<std::pair<int, int>> AModels) {
    TTekstilBedenler sizes;
    for (const auto &[model, count] : AModels)
        for (int i = 0; i < count; ++i)
            sizes[model].push_back({model * 100 + i, QString::number(34 + 2 * i)});
    return sizes;
}

TEST(TekstilMatris, InventoryBuildsHeadersGroupsAndTotals) {
    // Each case gives the groups going in and three views of the matrix coming out. A single group
    // gets no totals, while a second one brings both a subtotal and a grand total. Totals add up
    // by column position: in "type 1, two models" the first column is 1 + 1 + 8 = 10 and the third
    // is 3 + 1 = 4, because model 2 has two sizes.
    const struct {
        const char *Name;
        int Tip;
        std::vector<TGrup> Groups;
        const char *Shape;
        std::vector<const char *> Figures; // every row but the size headers
        std::vector<const char *> Names;   // ColModelAdi of every row
    } cases[] = {
        {"empty", 0, {}, "", {}, {}},
        {"type 0, one group",
         0,
         {{1, "Kırmızı", "K", {1, 2, 3}}},
         "HD",
         {"1 2 3 = 6"},
         {"", "Model 1"}},
        {"type 0, two groups",
         0,
         {{1, "Kırmızı", "K", {1, 2, 3}}, {1, "Kırmızı", "U", {4, 0, 6}}},
         "HDDTG",
         {"1 2 3 = 6", "4 0 6 = 10", "5 2 9 = 16", "5 2 9 = 16"},
         {"", "Model 1", " ", "Toplam", "Genel Toplam"}},
        // Two models of type 3 have their totals too.
        {"type 3, two models",
         3,
         {{1, "", "", {5}}, {2, "", "", {7}}},
         "DDTG",
         {"5 = 5", "7 = 7", "12 = 12", "12 = 12"},
         {"Model 1", "Model 2", "Toplam", "Genel Toplam"}},
        {"type 3, three models",
         3,
         {{1, "", "", {5}}, {2, "", "", {7}}, {3, "", "", {-2}}},
         "DDDTG",
         {"5 = 5", "7 = 7", "-2 = -2", "10 = 10", "10 = 10"},
         {"Model 1", "Model 2", "Model 3", "Toplam", "Genel Toplam"}},
        {"type 1, two models",
         1,
         {{1, "Kırmızı", "", {1, 2, 3}}, {1, "Mavi", "", {1, 1, 1}}, {2, "Kırmızı", "", {8, 9}}},
         "HDDTHDTG",
         {"1 2 3 = 6", "1 1 1 = 3", "2 3 4 = 9", "8 9 = 17", "8 9 = 17", "10 12 4 = 26"},
         {"", "Model 1", " ", "Toplam", "", "Model 2", "Toplam", "Genel Toplam"}},
    };
    // One size list serves all the cases. The type 3 cases pass a single balance for model 1
    // although it has three sizes here: that type has one figure per model and no size header.
    const TTekstilBedenler sizes = Sizes({{1, 3}, {2, 2}, {3, 1}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TTekstilMatris m = Envanter(Result(c.Groups), sizes, c.Tip);
        EXPECT_EQ(Shape(m), QLatin1String(c.Shape));
        QStringList figures, names;
        // Names are gathered from every row but figures skip the size headers, so the two lists
        // differ in length whenever the shape has an H. Kinds runs parallel to Rows, which is why
        // the row number indexes both.
        for (int r = 0; r < m.Rows.RecordCount(); ++r) {
            names << Cell(m, r, "ColModelAdi");
            if (m.Kinds[size_t(r)] != TTekstilSatir::BedenBaslik)
                figures << Figures(m, r);
        }
        QStringList wantFigures, wantNames;
        for (const char *f : c.Figures)
            wantFigures << QString::fromUtf8(f);
        for (const char *n : c.Names)
            wantNames << QString::fromUtf8(n);
        EXPECT_EQ(figures, wantFigures);
        EXPECT_EQ(names, wantNames);
    }
}

// Model 1 has two colours and model 2 has one, so the matrix shows a further row of the same
// model, a second header with fewer sizes and both kinds of total.
TEST(TekstilMatris, SizeHeaderCarriesTheModelsSizesAndOnlyTheFirstRowItsCode) {
    const TTekstilMatris m = Envanter(Result({{1, "Kırmızı", "K", {1, 2, 3}},
                                              {1, "Mavi", "K", {0, 0, 1}},
                                              {2, "Kırmızı", "K", {4, 4}}}),
                                      Sizes({{1, 3}, {2, 2}}), 0);
    // The checks below address rows by number, so they mean something only for this shape: 0 and 4
    // are headers, 1, 2 and 5 data, 3 and 6 subtotals, 7 the grand total.
    ASSERT_EQ(Shape(m), "HDDTHDTG");
    EXPECT_EQ(Figures(m, 0), "34 36 38 = Toplam");
    EXPECT_EQ(Figures(m, 4), "34 36 = Toplam");
    EXPECT_EQ(Cell(m, 1, "ColModelKodu"), "M1");
    // The code is blank on a model's second row, while the colour, checked next, is still filled
    // in because it is what tells the rows apart.
    EXPECT_EQ(Cell(m, 2, "ColModelKodu"), "");
    EXPECT_EQ(Cell(m, 2, "ColRenkAdi"), "Mavi");
    EXPECT_EQ(Cell(m, 1, "ColModelID"), "1");
    // Total rows carry negative numbers in the model ID column, -1 for the subtotal and -2 for the
    // grand total, so they cannot be taken for a real model. The header's cell is empty.
    EXPECT_EQ(Cell(m, 3, "ColModelID"), "-1");
    EXPECT_EQ(Cell(m, 7, "ColModelID"), "-2");
    EXPECT_EQ(Cell(m, 0, "ColModelID"), "");
    // With three sizes at most the matrix keeps its standard number of columns; the count is
    // compared with the constant, not with 3.
    EXPECT_EQ(m.BedenSayisi, kBedenSutunu);
}

TEST(TekstilMatris, AModelWithSixteenSizesGetsAColumnForEach) {
    std::vector<int> balances;
    for (int i = 1; i <= 16; ++i)
        balances.push_back(i);
    // Two groups of the same balances make the expected figures easy to derive: a row sums to 1 +
    // 2 + ... + 16 = 136, the last column totals 16 + 16 = 32, and the grand total is 2 * 136 =
    // 272. The sixteenth label is 34 + 2 * 15 = 64.
    const TTekstilMatris m = Envanter(
        Result({{1, "Kırmızı", "K", balances}, {1, "Mavi", "K", balances}}), Sizes({{1, 16}}), 0);
    ASSERT_EQ(m.BedenSayisi, 16);
    ASSERT_EQ(Shape(m), "HDDTG");
    EXPECT_EQ(Cell(m, 0, "ColB16"), "64");
    EXPECT_EQ(Cell(m, 1, "ColB16"), "16");
    EXPECT_EQ(Cell(m, 1, "ColToplam"), "136");
    EXPECT_EQ(Cell(m, 4, "ColB16"), "32");
    EXPECT_EQ(Cell(m, 4, "ColToplam"), "272");
}

TEST(TekstilMatris, InOutGivesSixRowsPerGroupAndSixTotalsOfEachKind) {
    // Unlike the inventory result, each row holds six figures for its size. The matrix turns them
    // round: each figure gets a row of its own, with the sizes across.
    TDataSet result({"MODELID", "MODELKODU", "MODELADI", "STOKID", "RENKADI", "RENK", "KAVALA",
                     "GIRISMIKTARI", "GIRISTUTARI", "CIKISMIKTARI", "CIKISTUTARI", "BAKIYE",
                     "BAKIYETUTARI"});
    // Two rows of the same model, colour and dimension make one group with two sizes. The
    // fractions 1234.5 and 100.25 show that amounts are summed as they are, without rounding to
    // whole numbers.
    result.AddRow({1, "M1", "Model 1", 11, "Kırmızı", "clRed", "K", 10, 1234.5, 4, 100.25, 6, 600});
    result.AddRow({1, "M1", "Model 1", 12, "Kırmızı", "clRed", "K", 2, 20, 1, 10, 1, 10});
    const TTekstilMatris m = GirisCikis(result, Sizes({{1, 2}}), 0);
    // One header, then six rows each for the group, its subtotal and the grand total: 19 rows.
    // Here a single group does get totals, which the inventory matrix leaves out.
    ASSERT_EQ(Shape(m), "HDDDDDDTTTTTTGGGGGG");
    QStringList tips, ids;
    // Starts at 1 to leave out the size header, so entry 0 of both lists belongs to the group's
    // first row.
    for (int r = 1; r < m.Rows.RecordCount(); ++r) {
        tips << Cell(m, r, "colTip");
        ids << Cell(m, r, "ColModelID");
    }
    EXPECT_EQ(tips, (QStringList{"Giren Miktar", "Giren Tutar", "Çıkan Miktar", "Çıkan Tutar",
                                 "Kalan Miktar", "Kalan Tutar", "Top.Gir.Mik.", "Top.Gir.Tut.",
                                 "Top.Çık.Mik.", "Top.Çık.Tut.", "Top.Kal.Mik.", "Top.Kal.Tut.",
                                 "G.T.Gir.Mik.", "G.T.Gir.Tut.", "G.T.Çık.Mik.", "G.T.Çık.Tut.",
                                 "G.T.Kal.Mik.", "G.T.Kal.Tut."}));
    // Just the first of the six group rows carries the model ID; the other five are empty. The
    // totals count on downwards, -1 to -6 for the subtotals and -7 to -12 for the grand totals, so
    // a total's number also tells its figure.
    EXPECT_EQ(ids, (QStringList{"1", "", "", "", "", "", "-1", "-2", "-3", "-4", "-5", "-6", "-7",
                                "-8", "-9", "-10", "-11", "-12"}));
    const QStringList want{"10 2 = 12", "1234.5 20 = 1254.5", "4 1 = 5", "100.25 10 = 110.25",
                           "6 1 = 7",   "600 10 = 610"};
    // The three blocks start at rows 1, 7 and 13, each in the same order of figures, so k picks
    // the same figure in all of them. With one group the three rows must be equal.
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Figures(m, 1 + k), want.at(k));  // the group row
        EXPECT_EQ(Figures(m, 7 + k), want.at(k));  // its model subtotal
        EXPECT_EQ(Figures(m, 13 + k), want.at(k)); // its grand total
        // Tips numbers the figures from 1, while the colTipNo column holds the same number
        // negated: "Giren Miktar" is 1 in Tips and -1 in the column.
        EXPECT_EQ(m.Tips[size_t(1 + k)], k + 1);
        EXPECT_EQ(Cell(m, 1 + k, "colTipNo"), QString::number(-(k + 1)));
    }
    EXPECT_EQ(Cell(m, 1, "ColModelAdi"), "Model 1");
    // A group's further rows hold a single space as the name, whereas the totals below hold an
    // empty string. In this matrix the totals are named in colTip and not in the name column.
    for (int r = 2; r <= 6; ++r)
        EXPECT_EQ(Cell(m, r, "ColModelAdi"), " ");
    for (int r = 7; r < m.Rows.RecordCount(); ++r)
        EXPECT_EQ(Cell(m, r, "ColModelAdi"), "");
}

TEST(TekstilMatris, RowStylesAndAmountFormats) {
    using R = TfrmTekstilRaporTanim;
    // RowStyle is called without a form, from the kind of the row and the figure type alone, so it
    // can be tested here without a database.
    EXPECT_FALSE(R::RowStyle(TTekstilSatir::Veri, 0).Bold);
    EXPECT_TRUE(R::RowStyle(TTekstilSatir::BedenBaslik, 0).Bold);
    EXPECT_EQ(R::RowStyle(TTekstilSatir::BedenBaslik, 0).Foreground, QColor(128, 0, 0));
    EXPECT_EQ(R::RowStyle(TTekstilSatir::GenelToplam, 3).Foreground, QColor(128, 0, 0));
    EXPECT_NE(R::RowStyle(TTekstilSatir::ModelToplam, 1).Foreground, QColor(128, 0, 0));
    // Types 1 to 6 are the figures of the in/out matrix; 0 is tried as well. Amounts get the
    // two-decimal format and quantities none, and a subtotal must be formatted like the data row
    // above it.
    for (int tip = 0; tip <= 6; ++tip) {
        const QString format = IsTutar(tip) ? QStringLiteral("0,.#0") : QString();
        EXPECT_EQ(R::RowStyle(TTekstilSatir::Veri, tip).DisplayFormat, format) << tip;
        EXPECT_EQ(R::RowStyle(TTekstilSatir::ModelToplam, tip).DisplayFormat, format) << tip;
    }
}

// ---------------------------------------------------------------------------
// On a company database

class TekstilRapor : public TextileFixture {
protected:
    const char *FormName() const override { return "frmTekstilEnvanterRapor"; }
    // Builds the stock from the outside in: the branch before its warehouses, the colours and the
    // size scale before the models, the models before their variants. Each step uses IDs that the
    // earlier ones returned, so the order cannot be changed.
    void SetUp() override {
        TextileFixture::SetUp();
        AllowForms({"frmTekstilEnvanterRapor", "frmTekstilGirisCikisRapor", "frmModelTanim"});
        const qint64 sube = AddSube(*conn, "S1");
        depo1 = AddDepo(*conn, {"D1", sube, false, true});
        depo2 = AddDepo(*conn, {"D2", sube, false, true});
        conn->Exec("UPDATE TBL_USER_MAIN SET SUBEIDS = ? WHERE ID = ?",
                   {QString::number(sube), kUser})
            .finish();
        // The position in renkler is what the helpers take as a colour: 0 is red and 1 is blue.
        for (const auto &[kod, ad, renk] :
             {std::tuple{"KRM", "Kırmızı", "clRed"}, std::tuple{"MAV", "Mavi", "$00FF0000"}})
            renkler.push_back(CallProc(*conn, "SP_RENK_TIP_INSERT;1",
                                       {{"@KOD", kod}, {"@ACIKLAMA", ad}, {"@RENK", renk}}));
        // The position in bedenler is the size index of the helpers: 0, 1 and 2 stand for 36, 38
        // and 40. Rows() works the labels out from the same positions, so a new size here must
        // keep the step of 2.
        const qint64 beden = AddScale("BEDEN", "STD");
        for (const char *n : {"36", "38", "40"})
            bedenler.push_back(AddScaleRow("BEDEN", beden, n));
        // A: both colours in three sizes; B: red in the two larger sizes.
        modelA = AddModel("A1", beden);
        for (int r = 0; r < 2; ++r)
            for (int b = 0; b < 3; ++b)
                AddVariant(modelA, r, b);
        modelB = AddModel("B1", beden);
        // Starts at 1, which leaves B without size 36. Its first size is therefore 38, and the
        // tests use that to tell a model's own sizes from those of the whole scale.
        for (int b = 1; b < 3; ++b)
            AddVariant(modelB, 0, b);
        // The selected models are kept per form name and outside any form object, so a selection
        // made in one test would still be there in the next if it were not cleared.
        TfrmTekstilRaporTanim::ModelListesi("frmTekstilEnvanterRapor").clear();
        TfrmTekstilRaporTanim::ModelListesi("frmTekstilGirisCikisRapor").clear();
    }
    void TearDown() override {
        // A message or dialog that no test step had prepared for fails the test here, even if
        // everything else matched.
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        TextileFixture::TearDown();
    }
    // Gives the model every colour in renkler and the whole scale. That alone makes no stock item:
    // the combinations that exist are added one by one with AddVariant. Returns the new model's
    // ID.
    qint64 AddModel(const char *AKod, qint64 ABeden) {
        QStringList ids;
        for (qint64 r : renkler)
            ids << QString::number(r);
        return CallProc(*conn, "SP_MODEL_MAIN_INSERT;1",
                        {{"@MODELKODU", AKod},
                         {"@MODELADI", QString(AKod) + " MODEL"},
                         {"@RENKIDS", ids.join(',')},
                         {"@BEDENID", ABeden}});
    }
    // The colour and size are positions in renkler and bedenler, not database IDs.
    void AddVariant(qint64 AModel, int ARenk, int ABeden) {
        CallProc(*conn, "SP_MODEL_DETAY_INSERT;1",
                 {{"@MODELID", AModel},
                  {"@RENKID", renkler[size_t(ARenk)]},
                  {"@BEDENDETAYID", bedenler[size_t(ABeden)]}});
    }
    // Finds the stock item behind a variant, so AddVariant must have run for the same three values
    // first. Stok(modelB, 0, 0) would have no row to find.
    qint64 Stok(qint64 AModel, int ARenk, int ABeden) {
        TQuery q(conn.get());
        q.SetSQL("SELECT STOKID FROM TBL_MODEL_DETAY WHERE MODELID = ? AND RENKID = ? AND "
                 "BEDENDETAYID = ?");
        q.AddValue(AModel);
        q.AddValue(renkler[size_t(ARenk)]);
        q.AddValue(bedenler[size_t(ABeden)]);
        q.Open();
        return q.FieldByName("STOKID").AsLargeInt();
    }
    // Posts a single movement. The callers pass type 1 with a quantity in and type 2 with a
    // quantity out, and leave the other quantity at 0.
    void Post(qint64 AStok, qint64 ADepo, int ATip, const QDate &ADay, double AIn, double AOut,
              double APrice = 0) {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = ADepo;
        r.HareketTipID = ATip;
        // Each movement gets a document number of its own, so no two of them look like lines of
        // the same document.
        r.BelgeID = ++belge;
        r.Tarih = QDateTime(ADay, QTime(10, 0));
        r.GirenMiktar = DecimalOf(AIn);
        r.CikanMiktar = DecimalOf(AOut);
        r.Fiyat = DecimalOf(APrice);
        // One of the two quantities is 0, so the sum is simply the quantity moved: 5 in at 10
        // gives 50.
        r.Tutar = DecimalOf((AIn + AOut) * APrice);
        PostStokHareket(*conn, {r});
    }
    // A red 36: 5 in, 1 out; A red 38: 2 in and 2 out (a zero balance);
    // A blue never moves; B red 40: 3 in, in the second warehouse.
    void PostMovements() {
        // The dates are spread so that a report date picks out part of them. On 5 March only the
        // first and the third have happened and model A stands at 5 + 2 = 7; on 31 March A has 4 +
        // 0 and B has 3. All of A is in the first warehouse, so choosing the second alone leaves
        // B.
        Post(Stok(modelA, 0, 0), depo1, 1, QDate(2026, 3, 1), 5, 0, 10);
        Post(Stok(modelA, 0, 0), depo1, 2, QDate(2026, 3, 10), 0, 1, 15);
        Post(Stok(modelA, 0, 1), depo1, 1, QDate(2026, 3, 2), 2, 0, 8);
        Post(Stok(modelA, 0, 1), depo1, 2, QDate(2026, 3, 20), 0, 2, 12);
        Post(Stok(modelB, 0, 2), depo2, 1, QDate(2026, 3, 15), 3, 0, 20);
    }
    TStoredProc &Run(const char *AProc,
                     std::initializer_list<std::pair<const char *, QVariant>> AParams) {
        // Replaces the procedure of the previous call, so the reference returned by an earlier Run
        // is no longer valid. Use a result up before calling Run again.
        sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName(QLatin1String(AProc));
        // Loads the procedure's parameters, which must be there before ParamByName can set them by
        // name. Parameters a caller leaves out, such as @MODELIDS in some tests, are not touched
        // afterwards.
        sp->Parameters.Refresh();
        for (const auto &[name, value] : AParams)
            sp->ParamByName(QLatin1String(name)) = value;
        sp->Open();
        return *sp;
    }
    QString Depolar() const { return QString("%1,%2").arg(depo1).arg(depo2); }
    // The rows as "model/colour/size=figures", the size by its number.
    QStringList Rows(const TDataSet &AResult, const QStringList &AFigures) {
        // Maps the database ID of a size back to its label, so the expected rows can say 36
        // instead of an ID that differs from run to run.
        QHash<qint64, QString> numbers;
        for (size_t b = 0; b < bedenler.size(); ++b)
            numbers[bedenler[b]] = QString::number(36 + 2 * int(b));
        QStringList rows;
        for (int r = 0; r < AResult.RecordCount(); ++r) {
            QStringList figures;
            for (const QString &f : AFigures)
                figures << Text(AResult.Value(r, f).Value());
            // Types 2 and 3 return no size, and the part between the last slash and the equals
            // sign is then empty, as in "A1/Kırmızı/=4".
            const TField size = AResult.Value(r, "BEDENDETAYID");
            rows << AResult.Value(r, "MODELKODU").AsString() + "/" +
                        AResult.Value(r, "RENKADI").AsString() + "/" +
                        (size.IsNull() ? QString() : numbers.value(size.AsLargeInt())) + "=" +
                        figures.join(' ');
        }
        return rows;
    }
    // The shape the client relies on: a model's rows together, a group's
    // rows together, a row per size entry in ascending order for types 0 and
    // 1 and one per group for types 2 and 3.
    void ExpectShape(const TDataSet &AResult, int ATip) {
        const TTekstilBedenler sizes = Bedenler(TekstilBedenleri(*conn, QString()));
        // A model or group is entered here when its rows begin. If it comes up again after another
        // one, its rows are not together and the check fails. The matrix builder could otherwise
        // start a second group for it.
        QSet<QString> modelsDone, groupsDone;
        QString model, group;
        int inGroup = 0;
        for (int r = 0; r < AResult.RecordCount(); ++r) {
            const QString m = AResult.Value(r, "MODELID").AsString();
            const QString g = GroupKey(AResult, r, ATip);
            if (m != model) {
                EXPECT_FALSE(modelsDone.contains(m)) << "model apart: " << m.toStdString();
                modelsDone << m;
                model = m;
            }
            if (g != group) {
                EXPECT_FALSE(groupsDone.contains(g)) << "group apart: " << g.toStdString();
                groupsDone << g;
                group = g;
                inGroup = 0;
            }
            const auto &modelSizes = sizes.at(m.toLongLong());
            if (ATip < 2) {
                // Guards the index in the next check: a group with more rows than its model has
                // sizes ends this check instead of reading past the list.
                ASSERT_LT(size_t(inGroup), modelSizes.size());
                // The n-th row of a group must be the model's n-th size. B's list starts at 38, so
                // its first row must be 38 and not 36.
                EXPECT_EQ(AResult.Value(r, "BEDENDETAYID").AsLargeInt(),
                          modelSizes[size_t(inGroup)].ID);
            } else {
                EXPECT_EQ(inGroup, 0) << "one row per group";
            }
            ++inGroup;
        }
    }

    qint64 depo1 = 0, depo2 = 0, modelA = 0, modelB = 0, belge = 0;
    std::vector<qint64> renkler, bedenler;
    // Owned by the fixture so that a result returned by Run outlives the call.
    std::unique_ptr<TStoredProc> sp;
};

TEST_P(TekstilRapor, InventoryProcedureKeepsTheShapeOfEveryType) {
    PostMovements();
    // Types 0 and 1 list every size of a group that has moved, with 0 where nothing is left or
    // nothing ever came in, such as B's 38. A's blue has variants but no movement and does not
    // appear at all. Type 2 adds up the sizes, type 3 the colours too.
    const struct {
        int Tip;
        QStringList Rows;
    } cases[] = {
        {0,
         {"A1/Kırmızı/36=4", "A1/Kırmızı/38=0", "A1/Kırmızı/40=0", "B1/Kırmızı/38=0",
          "B1/Kırmızı/40=3"}},
        {1,
         {"A1/Kırmızı/36=4", "A1/Kırmızı/38=0", "A1/Kırmızı/40=0", "B1/Kırmızı/38=0",
          "B1/Kırmızı/40=3"}},
        {2, {"A1/Kırmızı/=4", "B1/Kırmızı/=3"}},
        {3, {"A1//=4", "B1//=3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tip);
        const TDataSet &result =
            Run("SP_TEKSTIL_ENVANTER_REPORT;1", {{"@TARIH", QDate(2026, 3, 31)},
                                                 {"@DEPOIDS", Depolar()},
                                                 {"@MODELIDS", ""},
                                                 {"@TIP", c.Tip}})
                .Data();
        EXPECT_EQ(Rows(result, {"BAKIYE"}), c.Rows);
        ExpectShape(result, c.Tip);
    }
    // The balance on a date, in the chosen warehouses, of the chosen models.
    EXPECT_EQ(Rows(Run("SP_TEKSTIL_ENVANTER_REPORT;1",
                       {{"@TARIH", QDate(2026, 3, 5)}, {"@DEPOIDS", Depolar()}, {"@TIP", 2}})
                       .Data(),
                   {"BAKIYE"}),
              QStringList{"A1/Kırmızı/=7"});
    // A disappears rather than showing 0, because it has no movement in the chosen warehouse.
    EXPECT_EQ(Rows(Run("SP_TEKSTIL_ENVANTER_REPORT;1", {{"@TARIH", QDate(2026, 3, 31)},
                                                        {"@DEPOIDS", QString::number(depo2)},
                                                        {"@TIP", 3}})
                       .Data(),
                   {"BAKIYE"}),
              QStringList{"B1//=3"});
    EXPECT_EQ(Rows(Run("SP_TEKSTIL_ENVANTER_REPORT;1", {{"@TARIH", QDate(2026, 3, 31)},
                                                        {"@DEPOIDS", Depolar()},
                                                        {"@MODELIDS", QString::number(modelB)},
                                                        {"@TIP", 3}})
                       .Data(),
                   {"BAKIYE"}),
              QStringList{"B1//=3"});
    // Before the first movement the result is empty; it does not list the models with zero
    // balances.
    EXPECT_EQ(Run("SP_TEKSTIL_ENVANTER_REPORT;1",
                  {{"@TARIH", QDate(2026, 2, 1)}, {"@DEPOIDS", Depolar()}, {"@TIP", 0}})
                  .Data()
                  .RecordCount(),
              0);
}

TEST_P(TekstilRapor, InOutProcedureValuesTheQuantitiesAtThePriceChosen) {
    PostMovements();
    // A second purchase of A red 36 at another price, before the period.
    Post(Stok(modelA, 0, 0), depo1, 1, QDate(2026, 3, 3), 5, 0, 20);
    // The ID returned here is passed as @FIYATTIPID in the third case, in place of the fixed
    // values -1 and -2.
    const qint64 satis =
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FIYAT_TIP"),
                            {{"ACIKLAMA", "PERAKENDE"}, {"ALISSATIS", "S"}, {"GECERLIFIYAT", "E"}});
    TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_FIYAT"),
                        {{"STOKID", Stok(modelA, 0, 0)}, {"FIYATTIPID", satis}, {"FIYAT", 25}});
    // The order of the six figures in every expected row: quantity and amount in, quantity and
    // amount out, then the balance and its amount.
    const QStringList figures{"GIRISMIKTARI", "GIRISTUTARI", "CIKISMIKTARI",
                              "CIKISTUTARI",  "BAKIYE",      "BAKIYETUTARI"};
    // A red 36 has 5 + 5 - 1 = 9 left. With "-2" it is valued at the last purchase price: 1 * 20
    // and 9 * 20 = 180. With "-1" the average is (5 * 10 + 5 * 20) / 10 = 15, which gives 15 and
    // 135. The price type gives 25 and 225. The 38 went out at 12 but is valued at its purchase
    // price, 2 * 8 = 16.
    const struct {
        QString Fiyat;
        QStringList Rows;
    } cases[] = {
        // From 5 March: A red 36 went out once (bought at 10, then at 20); 38
        // went out twice (bought at 8); B red 40 came in at 20. The remainder
        // is the balance at the end.
        {"-2",
         {"A1/Kırmızı/36=0 0 1 20 9 180", "A1/Kırmızı/38=0 0 2 16 0 0", "A1/Kırmızı/40=0 0 0 0 0 0",
          "B1/Kırmızı/38=0 0 0 0 0 0", "B1/Kırmızı/40=3 60 0 0 3 60"}},
        {"-1",
         {"A1/Kırmızı/36=0 0 1 15 9 135", "A1/Kırmızı/38=0 0 2 16 0 0", "A1/Kırmızı/40=0 0 0 0 0 0",
          "B1/Kırmızı/38=0 0 0 0 0 0", "B1/Kırmızı/40=3 60 0 0 3 60"}},
        // A price type: only A red 36 has a price in it; the rest is valued at 0.
        {QString::number(satis),
         {"A1/Kırmızı/36=0 0 1 25 9 225", "A1/Kırmızı/38=0 0 2 0 0 0", "A1/Kırmızı/40=0 0 0 0 0 0",
          "B1/Kırmızı/38=0 0 0 0 0 0", "B1/Kırmızı/40=3 0 0 0 3 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Fiyat.toStdString());
        const TDataSet &result =
            Run("SP_TEKSTIL_GIRIS_CIKIS_REPORT;1", {{"@ILKTARIH", QDate(2026, 3, 5)},
                                                    {"@SONTARIH", QDate(2026, 3, 31)},
                                                    {"@DEPOIDS", Depolar()},
                                                    {"@MODELIDS", ""},
                                                    {"@FIYATTIPID", c.Fiyat},
                                                    {"@TIP", 0}})
                .Data();
        EXPECT_EQ(Rows(result, figures), c.Rows);
        ExpectShape(result, 0);
        // A size without a price must come back with amounts of 0, not null, and this names the
        // field that breaks the rule.
        for (int r = 0; r < result.RecordCount(); ++r)
            for (const char *f : {"GIRISTUTARI", "CIKISTUTARI", "BAKIYETUTARI"})
                EXPECT_FALSE(result.Value(r, f).IsNull()) << f;
    }
    // For the other types only the order and grouping of the rows are checked, since the figures
    // are covered above for type 0.
    for (int tip = 1; tip <= 3; ++tip)
        ExpectShape(Run("SP_TEKSTIL_GIRIS_CIKIS_REPORT;1", {{"@ILKTARIH", QDate(2026, 3, 5)},
                                                            {"@SONTARIH", QDate(2026, 3, 31)},
                                                            {"@DEPOIDS", Depolar()},
                                                            {"@TIP", tip}})
                        .Data(),
                    tip);
}

TEST_P(TekstilRapor, RunRefusesWithoutModelsOrWarehouses) {
    THolder<TfrmTekstilEnvanterRapor> form(NewForm<TfrmTekstilEnvanterRapor>());
    EXPECT_EQ(form->grdRaporBandedTableView1->Tree()->EmptyText(), "Gösterilecek Veri Bulunamadı");
    // Neither models nor "all models" are chosen yet, so the run stops at the first check and
    // returns false.
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Model Seçimi Yapılmamış.!"});

    // Satisfies the check on models, so that the next refusal can only come from the warehouses.
    form->chkTumu->setChecked(true);
    for (int i = 0; i < form->lstDepo->count(); ++i)
        form->lstDepo->item(i)->setCheckState(Qt::Unchecked);
    // Messages pile up across runs; clearing them lets each comparison expect exactly the one
    // message of the run that follows.
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Depo Seçimi Yapılmamış.!"});

    // A run with "Tüm Modeller" forgets an earlier selection.
    form->lstDepo->item(0)->setCheckState(Qt::Checked);
    // The selection is set while "all models" is still ticked. The run succeeds and empties it, so
    // unticking the box afterwards leaves nothing selected and the next run is refused.
    form->ModelListesi() = QString::number(modelA);
    prompt.Scripted().ClearCalls();
    EXPECT_TRUE(form->btnRaporClick());
    EXPECT_TRUE(form->ModelListesi().isEmpty());
    form->chkTumu->setChecked(false);
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Model Seçimi Yapılmamış.!"});

    // Opening the picker empties the list; cancelling it leaves it empty.
    form->ModelListesi() = QString::number(modelA);
    // Prepares the answer to the picker before it opens; the scripted prompt closes the dialog as
    // cancelled.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    form->btnModelListClick();
    EXPECT_TRUE(form->ModelListesi().isEmpty());
}

TEST_P(TekstilRapor, InventoryRunShowsTheMatrixWithItsStylesAndSwatches) {
    PostMovements();
    THolder<TfrmTekstilEnvanterRapor> form(NewForm<TfrmTekstilEnvanterRapor>());
    form->edtIlkTarih->SetDate(QDate(2026, 3, 31));
    // The selection is a comma-separated list of model IDs, the same form the procedures take in
    // @MODELIDS.
    form->ModelListesi() = QString("%1,%2").arg(modelA).arg(modelB);
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(Shape(form->Matris()), "HDTHDTG");
    // The same model object is read again after the second run below, so a run must refill the
    // grid's model and not replace it.
    TReportGridModel &m = *form->grdRaporBandedTableView1->Model();
    ASSERT_EQ(m.RowCount(), 7);
    auto text = [&](int ARow, const char *AField) {
        return m.DisplayText(ARow, m.ColumnOfField(QLatin1String(AField)));
    };
    EXPECT_EQ(text(0, "ColB1"), "36");
    EXPECT_EQ(text(1, "ColModelAdi"), "A1 MODEL");
    // A size with no stock left shows 0 and not a blank.
    EXPECT_EQ(text(1, "ColB1") + "|" + text(1, "ColB2") + "|" + text(1, "ColToplam"), "4|0|4");
    // Size columns are filled by position within the model: ColB1 means 36 in A's block and 38 in
    // B's.
    EXPECT_EQ(text(3, "ColB1") + "|" + text(3, "ColB2"), "38|40");
    EXPECT_EQ(text(6, "ColModelAdi"), "Genel Toplam");
    EXPECT_EQ(text(6, "ColToplam"), "7");
    // The colour is shown as the cell's background, translated from the colour text stored with
    // the colour.
    const QModelIndex swatch = m.IndexOfRow(1, m.ColumnOfField("colR"));
    EXPECT_EQ(m.data(swatch, Qt::BackgroundRole).value<QColor>(), RenkText::TextToColor("clRed"));
    EXPECT_TRUE(m.data(m.IndexOfRow(2, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m.data(m.IndexOfRow(1, 0), Qt::FontRole).isValid());
    EXPECT_EQ(form->fReportHeader, " [ 31.03.2026 - " + form->edtSonTarih->text() + " ]");
    EXPECT_TRUE(form->grdRapor->PrintSettings().Landscape);

    // "Stok Kartına Git" reads the type chosen now.
    form->cbxTip->setCurrentIndex(3);
    form->grdRaporBandedTableView1->FocusRow(1);
    prompt.Scripted().ClearCalls();
    form->mnuStokKartiClick();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{"Model Tipine Göre Rapor Alınmış Stok Kartına Gidilemez.!"});

    // Type 2: one column of balances, no size headers, no "Toplam" band.
    form->cbxTip->setCurrentIndex(2);
    ASSERT_TRUE(form->btnRaporClick());
    // Each model has one colour that moved, so each gives one data row and its subtotal. The two
    // models together show 4 + 3 = 7 in total.
    EXPECT_EQ(Shape(form->Matris()), "DTDTG");
    EXPECT_TRUE(form->grdRaporBandedTableView1->IsColumnVisible("ColB1"));
    EXPECT_FALSE(form->grdRaporBandedTableView1->IsColumnVisible("ColB2"));
    EXPECT_FALSE(form->grdRaporBandedTableView1->IsColumnVisible("ColToplam"));
    EXPECT_FALSE(form->grdRaporBandedTableView1->IsColumnVisible("ColKavala"));
    EXPECT_EQ(m.ColumnCaption(m.ColumnOfField("ColB1")), "Bakiye");
}

TEST_P(TekstilRapor, InOutFormListsThePricesAndFormatsTheAmounts) {
    // The types are inserted out of order on purpose for the list: a purchase type marked "H" must
    // be left out, while a sales type marked "H" is listed, but after the valid one that was
    // inserted later.
    for (const auto &[ad, yon, gecerli] :
         {std::tuple{"ALIS GECERLI", "A", "E"}, std::tuple{"ALIS ESKI", "A", "H"},
          std::tuple{"SATIS ESKI", "S", "H"}, std::tuple{"SATIS GECERLI", "S", "E"}})
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FIYAT_TIP"),
                            {{"ACIKLAMA", ad}, {"ALISSATIS", yon}, {"GECERLIFIYAT", gecerli}});
    // 1000 * 1.2345 = 1234.5, an amount that needs both a thousands separator and a filled-up
    // second decimal when shown.
    Post(Stok(modelA, 0, 0), depo1, 1, QDate(2026, 3, 1), 1000, 0, 1.2345);
    THolder<TfrmTekstilGirisCikisRapor> form(NewForm<TfrmTekstilGirisCikisRapor>());
    QStringList items;
    for (int i = 0; i < form->cbxFiyat->count(); ++i)
        items << form->cbxFiyat->itemText(i);
    EXPECT_EQ(items, (QStringList{"ORTALAMA ALIŞ FİYATI", "SON MALİYET FİYATI", "ALIS GECERLI",
                                  "SATIS GECERLI", "SATIS ESKI"}));
    // The second entry is the default, and its value "-2" is the last purchase price in the
    // procedure test.
    EXPECT_EQ(form->cbxFiyat->currentText(), "SON MALİYET FİYATI");
    EXPECT_EQ(form->FiyatTipID(), "-2");

    form->edtIlkTarih->SetDate(QDate(2026, 3, 1));
    form->edtSonTarih->SetDate(QDate(2026, 3, 31));
    form->chkTumu->setChecked(true);
    form->cbxTip->setCurrentIndex(2);
    ASSERT_TRUE(form->btnRaporClick());
    // Type 2 has no size header, so the blocks start at rows 0, 6 and 12. Within a block the even
    // rows are quantities and the odd ones amounts, which is what the rows picked below rest on.
    EXPECT_EQ(Shape(form->Matris()), "DDDDDDTTTTTTGGGGGG");
    TReportGridModel &m = *form->grdRaporBandedTableView1->Model();
    const int b1 = m.ColumnOfField("ColB1");
    EXPECT_EQ(m.DisplayText(0, b1), "1000");      // Giren Miktar
    EXPECT_EQ(m.DisplayText(1, b1), "1.234,50");  // Giren Tutar
    EXPECT_EQ(m.DisplayText(7, b1), "1.234,50");  // Top.Gir.Tut.
    EXPECT_EQ(m.DisplayText(13, b1), "1.234,50"); // G.T.Gir.Tut.
    EXPECT_EQ(m.DisplayText(12, b1), "1000");     // G.T.Gir.Mik.
    EXPECT_TRUE(form->grdRaporBandedTableView1->IsColumnVisible("colTip"));
    EXPECT_EQ(m.ColumnCaption(b1), "Toplam");
    EXPECT_EQ(form->fReportHeader, " [ 01.03.2026 - 31.03.2026 ]");

    // The spreadsheet gets the amounts as numbers, shown as on the screen.
    const TGridSheet sheet = form->grdRaporBandedTableView1->Sheet(false);
    // The sheet has its own column order, so the column is found by its caption and not by the
    // number it has in the grid.
    const int sheetB1 = int(sheet.Captions.indexOf("Toplam"));
    ASSERT_GE(sheetB1, 0);
    // Row 1 is read next, so a sheet that is too short must stop the test here.
    ASSERT_GT(sheet.Rows.size(), size_t(1));
    EXPECT_EQ(sheet.Rows[1].Cells.at(sheetB1), "1.234,50");
    EXPECT_EQ(TDecimal::FromVariant(sheet.Rows[1].Values.at(sheetB1)), TDecimal::Parse("1234.5"));
}

// "Model Kartına Git" opens the card only from a row that names a model: the
// first row of a group, never a size header, a group's further row or a total.
TEST_P(TekstilRapor, ModelCardOpensOnlyFromAGroupsFirstRow) {
    // The card is opened through the form registry, so the textile forms have to be registered
    // before the command can find it.
    RegisterTextileForms();
    // The module's shared connection is separate from the fixture's conn. It is pointed at the
    // same database, so that what is read through it matches the data posted here.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    module.connDB->Session().UserID = kUser;
    SetFormHost(nullptr);
    PostMovements();
    // Asks the registry for the open card; null means that none has been opened.
    auto opened = [] {
        return qobject_cast<TfrmModelTanim *>(FormRegistry().Instance("frmModelTanim"));
    };
    THolder<TfrmTekstilGirisCikisRapor> form(NewForm<TfrmTekstilGirisCikisRapor>());
    form->edtIlkTarih->SetDate(QDate(2026, 3, 1));
    form->edtSonTarih->SetDate(QDate(2026, 3, 31));
    form->ModelListesi() = QString("%1,%2").arg(modelA).arg(modelB);
    ASSERT_TRUE(form->btnRaporClick());
    // H, A's six group rows, its six subtotals, H, B's group, totals.
    ASSERT_EQ(Shape(form->Matris()).left(15), "HDDDDDDTTTTTTHD");
    // One row of each kind that must not open a card: A's size header, the second row of its
    // group, its first subtotal, B's header and the last grand total. The check runs after each,
    // so a wrong opening is reported with its row.
    for (int row : {0, 2, 7, 13, form->grdRaporBandedTableView1->RowCount() - 1}) {
        SCOPED_TRACE(row);
        form->grdRaporBandedTableView1->FocusRow(row);
        form->mnuModelKartiClick();
        EXPECT_EQ(opened(), nullptr);
    }
    // B's first group row: one header, six group rows and six subtotals of A, then B's header fill
    // rows 0 to 13.
    form->grdRaporBandedTableView1->FocusRow(14);
    form->mnuModelKartiClick();
    // A QPointer turns null if the card is deleted elsewhere, so the delete below cannot hit a
    // form that is already gone.
    QPointer<TfrmModelTanim> card = opened();
    ASSERT_NE(card.data(), nullptr);
    EXPECT_EQ(card->edtID->text().toLongLong(), modelB);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    // The card goes before the shared connection is closed, so it does not outlive the connection
    // it was opened with.
    delete card.data();
    module.connDB->Close();
}

// Runs every TEST_P above once for each database backend and puts the backend's name into the test
// name. The matrix tests declared with TEST need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, TekstilRapor, ::testing::ValuesIn(TestBackends()),
                         [](const auto &AInfo) { return BackendName(AInfo.param); });
} // namespace
