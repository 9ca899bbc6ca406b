/*
 * Declares the tables of two accounting packages and carries out in C++ the procedures that write
 * to them. AccountingSchema and AccountingCatalogue hand out one shared object per package, and
 * the catalogue ties procedure names to the functions here. An insert function reads its
 * parameters from the TProcContext, collects column values in a TValues list and writes them with
 * InsertRow; the database errors it catches go to ctx.Raise with a text that tells which step
 * failed. Apart from that, RunAccountingBatch keeps a table of the procedures a database holds,
 * fed with the batches from AccountingScript.
 */
#include "setup-tool/db/AccountingDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
using C = TColumnDef;
using T = TColumnType;
using TValues = std::vector<std::pair<QString, QVariant>>;

C Int(const char *name) {
    return C{QLatin1String(name), T::Integer};
}
C Num(const char *name) {
    return C{QLatin1String(name), T::Float};
}
C Txt(const char *name) {
    return C{QLatin1String(name), T::Text};
}
C Date(const char *name) {
    return C{QLatin1String(name), T::DateTime};
}

using ProcParams::Required;

const QString &ProcedureTableName() {
    static const QString name = QStringLiteral("TALVO_PROCEDURES");
    return name;
}

// Both packages' schemas include this table, so RunAccountingBatch and
// InstalledAccountingProcedures work on either kind of database.
TTableDef ProcedureTable() {
    return TTableDef{ProcedureTableName(),
                     {C{QStringLiteral("NAME"), T::Text, 128, true}, Int("PACKAGE")},
                     {TIndexDef{{QStringLiteral("NAME")}, true}}};
}

// An empty text that the drivers send as '' and not as NULL.
QVariant Empty() {
    return QVariant(QStringLiteral(""));
}

// A text parameter as the package's procedure declares it: longer values are
// cut to the declared length, as the server does with a varchar parameter.
QVariant Text(const TProcContext &ctx, const char *name, int size) {
    // NULL stays NULL and does not turn into an empty text. Otherwise the value is cut without an
    // error: with size 15, a voucher number of 20 characters keeps its first 15.
    if (ctx.IsNull(QLatin1String(name)))
        return QVariant();
    return QVariant(ctx.Str(QLatin1String(name)).left(size));
}

// The server's conversion of a text to an integer: blanks around the digits are
// allowed and an empty text gives 0; anything else fails.
QVariant SqlInt(const QVariant &value) {
    // Must come before toString(): a NULL would read there as an empty text and end up as 0.
    if (value.isNull() || !value.isValid())
        return QVariant();
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return QVariant(qint64(0));
    // " 42 " gives 42 and "0042" gives 42 as well, while "4A" throws. Both callers, MikroFisDelete
    // and MikroFisInsert, convert inside their try block, so the exception reaches ctx.Raise like
    // any other database error.
    bool ok = false;
    const qint64 n = s.toLongLong(&ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("'%1' değeri tamsayıya dönüştürülemedi.").arg(value.toString()));
    return QVariant(n);
}

// A small date-time is kept to the minute: seconds from 29.998 on round up.
QVariant SmallDateTime(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return QVariant();
    QDateTime dt = value.toDateTime();
    // Seconds and milliseconds are counted together and taken off, then a full minute is added if
    // they reached the limit. 10:15:29.997 becomes 10:15:00, and 10:15:29.998 becomes 10:16:00.
    // Adding to the whole date-time lets the carry reach the day: 23:59:45 becomes 00:00 of the
    // next day.
    const int ms = dt.time().second() * 1000 + dt.time().msec();
    dt = dt.addMSecs(-ms);
    if (ms >= 29998)
        dt = dt.addSecs(60);
    return QVariant(dt);
}

QVariant YearOf(const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return QVariant();
    return QVariant(value.toDateTime().date().year());
}

QVariant Minus(const QVariant &value, int n) {
    // Without this a NULL would count as 0 and be stored as -n, which looks like a real number.
    if (value.isNull() || !value.isValid())
        return QVariant();
    return QVariant(value.toLongLong() - n);
}

// The column names come from this file only; every value is bound.
void InsertRow(TConnection &conn, const QString &table, const TValues &values) {
    QStringList columns;
    QStringList marks;
    std::vector<QVariant> binds;
    // Names, marks and values grow in the same pass, so the n-th "?" always belongs to the n-th
    // column. Two pairs A and B give "INSERT INTO T (A, B) VALUES (?, ?)". A column must not be
    // listed twice, as PostgreSQL refuses such a statement.
    for (const auto &[column, value] : values) {
        columns << column;
        marks << QStringLiteral("?");
        binds.push_back(value);
    }
    conn.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              binds)
        .finish();
}

// Appends one pair per column, all with the same value. It does not look for columns already in
// the list, so the callers must keep their groups apart.
void Fill(TValues &values, std::initializer_list<const char *> columns, const QVariant &value) {
    for (const char *c : columns)
        values.emplace_back(QLatin1String(c), value);
}

// Two workstations posting at the same moment must not take the same number:
// the table is locked for writers until the procedure's transaction ends (an
// SQLite transaction holds the whole file already).
void LockForNumbering(TConnection &conn, const QString &table) {
    // This lock mode shuts out other writers and other holders of the same lock, while plain
    // SELECTs go on. It helps only when taken before the number or the existing row is looked up;
    // a lock taken after the lookup would let two callers act on the same answer.
    if (conn.Provider() == TProvider::PostgreSQL)
        conn.ExecScript(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

// Gives the highest number in use plus one: 1, 2 and 5 lead to 6. Gaps are not filled. The result
// is free only while the caller holds the lock from LockForNumbering, so that call has to come
// first.
qint64 NextNumber(TConnection &conn, const QString &table, const QString &column) {
    QSqlQuery &q = conn.Exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    qint64 last = 0;
    // MAX over an empty table still returns a row, but with NULL in it, so both tests are needed;
    // last then stays 0 and numbering starts at 1.
    if (q.next() && !q.value(0).isNull())
        last = q.value(0).toLongLong();
    q.finish();
    return last + 1;
}

// The statement needs exactly one "?", which takes the value. Only the presence of a row counts,
// so the callers select a constant.
bool RowExists(TConnection &conn, const QString &sql, const QVariant &value) {
    QSqlQuery &q = conn.Exec(sql, {value});
    // The answer is kept before finish(), which ends the result the query stands on.
    const bool found = q.next();
    q.finish();
    return found;
}

QString Prefix(const QVariant &value) {
    return value.isNull() ? QString() : value.toString();
}

// ---------------------------------------------------------------- ETA

void DeclareEta(TSchema &schema) {
    // One row per voucher. MUHFISREFNO is the package's own number, which ties the voucher to its
    // lines in MUHHAR; MUHFISOZELKOD3 is the code by which EtaFisDelete finds it again. Both are
    // indexed because the delete procedure searches by them.
    schema.AddTable(
        TTableDef{QStringLiteral("MUHFIS"),
                  {Date("MUHFISTAR"),       Date("MUHFISHAZTAR"),    Date("MUHFISKONTTAR"),
                   Date("MUHFISONAYTAR"),   Txt("MUHFISNO"),         Num("MUHFISBORCTOP"),
                   Num("MUHFISALACAKTOP"),  Txt("MUHFISOZELKOD1"),   Txt("MUHFISOZELKOD2"),
                   Txt("MUHFISOZELKOD3"),   Int("MUHFISREFNO"),      Int("MUHFISCINSI"),
                   Int("MUHFISMATATEFLAG"), Int("MUHFISKAYITONC"),   Int("MUHFISKAYNAK"),
                   Int("MUHFISYEVNO"),      Num("MUHFISDOVBORCTOP"), Num("MUHFISDOVALACAKTOP"),
                   Int("MUHFISOZELFLAG"),   Int("MUHFISBASFLAG"),    Int("MUHFISSEVNO"),
                   Txt("MUHFISMASMER"),     Txt("MUHFISHAZKOD"),     Txt("MUHFISHAZNOT"),
                   Txt("MUHFISKONTKOD"),    Txt("MUHFISKONTNOT"),    Txt("MUHFISONAYKOD"),
                   Txt("MUHFISONAYNOT"),    Txt("MUHFISISYKOD")},
                  {TIndexDef{{QStringLiteral("MUHFISREFNO")}},
                   TIndexDef{{QStringLiteral("MUHFISOZELKOD3")}}}});
    // The lines of the vouchers. MUHHARREFNO repeats the MUHFISREFNO of the voucher a line belongs
    // to. No foreign key is declared here, so EtaFisDelete removes the lines itself.
    schema.AddTable(
        TTableDef{QStringLiteral("MUHHAR"),
                  {Date("MUHHARTAR"),      Date("MUHHAREKDATE1"),  Date("MUHHAREKDATE2"),
                   Int("MUHHARREFNO"),     Int("MUHHARSIRANO"),    Txt("MUHHARMUHKOD"),
                   Txt("MUHHARACIKLAMA"),  Int("MUHHARBATIPI"),    Num("MUHHARTUTAR"),
                   Txt("MUHHARMASMER"),    Txt("MUHHARACIKLAMA1"), Txt("MUHHARACIKLAMA2"),
                   Txt("MUHHARNO"),        Int("MUHHARCINSI"),     Int("MUHHARMATATEFLAG"),
                   Int("MUHHARKAYITONC"),  Int("MUHHARKAYNAK"),    Num("MUHHARDOVTUTAR"),
                   Num("MUHHARMIKTUT"),    Int("MUHHARYEVNO"),     Int("MUHHAROZELFLAG"),
                   Int("MUHHAREKINT1"),    Int("MUHHAREKINT2"),    Num("MUHHAREKTUT1"),
                   Num("MUHHAREKTUT2"),    Num("MUHHAREKMIK1"),    Num("MUHHAREKMIK2"),
                   Num("MUHHAREKDOVTUT1"), Num("MUHHAREKDOVTUT2"), Num("MUHHAREKORAN1"),
                   Num("MUHHAREKORAN2"),   Txt("MUHHARDOVKOD"),    Txt("MUHHARDOVTUR"),
                   Txt("MUHHAREVRAKNO"),   Txt("MUHHAROZELKOD"),   Txt("MUHHARACIKLAMA3"),
                   Txt("MUHHAREKCHAR1"),   Txt("MUHHAREKCHAR2")},
                  {TIndexDef{{QStringLiteral("MUHHARREFNO")}}}});
    // The accounts, looked up by MUHKOD: EtaHesapInsert searches for the code before it adds a
    // row.
    schema.AddTable(
        TTableDef{QStringLiteral("MUHHESAP"),
                  {Txt("MUHKOD"),     Txt("MUHADI1"),    Txt("MUHADI2"),    Txt("MUHADI3"),
                   Int("MUHHESTIP"),  Int("MUHKASFLAG"), Int("MUHGIDFLAG"), Int("MUHGELFLAG"),
                   Int("MUHOZLFLAG"), Int("MUHCALFLAG"), Int("MUHKAYPROG"), Int("MUHSEVNO"),
                   Txt("MUHMASMER"),  Txt("MUHOZKOD1"),  Txt("MUHOZKOD2"),  Txt("MUHOZKOD3"),
                   Txt("MUHOZKOD4"),  Txt("MUHOZKOD5"),  Txt("MUHDOVKOD1"), Txt("MUHDOVKOD2"),
                   Txt("MUHDOVKOD3"), Txt("MUHDOVKOD4"), Txt("MUHDOVKOD5"), Txt("MUHDOVTUR1"),
                   Txt("MUHDOVTUR2"), Txt("MUHDOVTUR3"), Txt("MUHDOVTUR4"), Txt("MUHDOVTUR5"),
                   Txt("MUHMIKKOD"),  Txt("MUHACIK1"),   Txt("MUHACIK2"),   Txt("MUHACIK3"),
                   Txt("MUHACIK4"),   Txt("MUHACIK5"),   Txt("MUHKAYKOD")},
                  {TIndexDef{{QStringLiteral("MUHKOD")}}}});
    schema.AddTable(ProcedureTable());
}

// Writes the head of a voucher and returns its new reference number. The lines are separate calls
// of SP_MUHHAR_INSERT, which expect that number in @MUHHARREFNO, so the head has to be written
// first.
void EtaFisInsert(TProcContext &ctx) {
    // Read outside the try block because the error text below begins with it.
    const QVariant no = Text(ctx, "@MUHFISNO", 15);
    try {
        // The lock comes before the number is read, otherwise two connections could see the same
        // maximum and store the same reference.
        LockForNumbering(ctx.Conn, QStringLiteral("MUHFIS"));
        const qint64 ref =
            NextNumber(ctx.Conn, QStringLiteral("MUHFIS"), QStringLiteral("MUHFISREFNO"));
        const QVariant date = ctx.Param(QStringLiteral("@MUHFISTAR"));
        TValues v;
        Fill(v, {"MUHFISTAR", "MUHFISHAZTAR", "MUHFISKONTTAR", "MUHFISONAYTAR"}, date);
        v.emplace_back(QStringLiteral("MUHFISNO"), no);
        v.emplace_back(QStringLiteral("MUHFISBORCTOP"),
                       ctx.Param(QStringLiteral("@MUHFISBORCTOP")));
        v.emplace_back(QStringLiteral("MUHFISALACAKTOP"),
                       ctx.Param(QStringLiteral("@MUHFISALACAKTOP")));
        v.emplace_back(QStringLiteral("MUHFISOZELKOD1"), Text(ctx, "@MUHFISOZELKOD1", 10));
        v.emplace_back(QStringLiteral("MUHFISOZELKOD2"), Text(ctx, "@MUHFISOZELKOD2", 10));
        v.emplace_back(QStringLiteral("MUHFISOZELKOD3"), Text(ctx, "@MUHFISOZELKOD3", 10));
        v.emplace_back(QStringLiteral("MUHFISREFNO"), ref);
        Fill(v, {"MUHFISCINSI", "MUHFISMATATEFLAG"}, 1);
        Fill(v, {"MUHFISKAYITONC", "MUHFISKAYNAK"}, 4);
        // With these two groups each column declared for MUHFIS receives a value. A column added
        // to DeclareEta has to be added here too, or new rows hold NULL in it.
        Fill(v,
             {"MUHFISYEVNO", "MUHFISDOVBORCTOP", "MUHFISDOVALACAKTOP", "MUHFISOZELFLAG",
              "MUHFISBASFLAG", "MUHFISSEVNO"},
             0);
        Fill(v,
             {"MUHFISMASMER", "MUHFISHAZKOD", "MUHFISHAZNOT", "MUHFISKONTKOD", "MUHFISKONTNOT",
              "MUHFISONAYKOD", "MUHFISONAYNOT", "MUHFISISYKOD"},
             Empty());
        InsertRow(ctx.Conn, QStringLiteral("MUHFIS"), v);
        // Set only after the insert has gone through, so the caller does not get the number of a
        // voucher that was not written.
        ctx.SetReturn(ref);
    } catch (const EDatabaseError &e) {
        ctx.Raise(Prefix(no) + QStringLiteral(" FIS NUMARASININ KAYDI SIRASINDA HATA OLUSTU : ") +
                  e.Message);
    }
}

// Writes one line of a voucher. The reference number and the line number are taken as passed;
// nothing here checks that MUHFIS holds such a voucher.
void EtaHarInsert(TProcContext &ctx) {
    const QVariant no = Text(ctx, "@MUHHARNO", 15);
    const QVariant kod = Text(ctx, "@MUHHARMUHKOD", 40);
    try {
        const QVariant date = ctx.Param(QStringLiteral("@MUHHARTAR"));
        // The stock (153) and sales (600) accounts carry the line's own note.
        const QString code = kod.toString();
        const QVariant note = Text(ctx, "@MUHHARACIKLAMA1", 80);
        // For the code "153.01" the note "5 ADET" is stored as "(5 ADET)"; for "320.01" it is
        // dropped and the column gets an empty text. A NULL code reads as an empty text and
        // matches neither prefix. The note is cut to 80 characters before the parentheses are
        // added, so the stored text can have 82.
        const bool noted =
            (code.startsWith(QLatin1String("153")) || code.startsWith(QLatin1String("600"))) &&
            !note.isNull() && !note.toString().isEmpty();
        TValues v;
        Fill(v, {"MUHHARTAR", "MUHHAREKDATE1", "MUHHAREKDATE2"}, date);
        v.emplace_back(QStringLiteral("MUHHARREFNO"), ctx.Param(QStringLiteral("@MUHHARREFNO")));
        v.emplace_back(QStringLiteral("MUHHARSIRANO"), ctx.Param(QStringLiteral("@MUHHARSIRANO")));
        v.emplace_back(QStringLiteral("MUHHARMUHKOD"), kod);
        v.emplace_back(QStringLiteral("MUHHARACIKLAMA"), Text(ctx, "@MUHHARACIKLAMA", 80));
        v.emplace_back(QStringLiteral("MUHHARBATIPI"), ctx.Param(QStringLiteral("@MUHHARBATIPI")));
        v.emplace_back(QStringLiteral("MUHHARTUTAR"), ctx.Param(QStringLiteral("@MUHHARTUTAR")));
        v.emplace_back(QStringLiteral("MUHHARMASMER"), Text(ctx, "@MUHHARMASMER", 40));
        v.emplace_back(QStringLiteral("MUHHARACIKLAMA2"), Text(ctx, "@MUHHARACIKLAMA2", 80));
        v.emplace_back(QStringLiteral("MUHHARNO"), no);
        v.emplace_back(QStringLiteral("MUHHARACIKLAMA1"),
                       noted ? QVariant(QLatin1Char('(') + note.toString() + QLatin1Char(')'))
                             : Empty());
        Fill(v, {"MUHHARCINSI", "MUHHARMATATEFLAG"}, 1);
        Fill(v, {"MUHHARKAYITONC", "MUHHARKAYNAK"}, 4);
        // These zeros and the empty texts below fill the columns of MUHHAR for which the procedure
        // has no parameter, so that they do not hold NULL. The list has to follow DeclareEta.
        Fill(v,
             {"MUHHARDOVTUTAR", "MUHHARMIKTUT", "MUHHARYEVNO", "MUHHAROZELFLAG", "MUHHAREKINT1",
              "MUHHAREKINT2", "MUHHAREKTUT1", "MUHHAREKTUT2", "MUHHAREKMIK1", "MUHHAREKMIK2",
              "MUHHAREKDOVTUT1", "MUHHAREKDOVTUT2", "MUHHAREKORAN1", "MUHHAREKORAN2"},
             0);
        Fill(v,
             {"MUHHARDOVKOD", "MUHHARDOVTUR", "MUHHAREVRAKNO", "MUHHAROZELKOD", "MUHHARACIKLAMA3",
              "MUHHAREKCHAR1", "MUHHAREKCHAR2"},
             Empty());
        InsertRow(ctx.Conn, QStringLiteral("MUHHAR"), v);
    } catch (const EDatabaseError &e) {
        // The account code is named beside the voucher number, because a voucher has several lines
        // and the number alone would not tell which one failed.
        ctx.Raise(Prefix(no) + QStringLiteral(" NOLU FIS ") + Prefix(kod) +
                  QStringLiteral(" KODLU MUHASEBE KOD HAREKETININ KAYDI SIRASINDA HATA OLUSTU : ") +
                  e.Message);
    }
}

// Adds an account unless its code is already there. An existing account is left as it is, even
// when @MUHADI1 carries another name, and the caller gets no error, so it can be called for an
// account without asking first.
void EtaHesapInsert(TProcContext &ctx) {
    const QVariant kod = Text(ctx, "@MUHKOD", 40);
    try {
        // Locked, so that two workstations entering one new account write it once.
        LockForNumbering(ctx.Conn, QStringLiteral("MUHHESAP"));
        // The search uses the code already cut to 40 characters, the same form in which it is
        // stored. With the full text, a longer code would not be found again and would be added
        // once more.
        if (RowExists(ctx.Conn, QStringLiteral("SELECT 1 FROM MUHHESAP WHERE MUHKOD = ?"), kod))
            return;
        TValues v;
        v.emplace_back(QStringLiteral("MUHKOD"), kod);
        v.emplace_back(QStringLiteral("MUHADI1"), Text(ctx, "@MUHADI1", 80));
        Fill(v,
             {"MUHHESTIP", "MUHKASFLAG", "MUHGIDFLAG", "MUHGELFLAG", "MUHOZLFLAG", "MUHCALFLAG",
              "MUHKAYPROG", "MUHSEVNO"},
             0);
        Fill(v, {"MUHADI2",    "MUHADI3",    "MUHMASMER",  "MUHOZKOD1",  "MUHOZKOD2",
                 "MUHOZKOD3",  "MUHOZKOD4",  "MUHOZKOD5",  "MUHDOVKOD1", "MUHDOVKOD2",
                 "MUHDOVKOD3", "MUHDOVKOD4", "MUHDOVKOD5", "MUHDOVTUR1", "MUHDOVTUR2",
                 "MUHDOVTUR3", "MUHDOVTUR4", "MUHDOVTUR5", "MUHMIKKOD",  "MUHACIK1",
                 "MUHACIK2",   "MUHACIK3",   "MUHACIK4",   "MUHACIK5",   "MUHKAYKOD"},
             Empty());
        InsertRow(ctx.Conn, QStringLiteral("MUHHESAP"), v);
    } catch (const EDatabaseError &e) {
        ctx.Raise(Prefix(kod) +
                  QStringLiteral(" KODLU MUHASEBE KOD KAYDI SIRASINDA HATA OLUSTU : ") + e.Message);
    }
}

// The caller knows a voucher by its own code, but the lines carry only the package's reference
// number. So the head is looked up first for that number, and then the head and the lines are
// deleted by it.
void EtaFisDelete(TProcContext &ctx) {
    QSqlQuery &q = ctx.Conn.Exec(
        QStringLiteral("SELECT MUHFISREFNO, MUHFISNO FROM MUHFIS WHERE MUHFISOZELKOD3 = ?"),
        {Text(ctx, "@MUHFISOZELKOD3", 10)});
    QVariant ref;
    QString no;
    // Both values are copied out before the query is finished: ref drives the two deletes and no
    // is needed for their error texts.
    if (q.next()) {
        ref = q.value(0);
        no = q.value(1).toString();
    }
    q.finish();
    // Covers two cases: no row was found, which leaves ref as the invalid QVariant it started as,
    // or the row has NULL as its number, by which no line could be matched.
    if (ref.isNull() || !ref.isValid())
        return; // a voucher the package does not hold: nothing to delete
    // The two deletes have a try block each, so that the message tells whether the head or the
    // lines could not be removed.
    try {
        ctx.Conn.Exec(QStringLiteral("DELETE FROM MUHFIS WHERE MUHFISREFNO = ?"), {ref}).finish();
    } catch (const EDatabaseError &e) {
        ctx.Raise(no + QStringLiteral(" NOLU MUHASEBE FISININ SILINMESI SIRASINDA HATA OLUSTU : ") +
                  e.Message);
    }
    try {
        ctx.Conn.Exec(QStringLiteral("DELETE FROM MUHHAR WHERE MUHHARREFNO = ?"), {ref}).finish();
    } catch (const EDatabaseError &e) {
        ctx.Raise(
            no +
            QStringLiteral(" NOLU MUHASEBE FIS DETAYLARININ SILINMESI SIRASINDA HATA OLUSTU : ") +
            e.Message);
    }
}

void RegisterEta(TProcCatalogue &catalogue) {
    using P = TParamType;
    // The parameter names must match those the functions read from the context, as they are tied
    // together by text alone. A changed spelling would still compile.
    catalogue.Register(
        TProcDef{QStringLiteral("SP_MUHFIS_INSERT"),
                 {Required("@MUHFISTAR", P::DateTime), Required("@MUHFISNO", P::String),
                  Required("@MUHFISBORCTOP", P::Float), Required("@MUHFISALACAKTOP", P::Float),
                  Required("@MUHFISOZELKOD1", P::String), Required("@MUHFISOZELKOD2", P::String),
                  Required("@MUHFISOZELKOD3", P::String)},
                 EtaFisInsert});
    // @MUHHARMASMER is the one parameter declared with a default, an empty text; the others are
    // marked as required.
    catalogue.Register(
        TProcDef{QStringLiteral("SP_MUHHAR_INSERT"),
                 {Required("@MUHHARTAR", P::DateTime), Required("@MUHHARREFNO", P::Integer),
                  Required("@MUHHARSIRANO", P::Integer), Required("@MUHHARMUHKOD", P::String),
                  Required("@MUHHARACIKLAMA", P::String), Required("@MUHHARBATIPI", P::Integer),
                  Required("@MUHHARTUTAR", P::Float), Required("@MUHHARACIKLAMA1", P::String),
                  Required("@MUHHARACIKLAMA2", P::String), Required("@MUHHARNO", P::String),
                  ProcParams::P("@MUHHARMASMER", P::String, QStringLiteral(""))},
                 EtaHarInsert});
    catalogue.Register(TProcDef{QStringLiteral("SP_MUHHESAP_INSERT"),
                                {Required("@MUHKOD", P::String), Required("@MUHADI1", P::String)},
                                EtaHesapInsert});
    // The other package registers a procedure of the same name with two parameters. That is why
    // the packages have separate catalogues.
    catalogue.Register(TProcDef{QStringLiteral("SP_MUHFIS_DELETE"),
                                {Required("@MUHFISOZELKOD3", P::String)},
                                EtaFisDelete});
}

// ---------------------------------------------------------------- Mikro

void DeclareMikro(TSchema &schema) {
    // This package has no separate table for the voucher head: each row is a line that repeats the
    // head's data. The rows with the same fis_sira_no and fis_tarih form a voucher, and the index
    // over both columns serves the delete that searches by them.
    schema.AddTable(
        TTableDef{QStringLiteral("MUHASEBE_FISLERI"),
                  {Int("fis_RECno"),
                   Int("fis_RECid_DBCno"),
                   Int("fis_RECid_RECno"),
                   Int("fis_SpecRECno"),
                   Int("fis_iptal"),
                   Int("fis_fileid"),
                   Int("fis_hidden"),
                   Int("fis_kilitli"),
                   Int("fis_degisti"),
                   Int("fis_checksum"),
                   Int("fis_create_user"),
                   Date("fis_create_date"),
                   Int("fis_lastup_user"),
                   Date("fis_lastup_date"),
                   Txt("fis_special1"),
                   Txt("fis_special2"),
                   Txt("fis_special3"),
                   Int("fis_firmano"),
                   Int("fis_subeno"),
                   Int("fis_maliyil"),
                   Date("fis_tarih"),
                   Int("fis_sira_no"),
                   Int("fis_tur"),
                   Txt("fis_hesap_kod"),
                   Int("fis_satir_no"),
                   Txt("fis_aciklama1"),
                   Num("fis_meblag0"),
                   Num("fis_meblag1"),
                   Num("fis_meblag2"),
                   Num("fis_meblag3"),
                   Num("fis_meblag4"),
                   Num("fis_meblag5"),
                   Num("fis_meblag6"),
                   Txt("fis_sorumluluk_kodu"),
                   Int("fis_ticari_tip"),
                   Int("fis_ticari_DBCno"),
                   Int("fis_ticari_RECno"),
                   Int("fis_kurfarkifl"),
                   Int("fis_ticari_evraktip"),
                   Txt("fis_tic_evrak_seri"),
                   Int("fis_tic_evrak_sira"),
                   Date("fis_tic_belgetarihi"),
                   Txt("fis_tic_belgeno"),
                   Int("fis_yevmiye_no"),
                   Int("fis_katagori"),
                   Int("fis_evrak_DBCno"),
                   Txt("fis_fozelmahkod"),
                   Int("fis_fmahsup_tipi"),
                   Txt("fis_grupkodu"),
                   Txt("fis_proje_kodu"),
                   Int("fis_aktif_pasif")},
                  {TIndexDef{{QStringLiteral("fis_RECno")}},
                   TIndexDef{{QStringLiteral("fis_sira_no"), QStringLiteral("fis_tarih")}}}});
    // The accounts, looked up by muh_hesap_kod; MikroHesapInsert searches for the code before it
    // adds a row.
    schema.AddTable(TTableDef{QStringLiteral("MUHASEBE_HESAP_PLANI"),
                              {Int("muh_RECno"),
                               Int("muh_RECid_DBCno"),
                               Int("muh_RECid_RECno"),
                               Int("muh_SpecRECno"),
                               Int("muh_iptal"),
                               Int("muh_fileid"),
                               Int("muh_hidden"),
                               Int("muh_kilitli"),
                               Int("muh_degisti"),
                               Int("muh_checksum"),
                               Int("muh_create_user"),
                               Date("muh_create_date"),
                               Int("muh_lastup_user"),
                               Date("muh_lastup_date"),
                               Txt("muh_special1"),
                               Txt("muh_special2"),
                               Txt("muh_special3"),
                               Txt("muh_hesap_kod"),
                               Txt("muh_hesap_isim1"),
                               Txt("muh_hesap_isim2"),
                               Int("muh_hesap_tip"),
                               Int("muh_doviz_cinsi"),
                               Int("muh_kurfarki_fl"),
                               Int("muh_sorum_merk"),
                               Int("muh_hes_dav_bicimi"),
                               Int("muh_kdv_tipi"),
                               Int("muh_maliyet_dagitim_sekli"),
                               Int("muh_enf_fark_maliyet_fl"),
                               Int("muh_kdv_dagitim_sekli"),
                               Int("muh_miktar_oto_fl"),
                               Int("muh_ticariden_bilgi_girisi_fl"),
                               Int("muh_proje_detayi"),
                               Int("muh_calisma_sekli"),
                               Date("muh_kilittarihi"),
                               Txt("muh_grupkodu"),
                               Txt("muh_kesin_mizan_hesap_kodu")},
                              {TIndexDef{{QStringLiteral("muh_hesap_kod")}}}});
    schema.AddTable(ProcedureTable());
}

// Deletes the lines of a voucher with one statement, by number and date together. If no row
// matches, nothing is deleted and no error is raised, as in EtaFisDelete.
void MikroFisDelete(TProcContext &ctx) {
    try {
        // The code arrives as text but the column is an integer. A text such as "12A" fails here,
        // before any row is touched, and is reported through the handler below.
        const QVariant sira = SqlInt(Text(ctx, "@MUHFISOZELKOD3", 10));
        const QVariant date = SmallDateTime(ctx.Param(QStringLiteral("@BELGETARIHI")));
        ctx.Conn
            .Exec(QStringLiteral(
                      "DELETE FROM MUHASEBE_FISLERI WHERE fis_sira_no = ? AND fis_tarih = ?"),
                  {sira, date})
            .finish();
    } catch (const EDatabaseError &e) {
        ctx.Raise(QStringLiteral("MUHASEBE FISININ SILINMESI SIRASINDA HATA OLUSTU : ") +
                  e.Message);
    }
}

// Writes one line of a voucher, head data included, so a voucher of three lines takes three calls
// with the same number and date. The return value is the record number of the line and not the
// number of the voucher.
void MikroFisInsert(TProcContext &ctx) {
    const QVariant no = Text(ctx, "@MUHFISNO", 15);
    try {
        const QString table = QStringLiteral("MUHASEBE_FISLERI");
        LockForNumbering(ctx.Conn, table);
        const qint64 rec = NextNumber(ctx.Conn, table, QStringLiteral("fis_RECno"));
        const QVariant date = ctx.Param(QStringLiteral("@MUHFISTAR"));
        const QVariant amount = ctx.Param(QStringLiteral("@MUHHARTUTAR"));
        // Read once, so that the creation and the last change of a new row carry exactly the same
        // time.
        const QVariant now = QDateTime::currentDateTime();
        TValues v;
        // The package numbers its rows itself; here the record number stands in
        // for that number as well.
        Fill(v, {"fis_RECno", "fis_RECid_RECno"}, rec);
        // The three free codes go to different places: the second one here, the first to
        // fis_proje_kodu, and the third, as an integer, to fis_sira_no.
        v.emplace_back(QStringLiteral("fis_special1"), Text(ctx, "@MUHFISOZELKOD2", 10));
        v.emplace_back(QStringLiteral("fis_maliyil"), YearOf(date));
        Fill(v, {"fis_tarih", "fis_tic_belgetarihi"}, date);
        // Uses the same cut and conversion as MikroFisDelete, so that a code given to both
        // procedures leads to the same voucher number: "00125" is stored as 125 and also searched
        // as 125.
        v.emplace_back(QStringLiteral("fis_sira_no"), SqlInt(Text(ctx, "@MUHFISOZELKOD3", 10)));
        v.emplace_back(QStringLiteral("fis_hesap_kod"), Text(ctx, "@MUHHARMUHKOD", 40));
        // The caller counts lines from 1 and the table from 0: @MUHHARSIRANO 1 is stored as 0, and
        // 3 as 2. NULL stays NULL.
        v.emplace_back(QStringLiteral("fis_satir_no"),
                       Minus(ctx.Param(QStringLiteral("@MUHHARSIRANO")), 1));
        v.emplace_back(QStringLiteral("fis_aciklama1"), Text(ctx, "@MUHHARACIKLAMA", 80));
        // The amount goes unchanged, with the sign it came with, into the first three of the seven
        // amount columns; the remaining four get 0 below.
        Fill(v, {"fis_meblag0", "fis_meblag1", "fis_meblag2"}, amount);
        v.emplace_back(QStringLiteral("fis_tic_belgeno"), no);
        v.emplace_back(QStringLiteral("fis_proje_kodu"), Text(ctx, "@MUHFISOZELKOD1", 10));
        Fill(v, {"fis_create_date", "fis_lastup_date"}, now);
        v.emplace_back(QStringLiteral("fis_fileid"), 2);
        Fill(v, {"fis_create_user", "fis_lastup_user"}, 1);
        // Fills the columns for which the procedure has no parameter, together with the empty
        // texts below. With both lists each column of DeclareMikro's voucher table has a value,
        // and they need to change along with it.
        Fill(v, {"fis_RECid_DBCno",  "fis_SpecRECno",  "fis_iptal",           "fis_hidden",
                 "fis_kilitli",      "fis_degisti",    "fis_checksum",        "fis_firmano",
                 "fis_subeno",       "fis_tur",        "fis_meblag3",         "fis_meblag4",
                 "fis_meblag5",      "fis_meblag6",    "fis_ticari_tip",      "fis_ticari_DBCno",
                 "fis_ticari_RECno", "fis_kurfarkifl", "fis_ticari_evraktip", "fis_tic_evrak_sira",
                 "fis_yevmiye_no",   "fis_katagori",   "fis_evrak_DBCno",     "fis_fmahsup_tipi",
                 "fis_aktif_pasif"},
             0);
        Fill(v,
             {"fis_special2", "fis_special3", "fis_sorumluluk_kodu", "fis_tic_evrak_seri",
              "fis_fozelmahkod", "fis_grupkodu"},
             Empty());
        InsertRow(ctx.Conn, table, v);
        ctx.SetReturn(rec);
    } catch (const EDatabaseError &e) {
        ctx.Raise(Prefix(no) + QStringLiteral(" FIS NUMARASININ KAYDI SIRASINDA HATA OLUSTU : ") +
                  e.Message);
    }
}

// Adds an account unless its code is already there; an existing one stays unchanged and no error
// is raised. Unlike EtaHesapInsert, a new row also needs a record number.
void MikroHesapInsert(TProcContext &ctx) {
    const QVariant kod = Text(ctx, "@MUHKOD", 40);
    try {
        const QString table = QStringLiteral("MUHASEBE_HESAP_PLANI");
        // One lock serves both steps below: nobody can add the same code after the search, and
        // nobody can take the same record number.
        LockForNumbering(ctx.Conn, table);
        if (RowExists(ctx.Conn,
                      QStringLiteral("SELECT 1 FROM MUHASEBE_HESAP_PLANI WHERE muh_hesap_kod = ?"),
                      kod))
            return;
        const qint64 rec = NextNumber(ctx.Conn, table, QStringLiteral("muh_RECno"));
        const QVariant now = QDateTime::currentDateTime();
        TValues v;
        Fill(v, {"muh_RECno", "muh_RECid_RECno"}, rec);
        v.emplace_back(QStringLiteral("muh_hesap_kod"), kod);
        v.emplace_back(QStringLiteral("muh_hesap_isim1"), Text(ctx, "@MUHADI1", 80));
        // The lock date has no parameter either; it gets the same moment as the two change dates.
        Fill(v, {"muh_create_date", "muh_lastup_date", "muh_kilittarihi"}, now);
        Fill(v, {"muh_fileid", "muh_create_user", "muh_lastup_user"}, 1);
        v.emplace_back(QStringLiteral("muh_calisma_sekli"), 2);
        v.emplace_back(QStringLiteral("muh_hesap_tip"), 0); // an asset account
        Fill(v,
             {"muh_RECid_DBCno", "muh_SpecRECno", "muh_iptal", "muh_hidden", "muh_kilitli",
              "muh_degisti", "muh_checksum", "muh_doviz_cinsi", "muh_kurfarki_fl", "muh_sorum_merk",
              "muh_hes_dav_bicimi", "muh_kdv_tipi", "muh_maliyet_dagitim_sekli",
              "muh_enf_fark_maliyet_fl", "muh_kdv_dagitim_sekli", "muh_miktar_oto_fl",
              "muh_ticariden_bilgi_girisi_fl", "muh_proje_detayi"},
             0);
        Fill(v,
             {"muh_special1", "muh_special2", "muh_special3", "muh_hesap_isim2", "muh_grupkodu",
              "muh_kesin_mizan_hesap_kodu"},
             Empty());
        InsertRow(ctx.Conn, table, v);
    } catch (const EDatabaseError &e) {
        ctx.Raise(Prefix(kod) +
                  QStringLiteral(" KODLU MUHASEBE KOD KAYDI SIRASINDA HATA OLUÞTU : ") + e.Message);
    }
}

void RegisterMikro(TProcCatalogue &catalogue) {
    using P = TParamType;
    // Compared with the other package, the delete also needs the date, because a voucher is found
    // here by number and date.
    catalogue.Register(
        TProcDef{QStringLiteral("SP_MUHFIS_DELETE"),
                 {Required("@MUHFISOZELKOD3", P::String), Required("@BELGETARIHI", P::DateTime)},
                 MikroFisDelete});
    // Takes head and line parameters in one call, as there is no SP_MUHHAR_INSERT in this package.
    catalogue.Register(
        TProcDef{QStringLiteral("SP_MUHFIS_INSERT"),
                 {Required("@MUHFISTAR", P::DateTime), Required("@MUHFISNO", P::String),
                  Required("@MUHFISOZELKOD1", P::String), Required("@MUHFISOZELKOD2", P::String),
                  Required("@MUHFISOZELKOD3", P::String), Required("@MUHHARSIRANO", P::Integer),
                  Required("@MUHHARMUHKOD", P::String), Required("@MUHHARACIKLAMA", P::String),
                  Required("@MUHHARTUTAR", P::Float)},
                 MikroFisInsert});
    catalogue.Register(TProcDef{QStringLiteral("SP_MUHHESAP_INSERT"),
                                {Required("@MUHKOD", P::String), Required("@MUHADI1", P::String)},
                                MikroHesapInsert});
}

} // namespace

const TSchema &AccountingSchema(TAccountingPackage kind) {
    // Both schemas are built on the first call, whichever kind is asked for, and live until the
    // program ends, so callers may keep the reference. C++ guarantees that the construction runs
    // once even when threads arrive together.
    static const TSchema eta = [] {
        TSchema s;
        DeclareEta(s);
        return s;
    }();
    static const TSchema mikro = [] {
        TSchema s;
        DeclareMikro(s);
        return s;
    }();
    // Only Eta is tested, so a kind added to the enumeration would get the Mikro schema until this
    // line is extended; the same holds for AccountingCatalogue and AccountingScript.
    return kind == TAccountingPackage::Eta ? eta : mikro;
}

// Returned without const, so what a caller registers or changes in it is seen by later callers for
// the same package.
TProcCatalogue &AccountingCatalogue(TAccountingPackage kind) {
    static TProcCatalogue eta = [] {
        TProcCatalogue c;
        RegisterEta(c);
        return c;
    }();
    static TProcCatalogue mikro = [] {
        TProcCatalogue c;
        RegisterMikro(c);
        return c;
    }();
    return kind == TAccountingPackage::Eta ? eta : mikro;
}

// The batches in the order in which they are to be run. For Eta the last one alters
// SP_MUHHAR_INSERT, which the second one creates; moved ahead of it, the alteration would fail in
// RunAccountingBatch on a new database.
std::vector<TAccountingBatch> AccountingScript(TAccountingPackage kind) {
    if (kind == TAccountingPackage::Eta)
        return {{QStringLiteral("SP_MUHFIS_INSERT"), false},
                {QStringLiteral("SP_MUHHAR_INSERT"), false},
                {QStringLiteral("SP_MUHHESAP_INSERT"), false},
                {QStringLiteral("SP_MUHFIS_DELETE"), false},
                {QStringLiteral("SP_MUHHAR_INSERT"), true}};
    return {{QStringLiteral("SP_MUHFIS_DELETE"), false},
            {QStringLiteral("SP_MUHFIS_INSERT"), false},
            {QStringLiteral("SP_MUHHESAP_INSERT"), false}};
}

// Records one step in the table of procedures and does nothing to the catalogue, whose functions
// are part of the program. The rules follow a server's CREATE and ALTER: creating needs the name
// to be absent, altering needs it to be present, and either throws EDatabaseError otherwise.
void RunAccountingBatch(TConnection &conn, TAccountingPackage kind, const TAccountingBatch &batch) {
    static const TTableDef table = ProcedureTable();
    TDataSet found = QueryToDataSet(
        conn, QStringLiteral("SELECT ID FROM TALVO_PROCEDURES WHERE NAME = ?"), {batch.Procedure});
    if (!batch.Alter) {
        // Running the whole script a second time therefore stops at its first batch, since that
        // name is already recorded.
        if (!found.IsEmpty())
            throw EDatabaseError(QStringLiteral("Veri tabanında '%1' isimli bir nesne zaten var.")
                                     .arg(batch.Procedure));
        TableWriter::Insert(
            conn, table,
            {{QStringLiteral("NAME"), batch.Procedure}, {QStringLiteral("PACKAGE"), int(kind)}});
        return;
    }
    if (found.IsEmpty())
        throw EDatabaseError(
            QStringLiteral("'%1' nesnesi veri tabanında olmadığı için değiştirilemez.")
                .arg(batch.Procedure));
    // Only PACKAGE is written, in the row whose ID was found above; the name stays, so an altered
    // procedure still has a single row.
    TableWriter::Update(conn, table, found.FieldByName(QStringLiteral("ID")).AsLargeInt(),
                        {{QStringLiteral("PACKAGE"), int(kind)}});
}

// Returns what RunAccountingBatch has recorded. The database does the sorting, so the order
// follows its collation; an empty table gives an empty list.
QStringList InstalledAccountingProcedures(TConnection &conn) {
    TDataSet set =
        QueryToDataSet(conn, QStringLiteral("SELECT NAME FROM TALVO_PROCEDURES ORDER BY NAME"), {});
    QStringList names;
    for (int i = 0; i < set.RecordCount(); ++i)
        names << set.Value(i, QStringLiteral("NAME")).AsString();
    return names;
}
