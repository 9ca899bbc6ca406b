#include "stock/card/StokKartIliski.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartFiyat.h"

#include <QLabel>
#include <QLineEdit>

namespace StokKartIliski {
bool SumWithinMainPrice(const TDecimal &AOthersSum, const TDecimal &APrice,
                        const TDecimal &AMainPrice) {
    return !((AOthersSum + APrice).Rounded(4) > AMainPrice.Rounded(4));
}
} // namespace StokKartIliski

TStokKartPageDef TStokIliskiPage::PageDef(int AIndex) {
    TStokKartPageDef d;
    d.Index = AIndex;
    d.SheetName = QStringLiteral("tbsIliski");
    d.Caption = QStringLiteral("İlişkili Stoklar");
    d.DataSetName = QStringLiteral("spIliski");
    d.ListProc = QStringLiteral("SP_STOK_ILISKI_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_ILISKI");
    d.RowIDEditName = QStringLiteral("edtIliskiID");
    d.InsertProc = QStringLiteral("SP_STOK_ILISKI_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_ILISKI_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_ILISKI_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("İlişki Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Stok İlişkisini Çağırınız.!");
    return d;
}

TStokIliskiPage::TStokIliskiPage(IStokKart &ACard, int AIndex, QWidget *AParent)
    : TStokKartPage(ACard, PageDef(AIndex), AParent) {
    QWidget *panel = EntryPanel();
    const QString priceFormat = QStringLiteral("### ### ##0.0000;-### ### ##0.0000;0");
    edtIliskiStokID = new QLineEdit(panel);
    edtIliskiStokID->setObjectName(QStringLiteral("edtIliskiStokID"));
    edtIliskiStokID->hide();
    edtIliskiStokKodu = new TLookupEdit(panel);
    edtIliskiStokKodu->setObjectName(QStringLiteral("edtIliskiStokKodu"));
    edtIliskiStokKodu->setReadOnly(true);
    AddField(QStringLiteral("Stok Kodu"), edtIliskiStokKodu);
    edtIliskiStokAdi = new QLineEdit(panel);
    edtIliskiStokAdi->setObjectName(QStringLiteral("edtIliskiStokAdi"));
    edtIliskiStokAdi->setReadOnly(true);
    AddField(QStringLiteral("Stok Adı"), edtIliskiStokAdi);
    edtIliskiMiktar = new TNumberEdit(panel);
    edtIliskiMiktar->setObjectName(QStringLiteral("edtIliskiMiktar"));
    edtIliskiMiktar->SetDecimalPlaces(3);
    edtIliskiMiktar->SetAllowNegative(true); // refused by the check, with its message
    edtIliskiMiktar->SetDisplayFormat(QStringLiteral("### ### ##0.000;-### ### ##0.000;0"));
    AddField(QStringLiteral("Miktar"), edtIliskiMiktar);
    edtIliskiAnaFiyat = new TNumberEdit(panel);
    edtIliskiAnaFiyat->setObjectName(QStringLiteral("edtIliskiAnaFiyat"));
    edtIliskiAnaFiyat->SetDecimalPlaces(4);
    edtIliskiAnaFiyat->SetAllowNegative(true);
    edtIliskiAnaFiyat->SetDisplayFormat(priceFormat);
    edtIliskiAnaFiyat->setReadOnly(true);
    AddField(QStringLiteral("Ana Stok Fiyatı"), edtIliskiAnaFiyat);
    edtIliskiFiyat = new TNumberEdit(panel);
    edtIliskiFiyat->setObjectName(QStringLiteral("edtIliskiFiyat"));
    edtIliskiFiyat->SetDecimalPlaces(4);
    edtIliskiFiyat->SetAllowNegative(true);
    edtIliskiFiyat->SetDisplayFormat(priceFormat);
    AddField(QStringLiteral("Stok Fiyatı"), edtIliskiFiyat);
    lblIliskiNot = new QLabel(
        QStringLiteral("* Ctrl + F11 ile İlişkili Stok Listesini Görebilirsiniz..."), panel);
    lblIliskiNot->setObjectName(QStringLiteral("lblIliskiNot"));
    AddField(QString(), lblIliskiNot);

    std::vector<TListColumn> columns;
    auto hidden = [&](const char *AField) {
        columns.push_back(
            TListColumn{QString::fromLatin1(AField), QString::fromLatin1(AField), 0, false});
    };
    auto shown = [&](const char *AField, const char *ACaption) {
        columns.push_back(TListColumn{QString::fromLatin1(AField), QString::fromUtf8(ACaption)});
    };
    hidden("ID");
    hidden("STOKID");
    hidden("ILISKILISTOKID");
    shown("ILISKILISTOKKODU", "Stok Kodu");
    shown("ILISKILISTOKADI", "Stok Adı");
    shown("MIKTAR", "Miktar");
    shown("ANAMALFIYATI", "Ana Stok Fiyatı");
    TListColumn fiyat{QStringLiteral("FIYAT"), QStringLiteral("Fiyat")};
    fiyat.Summary = TSummaryKind::Sum;
    columns.push_back(fiyat);
    for (const char *f : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        hidden(f);
    Grid()->SetColumns(columns);

    connect(edtIliskiStokKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtIliskiStokKoduLookup(); });
}

QWidget *TStokIliskiPage::FirstField() const {
    return edtIliskiStokKodu;
}

TDecimal TStokIliskiPage::MainSalesPrice() const {
    if (Card().StokID().isEmpty())
        return TDecimal();
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = Card().StokID().toLongLong();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
    sp.Open();
    return sp.Eof() ? TDecimal() : sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
}

void TStokIliskiPage::ClearPage() {
    edtIliskiStokID->clear();
    edtIliskiStokKodu->clear();
    edtIliskiStokAdi->clear();
    edtIliskiMiktar->SetValue(0);
    edtIliskiFiyat->SetValue(0);
    edtIliskiAnaFiyat->SetValue(0);
    try {
        edtIliskiAnaFiyat->SetDecimal(MainSalesPrice());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TStokIliskiPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    edtIliskiStokID->setText(set.FieldByName(QStringLiteral("ILISKILISTOKID")).AsString());
    edtIliskiStokKodu->setText(set.FieldByName(QStringLiteral("ILISKILISTOKKODU")).AsString());
    edtIliskiStokAdi->setText(set.FieldByName(QStringLiteral("ILISKILISTOKADI")).AsString());
    edtIliskiMiktar->SetDecimal(set.FieldByName(QStringLiteral("MIKTAR")).AsDecimal());
    edtIliskiAnaFiyat->SetDecimal(set.FieldByName(QStringLiteral("ANAMALFIYATI")).AsDecimal());
    edtIliskiFiyat->SetDecimal(set.FieldByName(QStringLiteral("FIYAT")).AsDecimal());
}

bool TStokIliskiPage::CheckPage() {
    const QString related = edtIliskiStokID->text().trimmed();
    if (related.isEmpty())
        return Refuse(QStringLiteral("İlişkili Stok Bilgisi Boş Geçilemez.!"));
    if (!(edtIliskiAnaFiyat->Value() > 0))
        return Refuse(QStringLiteral("Ana Stok Fiyatı Sıfırdan Farklı Olmalıdır.!"));
    if (!(edtIliskiFiyat->Value() > 0))
        return Refuse(QStringLiteral("Stok Fiyatı Sıfırdan Farklı Olmalıdır.!"));
    if (!(edtIliskiMiktar->Value() > 0))
        return Refuse(QStringLiteral("Miktar Sıfırdan Farklı Olmalıdır.!"));
    TDecimal others;
    try {
        TQuery q(&Connection());
        q.SetSQL(QStringLiteral("SELECT COALESCE(SUM(FIYAT), 0) AS TOPLAM FROM TBL_STOK_ILISKI "
                                "WHERE STOKID = ? AND ILISKILISTOKID <> ?"));
        q.AddValue(Card().StokID().toLongLong());
        q.AddValue(related.toLongLong());
        q.Open();
        others = q.Eof() ? TDecimal() : q.FieldByName(QStringLiteral("TOPLAM")).AsDecimal();
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    if (!StokKartIliski::SumWithinMainPrice(others, edtIliskiFiyat->Decimal(),
                                            edtIliskiAnaFiyat->Decimal()))
        return Refuse(
            QStringLiteral("İlişkili Stok Fiyat Toplamı Ana Stok Fiyatının Üstünde Olamaz.!"));
    return true;
}

void TStokIliskiPage::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@ILISKILISTOKID")) =
        edtIliskiStokID->text().trimmed().toLongLong();
    AProc.ParamByName(QStringLiteral("@MIKTAR")) = QVariant::fromValue(edtIliskiMiktar->Decimal());
    AProc.ParamByName(QStringLiteral("@ANAMALFIYATI")) =
        QVariant::fromValue(edtIliskiAnaFiyat->Decimal());
    AProc.ParamByName(QStringLiteral("@FIYAT")) = QVariant::fromValue(edtIliskiFiyat->Decimal());
}

void TStokIliskiPage::edtIliskiStokKoduLookup() {
    TfrmlstMain list(false, QStringLiteral("ID"), QString(), QString(), this);
    list.setObjectName(QStringLiteral("frmlstStok"));
    list.setWindowTitle(QStringLiteral("Stok Listesi"));
    list.spList->SetConnection(&Connection());
    list.spList->SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    list.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    list.AddColumn(TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")});
    list.AddColumn(TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı")});
    list.SetParameters(edtIliskiStokID, QStringLiteral("ID"), edtIliskiStokKodu,
                       QStringLiteral("STOKKODU"));
    if (RunModal(list) != QDialog::Accepted)
        return;
    const TDataSet &rows = list.spList->Data();
    for (int i = 0; i < rows.RecordCount(); ++i)
        if (rows.Value(i, QStringLiteral("ID")).AsString() == edtIliskiStokID->text().trimmed()) {
            edtIliskiStokAdi->setText(rows.Value(i, QStringLiteral("STOKADI")).AsString());
            break;
        }
}
