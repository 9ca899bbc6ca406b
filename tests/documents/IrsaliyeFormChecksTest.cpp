// The waybill's checks before saving on both databases: the refusals in
// their order with their texts, focus and rows, the status rules of a stored
// waybill, the graded order-block and stock-limit settings with their
// reports, and the rows marked deleted that the rules pass by.
#include "core/db/Schema.h"
#include "documents/common/CheckReports.h"
#include "documents/common/LineRows.h"
#include "documents/waybills/IrsaliyeChecks.h"
#include "tests/documents/FaturaFormFixture.h"

#include <deque>
#include <functional>

namespace {
using C = TIrsaliyeCheckColumns;
using O = TIrsaliyeOdak;
const QDate kTarih(2026, 3, 10);

// A report window as the check opened it, with the quantities of its rows.
struct TReportCall {
    QString Form;
    QStringList Miktarlar;
};

class IrsaliyeChecks : public FaturaFormDb {
protected:
    void SetUp() override {
        FaturaFormDb::SetUp();
        CheckReportOpener() = [this](QWidget *, const TCheckReport &AReport) {
            TReportCall call{AReport.FormName, {}};
            if (AReport.Rows)
                for (int r = 0; r < AReport.Rows->RecordCount(); ++r)
                    call.Miktarlar << AReport.Rows->Value(r, QStringLiteral("MIKTAR"))
                                          .AsDecimal()
                                          .Normalised()
                                          .ToString();
            reports.push_back(call);
            if (answers.empty())
                return TCheckReportAnswer{};
            const TCheckReportAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        };
        Fresh();
    }
    void TearDown() override {
        CheckReportOpener() = nullptr;
        FaturaFormDb::TearDown();
    }

    // A new sales waybill whose header passes, its grids empty.
    void Fresh() {
        for (TDocumentGrid *grid : {&lines, &models}) {
            grid->SetColCount(36);
            grid->ClearRows();
            grid->SetRowCount(11);
        }
        header = TIrsaliyeCheckHeader();
        header.HareketTipID = HareketTip::SatisIrsaliyesi;
        header.CariID = cari;
        header.BelgeKodu = QStringLiteral("IRS-1");
        header.BelgeTarihi = kTarih;
        header.VadeTarihi = kTarih; // equal dates pass
        header.FiyatTipID = satisFiyat;
        header.DovizID = tl;
        header.DovizKuru = TDecimal(1);
        header.MasrafID = masrafMerkezi;
        header.DepoID = depo;
        for (const char *name : {"SIPARISBLOKE", "ASGARIAZAMILIMIT"})
            SetSetting(name, QStringLiteral("0"));
        reports.clear();
        answers.clear();
    }

    static void Line(TDocumentGrid &AGrid, int ARow, qint64 AID, const char *AKod,
                     const QString &AMiktar) {
        AGrid.SetCells(C::StokID, ARow, QString::number(AID));
        AGrid.SetCells(C::StokKodu, ARow, QLatin1String(AKod));
        AGrid.SetCells(C::Miktar, ARow, AMiktar);
    }
    // A quantity as the user types it (the regional decimal comma).
    static QString Miktar(const char *AValue) {
        return CellText(DecimalOf(AValue), TCellFormat::Plain);
    }
    void TwoLines() {
        Line(lines, 1, parca, "S001", Miktar("2.5"));
        Line(lines, 2, tartili, "S002", Miktar("1"));
    }
    void Limits(qint64 AStok, const char *AAsgari, const char *AAzami) {
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_SUBE_STOK"),
                            {{"STOKID", AStok},
                             {"SUBEID", sube},
                             {"ASGARILIMIT", Dec(AAsgari)},
                             {"AZAMILIMIT", Dec(AAzami)}});
    }
    std::optional<TIrsaliyeRed> Check() {
        return IrsaliyeCheckBeforeSave(*conn, nullptr, header, lines, &models);
    }

    TIrsaliyeCheckHeader header;
    TDocumentGrid lines, models;
    std::vector<TReportCall> reports;
    std::deque<TCheckReportAnswer> answers;
};

// Every rule refuses with its text, focus and row, and an earlier rule wins
// over every later one: case i is run with the faults of cases i to the
// last.
TEST_P(IrsaliyeChecks, TheRefusalsComeInTheirOrderWithTheirTextsFocusAndRows) {
    const qint64 plasiyer = CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
                                     {{"@PLASIYERKODU", "P1"}, {"@PLASIYERADI", "AHMET"}});
    struct TCase {
        std::function<void()> Fault;
        const char *Text;
        O Odak;
        int Row;
    };
    const std::vector<TCase> cases = {
        {[this] { header.CariID = 0; }, "Cari Seçimi Yapılmamış.!", O::Cari, 0},
        {[this] { header.BelgeKodu = QStringLiteral("  "); }, "Belge Kodu Girilmemiş.!",
         O::BelgeKodu, 0},
        // The first row without a stock, the second with one.
        {[this] { lines.SetCells(C::StokID, 1, QStringLiteral(" ")); }, "Ürün Bilgisi Girilmemiş",
         O::Lines, 1},
        {[this] { header.VadeTarihi = kTarih.addDays(-1); },
         "Vade Tarihi Belge Tarihinden Küçük Olamaz.!", O::VadeTarihi, 0},
        {[this] { header.FiyatTipID = 0; }, "Fiyat Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         O::FiyatTipi, 0},
        {[this] { header.DovizID = 0; }, "Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         O::Doviz, 0},
        {[this] { header.DovizKuru = DecimalOf("-1"); },
         "Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!", O::DovizKuru, 0},
        {[this] { header.MasrafID = 0; }, "Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         O::Masraf, 0},
        {[this] { header.DepoID = 0; }, "Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!", O::Depo, 0},
        {[this] {
             header.ID = 41;
             header.Chosen = kIrsaliyeKapali;
         },
         "Açık Durumdaki İrsaliyeler, Dönüşüm Yapılmadan\r\nKapalı Duruma Alınamazlar.!", O::Durum,
         0},
        {[this] { lines.SetCells(C::Miktar, 2, QStringLiteral("abc")); },
         "2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!", O::Lines, 2},
        {[this] {
             header.ModelPageActive = true;
             Line(models, 1, 900, "M01", Miktar("0"));
         },
         "1 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!", O::Models, 1},
        {[this, plasiyer] { lines.SetCells(C::PlasiyerID, 2, QString::number(plasiyer)); },
         "2 Nolu Satır S002 Kodlu Stok Tanımlanan Plasiyer İle İlişkisi Kurulmamış.!", O::None, 0},
        {[this] {
             SetSetting("SIPARISBLOKE", QStringLiteral("2"));
             answers.push_back({});
         },
         "Bakiyesi Yetersiz Ürünler Mevcut, Kayıt Yapılamaz.!", O::None, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Text);
        Fresh();
        TwoLines();
        for (size_t j = i; j < cases.size(); ++j)
            cases[j].Fault();
        const std::optional<TIrsaliyeRed> red = Check();
        ASSERT_TRUE(red);
        EXPECT_EQ(red->Text, QString::fromUtf8(cases[i].Text));
        EXPECT_EQ(red->Odak, cases[i].Odak);
        EXPECT_EQ(red->Row, cases[i].Row);
    }

    // Nothing at fault passes; a salesman who sells the line's stock too.
    Fresh();
    TwoLines();
    CallProc(*conn, "SP_PLASIYER_STOK_INSERT;1", {{"@PLASIYERID", plasiyer}, {"@STOKID", parca}});
    lines.SetCells(C::PlasiyerID, 1, QString::number(plasiyer));
    EXPECT_FALSE(Check()) << Check()->Text.toStdString();
    // The model lines are not checked from the stock page.
    Line(models, 1, 900, "M01", Miktar("0"));
    EXPECT_FALSE(Check());
    header.ModelPageActive = true;
    ASSERT_TRUE(Check());
    EXPECT_EQ(Check()->Odak, O::Models);
}

// The status rules of a stored waybill, loaded in one status and saved in
// another, and the road the save takes; a new waybill knows no status rule.
TEST_P(IrsaliyeChecks, TheStatusRulesDecideWhatASavedWaybillMayBecome) {
    const QString kapaliRed = QStringLiteral(
        "Açık Durumdaki İrsaliyeler, Dönüşüm Yapılmadan\r\nKapalı Duruma Alınamazlar.!");
    const QString kapaliKalir =
        QStringLiteral("Kapalı Durumdaki İrsaliyeler Üzerinde, Dönüştürüldükleri \r\n"
                       "Belgeler Silinmedikçe İşlem Yapılamaz.!");
    const QString iptalRed =
        QStringLiteral("İptal Durumdaki İrsaliyeler,\r\nSadece Açık Duruma Getirilebilirler.!");
    using Y = TIrsaliyeKayitYolu;
    const int A = kIrsaliyeAcik, K = kIrsaliyeKapali, I = kIrsaliyeIptal;
    const struct {
        int Loaded, Chosen;
        Y Yol;
        QString Text;
    } cases[] = {
        {A, A, Y::Tam, {}},           {A, K, Y::Red, kapaliRed},
        {A, I, Y::DurumOnly, {}},    {K, A, Y::Red, kapaliKalir},
        {K, K, Y::Red, kapaliKalir}, {K, I, Y::Red, kapaliKalir},
        {I, A, Y::DurumOnly, {}},    {I, K, Y::Red, iptalRed},
        {I, I, Y::Red, iptalRed},
    };
    TwoLines();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Loaded << " -> " << c.Chosen);
        EXPECT_EQ(IrsaliyeKayitYolu(c.Loaded, c.Chosen), c.Yol);
        header.Loaded = c.Loaded;
        header.Chosen = c.Chosen;
        header.ID = 41;
        const std::optional<TIrsaliyeRed> red = Check();
        EXPECT_EQ(red ? red->Text : QString(), c.Text);
        if (red)
            EXPECT_EQ(red->Odak, c.Loaded == A ? O::Durum : O::None);
        // A cancelled waybill with its lines changed is still refused
        // before its quantities are looked at.
        lines.SetCells(C::Miktar, 2, QStringLiteral("0"));
        const std::optional<TIrsaliyeRed> withLines = Check();
        EXPECT_EQ(withLines->Text,
                  c.Text.isEmpty()
                      ? QStringLiteral(
                            "2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")
                      : c.Text);
        lines.SetCells(C::Miktar, 2, Miktar("1"));
        // Not stored: the status is not asked about.
        header.ID = 0;
        EXPECT_FALSE(Check());
    }
}

// The graded settings: 0 off, 1 shows the report and goes on (the limit
// report's cancel ends the save without a word), 2 refuses after it. The
// order blocks are a sales waybill's only, the limits every kind's; both
// procedures get the quantities with "." as the decimal separator.
TEST_P(IrsaliyeChecks, TheGradedSettingsShowTheReportsAndRefuse) {
    // The parça stock breaks its limits either way: the sales waybill takes
    // it under its minimum, the purchase waybill over its maximum.
    Limits(parca, "5", "1");
    const TCheckReportAnswer ok{true, {}, 0};
    const TCheckReportAnswer closed{false, {}, 0};
    const char *bloke = "frmSiparisBlokeRaporu";
    const char *limit = "frmAsgariAzamiLimitRaporu";
    struct TCase {
        const char *Setting;
        const char *Value;
        int Tip;
        std::optional<TCheckReportAnswer> Report; // none: no report opens
        const char *Form;
        std::optional<QString> Text; // none: the save goes on
        QStringList Miktarlar;
    };
    const QStringList both{"2.5", "1"}, first{"2.5"};
    const int satis = HareketTip::SatisIrsaliyesi, alis = HareketTip::AlisIrsaliyesi,
              alisIade = HareketTip::AlisIadeIrsaliyesi;
    const TCase cases[] = {
        {"SIPARISBLOKE", "0", satis, std::nullopt, nullptr, std::nullopt, {}},
        {"SIPARISBLOKE", "x", satis, std::nullopt, nullptr, std::nullopt, {}},
        {"SIPARISBLOKE", "1", satis, ok, bloke, std::nullopt, both},
        {"SIPARISBLOKE", "2", satis, ok, bloke,
         QStringLiteral("Bakiyesi Yetersiz Ürünler Mevcut, Kayıt Yapılamaz.!"), both},
        // Not consulted on other kinds.
        {"SIPARISBLOKE", "2", alis, std::nullopt, nullptr, std::nullopt, {}},
        {"SIPARISBLOKE", "2", alisIade, std::nullopt, nullptr, std::nullopt, {}},
        {"ASGARIAZAMILIMIT", "0", satis, std::nullopt, nullptr, std::nullopt, {}},
        {"ASGARIAZAMILIMIT", "1", satis, ok, limit, std::nullopt, first},
        {"ASGARIAZAMILIMIT", "1", satis, closed, limit, QString(), first},
        {"ASGARIAZAMILIMIT", "2", satis, ok, limit,
         QStringLiteral("Limit Aşımı Yapılan Ürünler Mevcut, Kayıt Yapılamaz.!"), first},
        {"ASGARIAZAMILIMIT", "2", alis, ok, limit,
         QStringLiteral("Limit Aşımı Yapılan Ürünler Mevcut, Kayıt Yapılamaz.!"), first},
        {"ASGARIAZAMILIMIT", "1", alis, closed, limit, QString(), first},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Setting << "=" << c.Value << " type " << c.Tip);
        Fresh();
        SetSetting(c.Setting, QString::fromLatin1(c.Value));
        TwoLines();
        // A deleted line is no part of what the procedures are asked.
        Line(lines, 3, parca, "S001", Miktar("40"));
        lines.SetCells(3, 3, QStringLiteral("1"));
        header.HareketTipID = c.Tip;
        if (c.Report)
            answers.push_back(*c.Report);
        const std::optional<TIrsaliyeRed> red = Check();
        EXPECT_EQ(red.has_value(), c.Text.has_value());
        if (red && c.Text)
            EXPECT_EQ(red->Text, *c.Text);
        ASSERT_EQ(reports.size(), c.Form ? 1u : 0u);
        if (c.Form) {
            EXPECT_EQ(reports[0].Form, QLatin1String(c.Form));
            EXPECT_EQ(reports[0].Miktarlar, c.Miktarlar);
        }
        EXPECT_TRUE(answers.empty());
    }
}

// The rows marked deleted are hidden: the rules neither test nor count them.
TEST_P(IrsaliyeChecks, RowsMarkedDeletedArePassedByAndNotCounted) {
    Line(lines, 1, tartili, "S002", Miktar("0"));
    lines.SetCells(3, 1, QStringLiteral("1"));
    Line(lines, 2, parca, "S001", Miktar("3"));
    Line(lines, 3, tartili, "S002", Miktar("0"));
    // The first shown row holds a stock; the second shown one is at fault.
    const std::optional<TIrsaliyeRed> red = Check();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->Text,
              QStringLiteral("2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"));
    EXPECT_EQ(red->Row, 3);
    lines.SetCells(3, 3, QStringLiteral("1"));
    EXPECT_FALSE(Check());
    // Only deleted rows: no line is left.
    lines.SetCells(3, 2, QStringLiteral("1"));
    ASSERT_TRUE(Check());
    EXPECT_EQ(Check()->Text, QStringLiteral("Ürün Bilgisi Girilmemiş"));
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeChecks, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
