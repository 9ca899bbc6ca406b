#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/GridTanim.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/record/Pictures.h"
#include "core/session/CompanySettings.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QLineEdit>
#include <QPushButton>

// The checks before a document is saved or deleted, in the order the forms
// rely on, the automatic code, the save transaction of derived forms and the
// deletion with its pictures and change-log row.

namespace {
const QString kNoInsertRight = QStringLiteral("Yeni Kayıt Hakkınız Bulunmamaktadır.!");
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
const QString kNoTransferUpdateRight =
    QStringLiteral("Depo Transfer Fişi Başlık Düzenleme Yetkiniz Yok.!");
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kDateLockSave =
    QStringLiteral("BU BELGEYE EVRAK KİLİDİ TANIMLANMIŞ.\r\nKAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDateLockDelete =
    QStringLiteral("BU BELGEYE EVRAK KİLİDİ TANIMLANMIŞ.\r\nSİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kPictureDeleteFailed = QStringLiteral("Resim Silinemedi.!\r\nHata : ");
const QString kUpdateRight = QStringLiteral("UPDATEYETKI");
const QString kTransferUpdateRight = QStringLiteral("UPDATEDEPOTRANSFERYETKI");
const QString kTransferForm = QStringLiteral("frmDepoFisKayitTransfer");
const QString kQuickSaleForm = QStringLiteral("frmFaturaKayitHizliSatis");

// Forms whose new documents are made by a process rather than by the user's
// insert right.
bool SkipsInsertRight(const QString &AFormName) {
    return AFormName == QLatin1String("frmFaturaKayitAlis") ||
           AFormName == QLatin1String("frmOtomatikSiparisKayit");
}
} // namespace

TDateEdit *TfrmGridTanim::DateEdit() const {
    return qobject_cast<TDateEdit *>(fTarihComp);
}

QString TfrmGridTanim::CurrentDateText() const {
    const TDateEdit *edit = DateEdit();
    if (!edit || !edit->Date().isValid())
        return QString();
    return edit->Date().toString(ShortDateFormat());
}

bool TfrmGridTanim::DateLocked(const QString &ADate) {
    // A date edit left empty names no day that a locked range could hold.
    if (ADate.trimmed().isEmpty())
        return false;
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_EVRAK_KILIT_KONTROL;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@FORMID")) = fFormID;
    spDo->ParamByName(QStringLiteral("@TARIH")) = ADate;
    spDo->Open();
    const bool locked = !spDo->IsEmpty();
    spDo->Close();
    return locked;
}

QString TfrmGridTanim::KodText() const {
    return FormBase::KodTextOf(fKodComp);
}

bool TfrmGridTanim::btnSaveClick() {
    if (JobRunning())
        return false;
    try {
        // The lock of a document loaded a moment ago may not have been read yet.
        ReadDocumentLock();
        if (fIsLocked) {
            ShowMessageForm(LockMessage(), mtWarning);
            return false;
        }
        const bool isNew = edtID->text().isEmpty();
        if (isNew && !btnNew->isEnabled() && !SkipsInsertRight(objectName())) {
            ShowMessageForm(kNoInsertRight, mtWarning);
            return false;
        }
        if (!LoginRowAllows(kSaveWords))
            return false;
        if (DateEdit()) {
            if (fFirstValue && DateLocked(fFirstValue->fBelgeTarihi)) {
                ShowMessageForm(kDateLockSave, mtWarning);
                return false;
            }
            if (DateLocked(CurrentDateText())) {
                ShowMessageForm(kDateLockSave, mtWarning);
                return false;
            }
        }
        if (!isNew && !fCanUpdate && !CheckUpdateRight())
            return false;
        if (!ChooseAutomaticCode())
            return false;
        IsModified = false;
        return true;
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
}

bool TfrmGridTanim::CheckUpdateRight() {
    const bool transfer = objectName() == kTransferForm && IsF3Save;
    const QString right = transfer ? kTransferUpdateRight : kUpdateRight;
    const bool allowed = FormBase::SpecialRightOrPassword(*fConn, right);
    if (!allowed)
        ShowMessageForm(transfer ? kNoTransferUpdateRight : kNoUpdateRight, mtWarning);
    return allowed;
}

// Chooses the code of the form's series for a new document whose code edit is
// empty (or still holds an earlier choice). The number is only read here; it
// is taken for good inside the save's transaction.
bool TfrmGridTanim::ChooseAutomaticCode() {
    auto *edit = qobject_cast<TLookupEdit *>(fKodComp);
    if (!edtID->text().isEmpty() || !edit) {
        fPendingKod.reset();
        return true;
    }
    const bool chosenBefore = fPendingKod && edit->text() == fPendingKod->Kod;
    if (!chosenBefore && !edit->text().trimmed().isEmpty()) {
        fPendingKod.reset();
        return true;
    }
    if (GetSetting(*fConn, QStringLiteral("OTOMATIKKOD")) != QLatin1String("1")) {
        fPendingKod.reset();
        return true;
    }
    if (chosenBefore)
        return true; // the save that chose it did not go through; it stands
    const TOtomatikKodDef def = ReadOtomatikKod(*fConn, fFormID, UserID());
    if (!def.Exists())
        return true;
    std::optional<TOtomatikKodChoice> choice;
    try {
        if (objectName() == kQuickSaleForm || AutoOrderMode) {
            // Nobody is there to confirm: the series' next code is taken as it is.
            choice = FormBase::ChoiceOfDefinition(def, fFormID, UserID());
        } else {
            choice = OtomatikKodPicker().Pick(fFormID);
        }
    } catch (const EOtomatikKodError &e) {
        ShowMessageForm(e.Message, mtError);
        return false;
    }
    if (!choice)
        return true; // not confirmed: no code is taken and the derived checks decide
    edit->setText(choice->Kod);
    fPendingKod = std::make_unique<TOtomatikKodChoice>(*choice);
    return true;
}

bool TfrmGridTanim::TakeAutomaticCode() {
    return FormBase::TakePendingCode(*fConn, fKodComp, fPendingKod);
}

bool TfrmGridTanim::SaveDocument(const QString &AFailureMessage,
                                 const std::function<void()> &AWrite) {
    if (!FormBase::RunSaveTransaction(
            *fConn, AFailureMessage, [this] { return TakeAutomaticCode(); }, AWrite,
            [this] { return LogDB(QString()); }))
        return false;
    fPendingKod.reset();
    return true;
}

bool TfrmGridTanim::LogDB(const QString &AIslemTipi) {
    return FormBase::WriteFormLog(*fConn, fKodComp, fFormID, AIslemTipi, edtID->text().isEmpty(),
                                  fOncekiKod);
}

void TfrmGridTanim::btnDeleteClick() {
    if (JobRunning())
        return;
    ReadDocumentLock();
    if (fIsLocked) {
        ShowMessageForm(LockMessage(), mtWarning);
        return;
    }
    IsDeleteOk = false;
    if (!LoginRowAllows(kDeleteWords))
        return;
    if (DateEdit() && DateLocked(fFirstValue ? fFirstValue->fBelgeTarihi : CurrentDateText())) {
        ShowMessageForm(kDateLockDelete, mtWarning);
        return;
    }
    if (edtID->text().isEmpty()) {
        ShowMessageForm(kDeleteNoRecord, mtError);
        return;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return;
    const qint64 id = edtID->text().trimmed().toLongLong();
    try {
        fConn->BeginTrans();
        FormBase::ExecDeleteProcedure(*spDo, fTableName, id);
    } catch (const EDatabaseError &e) {
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        ShowMessageForm(kDeleteFailed + e.Message, mtError);
        return;
    }
    try {
        DeleteBelgeResim(*fConn, fFormID, int(id));
    } catch (const EDatabaseError &e) {
        fConn->RollbackTrans();
        ShowMessageForm(kPictureDeleteFailed + e.Message, mtError);
        return;
    }
    if (!FormBase::FinishDeletion(*fConn, [this] { return LogDB(QStringLiteral("D")); }))
        return;
    // The edits of a document that is gone are nothing to keep.
    IsModified = false;
    edtID->clear();
    Navigation(ntLast);
    IsDeleteOk = true;
}
