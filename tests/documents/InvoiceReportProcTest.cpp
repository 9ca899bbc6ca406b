// The reads around an invoice's save and the stock card's cost detail, on
// both databases: the purchase lines with what made up their cost, the
// purchase price change of a list of stocks, the rows the price-change sheet
// takes from an invoice and the monthly invoice limit.
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/documents/InvoiceFixture.h"

namespace {
class InvoiceReportProc : public InvoiceDb {
protected:
    // The procedure's first result set.
    TDataSet Open(const QString &AProcedure, TProcValues AValues) const {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(AProcedure);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        return sp.Data();
    }
    static QString Day(int AMonth, int ADay) {
        return QDate(2026, AMonth, ADay).toString(ShortDateFormat());
    }
    TDataSet CostReport(qint64 AStok, const QString &AFrom, const QString &AUntil) const {
        return Open(QStringLiteral("SP_STOK_MALIYET_REPORT;1"),
                    {{"@STOKID", AStok}, {"@ILKTARIH", AFrom}, {"@SONTARIH", AUntil}});
    }
    // A saved invoice of one line with the discounts and prices as the line
    // arithmetic leaves them.
    qint64 SaveInvoice(const QString &AKod, int ATip, bool AKdvDahil, QDate ADay,
                       std::initializer_list<std::pair<const char *, const char *>> ALine,
                       qint64 AStok = 0) {
        TDocument d = NewInvoice(AKod, ATip);
        d.Set(QStringLiteral("ISKDVDAHIL"), AKdvDahil);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(ADay, QTime(0, 0)));
        TDocumentRow &line = AddLine(d, AStok ? AStok : parca, "10", "118", "973.14");
        line.Set(QStringLiteral("KDV"), Dec("18"));
        for (const auto &[column, value] : ALine)
            line.Set(QLatin1String(column), Dec(value));
        EXPECT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        return d.ID();
    }
};

// A purchase invoice's line as the cost detail lists it: the six discounts,
// the discount amounts, the invoice-discount share, the VAT inclusion and the
// account; the cost and agreed prices are shown with and without VAT from
// the basis the invoice priced them on.
TEST_P(InvoiceReportProc, CostReportTakesThePurchaseLines) {
    const std::initializer_list<std::pair<const char *, const char *>> discounts{
        {"ISKONTO1", "10"},          {"ISKONTO2", "5"},
        {"ISKONTO3", "2.5"},         {"ISKONTO4", "1"},
        {"ISKONTO5", "0.5"},         {"ISKONTO6", "0.25"},
        {"ISKONTOTUTAR", "9"},       {"HARICIISKYUZDE", "2"},
        {"HARICIISKTUTAR", "0.5"},   {"ALTISKONTOTUTAR", "30.51"},
        {"MALIYETFIYATI", "97.314"}, {"SATINALMAFIYATI", "100.3"}};
    const qint64 included =
        SaveInvoice("A-1", HareketTip::AlisFaturasi, true, QDate(2026, 3, 10), discounts);
    const qint64 excluded =
        SaveInvoice("A-2", HareketTip::AlisFaturasi, false, QDate(2026, 3, 12),
                    {{"MALIYETFIYATI", "40.123457"}, {"SATINALMAFIYATI", "38.5"}});
    // Neither a sale nor a purchase outside the period is a purchase line of it.
    SaveInvoice("S-1", HareketTip::SatisFaturasi, false, QDate(2026, 3, 11), {});
    SaveInvoice("A-3", HareketTip::AlisFaturasi, false, QDate(2026, 4, 1), {});

    const TDataSet rows = CostReport(parca, Day(3, 1), Day(3, 31));
    ASSERT_EQ(rows.RecordCount(), 2);
    struct TExpected {
        const char *Column;
        const char *Included, *Excluded;
    } expected[] = {
        {"MIKTAR", "10", "10"},
        {"BIRIMFIYATI", "118", "118"},
        {"KDV", "18", "18"},
        {"ISKONTO1", "10", "0"},
        {"ISKONTO2", "5", "0"},
        {"ISKONTO3", "2.5", "0"},
        {"ISKONTO4", "1", "0"},
        {"ISKONTO5", "0.5", "0"},
        {"ISKONTO6", "0.25", "0"},
        {"ISKONTOTUTAR", "9", "0"},
        {"HARICIISK", "2", "0"},
        {"HARICIISKTUTAR", "0.5", "0"},
        {"FATURAALTISKTUT", "30.51", "0"},
        {"TOPLAMTUTAR", "973.14", "973.14"},
        {"FIYATFARKTUTAR", "0", "0"},
        {"GERIDONUSUMTUTAR", "0", "0"},
        // 97.314 with 18 % VAT in it, and 40.123457 with 8 % added.
        {"MALIYETFIYATI", "82.469492", "40.123457"},
        {"MALIYETFIYATIKDV", "97.314", "47.345679"},
        {"SATINALMAFIYATI", "85", "38.5"},
        {"SATINALMAFIYATIKDV", "100.3", "45.43"},
    };
    for (const TExpected &e : expected) {
        SCOPED_TRACE(e.Column);
        EXPECT_EQ(rows.Value(0, QLatin1String(e.Column)).AsDecimal(), DecimalOf(e.Included));
        EXPECT_EQ(rows.Value(1, QLatin1String(e.Column)).AsDecimal(), DecimalOf(e.Excluded));
    }
    EXPECT_EQ(rows.Value(0, QStringLiteral("BELGEID")).AsLargeInt(), included);
    EXPECT_EQ(rows.Value(1, QStringLiteral("BELGEID")).AsLargeInt(), excluded);
    EXPECT_EQ(rows.Value(0, QStringLiteral("BELGEKODU")).AsString(), "A-1");
    EXPECT_EQ(rows.Value(0, QStringLiteral("BELGETARIHI")).AsDateTime().date(), QDate(2026, 3, 10));
    EXPECT_TRUE(rows.Value(0, QStringLiteral("ISKDVDAHIL")).AsBoolean());
    EXPECT_FALSE(rows.Value(1, QStringLiteral("ISKDVDAHIL")).AsBoolean());
    EXPECT_EQ(rows.Value(0, QStringLiteral("KDVDURUMU")).AsString(), "Dahil");
    EXPECT_EQ(rows.Value(1, QStringLiteral("KDVDURUMU")).AsString(), "Hariç");
    EXPECT_EQ(rows.Value(0, QStringLiteral("BIRIM")).AsString(), "ADET");
    EXPECT_EQ(rows.Value(0, QStringLiteral("CARIID")).AsLargeInt(), cari);
    EXPECT_EQ(rows.Value(0, QStringLiteral("CARIADI")).AsString(), "ÖRNEK GIDA LTD.");
}

// The rows of purchases that are no invoices (a service invoice's movement)
// stay as the movements give them, in date order among the lines; an
// invoice's own movement is not listed beside its line.
TEST_P(InvoiceReportProc, CostReportKeepsTheOtherPurchaseMovements) {
    SaveInvoice("A-1", HareketTip::AlisFaturasi, false, QDate(2026, 3, 12),
                {{"MALIYETFIYATI", "40"}});
    TStokHareketRow service;
    service.StokID = parca;
    service.DepoID = depo;
    service.HareketTipID = 35;
    service.BelgeID = 1;
    service.BelgeKodu = QStringLiteral("H-1");
    service.Tarih = QDateTime(QDate(2026, 3, 11), QTime(9, 0));
    service.GirenMiktar = DecimalOf("4");
    service.Fiyat = DecimalOf("2.5");
    service.Tutar = DecimalOf("10");
    PostStokHareket(*conn, {service});

    const TDataSet rows = CostReport(parca, Day(3, 1), Day(3, 31));
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.Value(0, QStringLiteral("BELGEKODU")).AsString(), "H-1");
    EXPECT_EQ(rows.Value(0, QStringLiteral("TOPLAMTUTAR")).AsDecimal(), DecimalOf("10"));
    EXPECT_EQ(rows.Value(1, QStringLiteral("BELGEKODU")).AsString(), "A-1");
    EXPECT_EQ(rows.Value(1, QStringLiteral("MALIYETFIYATI")).AsDecimal(), DecimalOf("40"));
    EXPECT_THROW(CostReport(parca, QStringLiteral("31.31.2026"), Day(3, 31)), EDatabaseError);
}

// A stock's given purchase price against its current one: the last purchase
// line's unit price (the latest by date), else the purchase price list's
// price; a stock never bought nor priced changes with its first price.
TEST_P(InvoiceReportProc, PurchasePriceChangeFindsTheStocksWhosePriceMoves) {
    CallProc(*conn, "SP_STOK_FIYAT_INSERT_UPDATE;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("10")}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT_UPDATE;1",
             {{"@STOKID", tartili}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("99")}});
    SaveInvoice("A-1", HareketTip::AlisFaturasi, false, QDate(2026, 3, 1), {{"BIRIMFIYATI", "7"}},
                tartili);
    SaveInvoice("A-0", HareketTip::AlisFaturasi, false, QDate(2026, 2, 1), {{"BIRIMFIYATI", "6"}},
                tartili);
    // A sale's price is no purchase price.
    SaveInvoice("S-1", HareketTip::SatisFaturasi, false, QDate(2026, 3, 2), {{"BIRIMFIYATI", "9"}},
                tartili);
    const qint64 yeni = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                 {{"@STOKKODU", "S003"},
                                  {"@STOKADI", "YENİ ÜRÜN"},
                                  {"@TOPTANKDVID", kdv8},
                                  {"@PERAKENDEKDVID", kdv8},
                                  {"@BIRIMID", adet}});
    struct TCase {
        QString List;
        std::vector<qint64> Changed;
        std::vector<const char *> Was; // "" for no price yet
    } cases[] = {
        {QStringLiteral("%1~10.000").arg(parca), {}, {}},
        {QStringLiteral("%1~10.5").arg(parca), {parca}, {"10"}},
        {QStringLiteral("%1~7").arg(tartili), {}, {}},
        {QStringLiteral("%1~7.25").arg(tartili), {tartili}, {"7"}},
        {QStringLiteral("%1~0.0000001").arg(yeni), {yeni}, {""}},
        // A stock twice is one row; the order is the list's.
        {QStringLiteral("%1~7.5,%2~11,%2~12").arg(tartili).arg(parca),
         {tartili, parca},
         {"7", "10"}},
        {QStringLiteral("%1~10,%2~7").arg(parca).arg(tartili), {}, {}},
        {QString(), {}, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.List.toStdString());
        const TDataSet rows =
            Open(QStringLiteral("SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL;1"), {{"@STOKS", c.List}});
        ASSERT_EQ(rows.RecordCount(), int(c.Changed.size()));
        for (int r = 0; r < rows.RecordCount(); ++r) {
            EXPECT_EQ(rows.Value(r, QStringLiteral("STOKID")).AsLargeInt(), c.Changed[size_t(r)]);
            const TField was = rows.Value(r, QStringLiteral("ESKIFIYAT"));
            if (*c.Was[size_t(r)] == 0)
                EXPECT_TRUE(was.IsNull());
            else
                EXPECT_EQ(was.AsDecimal(), DecimalOf(c.Was[size_t(r)]));
        }
    }
    const TDataSet one = Open(QStringLiteral("SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL;1"),
                              {{"@STOKS", QStringLiteral("%1~10.5").arg(parca)}});
    EXPECT_EQ(one.Value(0, QStringLiteral("STOKKODU")).AsString(), "S001");
    EXPECT_EQ(one.Value(0, QStringLiteral("YENIFIYAT")).AsDecimal(), DecimalOf("10.5"));
}

// A list that is not "id~price" pairs with "." decimals is refused naming
// the part at fault, whatever the rest would have found.
TEST_P(InvoiceReportProc, PurchasePriceChangeRefusesAMalformedList) {
    const QString id = QString::number(parca);
    const struct {
        QString List, Part;
    } cases[] = {
        {id + QStringLiteral("~10.5,"), QString()},
        {id + QStringLiteral("~10,5"), QStringLiteral("5")},
        {id + QStringLiteral("~1e3"), id + QStringLiteral("~1e3")},
        {id + QStringLiteral("~abc"), id + QStringLiteral("~abc")},
        {QStringLiteral("x~10"), QStringLiteral("x~10")},
        {id + QStringLiteral("~"), id + QStringLiteral("~")},
        {QStringLiteral("~10"), QStringLiteral("~10")},
        {id + QStringLiteral("~1~2"), id + QStringLiteral("~1~2")},
        {QStringLiteral("0~10"), QStringLiteral("0~10")},
        {QStringLiteral("10"), QStringLiteral("10")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.List.toStdString());
        try {
            Open(QStringLiteral("SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL;1"), {{"@STOKS", c.List}});
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.contains(
                QStringLiteral("Stok Fiyat Listesi Hatalı.! \"%1\" Stok ID~Fiyat Biçiminde Değil.")
                    .arg(c.Part)))
                << e.Message.toStdString();
        }
    }
}

// The price-change sheet's rows of an invoice: each stock once, in line
// order, its cost and agreed prices without VAT (taken out when the invoice
// priced with VAT), the stock's percentages, the branch's sales price type
// and the supplier.
TEST_P(InvoiceReportProc, PriceChangeSheetRowsOfAnInvoice) {
    conn->Write(
        QStringLiteral("UPDATE TBL_STOK_MAIN SET MASRAFYUZDE = ?, KARYUZDE = ? WHERE ID = ?"),
        {Dec("2.5"), Dec("30"), parca});
    TDocument d = NewInvoice(QStringLiteral("A-1"));
    d.Set(QStringLiteral("ISKDVDAHIL"), true);
    auto price = [](TDocumentRow &ALine, const char *ACost, const char *AAgreed) {
        ALine.Set(QStringLiteral("MALIYETFIYATI"), Dec(ACost));
        ALine.Set(QStringLiteral("SATINALMAFIYATI"), Dec(AAgreed));
    };
    price(AddLine(d, tartili, "2", "11.8", "23.6"), "11.8", "11.21");
    price(AddLine(d, parca, "3", "5.4", "16.2"), "5.4", "5.184");
    price(AddLine(d, tartili, "1", "12", "12"), "12", "12");
    ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();

    const auto sheet = [&](qint64 AID) {
        return Open(QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE;1"),
                    {{"@BELGEID", AID}});
    };
    // No branch price type yet: the first valid sales price type.
    TDataSet rows = sheet(d.ID());
    ASSERT_EQ(rows.RecordCount(), 2);
    struct {
        qint64 Stok;
        const char *Kod, *Cost, *CostVat, *Agreed, *Vat, *Masraf, *Kar;
    } expected[] = {{tartili, "S002", "10", "11.8", "9.5", "18", "0", "0"},
                    {parca, "S001", "5", "5.4", "4.8", "8", "2.5", "30"}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const auto &e = expected[r];
        auto v = [&](const char *AColumn) { return rows.Value(r, QLatin1String(AColumn)); };
        EXPECT_EQ(v("STOKID").AsLargeInt(), e.Stok);
        EXPECT_EQ(v("STOKKODU").AsString(), e.Kod);
        EXPECT_EQ(v("MALIYETFIYATI").AsDecimal(), DecimalOf(e.Cost));
        EXPECT_EQ(v("MALIYETFIYATIKDV").AsDecimal(), DecimalOf(e.CostVat));
        EXPECT_EQ(v("SATINALMAFIYATI").AsDecimal(), DecimalOf(e.Agreed));
        EXPECT_EQ(v("ALISKDV").AsDecimal(), DecimalOf(e.Vat));
        EXPECT_EQ(v("MASRAFYUZDE").AsDecimal(), DecimalOf(e.Masraf));
        EXPECT_EQ(v("KARYUZDE").AsDecimal(), DecimalOf(e.Kar));
        EXPECT_EQ(v("FIYATTIPID").AsLargeInt(), satisFiyat);
        EXPECT_EQ(v("FIYATTIPI").AsString(), "PERAKENDE");
        EXPECT_EQ(v("CARIID").AsLargeInt(), cari);
        EXPECT_EQ(v("CARIADI").AsString(), "ÖRNEK GIDA LTD.");
    }
    // The branch of the invoice's warehouse names its own.
    const qint64 ikinci =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                 {{"@ACIKLAMA", "ŞUBE FİYATI"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    conn->Write(QStringLiteral("UPDATE TBL_SUBE_MAIN SET FIYATTIPID = ? WHERE ID = ?"),
                {ikinci, sube});
    rows = sheet(d.ID());
    EXPECT_EQ(rows.Value(0, QStringLiteral("FIYATTIPID")).AsLargeInt(), ikinci);
    EXPECT_EQ(rows.Value(0, QStringLiteral("FIYATTIPI")).AsString(), "ŞUBE FİYATI");
    // An invoice that is not there has no rows (the sheet says so itself).
    EXPECT_EQ(sheet(d.ID() + 100).RecordCount(), 0);
}

// The account's invoices of the kind in the invoice's month against the
// monthly limit; other months, kinds and accounts do not count.
TEST_P(InvoiceReportProc, InvoiceLimitWarnsOverTheMonthlyLimit) {
    auto invoice = [&](const QString &AKod, int ATip, QDate ADay, const char *ATotal,
                       qint64 ACari = 0) {
        TDocument d = NewInvoice(AKod, ATip, ACari);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(ADay, QTime(0, 0)));
        d.Set(QStringLiteral("TOPLAMTUTAR"), Dec(ATotal));
        AddLine(d, parca, "1", ATotal, ATotal);
        EXPECT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        return d.ID();
    };
    invoice(QStringLiteral("A-1"), HareketTip::AlisFaturasi, QDate(2026, 3, 1), "4000");
    const qint64 id =
        invoice(QStringLiteral("A-2"), HareketTip::AlisFaturasi, QDate(2026, 3, 31), "1000.5");
    invoice(QStringLiteral("A-3"), HareketTip::AlisFaturasi, QDate(2026, 2, 28), "9000");
    invoice(QStringLiteral("A-4"), HareketTip::AlisFaturasi, QDate(2026, 4, 1), "9000");
    invoice(QStringLiteral("S-1"), HareketTip::SatisFaturasi, QDate(2026, 3, 5), "9000");
    invoice(QStringLiteral("A-5"), HareketTip::AlisFaturasi, QDate(2026, 3, 5), "9000", cari2);
    const QString over = QStringLiteral("C001 - ÖRNEK GIDA LTD. Carisinin 03.2026 Ayı Fatura "
                                        "Toplamı %1, Aylık Fatura Limitini (%2) Aşıyor.!")
                             .arg(FormatFloat(QStringLiteral("0,.#0"), DecimalOf("5000.5")));
    const struct {
        const char *Limit;
        QString Message;
    } cases[] = {
        {"5000", over.arg(FormatFloat(QStringLiteral("0,.#0"), DecimalOf("5000")))},
        {"5000.49", over.arg(FormatFloat(QStringLiteral("0,.#0"), DecimalOf("5000.49")))},
        {"5000.5", QString()},
        {"6000", QString()},
        {"0", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Limit);
        const TDataSet rows = Open(QStringLiteral("SP_FATURA_LIMIT_KONTROL_REPORT;1"),
                                   {{"@BELGEID", id}, {"@FATURALIMITIAY", Dec(c.Limit)}});
        ASSERT_EQ(rows.RecordCount(), 1);
        EXPECT_EQ(rows.Value(0, QStringLiteral("FATURAMESSAGE")).AsString(), c.Message);
        EXPECT_EQ(rows.Value(0, QStringLiteral("FATURATOPLAMI")).AsDecimal(), DecimalOf("5000.5"));
    }
    EXPECT_THROW(Open(QStringLiteral("SP_FATURA_LIMIT_KONTROL_REPORT;1"),
                      {{"@BELGEID", id + 100}, {"@FATURALIMITIAY", Dec("1")}}),
                 EDatabaseError);
}

INSTANTIATE_TEST_SUITE_P(Backends, InvoiceReportProc, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
