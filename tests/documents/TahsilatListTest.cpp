// The collection types an invoice is collected on, what the vouchers of an
// invoice hold and leave open, and the vouchers' delete with every movement
// they posted.
#include "core/db/StoredProc.h"
#include "tests/documents/TahsilatFixture.h"

namespace {

// The fixture adds one reader for the collection list to the bookings, balances and open amounts
// it takes from TahsilatDb. Each test books through the inherited connection and then compares
// what the procedures return.
class TahsilatList : public TahsilatDb {
protected:
    // Amounts are kept as text with two decimals, so a value with a wrong scale or rounding fails
    // as plainly as a wrong sum.
    struct TRow {
        QString Tip;
        qint64 FinansTipID;
        QString Aciklama;
        QString Tutar, Komisyon;
        int Taksit;
    };
    // Reads the whole list in the order the procedure returns it, since the callers compare rows
    // by position. Zero stands for no invoice, and the checks on the movement kind and the credit
    // number run for every row of every call.
    std::vector<TRow> List(qint64 AFatura) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_FINANS_TAHSILAT_LIST;1"));
        sp.Parameters.Refresh();
        // For zero the parameter is left unassigned instead of being sent as an invoice number.
        if (AFatura > 0)
            sp.ParamByName(QStringLiteral("@ILISKILIBELGEID")) = AFatura;
        sp.Open();
        std::vector<TRow> out;
        for (; !sp.Eof(); sp.Next()) {
            // The values fill TRow by position, so their order must follow the order of its
            // fields.
            out.push_back({sp.FieldByName("TIP").AsString(),
                           sp.FieldByName("FINANSTIPID").AsLargeInt(),
                           sp.FieldByName("ACIKLAMA").AsString(),
                           sp.FieldByName("TUTAR").AsDecimal().ToString(2),
                           sp.FieldByName("KOMISYONTUTARI").AsDecimal().ToString(2),
                           sp.FieldByName("TAKSITSAYISI").AsInteger()});
            // This has to come after the push, because out.back() is the row just read. A row of
            // kind "N" must carry the cash box movement, any other the bank one.
            EXPECT_EQ(sp.FieldByName("FINANSHAREKETID").AsInteger(),
                      out.back().Tip == "N" ? HareketTip::KasaTahsilat : HareketTip::BankaTahsilat);
            EXPECT_EQ(sp.FieldByName("KREDINO").AsInteger(), 0);
        }
        return out;
    }
};

TEST_P(TahsilatList, OffersEveryBoxAndTheCardBanksWithWhatTheInvoiceHolds) {
    const qint64 fatura = Invoice("F1", "250");
    const qint64 other = Invoice("F2", "80");
    // Two vouchers on one box must come back as a single row: 40 + 60.25 = 100.25. Their
    // instalment counts 1 and 2 do not show, as the box rows expect 0.
    Book(*conn, fatura, false, kKasa2, "40", "0", 1);
    Book(*conn, fatura, false, kKasa2, "60.25", "0", 2);
    // The amount includes the commission: the row shows 102.50 with 2.50 beside it, not 100.
    Book(*conn, fatura, true, kKartBanka, "102.50", "2.50", 3);
    // Booked on the other invoice, so an amount leaking between invoices would show up as 80.00 in
    // the wrong case.
    Book(*conn, other, false, kKasa1, "80");

    const struct {
        qint64 Fatura;
        std::vector<std::tuple<const char *, qint64, const char *, const char *, int>> Rows;
    } cases[] = {
        // Nothing booked without an invoice; the bank without a merchant
        // account takes no cards.
        {0,
         {{"N", kKasa1, "0.00", "0.00", 0},
          {"N", kKasa2, "0.00", "0.00", 0},
          {"K", kKartBanka, "0.00", "0.00", 0}}},
        {fatura,
         {{"N", kKasa1, "0.00", "0.00", 0},
          {"N", kKasa2, "100.25", "0.00", 0},
          {"K", kKartBanka, "102.50", "2.50", 3}}},
        {other,
         {{"N", kKasa1, "80.00", "0.00", 0},
          {"N", kKasa2, "0.00", "0.00", 0},
          {"K", kKartBanka, "0.00", "0.00", 0}}},
    };
    for (const auto &c : cases) {
        const std::vector<TRow> rows = List(c.Fatura);
        // A fatal check, because the loop below indexes the expected rows by the position of the
        // actual ones and would run past their end.
        ASSERT_EQ(rows.size(), c.Rows.size()) << c.Fatura;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto &[tip, id, tutar, komisyon, taksit] = c.Rows[i];
            EXPECT_EQ(rows[i].Tip, tip) << c.Fatura << " row " << i;
            EXPECT_EQ(rows[i].FinansTipID, id) << c.Fatura << " row " << i;
            EXPECT_EQ(rows[i].Tutar, tutar) << c.Fatura << " row " << i;
            EXPECT_EQ(rows[i].Komisyon, komisyon) << c.Fatura << " row " << i;
            EXPECT_EQ(rows[i].Taksit, taksit) << c.Fatura << " row " << i;
        }
    }
    EXPECT_EQ(List(0)[0].Aciklama, "KASA 101");
}

TEST_P(TahsilatList, AUserSeesTheHoldersGivenAndEveryOneThatHoldsTheInvoice) {
    const qint64 fatura = Invoice("F1", "50");
    Book(*conn, fatura, false, kKasa2, "50");
    // The user stops being an administrator and is given one box and one bank. The card bank is
    // not among them, so neither list below expects a bank row.
    conn->Write(QStringLiteral("UPDATE TBL_USER_MAIN SET ADMIN = 0, KASAIDS = ?, BANKAIDS = ? "
                               "WHERE ID = 1"),
                {QString::number(kKasa1), QString::number(kBanka)});
    std::vector<qint64> none, with;
    for (const TRow &r : List(0))
        none.push_back(r.FinansTipID);
    for (const TRow &r : List(fatura))
        with.push_back(r.FinansTipID);
    EXPECT_EQ(none, (std::vector<qint64>{kKasa1}));
    // The second box was not given to the user, yet it appears here because it holds this
    // invoice's 50.
    EXPECT_EQ(with, (std::vector<qint64>{kKasa1, kKasa2}));
}

TEST_P(TahsilatList, TheVouchersMoveBoxBankAndAccountAndTheirDeleteTakesEveryMovement) {
    const qint64 fatura = Invoice("F1", "300");
    const qint64 kasaFis = Book(*conn, fatura, false, kKasa1, "120");
    const qint64 bankaFis = Book(*conn, fatura, true, kKartBanka, "102.50", "2.50", 2);
    EXPECT_EQ(Bakiye("TBL_KASA_MAIN", kKasa1), DecimalOf("120"));
    // The bank receives the amount less its commission: 102.50 - 2.50 = 100.
    EXPECT_EQ(Bakiye("TBL_BANKA_MAIN", kKartBanka), DecimalOf("100"));
    // The account is credited with the full amounts, commission included: 120 + 102.50 = 222.50.
    EXPECT_EQ(Bakiye("TBL_CARI_MAIN", cari), DecimalOf("-222.50"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_BANKA_FIS_DETAY WHERE "
                                   "BANKAHAREKETID IS NOT NULL AND KOMISYONHAREKETID IS NOT NULL")),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_KASA_FIS_DETAY WHERE "
                                   "KASAHAREKETID IS NOT NULL")),
              1);
    // The commission does not leave the customer owing more: 300 - 120 - 102.50 = 77.50.
    EXPECT_EQ(OpenAmount(fatura), DecimalOf("77.50"));
    ExpectBalancesHold();

    // The invoice is not deleted while its collections name it.
    EXPECT_THROW(CallProc(*conn, "SP_FATURA_MAIN_DELETE;1", {{"@ID", fatura}}), EDatabaseError);

    // The box goes from 120 back to 0. Were the repeated delete to take the amount off again, the
    // balance check below would find -120.
    CallProc(*conn, "SP_KASA_FIS_MAIN_DELETE;1", {{"@ID", kasaFis}});
    // A second workstation deleting the same voucher undoes nothing twice.
    CallProc(*conn, "SP_KASA_FIS_MAIN_DELETE;1", {{"@ID", kasaFis}});
    CallProc(*conn, "SP_BANKA_FIS_MAIN_DELETE;1", {{"@ID", bankaFis}});
    for (const char *table : {"TBL_KASA_FIS_MAIN", "TBL_KASA_FIS_DETAY", "TBL_BANKA_FIS_MAIN",
                              "TBL_BANKA_FIS_DETAY", "TBL_KASA_HAREKET", "TBL_BANKA_HAREKET"})
        EXPECT_EQ(CountRows(*conn, QLatin1String(table)), 0) << table;
    // The invoice's own account movement stays with it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_CARI_HAREKET WHERE HAREKETTIPID "
                                   "<> ?"),
                    {HareketTip::SatisFaturasi}),
              0);
    for (const auto &[table, id] :
         {std::pair{"TBL_KASA_MAIN", kKasa1}, std::pair{"TBL_BANKA_MAIN", kKartBanka},
          std::pair{"TBL_CARI_MAIN", cari}})
        EXPECT_EQ(Bakiye(table, id), TDecimal()) << table;
    EXPECT_EQ(OpenAmount(fatura), DecimalOf("300"));
    ExpectBalancesHold();
    // The same call that threw above must now pass, since no voucher names the invoice any more.
    CallProc(*conn, "SP_FATURA_MAIN_DELETE;1", {{"@ID", fatura}});
}

TEST_P(TahsilatList, TheOpenInvoicesOfAKindLeaveOutTheSettledOnes) {
    const qint64 acik = Invoice("F1", "100");
    const qint64 kapali = Invoice("F2", "80");
    const qint64 kismi = Invoice("F3", "90");
    Book(*conn, kapali, false, kKasa1, "80");
    // A part payment: 90 - 30 leaves 60, so this invoice stays in the list.
    Book(*conn, kismi, true, kKartBanka, "30");
    const qint64 alis = InsertHeader(*conn, QStringLiteral("A1"), HareketTip::AlisFaturasi, cari);
    // The purchase invoice gets an open total of its own, so only the filter on the kind can keep
    // it out of the list.
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET TOPLAMTUTAR = 10 WHERE ID = ?"), {alis});

    TStoredProc sp(conn.get());
    sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = HareketTip::SatisFaturasi;
    sp.Open();
    std::vector<std::pair<qint64, QString>> rows;
    for (; !sp.Eof(); sp.Next()) {
        rows.push_back({sp.FieldByName("ID").AsLargeInt(),
                        sp.FieldByName("TOPLAMTUTAR").AsDecimal().ToString(2)});
        for (const char *column : {"BELGETARIHI", "BELGEKODU", "CARIID", "CARIKODU", "CARIADI"})
            EXPECT_FALSE(sp.FieldByName(column).IsNull()) << column;
        EXPECT_EQ(sp.FieldByName("DEPOADI").AsString(), "MERKEZ DEPO");
    }
    // TOPLAMTUTAR is what is still open here, not the invoice's total: the third invoice shows
    // 60.00 instead of 90.00. The settled one is missing altogether.
    EXPECT_EQ(rows, (std::vector<std::pair<qint64, QString>>{{acik, "100.00"}, {kismi, "60.00"}}));
    EXPECT_EQ(OpenAmount(kapali), TDecimal());

    // The list of an invoice's vouchers names each with its kind.
    TStoredProc list(conn.get());
    list.SetProcedureName(QStringLiteral("SP_FATURA_ODEME_LISTESI;1"));
    list.Parameters.Refresh();
    list.ParamByName(QStringLiteral("@FATURAID")) = kismi;
    list.Open();
    // The fields below are read from the current row without a loop, so there must be exactly one.
    ASSERT_EQ(list.Data().RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("ISLEMTIPI").AsInteger(), 2);
    EXPECT_EQ(list.FieldByName("ACIKLAMA").AsString(), "Banka Tahsilatı");
    EXPECT_EQ(list.FieldByName("ODEMETUTARI").AsDecimal(), DecimalOf("30"));
}

// Every test above runs once for each backend that TestBackends returns, with the backend's name
// in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, TahsilatList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
