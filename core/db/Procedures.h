#pragma once
#include "core/db/DataSet.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TConnection;

enum class TParamType { Integer, Float, String, DateTime, Boolean, Blob, Filter };

// A parameter as the procedure declares it. A parameter without a default must
// be set by the caller; one with a default takes it while it is left unset,
// which is not the same as setting it to NULL.
struct TProcParamDef {
    QString Name; // with the "@"
    TParamType Type = TParamType::String;
    QVariant Default;
    bool HasDefault = true;
    bool Output = false;
};

// One condition of a structured filter: (column, operator, bound value).
// Columns are checked against the table's declaration; values are always bound.
struct TFilterCondition {
    QString Column;
    QString Operator; // =, <>, <, <=, >, >=, LIKE, IN (value: a QVariantList)
    QVariant Value;
};
using TFilter = std::vector<TFilterCondition>;
Q_DECLARE_METATYPE(TFilter)

class TProcContext;
using TProcFunction = std::function<void(TProcContext &)>;

struct TProcDef {
    QString Name; // without ";1"
    std::vector<TProcParamDef> Params;
    TProcFunction Body;
    bool ReadOnly = false; // read-only procedures run without a transaction of their own
};

// The procedures a database offers, by name. Names are matched in capitals and
// without the group suffix ";1".
class TProcCatalogue {
public:
    static TProcCatalogue &Company();
    static QString NormalName(const QString &name);

    void Register(TProcDef def);
    const TProcDef *Find(const QString &name) const;
    bool Contains(const QString &name) const { return Find(name) != nullptr; }
    QStringList Names() const;

private:
    QHash<QString, std::shared_ptr<TProcDef>> fProcs;
};

// A parameter value as a caller sets it.
struct TParameter {
    TProcParamDef Def;
    QVariant Value;
    bool Assigned = false;

    void SetValue(const QVariant &v) {
        Value = v;
        Assigned = true;
    }
    void Clear() {
        Value = QVariant();
        Assigned = false;
    }
    TParameter &operator=(const QVariant &v) {
        SetValue(v);
        return *this;
    }
    TField AsField() const { return TField(Value); }
};

// What a procedure body sees: its parameters, the connection and the sets it returns.
class TProcContext {
public:
    TProcContext(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params);

    TConnection &Conn;
    const TProcDef &Def;

    // The effective value: the caller's value, or the default while unset.
    QVariant Param(const QString &name) const;
    bool IsUnset(const QString &name) const;
    bool IsNull(const QString &name) const; // effective value is NULL
    QString Str(const QString &name) const;
    int Int(const QString &name) const;
    qint64 Int64(const QString &name) const;
    double Float(const QString &name) const;
    bool Bool(const QString &name) const;
    TFilter Filter(const QString &name) const;

    void SetOutput(const QString &name, const QVariant &value);
    void SetReturn(const QVariant &value) { ReturnValue = value; }

    // Runs a SELECT with bound values and adds its rows as the next result set.
    TDataSet &Select(const QString &sql, const std::vector<QVariant> &binds = {});
    TDataSet &AddResult(TDataSet set);
    void Message(const QString &text); // reaches the caller at once
    [[noreturn]] void Raise(const QString &text) const;

    QVariant ReturnValue;
    std::vector<TDataSet> Results;

private:
    const TParameter *Find(const QString &name) const;
    std::vector<TParameter> &fParams;
};

// Short forms for declaring parameters in the registration code of each folder.
// The names come as literals or, where they are built (one per column, one per
// slot), as strings.
namespace ProcParams {
inline TProcParamDef P(QString name, TParamType type, QVariant def = QVariant(),
                       bool hasDefault = true) {
    return TProcParamDef{std::move(name), type, std::move(def), hasDefault, false};
}
inline TProcParamDef P(const char *name, TParamType type, QVariant def = QVariant(),
                       bool hasDefault = true) {
    return P(QString(QLatin1String(name)), type, std::move(def), hasDefault);
}
// A parameter the caller must set.
inline TProcParamDef Required(QString name, TParamType type) {
    return P(std::move(name), type, QVariant(), false);
}
inline TProcParamDef Required(const char *name, TParamType type) {
    return P(name, type, QVariant(), false);
}
} // namespace ProcParams

// Runs a query and returns all its rows; column names are given the spelling of
// the declared schema, so both databases return the same headers.
TDataSet QueryToDataSet(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds);

// Calls a procedure the way the stored-procedure object does: checks the name
// and the parameters, runs the body in a transaction of its own unless one is
// open, and writes the error table row when the body fails (after the failed
// transaction has ended, so the row survives the rollback).
void CallProcedure(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params,
                   std::vector<TDataSet> &results, QVariant &returnValue);
