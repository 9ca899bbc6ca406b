/*
 * Runs the page that records under which code and name a supplier knows the stock. The account
 * comes from a lookup that also fills in the account's name, and the rest is typed. The length
 * limit of the name edit is shared state: FillFromRow may widen it for a stored row, and ClearPage
 * brings it back for a new one.
 */
#include "stock/card/StokKartPagesFirma.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

namespace {
// What the user may type into "Firma Stok Adı"; a longer stored name is
// shown whole, so that saving the row unchanged keeps it.
constexpr int kFirmaStokAdiLength = 20;

TStokKartPageDef FirmaDef() {
    TStokKartPageDef d;
    // Has to equal pgFirma, the index under which the page is inserted.
    d.Index = 4;
    d.SheetName = QStringLiteral("tbsFirma");
    d.Caption = QStringLiteral("Firma Kodları");
    d.DataSetName = QStringLiteral("spFirma");
    d.ListProc = QStringLiteral("SP_STOK_FIRMA_KODU_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_FIRMA_KODU");
    d.RowIDEditName = QStringLiteral("edtFirmaKodID");
    d.InsertProc = QStringLiteral("SP_STOK_FIRMA_KODU_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_FIRMA_KODU_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_FIRMA_KODU_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Firma Stok Kodu Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Firma Kodunu Çağırınız.!");
    return d;
}
} // namespace

TStokFirmaPage::TStokFirmaPage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, FirmaDef(), AParent) {
    // Created before the lookup, because Pick takes this edit as the target for the chosen
    // account's second text. It is read-only and bound for loading only, so the name cannot drift
    // from the account ID.
    edtFirmaCariAdi = new QLineEdit;
    edtFirmaCariAdi->setReadOnly(true);
    TLookupField &cari = AddLookup(QStringLiteral("edtFirmaCariKodu"), QStringLiteral("Cari Kodu"),
                                   QStringLiteral("CARIKODU"), QStringLiteral("edtFirmaCariID"),
                                   QStringLiteral("CARIID"))
                             .Pick(Hooks().Accounts.PickAccount, edtFirmaCariAdi)
                             .Required(QStringLiteral("Cari Bilgisi Boş Geçilemez.!"));
    edtFirmaCariKodu = cari.NameEdit();
    edtFirmaCariID = cari.IDEdit();
    BindControl(edtFirmaCariAdi, QStringLiteral("edtFirmaCariAdi"), QStringLiteral("CARIADI"),
                QStringLiteral("Cari Adı"))
        .LoadOnly();
    BindLine(edtFirmaStokKodu, "edtFirmaStokKodu", "FIRMASTOKKODU", "Firma Stok Kodu")
        .Required(QStringLiteral("Firma Stok Kodu Boş Geçilemez.!"));
    BindLine(edtFirmaStokAdi, "edtFirmaStokAdi", "FIRMASTOKADI", "Firma Stok Adı");
    ApplyDeclaration();
    edtFirmaStokAdi->setMaxLength(kFirmaStokAdiLength);

    Grid()->SetColumns(
        {TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
         TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
         TListColumn{QStringLiteral("FIRMASTOKKODU"), QStringLiteral("Firma Stok Kodu")},
         TListColumn{QStringLiteral("FIRMASTOKADI"), QStringLiteral("Firma Stok Adı")},
         TListColumn{QStringLiteral("CARIID"), QString(), 0, false},
         TListColumn{QStringLiteral("ID"), QString(), 0, false}});
}

// Prepares a new row, restoring the typing limit that a longer stored name may have raised.
void TStokFirmaPage::ClearPage() {
    TStokKartPage::ClearPage();
    edtFirmaStokAdi->setMaxLength(kFirmaStokAdiLength);
    // The stock's own name is offered as a starting point only while this page is the active one.
    // QLineEdit cuts it at the limit, so a name of 27 characters arrives as its first 20.
    if (Card().IsActivePage(this))
        edtFirmaStokAdi->setText(Card().StokAdi());
}

void TStokFirmaPage::FillFromRow() {
    // The stored name may be longer than what the user may type: shown whole.
    const QString adi = DataSet()->FieldByName(QStringLiteral("FIRMASTOKADI")).AsString();
    // Must come before the base fills the edits, since QLineEdit truncates text beyond its maximum
    // length. A stored name of 35 characters raises the limit to 35; one of 12 leaves it at 20.
    edtFirmaStokAdi->setMaxLength(qMax(kFirmaStokAdiLength, int(adi.size())));
    TStokKartPage::FillFromRow();
}

QWidget *TStokFirmaPage::FirstField() const {
    return edtFirmaCariKodu;
}
