// Amounts that a double cannot hold go through every procedure that takes a
// price, an amount or a limit, and come back with every digit; where a form
// holds the amount, from its control to the column and back into a control.
#include "accounts/CariDekont.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/widgets/NumberEdit.h"
#include "posting/Postings.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Works through a table of cases, each with a name, a function that stores a decimal its own way
// and reads it back, and the list of values to try. The loop at the end calls each function with
// each of its values and compares the result with what went in. The fixture opens a new database
// for the test and creates the stocks, models and banks that the procedures refer to. The cases
// share that database and one counter, which gives each call codes of its own.
const std::vector<const char *> kAmounts{"123456789012345.123456", "1234567890.123456"};
// What a percentage of 5 digits with 2 decimals, and a rate of 4 with 2, hold.
const std::vector<const char *> kPercentages{"999.99", "12.34"};
// 999.99 and 99.99 are the largest values of those sizes, so a column one digit narrower could not
// hold them.
const std::vector<const char *> kRates{"99.99", "12.34"};
// An amount typed into a control of 2 decimals.
const std::vector<const char *> kTwoDecimals{"123456789012345.12", "1234567890.12"};

// Holds the database, its connection and the records the cases have in common. The currency, the
// two bank types and the colour are created on first use and then kept for the rest of the test.
class ExactAmounts : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The session and EnsureUser are given the same user number; change them together.
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
    }
    // Returns column V of the first row, so each query has to name its column AS V, and one that
    // can match several rows has to put the wanted one first.
    TDecimal Read(const QString &ASql, const std::vector<QVariant> &ABinds) {
        return QueryToDataSet(*conn, ASql, ABinds).Value(0, QStringLiteral("V")).AsDecimal();
    }
    qint64 NewStok(const QString &AKod) {
        return CallProc(*conn, QStringLiteral("SP_STOK_MAIN_INSERT;1"),
                        {{"@STOKKODU", AKod}, {"@STOKADI", AKod}, {"@KISAADI", AKod}});
    }
    // A model in one colour, priced as a whole, with its one variant.
    qint64 NewModel(const QString &AKod, TProcValues AValues = {}) {
        // 0 means that the colour is not stored yet; later models use the same one, so its code is
        // inserted only once.
        if (renk == 0)
            renk = CallProc(*conn, QStringLiteral("SP_RENK_TIP_INSERT;1"),
                            {{"@KOD", "KRM"}, {"@ACIKLAMA", "KIRMIZI"}, {"@RENK", "clRed"}});
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_MODEL_MAIN_INSERT;1"));
        // The parameter list is refreshed after the procedure is named and before ParamByName
        // looks up the first one.
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MODELKODU")) = AKod;
        sp.ParamByName(QStringLiteral("@MODELADI")) = AKod;
        sp.ParamByName(QStringLiteral("@RENKIDS")) = QString::number(renk);
        sp.ParamByName(QStringLiteral("@FIYATLANDIRMANO")) = 0;
        // Set after the fixed parameters, so a value passed in AValues replaces one set above if
        // the names are the same.
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        const qint64 model = sp.ReturnValue().toLongLong();
        // This row ties the colour to the model, and VariantOf finds the variant's stock through
        // it.
        CallProc(*conn, QStringLiteral("SP_MODEL_DETAY_INSERT;1"),
                 {{"@MODELID", model}, {"@RENKID", renk}});
        return model;
    }
    // NewModel adds a single detail row, so the first row read is the model's one variant.
    qint64 VariantOf(qint64 AModel) {
        return Read(QStringLiteral("SELECT STOKID AS V FROM TBL_MODEL_DETAY WHERE MODELID = ?"),
                    {AModel})
            .ToInt64();
    }
    qint64 NewBanka(const QString &AKod) {
        // doviz stands for all three records: they are created together, so when it is set the
        // other two are as well.
        if (doviz == 0) {
            doviz = CallProc(*conn, QStringLiteral("SP_DOVIZ_MAIN_INSERT;1"),
                             {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
            hesapTip = CallProc(*conn, QStringLiteral("SP_BANKA_HESAP_TIP_INSERT;1"),
                                {{"@TIPADI", "VADESİZ"}});
            krediTip = CallProc(*conn, QStringLiteral("SP_BANKA_KREDI_TIP_INSERT;1"),
                                {{"@TIPADI", "TİCARİ"}});
        }
        return CallProc(*conn, QStringLiteral("SP_BANKA_MAIN_INSERT;1"),
                        {{"@BANKAKODU", AKod},
                         {"@BANKAADI", AKod},
                         {"@HESAPNO", "1"},
                         {"@HESAPTIPID", hesapTip},
                         {"@DOVIZID", doviz}});
    }

    TPromptScope prompt;
    qint64 renk = 0, doviz = 0, hesapTip = 0, krediTip = 0;
    // Members are destroyed in reverse order, so conn, declared after db, is closed before the
    // database it belongs to goes away.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// Every case leaves its records in place, so a new case has to take its codes from n or it may
// read back a row of another one.
TEST_P(ExactAmounts, EveryAmountProcedureStoresAndReadsBackEveryDigit) {
    // The price type that both the stock price and the model price are stored under.
    const qint64 tip =
        CallProc(*conn, QStringLiteral("SP_FIYAT_TIP_INSERT;1"),
                 {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    // Raised once in each call and used in codes and as the document number, so a query by BELGEID
    // finds the row of its own call.
    int n = 0;
    // A model stored with AValue in AParam: its column on the model and on
    // the variant's stock card.
    auto modelColumn = [&](const char *AParam, const char *AColumn) {
        // AParam and AColumn are copied because they end when modelColumn returns, while the
        // function made here is called later from the loop. The variables of the test outlive that
        // loop, so a reference to them is enough.
        return [&, AParam, AColumn](const TDecimal &AValue) {
            const qint64 model =
                NewModel(QStringLiteral("M%1").arg(++n), {{AParam, QVariant::fromValue(AValue)}});
            const QString read = QStringLiteral("SELECT %1 AS V FROM %2 WHERE ID = ?");
            // The model's column is checked here and the variant's is returned, so the loop's
            // comparison covers the second table.
            EXPECT_EQ(
                Read(read.arg(QLatin1String(AColumn), QStringLiteral("TBL_MODEL_MAIN")), {model}),
                AValue);
            return Read(read.arg(QLatin1String(AColumn), QStringLiteral("TBL_STOK_MAIN")),
                        {VariantOf(model)});
        };
    };
    // A company card stored with AValue in AParam, its column read back.
    auto cardColumn = [&](const char *AParam, const char *AColumn) {
        return [&, AParam, AColumn](const TDecimal &AValue) {
            // Each card gets a new bank and number: when n becomes 40, the bank is B40 and the
            // card 4540.
            const qint64 banka = NewBanka(QStringLiteral("B%1").arg(++n));
            const qint64 kart = CallProc(*conn, QStringLiteral("SP_BANKA_KREDI_KART_INSERT;1"),
                                         {{"@BANKAID", banka},
                                          {"@KARTNO", QString::number(4500 + n)},
                                          {"@KARTSAHIBI", "FİRMA"},
                                          {"@KREDITIPID", krediTip},
                                          {AParam, QVariant::fromValue(AValue)}});
            return Read(QStringLiteral("SELECT %1 AS V FROM TBL_BANKA_KREDI_KART WHERE ID = ?")
                            .arg(QLatin1String(AColumn)),
                        {kart});
        };
    };
    // Each case stores AValue its way and reads back what was stored.
    const struct {
        const char *Name;
        std::function<TDecimal(const TDecimal &AValue)> RoundTrip;
        // The values its column (and its control) hold.
        const std::vector<const char *> &Values = kAmounts;
    } cases[] = {
        {"the price change",
         [&](const TDecimal &AValue) {
             // The stock is new, so the price stored next is the only one its query can find.
             const qint64 stok = NewStok(QStringLiteral("F%1").arg(++n));
             CallProc(*conn, QStringLiteral("SP_STOK_FIYAT_INSERT_UPDATE;1"),
                      {{"@STOKID", stok},
                       {"@FIYATTIPID", tip},
                       {"@FIYAT", QVariant::fromValue(AValue)}});
             return Read(QStringLiteral("SELECT FIYAT AS V FROM TBL_STOK_FIYAT WHERE STOKID = ?"),
                         {stok});
         }},
        {"the product import's price",
         [&](const TDecimal &AValue) {
             // The import creates the stock itself, so the row is found again through the barcode
             // it was given.
             const QString barkod = QStringLiteral("86900000%1").arg(++n);
             CallProc(*conn, QStringLiteral("SP_STOK_MAIN_IMPORT;1"),
                      {{"@BARKOD", barkod},
                       {"@STOKADI", "İthal"},
                       {"@FIYAT", QVariant::fromValue(AValue)}});
             return Read(QStringLiteral("SELECT S.FIYAT AS V FROM TBL_STOK_MAIN S JOIN "
                                        "TBL_STOK_BARKOD B ON B.STOKID = S.ID WHERE B.BARKOD = ?"),
                         {barkod});
         }},
        {"the account import's risk limit",
         [&](const TDecimal &AValue) {
             const QString kod = QStringLiteral("R%1").arg(++n);
             CallProc(*conn, QStringLiteral("SP_CARI_MAIN_IMPORT;1"),
                      {{"@CARIKODU", kod},
                       {"@CARIADI", kod},
                       {"@RISKLIMITI", QVariant::fromValue(AValue)}});
             return Read(
                 QStringLiteral("SELECT RISKLIMITI AS V FROM TBL_CARI_MAIN WHERE CARIKODU = ?"),
                 {kod});
         }},
        {"the account import's credit limit",
         [&](const TDecimal &AValue) {
             // Each limit is imported without the other, so a value that landed in the wrong
             // column would not be read back here.
             const QString kod = QStringLiteral("K%1").arg(++n);
             CallProc(*conn, QStringLiteral("SP_CARI_MAIN_IMPORT;1"),
                      {{"@CARIKODU", kod},
                       {"@CARIADI", kod},
                       {"@KREDILIMITI", QVariant::fromValue(AValue)}});
             return Read(
                 QStringLiteral("SELECT KREDILIMITI AS V FROM TBL_CARI_MAIN WHERE CARIKODU = ?"),
                 {kod});
         }},
        {"a stock movement's price and amount",
         [&](const TDecimal &AValue) {
             TPostings postings;
             TStokHareketRow row;
             row.StokID = NewStok(QStringLiteral("H%1").arg(++n));
             row.HareketTipID = HareketTip::SatisFaturasi;
             row.BelgeID = n;
             // QDateTime takes midnight when the date is valid and the time is not.
             row.Tarih = QDateTime(QDate(2026, 3, 1), QTime());
             // With a quantity of 1 the price and the amount are the same number, so AValue can
             // stand in both.
             row.CikanMiktar = TDecimal(1);
             row.Fiyat = AValue;
             row.Tutar = AValue;
             postings.Stock.push_back(row);
             ReplacePostings(*conn, {HareketTip::SatisFaturasi}, n, postings);
             EXPECT_EQ(
                 Read(QStringLiteral("SELECT TUTAR AS V FROM TBL_STOK_HAREKET WHERE BELGEID = ?"),
                      {n}),
                 AValue);
             return Read(
                 QStringLiteral("SELECT FIYAT AS V FROM TBL_STOK_HAREKET WHERE BELGEID = ?"), {n});
         }},
        {"an account movement and the balance it moves",
         [&](const TDecimal &AValue) {
             // The account is new and gets this one debit, so its balance must equal AValue to the
             // last digit.
             TPostings postings;
             TCariHareketRow row;
             row.CariID = NewTestCari(*conn, QStringLiteral("M%1").arg(++n));
             row.HareketTipID = HareketTip::SatisFaturasi;
             row.BelgeID = n;
             row.BelgeTarihi = QDateTime(QDate(2026, 3, 1), QTime());
             row.Borc = AValue;
             postings.Account.push_back(row);
             ReplacePostings(*conn, {HareketTip::SatisFaturasi}, n, postings);
             EXPECT_EQ(
                 Read(QStringLiteral("SELECT BORC AS V FROM TBL_CARI_HAREKET WHERE BELGEID = ?"),
                      {n}),
                 AValue);
             return Read(QStringLiteral("SELECT BAKIYE AS V FROM TBL_CARI_MAIN WHERE ID = ?"),
                         {row.CariID});
         }},
        {"the model's price, spread over its variants",
         [&](const TDecimal &AValue) {
             const qint64 model = NewModel(QStringLiteral("MF%1").arg(++n));
             CallProc(*conn, QStringLiteral("SP_MODEL_STOK_FIYAT_INSERT_UPDATE;1"),
                      {{"@MODELID", model},
                       {"@FIYATTIPID", tip},
                       {"@FIYATLANDIRMAID", model},
                       {"@FIYAT", QVariant::fromValue(AValue)}});
             // Only the model was given a price; finding it under the variant's stock shows that
             // the procedure passed it on.
             return Read(QStringLiteral("SELECT FIYAT AS V FROM TBL_STOK_FIYAT WHERE STOKID = ?"),
                         {VariantOf(model)});
         }},
        {"the model's unit multiplier, on the model and its variant",
         modelColumn("@BIRIMCARPAN2", "BIRIMCARPAN2")},
        {"the model's expense percentage, on the model and its variant",
         modelColumn("@MASRAFYUZDE", "MASRAFYUZDE"), kPercentages},
        {"an account note, a debit and a credit",
         [&](const TDecimal &AValue) {
             const qint64 cari = NewTestCari(*conn, QStringLiteral("D%1").arg(++n));
             // The sign picks the column: AValue is stored as a debit in BORC and -AValue as a
             // credit in ALACAK. IsNegative adds 0 or 1 to the code, so call 7 writes CD_7_0 and
             // CD_7_1.
             for (const TDecimal &tutar : {AValue, -AValue})
                 CallProc(
                     *conn, QStringLiteral("SP_CARI_HAREKET_DEKONT_INSERT;1"),
                     {{"@CARIID", cari},
                      {"@BELGEKODU", QStringLiteral("CD_%1_%2").arg(n).arg(tutar.IsNegative())},
                      {"@BELGETARIHI", QDateTime(QDate(2026, 3, 1), QTime())},
                      {"@TUTAR", QVariant::fromValue(tutar)},
                      {"@DOVIZTUTARI", QVariant::fromValue(AValue)}});
             // Ends in ORDER BY ID so that DESC can be added to it. As it stands, the first row is
             // the debit; with DESC it is the credit, which was inserted second.
             const QString column = QStringLiteral(
                 "SELECT %1 AS V FROM TBL_CARI_HAREKET WHERE CARIID = ? ORDER BY ID");
             EXPECT_EQ(Read(column.arg(QStringLiteral("DOVIZTUTARI")), {cari}), AValue);
             EXPECT_EQ(Read(column.arg(QStringLiteral("ALACAK")) + QStringLiteral(" DESC"), {cari}),
                       AValue);
             return Read(column.arg(QStringLiteral("BORC")), {cari});
         }},
        {"the account note panel, from its debit edit to the column and back",
         [&](const TDecimal &AValue) {
             const qint64 cari = NewTestCari(*conn, QStringLiteral("P%1").arg(++n));
             // n was already raised for the account, so the account and its note carry the same
             // number.
             const QString kod = QStringLiteral("CD_P%1").arg(n);
             TCariDekontPanel panel(*conn);
             panel.SetAccount(QString::number(cari));
             // The note is started after the account is set and before the edits are filled, the
             // order a user of the panel follows.
             panel.NewNote();
             panel.edtDekontKod->setText(kod);
             panel.edtDekontBorc->SetDecimal(AValue);
             EXPECT_TRUE(panel.Save()) << prompt.Scripted().LastMessage().toStdString();
             // These are the columns OpenNote is handed further down, with the movement's ID under
             // the name CARIHAREKETID.
             const QString read =
                 QStringLiteral("SELECT ID AS CARIHAREKETID, BELGEKODU, BELGETARIHI, BORC, "
                                "ALACAK, DOVIZTUTARI, ACIKLAMA, DOVIZID FROM TBL_CARI_HAREKET "
                                "WHERE BELGEKODU = ?");
             const TDataSet rows = QueryToDataSet(*conn, read, {kod});
             EXPECT_EQ(rows.RecordCount(), 1);
             EXPECT_EQ(rows.Value(0, QStringLiteral("BORC")).AsDecimal(), AValue);
             // A second panel, so the amount read at the end has to come from the stored row and
             // cannot be left over from typing.
             TCariDekontPanel reopened(*conn);
             reopened.SetAccount(QString::number(cari));
             reopened.OpenNote(rows, 0);
             return reopened.edtDekontBorc->Decimal();
         },
         kTwoDecimals},
        {"a company card's limit", cardColumn("@KARTLIMITI", "KARTLIMITI")},
        {"a company card's interest rate", cardColumn("@FAIZORANI", "FAIZORANI"), kRates},
    };
    for (const auto &c : cases)
        for (const char *amount : c.Values) {
            SCOPED_TRACE(std::string(c.Name) + " " + amount);
            // A double near 123456789012345 can only step by 1/64, so .123456 would turn into
            // .125. The value is therefore built from its text and handed on as a TDecimal.
            const TDecimal value = DecimalOf(amount);
            // Compared as text, so a failure prints both numbers with their digits.
            EXPECT_EQ(c.RoundTrip(value).ToString(), value.ToString());
        }
    // Checked once after all cases, when the debits, the credits and the panel's notes have moved
    // their accounts.
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty());
}
} // namespace

// Runs the suite once for each backend. The name becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ExactAmounts, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
