// The small account lookups: one procedure each, some with the value the
// opener handed over.
#include "accounts/lookups/CariLists.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"
#include "stock/codes/OzelKodLists.h"

namespace {
// Kept without the ";1" suffix because IsOffered looks the procedure up by its bare name; the
// constructor appends ";1" for the call, so both follow this one constant.
const char *const kPlakaProcedure = "SP_AKARYAKIT_CARI_KEY_PLAKA_BROWSE";

// Each list constructor in this group calls this before it adds its columns.
void SetupList(TfrmlstMain &AList, TConnection *AConn, const QString &AFormName,
               const QString &ACaption, const QString &AProcedure) {
    AList.setObjectName(AFormName);
    AList.setWindowTitle(ACaption);
    // A null AConn leaves spList on the connection it already has; nothing is assigned over it.
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
}

// The fields travel with the rows without being shown: no caption, width 0, not visible. Callers
// can still read them from the picked row, so dropping one here takes it away from them without
// any compile error.
void AddHidden(TfrmlstMain &AList, std::initializer_list<const char *> AFields) {
    for (const char *f : AFields)
        AList.AddColumn(TListColumn{QLatin1String(f), QString(), 0, false});
}

void AddStamps(TfrmlstMain &AList) {
    AddHidden(AList, {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"});
}

// The index field the base form gets: "ID" when several rows can be picked, empty for a single
// pick.
QString IndexOf(bool AMultiSelect) {
    return AMultiSelect ? QStringLiteral("ID") : QString();
}
} // namespace

TfrmlstCariAdres::TfrmlstCariAdres(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstCariAdres"), QStringLiteral("Cari Adres Listesi"),
              QStringLiteral("SP_CARI_ADRES_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ADRES"), QStringLiteral("Adres"), 400});
    AddColumn(TListColumn{QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı"), 177});
    AddHidden(*this, {"ID", "CARIID", "IL", "ILCE", "POSTAKODU", "TELEFON", "ISMERKEZ"});
    AddStamps(*this);
}

// The account is read when the list opens, not when it is constructed. The opener may therefore
// set LookupCariID after creating the list, but must do so before showing it.
void TfrmlstCariAdres::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@CARIID")) = LookupCariID;
}

TfrmlstCariYetkili::TfrmlstCariYetkili(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstCariYetkili"),
              QStringLiteral("Cari Yetkili Listesi"), QStringLiteral("SP_CARI_YETKILI_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")});
    AddColumn(TListColumn{QStringLiteral("DEPARTMANI"), QStringLiteral("Departmanı")});
    AddHidden(*this, {"ID", "CARIID", "TELEFON", "DAHILI", "EMAIL", "ACIKLAMA"});
    AddStamps(*this);
}

// Filters by LookupCariID at opening, as the address list does. This class does not reset the
// value on closing, so an opener sets it each time rather than relying on what the last one left.
void TfrmlstCariYetkili::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@CARIID")) = LookupCariID;
}

TfrmlstOzelKodCari::TfrmlstOzelKodCari(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstOzelKodCari"),
              QStringLiteral("Özel Kod Listesi - Cari"), QStringLiteral("SP_OZEL_KOD_CARI_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), 400});
    AddHidden(*this, {"ID"});
    AddStamps(*this);
}

void TfrmlstOzelKodCari::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Slot 0 leaves @OZELKODNO unassigned, which lists the codes of every slot; with
    // LookupOzelKodNo at 3 the parameter is 3 and only that slot's codes come.
    if (LookupOzelKodNo > 0)
        DataSet.ParamByName(QStringLiteral("@OZELKODNO")) = LookupOzelKodNo;
}

// The slot is shared by all openers, so it has to be cleared here: left at 3, it would narrow the
// next list opened without a slot to the codes of slot 3.
void TfrmlstOzelKodCari::FormClose() {
    LookupOzelKodNo = 0;
    TfrmlstMain::FormClose();
}

// The slot handling and the title come from the template shared with the stock codes; this
// supplies the list class and the word that ends the title. ALookup is returned so that the caller
// can go on configuring it.
TLookupField &ListOzelKodCari(TLookupField &ALookup, int ANo) {
    return ListOzelKodSlot<TfrmlstOzelKodCari>(ALookup, ANo, QStringLiteral("Cari"));
}

TfrmlstBolge::TfrmlstBolge(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstBolge"), QStringLiteral("Bölge Listesi"),
              QStringLiteral("SP_BOLGE_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("BOLGE"), QStringLiteral("Bölge"), 340});
    AddHidden(*this, {"ID"});
    AddStamps(*this);
}

TfrmlstCariPlaka::TfrmlstCariPlaka(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstCariPlaka"),
              QStringLiteral("Cari Key Plaka Listesi"),
              QLatin1String(kPlakaProcedure) + QStringLiteral(";1"));
    AddColumn(TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")});
    AddColumn(TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 240});
    AddColumn(TListColumn{QStringLiteral("KEYNO"), QStringLiteral("Key No"), 114});
    AddColumn(TListColumn{QStringLiteral("PLAKANO"), QStringLiteral("Plaka No"), 100});
    AddColumn(TListColumn{QStringLiteral("KARTNO"), QStringLiteral("Kart No"), 161});
    AddHidden(*this, {"CARIID"});
}

// Asks the company's procedure catalogue, whatever connection is later given to Create.
bool TfrmlstCariPlaka::IsOffered() {
    return TProcCatalogue::Company().Contains(QLatin1String(kPlakaProcedure));
}

// Callers must test the result, since nullptr is the normal answer while the procedure is not
// registered. The returned pointer owns the list even when a parent is given, so the list has to
// be destroyed before that parent.
std::unique_ptr<TfrmlstCariPlaka> TfrmlstCariPlaka::Create(QWidget *parent, TConnection *AConn,
                                                           bool AMultiSelect) {
    if (!IsOffered())
        return nullptr;
    return std::make_unique<TfrmlstCariPlaka>(parent, AConn, AMultiSelect);
}

TfrmlstCariTip::TfrmlstCariTip(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstCariTip"), QStringLiteral("Cari Tip Tanımları"),
              QStringLiteral("SP_CARI_TIP_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Cari Tipi")});
    // TIP comes along hidden beside the ID, so an opener can read the type's own value as well as
    // its key.
    AddHidden(*this, {"ID", "TIP"});
    AddStamps(*this);
}

TfrmlstGrupCari::TfrmlstGrupCari(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, IndexOf(AMultiSelect), QString(), QString(), parent) {
    SetupList(*this, AConn, QStringLiteral("frmlstGrupCari"), QStringLiteral("Cari Grup Listesi"),
              QStringLiteral("SP_CARI_GRUP_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")});
    AddHidden(*this, {"ID"});
    AddStamps(*this);
}
