// The cheques' and notes' procedures: each voucher line posts its cheque once
// to the voucher's account, each receipt row moves its cheque's status and
// amount with the operation's postings, deleting receipts brings every state
// back, and a cheque a receipt moved keeps what it is.
#include "core/db/Procedures.h"
#include "finance/cheques/db/EvrakDatabase.h"
#include "tests/finance/EvrakFixture.h"
#include "tests/support/Workstations.h"

namespace {
class EvrakPosting : public EvrakDb {
protected:
    TDecimal Cari(qint64 ACari) { return CariStored(ACari); }
    void ExpectAllKept(const TEvrakFamily &AF) {
        ExpectBalancesKept();
        ExpectMovedAmountsKept(AF);
    }
};

// A cheque's whole life on both families: endorsed, back from endorsement,
// collected in two parts, each step leaving the status, the moved amount and
// every balance as the movements make them; the receipts deleted in reverse
// order bring each state back.
TEST_P(EvrakPosting, ARoundTripAndItsUndoingKeepStatusesAndBalances) {
    for (const TEvrakFamily *f : {&CekFamily(), &SenetFamily()}) {
        SCOPED_TRACE(f->Stem.toStdString());
        std::vector<qint64> lines;
        const qint64 fis =
            Voucher(*f, f->Giris, cari1, f->Stem + QStringLiteral("B"), {"1000"}, &lines);
        const qint64 cek = lines[0];
        // A cheque received credits the account that gave it.
        EXPECT_EQ(Cari(cari1).ToString(), D("-1000").ToString());
        EXPECT_EQ(State(*f, cek), QStringLiteral("0/0"));
        ExpectAllKept(*f);

        struct TStep {
            int Code;
            TMakbuzSideValues Side;
            const char *Tutar;
            const char *State, *Cari2, *Kasa;
        };
        const TStep steps[] = {{1, {cari2, 0, 0}, "0", "1/0", "1000", "0"},
                               {3, {cari2, 0, 0}, "0", "3/0", "0", "0"},
                               {10, {0, kasa1, 0}, "400", "10/400", "0", "400"},
                               {10, {0, kasa1, 0}, "600", "10/1000", "0", "1000"}};
        std::vector<qint64> receipts;
        int n = 0;
        for (const TStep &s : steps) {
            SCOPED_TRACE(s.Code);
            receipts.push_back(
                Makbuz(*f, s.Code, s.Side, {{cek, s.Tutar}}, QStringLiteral("M%1").arg(++n)));
            EXPECT_EQ(State(*f, cek), QLatin1String(s.State));
            EXPECT_EQ(Cari(cari2).ToString(), D(s.Cari2).ToString());
            ExpectBalance(TParaHesap::Kasa, kasa1, s.Kasa);
            EXPECT_EQ(Cari(cari1).ToString(), D("-1000").ToString());
            ExpectAllKept(*f);
        }
        // Nothing is left open: a further collection is refused.
        EXPECT_TRUE(Refusal([&] {
                        Makbuz(*f, 10, {0, kasa1, 0}, {{cek, "0.01"}}, QStringLiteral("X"));
                    }).contains(QStringLiteral("Kalan Tutarını Aşıyor")));

        const char *back[][3] = {
            {"10/400", "0", "400"}, {"3/0", "0", "0"}, {"1/0", "1000", "0"}, {"0/0", "0", "0"}};
        for (int i = int(receipts.size()) - 1, b = 0; i >= 0; --i, ++b) {
            Exec(Proc(*f, "MAKBUZ_MAIN_DELETE"), {{QStringLiteral("@ID"), receipts[size_t(i)]}});
            EXPECT_EQ(State(*f, cek), QLatin1String(back[b][0]));
            EXPECT_EQ(Cari(cari2).ToString(), D(back[b][1]).ToString());
            ExpectBalance(TParaHesap::Kasa, kasa1, back[b][2]);
            ExpectAllKept(*f);
        }
        // Nothing moves it any more: the voucher goes with its posting.
        Exec(Proc(*f, "MAIN_DELETE"), {{QStringLiteral("@ID"), fis}});
        EXPECT_EQ(Cari(cari1).ToString(), D("0").ToString());
        ExpectAllKept(*f);
    }
}

// Returns and cancellations take the voucher's posting back, of a received
// and of a given cheque; payments of own cheques go out of the bank; bank
// hand-overs and bounces move no money. A receipt row saved again replaces
// its postings.
TEST_P(EvrakPosting, EachOperationPostsItsOwnEffect) {
    const TEvrakFamily &f = CekFamily();
    std::vector<qint64> in, out;
    Voucher(f, 21, cari1, QStringLiteral("G"), {"300", "200", "100"}, &in);
    Voucher(f, 22, cari2, QStringLiteral("C"), {"500", "250"}, &out, banka1);
    EXPECT_EQ(Cari(cari1).ToString(), D("-600").ToString());
    EXPECT_EQ(Cari(cari2).ToString(), D("750").ToString());

    Makbuz(f, 2, {cari1, 0, 0}, {{in[0], "0"}}, QStringLiteral("R1"));  // return
    Makbuz(f, 4, {0, 0, banka2}, {{in[1], "0"}}, QStringLiteral("R2")); // to the bank
    Makbuz(f, 9, {cari2, 0, 0}, {{out[1], "0"}}, QStringLiteral("R3")); // cancelled
    const qint64 paid = Makbuz(f, 11, {0, 0, banka1}, {{out[0], "120"}}, QStringLiteral("R4"));
    EXPECT_EQ(Cari(cari1).ToString(), D("-300").ToString());
    EXPECT_EQ(Cari(cari2).ToString(), D("500").ToString());
    ExpectBalance(TParaHesap::Banka, banka1, "-120");
    ExpectBalance(TParaHesap::Banka, banka2, "0");
    EXPECT_EQ(State(f, in[0]), QStringLiteral("2/0"));
    EXPECT_EQ(State(f, in[1]), QStringLiteral("4/0"));
    EXPECT_EQ(State(f, out[1]), QStringLiteral("9/0"));
    EXPECT_EQ(State(f, out[0]), QStringLiteral("11/120"));
    ExpectAllKept(f);

    // The partial payment saved again with another amount.
    const qint64 row =
        Column(QStringLiteral("SELECT ID FROM TBL_CEK_MAKBUZ_DETAY WHERE BELGEID = ?"), {paid})
            .value(0)
            .toLongLong();
    Exec(Proc(f, "MAKBUZ_DETAY_UPDATE"),
         {{QStringLiteral("@ID"), row},
          {QStringLiteral("@BELGEID"), paid},
          {QStringLiteral("@CEKID"), out[0]},
          {QStringLiteral("@TUTAR"), QVariant::fromValue(D("500"))}});
    ExpectBalance(TParaHesap::Banka, banka1, "-500");
    EXPECT_EQ(State(f, out[0]), QStringLiteral("11/500"));
    EXPECT_EQ(
        Column(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_HAREKET WHERE BELGEID = ?"), {paid})
            .value(0),
        QStringLiteral("1"));
    ExpectAllKept(f);
}

// A cheque a receipt has moved keeps its amount, its number and its voucher's
// account; saved again as it is it passes (only its note may change), and
// neither it nor its voucher can be deleted.
TEST_P(EvrakPosting, AMovedChequeIsNeitherChangedNorDeleted) {
    int kept = 0;
    for (const TEvrakFamily *f : {&CekFamily(), &SenetFamily()}) {
        SCOPED_TRACE(f->Stem.toStdString());
        std::vector<qint64> lines;
        const qint64 fis =
            Voucher(*f, f->Giris, cari1, f->Stem + QStringLiteral("V"), {"100", "50"}, &lines);
        Makbuz(*f, 1, {cari2, 0, 0}, {{lines[0], "0"}});
        auto update = [&](const char *ATutar, const QString &AAciklama) {
            Exec(Proc(*f, "DETAY_UPDATE"),
                 {{QStringLiteral("@ID"), lines[0]},
                  {QStringLiteral("@BELGEID"), fis},
                  {QLatin1Char('@') + f->NoColumn, f->Stem + QStringLiteral("V1")},
                  {QStringLiteral("@VADETARIHI"), Day(6, 10)},
                  {QStringLiteral("@DOVIZID"), dovizId},
                  {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                  {QStringLiteral("@DOVIZTUTARI"), QVariant::fromValue(D(ATutar))},
                  {QStringLiteral("@TUTAR"), QVariant::fromValue(D(ATutar))},
                  {QStringLiteral("@ACIKLAMA"), AAciklama}});
        };
        const QString changed = Refusal([&] { update("90", QString()); });
        EXPECT_EQ(changed, QStringLiteral("%1V1 Nolu %2 Makbuz İşlemi Görmüş; Değiştirilemez.!")
                               .arg(f->Stem, f->Word));
        EXPECT_EQ(Refusal([&] { update("100", QStringLiteral("not")); }), QString());
        EXPECT_EQ(
            Refusal([&] {
                Exec(Proc(*f, "DETAY_DELETE"), {{QStringLiteral("@ID"), lines[0]}});
            }),
            QStringLiteral("%1V1 Nolu %2 Makbuz İşlemi Görmüş; Silinemez.!").arg(f->Stem, f->Word));
        EXPECT_EQ(Refusal([&] {
                      Exec(Proc(*f, "MAIN_DELETE"), {{QStringLiteral("@ID"), fis}});
                  }),
                  QStringLiteral("%1V1 Nolu %2 Makbuz İşlemi Görmüş; Bordro Silinemez.!")
                      .arg(f->Stem, f->Word));
        // Not by the table either: the receipt row names it.
        EXPECT_FALSE(Refusal([&] {
                         conn->Write(
                             QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(f->LineTable()),
                             {lines[0]});
                     }).isEmpty());
        // The line no receipt moved may go; its posting goes with it.
        Exec(Proc(*f, "DETAY_DELETE"), {{QStringLiteral("@ID"), lines[1]}});
        kept += 100;
        EXPECT_EQ(Cari(cari1).ToString(), (-TDecimal(kept)).ToString());
        EXPECT_EQ(State(*f, lines[0]), QStringLiteral("1/0"));
        ExpectAllKept(*f);
    }
}

// The refusals of a receipt row, each in the system's words naming what is
// wrong, and nothing of the refused row stays.
TEST_P(EvrakPosting, AWrongRowIsRefusedAndChangesNothing) {
    const TEvrakFamily &f = CekFamily();
    std::vector<qint64> in, out;
    Voucher(f, 21, cari1, QStringLiteral("G"), {"300", "200"}, &in);
    Voucher(f, 22, cari2, QStringLiteral("C"), {"500"}, &out, banka1);
    Makbuz(f, 1, {cari2, 0, 0}, {{in[1], "0"}}, QStringLiteral("E")); // endorsed to cari2
    struct TCase {
        int Code;
        TMakbuzSideValues Side;
        qint64 Cek;
        const char *Tutar;
        QString Text;
    } cases[] = {
        {3,
         {cari2, 0, 0},
         in[0],
         "0",
         QStringLiteral("Çek Bu İşleme Uygun Değil.! (Durumu : PORTFÖYDE)")},
        {6,
         {0, kasa1, 0},
         out[0],
         "500",
         QStringLiteral("Çek Bu İşleme Uygun Değil.! (Durumu : PORTFÖYDE)")},
        {2, {cari2, 0, 0}, in[0], "0", QStringLiteral("Çek Seçilen Cariye Ait Değil.!")},
        {3, {cari1, 0, 0}, in[1], "0", QStringLiteral("Çek Seçilen Cariye Ciro Edilmemiş.!")},
        {10,
         {0, kasa1, 0},
         in[0],
         "300.01",
         QStringLiteral("Tutar Çekin Kalan Tutarını Aşıyor.! (Kalan : 300,00)")},
        {10,
         {0, kasa1, 0},
         in[0],
         "0",
         QStringLiteral("Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const int receipts = CountRows(*conn, QStringLiteral("TBL_CEK_MAKBUZ_MAIN"));
        EXPECT_EQ(Refusal([&] {
                      Makbuz(f, c.Code, c.Side, {{c.Cek, c.Tutar}}, QStringLiteral("W"));
                  }),
                  c.Text);
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CEK_MAKBUZ_MAIN")), receipts);
    }
    // The header an operation needs.
    EXPECT_EQ(Refusal([&] {
                  MakbuzHeader(f, 6, {0, kasa1, banka1}, QStringLiteral("H"));
              }),
              QStringLiteral("Banka yada Kasa'dan Yanlızca Biri Seçilmelidir.!"));
    EXPECT_EQ(Refusal([&] {
                  MakbuzHeader(f, 4, {cari1, 0, 0}, QStringLiteral("H"));
              }),
              QStringLiteral("Banka Seçimi Yapılmamış.!"));
    EXPECT_EQ(State(f, in[0]), QStringLiteral("0/0"));
    EXPECT_EQ(State(f, in[1]), QStringLiteral("1/0"));
    ExpectBalance(TParaHesap::Kasa, kasa1, "0");
    ExpectAllKept(f);
    // A line without a due date is none.
    EXPECT_FALSE(Refusal([&] {
                     Exec(Proc(f, "DETAY_INSERT"),
                          {{QStringLiteral("@BELGEID"),
                            QueryToDataSet(
                                *conn, QStringLiteral("SELECT MIN(ID) AS ID FROM TBL_CEK_MAIN"), {})
                                .Value(0, QStringLiteral("ID"))
                                .AsLargeInt()},
                           {QStringLiteral("@CEKNO"), QStringLiteral("X1")},
                           {QStringLiteral("@VADETARIHI"), QString()},
                           {QStringLiteral("@TUTAR"), QVariant::fromValue(D("5"))}});
                 }).isEmpty());
}

// A partial collection above what is open is refused on a new receipt, on a
// receipt saved again and from two workstations collecting at once.
TEST_P(EvrakPosting, OverCollectionIsRefusedEveryWay) {
    const TEvrakFamily &f = CekFamily();
    std::vector<qint64> in;
    Voucher(f, 21, cari1, QStringLiteral("G"), {"1000"}, &in);
    const qint64 first = Makbuz(f, 10, {0, kasa1, 0}, {{in[0], "700"}}, QStringLiteral("P1"));
    EXPECT_FALSE(Refusal([&] {
                     Makbuz(f, 10, {0, kasa1, 0}, {{in[0], "300.5"}}, QStringLiteral("P2"));
                 }).isEmpty());
    // Saved again: the row's own amount is open to it, no more.
    const qint64 row =
        Column(QStringLiteral("SELECT ID FROM TBL_CEK_MAKBUZ_DETAY WHERE BELGEID = ?"), {first})
            .value(0)
            .toLongLong();
    auto again = [&](const char *ATutar) {
        Exec(Proc(f, "MAKBUZ_DETAY_UPDATE"),
             {{QStringLiteral("@ID"), row},
              {QStringLiteral("@BELGEID"), first},
              {QStringLiteral("@CEKID"), in[0]},
              {QStringLiteral("@TUTAR"), QVariant::fromValue(D(ATutar))}});
    };
    EXPECT_EQ(Refusal([&] { again("1000"); }), QString());
    EXPECT_FALSE(Refusal([&] { again("1000.01"); }).isEmpty());
    EXPECT_EQ(State(f, in[0]), QStringLiteral("10/1000"));
    again("700");

    // Two workstations collect 200 each of the 300 left: one of them.
    const QStringList errors = AtOnce(*db, 2, [&](TConnection &c, int n) {
        c.Session().UserID = 1;
        TTransactionScope tr(c);
        TStoredProc h(&c);
        h.SetProcedureName(Proc(f, "MAKBUZ_MAIN_INSERT"));
        h.Parameters.Refresh();
        h.ParamByName(QStringLiteral("@BELGEKODU")) = QStringLiteral("W%1").arg(n);
        h.ParamByName(QStringLiteral("@BELGETARIHI")) = Day(6, 2);
        h.ParamByName(QStringLiteral("@ISLEMTIPI")) = 10;
        h.ParamByName(QStringLiteral("@KASAID")) = kasa1;
        h.ParamByName(QStringLiteral("@MASRAFMERKEZIID")) = masraf;
        h.ExecProc();
        MakbuzRow(f, TField(h.ParamByName(QStringLiteral("@RETURN_VALUE")).Value).AsLargeInt(),
                  in[0], "200", &c);
        tr.Commit();
    });
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Kalan Tutarını Aşıyor")))
        << errors[0].toStdString();
    EXPECT_EQ(State(f, in[0]), QStringLiteral("10/900"));
    ExpectBalance(TParaHesap::Kasa, kasa1, "900");
    ExpectAllKept(f);
}

// The next own cheque of a bank account counts on from its greatest number
// as a number, past a digit boundary; a stored number with a letter stops
// the proposal; a number the account already has is refused, also written
// otherwise ("0045") and from two workstations at once.
TEST_P(EvrakPosting, OwnChequeNumbersNeverRepeat) {
    const TEvrakFamily &f = CekFamily();
    EXPECT_EQ(NextOwnChequeNumber(*conn, banka1), std::nullopt);
    const qint64 fis = Voucher(f, 22, cari2, QStringLiteral("C"), {}, nullptr);
    const struct {
        const char *Add;
        const char *Next;
    } steps[] = {{"8", "9"}, {"9", "10"}, {"10", "11"}, {"099", "100"}};
    for (const auto &s : steps) {
        Line(f, fis, QLatin1String(s.Add), Day(6, 1), "10", banka1);
        EXPECT_EQ(NextOwnChequeNumber(*conn, banka1).value_or(QString()), QLatin1String(s.Next))
            << s.Add;
    }
    // Another bank account and the customer cheques count apart.
    EXPECT_EQ(NextOwnChequeNumber(*conn, banka2), std::nullopt);
    const qint64 musteri = Voucher(f, 21, cari1, QStringLiteral("G"), {}, nullptr);
    EXPECT_EQ(Refusal([&] { Line(f, musteri, QStringLiteral("10"), Day(6, 1), "10"); }), QString());
    EXPECT_EQ(Refusal([&] { Line(f, fis, QStringLiteral("10"), Day(6, 1), "10", banka2); }),
              QString());

    EXPECT_EQ(Refusal([&] { Line(f, fis, QStringLiteral("0010"), Day(6, 1), "10", banka1); }),
              QStringLiteral("0010 Nolu Çek Bu Banka Hesabında Zaten Kayıtlı.!"));
    EXPECT_EQ(Refusal([&] { Line(f, fis, QStringLiteral("99"), Day(6, 1), "10", banka1); }),
              QStringLiteral("99 Nolu Çek Bu Banka Hesabında Zaten Kayıtlı.!"));

    Line(f, fis, QStringLiteral("12A"), Day(6, 1), "10", banka1);
    EXPECT_FALSE(Refusal([&] { NextOwnChequeNumber(*conn, banka1); }).isEmpty());

    // Two vouchers given the same proposal at once: one keeps it.
    const QStringList errors = AtOnce(*db, 2, [&](TConnection &c, int) {
        c.Session().UserID = 1;
        TTransactionScope tr(c);
        TStoredProc sp(&c);
        sp.SetProcedureName(Proc(f, "DETAY_INSERT"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEID")) = fis;
        sp.ParamByName(QStringLiteral("@CEKNO")) = QStringLiteral("500");
        sp.ParamByName(QStringLiteral("@VADETARIHI")) = Day(7, 1);
        sp.ParamByName(QStringLiteral("@BANKAID")) = banka1;
        sp.ParamByName(QStringLiteral("@TUTAR")) = QVariant::fromValue(D("5"));
        sp.ExecProc();
        tr.Commit();
    });
    EXPECT_EQ(errors,
              QStringList{QStringLiteral("500 Nolu Çek Bu Banka Hesabında Zaten Kayıtlı.!")});
    EXPECT_EQ(
        Column(QStringLiteral("SELECT COUNT(*) FROM TBL_CEK_DETAY WHERE CEKNO = '500'")).value(0),
        QStringLiteral("1"));
    ExpectBalancesKept();
}

INSTANTIATE_TEST_SUITE_P(Backends, EvrakPosting, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
