// The two stock-report procedures the invoice grid's menu calls, on both
// databases: the latest net purchase cost of a list of stocks and the
// invoice's lines condensed by a stock classification.
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "tests/documents/InvoiceFixture.h"

namespace {
class FaturaMenuProc : public InvoiceDb {
protected:
    TDataSet Open(const QString &AProcedure, TProcValues AValues) const {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(AProcedure);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        return sp.Data();
    }
    struct TLine {
        qint64 Stok;
        const char *Miktar, *Fiyat, *Kdv, *KdvTutari, *Indirim, *Toplam;
        bool Koli = false; // in boxes of twelve
    };
    // A saved invoice of the kind, on the day, with the lines as the line
    // arithmetic leaves them.
    qint64 SaveInvoice(const QString &AKod, int ATip, QDate ADay, std::vector<TLine> ALines,
                       bool AKdvDahil = false) {
        TDocument d = NewInvoice(AKod, ATip);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(ADay, QTime(0, 0)));
        d.Set(QStringLiteral("ISKDVDAHIL"), AKdvDahil);
        for (const TLine &l : ALines) {
            TDocumentRow &line = AddLine(d, l.Stok, l.Miktar, l.Fiyat, l.Toplam);
            line.Set(QStringLiteral("KDV"), Dec(l.Kdv));
            line.Set(QStringLiteral("KDVTUTARI"), Dec(l.KdvTutari));
            line.Set(QStringLiteral("INDIRIMTUTARI"), Dec(l.Indirim));
            if (l.Koli) {
                line.Set(QStringLiteral("BIRIMID"), koli);
                line.Set(QStringLiteral("BIRIMCARPAN"), Dec("12"));
            }
        }
        EXPECT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        return d.ID();
    }
};

// The cost of a base unit without VAT of the latest purchase by date, its
// discounts taken off, whatever unit it was bought in; sales and older
// purchases entered later do not count, a stock never bought has no row, and
// the list is refused naming its parameter when a part is no number.
TEST_P(FaturaMenuProc, NetCostIsTheLatestPurchasePerBaseUnitWithoutVat) {
    SaveInvoice("A-1", HareketTip::AlisFaturasi, QDate(2026, 3, 5),
                {{parca, "10", "10", "8", "8", "0", "108"}});
    // Two boxes of twelve at 108 a box, 10 % off: 216 without VAT for 24.
    SaveInvoice("A-2", HareketTip::AlisFaturasi, QDate(2026, 3, 10),
                {{parca, "2", "108", "8", "17.28", "21.6", "233.28", true}});
    SaveInvoice("S-1", HareketTip::SatisFaturasi, QDate(2026, 3, 12),
                {{parca, "1", "50", "8", "4", "0", "54"}});
    SaveInvoice("A-3", HareketTip::AlisFaturasi, QDate(2026, 3, 1),
                {{parca, "1", "30", "8", "2.4", "0", "32.4"}});

    const QString list = QStringLiteral("%1,%2,%1").arg(tartili).arg(parca);
    const TDataSet rows = Open(QStringLiteral("SP_STOK_NET_MALIYET;1"), {{"@STOKIDS", list}});
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.Value(0, QStringLiteral("STOKID")).AsLargeInt(), parca);
    EXPECT_EQ(rows.Value(0, QStringLiteral("KDVHARICALIS")).AsDecimal(), DecimalOf("9"));

    try {
        Open(QStringLiteral("SP_STOK_NET_MALIYET;1"),
             {{"@STOKIDS", QStringLiteral("%1,1 OR 1=1").arg(parca)}});
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("@STOKIDS"))) << e.Message.toStdString();
    }
}

// One row per classification value and VAT rate in the order they first
// appear: the quantity in base units and the amounts of its lines, with a
// unit price and a discount percentage that give the gross amount back; a
// stock without a value of the classification has an empty one.
TEST_P(FaturaMenuProc, GroupReportCondensesTheLinesByClassification) {
    const qint64 cay =
        CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "01"}, {"@GRUPADI", "ÇAY"}});
    conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET GRUPID = ? WHERE ID = ?"), {cay, parca});
    const qint64 haric = SaveInvoice("A-1", HareketTip::AlisFaturasi, QDate(2026, 3, 10),
                                     {{parca, "2", "50", "18", "16.2", "10", "106.2"},
                                      {tartili, "1.5", "20", "8", "2.4", "0", "32.4"},
                                      {parca, "1", "60", "18", "10.8", "0", "70.8", true}});
    const qint64 dahil = SaveInvoice("A-2", HareketTip::AlisFaturasi, QDate(2026, 3, 10),
                                     {{parca, "2", "59", "18", "18", "0", "118"}}, true);
    struct TRow {
        const char *Grup, *Miktar, *Fiyat, *Kdv, *Haric, *KdvTutar, *Yuzde, *Indirim, *Dahil;
    };
    const struct {
        qint64 Belge;
        std::vector<TRow> Rows;
    } cases[] = {
        {haric,
         {{"ÇAY", "14", "11.428571", "18", "160", "27", "6.25", "10", "177"},
          {"", "1.5", "20", "8", "30", "2.4", "0", "0", "32.4"}}},
        {dahil, {{"ÇAY", "2", "59", "18", "100", "18", "0", "0", "118"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Belge);
        const TDataSet rows = Open(QStringLiteral("SP_FATURA_GRUP_REPORT;1"),
                                   {{"@BELGEID", c.Belge}, {"@GRUPTIPI", 0}});
        ASSERT_EQ(rows.RecordCount(), int(c.Rows.size()));
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const TRow &e = c.Rows[size_t(r)];
            EXPECT_EQ(rows.Value(r, QStringLiteral("GRUPTIPI")).AsString(),
                      QString::fromUtf8(e.Grup));
            for (const auto &[column, value] :
                 {std::pair{"MIKTAR", e.Miktar}, std::pair{"BIRIMFIYAT", e.Fiyat},
                  std::pair{"KDVORANI", e.Kdv}, std::pair{"KDVHARICTUTAR", e.Haric},
                  std::pair{"KDVTUTAR", e.KdvTutar}, std::pair{"ISKONTOYUZDE", e.Yuzde},
                  std::pair{"INDIRIMTUTARI", e.Indirim}, std::pair{"KDVDAHILTUTAR", e.Dahil}})
                EXPECT_EQ(rows.Value(r, QLatin1String(column)).AsDecimal(), DecimalOf(value))
                    << r << " " << column;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaMenuProc, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
