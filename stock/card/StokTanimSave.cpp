/*
 * Saves the stock card: btnSaveClick sends the general page through SaveProlog and SaveGenel, and
 * any other page to its own sheet's Save. SaveGenel first runs the checks, which may refuse, warn
 * or merely inform, and only then hands the record to SaveStokMainRecord. That routine gets
 * callbacks for the automatic code, the record, the special codes and the log entry. GenelRecord
 * reads the form's fields anew on each call, so the checks and the write both see the form as it
 * stands at that moment.
 */
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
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
#include "stock/card/StokMainRecord.h"
#include "stock/card/StokShared.h"
#include "stock/card/StokTanim.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// The save of the stock card: the prologue every page shares, the checks and
// the transaction of the general page, the special codes of a new stock.

namespace {
const QString kOzelKodFailed = QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : ");
const QString kKdvFarkli = QStringLiteral("Bilgilendirme : Pos ve Perakende KDV leri Farklı.!");
const QString kTartili = QStringLiteral(
    "Program Ayarlarında Belirtilen Kilogramlı Terazi Barkodları Haricindeki Stok Kodlarının "
    "TARTILI bilgisi EVET olamaz.!");
const QString kIliskili = QStringLiteral("Bu Ürün Başka Stoklar İle İlişkili.!");

bool Empty(const QLineEdit *AEdit) {
    return AEdit->text().trimmed().isEmpty();
}

// "A chosen unit": its hidden ID edit holds an ID.
bool Chosen(const QLineEdit *AID) {
    return !Empty(AID);
}

// Text that is no number falls back to zero, so it counts as not positive, just like an empty
// field.
bool Positive(const TNumberEdit *AEdit) {
    return TextToCurrDef(AEdit->EditText().trimmed(), Currency()) > Currency();
}

// Empty or unreadable text gives 0, so an empty VAT field and one holding 0 compare as equal in
// SaveGenel.
int AsInteger(const QString &AText) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// The question appears only when ISSAVESTOK is 1; an empty setting reads as 0 and asks nothing.
// The base's save click has the last word, and false from either step must stop the save.
bool TfrmStokTanim::SaveProlog() {
    if (GetSetting(Connection(), QStringLiteral("ISSAVESTOK")).trimmed().toInt() == 1 &&
        !Prompt().Question(QStringLiteral("Uyarı"), QStringLiteral("Kaydetmek İstiyor musunuz?")))
        return false;
    return TfrmTanim::btnSaveClick();
}

// With the setting at "1" a new card is opened instead of the alert. If the new button is
// disabled, the alert is shown even so, provided that dmdPrj exists.
void TfrmStokTanim::AfterPageSave() {
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

bool TfrmStokTanim::btnSaveClick() {
    const int index = ActiveIndex();
    // SaveGenel does not run the prologue itself, so it has to be run here first.
    if (index == pgGenel) {
        if (!SaveProlog())
            return false;
        return SaveGenel();
    }
    // The pages run the prologue themselves; the report pages save nothing.
    const TStokKartSheet &sheet = fSheets[size_t(index)];
    if (sheet.Report || !sheet.Save)
        return false;
    return sheet.Save();
}

// The bound fields go in first, then the values that need converting or a condition. An empty ID
// edit becomes 0, and the row version is the one kept from loading.
TStokMainRecord TfrmStokTanim::GenelRecord() const {
    TStokMainRecord record;
    record.ID = edtID->text().trimmed().toLongLong();
    record.RowVersion = fLoadedVersion;
    PutBoundFields(fBindings, record);
    // Only the first letter of the chosen entry is stored, as with CALISMASEKLI below;
    // TartiliAllowed looks for the same leading E.
    record.Set(QStringLiteral("TARTILI"), cbxTartili->currentText().left(1));
    // A further unit only with a multiplier above 0; a multiplier without its
    // unit is not sent either.
    auto unit = [&](const char *AID, const char *ACarpan, const QLineEdit *AIDEdit,
                    const TNumberEdit *ACarpanEdit) {
        // Unit and multiplier are set together or not at all: unit ID 4 with multiplier 12 sets
        // both columns, unit ID 4 with multiplier 0 sets neither. GenelInputError turns the second
        // case into a message before the save gets that far.
        if (Chosen(AIDEdit) && Positive(ACarpanEdit)) {
            record.Set(QLatin1String(AID), AIDEdit->text().trimmed().toLongLong());
            record.Set(QLatin1String(ACarpan), QVariant::fromValue(ACarpanEdit->Decimal()));
        }
    };
    unit("BIRIMID2", "BIRIMCARPAN2", edtBirimID2, edtBirimCarpan2);
    unit("BIRIMID3", "BIRIMCARPAN3", edtBirimID3, edtBirimCarpan3);
    record.Set(QStringLiteral("GRAMAJTIPI"), cbxGramajTipi->currentIndex());
    record.Set(QStringLiteral("MASRAFYUZDE"), QVariant::fromValue(edtMasrafYuzde->Decimal()));
    // The spin box cannot be empty, so 0 stands for no number and the column is left unset.
    if (edtPluNo->value() > 0)
        record.Set(QStringLiteral("PLUNO"), edtPluNo->value());
    record.Set(QStringLiteral("RESIM"), pnlImage->text());
    record.Set(QStringLiteral("CALISMASEKLI"), cbxCalismaSekli->currentText().left(1));
    return record;
}

// The first failing check decides the message, so the order of the tests is the order in which the
// user gets to see errors.
QString TfrmStokTanim::GenelInputError() const {
    if (Chosen(edtBirimID2) && !Positive(edtBirimCarpan2))
        return QStringLiteral("2. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!");
    if (Chosen(edtBirimID3) && !Positive(edtBirimCarpan3))
        return QStringLiteral("3. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!");
    const QString birim1 = edtBirimID->text().trimmed();
    const QString birim2 = edtBirimID2->text().trimmed();
    const QString birim3 = edtBirimID3->text().trimmed();
    // A further unit that was not chosen is an empty text and so differs from a chosen first unit.
    // Units 2 and 3 may both be left empty, which is why their comparison also tests for that.
    if (birim2 == birim1)
        return QStringLiteral("Birinci Birim ile İkinci Birim Aynı Olamaz.!");
    if (birim3 == birim1)
        return QStringLiteral("Birinci Birim ile Üçüncü Birim Aynı Olamaz.!");
    if (!birim2.isEmpty() && birim2 == birim3)
        return QStringLiteral("İkinci Birim ile Üçüncü Birim Aynı Olamaz.!");
    // The detail code is required only while the MUHASEBE setting is "1".
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1") &&
        Empty(edtDetayKodID))
        return QStringLiteral("Detay Kodu Boş Geçilemez.!");
    return QString();
}

// Without the setting or a stock code there is nothing to check. Otherwise the entry may start
// with E only if the code passes; any other entry is accepted whatever the code.
bool TfrmStokTanim::TartiliAllowed() {
    const QString setting = GetSetting(Connection(), QStringLiteral("TERAZIBARKOD"));
    const QString kod = edtStokKodu->text();
    if (setting.isEmpty() || kod.isEmpty())
        return true;
    return TartiliKodPasses(Connection(), setting, kod, edtID->text()) ||
           !cbxTartili->currentText().startsWith(QLatin1Char('E'));
}

// Finds the first price type with ALISSATIS "S" and GECERLIFIYAT "E" and has the price warning
// worked out for it. An empty result means no objection; without a matching type the ID passed on
// is 0.
QString TfrmStokTanim::PriceWarning() {
    qint64 fiyatTipId = 0;
    {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
        sp.Parameters.Refresh();
        // FindParam is used so that a procedure lacking one of these parameters still runs; the
        // loop below then does the filtering.
        if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@ALISSATIS")))
            p->SetValue(QStringLiteral("S"));
        if (TParameter *p = sp.Parameters.FindParam(QStringLiteral("@GECERLIFIYAT")))
            p->SetValue(QStringLiteral("E"));
        sp.Open();
        // The rows are filtered here too, for a list that returns every type.
        for (; !sp.Eof(); sp.Next()) {
            // A result without this column counts as a match, since there is nothing to filter by;
            // the same holds for GECERLIFIYAT.
            const bool alisSatis =
                !sp.Data().HasField(QStringLiteral("ALISSATIS")) ||
                sp.FieldByName(QStringLiteral("ALISSATIS")).AsString() == QLatin1String("S");
            const bool gecerli =
                !sp.Data().HasField(QStringLiteral("GECERLIFIYAT")) ||
                sp.FieldByName(QStringLiteral("GECERLIFIYAT")).AsString() == QLatin1String("E");
            if (alisSatis && gecerli) {
                fiyatTipId = sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
                break;
            }
        }
    }
    return SatinalmaPriceWarning(Connection(), edtID->text().trimmed().toLongLong(), fiyatTipId);
}

// Returns false whenever nothing was written. The checks run from the record's own refusal to the
// form's input errors, then the weighing rule and last the price, and a database error among them
// also ends the save.
bool TfrmStokTanim::SaveGenel() {
    try {
        QString error = StokMainRefusal(Connection(), GenelRecord());
        if (error.isEmpty())
            error = GenelInputError();
        if (!error.isEmpty()) {
            Prompt().ErrorBox(error);
            return false;
        }
        // Differing VAT rates are only reported; the save goes on.
        if (AsInteger(edtPosKDV->text()) != AsInteger(edtPerakendeKDV->text()))
            ShowMessageForm(kKdvFarkli, mtOk);
        if (!TartiliAllowed()) {
            ShowMessageForm(kTartili, mtWarning);
            return false;
        }
        const bool isNew = edtID->text().isEmpty();
        // A new stock has no loaded price to compare with, so the price checks apply to existing
        // stocks only.
        const bool priceChanged = !isNew && edtFiyat->Decimal() != fLoadedPrice;
        if (priceChanged) {
            const QString uyari = PriceWarning();
            if (!uyari.isEmpty()) {
                Prompt().ErrorBox(uyari);
                return false;
            }
            if (GetSetting(Connection(), QStringLiteral("FIYDEGILISKIKONTROL")).trimmed().toInt() ==
                1) {
                TStoredProc sp(&Connection());
                sp.SetProcedureName(QStringLiteral("SP_STOK_ILISKI_KONTROL;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@STOKIDS")) = edtID->text().trimmed();
                sp.Open();
                // Related stocks do not block the save: the user is warned, the report is opened
                // if its hook is set, and the price change is still written.
                if (!sp.IsEmpty()) {
                    ShowMessageForm(kIliskili, mtWarning);
                    if (const auto &report = Hooks().Stock.RelatedStockCheckReport)
                        report(edtID->text().trimmed());
                }
            }
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }

    // Taken before the write and kept, because the callbacks need to know whether the stock was
    // new when the save began: it decides on the special codes and on "I" or "U" for the log.
    const bool isNew = edtID->text().isEmpty();
    // The code and the record are passed as functions, so they are fetched when the routine asks
    // for them and not at this call. An ID of 0 means that the save failed.
    const qint64 id = SaveStokMainRecord(
        Connection(), [this] { return TakeAutomaticCode(); }, [this] { return GenelRecord(); },
        [&](qint64 AID) {
            if (isNew)
                SaveOzelKods(QString::number(AID));
        },
        [&] {
            ImgOtoBarkod->setVisible(false);
            // The log routine shows its own error and rolls back.
            return LogDB(isNew ? QStringLiteral("I") : QStringLiteral("U"));
        });
    if (id == 0)
        return false;
    // Reached only after a successful save, so a failed one leaves the pending code in place.
    fPendingKod.reset();
    try {
        // The stock is already written here, so an error in the follow-up work is shown but the
        // result stays true.
        AfterSave();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    return true;
}

// Collects the ten code edits by object name: edtOzelKodID3 holding 45 sets @OZELKODID3 to 45. A
// missing or empty edit leaves its parameter unassigned.
void TfrmStokTanim::SaveOzelKods(const QString &AStokID) {
    try {
        spDo->SetProcedureName(QStringLiteral("SP_STOK_OZEL_KOD_INSERT;1"));
        spDo->Parameters.Refresh();
        spDo->ParamByName(QStringLiteral("@STOKID")) = AStokID.toLongLong();
        for (int i = 1; i <= 10; ++i) {
            const auto *edit = findChild<QLineEdit *>(QStringLiteral("edtOzelKodID%1").arg(i));
            if (edit && !Empty(edit))
                spDo->ParamByName(QStringLiteral("@OZELKODID%1").arg(i)) =
                    edit->text().trimmed().toLongLong();
        }
        spDo->ExecProc();
    } catch (const EDatabaseError &e) {
        // The error is thrown on with a prefix rather than shown here, so that the save running
        // this inside its transaction learns of the failure.
        throw EDatabaseError(kOzelKodFailed + e.Message);
    }
}
