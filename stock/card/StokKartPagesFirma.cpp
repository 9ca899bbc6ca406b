#include "stock/card/StokKartPagesFirma.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

namespace {
// What the user may type into "Firma Stok Adı"; a longer stored name is
// shown whole, so that saving the row unchanged keeps it.
constexpr int kFirmaStokAdiLength = 20;

TStokKartPageDef FirmaDef() {
    TStokKartPageDef d;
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
    QWidget *panel = EntryPanel();
    edtFirmaCariKodu = new TLookupEdit(panel);
    edtFirmaCariKodu->setObjectName(QStringLiteral("edtFirmaCariKodu"));
    edtFirmaCariID = AddHiddenEdit(QStringLiteral("edtFirmaCariID"));
    AddField(QStringLiteral("Cari Kodu"), edtFirmaCariKodu);
    edtFirmaCariAdi = new QLineEdit(panel);
    edtFirmaCariAdi->setObjectName(QStringLiteral("edtFirmaCariAdi"));
    edtFirmaCariAdi->setReadOnly(true);
    AddField(QStringLiteral("Cari Adı"), edtFirmaCariAdi);
    connect(edtFirmaCariKodu, &TLookupEdit::LookupRequested, this, [this] {
        RunLookup(Hooks().Accounts.PickAccount, edtFirmaCariID, edtFirmaCariKodu, edtFirmaCariAdi);
    });
    edtFirmaStokKodu = new QLineEdit(panel);
    edtFirmaStokKodu->setObjectName(QStringLiteral("edtFirmaStokKodu"));
    edtFirmaStokKodu->setMaxLength(50);
    AddField(QStringLiteral("Firma Stok Kodu"), edtFirmaStokKodu);
    edtFirmaStokAdi = new QLineEdit(panel);
    edtFirmaStokAdi->setObjectName(QStringLiteral("edtFirmaStokAdi"));
    edtFirmaStokAdi->setMaxLength(kFirmaStokAdiLength);
    AddField(QStringLiteral("Firma Stok Adı"), edtFirmaStokAdi);

    Grid()->SetColumns(
        {TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
         TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
         TListColumn{QStringLiteral("FIRMASTOKKODU"), QStringLiteral("Firma Stok Kodu")},
         TListColumn{QStringLiteral("FIRMASTOKADI"), QStringLiteral("Firma Stok Adı")},
         TListColumn{QStringLiteral("CARIID"), QString(), 0, false},
         TListColumn{QStringLiteral("ID"), QString(), 0, false}});
}

void TStokFirmaPage::ClearPage() {
    edtFirmaCariKodu->clear();
    edtFirmaCariID->clear();
    edtFirmaCariAdi->clear();
    edtFirmaStokKodu->clear();
    edtFirmaStokAdi->setMaxLength(kFirmaStokAdiLength);
    if (Card().IsActivePage(this))
        edtFirmaStokAdi->setText(Card().StokAdi());
    else
        edtFirmaStokAdi->clear();
}

void TStokFirmaPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    edtFirmaCariID->setText(set.FieldByName(QStringLiteral("CARIID")).AsString());
    edtFirmaCariKodu->setText(set.FieldByName(QStringLiteral("CARIKODU")).AsString());
    edtFirmaCariAdi->setText(set.FieldByName(QStringLiteral("CARIADI")).AsString());
    edtFirmaStokKodu->setText(set.FieldByName(QStringLiteral("FIRMASTOKKODU")).AsString());
    const QString adi = set.FieldByName(QStringLiteral("FIRMASTOKADI")).AsString();
    edtFirmaStokAdi->setMaxLength(qMax(kFirmaStokAdiLength, int(adi.size())));
    edtFirmaStokAdi->setText(adi);
}

bool TStokFirmaPage::CheckPage() {
    if (edtFirmaCariID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Cari Bilgisi Boş Geçilemez.!"));
    if (edtFirmaStokKodu->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Firma Stok Kodu Boş Geçilemez.!"));
    return true;
}

void TStokFirmaPage::SetParameters(TStoredProc &ASp) {
    ASp.ParamByName(QStringLiteral("@CARIID")) = edtFirmaCariID->text().trimmed().toLongLong();
    ASp.ParamByName(QStringLiteral("@FIRMASTOKKODU")) = edtFirmaStokKodu->text();
    ASp.ParamByName(QStringLiteral("@FIRMASTOKADI")) = edtFirmaStokAdi->text();
}

QWidget *TStokFirmaPage::FirstField() const {
    return edtFirmaCariKodu;
}
