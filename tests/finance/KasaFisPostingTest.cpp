// The cash and bank vouchers' procedures and their postings: each line moves
// its holder and its account once, an update replaces its movements, a
// deleted line or voucher takes exactly its own with it, and every stored
// balance stays what the movements make it.
#include "core/db/DatabaseSetup.h"
#include "core/db/Procedures.h"
#include "tests/finance/FisFixture.h"
#include "tests/support/Workstations.h"

#include <functional>

namespace {
class KasaFisPosting : public FisDb {
protected:
    // The sum of debit - credit of a voucher's holder movements and of its
    // account movements.
    TDecimal HolderSum(const TFisCase &AF, qint64 ABelge) {
        return TDecimal::Parse(
                   Column(QStringLiteral("SELECT COALESCE(SUM(BORC - ALACAK), 0) FROM %1 WHERE "
                                         "BELGEID = ?")
                              .arg(ParaHesapTables(AF.Hesap).Movements),
                          {ABelge})
                       .value(0))
            .value_or(TDecimal(-1));
    }
    TDecimal CariSum(qint64 ABelge) {
        return TDecimal::Parse(Column(QStringLiteral("SELECT COALESCE(SUM(BORC - ALACAK), 0) FROM "
                                                     "TBL_CARI_HAREKET WHERE BELGEID = ?"),
                                      {ABelge})
                                   .value(0))
            .value_or(TDecimal(-1));
    }
    void UpdateLine(const TFisCase &AF, qint64 ALine, qint64 ACari, const char *ATutar) {
        TCariValues v = LineValues(ACari, ATutar);
        v.insert(v.begin(), {QStringLiteral("@ID"), ALine});
        Exec(Proc(AF, "DETAY_UPDATE"), v);
    }
    void UpdateHeader(const TFisCase &AF, qint64 AID, qint64 AHolder, int ATip, const QDate &ADay,
                      const TCariValues &AExtra = {}) {
        TCariValues v = HeaderValues(AF, AHolder, ATip, QStringLiteral("F1"), ADay);
        v.insert(v.begin(), {QStringLiteral("@ID"), AID});
        v.insert(v.end(), AExtra.begin(), AExtra.end());
        Exec(Proc(AF, "MAIN_UPDATE"), v);
    }
};

// Through every change a user makes, each line has one movement on the holder
// and one on its account, on the voucher's holder, type and date, and the
// stored balances follow.
TEST_P(KasaFisPosting, EveryChangeKeepsOneMovementPairPerLineAndTheBalances) {
    for (const TFisCase *f : {&kKasaFis, &kBankaFis}) {
        SCOPED_TRACE(f->Stem);
        const qint64 id = Header(*f, f->Tahsilat, QStringLiteral("F1"));
        const qint64 l1 = Line(*f, id, cari1, "100.25");
        const qint64 l2 = Line(*f, id, cari2, "40");
        // A collection: money into the box, the accounts credited.
        ExpectBalance(f->Hesap, Holder(*f), "140.25");
        EXPECT_EQ(CariStored(cari1).ToString(), D("-100.25").ToString());
        EXPECT_EQ(HolderMovements(*f, id), 2);
        EXPECT_EQ(Column(QStringLiteral("SELECT COUNT(*) FROM TBL_%1_FIS_DETAY WHERE BELGEID = ? "
                                        "AND CARIHAREKETID IS NOT NULL AND %1HAREKETID IS NOT NULL")
                             .arg(QLatin1String(f->Stem)),
                         {id})
                      .value(0),
                  "2");
        ExpectBalancesKept();

        UpdateLine(*f, l1, cari1, "60");
        ExpectBalance(f->Hesap, Holder(*f), "100");
        EXPECT_EQ(HolderMovements(*f, id), 2);
        EXPECT_EQ(CariMovements(id, f->Tahsilat), 2);
        ExpectBalancesKept();

        // Another account on the line: the first one's movement goes.
        UpdateLine(*f, l2, cari1, "40");
        EXPECT_EQ(CariStored(cari2).ToString(), D("0").ToString());
        EXPECT_EQ(CariStored(cari1).ToString(), D("-100").ToString());
        ExpectBalancesKept();

        // Another holder, date and type in the header: every movement follows.
        UpdateHeader(*f, id, Holder(*f, 2), f->Odeme, QDate(2026, 6, 1));
        ExpectBalance(f->Hesap, Holder(*f), "0");
        ExpectBalance(f->Hesap, Holder(*f, 2), "-100");
        EXPECT_EQ(CariStored(cari1).ToString(), D("100").ToString());
        EXPECT_EQ(HolderMovements(*f, id), 2);
        EXPECT_EQ(CariMovements(id, f->Tahsilat), 0);
        EXPECT_EQ(CariMovements(id, f->Odeme), 2);
        EXPECT_EQ(Column(QStringLiteral("SELECT DISTINCT BELGETARIHI FROM %1 WHERE BELGEID = ?")
                             .arg(ParaHesapTables(f->Hesap).Movements),
                         {id})
                      .size(),
                  1);
        EXPECT_EQ(HolderSum(*f, id).ToString(), D("-100").ToString());
        EXPECT_EQ(CariSum(id).ToString(), D("100").ToString());
        ExpectBalancesKept();

        Exec(Proc(*f, "DETAY_DELETE"), {{QStringLiteral("@ID"), l1}});
        EXPECT_EQ(HolderMovements(*f, id), 1);
        EXPECT_EQ(CariMovements(id, f->Odeme), 1);
        ExpectBalance(f->Hesap, Holder(*f, 2), "-40");
        ExpectBalancesKept();

        Exec(Proc(*f, "MAIN_DELETE"), {{QStringLiteral("@ID"), id}});
        EXPECT_EQ(HolderMovements(*f, id), 0);
        EXPECT_EQ(CariMovements(id, f->Odeme), 0);
        ExpectBalance(f->Hesap, Holder(*f, 2), "0");
        EXPECT_EQ(CariStored(cari1).ToString(), D("0").ToString());
        ExpectBalancesKept();
    }
}

// A line deleted takes its own movements only: another voucher's line of the
// same number of lines keeps its movements.
TEST_P(KasaFisPosting, ADeletedLineTakesOnlyItsOwnMovements) {
    const qint64 a = Voucher(kKasaFis, 12, QStringLiteral("A"), {"10", "20"});
    const qint64 b = Voucher(kKasaFis, 11, QStringLiteral("B"), {"5"});
    const qint64 line = Column(QStringLiteral("SELECT MIN(ID) FROM TBL_KASA_FIS_DETAY WHERE "
                                              "BELGEID = ?"),
                               {a})
                            .value(0)
                            .toLongLong();
    Exec(Proc(kKasaFis, "DETAY_DELETE"), {{QStringLiteral("@ID"), line}});
    EXPECT_EQ(HolderMovements(kKasaFis, a), 1);
    EXPECT_EQ(HolderMovements(kKasaFis, b), 1);
    EXPECT_EQ(CariMovements(b, 11), 1);
    ExpectBalance(TParaHesap::Kasa, kasa1, "15");
    ExpectBalancesKept();
    // A line that is gone is refused, not deleted twice.
    EXPECT_FALSE(RefusalOf([&] {
                     Exec(Proc(kKasaFis, "DETAY_DELETE"), {{QStringLiteral("@ID"), line}});
                 }).isEmpty());
}

// A bank line written with a commission by another caller keeps it, and its
// commission movement, when the voucher form saves the line again without it.
TEST_P(KasaFisPosting, ABankLinesCommissionStaysWhenAnUpdateDoesNotSendIt) {
    const qint64 id = Header(kBankaFis, 14, QStringLiteral("POS"));
    const qint64 line = Line(kBankaFis, id, cari1, "200",
                             {{QStringLiteral("@KOMISYONTUTARI"), QVariant::fromValue(D("3.5"))},
                              {QStringLiteral("@KOMISYONORANI"), QVariant::fromValue(D("1.75"))},
                              {QStringLiteral("@TAKSITSAYISI"), 3}});
    // The commission is the bank's cost: the account's balance is less by it.
    ExpectBalance(TParaHesap::Banka, banka1, "196.5");
    EXPECT_EQ(HolderMovements(kBankaFis, id), 2);
    UpdateLine(kBankaFis, line, cari1, "250");
    EXPECT_EQ(*TDecimal::Parse(Column(QStringLiteral("SELECT KOMISYONTUTARI FROM "
                                                     "TBL_BANKA_FIS_DETAY WHERE ID = ?"),
                                      {line})
                                   .value(0)),
              D("3.5"));
    EXPECT_EQ(*TDecimal::Parse(Column(QStringLiteral("SELECT KOMISYONORANI FROM "
                                                     "TBL_BANKA_FIS_DETAY WHERE ID = ?"),
                                      {line})
                                   .value(0)),
              D("1.75"));
    EXPECT_EQ(
        Column(QStringLiteral("SELECT TAKSITSAYISI FROM TBL_BANKA_FIS_DETAY WHERE ID = ?"), {line})
            .value(0),
        "3");
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_FIS_DETAY WHERE ID = ? AND "
                                   "KOMISYONHAREKETID IS NOT NULL"),
                    {line}),
              1);
    ExpectBalance(TParaHesap::Banka, banka1, "246.5");
    EXPECT_EQ(HolderMovements(kBankaFis, id), 2);
    ExpectBalancesKept();
}

// A header saved with the version it was loaded with after another
// workstation saved it is refused, and nothing of it is written.
TEST_P(KasaFisPosting, AStaleHeaderUpdateIsRefusedAndWritesNothing) {
    const qint64 id = Voucher(kKasaFis, 12, QStringLiteral("F1"), {"30"});
    const QString loaded =
        Column(QStringLiteral("SELECT ROWVERSION FROM TBL_KASA_FIS_MAIN WHERE ID = ?"), {id})
            .value(0);
    UpdateHeader(kKasaFis, id, kasa1, 12, QDate(2026, 5, 4),
                 {{QStringLiteral("@ROWVERSION"), loaded}});
    const QString refusal = RefusalOf([&] {
        UpdateHeader(kKasaFis, id, kasa2, 12, QDate(2026, 5, 4),
                     {{QStringLiteral("@ROWVERSION"), loaded}});
    });
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(Column(QStringLiteral("SELECT KASAID FROM TBL_KASA_FIS_MAIN WHERE ID = ?"), {id})
                  .value(0)
                  .toLongLong(),
              kasa1);
    ExpectBalance(TParaHesap::Kasa, kasa1, "30");
    ExpectBalance(TParaHesap::Kasa, kasa2, "0");
}

// The form's reads: the header with the holder's and currency's names, the
// lines with the account, the cost centre and the invoice code, the list by
// movement type (0: every voucher).
TEST_P(KasaFisPosting, TheListsReadWhatTheFormShows) {
    const qint64 tahsilat = Voucher(kBankaFis, 14, QStringLiteral("T1"), {"12.5"});
    Voucher(kBankaFis, 13, QStringLiteral("O1"), {"7"});
    auto head = Open(Proc(kBankaFis, "MAIN_LIST"), {{QStringLiteral("@ID"), tahsilat}});
    ASSERT_EQ(head->Data().RecordCount(), 1);
    EXPECT_EQ(head->Data().Value(0, "BANKAKODU").AsString(), "B1");
    EXPECT_EQ(head->Data().Value(0, "BANKAADI").AsString(), "B1 BANKASI");
    EXPECT_EQ(head->Data().Value(0, "DOVIZADI").AsString(), "TÜRK LİRASI");
    EXPECT_EQ(head->Data().Value(0, "BELGEKODU").AsString(), "T1");
    auto lines = Open(Proc(kBankaFis, "DETAY_LIST"), {{QStringLiteral("@BELGEID"), tahsilat}});
    ASSERT_EQ(lines->Data().RecordCount(), 1);
    EXPECT_EQ(lines->Data().Value(0, "CARIKODU").AsString(), "C1");
    EXPECT_EQ(lines->Data().Value(0, "CARIADI").AsString(), "Yılmaz Gıda");
    EXPECT_EQ(lines->Data().Value(0, "MASRAFMERKEZI").AsString(), "GENEL");
    EXPECT_TRUE(lines->Data().HasField("FATURAKODU"));
    EXPECT_EQ(lines->Data().Value(0, "TUTAR").AsDecimal(), D("12.5"));
    const struct {
        int Tip;
        QStringList Codes;
    } cases[] = {{14, {"T1"}}, {13, {"O1"}}, {0, {"T1", "O1"}}};
    for (const auto &c : cases) {
        auto list =
            Open(Proc(kBankaFis, "MAIN_BROWSE"), {{QStringLiteral("@HAREKETTIPID"), c.Tip}});
        QStringList codes;
        for (int i = 0; i < list->Data().RecordCount(); ++i)
            codes << list->Data().Value(i, "BELGEKODU").AsString();
        EXPECT_EQ(codes, c.Codes) << c.Tip;
        EXPECT_TRUE(list->Data().HasField("BANKAKODU"));
    }
}

// The ledger's voucher procedures exist with their parameter and refuse
// until the ledger is built.
TEST_P(KasaFisPosting, TheLedgerProceduresRefuseUntilTheLedgerExists) {
    const qint64 id = Voucher(kKasaFis, 12, QStringLiteral("L"), {"1"});
    for (const char *proc : {"SP_KASA_FIS_MUHASEBE_INSERT;1", "SP_BANKA_FIS_MUHASEBE_INSERT;1"}) {
        const QString refusal = RefusalOf([&] {
            Exec(QLatin1String(proc), {{QStringLiteral("@BELGEID"), id}});
        });
        EXPECT_TRUE(refusal.contains(QStringLiteral("Genel Muhasebe"))) << proc;
    }
}

// A value the database cannot take is refused with its message, and nothing
// of the call stays: a movement type of another family, an account, box or
// bank that is not there, an amount that is no number.
TEST_P(KasaFisPosting, AWrongValueIsRefusedAndChangesNothing) {
    const qint64 id = Voucher(kKasaFis, 12, QStringLiteral("OK"), {"5"});
    const struct {
        const char *Case;
        std::function<void()> Call;
        const char *Text; // a piece of the refusal
    } cases[] = {
        {"type", [&] { Header(kKasaFis, 13, QStringLiteral("X")); }, "11 ya da 12 olmalıdır: 13"},
        {"box", [&] { Header(kKasaFis, 12, QStringLiteral("X"), 9999); }, "KASAID"},
        {"bank", [&] { Header(kBankaFis, 14, QStringLiteral("X"), 9999); }, "BANKAID"},
        {"account", [&] { Line(kKasaFis, id, 9999, "1"); }, "CARIID"},
        {"amount",
         [&] {
             Line(kKasaFis, id, cari1, "1", {{QStringLiteral("@TUTAR"), QStringLiteral("on")}});
         },
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        const QString refusal = RefusalOf(c.Call);
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Text))) << refusal.toStdString();
        EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_MAIN") + CountRows(*conn, "TBL_BANKA_FIS_MAIN"),
                  1);
        EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_DETAY"), 1);
        EXPECT_EQ(CountRows(*conn, "TBL_KASA_HAREKET"), 1);
        EXPECT_EQ(CountRows(*conn, "TBL_CARI_HAREKET"), 1);
        ExpectBalance(TParaHesap::Kasa, kasa1, "5");
        ExpectBalancesKept();
    }
}

CARI_MAIN_BACKENDS(KasaFisPosting);

// Eight workstations save and delete vouchers on the same boxes, banks and
// accounts at once: no error, and every balance is its movements' sum.
class KasaFisWorkstations : public KasaFisPosting {};

TEST_P(KasaFisWorkstations, EightWorkstationsSavingAndDeletingKeepEveryBalance) {
    constexpr int kStations = 8;
    constexpr int kEach = 4;
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &c, int n) {
        c.Session().UserID = 1;
        for (int i = 0; i < kEach; ++i) {
            const TFisCase &f = (n + i) % 2 ? kBankaFis : kKasaFis;
            auto call = [&](const QString &AProc, const TCariValues &AValues) {
                return InsertDefaultRow(c, AProc, AValues);
            };
            TTransactionScope tr(c);
            const qint64 id = call(Proc(f, "MAIN_INSERT"),
                                   HeaderValues(f, Holder(f), i % 2 ? f.Odeme : f.Tahsilat,
                                                QStringLiteral("W%1_%2").arg(n).arg(i)));
            for (const qint64 cari : {cari1, cari2, cari1}) {
                TCariValues v = LineValues(cari, "10.01");
                v.insert(v.begin(), {QStringLiteral("@BELGEID"), id});
                call(Proc(f, "DETAY_INSERT"), v);
            }
            tr.Commit();
            // Every other voucher goes again at once.
            if (i % 2 == 0)
                call(Proc(f, "MAIN_DELETE"), {{QStringLiteral("@ID"), id}});
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_MAIN") + CountRows(*conn, "TBL_BANKA_FIS_MAIN"),
              kStations * kEach / 2);
    ExpectBalancesKept();
    // The vouchers kept are payments: 3 lines of 10.01 each.
    const TDecimal kasaOut = Stored(TParaHesap::Kasa, kasa1);
    const TDecimal bankaOut = Stored(TParaHesap::Banka, banka1);
    EXPECT_EQ((kasaOut + bankaOut).ToString(), D("-480.48").ToString());
}

INSTANTIATE_TEST_SUITE_P(Backends, KasaFisWorkstations, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KasaFisWorkstations);
} // namespace
