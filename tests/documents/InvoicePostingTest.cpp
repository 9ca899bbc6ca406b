// The invoice's stock and account movements on both databases, through the
// document as the form saves it: new, changed, deleted; what a failed, a
// refused and a stale save leave; many workstations at once.
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "documents/invoices/db/FaturaPostings.h"
#include "ledger/db/LedgerDatabase.h"
#include "posting/Postings.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/Workstations.h"

#include <map>

namespace {
// One stock movement as stored, by the invoice line it comes from.
struct TMoved {
    // Zero doubles as the mark of an entry not filled yet, by which Movements notices a second
    // movement for the same line.
    qint64 StokID = 0, DepoID = 0, CariID = 0;
    TDecimal Giren, Cikan, Tutar, Fiyat, Kdv, KdvTutar;
    QDate Tarih;
    QString Kod;
};

// Turns off the question before a delete, so a test's delete needs no scripted answer.
TDocumentAccess NoQuestion() {
    TDocumentAccess access;
    access.AskBeforeDelete = false;
    return access;
}

class InvoicePosting : public InvoiceDb {
protected:
    // The second warehouse hangs on the branch the base fixture makes, so the base SetUp has to
    // run first. It gives the tests a warehouse other than the one NewInvoice and AddLine fill in.
    void SetUp() override {
        InvoiceDb::SetUp();
        depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                         {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
    }

    // Reads one document's movements back, keyed by invoice line ID, so a test can look a line up
    // whatever order the rows come in. A line without a movement has no entry; callers check the
    // size before indexing, because operator[] on a missing key would add an empty one.
    std::map<qint64, TMoved> Movements(qint64 ABelgeID, int ATip) const {
        std::map<qint64, TMoved> out;
        const TDataSet rows = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT DETAYID, STOKID, DEPOID, CARIID, GIRENMIKTAR, CIKANMIKTAR, "
                           "TUTAR, FIYAT, KDV, KDVTUTAR, TARIH, BELGEKODU FROM TBL_STOK_HAREKET "
                           "WHERE BELGEID = ? AND HAREKETTIPID = ?"),
            {ABelgeID, ATip});
        for (int r = 0; r < rows.RecordCount(); ++r) {
            auto v = [&](const char *c) { return rows.Value(r, QLatin1String(c)); };
            // operator[] makes an entry with StokID 0 for a line seen for the first time. Any
            // other StokID means an earlier row had the same DETAYID, and that has to be checked
            // before the entry is overwritten.
            TMoved &m = out[v("DETAYID").AsLargeInt()];
            EXPECT_EQ(m.StokID, 0) << "two movements for one line";
            m = TMoved{v("STOKID").AsLargeInt(),     v("DEPOID").AsLargeInt(),
                       v("CARIID").AsLargeInt(),     v("GIRENMIKTAR").AsDecimal(),
                       v("CIKANMIKTAR").AsDecimal(), v("TUTAR").AsDecimal(),
                       v("FIYAT").AsDecimal(),       v("KDV").AsDecimal(),
                       v("KDVTUTAR").AsDecimal(),    v("TARIH").AsDateTime().date(),
                       v("BELGEKODU").AsString()};
        }
        return out;
    }
    int StockRows() const {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET"));
    }
    int AccountRows() const {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET"));
    }
    TDecimal Bakiye(qint64 ACari) const {
        return Scalar("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?", {ACari}).AsDecimal();
    }
    // The stored balances are the sums of their movements.
    void ExpectBalancesHold() const {
        // Differences are looked for before the recompute, so that nothing the recompute does
        // could hide one. The last check covers the fixture's first account alone.
        EXPECT_EQ(BalanceDifferences(*conn), QStringList());
        EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
        EXPECT_EQ(Bakiye(cari), CariBakiyeOfMovements(*conn, cari));
    }
    // Inserts the setting the first time and updates it afterwards, so a test can switch it on and
    // off again while one row stays under the name.
    void SetMuhasebe(const char *AValue) {
        if (Scalar("SELECT COUNT(*) FROM TBL_SETTINGS WHERE NAME = 'MUHASEBE'").AsInteger() == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "MUHASEBE"}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = 'MUHASEBE'"),
                        {QString::fromLatin1(AValue)});
    }

    struct TTalepRequest {
        qint64 ID = 0;
    };
    // Writes a bare request row straight to the table, with a date and FATTYPE but no code or
    // account: enough for an invoice to link to by ID.
    TTalepRequest Request() const {
        return {TableWriter::Insert(
            *conn, *TSchema::Company().Table(QStringLiteral("TBL_FATURA_TALEP_MAIN")),
            {{QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
             {QStringLiteral("FATTYPE"), QStringLiteral("2")}})};
    }

    qint64 depo2 = 0;
};

// The warehouse a line's movement goes to: its own, else the header's.
TEST_P(InvoicePosting, SavedChangedAndDeletedInvoicesMoveStockAndAccount) {
    struct TCase {
        int Tip;
        int StockSign; // +1 in, -1 out
        int DebitSign; // +1 the account owes more
    };
    for (const TCase &c :
         {TCase{HareketTip::AlisFaturasi, 1, -1}, TCase{HareketTip::SatisFaturasi, -1, 1}}) {
        SCOPED_TRACE(c.Tip);
        // Both passes use the same account, so balances are compared as a change from this value,
        // and the delete at the end of a pass must bring the balance back to it.
        const TDecimal before = Bakiye(cari);
        TDocument d = NewInvoice(QStringLiteral("P-%1").arg(c.Tip), c.Tip);
        // The sum of the three line totals below: 108 + 35.4 + 17.1.
        d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("160.5"));
        // 2 boxes of 12 and 3 free pieces, no warehouse of its own.
        TDocumentRow &boxes = AddLine(d, parca, "2", "50", "108");
        // The unit factor turns the quantity into base pieces: 2 x 12 = 24, and the 3 free pieces
        // make it 27. The amount of 108 less its 8 of VAT leaves 100 for the movement.
        boxes.Set(QStringLiteral("BIRIMID"), koli);
        boxes.Set(QStringLiteral("BIRIMCARPAN"), Dec("12"));
        boxes.Set(QStringLiteral("MALFAZISK"), Dec("3"));
        boxes.Set(QStringLiteral("KDVTUTARI"), Dec("8"));
        // AddLine gave the line the main warehouse; clearing it makes the movement fall back to
        // the header's.
        boxes.Set(QStringLiteral("DEPOID"), QVariant());
        // The movement is expected to carry the amount without VAT: 35.4 - 5.4 = 30.
        AddLine(d, tartili, "1.5", "20", "35.4").Set(QStringLiteral("KDVTUTARI"), Dec("5.4"));
        AddLine(d, parca, "4", "4", "17.1");
        ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        ASSERT_EQ(d.Lines().size(), 3u);
        // The line IDs exist once the save has run. They key the movements and stay valid after
        // the reload below; l3 is still needed when its line is gone.
        const qint64 l1 = d.Lines()[0].ID(), l2 = d.Lines()[1].ID(), l3 = d.Lines()[2].ID();

        // The case's StockSign picks the side: a purchase must show the quantity in Giren and zero
        // in Cikan, a sale the reverse.
        auto expect = [&](const TMoved &m, qint64 AStok, qint64 ADepo, const char *AMiktar,
                          const char *ATutar, QDate ATarih, const QString &AKod) {
            EXPECT_EQ(m.StokID, AStok);
            EXPECT_EQ(m.DepoID, ADepo);
            EXPECT_EQ(m.CariID, cari);
            EXPECT_EQ(c.StockSign > 0 ? m.Giren : m.Cikan, DecimalOf(AMiktar));
            EXPECT_EQ(c.StockSign > 0 ? m.Cikan : m.Giren, TDecimal());
            EXPECT_EQ(m.Tutar, DecimalOf(ATutar));
            EXPECT_EQ(m.Tarih, ATarih);
            EXPECT_EQ(m.Kod, AKod);
        };
        const QDate day(2026, 3, 10);
        const QString kod = QStringLiteral("P-%1").arg(c.Tip);
        std::map<qint64, TMoved> moved = Movements(d.ID(), c.Tip);
        ASSERT_EQ(moved.size(), 3u);
        expect(moved[l1], parca, depo, "27", "100", day, kod);
        // The price is per base piece with the free ones counted in, rounded to six decimals, and
        // not the 50 entered on the line.
        EXPECT_EQ(moved[l1].Fiyat, DecimalOf("3.703704")); // 100 / 27
        EXPECT_EQ(moved[l1].Kdv, DecimalOf("8"));
        EXPECT_EQ(moved[l1].KdvTutar, DecimalOf("8"));
        expect(moved[l2], tartili, depo, "1.5", "30", day, kod);
        EXPECT_EQ(moved[l2].Kdv, DecimalOf("18"));
        expect(moved[l3], parca, depo, "4", "17.1", day, kod);
        // A sale raises the balance by 160.5 and a purchase lowers it by as much.
        EXPECT_EQ(Bakiye(cari) - before, DecimalOf("160.5") * TDecimal(c.DebitSign));
        ExpectBalancesHold();

        // A line changed, one deleted, the header moved to another warehouse
        // and day with another code and total.
        TDocument again(FaturaKind(c.Tip));
        ASSERT_TRUE(again.Load(*conn, d.ID()));
        // The first line has no warehouse of its own, so its movement follows the header to depo2.
        // The second keeps depo, which AddLine wrote on the line itself.
        again.Set(QStringLiteral("DEPOID"), depo2);
        again.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
        again.Set(QStringLiteral("BELGEKODU"), kod + QStringLiteral("B"));
        // The two lines that remain add up to 108 + 47.2 = 155.2, not 130, so the balance check
        // below shows that the account follows the header's total and not the lines.
        again.Set(QStringLiteral("TOPLAMTUTAR"), Dec("130"));
        // With the two amounts set next, the movement becomes 2 units for 47.2 - 7.2 = 40.
        again.Lines()[1].Set(QStringLiteral("MIKTAR"), Dec("2"));
        again.Lines()[1].Set(QStringLiteral("TOPLAMTUTAR"), Dec("47.2"));
        again.Lines()[1].Set(QStringLiteral("KDVTUTARI"), Dec("7.2"));
        // This marks the line in memory; its movement goes when the document is saved.
        again.Lines()[2].MarkDeleted();
        ASSERT_TRUE(Save(again)) << prompt.Scripted().LastMessage().toStdString();
        const QDate moved12(2026, 3, 12);
        moved = Movements(d.ID(), c.Tip);
        ASSERT_EQ(moved.size(), 2u);
        // This line was not edited, yet its movement must take the new warehouse, day and code: a
        // change of the header has to reach the movements of untouched lines too.
        expect(moved[l1], parca, depo2, "27", "100", moved12, kod + QStringLiteral("B"));
        expect(moved[l2], tartili, depo, "2", "40", moved12, kod + QStringLiteral("B"));
        EXPECT_EQ(moved.count(l3), 0u);
        EXPECT_EQ(Bakiye(cari) - before, DecimalOf("130") * TDecimal(c.DebitSign));
        // The second save has to replace the account movement; a second row would count the
        // invoice twice in the balance.
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET WHERE BELGEID = ? AND "
                        "HAREKETTIPID = ?",
                        {d.ID(), c.Tip}),
                  1);
        ExpectBalancesHold();

        // Deleted through the reloaded document, which holds the row version of the last save; d
        // still has the version from before it.
        ASSERT_TRUE(again.Delete(*conn, NoQuestion(), prompt.Scripted()))
            << prompt.Scripted().LastMessage().toStdString();
        EXPECT_TRUE(Movements(d.ID(), c.Tip).empty());
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET WHERE BELGEID = ?", {d.ID()}),
                  0);
        EXPECT_EQ(Bakiye(cari), before);
        ExpectBalancesHold();
    }
}

// Every movement type of the family: which way the stock and the account go.
TEST_P(InvoicePosting, EachMovementTypeMovesItsWay) {
    // Expected amounts, as text, for an invoice of 5 pieces with a total of 10. In each pair one
    // side is zero.
    struct TCase {
        int Tip;
        const char *Giren, *Cikan, *Borc, *Alacak;
    };
    const TCase cases[] = {
        {HareketTip::AlisFaturasi, "5", "0", "0", "10"},
        {HareketTip::SatisFaturasi, "0", "5", "10", "0"},
        {HareketTip::AlisIadeFaturasi, "0", "5", "10", "0"},
        {HareketTip::SatisIadeFaturasi, "5", "0", "0", "10"},
        {HareketTip::PosSatisFaturasi, "0", "5", "10", "0"},
        {HareketTip::PosIadeFaturasi, "5", "0", "0", "10"},
        {HareketTip::TaksitliSatisFaturasi, "0", "5", "10", "0"},
    };
    // The invoices stay in the database from case to case, so the queries filter by document ID
    // and type, and the balances are checked once after the loop.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Tip);
        TDocument d = NewInvoice(QStringLiteral("T-%1").arg(c.Tip), c.Tip);
        d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("10"));
        AddLine(d, parca, "5", "2", "10");
        ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        const TDataSet s = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT GIRENMIKTAR, CIKANMIKTAR FROM TBL_STOK_HAREKET WHERE "
                           "BELGEID = ? AND HAREKETTIPID = ?"),
            {d.ID(), c.Tip});
        // ASSERT, because the checks that follow read row 0.
        ASSERT_EQ(s.RecordCount(), 1);
        EXPECT_EQ(s.Value(0, QStringLiteral("GIRENMIKTAR")).AsDecimal(), DecimalOf(c.Giren));
        EXPECT_EQ(s.Value(0, QStringLiteral("CIKANMIKTAR")).AsDecimal(), DecimalOf(c.Cikan));
        const TDataSet a = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT BORC, ALACAK, VADETARIHI, BELGEKODU FROM TBL_CARI_HAREKET "
                           "WHERE BELGEID = ? AND HAREKETTIPID = ?"),
            {d.ID(), c.Tip});
        ASSERT_EQ(a.RecordCount(), 1);
        EXPECT_EQ(a.Value(0, QStringLiteral("BORC")).AsDecimal(), DecimalOf(c.Borc));
        EXPECT_EQ(a.Value(0, QStringLiteral("ALACAK")).AsDecimal(), DecimalOf(c.Alacak));
        // The due date is the header's own VADETARIHI, which NewInvoice sets 30 days after the
        // invoice date.
        EXPECT_EQ(a.Value(0, QStringLiteral("VADETARIHI")).AsDateTime().date(), QDate(2026, 4, 9));
        EXPECT_EQ(a.Value(0, QStringLiteral("BELGEKODU")).AsString(),
                  QStringLiteral("T-%1").arg(c.Tip));
    }
    // Four types debit 10 and three credit 10, so the account ends up owing 10, and the stored
    // balance must agree with that mix of rows.
    ExpectBalancesHold();
}

// A code as wide as the invoice takes reaches the stock movements whole.
TEST_P(InvoicePosting, WidestCodeReachesTheMovements) {
    // Fifty characters: a narrower column or parameter on the way to the movement would cut or
    // refuse the code.
    const QString kod(50, QLatin1Char('K'));
    TDocument d = NewInvoice(kod);
    AddLine(d, parca, "1", "1", "1");
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(
        Scalar("SELECT BELGEKODU FROM TBL_STOK_HAREKET WHERE BELGEID = ?", {d.ID()}).AsString(),
        kod);
}

// A failure at the third line leaves nothing of the save, and the balances
// as they were.
TEST_P(InvoicePosting, FailureAtRowThreeLeavesNothing) {
    // A good invoice saved first leaves rows and a balance of 12, so the checks below would also
    // catch a rollback that took away more than the failed save.
    TDocument first = NewInvoice(QStringLiteral("ILK"), HareketTip::SatisFaturasi);
    first.Set(QStringLiteral("TOPLAMTUTAR"), Dec("12"));
    AddLine(first, parca, "3", "4", "12");
    ASSERT_TRUE(Save(first));
    const TDecimal bakiye = Bakiye(cari);
    const int stock = StockRows(), account = AccountRows();
    const int headers = CountRows(*conn, FaturaTables::Main);
    const int addresses = CountRows(*conn, FaturaTables::Adres);

    TDocument d = NewInvoice(QStringLiteral("UC"), HareketTip::SatisFaturasi);
    d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("30"));
    AddLine(d, parca, "1", "10", "10");
    AddLine(d, tartili, "1", "10", "10");
    // The missing unit makes this line fail after two valid ones. Lines two and three share the
    // stock S002, so the 3 in the expected message must come from the line's position.
    AddLine(d, tartili, "1", "10", "10").Set(QStringLiteral("BIRIMID"), QVariant());
    EXPECT_FALSE(Save(d));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("3 Nolu Satırda S002 Kodlu Stokta Hata Oluştu.!\r\nHata : "
                             "Birim Boş Geçilemez.!"));
    EXPECT_EQ(CountRows(*conn, FaturaTables::Main), headers);
    EXPECT_EQ(CountRows(*conn, FaturaTables::Adres), addresses);
    EXPECT_EQ(StockRows(), stock);
    EXPECT_EQ(AccountRows(), account);
    EXPECT_EQ(Bakiye(cari), bakiye);
    ExpectBalancesHold();
}

// Each step of the save that fails rolls everything back and says which
// step it was.
TEST_P(InvoicePosting, EachFailingStepNamesItselfAndLeavesNothing) {
    // One request serves all the cases, since a save that fails leaves no link on it.
    const TTalepRequest talep = Request();
    struct TCase {
        const char *Procedure;
        int Nth; // the call that fails
        const char *Text;
    };
    for (const TCase &c :
         {TCase{"SP_FATURA_MAIN_INSERT", 1, "Fatura Üst Bilgisi Kaydedilemedi.!\r\nHata : "},
          TCase{"SP_FATURA_ADRES_INSERT", 1, "Fatura Adres Bilgisi Kaydedilemedi.!\r\nHata : "},
          TCase{"SP_FATURA_DETAY_INSERT", 2,
                "2 Nolu Satırda S002 Kodlu Stokta Hata Oluştu.!\r\nHata : "},
          TCase{"SP_EFATURA_RECEIVE_BAGLA", 1,
                "EFatura Kodunun Güncellenmesi Sırasında Hata.!\r\nHata : "},
          TCase{"SP_FATURA_TALEP_DONUSUM_INSERT", 1,
                "Talep Kaydı Sırasında Hata Oluştu.!\r\nHata : "}}) {
        SCOPED_TRACE(c.Procedure);
        // Declared inside the loop, so it is destroyed before the next case sets up its own. With
        // Nth 2 the detail insert fails on the second line, when the first has already been
        // inserted.
        TFailingProcedure failing(QLatin1String(c.Procedure), c.Nth);
        TDocument d = NewInvoice(QStringLiteral("HATA"));
        d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("4"));
        AddLine(d, parca, "1", "2", "2");
        AddLine(d, tartili, "1", "2", "2");
        // The request link gives the last case's procedure a row to insert; it is part of the
        // document in the other cases too, so they all save the same thing.
        TDocumentRow &link = d.AddChild(TFaturaKind::hsTalep);
        link.Set(QStringLiteral("TALEPID"), talep.ID);
        link.Set(QStringLiteral("FATTYPE"), qint64(2));
        EXPECT_FALSE(Save(d));
        // Looks for the step's text followed directly by the forced error's text, so a failure in
        // another step or for another reason does not pass.
        EXPECT_NE(prompt.Scripted().LastMessage().indexOf(QString::fromUtf8(c.Text) +
                                                          TFailingProcedure::Text()),
                  -1)
            << prompt.Scripted().LastMessage().toStdString();
        // Zero can be asked for outright, because no save in this test succeeds.
        for (const QString &table : {FaturaTables::Main, FaturaTables::Adres, FaturaTables::Detay,
                                     FaturaTables::TalepDonusum})
            EXPECT_EQ(CountRows(*conn, table), 0) << table.toStdString();
        EXPECT_EQ(StockRows(), 0);
        EXPECT_EQ(AccountRows(), 0);
        EXPECT_EQ(Bakiye(cari), TDecimal());
    }
}

// With the ledger asked for, a save that would post to it fails whole with
// the ledger's text; the POS invoices never reach it.
TEST_P(InvoicePosting, LedgerVoucherRefusedUntilTheLedgerExists) {
    SetMuhasebe("1");
    for (int tip : {1, 2, 3, 4, 75, 36, 37}) {
        SCOPED_TRACE(tip);
        const bool refused = FaturaPostsToLedger(tip);
        // States the exempt types by number, so that the predicate is held to a fixed rule before
        // its answer decides what the rest of the pass expects.
        EXPECT_EQ(refused, tip != 36 && tip != 37);
        // Counted anew in each pass, because types 36 and 37 leave their invoices behind.
        const int stock = StockRows(), account = AccountRows();
        const int headers = CountRows(*conn, FaturaTables::Main);
        TDocument d = NewInvoice(QStringLiteral("M-%1").arg(tip), tip);
        d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("7"));
        AddLine(d, parca, "1", "7", "7");
        EXPECT_EQ(Save(d), !refused);
        if (refused) {
            EXPECT_NE(prompt.Scripted().LastMessage().indexOf(
                          QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ") +
                          LedgerMissingText()),
                      -1)
                << prompt.Scripted().LastMessage().toStdString();
            EXPECT_EQ(CountRows(*conn, FaturaTables::Main), headers);
            EXPECT_EQ(StockRows(), stock);
            EXPECT_EQ(AccountRows(), account);
        } else {
            // One line saved gives one movement, with the setting still on.
            EXPECT_EQ(StockRows(), stock + 1);
        }
    }
    // Type 2 was refused above and now saves, which ties the refusal to the setting and not to the
    // type alone.
    SetMuhasebe("0");
    TDocument d = NewInvoice(QStringLiteral("M-0"), 2);
    AddLine(d, parca, "1", "7", "7");
    EXPECT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    ExpectBalancesHold();
}

// A save or a delete over a version another workstation saved since is
// refused and moves nothing.
TEST_P(InvoicePosting, StaleSaveAndDeletePostNothing) {
    TDocument d = NewInvoice(QStringLiteral("S-1"), HareketTip::SatisFaturasi);
    d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("5"));
    AddLine(d, parca, "1", "5", "5");
    ASSERT_TRUE(Save(d));
    // Both copies are loaded before either is saved, so they start from the same version; saving
    // theirs is what makes mine out of date.
    TDocument mine(FaturaKind(HareketTip::SatisFaturasi));
    ASSERT_TRUE(mine.Load(*conn, d.ID()));
    TDocument theirs(FaturaKind(HareketTip::SatisFaturasi));
    ASSERT_TRUE(theirs.Load(*conn, d.ID()));
    theirs.Lines()[0].Set(QStringLiteral("MIKTAR"), Dec("2"));
    theirs.Set(QStringLiteral("TOPLAMTUTAR"), Dec("10"));
    ASSERT_TRUE(Save(theirs));
    const TDecimal bakiye = Bakiye(cari);

    // 9 and 45 differ from the first state (1 and 5) and from the other workstation's (2 and 10),
    // so a write that got through would show.
    mine.Lines()[0].Set(QStringLiteral("MIKTAR"), Dec("9"));
    mine.Set(QStringLiteral("TOPLAMTUTAR"), Dec("45"));
    EXPECT_FALSE(Save(mine));
    // Queries again at each call, so it shows what the database holds after the attempt just made.
    auto cikan = [&] {
        return Scalar("SELECT CIKANMIKTAR FROM TBL_STOK_HAREKET WHERE BELGEID = ?", {d.ID()})
            .AsDecimal();
    };
    EXPECT_EQ(cikan(), DecimalOf("2"));
    EXPECT_EQ(Bakiye(cari), bakiye);

    // The refused save must not have handed mine the current version, or this delete would go
    // through.
    EXPECT_FALSE(mine.Delete(*conn, NoQuestion(), prompt.Scripted()));
    EXPECT_EQ(cikan(), DecimalOf("2"));
    EXPECT_EQ(Bakiye(cari), bakiye);
    // The procedure itself refuses the loaded version, and takes the current one.
    EXPECT_THROW(CallProc(*conn, "SP_FATURA_MAIN_DELETE;1",
                          {{"@ID", d.ID()}, {"@ROWVERSION", mine.RowVersion()}}),
                 EDatabaseError);
    EXPECT_EQ(cikan(), DecimalOf("2"));
    EXPECT_EQ(Bakiye(cari), bakiye);
    // theirs took the new version from its own save, so it is accepted. This comes last because it
    // removes the rows the earlier checks read.
    CallProc(*conn, "SP_FATURA_MAIN_DELETE;1",
             {{"@ID", d.ID()}, {"@ROWVERSION", theirs.RowVersion()}});
    EXPECT_EQ(StockRows(), 0);
    EXPECT_EQ(AccountRows(), 0);
    ExpectBalancesHold();
}

// The same routine serves a caller of the procedures without the document:
// a header and a line written straight through them move the same way.
TEST_P(InvoicePosting, ProceduresPostWithoutTheDocument) {
    // The header goes first, since the line needs its ID. It is sent without a total and still
    // gets an account movement, as the count further down shows.
    const qint64 id = InsertHeader(*conn, QStringLiteral("Q-1"), HareketTip::SatisFaturasi, cari);
    // No warehouse is passed, so the movement takes the header's. The quantity of 3 with a factor
    // of 12 must come out as 36 pieces.
    const qint64 line = CallProc(*conn, "SP_FATURA_DETAY_INSERT;1",
                                 {{"@BELGEID", id},
                                  {"@STOKID", parca},
                                  {"@MIKTAR", Dec("3")},
                                  {"@BIRIMID", koli},
                                  {"@BIRIMCARPAN", Dec("12")},
                                  {"@BIRIMFIYATI", Dec("1")},
                                  {"@KDV", Dec("8")},
                                  {"@DOVIZID", tl},
                                  {"@DOVIZKURU", Dec("1")},
                                  {"@DOVIZTUTARI", Dec("36")},
                                  {"@KDVTUTARI", Dec("0")},
                                  {"@HARICIINDIRIMTUTARI", Dec("0")},
                                  {"@INDIRIMTUTARI", Dec("0")},
                                  {"@TOPLAMTUTAR", Dec("36")}});
    std::map<qint64, TMoved> moved = Movements(id, HareketTip::SatisFaturasi);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[line].Cikan, DecimalOf("36"));
    EXPECT_EQ(moved[line].DepoID, depo);
    CallProc(*conn, "SP_FATURA_DETAY_DELETE;1", {{"@ID", line}});
    EXPECT_TRUE(Movements(id, HareketTip::SatisFaturasi).empty());
    // Deleting the line took its stock movement; the account movement belongs to the header and
    // stays until that is deleted.
    EXPECT_EQ(AccountRows(), 1);
    // No row version is passed here, and the delete still goes through.
    CallProc(*conn, "SP_FATURA_MAIN_DELETE;1", {{"@ID", id}});
    EXPECT_EQ(AccountRows(), 0);
    ExpectBalancesHold();
}

// A stock's movements moved to another stock over a range of days take the
// lines and serial numbers of the invoices of those days along, and only
// theirs.
TEST_P(InvoicePosting, MovementTransferTakesTheInvoiceLines) {
    TDocument inside = NewInvoice(QStringLiteral("V-1"));
    AddLine(inside, parca, "2", "1", "2")
        .AddChild(TFaturaKind::lsSeri)
        .Set(QStringLiteral("SERINO"), QStringLiteral("SN-1"));
    // The serial number row has a STOKID of its own, which the transfer must change along with the
    // line's.
    inside.Lines()[0].Children(TFaturaKind::lsSeri)[0].Set(QStringLiteral("STOKID"), parca);
    ASSERT_TRUE(Save(inside)) << prompt.Scripted().LastMessage().toStdString();
    TDocument outside = NewInvoice(QStringLiteral("V-2"));
    // 1 April is the day after the transfer's range ends, while the first invoice lies inside it
    // with NewInvoice's 10 March.
    outside.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    AddLine(outside, parca, "3", "1", "3");
    ASSERT_TRUE(Save(outside)) << prompt.Scripted().LastMessage().toStdString();

    // Only an administrator moves movements.
    conn->Write(QStringLiteral("UPDATE TBL_USER_MAIN SET ADMIN = 1 WHERE ID = ?"),
                {conn->Session().UserID});
    CallProc(*conn, "SP_STOK_HAREKET_VIRMAN;1",
             {{"@SOURCEID", parca},
              {"@TARGETID", tartili},
              {"@ILKTARIH", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
              {"@SONTARIH", QDateTime(QDate(2026, 3, 31), QTime(0, 0))}});
    // Table and column names cannot be bound as parameters, so they are put into the text and the
    // ID alone is bound. Each invoice here has one line with at most one serial number, so the
    // first row is the whole answer.
    auto stockOf = [&](const char *ATable, const char *AColumn, qint64 AID) {
        return Scalar(QStringLiteral("SELECT STOKID FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(ATable), QLatin1String(AColumn)),
                      {AID})
            .AsLargeInt();
    };
    EXPECT_EQ(stockOf("TBL_FATURA_DETAY", "BELGEID", inside.ID()), tartili);
    EXPECT_EQ(stockOf("TBL_FATURA_DETAY_SERINO", "DETAYID", inside.Lines()[0].ID()), tartili);
    EXPECT_EQ(stockOf("TBL_STOK_HAREKET", "BELGEID", inside.ID()), tartili);
    EXPECT_EQ(stockOf("TBL_FATURA_DETAY", "BELGEID", outside.ID()), parca);
    EXPECT_EQ(stockOf("TBL_STOK_HAREKET", "BELGEID", outside.ID()), parca);
    // Saved again, the moved line posts its new stock.
    TDocument again(FaturaKind(HareketTip::AlisFaturasi));
    // inside still carries the old stock in memory, so the invoice is loaded again to get the line
    // as the transfer left it.
    ASSERT_TRUE(again.Load(*conn, inside.ID()));
    again.Lines()[0].Set(QStringLiteral("MIKTAR"), Dec("4"));
    ASSERT_TRUE(Save(again)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(stockOf("TBL_STOK_HAREKET", "BELGEID", inside.ID()), tartili);
}

// Runs the suite once for each backend TestBackends returns, with the backend's name as the last
// part of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, InvoicePosting, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

// Eight workstations saving, changing and deleting sales and purchase
// invoices of the same stocks and accounts at once.
class InvoicePostingServer : public InvoicePosting {};

TEST_P(InvoicePostingServer, WorkstationsAtOnceLoseNoMovement) {
    constexpr int kStations = 8;
    constexpr int kEach = 6;
    // Each workstation saves through the connection it is handed and a prompt of its own. The
    // fixture's conn and prompt are not used inside; the fixture serves for its IDs and const
    // helpers.
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &AConn, int AStation) {
        AConn.Session().UserID = 1;
        TScriptedPrompt quiet;
        for (int i = 0; i < kEach; ++i) {
            // Neighbouring workstations post in opposite directions at the same step, and steps 0
            // and 3 go to the second account, so they meet on the same stocks and accounts.
            const int tip =
                (AStation + i) % 2 ? HareketTip::AlisFaturasi : HareketTip::SatisFaturasi;
            TDocument d = NewInvoice(QStringLiteral("W%1-%2").arg(AStation).arg(i), tip,
                                     i % 3 ? cari : cari2);
            d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("11.5"));
            AddLine(d, parca, "2", "3", "6");
            AddLine(d, tartili, "0.5", "11", "5.5");
            if (!d.Save(AConn, TDocumentAccess(), quiet).Saved)
                throw EDatabaseError(quiet.LastMessage());
            // The same document object is saved twice, so it must have taken the row version of
            // its first save. The new quantity has to change the stock movement, the new total the
            // account's.
            d.Lines()[0].Set(QStringLiteral("MIKTAR"), Dec("4"));
            d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("17.5"));
            if (!d.Save(AConn, TDocumentAccess(), quiet).Saved)
                throw EDatabaseError(quiet.LastMessage());
            // Steps 0, 2 and 4 are deleted again; 1, 3 and 5 stay.
            if (i % 2 == 0) {
                if (!d.Delete(AConn, NoQuestion(), quiet))
                    throw EDatabaseError(quiet.LastMessage());
            }
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Each stored line has its one movement, of its quantity in its direction.
    EXPECT_EQ(StockRows(), CountRows(*conn, FaturaTables::Detay));
    // Three of six invoices remain per workstation: 8 x 6 / 2 = 24, with two lines each and so 48
    // stock movements.
    EXPECT_EQ(CountRows(*conn, FaturaTables::Main), kStations * kEach / 2);
    const TDataSet lines = QueryToDataSet(
        *conn,
        QStringLiteral("SELECT D.ID, D.MIKTAR, F.HAREKETTIPID FROM TBL_FATURA_DETAY D "
                       "JOIN TBL_FATURA_MAIN F ON F.ID = D.BELGEID"),
        {});
    for (int r = 0; r < lines.RecordCount(); ++r) {
        // The sign is +1 where stock comes in and -1 where it goes out, to match GIRENMIKTAR -
        // CIKANMIKTAR. The line's quantity can be compared as it stands because AddLine sets a
        // unit factor of 1 and no free pieces are given.
        const int sign =
            FaturaStockSign(lines.Value(r, QStringLiteral("HAREKETTIPID")).AsInteger());
        const TDataSet m = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT GIRENMIKTAR - CIKANMIKTAR AS N FROM TBL_STOK_HAREKET WHERE "
                           "DETAYID = ?"),
            {lines.Value(r, QStringLiteral("ID")).AsLargeInt()});
        ASSERT_EQ(m.RecordCount(), 1);
        EXPECT_EQ(m.Value(0, QStringLiteral("N")).AsDecimal(),
                  lines.Value(r, QStringLiteral("MIKTAR")).AsDecimal() * TDecimal(sign));
    }
    // Each account's balance: the stored invoices' totals, and its movements.
    for (qint64 account : {cari, cari2}) {
        const TDataSet invoices = QueryToDataSet(
            *conn,
            QStringLiteral(
                "SELECT HAREKETTIPID, TOPLAMTUTAR FROM TBL_FATURA_MAIN WHERE CARIID = ?"),
            {account});
        // Stock and account move in opposite senses, hence the minus below: a sale of 17.5 has the
        // sign -1 and gives 0 - 17.5 x -1 = 17.5 owed, a purchase gives -17.5.
        TDecimal owed;
        for (int r = 0; r < invoices.RecordCount(); ++r)
            owed = owed - invoices.Value(r, QStringLiteral("TOPLAMTUTAR")).AsDecimal() *
                              TDecimal(FaturaStockSign(
                                  invoices.Value(r, QStringLiteral("HAREKETTIPID")).AsInteger()));
        EXPECT_EQ(Bakiye(account), owed);
    }
    ExpectBalancesHold();
}

// A save locks the account, then the invoice; a delete takes them in the
// same order. Here one workstation holds the account as a save would; the
// delete of another then waits for it without having locked the invoice,
// which the first can still lock: in the other order each would wait for
// the other.
TEST_P(InvoicePostingServer, SaveAndDeleteOfOneInvoiceLockInOneOrder) {
    TDocument d = NewInvoice(QStringLiteral("L-1"), HareketTip::SatisFaturasi);
    d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("5"));
    AddLine(d, parca, "1", "5", "5");
    ASSERT_TRUE(Save(d));
    const qint64 id = d.ID();
    auto saver = db->Connect();
    // The row lock taken by FOR UPDATE lasts until this transaction ends, which is the rollback
    // near the end of the test.
    saver->BeginTrans();
    saver->Exec(QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE ID = ? FOR UPDATE"), {cari})
        .finish();
    // Written by the thread and read after join, so it needs no lock of its own.
    QString failure;
    // The delete needs its own connection, as its transaction has to wait on the saver's. Database
    // errors are caught inside, because an exception that leaves a thread function terminates the
    // program.
    std::thread deleter([&] {
        auto other = db->Connect();
        try {
            other->BeginTrans();
            CallProc(*other, "SP_FATURA_MAIN_DELETE;1", {{"@ID", id}});
            other->CommitTrans();
        } catch (const EDatabaseError &e) {
            failure = e.Message;
        }
    });
    // The delete is waiting for a lock once the server says so.
    bool waiting = false;
    // Asks up to 200 times with 25 ms between, about 5 seconds of waiting at most, and stops at
    // the first lock wait seen. A single fixed sleep could end before the delete has reached its
    // lock.
    for (int i = 0; i < 200 && !waiting; ++i) {
        waiting = Scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                         "AND datname = current_database()",
                         {})
                      .AsInteger() > 0;
        if (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // EXPECT and not ASSERT: returning here would destroy a thread that is not joined yet, which
    // terminates the program.
    EXPECT_TRUE(waiting);
    // NOWAIT turns a lock held by another into an error at once. Had the delete locked the invoice
    // before waiting for the account, this would throw, where a plain FOR UPDATE would close the
    // circle of waits.
    EXPECT_NO_THROW(saver
                        ->Exec(QStringLiteral("SELECT ID FROM TBL_FATURA_MAIN WHERE ID = ? "
                                              "FOR UPDATE NOWAIT"),
                               {id})
                        .finish());
    // The rollback has to come before the join: the delete waits for this lock, and joining first
    // would hang the test.
    saver->RollbackTrans();
    deleter.join();
    // The wait must not have cost the delete anything: once the account is free it finishes
    // without an error and the header is gone.
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(CountRows(*conn, FaturaTables::Main), 0);
    ExpectBalancesHold();
}

// GoogleTest registers tests under the suite they are written for, so the two tests of
// InvoicePostingServer run here and those of its base class are not repeated.
INSTANTIATE_TEST_SUITE_P(Server, InvoicePostingServer, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
// Needed when ServerBackends returns an empty list: GoogleTest otherwise reports a parameterized
// suite that yields no tests as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InvoicePostingServer);
} // namespace
