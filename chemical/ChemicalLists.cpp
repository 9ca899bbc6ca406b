/*
 * Defines five selection lists over stored procedures, each set up in its constructor by one
 * DefineList call that gives the form name, title, procedure and columns. Two of them narrow their
 * rows through a static member: the caller writes it, and spListBeforeOpen copies it into a
 * procedure parameter when the list's data set opens. A static is shared by all instances of its
 * class, so the value in force is the last one written before the opening, not one kept per list.
 */
#include "chemical/ChemicalLists.h"
#include "core/db/StoredProc.h"

// Starts empty, and while it is empty or blank the list sets no group parameter of its own.
QString TfrmlstKimyaSorumlu::IslemGrupFilter;
// Has no unset state: 0 is sent to the procedure like any other ID.
qint64 TfrmlstKimyaUrunTakipDetay::BelgeID = 0;

TfrmlstKimyaIslemTip::TfrmlstKimyaIslemTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstKimyaIslemTip"),
               QStringLiteral("İşlem Grupları"), QStringLiteral("SP_KIMYA_ISLEM_GRUP_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")}});
}

TfrmlstKimyaSorumlu::TfrmlstKimyaSorumlu(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstKimyaSorumlu"),
               QStringLiteral("Sorumlu Listesi"), QStringLiteral("SP_KIMYA_SORUMLU_TANIM_LIST;1"),
               {TListColumn{QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")},
                TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("İşlem Grubu")}},
               {"AKTIF", "ISLEMGRUPID", "TELEFON", "ADRES", "ACIKLAMA"});
}

// The base runs first, so a group set here is written after whatever the base puts into the
// parameters.
void TfrmlstKimyaSorumlu::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // The text is sent as a number: " 7 " goes out as 7, while text that is no number becomes 0
    // and is still sent.
    if (!IslemGrupFilter.trimmed().isEmpty())
        DataSet.ParamByName(QStringLiteral("@ISLEMGRUPID")) =
            IslemGrupFilter.trimmed().toLongLong();
}

TfrmlstKimyaUrunTakip::TfrmlstKimyaUrunTakip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The last group of names has no captions, but code relies on it: the companion form takes
    // STOKID, CARIID, CARIKODU, MIKTAR and ISLEMTIPI from the chosen row. Check that form before
    // removing a name here.
    DefineList(*this, AConn, QStringLiteral("frmlstKimyaUrunTakip"),
               QStringLiteral("Ürün Takip Listesi"),
               QStringLiteral("SP_KIMYA_URUN_TAKIP_MAIN_BROWSE;1"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
                TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}},
               {"STOKID", "CARIID", "CARIKODU", "MIKTAR", "ISLEMTIPI"});
}

TfrmlstKimyaUrunTakipDetay::TfrmlstKimyaUrunTakipDetay(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The companion form reads GRUPADI, ISLEMGRUPID, ISLEMTIPI and ISLEMTIPID from the chosen row,
    // so the IDs have to stay although they carry no caption.
    DefineList(*this, AConn, QStringLiteral("frmlstKimyaUrunTakipDetay"),
               QStringLiteral("Ürün Takip İşlem Listesi"),
               QStringLiteral("SP_KIMYA_URUN_TAKIP_ISLEM_DETAY_BROWSE;1"),
               {TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("İşlem Grubu")},
                TListColumn{QStringLiteral("ISLEMTIPI"), QStringLiteral("İşlem Tipi")}},
               {"DETAYID", "ISLEMGRUPID", "ISLEMTIPID"});
}

void TfrmlstKimyaUrunTakipDetay::spListBeforeOpen(TStoredProc &DataSet) {
    // The document first: the search parameters of the base follow.
    DataSet.ParamByName(QStringLiteral("@BELGEID")) = BelgeID;
    TfrmlstMain::spListBeforeOpen(DataSet);
}

TfrmlstRefakatci::TfrmlstRefakatci(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // No uncaptioned columns are named: the companion form takes just the ID from this list.
    DefineList(*this, AConn, QStringLiteral("frmlstRefakatci"),
               QStringLiteral("Refakatçi Form Listesi"),
               QStringLiteral("SP_KIMYA_REFAKATCI_MAIN_BROWSE;1"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("TAKIPKODU"), QStringLiteral("Takip Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
                TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")},
                TListColumn{QStringLiteral("SORUMLUADI"), QStringLiteral("Sorumlu Adı")}});
}
