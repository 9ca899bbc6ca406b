/*
 * Implements the records that forms pass to each other: expense lines, print jobs, labels,
 * document conversions, order and dispatch batches, bills and instalments. The lists own their
 * items through unique pointers, and their add methods return a reference to the stored item.
 * Totals are computed from the items at each call, so a changed item needs no refresh. Two batch
 * types find an existing list before making a new one, which groups rows as they arrive.
 */
#include "core/session/Records.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"

// ---------------------------------------------------------------------------
// Enumerations and program-wide data

QString PosTypeToStr(TPosType APosType) {
    // There is no default label, so a compiler can warn when a new enumerator is left out; a value
    // outside the enumeration gives an empty string.
    switch (APosType) {
    case ptNormal:
        return QStringLiteral("NORMAL");
    case ptEspos:
        return QStringLiteral("ESPOS");
    case ptHugin:
        return QStringLiteral("HUGIN");
    case ptInter:
        return QStringLiteral("INTER");
    case ptIbm:
        return QStringLiteral("IBM");
    case ptDokunmatik:
        return QStringLiteral("DOKUNMATİK");
    case ptWincor:
        return QStringLiteral("WINCOR");
    case ptDesis:
        return QStringLiteral("DESIS");
    case ptNcr:
        return QStringLiteral("NCR");
    case ptNPOS:
        return QStringLiteral("NPOS");
    }
    return QString();
}

QString BelgeTypeToStr(TBelgeType ABelgeType) {
    // The texts cannot be derived from the enumerator names: btGps gives "İADE" and btBip gives
    // "İPT".
    switch (ABelgeType) {
    case btFis:
        return QStringLiteral("FİŞ");
    case btFat:
        return QStringLiteral("FATURA");
    case btGps:
        return QStringLiteral("İADE");
    case btBip:
        return QStringLiteral("İPT");
    case btIrs:
        return QStringLiteral("İRS");
    }
    return QString();
}

// Entry 0 is an empty placeholder, so a month number indexes the array directly: MonthNames[3] is
// "MART". Valid indexes are 0 to 12.
const std::array<QString, 13> MonthNames = {
    QString(),
    QStringLiteral("OCAK"),
    QStringLiteral("ŞUBAT"),
    QStringLiteral("MART"),
    QStringLiteral("NİSAN"),
    QStringLiteral("MAYIS"),
    QStringLiteral("HAZİRAN"),
    QStringLiteral("TEMMUZ"),
    QStringLiteral("AĞUSTOS"),
    QStringLiteral("EYLÜL"),
    QStringLiteral("EKİM"),
    QStringLiteral("KASIM"),
    QStringLiteral("ARALIK"),
};

// Null until a user is assigned, so code that can run earlier must test it.
std::unique_ptr<TUser> CurrentUser;
std::unique_ptr<TGridValueList> GridValueList;
// The braces set every flag to false; the valid credit numbers are 0 to 99.
std::array<bool, 100> TicketCreditFlags{};

bool IsTicketCredit(int AKrediNo) {
    // The range tests must come before the indexing: -1 or 100 returns false without reading the
    // array, and the cast to size_t sees no negative number.
    return AKrediNo >= 0 && AKrediNo < int(TicketCreditFlags.size()) &&
           TicketCreditFlags[size_t(AKrediNo)];
}

// ---------------------------------------------------------------------------
// Users and simple holders

TUser::TUser(int AUserID, const QString &AUserCode, const QString &APassword,
             const QString &ADescription, bool AIsAdmin)
    : fUserID(AUserID), fUserCode(AUserCode), fPassword(APassword), fDescription(ADescription),
      fIsAdmin(AIsAdmin) {}

TSeri &TSeriList::AddSeri(const QString &ASeriNo, const QString &AAciklama) {
    return Add(std::make_unique<TSeri>(TSeri{ASeriNo, AAciklama}));
}

TMasrafDetay &TMasrafDetayList::AddMasrafDetay(std::unique_ptr<TMasrafDetay> AMasrafDetay) {
    return Add(std::move(AMasrafDetay));
}

// Adds the amount without KDV of the counted lines marked fIsMaliyet: a line of 118 with 18 KDV
// adds 100.
TDecimal TMasrafDetayList::KDVHaricToplamTutar() const {
    TDecimal sum;
    for (const auto &item : All())
        if (item->IsCounted() && item->fIsMaliyet)
            sum += item->fToplamTutar - item->fKDVTutar;
    return sum;
}

// Uses the same subtraction as KDVHaricToplamTutar but selects by fIsToplam, so one line can be in
// both sums, in one or in neither.
TDecimal TMasrafDetayList::KDVHaricGenelToplamaDahilMaliyetTutar() const {
    TDecimal sum;
    for (const auto &item : All())
        if (item->IsCounted() && item->fIsToplam == QLatin1String("1"))
            sum += item->fToplamTutar - item->fKDVTutar;
    return sum;
}

// Lines whose fKDVDahil is "E" are left out unless ISKDV is set. With 18 on an "E" line and 8 on
// another, both counted and with fIsToplam "1", the result is 8 without the flag and 26 with it.
TDecimal TMasrafDetayList::KDVTutari(bool ISKDV) const {
    TDecimal sum;
    for (const auto &item : All())
        if (item->IsCounted() && item->fIsToplam == QLatin1String("1") &&
            (item->fKDVDahil != QLatin1String("E") || ISKDV))
            sum += item->fKDVTutar;
    return sum;
}

// ---------------------------------------------------------------------------
// Printing

TPrintItem::TPrintItem(const QString &ADosyaAdi, const QString &AProcedures, bool AIsPreview,
                       bool AIsPrinter, bool AIsConnectionMerkez, bool AIsDesign,
                       TConnection *AConnDB, TConnection *AConnMrk)
    : fDosyaAdi(ADosyaAdi), fProcedures(AProcedures), fIsPreview(AIsPreview),
      fIsPrinter(AIsPrinter), fIsDesign(AIsDesign) {
    // The design table keeps the names as typed by people: blanks after the
    // commas and a trailing comma must not make a nameless procedure.
    for (const QString &name : AProcedures.split(u',')) {
        // "A, B," splits into "A", " B" and an empty part; the names kept are "A" and "B".
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            fProcedureNames << trimmed;
    }
    // One connection serves all procedures of the item, so a print job cannot mix head-office and
    // company data.
    TConnection *conn = AIsConnectionMerkez ? AConnMrk : AConnDB;
    // Procedures are created in the order of the names, so equal indexes in fProcedureNames and
    // fStoredProcs belong together.
    for (const QString &name : fProcedureNames) {
        auto sp = std::make_unique<TStoredProc>(conn);
        sp->SetProcedureName(name);
        sp->Parameters.Refresh();
        fStoredProcs.push_back(std::move(sp));
    }
}

// Defined here, where TStoredProc is a complete type, as destroying the unique pointers requires.
TPrintItem::~TPrintItem() = default;

// ---------------------------------------------------------------------------
// Label rows

TGridValue::TGridValue(const QString &AStokID, const QString &ABarkod, const QString &AData,
                       const TDecimal &AMiktar, const TDecimal &AFiyat,
                       const TDecimal &AOncekiFiyat)
    : fStokID(AStokID), fBarkod(ABarkod), fData(AData), fMiktar(AMiktar), fFiyat(AFiyat),
      fOncekiFiyat(AOncekiFiyat) {}

// The new row belongs to AOwner; the returned reference is for filling or reading it and must not
// outlive the row.
TGridValue &TGridValue::Create(TGridValueList &AOwner, const QString &AStokID,
                               const QString &ABarkod, const QString &AData,
                               const TDecimal &AMiktar, const TDecimal &AFiyat,
                               const TDecimal &AOncekiFiyat) {
    return AOwner.AddValue(
        std::make_unique<TGridValue>(AStokID, ABarkod, AData, AMiktar, AFiyat, AOncekiFiyat));
}

TGridValue &TGridValueList::AddValue(std::unique_ptr<TGridValue> AValue) {
    return fValueList.Add(std::move(AValue));
}

// Empties the header texts together with the rows, so the next set of labels does not carry the
// document data of the previous one.
void TGridValueList::Clear() {
    BelgeKodu.clear();
    BelgeTarihi.clear();
    IlkTarih.clear();
    SonTarih.clear();
    CariID.clear();
    CariKodu.clear();
    CariAdi.clear();
    fValueList.Clear();
}

// ---------------------------------------------------------------------------
// Document conversions

void FillDonusumRec(TDonusumRec &ARec, const QString &ADonusumTipi, const QString &ADonusumIDs) {
    // Replaces the whole record. The ID text is kept as given while the list gets the trimmed,
    // non-empty parts: "5, 7," gives 5 and 7. Repeated IDs stay repeated.
    ARec.fDonusumTipi = ADonusumTipi;
    ARec.fDonusumIDs = ADonusumIDs;
    ARec.fDonusumList.clear();
    for (const QString &id : ADonusumIDs.split(u',')) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            ARec.fDonusumList << trimmed;
    }
}

void CopyDonusumRec(TDonusumRec &ADest, const TDonusumRec &ASource) {
    // The list is rebuilt from the ID text, so changes made directly to the source's list are not
    // copied.
    FillDonusumRec(ADest, ASource.fDonusumTipi, ASource.fDonusumIDs);
}

void ClearDonusumRec(TDonusumRec &ARec) {
    ARec.fDonusumIDs.clear();
    ARec.fDonusumTipi.clear();
    ARec.fDonusumList.clear();
}

QStringList &GetDonusumList(TDonusumRec &ARec) {
    // This is the record's own list, not a copy; changing it leaves fDonusumIDs as it was.
    return ARec.fDonusumList;
}

QString LastDonusumID(const TDonusumRec &ARec) {
    // The last ID by position, not the highest: "9,3" gives 3.
    return ARec.fDonusumList.isEmpty() ? QString() : ARec.fDonusumList.last();
}

// ---------------------------------------------------------------------------
// Automatic orders

TSiparisRow &TSiparisList::AddRow(int AStokID, const TDecimal &AMiktar) {
    // Rows are not merged: adding the same stock twice gives two rows.
    return fList.Add(std::make_unique<TSiparisRow>(AStokID, AMiktar));
}

TSiparisDetay &TSiparisList::AddSiparisDetay(int DetayID, int DepoID, int CariID, int StokID,
                                             const TDecimal &Miktar, const TDecimal &Fiyat,
                                             const TDecimal &Isk1, const TDecimal &Isk2,
                                             const TDecimal &Isk3, const TDecimal &Isk4,
                                             const TDecimal &Isk5, const TDecimal &Isk6) {
    // The values are matched to the fields by position, so a change to the field order of
    // TSiparisDetay must be repeated here, or numbers land in the wrong fields without an error.
    return fDetayList.Add(std::make_unique<TSiparisDetay>(TSiparisDetay{
        DetayID, DepoID, CariID, StokID, Miktar, Fiyat, Isk1, Isk2, Isk3, Isk4, Isk5, Isk6}));
}

// Returns the first list with the same warehouse and criterion, and compares the supplier only
// when IsOtomatik is set. If a list for supplier 5, warehouse 1, criterion 2 exists, a call with
// 9, 1, 2 returns that list, still with supplier 5, when the flag is off; with the flag on it
// makes a new list for supplier 9.
TSiparisList &TSiparis::AddList(int ACariID, int ADepoID, int AKriterID, bool IsOtomatik) {
    for (const auto &list : fList.All())
        if (list->DepoID == ADepoID && list->KriterID == AKriterID &&
            (!IsOtomatik || list->CariID == ACariID))
            return *list;
    return fList.Add(std::make_unique<TSiparisList>(this, ACariID, ADepoID, AKriterID));
}

// ---------------------------------------------------------------------------
// Branch dispatch

TTransferRow &TTransferList::AddRow(int AStokID, const TDecimal &AMiktar) {
    return fList.Add(std::make_unique<TTransferRow>(AStokID, AMiktar));
}

// Keeps one list per group type. The comparison is exact, so texts that differ in case or blanks
// make separate lists.
TTransferList &TTransfer::AddList(const QString &AGrupTipi) {
    for (const auto &list : fList.All())
        if (list->GrupTipi == AGrupTipi)
            return *list;
    return fList.Add(std::make_unique<TTransferList>(this, AGrupTipi));
}

// ---------------------------------------------------------------------------
// Textile models

TModelDetay &TModelDetayList::AddModelDetay(std::unique_ptr<TModelDetay> ModelDetay) {
    return Add(std::move(ModelDetay));
}

// IDs are compared as text, so "07" does not find "7". The pointer still belongs to the list, and
// null means no match.
TModelDetay *TModelDetayList::FindStok(const QString &StokID) const {
    for (const auto &item : All())
        if (item->StokID() == StokID)
            return item.get();
    return nullptr;
}

TDecimal TModelDetayList::Miktar() const {
    TDecimal sum;
    for (const auto &item : All())
        sum += item->Miktar();
    return sum;
}

// ---------------------------------------------------------------------------
// Restaurant bills

TDecimal TAdisyonList::ToplamTutar() const {
    TDecimal sum;
    for (const auto &bill : All())
        sum += bill->AdisyonTutari;
    return sum;
}

int TAdisyonList::ToplamKisi() const {
    int sum = 0;
    for (const auto &bill : All())
        sum += bill->KisiSayisi;
    return sum;
}

QString TAdisyonList::CreateDate() const {
    // Takes the date of the last bill in the list, not the latest date. The empty test keeps the
    // index from becoming -1.
    return IsEmpty() ? QString() : Items(Count() - 1).CreateDate;
}

// ---------------------------------------------------------------------------
// Item features

TStokOzellik &TStokOzellikList::AddOzellik(int AOzellikID, const QString &AAciklama,
                                           const TDecimal &AFiyat) {
    // No check for a repeated ID is made; FindOzellik then returns the first one, while Fiyat and
    // Aciklama include both.
    return Add(std::make_unique<TStokOzellik>(TStokOzellik{AOzellikID, AAciklama, AFiyat}));
}

TStokOzellik *TStokOzellikList::FindOzellik(int AOzellikID) const {
    for (const auto &item : All())
        if (item->OzellikID == AOzellikID)
            return item.get();
    return nullptr;
}

TDecimal TStokOzellikList::Fiyat() const {
    TDecimal sum;
    for (const auto &item : All())
        sum += item->Fiyat;
    return sum;
}

QString TStokOzellikList::Aciklama() const {
    QStringList parts;
    for (const auto &item : All())
        parts << item->Aciklama;
    // An item with an empty text still takes its place: "A", "" and "B" give "A--B". An empty list
    // gives an empty string.
    return parts.join(u'-');
}

// ---------------------------------------------------------------------------
// Instalments

namespace {
// A percentage of an amount with every digit (a hundredth is exact in decimals).
TDecimal PercentOf(const TDecimal &ARate, const TDecimal &AAmount) {
    // FromParts(1, 2) is 0.01, so a rate of 2.5 on 200 gives 2.5 × 200 × 0.01 = 5. The result is
    // not rounded to currency places here.
    return (ARate * AAmount * TDecimal::FromParts(1, 2)).Normalised();
}
} // namespace

// Tutar is the previous amount plus the commission: 200 at 2.5 percent gives a commission of 5 and
// a total of 205. It is the whole amount, not divided by TaksitSayisi. Members are initialised in
// the order of their declaration, so KomisyonTutari must stay declared before Tutar, which reads
// it.
TTaksit::TTaksit(int ABankaID, int ATaksitSayisi, const TDecimal &AKomisyonOrani,
                 const TDecimal &AOncekiTutar)
    : BankaID(ABankaID), TaksitSayisi(ATaksitSayisi), KomisyonOrani(AKomisyonOrani),
      OncekiTutar(AOncekiTutar), KomisyonTutari(PercentOf(AKomisyonOrani, AOncekiTutar)),
      Tutar(AOncekiTutar + KomisyonTutari) {}
