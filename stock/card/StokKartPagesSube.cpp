/*
 * Builds the card page that holds a stock's settings per branch. The branch lookup is made here,
 * while the check boxes, limits, hall and unit come from a shared field set, TSubeStokFields,
 * whose widgets are also published as members of the page. On a check the field set judges the
 * limits and the page passes its objection on. The page clears itself once everything is built.
 */
#include "stock/card/StokKartPagesSube.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/card/SubeStokFields.h"

namespace {
TStokKartPageDef SubeDef() {
    TStokKartPageDef d;
    d.Index = 6;
    d.SheetName = QStringLiteral("tbsSube");
    d.Caption = QStringLiteral("Şube Bilgileri");
    d.DataSetName = QStringLiteral("spSube");
    d.ListProc = QStringLiteral("SP_SUBE_STOK_LIST;1");
    d.TableName = QStringLiteral("TBL_SUBE_STOK");
    d.RowIDEditName = QStringLiteral("edtSubeStokID");
    d.InsertProc = QStringLiteral("SP_SUBE_STOK_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_SUBE_STOK_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_SUBE_STOK_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Şube Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Şube Stok İlişkisini Çağırınız.!");
    return d;
}

} // namespace

TStokSubePage::TStokSubePage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, SubeDef(), AParent) {
    QWidget *panel = EntryPanel();
    // The branch list comes from a hook of the accounts folder, so this page needs no include of
    // that folder's forms. The hook is read while the page is being built, so it has to be set
    // before then.
    TLookupField &sube =
        AddLookup(QStringLiteral("edtSubeKodu"), QStringLiteral("Şube Kodu"),
                  QStringLiteral("SUBEKODU"), QStringLiteral("edtSubeID"), QStringLiteral("SUBEID"))
            .Pick(Hooks().Accounts.PickBranch)
            .Required(QStringLiteral("Şube Bilgisi Boş Geçilemez.!"));
    edtSubeKodu = sube.NameEdit();
    edtSubeID = sube.IDEdit();

    // The three names become the object names of the limit edits, in the order minimum, maximum,
    // optimum. Placement() tells the field set where its widgets go on this page.
    fFields = new TSubeStokFields(
        panel, Placement(),
        {QStringLiteral("edtAsgari"), QStringLiteral("edtAzami"), QStringLiteral("edtOptimum")});
    // These members point at the field set's own widgets and are no second set of controls; a
    // change made through either side is the same change.
    chkAktif = fFields->chkAktif;
    chkSiparisAktif = fFields->chkSiparisAktif;
    chkFiyatAktif = fFields->chkFiyatAktif;
    edtAsgari = fFields->edtAsgari;
    edtAzami = fFields->edtAzami;
    edtOptimum = fFields->edtOptimum;
    edtHol = fFields->edtHol;
    edtHolID = fFields->edtHolID;
    edtUnite = fFields->edtUnite;
    edtUniteID = fFields->edtUniteID;

    const QString limitFormat = QStringLiteral("0,.###");
    Grid()->SetColumns(
        {TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
         TListColumn{QStringLiteral("AKTIF"), QStringLiteral("Aktif")},
         TListColumn{QStringLiteral("SIPARISAKTIF"), QStringLiteral("Sipariş Aktif")},
         TListColumn{QStringLiteral("FIYATAKTIF"), QStringLiteral("Fiy.Değ.")},
         TListColumn{QStringLiteral("ASGARILIMIT"), QStringLiteral("Asgari Limit"), 0, true, 0,
                     limitFormat},
         TListColumn{QStringLiteral("AZAMILIMIT"), QStringLiteral("Azami Limit"), 0, true, 0,
                     limitFormat},
         TListColumn{QStringLiteral("OPTIMUMLIMIT"), QStringLiteral("Optimum Seviye"), 0, true, 0,
                     limitFormat},
         TListColumn{QStringLiteral("HOL"), QStringLiteral("Hol Bilgisi")},
         TListColumn{QStringLiteral("UNITE"), QStringLiteral("Ünite Bilgisi")},
         TListColumn{QStringLiteral("STOKKODU"), QString(), 0, false},
         TListColumn{QStringLiteral("STOKADI"), QString(), 0, false},
         TListColumn{QStringLiteral("SUBEID"), QString(), 0, false},
         TListColumn{QStringLiteral("HOLID"), QString(), 0, false},
         TListColumn{QStringLiteral("UNITEID"), QString(), 0, false},
         TListColumn{QStringLiteral("ID"), QString(), 0, false}});
    // Comes last, when the lookup, the field set and the grid's columns are all in place.
    ClearPage();
}

bool TStokSubePage::CheckPage() {
    if (!TTanimPage::CheckPage())
        return false;
    // An empty text means that the limits are accepted. Otherwise the text goes to Refuse, whose
    // result becomes the answer.
    const QString limit = fFields->LimitRefusal();
    return limit.isEmpty() || Refuse(limit);
}

QWidget *TStokSubePage::FirstField() const {
    return edtSubeKodu;
}
