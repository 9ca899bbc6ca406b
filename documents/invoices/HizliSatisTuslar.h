#pragma once
#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// The touch pads of the quick-sale invoice. Their keys never take the focus,
// so that what a key types reaches the control being edited: the grid, its
// cell editor or an edit of the form.
class THizliSatisTusTakimi : public QWidget {
    Q_OBJECT
public:
    struct TTus {
        QString Caption;
        int Key;      // Qt::Key; 0 for a key the form handles
        QString Text; // what the key types; empty for the control keys
    };

    QPushButton *Button(int AIndex) const { return fButtons.value(AIndex); }
    int KeyCount() const { return int(fButtons.size()); }
    const TTus &Tus(int AIndex) const { return fTuslar.at(AIndex); }

    // A press and release of the key AIndex sent to the focused control.
    void SendKey(int AIndex) const;

signals:
    // Every key tap, by its index.
    void KeyClicked(int AIndex);

protected:
    THizliSatisTusTakimi(QList<TTus> ATuslar, int AColumns, QWidget *parent);

private:
    QList<TTus> fTuslar;
    QList<QPushButton *> fButtons;
};

// kbArrow: "Sil" (backspace), "Satır Sil", "Enter", "KISAYOL", "KLAVYE", up,
// left, down and right, in this order. The editing and moving keys go to the
// focused control; the other three are the form's (their signals).
class THizliSatisOkTuslari : public THizliSatisTusTakimi {
    Q_OBJECT
public:
    enum TIndex {
        tSil = 0,
        tSatirSil = 1,
        tEnter = 2,
        tKisayol = 3,
        tKlavye = 4,
        tYukari = 5,
        tSol = 6,
        tAsagi = 7,
        tSag = 8
    };
    explicit THizliSatisOkTuslari(QWidget *parent = nullptr);

    // kbArrowKeyClick: what a tap of key AIndex does; above 8 nothing.
    void kbArrowKeyClick(int AIndex);

signals:
    void SatirSilClicked();
    void KisayolClicked();
    void KlavyeClicked();
};

// kbNumeric: "7" "8" "9" "4" "5" "6" "1" "2" "3" "*" "0" ".", each typed into
// the focused control (the grid reads "." as the decimal separator and "*"
// in the code column as the quantity).
class THizliSatisSayiTuslari : public THizliSatisTusTakimi {
    Q_OBJECT
public:
    explicit THizliSatisSayiTuslari(QWidget *parent = nullptr);
};
