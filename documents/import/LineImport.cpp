/*
 * Loads parsed import lines into a temporary table and turns them into a result of barcodes,
 * quantities and prices. Run does this in one transaction: it builds the table from the field
 * list, checks the lines and inserts the good ones in batches, queries them merged or one by one
 * and, when asked to, takes out barcodes the stock table does not know. After the commit it writes
 * the report files and puts the filtered rows into the result query. Refused lines go to fLog and
 * do not stop the import; an exception closes the result and goes on to the caller.
 */
#include "documents/import/LineImport.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/text/Codec.h"
#include "core/text/Decimal.h"
#include "core/ui/Message.h"
#include "documents/import/LineImportParse.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace {
// Values a statement binds at most: the rows are inserted so many at once
// (but at most 500), far below both databases' limits of bound values.
constexpr int kValuesPerInsert = 20000;

TDecimal AmountOf(const QVariant &AValue) {
    if (AValue.isNull())
        return TDecimal();
    if (const std::optional<TDecimal> d = TDecimal::FromVariant(AValue))
        return *d;
    return TDecimal::Parse(AValue.toString()).value_or(TDecimal());
}

QString Padded(const QString &AValue, int AWidth) {
    return AValue.trimmed().leftJustified(AWidth, QLatin1Char(' '));
}

void WriteReport(const QString &AFileName, const QStringList &ALines) {
    // QSaveFile replaces the old report only at commit(), so a write that fails leaves the earlier
    // one whole.
    QSaveFile file(QDir(ProgramFolder()).filePath(AFileName));
    QByteArray bytes;
    for (const QString &line : ALines)
        bytes += EncodeText(line, TCodePage::Windows1254) + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("%1 Dosyası Yazılamadı.!").arg(file.fileName()).toStdString());
}
} // namespace

// One row to insert: the ID, a value for each field with a length, in list order, then BKEY, QTY
// and PRC. Insert builds its column names in the same order, and the two have to stay in step.
struct TLineImportRun::TRow {
    std::vector<QVariant> Values;
};

TLineImportRun::TLineImportRun(TConnection &AConn, std::vector<TImportField> AFields,
                               TLineImportOptions AOptions)
    : fConn(AConn), fFields(std::move(AFields)), fOptions(AOptions) {
    // Names are compared exactly, case included. An index stays below 0 when its field is missing,
    // and Run then refuses to start.
    for (int i = 0; i < int(fFields.size()); ++i) {
        // The first field of each name counts, as the file's first column of it would.
        const QString &name = fFields[size_t(i)].Caption;
        if (name == kImportBarkod && fBarkod < 0)
            fBarkod = i;
        else if (name == kImportMiktar && fMiktar < 0)
            fMiktar = i;
        else if (name == kImportFiyat && fFiyat < 0)
            fFiyat = i;
    }
}

QString TLineImportRun::TableName() const {
    return QStringLiteral("STOKIMPORT_%1").arg(fConn.Session().UserID);
}

QString TLineImportRun::Column(int AField) const {
    // Columns are named by position, field 0 being c1, so the captions of the fields stay out of
    // the SQL.
    return QStringLiteral("c%1").arg(AField + 1);
}

QString TLineImportRun::ReportLine(const QString &ABarkod, const QString &AMiktar,
                                   const QString &AFiyat) {
    return Padded(ABarkod, 20) + Padded(AMiktar, 10) + Padded(AFiyat, 20);
}

void TLineImportRun::CreateTable() {
    const bool pg = fConn.Provider() == TProvider::PostgreSQL;
    const QString table = TableName();
    // The schema name keeps the drop to this session's temporary tables; a permanent table of the
    // same name is not touched.
    fConn.ExecScript(QStringLiteral("DROP TABLE IF EXISTS %1.%2")
                         .arg(pg ? QStringLiteral("pg_temp") : QStringLiteral("temp"), table));
    const QString decimal = pg ? QStringLiteral("NUMERIC(19,4) NOT NULL")
                               : QStringLiteral("DECIMAL_TEXT(19,4) COLLATE DECIMAL NOT NULL");
    QStringList columns{QStringLiteral("ID INTEGER PRIMARY KEY")};
    for (int i = 0; i < int(fFields.size()); ++i) {
        if (fOptions.EmptyColumnsAfterLoad && fFields[size_t(i)].Length() == 0)
            continue;
        // A field without a length can still get its column here, and VARCHAR(0) is not valid in
        // PostgreSQL, hence at least 1.
        const int size = std::max(1, fFields[size_t(i)].Length());
        columns << Column(i) +
                       (pg ? QStringLiteral(" VARCHAR(%1)").arg(size) : QStringLiteral(" TEXT"));
    }
    // These three hold the trimmed barcode and the parsed amounts that the grouping works on,
    // while the c columns keep the values as text.
    columns << QStringLiteral("BKEY TEXT NOT NULL") << QStringLiteral("QTY ") + decimal
            << QStringLiteral("PRC ") + decimal;
    fConn.ExecScript(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, columns.join(", ")));
}

void TLineImportRun::Insert(const std::vector<TRow> &ARows) {
    if (ARows.empty())
        return;
    QStringList names{QStringLiteral("ID")};
    for (int i = 0; i < int(fFields.size()); ++i)
        if (fFields[size_t(i)].Length() > 0)
            names << Column(i);
    names << QStringLiteral("BKEY") << QStringLiteral("QTY") << QStringLiteral("PRC");
    const QString one =
        QStringLiteral("(") + QStringList(names.size(), QStringLiteral("?")).join(',') + ')';
    // Two rows of five columns give "(?,?,?,?,?), (?,?,?,?,?)" and ten values, bound row after
    // row.
    QStringList tuples(qsizetype(ARows.size()), one);
    std::vector<QVariant> binds;
    binds.reserve(ARows.size() * size_t(names.size()));
    for (const TRow &row : ARows)
        binds.insert(binds.end(), row.Values.begin(), row.Values.end());
    fConn.Write(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(TableName(), names.join(", "), tuples.join(", ")),
                binds);
}

void TLineImportRun::Fail() {
    // The rows of this import, or of the one before whose drop was rolled
    // back, are no result of anything now.
    try {
        if (!fConn.InTransaction())
            fConn.ExecScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(TableName()));
    } catch (const std::exception &) {
        // The error that stopped the import is the one to report.
    }
}

void TLineImportRun::Run(const std::vector<TImportLine> &ALines, TQuery &AResult,
                         const std::function<void(int, int)> &AProgress) {
    fLog.clear();
    AResult.Close();
    // Thrown outside the try block, so Fail does not run and the table of an earlier import is
    // left alone; the result is already closed.
    if (fBarkod < 0 || fMiktar < 0 || fFiyat < 0)
        throw EDatabaseError(QStringLiteral(
            "Alan listesinde \"Barkod\", \"Miktar\" ve \"Fiyat\" alanları olmalı.!"));
    std::vector<int> stored; // the fields that take a value, in list order
    for (int i = 0; i < int(fFields.size()); ++i)
        if (fFields[size_t(i)].Length() > 0)
            stored.push_back(i);
    const QString table = TableName();
    QStringList negatives, unknowns;
    try {
        TTransactionScope tx(fConn);
        CreateTable();
        // The 4 are ID, BKEY, QTY and PRC. Six stored fields give 20000 / 10 = 2000, cut to 500;
        // 46 give 20000 / 50 = 400. The lower bound keeps a very long field list from giving
        // batches of 0.
        const int perInsert = std::clamp(kValuesPerInsert / int(stored.size() + 4), 1, 500);
        std::vector<TRow> batch;
        batch.reserve(size_t(perInsert));
        int id = 0;
        const int n = int(ALines.size());
        for (int i = 0; i < n; ++i) {
            const TImportLine &line = ALines[size_t(i)];
            if (AProgress)
                AProgress(i, n);
            if (fOptions.Caption && i == 0)
                continue;
            const auto refuse = [&](const QString &AReason) {
                // Text and reason go in with one arg call, so a "%3" inside the line's own text is
                // not taken for a placeholder.
                fLog << QStringLiteral("Satır : %1 Data : %2 Hata : %3")
                            .arg(line.LineNo)
                            .arg(line.Text, AReason);
            };
            if (line.Values.size() != qsizetype(stored.size())) {
                refuse(QStringLiteral("Satırda %1 değer var, %2 alan bekleniyordu.")
                           .arg(line.Values.size())
                           .arg(stored.size()));
                continue;
            }
            TRow row;
            row.Values.reserve(stored.size() + 4);
            // A refused line gives its number back further down, so the IDs run without gaps in
            // file order; the queries below sort by them and find a barcode's first line with
            // them.
            row.Values.emplace_back(++id);
            QString barkod, miktar, fiyat;
            bool ok = true;
            for (size_t k = 0; k < stored.size() && ok; ++k) {
                const TImportField &field = fFields[size_t(stored[k])];
                const QString value = StoredImportValue(line.Values[qsizetype(k)]);
                // The length is tested on the value as it will be stored. The loop ends with the
                // first field that is too long, so a line is logged once.
                if (value.size() > field.Length()) {
                    refuse(QStringLiteral("%1 alanının değeri %2 karakterden uzun.")
                               .arg(field.Caption)
                               .arg(field.Length()));
                    ok = false;
                }
                row.Values.emplace_back(value);
                if (stored[k] == fBarkod)
                    barkod = value;
                else if (stored[k] == fMiktar)
                    miktar = value;
                else if (stored[k] == fFiyat)
                    fiyat = value;
            }
            if (!ok) {
                --id;
                continue;
            }
            const std::optional<TDecimal> qty = ImportAmount(miktar);
            const std::optional<TDecimal> prc = ImportAmount(fiyat);
            if (!qty || !prc) {
                refuse(QStringLiteral("%1 alanının değeri bir sayı değil.")
                           .arg(qty ? kImportFiyat : kImportMiktar));
                --id;
                continue;
            }
            // When the barcode field has no length, all lines get the key "0" and merge into one
            // row. Trimming lets barcodes that differ only in outer blanks fall together.
            const bool hasBarkod = fFields[size_t(fBarkod)].Length() > 0;
            row.Values.emplace_back(hasBarkod ? barkod.trimmed() : QStringLiteral("0"));
            row.Values.emplace_back(QVariant::fromValue(*qty));
            row.Values.emplace_back(QVariant::fromValue(*prc));
            batch.push_back(std::move(row));
            if (int(batch.size()) == perInsert) {
                Insert(batch);
                batch.clear();
            }
        }
        Insert(batch);
        // The columns CreateTable left out are added now, so the merged query can name the column
        // of each field.
        if (fOptions.EmptyColumnsAfterLoad) {
            QStringList adds;
            for (int i = 0; i < int(fFields.size()); ++i)
                if (fFields[size_t(i)].Length() == 0)
                    adds << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3;")
                                .arg(table, Column(i),
                                     fConn.Provider() == TProvider::PostgreSQL
                                         ? QStringLiteral("VARCHAR(1)")
                                         : QStringLiteral("TEXT"));
            if (!adds.isEmpty())
                fConn.ExecScript(adds.join('\n'));
        }

        // The result: the grouped (or the line's own) barcode, quantity and
        // price first, then, merged, the first line's columns under the
        // fields' names; only what adds up above 0. Read before unknown
        // barcodes leave the table, it also gives the negative quantities.
        QStringList columns, names;
        if (fOptions.NoMerge) {
            AResult.SetSQL(
                QStringLiteral("SELECT ID, BKEY, QTY, PRC FROM %1 ORDER BY ID").arg(table));
            names << QStringLiteral("ID") << QStringLiteral("BARKOD") << QStringLiteral("MIKTAR")
                  << QStringLiteral("FIYAT");
        } else {
            for (int i = 0; i < int(fFields.size()); ++i) {
                columns << QStringLiteral("w.") + Column(i);
                names << fFields[size_t(i)].Caption;
            }
            // Names go by position and must match the SELECT: BARKOD, MIKTAR, FIYAT, the fields,
            // ID. Prepending works backwards, so FIYAT goes in first.
            names.prepend(QStringLiteral("FIYAT"));
            names.prepend(QStringLiteral("MIKTAR"));
            names.prepend(QStringLiteral("BARKOD"));
            names << QStringLiteral("ID");
            AResult.SetSQL(
                QStringLiteral("SELECT g.BKEY, g.SQ, g.MP, %2, w.ID FROM (SELECT BKEY, SUM(QTY) AS "
                               "SQ, MAX(PRC) AS MP, MIN(ID) AS FID FROM %1 GROUP BY BKEY) g "
                               "JOIN %1 w ON w.ID = g.FID ORDER BY g.FID")
                    .arg(table, columns.join(", ")));
        }
        AResult.SetConnection(&fConn);
        AResult.Open();
        // The barcode stands right before the quantity and the price right after it in both
        // queries, so this one index reaches all three.
        const int qtyColumn = fOptions.NoMerge ? 2 : 1;
        for (int r = 0; r < AResult.RecordCount(); ++r) {
            const std::vector<QVariant> &row = AResult.Data().Row(r);
            const TDecimal qty = AmountOf(row[size_t(qtyColumn)]);
            if (qty.IsNegative())
                negatives << ReportLine(row[size_t(qtyColumn - 1)].toString(),
                                        qty.Abs().ToString(4),
                                        AmountOf(row[size_t(qtyColumn + 1)]).ToString(4));
        }
        if (fOptions.UnknownList) {
            // Shared by the SELECT and the DELETE, so the lines reported are the ones removed.
            const QString missing =
                QStringLiteral(" FROM %1 w WHERE NOT EXISTS (SELECT 1 FROM TBL_STOK_BARKOD b "
                               "WHERE b.BARKOD = w.BKEY)")
                    .arg(table);
            TQuery q(&fConn);
            q.SetSQL(QStringLiteral("SELECT w.%1, w.%2, w.%3")
                         .arg(Column(fBarkod), Column(fMiktar), Column(fFiyat)) +
                     missing + QStringLiteral(" ORDER BY w.ID"));
            q.Open();
            for (int r = 0; r < q.RecordCount(); ++r) {
                const std::vector<QVariant> &row = q.Data().Row(r);
                // The Barkod column is NULL when the field has no length; the report then shows
                // the "0" that served as the key.
                unknowns << ReportLine(row[0].isNull() ? QStringLiteral("0") : row[0].toString(),
                                       row[1].toString(), row[2].toString());
            }
            if (!unknowns.isEmpty()) {
                fConn.Write(QStringLiteral("DELETE FROM %1 WHERE ID IN (SELECT w.ID").arg(table) +
                            missing + QStringLiteral(")"));
                // The first read still holds the deleted lines, so the query is opened again on
                // what is left.
                AResult.Open();
            }
        }
        // Committed before the files and messages, so this transaction is not held open while the
        // user reads them. A report that cannot be written still fails the import.
        tx.Commit();

        if (!negatives.isEmpty()) {
            WriteReport(kNegativeFile, negatives);
            ShowMessageForm(QStringLiteral("Eksi Bakiyeli Ürünler ") + ProgramFolder() +
                                kNegativeFile + QStringLiteral(" Dosyasına Yazılmıştır."),
                            mtOk);
        }
        if (!unknowns.isEmpty()) {
            WriteReport(kUnknownFile, unknowns);
            ShowMessageForm(QStringLiteral("Bulunamayan Ürünler ") + ProgramFolder() +
                                kUnknownFile + QStringLiteral(" Dosyasına Yazılmıştır."),
                            mtOk);
        }

        // The rows are copied into a new data set to give the columns their result names;
        // ImportedRowsIntoLines, for one, looks up BARKOD, MIKTAR and FIYAT by name.
        TDataSet result(names);
        for (int r = 0; r < AResult.RecordCount(); ++r) {
            std::vector<QVariant> row = AResult.Data().Row(r);
            const TDecimal qty = AmountOf(row[size_t(qtyColumn)]);
            if (!(TDecimal() < qty))
                continue;
            row[size_t(qtyColumn)] = QVariant::fromValue(qty);
            row[size_t(qtyColumn + 1)] = QVariant::fromValue(AmountOf(row[size_t(qtyColumn + 1)]));
            result.AddRow(std::move(row));
        }
        AResult.Data() = std::move(result);
    } catch (...) {
        AResult.Close();
        Fail();
        throw;
    }
}
