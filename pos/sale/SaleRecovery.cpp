/*
 * Turns a sale into one JSON object and back, so that an unfinished sale can be picked up later.
 * Write and Read walk the same two tables of member pointers and handle the remaining fields one
 * by one, so both must change together. Exists and Read share Load, which turns down a copy made
 * on another database. The sums are not stored: the rows build them up again as Read sets the
 * cells.
 */
#include "pos/sale/SaleRecovery.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "pos/sale/Sale.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
// Which company database the copy belongs to: its file or its server and name.
QString DatabaseOf(const TSale &ASale) {
    // Without a data source the key is put together: host srv, port 1433 and database shop give
    // "srv:1433/shop". Load compares this text exactly, so the same database reached under another
    // host name counts as a different one.
    const TConnectionInfo info = TConnectionInfo::Parse(ASale.Connection().ConnectionString);
    return info.DataSource.isEmpty() ? info.Host + QLatin1Char(':') + QString::number(info.Port) +
                                           QLatin1Char('/') + info.Database
                                     : info.DataSource;
}

// Decimals are stored as text, because a JSON number comes back as a double and could lose digits.
QString Dec(const TDecimal &AValue) {
    return AValue.ToString();
}

TDecimal DecOf(const QJsonValue &AValue) {
    return TDecimal::Parse(AValue.toString()).value_or(TDecimal());
}

// The header fields, by their names.
struct TField {
    const char *Name;
    QString TSale::*Text;
};
// Each name is also the key in the file: after a rename, copies written earlier read back empty
// for that field. A name must not equal a key Write inserts directly, such as "Rows", since the
// later insert replaces the earlier one.
const TField kTexts[] = {
    {"ID", &TSale::ID},
    {"BelgeKodu", &TSale::BelgeKodu},
    {"DepoID", &TSale::DepoID},
    {"SubeID", &TSale::SubeID},
    {"MasrafID", &TSale::MasrafID},
    {"DovizID", &TSale::DovizID},
    {"FiyatTipID", &TSale::FiyatTipID},
    {"FiyatTipAdi", &TSale::FiyatTipAdi},
    {"CariID", &TSale::CariID},
    {"CariKodu", &TSale::CariKodu},
    {"CariAdi", &TSale::CariAdi},
    {"CariAdresID", &TSale::CariAdresID},
    {"PlasiyerID", &TSale::PlasiyerID},
    {"Plasiyer", &TSale::Plasiyer},
    {"Aciklama", &TSale::Aciklama},
    {"MasaAdi", &TSale::MasaAdi},
};
struct TNumber {
    const char *Name;
    TDecimal TSale::*Value;
};
const TNumber kNumbers[] = {
    {"FatIsk1", &TSale::FatIsk1},       {"FatIskTL", &TSale::FatIskTL},
    {"ArtTutar", &TSale::ArtTutar},     {"DepozitoIndTutar", &TSale::DepozitoIndTutar},
    {"CariBakiye", &TSale::CariBakiye},
};
} // namespace

namespace SaleRecovery {

QString FileName() {
    return ProgramFolder() + QStringLiteral("HizliSatisYedek.json");
}

bool Write(const TSale &ASale) {
    QJsonObject header;
    header.insert(QStringLiteral("Database"), DatabaseOf(ASale));
    header.insert(QStringLiteral("HareketTipID"), ASale.HareketTipID);
    header.insert(QStringLiteral("BelgeTarihi"), ASale.BelgeTarihi.toString(Qt::ISODate));
    header.insert(QStringLiteral("DefaultCariID"), ASale.DefaultCariID);
    header.insert(QStringLiteral("MasaNo"), ASale.MasaNo);
    for (const TField &f : kTexts)
        header.insert(QLatin1String(f.Name), ASale.*f.Text);
    for (const TNumber &n : kNumbers)
        header.insert(QLatin1String(n.Name), Dec(ASale.*n.Value));
    QJsonArray rows;
    for (int r = 1; r < ASale.Rows.RowCount(); ++r) {
        QJsonArray cells;
        // Cells are stored by position, not by name, so a change in the column order would put an
        // older copy's texts into the wrong columns.
        for (int c = 0; c < SaleCol::Count; ++c)
            cells.append(ASale.Rows.Text(c, r));
        QJsonObject row;
        row.insert(QStringLiteral("Cells"), cells);
        if (const auto features = ASale.Rows.Ozellik(r)) {
            QJsonArray list;
            for (const auto &f : features->All())
                list.append(QJsonObject{{QStringLiteral("ID"), f->OzellikID},
                                        {QStringLiteral("Aciklama"), f->Aciklama},
                                        {QStringLiteral("Fiyat"), Dec(f->Fiyat)}});
            row.insert(QStringLiteral("Ozellik"), list);
        }
        rows.append(row);
    }
    header.insert(QStringLiteral("Rows"), rows);
    QSaveFile file(FileName());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(header).toJson(QJsonDocument::Compact));
    // This also returns false when the write before it failed, so that result needs no check of
    // its own.
    return file.commit();
}

namespace {
std::optional<QJsonObject> Load(const TSale &ASale) {
    QFile file(FileName());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Broken JSON gives a null document, which is no object, so a damaged file counts as no copy.
    if (!doc.isObject() ||
        doc.object().value(QStringLiteral("Database")).toString() != DatabaseOf(ASale))
        return std::nullopt;
    return doc.object();
}
} // namespace

bool Exists(const TSale &ASale) {
    return Load(ASale).has_value();
}

bool Read(TSale &ASale) {
    // The file is checked before the first assignment, so a false result leaves the sale as it
    // was.
    const std::optional<QJsonObject> loaded = Load(ASale);
    if (!loaded)
        return false;
    const QJsonObject &o = *loaded;
    ASale.HareketTipID = o.value(QStringLiteral("HareketTipID")).toInt(2);
    ASale.BelgeTarihi =
        QDate::fromString(o.value(QStringLiteral("BelgeTarihi")).toString(), Qt::ISODate);
    ASale.DefaultCariID = o.value(QStringLiteral("DefaultCariID")).toInt();
    ASale.MasaNo = o.value(QStringLiteral("MasaNo")).toInt();
    for (const TField &f : kTexts)
        ASale.*f.Text = o.value(QLatin1String(f.Name)).toString();
    for (const TNumber &n : kNumbers)
        ASale.*n.Value = DecOf(o.value(QLatin1String(n.Name)));
    const QJsonArray rows = o.value(QStringLiteral("Rows")).toArray();
    // Must stand before Reset. The observer stays quiet until this goes out of scope on return,
    // and then gets a single RowsReset, with IsModified already set.
    TSaleRowsUpdate update(ASale.Rows);
    // One more for the header: 3 stored rows make 4, and stored row 0 goes to row 1.
    ASale.Rows.Reset(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonObject row = rows[r].toObject();
        const QJsonArray cells = row.value(QStringLiteral("Cells")).toArray();
        for (int c = 0; c < SaleCol::Count && c < cells.size(); ++c)
            ASale.Rows.SetText(c, r + 1, cells[c].toString());
        const QJsonArray features = row.value(QStringLiteral("Ozellik")).toArray();
        if (!features.isEmpty()) {
            auto list = std::make_shared<TStokOzellikList>();
            for (const QJsonValue &f : features) {
                const QJsonObject fo = f.toObject();
                list->AddOzellik(fo.value(QStringLiteral("ID")).toInt(),
                                 fo.value(QStringLiteral("Aciklama")).toString(),
                                 DecOf(fo.value(QStringLiteral("Fiyat"))));
            }
            ASale.Rows.SetOzellik(r + 1, list);
        }
    }
    ASale.IsModified = true;
    return true;
}

// Does not look at the database name, so a copy that belongs to another database is removed too.
void Drop() {
    QFile::remove(FileName());
}

} // namespace SaleRecovery
