// The salesmen, their products and customers, and the salesman an account's
// browse row names.
#include "core/db/Schema.h"
#include "tests/money/MoneyFixture.h"
#include "tests/support/Workstations.h"

namespace {
// Runs the salesman procedures on the backends TestBackends() gives and checks the outcome through
// the list procedures, the customers' browse and plain row counts. The fixture's helpers create a
// salesman or a product and hand back the procedure's return value, which the tests then use as
// the ID for assignments, filters and deletes. One test covers saving and refusing a salesman, one
// follows assignments from insert to cascade, and one inserts the same assignment from several
// connections at once. Within the assignment test the steps build on each other, so the counts at
// its end depend on the deletes before them.
class Plasiyer : public MoneyDb {
protected:
    // AExtra is appended after the code and the name, so a test passes only the optional
    // parameters it is about.
    qint64 AddPlasiyer(const QString &AKodu, const QString &AAdi, const TCariValues &AExtra = {}) {
        TCariValues values{{QStringLiteral("@PLASIYERKODU"), AKodu},
                           {QStringLiteral("@PLASIYERADI"), AAdi}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return Exec(QStringLiteral("SP_PLASIYER_MAIN_INSERT;1"), values);
    }
    // The code doubles as the name, so one word is enough to make a product.
    qint64 Stok(const char *AKod) {
        return CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", AKod}, {"@STOKADI", AKod}});
    }
    // Read as text so that one helper serves both the ID and the name, and a customer with no
    // salesman compares equal to "".
    QString BrowseSalesman(qint64 ACari, const char *AColumn) {
        return Open(QStringLiteral("SP_CARI_MAIN_BROWSE;1"), {{QStringLiteral("@ID"), ACari}})
            ->FieldByName(QLatin1String(AColumn))
            .AsString();
    }
};

TEST_P(Plasiyer, ASalesmanIsSavedWithItsAccountAndRefusedWithoutCodeOrName) {
    const qint64 cari = NewCari("C1", "BAYİ");
    // The limit carries six decimals, so reading back 99.123456 shows that the column does not cut
    // it to cents or to four places.
    const qint64 id = AddPlasiyer("P1", "AHMET",
                                  {{"@PRIMYUZDE", QVariant::fromValue(D("2.5"))},
                                   {"@LIMITTUTARI", QVariant::fromValue(D("99.123456"))},
                                   {"@CARIID", cari}});
    auto sp = Open("SP_PLASIYER_MAIN_LIST;1", {{"@ID", id}});
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->FieldByName("PLASIYERADI").AsString(), "AHMET");
    EXPECT_EQ(sp->FieldByName("CARIKODU").AsString(), "C1");
    EXPECT_EQ(sp->FieldByName("CARIADI").AsString(), QString::fromUtf8("BAYİ"));
    EXPECT_EQ(sp->FieldByName("PRIMYUZDE").AsDecimal(), D("2.5"));
    EXPECT_EQ(sp->FieldByName("LIMIT").AsDecimal(), D("99.123456"));
    // An ID of 0 is a filter that matches nothing; it does not mean "list them all".
    EXPECT_EQ(Open("SP_PLASIYER_MAIN_LIST;1", {{"@ID", 0}})->RecordCount(), 0);
    // P2 is saved without @CARIID, and its account must read back as NULL, not as 0. It is also
    // the second of the two rows counted at the end.
    EXPECT_TRUE(Open("SP_PLASIYER_MAIN_LIST;1", {{"@ID", AddPlasiyer("P2", "VELİ")}})
                    ->FieldByName("CARIID")
                    .IsNull());
    // The first code is a single blank, so a code of spaces counts as empty. The second has a good
    // code and an empty name, so it gets past the code check and reaches the one on the name.
    const struct {
        const char *Kodu, *Adi, *Text;
    } refused[] = {{" ", "X", "Plasiyer Kodu Boş Geçilemez.!"},
                   {"P3", "", "Plasiyer Adı Boş Geçilemez.!"}};
    for (const auto &r : refused) {
        try {
            AddPlasiyer(QString::fromUtf8(r.Kodu), QString::fromUtf8(r.Adi));
            ADD_FAILURE() << r.Text;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(r.Text))) << e.Message.toStdString();
        }
    }
    // P1 and P2 remain; neither refused insert may leave a row.
    EXPECT_EQ(CountRows(*conn, "TBL_PLASIYER_MAIN"), 2);
}

TEST_P(Plasiyer, AssignmentsAreListedEitherWayAndGoWithTheirSalesmanStockOrCustomer) {
    const qint64 ahmet = AddPlasiyer("P1", "AHMET"), veli = AddPlasiyer("P2", "VELİ");
    const qint64 cari = NewCari("C1", "BAYİ"), diger = NewCari("C2", "DİĞER");
    const qint64 elma = Stok("ELMA"), armut = Stok("ARMUT");
    // No account has a salesman yet.
    EXPECT_EQ(BrowseSalesman(cari, "PLASIYERID"), "");
    EXPECT_EQ(BrowseSalesman(cari, "PLASIYERADI"), "");
    // The first salesman of a customer is the one documents propose.
    Exec("SP_PLASIYER_CARI_INSERT;1", {{"@PLASIYERID", veli}, {"@CARIID", cari}});
    // VELİ was created second but is assigned first. An order by code or name would put AHMET in
    // front, so the checks below can tell the order of assignment from those.
    Exec("SP_PLASIYER_CARI_INSERT;1", {{"@PLASIYERID", ahmet}, {"@CARIID", cari}});
    const qint64 elmaRow =
        Exec("SP_PLASIYER_STOK_INSERT;1", {{"@PLASIYERID", ahmet}, {"@STOKID", elma}});
    // The same product twice is one assignment.
    EXPECT_EQ(Exec("SP_PLASIYER_STOK_INSERT;1", {{"@PLASIYERID", ahmet}, {"@STOKID", elma}}),
              elmaRow);
    Exec("SP_PLASIYER_STOK_INSERT;1", {{"@PLASIYERID", ahmet}, {"@STOKID", armut}});

    // The fields are read without moving the cursor, so the values checked are those of the first
    // row listed.
    auto byCari = Open("SP_PLASIYER_CARI_LIST;1", {{"@CARIID", cari}});
    ASSERT_EQ(byCari->RecordCount(), 2);
    EXPECT_EQ(byCari->FieldByName("PLASIYERID").AsLargeInt(), veli);
    EXPECT_EQ(byCari->FieldByName("PLASIYERADI").AsString(), QString::fromUtf8("VELİ"));
    EXPECT_EQ(byCari->FieldByName("CARIKODU").AsString(), "C1");
    EXPECT_EQ(Open("SP_PLASIYER_CARI_LIST;1", {{"@CARIID", diger}})->RecordCount(), 0);
    EXPECT_EQ(Open("SP_PLASIYER_STOK_LIST;1", {{"@PLASIYERID", ahmet}})->RecordCount(), 2);
    // Both filters given together narrow the list to the one assignment that fits the two.
    auto pair = Open("SP_PLASIYER_STOK_LIST;1", {{"@PLASIYERID", ahmet}, {"@STOKID", elma}});
    ASSERT_EQ(pair->RecordCount(), 1);
    EXPECT_EQ(pair->FieldByName("STOKKODU").AsString(), "ELMA");
    EXPECT_EQ(pair->FieldByName("PLASIYERKODU").AsString(), "P1");
    EXPECT_EQ(
        Open("SP_PLASIYER_STOK_LIST;1", {{"@PLASIYERID", veli}, {"@STOKID", elma}})->RecordCount(),
        0);

    // The account's browse row names its first salesman.
    EXPECT_EQ(BrowseSalesman(cari, "PLASIYERID"), QString::number(veli));
    EXPECT_EQ(BrowseSalesman(cari, "PLASIYERADI"), QString::fromUtf8("VELİ"));
    EXPECT_EQ(BrowseSalesman(diger, "PLASIYERID"), "");

    // The delete takes the assignment's own ID, not the product's. Only ARMUT is then left with
    // AHMET.
    Exec("SP_PLASIYER_STOK_DELETE;1", {{"@ID", elmaRow}});
    EXPECT_EQ(Open("SP_PLASIYER_STOK_LIST;1", {{"@STOKID", elma}})->RecordCount(), 0);
    // Deleting the product itself must take its assignment along, which empties the table.
    CallProc(*conn, "SP_STOK_MAIN_DELETE;1", {{"@ID", armut}});
    EXPECT_EQ(CountRows(*conn, "TBL_PLASIYER_STOK"), 0);
    // Deleting VELİ removes his assignment too, so AHMET moves up to be the first salesman the
    // browse row names.
    Exec("SP_PLASIYER_MAIN_DELETE;1", {{"@ID", veli}});
    EXPECT_EQ(BrowseSalesman(cari, "PLASIYERADI"), "AHMET");
    EXPECT_EQ(CountRows(*conn, "TBL_PLASIYER_CARI"), 1);
    // Nor once the last assignment has gone.
    Exec("SP_PLASIYER_MAIN_DELETE;1", {{"@ID", ahmet}});
    EXPECT_EQ(CountRows(*conn, "TBL_PLASIYER_CARI"), 0);
    EXPECT_EQ(BrowseSalesman(cari, "PLASIYERADI"), "");
}

// Four connections insert the same salesman and customer together. The procedure must neither fail
// nor add a second row, but give every caller the ID of the one row.
TEST_P(Plasiyer, WorkstationsAssigningOneCustomerAtOnceMakeOneRow) {
    const qint64 ahmet = AddPlasiyer("P1", "AHMET");
    const qint64 cari = NewCari("C1", "BAYİ");
    std::mutex mutex;
    QSet<qint64> ids;
    const QStringList errors = AtOnce(*db, 4, [&](TConnection &AConn, int) {
        const qint64 id = CallProc(AConn, "SP_PLASIYER_CARI_INSERT;1",
                                   {{"@PLASIYERID", ahmet}, {"@CARIID", cari}});
        // The insert runs outside the lock so that the calls can overlap; only the shared set
        // needs guarding.
        const std::lock_guard<std::mutex> lock(mutex);
        ids.insert(id);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_PLASIYER_CARI"), 1);
    // A set drops repeats, so a size of 1 means the callers were given the same ID.
    EXPECT_EQ(ids.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, Plasiyer, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
