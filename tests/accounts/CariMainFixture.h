#pragma once
// A fresh company database per backend with the code tables an account needs,
// and accounts made through "SP_CARI_MAIN_INSERT;1".
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

using TCariValues = std::vector<std::pair<QString, QVariant>>;

class CariMainDb : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        tipId =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "T"}, {"@ACIKLAMA", "ALICI SATICI"}});
        grupId = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "GENEL"}});
        dovizId = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                           {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        alisId =
            CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "ALIŞ"}, {"@ALISSATIS", "A"}});
        satisId = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                           {{"@ACIKLAMA", "PERAKENDE"}, {"@ALISSATIS", "S"}});
    }

    // Runs AProc with the values set and the rest left unset; the stored
    // procedure object stays open on its first result set.
    std::unique_ptr<TStoredProc> Open(const QString &AProc, const TCariValues &AValues = {}) {
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName(AProc);
        sp->Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp->ParamByName(name) = value;
        sp->Open();
        return sp;
    }
    qint64 Exec(const QString &AProc, const TCariValues &AValues = {}) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(AProc);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(name) = value;
        sp.ExecProc();
        return TField(sp.ParamByName(QStringLiteral("@RETURN_VALUE")).Value).AsLargeInt();
    }

    // An account with the card's required fields and AExtra on top.
    qint64 NewCari(const QString &AKod, const QString &AAdi, const TCariValues &AExtra = {}) {
        TCariValues values{
            {QStringLiteral("@CARIKODU"), AKod},       {QStringLiteral("@CARIADI"), AAdi},
            {QStringLiteral("@TIPID"), tipId},         {QStringLiteral("@GRUPID"), grupId},
            {QStringLiteral("@DOVIZID"), dovizId},     {QStringLiteral("@ALISFIYATID"), alisId},
            {QStringLiteral("@SATISFIYATID"), satisId}};
        values.insert(values.end(), AExtra.begin(), AExtra.end());
        return Exec(QStringLiteral("SP_CARI_MAIN_INSERT;1"), values);
    }

    // The first column of every row of a query.
    QStringList Column(const QString &ASql, const std::vector<QVariant> &ABinds = {}) {
        TQuery q(conn.get());
        q.SetSQL(ASql);
        for (const QVariant &b : ABinds)
            q.AddValue(b);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.Data().Value(q.Data().RecNo(), q.Data().Columns().at(0)).AsString();
        return out;
    }

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 tipId = 0, grupId = 0, dovizId = 0, alisId = 0, satisId = 0;
};

#define CARI_MAIN_BACKENDS(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(TestBackends()),                 \
                             [](const auto &i) { return std::string(BackendName(i.param)); })

// The text a call refuses with ("" when it does not).
template <typename TCall> QString RefusalOf(TCall &&ACall) {
    try {
        ACall();
    } catch (const EDatabaseError &e) {
        return e.Message;
    }
    return QString();
}
