/*
 * Edits the colour definitions and paints their swatches in the list. The code and the description
 * are bound fields, while the colour picker is handled by hand: spBrowseAfterScroll fills it from
 * the row's RENK text and btnSaveClick turns it back into text. RenkText does the conversion in
 * both directions, so the list, the picker and the stored value share one text format.
 */
#include "textile/RenkTanim.h"
#include "core/db/StoredProc.h"
#include "core/text/RenkText.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QLineEdit>
#include <QPushButton>

void PaintRenkSwatches(TListGrid &AGrid, const QString &ASwatchField) {
    TListGridModel *model = AGrid.Model();
    // The hook outlives this call, so it holds copies of the model pointer and of the field name.
    // It is kept by the same model it points to.
    model->SetCellColorHook([model, ASwatchField](int ARow, const QString &AField) {
        if (AField == ASwatchField) {
            const QColor colour =
                RenkText::TextToColor(model->Value(ARow, QStringLiteral("RENK")).toString());
            if (colour.isValid())
                return colour;
        }
        return model->BaseBackground(ARow);
    });
}

TfrmRenkTanim::TfrmRenkTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmRenkTanim"));
    setWindowTitle(QStringLiteral("Renk Tanımları"));
    fTableName = QStringLiteral("RENK_TIP");

    TFieldGrid grid(pnlFields);
    edtKod = AddField<QLineEdit>(grid, QStringLiteral("edtKod"), QStringLiteral("KOD"),
                                 QStringLiteral("Renk Kodu"))
                 .Required(QStringLiteral("Renk Kodu Boş Geçilemez.!"));
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                      .Required(QStringLiteral("Açıklama Boş Geçilemez.!"));
    // Made without a field name, unlike the two edits above, which is why loading and saving the
    // colour need their own lines.
    cbRenk = grid.Make<TRenkSecici>(QStringLiteral("cbRenk"));
    grid.Row(QStringLiteral("Renk"), cbRenk);

    // RENK is among the columns because the swatch hook reads each row's colour text from it;
    // RENKSWATCH is only the cell that gets painted.
    grdList->SetColumns({TListColumn{QStringLiteral("KOD"), QStringLiteral("Renk Kodu")},
                         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                         TListColumn{QStringLiteral("RENKSWATCH"), QStringLiteral("Renk"), 80},
                         TListColumn{QStringLiteral("RENK"), QStringLiteral("RENK"), 0, false}});
    PaintRenkSwatches(*grdList, QStringLiteral("RENKSWATCH"));

    spBrowse->SetProcedureName(QStringLiteral("SP_RENK_TIP_LIST;1"));
    FormCreate();
    edtAciklama->setMaxLength(30);
    btnSearch->setEnabled(false);
}

void TfrmRenkTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtKod->setFocus();
}

void TfrmRenkTanim::spBrowseAfterScroll() {
    TfrmTanim::spBrowseAfterScroll();
    // Without a current row there is no colour to read, so the picker stays as the base call left
    // it.
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    // A colour created elsewhere without a colour text shows as black.
    cbRenk->SetColor(
        RenkText::TextToColor(spBrowse->FieldByName(QStringLiteral("RENK")).AsString()));
}

bool TfrmRenkTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // The ID on the card decides between changing the stored colour and adding a new one.
    const bool update = !edtID->text().trimmed().isEmpty();
    return SaveRecord(QStringLiteral("Renk Tanımı Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(update ? QStringLiteral("SP_RENK_TIP_UPDATE;1")
                                      : QStringLiteral("SP_RENK_TIP_INSERT;1"));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        // These three are set after SetRecordParameters, so their values are the ones sent: the
        // colour as text, the code and the description as typed.
        spDo->ParamByName(QStringLiteral("@RENK")) = RenkText::ColorToText(cbRenk->Color());
        spDo->ParamByName(QStringLiteral("@KOD")) = edtKod->text();
        spDo->ParamByName(QStringLiteral("@ACIKLAMA")) = edtAciklama->text();
        spDo->ExecProc();
    });
}
