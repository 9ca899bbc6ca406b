// The request tables as declared: the three families' headers and lines.
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/requests/db/TalepDatabase.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

// Gives the family's own line columns and BIRIMCARPAN one 21, 6 decimal shape, prices and
// discounts included, so a change here alters columns in all three line tables.
TColumnDef Quantity(const char *AName) {
    return DecimalColumn(QLatin1String(AName), 21, 6, false, 0);
}

// Column names pass as Latin-1, but AUsedBy is decoded as UTF-8 because labels such as "İrsaliye
// Talebi" hold Turkish letters. Keep column names to plain ASCII.
void Refer(const QString &ATable, const char *AColumn, const QString &ATarget, bool ACascade,
           const char *AUsedBy) {
    TSchema::Company().AddReference(
        {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
}

// A waybill or invoice request header: what the documents made from it read
// and mark. The orders it answers are a comma list (SIPARISIDS) or one order
// (SIPARISID, 0 or empty for none).
void DeclareHeader(const QString &ATable, const char *AKindColumn, const char *AUsedBy) {
    // AKindColumn is the one column whose name differs between the two tables, and the last index
    // must use the same name. That index leads with the kind, so it helps a search by kind, or by
    // kind and DURUMU, but not by DURUMU alone.
    TSchema::Company().AddTable(
        {ATable,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("CARIID"), T::Integer}, C{QStringLiteral("DEPOID"), T::Integer},
          C{QLatin1String(AKindColumn), T::Text, 1, true, QStringLiteral("0")},
          C{QStringLiteral("DURUMU"), T::Integer, 0, true, 0},
          C{QStringLiteral("SIPARISID"), T::Integer}, C{QStringLiteral("SIPARISIDS"), T::Text, 255},
          C{QStringLiteral("ACIKLAMA"), T::Text, 255},
          // Set when a document settles the return request: "F" an
          // invoice, "I" a waybill.
          C{QStringLiteral("IADETIP"), T::Text, 1}, C{QStringLiteral("IADEBELGEID"), T::Integer}},
         {TIndexDef{{QStringLiteral("CARIID")}, false},
          TIndexDef{{QStringLiteral("BELGEKODU")}, false},
          TIndexDef{{QLatin1String(AKindColumn), QStringLiteral("DURUMU")}, false}}});
    // Only the account and depot are declared as references. SIPARISIDS packs several ids into
    // text, and IADEBELGEID means an invoice or a waybill depending on IADETIP, so neither could
    // name a single target table.
    Refer(ATable, "CARIID", QStringLiteral("TBL_CARI_MAIN"), false, AUsedBy);
    Refer(ATable, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, AUsedBy);
}

// The lines of a request, going with their header; AQuantities the
// family's own quantity columns after the unit.
void DeclareLines(const QString &ATable, const QString &AHeader,
                  std::vector<TColumnDef> AQuantities, const char *AUsedBy) {
    // The order is fixed columns, then the family's own, then ACIKLAMA. For IrsaliyeDetay that
    // makes 5 + 3 + 1 = 9 columns declared here.
    std::vector<TColumnDef> columns{
        C{QStringLiteral("BELGEID"), T::Integer, 0, true}, C{QStringLiteral("KALEMNO"), T::Integer},
        C{QStringLiteral("STOKID"), T::Integer, 0, true}, C{QStringLiteral("BIRIMID"), T::Integer},
        Quantity("BIRIMCARPAN")};
    columns.insert(columns.end(), AQuantities.begin(), AQuantities.end());
    columns.push_back(C{QStringLiteral("ACIKLAMA"), T::Text, 255});
    TSchema::Company().AddTable({ATable,
                                 columns,
                                 {TIndexDef{{QStringLiteral("BELGEID")}, false},
                                  TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // This is the only reference in these tables that cascades: the lines belong to the header,
    // while the stock and the unit are shared records that the lines merely point to.
    Refer(ATable, "BELGEID", AHeader, true, AUsedBy);
    Refer(ATable, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, AUsedBy);
    Refer(ATable, "BIRIMID", QStringLiteral("TBL_BIRIM"), false, AUsedBy);
}

// The order request header is written out by hand because it differs from what DeclareHeader
// builds: ACIKLAMA is a memo, there are no order or return columns, and CARIID has no index. A
// column added to DeclareHeader therefore does not reach it. Each header is declared before the
// lines that refer to it.
void Declare() {
    using namespace TalepTables;
    DeclareHeader(FaturaMain, "FATTYPE", "Fatura Talebi");
    DeclareHeader(IrsaliyeMain, "IRSTYPE", "İrsaliye Talebi");
    TSchema::Company().AddTable(
        {SiparisMain,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("CARIID"), T::Integer}, C{QStringLiteral("DEPOID"), T::Integer},
          C{QStringLiteral("ACIKLAMA"), T::Memo},
          C{QStringLiteral("SIPTYPE"), T::Text, 1, true, QStringLiteral("0")},
          C{QStringLiteral("DURUMU"), T::Integer, 0, true, 0}},
         {TIndexDef{{QStringLiteral("BELGEKODU")}, false},
          TIndexDef{{QStringLiteral("SIPTYPE"), QStringLiteral("DURUMU")}, false}}});
    Refer(SiparisMain, "CARIID", QStringLiteral("TBL_CARI_MAIN"), false, "Sipariş Talebi");
    Refer(SiparisMain, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, "Sipariş Talebi");

    DeclareLines(FaturaDetay, FaturaMain,
                 {Quantity("FATURAMIKTARI"), Quantity("SIPARISMIKTARI"), Quantity("BIRIMFIYATI"),
                  Quantity("MALFAZISK")},
                 "Fatura Talebi Kalemi");
    DeclareLines(IrsaliyeDetay, IrsaliyeMain,
                 {Quantity("IRSALIYEMIKTARI"), Quantity("SIPARISMIKTARI"), Quantity("MALFAZISK")},
                 "İrsaliye Talebi Kalemi");
    DeclareLines(SiparisDetay, SiparisMain,
                 {Quantity("DEPOBAKIYE"), Quantity("MERKEZBAKIYE"), Quantity("GENELBAKIYE"),
                  Quantity("SIPARISMIKTARI"), Quantity("GONDERILENMIKTAR"), Quantity("ISKONTO1")},
                 "Sipariş Talebi Kalemi");
}
} // namespace

// The static's initialiser runs Declare on the first call and later calls skip it, so the tables
// are added once even if several threads arrive together. Should Declare throw, the static stays
// unset and the next call starts again from the first table.
void DeclareTalepTables() {
    static const bool declared = [] {
        Declare();
        return true;
    }();
    (void)declared;
}

// Turns a DURUMU code into its display text. A code outside the five cases gives a null QString
// rather than an error, so a caller showing it gets blank text.
QString TalepDurumAciklama(int ADurumu) {
    switch (ADurumu) {
    case TalepDurumu::Beklemede:
        return QStringLiteral("BEKLEMEDE");
    case TalepDurumu::Onaylandi:
        return QStringLiteral("ONAYLANDI");
    case TalepDurumu::Reddedildi:
        return QStringLiteral("REDDEDİLDİ");
    case TalepDurumu::SubeOnay:
        return QStringLiteral("ŞUBE ONAY");
    case TalepDurumu::Kapatildi:
        return QStringLiteral("KAPATILDI");
    default:
        return QString();
    }
}
