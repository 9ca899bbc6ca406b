/*
 * Saves page 0 of the account card and serves its two code fields. A save runs through the checks
 * first, and only when none refuses does SaveRecord get the work of calling the insert or update
 * procedure. The code tools stand apart from that path: they put a code into an edit and leave
 * storing it to a later save.
 */
#include "accounts/CariTanim.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

// The account card's save of page 0, the dispatch of the other pages' saves,
// and the code tools.

namespace {
const QString kSaveFailed = QStringLiteral("Cari Kaydedilemedi.!\r\nHata : ");
const QString kMuhasebeQuestion =
    QStringLiteral("Muhasebe Kodu Girilmemiş. Devam Etmek İstiyor musunuz?");
const QString kAdresBos = QStringLiteral("Adres Boş Geçilemez.!");
const QString kBolgeBos = QStringLiteral("Bölge Boş Geçilemez.!");
const QString kUyumsuzKod = QStringLiteral("Uyumsuz Cari Kodu");
const QString kMuhasebeSonKod = QStringLiteral("Muhasebe Son Kodu Alınırkeen Hata : ");
} // namespace

// SaveGenel runs only when SaveProlog agrees; a refusal by either makes the whole save report
// false.
bool TfrmCariTanim::MainSave() {
    return SaveProlog() && SaveGenel();
}

bool TfrmCariTanim::SaveGenel() {
    // The checks run from the cheapest to the one that asks the user, and each leaves before
    // anything is written.
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // The question comes up only when the MUHASEBE setting is "1" and the code is blank or just
    // spaces; answering no ends the save, answering yes goes on to the address checks.
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1") &&
        edtMuhasebeKodu->text().trimmed().isEmpty() &&
        !Prompt().Question(QStringLiteral("Uyarı"), kMuhasebeQuestion))
        return false;
    // An existing first address keeps its text and region; a new one needs a
    // region only when it says something.
    const bool adresBos = edtCariAdres->text().trimmed().isEmpty();
    const bool bolgeBos = edtCariBolgeID->text().trimmed().isEmpty();
    if (!FirstAddressID().isEmpty()) {
        if (adresBos) {
            Prompt().ErrorBox(kAdresBos);
            return false;
        }
        if (bolgeBos) {
            Prompt().ErrorBox(kBolgeBos);
            return false;
        }
    } else if (!adresBos && bolgeBos) {
        Prompt().ErrorBox(kBolgeBos);
        return false;
    }
    // An account that already has an ID is updated, one without is inserted. The lambda below
    // captures this by reference, so it has to run before SaveGenel returns.
    const bool update = !ParentID().isEmpty();
    return SaveRecord(kSaveFailed, [&] {
        spDo->SetProcedureName(update ? QStringLiteral("SP_CARI_MAIN_UPDATE;1")
                                      : QStringLiteral("SP_CARI_MAIN_INSERT;1"));
        // The parameters belong to the procedure named just above, so the refresh comes after the
        // name and before the values.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}

// ---------------------------------------------------------------------------
// Code tools

void TfrmCariTanim::edtCariKoduExit() {
    OpenTypedCode(edtCariKodu);
}

void TfrmCariTanim::btnCreateCariKoduClick() {
    // The start text is kept for the next new account whether or not a code
    // comes of it.
    WriteIni(QStringLiteral("DB"), QStringLiteral("CARIKODBEGIN"), edtCariKodu->text());
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_GET_CARIKODU;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIKODU")) = edtCariKodu->text();
        sp.ParamByName(QStringLiteral("@UZUNLUK")) = edtKodUzunluk->value();
        sp.Open();
        // No row means that no code could be made from the start text; throwing joins this case to
        // the handler below.
        if (sp.Eof())
            throw EDatabaseError(kUyumsuzKod);
        edtCariKodu->setText(sp.FieldByName(QStringLiteral("CARIKODU")).AsString());
    } catch (const std::exception &) {
        // Every failure caught here gets the same warning, whatever its cause, and the typed start
        // text stays in the edit.
        ShowMessageForm(kUyumsuzKod, mtWarning);
    }
}

void TfrmCariTanim::edtMuhasebeKoduButtonClick() {
    // The chart of accounts comes with the ledger; nothing opens before.
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    // A pick without a value leaves the present code alone.
    if (const std::optional<QString> kod = pick(this))
        edtMuhasebeKodu->setText(*kod);
}

bool TfrmCariTanim::edtMuhasebeKoduKeyDown(QKeyEvent *AKey) {
    // Keys of the numeric pad carry their own modifier; it is masked out so that Del there counts
    // as a plain Del.
    const Qt::KeyboardModifiers mods = AKey->modifiers() & ~Qt::KeypadModifier;
    if ((AKey->key() == Qt::Key_Delete || AKey->key() == Qt::Key_Backspace) &&
        mods == Qt::NoModifier) {
        // Delete and Backspace empty the whole code instead of removing one character.
        edtMuhasebeKodu->clear();
        return true;
    }
    if (AKey->key() != Qt::Key_T || mods != Qt::ControlModifier)
        return false;
    const QString kod = edtMuhasebeKodu->text().trimmed();
    // Without a code there is nothing to ask about, and Ctrl+T is passed on as not handled.
    if (kod.isEmpty())
        return false;
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_MUHASEBE_GET_LAST_CODE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MUHASEBEKODU")) = edtMuhasebeKodu->text();
        sp.Open();
        // With no row found the typed code stays as it is.
        if (!sp.Eof())
            edtMuhasebeKodu->setText(sp.FieldByName(QStringLiteral("MUHASEBEKODU")).AsString());
    } catch (const EDatabaseError &e) {
        ShowMessageForm(kMuhasebeSonKod + e.Message, mtError);
    }
    // The key counts as handled even after a failure, since the message has already been shown.
    return true;
}
