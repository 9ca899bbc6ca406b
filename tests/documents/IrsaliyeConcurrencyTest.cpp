// Workstations converting and saving waybills at once on the server: a
// waybill is invoiced once, and the balances stay the sums of their
// movements with every delivery counted once.
#include "tests/documents/IrsaliyeFixture.h"
#include "tests/support/Workstations.h"

#include <atomic>

namespace {
class IrsaliyeConcurrency : public IrsaliyeDb {
protected:
    TDocument StoredWaybill(const QString &AKod, const char *AMiktar) {
        TDocument w = NewWaybill(AKod);
        AddWaybillLine(w, parca, AMiktar, "2");
        AddWaybillLine(w, tartili, "1.5", "10");
        EXPECT_TRUE(SaveWaybill(w)) << LastMessage().toStdString();
        return w;
    }
    // An invoice made from the waybill on the workstation's connection:
    // true when it was saved, false with the refusal in ARefusal.
    bool Convert(TConnection &AConn, const TDocument &AWaybill, const QString &AKod,
                 QString &ARefusal) const {
        TDocument f = InvoiceOf(AWaybill, AKod);
        TScriptedPrompt quiet;
        const bool saved = f.Save(AConn, TDocumentAccess(), quiet).Saved;
        if (!saved)
            ARefusal = quiet.LastMessage();
        return saved;
    }
    int Links(qint64 AWaybill) const {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE KAYNAKID = ? "
                                    "AND TIP = 'IF'"),
                     {AWaybill});
    }
    TDecimal Sum(const QString &ASql, const std::vector<QVariant> &ABinds = {}) const {
        return Scalar(ASql, ABinds).AsDecimal();
    }
};

// Two workstations turning one waybill into two invoices at once: one
// closes it, the other is refused with the text for a waybill that is no
// longer open and stores nothing.
TEST_P(IrsaliyeConcurrency, TwoConvertOneWaybill) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const TDocument w = StoredWaybill(QStringLiteral("I-%1").arg(round), "4");
        std::atomic<int> saved{0};
        QStringList refusals;
        std::mutex mutex;
        const QStringList errors = AtOnce(*db, 2, [&](TConnection &AConn, int AStation) {
            AConn.Session().UserID = 1;
            QString refusal;
            if (Convert(AConn, w, QStringLiteral("F-%1-%2").arg(round).arg(AStation), refusal)) {
                ++saved;
                return;
            }
            const std::lock_guard<std::mutex> lock(mutex);
            refusals << refusal;
        });
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(saved.load(), 1);
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_TRUE(refusals[0].contains(kIrsaliyeAcikDegil)) << refusals[0].toStdString();
        EXPECT_EQ(Links(w.ID()), 1);
        EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Kapali);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")), 3);
}

// Eight workstations at once: each saves a waybill of its own and turns it
// into an invoice, and each tries to invoice one of four waybills two of
// them share. Every waybill is invoiced once; the balance is the sum of the
// movements and of the invoiced waybills, the waybill page the sum of all
// waybills.
TEST_P(IrsaliyeConcurrency, EightSaveAndConvertAtOnce) {
    constexpr int kStations = 8;
    std::vector<TDocument> shared;
    for (int n = 0; n < kStations / 2; ++n)
        shared.push_back(StoredWaybill(QStringLiteral("P-%1").arg(n), "5"));
    std::atomic<int> sharedSaved{0};
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &AConn, int AStation) {
        AConn.Session().UserID = 1;
        TDocument own = NewWaybill(QStringLiteral("O-%1").arg(AStation));
        AddWaybillLine(own, parca, QByteArray::number(AStation + 1).constData(), "1");
        TScriptedPrompt quiet;
        if (!SaveIrsaliye(own, AConn, TDocumentAccess(), quiet).Saved)
            throw EDatabaseError(quiet.LastMessage());
        QString refusal;
        if (!Convert(AConn, own, QStringLiteral("FO-%1").arg(AStation), refusal))
            throw EDatabaseError(refusal);
        if (Convert(AConn, shared[size_t(AStation % (kStations / 2))],
                    QStringLiteral("FP-%1").arg(AStation), refusal))
            ++sharedSaved;
        else if (!refusal.contains(kIrsaliyeAcikDegil))
            throw EDatabaseError(refusal);
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sharedSaved.load(), kStations / 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")),
              kStations + kStations / 2);
    const TDataSet waybills =
        QueryToDataSet(*conn, QStringLiteral("SELECT ID, DURUMU FROM TBL_IRSALIYE_MAIN"), {});
    ASSERT_EQ(waybills.RecordCount(), kStations + kStations / 2);
    for (int r = 0; r < waybills.RecordCount(); ++r) {
        const qint64 id = waybills.Value(r, QStringLiteral("ID")).AsLargeInt();
        EXPECT_EQ(Links(id), 1) << id;
        EXPECT_EQ(waybills.Value(r, QStringLiteral("DURUMU")).AsString(), IrsaliyeDurumu::Kapali);
    }

    // Every waybill invoiced once: the balance of each stock is the sum of
    // its movements and of the waybills' quantities, the waybill page too.
    for (const qint64 stok : {parca, tartili}) {
        SCOPED_TRACE(stok);
        const TDecimal moved =
            Sum(QStringLiteral("SELECT SUM(GIRENMIKTAR) - SUM(CIKANMIKTAR) FROM "
                               "TBL_STOK_HAREKET WHERE STOKID = ? AND DEPOID = ?"),
                {stok, depo});
        const TDecimal waybilled =
            Sum(QStringLiteral(
                    "SELECT SUM(MIKTAR * BIRIMCARPAN) FROM TBL_IRSALIYE_DETAY WHERE STOKID = ?"),
                {stok});
        const TDataSet depots =
            Rows("SP_STOK_HAREKET_DEPO_REPORT;1", {{"@STOKID", stok}, {"@DEPOID", depo}});
        ASSERT_EQ(depots.RecordCount(), 1);
        EXPECT_EQ(depots.Value(0, QStringLiteral("BAKIYE")).AsDecimal(), moved);
        EXPECT_EQ(moved, waybilled);
        const TDataSet page = Rows("SP_STOK_HAREKET_IRSALIYE_REPORT;1",
                                   {{"@STOKID", stok},
                                    {"@ILKTARIH", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
                                    {"@SONTARIH", QDateTime(QDate(2026, 12, 31), QTime(0, 0))}});
        ASSERT_FALSE(page.IsEmpty());
        EXPECT_EQ(page.Value(page.RecordCount() - 1, QStringLiteral("BAKIYE")).AsDecimal(),
                  waybilled);
    }
    // 1 + 2 + ... + 8 of the workstations' own and 4 x 5 of the shared.
    EXPECT_EQ(
        Sum(QStringLiteral("SELECT SUM(MIKTAR) FROM TBL_IRSALIYE_DETAY WHERE STOKID = ?"), {parca}),
        DecimalOf("56"));
}

INSTANTIATE_TEST_SUITE_P(Server, IrsaliyeConcurrency, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return BackendName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(IrsaliyeConcurrency);
} // namespace
