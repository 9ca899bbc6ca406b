/*
 * Builds the mail group card on the common definition form. The constructor supplies the table
 * name, the single name field and the browse procedure, and the base form does the rest. Saving
 * passes the base checks and the required-field check before SaveRecord runs the insert or update.
 */
#include "accounts/mail/MailGrupTanim.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"

#include <QLineEdit>
#include <QPushButton>

TfrmMailGrupTanim::TfrmMailGrupTanim(QWidget *parent, TConnection *AConn)
    : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmMailGrupTanim"));
    setWindowTitle(QStringLiteral("Mail Grup Tanımları"));
    fTableName = QStringLiteral("MAIL_GRUP");

    TFieldGrid grid(pnlFields);
    edtGrupAdi = AddField<QLineEdit>(grid, QStringLiteral("edtGrupAdi"), QStringLiteral("GRUPADI"),
                                     QStringLiteral("Mail Grup Adı"))
                     .Required(QStringLiteral("Grup Adı Bilgisi Boş Geçilemez.!"))
                     .ShowInGrid();

    spBrowse->SetProcedureName(QStringLiteral("SP_MAIL_GRUP_LIST;1"));
    // Comes last, when the field and the procedure it works with are in place.
    FormCreate();
}

void TfrmMailGrupTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtGrupAdi->setFocus();
}

bool TfrmMailGrupTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    // Checked before SaveRecord, so a card without a group name never reaches the database.
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // The list shows the last group afterwards, also when an older one was
    // edited.
    SavedBookmark = QVariant();
    return SaveRecord(QStringLiteral("Grup Kaydedilemedi.!\r\nHata : "), [this] {
        // An empty edtID means the record is new.
        spDo->SetProcedureName(edtID->text().isEmpty() ? QStringLiteral("SP_MAIL_GRUP_INSERT;1")
                                                       : QStringLiteral("SP_MAIL_GRUP_UPDATE;1"));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}
