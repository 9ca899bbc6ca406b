#pragma once
#include <QColor>
#include <QToolButton>

// A button that shows a colour and offers the colour dialog; the colour it
// holds is what a save stores.
class TRenkSecici : public QToolButton {
    Q_OBJECT
public:
    explicit TRenkSecici(QWidget *parent = nullptr);

    const QColor &Color() const { return fColor; }
    // An invalid colour shows as black.
    void SetColor(const QColor &AColor);
    // The colour dialog on the colour held; the chosen colour is kept.
    void Choose();

private:
    QColor fColor;
};
