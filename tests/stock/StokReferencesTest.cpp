// The references between the stock tables and what they name: a row still in
// use is not deleted, and the refusal says what uses it; a stock takes the
// rows of its card's pages with it; a write that names a row no longer there
// is refused with a clear text; and a database made before the references
// held gets them, keeping its rows.
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "stock/db/StokHareketDatabase.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/TestAccounts.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {
// The refusal of a delete, naming what uses the row.
std::string InUse(const char *AUsedBy) {
    // Compared with EXPECT_EQ, so the text has to match to the letter, the CR LF and the blanks
    // around the colon included. AUsedBy is the finished list, a count and a kind for each user
    // joined by a comma and a blank, as in "1 POS Departmanı, 4 Stok Kartı".
    return std::string("Kayıt Kullanımda Olduğu İçin Silinemez.!\r\nKullanıldığı Yerler : ") +
           AUsedBy;
}

// The refusal of a write that names a row no longer there. The column stands in it without the "@"
// of the parameter: Missing("KDVID") has "(KDVID)" in the middle.
std::string Missing(const char *column) {
    return QStringLiteral("Kayıtta Seçilen Bilgilerden Biri (%1) Bulunamadı; Başka Bir Kullanıcı "
                          "Tarafından Silinmiş Olabilir.!")
        .arg(QLatin1String(column))
        .toStdString();
}

// The helpers work on the connection the base class opened and return what they found, so that a
// test compares refusal texts and row counts itself.
class StokReferences : public StokKartDb {
protected:
    // The procedure's refusal; empty when it ran.
    using TValues = std::vector<std::pair<const char *, QVariant>>;
    // Just ExecProc stands inside the try. An error raised while the parameters are read or filled
    // leaves the function and fails the test, and so cannot pass for a refusal.
    std::string Refusal(const QString &proc, const TValues &values) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(proc);
        // The values are assigned by parameter name below, so the parameters are refreshed once
        // the procedure is named and before the first of them is asked for.
        sp.Parameters.Refresh();
        for (const auto &[name, value] : values)
            sp.ParamByName(QLatin1String(name)) = value;
        try {
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            return e.Message.toStdString();
        }
        return std::string();
    }
    // The table and the condition become part of the SQL text, while the values go in for the
    // question marks in their order. A condition that uses one value twice needs it twice in the
    // binds.
    int Rows(const QString &table, const QString &where, std::vector<QVariant> binds) {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where),
                     std::move(binds));
    }
    // Returns the ID of the new rate, which the tests hand on as a reference to it.
    qint64 Kdv(double rate) { return CallProc(*conn, "SP_KDV_MAIN_INSERT;1", {{"@KDV", rate}}); }
};

TEST_P(StokReferences, AVatRateInUseIsNotDeletedAndTheRefusalNamesWhatUsesIt) {
    // In spite of its name, the second rate starts out in use: stock 4 takes it as its wholesale
    // rate, until the update further down frees it.
    const qint64 kdv = Kdv(18), unused = Kdv(8);
    // Four stocks, three of them with the rate on both sides: each counts once.
    for (int i = 1; i <= 4; ++i)
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", QStringLiteral("S%1").arg(i)},
                  {"@STOKADI", QStringLiteral("Stok %1").arg(i)},
                  {"@PERAKENDEKDVID", kdv},
                  {"@TOPTANKDVID", i == 4 ? QVariant(unused) : QVariant(kdv)}});
    // A second kind of user for the same rate. The rate is now named four times as retail and
    // three times as wholesale, seven times in all, but the refusal has to count stocks and say 4.
    CallProc(*conn, "SP_KDV_DEPARTMAN_INSERT;1", {{"@DEPTNO", 1}, {"@KDVID", kdv}});

    // Refused inside the form's transaction, which then commits: nothing of
    // the rate or of what uses it is gone.
    conn->BeginTrans();
    EXPECT_EQ(Refusal("SP_KDV_MAIN_DELETE;1", {{"@ID", kdv}}),
              InUse("1 POS Departmanı, 4 Stok Kartı"));
    conn->CommitTrans();
    // Counted after the commit, so a delete that had removed some rows before refusing would show
    // here.
    EXPECT_EQ(Rows("TBL_KDV_MAIN", "ID = ?", {kdv}), 1);
    EXPECT_EQ(Rows("TBL_STOK_MAIN", "PERAKENDEKDVID = ?", {kdv}), 4);
    EXPECT_EQ(Rows("TBL_KDV_DEPARTMAN", "KDVID = ?", {kdv}), 1);

    // Once nothing uses a rate it goes.
    EXPECT_EQ(Refusal("SP_KDV_MAIN_DELETE;1", {{"@ID", unused}}), InUse("1 Stok Kartı"));
    // The wholesale rate is left out of this update, and the delete after it is expected to pass:
    // a parameter that is not given empties its column and does not keep the old value. The ID is
    // read through Count, which returns the column named N, hence the alias.
    CallProc(*conn, "SP_STOK_MAIN_UPDATE;1",
             {{"@ID", Count("SELECT ID AS N FROM TBL_STOK_MAIN WHERE STOKKODU = 'S4'")},
              {"@STOKKODU", "S4"},
              {"@STOKADI", "Stok 4"},
              {"@PERAKENDEKDVID", kdv}});
    EXPECT_EQ(Refusal("SP_KDV_MAIN_DELETE;1", {{"@ID", unused}}), std::string());
    EXPECT_EQ(Rows("TBL_KDV_MAIN", "ID = ?", {unused}), 0);
}

TEST_P(StokReferences, EachDefinitionInUseIsRefusedWithWhatUsesIt) {
    // KOLI is used in two places, as the stock's third unit and as the unit of its barcode, which
    // gives the two parts of its refusal. ADET serves as the first unit and is not deleted here.
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLI"}});
    const qint64 adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 grup =
        CallProc(*conn, "SP_STOK_GRUP_INSERT;1", {{"@GRUPNO", "01"}, {"@GRUPADI", "GIDA"}});
    const qint64 reyon = CallProc(*conn, "SP_STOK_REYON_INSERT;1", {{"@REYONADI", "R1"}});
    // The currency is named by the price type and again by the stock's price, so its refusal has
    // two parts as well.
    const qint64 doviz = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "USD"}});
    const qint64 fiyatTip =
        CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "PERAKENDE"}, {"@DOVIZID", doviz}});
    // Made for number 5 and put into the fifth place of the stock's special codes below. The
    // reference sits in that separate row, yet the refusal is expected to speak of the stock card.
    const qint64 ozelKod =
        CallProc(*conn, "SP_OZEL_KOD_STOK_INSERT;1", {{"@OZELKODNO", 5}, {"@OZELKOD", "YERLİ"}});
    const qint64 stok = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                 {{"@STOKKODU", "S1"},
                                  {"@STOKADI", "Stok 1"},
                                  {"@BIRIMID", adet},
                                  {"@BIRIMID3", birim},
                                  {"@BIRIMCARPAN3", 12.0},
                                  {"@GRUPID", grup},
                                  {"@REYONID", reyon}});
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
             {{"@STOKID", stok}, {"@BARKOD", "869001"}, {"@BIRIMID", birim}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", stok}, {"@FIYATTIPID", fiyatTip}, {"@DOVIZID", doviz}, {"@FIYAT", 5.0}});
    CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1", {{"@STOKID", stok}, {"@OZELKODID5", ozelKod}});

    // One definition for each row, with the table to look in afterwards. UsedBy is compared whole,
    // so the order of its parts counts too.
    const struct {
        const char *Table;
        const char *Proc;
        qint64 ID;
        const char *UsedBy;
    } cases[] = {
        {"TBL_BIRIM", "SP_BIRIM_DELETE;1", birim, "1 Stok Kartı, 1 Stok Barkodu"},
        {"TBL_STOK_GRUP", "SP_STOK_GRUP_DELETE;1", grup, "1 Stok Kartı"},
        {"TBL_STOK_REYON", "SP_STOK_REYON_DELETE;1", reyon, "1 Stok Kartı"},
        {"TBL_OZEL_KOD_STOK", "SP_OZEL_KOD_STOK_DELETE;1", ozelKod, "1 Stok Kartı"},
        {"TBL_DOVIZ_MAIN", "SP_DOVIZ_MAIN_DELETE;1", doviz, "1 Fiyat Tipi, 1 Stok Fiyatı"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Table);
        EXPECT_EQ(Refusal(QLatin1String(c.Proc), {{"@ID", c.ID}}), InUse(c.UsedBy));
        // The refused row must still be there, whatever the text said.
        EXPECT_EQ(Rows(QLatin1String(c.Table), "ID = ?", {c.ID}), 1);
    }
}

TEST_P(StokReferences, ADeletedStockTakesTheRowsOfItsCardWithIt) {
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 fiyatTip = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "PERAKENDE"}});
    // Both stocks get the same rows. The second one is the check that the delete goes by the
    // stock: its rows have to outlive those of the first.
    const qint64 stok = NewStok("S1"), other = NewStok("S2");
    for (const qint64 id : {stok, other}) {
        CallProc(
            *conn, "SP_STOK_BARKOD_INSERT;1",
            {{"@STOKID", id}, {"@BARKOD", QStringLiteral("B%1").arg(id)}, {"@BIRIMID", birim}});
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", id}, {"@FIYATTIPID", fiyatTip}, {"@FIYAT", 7.5}});
        CallProc(*conn, "SP_STOK_OZELLIK_INSERT;1", {{"@STOKID", id}, {"@ACIKLAMA", "Renk"}});
        // No code is given, just the stock: an empty row of special codes has to go with the card
        // like a filled one.
        CallProc(*conn, "SP_STOK_OZEL_KOD_INSERT;1", {{"@STOKID", id}});
    }
    // Related either way: the other stock's relation to this one goes too.
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1", {{"@STOKID", stok}, {"@ILISKILISTOKID", other}});
    CallProc(*conn, "SP_STOK_ILISKI_INSERT;1", {{"@STOKID", other}, {"@ILISKILISTOKID", stok}});

    EXPECT_EQ(Refusal("SP_STOK_MAIN_DELETE;1", {{"@ID", stok}}), std::string());
    // Nothing above writes to TBL_STOK_FIYAT_LOG by name. The one row expected there for the other
    // stock comes from inserting its price.
    for (const char *table : {"TBL_STOK_BARKOD", "TBL_STOK_FIYAT", "TBL_STOK_FIYAT_LOG",
                              "TBL_STOK_OZELLIK", "TBL_STOK_OZEL_KOD"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Rows(QLatin1String(table), "STOKID = ?", {stok}), 0);
        EXPECT_EQ(Rows(QLatin1String(table), "STOKID = ?", {other}), 1);
    }
    // Both columns are searched, since the deleted stock stood once as the owner of a relation and
    // once as its target.
    EXPECT_EQ(Rows("TBL_STOK_ILISKI", "STOKID = ? OR ILISKILISTOKID = ?", {stok, stok}), 0);
    EXPECT_EQ(Rows("TBL_STOK_MAIN", "ID = ?", {other}), 1);
}

TEST_P(StokReferences, AStockInUseKeepsEveryRowOfItsCard) {
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    // One stock is held by a supplier's code and the other by a movement; both have a barcode that
    // a refused delete must leave in place.
    const qint64 linked = NewStok("S1"), moved = NewStok("S2");
    for (const qint64 id : {linked, moved})
        CallProc(
            *conn, "SP_STOK_BARKOD_INSERT;1",
            {{"@STOKID", id}, {"@BARKOD", QStringLiteral("B%1").arg(id)}, {"@BIRIMID", birim}});
    CallProc(*conn, "SP_CARI_STOK_INSERT;1",
             {{"@STOKID", linked}, {"@CARIID", NewTestCari(*conn, "C3")}});
    TStokHareketRow row;
    row.StokID = moved;
    row.HareketTipID = 1;
    row.Tarih = QDateTime::currentDateTime();
    // One piece coming in is enough to make the stock one that has moved.
    row.GirenMiktar = 1;
    PostStokHareket(*conn, {row});

    // A movement is refused with a text of its own, not with the list of users that InUse builds.
    const struct {
        qint64 ID;
        std::string Refusal;
    } cases[] = {
        {linked, InUse("1 Stok Satıcı Kodu")},
        {moved, "Hareket Görmüş Stok Silinemez.!"},
    };
    for (const auto &c : cases) {
        conn->BeginTrans();
        EXPECT_EQ(Refusal("SP_STOK_MAIN_DELETE;1", {{"@ID", c.ID}}), c.Refusal);
        conn->CommitTrans();
        EXPECT_EQ(Rows("TBL_STOK_MAIN", "ID = ?", {c.ID}), 1);
        // The barcode belongs to the rows a delete takes along. Finding it after the commit shows
        // that a refused delete did not begin with the card's rows.
        EXPECT_EQ(Rows("TBL_STOK_BARKOD", "STOKID = ?", {c.ID}), 1);
    }
}

TEST_P(StokReferences, AWriteNamingARowThatIsNotThereIsRefusedClearly) {
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 stok = NewStok("S1");
    const qint64 barkod = CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                                   {{"@STOKID", stok}, {"@BARKOD", "869001"}, {"@BIRIMID", birim}});
    // The test counts on no row having this ID; it lies far above what the few inserts here reach.
    const qint64 gone = 987654;
    // Inserts, an update and the insert-or-update procedure, each with one reference to the ID
    // that is not there. Column is what the refusal must name, so a refusal for another reason
    // does not pass.
    const struct {
        const char *Proc;
        TValues Values;
        const char *Column;
    } cases[] = {
        {"SP_STOK_MAIN_INSERT;1",
         {{"@STOKKODU", "S2"}, {"@STOKADI", "Stok 2"}, {"@BIRIMID", gone}},
         "BIRIMID"},
        {"SP_STOK_BARKOD_UPDATE;1",
         {{"@ID", barkod}, {"@STOKID", stok}, {"@BARKOD", "869001"}, {"@BIRIMID", gone}},
         "BIRIMID"},
        {"SP_STOK_FIYAT_INSERT_UPDATE;1",
         {{"@STOKID", gone}, {"@FIYATTIPID", 1}, {"@FIYAT", 1.0}},
         "STOKID"},
        {"SP_KDV_DEPARTMAN_INSERT;1", {{"@DEPTNO", 2}, {"@KDVID", gone}}, "KDVID"},
        {"SP_STOK_BARKOD_INSERT;1", {{"@STOKID", gone}, {"@BARKOD", "869002"}}, "STOKID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Proc);
        EXPECT_EQ(Refusal(QLatin1String(c.Proc), c.Values), Missing(c.Column));
    }
    EXPECT_EQ(Rows("TBL_STOK_MAIN", "STOKKODU = ?", {"S2"}), 0);
    // The refused update must leave the barcode with its old unit; the other counts show that the
    // refused inserts left no row.
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", "ID = ? AND BIRIMID = ?", {barkod, birim}), 1);
    EXPECT_EQ(Rows("TBL_STOK_FIYAT", "STOKID = ?", {gone}), 0);
    EXPECT_EQ(Rows("TBL_KDV_DEPARTMAN", "DEPTNO = ?", {2}), 0);
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", "BARKOD = ?", {"869002"}), 0);
}

// ---------------------------------------------------------------- upgrade

// Makes the database as a program made it before any reference was declared:
// every table without its references, its rows kept.
void DropReferences(TConnection &conn) {
    // PostgreSQL can drop a constraint by its name, so the foreign keys (contype 'f') are looked
    // up in the catalogue and dropped one by one. The schema condition keeps keys of other schemas
    // out of it.
    if (conn.Provider() == TProvider::PostgreSQL) {
        std::vector<std::pair<QString, QString>> keys;
        QSqlQuery &q = conn.Exec(
            QStringLiteral("SELECT C.relname, K.conname FROM pg_constraint K JOIN pg_class C ON "
                           "C.oid = K.conrelid JOIN pg_namespace N ON N.oid = K.connamespace "
                           "WHERE K.contype = 'f' AND N.nspname = current_schema()"));
        // Exec hands back a reference, not a query of the caller's own. The names are therefore
        // copied out and the query finished before the next statement runs on the connection. The
        // SQLite branch does the same.
        while (q.next())
            keys.emplace_back(q.value(0).toString(), q.value(1).toString());
        q.finish();
        for (const auto &[table, key] : keys)
            conn.ExecScript(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, key));
        return;
    }
    // Has to be off before the tables are dropped: with foreign keys on, SQLite's DROP TABLE first
    // deletes the rows of the table, which would cascade into other tables or fail.
    conn.ExecScript(QStringLiteral("PRAGMA foreign_keys=OFF"));
    std::vector<std::pair<QString, QString>> tables;
    // SQLite keeps the text of each CREATE TABLE in sqlite_master. A table whose text declares a
    // reference is made anew from that text without it, and its rows are copied over.
    QSqlQuery &q = conn.Exec(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%FOREIGN KEY%'"));
    while (q.next())
        tables.emplace_back(q.value(0).toString(), q.value(1).toString());
    q.finish();
    // Matches one table constraint with the comma before it, such as ", FOREIGN KEY (KDVID)
    // REFERENCES TBL_KDV_MAIN (ID) ON DELETE NO ACTION". A reference written in another way, or
    // one over two columns, would stay.
    static const QRegularExpression reference(
        QStringLiteral(", FOREIGN KEY \\(\\w+\\) REFERENCES \\w+ \\(ID\\) ON DELETE (CASCADE|NO "
                       "ACTION)"));
    for (const auto &[table, sql] : tables) {
        const QString old = table + QStringLiteral("__OLD");
        QString plain = sql;
        // First the references go, then the name at the start of the text is changed. The pattern
        // is tied to the beginning, so the same name further on is left alone.
        plain.remove(reference);
        plain.replace(QRegularExpression(QStringLiteral("^CREATE TABLE (IF NOT EXISTS )?\\w+")),
                      QStringLiteral("CREATE TABLE ") + old);
        conn.ExecScript(plain);
        // The copy has the same columns in the same order, which SELECT * needs. The IDs are
        // copied with the rest and not given anew.
        conn.ExecScript(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(old, table));
        // The original is dropped and the copy takes its name. Renaming the original out of the
        // way instead could make SQLite rewrite the references other tables hold to it.
        conn.ExecScript(QStringLiteral("DROP TABLE %1").arg(table));
        conn.ExecScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(old, table));
    }
    conn.ExecScript(QStringLiteral("PRAGMA foreign_keys=ON"));
}

TEST_P(StokReferences, AnOlderDatabaseWithValuesNamingNothingOpensAndGetsItsReferences) {
    const qint64 kdv = Kdv(18);
    const qint64 birim = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    // Stocks between the ones kept, so that the IDs have gaps to keep.
    NewStok("GONE1");
    const qint64 kept = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                 {{"@STOKKODU", "S1"},
                                  {"@STOKADI", "Stok 1"},
                                  {"@PERAKENDEKDVID", kdv},
                                  {"@BIRIMID", birim}});
    NewStok("GONE2");
    const qint64 keptBarkod =
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", kept}, {"@BARKOD", "869001"}});
    conn.reset();

    // What deletes left behind while nothing held: a stock naming a deleted
    // rate and unit, a barcode of a deleted stock, a department of a deleted rate.
    conn = db->Connect();
    DropReferences(*conn);
    const qint64 gone = 987654;
    conn->ExecScript(QStringLiteral("DELETE FROM TBL_STOK_MAIN WHERE STOKKODU LIKE 'GONE%'"));
    const TTableDef &stokMain = *TSchema::Company().Table("TBL_STOK_MAIN");
    // Written straight into the table, because the stock procedure refuses values that name
    // nothing. The wholesale rate is a good one: it must survive the upgrade, and it makes this
    // stock a second user of the rate.
    const qint64 dangling = TableWriter::Insert(*conn, stokMain,
                                                {{"STOKKODU", "S2"},
                                                 {"STOKADI", "Stok 2"},
                                                 {"TOPTANKDVID", kdv},
                                                 {"PERAKENDEKDVID", gone},
                                                 {"BIRIMID", gone}});
    const qint64 orphan = TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_BARKOD"),
                                              {{"STOKID", gone}, {"BARKOD", "869002"}});
    const qint64 dept = TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_KDV_DEPARTMAN"),
                                            {{"DEPTNO", 1}, {"KDVID", gone}});
    // The test's own connection is closed here, so it holds nothing in the database while the
    // upgrade runs.
    conn.reset();

    // Opened by the program, twice: the second run changes nothing.
    for (int run = 0; run < 2; ++run) {
        const TSetupResult result = CreateOrUpgradeDatabase(db->ConnectionString());
        ASSERT_TRUE(result.Ok) << result.Error.toStdString();
        // The database has to be recognised as one that exists and be upgraded, not made anew.
        EXPECT_FALSE(result.Created);
    }
    conn = db->Connect();
    // The session belongs to the connection, so the user is set on this new one before the
    // procedures below run.
    conn->Session().UserID = 1;

    // Every row with its ID; an emptiable value naming nothing is empty now,
    // one that may not be empty stays.
    EXPECT_EQ(
        Rows("TBL_STOK_MAIN", "ID = ? AND PERAKENDEKDVID = ? AND BIRIMID = ?", {kept, kdv, birim}),
        1);
    // Of the three references the good one keeps its value, and the two that named nothing are
    // empty.
    EXPECT_EQ(Rows("TBL_STOK_MAIN",
                   "ID = ? AND TOPTANKDVID = ? AND PERAKENDEKDVID IS NULL AND BIRIMID IS NULL",
                   {dangling, kdv}),
              1);
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", "ID = ? AND STOKID = ?", {keptBarkod, kept}), 1);
    // The barcode still names the deleted stock 987654: its stock is one of the values that may
    // not be empty, and the row is not thrown away for it.
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", "ID = ? AND STOKID = ?", {orphan, gone}), 1);
    EXPECT_EQ(Rows("TBL_KDV_DEPARTMAN", "ID = ? AND KDVID = ?", {dept, gone}), 1);
    // New IDs come after every ID the table ever gave.
    EXPECT_GT(NewStok("S3"), dangling);

    // And the references hold from now on.
    EXPECT_EQ(Refusal("SP_KDV_MAIN_DELETE;1", {{"@ID", kdv}}), InUse("2 Stok Kartı"));
    // An old barcode with this same stock was allowed to stay, but a new one is refused: what the
    // upgrade kept does not loosen the check.
    EXPECT_EQ(Refusal("SP_STOK_BARKOD_INSERT;1", {{"@STOKID", gone}, {"@BARKOD", "869003"}}),
              Missing("STOKID"));
    // The cascade was restored as well, since the barcode goes with its stock.
    EXPECT_EQ(Refusal("SP_STOK_MAIN_DELETE;1", {{"@ID", kept}}), std::string());
    EXPECT_EQ(Rows("TBL_STOK_BARKOD", "ID = ?", {keptBarkod}), 0);
    // The stock's name search still finds what was there before.
    auto found = Open("SP_STOK_MAIN_BROWSE;1", {{"@STOKADI", "%tok 2"}});
    // The pattern fits "Stok 2", the name of the stock that went in past the procedures with
    // values naming nothing.
    EXPECT_EQ(found->RecordCount(), 1);
}

// TEST_P cases run just for the parameters their suite is instantiated with, so without this line
// none of the tests above would run.
STOK_KART_BACKENDS(StokReferences);
} // namespace
