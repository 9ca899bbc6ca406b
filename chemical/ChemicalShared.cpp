#include "chemical/ChemicalShared.h"

#include "core/forms/GridTanim.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/widgets/AlertWindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
class TChoiceClearer : public QObject {
public:
    TChoiceClearer(QLineEdit *AText, QLineEdit *AID) : QObject(AText), fText(AText), fID(AID) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override {
        if (AWatched == fText && AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                fText->clear();
                if (fID)
                    fID->clear();
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    QLineEdit *fText;
    QPointer<QLineEdit> fID;
};
} // namespace

void ClearChoiceOnDeleteKey(QLineEdit *AText, QLineEdit *AID) {
    AText->installEventFilter(new TChoiceClearer(AText, AID));
}

bool RefuseAt(const QString &AMessage, QWidget *AControl) {
    ShowMessageForm(AMessage, mtWarning);
    if (AControl)
        AControl->setFocus();
    return false;
}

void ReloadAfterSave(TfrmGridTanim &AForm, qint64 AID) {
    AForm.edtID->clear();
    AForm.edtID->setText(QString::number(AID));
    if (GetSetting(AForm.Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) ==
            QLatin1String("1") &&
        AForm.btnNew->isEnabled())
        AForm.btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

qint64 IdOf(const QString &AText) {
    return AText.trimmed().toLongLong();
}
