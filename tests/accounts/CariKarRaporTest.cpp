// The profitability report: its refusals, the warehouse transfers left out
// when every warehouse is in it, the profit footer and what the account
// profit receives, and the detail of a row.
#include "accounts/reports/CariKarRapor.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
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
#include <QSettings>
#include <QTemporaryDir>

namespace {
TDecimal D(const char *AText) {
    return *TDecimal::Parse(QLatin1String(AText));
}

// 10.125 and 10.135 lie exactly between two results: the first goes down to 10.12, as 2 is even,
// the second up to 10.14, as 3 is odd. 10.1251 is past the half and goes up regardless. The values
// are parsed from text because a double cannot hold 10.135 exactly.
TEST(CariKarRaporRounding, HalvesGoToTheEvenDigit) {
    const struct {
        const char *Value;
        int Decimals;
        const char *Want;
    } cases[] = {
        {"10.125", 2, "10.12"},   {"10.135", 2, "10.14"}, {"10.1251", 2, "10.13"},
        {"-10.125", 2, "-10.12"}, {"1.0005", 3, "1"},     {"1.0015", 3, "1.002"},
        {"2.5", 0, "2"},          {"3.5", 0, "4"},        {"7.12", 2, "7.12"},
    };
    // Normalised drops trailing zeros, so 1.0005 at three places reads "1" and not "1.000".
    for (const auto &c : cases)
        EXPECT_EQ(D(c.Value).Rounded(c.Decimals, TRounding::HalfEven).Normalised().ToString(),
                  QLatin1String(c.Want))
            << c.Value;
}

// One account with one stock of its own, two warehouses of one branch, and a current user tied to
// that branch. Post, Form and Choose build a February report on them.
class CariKarRapor : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends the user's ini settings to a temporary folder, so those saved on the machine
        // neither change a test nor are changed by it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        const qint64 sube = AddSube(*conn, "S1");
        depo1 = AddDepo(*conn, {"D1", sube, true, true});
        depo2 = AddDepo(*conn, {"D2", sube, false, true});
        const qint64 user =
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                {{"USERCODE", "AHMET"}, {"SUBEIDS", QString::number(sube)}});
        // CurrentUser is global, so the former one is kept here and TearDown puts it back for the
        // tests that follow.
        savedUser = std::move(CurrentUser);
        CurrentUser = std::make_unique<TUser>(int(user), "AHMET", "", "Ahmet", false);
        // The selection is kept by form name and kind, outside any form object, so one left by an
        // earlier test would still apply here.
        TfrmCariRaporTanim::SecimListesi("frmCariKarRapor", TCariRaporSecim::Stok).clear();
        cari = NewCari("C001", "Yılmaz Gıda");
        stok = TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_MAIN"),
                                   {{"STOKKODU", "ELMA"}, {"STOKADI", "Elma"}, {"CARIID", cari}});
    }
    void TearDown() override {
        CariKarRaporHooks().AnalizDetay = nullptr;
        CurrentUser = std::move(savedUser);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    // ADepo 0 means depo1. The growing belge gives each movement its own document and a time one
    // second later than the one before, from 09:00:01 on 10 February, so their order in time is
    // the order of the calls.
    void Post(int ATip, double AGiren, double ACikan, double ATutar, qint64 ADepo = 0) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = ADepo ? ADepo : depo1;
        r.CariID = cari;
        r.HareketTipID = ATip;
        r.BelgeID = ++belge;
        r.Tarih = QDateTime(QDate(2026, 2, 10), QTime(9, 0).addSecs(int(belge)));
        r.GirenMiktar = DecimalOf(AGiren);
        r.CikanMiktar = DecimalOf(ACikan);
        r.Tutar = DecimalOf(ATutar);
        PostStokHareket(*conn, {r});
    }

    std::unique_ptr<TfrmCariKarRapor> Form() {
        auto form = std::make_unique<TfrmCariKarRapor>(nullptr, conn.get());
        form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
        form->edtSonTarih->SetDate(QDate(2026, 2, 28));
        form->chkKDV->setChecked(false);
        return form;
    }
    // The account goes in first: without one the form takes back a click on chkTumu, and a change
    // of account drops the stock selection.
    void Choose(TfrmCariKarRapor &AForm) {
        AForm.edtCariID->setText(QString::number(cari));
        AForm.chkTumu->setChecked(true);
    }
    static QString Footer(TfrmCariKarRapor &AForm, const char *AField) {
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        return m.FooterText(m.ColumnOfField(QLatin1String(AField)));
    }
    static bool Ticked(QListWidget *AList, int AId) {
        for (int i = 0; i < AList->count(); ++i)
            if (AList->item(i)->data(Qt::UserRole).toInt() == AId)
                return AList->item(i)->checkState() == Qt::Checked;
        return false;
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TUser> savedUser;
    qint64 depo1 = 0, depo2 = 0, cari = 0, stok = 0, belge = 0;
};

TEST_P(CariKarRapor, RefusesWithoutAnAccountOrItsStocks) {
    auto form = Form();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Lütfen Cari Seçimi Yapınız.!");

    // "Tüm Stoklar" needs the account too.
    prompt.Scripted().ClearCalls();
    // click() emits clicked as a user's press does; setChecked() would not emit it.
    form->chkTumu->click();
    EXPECT_FALSE(form->chkTumu->isChecked());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Lütfen Cari Seçimi Yapınız.!"});

    const qint64 bos = NewCari("C002", "Boş Cari");
    form->edtCariID->setText(QString::number(bos));
    prompt.Scripted().ClearCalls();
    // This account has no stock, which gives two different refusals: none selected while chkTumu
    // is off, and none defined for the account once it is on.
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Stok Seçimi Yapılmamış.!");
    form->chkTumu->setChecked(true);
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Cariye Ait Stok Tanımı Yapılmamış.!");

    // A selection made for one account goes with a change of account.
    form->chkTumu->setChecked(false);
    // Written straight into the shared list, as if chosen for the account without stocks; the new
    // text of edtCariID must then empty it.
    TfrmCariRaporTanim::SecimListesi("frmCariKarRapor", TCariRaporSecim::Stok) =
        QString::number(stok);
    form->edtCariID->setText(QString::number(cari));
    EXPECT_TRUE(
        TfrmCariRaporTanim::SecimListesi("frmCariKarRapor", TCariRaporSecim::Stok).isEmpty());
}

// Purchases of 10 at 10 each, sales of 4 for 60, a transfer of 1 to the other
// warehouse for 10: with every warehouse in the report the transfer is no
// sale; with one left out it is one, as ticked.
TEST_P(CariKarRapor, TransfersAreLeftOutWhenEveryWarehouseIsIn) {
    Post(1, 10, 0, 100);
    Post(2, 0, 4, 60);
    Post(20, 0, 1, 10);
    struct TCase {
        const char *Name;
        bool Hepsi;
        const char *Miktar, *Maliyet, *Yuzde;
    };
    // The unit cost is 100 / 10 = 10. Without the transfer, 4 sold for 60 cost 40, and the profit
    // of 20 is 50 % of that cost. With it, 5 go out for 70 at a cost of 50, and the same 20 is 40
    // %.
    for (const TCase &k : {TCase{"every warehouse", true, "4", "40", "50"},
                           TCase{"one left out", false, "5", "50", "40"}}) {
        SCOPED_TRACE(k.Name);
        auto form = Form();
        Choose(*form);
        for (int i = 0; i < form->lstDepo->count(); ++i)
            if (form->lstDepo->item(i)->data(Qt::UserRole).toLongLong() == depo2)
                form->lstDepo->item(i)->setCheckState(k.Hepsi ? Qt::Checked : Qt::Unchecked);
        ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        // The test sets just the warehouse ticks; the form itself must have settled type 20, in
        // the sales list and in the cost list alike.
        EXPECT_EQ(Ticked(form->lstSatisTips, 20), !k.Hepsi);
        EXPECT_EQ(Ticked(form->lstMaliyetTips, 20), !k.Hepsi);
        EXPECT_EQ(
            form->spBrowse->ParamByName("@SATISTIPIDS").Value.toString().split(',').contains("20"),
            !k.Hepsi);
        const TReportGridModel &m = *form->grdListDBTableView1->Model();
        ASSERT_EQ(m.RowCount(), 1);
        EXPECT_EQ(TField(m.Value(0, "CIKISMIKTARI")).AsDecimal().Normalised().ToString(), k.Miktar);
        EXPECT_EQ(TField(m.Value(0, "MALIYETTUTARI")).AsDecimal().Normalised().ToString(),
                  k.Maliyet);
        EXPECT_EQ(Footer(*form, "KARYUZDE"), FormatFloat("0,.##0", D(k.Yuzde).ToDouble()));
        EXPECT_EQ(form->SentSatisKarYuzde(), D(k.Yuzde));
        EXPECT_EQ(form->SentMaliyetToplam(), D(k.Maliyet));
        EXPECT_GT(form->grdCariKar->RowCount(), 0);
    }
}

// Without cost the rate is 100; a loss keeps its sign.
TEST_P(CariKarRapor, TheProfitFooterWithoutCostAndAtALoss) {
    Post(1, 10, 0, 100);
    // Five sold for 40 cost 5 x 10 = 50, a loss of 10, which is -20 % of the cost.
    Post(2, 0, 5, 40);
    auto form = Form();
    Choose(*form);
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Footer(*form, "KARYUZDE"), FormatFloat("0,.##0", -20.0));
    EXPECT_EQ(form->SentSatisKarYuzde(), TDecimal(-20));

    // With no cost type ticked the cost is 0 and there is nothing to divide by, so the rate is set
    // at 100. The same form runs again, so the values sent must be those of the second run and not
    // left from the first.
    for (int i = 0; i < form->lstMaliyetTips->count(); ++i)
        form->lstMaliyetTips->item(i)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Footer(*form, "KARYUZDE"), FormatFloat("0,.##0", 100.0));
    EXPECT_EQ(form->SentSatisKarYuzde(), TDecimal(100));
    EXPECT_EQ(form->SentMaliyetToplam(), TDecimal());
}

// The detail of a row is of the run it comes from, not of dates changed since.
TEST_P(CariKarRapor, TheDetailOfARowIsOfItsRun) {
    Post(1, 10, 0, 100);
    Post(2, 0, 4, 60);
    std::vector<TKarZararDetay> opened;
    // Takes the place of the detail window. Each detail is copied, as the reference need not last
    // beyond the call.
    CariKarRaporHooks().AnalizDetay = [&](QWidget *, const TKarZararDetay &ADetay) {
        opened.push_back(ADetay);
    };
    auto form = Form();
    Choose(*form);
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    // Changed after the run and without another one: a detail read from the criteria would begin
    // in 2025 and have KdvDahil set.
    form->edtIlkTarih->SetDate(QDate(2025, 1, 1));
    form->chkKDV->setChecked(true);
    form->grdListDBTableView1->FocusRow(0);
    form->mnuAnalizDetayiClick();
    ASSERT_EQ(opened.size(), 1u);
    const TKarZararDetay &d = opened[0];
    EXPECT_EQ(d.StokID, QString::number(stok));
    EXPECT_EQ(d.IlkTarih, QDate(2026, 2, 1));
    EXPECT_EQ(d.SonTarih, QDate(2026, 2, 28));
    EXPECT_FALSE(d.KdvDahil);
    QStringList depolar = d.DepoIDs.split(',');
    depolar.sort();
    EXPECT_EQ(depolar.join(','), QStringLiteral("%1,%2").arg(depo1).arg(depo2));
    // Both warehouses are in, so type 20 was dropped for the run, and the detail has to carry the
    // very list that the run sent.
    EXPECT_FALSE(d.SatisTipIDs.split(',').contains("20"));
    EXPECT_EQ(d.SatisTipIDs, form->spBrowse->ParamByName("@SATISTIPIDS").Value.toString());
    EXPECT_EQ(d.MaliyetFiyati, TDecimal(10));
}
} // namespace

CARI_MAIN_BACKENDS(CariKarRapor);
