#include "core/db/Connection.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/GridTanim.h"
#include "core/hooks/Hooks.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

// The save and the deletion of the form's document: the rights the document's
// checks ask for, the refusal's field focused, the saved document shown again.

namespace {
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
const QString kNoTransferUpdateRight =
    QStringLiteral("Depo Transfer Fişi Başlık Düzenleme Yetkiniz Yok.!");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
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

TDocumentAccess TfrmGridTanim::Access() {
    TDocumentAccess access;
    access.FormID = fFormID;
    access.MayInsert = btnNew->isEnabled() || SkipsInsertRight(objectName());
    access.MayUpdate = [this] { return fCanUpdate || CheckUpdateRight(); };
    // Nobody is there to confirm: the series' next code is taken as it is.
    access.Unattended = objectName() == kQuickSaleForm || AutoOrderMode;
    access.DateLocks = qobject_cast<TDateEdit *>(fTarihComp) != nullptr;
    return access;
}

void TfrmGridTanim::FocusRefusal(const TRefusal &ARefusal) {
    if (ARefusal.Line >= 0) {
        grdMain->setFocus();
        int col = 1;
        for (const TLineColumn &c : fLineColumns)
            if (c.Column.compare(ARefusal.Column, Qt::CaseInsensitive) == 0)
                col = c.Col;
        grdMain->SelectCell(col, ARefusal.Line + 1);
        return;
    }
    if (ARefusal.Column.isEmpty())
        return;
    for (const TFieldBinding &b : fBindings.Items())
        if (b.Column().compare(ARefusal.Column, Qt::CaseInsensitive) == 0 && b.Control()) {
            b.Control()->setFocus();
            return;
        }
}

bool TfrmGridTanim::btnSaveClick() {
    if (JobRunning() || !fDocument)
        return false;
    return SaveDocument(Access());
}

namespace {
// The document taken from the form; false after a text that is no value (shown).
bool Taken(const std::function<void()> &ATake) {
    try {
        ATake();
        return true;
    } catch (const EConvertError &e) {
        Prompt().ErrorBox(QString::fromStdString(e.what()));
        return false;
    }
}

void ShowCode(QWidget *AKodComp, const TDocument &ADocument) {
    if (auto *edit = qobject_cast<QLineEdit *>(AKodComp);
        edit && !ADocument.Kind().CodeColumn().isEmpty())
        edit->setText(ADocument.Text(ADocument.Kind().CodeColumn()));
}
} // namespace

bool TfrmGridTanim::CheckBaseSave(const TDocumentAccess &AAccess) {
    if (!fDocument || !Taken([this] { TakeDocument(); }))
        return false;
    const TDocument::TSaveOutcome outcome = fDocument->CheckSave(*fConn, AAccess, Prompt());
    // The code chosen is shown: the form's own checks read it there.
    ShowCode(fKodComp, *fDocument);
    if (!outcome.Saved) {
        if (fDocument->ID() > 0)
            ShowLock();
        FocusRefusal(outcome.Refusal);
    }
    return outcome.Saved;
}

bool TfrmGridTanim::SaveDocument(const TDocumentAccess &AAccess) {
    if (!fDocument || !Taken([this] { TakeDocument(); }))
        return false;
    TDocumentAccess access = AAccess;
    if (!access.LineProgress)
        // The window repaints and its timers run after each line, but the
        // user's input waits for the end of the save: inside the open
        // transaction it could change the document being written or start a
        // save of another form on the same connection.
        access.LineProgress = [this](int ADone, int ACount) {
            pBar->setMaximum(ACount);
            pBar->setValue(ADone);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    TDocument::TSaveOutcome outcome;
    {
        // Back at 0 however the save ends: the form takes requests again.
        const auto reset = qScopeGuard([this] { pBar->setValue(0); });
        outcome = fDocument->Save(*fConn, access, Prompt());
    }
    // The code the save chose (or took) is shown.
    ShowCode(fKodComp, *fDocument);
    if (!outcome.Saved) {
        if (fDocument->ID() > 0)
            ShowLock();
        FocusRefusal(outcome.Refusal);
        return false;
    }
    IsModified = false;
    // The saved document's deleted lines are gone: the rows follow.
    if (fLineCells)
        ShowLines();
    DocumentSaved();
    return true;
}

bool TfrmGridTanim::CheckUpdateRight() {
    const bool transfer = objectName() == kTransferForm && IsF3Save;
    const QString right = transfer ? kTransferUpdateRight : kUpdateRight;
    const bool allowed = FormBase::SpecialRightOrPassword(*fConn, right);
    if (!allowed)
        ShowMessageForm(transfer ? kNoTransferUpdateRight : kNoUpdateRight, mtWarning);
    return allowed;
}

bool TfrmGridTanim::LogDB(const QString &AIslemTipi) {
    return FormBase::WriteFormLog(*fConn, fKodComp, fFormID, AIslemTipi, edtID->text().isEmpty(),
                                  fOncekiKod);
}

void TfrmGridTanim::btnDeleteClick() {
    if (JobRunning())
        return;
    IsDeleteOk = false;
    if (!fDocument) {
        ShowMessageForm(kDeleteNoRecord, mtError);
        return;
    }
    if (!fDocument->Delete(*fConn, Access(), Prompt())) {
        // The lock the deletion read is shown.
        if (fDocument->ID() > 0)
            ShowLock();
        return;
    }
    // The edits of a document that is gone are nothing to keep.
    IsModified = false;
    edtID->clear();
    Navigation(ntLast);
    IsDeleteOk = true;
}
