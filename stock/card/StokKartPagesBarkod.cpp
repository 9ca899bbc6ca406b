#include "stock/card/StokKartPagesBarkod.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLists.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace {
TStokKartPageDef BarkodDef() {
    TStokKartPageDef d;
    d.Index = 1;
    d.SheetName = QStringLiteral("tbsBarkod");
    d.Caption = QStringLiteral("Stok Barkod");
    d.DataSetName = QStringLiteral("spBarkod");
    d.ListProc = QStringLiteral("SP_STOK_BARKOD_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_BARKOD");
    d.RowIDEditName = QStringLiteral("edtBarkodID");
    d.InsertProc = QStringLiteral("SP_STOK_BARKOD_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_BARKOD_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_BARKOD_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Barkod Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Barkodu Çağırınız.!");
    return d;
}

QString GetBarkod(TConnection &AConn, const QString &APrefix, int ALength) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_GET_BARKOD;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BARKOD")) = APrefix;
    sp.ParamByName(QStringLiteral("@UZUNLUK")) = ALength;
    sp.Open();
    return sp.IsEmpty() ? QString() : sp.FieldByName(QStringLiteral("BARKOD")).AsString();
}
} // namespace

int BarkodTipUzunluk(const QString &ATipAdi) {
    if (ATipAdi == QStringLiteral("TERAZİ"))
        return 7;
    if (ATipAdi == QStringLiteral("EAN8"))
        return 8;
    if (ATipAdi == QStringLiteral("EAN13"))
        return 13;
    return 0;
}

QString CreateStokKodu(TConnection &AConn, const QString &APrefix, const QString &AUzunluk) {
    bool ok = false;
    int length = AUzunluk.trimmed().toInt(&ok);
    if (!ok)
        length = 8;
    return GetBarkod(AConn, APrefix, length);
}

TStokBarkodPage::TStokBarkodPage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, BarkodDef(), AParent) {
    QWidget *panel = EntryPanel();
    edtBarkod = new QLineEdit(panel);
    edtBarkod->setObjectName(QStringLiteral("edtBarkod"));
    edtBarkod->setMaxLength(20);
    edtBarkod->installEventFilter(this);
    popBarkod = new QMenu(edtBarkod);
    popBarkod->setObjectName(QStringLiteral("popBarkod"));
    mnuBarkodOlustur = popBarkod->addAction(QStringLiteral("Barkod Oluştur"));
    mnuBarkodOlustur->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuBarkodOlustur->setShortcutContext(Qt::WidgetShortcut);
    edtBarkod->addAction(mnuBarkodOlustur);
    edtBarkod->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtBarkod, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popBarkod->exec(edtBarkod->mapToGlobal(APos)); });
    connect(mnuBarkodOlustur, &QAction::triggered, this, [this] { CreateBarkod(); });
    AddField(QStringLiteral("Barkod"), edtBarkod);

    btnCreateBarkod = new QPushButton(QStringLiteral("..."), panel);
    btnCreateBarkod->setObjectName(QStringLiteral("btnCreateBarkod"));
    btnCreateBarkod->setToolTip(QStringLiteral("Otomatik Barkod Oluştur"));
    connect(btnCreateBarkod, &QPushButton::clicked, this, [this] { CreateBarkod(); });
    AddField(QString(), btnCreateBarkod);

    edtBarkodTipi = new TLookupEdit(panel);
    edtBarkodTipi->setObjectName(QStringLiteral("edtBarkodTipi"));
    edtBarkodTipID = AddHiddenEdit(QStringLiteral("edtBarkodTipID"));
    connect(edtBarkodTipi, &TLookupEdit::LookupRequested, this,
            [this] { RunLookup(Hooks().Stock.PickBarcodeType, edtBarkodTipID, edtBarkodTipi); });
    AddField(QStringLiteral("Barkod Tipi"), edtBarkodTipi);

    edtBarkodBirim = new TLookupEdit(panel);
    edtBarkodBirim->setObjectName(QStringLiteral("edtBarkodBirim"));
    edtBarkodBirimID = AddHiddenEdit(QStringLiteral("edtBarkodBirimID"));
    connect(edtBarkodBirim, &TLookupEdit::LookupRequested, this, [this] { PickUnit(); });
    AddField(QStringLiteral("Birim"), edtBarkodBirim);

    edtBarkodMiktar = new TNumberEdit(panel);
    edtBarkodMiktar->setObjectName(QStringLiteral("edtBarkodMiktar"));
    edtBarkodMiktar->SetDecimalPlaces(3);
    edtBarkodMiktar->SetDisplayFormat(QStringLiteral("### ### ##0.000;-### ### ##0.000;0"));
    AddField(QStringLiteral("Miktar"), edtBarkodMiktar);

    Grid()->SetColumns({TListColumn{QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
                        TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Barkod Tipi")},
                        TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                        TListColumn{QStringLiteral("BARKODMIKTAR"), QStringLiteral("Miktar"), 0,
                                    true, 0, QStringLiteral("### ### ##0.000;-### ### ##0.000;0")},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("BARKODTIPID"), QString(), 0, false},
                        TListColumn{QStringLiteral("BIRIMID"), QString(), 0, false}});
    // The card may not be complete yet: the stock's unit comes with the first load.
    edtBarkodMiktar->SetValue(1);
}

void TStokBarkodPage::ClearPage() {
    edtBarkod->clear();
    // The type stays, so that several barcodes of one type go in a row.
    const std::vector<TStokKartUnit> units = Card().Units();
    if (units.empty()) {
        edtBarkodBirim->clear();
        edtBarkodBirimID->clear();
    } else {
        edtBarkodBirim->setText(units.front().Name);
        edtBarkodBirimID->setText(units.front().ID);
    }
    edtBarkodMiktar->SetValue(1);
}

void TStokBarkodPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    edtBarkod->setText(set.FieldByName(QStringLiteral("BARKOD")).AsString());
    edtBarkodTipID->setText(set.FieldByName(QStringLiteral("BARKODTIPID")).AsString());
    edtBarkodTipi->setText(set.FieldByName(QStringLiteral("TIPADI")).AsString());
    edtBarkodBirimID->setText(set.FieldByName(QStringLiteral("BIRIMID")).AsString());
    edtBarkodBirim->setText(set.FieldByName(QStringLiteral("BIRIM")).AsString());
    edtBarkodMiktar->SetDecimal(set.FieldByName(QStringLiteral("BARKODMIKTAR")).AsDecimal());
}

bool TStokBarkodPage::CheckPage() {
    if (edtBarkod->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Barkod Bilgisi Boş Geçilemez.!"));
    if (edtBarkodTipID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Barkod Tip Bilgisi Boş Geçilemez.!"));
    if (edtBarkodBirimID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Barkod Birim Bilgisi Boş Geçilemez.!"));
    if (!(edtBarkodMiktar->Value() > 0))
        return Refuse(QStringLiteral("Barkod Miktarı Sıfırdan Küçük ve Eşit Olamaz.!"));
    return true;
}

void TStokBarkodPage::SetParameters(TStoredProc &ASp) {
    ASp.ParamByName(QStringLiteral("@BARKOD")) = edtBarkod->text();
    ASp.ParamByName(QStringLiteral("@BARKODTIPID")) = edtBarkodTipID->text().trimmed().toLongLong();
    ASp.ParamByName(QStringLiteral("@BIRIMID")) = edtBarkodBirimID->text().trimmed().toLongLong();
    ASp.ParamByName(QStringLiteral("@BARKODMIKTAR")) =
        QVariant::fromValue(edtBarkodMiktar->Decimal());
}

QWidget *TStokBarkodPage::FirstField() const {
    return edtBarkod;
}

bool TStokBarkodPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == edtBarkod && AEvent->type() == QEvent::FocusOut) {
        try {
            RecognizeType();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    }
    return TStokKartPage::eventFilter(AWatched, AEvent);
}

void TStokBarkodPage::PickUnit() {
    LookupStokID = Card().StokID().toInt();
    TfrmlstStokBirim list(this, &Connection());
    TakeChoice(PickFromList(list, QStringLiteral("BIRIMID"), QStringLiteral("BIRIM")),
               edtBarkodBirimID, edtBarkodBirim);
}

void TStokBarkodPage::RecognizeType() {
    const QString barkod = edtBarkod->text().trimmed();
    if (barkod.isEmpty() || !edtBarkodTipID->text().trimmed().isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_TIP_LIST;1"));
    sp.Parameters.Refresh();
    switch (barkod.size()) {
    case 7:
        sp.ParamByName(QStringLiteral("@TIPADI")) = QStringLiteral("TERAZİ");
        break;
    case 8:
        sp.ParamByName(QStringLiteral("@TIPADI")) = QStringLiteral("EAN8");
        break;
    case 13:
        sp.ParamByName(QStringLiteral("@TIPADI")) = QStringLiteral("EAN13");
        break;
    default:
        break;
    }
    sp.Open();
    if (sp.IsEmpty())
        return;
    sp.First();
    edtBarkodTipID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
    edtBarkodTipi->setText(sp.FieldByName(QStringLiteral("TIPADI")).AsString());
}

bool TStokBarkodPage::CreateBarkod() {
    if (edtBarkodTipID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Lütfen Bir Barkod Tipi Seçiniz"));
    const int length = BarkodTipUzunluk(edtBarkodTipi->text().trimmed());
    if (length == 0)
        return Refuse(QStringLiteral(
            "Barkod Tipi, Default Barkod Tipleri Olan EAN8, EAN13 yada TERAZİ Olmalıdır.!"));
    try {
        edtBarkod->setText(GetBarkod(Connection(), edtBarkod->text(), length));
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    return true;
}
