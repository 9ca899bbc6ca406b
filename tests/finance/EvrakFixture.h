/*
 * Builds the stored data that cheque and note tests start from and reads back what the database
 * made of it. Every write goes through a stored procedure named by the TEvrakFamily argument, so
 * the same helpers serve both families. A test first writes a voucher, which hands back its line
 * IDs, and then passes those IDs to a receipt. The connection, currency and cost centre are shared
 * state from the base fixture and must be set up before any helper runs. The readers look at the
 * family's tables directly, so they check the stored rows and not the helpers' own values.
 */
#pragma once
// The vouchers' fixture with cheques and notes: vouchers and receipts written
// through their procedures, and the state of a cheque as the database keeps it.
#include "finance/cheques/db/EvrakFamily.h"
#include "tests/finance/FisFixture.h"

#include <QDate>
#include <QDateTime>

// A receipt's header side: the account, the cash box or the bank it names.
struct TMakbuzSideValues {
    // 0 means the side is not named; MakbuzHeader then sends no parameter for it.
    qint64 Cari = 0, Kasa = 0, Banka = 0;
};

class EvrakDb : public FisDb {
protected:
    // The year is fixed, so expected due dates don't depend on the day the tests run. Qt turns the
    // null time of a valid date into midnight.
    static QDateTime Day(int AMonth, int ADay) {
        return QDateTime(QDate(2026, AMonth, ADay), QTime());
    }
    static QString Proc(const TEvrakFamily &AF, const char *AWhat) { return AF.Procedure(AWhat); }

    // A voucher of one account with one line per amount, due on the 10th of
    // the months from June on; returns the voucher, its line IDs in ALines.
    qint64 Voucher(const TEvrakFamily &AF, int ATip, qint64 ACari, const QString &AKodu,
                   std::initializer_list<const char *> AAmounts,
                   std::vector<qint64> *ALines = nullptr, qint64 ABanka = 0) {
        // Header and lines share one transaction, committed only after the last line is written.
        // An empty amount list leaves a header without lines, to which a test can add its own
        // through Line.
        TTransactionScope tr(*conn);
        const qint64 id = Exec(Proc(AF, "MAIN_INSERT"),
                               {{QStringLiteral("@BELGEKODU"), AKodu},
                                {QStringLiteral("@BELGETARIHI"), Day(5, 4)},
                                {QStringLiteral("@CARIID"), ACari},
                                {QStringLiteral("@HAREKETTIPID"), ATip},
                                {QStringLiteral("@DOVIZID"), dovizId},
                                {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                                {QStringLiteral("@MASRAFMERKEZIID"), masraf}});
        // The counter gives both number and month: code V with amounts 100 and 50 makes V1 due 10
        // June and V2 due 10 July. Seven amounts reach December; an eighth would ask for month 13,
        // which is no valid date.
        int n = 0;
        for (const char *a : AAmounts) {
            ++n;
            const qint64 line =
                Line(AF, id, QStringLiteral("%1%2").arg(AKodu).arg(n), Day(5 + n, 10), a, ABanka);
            // IDs are appended in the order of the amounts, and the vector is not cleared first.
            if (ALines)
                ALines->push_back(line);
        }
        tr.Commit();
        return id;
    }
    qint64 Line(const TEvrakFamily &AF, qint64 ABelge, const QString &ANo, const QDateTime &AVade,
                const char *ATutar, qint64 ABanka = 0) {
        // The rate is 1, so the same amount serves as currency amount and as total. The number's
        // parameter is named after the family's own column.
        TCariValues v{{QStringLiteral("@BELGEID"), ABelge},
                      {QLatin1Char('@') + AF.NoColumn, ANo},
                      {QStringLiteral("@VADETARIHI"), AVade},
                      {QStringLiteral("@DOVIZID"), dovizId},
                      {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                      {QStringLiteral("@DOVIZTUTARI"), QVariant::fromValue(D(ATutar))},
                      {QStringLiteral("@TUTAR"), QVariant::fromValue(D(ATutar))}};
        // Without a bank the parameter is left out, so 0 is never sent as an ID.
        if (ABanka)
            v.push_back({QStringLiteral("@BANKAID"), ABanka});
        return Exec(Proc(AF, "DETAY_INSERT"), v);
    }

    qint64 MakbuzHeader(const TEvrakFamily &AF, int ACode, const TMakbuzSideValues &ASide,
                        const QString &AKodu, const QDateTime &ADay = Day(6, 1)) {
        // The operation code is stored as ISLEMTIPI, which State and ExpectMovedAmountsKept rely
        // on for their results.
        TCariValues v{{QStringLiteral("@BELGEKODU"), AKodu},
                      {QStringLiteral("@BELGETARIHI"), ADay},
                      {QStringLiteral("@ISLEMTIPI"), ACode},
                      {QStringLiteral("@MASRAFMERKEZIID"), masraf}};
        if (ASide.Cari)
            v.push_back({QStringLiteral("@CARIID"), ASide.Cari});
        if (ASide.Kasa)
            v.push_back({QStringLiteral("@KASAID"), ASide.Kasa});
        if (ASide.Banka)
            v.push_back({QStringLiteral("@BANKAID"), ASide.Banka});
        return Exec(Proc(AF, "MAKBUZ_MAIN_INSERT"), v);
    }
    qint64 MakbuzRow(const TEvrakFamily &AF, qint64 AMakbuz, qint64 ACek, const char *ATutar = "0",
                     TConnection *AConn = nullptr) {
        // Passing AConn writes the row over a second connection, outside any transaction open on
        // the fixture's own.
        TStoredProc sp(AConn ? AConn : conn.get());
        sp.SetProcedureName(Proc(AF, "MAKBUZ_DETAY_INSERT"));
        // The list must be filled for the named procedure before values are set; @RETURN_VALUE,
        // read below, is never added by hand.
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGEID")) = AMakbuz;
        sp.ParamByName(QLatin1Char('@') + AF.IdColumn) = ACek;
        sp.ParamByName(QStringLiteral("@TUTAR")) = QVariant::fromValue(D(ATutar));
        sp.ExecProc();
        return TField(sp.ParamByName(QStringLiteral("@RETURN_VALUE")).Value).AsLargeInt();
    }
    // A receipt of one operation over the cheques with their amounts, in one
    // transaction.
    qint64 Makbuz(const TEvrakFamily &AF, int ACode, const TMakbuzSideValues &ASide,
                  std::initializer_list<std::pair<qint64, const char *>> ARows,
                  const QString &AKodu = QStringLiteral("M1")) {
        // The header goes first because each row needs its ID. A second receipt in one test
        // carries the same code M1 unless another is given.
        TTransactionScope tr(*conn);
        const qint64 id = MakbuzHeader(AF, ACode, ASide, AKodu);
        for (const auto &[cek, tutar] : ARows)
            MakbuzRow(AF, id, cek, tutar);
        tr.Commit();
        return id;
    }

    // The status and the moved amount of a cheque: "status/moved".
    QString State(const TEvrakFamily &AF, qint64 ACek) {
        // A type of 1 with nothing moved reads "1/0"; a line that no longer exists reads "none",
        // so a test can also check a deletion.
        const TDataSet r =
            QueryToDataSet(*conn,
                           QStringLiteral("SELECT ISLEMTIPI, MAKBUZTUTARI FROM %1 WHERE ID = ?")
                               .arg(AF.LineTable()),
                           {ACek});
        if (r.IsEmpty())
            return QStringLiteral("none");
        return QStringLiteral("%1/%2")
            .arg(r.Value(0, QStringLiteral("ISLEMTIPI")).AsInteger())
            .arg(r.Value(0, QStringLiteral("MAKBUZTUTARI")).AsDecimal().Normalised().ToString());
    }
    // Each cheque's moved amount is the sum of its money receipt rows.
    void ExpectMovedAmountsKept(const TEvrakFamily &AF) {
        // Covers every line in the family's table, not just one voucher's, and passes without a
        // check when the table is empty.
        const TDataSet lines = QueryToDataSet(
            *conn, QStringLiteral("SELECT ID, MAKBUZTUTARI FROM %1").arg(AF.LineTable()), {});
        for (int i = 0; i < lines.RecordCount(); ++i) {
            const qint64 id = lines.Value(i, QStringLiteral("ID")).AsLargeInt();
            const TDataSet rows = QueryToDataSet(
                *conn,
                QStringLiteral(
                    "SELECT R.TUTAR, M.ISLEMTIPI FROM %1 R JOIN %2 M ON M.ID = R.BELGEID "
                    "WHERE R.%3 = ?")
                    .arg(AF.MakbuzLineTable(), AF.MakbuzTable(), AF.IdColumn),
                {id});
            // Rows of operations that move no money are skipped: 30 and 20 from money receipts
            // plus 15 from another kind must give 50. A line without receipt rows must hold zero.
            TDecimal sum;
            for (int r = 0; r < rows.RecordCount(); ++r)
                if (AF.Islem(rows.Value(r, QStringLiteral("ISLEMTIPI")).AsInteger())->MovesMoney())
                    sum += rows.Value(r, QStringLiteral("TUTAR")).AsDecimal();
            EXPECT_EQ(lines.Value(i, QStringLiteral("MAKBUZTUTARI")).AsDecimal().ToString(),
                      sum.ToString())
                << "line " << id;
        }
    }
    // A procedure's refusal: its text, or "" when it went through.
    template <typename F> static QString Refusal(F &&AWork) {
        // Only database errors become text; any other exception leaves the helper and fails the
        // test.
        try {
            AWork();
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        return QString();
    }
};
