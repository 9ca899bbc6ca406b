// Text searches that ignore case the Turkish way, alike on both databases,
// and the indexes that serve them.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/SchemaDdl.h"

#include <QSqlQuery>

using namespace SchemaDdl;

namespace {
// The letters that fold besides the Latin ones, each with its capital. Both
// databases are given this list alone: SQLite's upper() folds only Latin
// letters (this program loads no ICU into it), and PostgreSQL's would follow
// the server's locale, which need not be Turkish.
constexpr char16_t kTurkishSmall[] = u"iıçğöşüâîû";
constexpr char16_t kTurkishCapital[] = u"İIÇĞÖŞÜÂÎÛ";

QString Stemmed(const QString &table) {
    return table.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive) ? table.mid(4) : table;
}

QString FtsTable(const QString &table, const QString &column) {
    return QStringLiteral("FTS_%1_%2").arg(Stemmed(table), column).toUpper();
}

QString SearchObject(const char *prefix, const QString &table, const QString &column,
                     const char *suffix) {
    return QStringLiteral("%1%2_%3%4")
        .arg(QLatin1String(prefix), Stemmed(table), column, QLatin1String(suffix))
        .toUpper();
}

// The pieces of a LIKE pattern between its wildcards, escapes resolved.
QStringList PiecesOf(const QString &pattern) {
    QStringList pieces;
    QString piece;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            piece += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
            if (!piece.isEmpty())
                pieces << piece;
            piece.clear();
            continue;
        }
        piece += c;
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

bool StartsWithLiteral(const QString &pattern) {
    return !pattern.isEmpty() && pattern.at(0) != QLatin1Char('%') &&
           pattern.at(0) != QLatin1Char('_');
}

QString Literal(const QString &pattern) {
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            break;
        out += c;
    }
    return out;
}

void EnsureTrigramExtension(TConnection &conn) {
    if (Scalar(conn, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'"))
            .isValid())
        return;
    if (!Scalar(conn,
                QStringLiteral("SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm'"))
             .isValid())
        return; // the server has no contrib files: searches scan, slower
    // A user without the right to create it keeps the slower search too.
    conn.ExecScript(QStringLiteral("SAVEPOINT TALVO_TRGM"));
    try {
        conn.ExecScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
        conn.ExecScript(QStringLiteral("RELEASE SAVEPOINT TALVO_TRGM"));
    } catch (const EDatabaseError &) {
        conn.ExecScript(QStringLiteral("ROLLBACK TO SAVEPOINT TALVO_TRGM"));
        conn.ExecScript(QStringLiteral("RELEASE SAVEPOINT TALVO_TRGM"));
    }
}

bool HasTrigramExtension(TConnection &conn) {
    return Scalar(conn, QStringLiteral("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'"))
        .isValid();
}
} // namespace

QString TurkishFold(const QString &text) {
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z' && u != u'i') {
            c = QChar(char16_t(u - u'a' + u'A'));
            continue;
        }
        for (size_t i = 0; i + 1 < std::size(kTurkishSmall); ++i)
            if (u == kTurkishSmall[i]) {
                c = QChar(kTurkishCapital[i]);
                break;
            }
    }
    return out;
}

QString TurkishFoldSql(const QString &AExpression, TProvider provider) {
    const QString small = QString::fromUtf16(kTurkishSmall);
    const QString capital = QString::fromUtf16(kTurkishCapital);
    if (provider == TProvider::PostgreSQL) {
        QString from, to;
        for (char16_t c = u'a'; c <= u'z'; ++c)
            if (c != u'i') {
                from += QChar(c);
                to += QChar(char16_t(c - u'a' + u'A'));
            }
        return QStringLiteral("translate(%1, '%2', '%3')")
            .arg(AExpression, from + small, to + capital);
    }
    // "i" must become "İ" before upper() would make it "I".
    QString sql = AExpression;
    for (qsizetype i = 0; i < small.size(); ++i)
        sql = QStringLiteral("replace(%1, '%2', '%3')").arg(sql, QString(small.at(i)), QString(capital.at(i)));
    return QStringLiteral("upper(%1)").arg(sql);
}

QString TextMatchSql(const TConnection &conn, const QString &ATable, const QString &AAlias,
                     const QString &AColumn, const QString &APattern,
                     std::vector<QVariant> &binds) {
    const TSchema &schema = TSchema::Company();
    const TProvider provider = conn.Provider();
    const QString column = AAlias.isEmpty() ? AColumn : AAlias + QLatin1Char('.') + AColumn;
    const QString folded = TurkishFold(APattern);
    const QString expr = TurkishFoldSql(column, provider);
    QStringList conditions;
    // A beginning typed whole: a range on the folded index.
    const QString prefix = StartsWithLiteral(folded) ? Literal(folded) : QString();
    if (!prefix.isEmpty() && schema.HasTextSearch(ATable, AColumn, TTextSearch::Prefix)) {
        const QString ordered =
            provider == TProvider::PostgreSQL ? expr + QStringLiteral(" COLLATE \"C\"") : expr;
        conditions << QStringLiteral("%1 >= ? AND %1 < ?").arg(ordered);
        binds.push_back(prefix);
        binds.push_back(prefix + QString::fromUcs4(U"\U0010FFFF"));
    }
    // Pieces anywhere: the trigram index finds the rows holding every piece
    // of three letters or more (PostgreSQL's index serves the LIKE itself).
    if (provider == TProvider::SQLite &&
        schema.HasTextSearch(ATable, AColumn, TTextSearch::Fragment)) {
        QStringList phrases;
        for (const QString &piece : PiecesOf(folded))
            if (piece.size() >= 3)
                phrases << QLatin1Char('"') + QString(piece).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                               QLatin1Char('"');
        if (!phrases.isEmpty()) {
            const QString fts = FtsTable(ATable, AColumn);
            conditions << QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)")
                              .arg(AAlias.isEmpty() ? QStringLiteral("ID")
                                                    : AAlias + QStringLiteral(".ID"),
                                   fts);
            binds.push_back(phrases.join(QStringLiteral(" AND ")));
        }
    }
    conditions << expr + QStringLiteral(" LIKE ? ESCAPE '\\'");
    binds.push_back(folded);
    return conditions.join(QStringLiteral(" AND "));
}

void TSchema::ApplyTextSearches(TConnection &conn, const QStringList &created) const {
    Q_UNUSED(created);
    const TProvider provider = conn.Provider();
    for (const TTextSearchDef &d : fTextSearches) {
        if (!Table(d.Table))
            continue;
        const QString folded = TurkishFoldSql(d.Column, provider);
        if (d.Kind == TTextSearch::Prefix) {
            conn.ExecScript(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(SearchObject("IX_", d.Table, d.Column, "_TR"), d.Table,
                                     provider == TProvider::PostgreSQL
                                         ? QStringLiteral("(%1 COLLATE \"C\")").arg(folded)
                                         : folded));
            continue;
        }
        if (provider == TProvider::PostgreSQL) {
            EnsureTrigramExtension(conn);
            if (HasTrigramExtension(conn))
                conn.ExecScript(
                    QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin ((%3) "
                                   "gin_trgm_ops)")
                        .arg(SearchObject("IX_", d.Table, d.Column, "_TRGM"), d.Table, folded));
            continue;
        }
        // SQLite: the folded texts in a trigram table under the rows' IDs,
        // kept in step by triggers in the transaction of every write.
        const QString fts = FtsTable(d.Table, d.Column);
        const QString fresh = TurkishFoldSql(QStringLiteral("NEW.") + d.Column, provider);
        const struct {
            QString Name, Sql;
        } triggers[] = {
            {SearchObject("TR_", d.Table, d.Column, "_I"),
             QStringLiteral("AFTER INSERT ON %1 BEGIN INSERT INTO %2 (rowid, %3) VALUES "
                            "(NEW.ID, %4); END")
                 .arg(d.Table, fts, d.Column, fresh)},
            {SearchObject("TR_", d.Table, d.Column, "_U"),
             QStringLiteral("AFTER UPDATE OF %3 ON %1 BEGIN DELETE FROM %2 WHERE rowid = OLD.ID; "
                            "INSERT INTO %2 (rowid, %3) VALUES (NEW.ID, %4); END")
                 .arg(d.Table, fts, d.Column, fresh)},
            {SearchObject("TR_", d.Table, d.Column, "_D"),
             QStringLiteral("AFTER DELETE ON %1 BEGIN DELETE FROM %2 WHERE rowid = OLD.ID; END")
                 .arg(d.Table, fts)},
        };
        bool whole = ObjectExists(conn, fts);
        if (!whole)
            conn.ExecScript(
                QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram "
                               "case_sensitive 1')")
                    .arg(fts, d.Column));
        for (const auto &t : triggers)
            whole = whole && ObjectExists(conn, t.Name);
        if (whole)
            continue;
        // New, or the table was written without its triggers (made anew by
        // an upgrade): the index is filled again from the table.
        conn.ExecScript(QStringLiteral("DELETE FROM %1").arg(fts));
        conn.ExecScript(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT ID, %3 FROM %4")
                            .arg(fts, d.Column, folded, d.Table));
        for (const auto &t : triggers)
            conn.ExecScript(
                QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2").arg(t.Name, t.Sql));
    }
}
