#pragma once
// Shared steps of the stock card's database tests: a fresh company database per
// backend, a saved stock, and reading a procedure's rows.
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

class StokKartDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
    }
    // The warehouses 1 to ACount, in one branch, for the movements that name
    // them by number.
    void AddDepots(int ACount) {
        const qint64 sube = AddSube(*conn, "S1");
        for (int i = 1; i <= ACount; ++i)
            ASSERT_EQ(AddDepo(*conn, {QStringLiteral("D%1").arg(i), sube}), i);
    }
    qint64 NewStok(const QString &kod, double fiyat = 0) {
        return CallProc(
            *conn, "SP_STOK_MAIN_INSERT;1",
            {{"@STOKKODU", kod}, {"@STOKADI", "Ad " + kod}, {"@KISAADI", kod}, {"@FIYAT", fiyat}});
    }
    // The stock's wholesale and retail VAT: a new rate row of ARate %.
    void SetVat(qint64 AStokID, int ARate) {
        const qint64 kdv = CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", ARate}});
        conn->Exec("UPDATE TBL_STOK_MAIN SET TOPTANKDVID = ?, PERAKENDEKDVID = ? WHERE ID = ?",
                   {kdv, kdv, AStokID})
            .finish();
    }
    // `sql` selects one count named N.
    int Count(const QString &sql, std::vector<QVariant> binds = {}) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        for (const QVariant &b : binds)
            q.AddValue(b);
        q.Open();
        return q.FieldByName("N").AsInteger();
    }
    std::unique_ptr<TStoredProc> Open(const QString &proc, TProcValues values) {
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName(proc);
        sp->Parameters.Refresh();
        for (const auto &[name, value] : values)
            sp->ParamByName(QLatin1String(name)) = value;
        sp->Open();
        return sp;
    }
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// The GS1 rule read backwards: weights 3 and 1 from the right, the check digit
// included, give a multiple of ten.
inline bool ValidEan(const QString &code) {
    int sum = 0;
    for (int i = 0; i < code.size(); ++i) {
        if (!code[i].isDigit())
            return false;
        const int fromRight = int(code.size()) - 1 - i;
        sum += code[i].digitValue() * (fromRight % 2 == 1 ? 3 : 1);
    }
    return sum % 10 == 0;
}

#define STOK_KART_BACKENDS(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(TestBackends()),                 \
                             [](const auto &i) { return std::string(BackendName(i.param)); })
