// Text searches that ignore case the Turkish way, alike on both databases,
// and the indexes that serve them.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/SchemaDdl.h"

#include <QSqlQuery>
#include <algorithm>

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

// A LIKE pattern ("%" and "_" wildcards, "\" escaping the next character)
// read as its characters, each either a wildcard or a literal.
struct TPatternChar {
    QChar Char;
    bool Wildcard = false;
};

std::vector<TPatternChar> Parsed(const QString &pattern) {
    std::vector<TPatternChar> out;
    out.reserve(size_t(pattern.size()));
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size())
            out.push_back({pattern.at(++i), false});
        else
            out.push_back({c, c == QLatin1Char('%') || c == QLatin1Char('_')});
    }
    return out;
}

bool IsAnyRun(const TPatternChar &c) {
    return c.Wildcard && c.Char == QLatin1Char('%');
}

// The literal characters the pattern begins with, and whether nothing but
// "%" follows them (the pattern asks for that beginning and nothing else).
QString LiteralStart(const std::vector<TPatternChar> &chars, bool &onlyThat) {
    QString out;
    size_t i = 0;
    for (; i < chars.size() && !chars[i].Wildcard; ++i)
        out += chars[i].Char;
    onlyThat = i < chars.size() && !out.isEmpty();
    for (; i < chars.size(); ++i)
        onlyThat = onlyThat && IsAnyRun(chars[i]);
    return out;
}

// The text a pattern "%text%" asks to be contained ("" for any other pattern).
QString ContainedText(const std::vector<TPatternChar> &chars) {
    size_t from = 0, to = chars.size();
    while (from < to && IsAnyRun(chars[from]))
        ++from;
    while (to > from && IsAnyRun(chars[to - 1]))
        --to;
    if (from == 0 || to == chars.size())
        return QString();
    QString out;
    for (size_t i = from; i < to; ++i) {
        if (chars[i].Wildcard)
            return QString();
        out += chars[i].Char;
    }
    return out;
}

// The characters of a text as SQLite counts them (a letter outside the
// Basic Multilingual Plane is one, not two).
qsizetype CodePoints(const QString &text) {
    qsizetype n = 0;
    for (const QChar c : text)
        n += c.isLowSurrogate() ? 0 : 1;
    return n;
}

// The longest run of characters between the wildcards of the pattern's GLOB,
// where "*", "?" and "[", written in brackets there, also end a run.
// SQLite's trigram table takes a run of three bytes for a piece it can look
// up, though a piece of fewer than three characters has no trigram: a run of
// two Turkish letters ("İN", "UŞ") then finds no row at all instead of
// making the table read every row. Only a pattern with a run of three
// characters is safe to give the table.
qsizetype LongestGlobRun(const std::vector<TPatternChar> &chars) {
    qsizetype longest = 0, run = 0;
    for (const TPatternChar &c : chars) {
        if (c.Wildcard || c.Char == QLatin1Char('*') || c.Char == QLatin1Char('?') ||
            c.Char == QLatin1Char('['))
            run = 0;
        else if (!c.Char.isLowSurrogate())
            longest = std::max(longest, ++run);
    }
    return longest;
}

// The same pattern for GLOB, which the trigram table answers from its index.
QString GlobOf(const std::vector<TPatternChar> &chars) {
    QString out;
    for (const TPatternChar &c : chars) {
        if (c.Wildcard)
            out += c.Char == QLatin1Char('%') ? QLatin1Char('*') : QLatin1Char('?');
        else if (c.Char == QLatin1Char('*') || c.Char == QLatin1Char('?') ||
                 c.Char == QLatin1Char('['))
            out += QLatin1Char('[') + QString(c.Char) + QLatin1Char(']');
        else
            out += c.Char;
    }
    return out;
}

// A folded pattern loosened so that SQLite's own LIKE (which ignores the case
// of Latin letters only) can try it on the column as it is stored: each
// letter that folds from a Turkish one becomes "_". A row that does not match
// it cannot match the folded pattern, and the cheap test spares most rows the
// folding.
QString LoosePattern(const std::vector<TPatternChar> &chars) {
    const QString capital = QString::fromUtf16(kTurkishCapital);
    QString out;
    for (const TPatternChar &c : chars) {
        if (c.Wildcard)
            out += c.Char;
        else if (capital.contains(c.Char))
            out += QLatin1Char('_');
        else if (c.Char == QLatin1Char('%') || c.Char == QLatin1Char('_') ||
                 c.Char == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c.Char);
        else
            out += c.Char;
    }
    return out;
}

QString Phrase(const QString &text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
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

// PostgreSQL: the column that keeps a piece-searched column's text folded,
// computed by the server itself at every write of the row (whatever writes
// it: a procedure, an import, a script), so that a search compares stored
// texts instead of folding each candidate row's text again.
QString FoldedColumn(const QString &column) {
    return (column + QStringLiteral("_TR")).toUpper();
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
        sql = QStringLiteral("replace(%1, '%2', '%3')")
                  .arg(sql, QString(small.at(i)), QString(capital.at(i)));
    return QStringLiteral("upper(%1)").arg(sql);
}

QString TextMatchSql(const TConnection &conn, const QString &ATable, const QString &AAlias,
                     const QString &AColumn, const QString &APattern,
                     std::vector<QVariant> &binds) {
    const TSchema &schema = TSchema::Company();
    const TProvider provider = conn.Provider();
    const QString column = AAlias.isEmpty() ? AColumn : AAlias + QLatin1Char('.') + AColumn;
    const QString folded = TurkishFold(APattern);
    const std::vector<TPatternChar> chars = Parsed(folded);
    const QString expr = TurkishFoldSql(column, provider);
    // What a LIKE compares: on PostgreSQL a piece-searched column's stored
    // folded copy, which its trigram index is built on.
    const QString likeExpr =
        provider == TProvider::PostgreSQL &&
                schema.HasTextSearch(ATable, AColumn, TTextSearch::Fragment)
            ? (AAlias.isEmpty() ? QString() : AAlias + QLatin1Char('.')) + FoldedColumn(AColumn)
            : expr;
    QStringList conditions;
    // A beginning typed whole: a range on the folded index, which alone
    // answers a pattern that asks for nothing more.
    bool onlyPrefix = false;
    const QString prefix = LiteralStart(chars, onlyPrefix);
    if (!prefix.isEmpty() && schema.HasTextSearch(ATable, AColumn, TTextSearch::Prefix)) {
        const QString ordered =
            provider == TProvider::PostgreSQL ? expr + QStringLiteral(" COLLATE \"C\"") : expr;
        conditions << QStringLiteral("%1 >= ? AND %1 < ?").arg(ordered);
        binds.push_back(prefix);
        binds.push_back(prefix + QString::fromUcs4(U"\U0010FFFF"));
        if (onlyPrefix)
            return conditions.join(QStringLiteral(" AND "));
    }
    const QString contained = ContainedText(chars);
    if (provider == TProvider::SQLite &&
        schema.HasTextSearch(ATable, AColumn, TTextSearch::Fragment) &&
        (CodePoints(contained) >= 3 || LongestGlobRun(chars) >= 3)) {
        // The trigram table holds the folded texts under the rows' IDs: a
        // text contained is a phrase of its trigrams, read from the index
        // alone; any other pattern is its GLOB, which the table answers
        // through the index from its run of three letters. A pattern without
        // such a run has nothing for the index and goes to the LIKEs below.
        const QString fts = FtsTable(ATable, AColumn);
        const QString rows =
            AAlias.isEmpty() ? QStringLiteral("ID") : AAlias + QStringLiteral(".ID");
        if (CodePoints(contained) >= 3) {
            conditions
                << QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)").arg(rows, fts);
            binds.push_back(Phrase(contained));
        } else {
            conditions << QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2.%3 GLOB ?)")
                              .arg(rows, fts, AColumn);
            binds.push_back(GlobOf(chars));
        }
        return conditions.join(QStringLiteral(" AND "));
    }
    // PostgreSQL's trigram index serves the LIKE itself.
    if (provider == TProvider::SQLite) {
        conditions << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
        binds.push_back(LoosePattern(chars));
    }
    conditions << likeExpr + QStringLiteral(" LIKE ? ESCAPE '\\'");
    binds.push_back(folded);
    return conditions.join(QStringLiteral(" AND "));
}

namespace {
struct TTrigger {
    QString Name, Sql;
};

// SQLite: the triggers that keep a piece search's trigram table in step
// with its table in the transaction of every write.
std::vector<TTrigger> TextSearchTriggers(const TTextSearchDef &d) {
    const QString fts = FtsTable(d.Table, d.Column);
    const QString fresh = TurkishFoldSql(QStringLiteral("NEW.") + d.Column, TProvider::SQLite);
    return {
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
}
} // namespace

void DeferTextSearches(TConnection &conn, const QString &ATable) {
    if (conn.Provider() != TProvider::SQLite || !conn.InTransaction())
        return;
    for (const TTextSearchDef &d : TSchema::Company().TextSearches()) {
        if (d.Kind != TTextSearch::Fragment || d.Table.compare(ATable, Qt::CaseInsensitive) != 0)
            continue;
        const QString pending = SearchObject("TALVO_PENDING_", d.Table, d.Column, "");
        if (conn.HasBeforeCommit(pending))
            continue; // deferred already by an earlier write of the transaction
        const QString fts = FtsTable(d.Table, d.Column);
        const QString tempTrigger = SearchObject("TALVO_TR_", d.Table, d.Column, "");
        const std::vector<TTrigger> triggers = TextSearchTriggers(d);
        // Only an index kept in step is deferred: one whose table lost its
        // triggers waits for the next upgrade to be filled again whole.
        std::vector<QVariant> names{fts.toUpper()};
        for (const TTrigger &t : triggers)
            names.push_back(t.Name.toUpper());
        if (Scalar(conn,
                   QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE upper(name) IN (?, ?, "
                                  "?, ?)"),
                   names)
                .toInt() != 4) {
            conn.BeforeCommit(pending, [] {}); // asked once per transaction
            continue;
        }
        const TTextSearchDef def = d;
        // The rows written meanwhile are noted by triggers of this
        // connection alone (TEMP); the table's own triggers are dropped
        // inside the transaction, so a rollback brings them back as well.
        if (!conn.BeforeCommit(pending, [&conn, def, fts, pending, tempTrigger, triggers] {
                conn.ExecScript(
                    QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT ID FROM temp.%2)")
                        .arg(fts, pending));
                conn.ExecScript(
                    QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT ID, %3 FROM %4 WHERE ID IN "
                                   "(SELECT ID FROM temp.%5)")
                        .arg(fts, def.Column, TurkishFoldSql(def.Column, TProvider::SQLite),
                             def.Table, pending));
                QString script;
                for (const char *kind : {"I", "U", "D"})
                    script +=
                        QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_%2;").arg(tempTrigger, kind);
                script += QStringLiteral("DROP TABLE temp.%1;").arg(pending);
                for (const TTrigger &t : triggers)
                    script += QStringLiteral("CREATE TRIGGER %1 %2;").arg(t.Name, t.Sql);
                conn.ExecScript(script);
            }))
            continue;
        QString script =
            QStringLiteral("CREATE TEMP TABLE %1 (ID INTEGER PRIMARY KEY);").arg(pending);
        for (const TTrigger &t : triggers)
            script += QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(t.Name);
        const QString note =
            QStringLiteral("INSERT OR IGNORE INTO %1 (ID) VALUES (%2.ID);").arg(pending);
        script += QStringLiteral("CREATE TEMP TRIGGER %1_I AFTER INSERT ON main.%2 BEGIN %3 END;")
                      .arg(tempTrigger, d.Table, note.arg(QStringLiteral("NEW")));
        script += QStringLiteral("CREATE TEMP TRIGGER %1_U AFTER UPDATE OF %2 ON main.%3 BEGIN "
                                 "%4 %5 END;")
                      .arg(tempTrigger, d.Column, d.Table, note.arg(QStringLiteral("OLD")),
                           note.arg(QStringLiteral("NEW")));
        script += QStringLiteral("CREATE TEMP TRIGGER %1_D AFTER DELETE ON main.%2 BEGIN %3 END;")
                      .arg(tempTrigger, d.Table, note.arg(QStringLiteral("OLD")));
        conn.ExecScript(script);
    }
}

void TSchema::ApplyTextSearches(TConnection &conn, const QStringList &created) const {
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
            const QString stored = FoldedColumn(d.Column);
            const QString index = SearchObject("IX_", d.Table, d.Column, "_TRGM");
            if (!ExistingColumns(conn, d.Table).contains(stored)) {
                // An older database indexed the folding expression under the
                // same name. The server fills the new column as it adds it.
                conn.ExecScript(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index));
                conn.ExecScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT GENERATED "
                                               "ALWAYS AS (%3) STORED")
                                    .arg(d.Table, stored, folded));
                // The planner learns the new column's texts before its first search.
                if (!created.contains(d.Table.toUpper()))
                    conn.ExecScript(QStringLiteral("ANALYZE %1").arg(d.Table));
            }
            EnsureTrigramExtension(conn);
            if (HasTrigramExtension(conn))
                conn.ExecScript(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin "
                                               "(%3 gin_trgm_ops)")
                                    .arg(index, d.Table, stored));
            continue;
        }
        // SQLite: the folded texts in a trigram table under the rows' IDs,
        // kept in step by triggers in the transaction of every write.
        const QString fts = FtsTable(d.Table, d.Column);
        const std::vector<TTrigger> triggers = TextSearchTriggers(d);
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
