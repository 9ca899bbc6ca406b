#include "accounts/HizliCariTanim.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/hooks/Session.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "stock/card/HizliStokKart.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The quick card's save and delete: the account card's checks on the few
// fields the card has, then the account and its change-log row in one
// transaction.

namespace {
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
const QString kUpdateRight = QStringLiteral("UPDATEYETKI");
const QString kSaveFailed = QStringLiteral("Cari Kaydedilemedi.!\r\nHata : ");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");

bool Blank(const QString &AText) {
    return AText.trimmed().isEmpty();
}
} // namespace

bool TfrmHizliCariTanim::SaveChecks(bool AIsNew) {
    if (!LoginRowAllows(kSaveWords))
        return false;
    // A new account takes its type, group, region, currency and price types
    // from the company defaults; one that was not found would leave the
    // account without it, so the save is refused with the warning that named it.
    if (AIsNew && !fMissingDefault.isEmpty()) {
        ShowMessageForm(fMissingDefault, mtWarning);
        return false;
    }
    if (!AIsNew && !IsUpdate && !FormBase::SpecialRightOrPassword(*fConn, kUpdateRight)) {
        ShowMessageForm(kNoUpdateRight, mtWarning);
        return false;
    }
    // The automatic code is read here and taken for good inside the transaction.
    if (AIsNew && Blank(edtCariKodu->text()) &&
        !ProposeTouchCardCode(*fConn, fFormID, edtCariKodu, fPendingKod))
        return false;
    const QString refusal =
        Blank(edtCariKodu->text())  ? QStringLiteral("Cari Kodu Boş Geçilemez.!")
        : Blank(edtCariAdi->text()) ? QStringLiteral("Cari Adı Boş Geçilemez.!")
        : !edtCariAdresID->text().isEmpty() && Blank(edtCariAdres->toPlainText())
            ? QStringLiteral("Adres Boş Geçilemez.!")
            : QString();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return true;
}

void TfrmHizliCariTanim::SetSaveParameters(TStoredProc &ASp, bool AIsNew) const {
    auto set = [&ASp](const char *AName, const QVariant &AValue) {
        ASp.ParamByName(QLatin1String(AName)) = AValue;
    };
    if (AIsNew) {
        set("@AKTIF", true);
        set("@TIPID", CariTipID);
        set("@KREDILIMITI", 0);
        set("@RISKLIMITI", 0);
        set("@INDIRIM", 0);
        set("@GRUPID", CariGrupID);
        set("@DOVIZID", CariDovizID);
        set("@ALISFIYATID", CariAlisFiyatTipID);
        set("@SATISFIYATID", CariSatisFiyatTipID);
        set("@ODEMEGUNU", 0);
        set("@TAKSITSAYISI", 0);
        for (const char *empty :
             {"@WEBADRESI", "@PASSWORD", "@RESIM", "@ACIKLAMA", "@SUBEADI", "@POSTAKODU", "@FAX"})
            set(empty, QString());
        set("@ROTANO", 0);
        // The region of a new account is the company's default; an update
        // leaves the account's own region as it is.
        set("@BOLGEID", CariBolgeID);
    } else {
        FormBase::SetRecordIdentity(ASp, edtID->text(), fLoadedVersion);
    }
    set("@CARIKODU", edtCariKodu->text());
    set("@CARIADI", edtCariAdi->text());
    set("@VERGIDAIRESI", edtVergiDairesi->text());
    set("@VERGINO", edtVergiNo->text());
    set("@EMAIL", edtEMail->text());
    if (!edtCariAdresID->text().isEmpty())
        set("@ADRESID", edtCariAdresID->text().trimmed().toLongLong());
    set("@ADRES", edtCariAdres->toPlainText());
    set("@IL", edtCariIl->text());
    set("@ILCE", edtCariIlce->text());
    set("@TELEFON", edtCariTelefon->text());
}

bool TfrmHizliCariTanim::ClosesAfterSave() const {
    return edtCariTelefon->property("Tag").toInt() == 1 || !fCariAdi.isEmpty();
}

bool TfrmHizliCariTanim::btnSaveClick() {
    const bool isNew = edtID->text().isEmpty();
    try {
        if (!SaveChecks(isNew))
            return false;
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    TConnection &conn = *fConn;
    qint64 savedId = 0;
    const bool saved = FormBase::RunSaveTransaction(
        conn, kSaveFailed,
        [&] { return FormBase::TakePendingCode(conn, edtCariKodu, fPendingKod); },
        [&] {
            TStoredProc sp(fConn);
            sp.SetProcedureName(isNew ? QStringLiteral("SP_CARI_MAIN_INSERT;1")
                                      : QStringLiteral("SP_CARI_MAIN_UPDATE;1"));
            sp.Parameters.Refresh();
            SetSaveParameters(sp, isNew);
            sp.ExecProc();
            // The account this save wrote, not the last one of the table:
            // another workstation may have added one meanwhile.
            savedId = isNew ? sp.ReturnValue().toLongLong() : FormBase::IdOfText(edtID->text());
        },
        [&] {
            const QString kod = edtCariKodu->text().trimmed();
            // The log routine shows its own error and rolls back.
            return WriteLog(conn, fFormID, isNew ? QStringLiteral("I") : QStringLiteral("U"),
                            fLoadedKod.isEmpty() ? kod : fLoadedKod, kod);
        });
    if (!saved)
        return false;
    fPendingKod.reset();
    if (savedId > 0)
        ShowCari(savedId);
    Navigation(ntCurrent);
    if (ClosesAfterSave()) {
        accept();
        return true;
    }
    TouchCardAfterSave(*fConn, btnNew, [this] { btnNewClick(); });
    return true;
}

bool TfrmHizliCariTanim::btnDeleteClick() {
    if (!LoginRowAllows(kDeleteWords))
        return false;
    if (edtID->text().isEmpty()) {
        Prompt().ErrorBox(kDeleteNoRecord);
        return false;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return false;
    TConnection &conn = *fConn;
    try {
        conn.BeginTrans();
        FormBase::ExecDeleteProcedure(*spDo, QStringLiteral("CARI_MAIN"),
                                      FormBase::IdOfText(edtID->text()));
    } catch (const EDatabaseError &e) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(kDeleteFailed + e.Message);
        return false;
    }
    if (!FormBase::FinishDeletion(conn, [&] {
            return WriteLog(conn, fFormID, QStringLiteral("D"), fLoadedKod, QString());
        }))
        return false;
    edtID->clear();
    Navigation(ntLast);
    return true;
}
