/*
 * Opens the form that belongs to a kind of record and hands it the record's ID. One table maps a
 * letter to a definition form, another maps a movement type number to a document form. ShowForm
 * then checks that the form exists and may be browsed, and opens it; the ID follows afterwards,
 * through FindID or the edit "edtID". Both tables are built on first use and stay unchanged, so
 * pointers to their routes remain valid. The two Open functions return false when no form opens,
 * while a database error in finding the record is shown and still returns true.
 */
#include "core/forms/FormRouter.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/forms/Tanim.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"

#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
const QString kNoBrowseRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");
const QString kCekMakbuzDetay = QStringLiteral("TBL_CEK_MAKBUZ_DETAY");
const QString kSenetMakbuzDetay = QStringLiteral("TBL_SENET_MAKBUZ_DETAY");

// Builds the number-to-form table. The routes written out here leave the last field, the receipt
// detail table, empty, which tells OpenDocumentForm to pass the ID on unchanged. A form may serve
// several numbers, as 31 and 32 do, but a number must not occur twice: DocumentRouteOf returns the
// first match.
std::vector<TDocumentRoute> MakeDocumentRoutes() {
    std::vector<TDocumentRoute> r = {
        {1, QStringLiteral("frmFaturaKayitAlis"), QStringLiteral("Alış Faturası"), {}},
        {2, QStringLiteral("frmFaturaKayitSatis"), QStringLiteral("Satış Faturası"), {}},
        {3, QStringLiteral("frmFaturaKayitAlisIade"), QStringLiteral("Alış İade Faturası"), {}},
        {4, QStringLiteral("frmFaturaKayitSatisIade"), QStringLiteral("Satış İade Faturası"), {}},
        {5, QStringLiteral("frmSiparisKayitAlis"), QStringLiteral("Alış Siparişi"), {}},
        {6, QStringLiteral("frmSiparisKayitSatis"), QStringLiteral("Satış Siparişi"), {}},
        {7, QStringLiteral("frmIrsaliyeKayitAlis"), QStringLiteral("Alış İrsaliyesi"), {}},
        {8, QStringLiteral("frmIrsaliyeKayitSatis"), QStringLiteral("Satış İrsaliyesi"), {}},
        {9, QStringLiteral("frmIrsaliyeKayitAlisIade"), QStringLiteral("Alış İade İrsaliyesi"), {}},
        {10,
         QStringLiteral("frmIrsaliyeKayitSatisIade"),
         QStringLiteral("Satış İade İrsaliyesi"),
         {}},
        {11, QStringLiteral("frmKasaFisKayitOdeme"), QStringLiteral("Kasa Ödemesi"), {}},
        {12, QStringLiteral("frmKasaFisKayitTahsilat"), QStringLiteral("Kasa Tahsilatı"), {}},
        {13, QStringLiteral("frmBankaFisKayitOdeme"), QStringLiteral("Banka Ödemesi"), {}},
        {14, QStringLiteral("frmBankaFisKayitTahsilat"), QStringLiteral("Banka Tahsilatı"), {}},
        {15, QStringLiteral("frmVirmanFisKayit"), QStringLiteral("Virman Fişleri"), {}},
        {16,
         QStringLiteral("frmMaasFisKayitOdeme"),
         QStringLiteral("Personel Maaşları (Ödeme)"),
         {}},
        {17,
         QStringLiteral("frmMasrafFisKayitCarili"),
         QStringLiteral("Masraf Fişleri - Cari"),
         {}},
        {18, QStringLiteral("frmDepoFisKayitGiris"), QStringLiteral("Depo Giriş Fişi"), {}},
        {19, QStringLiteral("frmDepoFisKayitCikis"), QStringLiteral("Depo Çıkış Fişi"), {}},
        {20, QStringLiteral("frmDepoFisKayitTransfer"), QStringLiteral("Depo Transfer Fişi"), {}},
        {21,
         QStringLiteral("frmCekFisKayitMusteri"),
         QStringLiteral("Müşteri Çek Bordroları (Giriş)"),
         {}},
        {22, QStringLiteral("frmCekFisKayitFirma"), QStringLiteral("Çek Bordroları (Çıkış)"), {}},
        {30, QStringLiteral("frmMustahsilFisKayit"), QStringLiteral("Müstahsil Fişleri"), {}},
        {31, QStringLiteral("frmSayimKayit"), QStringLiteral("Sayım İrsaliyesi"), {}},
        {32, QStringLiteral("frmSayimKayit"), QStringLiteral("Sayım İrsaliyesi"), {}},
        {33, QStringLiteral("frmFiyatFarkFaturaKayit"), QStringLiteral("Fiyat Fark Faturası"), {}},
        {34,
         QStringLiteral("frmSatinalmaFiyatDonusumKayit"),
         QStringLiteral("Geri Dönüşüm Belgeleri"),
         {}},
        {35,
         QStringLiteral("frmSatinalmaHizmetFaturaKayit"),
         QStringLiteral("Hizmet Faturası"),
         {}},
        {36, QStringLiteral("frmFaturaKayitPosSatis"), QStringLiteral("Pos Satış Faturası"), {}},
        {37, QStringLiteral("frmFaturaKayitPosIade"), QStringLiteral("Pos İade Faturası"), {}},
        {47, QStringLiteral("frmMasrafFisKayitCarisiz"), QStringLiteral("Masraf Fişleri"), {}},
        {48, QStringLiteral("frmMuhasebeFisKayit"), QStringLiteral("Muhasebe Fişleri"), {}},
        {58,
         QStringLiteral("frmMaasFisKayitHakedis"),
         QStringLiteral("Personel Maaşları (Hakediş)"),
         {}},
        {60, QStringLiteral("frmSenetFisKayitGiris"), QStringLiteral("Senet Girişleri"), {}},
        {61, QStringLiteral("frmSenetFisKayitCikis"), QStringLiteral("Senet Çıkışları"), {}},
        {73,
         QStringLiteral("frmKrediKartOdemeFisKayit"),
         QStringLiteral("Kredi Kartı Ödemeleri"),
         {}},
        {74,
         QStringLiteral("frmKrediKartTahsilatFisKayit"),
         QStringLiteral("Kredi Kartı Tahsilatları"),
         {}},
        {75,
         QStringLiteral("frmFaturaKayitTaksitSatis"),
         QStringLiteral("Satış Faturası (Taksit)"),
         {}},
        {76, QStringLiteral("frmTaksitFisKayit"), QStringLiteral("Taksit Evrakları"), {}},
        {77,
         QStringLiteral("frmTaksitTahsilatFisKayit"),
         QStringLiteral("Taksit Tahsilat Evrakları"),
         {}},
        {87, QStringLiteral("frmUretimFisKayit"), QStringLiteral("Üretim Fişi"), {}},
        {89,
         QStringLiteral("frmKasaSandikKayitGiris"),
         QStringLiteral("Kasa Sandık Bedeli - Giriş"),
         {}},
        {90,
         QStringLiteral("frmKasaSandikKayitCikis"),
         QStringLiteral("Kasa Sandık Bedeli - Çıkış"),
         {}},
        {91,
         QStringLiteral("frmMasrafFisKayitCariliIade"),
         QStringLiteral("Masraf Fişleri - Cari (İade)"),
         {}},
        {92,
         QStringLiteral("frmMasrafFisKayitCarisizIade"),
         QStringLiteral("Masraf Fişleri (İade)"),
         {}},
        {93,
         QStringLiteral("frmAkaryakitTankFisKayitGiris"),
         QStringLiteral("Akaryakıt Tank Giriş Fişi"),
         {}},
        {94,
         QStringLiteral("frmAkaryakitTankFisKayitCikis"),
         QStringLiteral("Akaryakıt Tank Çıkış Fişi"),
         {}},
        {95,
         QStringLiteral("frmAkaryakitTankFisKayitTransfer"),
         QStringLiteral("Akaryakıt Tank Transfer Fişi"),
         {}},
        {96,
         QStringLiteral("frmBankaPosBlokeKayit"),
         QStringLiteral("Banka Pos Bloke Fişleri"),
         {}},
        {100,
         QStringLiteral("frmSatinalmaFiyatDonusumTopluKayit"),
         QStringLiteral("Geri Dönüşüm Belgeleri Toplu Kesim"),
         {}},
    };
    // Appends a route with a detail table, which makes OpenDocumentForm treat the given ID as that
    // of a receipt line and look up the document it belongs to.
    auto receipt = [&r](int tip, const QString &form, const QString &caption,
                        const QString &table) {
        r.push_back({tip, form, caption, table});
    };
    // The cheque receipts take 38 to 46 here and 55 and 56 below; the numbers between belong to
    // other forms (47, 48) or have no route.
    for (int tip = 38; tip <= 46; ++tip)
        receipt(tip, QStringLiteral("frmCekMakbuzKayit"), QStringLiteral("Çek Makbuzları"),
                kCekMakbuzDetay);
    for (int tip : {55, 56})
        receipt(tip, QStringLiteral("frmCekMakbuzKayit"), QStringLiteral("Çek Makbuzları"),
                kCekMakbuzDetay);
    // Eleven numbers, 62 to 72, share the one promissory note receipt form and its detail table.
    for (int tip = 62; tip <= 72; ++tip)
        receipt(tip, QStringLiteral("frmSenetMakbuzKayit"), QStringLiteral("Senet Makbuzları"),
                kSenetMakbuzDetay);
    // The receipts were appended behind 100, so sorting puts 38 to 46 between 37 and 47.
    // DocumentRouteOf scans the whole table and does not need the order; it serves callers that
    // walk DocumentRoutes.
    std::sort(r.begin(), r.end(), [](const TDocumentRoute &a, const TDocumentRoute &b) {
        return a.HareketTipID < b.HareketTipID;
    });
    return r;
}

// The first value of a bound one-value lookup; "" when there is no row, no
// data module or no such table (its folder may not be part of the program yet).
// Table and columns come from this file, never from the caller.
QString LookupValue(const QString &ATable, const QString &AResult, const QString &AWhere,
                    const QVariant &AValue) {
    if (!dmdPrj || !dmdPrj->QryGenel || !TSchema::Company().Table(ATable))
        return QString();
    // This query object belongs to the data module and is shared, so the SQL set here replaces
    // whatever it held before.
    TQuery &q = *dmdPrj->QryGenel;
    // Names cannot be bound as parameters, so they are put into the text, while the value is
    // bound. A cheque receipt line gives "SELECT BELGEID FROM TBL_CEK_MAKBUZ_DETAY WHERE ID =
    // :VALUE ORDER BY ID". If several rows match, the one with the lowest ID counts.
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :VALUE ORDER BY ID")
                 .arg(AResult, ATable, AWhere));
    q.Bind(QStringLiteral("VALUE"), AValue);
    q.Open();
    // The value is copied out before Close, since the query's row is gone afterwards.
    const QString value = q.Eof() ? QString() : q.FieldByName(AResult).AsString();
    q.Close();
    return value;
}

// Steps one and two of both routers: the browse right, then the open form
// brought to the front or a new one. nullptr when nothing opens.
QWidget *ShowForm(const QString &AFormName) {
    // A form the program does not have is no refusal: there is nothing to see.
    if (!FormRegistry().HasFactory(AFormName))
        return nullptr;
    // A right that cannot be read counts as not given: the error is shown and nothing opens. The
    // try covers the rights check alone, so an exception from OpenForm goes on to the caller.
    try {
        if (!CanBrowseForm(AFormName)) {
            ShowMessageForm(kNoBrowseRight, mtWarning);
            return nullptr;
        }
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
        return nullptr;
    }
    return FormRegistry().OpenForm(AFormName);
}

// Writes the ID into the form's "edtID", found at any depth below the form; a form without such a
// line edit is left as it is. setText does not emit textEdited, so this does not look like typing
// by the user.
void PutId(QWidget *AForm, const QString &AID) {
    if (auto *edit = AForm->findChild<QLineEdit *>(QStringLiteral("edtID")))
        edit->setText(AID);
}
} // namespace

const std::vector<TDefinitionRoute> &DefinitionRoutes() {
    // Each letter must occur once, because DefinitionRouteOf takes the first match. 'M' is the
    // special one: its caller passes an account code, which OpenDefinitionForm turns into an ID.
    static const std::vector<TDefinitionRoute> routes = {
        {QLatin1Char('B'), QStringLiteral("frmBankaTanim"), QStringLiteral("Banka Tanımları")},
        {QLatin1Char('C'), QStringLiteral("frmCariTanim"), QStringLiteral("Cari Tanımları")},
        {QLatin1Char('D'), QStringLiteral("frmDepoTanim"), QStringLiteral("Depo Tanımları")},
        {QLatin1Char('K'), QStringLiteral("frmKasaTanim"), QStringLiteral("Kasa Tanımları")},
        {QLatin1Char('M'), QStringLiteral("frmMuhasebeHesapPlanTanim"),
         QStringLiteral("Muhasebe Hesap Planı")},
        {QLatin1Char('O'), QStringLiteral("frmModelTanim"), QStringLiteral("Model Tanımları")},
        {QLatin1Char('P'), QStringLiteral("frmPlasiyerTanim"),
         QStringLiteral("Plasiyer Tanımları")},
        {QLatin1Char('S'), QStringLiteral("frmStokTanim"), QStringLiteral("Stok Tanımları")},
        {QLatin1Char('U'), QStringLiteral("frmUserTanim"), QStringLiteral("Kullanıcı Tanımları")},
    };
    return routes;
}

const std::vector<TDocumentRoute> &DocumentRoutes() {
    // Built and sorted at the first call; later calls return the same vector.
    static const std::vector<TDocumentRoute> routes = MakeDocumentRoutes();
    return routes;
}

// The comparison is exact, so 'b' finds no route although 'B' does. The pointer leads into the
// static table and must not be deleted.
const TDefinitionRoute *DefinitionRouteOf(QChar AType) {
    for (const TDefinitionRoute &r : DefinitionRoutes())
        if (r.Type == AType)
            return &r;
    return nullptr;
}

// A number without a route, such as 0 or 23, gives nullptr.
const TDocumentRoute *DocumentRouteOf(int AHareketTipID) {
    for (const TDocumentRoute &r : DocumentRoutes())
        if (r.HareketTipID == AHareketTipID)
            return &r;
    return nullptr;
}

// Spaces around the number are allowed: " 12 " gives 12, while "", "12a" and "1.5" give 0. No
// route has the number 0, so a broken text ends in OpenDocumentForm as an unknown type.
int HareketTipOf(const QString &AHareketTipID) {
    bool ok = false;
    const int tip = AHareketTipID.trimmed().toInt(&ok);
    return ok ? tip : 0;
}

bool OpenDefinitionForm(QChar AType, const QString &AID) {
    const TDefinitionRoute *route = DefinitionRouteOf(AType);
    if (!route)
        return false;
    // The form is opened before the ID is looked up, so a refused browse right costs no record
    // query and an error below leaves the form open.
    QWidget *form = ShowForm(route->FormName);
    if (!form)
        return false;
    QString id = AID;
    try {
        // For 'M' the caller's AID is an account code, matched against MUHASEBEKODU to get the
        // row's ID. An unknown code gives an empty ID, which is passed on like any other.
        if (AType == QLatin1Char('M'))
            id = LookupValue(QStringLiteral("TBL_MUHASEBE_HESAP_PLANI"), QStringLiteral("ID"),
                             QStringLiteral("MUHASEBEKODU"), AID);
        // A form derived from TfrmTanim is asked to find the record itself; any other form just
        // gets the ID as text in its edit.
        if (auto *card = qobject_cast<TfrmTanim *>(form))
            card->FindID(id);
        else
            PutId(form, id);
    } catch (const EDatabaseError &e) {
        // The form is already open at this point, so the error is shown and the result is still
        // true.
        ShowMessageForm(e.Message, mtError);
    }
    return true;
}

bool OpenDocumentForm(const QString &AHareketTipID, const QString &ABelgeID) {
    // Text that is no number becomes type 0 here and is turned away with the unknown types, before
    // any form opens.
    const TDocumentRoute *route = DocumentRouteOf(HareketTipOf(AHareketTipID));
    if (!route)
        return false;
    QWidget *form = ShowForm(route->FormName);
    if (!form)
        return false;
    QString id = ABelgeID;
    if (!route->ReceiptDetailTable.isEmpty()) {
        // Only a number can name a receipt line; anything else finds none.
        bool ok = false;
        const qint64 line = ABelgeID.trimmed().toLongLong(&ok);
        // Cleared before the lookup, so that a broken number, a missing line or a database error
        // leaves the ID empty; otherwise the line's number would be taken for a document's.
        id.clear();
        try {
            if (ok)
                id = LookupValue(route->ReceiptDetailTable, QStringLiteral("BELGEID"),
                                 QStringLiteral("ID"), line);
        } catch (const EDatabaseError &e) {
            ShowMessageForm(e.Message, mtError);
        }
    }
    // Written even when empty, because ShowForm may have brought forward a form that was already
    // open and whose edit still holds another document's ID.
    PutId(form, id);
    return true;
}
