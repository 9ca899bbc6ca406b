#include "core/db/Schema.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {
// Every table's own columns after the declared ones: the audit stamps and
// the row version, which every update counts up so that a save can tell
// that the row changed since it was read.
const char *const kAuditColumns[] = {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID",
                                     "ROWVERSION"};

TColumnDef ImplicitColumn(const QString &name) {
    const QString n = name.toUpper();
    if (n == QLatin1String("ID") || n == QLatin1String("CREATEUSERID") ||
        n == QLatin1String("CHANGEUSERID"))
        return TColumnDef{n, TColumnType::Integer};
    if (n == QLatin1String("ROWVERSION"))
        return TColumnDef{n, TColumnType::BigInt, 0, true, QVariant(0)};
    return TColumnDef{n, TColumnType::DateTime};
}

QString TypeSql(const TColumnDef &c, TProvider p) {
    const bool pg = p == TProvider::PostgreSQL;
    switch (c.Type) {
    case TColumnType::Integer:
    case TColumnType::Boolean:
        return QStringLiteral("INTEGER");
    case TColumnType::BigInt:
        return pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    case TColumnType::Float:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case TColumnType::Text:
        return pg && c.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.Size)
                                : QStringLiteral("TEXT");
    case TColumnType::Memo:
        return QStringLiteral("TEXT");
    case TColumnType::DateTime:
        // SQLite keeps ISO texts, which sort and compare as dates.
        return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
    case TColumnType::Blob:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

QString LiteralSql(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

QString ColumnSql(const TColumnDef &c, TProvider p) {
    QString sql = c.Name + QLatin1Char(' ') + TypeSql(c, p);
    if (c.Default.isValid() && !c.Default.isNull())
        sql += QStringLiteral(" DEFAULT ") + LiteralSql(c.Default);
    if (c.NotNull)
        sql += QStringLiteral(" NOT NULL");
    return sql;
}

QString IndexName(const TTableDef &t, const TIndexDef &ix) {
    return QStringLiteral("IX_%1_%2").arg(t.Stem(), ix.Columns.join(QLatin1Char('_')));
}

TParamType ParamTypeOf(TColumnType t) {
    switch (t) {
    case TColumnType::Integer:
    case TColumnType::BigInt:
        return TParamType::Integer;
    case TColumnType::Float:
        return TParamType::Float;
    case TColumnType::Boolean:
        return TParamType::Boolean;
    case TColumnType::DateTime:
        return TParamType::DateTime;
    case TColumnType::Blob:
        return TParamType::Blob;
    case TColumnType::Text:
    case TColumnType::Memo:
        return TParamType::String;
    }
    return TParamType::String;
}
} // namespace

bool IsPlainIdentifier(const QString &name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// ---------------------------------------------------------------- table

const TColumnDef *TTableDef::Column(const QString &name) const {
    const QString n = name.toUpper();
    for (const TColumnDef &c : Columns)
        if (c.Name.toUpper() == n)
            return &c;
    static thread_local TColumnDef implicit;
    if (n == QLatin1String("ID") ||
        std::any_of(std::begin(kAuditColumns), std::end(kAuditColumns),
                    [&](const char *a) { return n == QLatin1String(a); })) {
        implicit = ImplicitColumn(n);
        return &implicit;
    }
    return nullptr;
}

QStringList TTableDef::ColumnNames() const {
    QStringList names{QStringLiteral("ID")};
    for (const TColumnDef &c : Columns)
        names << c.Name;
    for (const char *a : kAuditColumns)
        names << QLatin1String(a);
    return names;
}

QString TTableDef::Stem() const {
    return Name.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive) ? Name.mid(4) : Name;
}

// ---------------------------------------------------------------- schema

TSchema &TSchema::Company() {
    static TSchema schema;
    return schema;
}

void TSchema::AddTable(TTableDef table) {
    Q_ASSERT(IsPlainIdentifier(table.Name));
    for (const TColumnDef &c : table.Columns) {
        Q_ASSERT(IsPlainIdentifier(c.Name));
        AddSpelling(c.Name);
    }
    AddSpelling(table.Name);
    auto it = std::find_if(fTables.begin(), fTables.end(), [&](const TTableDef &t) {
        return t.Name.compare(table.Name, Qt::CaseInsensitive) == 0;
    });
    if (it != fTables.end())
        *it = std::move(table);
    else
        fTables.push_back(std::move(table));
}

const TTableDef *TSchema::Table(const QString &name) const {
    for (const TTableDef &t : fTables)
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString TSchema::Spelling(const QString &column) const {
    return fSpellings.value(column.toUpper());
}

void TSchema::AddSpelling(const QString &column) {
    const QString key = column.toUpper();
    if (!fSpellings.contains(key))
        fSpellings.insert(key, column);
}

void TSchema::AddUpgrade(TUpgradeStep step) {
    fUpgrades.push_back(std::move(step));
    std::stable_sort(
        fUpgrades.begin(), fUpgrades.end(),
        [](const TUpgradeStep &a, const TUpgradeStep &b) { return a.Version < b.Version; });
}

void TSchema::AddSeed(std::function<void(TConnection &)> seed) {
    fSeeds.push_back(std::move(seed));
}

int TSchema::CurrentVersion() const {
    return fUpgrades.empty() ? 1 : std::max(1, fUpgrades.back().Version);
}

QStringList TSchema::CreateTableDdl(const TTableDef &t, TProvider p) const {
    QStringList cols;
    cols << (p == TProvider::PostgreSQL
                 ? QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                 : QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const TColumnDef &c : t.Columns)
        cols << ColumnSql(c, p);
    for (const char *a : kAuditColumns)
        cols << ColumnSql(ImplicitColumn(QLatin1String(a)), p);
    QStringList ddl;
    ddl << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
               .arg(t.Name, cols.join(QStringLiteral(", ")));
    for (const TIndexDef &ix : t.Indexes)
        ddl << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(), IndexName(t, ix), t.Name,
                        ix.Columns.join(QStringLiteral(", ")));
    return ddl;
}

QString TSchema::AddColumnDdl(const TTableDef &t, const TColumnDef &c, TProvider p) const {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.Name, ColumnSql(c, p));
}

namespace {
QStringList ExistingColumns(TConnection &conn, const TTableDef &t) {
    QStringList cols;
    if (conn.Provider() == TProvider::SQLite) {
        // The table name comes from the declaration, never from outside.
        QSqlQuery &q = conn.Exec(QStringLiteral("PRAGMA table_info(%1)").arg(t.Name));
        while (q.next())
            cols << q.value(1).toString().toUpper();
        q.finish();
    } else {
        QSqlQuery &q = conn.Exec(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                           "table_schema = current_schema() AND upper(table_name) = upper(?)"),
            {t.Name});
        while (q.next())
            cols << q.value(0).toString().toUpper();
        q.finish();
    }
    return cols;
}

const TTableDef &VersionTable() {
    static const TTableDef table{
        QStringLiteral("TBL_DB_VERSION"), {{QStringLiteral("VERSION"), TColumnType::Integer}}, {}};
    return table;
}
} // namespace

bool TSchema::Apply(TConnection &conn, const std::function<void(TConnection &)> &onCreate) const {
    TTransactionScope tr(conn);
    std::vector<const TTableDef *> tables{&VersionTable()};
    for (const TTableDef &t : fTables)
        tables.push_back(&t);
    for (const TTableDef *t : tables) {
        const QStringList existing = ExistingColumns(conn, *t);
        if (existing.isEmpty()) {
            for (const QString &ddl : CreateTableDdl(*t, conn.Provider()))
                conn.ExecScript(ddl);
            continue;
        }
        for (const TColumnDef &c : t->Columns)
            if (!existing.contains(c.Name.toUpper()))
                conn.ExecScript(AddColumnDdl(*t, c, conn.Provider()));
        for (const char *a : kAuditColumns)
            if (!existing.contains(QLatin1String(a)))
                conn.ExecScript(
                    AddColumnDdl(*t, ImplicitColumn(QLatin1String(a)), conn.Provider()));
        for (const QString &ddl : CreateTableDdl(*t, conn.Provider()).mid(1))
            conn.ExecScript(ddl);
    }

    TDataSet version =
        QueryToDataSet(conn, QStringLiteral("SELECT VERSION FROM TBL_DB_VERSION"), {});
    const bool isNew = version.IsEmpty();
    const int target = CurrentVersion();
    if (isNew) {
        for (const auto &seed : fSeeds)
            seed(conn);
        if (onCreate)
            onCreate(conn);
        TableWriter::Insert(conn, VersionTable(), {{QStringLiteral("VERSION"), target}});
    } else {
        const int have = version.FieldByName(QStringLiteral("VERSION")).AsInteger();
        for (const TUpgradeStep &step : fUpgrades)
            if (step.Version > have)
                step.Run(conn);
        if (have < target)
            conn.Exec(QStringLiteral("UPDATE TBL_DB_VERSION SET VERSION = ?"), {target});
    }
    tr.Commit();
    return isNew;
}

// ---------------------------------------------------------------- writer

namespace {
const TColumnDef &CheckedColumn(const TTableDef &table, const QString &name) {
    const TColumnDef *c = table.Column(name);
    if (!c)
        throw EDatabaseError(
            QStringLiteral("%1 tablosunda '%2' sütunu yok.").arg(table.Name, name));
    return *c;
}
} // namespace

qint64 TableWriter::Insert(TConnection &conn, const TTableDef &table,
                           const std::vector<std::pair<QString, QVariant>> &values) {
    QStringList cols;
    QStringList marks;
    std::vector<QVariant> binds;
    for (const auto &[name, value] : values) {
        cols << CheckedColumn(table, name).Name;
        marks << QStringLiteral("?");
        binds.push_back(value);
    }
    cols << QStringLiteral("CREATEDATE") << QStringLiteral("CREATEUSERID");
    marks << QStringLiteral("?") << QStringLiteral("?");
    binds.push_back(QDateTime::currentDateTime());
    binds.push_back(conn.Session().UserID);
    QSqlQuery &q = conn.Exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
            .arg(table.Name, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        binds);
    qint64 id = 0;
    if (q.next())
        id = q.value(0).toLongLong();
    q.finish();
    return id;
}

int TableWriter::Update(TConnection &conn, const TTableDef &table, qint64 id,
                        const std::vector<std::pair<QString, QVariant>> &values,
                        const QVariant &AExpectedVersion) {
    QStringList sets;
    std::vector<QVariant> binds;
    for (const auto &[name, value] : values) {
        sets << CheckedColumn(table, name).Name + QStringLiteral(" = ?");
        binds.push_back(value);
    }
    sets << QStringLiteral("CHANGEDATE = ?") << QStringLiteral("CHANGEUSERID = ?")
         << QStringLiteral("ROWVERSION = ROWVERSION + 1");
    binds.push_back(QDateTime::currentDateTime());
    binds.push_back(conn.Session().UserID);
    binds.push_back(id);
    QString where = QStringLiteral("ID = ?");
    // The version is compared in the statement itself, so that of two
    // workstations saving at once exactly one finds the row unchanged.
    if (AExpectedVersion.isValid() && !AExpectedVersion.isNull()) {
        where += QStringLiteral(" AND ROWVERSION = ?");
        binds.push_back(AExpectedVersion.toLongLong());
    }
    QSqlQuery &q = conn.Exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                 .arg(table.Name, sets.join(QStringLiteral(", ")), where),
                             binds);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

namespace {
// Who changed a row last and when, as the refusal of a stale save names them.
QString ChangedByText(TConnection &conn, const TDataSet &row) {
    QString who;
    const QVariant userId = row.FieldByName(QStringLiteral("CHANGEUSERID")).Value();
    if (!userId.isNull() && TSchema::Company().Table(QStringLiteral("TBL_USER_MAIN"))) {
        const TDataSet user = QueryToDataSet(
            conn,
            QStringLiteral("SELECT USERCODE, DESCRIPTION FROM TBL_USER_MAIN WHERE ID = ?"),
            {userId});
        if (!user.IsEmpty()) {
            who = user.FieldByName(QStringLiteral("DESCRIPTION")).AsString().trimmed();
            if (who.isEmpty())
                who = user.FieldByName(QStringLiteral("USERCODE")).AsString().trimmed();
        }
    }
    if (who.isEmpty())
        who = QStringLiteral("Başka Bir Kullanıcı");
    const QDateTime when = row.FieldByName(QStringLiteral("CHANGEDATE")).AsDateTime();
    return who + QStringLiteral(" Tarafından ") +
           when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" Tarihinde");
}
} // namespace

void TableWriter::UpdateRecord(TConnection &conn, const TTableDef &table, qint64 id,
                               const std::vector<std::pair<QString, QVariant>> &values,
                               const QVariant &AExpectedVersion) {
    if (Update(conn, table, id, values, AExpectedVersion) > 0)
        return;
    const TDataSet row = QueryToDataSet(
        conn,
        QStringLiteral("SELECT ROWVERSION, CHANGEUSERID, CHANGEDATE FROM %1 WHERE ID = ?")
            .arg(table.Name),
        {id});
    if (row.IsEmpty())
        throw EDatabaseError(
            QStringLiteral("Güncellenmek İstenen Kayıt Bulunamadı.! (ID : %1)\r\nKayıt Başka Bir "
                           "Kullanıcı Tarafından Silinmiş Olabilir.")
                .arg(id));
    throw EDatabaseError(QStringLiteral("Kayıt Siz Çağırdıktan Sonra ") + ChangedByText(conn, row) +
                         QStringLiteral(" Değiştirilmiş.!\r\nDeğişiklikleriniz Kaydedilmedi; "
                                        "Lütfen Kaydı Tekrar Çağırınız."));
}

int TableWriter::Delete(TConnection &conn, const TTableDef &table, qint64 id) {
    QSqlQuery &q = conn.Exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table.Name), {id});
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// ---------------------------------------------------------------- filters

QString FilterSql(const TTableDef &table, const std::vector<TFilterCondition> &filter,
                  std::vector<QVariant> &binds) {
    static const QStringList ops{QStringLiteral("="),    QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral("<="),   QStringLiteral(">"),  QStringLiteral(">="),
                                 QStringLiteral("LIKE"), QStringLiteral("IN")};
    QStringList parts;
    for (const TFilterCondition &c : filter) {
        const QString col = CheckedColumn(table, c.Column).Name;
        const QString op = c.Operator.trimmed().toUpper();
        if (!ops.contains(op))
            throw EDatabaseError(QStringLiteral("Geçersiz filtre işleci: %1").arg(c.Operator));
        if (op == QLatin1String("IN")) {
            const QVariantList list = c.Value.toList();
            if (list.isEmpty()) {
                parts << QStringLiteral("1 = 0");
                continue;
            }
            QStringList marks;
            for (const QVariant &v : list) {
                marks << QStringLiteral("?");
                binds.push_back(v);
            }
            parts << QStringLiteral("%1 IN (%2)").arg(col, marks.join(QStringLiteral(", ")));
        } else if (c.Value.isNull() && (op == QLatin1String("=") || op == QLatin1String("<>"))) {
            parts << col + (op == QLatin1String("=") ? QStringLiteral(" IS NULL")
                                                     : QStringLiteral(" IS NOT NULL"));
        } else {
            parts << QStringLiteral("%1 %2 ?").arg(col, op);
            binds.push_back(c.Value);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// ---------------------------------------------------------------- generated procedures

std::vector<TProcParamDef> RecordParams(const TTableDef &ATable, bool AForUpdate,
                                        const QStringList &ARequired, const QStringList &AExcept) {
    std::vector<TProcParamDef> params;
    if (AForUpdate)
        params.push_back(ProcParams::Required("@ID", TParamType::Integer));
    for (const TColumnDef &c : ATable.Columns) {
        if (AExcept.contains(c.Name, Qt::CaseInsensitive))
            continue;
        const QString name = QLatin1Char('@') + c.Name.toUpper();
        if (ARequired.contains(c.Name, Qt::CaseInsensitive))
            params.push_back(ProcParams::Required(name, ParamTypeOf(c.Type)));
        else
            params.push_back(ProcParams::P(name, ParamTypeOf(c.Type), c.Default));
    }
    if (AForUpdate)
        params.push_back(ProcParams::P("@ROWVERSION", TParamType::Integer));
    return params;
}

std::vector<std::pair<QString, QVariant>> RecordValues(const TTableDef &ATable,
                                                       const TProcContext &ACtx,
                                                       bool AAssignedOnly,
                                                       const QStringList &AExcept) {
    std::vector<std::pair<QString, QVariant>> values;
    for (const TColumnDef &c : ATable.Columns) {
        if (AExcept.contains(c.Name, Qt::CaseInsensitive))
            continue;
        const QString p = QLatin1Char('@') + c.Name.toUpper();
        if (!AAssignedOnly || !ACtx.IsUnset(p))
            values.emplace_back(c.Name, ACtx.Param(p));
    }
    return values;
}

void InsertRecord(TProcContext &ACtx, const TTableDef &ATable,
                  const std::vector<std::pair<QString, QVariant>> &AValues) {
    ACtx.SetReturn(TableWriter::Insert(ACtx.Conn, ATable, AValues));
}

void UpdateRecord(TProcContext &ACtx, const TTableDef &ATable,
                  const std::vector<std::pair<QString, QVariant>> &AValues) {
    const qint64 id = ACtx.Int64(QStringLiteral("@ID"));
    const QString version = QStringLiteral("@ROWVERSION");
    TableWriter::UpdateRecord(ACtx.Conn, ATable, id, AValues,
                              ACtx.IsNull(version) ? QVariant() : ACtx.Param(version));
    ACtx.SetReturn(id);
}

void RegisterCrudProcedures(const TTableDef &table, TProcCatalogue &catalogue) {
    const QString stem = table.Stem().toUpper();
    const TTableDef t = table; // the bodies keep their own copy
    const std::vector<TProcParamDef> columns = RecordParams(t, false);

    auto listBody = [t](TProcContext &ctx) {
        if (ctx.IsNull(QStringLiteral("@ID")))
            ctx.Select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t.Name));
        else
            ctx.Select(QStringLiteral("SELECT * FROM %1 WHERE ID = ? ORDER BY ID").arg(t.Name),
                       {ctx.Param(QStringLiteral("@ID"))});
    };
    const TProcParamDef optionalId = ProcParams::P("@ID", TParamType::Integer);
    const TProcParamDef requiredId = ProcParams::Required("@ID", TParamType::Integer);
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_LIST").arg(stem), {optionalId}, listBody, true});
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_BROWSE").arg(stem), {optionalId}, listBody, true});

    // Unset parameters are left out, so the column keeps its declared default on
    // an insert and its stored value on an update; an explicit NULL is written.
    catalogue.Register(TProcDef{QStringLiteral("SP_%1_INSERT").arg(stem), columns,
                                [t](TProcContext &ctx) {
                                    InsertRecord(ctx, t, RecordValues(t, ctx, true));
                                }});
    catalogue.Register(TProcDef{QStringLiteral("SP_%1_UPDATE").arg(stem), RecordParams(t, true),
                                [t](TProcContext &ctx) {
                                    UpdateRecord(ctx, t, RecordValues(t, ctx, true));
                                }});
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem), {requiredId}, [t](TProcContext &ctx) {
                     TableWriter::Delete(ctx.Conn, t, ctx.Int64(QStringLiteral("@ID")));
                 }});
}
