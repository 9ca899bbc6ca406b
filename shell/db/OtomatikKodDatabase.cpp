#include "shell/db/OtomatikKodDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/OtomatikKodProcedures.h"

#include <QDateTime>
#include <QSqlQuery>
#include <exception>

namespace {
// The default series as the company database ships them: fixed IDs, each for
// the first user only, starting at number 1 with six digits.
struct TDefaultSeries {
    int ID;
    int FormID;
    const char *Seri;
};
constexpr TDefaultSeries kDefaults[] = {
    {2, 29, "SS"},   {4, 31, "SI"},   {5, 36, "KO"},    {6, 37, "KT"},   {7, 43, "BO"},
    {8, 44, "BT"},   {9, 45, "V"},    {10, 49, "MF"},   {11, 50, "MC"},  {12, 51, "DTF"},
    {13, 52, "DGF"}, {14, 53, "DCF"}, {15, 55, "SF"},   {16, 78, "FDF"}, {17, 79, "CM"},
    {18, 129, "SM"}, {19, 132, "KK"}, {20, 133, "TSF"}, {21, 135, "TT"}, {22, 134, "TE"},
    {23, 157, "HSF"}};

// The shipped rows were made within a few minutes of one afternoon; they keep
// that stamp so that they can be told from definitions users added.
QDateTime DefaultsCreated(int AIndex) {
    return QDateTime(QDate(2012, 6, 14), QTime(15, 26, 0)).addSecs(15 * AIndex);
}

qint64 RowCount(TConnection &AConn) {
    QSqlQuery &q = AConn.Exec(QStringLiteral("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD"));
    const qint64 count = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return count;
}

// Rows written with their own IDs leave PostgreSQL's identity where it was; the
// next definition a user adds would then collide with a default one.
void MoveIdentityPastRows(TConnection &AConn) {
    if (AConn.Provider() != TProvider::PostgreSQL)
        return;
    AConn
        .Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('tbl_otomatik_kod', 'id'), "
                             "(SELECT MAX(ID) FROM TBL_OTOMATIK_KOD))"))
        .finish();
}
} // namespace

void RegisterOtomatikKodDatabase() {
    // The table and the picker's procedures belong to the application core.
    RegisterOtomatikKodProcedures();
}

int InsertDefaultOtomatikKodRows(TConnection &AConn) {
    try {
        TTransactionScope tr(AConn);
        if (RowCount(AConn) != 0)
            return 0;
        int index = 0;
        for (const TDefaultSeries &row : kDefaults) {
            AConn
                .Exec(QStringLiteral(
                          "INSERT INTO TBL_OTOMATIK_KOD (ID, FORMID, USERIDS, SERI, BELGEKODU, "
                          "UZUNLUK, CREATEDATE, CREATEUSERID, CHANGEDATE, CHANGEUSERID) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL)"),
                      {row.ID, row.FormID, QStringLiteral("1"), QString::fromLatin1(row.Seri),
                       QStringLiteral("1"), 6, DefaultsCreated(index), 1})
                .finish();
            ++index;
        }
        MoveIdentityPastRows(AConn);
        tr.Commit();
        return index;
    } catch (const EDatabaseError &) {
        return 0;
    } catch (const std::exception &) {
        return 0;
    }
}
