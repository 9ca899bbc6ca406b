#include "core/db/FormsDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RightsDatabase.h"
#include "core/db/Schema.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <optional>

namespace {
using ProcParams::Required;

struct TFormEntry {
    QString Name;
    QString Caption;
    int Tag = 0;
};

const TTableDef &DeclaredTable(TProcContext &ctx, const char *name) {
    const TTableDef *table = TSchema::Company().Table(QLatin1String(name));
    if (!table)
        ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(QLatin1String(name)));
    return *table;
}

int ColumnSize(const TTableDef &table, const char *column) {
    const TColumnDef *c = table.Column(QLatin1String(column));
    return c ? c->Size : 0;
}

// Entries are "name,caption,tag" closed by "~". The name runs to the first comma
// and the tag follows the last one, so a caption is taken whole even with a comma.
// A malformed entry refuses the whole text: half a catalogue is worse than none.
std::vector<TFormEntry> ParseFormsData(TProcContext &ctx, const QString &data,
                                       const TTableDef &forms) {
    const int nameSize = ColumnSize(forms, "FORMADI");
    const int captionSize = ColumnSize(forms, "ACIKLAMA");
    std::vector<TFormEntry> entries;
    for (const QString &piece : data.split(QLatin1Char('~'))) {
        if (piece.trimmed().isEmpty())
            continue;
        const qsizetype first = piece.indexOf(QLatin1Char(','));
        const qsizetype last = piece.lastIndexOf(QLatin1Char(','));
        if (first < 0 || last == first)
            ctx.Raise(QStringLiteral("Geçersiz form kaydı: %1").arg(piece));
        TFormEntry e;
        e.Name = piece.left(first).trimmed();
        e.Caption = piece.mid(first + 1, last - first - 1);
        bool ok = false;
        e.Tag = piece.mid(last + 1).trimmed().toInt(&ok);
        if (!ok || e.Name.isEmpty())
            ctx.Raise(QStringLiteral("Geçersiz form kaydı: %1").arg(piece));
        if ((nameSize > 0 && e.Name.size() > nameSize) ||
            (captionSize > 0 && e.Caption.size() > captionSize))
            ctx.Raise(QStringLiteral("Form kaydı çok uzun: %1").arg(piece));
        entries.push_back(std::move(e));
    }
    return entries;
}

// A form new to the catalogue gets a rights row for every user, since the
// rights forms only change rows that exist. Administrators start with every
// right on it, so a new database is not locked out of its own rights forms;
// everyone else starts with none.
void AddRightsRows(TConnection &conn, qint64 formId, const TDataSet &users, const QDateTime &now) {
    for (int i = 0; i < users.RecordCount(); ++i) {
        const int flag = users.Value(i, QStringLiteral("ADMIN")).AsBoolean() ? 1 : 0;
        conn.Exec(QStringLiteral(
                      "INSERT INTO TBL_USER_PERMISSION (USERID, FORMID, ISBROWSE, ISINSERT, "
                      "ISUPDATE, ISDELETE, ISPRINT, CREATEDATE, CREATEUSERID) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (USERID, FORMID) DO NOTHING"),
                  {users.Value(i, QStringLiteral("ID")).Value(), formId, flag, flag, flag, flag,
                   flag, now, conn.Session().UserID})
            .finish();
    }
}

// "@DATA" holds every form of the program. Forms already in the catalogue keep
// their IDs (their caption and kind follow the program's); new forms are added.
// Returns FORMADI and FORMID of every form in the catalogue.
void FormsTopluInsert(TProcContext &ctx) {
    const TTableDef &forms = DeclaredTable(ctx, "TBL_FORMS");
    DeclaredTable(ctx, "TBL_USER_PERMISSION");
    const std::vector<TFormEntry> entries =
        ParseFormsData(ctx, ctx.Str(QStringLiteral("@DATA")), forms);

    struct TStored {
        qint64 ID;
        QString Caption;
        int Tag;
    };
    QHash<QString, TStored> stored;
    const TDataSet existing = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID, FORMADI, ACIKLAMA, TIP FROM TBL_FORMS"), {});
    for (int i = 0; i < existing.RecordCount(); ++i)
        stored.insert(existing.Value(i, QStringLiteral("FORMADI")).AsString(),
                      TStored{existing.Value(i, QStringLiteral("ID")).AsLargeInt(),
                              existing.Value(i, QStringLiteral("ACIKLAMA")).AsString(),
                              existing.Value(i, QStringLiteral("TIP")).AsInteger()});

    const QDateTime now = QDateTime::currentDateTime();
    std::optional<TDataSet> users;
    QSet<QString> seen;
    for (const TFormEntry &e : entries) {
        if (seen.contains(e.Name))
            continue;
        seen.insert(e.Name);
        const auto old = stored.constFind(e.Name);
        if (old != stored.constEnd()) {
            if (old->Caption != e.Caption || old->Tag != e.Tag)
                TableWriter::Update(
                    ctx.Conn, forms, old->ID,
                    {{QStringLiteral("ACIKLAMA"), e.Caption}, {QStringLiteral("TIP"), e.Tag}});
            continue;
        }
        // Another workstation starting at the same moment may add the same form;
        // then its row stands and this one adds nothing.
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral(
                "INSERT INTO TBL_FORMS (FORMADI, ACIKLAMA, TIP, CREATEDATE, CREATEUSERID) "
                "VALUES (?, ?, ?, ?, ?) ON CONFLICT (FORMADI) DO NOTHING RETURNING ID"),
            {e.Name, e.Caption, e.Tag, now, ctx.Conn.Session().UserID});
        qint64 id = 0;
        if (q.next())
            id = q.value(0).toLongLong();
        q.finish();
        if (id == 0)
            continue;
        if (!users)
            users = QueryToDataSet(
                ctx.Conn, QStringLiteral("SELECT ID, ADMIN FROM TBL_USER_MAIN ORDER BY ID"), {});
        AddRightsRows(ctx.Conn, id, *users, now);
    }
    ctx.Select(QStringLiteral("SELECT FORMADI, ID AS FORMID FROM TBL_FORMS ORDER BY ID"));
}
} // namespace

void RegisterFormsDatabase() {
    if (!FirstRegistration(&RegisterFormsDatabase))
        return;
    // The form catalogue and the rights rows are declared with the rights routines.
    RegisterRightsDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();

    cat.Register(TProcDef{QStringLiteral("SP_FORMS_TOPLU_INSERT"),
                          {Required("@DATA", TParamType::String)},
                          FormsTopluInsert});

    // The browse right of one user on one form, read once per action at start-up.
    if (!cat.Contains(QStringLiteral("SP_USER_PERMISSION_KONTROL_LIST")))
        cat.Register(TProcDef{
            QStringLiteral("SP_USER_PERMISSION_KONTROL_LIST"),
            {Required("@USERID", TParamType::Integer), Required("@FORMID", TParamType::Integer)},
            [](TProcContext &ctx) {
                ctx.Select(
                    QStringLiteral(
                        "SELECT ID, USERID, FORMID, ISBROWSE, ISINSERT, ISUPDATE, ISDELETE, "
                        "ISPRINT FROM TBL_USER_PERMISSION WHERE USERID = ? AND FORMID = ? "
                        "ORDER BY ID"),
                    {ctx.Param(QStringLiteral("@USERID")), ctx.Param(QStringLiteral("@FORMID"))});
            },
            true});
}
