/*
 * Runs ad-hoc SQL for a caller that sets the text, binds values and then calls Open for rows or
 * ExecSQL for a count. Both rewrite named placeholders to "?" and line the values up in the order
 * the names occur. SetSQL drops earlier values, so binding comes after it.
 */
#include "core/db/Query.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"

#include <QSqlQuery>

// Keeps the SQL and the bound values, so Open can run the same query again.
void TQuery::Close() {
    fActive = false;
    fData = TDataSet();
}

void TQuery::SetSQL(const QString &sql) {
    Close();
    fSql = sql;
    fNamed.clear();
    fPositional.clear();
}

void TQuery::Bind(const QString &name, const QVariant &value) {
    QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    key = key.toUpper();
    // Binding a name again replaces its value, so one name never has two entries.
    for (auto &entry : fNamed) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    fNamed.emplace_back(key, value);
}

void TQuery::AddValue(const QVariant &value) {
    fPositional.push_back(value);
}

namespace {
bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Rewrites ":NAME" placeholders to "?" so every statement runs through the
// connection's prepared-statement cache; quoted texts are left alone.
QString Positional(const QString &sql, QStringList &order) {
    QString out;
    out.reserve(sql.size());
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            // A doubled quote inside a text closes it and reopens it at the next character, so the
            // state stays right.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        // The second colon of a "::" is no placeholder. "A = :kod AND B = ':x'" becomes "A = ? AND
        // B = ':x'" with order KOD.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && IsNameChar(sql[i + 1]) &&
            !(i > 0 && sql[i - 1] == QLatin1Char(':')) &&
            !(i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':'))) {
            int j = i + 1;
            while (j < sql.size() && IsNameChar(sql[j]))
                ++j;
            order << sql.mid(i + 1, j - i - 1).toUpper();
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}
} // namespace

std::vector<QVariant> TQuery::Values() const {
    // Once one name is bound, values from AddValue are ignored.
    if (fNamed.empty())
        return fPositional;
    QStringList order;
    Positional(fSql, order);
    std::vector<QVariant> values;
    values.reserve(size_t(order.size()));
    // A name used twice yields its value twice, one for each "?".
    for (const QString &name : order) {
        auto it = std::find_if(fNamed.begin(), fNamed.end(),
                               [&](const auto &e) { return e.first == name; });
        if (it == fNamed.end())
            throw EDatabaseError(QStringLiteral("Sorgu parametresi verilmedi: :%1").arg(name));
        values.push_back(it->second);
    }
    return values;
}

QString TQuery::Prepared() const {
    if (fNamed.empty())
        return fSql;
    QStringList order;
    return Positional(fSql, order);
}

void TQuery::Open() {
    if (!fConn)
        throw EDatabaseError(QStringLiteral("Sorgunun bağlantısı yok."));
    fData = QueryToDataSet(*fConn, Prepared(), Values());
    fActive = true;
}

void TQuery::ExecSQL() {
    if (!fConn)
        throw EDatabaseError(QStringLiteral("Sorgunun bağlantısı yok."));
    QSqlQuery &q = fConn->Exec(Prepared(), Values());
    fRowsAffected = q.numRowsAffected();
    q.finish();
}
