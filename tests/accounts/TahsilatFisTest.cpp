/*
 * Checks how a cash or bank voucher line posts to a customer account, working straight on the
 * stored procedures without any form. Header inserts a voucher, Line inserts a row under the ID it
 * returns, and the tests then read the resulting movement and the account's balance. All lines go
 * to one account made in SetUp, so the balances add up within a test. The refusals are expected as
 * database exceptions, after which the tables must be empty.
 */
#include "accounts/db/CariHareketDatabase.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/money/MoneyHolders.h"

#include <QDate>

namespace {
class TahsilatFis : public CariMainDb {
protected:
    // The base class must run first, since the connection and the currency used here come from it.
    void SetUp() override {
        CariMainDb::SetUp();
        cari = NewCari("C001", "Yılmaz Gıda");
        // The cash box and the bank account 3 that the vouchers name.
        AddMoneyHolders(*conn, dovizId, {3}, {3});
    }

    // The kind picks both the procedure and the name of the holder's parameter, KASA or BANKA. The
    // total is fixed at 150.75 whatever lines follow, so a test must not expect it to match them.
    qint64 Header(const char *AKind, int ATip, const char *AKodu) {
        const bool kasa = QLatin1String(AKind) == QLatin1String("KASA");
        return CallProc(*conn, QStringLiteral("SP_%1_FIS_MAIN_INSERT;1").arg(QLatin1String(AKind)),
                        {{kasa ? "@KASAID" : "@BANKAID", 3},
                         {"@HAREKETTIPID", ATip},
                         {"@BELGEKODU", AKodu},
                         {"@BELGETARIHI", QDateTime(QDate(2026, 4, 2), QTime(0, 0))},
                         {"@DOVIZID", dovizId},
                         {"@DOVIZKURU", 1},
                         {"@TOPLAMTUTAR", "150.75"},
                         {"@TOPLAMTUTARYAZI", "YÜZELLİ TL YETMİŞBEŞ KRŞ"},
                         {"@ACIKLAMA", ""}});
    }
    // Returns the ID of the new line. The rate is 1, so the same amount serves as currency amount
    // and local amount. A bank line takes three more parameters, for commission and instalments,
    // and they are all 0 here.
    qint64 Line(const char *AKind, qint64 ABelge, qint64 ACari, const char *ATutar) {
        const QString proc = QStringLiteral("SP_%1_FIS_DETAY_INSERT;1").arg(QLatin1String(AKind));
        if (QLatin1String(AKind) == QLatin1String("KASA"))
            return CallProc(*conn, proc,
                            {{"@BELGEID", ABelge},
                             {"@CARIID", ACari},
                             {"@DOVIZID", dovizId},
                             {"@DOVIZKURU", 1},
                             {"@DOVIZTUTARI", ATutar},
                             {"@TUTAR", ATutar},
                             {"@ACIKLAMA", ""},
                             {"@MASRAFMERKEZIID", 0}});
        return CallProc(*conn, proc,
                        {{"@BELGEID", ABelge},
                         {"@CARIID", ACari},
                         {"@DOVIZID", dovizId},
                         {"@DOVIZKURU", 1},
                         {"@DOVIZTUTARI", ATutar},
                         {"@TUTAR", ATutar},
                         {"@ACIKLAMA", ""},
                         {"@MASRAFMERKEZIID", 0},
                         {"@KOMISYONTUTARI", 0},
                         {"@KOMISYONORANI", 0},
                         {"@TAKSITSAYISI", 0}});
    }
    // A missing row or an unreadable number gives -1, which no test here expects as a balance, so
    // such a failure can't pass for zero.
    TDecimal Bakiye() {
        return TDecimal::Parse(
                   Column("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?", {cari}).value(0))
            .value_or(TDecimal(-1));
    }

    qint64 cari = 0;
};

// A payment is the account's debit, a collection its credit, under the
// voucher's code and date; the line keeps its movement.
TEST_P(TahsilatFis, AVoucherLinePostsTheAccountsMovement) {
    // The balances run on from case to case, so the order matters. Debit adds and credit
    // subtracts: 0 - 150.75 = -150.75, then -301.5, then back to -150.75, and the last debit
    // brings it to 0.
    const struct {
        const char *Kind;
        int Tip;
        const char *Borc, *Alacak, *Bakiye;
    } cases[] = {
        {"KASA", 12, "0", "150.75", "-150.75"},
        {"BANKA", 14, "0", "150.75", "-301.5"},
        {"KASA", 11, "150.75", "0", "-150.75"},
        {"BANKA", 13, "150.75", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + std::to_string(c.Tip));
        const QString kodu = QStringLiteral("%1_%2").arg(QLatin1String(c.Kind)).arg(c.Tip);
        const qint64 belge = Header(c.Kind, c.Tip, kodu.toLatin1().constData());
        const qint64 line = Line(c.Kind, belge, cari, "150.75");
        ASSERT_GT(line, 0);
        TQuery q(conn.get());
        // The movement is found through the ID kept on the line. The checks on BELGEID and DETAYID
        // below then prove the link in the other direction.
        q.SetSQL(QStringLiteral("SELECT H.* FROM TBL_CARI_HAREKET H JOIN TBL_%1_FIS_DETAY L ON "
                                "L.CARIHAREKETID = H.ID WHERE L.ID = ?")
                     .arg(QLatin1String(c.Kind)));
        q.AddValue(line);
        q.Open();
        ASSERT_FALSE(q.Data().IsEmpty());
        EXPECT_EQ(q.FieldByName("CARIID").AsLargeInt(), cari);
        EXPECT_EQ(q.FieldByName("HAREKETTIPID").AsInteger(), c.Tip);
        EXPECT_EQ(q.FieldByName("BELGEID").AsLargeInt(), belge);
        EXPECT_EQ(q.FieldByName("DETAYID").AsLargeInt(), line);
        EXPECT_EQ(q.FieldByName("BELGEKODU").AsString(), kodu);
        EXPECT_EQ(q.FieldByName("BELGETARIHI").AsDateTime().date(), QDate(2026, 4, 2));
        EXPECT_EQ(q.FieldByName("BORC").AsDecimal(), *TDecimal::Parse(QLatin1String(c.Borc)));
        EXPECT_EQ(q.FieldByName("ALACAK").AsDecimal(), *TDecimal::Parse(QLatin1String(c.Alacak)));
        // The line was sent with 0 as its cost centre, and the movement must hold NULL instead.
        EXPECT_TRUE(q.FieldByName("MASRAFMERKEZIID").IsNull());
        EXPECT_EQ(Bakiye(), *TDecimal::Parse(QLatin1String(c.Bakiye)));
    }
    // The stored balance must agree with the one worked out from the movements.
    EXPECT_EQ(Bakiye(), CariBakiyeOfMovements(*conn, cari));
}

// The collection of several payment rows is one transaction: a voucher that
// fails takes the ones before it with it.
TEST_P(TahsilatFis, AFailingLineLeavesNothingOfTheCollection) {
    // The transaction belongs to the caller and covers both vouchers. The cash voucher is complete
    // when the bank line fails on an account that does not exist, and the rollback must remove it
    // together with the bank header and the movement.
    conn->BeginTrans();
    const qint64 kasa = Header("KASA", 12, "K_1");
    Line("KASA", kasa, cari, "100");
    const qint64 banka = Header("BANKA", 14, "B_1");
    EXPECT_THROW(Line("BANKA", banka, cari + 1000, "50"), EDatabaseError);
    conn->RollbackTrans();
    for (const char *table : {"TBL_KASA_FIS_MAIN", "TBL_KASA_FIS_DETAY", "TBL_BANKA_FIS_MAIN",
                              "TBL_BANKA_FIS_DETAY", "TBL_CARI_HAREKET"})
        EXPECT_EQ(CountRows(*conn, QLatin1String(table)), 0) << table;
    EXPECT_TRUE(Bakiye().IsZero());
}

// Type 14 goes with the bank and 12 with the cash box in the first test; here they are swapped,
// and 54 is tried on the cash box. The header alone must be refused, before there is any line.
TEST_P(TahsilatFis, AVoucherOfAnotherFamilysTypeIsRefused) {
    for (const auto &[kind, tip] :
         std::vector<std::pair<const char *, int>>{{"KASA", 14}, {"BANKA", 12}, {"KASA", 54}}) {
        SCOPED_TRACE(tip);
        EXPECT_THROW(Header(kind, tip, "X"), EDatabaseError);
    }
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_KASA_FIS_MAIN")), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_FIS_MAIN")), 0);
}
} // namespace

// Instantiates the suite; without it the tests above would not run.
CARI_MAIN_BACKENDS(TahsilatFis);
