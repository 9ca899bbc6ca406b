// What an invoice's save links on both databases: the request it answers,
// the received e-invoice it books, the return request it settles.
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "documents/db/LinkDatabase.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/Workstations.h"

namespace {
class InvoiceLink : public InvoiceDb {
protected:
    qint64 Request(const QString &ATable, const char *AKindColumn) const {
        return TableWriter::Insert(
            *conn, *TSchema::Company().Table(ATable),
            {{QStringLiteral("BELGEKODU"), QStringLiteral("T-1")},
             {QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
             {QStringLiteral("CARIID"), cari},
             {QStringLiteral("DEPOID"), depo},
             {QLatin1String(AKindColumn), QStringLiteral("2")}});
    }
};

// Every save of a loaded invoice sends its request link again: it stays one
// row, also when workstations send it at once, and the request is approved.
TEST_P(InvoiceLink, RequestLinkIsMadeOnce) {
    const qint64 talep = Request(LinkTables::FaturaTalep, "FATTYPE");
    TDocument d = NewInvoice(QStringLiteral("L-1"), HareketTip::SatisFaturasi);
    AddLine(d, parca, "1", "2", "2");
    TDocumentRow &link = d.AddChild(TFaturaKind::hsTalep);
    link.Set(QStringLiteral("TALEPID"), talep);
    link.Set(QStringLiteral("FATTYPE"), qint64(2));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    for (int again = 0; again < 2; ++again) {
        TDocument loaded(FaturaKind(HareketTip::SatisFaturasi));
        ASSERT_TRUE(loaded.Load(*conn, d.ID()));
        ASSERT_EQ(loaded.Children(TFaturaKind::hsTalep).size(), 1u);
        loaded.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("tekrar %1").arg(again));
        ASSERT_TRUE(Save(loaded)) << prompt.Scripted().LastMessage().toStdString();
    }
    const QString links = QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_TALEP_DONUSUM");
    EXPECT_EQ(Count(links), 1);
    EXPECT_EQ(Scalar("SELECT DURUMU FROM TBL_FATURA_TALEP_MAIN WHERE ID = ?", {talep}).AsInteger(),
              1);

    const QStringList errors = AtOnce(*db, 4, [&](TConnection &AConn, int) {
        AConn.Session().UserID = 1;
        CallProc(AConn, "SP_FATURA_TALEP_DONUSUM_INSERT;1",
                 {{"@BELGEID", d.ID()}, {"@TALEPID", talep}, {"@FATTYPE", 2}});
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Count(links), 1);
    // The unique index holds a second row of the same key off.
    EXPECT_THROW(conn->Write(QStringLiteral("INSERT INTO TBL_FATURA_TALEP_DONUSUM (BELGEID, "
                                            "TALEPID, FATTYPE) VALUES (?, ?, ?)"),
                             {d.ID(), talep, 2}),
                 EDatabaseError);
}

// A purchase invoice books the received e-invoice of its code and tax number
// (blanks dropped), a later save with another code or none moves the link,
// and a sales invoice touches none.
TEST_P(InvoiceLink, ReceivedEInvoiceFollowsTheCode) {
    const TTableDef &table = *TSchema::Company().Table(LinkTables::EFaturaReceive);
    auto receive = [&](const QString &AKod) {
        return TableWriter::Insert(*conn, table,
                                   {{QStringLiteral("BELGEKODU"), AKod},
                                    {QStringLiteral("VERGINO"), QStringLiteral("1234567890")}});
    };
    const qint64 first = receive(QStringLiteral("GIB'2026-1"));
    const qint64 second = receive(QStringLiteral("GIB2026-2"));
    auto booked = [&](qint64 AID) {
        const TDataSet r = QueryToDataSet(
            *conn,
            QStringLiteral(
                "SELECT BELGEID, HAREKETTIPID FROM TBL_EFATURA_RECEIVE_MAIN WHERE ID = ?"),
            {AID});
        return std::pair{r.Value(0, QStringLiteral("BELGEID")).AsLargeInt(),
                         r.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger()};
    };

    TDocument d = NewInvoice(QStringLiteral("E-1"));
    AddLine(d, parca, "1", "2", "2");
    d.Set(QStringLiteral("EFATURAKODU"), QStringLiteral("GIB'2026-1"));
    d.Set(QStringLiteral("VERGINO"), QStringLiteral("123 456 7890"));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(booked(first), (std::pair<qint64, int>{d.ID(), HareketTip::AlisFaturasi}));

    d.Set(QStringLiteral("EFATURAKODU"), QStringLiteral("GIB2026-2"));
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(booked(first), (std::pair<qint64, int>{0, 0}));
    EXPECT_EQ(booked(second), (std::pair<qint64, int>{d.ID(), HareketTip::AlisFaturasi}));

    d.Set(QStringLiteral("EFATURAKODU"), QString());
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(booked(second), (std::pair<qint64, int>{0, 0}));

    TDocument sale = NewInvoice(QStringLiteral("E-2"), HareketTip::SatisFaturasi);
    AddLine(sale, parca, "1", "2", "2");
    sale.Set(QStringLiteral("EFATURAKODU"), QStringLiteral("GIB2026-2"));
    sale.Set(QStringLiteral("VERGINO"), QStringLiteral("1234567890"));
    ASSERT_TRUE(Save(sale)) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(booked(second), (std::pair<qint64, int>{0, 0}));
}

// The return request settled by a document: the waybill request for kind
// "I", the invoice request otherwise; a request that is not there is refused.
TEST_P(InvoiceLink, ReturnRequestIsMarked) {
    const qint64 fatura = Request(LinkTables::FaturaTalep, "FATTYPE");
    const qint64 irsaliye = Request(LinkTables::IrsaliyeTalep, "IRSTYPE");
    for (const auto &[belgeTip, talep, table, belge] :
         {std::tuple{"", fatura, LinkTables::FaturaTalep, 77},
          std::tuple{"I", irsaliye, LinkTables::IrsaliyeTalep, 78}}) {
        SCOPED_TRACE(belgeTip);
        CallProc(*conn, "SP_TALEP_IADE_UPDATE;1",
                 {{"@TALEPID", talep},
                  {"@BELGETIP", belgeTip},
                  {"@IADETIP", "F"},
                  {"@IADEBELGEID", belge}});
        const TDataSet r = QueryToDataSet(
            *conn, QStringLiteral("SELECT IADETIP, IADEBELGEID FROM %1 WHERE ID = ?").arg(table),
            {talep});
        EXPECT_EQ(r.Value(0, QStringLiteral("IADETIP")).AsString(), QStringLiteral("F"));
        EXPECT_EQ(r.Value(0, QStringLiteral("IADEBELGEID")).AsLargeInt(), belge);
    }
    // The waybill request's mark did not reach the invoice request.
    EXPECT_EQ(
        Scalar("SELECT IADEBELGEID FROM TBL_FATURA_TALEP_MAIN WHERE ID = ?", {fatura}).AsLargeInt(),
        77);
    EXPECT_THROW(
        CallProc(*conn, "SP_TALEP_IADE_UPDATE;1",
                 {{"@TALEPID", fatura + irsaliye + 100}, {"@IADETIP", "F"}, {"@IADEBELGEID", 77}}),
        EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Backends, InvoiceLink, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
