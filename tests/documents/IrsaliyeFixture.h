#pragma once
// The invoice fixture's company with what waybills add: a textile model and
// helpers that fill a waybill as its form does, turn it into an invoice and
// read what the database holds of it.
#include "core/db/StoredProc.h"
#include "documents/waybills/IrsaliyeKind.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"
#include "tests/documents/InvoiceFixture.h"

class IrsaliyeDb : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        model = CallProc(*conn, "SP_MODEL_MAIN_INSERT;1",
                         {{"@MODELKODU", "M001"}, {"@MODELADI", "GÖMLEK"}});
    }

    // A new waybill of the movement type as the form fills it: the
    // fixture's account, warehouse and cost centre, the lira, prices without
    // VAT ("Hayır", stored true); no status, as the form sends none.
    TDocument NewWaybill(const QString &AKod, int ATip = HareketTip::AlisIrsaliyesi) const {
        TDocument d(IrsaliyeKind(ATip));
        d.Set(QStringLiteral("BELGEKODU"), AKod);
        d.Set(QStringLiteral("CARIID"), cari);
        d.Set(QStringLiteral("CARIADRESID"), adres);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        d.Set(QStringLiteral("VADETARIHI"), QDateTime(QDate(2026, 4, 9), QTime(0, 0)));
        d.Set(QStringLiteral("DEPOID"), depo);
        d.Set(QStringLiteral("DOVIZID"), tl);
        d.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        d.Set(QStringLiteral("FIYATTIPID"),
              ATip == HareketTip::SatisIrsaliyesi ? satisFiyat : alisFiyat);
        d.Set(QStringLiteral("MASRAFMERKEZIID"), masrafMerkezi);
        d.Set(QStringLiteral("ISKDVDAHIL"), IrsaliyeStoredKDVDahil(1));
        d.Set(QStringLiteral("ISVADELI"), true);
        d.Set(QStringLiteral("SATISTIPI"), QStringLiteral("T"));
        return d;
    }

    // A waybill line of AMiktar of the stock at AFiyat, its amounts as the
    // arithmetic would give them without discounts or VAT.
    TDocumentRow &AddWaybillLine(TDocument &ADocument, qint64 AStok, const char *AMiktar,
                                 const char *AFiyat) const {
        TDocumentRow &line = ADocument.AddLine();
        const TDecimal toplam = DecimalOf(AMiktar) * DecimalOf(AFiyat);
        line.Set(QStringLiteral("STOKID"), AStok);
        line.Set(QStringLiteral("STOKKODU"),
                 AStok == parca ? QStringLiteral("S001") : QStringLiteral("S002"));
        line.Set(QStringLiteral("MIKTAR"), Dec(AMiktar));
        line.Set(QStringLiteral("BIRIMID"), AStok == parca ? adet : kg);
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec("1"));
        line.Set(QStringLiteral("BIRIMFIYATI"), Dec(AFiyat));
        line.Set(QStringLiteral("KDV"), Dec(AStok == parca ? "8" : "18"));
        line.Set(QStringLiteral("KALEMNO"), qint64(ADocument.Lines().size()));
        line.Set(QStringLiteral("DOVIZID"), tl);
        line.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        line.Set(QStringLiteral("DOVIZTUTARI"), toplam);
        for (const char *column : {"KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI"})
            line.Set(QLatin1String(column), Dec("0"));
        line.Set(QStringLiteral("TOPLAMTUTAR"), toplam);
        return line;
    }

    // A model line of AMiktar pieces with its variant rows (stock, quantity).
    TDocumentRow &AddModelLine(TDocument &ADocument, const char *AMiktar,
                               std::initializer_list<std::pair<qint64, const char *>> AVariants) {
        TDocumentRow &line = ADocument.AddChild(TIrsaliyeKind::hsModel);
        line.Set(QStringLiteral("MODELID"), model);
        line.Set(QStringLiteral("MODELKODU"), QStringLiteral("M001"));
        line.Set(QStringLiteral("MIKTAR"), Dec(AMiktar));
        line.Set(QStringLiteral("BIRIMID"), adet);
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec("1"));
        line.Set(QStringLiteral("BIRIMFIYATI"), Dec("1"));
        line.Set(QStringLiteral("KDV"), Dec("8"));
        line.Set(QStringLiteral("DOVIZID"), tl);
        line.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        for (const char *column :
             {"DOVIZTUTARI", "KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI", "TOPLAMTUTAR"})
            line.Set(QLatin1String(column), Dec("0"));
        for (const auto &[stok, miktar] : AVariants) {
            TDocumentRow &v = line.AddChild(TIrsaliyeKind::msStok);
            v.Set(QStringLiteral("STOKID"), stok);
            v.Set(QStringLiteral("MIKTAR"), Dec(miktar));
        }
        return line;
    }

    bool SaveWaybill(TDocument &ADocument, TConnection *AConn = nullptr,
                     const TIrsaliyeIade &AIade = {}) {
        return SaveIrsaliye(ADocument, AConn ? *AConn : *conn, TDocumentAccess(), prompt.Scripted(),
                            AIade)
            .Saved;
    }

    // The invoice of the waybill's kind made from the stored waybill, as the
    // conversion fills it: its header and lines.
    TDocument InvoiceOf(const TDocument &AWaybill, const QString &AKod) const {
        const int tip = AWaybill.Id(QStringLiteral("HAREKETTIPID")) == HareketTip::SatisIrsaliyesi
                            ? HareketTip::SatisFaturasi
                            : HareketTip::AlisFaturasi;
        TDocument f = NewInvoice(AKod, tip);
        f.ConvertFrom(AWaybill, kIrsaliyeFaturaDonusum);
        for (TDocumentRow &line : f.Lines()) {
            line.Set(QStringLiteral("DEPOID"), depo);
            line.Set(QStringLiteral("KALEMNO"), qint64(1));
        }
        return f;
    }

    QString Durumu(qint64 AID, TConnection *AConn = nullptr) const {
        const TDataSet rows = QueryToDataSet(
            AConn ? *AConn : *conn,
            QStringLiteral("SELECT DURUMU FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {AID});
        return rows.IsEmpty() ? QString() : rows.Value(0, QStringLiteral("DURUMU")).AsString();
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

    QString LastMessage() { return prompt.Scripted().LastMessage(); }
    qint64 model = 0;
};
