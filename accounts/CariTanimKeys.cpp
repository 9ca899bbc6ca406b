/*
 * Opens other forms for the account on the card, from its buttons and from shortcut keys, and
 * passes picture actions on to the image panel. A button handler first stops if no account is
 * loaded, then either calls a dialog directly or asks Hooks() for a form that may or may not be
 * registered. FormKeyDown maps F11, Ctrl+F, Ctrl+R and Ctrl+Alt+Y to the key methods and shows
 * their database errors in a box. The two purchasing methods hand the account to their pick
 * dialogs through the shared LookupCariID, which goes back to 0 afterwards.
 */
#include "accounts/CariB2BYetki.h"
#include "accounts/CariTanim.h"
#include "accounts/lookups/CariLists.h"
#include "accounts/mail/CariMailListTanim.h"
#include "core/catalogue/Rights.h"
#include "core/db/DbError.h"
#include "core/hooks/Hooks.h"
#include "core/record/Pictures.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "stock/bulk/UserStokAtama.h"
#include "stock/lookups/StokLookupValues.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

// The account card's buttons that open other forms on the account, its
// picture and its keys.

namespace {
const QString kPersonelCagiriniz = QStringLiteral("Lütfen Kayıtlı Bir Personel Çağırınız.!");
const QString kCariCagiriniz = QStringLiteral("Lütfen Bir Cari Çağırınız.!");
} // namespace

// ---------------------------------------------------------------------------
// Buttons of page 0

bool TfrmCariTanim::RefuseWithoutAccount(const QString &AText) {
    // True means stop. A null text refuses without a word, as the B2B and mail list buttons do; a
    // text that is not empty is also shown as a warning.
    if (!ParentID().isEmpty())
        return false;
    if (!AText.isEmpty())
        ShowMessageForm(AText, mtWarning);
    return true;
}

// Takes ownership of AForm and destroys it once the modal run ends, also when that run throws.
void TfrmCariTanim::ShowLinkedForm(QDialog *AForm) {
    // A form of a folder the program does not have yet is not made: the
    // button does nothing until its folder registers it.
    const std::unique_ptr<QDialog> form(AForm);
    if (form)
        RunModal(*form);
}

void TfrmCariTanim::btnTaksitRaporuClick() {
    if (RefuseWithoutAccount(QString()))
        return;
    if (const auto &report = Hooks().Finance.InstalmentReport)
        ShowLinkedForm(report(this, &Connection(), ParentID(), edtCariAdi->text()));
}

void TfrmCariTanim::btnB2BYetkiClick() {
    if (RefuseWithoutAccount(QString()))
        return;
    ShowCariB2BYetki(this, ParentID(), &Connection());
}

void TfrmCariTanim::btnMailListClick() {
    if (RefuseWithoutAccount(QString()))
        return;
    ShowCariMailListTanim(ParentID().toLongLong(), edtCariAdi->text(), &Connection());
    // The list writes the account's addresses: "Email" shows them again.
    try {
        // Only this reload is guarded, so a database error that leaves the mail list call above is
        // not caught here.
        ReloadMain();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmCariTanim::btnOtomasyonListClick() {
    if (RefuseWithoutAccount(kPersonelCagiriniz))
        return;
    if (const auto &codes = Hooks().Fuel.AutomationCodes)
        ShowLinkedForm(codes(this, &Connection(), ParentID()));
}

void TfrmCariTanim::btnPlakaClick() {
    if (RefuseWithoutAccount(kPersonelCagiriniz))
        return;
    if (const auto &plates = Hooks().Fuel.KeyPlates)
        ShowLinkedForm(plates(this, &Connection(), ParentID()));
}

void TfrmCariTanim::btnBakiyeClick() {
    if (RefuseWithoutAccount(QString()))
        return;
    if (const auto &report = Hooks().Fuel.AccountBalanceReport)
        ShowLinkedForm(report(this, &Connection(), ParentID()));
}

// ---------------------------------------------------------------------------
// The picture

void TfrmCariTanim::LoadPicture() {
    pnlImage->LoadPicture();
}

void TfrmCariTanim::DeletePicture() {
    pnlImage->DeletePicture();
}

// ---------------------------------------------------------------------------
// Keys

void TfrmCariTanim::KeyPlateList() {
    // The list comes with the fuel station's procedure; nothing before.
    std::unique_ptr<TfrmlstCariPlaka> list = TfrmlstCariPlaka::Create(this, &Connection());
    if (!list)
        return;
    // The list writes the chosen ID here through the captured reference, so the string is declared
    // outside the callback and survives list.reset() below. No account has to be loaded first: the
    // key can be used to find one.
    QString id;
    list->SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                        QStringLiteral("CARIID"), nullptr, QString());
    if (RunModal(*list) != QDialog::Accepted || id.isEmpty())
        return;
    list.reset();
    FindID(id);
}

void TfrmCariTanim::PurchasePriceLists() {
    if (!CanBrowseForm(QStringLiteral("frmSatinalmaFiyatTanim"))) {
        ShowMessageForm(QStringLiteral("Satınalma Fiyat Listesini Görme Yetkiniz Yok.!"),
                        mtWarning);
        return;
    }
    if (RefuseWithoutAccount(kCariCagiriniz))
        return;
    const auto &pick = Hooks().Purchasing.PickPriceList;
    if (!pick)
        return;
    // The pick call has no account argument, so the account travels in LookupCariID. It is set
    // just before the call and put back to 0 on both ways out, the catch block included; a value
    // left behind would still be there for the next list that reads it.
    LookupCariID = ParentID().toInt();
    std::optional<QString> id;
    try {
        id = pick(this, &Connection());
    } catch (...) {
        LookupCariID = 0;
        throw;
    }
    LookupCariID = 0;
    // No value and an empty ID both count as nothing picked, and then no price list opens.
    if (id && !id->isEmpty())
        if (const auto &open = Hooks().Purchasing.OpenPriceList)
            open(*id);
}

void TfrmCariTanim::PurchaseAgreements() {
    if (!CanBrowseForm(QStringLiteral("frmSatinalmaRapor"))) {
        ShowMessageForm(QStringLiteral("Satınalma Raporunu Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    if (RefuseWithoutAccount(kCariCagiriniz))
        return;
    const auto &pick = Hooks().Purchasing.PickAgreement;
    if (!pick)
        return;
    LookupCariID = ParentID().toInt();
    std::optional<TSatinalmaAnlasmaSecim> anlasma;
    try {
        anlasma = pick(this, &Connection());
    } catch (...) {
        LookupCariID = 0;
        throw;
    }
    LookupCariID = 0;
    if (anlasma)
        if (const auto &report = Hooks().Purchasing.AgreementReport)
            report(*anlasma);
}

void TfrmCariTanim::UserAssignment() {
    if (ParentID().isEmpty())
        return;
    // Administrators only; the dialog refuses everyone else itself.
    ShowUserCariStok(this, ParentID(), QStringLiteral("C"), &Connection());
}

bool TfrmCariTanim::FormKeyDown(QKeyEvent *AKey) {
    if (TfrmTanim::FormKeyDown(AKey))
        return true;
    // Keys from the numeric pad carry an extra flag; without masking it the exact comparisons
    // below would fail. Exact also means that Ctrl+Shift+F is not Ctrl+F. F11 is tested on the key
    // alone, whatever the modifiers.
    const Qt::KeyboardModifiers mods = AKey->modifiers() & ~Qt::KeypadModifier;
    const auto guarded = [](const std::function<void()> &AWork) {
        try {
            AWork();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
        // The key counts as handled even when the work refused or met a database error, so it is
        // not passed on.
        return true;
    };
    // F11 first: after it the other keys are not looked at.
    if (AKey->key() == Qt::Key_F11)
        return guarded([this] { KeyPlateList(); });
    if (mods == Qt::ControlModifier && AKey->key() == Qt::Key_F)
        return guarded([this] { PurchasePriceLists(); });
    if (mods == Qt::ControlModifier && AKey->key() == Qt::Key_R)
        return guarded([this] { PurchaseAgreements(); });
    if (mods == (Qt::ControlModifier | Qt::AltModifier) && AKey->key() == Qt::Key_Y)
        return guarded([this] { UserAssignment(); });
    return false;
}

bool TfrmCariTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Returning true swallows the key press, so the edit itself does not get it.
        if (AWatched == edtMuhasebeKodu && edtMuhasebeKoduKeyDown(key))
            return true;
        if (AWatched == edtCariKodu && key->key() == Qt::Key_B &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            btnCreateCariKoduClick();
            return true;
        }
    }
    return TfrmTanim::eventFilter(AWatched, AEvent);
}
