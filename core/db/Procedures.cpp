#include "core/db/Procedures.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

// ---------------------------------------------------------------- catalogue

TProcCatalogue &TProcCatalogue::Company() {
    static TProcCatalogue catalogue;
    return catalogue;
}

QString TProcCatalogue::NormalName(const QString &name) {
    QString n = name.trimmed();
    const int semi = n.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        n = n.left(semi);
    if (n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        n = n.mid(4);
    return n.toUpper();
}

void TProcCatalogue::Register(TProcDef def) {
    def.Name = NormalName(def.Name);
    for (TProcParamDef &p : def.Params)
        p.Name = p.Name.toUpper();
    const QString key = def.Name;
    fProcs.insert(key, std::make_shared<TProcDef>(std::move(def)));
}

const TProcDef *TProcCatalogue::Find(const QString &name) const {
    auto it = fProcs.constFind(NormalName(name));
    return it == fProcs.constEnd() ? nullptr : it.value().get();
}

QStringList TProcCatalogue::Names() const {
    QStringList names = fProcs.keys();
    names.sort();
    return names;
}

// ---------------------------------------------------------------- context

TProcContext::TProcContext(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params)
    : Conn(conn), Def(def), fParams(params) {}

const TParameter *TProcContext::Find(const QString &name) const {
    const QString key = name.toUpper();
    for (const TParameter &p : fParams)
        if (p.Def.Name == key)
            return &p;
    // A body asking for a parameter it did not declare is a programming error.
    throw EDatabaseError(
        QStringLiteral("%1 yordamında '%2' parametresi tanımlı değil.").arg(Def.Name, name));
}

QVariant TProcContext::Param(const QString &name) const {
    const TParameter *p = Find(name);
    return p->Assigned ? p->Value : p->Def.Default;
}

bool TProcContext::IsUnset(const QString &name) const {
    return !Find(name)->Assigned;
}

bool TProcContext::IsNull(const QString &name) const {
    const QVariant v = Param(name);
    return v.isNull() || !v.isValid();
}

QString TProcContext::Str(const QString &name) const {
    return TField(Param(name)).AsString();
}

int TProcContext::Int(const QString &name) const {
    return TField(Param(name)).AsInteger();
}

qint64 TProcContext::Int64(const QString &name) const {
    return TField(Param(name)).AsLargeInt();
}

double TProcContext::Float(const QString &name) const {
    return TField(Param(name)).AsFloat();
}

bool TProcContext::Bool(const QString &name) const {
    return TField(Param(name)).AsBoolean();
}

TFilter TProcContext::Filter(const QString &name) const {
    const QVariant v = Param(name);
    if (v.canConvert<TFilter>())
        return v.value<TFilter>();
    return {};
}

void TProcContext::SetOutput(const QString &name, const QVariant &value) {
    auto *p = const_cast<TParameter *>(Find(name));
    p->Value = value;
    p->Assigned = true;
}

TDataSet &TProcContext::Select(const QString &sql, const std::vector<QVariant> &binds) {
    Results.push_back(QueryToDataSet(Conn, sql, binds));
    return Results.back();
}

TDataSet &TProcContext::AddResult(TDataSet set) {
    Results.push_back(std::move(set));
    return Results.back();
}

void TProcContext::Message(const QString &text) {
    Conn.SendMessage(text);
}

void TProcContext::Raise(const QString &text) const {
    throw EDatabaseError(text);
}

// ---------------------------------------------------------------- running

namespace {
// SQLite keeps dates as ISO texts. A result column that comes straight from a
// declared date column is given back as a date, as PostgreSQL gives it, so that
// grids, reports and callers see one type on both databases.
std::vector<bool> SqliteDateColumns(const QSqlQuery &q, int n) {
    std::vector<bool> dates(size_t(n), false);
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return dates;
    auto *stmt = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!stmt)
        return dates;
    for (int i = 0; i < n; ++i) {
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *column = sqlite3_column_origin_name(stmt, i);
        if (!table || !column)
            continue;
        const TTableDef *def = TSchema::Company().Table(QString::fromUtf8(table));
        const TColumnDef *col = def ? def->Column(QString::fromUtf8(column)) : nullptr;
        dates[size_t(i)] = col && col->Type == TColumnType::DateTime;
    }
    return dates;
}

QVariant SqliteDate(const QVariant &v) {
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    return dt.isValid() ? QVariant(dt) : v;
}
} // namespace

TDataSet QueryToDataSet(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    QSqlQuery &q = conn.Exec(sql, binds);
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    const bool folded = conn.Provider() == TProvider::PostgreSQL;
    for (int i = 0; i < rec.count(); ++i) {
        QString name = rec.fieldName(i);
        // PostgreSQL folds unquoted names to lower case; give them back the
        // spelling the tables declare so both databases show the same headers.
        if (folded && name == name.toLower()) {
            const QString spelled = TSchema::Company().Spelling(name);
            name = spelled.isEmpty() ? name.toUpper() : spelled;
        }
        columns << name;
    }
    TDataSet set(columns);
    const int n = rec.count();
    std::vector<bool> dates;
    bool anyDate = false;
    if (conn.Provider() == TProvider::SQLite) {
        dates = SqliteDateColumns(q, n);
        anyDate = std::find(dates.begin(), dates.end(), true) != dates.end();
    }
    while (q.next()) {
        std::vector<QVariant> &row = set.AppendRow();
        for (int i = 0; i < n; ++i)
            row[size_t(i)] = anyDate && dates[size_t(i)] ? SqliteDate(q.value(i)) : q.value(i);
    }
    q.finish();
    set.First();
    return set;
}

namespace {
QVariant Coerce(const TParameter &p, const QString &proc) {
    const QVariant &v = p.Value;
    if (v.isNull() || !v.isValid())
        return QVariant();
    auto bad = [&]() {
        return EDatabaseError(QStringLiteral("%1 yordamının '%2' parametresine geçersiz değer: %3")
                                  .arg(proc, p.Def.Name, v.toString()));
    };
    bool ok = true;
    switch (p.Def.Type) {
    case TParamType::Integer: {
        if (v.typeId() == QMetaType::Bool)
            return QVariant(qint64(v.toBool() ? 1 : 0));
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        qint64 i = s.toLongLong(&ok);
        if (!ok) {
            const double d = s.toDouble(&ok);
            i = qint64(d);
        }
        if (!ok)
            throw bad();
        return QVariant(i);
    }
    case TParamType::Float: {
        const double d = v.toDouble(&ok);
        if (!ok)
            throw bad();
        return QVariant(d);
    }
    case TParamType::Boolean:
        return QVariant(TField(v).AsBoolean() ? 1 : 0);
    case TParamType::DateTime: {
        const QDateTime dt = TField(v).AsDateTime();
        if (!dt.isValid())
            throw bad();
        return QVariant(dt);
    }
    case TParamType::String:
        if (v.typeId() == QMetaType::QString)
            return v;
        return QVariant(v.toString());
    case TParamType::Blob:
    case TParamType::Filter:
        return v;
    }
    return v;
}
} // namespace

void CallProcedure(TConnection &conn, const TProcDef &def, std::vector<TParameter> &params,
                   std::vector<TDataSet> &results, QVariant &returnValue) {
    results.clear();
    returnValue = QVariant(0);
    for (TParameter &p : params) {
        if (p.Def.Output || p.Def.Name == QLatin1String("@RETURN_VALUE"))
            continue;
        if (!p.Assigned && !p.Def.HasDefault)
            throw EDatabaseError(
                QStringLiteral("'%1' yordamı '%2' parametresini bekliyor, parametre verilmedi.")
                    .arg(def.Name, p.Def.Name));
        if (p.Assigned)
            p.Value = Coerce(p, def.Name);
    }
    if (!conn.Connected())
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));

    const bool own = !def.ReadOnly && !conn.InTransaction();
    if (own)
        conn.BeginTrans();
    QString failure;
    int number = 50000;
    try {
        TProcContext ctx(conn, def, params);
        def.Body(ctx);
        if (own)
            conn.CommitTrans();
        results = std::move(ctx.Results);
        if (ctx.ReturnValue.isValid() && !ctx.ReturnValue.isNull())
            returnValue = ctx.ReturnValue;
        for (TParameter &p : params)
            if (p.Def.Name == QLatin1String("@RETURN_VALUE"))
                p.Value = returnValue;
        return;
    } catch (const EDatabaseError &e) {
        failure = e.Message;
        number = e.ErrorNumber;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    TPendingErrorRow row{number, failure, def.Name};
    if (own)
        conn.RollbackTrans();
    if (conn.InTransaction())
        conn.QueueErrorRow(row); // the caller's transaction will be rolled back
    else
        conn.WriteErrorRowNow(row);
    throw EDatabaseError(failure, number);
}
