/*
 * Builds the pick lists for currencies, cash boxes, bank accounts, their types and credit cards. A
 * constructor passes the base list its key field ID and then, through DefineList, the connection,
 * the stored procedure, the columns shown and, for some lists, further fields without a caption.
 * Most of the behaviour is the base's. The cash box and bank lists also step in just before the
 * procedure opens to set parameters, and the cash box list clears the shared KasaListIsPos filter
 * once it is finished with.
 */
#include "money/MoneyLists.h"
#include "core/db/StoredProc.h"
#include "money/MoneyListValues.h"

TfrmlstDoviz::TfrmlstDoviz(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstDoviz"), QStringLiteral("Döviz Listesi"),
               QStringLiteral("SP_DOVIZ_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")},
                TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı")}});
}

TfrmlstKasaTip::TfrmlstKasaTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The last list names fields that get no caption here, yet callers read them from the chosen
    // row, so dropping a name breaks those callers.
    DefineList(*this, AConn, QStringLiteral("frmlstKasaTip"), QStringLiteral("Kasa Tip Listesi"),
               QStringLiteral("SP_KASA_TIP_LIST;1"),
               {TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Kasa Tipi")}},
               {"ISPOS", "POSTIPI", "POSTIPIACIKLAMA"});
}

TfrmlstKasa::TfrmlstKasa(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstKasa"), QStringLiteral("Kasa Listesi"),
               QStringLiteral("SP_KASA_MAIN_BROWSE;1"),
               {TListColumn{QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu")},
                TListColumn{QStringLiteral("KASAADI"), QStringLiteral("Kasa Adı")},
                TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")}},
               {"DEPOID", "DEPOKODU", "DOVIZID", "DOVIZKODU", "DOVIZADI", "TIPID", "TIPADI",
                "ISPOS", "BAKIYE"});
}

// Covers a list destroyed without passing through done(), so the filter cannot leak into the next
// cash box list.
TfrmlstKasa::~TfrmlstKasa() {
    KasaListIsPos.reset();
}

// KasaListIsPos is shared, not a member, so it is cleared on OK and on cancel alike, before the
// base closes the dialog. A caller who wants the filter must therefore set it again for every list
// it shows.
void TfrmlstKasa::done(int AResult) {
    KasaListIsPos.reset();
    TfrmlstMain::done(AResult);
}

void TfrmlstKasa::spListBeforeOpen(TStoredProc &DataSet) {
    // The base prepares the call first; the parameters set below then have the last word.
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@ISRAPOR")) = true;
    // Tests whether a filter is set, not its value: a stored false is still sent as @ISPOS, and
    // without a filter the parameter stays as the base left it.
    if (KasaListIsPos)
        DataSet.ParamByName(QStringLiteral("@ISPOS")) = *KasaListIsPos;
}

TfrmlstBankaHesapTip::TfrmlstBankaHesapTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstBankaHesapTip"),
               QStringLiteral("Banka Hesap Tip Listesi"),
               QStringLiteral("SP_BANKA_HESAP_TIP_LIST;1"),
               {TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Hesap Tipi")}});
}

TfrmlstBankaKrediTip::TfrmlstBankaKrediTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstBankaKrediTip"),
               QStringLiteral("Banka Kredi Tip Listesi"),
               QStringLiteral("SP_BANKA_KREDI_TIP_LIST;1"),
               {TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Kredi Tipi")}});
}

TfrmlstBanka::TfrmlstBanka(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstBanka"), QStringLiteral("Banka Listesi"),
               QStringLiteral("SP_BANKA_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("BANKAKODU"), QStringLiteral("Banka Kodu")},
                TListColumn{QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı")},
                TListColumn{QStringLiteral("HESAPNO"), QStringLiteral("Hesap No")}},
               {"SUBEKODU", "IBAN", "HESAPTIPID", "HESAPTIPI", "DOVIZID", "DOVIZADI", "ADRES",
                "YETKILI", "TELEFON", "FAX", "MAIL", "WEB", "TAKSITSAYISI", "BAKIYE", "ACIKLAMA",
                "HESAPGECISGUNU"});
}

// With @ISRAPOR true, SP_BANKA_MAIN_LIST keeps the accounts in the user's BANKAIDS; when that list
// is empty it applies no such filter.
void TfrmlstBanka::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

TfrmlstKrediKart::TfrmlstKrediKart(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    // KREDIKARTTIPI is an alias the procedure's select gives the credit type's TIPADI; renaming it
    // there would empty this column.
    DefineList(*this, AConn, QStringLiteral("frmlstKrediKart"),
               QStringLiteral("Kredi Kart Listesi"), QStringLiteral("SP_BANKA_KREDI_KART_BROWSE"),
               {TListColumn{QStringLiteral("KARTNO"), QStringLiteral("Kredi Kart No")},
                TListColumn{QStringLiteral("KARTSAHIBI"), QStringLiteral("Kart Sahibi")},
                TListColumn{QStringLiteral("KREDIKARTTIPI"), QStringLiteral("Kredi Kart Tipi")},
                TListColumn{QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı")},
                TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
                TListColumn{QStringLiteral("HESAPNO"), QStringLiteral("Hesap No")}});
}
