#pragma once
#include "core/db/DataSet.h"
#include <QString>
#include <QVariant>
#include <vector>

class TConnection;

// The ad-hoc query object: SQL with placeholders (":NAME" or "?") and bound
// values only, in the subset both databases speak.
class TQuery {
public:
    explicit TQuery(TConnection *conn = nullptr) : fConn(conn) {}
    void SetConnection(TConnection *conn) { fConn = conn; }

    void Close();
    void SetSQL(const QString &sql); // closes and forgets the bound values
    const QString &SQL() const { return fSql; }
    void Bind(const QString &name, const QVariant &value); // ":NAME" placeholders
    void AddValue(const QVariant &value);                  // "?" placeholders, in order

    void Open();    // runs and keeps the rows
    void ExecSQL(); // runs without rows
    int RowsAffected() const { return fRowsAffected; }
    bool Active() const { return fActive; }

    TDataSet &Data() { return fData; }
    bool Eof() const { return fData.Eof(); }
    bool IsEmpty() const { return fData.IsEmpty(); }
    void First() { fData.First(); }
    void Next() { fData.Next(); }
    int RecordCount() const { return fData.RecordCount(); }
    TField FieldByName(const QString &name) const { return fData.FieldByName(name); }

private:
    std::vector<QVariant> Values() const;
    QString Prepared() const;

    TConnection *fConn = nullptr;
    QString fSql;
    std::vector<std::pair<QString, QVariant>> fNamed;
    std::vector<QVariant> fPositional;
    TDataSet fData;
    bool fActive = false;
    int fRowsAffected = 0;
};
