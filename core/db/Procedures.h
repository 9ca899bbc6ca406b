#pragma once
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TConnection;

// Decimal: an exact number (TDecimal) checked against Precision and Scale.
enum class TParamType { Integer, Float, String, DateTime, Boolean, Blob, Filter, Decimal };

// Whether a parameter takes NULL or a blank text (blanks only). By default it
// takes them: a procedure that must not be called with one declares it
// (RequireValues, a Required with its refusal, a column's declaration);
// RefusedWhenGiven refuses them only when the caller sets the parameter
// (the update of a record that keeps what it is not given), Refused also
// when the parameter's default would be written (an insert).
enum class TBlankRule : char { ByDefault, Allowed, RefusedWhenGiven, Refused };

// A parameter as the procedure declares it. A parameter without a default must
// be set by the caller; one with a default takes it while it is left unset,
// which is not the same as setting it to NULL.
struct TProcParamDef {
    QString Name; // with the "@"
    TParamType Type = TParamType::String;
    QVariant Default;
    bool HasDefault = true;
    bool Output = false;
    // The most characters a String takes, as the column it writes is declared
    // (0: no limit of its own; the table writer still checks the column).
    int Size = 0;
    // A Decimal's digits in all and of them decimals, as its column is
    // declared: a value with more digits before the point is refused, one
    // with more decimals rounded half away from zero (0: no limit).
    int Precision = 0;
    int Scale = 0;
    // BlankText is the refusal of a blank in the system's words ("Kasa Kodu
    // Boş Geçilemez.!"); without one the parameter's name is said.
    TBlankRule Blank = TBlankRule::ByDefault;
    QString BlankText;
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

// A named kind of condition: the rows of the filtered table that are assigned
// to one user ("accounts of user"), with the user's ID as the bound value. It
// reads the assignment table in the statement itself, so a user with tens of
// thousands of rows is filtered as fast as one with three, and rows assigned
// after the filter was made count at once.
inline const QString kAssignedToUser = QStringLiteral("ASSIGNED TO USER");
// The assignment of ATable's rows to users: AAssignmentTable holds one row per
// user (USERID) and assigned row (AColumn). Each folder registers its own.
void RegisterUserAssignment(const QString &ATable, const QString &AAssignmentTable,
                            const QString &AColumn);
// The condition "ID is assigned to AUserID" for a table with a registered
// assignment (FilterSql raises for any other).
inline TFilterCondition AssignedToUser(qint64 AUserID) {
    return TFilterCondition{QStringLiteral("ID"), kAssignedToUser, AUserID};
}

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
    // The same, kept alive for a caller that holds it across calls.
    std::shared_ptr<const TProcDef> FindShared(const QString &name) const;
    bool Contains(const QString &name) const { return Find(name) != nullptr; }
    QStringList Names() const;
    // Counts registrations, so that a caller holding a procedure can tell it
    // may have been replaced.
    quint64 Generation() const { return fGeneration; }

    // Required values declared for a procedure (see RequireValues): they hold
    // for it whether it is registered before or after, and again when a
    // folder registers it anew.
    struct TRequirement {
        QString Param;
        QString BlankText;
        TBlankRule Rule = TBlankRule::Refused;
    };
    void Require(const QString &AProcedure, std::vector<TRequirement> ARequirements);
    static void Apply(TProcDef &ADef, const std::vector<TRequirement> &ARequirements);

private:
    QHash<QString, std::shared_ptr<TProcDef>> fProcs;
    QHash<QString, std::vector<TRequirement>> fRequirements;
    quint64 fGeneration = 0;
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
    // Whether the call runs in a transaction of its own, not in its caller's
    // (a caller's transaction may hold many calls: an import of a file).
    bool OwnTransaction = false;

    // The effective value: the caller's value, or the default while unset.
    QVariant Param(const QString &name) const;
    bool IsUnset(const QString &name) const;
    bool IsNull(const QString &name) const; // effective value is NULL
    QString Str(const QString &name) const;
    int Int(const QString &name) const;
    qint64 Int64(const QString &name) const;
    double Float(const QString &name) const;
    TDecimal Decimal(const QString &name) const; // 0 for NULL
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
    // The last parameter asked for: bodies read each one a few times in a row.
    mutable const TParameter *fLast = nullptr;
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
// A Decimal of APrecision digits, AScale of them decimals.
inline TProcParamDef Decimal(const char *name, int APrecision, int AScale,
                             QVariant def = QVariant(), bool hasDefault = true) {
    TProcParamDef p = P(name, TParamType::Decimal, std::move(def), hasDefault);
    p.Precision = APrecision;
    p.Scale = AScale;
    return p;
}
// A parameter the caller must set; with ABlankText also to a value that is
// neither NULL nor blank, refused in those words.
inline TProcParamDef Required(QString name, TParamType type, QString ABlankText = QString()) {
    TProcParamDef p = P(std::move(name), type, QVariant(), false);
    if (!ABlankText.isEmpty())
        p.Blank = TBlankRule::Refused;
    p.BlankText = std::move(ABlankText);
    return p;
}
inline TProcParamDef Required(const char *name, TParamType type, QString ABlankText = QString()) {
    return Required(QString(QLatin1String(name)), type, std::move(ABlankText));
}
// A parameter the caller must set, NULL and blank included (a text that may
// be empty, a value that may be none).
inline TProcParamDef Given(const char *name, TParamType type) {
    TProcParamDef p = P(name, type, QVariant(), false);
    p.Blank = TBlankRule::Allowed;
    return p;
}
} // namespace ProcParams

// A value a procedure is not called without (see TBlankRule): the parameter
// and the refusal in the system's words.
struct TRequiredValue {
    const char *Param;
    const char *BlankText;
};
// Marks the procedure's parameters as required with their refusals, with the
// rule ARule (Refused for an insert, RefusedWhenGiven for an update that
// keeps what it is not given). It holds whether the procedure is registered
// before or after. A parameter the procedure does not declare is a
// programming error and raises when both are known.
void RequireValues(TProcCatalogue &ACatalogue, const QString &AProcedure,
                   std::initializer_list<TRequiredValue> AValues,
                   TBlankRule ARule = TBlankRule::Refused);
// The same for the insert and the update of a record: "SP_" + AStem +
// "_INSERT" refuses blanks also where a parameter is left unset (its default
// would be written), "SP_" + AStem + "_UPDATE" where it is given.
void RequireOnSave(TProcCatalogue &ACatalogue, const QString &AStem,
                   std::initializer_list<TRequiredValue> AValues);

// Whether the value is a whole number within 64 bits: integer types as they
// are, a double or a text only when it is finite and whole ("12", "12.0");
// "nan", "inf", "1e30" and "12.5" are none.
bool WholeNumberOf(const QVariant &value, qint64 &number);

// Runs a query and returns all its rows; column names are given the spelling of
// the declared schema, so both databases return the same headers.
TDataSet QueryToDataSet(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds);

// Calls a procedure the way the stored-procedure object does: checks the name
// and every value set against its parameter's declared type (a whole number
// within 64 bits, a finite number, a real date, a text without NUL characters
// and within its declared width, a decimal within its precision, rounded to
// its scale), runs the body in a transaction of its own
// unless one is open, and writes the error table row when the body fails
// (after the failed transaction has ended, so the row survives the rollback).
// A refusal names the procedure and the parameter.
void CallProcedure(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params,
                   std::vector<TDataSet> &results, QVariant &returnValue);

// A value refused before it reached SQL; the table writer names the column,
// and a procedure that writes it through a parameter of the column's name
// names that parameter instead.
class EValueError : public EDatabaseError {
public:
    EValueError(const QString &message, QString column, QString reason)
        : EDatabaseError(message), Column(std::move(column)), Reason(std::move(reason)) {}
    QString Column;
    QString Reason; // the refusal without the column's name
};
