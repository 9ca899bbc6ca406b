// The account stock report with return prices: its checks and what its run
// sends, the figures over the account's movements, the row worked out from a
// typed ratio, the copy to the rows below and a new run dropping the ratios.
#include "accounts/reports/CariStokDonusRapor.h"
#include "accounts/db/CariStokDonus.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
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
// The parsed value is taken without a check, so pass only literals that parse, written with a
// point.
TDecimal D(const char *AText) {
    return *TDecimal::Parse(QLatin1String(AText));
}
// Drops trailing zeros, so an expected value can be written as "8" however many decimals the
// stored one carries.
QString Text(const QVariant &AValue) {
    return TField(AValue).AsDecimal().Normalised().ToString();
}

// The price is the average exit price divided by the ratio, to four decimals; the amount is
// (average entry price - price) x quantity, to two. For 12, 1.5, 8 and 2 that gives 12 / 1.5 = 8
// and (8 - 8) x 2 = 0. Exact halves go to the even digit: 5.00005 becomes 5 and 5.00015 becomes
// 5.0002, while -0.125 becomes -0.12 and 0.135 becomes 0.14.
TEST(CariStokDonus, TheReturnPriceOfARow) {
    const struct {
        // The first four are the inputs, in the order of the call below, and the last two are the
        // expected price and amount. Text keeps the halves exact, which a double could not do for
        // 5.135.
        const char *OrtCikis, *Oran, *OrtGiris, *Giren, *Fiyat, *Tutar;
    } cases[] = {
        // No ratio (or one below 0): no return price, the entries at their price.
        {"12", "0", "8.125", "3", "0", "24.38"},
        {"12", "-1.5", "8", "2", "0", "16"},
        {"12", "1.5", "8", "2", "8", "0"},
        // A quotient ending in an exact half at the fourth decimal.
        {"10.0001", "2", "6", "1", "5", "1"},
        {"10.0003", "2", "6", "100", "5.0002", "99.98"},
        // A product ending in an exact half at the second decimal.
        {"20", "4", "5.125", "-1", "5", "-0.12"},
        {"20", "4", "5.135", "1", "5", "0.14"},
    };
    for (const auto &c : cases) {
        const TCariStokDonus d = CariStokDonus(D(c.OrtCikis), D(c.Oran), D(c.OrtGiris), D(c.Giren));
        EXPECT_EQ(d.Fiyat.Normalised().ToString(), QLatin1String(c.Fiyat)) << c.OrtCikis << c.Oran;
        EXPECT_EQ(d.Tutar.Normalised().ToString(), QLatin1String(c.Tutar)) << c.OrtGiris << c.Giren;
    }
}

// Sets up one account, a branch with two warehouses and a user of that branch. Form and Ready
// build the report, Post writes the movements it reads, and Cell, Type and Focus work its grid
// through the model and the view.
class CariStokDonusRapor : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Set before a form exists, since the path counts for settings objects made afterwards.
        // The temporary folder keeps saved ticks and layouts from passing between tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        const qint64 sube = AddSube(*conn, "S1");
        depo = AddDepo(*conn, {"D1", sube, true, true});
        depo2 = AddDepo(*conn, {"D2", sube, false, true});
        const qint64 user =
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                {{"USERCODE", "AHMET"}, {"SUBEIDS", QString::number(sube)}});
        // The global session user is set aside here and put back in TearDown.
        savedUser = std::move(CurrentUser);
        CurrentUser = std::make_unique<TUser>(int(user), "AHMET", "", "Ahmet", false);
        // The stock selection is kept per form name for as long as the program runs, so one left
        // by an earlier test would get past the "no stock chosen" check.
        TfrmCariRaporTanim::SecimListesi("frmCariStokRapor", TCariRaporSecim::Stok).clear();
        cari = NewCari("C001", "Yılmaz Gıda");
    }
    void TearDown() override {
        CurrentUser = std::move(savedUser);
        // A message or dialog that no test step prepared for fails the test here, even when the
        // figures were right.
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    qint64 NewStok(const QString &AKodu) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_MAIN"),
                                   {{"STOKKODU", AKodu}, {"STOKADI", AKodu + " ADI"}});
    }

    // Writes one movement through the real posting routine. ADepo 0 means D1 and an invalid ACari
    // means the fixture's account.
    void Post(qint64 AStok, int ATip, double AGiren, double ACikan, double ATutar,
              double AKdvTutar = 0, qint64 ADepo = 0, QVariant ACari = QVariant()) {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = ADepo ? ADepo : depo;
        r.CariID = ACari.isValid() ? ACari : QVariant(cari);
        r.HareketTipID = ATip;
        // Every line gets a document number of its own, so each posting stands as a separate
        // document.
        r.BelgeID = ++belge;
        r.Tarih = QDateTime(QDate(2026, 2, 10), QTime(10, 0));
        r.GirenMiktar = DecimalOf(AGiren);
        r.CikanMiktar = DecimalOf(ACikan);
        r.Tutar = DecimalOf(ATutar);
        // Either the entry or the exit is 0 in these tests, so their sum is the quantity: 80 for
        // 10 gives a price of 8. A zero quantity gives price 0 instead of a division by zero.
        r.Fiyat = DecimalOf((AGiren + ACikan) != 0 ? ATutar / (AGiren + ACikan) : 0);
        // The rate is worked back from the amounts: 8 on 80 gives 10. A zero total gives rate 0.
        r.Kdv = DecimalOf(ATutar != 0 ? AKdvTutar / ATutar * 100 : 0);
        r.KdvTutar = DecimalOf(AKdvTutar);
        PostStokHareket(*conn, {r});
    }

    // Ownership stays with the caller, and the form is never shown. Its warehouse list is already
    // filled after construction, which the tests count on. The period covers 10 February, the day
    // Post uses.
    std::unique_ptr<TfrmCariStokRapor> Form() {
        auto form = std::make_unique<TfrmCariStokRapor>(nullptr, conn.get());
        form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
        form->edtSonTarih->SetDate(QDate(2026, 2, 28));
        return form;
    }
    // Fills what the stock and account checks ask for. The warehouse check passes on the ticks the
    // list starts with.
    std::unique_ptr<TfrmCariStokRapor> Ready() {
        auto form = Form();
        form->edtCariID->setText(QString::number(cari));
        form->chkTumu->setChecked(true);
        return form;
    }

    // Lists the parameters the last run set, in the procedure's own order. Parameters left at
    // their default are missing from the list, so an unexpected extra one is noticed.
    static QStringList Sent(TfrmCariStokRapor &AForm) {
        QStringList sent;
        for (const TParameter &p : AForm.spBrowse->Parameters.Items())
            if (p.Assigned)
                sent << p.Def.Name + QLatin1Char('=') + TField(p.Value).AsString();
        return sent;
    }
    // Finds a stock's row by its code, so the tests need not know how the report sorts. Returns -1
    // when the stock is not in the report.
    static int Row(TfrmCariStokRapor &AForm, const QString &AKodu) {
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        for (int r = 0; r < m.RowCount(); ++r)
            if (m.Value(r, "STOKKODU").toString() == AKodu)
                return r;
        return -1;
    }
    static QString Cell(TfrmCariStokRapor &AForm, int ARow, const char *AField) {
        return Text(AForm.grdListDBTableView1->Model()->Value(ARow, QLatin1String(AField)));
    }
    // Types into the ratio cell of a row as the user does.
    static bool Type(TfrmCariStokRapor &AForm, int ARow, const QString &AText) {
        // Goes through setData with the edit role, the path an editor in the cell uses. The result
        // is false when the text is refused.
        TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        return m.setData(m.IndexOfRow(ARow, m.ColumnOfField("KARYUZDE")), AText, Qt::EditRole);
    }
    // The copy command takes both its starting row and its column from the view's current cell, so
    // this decides what it does.
    static void Focus(TfrmCariStokRapor &AForm, int ARow, const char *AField) {
        TReportGridView &v = *AForm.grdListDBTableView1;
        v.Tree()->setCurrentIndex(v.Model()->IndexOfRow(ARow, v.Model()->ColumnOfField(AField)));
    }
    // The cell reads numbers in the regional form, so the point of the literal is exchanged for
    // the separator in force.
    static QString Number(const char *AText) {
        return QString::fromLatin1(AText).replace(QLatin1Char('.'), DecimalSeparator());
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TUser> savedUser;
    qint64 depo = 0, depo2 = 0, cari = 0, belge = 0;
};

TEST_P(CariStokDonusRapor, ChecksInItsOrderAndSendsItsCriteria) {
    auto form = Form();
    // Unticks all warehouses, because one that starts ticked would let the run pass the warehouse
    // check unseen.
    EXPECT_EQ(form->windowTitle(), "Cari Stok Raporu");
    for (int i = 0; i < form->lstDepo->count(); ++i)
        form->lstDepo->item(i)->setCheckState(Qt::Unchecked);
    // Each message is paired with the action that removes its cause. The next run then stops at
    // the next check, which proves the order stock, warehouse, account.
    const std::vector<std::pair<QString, std::function<void()>>> steps{
        {"Stok Seçimi Yapılmamış.!", [&] { form->chkTumu->setChecked(true); }},
        {"Depo Seçimi Yapılmamış.!", [&] { form->lstDepo->item(1)->setCheckState(Qt::Checked); }},
        {"Cari Bilgisi Boş Geçilemez.!", [&] { form->edtCariID->setText(QString::number(cari)); }},
    };
    for (const auto &[text, fill] : steps) {
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnRaporClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{text});
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        fill();
    }
    ASSERT_EQ(form->cbxGrupTipi->count(), 12);
    EXPECT_EQ(form->cbxGrupTipi->itemText(11), "ÜRETİCİ KODU");
    form->cbxGrupTipi->setCurrentIndex(11);
    form->cbxKDVDahil->setCurrentIndex(1);
    form->chkIade->setChecked(false);
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    const QString depoId = form->lstDepo->item(1)->data(Qt::UserRole).toString();
    // The two dates are cut to their names, nine characters each with the "@", so the comparison
    // does not depend on how a date is written as text.
    QStringList sent = Sent(*form);
    for (QString &s : sent)
        if (s.startsWith("@ILKTARIH") || s.startsWith("@SONTARIH"))
            s = s.left(9);
    // @STOKIDS is sent empty because all stocks are asked for. The VAT choice and the group type
    // go as combo box indexes, 1 and 11.
    EXPECT_EQ(sent, (QStringList{"@DEPOIDS=" + depoId, "@STOKIDS=",
                                 QStringLiteral("@CARIID=%1").arg(cari), "@ISKDVDAHIL=1",
                                 "@ILKTARIH", "@SONTARIH", "@GRUPTIPI=11", "@IADEDAHIL=0"}));
    // Only the account's ID was filled in, not its name, so the header starts with the blank
    // before the bracket.
    EXPECT_EQ(form->fReportHeader,
              " [ " + form->edtIlkTarih->text() + " - " + form->edtSonTarih->text() + " ]");
}

// Entries and exits with the account in the chosen warehouses, their returns
// when asked, with or without VAT; other accounts' lines stay out.
TEST_P(CariStokDonusRapor, TheFiguresOverTheAccountsMovements) {
    const qint64 elma = NewStok("ELMA");
    Post(elma, 1, 10, 0, 80, 8);  // bought 10 for 80 + 8 VAT
    Post(elma, 3, 0, 2, 16, 1.6); // 2 of them sent back
    Post(elma, 2, 0, 4, 60, 6);   // sold 4 for 60 + 6
    Post(elma, 4, 1, 0, 15, 1.5); // 1 of them returned
    // These two lines must not show up in the figures: the first lies in D2, which is left
    // unticked, and the second belongs to another account.
    Post(elma, 2, 0, 5, 100, 0, depo2);
    Post(elma, 2, 0, 7, 70, 0, 0, NewCari("C002", "Başka"));
    struct TCase {
        bool Kdv, Iade;
        const char *Giren, *GirisTutar, *OrtGiris, *Cikan, *CikisTutar, *OrtCikis;
    };
    // With returns, entries are 10 - 2 = 8 for 80 - 16 = 64, average 8, and exits are 4 - 1 = 3
    // for 60 - 15 = 45, average 15. With VAT the amounts are 88 - 17.6 = 70.4 and 66 - 16.5 =
    // 49.5, averages 8.8 and 16.5. Without returns the sums stay at 10 for 80 and 4 for 60.
    const TCase cases[] = {
        {false, true, "8", "64", "8", "3", "45", "15"},
        {false, false, "10", "80", "8", "4", "60", "15"},
        {true, true, "8", "70.4", "8.8", "3", "49.5", "16.5"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kdv << c.Iade);
        auto form = Ready();
        // Ticks D1 by the ID stored in the item, not by its place in the list.
        for (int i = 0; i < form->lstDepo->count(); ++i)
            form->lstDepo->item(i)->setCheckState(
                form->lstDepo->item(i)->data(Qt::UserRole).toLongLong() == depo ? Qt::Checked
                                                                                : Qt::Unchecked);
        form->cbxKDVDahil->setCurrentIndex(c.Kdv ? 1 : 0);
        form->chkIade->setChecked(c.Iade);
        ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        ASSERT_EQ(form->grdListDBTableView1->RowCount(), 1);
        EXPECT_EQ(Cell(*form, 0, "GIRENMIKTAR"), c.Giren);
        EXPECT_EQ(Cell(*form, 0, "GIRISTUTAR"), c.GirisTutar);
        EXPECT_EQ(Cell(*form, 0, "ORTGIRISFIYAT"), c.OrtGiris);
        EXPECT_EQ(Cell(*form, 0, "CIKANMIKTAR"), c.Cikan);
        EXPECT_EQ(Cell(*form, 0, "CIKISTUTAR"), c.CikisTutar);
        EXPECT_EQ(Cell(*form, 0, "ORTCIKISFIYAT"), c.OrtCikis);
        // Before a ratio is typed the return amount is the entries at their price.
        EXPECT_EQ(Cell(*form, 0, "KARYUZDE"), "0");
        EXPECT_EQ(Cell(*form, 0, "DONUSFIYATI"), "0");
        EXPECT_EQ(Cell(*form, 0, "DONUSTUTARI"), c.GirisTutar);
    }
}

TEST_P(CariStokDonusRapor, ATypedRatioWorksOutItsRowAndTheFooterFollows) {
    const qint64 elma = NewStok("ELMA"), armut = NewStok("ARMUT");
    Post(elma, 1, 10, 0, 80);
    Post(elma, 2, 0, 4, 60);
    Post(armut, 1, 5, 0, 50);
    Post(armut, 2, 0, 2, 30);
    auto form = Ready();
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    TReportGridModel &m = *form->grdListDBTableView1->Model();
    const int e = Row(*form, "ELMA"), a = Row(*form, "ARMUT");
    ASSERT_GE(e, 0);
    ASSERT_GE(a, 0);
    const int donus = m.ColumnOfField("DONUSTUTARI");
    // No ratio is typed yet, so the footer adds the entries at their price: 80 + 50.
    EXPECT_EQ(Text(m.FooterValue(donus)), "130");

    // 15 / 1.25 = 12; (8 - 12) x 10 = -40.
    EXPECT_TRUE(m.flags(m.IndexOfRow(e, m.ColumnOfField("KARYUZDE"))) & Qt::ItemIsEditable);
    // The ratio is typed but the amount is worked out, so only the first of the two cells accepts
    // an edit.
    EXPECT_FALSE(m.flags(m.IndexOfRow(e, donus)) & Qt::ItemIsEditable);
    ASSERT_TRUE(Type(*form, e, Number("1.25")));
    EXPECT_EQ(Cell(*form, e, "KARYUZDE"), "1.25");
    EXPECT_EQ(Cell(*form, e, "DONUSFIYATI"), "12");
    EXPECT_EQ(Cell(*form, e, "DONUSTUTARI"), "-40");
    EXPECT_EQ(Cell(*form, a, "DONUSTUTARI"), "50");
    // The footer follows the edit at once, without a new run: -40 + 50.
    EXPECT_EQ(Text(m.FooterValue(donus)), "10");
    // At most three digits before the point; what does not fit leaves the row.
    EXPECT_FALSE(Type(*form, e, Number("1000")));
    EXPECT_FALSE(Type(*form, e, "abc"));
    // The refused texts must leave the last good ratio standing.
    EXPECT_EQ(Cell(*form, e, "KARYUZDE"), "1.25");
    EXPECT_TRUE(Type(*form, e, Number("999.99")));
    // A ratio of 0 takes the return price away again.
    ASSERT_TRUE(Type(*form, e, "0"));
    EXPECT_EQ(Cell(*form, e, "DONUSFIYATI"), "0");
    // The amount returns to the entries at their price, 8 x 10 = 80, and not to the last worked
    // out value.
    EXPECT_EQ(Cell(*form, e, "DONUSTUTARI"), "80");
    // After several edits the row still has one value per column, so an edit replaces values and
    // does not append them.
    EXPECT_EQ(m.Data().Row(e).size(), size_t(m.Data().Columns().size()));
}

TEST_P(CariStokDonusRapor, CopyingTheRatioDownAndANewRunDropsIt) {
    // Three stocks with equal figures, 2 bought for 20 and 1 sold for 30. It does not matter which
    // stock lands in which row, so the test can address the rows by number.
    for (const char *kod : {"S1", "S2", "S3"}) {
        const qint64 s = NewStok(kod);
        Post(s, 1, 2, 0, 20);
        Post(s, 2, 0, 1, 30);
    }
    auto form = Ready();
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    TReportGridModel &m = *form->grdListDBTableView1->Model();
    ASSERT_EQ(m.RowCount(), 3);
    // Different ratios in the first two rows show where a copy started: a copy from the top would
    // bring 3 to the last row, one from the second brings 2.
    ASSERT_TRUE(Type(*form, 0, Number("3")));
    ASSERT_TRUE(Type(*form, 1, Number("2")));

    // With the focus in another column nothing is copied.
    Focus(*form, 1, "STOKKODU");
    form->mnuAltSatirlaraKopyala->trigger();
    EXPECT_EQ(Cell(*form, 2, "KARYUZDE"), "0");

    // From the second row down; the first keeps its own ratio.
    Focus(*form, 1, "KARYUZDE");
    form->mnuAltSatirlaraKopyala->trigger();
    EXPECT_EQ((QStringList{Cell(*form, 0, "KARYUZDE"), Cell(*form, 1, "KARYUZDE"),
                           Cell(*form, 2, "KARYUZDE")}),
              (QStringList{"3", "2", "2"}));
    // 30 / 2 = 15; (10 - 15) x 2 = -10.
    EXPECT_EQ(Cell(*form, 2, "DONUSFIYATI"), "15");
    EXPECT_EQ(Cell(*form, 2, "DONUSTUTARI"), "-10");

    // From the last row only that row changes.
    ASSERT_TRUE(Type(*form, 2, Number("5")));
    Focus(*form, 2, "KARYUZDE");
    form->mnuAltSatirlaraKopyala->trigger();
    EXPECT_EQ(Cell(*form, 1, "KARYUZDE"), "2");
    EXPECT_EQ(Cell(*form, 2, "KARYUZDE"), "5");

    // The run fills the same model again, so the reference m stays in use. With the ratios gone
    // the footer is back at 3 x 20 = 60.
    ASSERT_TRUE(form->btnRaporClick());
    for (int r = 0; r < m.RowCount(); ++r)
        EXPECT_EQ(Cell(*form, r, "KARYUZDE"), "0");
    EXPECT_EQ(Text(m.FooterValue(m.ColumnOfField("DONUSTUTARI"))), "60");
}
} // namespace

CARI_MAIN_BACKENDS(CariStokDonusRapor);
