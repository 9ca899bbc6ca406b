/*
 * Lets the user pick among the documents a conversion links to the current one and opens the pick,
 * and gathers the IDs of several source documents for a new conversion. Filters travel through
 * shared List variables, not arguments: the caller opens a TListFilterScope, sets them, then
 * builds and runs the list, and the two conversion lists copy them into their procedure's
 * parameters in spListBeforeOpen. ChooseDonusum returns the picked document's ID and movement
 * type, and the type decides which form opens. ChosenIDs returns a comma-joined text that
 * DonusumRecOf accepts.
 */
#include "documents/common/DonusumLists.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "documents/DocumentListValues.h"
#include "documents/db/DonusumDatabase.h"
#include "documents/order/SiparisList.h"

#include <QDialog>
#include <QLineEdit>

namespace {
// The set-up both lists share, so their two procedures have to deliver the same field names.
// BELGEID and HAREKETTIPID get no caption, but they must stay among the fields because
// ChooseDonusum takes its result from them.
void DefineDonusumList(TfrmlstMain &AList, TConnection *AConn, const char *AName,
                       const QString &ACaption, const QString &AProcedure) {
    AList.setObjectName(QLatin1String(AName));
    AList.setWindowTitle(ACaption);
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
    AList.AddColumn(TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")});
    AList.AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")});
    AList.AddColumn(TListColumn{QStringLiteral("HAREKETTIPI"), QStringLiteral("Hareket Tipi")});
    TListColumn tutar{QStringLiteral("BELGETUTARI"), QStringLiteral("Belge Tutarı")};
    tutar.DisplayFormat = QStringLiteral("0,.#0");
    AList.AddColumn(tutar);
    AList.AddColumn(TListColumn{QStringLiteral("BELGEID"), QString(), 0, false, 1});
    AList.AddColumn(TListColumn{QStringLiteral("HAREKETTIPID"), QString(), 0, false, 1});
}
} // namespace

TfrmlstDonusumHedef::TfrmlstDonusumHedef(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("BELGEID"), QString(), QString(), parent) {
    DefineDonusumList(*this, AConn, "frmlstDonusumHedef",
                      QStringLiteral("Belge Dönüşümleri - Hedef"),
                      QStringLiteral("SP_DONUSUM_MAIN_HEDEF_LIST;1"));
}

// The filters are read when the list opens, not when it is constructed, so ListKaynakID and
// ListKaynakTip must still be set at that moment.
void TfrmlstDonusumHedef::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@KAYNAKID")) = ListKaynakID;
    DataSet.ParamByName(QStringLiteral("@KAYNAKTIP")) = ListKaynakTip;
}

TfrmlstDonusumKaynak::TfrmlstDonusumKaynak(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("BELGEID"), QString(), QString(), parent) {
    DefineDonusumList(*this, AConn, "frmlstDonusumKaynak",
                      QStringLiteral("Belge Dönüşümleri - Kaynak"),
                      QStringLiteral("SP_DONUSUM_MAIN_KAYNAK_LIST;1"));
}

// Mirrors the target list: here the current document is the target, so its ID and family go in as
// @HEDEFID and @HEDEFTIP.
void TfrmlstDonusumKaynak::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@HEDEFID")) = ListHedefID;
    DataSet.ParamByName(QStringLiteral("@HEDEFTIP")) = ListHedefTip;
}

std::optional<TDonusumSecimi> ChooseDonusum(TfrmlstMain &AList) {
    QString belge, tip;
    // The targets write into the two local texts by reference, so the list has to deliver its
    // choice before this function returns; running it modally here ensures that.
    AList.SetParameters(
        TListTarget([&belge](const QString &AText) { belge = AText; }), QStringLiteral("BELGEID"),
        TListTarget([&tip](const QString &AText) { tip = AText; }), QStringLiteral("HAREKETTIPID"));
    if (RunModal(AList) != QDialog::Accepted)
        return std::nullopt;
    // toLongLong gives 0 for an empty or non-numeric text, so an accepted dialog without a usable
    // ID ends like a cancelled one.
    if (belge.trimmed().toLongLong() <= 0)
        return std::nullopt;
    return TDonusumSecimi{belge.trimmed(), tip.trimmed().toInt()};
}

namespace {
// Shows the warning itself, so a caller only has to return when the answer is true.
bool Unsaved(const QString &AID) {
    if (!AID.trimmed().isEmpty())
        return false;
    ShowMessageForm(QStringLiteral("Lütfen Kayıtlı Bir Belge Çağırınız.!"), mtWarning);
    return true;
}

// A request's form (its open instance brought to the front, or a new one)
// at the request.
void OpenTalepForm(const QString &AFormName, const QString &ABelgeID) {
    QWidget *form = FormRegistry().OpenForm(AFormName);
    if (!form)
        return;
    // The request is handed over by writing its ID into the form's edtID; a form without such a
    // child still opens but receives no ID.
    if (auto *id = form->findChild<QLineEdit *>(QStringLiteral("edtID")))
        id->setText(ABelgeID);
}

// Whether the request answers an order (its SIPARISID above 0).
bool SiparisliTalep(TConnection &AConn, const QString &ATable, const QString &ABelgeID) {
    // A table name cannot be bound as a parameter, so it is placed into the text and the callers
    // pass fixed names; the ID is bound.
    const TDataSet row =
        QueryToDataSet(AConn, QStringLiteral("SELECT SIPARISID FROM %1 WHERE ID = ?").arg(ATable),
                       {ABelgeID.toLongLong()});
    // A request whose row is not found counts as one without an order.
    return !row.IsEmpty() && row.Value(0, QStringLiteral("SIPARISID")).AsLargeInt() > 0;
}
} // namespace

void DonusumKaynaklari(QWidget *AParent, TConnection &AConn, const QString &AID,
                       const QString &AFamily) {
    if (Unsaved(AID))
        return;
    std::optional<TDonusumSecimi> chosen;
    {
        // The block ends before any form is opened, so the list is destroyed and the filter scope
        // has ended by the time the chosen document loads.
        const TListFilterScope filters;
        ListHedefID = AID.trimmed().toInt();
        ListHedefTip = AFamily;
        TfrmlstDonusumKaynak list(AParent, &AConn);
        chosen = ChooseDonusum(list);
    }
    if (!chosen)
        return;
    const QString &id = chosen->BelgeID;
    // Requests have forms of their own, picked here by movement type; every other type goes to the
    // document router.
    switch (chosen->HareketTipID) {
    case TalepHareketTip::IrsaliyeIadeTalebi:
        OpenTalepForm(QStringLiteral("frmIrsaliyeTalepFisKayitIade"), id);
        break;
    case TalepHareketTip::IrsaliyeTalebi:
        // Waybill requests share one movement type but have two forms, so the stored request is
        // queried: a SIPARISID of 25 opens the order form, 0 the hot-sale one.
        OpenTalepForm(SiparisliTalep(AConn, QStringLiteral("TBL_IRSALIYE_TALEP_MAIN"), id)
                          ? QStringLiteral("frmIrsaliyeTalepFisKayitSiparis")
                          : QStringLiteral("frmIrsaliyeTalepFisKayitSicak"),
                      id);
        break;
    case TalepHareketTip::FaturaIadeTalebi:
        OpenTalepForm(QStringLiteral("frmFaturaTalepFisKayitIade"), id);
        break;
    case TalepHareketTip::FaturaTalebi:
        OpenTalepForm(SiparisliTalep(AConn, QStringLiteral("TBL_FATURA_TALEP_MAIN"), id)
                          ? QStringLiteral("frmFaturaTalepFisKayitSiparis")
                          : QStringLiteral("frmFaturaTalepFisKayitSicak"),
                      id);
        break;
    default:
        OpenDocumentForm(QString::number(chosen->HareketTipID), id);
        break;
    }
}

// The reverse direction of DonusumKaynaklari: the current document is now the source. There is no
// branch for requests here, so each choice goes through the router.
void DonusumHedefleri(QWidget *AParent, TConnection &AConn, const QString &AID,
                      const QString &AFamily) {
    if (Unsaved(AID))
        return;
    std::optional<TDonusumSecimi> chosen;
    {
        const TListFilterScope filters;
        ListKaynakID = AID.trimmed().toInt();
        ListKaynakTip = AFamily;
        TfrmlstDonusumHedef list(AParent, &AConn);
        chosen = ChooseDonusum(list);
    }
    if (chosen)
        OpenDocumentForm(QString::number(chosen->HareketTipID), chosen->BelgeID);
}

// Rows with the IDs 12 and 7, chosen in that order, give "12,7". Accepting with no row chosen
// gives the same empty text as closing the list, and DonusumRecOf answers both with its warning.
QString ChosenIDs(TfrmlstMain &AList) {
    QStringList ids;
    if (RunModal(AList) != QDialog::Accepted)
        return QString();
    TDataSet &chosen = AList.csSubList();
    for (int r = 0; r < chosen.RecordCount(); ++r)
        ids << chosen.Value(r, QStringLiteral("ID")).AsString();
    return ids.join(QLatin1Char(','));
}

// ARec is left untouched when the result is false, so a caller must check the result before using
// the record.
bool DonusumRecOf(const QString &AKind, const QString &AIDs, TDonusumRec &ARec) {
    if (AIDs.trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Belge Seçimi Yapılmadı.!"), mtWarning);
        return false;
    }
    FillDonusumRec(ARec, AKind, AIDs);
    return true;
}

QString ChooseOnayliSiparisler(QWidget *AParent, TConnection &AConn, int AHareketTipID, int ACariID,
                               int ADepoID) {
    // Declared before the list, so it outlives it: locals are destroyed in reverse order, and the
    // list is gone before the filters are given back.
    const TListFilterScope filters;
    ListHareketTipID = AHareketTipID;
    ListDurumu = QStringLiteral("O");
    ListCariID = ACariID;
    ListDepoID = ADepoID;
    TfrmlstSiparis list(AParent, &AConn, true);
    return ChosenIDs(list);
}
