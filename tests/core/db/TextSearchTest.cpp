// Name and code searches ignore case the Turkish way on both databases, keep
// "%" and "_" as characters where they are escaped, and are answered by the
// search indexes, which the database keeps in step with every write.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const QString kTable = QStringLiteral("TBL_METIN_ARAMA");
// The trigram table and the indexes the declaration gives the table.
const QString kFts = QStringLiteral("FTS_METIN_ARAMA_AD");
const QString kPrefixIndex = QStringLiteral("IX_METIN_ARAMA_KOD_TR");
const QString kTrigramIndex = QStringLiteral("IX_METIN_ARAMA_AD_TRGM");

void RegisterSearchTable() {
    if (!FirstRegistration(&RegisterSearchTable))
        return;
    // AD is searched by any piece, KOD by its beginning, ACIKLAMA has no index.
    TSchema::Company().AddTable({kTable,
                                 {TColumnDef{QStringLiteral("AD"), TColumnType::Text, 50},
                                  TColumnDef{QStringLiteral("KOD"), TColumnType::Text, 20},
                                  TColumnDef{QStringLiteral("ACIKLAMA"), TColumnType::Text, 50}},
                                 {}});
    TSchema::Company().AddTextSearch({kTable, QStringLiteral("AD"), TTextSearch::Fragment});
    TSchema::Company().AddTextSearch({kTable, QStringLiteral("KOD"), TTextSearch::Prefix});
    RegisterCrudProcedures(*TSchema::Company().Table(kTable), TProcCatalogue::Company());
}

class TextSearch : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterSearchTable();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
    }
    bool Postgres() const { return GetParam() == TTestBackend::PostgreSQL; }

    qint64 Add(const QString &AText) {
        return CallProc(*conn, "SP_METIN_ARAMA_INSERT;1",
                        {{"@AD", AText}, {"@KOD", AText.left(20)}, {"@ACIKLAMA", AText}});
    }
    // The names of the rows whose column matches the pattern, sorted.
    QStringList Find(const QString &AColumn, const QString &APattern) {
        std::vector<QVariant> binds;
        const QString sql =
            QStringLiteral("SELECT T.AD FROM TBL_METIN_ARAMA T WHERE ") +
            TextMatchSql(*conn, kTable, QStringLiteral("T"), AColumn, APattern, binds);
        TQuery q(conn.get());
        q.SetSQL(sql);
        for (const QVariant &b : binds)
            q.AddValue(b);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("AD")).AsString();
        out.sort();
        return out;
    }
    // The query plan of a search, with its values written in (PostgreSQL's
    // EXPLAIN takes no bound values).
    QString Plan(const QString &AColumn, const QString &APattern) {
        std::vector<QVariant> binds;
        QString sql = QStringLiteral("SELECT T.ID FROM TBL_METIN_ARAMA T WHERE ") +
                      TextMatchSql(*conn, kTable, QStringLiteral("T"), AColumn, APattern, binds);
        for (const QVariant &b : binds) {
            const qsizetype at = sql.indexOf(QLatin1Char('?'));
            EXPECT_GE(at, 0);
            sql.replace(at, 1,
                        QLatin1Char('\'') +
                            b.toString().replace(QLatin1Char('\''), QLatin1String("''")) +
                            QLatin1Char('\''));
        }
        QSqlQuery q(conn->Database());
        EXPECT_TRUE(q.exec(
            (Postgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
            sql))
            << sql.toStdString();
        QString plan;
        while (q.next())
            plan += q.value(Postgres() ? 0 : 3).toString() + QLatin1Char('\n');
        return plan.toUpper();
    }
    // On SQLite the trigram table holds exactly the table's rows, under their
    // IDs, with their names folded.
    void ExpectIndexInStep() {
        if (Postgres())
            return;
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(
            q.exec(QStringLiteral(
                       "SELECT (SELECT COUNT(*) FROM TBL_METIN_ARAMA), (SELECT COUNT(*) FROM %1), "
                       "(SELECT COUNT(*) FROM TBL_METIN_ARAMA T JOIN %1 F ON F.rowid = T.ID)")
                       .arg(kFts)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toInt(), q.value(0).toInt());
        EXPECT_EQ(q.value(2).toInt(), q.value(0).toInt());
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT T.AD, F.AD FROM TBL_METIN_ARAMA T JOIN %1 F "
                                          "ON F.rowid = T.ID")
                               .arg(kFts)));
        while (q.next())
            EXPECT_EQ(q.value(1).toString(), TurkishFold(q.value(0).toString()));
    }
    // Searches that the trigram index answers on PostgreSQL too, however few
    // rows the table has.
    void UseIndexes() {
        if (Postgres())
            conn->ExecScript(QStringLiteral("SET enable_seqscan = off"));
    }

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST(TurkishFold, PairsLettersAsTurkishDoes) {
    EXPECT_EQ(TurkishFold(QStringLiteral("iıİI")), QStringLiteral("İIİI"));
    EXPECT_EQ(TurkishFold(QStringLiteral("süt çay ğöşü âîû")), QStringLiteral("SÜT ÇAY ĞÖŞÜ ÂÎÛ"));
    // Nothing else changes: digits, signs, letters of other alphabets.
    EXPECT_EQ(TurkishFold(QStringLiteral("50%_\\é")), QStringLiteral("50%_\\é"));
}

// The same matches by any piece (the trigram index), by the beginning (the
// folded index) and on a column without an index, on both databases.
TEST_P(TextSearch, CaseIsIgnoredTheTurkishWayAndEscapedWildcardsAreCharacters) {
    for (const char *name :
         {"Süt Tozu", "Çay", "Iğdır Kayısısı", "İzmir Lokumu", "ılık su", "ilik", "Şeker", "Öğle",
          "Kırmızı Elma", "50% Yağlı", "A_B Paket", "AXB Paket"})
        Add(QString::fromUtf8(name));
    UseIndexes();
    struct Case {
        const char *Pattern;
        QStringList Expected;
    } cases[] = {
        {"%SÜT%", {"Süt Tozu"}},
        {"süt%", {"Süt Tozu"}},
        {"%çay%", {"Çay"}},
        {"ÇAY", {"Çay"}},
        {"%IĞDIR%", {"Iğdır Kayısısı"}},
        {"%iğdir%", {}}, // "i" is the capital "İ", not "I"
        {"%izmir%", {"İzmir Lokumu"}},
        {"%IZMIR%", {}},
        {"ILIK%", {"ılık su"}},
        {"İLİK%", {"ilik"}},
        {"ilik%", {"ilik"}},
        {"%şEKER%", {"Şeker"}},
        {"%öĞLE%", {"Öğle"}},
        {"%KIRMIZI ELMA%", {"Kırmızı Elma"}},
        {"%kirmizi%", {}},
        {"%kırmızı%", {"Kırmızı Elma"}},
        {"%yağ%", {"50% Yağlı"}},
        {"50\\%%", {"50% Yağlı"}},
        {"%\\%%", {"50% Yağlı"}},
        {"A\\_B%", {"A_B Paket"}},
        {"A_B%", {"A_B Paket", "AXB Paket"}},
        {"%\\_%", {"A_B Paket"}},
        {"%PAKET", {"A_B Paket", "AXB Paket"}},
        {"PAKET%", {}},
        {"%zz%", {}},
    };
    for (const Case &c : cases)
        for (const char *column : {"AD", "KOD", "ACIKLAMA"}) {
            const QString pattern = QString::fromUtf8(c.Pattern);
            QStringList expected;
            for (const QString &e : c.Expected)
                expected << e;
            expected.sort();
            EXPECT_EQ(Find(QLatin1String(column), pattern), expected) << column << " " << c.Pattern;
        }
}

TEST_P(TextSearch, TheIndexFollowsEveryWriteAndNothingOfARolledBackOne) {
    Add(QStringLiteral("Şeker"));
    const qint64 id = Add(QStringLiteral("Elma Şekeri"));
    UseIndexes();
    EXPECT_EQ(Find("AD", "%ŞEKER%"), (QStringList{"Elma Şekeri", "Şeker"}));
    ExpectIndexInStep();

    CallProc(*conn, "SP_METIN_ARAMA_UPDATE;1", {{"@ID", id}, {"@AD", "Armut"}});
    EXPECT_EQ(Find("AD", "%ŞEKER%"), QStringList{"Şeker"});
    EXPECT_EQ(Find("AD", "%armut%"), QStringList{"Armut"});
    ExpectIndexInStep();

    conn->BeginTrans();
    Add(QStringLiteral("Kayıp Ürün"));
    CallProc(*conn, "SP_METIN_ARAMA_UPDATE;1", {{"@ID", id}, {"@AD", "Kayısı"}});
    EXPECT_EQ(Find("AD", "%KAY%"), (QStringList{"Kayıp Ürün", "Kayısı"}));
    conn->RollbackTrans();
    EXPECT_EQ(Find("AD", "%KAY%"), QStringList{});
    EXPECT_EQ(Find("AD", "%ARMUT%"), QStringList{"Armut"});
    ExpectIndexInStep();

    CallProc(*conn, "SP_METIN_ARAMA_DELETE;1", {{"@ID", id}});
    EXPECT_EQ(Find("AD", "%ARMUT%"), QStringList{});
    EXPECT_EQ(Find("AD", "%ŞEK%"), QStringList{"Şeker"});
    ExpectIndexInStep();
}

// A transaction that defers the index (an import of many rows) finds its
// inserted, renamed and deleted rows as they are once it has committed, and
// leaves the table's own triggers in place whether it commits or not.
TEST_P(TextSearch, ADeferredIndexCatchesUpAtTheCommitAndARollbackLeavesItAsItWas) {
    Add(QStringLiteral("Şeker"));
    const qint64 elma = Add(QStringLiteral("Elma"));
    const qint64 armut = Add(QStringLiteral("Armut"));
    UseIndexes();
    auto tableTriggers = [&] {
        return Postgres() ? 3
                          : CountRows(*conn, QStringLiteral("(SELECT 1 FROM sqlite_master WHERE "
                                                            "type = 'trigger' AND tbl_name = '%1')")
                                                 .arg(kTable));
    };
    auto tempObjects = [&] {
        return Postgres() ? 0
                          : CountRows(*conn, QStringLiteral("(SELECT 1 FROM sqlite_temp_master "
                                                            "WHERE name LIKE 'TALVO%')"));
    };

    conn->BeginTrans();
    DeferTextSearches(*conn, kTable);
    Add(QStringLiteral("Kayısı"));
    CallProc(*conn, "SP_METIN_ARAMA_UPDATE;1", {{"@ID", elma}, {"@AD", "Elma Şekeri"}});
    DeferTextSearches(*conn, kTable.toLower()); // a second call changes nothing
    CallProc(*conn, "SP_METIN_ARAMA_DELETE;1", {{"@ID", armut}});
    conn->CommitTrans();
    EXPECT_EQ(Find("AD", "%ŞEKER%"), (QStringList{"Elma Şekeri", "Şeker"}));
    EXPECT_EQ(Find("AD", "%KAYISI%"), QStringList{"Kayısı"});
    EXPECT_EQ(Find("AD", "%ARMUT%"), QStringList{});
    EXPECT_EQ(Find("AD", "%ELMA%"), QStringList{"Elma Şekeri"});
    ExpectIndexInStep();
    EXPECT_EQ(tableTriggers(), 3);
    EXPECT_EQ(tempObjects(), 0);

    conn->BeginTrans();
    DeferTextSearches(*conn, kTable);
    Add(QStringLiteral("Kayıp"));
    CallProc(*conn, "SP_METIN_ARAMA_UPDATE;1", {{"@ID", elma}, {"@AD", "Ayva"}});
    conn->RollbackTrans();
    EXPECT_EQ(tableTriggers(), 3);
    EXPECT_EQ(tempObjects(), 0);
    EXPECT_EQ(Find("AD", "%KAYIP%"), QStringList{});
    EXPECT_EQ(Find("AD", "%ELMA%"), QStringList{"Elma Şekeri"});
    // The triggers follow the writes after both.
    Add(QStringLiteral("Ayva Reçeli"));
    EXPECT_EQ(Find("AD", "%AYVA%"), QStringList{"Ayva Reçeli"});
    ExpectIndexInStep();
}

// A table made anew (as an upgrade does on SQLite to add a reference) loses
// its triggers; the next upgrade fills the index again from the table and
// keeps it in step from then on.
// PostgreSQL keeps its indexes with the table; SQLite's are triggers that a
// table made anew loses.
class SqliteTextSearch : public TextSearch {};

TEST_P(SqliteTextSearch, ATableMadeAnewGetsItsIndexBack) {
    Add(QStringLiteral("Süt"));
    const qint64 id = Add(QStringLiteral("Çay"));
    const TTableDef &def = *TSchema::Company().Table(kTable);
    const QString fresh = kTable + QStringLiteral("__NEW");
    conn->ExecScript(
        TSchema::Company()
            .CreateTableDdl(def, TProvider::SQLite)
            .first()
            .replace(QStringLiteral("EXISTS ") + kTable, QStringLiteral("EXISTS ") + fresh));
    conn->ExecScript(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(fresh, kTable));
    conn->ExecScript(QStringLiteral("DROP TABLE %1").arg(kTable));
    conn->ExecScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, kTable));
    // Written while no trigger was there to follow.
    conn->ExecScript(
        QStringLiteral("UPDATE %1 SET AD = 'Kahve' WHERE ID = %2").arg(kTable).arg(id));
    conn->ExecScript(QStringLiteral("INSERT INTO %1 (AD) VALUES ('Ayran')").arg(kTable));
    // A deferring transaction leaves an index out of step as it found it,
    // for the upgrade to fill again whole.
    conn->BeginTrans();
    DeferTextSearches(*conn, kTable);
    Add(QStringLiteral("Süzme Yoğurt"));
    conn->CommitTrans();
    EXPECT_EQ(CountRows(*conn, QStringLiteral("(SELECT 1 FROM sqlite_master WHERE type = "
                                              "'trigger' AND tbl_name = '%1')")
                                   .arg(kTable)),
              0);

    TSchema::Company().Apply(*conn);
    EXPECT_EQ(Find("AD", "%KAHVE%"), QStringList{"Kahve"});
    EXPECT_EQ(Find("AD", "%ÇAY%"), QStringList{});
    EXPECT_EQ(Find("AD", "%AYRAN%"), QStringList{"Ayran"});
    EXPECT_EQ(Find("AD", "%YOĞURT%"), QStringList{"Süzme Yoğurt"});
    ExpectIndexInStep();
    Add(QStringLiteral("Ayranlı Çorba"));
    EXPECT_EQ(Find("AD", "%AYRAN%"), (QStringList{"Ayran", "Ayranlı Çorba"}));
    EXPECT_TRUE(Plan("KOD", "SÜ%").contains(kPrefixIndex));
    ExpectIndexInStep();
}

TEST_P(TextSearch, SearchesAreAnsweredByTheirIndexes) {
    Add(QStringLiteral("Kırmızı Elma"));
    UseIndexes();
    if (Postgres()) {
        EXPECT_TRUE(Plan("AD", "%ELMA%").contains(kTrigramIndex))
            << Plan("AD", "%ELMA%").toStdString();
        EXPECT_TRUE(Plan("AD", "KIRMIZI%").contains(kTrigramIndex));
    } else {
        EXPECT_TRUE(Plan("AD", "%ELMA%").contains(kFts)) << Plan("AD", "%ELMA%").toStdString();
        EXPECT_TRUE(Plan("AD", "KIRMIZI%").contains(kFts));
    }
    EXPECT_TRUE(Plan("KOD", "KIR%").contains(kPrefixIndex)) << Plan("KOD", "KIR%").toStdString();
    EXPECT_FALSE(Plan("ACIKLAMA", "%ELMA%").contains(QStringLiteral("IX_METIN_ARAMA")));
}

class ServerTextSearch : public TextSearch {};

// The server keeps one generic plan for a statement after a few calls; a
// piece search must go on being planned for the pattern it is given, or the
// plan chosen for one pattern scans the table for every other.
TEST_P(ServerTextSearch, ARepeatedSearchIsPlannedForItsPatternAtEveryCall) {
    for (const char *name : {"Kırmızı Elma", "Yeşil Elma", "Armut", "Elmas Kolye"})
        Add(QString::fromUtf8(name));
    const std::pair<const char *, QStringList> cases[] = {
        {"%ELMA%", {"Elmas Kolye", "Kırmızı Elma", "Yeşil Elma"}},
        {"%ARMUT%", {"Armut"}},
        {"YEŞİL%", {"Yeşil Elma"}},
        {"%", {"Armut", "Elmas Kolye", "Kırmızı Elma", "Yeşil Elma"}}};
    for (int round = 0; round < 4; ++round)
        for (const auto &[pattern, names] : cases)
            EXPECT_EQ(Find("AD", QString::fromUtf8(pattern)), names) << pattern;
    QSqlQuery q(conn->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(generic_plans), 0), "
                                      "COALESCE(SUM(custom_plans), 0) FROM pg_prepared_statements "
                                      "WHERE statement LIKE '%TBL_METIN_ARAMA%LIKE%'")));
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_GE(q.value(2).toInt(), 1);
}

// The folded copy of each row's name that the trigram index is built on:
// every row's, as the server stores it.
QStringList FoldedRows(TConnection &AConn) {
    QSqlQuery q(AConn.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT AD, AD_TR FROM TBL_METIN_ARAMA ORDER BY ID")));
    QStringList out;
    while (q.next()) {
        EXPECT_EQ(q.value(1).toString(), TurkishFold(q.value(0).toString()));
        out << q.value(1).toString();
    }
    return out;
}

QString IndexDefinition(TConnection &AConn) {
    QSqlQuery q(AConn.Database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE upper(indexname) = "
                                      "'%1'")
                           .arg(kTrigramIndex)));
    return q.next() ? q.value(0).toString().toUpper() : QString();
}

// A database made before the names kept a folded copy (its trigram index
// on the folding expression) gets the copy filled and the index on it.
TEST_P(ServerTextSearch, AnOlderDatabaseGetsTheFoldedNamesAndTheirIndexAtTheUpgrade) {
    Add(QStringLiteral("Kırmızı Elma"));
    Add(QStringLiteral("Çay"));
    conn->ExecScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN AD_TR").arg(kTable));
    conn->ExecScript(QStringLiteral("CREATE INDEX %1 ON %2 USING gin ((%3) gin_trgm_ops)")
                         .arg(kTrigramIndex, kTable,
                              TurkishFoldSql(QStringLiteral("AD"), TProvider::PostgreSQL)));
    ASSERT_TRUE(IndexDefinition(*conn).contains(QStringLiteral("TRANSLATE")));

    TSchema::Company().Apply(*conn);
    EXPECT_EQ(FoldedRows(*conn), (QStringList{"KIRMIZI ELMA", "ÇAY"}));
    EXPECT_TRUE(IndexDefinition(*conn).contains(QStringLiteral("AD_TR")));
    EXPECT_FALSE(IndexDefinition(*conn).contains(QStringLiteral("TRANSLATE")));
    UseIndexes();
    EXPECT_EQ(Find("AD", "%elma%"), QStringList{"Kırmızı Elma"});
    EXPECT_TRUE(Plan("AD", "%ELMA%").contains(kTrigramIndex));
    Add(QStringLiteral("Elma Çayı"));
    EXPECT_EQ(Find("AD", "%ÇAY%"), (QStringList{"Elma Çayı", "Çay"}));
    // A second upgrade finds everything in place.
    TSchema::Company().Apply(*conn);
    EXPECT_EQ(FoldedRows(*conn).size(), 3);
}

// A name column declared wider than the database has it is widened, though
// its folded copy is computed from it, and keeps its copy and its index.
TEST_P(ServerTextSearch, ANameColumnWidenedKeepsItsFoldedCopy) {
    Add(QStringLiteral("Süt Tozu"));
    conn->ExecScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN AD_TR").arg(kTable));
    conn->ExecScript(QStringLiteral("ALTER TABLE %1 ALTER COLUMN AD TYPE VARCHAR(20)").arg(kTable));
    conn->ExecScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN AD_TR TEXT GENERATED ALWAYS AS "
                                    "(%2) STORED")
                         .arg(kTable, TurkishFoldSql(QStringLiteral("AD"), TProvider::PostgreSQL)));

    TSchema::Company().Apply(*conn);
    const QString longName = QStringLiteral("Yağlı Süt Tozu, Büyük Boy Paket 40");
    ASSERT_GT(longName.size(), 20);
    Add(longName);
    EXPECT_EQ(FoldedRows(*conn).size(), 2);
    UseIndexes();
    EXPECT_EQ(Find("AD", "%süt tozu%"), (QStringList{"Süt Tozu", longName}));
    EXPECT_EQ(Find("AD", "%büyük%"), QStringList{longName});
    EXPECT_TRUE(Plan("AD", "%BÜYÜK%").contains(kTrigramIndex));
}

INSTANTIATE_TEST_SUITE_P(Backends, TextSearch, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, SqliteTextSearch, ::testing::Values(TTestBackend::SQLite),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, ServerTextSearch, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerTextSearch);
} // namespace
