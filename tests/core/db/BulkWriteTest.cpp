// Rows a transaction defers are written in the order they came, a batch in
// one statement, all of them by the commit and none of them after a rollback.
#include "core/db/BulkWrite.h"
#include "core/db/Connection.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/text/Decimal.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
const QString kTable = QStringLiteral("TBL_TOPLU_YAZIM");

void RegisterBulkTable() {
    if (!FirstRegistration(&RegisterBulkTable))
        return;
    TSchema::Company().AddTable({kTable,
                                 {TColumnDef{QStringLiteral("AD"), TColumnType::Text, 20},
                                  DecimalColumn(QStringLiteral("TUTAR"), 21, 6)},
                                 {}});
}

class BulkWrite : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterBulkTable();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
    }
    const TTableDef &Table() const { return *TSchema::Company().Table(kTable); }
    // Row i: a name and an amount; every tenth row leaves the amount out, so
    // that the rows of one transaction come with two column lists.
    qint64 Add(int i) {
        std::vector<std::pair<QString, QVariant>> values{
            {QStringLiteral("AD"), QStringLiteral("S%1").arg(i)}};
        if (i % 10 != 0)
            values.emplace_back(
                QStringLiteral("TUTAR"),
                QVariant::fromValue(
                    TDecimal::Parse(QStringLiteral("%1.25").arg(i)).value_or(TDecimal())));
        return TableWriter::Insert(*conn, Table(), values);
    }
    static QString Expected(int i) {
        return QStringLiteral("S%1|%2").arg(i).arg(i % 10 ? QStringLiteral("%1.25").arg(i)
                                                          : QString());
    }
    // The rows in the order of their IDs: name|amount.
    QStringList Stored() {
        QStringList out;
        TRowReader r =
            conn->Read(QStringLiteral("SELECT AD, TUTAR FROM %1 ORDER BY ID").arg(kTable));
        while (r.Next()) {
            const auto amount = r.DecimalValue(1);
            out << r.Value(0).toString() + QLatin1Char('|') +
                       (amount ? amount->ToString(2) : QString());
        }
        return out;
    }

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(BulkWrite, DeferredRowsArriveWholeAndInOrderAtTheCommitAndNotAtARollback) {
    // Outside a transaction nothing is deferred.
    DeferInserts(*conn, kTable);
    EXPECT_GT(Add(0), 0);
    QStringList expected{Expected(0)};

    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        conn->BeginTrans();
        DeferInserts(*conn, kTable);
        DeferInserts(*conn, kTable); // asked again by the next line: one set of rows
        for (int i = 1; i <= 257; ++i)
            EXPECT_EQ(Add(i), 0) << i;
        if (commit) {
            conn->CommitTrans();
            for (int i = 1; i <= 257; ++i)
                expected << Expected(i);
        } else {
            conn->RollbackTrans();
        }
        EXPECT_EQ(Stored(), expected);
    }
    // The next transaction writes at once again.
    conn->BeginTrans();
    EXPECT_GT(Add(300), 0);
    conn->CommitTrans();
    EXPECT_EQ(Stored().size(), expected.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, BulkWrite, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
