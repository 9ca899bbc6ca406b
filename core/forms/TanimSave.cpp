/*
 * Carries a card's record through saving and deleting. btnSaveClick only checks rights, notes the
 * browse row and proposes a code; the writing happens in SaveRecord, which hands the code, the
 * form's own write and the log row to one transaction and then runs AfterSave. A blank edtID marks
 * a new record throughout. SavedBookmark and fPendingKod carry state from the click to the later
 * steps, so the click has to come first.
 */
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/LookupEdit.h"

#include <QLineEdit>
#include <QPushButton>

// The save checks, the save transaction of derived forms, deletion with its
// change-log row, and the automatic code.

namespace {
const QString kNoInsertRight = QStringLiteral("Yeni Kayıt Hakkınız Bulunmamaktadır.!");
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kUpdateRight = QStringLiteral("UPDATEYETKI");
} // namespace

// Comparing the meta object accepts QLineEdit itself and not its subclasses, which a qobject_cast
// would let through. Null gives false.
bool TfrmTanim::IsPlainEdit(QWidget *AControl) const {
    // A lookup edit or a number edit is an edit too, but not a plain one.
    return AControl && AControl->metaObject() == &QLineEdit::staticMetaObject;
}

QString TfrmTanim::KodText() const {
    return FormBase::KodTextOf(fKodComp);
}

bool TfrmTanim::btnSaveClick() {
    try {
        const bool isNew = edtID->text().isEmpty();
        if (isNew && !btnNew->isEnabled()) {
            ShowMessageForm(kNoInsertRight, mtWarning);
            return false;
        }
        if (!LoginRowAllows(kSaveWords))
            return false;
        // Reset first, so that a mark left by a save that was stopped can't steer this one.
        SavedBookmark = QVariant();
        if (!isNew && spBrowse->Active() && !spBrowse->Eof())
            SavedBookmark = spBrowse->FieldByName(QStringLiteral("ID")).Value();
        if (!isNew && !fCanUpdate) {
            // A user without the update right can still go on if this call returns true; only its
            // refusal stops the save.
            if (!FormBase::SpecialRightOrPassword(*fConn, kUpdateRight)) {
                ShowMessageForm(kNoUpdateRight, mtWarning);
                return false;
            }
        }
        return ProposeAutomaticCode();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
}

// Proposes the code of the form's series for a new record whose plain code
// edit is empty (or still holds an earlier proposal). The number is only read
// here; it is taken for good inside the save's transaction.
bool TfrmTanim::ProposeAutomaticCode() {
    if (!edtID->text().isEmpty() || !IsPlainEdit(fKodComp)) {
        fPendingKod.reset();
        return true;
    }
    auto *edit = static_cast<QLineEdit *>(fKodComp);
    // If "A005" was proposed and the save failed, finding "A005" again means it may be replaced by
    // a fresh number. If the user typed "X1" instead, that text stays and the proposal is dropped.
    const bool proposedBefore = fPendingKod && edit->text() == fPendingKod->Kod;
    if (!proposedBefore && !edit->text().trimmed().isEmpty()) {
        fPendingKod.reset();
        return true;
    }
    // Each way out without a proposal resets fPendingKod, so that the transaction doesn't take a
    // number for a code that isn't in use.
    if (GetSetting(*fConn, QStringLiteral("OTOMATIKKOD")) != QLatin1String("1")) {
        fPendingKod.reset();
        return true;
    }
    const TOtomatikKodDef def = ReadOtomatikKod(*fConn, fFormID, UserID());
    if (!def.Exists()) {
        fPendingKod.reset();
        return true;
    }
    TOtomatikKodChoice choice;
    try {
        choice = FormBase::ChoiceOfDefinition(def, fFormID, UserID());
    } catch (const EOtomatikKodError &e) {
        fPendingKod.reset();
        ShowMessageForm(e.Message, mtError);
        return false;
    }
    edit->setText(choice.Kod);
    fPendingKod = std::make_unique<TOtomatikKodChoice>(choice);
    return true;
}

bool TfrmTanim::TakeAutomaticCode() {
    return FormBase::TakePendingCode(*fConn, fKodComp, fPendingKod);
}

bool TfrmTanim::SaveRecord(const QString &AFailureMessage, const std::function<void()> &AWrite) {
    if (!FormBase::RunSaveTransaction(
            *fConn, AFailureMessage, [this] { return TakeAutomaticCode(); }, AWrite,
            [this] { return LogDB(QString()); }))
        return false;
    // Reached only after the transaction succeeded. A failed save returns earlier without this
    // reset, so a retry can still recognise its own proposal.
    fPendingKod.reset();
    Guarded([this] { AfterSave(); });
    return true;
}

void TfrmTanim::AfterSave() {
    // Moved into a local and cleared before the set is reopened, so the mark serves one save only.
    const QVariant mark = SavedBookmark;
    SavedBookmark = QVariant();
    // After an update with mark 42 the browse returns to record 42. A new record has no mark, so
    // the form moves to the last one.
    if (mark.isValid()) {
        ReopenBrowse(mark.toLongLong());
        GotoBookmark(mark.toLongLong());
    } else {
        if (fGridVisible == 2)
            spBrowse->Close();
        else
            ReopenBrowse(0);
        Navigation(ntLast);
    }
    FormBase::MarkUnchanged(this);
    NewOrAlert();
}

void TfrmTanim::NewOrAlert() {
    // With the setting at "1" but btnNew disabled, the alert is shown instead, provided dmdPrj
    // exists.
    if (GetSetting(*fConn, QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

// A save passes an empty type and a deletion passes "D". edtID is read at the moment of the call,
// so it must still hold the record's ID when a deletion is logged.
bool TfrmTanim::LogDB(const QString &AIslemTipi) {
    return FormBase::WriteFormLog(*fConn, fKodComp, fFormID, AIslemTipi, edtID->text().isEmpty(),
                                  fOncekiKod);
}

void TfrmTanim::btnDeleteClick() {
    if (!LoginRowAllows(kDeleteWords))
        return;
    if (edtID->text().isEmpty()) {
        ShowMessageForm(kDeleteNoRecord, mtError);
        return;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return;
    try {
        // Nothing in this function commits: on success the transaction is still open when
        // FinishDeletion receives the connection and the log call.
        fConn->BeginTrans();
        FormBase::ExecDeleteProcedure(*spDo, fTableName, edtID->text().trimmed().toLongLong());
    } catch (const EDatabaseError &e) {
        // Rolled back before the message, so the transaction isn't held open while the box waits.
        fConn->RollbackTrans();
        ShowMessageForm(kDeleteFailed + e.Message, mtError);
        return;
    }
    if (!FormBase::FinishDeletion(*fConn, [this] { return LogDB(QStringLiteral("D")); }))
        return;
    if (fGridVisible != 2)
        ReopenBrowse(0);
    Navigation(ntLast);
}
