// The conversions as the database keeps them, on both databases: the
// waybill lines an invoice is filled from, the orders' states that follow
// their links, and two workstations converting one order at once.
#include "documents/common/DonusumFill.h"
#include "documents/common/LineArithmetic.h"
#include "tests/documents/DonusumFixture.h"
#include "tests/support/Workstations.h"

#include <atomic>

namespace {
class DonusumDatabase : public DonusumDb {
protected:
    // An invoice of the account made from the stored source, on AConn: the
    // refusal, empty when it was saved.
    QString SaveConverted(TConnection &AConn, const QString &AKind, qint64 ASource,
                          const QString &AKod) const {
        const bool fatura = AKind == DonusumTip::SiparisFatura;
        TDocument d = fatura ? NewInvoice(AKod) : NewWaybill(AKod);
        if (fatura)
            AddLine(d, parca, "1", "10", "10");
        else
            AddWaybillLine(d, parca, "1", "10");
        TDonusumRec rec;
        FillDonusumRec(rec, AKind, QString::number(ASource));
        d.SetConversion(rec);
        TScriptedPrompt quiet;
        const bool saved = fatura ? d.Save(AConn, TDocumentAccess(), quiet).Saved
                                  : SaveIrsaliye(d, AConn, TDocumentAccess(), quiet).Saved;
        return saved ? QString() : quiet.LastMessage();
    }
};

// The lines of the waybills of the list, waybill by waybill in the list's
// order, each with its waybill's warehouse and its cost price; a part of
// the list that is no number is refused naming the parameter.
TEST_P(DonusumDatabase, TheWaybillLinesComeInTheListsOrderWithTheirWarehouses) {
    const qint64 w1 = SavedWaybill(QStringLiteral("I-1"), {{parca, "4", "10"}});
    const qint64 w2 =
        SavedWaybill(QStringLiteral("I-2"), {{tartili, "2", "5"}, {parca, "1", "3"}}, depo2);
    conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_DETAY SET MALFAZISK = ?, "
                               "HARICIINDIRIMTUTARI = ? WHERE BELGEID = ?"),
                {Dec("1"), Dec("2"), w1});
    const TDataSet lines = Rows("SP_DONUSUM_IRSALIYE_LIST;1",
                                {{"@IRSALIYEIDS", QStringLiteral("%1, %2").arg(w2).arg(w1)}});
    ASSERT_EQ(lines.RecordCount(), 3);
    const auto at = [&](int ARow, const char *AColumn) {
        return lines.Value(ARow, QLatin1String(AColumn));
    };
    EXPECT_EQ(at(0, "STOKID").AsLargeInt(), tartili);
    EXPECT_EQ(at(0, "DEPOID").AsLargeInt(), depo2);
    EXPECT_EQ(at(0, "DEPOADI").AsString(), QStringLiteral("ŞUBE DEPO"));
    EXPECT_EQ(at(1, "STOKKODU").AsString(), QStringLiteral("S001"));
    EXPECT_EQ(at(1, "BELGEID").AsLargeInt(), w2);
    EXPECT_EQ(at(2, "BELGEID").AsLargeInt(), w1);
    EXPECT_EQ(at(2, "DEPOID").AsLargeInt(), depo);
    // (4 x 10 - 2 - 10 x 1) / 4: the amount less the external discount and
    // the free goods, a unit.
    EXPECT_EQ(at(2, "MALIYETFIYATI").AsDecimal(), DecimalOf("7"));
    EXPECT_EQ(at(0, "MALIYETFIYATI").AsDecimal(), DecimalOf("5"));
    // A waybill named twice gives its lines each time it is named.
    const TDataSet twice = Rows("SP_DONUSUM_IRSALIYE_LIST;1",
                                {{"@IRSALIYEIDS", QStringLiteral("%1,%2,%1").arg(w1).arg(w2)}});
    ASSERT_EQ(twice.RecordCount(), 4);
    EXPECT_EQ(twice.Value(0, QLatin1String("STOKID")).AsLargeInt(), parca);
    EXPECT_EQ(twice.Value(3, QLatin1String("STOKID")).AsLargeInt(), parca);
    EXPECT_EQ(twice.Value(3, QLatin1String("MALIYETFIYATI")).AsDecimal(), DecimalOf("7"));
    EXPECT_EQ(Refusal(QStringLiteral("SP_DONUSUM_IRSALIYE_LIST;1"), {{"@IRSALIYEIDS", "1,x"}})
                  .contains(QStringLiteral("@IRSALIYEIDS")),
              true);
}

// Without a window: the lines of two waybills filled into an invoice of the
// document model and worked out over it; its save links both waybills and
// each line to its source line, takes the serial numbers along and closes
// the waybills.
TEST_P(DonusumDatabase, AnInvoiceIsFilledFromWaybillsWithoutAWindow) {
    const qint64 w1 = SavedWaybill(QStringLiteral("I-1"), {{parca, "2", "10", {"A-1", "A-2"}}});
    const qint64 w2 = SavedWaybill(QStringLiteral("I-2"), {{tartili, "3", "5"}}, depo2);
    TDonusumRec rec;
    FillDonusumRec(rec, DonusumTip::IrsaliyeFatura, QStringLiteral("%1,%2").arg(w1).arg(w2));
    TDocument f = NewInvoice(QStringLiteral("F-1"));
    const QHash<int, QString> fields =
        TradeLineFields(TDonusumColumns::Invoice(), TLineColumns::Invoice());
    TDocumentFillRows rows(f, fields, TFaturaKind::lsSeri);
    TStoredProc seri(conn.get());
    seri.SetProcedureName(QStringLiteral("SP_IRSALIYE_DETAY_SERINO_LIST;1"));
    seri.Parameters.Refresh();
    const std::vector<TDonusumRow> written = FillDonusumLines(
        Rows("SP_DONUSUM_IRSALIYE_LIST;1", {{"@IRSALIYEIDS", rec.fDonusumIDs}}),
        DonusumTip::IrsaliyeFatura, TDonusumColumns::Invoice(), QString(), rows, [&](qint64 AID) {
            seri.Close();
            seri.ParamByName(QStringLiteral("@DETAYID")) = AID;
            seri.Open();
            auto list = std::make_shared<TSeriList>();
            for (; !seri.Eof(); seri.Next())
                list->AddSeri(seri.FieldByName(QStringLiteral("SERINO")).AsString(), QString());
            return list;
        });
    ASSERT_EQ(f.Lines().size(), 2u);
    TDocumentLineRows lines(f, fields);
    TLineArithmetic(lines, TLineColumns::Invoice()).ReCalculateAllRow(TDocumentValues());
    // 3 x 5 with its 18 % VAT.
    EXPECT_EQ(f.Lines()[1].Decimal(QStringLiteral("TOPLAMTUTAR")), DecimalOf("17.7"));
    EXPECT_EQ(f.Lines()[1].Id(QStringLiteral("DEPOID")), depo2);
    LinkDonusumRows(f, rec, written, [&](int ARow) { return rows.Line(ARow); });
    ASSERT_TRUE(Save(f)) << LastMessage().toStdString();
    EXPECT_EQ(Durumu(w1), IrsaliyeDurumu::Kapali);
    EXPECT_EQ(Durumu(w2), IrsaliyeDurumu::Kapali);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_DETAY D JOIN "
                                   "TBL_IRSALIYE_DETAY L ON L.ID = D.KAYNAKDETAYID WHERE "
                                   "D.HEDEFID = ? AND D.TIP = 'IF'"),
                    {f.ID()}),
              2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY_SERINO S JOIN "
                                   "TBL_FATURA_DETAY D ON D.ID = S.DETAYID WHERE D.BELGEID = ?"),
                    {f.ID()}),
              2);
}

// An order is converted only while approved: the link closes it, and once
// no link names it (the link deleted, the target deleted by its procedure)
// it is approved again.
TEST_P(DonusumDatabase, AnOrdersStateFollowsItsLinks) {
    struct TCase {
        const char *Durumu;
        bool Taken;
    };
    for (const TCase &c :
         {TCase{"O", true}, TCase{"A", false}, TCase{"K", false}, TCase{"I", false}}) {
        SCOPED_TRACE(c.Durumu);
        const qint64 o =
            SavedOrder(QStringLiteral("S-%1").arg(QLatin1String(c.Durumu)), {{parca, "1", "10"}});
        conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_MAIN SET DURUMU = ? WHERE ID = ?"),
                    {QLatin1String(c.Durumu), o});
        const QString refusal = SaveConverted(*conn, DonusumTip::SiparisFatura, o,
                                              QStringLiteral("F-%1").arg(QLatin1String(c.Durumu)));
        EXPECT_EQ(refusal.isEmpty(), c.Taken) << refusal.toStdString();
        if (!c.Taken) {
            EXPECT_TRUE(refusal.contains(kSiparisOnayliDegil)) << refusal.toStdString();
            EXPECT_EQ(OrderState(o), QLatin1String(c.Durumu));
        }
    }
    const qint64 o = SavedOrder(QStringLiteral("S-1"), {{parca, "1", "10"}});
    const qint64 fatura =
        InsertHeader(*conn, QStringLiteral("F-1"), HareketTip::AlisFaturasi, cari);
    const TValues link{{"@KAYNAKID", o}, {"@HEDEFID", fatura}, {"@TIP", "SF"}};
    Call(QStringLiteral("SP_DONUSUM_MAIN_INSERT;1"), link);
    EXPECT_EQ(OrderState(o), SiparisDurumu::Kapali);
    Call(QStringLiteral("SP_DONUSUM_MAIN_DELETE;1"), link);
    EXPECT_EQ(OrderState(o), SiparisDurumu::Onay);
    Call(QStringLiteral("SP_DONUSUM_MAIN_INSERT;1"), link);
    Call(QStringLiteral("SP_FATURA_MAIN_DELETE;1"), {{"@ID", fatura}});
    EXPECT_EQ(OrderState(o), SiparisDurumu::Onay);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE KAYNAKID = ?"), {o}),
        0);
    // The waybill made from it, the same.
    EXPECT_EQ(SaveConverted(*conn, DonusumTip::SiparisIrsaliye, o, QStringLiteral("I-1")),
              QString());
    EXPECT_EQ(OrderState(o), SiparisDurumu::Kapali);
    const qint64 irsaliye =
        Scalar(QStringLiteral("SELECT ID FROM TBL_IRSALIYE_MAIN WHERE BELGEKODU = 'I-1'"))
            .AsLargeInt();
    Call(QStringLiteral("SP_IRSALIYE_MAIN_DELETE;1"), {{"@ID", irsaliye}});
    EXPECT_EQ(OrderState(o), SiparisDurumu::Onay);
}

// Two workstations turning one approved order into documents at once (an
// invoice on one, a waybill on the other): one conversion, one refusal in
// the program's words, and the stock's balance the sum of its movements.
TEST_P(DonusumDatabase, TwoWorkstationsConvertOneOrder) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 o = SavedOrder(QStringLiteral("S-%1").arg(round), {{parca, "1", "10"}});
        std::atomic<int> saved{0};
        QStringList refusals;
        std::mutex mutex;
        const QStringList errors = AtOnce(*db, 2, [&](TConnection &AConn, int AStation) {
            AConn.Session().UserID = 1;
            const QString refusal = SaveConverted(
                AConn, AStation == 0 ? DonusumTip::SiparisFatura : DonusumTip::SiparisIrsaliye, o,
                QStringLiteral("D-%1-%2").arg(round).arg(AStation));
            if (refusal.isEmpty()) {
                ++saved;
                return;
            }
            const std::lock_guard<std::mutex> lock(mutex);
            refusals << refusal;
        });
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(saved.load(), 1);
        ASSERT_EQ(refusals.size(), 1);
        EXPECT_TRUE(refusals[0].contains(kSiparisOnayliDegil)) << refusals[0].toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE "
                                       "KAYNAKID = ? AND TIP IN ('SF', 'SI')"),
                        {o}),
                  1);
        EXPECT_EQ(OrderState(o), SiparisDurumu::Kapali);
    }
    const TDecimal moved =
        Scalar(QStringLiteral("SELECT SUM(GIRENMIKTAR) - SUM(CIKANMIKTAR) FROM TBL_STOK_HAREKET "
                              "WHERE STOKID = ? AND DEPOID = ?"),
               {parca, depo})
            .AsDecimal();
    const TDataSet depots =
        Rows("SP_STOK_HAREKET_DEPO_REPORT;1", {{"@STOKID", parca}, {"@DEPOID", depo}});
    ASSERT_EQ(depots.RecordCount(), 1);
    EXPECT_EQ(depots.Value(0, QStringLiteral("BAKIYE")).AsDecimal(), moved);
    // Each invoice that was saved received one piece.
    EXPECT_EQ(moved, DecimalOf(QString::number(Count(QStringLiteral(
                                                   "SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")))
                                   .toLatin1()
                                   .constData()));
}

INSTANTIATE_TEST_SUITE_P(Backends, DonusumDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
