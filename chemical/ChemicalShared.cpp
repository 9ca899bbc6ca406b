/*
 * Small helpers for the chemical document forms: refusing a save with a warning, refreshing the
 * form after a save, and turning an edit's text into an ID.
 */
#include "chemical/ChemicalShared.h"

#include "core/forms/GridTanim.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/widgets/AlertWindow.h"

#include <QLineEdit>
#include <QPushButton>

// The warning is shown before the focus moves, so the cursor is on the field once the message is
// gone; a null control gives the warning alone.
bool RefuseAt(const QString &AMessage, QWidget *AControl) {
    ShowMessageForm(AMessage, mtWarning);
    if (AControl)
        AControl->setFocus();
    return false;
}

void ReloadAfterSave(TfrmGridTanim &AForm, qint64 AID) {
    // QLineEdit signals a text change only when the text differs. With 15 shown and 15 saved,
    // setText alone would signal nothing, so the edit is emptied first.
    AForm.edtID->clear();
    AForm.edtID->setText(QString::number(AID));
    if (GetSetting(AForm.Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) ==
            QLatin1String("1") &&
        AForm.btnNew->isEnabled())
        AForm.btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

// Surrounding blanks are ignored: " 42 " gives 42. Text that is no whole number, such as "4a",
// gives 0, just like an empty edit.
qint64 IdOf(const QString &AText) {
    return AText.trimmed().toLongLong();
}
