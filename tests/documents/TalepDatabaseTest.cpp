// The request procedures of the three families on both databases: the
// header's state rules, the lookup list's filters, the order terms a
// request line answers, and the states that follow the documents' links.
#include "tests/documents/DonusumFixture.h"
#include "tests/support/Workstations.h"

#include <atomic>

namespace {
class TalepDatabase : public DonusumDb {
protected:
    QStringList Browse(const char *AStem, TValues AValues) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_%1_MAIN_BROWSE;1").arg(QLatin1String(AStem)));
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        QStringList codes;
        for (; !sp.Eof(); sp.Next())
            codes << sp.FieldByName(QStringLiteral("BELGEKODU")).AsString();
        codes.sort();
        return codes;
    }
};

// A new request waits whatever the caller says; nobody approves one by
// hand; an approved request is neither changed nor deleted; an order
// request is closed only by the warehouse collection.
TEST_P(TalepDatabase, TheStatesOfTheHeaderKeepTheirRules) {
    const qint64 talep = Request("IRSALIYE_TALEP", {{"@IRSTYPE", "0"}, {"@DURUMU", 1}}, {});
    EXPECT_EQ(TalepState(TalepTables::IrsaliyeMain, talep), TalepDurumu::Beklemede);
    const QDateTime tarih(QDate(2026, 3, 9), QTime(0, 0));
    const QString update = QStringLiteral("SP_IRSALIYE_TALEP_MAIN_UPDATE;1");
    EXPECT_TRUE(Refusal(update, {{"@ID", talep}, {"@BELGETARIHI", tarih}, {"@DURUMU", 1}})
                    .startsWith(QStringLiteral("Onaylama İşlemi Aktarım Sonrası")));
    EXPECT_EQ(Refusal(update, {{"@ID", talep}, {"@BELGETARIHI", tarih}, {"@DURUMU", 2}}),
              QString());
    EXPECT_EQ(TalepState(TalepTables::IrsaliyeMain, talep), TalepDurumu::Reddedildi);
    conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_TALEP_MAIN SET DURUMU = 1 WHERE ID = ?"),
                {talep});
    const QString onaylanan = QStringLiteral("Onaylanan Belgeler Üzerinde İşlem Yapılamaz.!");
    EXPECT_EQ(Refusal(update, {{"@ID", talep}, {"@BELGETARIHI", tarih}, {"@DURUMU", 0}}),
              onaylanan);
    EXPECT_EQ(Refusal(QStringLiteral("SP_IRSALIYE_TALEP_MAIN_DELETE;1"), {{"@ID", talep}}),
              onaylanan);

    const qint64 depoTalep = Request("SIPARIS_TALEP", {{"@SIPTYPE", "1"}},
                                     {{{"@STOKID", parca}, {"@SIPARISMIKTARI", Dec("2")}}});
    EXPECT_TRUE(Refusal(QStringLiteral("SP_SIPARIS_TALEP_MAIN_UPDATE;1"),
                        {{"@ID", depoTalep}, {"@BELGETARIHI", tarih}, {"@DURUMU", 4}})
                    .startsWith(QStringLiteral("Kapatma İşlemi")));
    conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_TALEP_MAIN SET DURUMU = 4 WHERE ID = ?"),
                {depoTalep});
    EXPECT_EQ(Refusal(QStringLiteral("SP_SIPARIS_TALEP_MAIN_DELETE;1"), {{"@ID", depoTalep}}),
              QStringLiteral("Onaylanan yada Kapatılan Belgeler Üzerinde İşlem Yapılamaz.!"));
    // A waiting request goes with its lines.
    const qint64 bos = Request("SIPARIS_TALEP", {{"@SIPTYPE", "0"}},
                               {{{"@STOKID", parca}, {"@SIPARISMIKTARI", Dec("1")}}});
    EXPECT_EQ(Refusal(QStringLiteral("SP_SIPARIS_TALEP_MAIN_DELETE;1"), {{"@ID", bos}}), QString());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_TALEP_DETAY WHERE "
                                   "BELGEID = ?"),
                    {bos}),
              0);
}

// The lookup list's filters, each alone and the state's text as the list
// is opened with it.
TEST_P(TalepDatabase, TheBrowseFiltersTheRequests) {
    Request("FATURA_TALEP", {{"@FATTYPE", "0"}, {"@BELGEKODU", "A"}, {"@DEPOID", depo}},
            {{{"@STOKID", parca}, {"@FATURAMIKTARI", Dec("1")}}});
    const qint64 b =
        Request("FATURA_TALEP",
                {{"@FATTYPE", "2"}, {"@BELGEKODU", "B"}, {"@CARIID", cari}, {"@DEPOID", depo2}},
                {{{"@STOKID", tartili}, {"@FATURAMIKTARI", Dec("1")}}});
    Request("FATURA_TALEP", {{"@FATTYPE", "1"}, {"@BELGEKODU", "C"}}, {});
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_TALEP_MAIN SET DURUMU = 2, BELGETARIHI = ? "
                               "WHERE ID = ?"),
                {QDateTime(QDate(2026, 3, 20), QTime(0, 0)), b});
    struct TCase {
        const char *Name;
        TValues Values;
        QStringList Codes;
    };
    const std::vector<TCase> cases{
        {"all", {}, {"A", "B", "C"}},
        {"a kind", {{"@FATTYPE", "2"}}, {"B"}},
        {"kinds", {{"@FATTYPES", "0,2"}}, {"A", "B"}},
        {"a warehouse", {{"@DEPOID", depo2}}, {"B"}},
        {"an account", {{"@CARIID", cari}}, {"B"}},
        {"a state", {{"@DURUMU", "0"}}, {"A", "C"}},
        {"a stock", {{"@STOKIDS", QString::number(parca)}}, {"A"}},
        {"from a date", {{"@ILKTARIH", "15.03.2026"}}, {"B"}},
        {"to a date", {{"@SONTARIH", "09.03.2026"}}, {"A", "C"}},
        {"the waiting ones", {{"@DURUMACIKLAMA", "BEKLEMEDE"}}, {"A", "C"}},
        {"the state's text begun", {{"@DURUMACIKLAMA", "red"}}, {"B"}},
        {"a code", {{"@BELGEKODU", "b"}}, {"B"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Browse("FATURA_TALEP", c.Values), c.Codes);
    }
    const TDataSet row = Rows("SP_FATURA_TALEP_MAIN_BROWSE;1", {{"@BELGEKODU", "A"}});
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_EQ(row.Value(0, QStringLiteral("DURUMACIKLAMA")).AsString(),
              QStringLiteral("BEKLEMEDE"));
    EXPECT_EQ(row.Value(0, QStringLiteral("DEPOADI")).AsString(), QStringLiteral("MERKEZ DEPO"));
}

// With "@ISOKUTMANO" a request line carries the terms of the first line of
// its stock among the request's orders, in the orders' order; a stock no
// order has, none; the free goods stay the line's own.
TEST_P(TalepDatabase, ARequestLineCarriesTheTermsOfTheOrderLineItAnswers) {
    const qint64 o1 = SavedOrder(QStringLiteral("S-1"), {{tartili, "1", "3"}});
    const qint64 o2 = SavedOrder(QStringLiteral("S-2"), {{parca, "5", "11"}, {parca, "5", "12"}});
    const qint64 o3 = SavedOrder(QStringLiteral("S-3"), {{parca, "5", "13"}});
    conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_DETAY SET ISKONTO2 = ? WHERE BELGEID = ?"),
                {Dec("6"), o2});
    const QString ids = QStringLiteral("%1,%2,%3").arg(o1).arg(o2).arg(o3);
    const qint64 talep =
        Request("IRSALIYE_TALEP", {{"@IRSTYPE", "2"}, {"@SIPARISIDS", ids}},
                {{{"@STOKID", parca}, {"@IRSALIYEMIKTARI", Dec("4")}, {"@MALFAZISK", Dec("1")}},
                 {{"@STOKID", tartili}, {"@IRSALIYEMIKTARI", Dec("1")}}});
    const qint64 serbest = Request("IRSALIYE_TALEP", {{"@IRSTYPE", "0"}},
                                   {{{"@STOKID", parca}, {"@IRSALIYEMIKTARI", Dec("4")}}});
    const TDataSet lines =
        Rows("SP_IRSALIYE_TALEP_DETAY_LIST;1", {{"@BELGEID", talep}, {"@ISOKUTMANO", true}});
    ASSERT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(lines.Value(0, QStringLiteral("SIPARISID")).AsLargeInt(), o2);
    EXPECT_EQ(lines.Value(0, QStringLiteral("SIPARISFIYATI")).AsDecimal(), DecimalOf("11"));
    EXPECT_EQ(lines.Value(0, QStringLiteral("ISKONTO2")).AsDecimal(), DecimalOf("6"));
    EXPECT_EQ(lines.Value(0, QStringLiteral("MALFAZISK")).AsDecimal(), DecimalOf("1"));
    EXPECT_EQ(lines.Value(0, QStringLiteral("STOKKODU")).AsString(), QStringLiteral("S001"));
    EXPECT_EQ(lines.Value(1, QStringLiteral("SIPARISID")).AsLargeInt(), o1);
    const TDataSet own =
        Rows("SP_IRSALIYE_TALEP_DETAY_LIST;1", {{"@BELGEID", serbest}, {"@ISOKUTMANO", true}});
    ASSERT_EQ(own.RecordCount(), 1);
    EXPECT_EQ(own.Value(0, QStringLiteral("SIPARISID")).AsLargeInt(), 0);
    // Without the flag, the request's own columns only.
    EXPECT_FALSE(Rows("SP_IRSALIYE_TALEP_DETAY_LIST;1", {{"@BELGEID", talep}})
                     .HasField(QStringLiteral("SIPARISFIYATI")));
    const TDataSet header = Rows("SP_IRSALIYE_TALEP_MAIN_LIST;1", {{"@ID", talep}});
    EXPECT_EQ(header.Value(0, QStringLiteral("SIPARISBELGEKODLARI")).AsString(),
              QStringLiteral("S-1,S-2,S-3"));
}

// A document made from a request approves it; another document from the
// approved request is refused; the document linked to another request
// instead, or deleted, leaves its earlier request waiting again.
TEST_P(TalepDatabase, TheRequestsStateFollowsTheDocumentsLinks) {
    const qint64 t1 = Request("FATURA_TALEP", {{"@FATTYPE", "0"}}, {});
    const qint64 t2 = Request("FATURA_TALEP", {{"@FATTYPE", "0"}}, {});
    const qint64 f1 = InsertHeader(*conn, QStringLiteral("F-1"), HareketTip::AlisFaturasi, cari);
    const qint64 f2 = InsertHeader(*conn, QStringLiteral("F-2"), HareketTip::AlisFaturasi, cari);
    const QString link = QStringLiteral("SP_FATURA_TALEP_DONUSUM_INSERT;1");
    EXPECT_EQ(Refusal(link, {{"@BELGEID", f1}, {"@TALEPID", t1}, {"@FATTYPE", 0}}), QString());
    EXPECT_EQ(TalepState(TalepTables::FaturaMain, t1), TalepDurumu::Onaylandi);
    // Saved again, the same link stays.
    EXPECT_EQ(Refusal(link, {{"@BELGEID", f1}, {"@TALEPID", t1}, {"@FATTYPE", 0}}), QString());
    EXPECT_EQ(Refusal(link, {{"@BELGEID", f2}, {"@TALEPID", t1}, {"@FATTYPE", 0}}),
              kTalepBeklemedeDegil);
    // The invoice made from the other request instead.
    EXPECT_EQ(Refusal(link, {{"@BELGEID", f1}, {"@TALEPID", t2}, {"@FATTYPE", 0}}), QString());
    EXPECT_EQ(TalepState(TalepTables::FaturaMain, t1), TalepDurumu::Beklemede);
    EXPECT_EQ(TalepState(TalepTables::FaturaMain, t2), TalepDurumu::Onaylandi);
    Call(QStringLiteral("SP_FATURA_MAIN_DELETE;1"), {{"@ID", f1}});
    EXPECT_EQ(TalepState(TalepTables::FaturaMain, t2), TalepDurumu::Beklemede);

    // The waybill and the order requests alike.
    const qint64 it = Request("IRSALIYE_TALEP", {{"@IRSTYPE", "0"}}, {});
    const qint64 w = SavedWaybill(QStringLiteral("I-1"), {{parca, "1", "1"}});
    Call(QStringLiteral("SP_IRSALIYE_TALEP_DONUSUM_INSERT;1"),
         {{"@BELGEID", w}, {"@TALEPID", it}, {"@IRSTYPE", 0}});
    EXPECT_EQ(TalepState(TalepTables::IrsaliyeMain, it), TalepDurumu::Onaylandi);
    Call(QStringLiteral("SP_IRSALIYE_MAIN_DELETE;1"), {{"@ID", w}});
    EXPECT_EQ(TalepState(TalepTables::IrsaliyeMain, it), TalepDurumu::Beklemede);
    // A warehouse order request approved by its branch is still transferred.
    const qint64 st = Request("SIPARIS_TALEP", {{"@SIPTYPE", "1"}}, {});
    conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_TALEP_MAIN SET DURUMU = 3 WHERE ID = ?"), {st});
    const qint64 o = SavedOrder(QStringLiteral("S-1"), {{parca, "1", "1"}});
    EXPECT_EQ(Refusal(QStringLiteral("SP_SIPARIS_TALEP_DONUSUM_INSERT;1"),
                      {{"@BELGEID", o}, {"@TALEPID", st}, {"@SIPTYPE", 1}}),
              QString());
    EXPECT_EQ(TalepState(TalepTables::SiparisMain, st), TalepDurumu::Onaylandi);
}

// Two workstations saving a document from one waiting request at once: one
// links and approves it, the other is refused in the program's words.
TEST_P(TalepDatabase, TwoWorkstationsTransferOneRequest) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 talep = Request("FATURA_TALEP", {{"@FATTYPE", "0"}}, {});
        std::vector<qint64> invoices;
        for (int s = 0; s < 2; ++s)
            invoices.push_back(InsertHeader(*conn, QStringLiteral("F-%1-%2").arg(round).arg(s),
                                            HareketTip::AlisFaturasi, cari));
        std::atomic<int> linked{0};
        const QStringList errors = AtOnce(*db, 2, [&](TConnection &AConn, int AStation) {
            AConn.Session().UserID = 1;
            Call(QStringLiteral("SP_FATURA_TALEP_DONUSUM_INSERT;1"),
                 {{"@BELGEID", invoices[size_t(AStation)]}, {"@TALEPID", talep}, {"@FATTYPE", 0}},
                 &AConn);
            ++linked;
        });
        EXPECT_EQ(linked.load(), 1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(kTalepBeklemedeDegil)) << errors[0].toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_TALEP_DONUSUM WHERE "
                                       "TALEPID = ?"),
                        {talep}),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TalepDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
