// The waybill tables, procedures, status and save on both databases.
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/documents/IrsaliyeFixture.h"

namespace {
class IrsaliyeDatabase : public IrsaliyeDb {
protected:
    // A waybill header straight through the insert procedure, as the form
    // sends a new one: without "@ID" and "@DURUMU".
    qint64 InsertHeader(const QString &AKod, TProcValues AMore = {}) const {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_IRSALIYE_MAIN_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEKODU")) = AKod;
        sp.ParamByName(QStringLiteral("@CARIID")) = cari;
        sp.ParamByName(QStringLiteral("@BELGETARIHI")) = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = HareketTip::AlisIrsaliyesi;
        sp.ParamByName(QStringLiteral("@DEPOID")) = depo;
        sp.ParamByName(QStringLiteral("@DOVIZID")) = tl;
        for (const auto &[name, value] : AMore)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    qint64 Version(qint64 AID) const {
        return Scalar("SELECT ROWVERSION FROM TBL_IRSALIYE_MAIN WHERE ID = ?", {AID}).AsLargeInt();
    }
    int Rows(const QString &ATable, const QString &AWhere, const std::vector<QVariant> &ABinds) {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(ATable, AWhere),
                     ABinds);
    }
    using IrsaliyeDb::Rows;

    // A stored waybill of two lines, the first with two serial numbers, a
    // model line of three variant rows and the request it was made from.
    TDocument FullWaybill(const QString &AKod) {
        TDocument d = NewWaybill(AKod);
        TDocumentRow &first = AddWaybillLine(d, parca, "10", "2.5");
        for (const char *seri : {"SN-1", "SN-2"}) {
            TDocumentRow &s = first.AddChild(TIrsaliyeKind::lsSeri);
            s.Set(QStringLiteral("STOKID"), parca);
            s.Set(QStringLiteral("SERINO"), QLatin1String(seri));
        }
        AddWaybillLine(d, tartili, "1.250", "80");
        AddModelLine(d, "6", {{parca, "2"}, {tartili, "1"}, {parca, "3"}});
        TDocumentRow &talep = d.AddChild(TIrsaliyeKind::hsTalep);
        talep.Set(QStringLiteral("TALEPID"), qint64(77));
        talep.Set(QStringLiteral("IRSTYPE"), qint64(2));
        return d;
    }
};

// The header's procedures: a new waybill sent without a status is open, one
// cannot be stored closed; the update answers the same ID, refuses a version
// saved over since and a hand-made closing, writing nothing.
TEST_P(IrsaliyeDatabase, HeaderProceduresKeepTheirRules) {
    const qint64 id = InsertHeader(QStringLiteral("I-1"), {{"@AKARYAKITFISNO", "F-9"}});
    ASSERT_GT(id, 0);
    EXPECT_EQ(Durumu(id), IrsaliyeDurumu::Acik);
    EXPECT_THROW(InsertHeader(QStringLiteral("I-2"), {{"@DURUMU", "K"}}), EDatabaseError);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MAIN")), 1);

    const qint64 version = Version(id);
    EXPECT_EQ(CallProc(*conn, "SP_IRSALIYE_MAIN_UPDATE;1",
                       {{"@ID", id},
                        {"@ROWVERSION", version},
                        {"@DURUMU", "A"},
                        {"@ISBOZUK", true},
                        {"@AKARYAKITFISNO", "F-10"},
                        {"@ACIKLAMA", "YENİ"}}),
              id);
    EXPECT_TRUE(Scalar("SELECT ISBOZUK FROM TBL_IRSALIYE_MAIN WHERE ID = ?", {id}).AsBoolean());
    // What the update is not sent and the waybill is not made without stays.
    EXPECT_EQ(Scalar("SELECT CARIID FROM TBL_IRSALIYE_MAIN WHERE ID = ?", {id}).AsLargeInt(), cari);
    for (const TProcValues &refused :
         {TProcValues{{"@ID", id}, {"@ROWVERSION", version}, {"@ACIKLAMA", "ESKİ"}},
          TProcValues{{"@ID", id}, {"@DURUMU", "K"}, {"@ACIKLAMA", "ESKİ"}}})
        EXPECT_THROW(CallProc(*conn, "SP_IRSALIYE_MAIN_UPDATE;1", refused), EDatabaseError);
    EXPECT_EQ(Scalar("SELECT ACIKLAMA FROM TBL_IRSALIYE_MAIN WHERE ID = ?", {id}).AsString(),
              QStringLiteral("YENİ"));
    EXPECT_EQ(Durumu(id), IrsaliyeDurumu::Acik);

    // The list names what the IDs point at and carries the row version.
    const TDataSet header = Rows("SP_IRSALIYE_MAIN_LIST;1", {{"@ID", id}});
    ASSERT_EQ(header.RecordCount(), 1);
    EXPECT_EQ(header.Value(0, QStringLiteral("CARIKODU")).AsString(), QStringLiteral("C001"));
    EXPECT_EQ(header.Value(0, QStringLiteral("DEPOADI")).AsString(), QStringLiteral("MERKEZ DEPO"));
    EXPECT_EQ(header.Value(0, QStringLiteral("AKARYAKITFISNO")).AsString(), QStringLiteral("F-10"));
    EXPECT_EQ(header.Value(0, QStringLiteral("ROWVERSION")).AsLargeInt(), Version(id));
    EXPECT_TRUE(header.Value(0, QStringLiteral("DONUSUMTIP")).IsNull());
}

// Saved twice through the document model, a waybill keeps exactly its rows:
// its serial numbers, the variant rows of its model line (the update removes
// the earlier ones) and one request link, however often it is saved; the
// load gives back "KDV Dahil" as stored.
TEST_P(IrsaliyeDatabase, SavedTwiceKeepsExactlyItsRows) {
    TDocument d = FullWaybill(QStringLiteral("I-1"));
    ASSERT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
    const qint64 id = d.ID();
    EXPECT_EQ(Durumu(id), IrsaliyeDurumu::Acik);

    TDocument again(IrsaliyeKind(HareketTip::AlisIrsaliyesi));
    ASSERT_TRUE(again.Load(*conn, id));
    EXPECT_TRUE(again.Bool(QStringLiteral("ISKDVDAHIL")));
    EXPECT_EQ(IrsaliyeKDVDahil(again.Bool(QStringLiteral("ISKDVDAHIL"))), TKDVDahil::Haric);
    EXPECT_FALSE(IrsaliyePricesIncludeVat(again.Bool(QStringLiteral("ISKDVDAHIL"))));
    ASSERT_EQ(again.Lines().size(), 2u);
    EXPECT_EQ(again.Lines()[0].Children(TIrsaliyeKind::lsSeri).size(), 2u);
    ASSERT_EQ(again.Children(TIrsaliyeKind::hsModel).size(), 1u);
    EXPECT_EQ(again.Children(TIrsaliyeKind::hsModel)[0].Children(TIrsaliyeKind::msStok).size(), 3u);
    ASSERT_EQ(again.Children(TIrsaliyeKind::hsTalep).size(), 1u);

    // The second save: one serial number fewer, the model line as loaded.
    again.Lines()[0].Children(TIrsaliyeKind::lsSeri).pop_back();
    again.Lines()[1].Set(QStringLiteral("MIKTAR"), Dec("2"));
    ASSERT_TRUE(SaveWaybill(again)) << LastMessage().toStdString();
    EXPECT_EQ(again.ID(), id);
    const qint64 modelLine = again.Children(TIrsaliyeKind::hsModel)[0].ID();
    EXPECT_EQ(Rows(QStringLiteral("TBL_IRSALIYE_MODEL_DETAY_STOK"), QStringLiteral("DETAYID = ?"),
                   {modelLine}),
              3);
    EXPECT_EQ(Scalar("SELECT SUM(MIKTAR) FROM TBL_IRSALIYE_MODEL_DETAY_STOK WHERE DETAYID = ?",
                     {modelLine})
                  .AsDecimal(),
              DecimalOf("6"));
    EXPECT_EQ(
        Rows(QStringLiteral("TBL_IRSALIYE_TALEP_DONUSUM"), QStringLiteral("BELGEID = ?"), {id}), 1);
    const TDataSet talep = Rows("SP_IRSALIYE_TALEP_DONUSUM_LIST;1", {{"@BELGEID", id}});
    ASSERT_EQ(talep.RecordCount(), 1);
    EXPECT_EQ(talep.Value(0, QStringLiteral("TALEPID")).AsLargeInt(), 77);
    EXPECT_EQ(talep.Value(0, QStringLiteral("IRSTYPE")).AsInteger(), 2);
    EXPECT_EQ(Rows(QStringLiteral("TBL_IRSALIYE_DETAY_SERINO"), QStringLiteral("DETAYID = ?"),
                   {again.Lines()[0].ID()}),
              1);
    EXPECT_EQ(Scalar("SELECT MIKTAR FROM TBL_IRSALIYE_DETAY WHERE ID = ?", {again.Lines()[1].ID()})
                  .AsDecimal(),
              DecimalOf("2"));
    // The currency total is the lines' exact sum (10 x 2.5 and 1.250 x 80).
    EXPECT_EQ(Scalar("SELECT DOVIZTUTARI FROM TBL_IRSALIYE_MAIN WHERE ID = ?", {id}).AsDecimal(),
              DecimalOf("25") + DecimalOf("100"));

    // The request link procedure called again with the same three values
    // stays one row and answers the same link.
    const qint64 link = talep.Value(0, QStringLiteral("ID")).AsLargeInt();
    EXPECT_EQ(CallProc(*conn, "SP_IRSALIYE_TALEP_DONUSUM_INSERT;1",
                       {{"@BELGEID", id}, {"@TALEPID", 77}, {"@IRSTYPE", 2}}),
              link);
    EXPECT_EQ(
        Rows(QStringLiteral("TBL_IRSALIYE_TALEP_DONUSUM"), QStringLiteral("BELGEID = ?"), {id}), 1);
}

// The line procedures answer the line's ID; the delete of an open waybill
// takes everything below it, a closed one is refused.
TEST_P(IrsaliyeDatabase, DeleteTakesEverythingBelow) {
    TDocument d = FullWaybill(QStringLiteral("I-1"));
    ASSERT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
    const qint64 line = CallProc(*conn, "SP_IRSALIYE_DETAY_INSERT;1",
                                 {{"@BELGEID", d.ID()},
                                  {"@STOKID", parca},
                                  {"@MIKTAR", Dec("1")},
                                  {"@BIRIMID", adet},
                                  {"@BIRIMCARPAN", Dec("1")},
                                  {"@BIRIMFIYATI", Dec("1")},
                                  {"@KDV", Dec("8")},
                                  {"@DOVIZID", tl},
                                  {"@DOVIZKURU", Dec("1")},
                                  {"@DOVIZTUTARI", Dec("1")},
                                  {"@KDVTUTARI", Dec("0")},
                                  {"@HARICIINDIRIMTUTARI", Dec("0")},
                                  {"@INDIRIMTUTARI", Dec("0")},
                                  {"@TOPLAMTUTAR", Dec("1")}});
    EXPECT_EQ(Scalar("SELECT BELGEID FROM TBL_IRSALIYE_DETAY WHERE ID = ?", {line}).AsLargeInt(),
              d.ID());

    TDocument closed = FullWaybill(QStringLiteral("I-2"));
    ASSERT_TRUE(SaveWaybill(closed)) << LastMessage().toStdString();
    TDocument f = InvoiceOf(closed, QStringLiteral("F-1"));
    ASSERT_TRUE(Save(f)) << prompt.Scripted().LastMessage().toStdString();
    ASSERT_EQ(Durumu(closed.ID()), IrsaliyeDurumu::Kapali);
    ASSERT_TRUE(closed.Load(*conn, closed.ID()));
    EXPECT_FALSE(
        closed.Delete(*conn, TDocumentAccess{.AskBeforeDelete = false}, prompt.Scripted()));
    EXPECT_EQ(Durumu(closed.ID()), IrsaliyeDurumu::Kapali);

    ASSERT_TRUE(d.Load(*conn, d.ID()));
    ASSERT_TRUE(d.Delete(*conn, TDocumentAccess{.AskBeforeDelete = false}, prompt.Scripted()))
        << LastMessage().toStdString();
    for (const char *table :
         {"TBL_IRSALIYE_DETAY", "TBL_IRSALIYE_MODEL_DETAY", "TBL_IRSALIYE_TALEP_DONUSUM"})
        EXPECT_EQ(Rows(QLatin1String(table), QStringLiteral("BELGEID <> ?"), {closed.ID()}), 0)
            << table;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY_SERINO S JOIN "
                                   "TBL_IRSALIYE_DETAY D ON D.ID = S.DETAYID")),
              Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY_SERINO")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MODEL_DETAY_STOK")), 3);
}

// The status kept by the database: the invoice made from a waybill closes
// it, a second conversion of it is refused, deleting the link or the invoice
// opens it again, an invoice saved again keeps it closed.
TEST_P(IrsaliyeDatabase, ConversionLinkClosesAndReopens) {
    TDocument w = FullWaybill(QStringLiteral("I-1"));
    ASSERT_TRUE(SaveWaybill(w)) << LastMessage().toStdString();
    TDocument f = InvoiceOf(w, QStringLiteral("F-1"));
    ASSERT_TRUE(Save(f)) << LastMessage().toStdString();
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Kapali);
    ASSERT_TRUE(Save(f)) << LastMessage().toStdString();
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Kapali);

    TDocument second = InvoiceOf(w, QStringLiteral("F-2"));
    EXPECT_FALSE(Save(second));
    EXPECT_TRUE(LastMessage().contains(kIrsaliyeAcikDegil)) << LastMessage().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN")), 1);

    // The link deleted by its procedure, then made again.
    const TProcValues link{{"@KAYNAKID", w.ID()}, {"@HEDEFID", f.ID()}, {"@TIP", "IF"}};
    CallProc(*conn, "SP_DONUSUM_MAIN_DELETE;1", link);
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Acik);
    CallProc(*conn, "SP_DONUSUM_MAIN_INSERT;1", link);
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Kapali);

    // The invoice deleted: its link goes with it and the waybill is open.
    ASSERT_TRUE(f.Load(*conn, f.ID()));
    ASSERT_TRUE(f.Delete(*conn, TDocumentAccess{.AskBeforeDelete = false}, prompt.Scripted()))
        << LastMessage().toStdString();
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Acik);
    // Links of another kind leave the waybill as it is.
    CallProc(*conn, "SP_DONUSUM_MAIN_INSERT;1",
             {{"@KAYNAKID", w.ID()}, {"@HEDEFID", 999}, {"@TIP", "SF"}});
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Acik);

    // An invoice deleted by its procedure alone opens its waybill too.
    TDocument third = InvoiceOf(w, QStringLiteral("F-3"));
    ASSERT_TRUE(Save(third)) << LastMessage().toStdString();
    ASSERT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Kapali);
    CallProc(*conn, "SP_FATURA_MAIN_DELETE;1", {{"@ID", third.ID()}});
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Acik);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE TIP = 'IF'")),
              0);
}

// The status-only road: from open to cancelled and back, for the version
// loaded; it changes the status, the change date and the change user and
// nothing else, refuses a stale version and every change the rules forbid.
TEST_P(IrsaliyeDatabase, StatusOnlyRoadChangesThreeColumns) {
    TDocument w = FullWaybill(QStringLiteral("I-1"));
    ASSERT_TRUE(SaveWaybill(w)) << LastMessage().toStdString();
    ASSERT_TRUE(w.Load(*conn, w.ID()));
    const QString columns = QStringLiteral(
        "SELECT BELGEKODU, ACIKLAMA, TOPLAMTUTAR, DOVIZTUTARI, ISKDVDAHIL, CARIID FROM "
        "TBL_IRSALIYE_MAIN WHERE ID = ?");
    const std::vector<QVariant> before = QueryToDataSet(*conn, columns, {w.ID()}).Row(0);
    conn->Session().UserID = 2;
    EnsureUser(*conn, 2);
    w.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("EKRANDA DEĞİŞTİ"));
    ASSERT_TRUE(SaveIrsaliyeDurumu(w, *conn, IrsaliyeDurumu::Iptal, -1, prompt.Scripted()))
        << LastMessage().toStdString();
    EXPECT_EQ(Durumu(w.ID()), IrsaliyeDurumu::Iptal);
    EXPECT_EQ(QueryToDataSet(*conn, columns, {w.ID()}).Row(0), before);
    EXPECT_EQ(
        Scalar("SELECT CHANGEUSERID FROM TBL_IRSALIYE_MAIN WHERE ID = ?", {w.ID()}).AsLargeInt(),
        2);
    EXPECT_EQ(w.Text(QStringLiteral("DURUMU")), IrsaliyeDurumu::Iptal); // reloaded

    struct TCase {
        const char *What;
        const char *Durumu;
        bool Stale;
        const char *Expected; // the stored status afterwards
    };
    for (const TCase &c :
         {TCase{"cancelled closed by hand", "K", false, "I"},
          TCase{"cancelled again", "I", false, "I"}, TCase{"a stale version", "A", true, "I"},
          TCase{"opened again", "A", false, "A"}, TCase{"open closed by hand", "K", false, "A"}}) {
        SCOPED_TRACE(c.What);
        TDocument loaded(IrsaliyeKind(HareketTip::AlisIrsaliyesi));
        ASSERT_TRUE(loaded.Load(*conn, w.ID()));
        if (c.Stale)
            conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET ROWVERSION = ROWVERSION + 1 "
                                       "WHERE ID = ?"),
                        {w.ID()});
        const bool changed = QString::fromLatin1(c.Durumu) != Durumu(w.ID()) && !c.Stale &&
                             QString::fromLatin1(c.Expected) == QLatin1String(c.Durumu);
        EXPECT_EQ(SaveIrsaliyeDurumu(loaded, *conn, QLatin1String(c.Durumu), -1, prompt.Scripted()),
                  changed);
        EXPECT_EQ(Durumu(w.ID()), QLatin1String(c.Expected));
        if (!changed)
            EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Durum Bilgisi Değiştirilemedi")))
                << LastMessage().toStdString();
    }
    EXPECT_FALSE(conn->InTransaction());
}

// A save that fails at any step leaves nothing: the header, its lines,
// serial numbers, variant rows, links and the return request's mark are
// rolled back together, and the failure is told with the step's text.
TEST_P(IrsaliyeDatabase, FailedSaveLeavesNothing) {
    conn->Write(QStringLiteral("INSERT INTO TBL_IRSALIYE_TALEP_MAIN (BELGEKODU, BELGETARIHI) "
                               "VALUES ('T-1', ?)"),
                {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    const qint64 talep = Scalar("SELECT MAX(ID) FROM TBL_IRSALIYE_TALEP_MAIN").AsLargeInt();
    struct TCase {
        const char *Procedure;
        const char *Text;
    };
    for (const TCase &c : {TCase{"SP_IRSALIYE_DETAY_INSERT", "2 Nolu Satırda S002 Kodlu Stokta"},
                           TCase{"SP_IRSALIYE_DETAY_SERINO_INSERT", "1 Nolu Satırda S001"},
                           TCase{"SP_IRSALIYE_MODEL_DETAY_STOK_INSERT", "1 Nolu Satırda M001"},
                           TCase{"SP_IRSALIYE_TALEP_DONUSUM_INSERT", "Talep Kaydı Sırasında"},
                           TCase{"SP_TALEP_IADE_UPDATE", "İade Talep Belge ID Update"}}) {
        SCOPED_TRACE(c.Procedure);
        TDocument d = FullWaybill(QStringLiteral("I-1"));
        const int nth =
            QLatin1String(c.Procedure) == QLatin1String("SP_IRSALIYE_DETAY_INSERT") ? 2 : 1;
        TFailingProcedure failing(QLatin1String(c.Procedure), nth);
        EXPECT_FALSE(SaveWaybill(d, nullptr, {talep, QStringLiteral("I")}));
        EXPECT_TRUE(LastMessage().contains(QString::fromUtf8(c.Text)) &&
                    LastMessage().contains(TFailingProcedure::Text()))
            << LastMessage().toStdString();
        EXPECT_EQ(d.ID(), 0);
        for (const char *table : {"TBL_IRSALIYE_MAIN", "TBL_IRSALIYE_DETAY",
                                  "TBL_IRSALIYE_DETAY_SERINO", "TBL_IRSALIYE_MODEL_DETAY",
                                  "TBL_IRSALIYE_MODEL_DETAY_STOK", "TBL_IRSALIYE_TALEP_DONUSUM"})
            EXPECT_EQ(
                Count(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table))), 0)
                << table;
        EXPECT_TRUE(Scalar("SELECT IADEBELGEID FROM TBL_IRSALIYE_TALEP_MAIN WHERE ID = ?", {talep})
                        .IsNull());
    }
    TDocument d = FullWaybill(QStringLiteral("I-1"));
    ASSERT_TRUE(SaveWaybill(d, nullptr, {talep, QStringLiteral("I")}))
        << LastMessage().toStdString();
    EXPECT_EQ(Scalar("SELECT IADEBELGEID FROM TBL_IRSALIYE_TALEP_MAIN WHERE ID = ?", {talep})
                  .AsLargeInt(),
              d.ID());
    EXPECT_EQ(
        Scalar("SELECT IADETIP FROM TBL_IRSALIYE_TALEP_MAIN WHERE ID = ?", {talep}).AsString(),
        QStringLiteral("I"));
}

// A new company has the status right with a refused grant for each user; an
// older one gets it from its upgrade, once.
TEST_P(IrsaliyeDatabase, StatusRightRowExists) {
    const QString rights = QStringLiteral(
        "SELECT COUNT(*) AS N FROM TBL_USER_SETTINGS WHERE NAME = 'IRSALIYEDURUMYETKI'");
    EXPECT_EQ(Count(rights), 1);
    conn->Exec(QStringLiteral("DELETE FROM TBL_USER_SETTINGS WHERE NAME = 'IRSALIYEDURUMYETKI'"))
        .finish();
    for (int run = 0; run < 2; ++run) {
        conn->Exec(QStringLiteral("UPDATE TBL_DB_VERSION SET VERSION = 5")).finish();
        TSchema::Company().Apply(*conn);
        EXPECT_EQ(Count(rights), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
