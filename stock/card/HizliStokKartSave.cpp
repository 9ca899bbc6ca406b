#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/forms/FormBaseShared.h"
#include "core/ui/Message.h"
#include "core/session/Module.h"
#include "core/record/OtomatikKod.h"
#include "core/ui/Prompt.h"
#include "core/catalogue/Rights.h"
#include "core/text/TextRoutines.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/HizliStokKart.h"
#include "stock/lookups/StokLists.h"
#include "stock/card/StokShared.h"
#include "stock/db/StokKartFiyatDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// The quick card's save and delete: the checks of the stock card's save on
// the few fields the card has, then the stock record and its purchase price
// in one transaction with the change-log row.

namespace {
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
const QString kUpdateRight = QStringLiteral("UPDATEYETKI");
const QString kSaveFailed = QStringLiteral("Stok Kaydedilemedi.!\r\nHata : ");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kTartili = QStringLiteral(
    "Program Ayarlarında Belirtilen Kilogramlı Terazi Barkodları Haricindeki Stok Kodlarının "
    "TARTILI bilgisi EVET olamaz.!");

bool Empty(const QLineEdit *AEdit) {
    return AEdit->text().trimmed().isEmpty();
}

// The update procedure writes every column of the stock; those the quick card
// does not show are given as they are stored, so that the stock card's other
// data survive a quick save. The detail code is the card's own: not chosen, it
// is emptied.
void KeepStoredColumns(TConnection &AConn, TStoredProc &ASp, qint64 AID) {
    TQuery q(&AConn);
    q.SetSQL(QStringLiteral("SELECT * FROM TBL_STOK_MAIN WHERE ID = :ID"));
    q.Bind(QStringLiteral("ID"), AID);
    q.Open();
    if (q.Eof())
        return;
    const TDataSet &row = q.Data();
    for (TParameter &p : ASp.Parameters.Items()) {
        const QString column = p.Def.Name.mid(1);
        if (p.Assigned || p.Def.Output || column == QLatin1String("DETAYKODID") ||
            !row.HasField(column))
            continue;
        p.SetValue(q.FieldByName(column).Value());
    }
}
} // namespace

bool TfrmHizliStokTanim::btnSaveClick() {
    const bool isNew = edtID->text().isEmpty();
    try {
        if (!SaveChecks(isNew))
            return false;
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    qint64 alisTipi = 0;
    try {
        alisTipi = FiyatTipID(QStringLiteral("A"));
        if (!isNew && edtFiyat->Value() != fLoadedPrice) {
            const QString uyari = PriceWarning();
            if (!uyari.isEmpty()) {
                Prompt().ErrorBox(uyari);
                return false;
            }
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    if (!SaveTransaction(isNew, alisTipi))
        return false;
    AfterSave(isNew);
    return true;
}

bool TfrmHizliStokTanim::SaveChecks(bool AIsNew) {
    if (!LoginRowAllows(kSaveWords))
        return false;
    if (!AIsNew && !IsUpdate && !FormBase::SpecialRightOrPassword(*fConn, kUpdateRight)) {
        ShowMessageForm(kNoUpdateRight, mtWarning);
        return false;
    }
    // The automatic code is read here and taken for good inside the transaction.
    if (AIsNew && Empty(edtStokKodu) &&
        GetSetting(*fConn, QStringLiteral("OTOMATIKKOD")) == QLatin1String("1")) {
        const TOtomatikKodDef def = ReadOtomatikKod(*fConn, fFormID, FormBase::CurrentUserID());
        if (def.Exists()) {
            try {
                fPendingKod = std::make_unique<TOtomatikKodChoice>(
                    FormBase::ChoiceOfDefinition(def, fFormID, FormBase::CurrentUserID()));
            } catch (const EOtomatikKodError &e) {
                fPendingKod.reset();
                ShowMessageForm(e.Message, mtError);
                return false;
            }
            edtStokKodu->setText(fPendingKod->Kod);
        }
    }
    const QString error = InputError();
    if (!error.isEmpty()) {
        Prompt().ErrorBox(error);
        return false;
    }
    if (!TartiliAllowed()) {
        ShowMessageForm(kTartili, mtWarning);
        return false;
    }
    return true;
}

QString TfrmHizliStokTanim::InputError() const {
    if (Empty(edtStokKodu))
        return QStringLiteral("Stok Kodu Boş Geçilemez.!");
    if (Empty(edtStokAdi))
        return QStringLiteral("Stok Adı Boş Geçilemez.!");
    if (Empty(edtGrupID))
        return QStringLiteral("Grup Boş Geçilemez.!");
    if (TextToCurrDef(edtFiyat->EditText().trimmed(), Currency()) < Currency())
        return QStringLiteral("Fiyat Sıfırdan Küçük Geçilemez.!");
    if (Empty(edtToptanKDVID))
        return QStringLiteral("Toptan KDV Boş Geçilemez.!");
    if (Empty(edtPerakendeKDVID))
        return QStringLiteral("Perakende KDV Boş Geçilemez.!");
    if (Empty(edtPosDepartmanID))
        return QStringLiteral("Departman Boş Geçilemez.!");
    if (Empty(edtBirimID))
        return QStringLiteral("1. Birim Boş Geçilemez.!");
    return QString();
}

bool TfrmHizliStokTanim::TartiliAllowed() {
    const QString setting = GetSetting(*fConn, QStringLiteral("TERAZIBARKOD"));
    if (setting.isEmpty())
        return true;
    return TartiliKodPasses(*fConn, setting, edtStokKodu->text(), edtID->text()) ||
           cbxTartili->currentText() != QLatin1String("EVET");
}

qint64 TfrmHizliStokTanim::FiyatTipID(const QString &AAlisSatis) {
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = AAlisSatis;
    sp.ParamByName(QStringLiteral("@GECERLIFIYAT")) = QStringLiteral("E");
    sp.Open();
    return sp.Eof() ? 0 : sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
}

QString TfrmHizliStokTanim::PriceWarning() {
    const qint64 satisTipi = FiyatTipID(QStringLiteral("S"));
    return SatinalmaPriceWarning(*fConn, edtID->text().trimmed().toLongLong(), satisTipi);
}

bool TfrmHizliStokTanim::SaveTransaction(bool AIsNew, qint64 AAlisFiyatTipID) {
    TConnection &conn = *fConn;
    try {
        conn.BeginTrans();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(kSaveFailed + e.Message);
        return false;
    }
    if (!FormBase::TakePendingCode(conn, edtStokKodu, fPendingKod))
        return false;
    qint64 id = AIsNew ? 0 : edtID->text().trimmed().toLongLong();
    try {
        TStoredProc &sp = *spDo;
        sp.SetProcedureName(AIsNew ? QStringLiteral("SP_STOK_MAIN_INSERT;1")
                                   : QStringLiteral("SP_STOK_MAIN_UPDATE;1"));
        sp.Parameters.Refresh();
        if (!AIsNew)
            sp.ParamByName(QStringLiteral("@ID")) = id;
        const QString adi = edtStokAdi->text().trimmed();
        sp.ParamByName(QStringLiteral("@STOKKODU")) = edtStokKodu->text().trimmed();
        sp.ParamByName(QStringLiteral("@STOKADI")) = adi;
        sp.ParamByName(QStringLiteral("@KISAADI")) = adi.left(20);
        SetStokIdParam(sp, "@TOPTANKDVID", edtToptanKDVID);
        SetStokIdParam(sp, "@PERAKENDEKDVID", edtPerakendeKDVID);
        SetStokIdParam(sp, "@DEPTNO", edtPosDepartmanID);
        sp.ParamByName(QStringLiteral("@TARTILI")) = cbxTartili->currentText().left(1);
        SetStokIdParam(sp, "@BIRIMID", edtBirimID);
        SetStokIdParam(sp, "@GRUPID", edtGrupID);
        sp.ParamByName(QStringLiteral("@FIYAT")) = edtFiyat->Value();
        sp.ParamByName(QStringLiteral("@TAKSITSAYISI")) = 0;
        SetStokIdParam(sp, "@DETAYKODID", edtDetayKodID);
        if (AIsNew) {
            sp.ParamByName(QStringLiteral("@GRAMAJ")) = 0;
            sp.ParamByName(QStringLiteral("@KARYUZDE")) = 0;
            sp.ParamByName(QStringLiteral("@MASRAFYUZDE")) = 0;
            sp.ParamByName(QStringLiteral("@VADE")) = 0;
            sp.ParamByName(QStringLiteral("@RESIM")) = QString();
            sp.ParamByName(QStringLiteral("@ACIKLAMA")) = QString();
            sp.ParamByName(QStringLiteral("@CALISMASEKLI")) = QStringLiteral("T");
            sp.ParamByName(QStringLiteral("@ALISISKONTO")) = 0;
            sp.ParamByName(QStringLiteral("@SATISISKONTO")) = 0;
            sp.ParamByName(QStringLiteral("@ISHALKUNYE")) = false;
        }
        if (!AIsNew)
            KeepStoredColumns(conn, sp, id);
        sp.ExecProc();
        if (AIsNew)
            id = sp.ReturnValue().toLongLong();
        // The purchase price: the stock's row of the type is changed, or added.
        TStokFiyatChange change;
        change.StokID = id;
        change.FiyatTipID = AAlisFiyatTipID;
        change.Fiyat = edtAlisFiyat->Value();
        SetStokFiyat(conn, change);
    } catch (const EDatabaseError &e) {
        conn.RollbackTrans();
        Prompt().ErrorBox(kSaveFailed + e.Message);
        return false;
    }
    const QString kod = edtStokKodu->text().trimmed();
    // The log routine shows its own error and rolls back.
    if (!WriteLog(conn, fFormID, AIsNew ? QStringLiteral("I") : QStringLiteral("U"),
                  AIsNew ? kod : fLoadedKod, kod))
        return false;
    try {
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        conn.RollbackTrans();
        Prompt().ErrorBox(kSaveFailed + e.Message);
        return false;
    }
    fPendingKod.reset();
    fSavedID = id;
    return true;
}

void TfrmHizliStokTanim::AfterSave(bool AIsNew) {
    if (fIsFiyat) {
        accept();
        return;
    }
    if (AIsNew)
        ShowStok(fSavedID);
    Navigation(ntCurrent);
    ImgOtoBarkod->setVisible(false);
    bool newRecord = false;
    FormBase::RunGuarded([&] {
        newRecord =
            GetSetting(*fConn, QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1");
    });
    if (newRecord && btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

void TfrmHizliStokTanim::btnDeleteClick() {
    if (!LoginRowAllows(kDeleteWords))
        return;
    if (edtID->text().isEmpty()) {
        Prompt().ErrorBox(kDeleteNoRecord);
        return;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return;
    TConnection &conn = *fConn;
    try {
        conn.BeginTrans();
        FormBase::ExecDeleteProcedure(*spDo, QStringLiteral("STOK_MAIN"),
                                      edtID->text().trimmed().toLongLong());
    } catch (const EDatabaseError &e) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(kDeleteFailed + e.Message);
        return;
    }
    if (!FormBase::FinishDeletion(conn, [&] {
            return WriteLog(conn, fFormID, QStringLiteral("D"), fLoadedKod, QString());
        }))
        return;
    edtID->clear();
    Navigation(ntLast);
}

qint64 ShowHizliStokTanim(QWidget *AParent, qint64 AStokID, bool ANewRecord) {
    TfrmHizliStokTanim card(QString::number(AStokID), false, ANewRecord, AParent);
    RunModal(card);
    return FormBase::IdOfText(card.edtID->text());
}
