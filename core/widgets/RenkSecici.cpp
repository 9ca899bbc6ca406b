/*
 * Holds one colour and shows it on the button; the constructor and the dialog's choice both go
 * through SetColor, so the held colour, the palette and the caption stay in step.
 */
#include "core/widgets/RenkSecici.h"
#include "core/text/RenkText.h"
#include "core/ui/Prompt.h"

#include <QColorDialog>

TRenkSecici::TRenkSecici(QWidget *parent) : QToolButton(parent), fColor(Qt::black) {
    setAutoFillBackground(true);
    setMinimumWidth(80);
    SetColor(fColor);
    connect(this, &QToolButton::clicked, this, &TRenkSecici::Choose);
}

void TRenkSecici::SetColor(const QColor &AColor) {
    fColor = AColor.isValid() ? AColor : QColor(Qt::black);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, fColor);
    palette.setColor(QPalette::Window, fColor);
    setPalette(palette);
    setText(RenkText::ColorToText(fColor));
}

void TRenkSecici::Choose() {
    QColorDialog dialog(fColor, this);
    // A cancelled dialog leaves colour, palette and caption as they were.
    if (RunModal(dialog) == QDialog::Accepted)
        SetColor(dialog.currentColor());
}
