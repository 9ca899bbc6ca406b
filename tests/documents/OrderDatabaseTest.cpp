// The order tables, procedures and the order document on both databases.
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "tests/documents/OrderFixture.h"
#include "tests/support/Workstations.h"

#include <QSet>

namespace {
class OrderDatabase : public OrderDb {
protected:
    // An order header straight through the insert procedure.
    qint64 InsertHeader(TConnection &AConn, const QString &AKod, int ATip,
                        TProcValues AMore = {}) const {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_SIPARIS_MAIN_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEKODU")) = AKod;
        sp.ParamByName(QStringLiteral("@CARIID")) = cari;
        sp.ParamByName(QStringLiteral("@BELGETARIHI")) = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = ATip;
        sp.ParamByName(QStringLiteral("@DEPOID")) = depo;
        sp.ParamByName(QStringLiteral("@DOVIZID")) = tl;
        for (const auto &[name, value] : AMore)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    int Rows(const QString &ATable, const QString &AWhere = QString(),
             const std::vector<QVariant> &ABinds = {}) const {
        return Count(
            QStringLiteral("SELECT COUNT(*) AS N FROM %1%2")
                .arg(ATable, AWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + AWhere),
            ABinds);
    }
    using OrderDb::Rows;
};

// The header's procedures: a new order is open whatever it is sent, the
// update answers the same ID, keeps whether a batch made the order and
// refuses a version saved over since, writing nothing.
TEST_P(OrderDatabase, HeaderProceduresKeepTheirRules) {
    const qint64 plain = InsertHeader(*conn, QStringLiteral("S-1"), HareketTip::SatisSiparisi);
    const qint64 sent = InsertHeader(*conn, QStringLiteral("S-2"), HareketTip::AlisSiparisi,
                                     {{"@DURUMU", "O"}, {"@ISOTOMATIK", true}});
    ASSERT_GT(plain, 0);
    ASSERT_GT(sent, plain);
    for (const qint64 id : {plain, sent})
        EXPECT_EQ(Scalar("SELECT DURUMU FROM TBL_SIPARIS_MAIN WHERE ID = ?", {id}).AsString(),
                  QStringLiteral("A"));
    EXPECT_TRUE(Scalar("SELECT ISOTOMATIK FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).AsBoolean());

    const qint64 version =
        Scalar("SELECT ROWVERSION FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).AsLargeInt();
    const qint64 updated = CallProc(*conn, "SP_SIPARIS_MAIN_UPDATE;1",
                                    {{"@ID", sent},
                                     {"@ROWVERSION", version},
                                     {"@DURUMU", "O"},
                                     {"@ISOTOMATIK", false},
                                     {"@ACIKLAMA", "ONAYLANDI"}});
    EXPECT_EQ(updated, sent);
    EXPECT_EQ(Scalar("SELECT DURUMU FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).AsString(),
              QStringLiteral("O"));
    EXPECT_TRUE(Scalar("SELECT ISOTOMATIK FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).AsBoolean());
    // Required columns left unset keep their values; the account is still there.
    EXPECT_EQ(Scalar("SELECT CARIID FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).AsLargeInt(),
              cari);

    EXPECT_THROW(CallProc(*conn, "SP_SIPARIS_MAIN_UPDATE;1",
                          {{"@ID", sent}, {"@ROWVERSION", version}, {"@ACIKLAMA", "ESKİ"}}),
                 EDatabaseError);
    EXPECT_EQ(Scalar("SELECT ACIKLAMA FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).AsString(),
              QStringLiteral("ONAYLANDI"));

    // The update is sent the whole row: what it is not sent and may be
    // empty is emptied.
    EXPECT_TRUE(Scalar("SELECT DOVIZID FROM TBL_SIPARIS_MAIN WHERE ID = ?", {sent}).IsNull());

    // The list names what the header's IDs point at.
    const TDataSet header = Rows("SP_SIPARIS_MAIN_LIST;1", {{"@ID", plain}});
    ASSERT_EQ(header.RecordCount(), 1);
    EXPECT_EQ(header.Value(0, QStringLiteral("CARIKODU")).AsString(), QStringLiteral("C001"));
    EXPECT_EQ(header.Value(0, QStringLiteral("DEPOADI")).AsString(), QStringLiteral("MERKEZ DEPO"));
    EXPECT_EQ(header.Value(0, QStringLiteral("DOVIZADI")).AsString(),
              QStringLiteral("TÜRK LİRASI"));
    EXPECT_TRUE(header.HasField(QStringLiteral("ROWVERSION")));
    EXPECT_TRUE(header.HasField(QStringLiteral("PLASIYERADI")));
}

// One order with lines, a saved line deleted, an unsaved line deleted, a
// model line with variants and a request link, saved three times and read
// back: nothing doubles, the amounts are the arithmetic's, and a copy saved
// as new leaves the first order whole.
TEST_P(OrderDatabase, DocumentSavedAgainNothingDoubles) {
    TDocument d = NewOrder(QStringLiteral("S-10"));
    AddOrderLine(d, parca, "3", "10");
    AddOrderLine(d, tartili, "2", "5.5");
    AddOrderLine(d, parca, "1", "7");
    AddModelLine(d, "5", "20", {{parca, "2"}, {tartili, "3"}});
    TDocumentRow &link = d.AddChild(TSiparisKind::hsTalep);
    link.Set(QStringLiteral("TALEPID"), qint64(77));
    link.Set(QStringLiteral("SIPTYPE"), qint64(0));
    ASSERT_TRUE(Save(d)) << LastMessage().toStdString();
    const qint64 id = d.ID();

    TDocument again(SiparisKind(HareketTip::SatisSiparisi));
    ASSERT_TRUE(again.Load(*conn, id));
    ASSERT_EQ(again.Lines().size(), 3u);
    again.Lines()[2].MarkDeleted();                     // a saved line
    AddOrderLine(again, parca, "9", "1").MarkDeleted(); // never saved
    ASSERT_TRUE(Save(again)) << LastMessage().toStdString();

    for (int round = 0; round < 2; ++round) {
        TDocument loaded(SiparisKind(HareketTip::SatisSiparisi));
        ASSERT_TRUE(loaded.Load(*conn, id));
        loaded.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("tur %1").arg(round));
        ASSERT_TRUE(Save(loaded)) << LastMessage().toStdString();
    }
    EXPECT_EQ(Rows(SiparisTables::Detay, QStringLiteral("BELGEID = ?"), {id}), 2);
    EXPECT_EQ(Rows(SiparisTables::ModelDetay, QStringLiteral("BELGEID = ?"), {id}), 1);
    EXPECT_EQ(Rows(SiparisTables::ModelStok), 2);
    EXPECT_EQ(Rows(SiparisTables::TalepDonusum), 1);

    TDocument loaded(SiparisKind(HareketTip::SatisSiparisi));
    ASSERT_TRUE(loaded.Load(*conn, id));
    EXPECT_EQ(loaded.Text(QStringLiteral("ACIKLAMA")), QStringLiteral("tur 1"));
    // 3 x 10 with 8 % and 2 x 5.5 with 18 %, VAT added.
    EXPECT_EQ(loaded.Decimal(QStringLiteral("ARATOPLAM")), DecimalOf("41"));
    EXPECT_EQ(loaded.Decimal(QStringLiteral("KDVTUTARI")), DecimalOf("4.38"));
    EXPECT_EQ(loaded.Decimal(QStringLiteral("TOPLAMTUTAR")), DecimalOf("45.38"));
    EXPECT_EQ(loaded.Lines()[1].Decimal(QStringLiteral("SIPBAKIYE")), DecimalOf("2"));
    EXPECT_EQ(loaded.Lines()[0].Text(QStringLiteral("STOKKODU")), QStringLiteral("S001"));
    ASSERT_EQ(loaded.Children(TSiparisKind::hsModel).size(), 1u);
    // The model line is priced by the model grid's arithmetic: 5 x 20 with 8 %.
    EXPECT_EQ(loaded.Children(TSiparisKind::hsModel)[0].Decimal(QStringLiteral("TOPLAMTUTAR")),
              DecimalOf("108"));
    EXPECT_EQ(loaded.Children(TSiparisKind::hsModel)[0].Children(TSiparisKind::msStok).size(), 2u);
    EXPECT_EQ(loaded.Children(TSiparisKind::hsTalep).size(), 1u);

    // Save as: a second order of its own, the first untouched; the copy
    // answers no request.
    loaded.CopyAsNew();
    loaded.Children(TSiparisKind::hsTalep).clear();
    loaded.Set(QStringLiteral("BELGEKODU"), QStringLiteral("S-11"));
    ASSERT_TRUE(Save(loaded)) << LastMessage().toStdString();
    ASSERT_NE(loaded.ID(), id);
    EXPECT_EQ(Rows(SiparisTables::Detay, QStringLiteral("BELGEID = ?"), {id}), 2);
    EXPECT_EQ(Rows(SiparisTables::Detay, QStringLiteral("BELGEID = ?"), {loaded.ID()}), 2);
    EXPECT_EQ(Rows(SiparisTables::ModelStok), 4);

    // The delete takes everything that hangs on the order with it.
    TDocument gone(SiparisKind(HareketTip::SatisSiparisi));
    ASSERT_TRUE(gone.Load(*conn, id));
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(gone.Delete(*conn, TDocumentAccess(), prompt.Scripted()))
        << LastMessage().toStdString();
    EXPECT_EQ(Rows(SiparisTables::Main, QStringLiteral("ID = ?"), {id}), 0);
    EXPECT_EQ(Rows(SiparisTables::Detay, QStringLiteral("BELGEID = ?"), {id}), 0);
    EXPECT_EQ(Rows(SiparisTables::ModelDetay, QStringLiteral("BELGEID = ?"), {id}), 0);
    EXPECT_EQ(Rows(SiparisTables::ModelStok), 2);
    EXPECT_EQ(Rows(SiparisTables::TalepDonusum), 0);
}

// A line that cannot be written (its stock deleted meanwhile) rolls the
// whole order back with the row's text, the automatic code included; a
// stock an order names cannot be deleted; an order that is no longer open
// is not deleted.
TEST_P(OrderDatabase, FailedSaveLeavesNothing) {
    constexpr int kFormID = 4106;
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "OTOMATIKKOD"}, {"@VALUE", "1"}});
    conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                              "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
               {kFormID, QStringLiteral("1"), QStringLiteral("SS"), QStringLiteral("41"), 5})
        .finish();
    const QString series =
        QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?");
    const qint64 gone =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", "S003"}, {"@STOKADI", "SİLİNEN"}, {"@BIRIMID", adet}});
    TDocumentAccess access;
    access.FormID = kFormID;
    access.Unattended = true;

    TDocument d = NewOrder(QString());
    AddOrderLine(d, parca, "1", "10");
    TDocumentRow &late = AddOrderLine(d, parca, "1", "10");
    late.Set(QStringLiteral("STOKID"), gone);
    late.Set(QStringLiteral("STOKKODU"), QStringLiteral("S003"));
    AddModelLine(d, "1", "1", {{parca, "1"}});
    d.AddChild(TSiparisKind::hsTalep).Set(QStringLiteral("TALEPID"), qint64(5));
    TableWriter::DeleteRecord(*conn, *TSchema::Company().Table("TBL_STOK_MAIN"), gone);
    EXPECT_FALSE(d.Save(*conn, access, prompt.Scripted()).Saved);
    EXPECT_TRUE(LastMessage().startsWith(
        QStringLiteral("2 Nolu Satırda S003 Kodlu Stokta Hata Oluştu.!\r\nHata : ")))
        << LastMessage().toStdString();
    for (const QString &table :
         {SiparisTables::Main, SiparisTables::Detay, SiparisTables::ModelDetay,
          SiparisTables::ModelStok, SiparisTables::TalepDonusum})
        EXPECT_EQ(Rows(table), 0) << table.toStdString();
    EXPECT_EQ(d.ID(), 0);
    EXPECT_EQ(Scalar(series, {kFormID}).AsString(), QStringLiteral("41"));

    late.Set(QStringLiteral("STOKID"), tartili);
    late.Set(QStringLiteral("BIRIMID"), kg);
    ASSERT_TRUE(d.Save(*conn, access, prompt.Scripted()).Saved) << LastMessage().toStdString();
    EXPECT_EQ(Scalar("SELECT BELGEKODU FROM TBL_SIPARIS_MAIN WHERE ID = ?", {d.ID()}).AsString(),
              QStringLiteral("SS00041"));
    EXPECT_THROW(
        TableWriter::DeleteRecord(*conn, *TSchema::Company().Table("TBL_STOK_MAIN"), tartili),
        EDatabaseError);
    SetState(d.ID(), SiparisDurumu::Onay);
    try {
        CallProc(*conn, "SP_SIPARIS_MAIN_DELETE;1", {{"@ID", d.ID()}});
        ADD_FAILURE() << "an approved order was deleted";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Sadece Açık Durumdaki Siparişler Silinebilir.!"));
    }
    EXPECT_EQ(Rows(SiparisTables::Detay), 2);
}

// An order saved on another workstation after it was loaded here is refused
// with the row-version text, and nothing of this save is written.
TEST_P(OrderDatabase, StaleSaveIsRefused) {
    TDocument d = NewOrder(QStringLiteral("S-30"));
    AddOrderLine(d, parca, "1", "10");
    ASSERT_TRUE(Save(d));
    auto other = db->Connect();
    other->Session().UserID = 1;
    TDocument here(SiparisKind(HareketTip::SatisSiparisi));
    TDocument there(SiparisKind(HareketTip::SatisSiparisi));
    ASSERT_TRUE(here.Load(*conn, d.ID()));
    ASSERT_TRUE(there.Load(*other, d.ID()));
    there.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("ÖTEKİ"));
    ASSERT_TRUE(Save(there, other.get()));
    here.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("BURASI"));
    AddOrderLine(here, tartili, "4", "4");
    EXPECT_FALSE(Save(here));
    EXPECT_TRUE(LastMessage().contains(QStringLiteral("Değişiklikleriniz Kaydedilmedi")))
        << LastMessage().toStdString();
    EXPECT_EQ(Scalar("SELECT ACIKLAMA FROM TBL_SIPARIS_MAIN WHERE ID = ?", {d.ID()}).AsString(),
              QStringLiteral("ÖTEKİ"));
    EXPECT_EQ(Rows(SiparisTables::Detay), 1);
}

// The three balances of a line are the sums of the stock's movements, in the
// order's warehouse, the head-office warehouse and all of them, for a list
// of stocks at once; the core's one-stock balance reads the same.
TEST_P(OrderDatabase, BalancesAreTheSumsOfTheMovements) {
    Move(parca, depo, "10.25");
    Move(parca, depo, "-3.5", HareketTip::SatisFaturasi);
    Move(parca, depo2, "7");
    Move(parca, QVariant(), "1.125");
    Move(tartili, depo2, "2.5");
    const auto sum = [&](qint64 AStok, const QString &AWhere, std::vector<QVariant> ABinds) {
        ABinds.insert(ABinds.begin(), AStok);
        TDecimal total;
        const TDataSet rows = QueryToDataSet(
            *conn,
            QStringLiteral(
                "SELECT GIRENMIKTAR, CIKANMIKTAR FROM TBL_STOK_HAREKET WHERE STOKID = ?") +
                AWhere,
            ABinds);
        for (int r = 0; r < rows.RecordCount(); ++r)
            total += rows.Value(r, QStringLiteral("GIRENMIKTAR")).AsDecimal() -
                     rows.Value(r, QStringLiteral("CIKANMIKTAR")).AsDecimal();
        return total;
    };
    for (const char *name : {"SP_GET_DEPO_STOK_BAKIYE", "SP_GET_DEPO_STOK_BAKIYE;1"}) {
        const TDataSet b =
            Rows(name, {{"@DEPOID", depo2},
                        {"@MERKEZDEPOID", depo},
                        {"@STOKIDS", QStringLiteral("%1,%2, 999999").arg(tartili).arg(parca)}});
        ASSERT_EQ(b.RecordCount(), 3) << name;
        EXPECT_EQ(b.Value(0, QStringLiteral("STOKID")).AsLargeInt(), tartili);
        for (int r = 0; r < 2; ++r) {
            const qint64 stok = b.Value(r, QStringLiteral("STOKID")).AsLargeInt();
            EXPECT_EQ(b.Value(r, QStringLiteral("DEPOBAKIYE")).AsDecimal(),
                      sum(stok, QStringLiteral(" AND DEPOID = ?"), {depo2}));
            EXPECT_EQ(b.Value(r, QStringLiteral("MERKEZBAKIYE")).AsDecimal(),
                      sum(stok, QStringLiteral(" AND DEPOID = ?"), {depo}));
            EXPECT_EQ(b.Value(r, QStringLiteral("GENELBAKIYE")).AsDecimal(), sum(stok, {}, {}));
        }
        // A number that is no stock has no movements.
        EXPECT_EQ(b.Value(2, QStringLiteral("GENELBAKIYE")).AsDecimal(), TDecimal());
    }
    EXPECT_EQ(sum(parca, {}, {}), DecimalOf("14.875"));
    const TDataSet one = Rows("SP_GET_DEPO_BAKIYE;1", {{"@STOKID", parca}, {"@DEPOID", depo}});
    EXPECT_EQ(one.Value(0, QStringLiteral("BAKIYE")).AsDecimal(), DecimalOf("6.75"));
    EXPECT_EQ(Rows("SP_GET_DEPO_BAKIYE;1", {{"@STOKID", parca}})
                  .Value(0, QStringLiteral("BAKIYE"))
                  .AsDecimal(),
              DecimalOf("14.875"));
}

// Every list the procedures take is refused whole when a part of it is no
// number, naming the parameter, before anything is read.
TEST_P(OrderDatabase, MalformedListsAreRefused) {
    struct TCase {
        const char *Proc;
        const char *Param;
        const char *List;
    };
    const TCase cases[] = {
        {"SP_GET_DEPO_STOK_BAKIYE", "@STOKIDS", "1,x"},
        {"SP_GET_DEPO_STOK_BAKIYE", "@STOKIDS", "1;2"},
        {"SP_GET_DEPO_STOK_BAKIYE", "@STOKIDS", "1) OR (1=1"},
        {"SP_SIPARIS_DETAY_LIST;1", "@BELGEIDS", "3,4.5"},
        {"SP_DONUSUM_SIPARIS_LIST;1", "@SIPARISIDS", "7,'8'"},
        {"SP_SIPARIS_DETAY_KONTROL_REPORT;1", "@STOKIDS", "abc"},
        {"SP_SIPARIS_BLOK_LIST;1", "@STOKS", "12~5,40"},
        {"SP_SIPARIS_BLOK_LIST;1", "@STOKS", "12~5,40~2,5"},
        {"SP_SIPARIS_BLOK_LIST;1", "@STOKS", "x~1"},
    };
    for (const TCase &c : cases) {
        try {
            Rows(c.Proc, {{c.Param, QString::fromLatin1(c.List)}});
            ADD_FAILURE() << c.Proc << " took " << c.List;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.startsWith(QLatin1String(c.Param))) << e.Message.toStdString();
        }
    }
}

// Waiting sales orders block their lines' quantities in base units in their
// warehouse; the block list names the stocks a document asks more of than
// is left, the stock card shows the blocked quantity, and the pending-orders
// report lists the waiting purchase orders of the warehouse.
TEST_P(OrderDatabase, BlockedAndPendingOrders) {
    Move(parca, depo, "40");
    Move(tartili, depo, "3");
    const auto order = [&](const QString &AKod, int ATip, const char *AMiktar, bool AKoli,
                           qint64 ADepo, const QString &ADurumu) {
        TDocument d = NewOrder(AKod, ATip, ADepo);
        AddOrderLine(d, parca, AMiktar, "1", AKoli);
        EXPECT_TRUE(Save(d)) << LastMessage().toStdString();
        SetState(d.ID(), ADurumu);
        return d.ID();
    };
    const qint64 open = order("B-1", HareketTip::SatisSiparisi, "2", true, depo, "A"); // 24
    order("B-2", HareketTip::SatisSiparisi, "6", false, depo, "O");                    // 6
    order("B-3", HareketTip::SatisSiparisi, "5", false, depo, "I");
    order("B-4", HareketTip::SatisSiparisi, "5", false, depo, "K");
    order("B-5", HareketTip::SatisSiparisi, "5", false, depo2, "A");
    const qint64 alis = order("P-1", HareketTip::AlisSiparisi, "100", false, depo, "A");
    order("P-2", HareketTip::AlisSiparisi, "100", false, depo, "K");
    order("P-3", HareketTip::AlisSiparisi, "100", false, depo2, "O");

    const QString stoks = QStringLiteral("%1~11,%2~2.5,%1~0.5").arg(parca).arg(tartili);
    TDataSet blocked =
        Rows("SP_SIPARIS_BLOK_LIST;1",
             {{"@HAREKETTIPID", HareketTip::SatisFaturasi}, {"@DEPOID", depo}, {"@STOKS", stoks}});
    ASSERT_EQ(blocked.RecordCount(), 1);
    EXPECT_EQ(blocked.Value(0, QStringLiteral("STOKID")).AsLargeInt(), parca);
    EXPECT_EQ(blocked.Value(0, QStringLiteral("STOKKODU")).AsString(), QStringLiteral("S001"));
    EXPECT_EQ(blocked.Value(0, QStringLiteral("BAKIYE")).AsDecimal(), DecimalOf("10"));
    EXPECT_EQ(blocked.Value(0, QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("11.5"));
    // The open sales order saved again does not block itself.
    blocked = Rows("SP_SIPARIS_BLOK_LIST;1", {{"@BELGEID", open},
                                              {"@HAREKETTIPID", HareketTip::SatisSiparisi},
                                              {"@DEPOID", depo},
                                              {"@STOKS", stoks}});
    EXPECT_TRUE(blocked.IsEmpty());

    EXPECT_EQ(Rows("SP_STOK_MAIN_BILGI;1", {{"@STOKID", parca}})
                  .Value(0, QStringLiteral("SIPBLOKEMIKTARI"))
                  .AsDecimal(),
              DecimalOf("35"));

    const TDataSet pending =
        Rows("SP_SIPARIS_DETAY_KONTROL_REPORT;1",
             {{"@DEPOID", depo}, {"@STOKIDS", QStringLiteral("%1,%2").arg(parca).arg(tartili)}});
    ASSERT_EQ(pending.RecordCount(), 1);
    EXPECT_EQ(pending.Value(0, QStringLiteral("BELGEID")).AsLargeInt(), alis);
    EXPECT_EQ(pending.Value(0, QStringLiteral("BELGEKODU")).AsString(), QStringLiteral("P-1"));
    EXPECT_EQ(pending.Value(0, QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("100"));
    EXPECT_EQ(pending.Value(0, QStringLiteral("BIRIM")).AsString(), QStringLiteral("ADET"));
    for (const char *column :
         {"BELGETARIHI", "STOKKODU", "STOKADI", "ACIKLAMA", "HAREKETTIPID", "STOKID"})
        EXPECT_TRUE(pending.HasField(QLatin1String(column))) << column;
    EXPECT_TRUE(Rows("SP_SIPARIS_DETAY_KONTROL_REPORT;1",
                     {{"@DEPOID", depo}, {"@STOKIDS", QString::number(parca)}, {"@BELGEID", alis}})
                    .IsEmpty());
}

// The order list with its filters and texts, and the lines a conversion
// fills from, order by order in the list's order.
TEST_P(OrderDatabase, BrowseAndConversionLines) {
    TDocument a = NewOrder(QStringLiteral("L-1"));
    AddOrderLine(a, parca, "2", "10");
    AddOrderLine(a, tartili, "1.5", "4");
    ASSERT_TRUE(Save(a));
    TDocument b = NewOrder(QStringLiteral("L-2"), HareketTip::AlisSiparisi);
    AddOrderLine(b, tartili, "3", "1");
    ASSERT_TRUE(Save(b));
    SetState(b.ID(), SiparisDurumu::Kapali);

    TDataSet list =
        Rows("SP_SIPARIS_MAIN_BROWSE;1", {{"@HAREKETTIPID", HareketTip::SatisSiparisi}});
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.Value(0, QStringLiteral("BELGEKODU")).AsString(), QStringLiteral("L-1"));
    EXPECT_EQ(list.Value(0, QStringLiteral("DURUMACIKLAMA")).AsString(), QStringLiteral("Açık"));
    EXPECT_EQ(list.Value(0, QStringLiteral("CARIADI")).AsString(),
              QStringLiteral("ÖRNEK GIDA LTD."));
    EXPECT_EQ(list.Value(0, QStringLiteral("KDVHARICTUTAR")).AsDecimal(), DecimalOf("26"));
    list = Rows("SP_SIPARIS_MAIN_BROWSE;1", {{"@DURUMU", "K"}});
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.Value(0, QStringLiteral("TESLIMDURUMU")).AsString(),
              QStringLiteral("Teslim Edildi"));
    EXPECT_EQ(Rows("SP_SIPARIS_MAIN_BROWSE;1", {{"@BELGEKODU", "l-"}}).RecordCount(), 2);
    EXPECT_EQ(Rows("SP_SIPARIS_MAIN_BROWSE;1", {{"@DEPOID", depo2}}).RecordCount(), 0);

    const TDataSet lines = Rows("SP_DONUSUM_SIPARIS_LIST;1",
                                {{"@SIPARISIDS", QStringLiteral("%1,%2").arg(b.ID()).arg(a.ID())}});
    ASSERT_EQ(lines.RecordCount(), 3);
    EXPECT_EQ(lines.Value(0, QStringLiteral("BELGEID")).AsLargeInt(), b.ID());
    EXPECT_EQ(lines.Value(1, QStringLiteral("STOKKODU")).AsString(), QStringLiteral("S001"));
    EXPECT_EQ(lines.Value(2, QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("1.5"));
    for (const char *column : {"ID", "BIRIM", "BIRIMFIYATI", "BIRIMCARPAN", "KDV", "ISKONTO1",
                               "MALIYETFIYATI", "DEPOID", "DEPOADI", "DOVIZKURU", "VADE"})
        EXPECT_TRUE(lines.HasField(QLatin1String(column))) << column;
    const TDataSet both = Rows("SP_SIPARIS_DETAY_LIST;1",
                               {{"@BELGEIDS", QStringLiteral("%1,%2").arg(a.ID()).arg(b.ID())}});
    EXPECT_EQ(both.RecordCount(), 3);
    EXPECT_EQ(both.Value(2, QStringLiteral("BELGEID")).AsLargeInt(), b.ID());
}

// The order's last cost is the stock card's: the unit price of the last
// purchase, with the stock's VAT when asked for prices with VAT.
TEST_P(OrderDatabase, LastCostIsTheStockCardsLastPurchase) {
    Move(parca, depo, "5", HareketTip::AlisFaturasi, "12.5");
    Move(parca, depo, "5", HareketTip::AlisFaturasi, "10");
    Move(parca, depo, "-2", HareketTip::SatisFaturasi, "99");
    TDataSet cost = Rows("SP_SIPARIS_SON_MALIYET;1",
                         {{"@STOKID", parca}, {"@FIYATTIPID", alisFiyat}, {"@ISKDVDAHIL", true}});
    EXPECT_EQ(cost.Value(0, QStringLiteral("KDVHARICFIYAT")).AsDecimal(), DecimalOf("10"));
    EXPECT_EQ(cost.Value(0, QStringLiteral("FIYAT")).AsDecimal(), DecimalOf("10.8"));
    cost = Rows("SP_SIPARIS_SON_MALIYET;1", {{"@STOKID", parca}, {"@ISKDVDAHIL", false}});
    EXPECT_EQ(cost.Value(0, QStringLiteral("FIYAT")).AsDecimal(), DecimalOf("10"));
    const TDataSet fill =
        Rows("SP_STOK_MAIN_SIPARIS_FAST_LIST;1", {{"@ID", parca}, {"@FIYATTIPID", satisFiyat}});
    ASSERT_EQ(fill.RecordCount(), 1);
    EXPECT_EQ(fill.Value(0, QStringLiteral("STOKKODU")).AsString(), QStringLiteral("S001"));
    EXPECT_EQ(fill.Value(0, QStringLiteral("TOPTANKDV")).AsDecimal(), DecimalOf("8"));
}

// A new company has the order's two special rights with a refused grant for
// each user, so that an administrator can grant them; an older company gets
// them from its upgrade, once, however often the upgrade runs.
TEST_P(OrderDatabase, SpecialRightsRowsExist) {
    const QString rights = QStringLiteral(
        "SELECT COUNT(*) AS N FROM TBL_USER_SETTINGS WHERE NAME IN ('SIPONAYDUZENYETKI', "
        "'SIPDURUMDUZENYETKI')");
    const QString grants = QStringLiteral(
        "SELECT COUNT(*) AS N FROM TBL_USER_SETTINGS_PERMISSION P JOIN TBL_USER_SETTINGS S ON "
        "S.ID = P.SETTINGSID WHERE S.NAME IN ('SIPONAYDUZENYETKI', 'SIPDURUMDUZENYETKI') AND "
        "P.USERID = 1 AND P.VALUE = '0'");
    EXPECT_EQ(Count(rights), 2);
    conn->Exec(QStringLiteral("DELETE FROM TBL_USER_SETTINGS WHERE NAME = 'SIPONAYDUZENYETKI'"))
        .finish();
    conn->Exec(QStringLiteral("UPDATE TBL_DB_VERSION SET VERSION = 4")).finish();
    TSchema::Company().Apply(*conn);
    EXPECT_EQ(Count(rights), 2);
    EXPECT_EQ(Count(grants), 2);
    conn->Exec(QStringLiteral("UPDATE TBL_DB_VERSION SET VERSION = 4")).finish();
    TSchema::Company().Apply(*conn);
    EXPECT_EQ(Count(rights), 2);
    EXPECT_EQ(Count(grants), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });

// Eight workstations saving orders of the same stocks at once on the server:
// each order gets its own automatic code and keeps exactly its own lines.
class OrderWorkstations : public OrderDb {};

TEST_P(OrderWorkstations, EightSaveAtOnce) {
    constexpr int kFormID = 4105;
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "OTOMATIKKOD"}, {"@VALUE", "1"}});
    conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                              "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
               {kFormID, QStringLiteral("1"), QStringLiteral("SS"), QStringLiteral("1"), 5})
        .finish();
    constexpr int kStations = 8;
    std::vector<qint64> ids(kStations, 0);
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &AConn, int AStation) {
        AConn.Session().UserID = 1;
        TDocument d = NewOrder(QString());
        for (int n = 0; n <= AStation; ++n)
            AddOrderLine(d, n % 2 ? tartili : parca, "1", "1")
                .Set(QStringLiteral("VADE"), qint64(AStation));
        TDocumentAccess access;
        access.FormID = kFormID;
        access.Unattended = true;
        TScriptedPrompt quiet;
        if (!d.Save(AConn, access, quiet).Saved)
            throw EDatabaseError(quiet.LastMessage());
        ids[size_t(AStation)] = d.ID();
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    QSet<QString> codes;
    for (int s = 0; s < kStations; ++s) {
        const TDataSet lines = QueryToDataSet(
            *conn, QStringLiteral("SELECT VADE FROM TBL_SIPARIS_DETAY WHERE BELGEID = ?"),
            {ids[size_t(s)]});
        EXPECT_EQ(lines.RecordCount(), s + 1);
        for (int r = 0; r < lines.RecordCount(); ++r)
            EXPECT_EQ(lines.Value(r, QStringLiteral("VADE")).AsInteger(), s);
        codes << Scalar("SELECT BELGEKODU FROM TBL_SIPARIS_MAIN WHERE ID = ?", {ids[size_t(s)]})
                     .AsString();
    }
    EXPECT_EQ(codes.size(), kStations);
    EXPECT_FALSE(codes.contains(QString()));
}

// The request link sent by workstations at once stays one row.
TEST_P(OrderWorkstations, RequestLinkIsMadeOnce) {
    TDocument d = NewOrder(QStringLiteral("T-1"));
    AddOrderLine(d, parca, "1", "1");
    ASSERT_TRUE(Save(d)) << LastMessage().toStdString();
    const QStringList errors = AtOnce(*db, 6, [&](TConnection &AConn, int) {
        AConn.Session().UserID = 1;
        CallProc(AConn, "SP_SIPARIS_TALEP_DONUSUM_INSERT;1",
                 {{"@BELGEID", d.ID()}, {"@TALEPID", 9}, {"@SIPTYPE", 0}});
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_TALEP_DONUSUM")), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, OrderWorkstations, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return BackendName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OrderWorkstations);
} // namespace
