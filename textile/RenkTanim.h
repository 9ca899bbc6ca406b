#pragma once
#include "core/forms/Tanim.h"
#include "core/widgets/RenkSecici.h"

class QLineEdit;
class TListGrid;

// Paints the swatch column ASwatchField of a list whose rows carry their
// colour text in RENK; rows without a colour that converts keep the grid's
// own painting.
void PaintRenkSwatches(TListGrid &AGrid, const QString &ASwatchField);

// The colours ("Renk Tanımları"): code, description and the colour the lists
// paint. The colours name no code field, so nothing goes to the change log.
class TfrmRenkTanim : public TfrmTanim {
    Q_OBJECT
public:
    explicit TfrmRenkTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    void btnNewClick() override;
    bool btnSaveClick() override;
    void spBrowseAfterScroll() override;

    QLineEdit *edtKod;
    QLineEdit *edtAciklama;
    TRenkSecici *cbRenk;
};
