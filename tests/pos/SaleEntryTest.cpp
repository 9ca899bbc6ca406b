// Item entry on the touch sale's rows: what a cashier types or scans, and the
// rows, messages, sounds and timers it leads to.
#include "core/config/Settings.h"
#include "tests/pos/SaleFixture.h"

#include <functional>
#include <vector>

namespace {
using namespace SaleCol;

// One thing the cashier does.
struct TStep {
    // Code goes into the code cell of the first empty row, Star gives that row its quantity before
    // the item is known, and Quantity overtypes the quantity of row 1 whatever came before.
    enum TKind { Code, Star, Quantity } Kind;
    QString Text;
};

// The table fills this by position, so a new field belongs at the end, with a default, or the
// existing rows shift. Expectations left out are still compared: an empty list or a zero demands
// that no such message, timer or sound came.
struct TEntryCase {
    const char *Name;
    std::vector<std::pair<const char *, const char *>> Ini;     // section DB
    std::vector<std::pair<const char *, const char *>> Company; // settings table
    std::vector<TStep> Steps;
    QStringList Rows; // "code|quantity|price" of the filled rows
    QStringList Messages;
    // Written as the view records them, "name:tag", or the bare name for tag 0. In the merging
    // case the second code was typed into row 2, hence "tmrSatirSil:2".
    QStringList Timers;
    int Tones = 0;
    int Sounds = 0;
    std::optional<QString> Weight = std::nullopt; // the scale's answer
};

TStep C(const QString &AText) {
    return {TStep::Code, AText};
}
TStep S(const QString &AText) {
    return {TStep::Star, AText};
}
// A value typed into the quantity cell of row 1.
TStep Q(const QString &AText) {
    return {TStep::Quantity, AText};
}

// The text carries the name the fixture gives S004, so the two must be changed together.
const QString kSifirFiyat =
    QString::fromUtf8("HEDİYE ÇANTA İSİMLİ ÜRÜN SIFIR FİYATLI OLDUĞUNDAN SATILAMAZ.!");

// The numbers follow from the fixture's stocks. The box barcode of S001 sells at 12 x 10 = 120. On
// a label the five digits 01250 become a quantity of 1,25 for the stock marked "E", while 00450
// becomes a price of 4,5 with quantity 1 for the one marked "P".
std::vector<TEntryCase> Cases() {
    return {
        {"ABarcodeSellsOnePiece", {}, {}, {C("8690000000017")}, {"S001|1|10"}},
        {"AStockCodeSellsToo", {}, {}, {C("S006")}, {"S006|1|3"}},
        {"AUnitBarcodeSellsItsUnitAtItsMultiple", {}, {}, {C("8690000000024")}, {"S001|1|120"}},
        {"ALabelCarryingAWeightSellsIt",
         {},
         {},
         {C(ScaleLabel("2700021", "01250"))},
         {"2700021|1,25|100"}},
        {"ALabelCarryingAPriceKeepsIt",
         {},
         {},
         {C(ScaleLabel("2800031", "00450"))},
         {"S003|1|4,5"}},
        {"AStarBeforeTheCodeGivesTheQuantity", {}, {}, {S("3"), C("S001")}, {"S001|3|10"}},
        {"AFractionOnAWholeStockIsRefused",
         {},
         {},
         {S("1,5"), C("S006")},
         {},
         {QString::fromUtf8("MİKTAR HATALI GİRİLMİŞ.!")}},
        {"AFractionOnAFractionalStockSells", {}, {}, {S("0,5"), C("S003")}, {"S003|0,5|20"}},
        {"AFourteenCharacterTicketRecallsAHeldSale",
         {},
         {},
         {C("12345678901234")},
         {},
         {},
         {"tmrBekletme"}},
        {"ASixteenCharacterTicketBeginningTwentyToo",
         {},
         {},
         {C("2012345678901234")},
         {},
         {},
         {"tmrBekletme"}},
        {"WithoutTicketsTheCodeIsLookedUp",
         {{"ISBEKLETMENOTUSE", "1"}},
         {},
         {C("12345678901234")},
         {},
         {},
         {},
         0,
         1},
        {"AnUnknownCodeSoundsWithoutAMessage", {}, {}, {C("999")}, {}, {}, {}, 0, 1},
        {"AnUnknownCodeSaysSoWhenAsked",
         {{"URUNBULUNAMADIMESAJI", "1"}},
         {},
         {C("999")},
         {},
         {QString::fromUtf8("HATALI ÜRÜN KODU")},
         {},
         0,
         1},
        {"AZeroPriceIsRefusedWhereForbidden",
         {},
         {{"SIFIRFIYATSATIS", "0"}},
         {C("S004")},
         {},
         {kSifirFiyat},
         {},
         3},
        {"AZeroPriceSellsByDefault", {}, {}, {C("S004")}, {"S004|1|0"}},
        {"TheSameItemTwiceMergesWhenMergingIsOn",
         {},
         {{"HIZLISATISMIKTARBIRLESTIRME", "0"}},
         {C("S001"), C("8690000000017")},
         {"S001|2|10"},
         {},
         {"tmrSatirSil:2"}},
        {"TheSameItemTwiceGivesTwoRowsByDefault",
         {},
         {},
         {C("S001"), C("S001")},
         {"S001|1|10", "S001|1|10"}},
        {"TheBoxIsNeverMergedIntoThePieces",
         {},
         {{"HIZLISATISMIKTARBIRLESTIRME", "0"}},
         {C("S001"), C("8690000000024")},
         {"S001|1|10", "S001|1|120"}},
        {"AWeighedItemTakesTheScalesWeight",
         {{"TERAZIPORTNO", "1"}},
         {},
         {C("2700021")},
         {"S002|1,25|100"},
         {},
         {},
         0,
         0,
         QStringLiteral("1,250")},
        {"AWeighedItemWithoutAnAnswerIsNotSold",
         {{"TERAZIPORTNO", "1"}},
         {},
         {C("2700021")},
         {},
         {QString::fromUtf8("TERAZİDE ÜRÜN YOK YADA STABİL DEĞİL.!")}},
        {"AScanInTheQuantityCellSellsInANewRow",
         {},
         {},
         {C("S006"), Q("8690000000017")},
         {"S006|1|3", "S001|1|10"}},
        {"AShortQuantityIsTakenWhereTyped", {}, {}, {C("S006"), Q("4")}, {"S006|4|3"}},
    };
}

class SaleEntryCase : public SaleDb {
protected:
    // Both kinds of settings have to be written before NewSale, which reads them once for the sale
    // it builds; the steps then run in order on that one sale.
    void Run(const TEntryCase &ACase) {
        for (const auto &[key, value] : ACase.Ini)
            WriteIni(QStringLiteral("DB"), QLatin1String(key), QLatin1String(value));
        for (const auto &[name, value] : ACase.Company)
            Setting(name, value);
        // The scale object is shared by all cases, so it is assigned even when the case has no
        // weight; otherwise an earlier answer would linger.
        scale->Weight = ACase.Weight;
        TSale &s = NewSale();
        // Can only be set after NewSale has refreshed the settings. It stands in for the screen,
        // which shows the weight field when a scale port is configured.
        view.WeightShown = settings.TeraziPortNo >= 1;
        for (const TStep &step : ACase.Steps) {
            switch (step.Kind) {
            case TStep::Code:
                // The empty row is looked up at every step, so a second code lands below the
                // first.
                s.TypeCode(s.Rows.FirstEmptyCode(), step.Text);
                break;
            case TStep::Star:
                s.QuantityBeforeItem(s.Rows.FirstEmptyCode(), step.Text);
                break;
            case TStep::Quantity: {
                // Whatever ValidateCell leaves in this copy is what gets stored. A refused value
                // must not be: the barcode scanned here is expected to leave row 1 at quantity 1
                // and to sell S001 in a row of its own.
                QString value = step.Text;
                s.iActiveRow = 1;
                if (s.ValidateCell(Miktar, 1, value))
                    s.Rows.SetText(Miktar, 1, value);
                break;
            }
            }
        }
    }
};

TEST_P(SaleEntryCase, TypedValuesAndTheRowsTheyMake) {
    for (const TEntryCase &c : Cases()) {
        SCOPED_TRACE(c.Name);
        // Each case on a fresh settings file and sale.
        TTempHome own;
        // One fixture and one database serve every case, so earlier messages, tones and view
        // records are cleared here, or a case would be judged on those of the case before.
        prompt.Scripted().ClearCalls();
        beeper.Tones.clear();
        view = TRecordingView();
        // The label prefixes are kept because SetUp writes them just once and the label cases need
        // them.
        conn->Write(QStringLiteral("DELETE FROM TBL_SETTINGS WHERE NAME <> 'TERAZIBARKOD'"));
        Run(c);
        EXPECT_EQ(FilledRows(), c.Rows);
        EXPECT_EQ(prompt.Scripted().Messages(), c.Messages);
        EXPECT_EQ(view.Timers, c.Timers);
        EXPECT_EQ(beeper.Tones.size(), c.Tones);
        EXPECT_EQ(view.Sounds, c.Sounds);
        // A sale with rows is a changed sale; the totals follow its rows.
        TDecimal sum;
        // Row 0 is the heading. The rows are added as they stand and only the sum is rounded, so
        // no rounding error per row creeps into the expected total.
        for (int r = 1; r < sale->Rows.RowCount(); ++r)
            if (sale->Rows.IsFilled(r))
                sum += sale->Rows.Number(ToplamTutarUzun, r);
        EXPECT_EQ(sale->Totals.Toplam, SaleArithmetic::Round2(sum));
    }
}

// The whole table runs once per backend. The backend's name ends the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SaleEntryCase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
