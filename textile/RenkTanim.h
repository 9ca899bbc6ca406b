#pragma once
#include "core/forms/Tanim.h"

#include <QColor>
#include <QToolButton>

class QLineEdit;
class TListGrid;

// A button that shows a colour and offers the colour dialog; the colour it
// holds is what a save stores.
class TRenkSecici : public QToolButton {
    Q_OBJECT
public:
    explicit TRenkSecici(QWidget *parent = nullptr);

    const QColor &Color() const { return fColor; }
    void SetColor(const QColor &AColor);
    // The colour dialog on the colour held; the chosen colour is kept.
    void Choose();

private:
    QColor fColor;
};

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
