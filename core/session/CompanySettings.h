#pragma once
#include <QString>
#include <QVariant>
#include <vector>

class TConnection;
class TQuery;
struct TFilterCondition;

// One default entity of a kind: its database ID, code and name.
struct TDefaults {
    QString fID;
    QString fKod;
    QString fAd;
};

// Company settings and the small query routines many forms use. Without a
// connection argument they work on the data module's company connection.
QString GetSetting(const QString &AName);
QString GetSetting(TConnection &conn, const QString &AName);

bool SaveTempValue(const QString &ATip, int AValue);
bool SaveTempValue(TConnection &conn, const QString &ATip, int AValue);

TDefaults GetDefaults(const QString &ATip);
TDefaults GetDefaults(TConnection &conn, const QString &ATip);

void OpenQuery(TQuery &AQuery, const QString &ASql, const std::vector<QVariant> &binds = {});
// Runs a statement; a failure is shown with the statement in an editable box
// (so it can be copied) and does not propagate. False when it failed.
bool ExecSqlChecked(TQuery &AQuery, const QString &ASql, const std::vector<QVariant> &binds = {});
// The number of rows of a declared table that meet the conditions.
int TableRecordCount(TQuery &AQuery, const QString &ATable,
                     const std::vector<TFilterCondition> &AWhere = {});
