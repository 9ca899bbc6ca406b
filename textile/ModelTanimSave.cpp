/*
 * Checks a model card and stores it with its variants. MainSave runs the base form's save check,
 * then the bound required fields, then InputRefusal, and stops at the first refusal before
 * anything is written. After that it hands WriteModel to SaveRecord as the work to run. WriteModel
 * needs the header stored first, because the variant calls take the model ID that the header
 * procedure returns. The matrix grid grdMain is the source for both the deletions and the inserts.
 */
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "textile/ModelMatris.h"
#include "textile/ModelTanim.h"
#include "textile/ModelTanimPages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
// Blanks alone count as not filled in, so "  " gives false.
bool Set(const QLineEdit *AEdit) {
    return !AEdit->text().trimmed().isEmpty();
}
} // namespace

// Gives the text of the first broken rule; an empty string means the input is accepted.
QString TfrmModelTanim::InputRefusal() const {
    // The multiplier matters only once its unit is chosen: with a second unit, 0 and -1 are
    // refused and 0.5 passes.
    if (Set(edtBirimID2) && edtBirimCarpan2->Decimal() <= TDecimal())
        return QStringLiteral("2. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!");
    if (Set(edtBirimID3) && edtBirimCarpan3->Decimal() <= TDecimal())
        return QStringLiteral("3. Birim Çarpan Sıfır yada Sıfırdan Küçük  Geçilemez.!");
    const QString birim1 = edtBirimID->text().trimmed();
    const QString birim2 = edtBirimID2->text().trimmed();
    const QString birim3 = edtBirimID3->text().trimmed();
    if (birim2 == birim1)
        return QStringLiteral("Birinci Birim ile İkinci Birim Aynı Olamaz.!");
    if (birim3 == birim1)
        return QStringLiteral("Birinci Birim ile Üçüncü Birim Aynı Olamaz.!");
    // Leaving out both extra units is allowed, hence the test for empty: units "5", "" and "" pass
    // all three comparisons.
    if (!birim2.isEmpty() && birim2 == birim3)
        return QStringLiteral("İkinci Birim ile Üçüncü Birim Aynı Olamaz.!");
    if (ModelMatris::CheckedRenkler(*lstVColors).empty())
        return QStringLiteral("Renk Seçimi Yapılmamış.!");
    // The detail code is compulsory only while the company setting MUHASEBE is "1".
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1") &&
        !Set(edtDetayKodID))
        return QStringLiteral("Detay Kodu Boş Geçilemez.!");
    return QString();
}

bool TfrmModelTanim::MainSave() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    QString refusal = BoundRequiredError();
    if (refusal.isEmpty())
        refusal = InputRefusal();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return SaveRecord(QStringLiteral("Stok Kaydedilemedi.!\r\nHata : "), [this] { WriteModel(); });
}

// The header, then the variants that are no longer ticked go, then every
// cell is sent: the database keeps the variants that exist and makes the
// ticked ones that do not. A model without sizes keeps the variants of the
// colours still ticked, so their stock cards stay with their barcodes,
// prices and movements.
void TfrmModelTanim::WriteModel() {
    // An empty ID means a new card, so the same test picks the insert procedure here and skips the
    // deletions below.
    const QString shownID = edtID->text().trimmed();
    spDo->SetProcedureName(shownID.isEmpty() ? QStringLiteral("SP_MODEL_MAIN_INSERT;1")
                                             : QStringLiteral("SP_MODEL_MAIN_UPDATE;1"));
    spDo->Parameters.Refresh();
    SetRecordParameters(*spDo);
    spDo->ExecProc();
    const qint64 modelId = spDo->ReturnValue().toLongLong();

    const bool sized = Set(edtBedenID);
    // Row 0 is passed over, and so are rows for which RowOf gives nothing.
    std::vector<TRenkKavalaRef> rows;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (TRenkKavalaRef row = ModelMatris::RowOf(*grdMain, r))
            rows.push_back(row);
    if (!shownID.isEmpty()) {
        TStoredProc details(&Connection());
        details.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_LIST;1"));
        details.Parameters.Refresh();
        details.ParamByName(QStringLiteral("@MODELID")) = modelId;
        details.Open();
        TStoredProc del(&Connection());
        del.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_DELETE;1"));
        for (; !details.Eof(); details.Next()) {
            const QString renk = details.FieldByName(QStringLiteral("RENKID")).AsString();
            const QString beden = details.FieldByName(QStringLiteral("BEDENDETAYID")).AsString();
            const QString kavala = details.FieldByName(QStringLiteral("KAVALADETAYID")).AsString();
            // A stored variant stays if one row accepts it. With sizes, Find decides by colour,
            // size and dimension. Without sizes the colour must match and the stored variant must
            // have no size: with colour 4 in the grid, (4, no size) stays, while (4, size 12) is
            // deleted.
            bool kept = false;
            for (const TRenkKavalaRef &row : rows)
                kept = kept || (sized ? row->Find(renk, beden, kavala)
                                      : row->fRenkID == renk && beden.isEmpty());
            if (kept)
                continue;
            del.Parameters.Refresh();
            del.ParamByName(QStringLiteral("@ID")) =
                details.FieldByName(QStringLiteral("ID")).AsLargeInt();
            del.ExecProc();
        }
    }
    TStoredProc ins(&Connection());
    ins.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_INSERT;1"));
    // Sends one variant. The size and dimension parameters are set only when there is a value, so
    // the parameters are refreshed before each call to ins, which all the calls share.
    auto send = [&](const TRenkKavala &ARow, const TBedenRef &ABeden, bool AAktif) {
        ins.Parameters.Refresh();
        ins.ParamByName(QStringLiteral("@MODELID")) = modelId;
        ins.ParamByName(QStringLiteral("@RENKID")) = ARow.fRenkID.toLongLong();
        if (ABeden)
            ins.ParamByName(QStringLiteral("@BEDENDETAYID")) = ABeden->fBedenDetayID.toLongLong();
        if (!ARow.fKavalaDetayID.isEmpty())
            ins.ParamByName(QStringLiteral("@KAVALADETAYID")) = ARow.fKavalaDetayID.toLongLong();
        ins.ParamByName(QStringLiteral("@AKTIF")) = AAktif;
        ins.ExecProc();
    };
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const TRenkKavalaRef row = ModelMatris::RowOf(*grdMain, r);
        if (!row)
            continue;
        // Without a size scale each colour row is one variant, sent as active with no size.
        if (!sized) {
            send(*row, nullptr, true);
            continue;
        }
        // Unticked cells are sent too, with @AKTIF false. Two rows with three size columns make
        // six calls, whatever is ticked.
        for (int c = 2; c < grdMain->ColCount(); ++c)
            if (const TBedenRef beden = ModelMatris::BedenOf(*grdMain, c))
                send(*row, beden, grdMain->Cells(c, r) == QLatin1String("1"));
    }
}
