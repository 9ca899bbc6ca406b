// The account code procedures other folders call: the next free code of a
// prefix and the account of a code.
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"

#include <QSqlQuery>

void RegisterCariMainCodes();

namespace {
using ProcParams::P;

constexpr int kMaxCodeLength = 20; // CARIKODU's width

// The digits one up ("0099" -> "0100"); empty when all are nines.
QString NextNumber(QString ADigits) {
    for (qsizetype i = ADigits.size() - 1; i >= 0; --i) {
        if (ADigits[i] != QLatin1Char('9')) {
            ADigits[i] = QChar(ADigits[i].unicode() + 1);
            return ADigits;
        }
        ADigits[i] = QLatin1Char('0');
    }
    return QString();
}

bool AllDigits(const QString &AText) {
    for (QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !AText.isEmpty();
}

// The prefix followed by the number above the highest one that codes of the
// prefix and the length end in, zero-padded to the length. It only proposes:
// two workstations may be given the same code, and the unique code refuses
// the second save.
void GetCariKoduBody(TProcContext &ctx) {
    const QString prefix = ctx.Str(QStringLiteral("@CARIKODU")).trimmed();
    const int length = ctx.Int(QStringLiteral("@UZUNLUK"));
    if (length < 1 || length > kMaxCodeLength)
        ctx.Raise(
            QStringLiteral("Cari kodu uzunluğu 1 ile %1 arasında olmalıdır.").arg(kMaxCodeLength));
    if (prefix.size() >= length)
        ctx.Raise(QStringLiteral("Cari kodu başlangıcı uzunluktan kısa olmalıdır."));
    const int width = length - int(prefix.size());
    QSqlQuery &q = ctx.Conn.Exec(
        QStringLiteral("SELECT CARIKODU FROM TBL_CARI_MAIN WHERE SUBSTR(CARIKODU, 1, ?) = ? AND "
                       "LENGTH(CARIKODU) = ?"),
        {int(prefix.size()), prefix, length});
    // Tails of the same width compare as numbers when compared as texts.
    QString highest;
    while (q.next()) {
        const QString tail = q.value(0).toString().mid(prefix.size());
        if (AllDigits(tail) && tail > highest)
            highest = tail;
    }
    q.finish();
    const QString next = highest.isEmpty() ? QString(width - 1, QLatin1Char('0')) + QLatin1Char('1')
                                           : NextNumber(highest);
    if (next.isEmpty())
        ctx.Raise(QStringLiteral("%1 ile başlayan %2 haneli boş cari kodu kalmadı.")
                      .arg(prefix)
                      .arg(length));
    TDataSet set({QStringLiteral("CARIKODU")});
    set.AddRow({prefix + next});
    ctx.AddResult(std::move(set));
}

// The account of a code (or of an ID); a row with ID 0 when there is none.
// The stored B2B password never leaves the database.
void SearchBody(TProcContext &ctx) {
    const TTableDef &main = *TSchema::Company().Table(QStringLiteral("TBL_CARI_MAIN"));
    QStringList columns{QStringLiteral("ID"), QStringLiteral("CARIKODU"),
                        QStringLiteral("CARIADI")};
    for (const TColumnDef &c : main.Columns)
        if (!columns.contains(c.Name) && c.Name != QLatin1String("PASSWORD"))
            columns << c.Name;
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM TBL_CARI_MAIN WHERE ");
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral("ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    } else {
        sql += QStringLiteral("CARIKODU = ?");
        binds.push_back(ctx.Str(QStringLiteral("@CARIKODU")).trimmed());
    }
    TDataSet found = QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY ID"), binds);
    if (found.IsEmpty()) {
        TDataSet none(found.Columns().isEmpty() ? columns : found.Columns());
        std::vector<QVariant> &r = none.AppendRow();
        r[0] = 0;
        r[1] = QString();
        r[2] = QString();
        ctx.AddResult(std::move(none));
        return;
    }
    ctx.AddResult(std::move(found));
}
} // namespace

void RegisterCariMainCodes() {
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_GET_CARIKODU"),
                          {P("@CARIKODU", TParamType::String, QString()),
                           ProcParams::Required("@UZUNLUK", TParamType::Integer)},
                          GetCariKoduBody,
                          true});
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_MAIN_SEARCH"),
                 {P("@CARIKODU", TParamType::String, QString()), P("@ID", TParamType::Integer)},
                 SearchBody,
                 true});
}
