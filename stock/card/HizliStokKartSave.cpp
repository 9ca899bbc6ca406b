/*
 * Takes the stock shown on the quick card through its save and its delete. A save passes through
 * stages in a fixed order: checks, price type and price warning, transaction, follow-up; a stage
 * that fails shows its message or has it shown, and ends the save there. The stages share the
 * card's controls, the record and code of the last load, and the proposed automatic code, which is
 * kept until a save succeeds. An empty edtID stands for a new stock throughout. A delete runs its
 * own transaction and then moves the card to another stock.
 */
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/HizliStokKart.h"
#include "stock/card/StokMainRecord.h"
#include "stock/card/StokShared.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "stock/lookups/StokLists.h"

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
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kTartili = QStringLiteral(
    "Program Ayarlarında Belirtilen Kilogramlı Terazi Barkodları Haricindeki Stok Kodlarının "
    "TARTILI bilgisi EVET olamaz.!");

// Spaces alone count as empty, so a code field holding two blanks still gets an automatic code.
bool Empty(const QLineEdit *AEdit) {
    return AEdit->text().trimmed().isEmpty();
}

} // namespace

bool TfrmHizliStokTanim::btnSaveClick() {
    // Read once and handed to every later stage, because the follow-up reloads the card and edtID
    // then no longer tells whether the stock was new.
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
        // Read before the transaction starts, so a database error here only needs its message and
        // no rollback.
        alisTipi = FiyatTipID(QStringLiteral("A"));
        // Only a changed sales price of a saved stock is questioned: loaded as 12.50 and now 13.00
        // it asks for the warning, still 12.50 it does not. A warning text refuses the save rather
        // than asking the user.
        if (!isNew && edtFiyat->Decimal() != fLoadedPrice) {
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
    // The special right is asked for only when an existing stock is changed and IsUpdate is false;
    // the order of the conditions keeps a new stock or a user with the right from being asked. The
    // code proposal that follows has to come before the TARTILI check, which reads the code from
    // edtStokKodu.
    if (!AIsNew && !IsUpdate && !FormBase::SpecialRightOrPassword(*fConn, kUpdateRight)) {
        ShowMessageForm(kNoUpdateRight, mtWarning);
        return false;
    }
    // The automatic code is read here and taken for good inside the transaction.
    if (AIsNew && Empty(edtStokKodu) &&
        !ProposeTouchCardCode(*fConn, fFormID, edtStokKodu, fPendingKod))
        return false;
    const QString error = StokMainRefusal(*fConn, CardRecord(AIsNew));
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

// Built twice in a save: once for the refusal check and again through a callback of the
// transaction. The second build reads the controls afresh instead of reusing the checked record.
TStokMainRecord TfrmHizliStokTanim::CardRecord(bool AIsNew) const {
    TStokMainRecord record;
    if (AIsNew) {
        // A new stock starts from these; the card sends no other column.
        const std::pair<const char *, QVariant> values[] = {{"GRAMAJ", 0},
                                                            {"KARYUZDE", 0},
                                                            {"MASRAFYUZDE", 0},
                                                            {"VADE", 0},
                                                            {"RESIM", QString()},
                                                            {"ACIKLAMA", QString()},
                                                            {"CALISMASEKLI", QStringLiteral("T")},
                                                            {"ALISISKONTO", 0},
                                                            {"SATISISKONTO", 0},
                                                            {"ISHALKUNYE", false}};
        for (const auto &[column, value] : values)
            record.Set(QLatin1String(column), value);
    } else {
        // The copy has to come before the card's values are put in, or it would overwrite them. It
        // also carries the row version read by the last load.
        record = fRecord;
        record.ID = edtID->text().trimmed().toLongLong();
    }
    // What the card shows replaces what was loaded; the detail code is the
    // card's own, and not chosen it is emptied.
    PutBoundFields(fBindings, record);
    // The short name is cut from the name already in the record, so this must follow the bound
    // fields. A name of 26 characters gives its first 20, one of 12 is taken whole.
    record.Set(QStringLiteral("KISAADI"),
               record.Value(QStringLiteral("STOKADI")).toString().left(20));
    // Only the first letter is stored: "EVET" becomes "E".
    record.Set(QStringLiteral("TARTILI"), cbxTartili->currentText().left(1));
    record.Set(QStringLiteral("FIYAT"), QVariant::fromValue(edtFiyat->Decimal()));
    record.Set(QStringLiteral("TAKSITSAYISI"), 0);
    return record;
}

// Without the setting there is no restriction. With it, a refusal needs both a code that does not
// pass and the choice "EVET"; any other choice is accepted whatever the code is.
bool TfrmHizliStokTanim::TartiliAllowed() {
    const QString setting = GetSetting(*fConn, QStringLiteral("TERAZIBARKOD"));
    if (setting.isEmpty())
        return true;
    return TartiliKodPasses(*fConn, setting, edtStokKodu->text(), edtID->text()) ||
           cbxTartili->currentText() != QLatin1String("EVET");
}

// The ID of the first price type listed for the given side, "A" for the purchase price and "S" for
// the sales price, or 0 when the list is empty. Database errors are left to the caller.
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

// Hands the steps of the save to SaveStokMainRecord as callbacks: taking the code, building the
// record, writing the price and writing the log. An ID of 0 means failure.
bool TfrmHizliStokTanim::SaveTransaction(bool AIsNew, qint64 AAlisFiyatTipID) {
    TConnection &conn = *fConn;
    const qint64 id = SaveStokMainRecord(
        conn, [&] { return FormBase::TakePendingCode(conn, edtStokKodu, fPendingKod); },
        [&] { return CardRecord(AIsNew); },
        [&](qint64 AID) {
            // The purchase price: the stock's row of the type is changed, or added.
            TStokFiyatChange change;
            // The ID comes from the record's save, because a new stock has none in edtID yet.
            change.StokID = AID;
            change.FiyatTipID = AAlisFiyatTipID;
            change.Fiyat = edtAlisFiyat->Decimal();
            SetStokFiyat(conn, change);
        },
        [&] {
            // The log gets an old and a new code. A stock loaded as "A1" and saved as "A2" is
            // logged with both; a new stock has no loaded code, so its own code fills both places.
            const QString kod = edtStokKodu->text().trimmed();
            // The log routine shows its own error and rolls back.
            return WriteLog(conn, fFormID, AIsNew ? QStringLiteral("I") : QStringLiteral("U"),
                            AIsNew ? kod : fLoadedKod, kod);
        });
    if (id == 0)
        return false;
    fPendingKod.reset();
    fSavedID = id;
    return true;
}

void TfrmHizliStokTanim::AfterSave(bool AIsNew) {
    if (fIsFiyat) {
        accept();
        return;
    }
    // Navigation starts from the stock in edtID, which is empty after a new stock's save, so the
    // saved stock is shown first. In price mode the card has already closed and nothing is
    // reloaded.
    if (AIsNew)
        ShowStok(fSavedID);
    Navigation(ntCurrent);
    ImgOtoBarkod->setVisible(false);
    TouchCardAfterSave(*fConn, btnNew, [this] { btnNewClick(); });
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
        // BeginTrans is inside the try as well, so an error can arrive with no transaction open;
        // the test keeps the rollback from running then.
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(kDeleteFailed + e.Message);
        return;
    }
    // The log names the code as loaded, not the text in the field, which the user may have typed
    // over since. When this step fails, the card keeps showing the stock.
    if (!FormBase::FinishDeletion(conn, [&] {
            return WriteLog(conn, fFormID, QStringLiteral("D"), fLoadedKod, QString());
        }))
        return;
    // Cleared first so that the search for the last stock does not start from the deleted ID.
    edtID->clear();
    Navigation(ntLast);
}

// The result of the dialog is ignored, so closing without a save also gives back the stock on
// display. The ID must be read here, while the card still exists; it is destroyed on return.
qint64 ShowHizliStokTanim(QWidget *AParent, qint64 AStokID, bool ANewRecord) {
    TfrmHizliStokTanim card(QString::number(AStokID), false, ANewRecord, AParent);
    RunModal(card);
    return FormBase::IdOfText(card.edtID->text());
}
