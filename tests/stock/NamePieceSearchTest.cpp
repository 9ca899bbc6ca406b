// A piece of a name finds its stocks and accounts however short it is, also
// when Turkish letters make it up, on both databases; a piece of three
// letters is still answered by the name's trigram index.
#include "core/db/Schema.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/TestAccounts.h"

#include <QSqlQuery>

namespace {
const char *const kNames[] = {"ÇİN MALI", "KUŞ YEMİ", "Menşei Belgesi", "Elma", "incir reçeli"};

// The two lists' searches by name: the procedure, its name parameter and the
// column it searches.
struct TList {
    const char *Proc, *Param, *Table, *Column;
};
const TList kLists[] = {
    {"SP_STOK_MAIN_BROWSE;1", "@STOKADI", "TBL_STOK_MAIN", "STOKADI"},
    {"SP_CARI_MAIN_BROWSE;1", "@CARIADI", "TBL_CARI_MAIN", "CARIADI"},
};

class NamePieceSearch : public StokKartDb {
protected:
    void SetUp() override {
        StokKartDb::SetUp();
        int no = 0;
        for (const char *name : kNames) {
            ++no;
            CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                     {{"@STOKKODU", QStringLiteral("S%1").arg(no)},
                      {"@STOKADI", QString::fromUtf8(name)},
                      {"@KISAADI", QStringLiteral("S%1").arg(no)}});
            NewTestCari(*conn, QStringLiteral("C%1").arg(no), QString::fromUtf8(name));
        }
        // The trigram index answers on PostgreSQL too, however few rows there are.
        if (GetParam() == TTestBackend::PostgreSQL)
            conn->ExecScript(QStringLiteral("SET enable_seqscan = off"));
    }
    // The names the list finds for the pattern, sorted.
    QStringList Found(const TList &AList, const QString &APattern) {
        auto sp = Open(QLatin1String(AList.Proc), {{AList.Param, APattern}});
        QStringList out;
        for (; !sp->Eof(); sp->Next())
            out << sp->FieldByName(QLatin1String(AList.Column)).AsString();
        out.sort();
        return out;
    }
    // The query plan of the name condition, with its values written in
    // (PostgreSQL's EXPLAIN takes no bound values).
    QString Plan(const TList &AList, const QString &APattern) {
        std::vector<QVariant> binds;
        QString sql =
            QStringLiteral("SELECT X.ID FROM %1 X WHERE ").arg(QLatin1String(AList.Table)) +
            TextMatchSql(*conn, QLatin1String(AList.Table), QStringLiteral("X"),
                         QLatin1String(AList.Column), APattern, binds);
        for (const QVariant &b : binds)
            sql.replace(sql.indexOf(QLatin1Char('?')), 1,
                        QLatin1Char('\'') +
                            b.toString().replace(QLatin1Char('\''), QLatin1String("''")) +
                            QLatin1Char('\''));
        QSqlQuery q(conn->Database());
        const bool pg = GetParam() == TTestBackend::PostgreSQL;
        EXPECT_TRUE(
            q.exec((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql))
            << sql.toStdString();
        QString plan;
        while (q.next())
            plan += q.value(pg ? 0 : 3).toString() + QLatin1Char('\n');
        return plan.toUpper();
    }
};

// The lists add "%" to what they are given: a pattern asks for a beginning
// unless it starts with "%".
TEST_P(NamePieceSearch, PiecesOfTwoTurkishLettersFindTheirNames) {
    struct TCase {
        const char *Pattern;
        QStringList Expected;
    } cases[] = {
        {"%in", {"incir reçeli", "ÇİN MALI"}},
        {"%İN", {"incir reçeli", "ÇİN MALI"}},
        {"%ın", {}}, // "ı" is the small "I", not "İ"
        {"%uş", {"KUŞ YEMİ"}},
        {"%nş", {"Menşei Belgesi"}},
        {"%mi", {"KUŞ YEMİ"}},
        {"çi", {"ÇİN MALI"}},
        {"%ç_n", {"ÇİN MALI"}},
        {"%ş", {"KUŞ YEMİ", "Menşei Belgesi"}},
        {"%el", {"Elma", "Menşei Belgesi", "incir reçeli"}},
        // With a piece of three letters beside the short one.
        {"%in%mal", {"ÇİN MALI"}},
        {"%şü%mal", {}},
        {"%mal", {"ÇİN MALI"}},
        {"%reçel", {"incir reçeli"}},
    };
    for (const TList &list : kLists)
        for (const TCase &c : cases) {
            QStringList expected = c.Expected;
            expected.sort();
            EXPECT_EQ(Found(list, QString::fromUtf8(c.Pattern)), expected)
                << list.Proc << " " << c.Pattern;
        }
}

TEST_P(NamePieceSearch, APieceOfThreeLettersIsAnsweredByTheTrigramIndex) {
    for (const TList &list : kLists) {
        const QString stem = QString::fromLatin1(list.Table).mid(4);
        const QString index = GetParam() == TTestBackend::PostgreSQL
                                  ? QStringLiteral("IX_%1_%2_TRGM").arg(stem, list.Column)
                                  : QStringLiteral("FTS_%1_%2").arg(stem, list.Column);
        for (const char *pattern : {"%MAL%", "%İN%MAL%", "%REÇ%"})
            EXPECT_TRUE(Plan(list, QString::fromUtf8(pattern)).contains(index))
                << list.Proc << " " << pattern << "\n"
                << Plan(list, QString::fromUtf8(pattern)).toStdString();
    }
}

STOK_KART_BACKENDS(NamePieceSearch);
} // namespace
