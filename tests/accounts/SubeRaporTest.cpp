// The branch reports: the user's branch list, the checks and what each run
// sends, the branch figures and their detail, and the shipment proposal edited
// in memory and handed over to the warehouse order requests.
#include "accounts/branches/SubeRapor.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {
// Runs the branch report forms without a user: the fixture logs in a test user with a branch list,
// posts stock movements, presses the report button and reads the parameters sent and the rows
// shown. Scripted prompts take the place of message boxes and modal dialogs. CurrentUser, Transfer
// and the warehouse request hook are global, so SetUp and Login put the first two aside and
// TearDown restores them and clears the hook. The shipment tests build on the same fixture with
// stocks that already have sales, and follow the edited quantities from the grid into the Transfer
// object.
class SubeRapor : public CariMainDb {
protected:
    void SetUp() override {
        // The base comes first, since the rows added below need its connection.
        CariMainDb::SetUp();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // User-scope INI settings go to a temporary folder, so layouts from the real profile
        // neither influence the tests nor get overwritten.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        // Named so that the name order differs from the ID order.
        subeB = AddSube(*conn, "B");
        subeA = AddSube(*conn, "A");
        subeC = AddSube(*conn, "C");
        depoA = AddDepo(*conn, {"DA", subeA, true, true});
        depoB = AddDepo(*conn, {"DB", subeB, false, true});
        // A part that is no number never reaches the query.
        Login(QStringLiteral("%1, %2,1) OR (1=1").arg(subeB).arg(subeA));
        // Parks whatever hand-over exists, so a test can check that Transfer is still empty.
        savedTransfer = std::move(Transfer);
    }
    void TearDown() override {
        // The tests assign lambdas that capture their local variables by reference, so the hook
        // must not outlive the test.
        SubeRaporHooks().SiparisTalepDepo = nullptr;
        Transfer = std::move(savedTransfer);
        CurrentUser = std::move(savedUser);
        // A message or dialog that no test step had prepared for counts as a failure here, even if
        // the other checks passed.
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    // Can be called again within a test: the counter gives each user a code of its own, U1, U2 and
    // so on.
    void Login(const QString &ASubeIds) {
        const qint64 user = TableWriter::Insert(
            *conn, *TSchema::Company().Table("TBL_USER_MAIN"),
            {{"USERCODE", QStringLiteral("U%1").arg(++users)}, {"SUBEIDS", ASubeIds}});
        // The user being replaced is kept while savedUser is empty, and TearDown hands it back.
        if (!savedUser)
            savedUser = std::move(CurrentUser);
        CurrentUser = std::make_unique<TUser>(int(user), "AHMET", "", "Ahmet", false);
    }

    qint64 NewStok(const QString &AKodu, const QVariant &AGrup = QVariant()) {
        TCariValues values{{"STOKKODU", AKodu}, {"STOKADI", AKodu + " ADI"}};
        // Without a group the column is left out of the insert altogether instead of being written
        // as null.
        if (AGrup.isValid())
            values.push_back({"GRUPID", AGrup});
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_MAIN"), values);
    }
    qint64 NewGrup(const QString &AAdi) {
        return CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", AAdi}, {"@GRUPADI", AAdi}});
    }

    // A movement of a document of its own.
    TStokHareketRow Movement(qint64 AStok, qint64 ADepo, int ATip, const TDecimal &AGiren,
                             const TDecimal &ACikan, const QDateTime &ATarih) {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = ADepo;
        r.HareketTipID = ATip;
        // Numbers documents in the order they are created, so the first movement of a test is B1.
        // The detail test names its documents by this count.
        r.BelgeID = ++belge;
        r.BelgeKodu = QStringLiteral("B%1").arg(belge);
        r.Tarih = ATarih;
        r.GirenMiktar = AGiren;
        r.CikanMiktar = ACikan;
        return r;
    }
    // Posts one line as its own document. The default date lies inside the February range that
    // Make sets, so a movement without a date falls into the report.
    void Post(qint64 AStok, qint64 ADepo, int ATip, double AGiren, double ACikan, double ATutar,
              const QDateTime &ATarih = QDateTime(QDate(2026, 2, 10), QTime(10, 0))) {
        TStokHareketRow r =
            Movement(AStok, ADepo, ATip, DecimalOf(AGiren), DecimalOf(ACikan), ATarih);
        r.Tutar = DecimalOf(ATutar);
        // Callers fill either the incoming or the outgoing quantity, so the sum is the quantity
        // moved: 4 out for 150 gives a price of 37.5. A zero quantity gives price 0 instead of a
        // division by zero.
        r.Fiyat = DecimalOf((AGiren + ACikan) != 0 ? ATutar / (AGiren + ACikan) : 0);
        PostStokHareket(*conn, {r});
    }

    // Builds a report form on the test connection with February 2026 as its range, whatever
    // today's date is.
    template <typename TForm> std::unique_ptr<TForm> Make() {
        auto form = std::make_unique<TForm>(nullptr, conn.get());
        form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
        form->edtSonTarih->SetDate(QDate(2026, 2, 28));
        return form;
    }

    // The parameters the last run set, "name=value", the dates by name only.
    static QStringList Sent(TfrmRaporTanim &AForm) {
        QStringList sent;
        for (const TParameter &p : AForm.spBrowse->Parameters.Items()) {
            // Parameters the run left alone are skipped, so a comparison also shows when a
            // criterion was sent that should not have been.
            if (!p.Assigned)
                continue;
            sent << (p.Def.Name.endsWith(QLatin1String("TARIH"))
                         ? p.Def.Name
                         : p.Def.Name + QLatin1Char('=') + TField(p.Value).AsString());
        }
        return sent;
    }
    // With Qt::UserRole this gives the IDs behind the entries instead of their captions.
    static QStringList Items(const QListWidget *AList, int ARole = Qt::DisplayRole) {
        QStringList items;
        for (int i = 0; i < AList->count(); ++i)
            items << AList->item(i)->data(ARole).toString();
        return items;
    }
    static void TickAll(QListWidget *AList, bool ATicked) {
        for (int i = 0; i < AList->count(); ++i)
            AList->item(i)->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
    }
    // Normalising drops trailing zeros, so an amount reads "90" however many decimals the backend
    // returns.
    static QString Text(const TDataSet &ARows, int ARow, const char *AField) {
        return ARows.Value(ARow, QLatin1String(AField)).AsDecimal().Normalised().ToString();
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TUser> savedUser;
    std::unique_ptr<TTransfer> savedTransfer;
    qint64 subeA = 0, subeB = 0, subeC = 0, depoA = 0, depoB = 0, belge = 0;
    int users = 0;
};

TEST_P(SubeRapor, TheBranchListHoldsTheUsersBranchesByNameAllTicked) {
    auto form = Make<TfrmSubeDurumRapor>();
    EXPECT_EQ(form->windowTitle(), "Şube Durum Raporu");
    // Branch C exists but is not in the user's list, so it is missing here. B was added first, yet
    // A leads because the order is by name. The space before the second ID in the login text does
    // no harm.
    EXPECT_EQ(Items(form->lstSube), (QStringList{"A ŞUBE", "B ŞUBE"}));
    EXPECT_EQ(Items(form->lstSube, Qt::UserRole),
              (QStringList{QString::number(subeA), QString::number(subeB)}));
    for (int i = 0; i < form->lstSube->count(); ++i)
        EXPECT_EQ(form->lstSube->item(i)->checkState(), Qt::Checked);

    // A user without branches sees an empty list and can only get the warning.
    Login(QString());
    auto none = Make<TfrmSubeDurumGrupRapor>();
    EXPECT_EQ(none->lstSube->count(), 0);
    // The run reports failure through its return value, and the warning is the one message shown.
    EXPECT_FALSE(none->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Şube Seçimi Yapılmamış.!"});
}

TEST_P(SubeRapor, TheStatusReportsCheckInOrderAndSendTheirCriteria) {
    auto durum = Make<TfrmSubeDurumRapor>();
    auto grup = Make<TfrmSubeDurumGrupRapor>();
    EXPECT_EQ(grup->windowTitle(), "Şube Alış Satış Raporu (Grup)");
    ASSERT_EQ(grup->cbxGrupTipi->count(), 11);
    EXPECT_EQ(grup->cbxGrupTipi->itemText(0), "GRUP KODU");
    // The movement types of each list, by ID; 20, 31 and 32 are in both.
    const QStringList alis = Items(grup->lstAlisTips, Qt::UserRole);
    const QStringList satis = Items(grup->lstSatisTips, Qt::UserRole);
    for (const char *both : {"20", "31", "32"}) {
        EXPECT_TRUE(alis.contains(both)) << both;
        EXPECT_TRUE(satis.contains(both)) << both;
    }
    // Types 1 and 2 each belong to one side only.
    EXPECT_TRUE(alis.contains("1") && !alis.contains("2"));
    EXPECT_TRUE(satis.contains("2") && !satis.contains("1"));

    // The IDs are joined in the order of the list, which is by name, so subeA leads although it
    // was added later.
    const QString ids = QStringLiteral("%1,%2").arg(subeA).arg(subeB);
    struct TStep {
        // The group form is held through the same base pointer, so both kinds of form go through
        // one loop and one call.
        TfrmSubeDurumRapor *Form;
        std::function<void()> Before;
        QString Warning; // empty: the run goes through
        QStringList Sent;
    };
    const QString alisIds = alis.join(','), satisIds = satis.join(',');
    // The steps build on each other and cannot be reordered. The first unticks all branches, so
    // ticking item 1 in the second leaves just branch B. The group form is first run with no
    // branch and then with branches but no types, which shows the branch warning comes before the
    // type warning.
    const std::vector<TStep> steps{
        {durum.get(), [&] { TickAll(durum->lstSube, false); }, "Şube Seçimi Yapılmamış.!", {}},
        {durum.get(),
         [&] { durum->lstSube->item(1)->setCheckState(Qt::Checked); },
         {},
         {"@SUBEIDS=" + QString::number(subeB), "@ILKTARIH", "@SONTARIH"}},
        {grup.get(), [&] { TickAll(grup->lstSube, false); }, "Şube Seçimi Yapılmamış.!", {}},
        {grup.get(),
         [&] {
             TickAll(grup->lstSube, true);
             TickAll(grup->lstAlisTips, false);
             TickAll(grup->lstSatisTips, false);
         },
         "Alış ve/veya Satış Tipleri Seçilmemiş.!",
         {}},
        // One list may be empty: its parameter is the empty text.
        {grup.get(),
         [&] {
             TickAll(grup->lstSatisTips, true);
             grup->cbxGrupTipi->setCurrentIndex(3);
         },
         {},
         {"@SUBEIDS=" + ids, "@ALISTIPS=", "@SATISTIPS=" + satisIds, "@ILKTARIH", "@SONTARIH",
          "@GRUPTIPI=3"}},
        {grup.get(),
         [&] {
             TickAll(grup->lstAlisTips, true);
             TickAll(grup->lstSatisTips, false);
         },
         {},
         {"@SUBEIDS=" + ids, "@ALISTIPS=" + alisIds, "@SATISTIPS=", "@ILKTARIH", "@SONTARIH",
          "@GRUPTIPI=3"}},
    };
    for (const TStep &s : steps) {
        SCOPED_TRACE(s.Warning.toStdString() + s.Sent.join(' ').toStdString());
        // Drops the messages of the previous step, so the checks below see those of this run
        // alone.
        prompt.Scripted().ClearCalls();
        s.Before();
        // The click returns true exactly when no warning is expected.
        EXPECT_EQ(s.Form->btnRaporClick(), s.Warning.isEmpty());
        if (!s.Warning.isEmpty()) {
            EXPECT_EQ(prompt.Scripted().Messages(), QStringList{s.Warning});
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
            continue;
        }
        EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
        EXPECT_EQ(Sent(*s.Form), s.Sent);
        // The header takes the dates as the edits display them, so the expected text is built from
        // the edits and not from a fixed format.
        EXPECT_EQ(s.Form->fReportHeader,
                  " [ " + s.Form->edtIlkTarih->text() + " - " + s.Form->edtSonTarih->text() + " ]");
    }
}

// Purchases less their returns, POS sales less theirs, per branch; the detail
// of the focused branch with its purchase documents.
TEST_P(SubeRapor, TheBranchFiguresAndTheirDetail) {
    const qint64 elma = NewStok("ELMA"), armut = NewStok("ARMUT");
    // For branch A type 1 adds to the purchases, type 3 takes a return off them, and type 36
    // counts as a POS sale.
    Post(elma, depoA, 1, 10, 0, 100);
    Post(elma, depoA, 3, 0, 1, 10);
    Post(elma, depoA, 36, 0, 4, 150);
    Post(armut, depoB, 1, 5, 0, 40);
    // Midnight of 1 March is the first moment after the range. If the end date let it in, branch
    // A's purchases would grow by 999.
    Post(armut, depoA, 1, 5, 0, 999, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    auto form = Make<TfrmSubeDurumRapor>();
    ASSERT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
    const TDataSet &rows = form->grdListDBTableView1->Model()->Data();
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.Value(0, "SUBEID").AsLargeInt(), subeA);
    // Purchases are 100 - 10 = 90 and POS sales 150. With no expenses the difference is 150 - 90 =
    // 60.
    EXPECT_EQ((QStringList{Text(rows, 0, "MALALIMTUTARI"), Text(rows, 0, "POSSATISTUTARI"),
                           Text(rows, 0, "MASRAFTUTARI"), Text(rows, 0, "FARKTUTARI")}),
              (QStringList{"90", "150", "0", "60"}));
    EXPECT_EQ(Text(rows, 1, "MALALIMTUTARI"), "40");

    // The detail opens for the focused row, which is branch A here.
    form->grdListDBTableView1->FocusRow(0);
    QStringList pages, alislar;
    // The pages and rows are copied while the dialog is open and compared afterwards. The cast
    // relies on this being the detail form, which the title check below confirms.
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        auto &detay = static_cast<TfrmSubeDurumDetayRapor &>(ADialog);
        for (int l = 0; l < detay.grdDetay->LevelCount(); ++l)
            pages << detay.grdDetay->LevelCaption(l);
        // Level 1 is the second page, "Alışlar".
        const TDataSet &a = detay.grdDetay->Model(1)->Data();
        for (int r = 0; r < a.RecordCount(); ++r)
            alislar << a.Value(r, "BELGEKODU").AsString() + "=" + Text(a, r, "TUTAR");
        return int(QDialog::Rejected);
    });
    form->mnuSubeDurumDetay->trigger();
    ASSERT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
    EXPECT_EQ(prompt.Scripted().ModalCalls().at(0).title, "frmSubeDurumDetayRapor");
    EXPECT_EQ(pages, (QStringList{"Genel", "Alışlar", "Masraflar"}));
    // The return shows as a negative amount. B3 is the POS sale, B4 belongs to the other branch
    // and B5 lies in March, so none of them appears.
    EXPECT_EQ(alislar, (QStringList{"B1=100", "B2=-10"}));

    // A row without a branch opens nothing.
    TDataSet bare({QStringLiteral("SUBEID"), QStringLiteral("SUBEADI")});
    // A null and a zero branch ID are both tried, as each stands for a row without a branch.
    bare.AddRow({QVariant(), QStringLiteral("?")});
    bare.AddRow({0, QStringLiteral("?")});
    form->grdListDBTableView1->SetData(bare);
    for (int r = 0; r < 2; ++r) {
        form->grdListDBTableView1->FocusRow(r);
        form->mnuSubeDurumDetay->trigger();
    }
    // Still the one dialog from before: neither row has opened another.
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
}

// The check a document runs when its warehouse changes: only the listed
// stocks whose flag of the kind is off in the warehouse's own branch come
// back (a stock without a row for the branch, another branch's row do not);
// a part of the list that is no number is refused before any query.
TEST_P(SubeRapor, TheBranchStockCheckFindsTheListedStocksThatDoNotSuitTheBranch) {
    // S4 never gets a branch row, so it must not turn up in any result below.
    const qint64 s1 = NewStok("S1"), s2 = NewStok("S2"), s3 = NewStok("S3"), s4 = NewStok("S4");
    const auto row = [&](qint64 AStok, qint64 ASube, bool AAktif, bool ASiparis, bool AFiyat) {
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_SUBE_STOK"),
                            {{"STOKID", AStok},
                             {"SUBEID", ASube},
                             {"AKTIF", AAktif},
                             {"SIPARISAKTIF", ASiparis},
                             {"FIYATAKTIF", AFiyat}});
    };
    // S1 is inactive but open for orders and prices, S2 the reverse. Kind 1 therefore finds S1 in
    // branch A, while kinds 2 and 3 find S2.
    row(s1, subeA, false, true, true);
    row(s2, subeA, true, false, false);
    row(s3, subeB, false, false, false); // another branch
    const QString all = QStringLiteral("%1, %2,%3,%4").arg(s1).arg(s2).arg(s3).arg(s4);
    const auto found = [&](const QString &AStoks, const QVariant &ADepo, const QString &ATip) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_SUBE_STOK_KONTROL");
        // The parameters belong to the named procedure, so the name is set first and the values
        // are filled in after the refresh.
        sp.Parameters.Refresh();
        sp.ParamByName("@STOKIDS") = AStoks;
        sp.ParamByName("@DEPOID") = ADepo;
        sp.ParamByName("@KONTROLTIP") = ATip;
        sp.Open();
        QStringList codes;
        for (sp.First(); !sp.Eof(); sp.Next())
            codes << sp.FieldByName("STOKKODU").AsString();
        return codes;
    };
    EXPECT_EQ(found(all, depoA, "1"), QStringList{"S1"});
    EXPECT_EQ(found(all, depoA, "2"), QStringList{"S2"});
    EXPECT_EQ(found(all, depoA, "3"), QStringList{"S2"});
    // The warehouse decides the branch: DB belongs to B, where S3 is the stock that is switched
    // off.
    EXPECT_EQ(found(all, depoB, "1"), QStringList{"S3"});
    EXPECT_EQ(found(QString::number(s2), depoA, "1"), QStringList());
    // An unknown kind and, below, an empty list give no rows instead of an error.
    EXPECT_EQ(found(all, depoA, "9"), QStringList());
    EXPECT_EQ(found(QString(), depoA, "1"), QStringList());
    EXPECT_THROW(found(all + ",1) OR (1=1", depoA, "1"), EDatabaseError);
}

// Adds four stocks in two groups, each with a sale of 30 from warehouse DA today and nothing
// received. The tests address them by their place in stoklar: 0 ELMA, 1 ARMUT, 2 HAVUC, 3 KIRAZ,
// so the order of the list below matters.
class SubeSevkRapor : public SubeRapor {
protected:
    void SetUp() override {
        SubeRapor::SetUp();
        const qint64 meyve = NewGrup("MEYVE"), sebze = NewGrup("SEBZE");
        // Sold in the last days, none in stock: each gets a proposal.
        for (const auto &[kod, grup] : std::initializer_list<std::pair<const char *, qint64>>{
                 {"ELMA", meyve}, {"ARMUT", meyve}, {"HAVUC", sebze}, {"KIRAZ", meyve}}) {
            const qint64 s = NewStok(kod, grup);
            stoklar << s;
            // Dated today and not in the fixed February, because the proposal looks back from the
            // current date.
            Post(s, depoA, 2, 0, 30, 300, QDateTime(QDate::currentDate(), QTime(0, 0)));
        }
    }

    // Returns a form that has already been run for warehouse DA. The right to open the request
    // form is answered by AAllowed, and the form names asked about are collected in browsed.
    std::unique_ptr<TfrmSubeSevkRapor> Run(bool AAllowed = true) {
        auto form = Make<TfrmSubeSevkRapor>();
        form->CanBrowse = [this, AAllowed](const QString &AFormName) {
            browsed << AFormName;
            return AAllowed;
        };
        // Without a warehouse the run stops with a warning and there would be no rows.
        form->edtDepoID->setText(QString::number(depoA));
        EXPECT_TRUE(form->btnRaporClick()) << prompt.Scripted().LastMessage().toStdString();
        return form;
    }
    // Gives -1 for a stock that has no row. Row numbers move when a row is deleted, so tests look
    // them up again instead of keeping them.
    static int Row(const TfrmSubeSevkRapor &AForm, qint64 AStok) {
        for (int r = 0; r < AForm.Rows().RecordCount(); ++r)
            if (AForm.Rows().Value(r, "STOKID").AsLargeInt() == AStok)
                return r;
        return -1;
    }
    // The groups of the transfer as "group: stock=quantity ...".
    QStringList Handed() const {
        QStringList groups;
        // No hand-over gives an empty list, which differs from a group without rows: that one
        // still appears as its name and a colon.
        if (!Transfer)
            return groups;
        for (const auto &list : Transfer->List().All()) {
            QStringList rows;
            for (const auto &row : list->List().All())
                rows << QStringLiteral("%1=%2").arg(row->StokID()).arg(row->Miktar().ToString());
            groups << list->GrupTipi + ":" + rows.join(' ');
        }
        return groups;
    }

    QList<qint64> stoklar;
    QStringList browsed;
};

TEST_P(SubeSevkRapor, ChecksAndSendsItsCriteria) {
    auto form = Make<TfrmSubeSevkRapor>();
    EXPECT_EQ(form->windowTitle(), "Şube Sevkiyat Raporu");
    // This report works with a number of days, so the date range is hidden and no dates are among
    // the parameters sent below.
    EXPECT_TRUE(form->edtIlkTarih->isHidden());
    ASSERT_EQ(form->cbxGrupTipi->count(), 13);
    EXPECT_EQ(form->cbxGrupTipi->itemText(0), "Grup Adı");
    EXPECT_EQ(form->cbxGrupTipi->itemText(11), "ÜRETİCİ ADI");
    EXPECT_EQ(form->cbxGrupTipi->itemText(12), "SATICI KODU");
    EXPECT_EQ(form->edtGunSayisi->value(), 21);
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Depo Seçimi Yapılmamış.!"});
    // Nothing open: nothing to hand over.
    EXPECT_FALSE(form->btnAktarClick());
    EXPECT_FALSE(Transfer);

    form->edtDepoID->setText(QString::number(depoA));
    form->edtGunSayisi->setValue(7);
    form->cbxGrupTipi->setCurrentIndex(12);
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(Sent(*form),
              (QStringList{"@DEPOIDS=" + QString::number(depoA), "@GUNSAYISI=7", "@GRUPTIPI=12"}));
    // One row for each of the four stocks the fixture sold.
    EXPECT_EQ(form->Rows().RecordCount(), 4);
    const std::vector<std::pair<int, QString>> fields{
        {0, "GRUPADI"}, {1, "OZELKOD1"}, {10, "OZELKOD10"}, {11, "URETICIADI"}, {12, "CARIKODU"}};
    // The kind is the index in the combo box. Kinds 1 and 10 check both ends of the special codes,
    // and the others are the entries around them.
    for (const auto &[kind, field] : fields)
        EXPECT_EQ(TfrmSubeSevkRapor::GrupAlani(kind), field);
}

// Only the order quantities take what the user types, on the lower level,
// into the rows both levels show.
// The proposal's figures are the warehouse's own movements per stock: the
// balance of all of them, the last 30 days' sales less returns, the last
// purchase (the later line of a day) and sale; stocks in the order they first
// moved.
TEST_P(SubeSevkRapor, TheProposalSumsTheWarehousesMovementsPerStock) {
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // ERIK is created last but has the earliest movement, so it shows that the order follows the
    // movements and not the IDs.
    const qint64 elma = stoklar[0], erik = NewStok("ERIK");
    Post(erik, depoA, 1, 5, 0, 20, today.addDays(-60));
    Post(elma, depoA, 1, 50, 0, 250, today.addDays(-40));
    Post(elma, depoA, 2, 0, 10, 100, today.addDays(-40)); // a sale before the 30 days
    Post(elma, depoA, 1, 10, 0, 60, today.addDays(-10));
    Post(elma, depoA, 7, 10, 0, 70, today.addDays(-10));  // the later line of that day
    Post(elma, depoA, 4, 3, 0, 30, today.addDays(-5));    // a sales return
    // Had this line counted, the last purchase price would be 9801 / 99 = 99 and the stock 99
    // higher.
    Post(elma, depoB, 1, 99, 0, 9801, today.addDays(-1)); // another warehouse's

    auto sp = Open("SP_OZEL_RAPOR_SUBE_SEVKIYAT;1",
                   {{"@DEPOIDS", QString::number(depoA)}, {"@GUNSAYISI", 60}});
    QList<qint64> order;
    // Remembers the position of each stock's row, so the result can be walked again to the one
    // wanted.
    std::map<qint64, int> at;
    for (int r = 0; !sp->Eof(); sp->Next(), ++r) {
        order << sp->FieldByName("STOKID").AsLargeInt();
        at[order.last()] = r;
    }
    EXPECT_EQ(order, (QList<qint64>{erik, elma, stoklar[1], stoklar[2], stoklar[3]}));
    // The loop above ran to the end, so the set goes back to the start before stepping to ELMA.
    sp->First();
    for (int r = 0; r < at.at(elma); ++r)
        sp->Next();
    const auto text = [&](const char *AField) {
        return sp->FieldByName(AField).AsDecimal().Normalised().ToString();
    };
    // Received 50 + 10 + 10 + 3 = 73, gone out 10 + 30 = 40, which leaves 33.
    EXPECT_EQ(text("BUGUNSTOK"), "33");
    // The 30 sold today less the 3 returned. The 10 sold 40 days ago are too old to count.
    EXPECT_EQ(text("SON30GUNLUKSATIS"), "27");
    // Two purchases share the day, at 60 / 10 = 6 and 70 / 10 = 7. The one posted later wins, and
    // its type 7 counts as a purchase too.
    EXPECT_EQ(text("SONALISFIYATI"), "7");
    EXPECT_EQ(sp->FieldByName("SONALISTARIHI").AsDateTime(), today.addDays(-10));
    // The sales return five days ago does not count here; the last sale is today's.
    EXPECT_EQ(sp->FieldByName("SONSATISTARIHI").AsDateTime(), today);
    EXPECT_EQ(text("SIPARIS"), "21"); // 27 / 30 a day for 60 days, less the 33 there
    sp->First();
    // The first row is ERIK, bought at 20 / 5 = 4 and never sold.
    EXPECT_EQ(text("SONALISFIYATI"), "4");
    EXPECT_EQ(text("SON30GUNLUKSATIS"), "0");
}

// The order is whole units to cover the days asked for, worked out on every
// digit: a need a millionth above a whole number of 15 digits orders one more.
TEST_P(SubeSevkRapor, TheOrderKeepsEveryDigitOfItsQuantities) {
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // First case: 23456789012345.979999 is left in stock, and 60 days at the daily rate need
    // 199999999999999.98. The gap is 176543210987654.000001, so the order rounds up to ...655.
    // Arithmetic in double would lose that last millionth and order one unit less.
    struct TCase {
        const char *Giren, *Satis;
        int Gun;
        const char *Siparis, *Sdg, *ToplamSdg;
    };
    // In the second case 0.000001 is left against a need of 1, so 0.999999 rounds up to 1. In the
    // third the need is exactly 6 and must not become 7. SDG is the stock in days of sales,
    // ToplamSdg the same with the order added, both to two decimals.
    const TCase cases[] = {
        {"123456789012345.969999", "99999999999999.99", 60, "176543210987655", "7.04", "60"},
        {"1.000001", "1", 30, "1", "0", "30"},
        {"3", "3", 60, "6", "0", "60"},
    };
    int n = 0;
    for (const TCase &c : cases) {
        const qint64 stok = NewStok(QStringLiteral("G%1").arg(++n));
        // The receipt lies before the 30 days and the sale inside them, so the whole sale makes up
        // the daily rate.
        PostStokHareket(
            *conn, {Movement(stok, depoA, 1, DecimalOf(c.Giren), TDecimal(), today.addDays(-40)),
                    Movement(stok, depoA, 2, TDecimal(), DecimalOf(c.Satis), today.addDays(-1))});
        auto sp = Open("SP_OZEL_RAPOR_SUBE_SEVKIYAT;1",
                       {{"@DEPOIDS", QString::number(depoA)}, {"@GUNSAYISI", c.Gun}});
        // The result also holds the fixture's stocks and those of earlier cases, so it is searched
        // for this one.
        while (!sp->Eof() && sp->FieldByName("STOKID").AsLargeInt() != stok)
            sp->Next();
        ASSERT_FALSE(sp->Eof()) << c.Giren;
        const auto text = [&](const char *AField) {
            return sp->FieldByName(AField).AsDecimal().Normalised().ToString();
        };
        EXPECT_EQ(text("SIPARIS"), c.Siparis) << c.Giren;
        EXPECT_EQ(text("SDG"), c.Sdg) << c.Giren;
        EXPECT_EQ(text("TOPLAMSDG"), c.ToplamSdg) << c.Giren;
    }
}

TEST_P(SubeSevkRapor, TheLowerLevelEditsTheOrderQuantitiesInMemory) {
    auto form = Run();
    TReportGridModel &m = *form->grdListDBTableView1->Model();
    ASSERT_TRUE(m.HasDetail());
    const int elma = Row(*form, stoklar[0]);
    ASSERT_GE(elma, 0);
    // Each upper row has itself as its single detail row, so both levels describe the same record.
    EXPECT_EQ(m.DetailRows(elma), std::vector<int>{elma});
    const TReportDetail &d = m.Detail();
    QStringList editable;
    for (const TReportColumn &c : d.Columns)
        if (c.Editable)
            editable << c.FieldName;
    EXPECT_EQ(editable, (QStringList{"IKINCIONAYLANANSIPARIS", "UCUNCUONAYLANANSIPARIS"}));
    // On the upper level no column may be edited, not even the two quantities.
    for (const TReportColumn &c : m.Columns())
        EXPECT_FALSE(c.Editable) << c.FieldName.toStdString();

    // Calls the hook the grid would use for an edit. It returns true when the value was taken and
    // false for a field that is not open for editing.
    ASSERT_TRUE(d.EditHook(elma, "UCUNCUONAYLANANSIPARIS", *TDecimal::Parse("12.5")));
    ASSERT_TRUE(d.EditHook(elma, "IKINCIONAYLANANSIPARIS", *TDecimal::Parse("2")));
    EXPECT_FALSE(d.EditHook(elma, "SIPARIS", *TDecimal::Parse("3")));
    // One edit has to be visible in the form's rows, in the upper level's data and in the lower
    // level's data.
    EXPECT_EQ(Text(form->Rows(), elma, "UCUNCUONAYLANANSIPARIS"), "12.5");
    EXPECT_EQ(Text(m.Data(), elma, "UCUNCUONAYLANANSIPARIS"), "12.5");
    EXPECT_EQ(Text(m.Detail().Data, elma, "IKINCIONAYLANANSIPARIS"), "2");
    // The expected text is formatted by the same routine, so the decimal separator of the locale
    // does not matter.
    EXPECT_EQ(m.DisplayText(elma, m.ColumnOfField("UCUNCUONAYLANANSIPARIS")),
              FormatFloat(",0.00;-,0.00", 12.5));
}

TEST_P(SubeSevkRapor, TheHandOverMakesAGroupPerValueAndARowPerPositiveQuantity) {
    auto form = Run();
    // Looks the row up on each call, because the deletion below shifts the rows. A failed ASSERT
    // leaves only this lambda, not the test.
    auto set = [&](int AStok, const char *AAdet) {
        const int r = Row(*form, stoklar[AStok]);
        ASSERT_GE(r, 0);
        ASSERT_TRUE(form->SetSiparis(r, "UCUNCUONAYLANANSIPARIS", *TDecimal::Parse(AAdet)));
    };
    // More digits than a double holds: the request gets every one of them.
    set(0, "123456789012345.678912");
    set(1, "0");
    set(2, "-3");
    set(3, "7");
    // "Satır Sil" takes the cherries out of memory only.
    prompt.Scripted().AnswerQuestion(true);
    // The menu deletes the focused row after a question, so both the answer and the focus are set
    // before it is triggered.
    form->grdListDBTableView1->FocusRow(Row(*form, stoklar[3]));
    form->mnuSatirSil->trigger();
    EXPECT_EQ(form->Rows().RecordCount(), 3);
    EXPECT_EQ(Row(*form, stoklar[3]), -1);
    // The stock cards are untouched; the row is gone from the report alone.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_MAIN"), 4);

    QStringList received;
    int calls = 0;
    // Takes the place of the request form. It reads Transfer during the call, which shows that the
    // groups are filled in before the form is opened.
    SubeRaporHooks().SiparisTalepDepo = [&](QWidget *) {
        ++calls;
        received = Handed();
    };
    ASSERT_TRUE(form->btnAktarClick());
    // The right is asked for once, under the name of the request form.
    EXPECT_EQ(browsed, QStringList{"frmSiparisTalepFisKayitDepo"});
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(Transfer);
    EXPECT_EQ(Transfer->DepoID, depoA);
    // The vegetables make a group without rows, which the request form skips.
    EXPECT_EQ(received,
              (QStringList{"MEYVE:" + QString::number(stoklar[0]) + "=123456789012345.678912",
                           "SEBZE:"}));

    // A second hand-over replaces the first, unused one.
    set(1, "4");
    // Changes the grouping without a new run. These stocks have no supplier code, so they fall
    // into one group with an empty name. HAVUC still has a negative quantity and adds no row.
    form->cbxGrupTipi->setCurrentIndex(12);
    // Kept to compare addresses only; the object is gone after the next hand-over and must not be
    // read through this pointer.
    const TTransfer *first = Transfer.get();
    ASSERT_TRUE(form->btnAktarClick());
    EXPECT_NE(Transfer.get(), first);
    EXPECT_EQ(received,
              (QStringList{":" + QString::number(stoklar[0]) + "=123456789012345.678912 " +
                           QString::number(stoklar[1]) + "=4"}));
}

TEST_P(SubeSevkRapor, WithoutTheBrowseRightTheRequestFormIsNotReached) {
    // The report itself still runs: the missing right stops the hand-over, not the proposal.
    auto form = Run(false);
    int calls = 0;
    SubeRaporHooks().SiparisTalepDepo = [&](QWidget *) { ++calls; };
    // Leaves the refusal as the one message to compare.
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnAktarClick());
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{"Depo Sipariş Talebini Görme Yetkiniz Yoktur.!"});
    // The refusal comes before the hook, so the request form is never opened.
    EXPECT_EQ(calls, 0);
}
} // namespace

// The derived fixture inherits the helpers but not the tests, so each of the two suites is
// instantiated for itself.
CARI_MAIN_BACKENDS(SubeRapor);
CARI_MAIN_BACKENDS(SubeSevkRapor);
