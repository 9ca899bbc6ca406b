#include "stock/card/StokKartPagesSube.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QCheckBox>
#include <QKeyEvent>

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

TNumberEdit *LimitEdit(QWidget *AParent, const QString &AName) {
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(AName);
    edit->SetDecimalPlaces(3);
    return edit;
}
} // namespace

TStokSubePage::TStokSubePage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, SubeDef(), AParent) {
    QWidget *panel = EntryPanel();
    edtSubeKodu = new TLookupEdit(panel);
    edtSubeKodu->setObjectName(QStringLiteral("edtSubeKodu"));
    edtSubeID = AddHiddenEdit(QStringLiteral("edtSubeID"));
    connect(edtSubeKodu, &TLookupEdit::LookupRequested, this,
            [this] { RunLookup(Hooks().Accounts.PickBranch, edtSubeID, edtSubeKodu); });
    AddField(QStringLiteral("Şube Kodu"), edtSubeKodu);

    auto check = [panel](const QString &AName, const QString &ACaption) {
        auto *box = new QCheckBox(ACaption, panel);
        box->setObjectName(AName);
        return box;
    };
    chkAktif = check(QStringLiteral("chkAktif"), QStringLiteral("Aktif"));
    chkSiparisAktif = check(QStringLiteral("chkSiparisAktif"), QStringLiteral("Sipariş Aktif"));
    chkFiyatAktif = check(QStringLiteral("chkFiyatAktif"),
                          QStringLiteral("Şube Gönd. Şubedeki Fiyat Değişsin"));
    AddField(QString(), chkAktif);
    AddField(QString(), chkSiparisAktif);
    AddField(QString(), chkFiyatAktif);

    edtAsgari = LimitEdit(panel, QStringLiteral("edtAsgari"));
    edtAzami = LimitEdit(panel, QStringLiteral("edtAzami"));
    edtOptimum = LimitEdit(panel, QStringLiteral("edtOptimum"));
    AddField(QStringLiteral("Asgari Limit"), edtAsgari);
    AddField(QStringLiteral("Azami Limit"), edtAzami);
    AddField(QStringLiteral("Optimum Limit"), edtOptimum);

    edtHol = new TLookupEdit(panel);
    edtHol->setObjectName(QStringLiteral("edtHol"));
    edtHol->installEventFilter(this);
    edtHolID = AddHiddenEdit(QStringLiteral("edtHolID"));
    connect(edtHol, &TLookupEdit::LookupRequested, this,
            [this] { RunLookup(Hooks().Accounts.PickHall, edtHolID, edtHol); });
    AddField(QStringLiteral("Hol Bilgisi"), edtHol);
    edtUnite = new TLookupEdit(panel);
    edtUnite->setObjectName(QStringLiteral("edtUnite"));
    edtUnite->installEventFilter(this);
    edtUniteID = AddHiddenEdit(QStringLiteral("edtUniteID"));
    connect(edtUnite, &TLookupEdit::LookupRequested, this,
            [this] { RunLookup(Hooks().Accounts.PickUnit, edtUniteID, edtUnite); });
    AddField(QStringLiteral("Ünite Bilgisi"), edtUnite);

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
    ClearPage();
}

void TStokSubePage::ClearPage() {
    edtSubeKodu->clear();
    edtSubeID->clear();
    edtHol->clear();
    edtHolID->clear();
    edtUnite->clear();
    edtUniteID->clear();
    chkAktif->setChecked(true);
    chkSiparisAktif->setChecked(true);
    chkFiyatAktif->setChecked(true);
    edtAsgari->SetValue(0);
    edtAzami->SetValue(0);
    edtOptimum->SetValue(0);
}

void TStokSubePage::FillFromRow() {
    TStoredProc &set = *DataSet();
    edtSubeID->setText(set.FieldByName(QStringLiteral("SUBEID")).AsString());
    edtSubeKodu->setText(set.FieldByName(QStringLiteral("SUBEKODU")).AsString());
    chkAktif->setChecked(set.FieldByName(QStringLiteral("AKTIF")).AsBoolean());
    chkSiparisAktif->setChecked(set.FieldByName(QStringLiteral("SIPARISAKTIF")).AsBoolean());
    chkFiyatAktif->setChecked(set.FieldByName(QStringLiteral("FIYATAKTIF")).AsBoolean());
    edtAsgari->SetValue(set.FieldByName(QStringLiteral("ASGARILIMIT")).AsFloat());
    edtAzami->SetValue(set.FieldByName(QStringLiteral("AZAMILIMIT")).AsFloat());
    edtOptimum->SetValue(set.FieldByName(QStringLiteral("OPTIMUMLIMIT")).AsFloat());
    edtHolID->setText(set.FieldByName(QStringLiteral("HOLID")).AsString());
    edtHol->setText(set.FieldByName(QStringLiteral("HOL")).AsString());
    edtUniteID->setText(set.FieldByName(QStringLiteral("UNITEID")).AsString());
    edtUnite->setText(set.FieldByName(QStringLiteral("UNITE")).AsString());
}

bool TStokSubePage::CheckPage() {
    if (edtSubeID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Şube Bilgisi Boş Geçilemez.!"));
    if (edtAsgari->Value() < 0)
        return Refuse(QStringLiteral("Asgari Limit Sıfırdan Küçük Olamaz.!"));
    if (edtAzami->Value() < 0)
        return Refuse(QStringLiteral("Azami Limit Sıfırdan Küçük Olamaz.!"));
    if (edtOptimum->Value() < 0)
        return Refuse(QStringLiteral("Optimum Limit Sıfırdan Küçük Olamaz.!"));
    return true;
}

void TStokSubePage::SetParameters(TStoredProc &ASp) {
    ASp.ParamByName(QStringLiteral("@SUBEID")) = edtSubeID->text().trimmed().toLongLong();
    ASp.ParamByName(QStringLiteral("@AKTIF")) = chkAktif->isChecked();
    ASp.ParamByName(QStringLiteral("@SIPARISAKTIF")) = chkSiparisAktif->isChecked();
    ASp.ParamByName(QStringLiteral("@FIYATAKTIF")) = chkFiyatAktif->isChecked();
    ASp.ParamByName(QStringLiteral("@ASGARILIMIT")) = edtAsgari->Value();
    ASp.ParamByName(QStringLiteral("@AZAMILIMIT")) = edtAzami->Value();
    ASp.ParamByName(QStringLiteral("@OPTIMUMLIMIT")) = edtOptimum->Value();
    if (!edtHolID->text().trimmed().isEmpty())
        ASp.ParamByName(QStringLiteral("@HOLID")) = edtHolID->text().trimmed().toLongLong();
    if (!edtUniteID->text().trimmed().isEmpty())
        ASp.ParamByName(QStringLiteral("@UNITEID")) = edtUniteID->text().trimmed().toLongLong();
}

QWidget *TStokSubePage::FirstField() const {
    return edtSubeKodu;
}

bool TStokSubePage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress && (AWatched == edtHol || AWatched == edtUnite)) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (AWatched == edtHol) {
                edtHol->clear();
                edtHolID->clear();
            } else {
                edtUnite->clear();
                edtUniteID->clear();
            }
            return true;
        }
    }
    return TStokKartPage::eventFilter(AWatched, AEvent);
}
