/*
 * Forms the price page of the stock card: an entry row of price type, price and currency above the
 * stock's list of prices, with a history window behind a button. The page definition gives the
 * base class its procedures and texts, and the constructor declares the fields and then the grid.
 * Before a save the base class's checks run first, then the page's own, which also ask the
 * database. The history window returns a chosen row, and the document behind that price change is
 * opened from it.
 */
#include "stock/card/StokKartFiyat.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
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
    // A form without an edtID control stays open with no document loaded.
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
    // The base class prepares the fetch first; the stock and the price type are set after it, so
    // its preparation cannot replace them.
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

// Called while the base class is still to be constructed, so it may depend on AIndex alone and
// must not touch a member of the page.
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
    // Every price type is offered, purchase and sales alike.
    TLookupField &tip =
        AddLookup(QStringLiteral("edtStokFiyatTipi"), QStringLiteral("Fiyat Tipi"),
                  QStringLiteral("ACIKLAMA"), QStringLiteral("edtStokFiyatTipID"),
                  QStringLiteral("FIYATTIPID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) {
                    return StokKartProcedureList(
                        AParent, AConn, QStringLiteral("frmlstFiyatTip"),
                        QStringLiteral("Fiyat Tipi Listesi"), QStringLiteral("SP_FIYAT_TIP_LIST;1"),
                        {TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi")}});
                },
                QStringLiteral("ACIKLAMA"))
            .Required(QStringLiteral("Fiyat Tipi Boş Geçilemez.!"));
    // The name is read-only so that it changes together with the ID beside it; a typed name could
    // differ from the type that is saved.
    edtStokFiyatTipi = tip.NameEdit();
    edtStokFiyatTipi->setReadOnly(true);
    edtStokFiyatTipID = tip.IDEdit();
    edtStokFiyat = new TNumberEdit;
    edtStokFiyat->SetDecimalPlaces(4);
    edtStokFiyat->SetAllowNegative(true); // refused by the check, with its message
    // The three parts of the format serve positive, negative and zero values, so a zero price
    // shows as a plain 0 without decimals.
    edtStokFiyat->SetDisplayFormat(QStringLiteral("### ### ##0.0000;-### ### ##0.0000;0"));
    BindControl(edtStokFiyat, QStringLiteral("edtStokFiyat"), QStringLiteral("FIYAT"),
                QStringLiteral("Fiyatı"))
        .Initial(0)
        .UnsetWhenBlank();
    // A currency already chosen stays for the next row; otherwise TL.
    TLookupField &doviz =
        AddLookup(QStringLiteral("edtDovizAdi"), QStringLiteral("Döviz Adı"),
                  QStringLiteral("DOVIZADI"), QStringLiteral("edtDovizID"),
                  QStringLiteral("DOVIZID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) {
                    return StokKartProcedureList(
                        AParent, AConn, QStringLiteral("frmlstDoviz"),
                        QStringLiteral("Döviz Listesi"), QStringLiteral("SP_DOVIZ_MAIN_LIST;1"),
                        {TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")},
                         TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı")}});
                },
                QStringLiteral("DOVIZADI"))
            .KeepOnClear()
            .Default(TLookupDefault::Rule([this](TConnection &AConn) {
                // Works together with KeepOnClear: after a row in USD the ID is still filled and
                // USD is given back as the default. With an empty ID the currency list is read for
                // the code "TL" and its first row is taken.
                if (!edtDovizID->text().trimmed().isEmpty())
                    return std::optional<TLookupChoice>(
                        TLookupChoice{edtDovizID->text(), edtDovizAdi->text(), QString()});
                return TLookupDefault::FirstRow(
                           QStringLiteral("SP_DOVIZ_MAIN_LIST;1"),
                           {{QStringLiteral("@DOVIZKODU"), QStringLiteral("TL")}},
                           QStringLiteral("DOVIZADI"))
                    .Read(AConn);
            }));
    edtDovizAdi = doviz.NameEdit();
    edtDovizAdi->setReadOnly(true);
    edtDovizID = doviz.IDEdit();
    // The currency's default rule reads edtDovizID and edtDovizAdi through the page, so both
    // pointers are set before the declaration is applied.
    ApplyDeclaration();
    // The button holds no column of the price row, so it is placed by hand after the declared
    // fields and without a caption.
    btnFiyatLog = new QPushButton(QStringLiteral("Fiyat Tarihçesi"), panel);
    btnFiyatLog->setObjectName(QStringLiteral("btnFiyatLog"));
    AddField(QString(), btnFiyatLog);

    std::vector<TListColumn> columns;
    // These fields are part of the grid's columns but not for the user to see, so the field name
    // is good enough as their caption.
    auto hidden = [&](const char *AField) {
        columns.push_back(
            TListColumn{QString::fromLatin1(AField), QString::fromLatin1(AField), 0, false});
    };
    // Captions contain Turkish letters and must be read as UTF-8; field names are plain ASCII, for
    // which Latin-1 is enough.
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

    connect(btnFiyatLog, &QPushButton::clicked, this, [this] { btnFiyatLogClick(); });
}

QWidget *TStokFiyatPage::FirstField() const {
    return edtStokFiyatTipi;
}

// The checks run from cheap to costly: the base class's, the sign of the price, and only then the
// two database queries. The first refusal ends the check, so the user sees one message at a time.
bool TStokFiyatPage::CheckPage() {
    if (!TStokKartPage::CheckPage())
        return false;
    // The field accepts a minus sign, so the limit is kept here: 0 passes, -0.01 is refused.
    if (edtStokFiyat->Value() < 0)
        return Refuse(QStringLiteral("Stok Fiyatı Sıfırdan Küçük Olamaz.!"));
    TConnection &conn = Connection();
    try {
        // The value is trimmed and read as a number, so " 1 " turns the check on, while a blank or
        // non-numeric setting reads as 0 and leaves it off.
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
        // Unlike the relation check above, this one can stop the save: a text in UARI's place
        // would not, only one in the UYARI column of the first row does. No row, or an empty text,
        // lets the save go on.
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
        // A check that could not be carried out refuses the save too, so a database error is never
        // taken as a pass.
        return Refuse(e.Message);
    }
    return true;
}

void TStokFiyatPage::edtStokFiyatTipiLookup() {
    // The result is used without a test, which relies on the constructor having declared this edit
    // through AddLookup.
    Bindings().FindLookup(edtStokFiyatTipi)->Open();
}

void TStokFiyatPage::edtDovizAdiLookup() {
    Bindings().FindLookup(edtDovizAdi)->Open();
}

// Works on the price type in the entry row, not on the grid's focus, so both a stock and a type
// must be present before the history opens.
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
    // Declared before the list because the list's target writes to it by reference; it therefore
    // outlives the list, which is destroyed first.
    QString chosenID;
    TFiyatLogList list(Card().StokID().toLongLong(), fiyatTipID.toLongLong(), this);
    list.setObjectName(QStringLiteral("frmlstFiyatLog"));
    list.setWindowTitle(QStringLiteral("Fiyat Tarihçesi"));
    list.spList->SetConnection(&Connection());
    list.spList->SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LOG_LIST;1"));
    // The ID is not shown but is the key by which the chosen row is handed back and found again
    // below.
    list.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    list.AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi")});
    list.AddColumn(TListColumn{QStringLiteral("ESKIFIYAT"), QStringLiteral("Eski Fiyat")});
    list.AddColumn(TListColumn{QStringLiteral("YENIFIYAT"), QStringLiteral("Yeni Fiyat")});
    list.AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")});
    list.AddColumn(TListColumn{QStringLiteral("CREATEDATE"), QStringLiteral("Tarih")});
    list.AddColumn(TListColumn{QStringLiteral("CREATEUSERCODE"), QStringLiteral("Kullanıcı")});
    list.SetParameters(TListTarget([&chosenID](const QString &AID) { chosenID = AID; }),
                       QStringLiteral("ID"), nullptr, QString());
    // Leaving the window without accepting it, or accepting it with no row chosen, opens nothing.
    if (RunModal(list) != QDialog::Accepted || chosenID.isEmpty())
        return;
    // The list object still exists after its window closes, so the document's details are taken
    // from the rows it already fetched, without another query. IDs are compared as text, the form
    // in which the list returns its choice.
    TDataSet &rows = list.spList->Data();
    for (int i = 0; i < rows.RecordCount(); ++i) {
        if (rows.Value(i, QStringLiteral("ID")).AsString() != chosenID)
            continue;
        if (rows.Value(i, QStringLiteral("BELGEKODU")).AsString().isEmpty())
            return; // a price set by hand has no document to show
        const QString belgeID = rows.Value(i, QStringLiteral("BELGEID")).AsString();
        // ISINSERT decides which form the document belongs to. A row with ISINSERT true and
        // BELGEID 42 opens frmSatinalmaInsertTanim with 42 in its edtID; with ISINSERT false the
        // same ID goes to frmFiyatDegisiklikFoyu.
        ShowHistoryDocument(rows.Value(i, QStringLiteral("ISINSERT")).AsBoolean()
                                ? QStringLiteral("frmSatinalmaInsertTanim")
                                : QStringLiteral("frmFiyatDegisiklikFoyu"),
                            belgeID);
        return;
    }
}
