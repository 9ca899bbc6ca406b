// The agreed purchase price of a stock and the purchasing agreements valid
// for a document, as the purchase documents ask them.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The result of Parse is dereferenced unchecked, so the text must be a valid decimal. Passing text
// keeps a value such as 10.5 a decimal all the way, with no double in between.
QVariant D(const char *AText) {
    return QVariant::fromValue(*TDecimal::Parse(QLatin1String(AText)));
}
// Every date made here is midnight in 2026. A case that has to fall after all the periods builds
// its 2027 date itself.
QVariant Day(int AMonth, int ADay) {
    return QDate(2026, AMonth, ADay).startOfDay();
}

// Each test gets a new database holding the supplier cari, a second account diger, two warehouses
// and one stock. The helpers add price lists and agreements to it and then ask the control
// procedures which of them apply.
class SatinalmaKontrol : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        cari = NewTestCari(*conn, "TEDARIKCI");
        diger = NewTestCari(*conn, "DIGER");
        const qint64 sube = AddSube(*conn, "S1", true);
        depo = AddDepo(*conn, {"D1", sube, true});
        depo2 = AddDepo(*conn, {"D2", sube, false});
        stok =
            CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "ELMA"}, {"@STOKADI", "Elma"}});
    }
    // The tests fill this by position, so the order of the members matters. Depo 0 stands for a
    // list that names no warehouse, and the prices are text that D must be able to parse.
    struct TList {
        const char *Kod;
        QVariant Start, End;
        qint64 Depo = 0;
        bool Vadeli = false;
        bool WithVat = false; // the list's prices include VAT
        const char *Fiyat = "10";
        const char *Maliyet = "9";
    };
    // Saves the head of a price list and then one line for the fixture's stock, and returns the ID
    // of the head. An ACari of 0 means the supplier cari, the account Kontrol asks about.
    qint64 AddList(const TList &AList, qint64 ACari = 0) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_SATINALMA_FIYAT_MAIN_INSERT;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@BELGEKODU") = AList.Kod;
        sp.ParamByName("@BELGETARIHI") = AList.Start;
        sp.ParamByName("@CARIID") = ACari ? ACari : cari;
        sp.ParamByName("@BASLANGICTARIHI") = AList.Start;
        sp.ParamByName("@BITISTARIHI") = AList.End;
        // The stored index of "KDV Dahil": 0 for "Evet".
        sp.ParamByName("@ISKDVDAHIL") = !AList.WithVat;
        sp.ParamByName("@ISVADELI") = AList.Vadeli;
        // Without a warehouse the parameter is left unset instead of being sent as 0; such a list
        // counts for every warehouse.
        if (AList.Depo)
            sp.ParamByName("@DEPOID") = AList.Depo;
        sp.ExecProc();
        // The line below refers to the head by this ID, so the head has to be executed first.
        const qint64 id = TField(sp.ParamByName("@RETURN_VALUE").Value).AsLargeInt();
        CallProc(*conn, "SP_SATINALMA_FIYAT_DETAY_INSERT;1",
                 {{"@BELGEID", id},
                  {"@STOKID", stok},
                  {"@MIKTAR", D("1")},
                  {"@BIRIMFIYATI", D(AList.Fiyat)},
                  {"@KDV", D("20")},
                  {"@ISKONTO1", D("5")},
                  {"@ISKONTO6", D("1.5")},
                  {"@MALFAZISK", D("2")},
                  {"@MALIYETFIYATI", D(AList.Maliyet)},
                  {"@KALEMNO", 1}});
        return id;
    }
    // Returns the opened procedure standing on its first row, or at Eof when no list applies. The
    // caller owns it, but it works on the fixture's connection and must not outlive it.
    std::unique_ptr<TStoredProc> Kontrol(const QVariant &ADay, qint64 ADepo, bool AVadeli,
                                         bool AWithVat) {
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName("SP_SATINALMA_FIYAT_KONTROL;1");
        sp->Parameters.Refresh();
        sp->ParamByName("@BELGETARIHI") = ADay;
        sp->ParamByName("@CARIID") = cari;
        if (ADepo)
            sp->ParamByName("@DEPOID") = ADepo;
        sp->ParamByName("@STOKID") = stok;
        sp->ParamByName("@ISVADELI") = AVadeli;
        // Here true means prices with VAT. AddList sends the opposite value under the same
        // parameter name, so the two calls must not be made alike.
        sp->ParamByName("@ISKDVDAHIL") = AWithVat;
        sp->ParamByName("@HAREKETTIPID") = 1;
        sp->Open();
        return sp;
    }
    // The start date also serves as the document date, and the second discount is 2.5 on each
    // agreement. The control procedure is expected to return type 0, the default, and to pass over
    // type 1.
    qint64 AddAnlasma(const char *AKod, const QVariant &AStart, const QVariant &AEnd, bool AVadeli,
                      const char *AIsk1, int AVade, int ATip = 0) {
        return CallProc(*conn, "SP_SATINALMA_ANLASMA_MAIN_INSERT;1",
                        {{"@BELGEKODU", AKod},
                         {"@BELGETARIHI", AStart},
                         {"@CARIID", cari},
                         {"@BASLANGICTARIHI", AStart},
                         {"@BITISTARIHI", AEnd},
                         {"@ISVADELI", AVadeli},
                         {"@ISKONTO1", D(AIsk1)},
                         {"@ISKONTO2", D("2.5")},
                         {"@VADE", AVade},
                         {"@ANLASMATIPI", ATip}});
    }
    // Collects the codes in the order the procedure returns them, which the tests compare as well.
    // A null AVadeli leaves the parameter unset, so agreements of both payment kinds come back.
    QStringList AgreementCodes(const QVariant &ADay, const QVariant &AVadeli,
                               std::unique_ptr<TStoredProc> *AOut = nullptr) {
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName("SP_SATINALMA_ANLASMA_MAIN_KONTROL;1");
        sp->Parameters.Refresh();
        sp->ParamByName("@CARIID") = cari;
        sp->ParamByName("@BELGETARIHI") = ADay;
        if (!AVadeli.isNull())
            sp->ParamByName("@ISVADELI") = AVadeli;
        sp->Open();
        QStringList codes;
        for (; !sp->Eof(); sp->Next())
            codes << sp->FieldByName("BELGEKODU").AsString();
        // The loop has run to the end of the rows. A caller that takes the procedure through AOut
        // reads the fields of the first agreement, so the cursor goes back.
        sp->First();
        if (AOut)
            *AOut = std::move(sp);
        return codes;
    }
    // The database is declared before the connection: members are destroyed in reverse order, so
    // the connection goes first.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 cari = 0, diger = 0, depo = 0, depo2 = 0, stok = 0;
};

// Each list has a price of its own, so the price returned tells which list was chosen. The list of
// the other account costs 1, a price no case expects.
TEST_P(SatinalmaKontrol, TheMostParticularListInForceGivesThePriceAndDiscounts) {
    AddList({"GENEL", Day(1, 1), Day(12, 31), 0, false, false, "10", "9"});
    // This list starts on 1 March, so on 28 February the older GENEL list still gives 10, while on
    // 1 June this one gives 11.
    AddList({"YENI", Day(3, 1), Day(12, 31), 0, false, false, "11", "10"});
    AddList({"DEPO", Day(1, 1), Day(12, 31), depo, false, false, "12", "11"});
    AddList({"VADELI", Day(1, 1), Day(12, 31), 0, true, false, "13", "12"});
    AddList({"BASKA", Day(1, 1), Day(12, 31), 0, false, false, "1", "1"}, diger);
    const struct {
        const char *Name;
        QVariant Day;
        qint64 Depo;
        bool Vadeli;
        const char *Fiyat; // nullptr: no row
    } cases[] = {
        // The list for the warehouse before those for every warehouse.
        {"warehouse", Day(6, 1), depo, false, "12"},
        // Another warehouse: the newest list for every warehouse.
        {"other warehouse", Day(6, 1), depo2, false, "11"},
        {"before the newer list", Day(2, 28), depo2, false, "10"},
        // Without a warehouse only lists for every warehouse count.
        {"no warehouse", Day(6, 1), 0, false, "11"},
        {"deferred payment", Day(6, 1), 0, true, "13"},
        // The first and the last day belong to the period.
        {"first day", Day(1, 1), 0, false, "10"},
        {"last day", Day(12, 31), 0, false, "11"},
        {"expired", QDate(2027, 1, 1).startOfDay(), 0, false, nullptr},
        {"no date", QVariant(), 0, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto sp = Kontrol(c.Day, c.Depo, c.Vadeli, false);
        // No list applies, so there is no row to read the fields from and the case ends here.
        if (!c.Fiyat) {
            EXPECT_TRUE(sp->Eof());
            continue;
        }
        ASSERT_FALSE(sp->Eof());
        EXPECT_EQ(sp->FieldByName("BIRIMFIYATI").AsDecimal(), *TDecimal::Parse(c.Fiyat));
        // AddList sends discounts 1 and 6 and leaves out discount 2. The row must therefore show 5
        // and 1.5 in their own places and 0, not null or a shifted value, for the second.
        EXPECT_EQ(sp->FieldByName("ISKONTO1").AsDecimal(), TDecimal(5));
        EXPECT_EQ(sp->FieldByName("ISKONTO6").AsDecimal(), *TDecimal::Parse("1.5"));
        EXPECT_EQ(sp->FieldByName("ISKONTO2").AsDecimal(), TDecimal(0));
        EXPECT_EQ(sp->FieldByName("MALFAZISK").AsDecimal(), TDecimal(2));
    }
}

TEST_P(SatinalmaKontrol, PricesComeInTheCallersVatBasis) {
    AddList({"KDVLI", Day(1, 1), Day(6, 30), 0, false, true, "12", "10.5"});
    AddList({"KDVSIZ", Day(7, 1), Day(12, 31), 0, false, false, "10", "9"});
    const struct {
        QVariant Day;
        bool WithVat;
        const char *Fiyat, *Maliyet;
    } cases[] = {
        {Day(3, 1), true, "12", "10.5"},
        {Day(3, 1), false, "10", "8.75"},
        {Day(9, 1), false, "10", "9"},
        {Day(9, 1), true, "12", "10.8"},
    };
    for (const auto &c : cases) {
        auto sp = Kontrol(c.Day, 0, false, c.WithVat);
        ASSERT_FALSE(sp->Eof());
        EXPECT_EQ(sp->FieldByName("BIRIMFIYATI").AsDecimal(), *TDecimal::Parse(c.Fiyat))
            << c.WithVat;
        EXPECT_EQ(sp->FieldByName("MALIYETFIYATI").AsDecimal(), *TDecimal::Parse(c.Maliyet))
            << c.WithVat;
    }
}

// On 1 May the deferred agreements are A-YENI from April and A-ESKI from January, in that order.
// A-PESIN is of the other payment kind, A-BITTI ended in February and A-SATIS has type 1, so these
// three must be missing.
TEST_P(SatinalmaKontrol, TheAgreementsInForceComeNewestFirstOfThePaymentKindAsked) {
    AddAnlasma("A-ESKI", Day(1, 1), Day(12, 31), true, "3", 30);
    AddAnlasma("A-YENI", Day(4, 1), Day(12, 31), true, "4", 45);
    AddAnlasma("A-PESIN", Day(1, 1), Day(12, 31), false, "6", 0);
    AddAnlasma("A-BITTI", Day(1, 1), Day(2, 28), true, "9", 60);
    AddAnlasma("A-SATIS", Day(1, 1), Day(12, 31), true, "8", 10, 1);
    std::unique_ptr<TStoredProc> first;
    EXPECT_EQ(AgreementCodes(Day(5, 1), true, &first), QStringList({"A-YENI", "A-ESKI"}));
    // These values belong to A-YENI, the newest agreement, because AgreementCodes hands the
    // procedure over on its first row.
    EXPECT_EQ(first->FieldByName("ISKONTO1").AsDecimal(), TDecimal(4));
    EXPECT_EQ(first->FieldByName("ISKONTO2").AsDecimal(), *TDecimal::Parse("2.5"));
    EXPECT_EQ(first->FieldByName("VADE").AsInteger(), 45);
    EXPECT_EQ(first->FieldByName("CARIKODU").AsString(), "TEDARIKCI");
    EXPECT_EQ(AgreementCodes(Day(5, 1), false), QStringList({"A-PESIN"}));
    // Of agreements that started on one day the one saved last.
    EXPECT_EQ(AgreementCodes(Day(2, 1), QVariant()), QStringList({"A-BITTI", "A-PESIN", "A-ESKI"}));
    EXPECT_EQ(AgreementCodes(QDate(2027, 1, 5).startOfDay(), true), QStringList());

    // An account's agreement goes with nothing but itself: the account stays.
    EXPECT_THROW(CallProc(*conn, "SP_CARI_MAIN_DELETE;1", {{"@ID", cari}}), EDatabaseError);
}

// Each test runs once for each backend that TestBackends returns. GoogleTest needs the names made
// here to be unique and to consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SatinalmaKontrol, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
