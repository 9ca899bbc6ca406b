/*
 * Reads and writes company settings through stored procedures, and runs SQL on queries that the
 * caller lends. The overloads without a connection pass the data module's company connection to
 * the ones that do the work. Failures take two routes: some routines let EDatabaseError reach the
 * caller, while SaveTempValue and ExecSqlChecked show it and return false.
 */
#include "core/session/CompanySettings.h"
#include "core/config/Secrets.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

namespace {
// Tests the module pointer first, so a call before the data module exists raises EDatabaseError
// instead of dereferencing null.
TConnection &Company() {
    if (!dmdPrj)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    return *dmdPrj->connDB;
}
} // namespace

QString GetSetting(const QString &AName) {
    return GetSetting(Company(), AName);
}

QString GetSetting(TConnection &conn, const QString &AName) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_SETTINGS_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@NAME")) = AName;
    sp.Open();
    // An unknown name gives an empty string, which a caller cannot tell from a setting stored
    // empty.
    if (sp.IsEmpty())
        return QString();
    const QString value = sp.FieldByName(QStringLiteral("VALUE")).AsString();
    if (!IsSealedSecret(value))
        return value;
    // A password kept for a service is opened only here, where it is used.
    try {
        return OpenSecret(value);
    } catch (const ESecretError &e) {
        // Rethrown as EDatabaseError, so callers handle one exception type whether the read or the
        // opening of the secret failed.
        throw EDatabaseError(e.Message);
    }
}

bool SaveTempValue(const QString &ATip, int AValue) {
    // Company() runs outside the try block of the other overload, so a missing data module throws
    // here instead of returning false.
    return SaveTempValue(Company(), ATip, AValue);
}

bool SaveTempValue(TConnection &conn, const QString &ATip, int AValue) {
    try {
        TStoredProc sp(&conn);
        sp.SetProcedureName(QStringLiteral("SP_TEMP_VALUE_INSERT_UPDATE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@TIP")) = ATip;
        sp.ParamByName(QStringLiteral("@VALUE")) = AValue;
        sp.ExecProc();
        return true;
    } catch (const EDatabaseError &e) {
        ShowMessageForm(QStringLiteral("Temp Value Tablosuna Yazım Sırasında Hata :") + e.Message,
                        mtError, true);
        return false;
    }
}

TDefaults GetDefaults(const QString &ATip) {
    return GetDefaults(Company(), ATip);
}

TDefaults GetDefaults(TConnection &conn, const QString &ATip) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(QStringLiteral("SP_GET_DEFAULTS;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TIP")) = ATip;
    sp.Open();
    // Without a row the three texts stay empty; no error is raised.
    TDefaults d;
    if (!sp.IsEmpty()) {
        d.fID = sp.FieldByName(QStringLiteral("ID")).AsString();
        d.fKod = sp.FieldByName(QStringLiteral("KOD")).AsString();
        d.fAd = sp.FieldByName(QStringLiteral("AD")).AsString();
    }
    return d;
}

void OpenQuery(TQuery &AQuery, const QString &ASql, const std::vector<QVariant> &binds) {
    AQuery.Close();
    AQuery.SetSQL(ASql);
    // Values are bound by position, so their order must match the placeholders in the statement.
    // The query is left open for the caller to read.
    for (const QVariant &v : binds)
        AQuery.AddValue(v);
    AQuery.Open();
}

bool ExecSqlChecked(TQuery &AQuery, const QString &ASql, const std::vector<QVariant> &binds) {
    AQuery.Close();
    AQuery.SetSQL(ASql);
    for (const QVariant &v : binds)
        AQuery.AddValue(v);
    // Only the execution is guarded, and only against EDatabaseError; an exception raised while
    // the text is set or the values are added reaches the caller.
    try {
        AQuery.ExecSQL();
        return true;
    } catch (const EDatabaseError &e) {
        Prompt().SystemMessage(QStringLiteral("SQL Cümlesinde Hata : ") + e.Message);
        Prompt().InputBox(QStringLiteral("Hata"), QStringLiteral("Sql Cümleciğinde Hata"), ASql);
        return false;
    }
}

int TableRecordCount(TQuery &AQuery, const QString &ATable,
                     const std::vector<TFilterCondition> &AWhere) {
    // The lookup comes before the query is touched, so an undeclared table throws and leaves the
    // borrowed query as it was.
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table)
        throw EDatabaseError(QStringLiteral("Tablo bulunamadı: %1").arg(ATable));
    std::vector<QVariant> binds;
    // FilterSql returns the condition text and fills binds along with it; the values must be added
    // in that same order. When the text is empty, WHERE is left out and every row is counted.
    const QString where = FilterSql(*table, AWhere, binds);
    AQuery.Close();
    AQuery.SetSQL(QStringLiteral("SELECT COUNT(*) AS RecCount FROM ") + table->Name +
                  (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    for (const QVariant &v : binds)
        AQuery.AddValue(v);
    AQuery.Open();
    const int n = AQuery.FieldByName(QStringLiteral("RecCount")).AsInteger();
    AQuery.Close();
    return n;
}
