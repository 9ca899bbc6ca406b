// What the card vouchers bound to an invoice change in its open amount and
// its payment list, for a sales and a purchase invoice; and the quick-sale
// invoice's second save, which replaces its own cash and bank vouchers,
// leaving a card voucher of the invoice alone.
#include "core/db/Connection.h"
#include "tests/documents/TahsilatFixture.h"

namespace {
class FaturaOdemeList : public TahsilatDb {
protected:
    void SetUp() override {
        TahsilatDb::SetUp();
        const qint64 tip = CallProc(*conn, "SP_BANKA_KREDI_TIP_INSERT;1", {{"@TIPADI", "TİCARİ"}});
        kart = CallProc(*conn, "SP_BANKA_KREDI_KART_INSERT;1",
                        {{"@BANKAID", kBanka},
                         {"@KARTNO", "4000000000000001"},
                         {"@KARTSAHIBI", "FİRMA"},
                         {"@KREDITIPID", tip},
                         {"@KARTLIMITI", 5000}});
    }
    // A card voucher of one line bound to the invoice, as its form saves it.
    qint64 KartFis(bool ATahsilat, qint64 AFatura, qint64 AHolder, const char *ATutar) {
        const QString stem = ATahsilat ? QStringLiteral("BANKA_KREDI_KART_TAHSILAT_FIS")
                                       : QStringLiteral("BANKA_KREDI_KART_ODEME_FIS");
        TTransactionScope scope(*conn);
        const qint64 id = CallProc(*conn, QStringLiteral("SP_%1_MAIN_INSERT;1").arg(stem),
                                   {{"@CARIID", cari},
                                    {"@HAREKETTIPID", ATahsilat ? 74 : 73},
                                    {"@BELGEKODU", ATahsilat ? "KT-1" : "KO-1"},
                                    {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                                    {"@TOPLAMTUTAR", Dec(ATutar)},
                                    {"@FATURAID", AFatura}});
        CallProc(*conn, QStringLiteral("SP_%1_DETAY_INSERT;1").arg(stem),
                 {{"@BELGEID", id},
                  {ATahsilat ? "@BANKAID" : "@KREDIKARTID", AHolder},
                  {"@TAKSITSAYISI", 1},
                  {"@TOPLAMTUTAR", Dec(ATutar)}});
        scope.Commit();
        return id;
    }
    TDecimal Open(qint64 AFatura, int ATip) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = AFatura;
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = ATip;
        sp.Open();
        return sp.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
    }
    // The invoice's payment list as kind=amount per row.
    QStringList Payments(qint64 AFatura) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_FATURA_ODEME_LISTESI;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@FATURAID")) = AFatura;
        sp.Open();
        QStringList out;
        for (; !sp.Eof(); sp.Next())
            out << QStringLiteral("%1:%2=%3")
                       .arg(sp.FieldByName("ISLEMTIPI").AsInteger())
                       .arg(sp.FieldByName("ACIKLAMA").AsString())
                       .arg(sp.FieldByName("ODEMETUTARI").AsDecimal().ToString(2));
        return out;
    }
    qint64 kart = 0;
};

TEST_P(FaturaOdemeList, CardVouchersLowerTheOpenAmountAndAreListedByTheirKind) {
    const qint64 satis = Invoice("S1", "300");
    Book(*conn, satis, false, kKasa1, "50");
    const qint64 tahsilat = KartFis(true, satis, kKartBanka, "120");
    EXPECT_EQ(Open(satis, HareketTip::SatisFaturasi), DecimalOf("130"));
    EXPECT_EQ(Payments(satis), (QStringList{QStringLiteral("1:Kasa Tahsilatı=50.00"),
                                            QStringLiteral("4:Kredi Kartı Tahsilatı=120.00")}));

    const qint64 alis = InsertHeader(*conn, QStringLiteral("A1"), HareketTip::AlisFaturasi, cari);
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET TOPLAMTUTAR = 200 WHERE ID = ?"),
                {alis});
    KartFis(false, alis, kart, "200");
    EXPECT_EQ(Open(alis, HareketTip::AlisFaturasi), TDecimal());
    EXPECT_EQ(Payments(alis), QStringList{QStringLiteral("3:Kredi Kartı Ödemesi=200.00")});

    // The quick sale's second save removes its cash and bank vouchers only.
    {
        TTransactionScope scope(*conn);
        DeleteFaturaTahsilatFisleri(*conn, satis);
        scope.Commit();
    }
    EXPECT_EQ(Payments(satis), QStringList{QStringLiteral("4:Kredi Kartı Tahsilatı=120.00")});
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN")), 1);
    // A voucher deleted gives its amount back to the invoice.
    CallProc(*conn, "SP_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN_DELETE;1", {{"@ID", tahsilat}});
    EXPECT_EQ(Open(satis, HareketTip::SatisFaturasi), DecimalOf("300"));
    ExpectMoneyBalancesHold(*conn);
    EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::KrediKart), 0);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FaturaOdemeList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
