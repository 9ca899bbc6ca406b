// The order's checks before saving on both databases: the state rules with
// their rights and passwords, the refusals in their order with their texts,
// focus and row, the cut-off hour on a fixed clock, the duplicate stock and
// the stock list the block and limit checks send.
#include "documents/common/LineRows.h"
#include "documents/order/SiparisChecks.h"
#include "tests/documents/InvoiceFixture.h"

#include <functional>
#include <set>

namespace {
using D = TSiparisDurumu;
using O = TSiparisOdak;

// Wide enough for column 33, the highest column the tests write.
constexpr int kColumns = 42;

// Keeps one order header, its lines and its model rows as members that pass every check. A test
// spoils one or more of them and calls Run, which returns the first refusal, or nothing when the
// order may be saved.
class SiparisFormChecks : public InvoiceDb {
protected:
    void SetUp() override {
        // Reset reads cari, depo and the other ids, so the base set-up runs first.
        InvoiceDb::SetUp();
        Reset();
    }

    // A new purchase order that passes every check, with two lines.
    void Reset() {
        // Header and rows are replaced whole, so nothing a former case spoiled survives. The
        // rights, the password, the asked list and the stored settings are left as they are; a
        // test that changes those has to put them back itself.
        header = TSiparisCheckHeader();
        lines = TTextLineRows(kColumns, 12);
        models = TTextLineRows(kColumns, 12);
        header.IsNew = true;
        header.HareketTipID = HareketTip::AlisSiparisi;
        header.CariID = cari;
        header.BelgeKodu = QStringLiteral("S0001");
        header.BelgeTarihi = QDate(2026, 3, 10);
        // Thirty days after the order's date; a due date before 10 March would be refused.
        header.VadeTarihi = QDate(2026, 4, 9);
        header.FiyatTipID = alisFiyat;
        header.DovizID = tl;
        header.DovizKuru = DecimalOf("1");
        header.MasrafMerkeziID = masrafMerkezi;
        header.DepoID = depo;
        Line(1, parca, "S001", "5");
        Line(2, tartili, "S002", "2,5");
    }

    // A line of the stock with a quantity, its quantity not yet converted the
    // same.
    void Line(int ARow, qint64 AStok, const char *AKod, const char *AMiktar) {
        // The checks read the stock's ID from column 33, its code from 1, the quantity from 5 and
        // the part still to be converted from 6. Rows count from 1.
        lines.SetText(33, ARow, QString::number(AStok));
        lines.SetText(1, ARow, QLatin1String(AKod));
        lines.SetText(5, ARow, QLatin1String(AMiktar));
        lines.SetText(6, ARow, QLatin1String(AMiktar));
    }

    // Updates the row when the name is there already and inserts it otherwise, so one test can set
    // the same name several times, as the duplicate and cut-off tests do.
    void Setting(const char *AName, const QString &AValue) {
        if (Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }

    // The time is passed in, so the cut-off check does not depend on when the tests run; noon
    // serves the tests that do not care about it.
    std::optional<TSiparisRed> Run(const QTime &ANow = QTime(12, 0)) {
        TSiparisCheckScreens screens;
        // The right is noted before it is answered, so a refused question shows up in asked too. A
        // correct password stands in for whatever right the user lacks.
        screens.Yetki = [this](const QString &ARight) {
            asked.push_back(ARight);
            return rights.count(ARight) > 0 || password;
        };
        return SiparisCheckBeforeSave(*conn, header, lines, &models, TSiparisCheckColumns(), ANow,
                                      screens);
    }

    TSiparisCheckHeader header;
    TTextLineRows lines{kColumns, 12};
    TTextLineRows models{kColumns, 12};
    std::set<QString> rights;
    bool password = false;
    // Grows over every Run until a test clears it, so clear it before comparing.
    std::vector<QString> asked;
};

// Asked when the loaded state is Onay, before the other rules of that state; kDurum is asked when
// the state is really changed, and after kOnay where both are needed.
const QString kOnay = QStringLiteral("SIPONAYDUZENYETKI");
const QString kDurum = QStringLiteral("SIPDURUMDUZENYETKI");

TEST_P(SiparisFormChecks, TheStateRulesOfASavedOrder) {
    const QString acikKapali = QStringLiteral(
        "Açık Durumdaki Siparişler, Dönüşüm Yapılmadan\r\nKapalı Duruma Alınamazlar.!");
    const QString kapali =
        QStringLiteral("Kapalı Durumdaki Siparişler Üzerinde, Dönüşüm Yapıldıkları\r\n"
                       "Belgeler Silinmedikçe İşlem Yapılamaz.!");
    const QString onayYetki =
        QStringLiteral("Onaylanan Bir Sipariş Üzerinde Yetkiniz Olmadan Değişiklik Yapamazsınız.!");
    const QString donusum =
        QStringLiteral("Dönüşüme Uğrayan Siparişler Üzerinde,\r\n"
                       "Dönüşüm Yapıldıkları Belgeler Silinmedikçe İşlem Yapılamaz.!");
    const QString onayKapali =
        QStringLiteral("Onay Durumdaki Siparişler,\r\n"
                       "Sadece Dönüşüm İşlemi İle Kapalı Duruma Getirilebilirler.!");
    const QString onayOnay =
        QStringLiteral("Onay Durumdaki Siparişler Üzerinde Değişiklik Yapılamaz.!");
    const QString iptal =
        QStringLiteral("İptal Durumdaki Siparişler,\r\nSadece Açık Duruma Getirilebilirler.!");
    const QString durum = QStringLiteral("Sipariş Durum Değiştirme Yetkiniz Yok.!");

    // Each row is one change from the loaded to the chosen state. From Onay to Acik without rights
    // or password, kOnay is refused and kDurum is never reached, so Asked holds kOnay alone; with
    // the password both questions pass and both are listed.
    const struct {
        D Loaded, Chosen;
        std::set<QString> Rights;
        bool Password;
        // Only one case sets this. Its Asked list ends at kOnay although the user holds kDurum
        // too, which places the conversion rule between the two rights.
        bool PartlyConverted;
        QString Text; // empty: saved
        std::vector<QString> Asked;
    } cases[] = {
        {D::Acik, D::Acik, {}, false, false, {}, {}},
        {D::Acik, D::Kapali, {kDurum}, true, false, acikKapali, {}},
        {D::Acik, D::Onay, {}, false, false, durum, {kDurum}},
        {D::Acik, D::Onay, {}, true, false, {}, {kDurum}},
        {D::Acik, D::Onay, {kDurum}, false, false, {}, {kDurum}},
        {D::Kapali, D::Kapali, {kOnay, kDurum}, true, false, kapali, {}},
        {D::Kapali, D::Acik, {kOnay, kDurum}, true, false, kapali, {}},
        {D::Onay, D::Acik, {}, false, false, onayYetki, {kOnay}},
        {D::Onay, D::Acik, {kDurum}, false, false, onayYetki, {kOnay}},
        {D::Onay, D::Acik, {}, true, false, {}, {kOnay, kDurum}},
        {D::Onay, D::Iptal, {kOnay}, false, false, durum, {kOnay, kDurum}},
        {D::Onay, D::Iptal, {kOnay}, true, false, {}, {kOnay, kDurum}},
        {D::Onay, D::Acik, {kOnay, kDurum}, false, true, donusum, {kOnay}},
        {D::Onay, D::Kapali, {kOnay, kDurum}, false, false, onayKapali, {kOnay}},
        {D::Onay, D::Onay, {kOnay, kDurum}, false, false, onayOnay, {kOnay}},
        {D::Iptal, D::Onay, {kOnay, kDurum}, true, false, iptal, {}},
        {D::Iptal, D::Kapali, {kOnay, kDurum}, true, false, iptal, {}},
        {D::Iptal, D::Acik, {}, false, false, durum, {kDurum}},
        {D::Iptal, D::Acik, {kDurum}, false, false, {}, {kDurum}},
    };
    header.IsNew = false;
    header.ID = 7;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2, password %3")
                         .arg(int(c.Loaded))
                         .arg(int(c.Chosen))
                         .arg(c.Password)
                         .toStdString());
        header.Loaded = c.Loaded;
        header.Chosen = c.Chosen;
        rights = c.Rights;
        password = c.Password;
        asked.clear();
        // Row 2 orders 2,5, so 1 left means that 1,5 has been converted. The full quantity is
        // written back for the other cases, because Reset is not called between them.
        lines.SetText(6, 2, c.PartlyConverted ? QStringLiteral("1") : QStringLiteral("2,5"));
        const auto red = Run();
        if (c.Text.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, that is when red
            // holds a value.
            EXPECT_FALSE(red) << red->Text.toStdString();
        } else {
            // Leaves the test on an empty result, before the lines below dereference it.
            ASSERT_TRUE(red);
            EXPECT_EQ(red->Text, c.Text);
            EXPECT_EQ(red->Odak, O::Durum);
        }
        // Compares order and number as well, so a right asked twice or too early fails.
        EXPECT_EQ(asked, c.Asked);
    }
}

// The state rules come after the header's checks and before the lines'; the
// state change's right after the lines'.
TEST_P(SiparisFormChecks, TheStateRulesStandBetweenTheHeaderAndTheLineChecks) {
    header.IsNew = false;
    header.ID = 7;
    header.Loaded = D::Iptal;
    header.Chosen = D::Onay;
    // Two faults at once: Iptal to Onay is forbidden and the warehouse is missing. The warehouse
    // text coming back proves that the header is checked first.
    header.DepoID = 0;
    ASSERT_TRUE(Run());
    EXPECT_EQ(Run()->Text, QStringLiteral("Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!"));
    header.DepoID = depo;
    // Now the forbidden state change competes with a zero quantity in row 2, and the state has to
    // win.
    lines.SetText(5, 2, QStringLiteral("0"));
    EXPECT_EQ(Run()->Odak, O::Durum);

    // Acik to Onay breaks no state rule but needs kDurum, which the user lacks. The bad quantity
    // in row 2 still has to be reported first, with no right asked.
    header.Loaded = D::Acik;
    asked.clear();
    const auto red = Run();
    ASSERT_TRUE(red);
    // Sixteen characters reach the first letter of the quantity text, enough to tell it from the
    // other refusals.
    EXPECT_EQ(red->Text.left(16), QStringLiteral("2 Nolu Satırda M"));
    EXPECT_TRUE(asked.empty()) << "the state's right is asked after the lines";
}

TEST_P(SiparisFormChecks, TheRefusalsInTheirOrder) {
    using TBreak = std::function<void()>;
    // Many cases carry two faults, and the expected text shows which check comes first. In the
    // last one rows 1 and 6 share a stock, and so do rows 2 and 4. Row 6 is reported, not 4,
    // because the search takes the stock of row 1 and looks through all later rows before it turns
    // to row 2.
    const struct {
        const char *Name;
        TBreak Break;
        QString Text;
        O Odak;
        // The grid row to go to, or 0 when the refusal belongs to a header field.
        int Row;
    } cases[] = {
        {"no account, no code", [this] { header.CariID = 0, header.BelgeKodu.clear(); },
         "Cari Seçimi Yapılmamış.!", O::Cari, 0},
        {"a blank code", [this] { header.BelgeKodu = QStringLiteral("  "); },
         "Belge Kodu Girilmemiş.!", O::BelgeKodu, 0},
        {"the first row without a stock",
         [this] {
             lines.SetText(33, 1, QString());
             header.VadeTarihi = QDate(2026, 3, 1);
         },
         "Ürün Bilgisi Girilmemiş", O::Lines, 1},
        {"due before the date", [this] { header.VadeTarihi = QDate(2026, 3, 9); },
         "Vade Tarihi Belge Tarihinden Küçük Olamaz.!", O::VadeTarihi, 0},
        {"no price type, no currency", [this] { header.FiyatTipID = 0, header.DovizID = 0; },
         "Fiyat Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::FiyatTipi, 0},
        {"no currency, rate 0", [this] { header.DovizID = 0, header.DovizKuru = TDecimal(); },
         "Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Doviz, 0},
        {"a negative rate", [this] { header.DovizKuru = DecimalOf("-1"); },
         "Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!", O::DovizKuru, 0},
        {"no cost centre, no warehouse", [this] { header.MasrafMerkeziID = 0, header.DepoID = 0; },
         "Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Masraf, 0},
        {"no warehouse", [this] { header.DepoID = 0; },
         "Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Depo, 0},
        {"a stock with an empty quantity", [this] { lines.SetText(5, 2, QString()); },
         "2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!", O::Lines, 2},
        {"a negative quantity before a duplicate",
         [this] {
             Line(3, parca, "S001", "-1");
             Line(4, parca, "S001", "1");
         },
         "3 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!", O::Lines, 3},
        {"a model row of quantity 0 on the model page",
         [this] {
             models.SetText(33, 1, QStringLiteral("4"));
             models.SetText(5, 1, QStringLiteral("0"));
             header.ModelPageActive = true;
         },
         "1 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!", O::Models, 1},
        {"the later row of the first stock met twice",
         [this] {
             Line(4, tartili, "S002", "1");
             Line(6, parca, "S001", "1");
         },
         "6 Nolu Satırdaki S001 Kodlu Ürün Mükerrer Girilmiş.!", O::Lines, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Comes before Break, so the faults of one case do not add up with those of the next.
        Reset();
        c.Break();
        const auto red = Run();
        ASSERT_TRUE(red);
        EXPECT_EQ(red->Text, c.Text);
        EXPECT_EQ(red->Odak, c.Odak);
        EXPECT_EQ(red->Row, c.Row);
    }

    // The model rows are not checked while their page is hidden, and
    // duplicates pass when the company allows them.
    Reset();
    // This row has a stock but no quantity; it passes because Reset left ModelPageActive false.
    models.SetText(33, 1, QStringLiteral("4"));
    // Repeats the stock of row 1, so row 4 is the one refused once the setting is back to 0.
    Line(4, parca, "S001", "1");
    Setting("SIPARISMUKERRERSTOK", QStringLiteral("1"));
    EXPECT_FALSE(Run());
    Setting("SIPARISMUKERRERSTOK", QStringLiteral("0"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Run()->Row, 4);
}

TEST_P(SiparisFormChecks, TheCutOffHourRefusesOnlyANewOrderAfterIt) {
    // The hour itself still passes: with 17:00 an order at 17:00 is taken and one at 17:01
    // refused. Seconds count when the setting has them. An empty text, a word or an impossible
    // hour such as 25:00 sets no limit.
    const struct {
        const char *Setting;
        QTime Now;
        bool IsNew;
        bool Refused;
    } cases[] = {
        {"17:00", QTime(17, 1), true, true},       {"17:00", QTime(17, 0), true, false},
        {"17:00", QTime(16, 59), true, false},     {"17:00", QTime(17, 1), false, false},
        {"9:30:15", QTime(9, 30, 16), true, true}, {"", QTime(23, 59), true, false},
        {"saat", QTime(23, 59), true, false},      {"25:00", QTime(23, 59), true, false},
    };
    header.BelgeKodu.clear(); // what follows the hour refuses anyway
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + " at " + c.Now.toString().toStdString());
        Setting("SIPARISSAAT", QString::fromLatin1(c.Setting));
        header.IsNew = c.IsNew;
        header.ID = c.IsNew ? 0 : 7;
        const auto red = Run(c.Now);
        // Holds in every case because of the blank code; the text tells whether the hour or the
        // code refused, and so also that the hour is checked first.
        ASSERT_TRUE(red);
        EXPECT_EQ(red->Text, c.Refused ? QStringLiteral("Saat %1 den Sonra Sipariş Girilemez.!")
                                             .arg(QLatin1String(c.Setting))
                                       : QStringLiteral("Belge Kodu Girilmemiş.!"));
    }
}

TEST_P(SiparisFormChecks, TheStockListsOfTheBlockAndLimitChecks) {
    // The comma is the decimal sign and the dot groups thousands, so 5,000 is five and 1.250,5 is
    // 1250.5.
    lines.SetText(5, 1, QStringLiteral("5,000"));
    Line(4, 40, "X", "1.250,5");
    // Pairs of stock ID and quantity, with a dot for decimals and no trailing zeros, since the
    // comma already separates the pairs. The empty row 3 leaves no gap.
    EXPECT_EQ(SiparisStokMiktarListesi(lines, TSiparisCheckColumns()),
              QStringLiteral("%1~5,%2~2.5,40~1250.5").arg(parca).arg(tartili));
    EXPECT_EQ(SiparisStokIDListesi(lines, TSiparisCheckColumns()),
              QStringLiteral("%1,%2,40").arg(parca).arg(tartili));
    // Rows without a stock give an empty text, not a list of empty entries.
    EXPECT_EQ(SiparisStokIDListesi(TTextLineRows(kColumns, 3), TSiparisCheckColumns()), QString());
}

// Runs every test once for each backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, SiparisFormChecks, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
