#pragma once
// The invoice family's fixture with what its collections name: two cash
// boxes, a bank that takes cards through a merchant account and one that
// does not, and a way to book a voucher line against an invoice as the
// save books it.
#include "accounts/db/CariHareketDatabase.h"
#include "money/db/ParaHareketDatabase.h"
#include "money/db/TahsilatFisi.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/money/MoneyHolders.h"

class TahsilatDb : public InvoiceDb {
protected:
    static constexpr qint64 kKasa1 = 101, kKasa2 = 102, kKartBanka = 201, kBanka = 202;

    void SetUp() override {
        InvoiceDb::SetUp();
        AddMoneyHolders(*conn, tl, {kKasa1, kKasa2}, {kKartBanka, kBanka});
        CallProc(*conn, "SP_BANKA_ISYERI_INSERT;1",
                 {{"@BANKAID", kKartBanka}, {"@ISYERINO", "ISY-1"}});
    }

    // A sales invoice header of the total, straight through its procedure.
    qint64 Invoice(const QString &AKod, const char *AToplam) const {
        const qint64 id = InsertHeader(*conn, AKod, HareketTip::SatisFaturasi, cari);
        conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET TOPLAMTUTAR = ? WHERE ID = ?"),
                    {Dec(AToplam), id});
        return id;
    }

    // One collection voucher of the invoice on a box ("N") or a bank ("K").
    qint64 Book(TConnection &AConn, qint64 AFatura, bool ABanka, qint64 AHesap, const char *ATutar,
                const char *AKomisyon = "0", int ARow = 1, const QString &AKod = QString()) const {
        TFaturaTahsilatFisi fis;
        fis.Banka = ABanka;
        fis.HesapID = AHesap;
        fis.BelgeKodu = AKod.isEmpty() ? QStringLiteral("T%1-%2").arg(AFatura).arg(ARow) : AKod;
        fis.HareketTipID = ABanka ? HareketTip::BankaTahsilat : HareketTip::KasaTahsilat;
        fis.BelgeTarihi = QDate(2026, 3, 10);
        fis.DovizID = tl;
        fis.Tutar = DecimalOf(ATutar);
        fis.DovizTutari = fis.Tutar;
        fis.KomisyonTutari = DecimalOf(AKomisyon);
        fis.KomisyonOrani = fis.KomisyonTutari.IsZero() ? TDecimal() : DecimalOf("2.5");
        fis.TaksitSayisi = fis.KomisyonTutari.IsZero() ? 0 : 3;
        fis.TutarYazi = QStringLiteral("yazıyla");
        fis.CariID = cari;
        fis.FaturaID = AFatura;
        return BookFaturaTahsilatFisi(AConn, fis, ARow);
    }

    TDecimal Bakiye(const char *ATable, qint64 AID) const {
        return Scalar(
                   QStringLiteral("SELECT BAKIYE FROM %1 WHERE ID = ?").arg(QLatin1String(ATable)),
                   {AID})
            .AsDecimal();
    }
    // Every stored balance equals its movements' sum: recomputing changes none.
    void ExpectBalancesHold() const {
        EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::Kasa), 0);
        EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::Banka), 0);
        EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
    }
    TDecimal OpenAmount(qint64 AFatura) const {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = AFatura;
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = HareketTip::SatisFaturasi;
        sp.Open();
        return sp.Eof() ? TDecimal(-1) : sp.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
    }
};
