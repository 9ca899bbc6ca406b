// The waybill's checks before saving on both databases: the refusals in
// their order with their texts, focus and rows, the status rules of a stored
// waybill, the graded order-block and stock-limit settings with their
// reports, and the rows marked deleted that the rules pass by.
#include "core/db/Schema.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/LookupEdit.h"
#include "documents/common/CheckReports.h"
#include "documents/common/LineRows.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/waybills/IrsaliyeChecks.h"
#include "tests/documents/IrsaliyeFormFixture.h"
#include "tests/documents/SatinalmaFiyatSupport.h"
#include "tests/stock/ListChoose.h"

#include <QDialog>
#include <QTabWidget>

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

class IrsaliyeChecks : public IrsaliyeFormDb {
protected:
    void SetUp() override {
        IrsaliyeFormDb::SetUp();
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
        IrsaliyeFormDb::TearDown();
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
        {A, A, Y::Tam, {}},          {A, K, Y::Red, kapaliRed},   {A, I, Y::DurumOnly, {}},
        {K, A, Y::Red, kapaliKalir}, {K, K, Y::Red, kapaliKalir}, {K, I, Y::Red, kapaliKalir},
        {I, A, Y::DurumOnly, {}},    {I, K, Y::Red, iptalRed},    {I, I, Y::Red, iptalRed},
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
        EXPECT_EQ(
            withLines->Text,
            c.Text.isEmpty()
                ? QStringLiteral("2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")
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

// ---------------------------------------------------------------------------
// Through the form: the refusal's message, focus, page and row

class IrsaliyeFormChecks : public IrsaliyeChecks {
protected:
    // A sales waybill whose header and two lines pass every rule.
    F &Ready(int ATip = HareketTip::SatisIrsaliyesi) {
        F &form = Open(ATip);
        form.show();
        Fill(form, QStringLiteral("IRS-1"), {{parca, "2", "10"}, {tartili, "1", "5"}});
        form.edtDepoID->setText(QString::number(depo));
        form.edtBelgeTarihi->SetDate(kTarih);
        form.edtVadeTarihi->SetDate(kTarih);
        prompt.Scripted().ClearCalls();
        return form;
    }
};

TEST_P(IrsaliyeFormChecks, TheFormShowsTheRefusalAndPutsTheFocusWhereTheRuleSays) {
    Limits(parca, "5", "0");
    struct TCase {
        const char *Name;
        std::function<void(F &)> Fault;
        const char *Text; // nullptr: no message
        std::function<QWidget *(F &)> Focus;
        int Page, Row;
    };
    const std::vector<TCase> cases = {
        {"account", [](F &f) { f.edtCariID->clear(); }, "Cari Seçimi Yapılmamış.!",
         [](F &f) -> QWidget * { return f.edtCariKodu; }, 0, 0},
        {"warehouse", [](F &f) { f.edtDepoID->clear(); },
         "Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!",
         [](F &f) -> QWidget * { return f.edtDepoAdi; }, 0, 0},
        {"a line's quantity, from the model page",
         [](F &f) {
             f.grdMain->SetCells(F::colMiktar, 2, QStringLiteral("0"));
             f.pgGrid->setCurrentIndex(1);
         },
         "2 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!",
         [](F &f) -> QWidget * { return f.grdMain; }, 0, 2},
        {"a model line's quantity",
         [](F &f) {
             f.grdModel->SetCells(F::colStokID, 1, QStringLiteral("900"));
             f.grdModel->SetCells(F::colMiktar, 1, QStringLiteral("0"));
             f.pgGrid->setCurrentIndex(1);
         },
         "1 Nolu Satırda Miktar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!",
         [](F &f) -> QWidget * { return f.grdModel; }, 1, 1},
        // The limit report closed with its cancel button ends the save
        // without a word.
        {"limit report cancelled",
         [this](F &) {
             SetSetting("ASGARIAZAMILIMIT", QStringLiteral("1"));
             answers.push_back({false, {}, 0});
         },
         nullptr, nullptr, 0, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetSetting("ASGARIAZAMILIMIT", QStringLiteral("0"));
        reports.clear();
        answers.clear();
        F &form = Ready();
        c.Fault(form);
        EXPECT_FALSE(form.CheckBeforeSave());
        EXPECT_EQ(prompt.Scripted().Messages(),
                  c.Text ? QStringList{QString::fromUtf8(c.Text)} : QStringList{});
        if (c.Text)
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        if (c.Focus)
            EXPECT_EQ(form.focusWidget(), c.Focus(form));
        EXPECT_EQ(form.pgGrid->currentIndex(), c.Page);
        if (c.Row) {
            TDocumentGrid *grid = c.Page == 1 ? form.grdModel : form.grdMain;
            EXPECT_EQ(grid->Row(), c.Row);
        }
        delete &form;
    }
    // Nothing at fault: the save may go on, nothing is said.
    SetSetting("ASGARIAZAMILIMIT", QStringLiteral("0"));
    F &form = Ready();
    EXPECT_TRUE(form.CheckBeforeSave());
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

// A stored waybill through the save: closing it by hand is refused at the
// status choice and nothing is stored; cancelling it goes the status road.
TEST_P(IrsaliyeFormChecks, AStoredWaybillCannotBeClosedByHand) {
    F &form = Ready();
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('|').toStdString();
    const qint64 id = SavedID(QStringLiteral("IRS-1"));
    ASSERT_NE(id, 0);
    ASSERT_EQ(form.edtID->text().trimmed(), QString::number(id));
    form.cbxDurumu->setCurrentIndex(kIrsaliyeKapali);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("Açık Durumdaki İrsaliyeler, Dönüşüm Yapılmadan\r\n"
                                         "Kapalı Duruma Alınamazlar.!")});
    EXPECT_EQ(form.focusWidget(), form.cbxDurumu);
    EXPECT_EQ(Durumu(id), QStringLiteral("A"));
}

// ---------------------------------------------------------------------------
// The purchase waybill's agreement and the price check of its lines

class IrsaliyeAnlasma : public IrsaliyeFormChecks {
protected:
    void Anlasma(const char *AKod, qint64 ACari, const char *AIsk1, int AVade) {
        AddSatinalmaAnlasma(*conn, AKod, ACari, true, AIsk1, AVade);
    }
    // The document date left, as the user leaves it.
    static void LeaveDate(TDateEdit *AEdit) { emit AEdit->editingFinished(); }
};

TEST_P(IrsaliyeAnlasma, TheDateExitTakesNoneOneOrTheChosenAgreement) {
    Anlasma("TEK", cari, "10", 60);
    Anlasma("BIR", cari2, "2", 30);
    Anlasma("IKI", cari2, "3", 45);
    int listed = 0;
    const struct {
        const char *Name;
        qint64 Cari;
        int OdemeTuru;
        std::optional<bool> Choose; // the list's answer; none: no list
        const char *Isk1;
        int Vade;
    } cases[] = {
        {"none: on cash", cari, 0, std::nullopt, "0", 0},
        {"one", cari, 1, std::nullopt, "10", 60},
        {"several, one chosen", cari2, 1, true, "3", 45},
        {"several, the list cancelled", cari2, 1, false, "7", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = Ready(HareketTip::AlisIrsaliyesi);
        form.edtCariID->setText(QString::number(c.Cari));
        form.cbxOdemeTuru->setCurrentIndex(c.OdemeTuru);
        form.edtFatIsk1->SetDecimal(DecimalOf("7"));
        form.edtVadeGunu->SetDecimal(TDecimal(5));
        form.edtVadeGunuExit();
        form.ReCalculateAllRow();
        const TDecimal before = form.edtToplamTutar->Decimal();
        if (c.Choose)
            prompt.Scripted().AnswerModal([&](QDialog &d) {
                ++listed;
                return *c.Choose ? Choose(d, "BELGEKODU", "IKI") : int(QDialog::Rejected);
            });
        LeaveDate(form.edtBelgeTarihi);
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf(c.Isk1));
        EXPECT_EQ(form.edtVadeGunu->Decimal(), TDecimal(c.Vade));
        EXPECT_EQ(form.edtVadeTarihi->Date(), kTarih.addDays(c.Vade));
        // A changed discount recomputes the lines and the totals.
        EXPECT_EQ(form.edtToplamTutar->Decimal() != before, QLatin1String(c.Isk1) != "7");
        EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
        delete &form;
    }
    EXPECT_EQ(listed, 2);

    // Not consulted: the due date left, a stored waybill, a sales waybill.
    for (const int tip : {int(HareketTip::AlisIrsaliyesi), int(HareketTip::SatisIrsaliyesi)}) {
        F &form = Ready(tip);
        form.edtFatIsk1->SetDecimal(DecimalOf("7"));
        LeaveDate(tip == HareketTip::AlisIrsaliyesi ? form.edtVadeTarihi : form.edtBelgeTarihi);
        EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("7"));
        delete &form;
    }
    F &form = Ready(HareketTip::AlisIrsaliyesi);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('|').toStdString();
    form.edtFatIsk1->SetDecimal(DecimalOf("7"));
    LeaveDate(form.edtBelgeTarihi);
    emit form.edtCariKodu->editingFinished();
    EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("7"));
    // A new one's account code left consults them too.
    form.Clear();
    Fill(form, QStringLiteral("IRS-2"), {{parca, "2", "10"}});
    form.edtBelgeTarihi->SetDate(kTarih);
    form.cbxOdemeTuru->setCurrentIndex(1);
    emit form.edtCariKodu->editingFinished();
    EXPECT_EQ(form.edtFatIsk1->Decimal(), DecimalOf("10"));
}

// A stock entered on a line is priced from the supplier's agreement, in
// orange, or else from the price type with the banding colour of the grid.
TEST_P(IrsaliyeAnlasma, AnEnteredStockTakesTheAgreedPriceOrThePriceTypes) {
    AddSatinalmaFiyatListesi(*conn, cari, parca, "2", "1.5", {{"@ISKONTO2", "4"}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("10")}});
    const QColor orange = TDocumentGrid::ColorFromTColor(6273532);
    EXPECT_EQ(orange, TPurchasePriceCheck::AgreedColor());
    const struct {
        QDate Date;
        const char *Fiyat, *Isk2;
        bool Orange;
    } cases[] = {
        {kTarih, "60", "4", true},
        {QDate(2026, 4, 10), "300", "0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Date.toString().toStdString());
        F &form = Open(HareketTip::AlisIrsaliyesi);
        Fill(form, QStringLiteral("IRS-3"), {});
        form.edtDepoID->setText(QString::number(depo));
        form.edtBelgeTarihi->SetDate(c.Date);
        form.edtVadeTarihi->SetDate(c.Date);
        form.edtDovizKuru->SetDecimal(DecimalOf("30"));
        form.cbxKDVDahil->setCurrentIndex(1); // "Hayır"
        form.cbxOdemeTuru->setCurrentIndex(1);
        form.iActiveRow = 1;
        form.edtStokID->setText(QString::number(parca));
        const TDocumentGrid &g = *form.grdMain;
        EXPECT_EQ(TextToDecimalDef(g.Cells(F::colFiyat, 1), TDecimal()), DecimalOf(c.Fiyat));
        EXPECT_EQ(g.Cells(F::colIsk2, 1), QLatin1String(c.Isk2));
        for (int col : {int(F::colFiyat), int(F::colIsk1), int(F::colIsk6), int(F::colMalFazIsk),
                        int(F::colVade)}) {
            ASSERT_TRUE(g.OnCellColor);
            EXPECT_EQ(g.OnCellColor(col, 1) == orange, c.Orange) << "column " << col;
        }
        // The line was computed: its total follows the price.
        EXPECT_NE(form.edtAraToplam->Decimal(), TDecimal());
        delete &form;
    }

    // The run over all lines needs a warehouse: without one nothing changes.
    F &form = Open(HareketTip::AlisIrsaliyesi);
    Fill(form, QStringLiteral("IRS-4"), {{parca, "1", "7"}});
    form.edtBelgeTarihi->SetDate(kTarih);
    form.edtDepoID->clear();
    form.ReSatinalmaFiyatKontrol();
    EXPECT_EQ(form.grdMain->Cells(F::colFiyat, 1), QStringLiteral("7"));
    EXPECT_EQ(form.pBar->value(), 0);
    form.edtDepoID->setText(QString::number(depo));
    form.ReSatinalmaFiyatKontrol();
    EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colFiyat, 1), TDecimal()), DecimalOf("2"));
    EXPECT_EQ(form.pBar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeChecks, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeFormChecks, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeAnlasma, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
