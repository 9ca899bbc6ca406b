#include "stock/card/StokKartFiyat.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Opens a document of the history in its form and loads it through edtID.
void ShowHistoryDocument(const QString &AFormName, const QString &ABelgeID) {
    QWidget *form = FormRegistry().OpenForm(AFormName);
    if (!form)
        return;
    if (auto *id = form->findChild<QLineEdit *>(QStringLiteral("edtID")))
        id->setText(ABelgeID);
}

// The history list of one price type of one stock; the two values go into
// every fetch, also into the searches the user runs in it.
class TFiyatLogList : public TfrmlstMain {
public:
    TFiyatLogList(qint64 AStokID, qint64 AFiyatTipID, QWidget *AParent)
        : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), AParent), fStokID(AStokID),
          fFiyatTipID(AFiyatTipID) {}

protected:
    void spListBeforeOpen(TStoredProc &ADataSet) override {
        TfrmlstMain::spListBeforeOpen(ADataSet);
        ADataSet.ParamByName(QStringLiteral("@STOKID")) = fStokID;
        ADataSet.ParamByName(QStringLiteral("@FIYATTIPID")) = fFiyatTipID;
    }

private:
    qint64 fStokID;
    qint64 fFiyatTipID;
};
} // namespace

TStokKartPageDef TStokFiyatPage::PageDef(int AIndex) {
    TStokKartPageDef d;
    d.Index = AIndex;
    d.SheetName = QStringLiteral("tbsFiyat");
    d.Caption = QStringLiteral("Stok Fiyat");
    d.DataSetName = QStringLiteral("spFiyat");
    d.ListProc = QStringLiteral("SP_STOK_FIYAT_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_FIYAT");
    d.RowIDEditName = QStringLiteral("edtStokFiyatID");
    d.InsertProc = QStringLiteral("SP_STOK_FIYAT_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_FIYAT_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_FIYAT_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Fiyat Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Fiyatı Çağırınız.!");
    return d;
}

TStokFiyatPage::TStokFiyatPage(IStokKart &ACard, int AIndex, QWidget *AParent)
    : TStokKartPage(ACard, PageDef(AIndex), AParent) {
    QWidget *panel = EntryPanel();
    edtStokFiyatTipID = new QLineEdit(panel);
    edtStokFiyatTipID->setObjectName(QStringLiteral("edtStokFiyatTipID"));
    edtStokFiyatTipID->hide();
    edtStokFiyatTipi = new TLookupEdit(panel);
    edtStokFiyatTipi->setObjectName(QStringLiteral("edtStokFiyatTipi"));
    edtStokFiyatTipi->setReadOnly(true);
    AddField(QStringLiteral("Fiyat Tipi"), edtStokFiyatTipi);
    edtStokFiyat = new TNumberEdit(panel);
    edtStokFiyat->setObjectName(QStringLiteral("edtStokFiyat"));
    edtStokFiyat->SetDecimalPlaces(4);
    edtStokFiyat->SetAllowNegative(true); // refused by the check, with its message
    edtStokFiyat->SetDisplayFormat(QStringLiteral("### ### ##0.0000;-### ### ##0.0000;0"));
    AddField(QStringLiteral("Fiyatı"), edtStokFiyat);
    edtDovizID = new QLineEdit(panel);
    edtDovizID->setObjectName(QStringLiteral("edtDovizID"));
    edtDovizID->hide();
    edtDovizAdi = new TLookupEdit(panel);
    edtDovizAdi->setObjectName(QStringLiteral("edtDovizAdi"));
    edtDovizAdi->setReadOnly(true);
    AddField(QStringLiteral("Döviz Adı"), edtDovizAdi);
    btnFiyatLog = new QPushButton(QStringLiteral("Fiyat Tarihçesi"), panel);
    btnFiyatLog->setObjectName(QStringLiteral("btnFiyatLog"));
    AddField(QString(), btnFiyatLog);

    std::vector<TListColumn> columns;
    auto hidden = [&](const char *AField) {
        columns.push_back(
            TListColumn{QString::fromLatin1(AField), QString::fromLatin1(AField), 0, false});
    };
    auto shown = [&](const char *AField, const char *ACaption, const QString &AFormat = {}) {
        TListColumn c{QString::fromLatin1(AField), QString::fromUtf8(ACaption)};
        c.DisplayFormat = AFormat;
        columns.push_back(c);
    };
    hidden("ID");
    hidden("STOKID");
    hidden("FIYATTIPID");
    shown("ACIKLAMA", "Fiyat Tipi");
    shown("FIYAT", "Fiyatı", QStringLiteral("0,.#####0"));
    shown("DOVIZADI", "Döviz Adı");
    hidden("DOVIZID");
    hidden("DOVIZKODU");
    shown("CHANGEDATE", "Değ.Tarihi");
    shown("CHANGEUSERCODE", "Değ.Kullanıcı");
    shown("CREATEDATE", "Oluş.Tarihi");
    shown("CREATEUSERCODE", "Oluş.Kullanıcı");
    shown("BELGEKODU", "Belge Kodu");
    hidden("ISINSERT");
    hidden("CREATEUSERID");
    hidden("CHANGEUSERID");
    Grid()->SetColumns(columns);

    connect(edtStokFiyatTipi, &TLookupEdit::LookupRequested, this,
            [this] { edtStokFiyatTipiLookup(); });
    connect(edtDovizAdi, &TLookupEdit::LookupRequested, this, [this] { edtDovizAdiLookup(); });
    connect(btnFiyatLog, &QPushButton::clicked, this, [this] { btnFiyatLogClick(); });
}

QWidget *TStokFiyatPage::FirstField() const {
    return edtStokFiyatTipi;
}

void TStokFiyatPage::ClearPage() {
    edtStokFiyatTipID->clear();
    edtStokFiyatTipi->clear();
    edtStokFiyat->SetValue(0);
    // A currency already chosen stays for the next row; otherwise TL.
    if (!edtDovizID->text().trimmed().isEmpty())
        return;
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@DOVIZKODU")) = QStringLiteral("TL");
        sp.Open();
        if (!sp.Eof()) {
            edtDovizID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
            edtDovizAdi->setText(sp.FieldByName(QStringLiteral("DOVIZADI")).AsString());
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TStokFiyatPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    edtStokFiyatTipID->setText(set.FieldByName(QStringLiteral("FIYATTIPID")).AsString());
    edtStokFiyatTipi->setText(set.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
    edtStokFiyat->SetDecimal(set.FieldByName(QStringLiteral("FIYAT")).AsDecimal());
    edtDovizID->setText(set.FieldByName(QStringLiteral("DOVIZID")).AsString());
    edtDovizAdi->setText(set.FieldByName(QStringLiteral("DOVIZADI")).AsString());
}

bool TStokFiyatPage::CheckPage() {
    if (edtStokFiyatTipID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Fiyat Tipi Boş Geçilemez.!"));
    if (edtStokFiyat->Value() < 0)
        return Refuse(QStringLiteral("Stok Fiyatı Sıfırdan Küçük Olamaz.!"));
    TConnection &conn = Connection();
    try {
        if (GetSetting(conn, QStringLiteral("FIYDEGILISKIKONTROL")).trimmed().toInt() == 1) {
            TStoredProc check(&conn);
            check.SetProcedureName(QStringLiteral("SP_STOK_ILISKI_KONTROL;1"));
            check.Parameters.Refresh();
            check.ParamByName(QStringLiteral("@STOKIDS")) = Card().StokID();
            check.Open();
            if (!check.IsEmpty()) {
                // A warning only: the save goes on.
                ShowMessageForm(QStringLiteral("Bu Ürün Başka Stoklar İle İlişkili.!"), mtWarning);
            }
        }
        TStoredProc insert(&conn);
        insert.SetProcedureName(QStringLiteral("SP_SATINALMA_INSERT_KONTROL;1"));
        insert.Parameters.Refresh();
        insert.ParamByName(QStringLiteral("@STOKID")) = Card().StokID().toLongLong();
        insert.ParamByName(QStringLiteral("@FIYATTIPID")) =
            edtStokFiyatTipID->text().trimmed().toLongLong();
        insert.Open();
        const QString uyari =
            insert.IsEmpty() ? QString() : insert.FieldByName(QStringLiteral("UYARI")).AsString();
        if (!uyari.isEmpty())
            return Refuse(uyari);
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    return true;
}

void TStokFiyatPage::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@FIYATTIPID")) =
        edtStokFiyatTipID->text().trimmed().toLongLong();
    const QString doviz = edtDovizID->text().trimmed();
    AProc.ParamByName(QStringLiteral("@DOVIZID")) =
        doviz.isEmpty() ? QVariant() : QVariant(doviz.toLongLong());
    AProc.ParamByName(QStringLiteral("@FIYAT")) = QVariant::fromValue(edtStokFiyat->Decimal());
}

void TStokFiyatPage::edtStokFiyatTipiLookup() {
    // Every price type is offered, purchase and sales alike.
    TfrmlstMain list(false, QStringLiteral("ID"), QString(), QString(), this);
    list.setObjectName(QStringLiteral("frmlstFiyatTip"));
    list.setWindowTitle(QStringLiteral("Fiyat Tipi Listesi"));
    list.spList->SetConnection(&Connection());
    list.spList->SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    list.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    list.AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi")});
    list.SetParameters(edtStokFiyatTipID, QStringLiteral("ID"), edtStokFiyatTipi,
                       QStringLiteral("ACIKLAMA"));
    RunModal(list);
}

void TStokFiyatPage::edtDovizAdiLookup() {
    TfrmlstMain list(false, QStringLiteral("ID"), QString(), QString(), this);
    list.setObjectName(QStringLiteral("frmlstDoviz"));
    list.setWindowTitle(QStringLiteral("Döviz Listesi"));
    list.spList->SetConnection(&Connection());
    list.spList->SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
    list.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    list.AddColumn(TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")});
    list.AddColumn(TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı")});
    list.SetParameters(edtDovizID, QStringLiteral("ID"), edtDovizAdi, QStringLiteral("DOVIZADI"));
    RunModal(list);
}

void TStokFiyatPage::btnFiyatLogClick() {
    if (Card().StokID().isEmpty()) {
        Refuse(QStringLiteral("Stok Seçimi Yapılmamış.!"));
        return;
    }
    const QString fiyatTipID = edtStokFiyatTipID->text().trimmed();
    if (fiyatTipID.isEmpty()) {
        Refuse(QStringLiteral("Fiyat Seçimi Yapılmamış.!"));
        return;
    }
    QString chosenID;
    TFiyatLogList list(Card().StokID().toLongLong(), fiyatTipID.toLongLong(), this);
    list.setObjectName(QStringLiteral("frmlstFiyatLog"));
    list.setWindowTitle(QStringLiteral("Fiyat Tarihçesi"));
    list.spList->SetConnection(&Connection());
    list.spList->SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LOG_LIST;1"));
    list.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    list.AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi")});
    list.AddColumn(TListColumn{QStringLiteral("ESKIFIYAT"), QStringLiteral("Eski Fiyat")});
    list.AddColumn(TListColumn{QStringLiteral("YENIFIYAT"), QStringLiteral("Yeni Fiyat")});
    list.AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")});
    list.AddColumn(TListColumn{QStringLiteral("CREATEDATE"), QStringLiteral("Tarih")});
    list.AddColumn(TListColumn{QStringLiteral("CREATEUSERCODE"), QStringLiteral("Kullanıcı")});
    list.SetParameters(TListTarget([&chosenID](const QString &AID) { chosenID = AID; }),
                       QStringLiteral("ID"), nullptr, QString());
    if (RunModal(list) != QDialog::Accepted || chosenID.isEmpty())
        return;
    TDataSet &rows = list.spList->Data();
    for (int i = 0; i < rows.RecordCount(); ++i) {
        if (rows.Value(i, QStringLiteral("ID")).AsString() != chosenID)
            continue;
        if (rows.Value(i, QStringLiteral("BELGEKODU")).AsString().isEmpty())
            return; // a price set by hand has no document to show
        const QString belgeID = rows.Value(i, QStringLiteral("BELGEID")).AsString();
        ShowHistoryDocument(rows.Value(i, QStringLiteral("ISINSERT")).AsBoolean()
                                ? QStringLiteral("frmSatinalmaInsertTanim")
                                : QStringLiteral("frmFiyatDegisiklikFoyu"),
                            belgeID);
        return;
    }
}
