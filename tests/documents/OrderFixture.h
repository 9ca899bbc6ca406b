#pragma once
// The invoice fixture's company (units, VAT rates, price types, currencies,
// a head-office warehouse, accounts, stocks) with what orders add: a second
// warehouse, a textile model, and helpers that fill an order as the order
// form does and read the procedures' rows.
#include "core/db/StoredProc.h"
#include "documents/order/SiparisKind.h"
#include "documents/order/db/SiparisDatabase.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/documents/InvoiceFixture.h"

class OrderDb : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                         {{"@SUBEID", sube}, {"@DEPOKODU", "SD"}, {"@DEPOADI", "ŞUBE DEPO"}});
        model = CallProc(*conn, "SP_MODEL_MAIN_INSERT;1",
                         {{"@MODELKODU", "M001"}, {"@MODELADI", "GÖMLEK"}});
    }

    // A new order of the movement type as the form fills it: the fixture's
    // account, warehouse and cost centre, the lira, the price type of the
    // kind, prices without VAT ("Hayır").
    TDocument NewOrder(const QString &AKod, int ATip = HareketTip::SatisSiparisi,
                       qint64 ADepo = 0) const {
        TDocument d(SiparisKind(ATip));
        d.Set(QStringLiteral("BELGEKODU"), AKod);
        d.Set(QStringLiteral("CARIID"), cari);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        d.Set(QStringLiteral("VADETARIHI"), QDateTime(QDate(2026, 4, 9), QTime(0, 0)));
        d.Set(QStringLiteral("TESLIMTARIHI"), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
        d.Set(QStringLiteral("DEPOID"), ADepo ? ADepo : depo);
        d.Set(QStringLiteral("DOVIZID"), tl);
        d.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        d.Set(QStringLiteral("FIYATTIPID"),
              ATip == HareketTip::AlisSiparisi ? alisFiyat : satisFiyat);
        d.Set(QStringLiteral("MASRAFMERKEZIID"), masrafMerkezi);
        d.Set(QStringLiteral("ISKDVDAHIL"), true);
        d.Set(QStringLiteral("ISVADELI"), true);
        d.Set(QStringLiteral("SATISTIPI"), QStringLiteral("T"));
        d.Set(QStringLiteral("DURUMU"), SiparisDurumu::Acik);
        return d;
    }

    // A line of AMiktar of the stock in the unit (the box of twelve when
    // AKoli) at AFiyat; the kind works out its amounts at the save.
    TDocumentRow &AddOrderLine(TDocument &ADocument, qint64 AStok, const char *AMiktar,
                               const char *AFiyat, bool AKoli = false) const {
        TDocumentRow &line = ADocument.AddLine();
        line.Set(QStringLiteral("STOKID"), AStok);
        line.Set(QStringLiteral("STOKKODU"),
                 AStok == parca ? QStringLiteral("S001") : QStringLiteral("S002"));
        line.Set(QStringLiteral("MIKTAR"), Dec(AMiktar));
        line.Set(QStringLiteral("BIRIMID"), AKoli ? koli : (AStok == parca ? adet : kg));
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec(AKoli ? "12" : "1"));
        line.Set(QStringLiteral("BIRIMFIYATI"), Dec(AFiyat));
        line.Set(QStringLiteral("KDV"), Dec(AStok == parca ? "8" : "18"));
        line.Set(QStringLiteral("DOVIZID"), tl);
        line.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        return line;
    }

    // A model line of AMiktar pieces with its variant rows (stock, quantity).
    TDocumentRow &AddModelLine(TDocument &ADocument, const char *AMiktar, const char *AFiyat,
                               std::initializer_list<std::pair<qint64, const char *>> AVariants) {
        TDocumentRow &line = ADocument.AddChild(TSiparisKind::hsModel);
        line.Set(QStringLiteral("MODELID"), model);
        line.Set(QStringLiteral("MODELKODU"), QStringLiteral("M001"));
        line.Set(QStringLiteral("MIKTAR"), Dec(AMiktar));
        line.Set(QStringLiteral("BIRIMID"), adet);
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec("1"));
        line.Set(QStringLiteral("BIRIMFIYATI"), Dec(AFiyat));
        line.Set(QStringLiteral("KDV"), Dec("8"));
        line.Set(QStringLiteral("DOVIZID"), tl);
        line.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        for (const char *column :
             {"DOVIZTUTARI", "KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI", "TOPLAMTUTAR"})
            line.Set(QLatin1String(column), Dec("0"));
        for (const auto &[stok, miktar] : AVariants) {
            TDocumentRow &v = line.AddChild(TSiparisKind::msStok);
            v.Set(QStringLiteral("STOKID"), stok);
            v.Set(QStringLiteral("MIKTAR"), Dec(miktar));
        }
        return line;
    }

    // The rows of a procedure's first result.
    TDataSet Rows(const char *AProc, TProcValues AValues, TConnection *AConn = nullptr) const {
        TStoredProc sp(AConn ? AConn : conn.get());
        sp.SetProcedureName(QLatin1String(AProc));
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        return sp.Data();
    }

    // A stock movement of the warehouse: in (positive) or out (negative).
    void Move(qint64 AStok, QVariant ADepo, const char *AMiktar,
              int ATip = HareketTip::AlisFaturasi, const char *AFiyat = "0") const {
        TStokHareketRow r;
        r.StokID = AStok;
        r.DepoID = std::move(ADepo);
        r.HareketTipID = ATip;
        r.Tarih = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).addSecs(++moves);
        const TDecimal q = DecimalOf(AMiktar);
        if (TDecimal() < q)
            r.GirenMiktar = q;
        else
            r.CikanMiktar = -q;
        r.Fiyat = DecimalOf(AFiyat);
        PostStokHareket(*conn, {r});
    }

    void SetState(qint64 AOrder, const QString &ADurumu) const {
        conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_MAIN SET DURUMU = ? WHERE ID = ?"),
                    {ADurumu, AOrder});
    }

    QString LastMessage() { return prompt.Scripted().LastMessage(); }

    qint64 depo2 = 0, model = 0;
    mutable int moves = 0;
};
