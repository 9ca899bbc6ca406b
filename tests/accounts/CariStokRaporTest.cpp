// The account stock movement reports: each report's checks and what its run
// sends, the figures of the procedures over the stock movements, and the
// return rate of the sales reports.
#include "accounts/reports/CariStokRapor.h"
#include "accounts/db/CariRaporDatabase.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/HareketTip.h"
#include "core/db/Schema.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <map>

namespace {
// Trailing zeros are removed, so the expected texts hold whatever scale an amount is stored with.
QString Text(const QVariant &AValue) {
    return TField(AValue).AsDecimal().Normalised().ToString();
}

// Two kinds of test share this fixture. Some build a report with Make and check its messages, its
// parameters or its grid; the others call the procedures directly with Period's dates and read
// their rows. Both work on the movements that Post writes.
class CariStokRapor : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Counts for settings objects made after this call, so it precedes the first form. Each
        // test starts with an empty folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        const qint64 sube = AddSube(*conn, "S1");
        depo = AddDepo(*conn, {"D1", sube, true, true});
        const qint64 user =
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                {{"USERCODE", "AHMET"}, {"SUBEIDS", QString::number(sube)}});
        savedUser = std::move(CurrentUser);
        CurrentUser = std::make_unique<TUser>(int(user), "AHMET", "", "Ahmet", false);
        // Selections are kept per form name for the whole program run. Every report in the member
        // list is cleared, since a stock selection left behind would hide the refusal that a test
        // waits for.
        for (const TCariStokUye &u : CariStokUyeleri())
            TfrmCariRaporTanim::SecimListesi(u.FormName, TCariRaporSecim::Stok).clear();
        cari = NewCari("C001", "Yılmaz Gıda");
    }
    // Puts the global session user back, then fails the test if a message or dialog appeared that
    // the test had not prepared for.
    void TearDown() override {
        CurrentUser = std::move(savedUser);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    // The extra pairs name further columns of the stock card, such as its VAT record or group, and
    // follow the code and the name.
    qint64 NewStok(const QString &AKodu, const TCariValues &AExtra = {}) {
        std::vector<std::pair<QString, QVariant>> values{{"STOKKODU", AKodu},
                                                         {"STOKADI", AKodu + " ADI"}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_MAIN"), values);
    }

    // A line of a document with the account: AGiren or ACikan of the stock for
    // ATutar without VAT and its VAT.
    void Post(qint64 AStok, QVariant ACari, int ATip, double AGiren, double ACikan, double ATutar,
              double AKdvTutar = 0, const QDate &ADay = QDate(2026, 2, 10)) {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = depo;
        r.CariID = ACari;
        r.HareketTipID = ATip;
        // A new number per line makes every movement a document of its own, and the code "B1",
        // "B2" and so on follows from it.
        r.BelgeID = ++belge;
        r.BelgeKodu = QStringLiteral("B%1").arg(belge);
        r.Tarih = QDateTime(ADay, QTime(10, 0));
        r.GirenMiktar = DecimalOf(AGiren);
        r.CikanMiktar = DecimalOf(ACikan);
        r.Tutar = DecimalOf(ATutar);
        // One of the two quantities is 0, so the sum is the quantity moved: 100 for 10 gives a
        // price of 10. The VAT rate on the next line is worked back the same way, 18 on 100 giving
        // 18. Zero quantities and totals give 0 instead of a division by zero.
        r.Fiyat = DecimalOf((AGiren + ACikan) != 0 ? ATutar / (AGiren + ACikan) : 0);
        r.Kdv = DecimalOf(ATutar != 0 ? AKdvTutar / ATutar * 100 : 0);
        r.KdvTutar = DecimalOf(AKdvTutar);
        PostStokHareket(*conn, {r});
    }

    // Adds the February bounds to a direct call of a procedure. The list is taken by value, so the
    // caller's own stays as it was.
    TCariValues Period(TCariValues AValues) {
        AValues.push_back({"@ILKTARIH", QDateTime(QDate(2026, 2, 1), QTime())});
        AValues.push_back({"@SONTARIH", QDateTime(QDate(2026, 2, 28), QTime())});
        return AValues;
    }

    // Builds a report by its number, counted from 1 as in TMemberCase. The makers are functions,
    // so only the requested form is created; a number outside 1 to 7 throws from at(). The caller
    // owns the form, and it is never shown.
    std::unique_ptr<TfrmCariStokHareketRapor> Make(int ANo) {
        const std::vector<std::function<TfrmCariStokHareketRapor *()>> makers{
            [this] { return new TfrmCariStokEkstreRapor(nullptr, conn.get()); },
            [this] { return new TfrmCariStokGirisCikisRapor(nullptr, conn.get()); },
            [this] { return new TfrmStokCariEkstreRapor(nullptr, conn.get()); },
            [this] { return new TfrmCariStokAnalizRapor(nullptr, conn.get()); },
            [this] { return new TfrmCariStokAnalizRaporCikis(nullptr, conn.get()); },
            [this] { return new TfrmCariSatisRapor(nullptr, conn.get()); },
            [this] { return new TfrmCariGrupSatisRapor(nullptr, conn.get()); },
        };
        std::unique_ptr<TfrmCariStokHareketRapor> form(makers.at(size_t(ANo - 1))());
        form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
        form->edtSonTarih->SetDate(QDate(2026, 2, 28));
        return form;
    }

    // The parameters the last run set, "name=value".
    static QStringList Sent(TfrmCariStokHareketRapor &AForm) {
        // The dates are listed by name alone, since their text form is not under test. Sorting
        // makes the comparison independent of the order in which a procedure declares its
        // parameters.
        QStringList sent;
        for (const TParameter &p : AForm.spBrowse->Parameters.Items())
            if (p.Assigned && p.Def.Name != QLatin1String("@ILKTARIH") &&
                p.Def.Name != QLatin1String("@SONTARIH"))
                sent << p.Def.Name + QLatin1Char('=') + TField(p.Value).AsString();
            else if (p.Assigned)
                sent << p.Def.Name;
        sent.sort();
        return sent;
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TUser> savedUser;
    qint64 depo = 0, cari = 0, belge = 0;
};

struct TMemberCase {
    // The number Make takes. A new report needs a maker at the matching place there.
    int No;
    QString Caption;
    QStringList Refusals; // in the order the run gives them
    QStringList Sent;
};

// A refused run fills the criterion it asked for and runs again, until the
// report opens; then it has sent exactly its parameters.
TEST_P(CariStokRapor, EachReportChecksInItsOrderAndSendsItsCriteria) {
    const QString stok = QStringLiteral("Stok Seçimi Yapılmamış.!");
    const QString depoText = QStringLiteral("Depo Seçimi Yapılmamış.!");
    const QString cariText = QStringLiteral("Cari Bilgisi Boş Geçilemez.!");
    const QString fiyat = QStringLiteral("Fiyat Tip Bilgisi Boş Geçilemez.!");
    const QString c = QStringLiteral("@CARIID=%1").arg(cari);
    const QString d = QStringLiteral("@DEPOIDS=%1").arg(depo);
    const QString f = QStringLiteral("@FIYATTIPID=%1").arg(satisId);
    // Sent names all the parameters the run sets, so one too many fails as surely as one missing.
    // The entry "@STOKIDS=" is the empty list that "all stocks" sends, and values such as
    // "@GRUPTIPI=0" go even when nobody touched the control.
    const std::vector<TMemberCase> cases{
        {1, "Cari Stok Ekstresi", {cariText}, {c, "@ILKTARIH", "@SONTARIH"}},
        {2,
         "Cari Stok Giriş Çıkış Raporu",
         {cariText, fiyat},
         {c, f, "@GRUPTIPI=0", "@ILKTARIH", "@ISONLYSELECTEDCARI=0", "@SONTARIH"}},
        {3,
         "Stok Cari Ekstresi",
         {stok, depoText},
         {"@STOKIDS=", d, "@GRUPTIPI=0", "@GRUPOZELKODNO=0", "@ILKTARIH", "@SONTARIH"}},
        {4,
         "Cari Stok Analiz Raporu - Giriş",
         {stok, depoText, cariText, fiyat},
         {d, "@STOKIDS=", c, f, "@ILKTARIH", "@SONTARIH"}},
        {5,
         "Cari Stok Analiz Raporu - Çıkış",
         {stok, depoText, cariText, fiyat},
         {d, "@STOKIDS=", c, f, "@ILKTARIH", "@SONTARIH"}},
        {6,
         "Cari Satış Raporu",
         {stok, depoText, cariText},
         {d, "@STOKIDS=", c, "@ILKTARIH", "@SONTARIH", "@ISSUBE=0", "@GRUPTIPI=0"}},
        {7, "Cari Grup Satış Raporu", {stok, depoText}, {d, "@STOKIDS=", "@ILKTARIH", "@SONTARIH"}},
    };
    for (const TMemberCase &k : cases) {
        SCOPED_TRACE(k.No);
        auto form = Make(k.No);
        EXPECT_EQ(form->windowTitle(), k.Caption);
        // The first two reports ask for no warehouse, and the list pointer may be null. Where
        // there is a list, it is emptied so that its check has to speak up.
        if (form->lstDepo)
            for (int i = 0; i < form->lstDepo->count(); ++i)
                form->lstDepo->item(i)->setCheckState(Qt::Unchecked);
        QStringList refusals;
        // The longest case has four refusals, so the fifth try has to open the report. The limit
        // ends the loop if a filled criterion fails to satisfy its check.
        for (int attempt = 0; attempt < 6; ++attempt) {
            prompt.Scripted().ClearCalls();
            if (form->btnRaporClick())
                break;
            // The message itself decides what gets filled in. A text that is not one of the four
            // leaves the loop, and the comparison below then reports it with the refusals before
            // it.
            const QString text = prompt.Scripted().LastMessage();
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
            refusals << text;
            if (text == stok)
                form->chkTumu->setChecked(true);
            else if (text == depoText)
                form->lstDepo->item(0)->setCheckState(Qt::Checked);
            else if (text == cariText)
                form->edtCariID->setText(QString::number(cari));
            else if (text == fiyat)
                form->edtFiyatTipID->setText(QString::number(satisId));
            else
                break;
        }
        // Compared as one joined text, which checks the order too and shows both sequences in a
        // failure.
        EXPECT_EQ(refusals.join(" | "), k.Refusals.join(" | "));
        QStringList want = k.Sent;
        // Sent returns its list sorted, so the expected one is sorted as well.
        want.sort();
        EXPECT_EQ(Sent(*form).join(" "), want.join(" "));
    }

    // The optional stock of the statement goes only when chosen.
    auto ekstre = Make(1);
    // In the table above this report ran without a stock and sent no @STOKID. Here the stock box
    // is filled, and the parameter must appear.
    ekstre->edtCariID->setText(QString::number(cari));
    ekstre->edtStokID->setText(QString::number(NewStok("S9")));
    ASSERT_TRUE(ekstre->btnRaporClick());
    EXPECT_TRUE(
        Sent(*ekstre).contains(QStringLiteral("@STOKID=%1").arg(ekstre->edtStokID->text())));

    // The in/out report's group type goes by its index, the producer last.
    auto gc = Make(2);
    ASSERT_EQ(gc->cbxGrupTipi->count(), 12);
    EXPECT_EQ(gc->cbxGrupTipi->itemText(11), "ÜRETİCİ KODU");
    // Index 11 is the last of the twelve entries, and the index itself is what the procedure
    // receives.
    gc->cbxGrupTipi->setCurrentIndex(11);
    gc->edtCariID->setText(QString::number(cari));
    gc->edtFiyatTipID->setText(QString::number(satisId));
    ASSERT_TRUE(gc->btnRaporClick());
    EXPECT_TRUE(Sent(*gc).contains("@GRUPTIPI=11"));
}

// The stock selections bound to an account need the account first.
TEST_P(CariStokRapor, AnAccountBoundStockSelectionNeedsTheAccount) {
    // These three reports have a stock selection that depends on the account. No account is filled
    // in, so the click must end in the warning; a list that opened all the same would be caught by
    // the check in TearDown.
    for (int no : {4, 5, 6}) {
        SCOPED_TRACE(no);
        auto form = Make(no);
        prompt.Scripted().ClearCalls();
        form->btnSecimClick();
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Lütfen Cari Seçimi Yapınız.!"});
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    }
}

TEST_P(CariStokRapor, ClosingOneAnalysisLeavesTheOtherReachable) {
    auto giris = Make(4);
    auto cikis = Make(5);
    // The registry holds plain pointers under the object names, while the unique_ptrs keep owning
    // the forms. The names must differ, or the second entry would take the place of the first.
    FormRegistry().SetInstance(giris->objectName(), giris.get());
    FormRegistry().SetInstance(cikis->objectName(), cikis.get());
    // Closing the exit analysis may remove its own entry and no other. If both forms closed under
    // one name, the entry analysis would vanish from the registry while still open.
    cikis->FormClose();
    EXPECT_EQ(FormRegistry().Instance("frmCariStokAnalizRaporCikis"), nullptr);
    EXPECT_EQ(FormRegistry().Instance("frmCariStokAnalizRapor"), giris.get());
    giris->FormClose();
    EXPECT_EQ(FormRegistry().Instance("frmCariStokAnalizRapor"), nullptr);
}

// The statement shows each line with its VAT; the analyses sum the entries,
// the exits and their returns with the account in the chosen warehouses.
TEST_P(CariStokRapor, TheStatementAndTheAnalysesOverTheAccountsMovements) {
    const qint64 elma = NewStok("ELMA");
    const qint64 armut = NewStok("ARMUT");
    const qint64 diger = NewCari("C002", "Kaya Ticaret");
    Post(elma, cari, 1, 10, 0, 100, 18);                 // purchase
    Post(elma, cari, 3, 0, 2, 20, 3.6);                  // purchase return
    Post(elma, cari, 2, 0, 4, 60, 10.8);                 // sale
    Post(elma, cari, 4, 1, 0, 15, 2.7);                  // sales return
    Post(armut, cari, 2, 0, 5, 50, 5);                   // sale only
    Post(elma, diger, 2, 0, 7, 70, 0);                   // another account's
    Post(elma, cari, 1, 3, 0, 30, 0, QDate(2026, 3, 2)); // after the period

    auto ekstre = Open("SP_CARI_STOK_EKSTRE_REPORT;1", Period({{"@CARIID", cari}}));
    // Seven lines were posted. The other account's sale and the March purchase stay out, which
    // leaves five.
    ASSERT_EQ(ekstre->RecordCount(), 5);
    EXPECT_EQ(ekstre->FieldByName("STOKKODU").AsString(), "ELMA");
    EXPECT_EQ(ekstre->FieldByName("HAREKETACIKLAMA").AsString(), "Alış Faturası");
    EXPECT_EQ(Text(ekstre->FieldByName("MIKTAR").Value()), "10");
    // TUTAR includes the VAT, 100 + 18, and KDVHARICTUTAR is the amount without it.
    EXPECT_EQ(Text(ekstre->FieldByName("TUTAR").Value()), "118");
    EXPECT_EQ(Text(ekstre->FieldByName("KDVHARICTUTAR").Value()), "100");
    EXPECT_EQ(Text(ekstre->FieldByName("KDVTUTAR").Value()), "18");
    EXPECT_EQ(Text(ekstre->FieldByName("KDV").Value()), "18");
    EXPECT_EQ(ekstre->FieldByName("SUBEADI").AsString(), "S1 ŞUBE");
    auto tekStok =
        Open("SP_CARI_STOK_EKSTRE_REPORT;1", Period({{"@CARIID", cari}, {"@STOKID", armut}}));
    // ARMUT has a single movement with this account, so the stock parameter narrows five lines to
    // one.
    EXPECT_EQ(tekStok->RecordCount(), 1);

    struct TWant {
        const char *Column, *Giris, *Cikis;
    };
    // The amounts carry their VAT: 20 + 3.6 = 23.6 for the purchase return and 15 + 2.7 = 17.7 for
    // the sales return. CIKISKDVHARIC is the sale without it. BAKIYE is 10 - 2 - 4 + 1 = 5.
    const TWant want[] = {
        {"GIRENMIKTAR", "10", "10"},        {"GIRISTUTAR", "118", "118"},
        {"GIRISKDVTUTAR", "18", "18"},      {"GIRENIADEMIKTAR", "2", "2"},
        {"GIRISIADETUTAR", "23.6", "23.6"}, {"CIKANMIKTAR", "4", "4"},
        {"CIKISKDVHARIC", "60", "60"},      {"CIKANIADEMIKTAR", "1", "1"},
        {"CIKISIADETUTAR", "17.7", "17.7"}, {"BAKIYE", "5", "5"},
    };
    auto giris = Open("SP_CARI_STOK_ANALIZ_REPORT;1",
                      Period({{"@CARIID", cari}, {"@DEPOIDS", QString::number(depo)}}));
    ASSERT_EQ(giris->RecordCount(), 1); // the pear came in from no one
    // ARMUT was sold to the account too, so this call names ELMA in @STOKIDS to get the single row
    // that is compared. The call above limits by warehouse instead.
    auto cikis = Open("SP_CARI_STOK_ANALIZ_CIKIS_REPORT",
                      Period({{"@CARIID", cari}, {"@STOKIDS", QString::number(elma)}}));
    ASSERT_EQ(cikis->RecordCount(), 1);
    // Both analyses must give the same figures for ELMA; they differ in the stocks they list.
    for (const TWant &w : want) {
        EXPECT_EQ(Text(giris->FieldByName(w.Column).Value()), w.Giris) << w.Column;
        EXPECT_EQ(Text(cikis->FieldByName(w.Column).Value()), w.Cikis) << w.Column;
    }

    // Per account, returns go against the side they undo.
    auto hesaplar =
        Open("SP_STOK_CARI_EKSTRE_REPORT;1", Period({{"@STOKIDS", QString::number(elma)}}));
    std::map<QString, QString> bakiye;
    for (; !hesaplar->Eof(); hesaplar->Next())
        bakiye[hesaplar->FieldByName("CARIKODU").AsString()] =
            Text(hesaplar->FieldByName("BAKIYE").Value());
    // C001 ends at 10 - 2 - 4 + 1 = 5. C002 only had 7 sold to it, so its balance is negative.
    EXPECT_EQ(bakiye, (std::map<QString, QString>{{"C001", "5"}, {"C002", "-7"}}));
}

// The rate of the returns is worked out from the absolute sums of the
// footer, not summed from the rows; with no sales it is 0.
TEST_P(CariStokRapor, TheReturnRateOfTheSalesReports) {
    const qint64 elma = NewStok("ELMA");
    const qint64 armut = NewStok("ARMUT");
    const qint64 kivi = NewStok("KIVI");
    struct TCase {
        const char *Name;
        std::function<void()> Post;
        double Rate;
    };
    // The cases capture this by reference. The loop moves it on before it calls Post, so the lines
    // and the report's period fall on the same day.
    QDate day(2026, 2, 1);
    // The first rate is 150 / 100 x 100 = 150, so it is not capped at 100. The second is |-50| /
    // |-200| x 100 = 25. The third has nothing to divide by and gives 0.
    const std::vector<TCase> cases{
        {"returns larger than the sales",
         [&] {
             Post(elma, cari, 2, 0, 2, 100, 0, day);
             Post(elma, cari, 4, 3, 0, 150, 0, day);
         },
         150},
        {"negative sums count by their absolute values",
         [&] {
             Post(armut, cari, 2, 0, 1, -200, 0, day);
             Post(armut, cari, 4, 1, 0, -50, 0, day);
         },
         25},
        {"no sales", [&] { Post(kivi, cari, 4, 1, 0, 30, 0, day); }, 0},
    };
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.Name);
        // All cases use the same account and database. A day of its own for each, 4, 7 and 10
        // February, with a period of that one day, keeps the earlier cases out of the sums.
        day = day.addDays(3);
        k.Post();
        auto form = Make(6);
        form->edtIlkTarih->SetDate(day);
        form->edtSonTarih->SetDate(day);
        form->edtCariID->setText(QString::number(cari));
        form->chkTumu->setChecked(true);
        ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        const TReportGridModel &m = *form->grdListDBTableView1->Model();
        // The expected text is made with the same format routine, so the regional decimal
        // separator does not matter.
        EXPECT_EQ(m.FooterText(m.ColumnOfField("IADEORANI")), FormatFloat("0,.##0", k.Rate));
    }
}

// Each account group's footer carries its own rate; a level below gets none.
TEST_P(CariStokRapor, TheGroupSalesRateIsPerTopGroup) {
    // The second account goes into a new group, while the fixture's account stays in GENEL. That
    // gives the report two top groups with different rates.
    const qint64 g2 = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "TOPTAN"}});
    const qint64 toptan = NewCari("C002", "Kaya Ticaret", {{"@GRUPID", g2}});
    const qint64 elma = NewStok("ELMA");
    const qint64 armut = NewStok("ARMUT");
    // GENEL sells 200 over two stocks and takes back 10, a rate of 5. Averaging its two rows, 10
    // and 0, would give 5 as well, but TOPTAN sells 50 and takes back 25, a rate of 50, and the
    // whole report is 35 / 250 = 14, which no average of the group rates gives.
    Post(elma, cari, 2, 0, 1, 100);
    Post(elma, cari, 4, 1, 0, 10);
    Post(armut, cari, 2, 0, 1, 100);
    Post(elma, toptan, 2, 0, 1, 50);
    Post(elma, toptan, 4, 1, 0, 25);
    auto form = Make(7);
    form->chkTumu->setChecked(true);
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    TReportGridModel &m = *form->grdListDBTableView1->Model();
    const int oran = m.ColumnOfField("IADEORANI");
    std::map<QString, QString> rates;
    // Collected by group name, so the order of the groups in the grid does not matter.
    for (int g : m.TopGroups())
        rates[m.GroupKey(g).toString()] = m.GroupFooterText(g, oran);
    EXPECT_EQ(rates, (std::map<QString, QString>{{"GENEL", FormatFloat("0,.##0", 5.0)},
                                                 {"TOPTAN", FormatFloat("0,.##0", 50.0)}}));
    EXPECT_EQ(m.FooterText(oran), FormatFloat("0,.##0", 14.0));
}

// What the reports show beside a stock's figures: the names its card points
// at, and nothing for what it does not point at or does not exist.
// The last cost with the stock's VAT, worked out on the decimals: a double
// would lose the last digits of a price this long.
TEST_P(CariStokRapor, TheLastCostWithVatKeepsEveryDigit) {
    const qint64 kdv =
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_KDV_MAIN"), {{"KDV", 18}});
    const qint64 stok = NewStok("ELMA", {{"TOPTANKDVID", kdv}});
    // The row is filled by hand because Post takes its amounts as doubles, and the price below
    // would already have lost digits on the way in.
    TStokHareketRow r;
    r.StokID = stok;
    r.DepoID = depo;
    r.CariID = cari;
    r.HareketTipID = HareketTip::AlisFaturasi;
    r.BelgeID = ++belge;
    r.BelgeKodu = QStringLiteral("B%1").arg(belge);
    r.Tarih = QDateTime(QDate(2026, 2, 10), QTime(10, 0));
    r.GirenMiktar = TDecimal(1);
    // Eighteen significant digits, more than a double can hold reliably. Quantity 1 makes the
    // total equal to the price, so no division can disturb it.
    r.Fiyat = DecimalOf("123456789012.123457");
    r.Tutar = r.Fiyat;
    PostStokHareket(*conn, {r});
    auto analiz = Open("SP_CARI_STOK_ANALIZ_REPORT;1",
                       Period({{"@CARIID", cari}, {"@DEPOIDS", QString::number(depo)}}));
    ASSERT_EQ(analiz->RecordCount(), 1);
    EXPECT_EQ(analiz->FieldByName("SONMALIYETFIYATI").AsDecimal(),
              DecimalOf("123456789012.123457"));
    // 123456789012.123457 × 1.18 = 145679011034.30567926
    EXPECT_EQ(analiz->FieldByName("SONMALIYETFIYATIKDV").AsDecimal(),
              DecimalOf("145679011034.305679"));
}

TEST_P(CariStokRapor, TheStockColumnsNameWhatTheCardPointsAt) {
    // Inserts into any company table and returns the new ID, which the stock card below uses as
    // its reference.
    const auto insert = [this](const char *ATable, const TCariValues &AValues) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table(ATable), AValues);
    };
    const qint64 birim = insert("TBL_BIRIM", {{"BIRIM", "KOLİ"}});
    const qint64 grup = insert("TBL_STOK_GRUP", {{"GRUPNO", 1}, {"GRUPADI", "MEYVE"}});
    const qint64 uretici = insert("TBL_STOK_URETICI", {{"URETICIADI", "BAHÇE"}});
    const qint64 kdv = insert("TBL_KDV_MAIN", {{"KDV", 8}});
    // OZELKODNO 3 places the code in the third set, which is why the link row below fills
    // OZELKODID3 and the name is expected in OZELKOD3.
    const qint64 kod = insert("TBL_OZEL_KOD_STOK", {{"OZELKOD", "YERLİ"}, {"OZELKODNO", 3}});
    const qint64 dolu =
        NewStok("ELMA", {{"BIRIMID", birim},
                         {"GRUPID", grup},
                         {"URETICIID", uretici},
                         {"CARIID", cari},
                         {"TOPTANKDVID", kdv},
                         {"FIYAT", QVariant::fromValue(*TDecimal::Parse("12.345"))}});
    insert("TBL_STOK_OZEL_KOD", {{"STOKID", dolu}, {"OZELKODID3", kod}});
    const qint64 bos = NewStok("ARMUT");

    // The third ID is larger than both real ones and belongs to no stock. It must be left out
    // without an error or an empty row, so two rows come back.
    const TDataSet rows = CariRaporStoklari(*conn, {bos, dolu, dolu + bos + 1});
    ASSERT_EQ(rows.RecordCount(), 2);
    std::map<qint64, std::vector<QVariant>> byId;
    // The first column is the stock's ID. Keying by it frees the checks from the order of the
    // rows, which need not be the order of the IDs passed in.
    for (int i = 0; i < rows.RecordCount(); ++i)
        byId[TField(rows.Row(i)[0]).AsLargeInt()] = rows.Row(i);
    // at() throws for a missing stock or column, so a renamed column stops the test instead of
    // comparing nothing.
    const auto value = [&](qint64 AStok, const char *AColumn) {
        return TField(byId.at(AStok).at(size_t(rows.ColumnIndex(AColumn)))).AsString();
    };
    const std::vector<std::pair<const char *, QString>> want{
        {"STOKKODU", "ELMA"},         {"STOKADI", "ELMA ADI"}, {"BIRIM", "KOLİ"},
        {"GRUPADI", "MEYVE"},         {"URETICIADI", "BAHÇE"}, {"SATICIKODU", "C001"},
        {"SATICIADI", "Yılmaz Gıda"}, {"TOPTANKDV", "8"},      {"OZELKOD3", "YERLİ"}};
    for (const auto &[column, text] : want)
        EXPECT_EQ(value(dolu, column), text) << column;
    // The price is compared as a decimal text, since a detour over a double could change its last
    // digits.
    EXPECT_EQ(TField(byId.at(dolu)[size_t(rows.ColumnIndex("FIYAT"))]).AsDecimal().ToString(),
              "12.345");
    // A missing reference has to give null and not an empty text, and the row itself must still be
    // there.
    for (const char *column : {"BIRIM", "GRUPADI", "URETICIADI", "SATICIKODU", "SATICIADI",
                               "TOPTANKDV", "OZELKOD1", "OZELKOD3", "OZELKOD10"})
        EXPECT_TRUE(byId.at(bos).at(size_t(rows.ColumnIndex(column))).isNull()) << column;
    // Only the third code is linked, so its neighbours have to stay null. That would catch a code
    // shown one place off.
    for (const char *column : {"OZELKOD1", "OZELKOD2", "OZELKOD10"})
        EXPECT_TRUE(byId.at(dolu).at(size_t(rows.ColumnIndex(column))).isNull()) << column;

    // The sales report's group column as its group type names it.
    Post(dolu, cari, 2, 0, 1, 10);
    Post(bos, cari, 2, 0, 1, 10);
    // Type 0 takes the stock group, 3 the third special code and 11 the producer. Type 2 asks for
    // the second special code, which neither stock has, so both come back empty.
    for (const auto &[tip, grup] :
         std::vector<std::pair<int, QString>>{{0, "MEYVE"}, {3, "YERLİ"}, {2, ""}, {11, "BAHÇE"}}) {
        auto satis =
            Open("SP_CARI_STOK_SATIS_REPORT;1", Period({{"@CARIID", cari}, {"@GRUPTIPI", tip}}));
        std::map<qint64, QString> gruplar;
        for (; !satis->Eof(); satis->Next())
            gruplar[satis->FieldByName("STOKID").AsLargeInt()] =
                satis->FieldByName("GRUPTIPI").AsString();
        // The stock without references keeps its row with an empty group under every type;
        // grouping must not drop its sales.
        EXPECT_EQ(gruplar, (std::map<qint64, QString>{{dolu, grup}, {bos, ""}})) << tip;
    }
}

} // namespace

CARI_MAIN_BACKENDS(CariStokRapor);
