// The invoice tables as declared: columns in the order the save sends their
// parameters, references, indexes.
#include "core/db/Schema.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/invoices/db/FaturaDeclarations.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

// Builds an amount column of 21 digits, 6 of them decimals, which leaves 15 before the point. A
// required amount gets an empty QVariant as its default instead of 0, so a save that leaves it out
// is not quietly stored as zero.
TColumnDef Amount(const char *AName, bool ANotNull = false) {
    // A number the save always sends is required; the rest default to 0.
    return DecimalColumn(QLatin1String(AName), 21, 6, ANotNull,
                         ANotNull ? QVariant() : QVariant(0));
}

// Records that AColumn of ATable holds the ID of a row in ATarget. With ACascade true the row goes
// when its target is deleted; with false the target cannot be deleted while a row still names it.
// AUsedBy names the kind of record that holds the reference.
void Refer(const QString &ATable, const char *AColumn, const QString &ATarget, bool ACascade,
           const char *AUsedBy) {
    // Column names are plain ASCII, so Latin-1 is enough for them, but the labels hold letters
    // such as "ı" and "ü" and would be garbled unless read as UTF-8.
    TSchema::Company().AddReference(
        {ATable, QLatin1String(AColumn), ATarget, ACascade, QString::fromUtf8(AUsedBy)});
}

// The amounts of a stock or model line, from the unit price to the expense
// amount, in the save's order; AWithTail adds the five a model line lacks.
std::vector<TColumnDef> LineColumns(const char *AItemColumn, bool AWithTail) {
    // These 35 columns are common to both line tables, so a change here alters stock lines and
    // model lines alike. PLASIYERID and DEPOID have no default because they are references: an
    // unset one stays null, where a 0 would count as an ID.
    std::vector<TColumnDef> columns{C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                                    C{QLatin1String(AItemColumn), T::Integer, 0, true},
                                    Amount("MIKTAR", true),
                                    C{QStringLiteral("BIRIMID"), T::Integer, 0, true},
                                    Amount("BIRIMCARPAN", true),
                                    Amount("BIRIMFIYATI", true),
                                    Amount("KDV", true),
                                    C{QStringLiteral("VADE"), T::Integer, 0, false, 0},
                                    C{QStringLiteral("KALEMNO"), T::Integer, 0, false, 0},
                                    C{QStringLiteral("PLASIYERID"), T::Integer},
                                    C{QStringLiteral("DOVIZID"), T::Integer, 0, true},
                                    Amount("DOVIZKURU", true),
                                    Amount("DOVIZTUTARI", true),
                                    Amount("KDVTUTARI", true),
                                    Amount("HARICIINDIRIMTUTARI", true),
                                    Amount("INDIRIMTUTARI", true),
                                    Amount("ARTTIRIMTUTARI"),
                                    Amount("TOPLAMTUTAR", true),
                                    Amount("MALIYETFIYATI"),
                                    Amount("SATINALMAFIYATI"),
                                    C{QStringLiteral("ACIKLAMA"), T::Text, 255},
                                    C{QStringLiteral("DEPOID"), T::Integer},
                                    Amount("ISKONTO1"),
                                    Amount("ISKONTO2"),
                                    Amount("ISKONTO3"),
                                    Amount("ISKONTO4"),
                                    Amount("ISKONTO5"),
                                    Amount("ISKONTO6"),
                                    Amount("MALFAZISK"),
                                    Amount("ISKONTOTUTAR"),
                                    Amount("HARICIISKYUZDE"),
                                    Amount("HARICIISKTUTAR"),
                                    Amount("URUNISKONTOTUTAR"),
                                    Amount("ALTISKONTOTUTAR"),
                                    Amount("MASRAFTUTAR")};
    if (AWithTail) {
        columns.push_back(C{QStringLiteral("SONKULLANMATARIHI"), T::DateTime});
        columns.push_back(C{QStringLiteral("KUNYENO"), T::Text, 50});
        columns.push_back(Amount("AGIRLIK"));
        columns.push_back(Amount("SEVKMIKTARI"));
        columns.push_back(Amount("KESAFETORANI"));
    }
    return columns;
}

// An expense of the header or of a line: the same columns under another parent.
std::vector<TColumnDef> ExpenseColumns(const char *AParentColumn) {
    // KDVTUTAR is the one amount here that may be left out, and it then becomes 0. ISKDVDAHIL also
    // falls back to 0, which marks the price as being without VAT.
    return {C{QLatin1String(AParentColumn), T::Integer, 0, true},
            C{QStringLiteral("MASRAFTIPID"), T::Integer, 0, true},
            C{QStringLiteral("ISKDVDAHIL"), T::Boolean, 0, false, 0},
            Amount("KDV", true),
            Amount("MIKTAR", true),
            Amount("FIYAT", true),
            Amount("ARATOPLAM", true),
            Amount("KDVTUTAR"),
            Amount("TOPLAMTUTAR", true),
            C{QStringLiteral("ACIKLAMA"), T::Text, 255}};
}
} // namespace

// Declares the ten invoice tables first and their references afterwards, so both ends are known
// when one invoice table refers to another. Plasiyer, MasrafTip and FaturaTalep are merely targets
// of references here. The column lists leave out the ID that queries join on, as in F.ID =
// D.BELGEID.
void DeclareFaturaTables() {
    using namespace FaturaTables;
    TSchema &schema = TSchema::Company();
    // BELGETARIHI carries a time, so a period has to be read up to the start of the day after it:
    // April is from 1 April 00:00 to before 1 May 00:00. DOVIZKURU bypasses Amount because its
    // default must be 1; a rate of 0 would wipe out any amount multiplied by it. The indexes are
    // not unique, so they do not stop two invoices of one type from having the same BELGEKODU.
    schema.AddTable(
        {Main,
         {C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("CARIID"), T::Integer, 0, true},
          C{QStringLiteral("CARIADRESID"), T::Integer},
          C{QStringLiteral("CARIYETKILIID"), T::Integer},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          C{QStringLiteral("VADETARIHI"), T::DateTime},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("DEPOID"), T::Integer, 0, true},
          C{QStringLiteral("DOVIZID"), T::Integer},
          C{QStringLiteral("FIYATTIPID"), T::Integer},
          C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("PLASIYERID"), T::Integer},
          C{QStringLiteral("ISKDVDAHIL"), T::Boolean, 0, false, 0},
          C{QStringLiteral("ISVADELI"), T::Boolean, 0, false, 0},
          C{QStringLiteral("SATISTIPI"), T::Text, 1, false, QStringLiteral("T")},
          C{QStringLiteral("ACIKLAMA"), T::Memo},
          Amount("ISKONTO1"),
          Amount("ISKONTO2"),
          Amount("ISKONTO3"),
          Amount("ISKONTOTUTAR"),
          DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6, false, 1),
          Amount("DOVIZTUTARI"),
          Amount("KDVTUTARI"),
          Amount("KDVTEVKIFATI"),
          Amount("INDIRIMTUTARI"),
          Amount("ARTTIRIMTUTARI"),
          Amount("MASRAFTUTARI"),
          Amount("YUVARLAMATUTARI"),
          Amount("ARATOPLAM"),
          Amount("TOPLAMTUTAR"),
          C{QStringLiteral("TOPLAMTUTARYAZI"), T::Text, 255},
          C{QStringLiteral("ARACPLAKANO"), T::Text, 20}},
         {TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEKODU")}, false},
          TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("HAREKETTIPID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGETARIHI")}, false}}});
    // The address as it stood on the invoice, kept when the account's changes.
    schema.AddTable(
        {Adres,
         {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
          C{QStringLiteral("CARIADI"), T::Text, 100}, C{QStringLiteral("ADRES"), T::Text, 255},
          C{QStringLiteral("IL"), T::Text, 20}, C{QStringLiteral("ILCE"), T::Text, 20},
          C{QStringLiteral("POSTAKODU"), T::Text, 6}, C{QStringLiteral("TELEFON"), T::Text, 30},
          C{QStringLiteral("FAX"), T::Text, 30}, C{QStringLiteral("VERGIDAIRESI"), T::Text, 20},
          C{QStringLiteral("VERGINO"), T::Text, 20}, C{QStringLiteral("ACIKLAMA"), T::Memo}},
         {TIndexDef{{QStringLiteral("BELGEID")}, false}}});
    // The KUNYENO index needs the tail columns, so AWithTail must stay true here. The STOKID index
    // serves the reads that start from a stock, such as its cost detail and its last purchase
    // price.
    schema.AddTable({Detay,
                     LineColumns("STOKID", true),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("STOKID")}, false},
                      TIndexDef{{QStringLiteral("KUNYENO")}, false}}});
    // SERINO is indexed but not unique, because a unit's number is stored again each time it
    // moves: bought and then sold, it has two rows, which the browse counts as +1 and -1, so it is
    // no longer in the house. STOKID may be null, and such a row does not show up in a browse by
    // stock.
    schema.AddTable(
        {Serino,
         {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
          C{QStringLiteral("STOKID"), T::Integer}, C{QStringLiteral("SERINO"), T::Text, 50, true},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
         {TIndexDef{{QStringLiteral("DETAYID")}, false},
          TIndexDef{{QStringLiteral("SERINO")}, false}}});
    schema.AddTable(
        {DetayMasraf, ExpenseColumns("DETAYID"), {TIndexDef{{QStringLiteral("DETAYID")}, false}}});
    // The stock line has a KUNYENO of its own, also 50 characters long. No reference ties the two,
    // so they match by value alone and their lengths should change together.
    schema.AddTable({Kunye,
                     {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
                      C{QStringLiteral("KUNYENO"), T::Text, 50, true},
                      C{QStringLiteral("URETICIADI"), T::Text, 100},
                      C{QStringLiteral("URETIMYERI"), T::Text, 100},
                      C{QStringLiteral("URETIMSEKLI"), T::Text, 50},
                      C{QStringLiteral("URUNCINSI"), T::Text, 100},
                      C{QStringLiteral("URETIMTARIHI"), T::DateTime}},
                     {TIndexDef{{QStringLiteral("DETAYID")}, false},
                      TIndexDef{{QStringLiteral("KUNYENO")}, false}}});
    schema.AddTable(
        {MainMasraf, ExpenseColumns("BELGEID"), {TIndexDef{{QStringLiteral("BELGEID")}, false}}});
    // Without the tail there is no KUNYENO column here, hence no index on it as the stock lines
    // have.
    schema.AddTable({ModelDetay,
                     LineColumns("MODELID", false),
                     {TIndexDef{{QStringLiteral("BELGEID")}, false},
                      TIndexDef{{QStringLiteral("MODELID")}, false}}});
    // DETAYID here is the ID of a model line, not of a stock line as in Serino, DetayMasraf and
    // Kunye; the same number can exist in both line tables.
    schema.AddTable({ModelStok,
                     {C{QStringLiteral("DETAYID"), T::Integer, 0, true},
                      C{QStringLiteral("STOKID"), T::Integer, 0, true}, Amount("MIKTAR", true)},
                     {TIndexDef{{QStringLiteral("DETAYID")}, false},
                      TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // With the unique index, a second row of invoice 10, request 7, FATTYPE 0 is refused, while
    // FATTYPE 1 for the same pair is accepted. The default of 0 matters: unique indexes normally
    // treat nulls as different from each other, so rows with a null FATTYPE could repeat.
    schema.AddTable({TalepDonusum,
                     {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                      C{QStringLiteral("TALEPID"), T::Integer, 0, true},
                      C{QStringLiteral("FATTYPE"), T::Integer, 0, false, 0}},
                     // One link per invoice, request and kind, however often
                     // the invoice is saved again.
                     {TIndexDef{{QStringLiteral("BELGEID"), QStringLiteral("TALEPID"),
                                 QStringLiteral("FATTYPE")},
                                true},
                      TIndexDef{{QStringLiteral("TALEPID")}, false}}});

    // What the invoice names stays: a stock, an account or a warehouse in use
    // cannot be deleted. The address and contact are the account's to change:
    // the invoice keeps its own copy of the address.
    const char *fatura = "Fatura";
    const char *kalem = "Fatura Kalemi";
    Refer(Main, "CARIID", QStringLiteral("TBL_CARI_MAIN"), false, fatura);
    Refer(Main, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, fatura);
    Refer(Main, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, fatura);
    Refer(Main, "FIYATTIPID", QStringLiteral("TBL_FIYAT_TIP"), false, fatura);
    Refer(Main, "MASRAFMERKEZIID", QStringLiteral("TBL_MASRAF_MERKEZI"), false, fatura);
    Refer(Main, "PLASIYERID", Plasiyer, false, fatura);
    // Both line tables take the same five references. Only BELGEID cascades, so deleting an
    // invoice removes its lines but leaves the units, warehouses, currencies and salespeople they
    // name.
    for (const QString &lines : {Detay, ModelDetay}) {
        Refer(lines, "BELGEID", Main, true, kalem);
        Refer(lines, "BIRIMID", QStringLiteral("TBL_BIRIM"), false, kalem);
        Refer(lines, "DEPOID", QStringLiteral("TBL_DEPO_MAIN"), false, kalem);
        Refer(lines, "DOVIZID", QStringLiteral("TBL_DOVIZ_MAIN"), false, kalem);
        Refer(lines, "PLASIYERID", Plasiyer, false, kalem);
    }
    // The item column is the one reference in which the two line tables differ, so it is set
    // outside the loop.
    Refer(Detay, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, kalem);
    Refer(ModelDetay, "MODELID", QStringLiteral("TBL_MODEL_MAIN"), false, "Fatura Model Kalemi");
    Refer(Adres, "BELGEID", Main, true, fatura);
    Refer(MainMasraf, "BELGEID", Main, true, "Fatura Masrafı");
    Refer(MainMasraf, "MASRAFTIPID", MasrafTip, false, "Fatura Masrafı");
    Refer(TalepDonusum, "BELGEID", Main, true, fatura);
    // A request cannot be deleted while an invoice is linked to it. Deleting the invoice removes
    // the link through the cascade above, and the request is then free of it.
    Refer(TalepDonusum, "TALEPID", FaturaTalep, false, fatura);
    // The cascade runs in two steps: deleting an invoice deletes its lines, and each deleted line
    // takes its serial numbers, expenses and KUNYENO records with it. Turning off either step
    // would leave those rows holding up the deletion of the invoice.
    Refer(Serino, "DETAYID", Detay, true, "Fatura Seri Numarası");
    Refer(Serino, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, "Fatura Seri Numarası");
    Refer(DetayMasraf, "DETAYID", Detay, true, "Fatura Kalem Masrafı");
    Refer(DetayMasraf, "MASRAFTIPID", MasrafTip, false, "Fatura Kalem Masrafı");
    Refer(Kunye, "DETAYID", Detay, true, "Fatura Künyesi");
    Refer(ModelStok, "DETAYID", ModelDetay, true, "Fatura Model Kalemi");
    // A stock that appears solely inside a model line is protected from deletion too, although no
    // row of Detay names it.
    Refer(ModelStok, "STOKID", QStringLiteral("TBL_STOK_MAIN"), false, "Fatura Model Kalemi");
}
