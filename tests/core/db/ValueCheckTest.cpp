// Values are checked as their parameters and columns are declared before any
// of them reaches SQL, so that both databases refuse the same values with the
// same text, naming the parameter, and store nothing of the call.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString kTable = QStringLiteral("TBL_DEGER_DENEME");

// SetUp calls this before each test, so the FirstRegistration guard makes later calls return
// before the table is added a second time.
void RegisterValueTable() {
    if (!FirstRegistration(&RegisterValueTable))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("KOD"), T::Text, 20, true}, C{QStringLiteral("AD"), T::Text, 50},
          C{QStringLiteral("ADET"), T::Integer}, C{QStringLiteral("SIRA"), T::BigInt},
          C{QStringLiteral("MIKTAR"), T::Float}},
         {}});
    // The table must already be in the schema here, because the looked-up pointer is dereferenced
    // straight away.
    RegisterCrudProcedures(*TSchema::Company().Table(kTable), TProcCatalogue::Company());
}

// One refused value. Case only labels failures through SCOPED_TRACE. Param is the name with its
// leading @, and Reason is UTF-8 text that must occur somewhere in the refusal.
struct TBadValue {
    const char *Case;
    const char *Param;
    QVariant Value;
    const char *Reason; // a part of the refusal after the parameter's name
};

std::vector<TBadValue> BadValues() {
    // The result is three characters, A, NUL and B. With the NUL in the middle, code that stopped
    // at it would see a plausible "A" instead of an obviously damaged value.
    QString nul = QStringLiteral("AB");
    nul.insert(1, QChar(0));
    // The numeric cases sit just past a limit or are no number at all. 9223372036854775808 is one
    // above the largest qint64, and the unsigned case reaches the same value by adding 1 after the
    // cast, where it cannot overflow. 3000000000 fits qint64 but exceeds 2147483647, so only the
    // column's own width can refuse it.
    return {
        {"nan as text", "@ADET", QStringLiteral("nan"), "tam sayı"},
        {"inf as text", "@ADET", QStringLiteral("inf"), "tam sayı"},
        {"1e30 as text", "@ADET", QStringLiteral("1e30"), "tam sayı"},
        {"a fraction", "@ADET", QStringLiteral("12.5"), "tam sayı"},
        {"nan as a number", "@ADET", QVariant(std::numeric_limits<double>::quiet_NaN()),
         "tam sayı"},
        {"1e30 as a number", "@ADET", QVariant(1e30), "tam sayı"},
        {"beyond 64 bits", "@SIRA", QStringLiteral("9223372036854775808"), "tam sayı"},
        {"below 64 bits", "@SIRA", QStringLiteral("-9223372036854775809"), "tam sayı"},
        {"beyond 64 bits, unsigned", "@SIRA",
         QVariant(qulonglong(std::numeric_limits<qint64>::max()) + 1), "tam sayı"},
        {"beyond the column's 32 bits", "@ADET", QVariant(qint64(3000000000)), "tam sayı"},
        {"nan into a number", "@MIKTAR", QStringLiteral("nan"), "sayı"},
        {"inf into a number", "@MIKTAR", QVariant(std::numeric_limits<double>::infinity()), "sayı"},
        {"a code of 5,000 characters into 20", "@KOD", QString(5000, QLatin1Char('7')),
         "en fazla 20 karakter"},
        {"a name of 100,000 characters into 50", "@AD", QString(100000, QLatin1Char('a')),
         "en fazla 50 karakter"},
        {"a NUL in a code", "@KOD", nul, "NUL"},
        {"a NUL in a name", "@AD", nul, "NUL"},
    };
}

class ValueCheck : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterValueTable();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    // The procedure's refusal, empty when it ran.
    QString Call(const QString &proc, const std::vector<std::pair<QString, QVariant>> &values) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(proc);
        sp.Parameters.Refresh();
        // Only the names passed in are assigned. The update tests rely on this by giving @ID and a
        // single other parameter.
        for (const auto &[name, value] : values)
            sp.ParamByName(name) = value;
        // The assignments above stand outside the try, so only an error raised by ExecProc is
        // returned as a refusal. One thrown while a parameter is being set would fail the test
        // instead.
        try {
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        return QString();
    }
    // The stored values as texts, so that a difference reads plainly.
    QStringList Row(qint64 id) {
        // The column order of this SELECT fixes the indexes the tests use: 0 KOD, 1 AD, 2 ADET, 3
        // SIRA, 4 MIKTAR. An id with no row gives an empty list.
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT KOD, AD, ADET, SIRA, MIKTAR FROM TBL_DEGER_DENEME "
                                "WHERE ID = ?"));
        q.AddValue(id);
        q.Open();
        if (q.IsEmpty())
            return {};
        QStringList row;
        for (const QVariant &v : q.Data().Row(0))
            row << v.toString();
        return row;
    }
    // Declared before conn, so the connection is destroyed first and the database after it.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// Each case starts from a row that would be accepted and spoils one parameter, so a refusal can
// only be about that value. The row count is checked inside the loop, which ties a stray insert to
// the case that made it.
TEST_P(ValueCheck, AValueItsParameterCannotHoldIsRefusedNamingItAndNothingIsStored) {
    const std::vector<std::pair<QString, QVariant>> good{{QStringLiteral("@KOD"), "K1"},
                                                         {QStringLiteral("@AD"), "Elma"},
                                                         {QStringLiteral("@ADET"), 3},
                                                         {QStringLiteral("@SIRA"), 4},
                                                         {QStringLiteral("@MIKTAR"), 1.5}};
    for (const TBadValue &c : BadValues()) {
        SCOPED_TRACE(c.Case);
        // A fresh copy for each case keeps the previous bad value from carrying over into the next
        // one.
        auto values = good;
        for (auto &[name, value] : values)
            if (name == QLatin1String(c.Param))
                value = c.Value;
        const QString refusal = Call(QStringLiteral("SP_DEGER_DENEME_INSERT;1"), values);
        // The message is expected to give the procedure without the ";1" that the call carries.
        const QString named =
            QStringLiteral("'SP_DEGER_DENEME_INSERT' yordamının '%1' parametresi: ")
                .arg(QLatin1String(c.Param));
        EXPECT_TRUE(refusal.startsWith(named)) << refusal.left(200).toStdString();
        // Reason holds Turkish letters such as "ı", which take two bytes in UTF-8, so it is
        // decoded with fromUtf8. The parameter names are plain ASCII, and QLatin1String is enough
        // for them.
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Reason)))
            << refusal.left(200).toStdString();
        // The whole value is not echoed back into the message.
        EXPECT_LT(refusal.size(), 300);
        EXPECT_EQ(CountRows(*conn, kTable), 0);
    }
}

TEST_P(ValueCheck, AnUpdateWithAValueItsParameterCannotHoldChangesNothing) {
    const qint64 id =
        CallProc(*conn, "SP_DEGER_DENEME_INSERT;1",
                 {{"@KOD", "K1"}, {"@AD", "Elma"}, {"@ADET", 3}, {"@SIRA", 4}, {"@MIKTAR", 1.5}});
    const QStringList before = Row(id);
    // Without this check, a failed insert would leave two empty lists, and every later comparison
    // with before would pass.
    ASSERT_FALSE(before.isEmpty());
    for (const TBadValue &c : BadValues()) {
        SCOPED_TRACE(c.Case);
        const QString refusal =
            Call(QStringLiteral("SP_DEGER_DENEME_UPDATE;1"),
                 {{QStringLiteral("@ID"), id}, {QLatin1String(c.Param), c.Value}});
        EXPECT_TRUE(refusal.startsWith(
            QStringLiteral("'SP_DEGER_DENEME_UPDATE' yordamının '%1' parametresi: ")
                .arg(QLatin1String(c.Param))))
            << refusal.left(200).toStdString();
        // Comparing the whole row also catches a change to a column the call never named.
        EXPECT_EQ(Row(id), before);
    }
}

// What fits is stored as it was given, to its last character and digit.
TEST_P(ValueCheck, ValuesThatFitAreStoredWhole) {
    // Both texts fill their columns exactly: 20 digits for KOD, and 49 letters plus "Ş" for AD.
    // The name is 50 characters but 51 bytes in UTF-8, so a limit counted in bytes would wrongly
    // refuse it.
    const QString code(20, QLatin1Char('9'));
    const QString name = QString(49, QLatin1Char('s')) + QStringLiteral("Ş");
    // The numbers are given as text at the very edge of their ranges, the largest 32-bit and the
    // smallest 64-bit integer. "1e30" is refused for @ADET in the tests above, yet it is valid for
    // the floating-point @MIKTAR.
    const qint64 id = CallProc(*conn, "SP_DEGER_DENEME_INSERT;1",
                               {{"@KOD", code},
                                {"@AD", name},
                                {"@ADET", QStringLiteral("2147483647")},
                                {"@SIRA", QStringLiteral("-9223372036854775808")},
                                {"@MIKTAR", QStringLiteral("1e30")}});
    const QStringList row = Row(id);
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row[0], code);
    EXPECT_EQ(row[1], name);
    EXPECT_EQ(row[2].toLongLong(), 2147483647);
    EXPECT_EQ(row[3].toLongLong(), std::numeric_limits<qint64>::min());
    EXPECT_DOUBLE_EQ(row[4].toDouble(), 1e30);
    // "12.0" has a fraction part of zero and counts as the integer 12, while "12.5" is among the
    // refused values. The empty string from Call means the update ran.
    EXPECT_EQ(
        Call(QStringLiteral("SP_DEGER_DENEME_UPDATE;1"),
             {{QStringLiteral("@ID"), id}, {QStringLiteral("@ADET"), QStringLiteral("12.0")}}),
        QString());
    EXPECT_EQ(Row(id)[2].toLongLong(), 12);
}

// Every test above runs once for each entry of TestBackends(), and the backend's name becomes part
// of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ValueCheck, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

} // namespace
