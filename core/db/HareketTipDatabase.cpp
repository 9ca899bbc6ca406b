#include "core/db/HareketTipDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
const QString kTable = QStringLiteral("TBL_HAREKET_TIP");

struct TTip {
    int ID;
    const char *Aciklama;
};

// The names users know these documents by. 0 is the opening row the
// movement reports put before a period.
const TTip kTips[] = {
    {0, "DEVİR"},
    {1, "Alış Faturası"},
    {2, "Satış Faturası"},
    {3, "Alış İade Faturası"},
    {4, "Satış İade Faturası"},
    {5, "Alış Siparişi"},
    {6, "Satış Siparişi"},
    {7, "Alış İrsaliyesi"},
    {8, "Satış İrsaliyesi"},
    {9, "Alış İade İrsaliyesi"},
    {10, "Satış İade İrsaliyesi"},
    {11, "Kasa Ödeme"},
    {12, "Kasa Tahsilat"},
    {13, "Banka Ödeme"},
    {14, "Banka Tahsilat"},
    {15, "Virman"},
    {16, "Maaş Ödemesi"},
    {17, "Masraf Fişi"},
    {18, "Depo Giriş Fişi"},
    {19, "Depo Çıkış Fişi"},
    {20, "Depolar Arası Transfer"},
    {21, "Müşteri Çeki"},
    {22, "Kendi Çekimiz"},
    {30, "Müstahsil Makbuzu"},
    {31, "Sayım Fazlası"},
    {32, "Sayım Eksiği"},
    {33, "Fiyat Farkı Faturası"},
    {34, "Alış Fiyat Dönüşümü"},
    {35, "Alış Hizmet Faturası"},
    {36, "POS Satış Faturası"},
    {37, "POS İade Faturası"},
    {38, "Çek Giriş Bordrosu"},
    {39, "Çek Çıkış Bordrosu"},
    {40, "Çek Kasa Tahsil Bordrosu"},
    {41, "Çek Banka Tahsil Bordrosu"},
    {42, "Çek Teminat Bordrosu"},
    {43, "Çek Karşılıksız Bordrosu"},
    {44, "Çek İade Bordrosu"},
    {45, "Kendi Çekimiz Kasa Ödeme"},
    {46, "Kendi Çekimiz Banka Ödeme"},
    {47, "Masraf Faturası"},
    {48, "Muhasebe Fişi"},
    {54, "Cari Hareket Dekontu"},
    {55, "Çek Portföye İade Bordrosu"},
    {56, "Çek Parçalı Ödeme Bordrosu"},
    {57, "Sevkiyat Fişi"},
    {58, "Maaş Tahakkuku"},
    {60, "Senet Girişi"},
    {61, "Senet Çıkışı"},
    {62, "Senet Kasa Tahsil Bordrosu"},
    {63, "Senet Banka Tahsil Bordrosu"},
    {64, "Senet Teminat Bordrosu"},
    {65, "Senet Protesto Bordrosu"},
    {66, "Senet İade Bordrosu"},
    {67, "Senet Cari Çıkış Bordrosu"},
    {68, "Borç Senedi Kasa Ödeme"},
    {69, "Borç Senedi Banka Ödeme"},
    {70, "Senet Portföye İade Bordrosu"},
    {71, "Senet Parçalı Ödeme Bordrosu"},
    {72, "Senet Tahsil Bordrosu"},
    {73, "Kredi Kartı Ödeme"},
    {74, "Kredi Kartı Tahsilat"},
    {75, "Taksitli Satış Faturası"},
    {76, "Taksit Planı"},
    {77, "Taksit Tahsilatı"},
    {87, "Üretim Fişi"},
    {89, "Kasa Depozito"},
    {90, "Koli Depozito"},
    {91, "Kasa Masraf Fişi"},
    {92, "Banka Masraf Fişi"},
    {93, "Tank Giriş Fişi"},
    {94, "Tank Çıkış Fişi"},
    {95, "Tank Transfer Fişi"},
    {99, "Tank Dolum Fişi"},
    {100, "Toplu Alış Fiyat Dönüşümü"},
};

// A type missing from the table is added; a name the user changed stays.
// Workstations starting the same upgrade at once add each type once.
void FillMissingTypes(TConnection &AConn) {
    const TTableDef &table = *TSchema::Company().Table(kTable);
    for (const TTip &t : kTips)
        TableWriter::InsertIfMissing(AConn, table, {QStringLiteral("ID")},
                                     {{QStringLiteral("ID"), t.ID},
                                      {QStringLiteral("ACIKLAMA"), QString::fromUtf8(t.Aciklama)}});
}
} // namespace

void RegisterHareketTipDatabase() {
    if (!FirstRegistration(&RegisterHareketTipDatabase))
        return;
    // The ID is the code itself, given by the program, never by a sequence.
    TSchema::Company().AddTable(
        {kTable, {TColumnDef{QStringLiteral("ACIKLAMA"), TColumnType::Text, 50}}, {}});
    TSchema::Company().AddSeed(FillMissingTypes);
    TSchema::Company().AddUpgrade({2, QStringLiteral("Hareket tipleri"),
                                   [](TConnection &AConn) { FillMissingTypes(AConn); }});
}
