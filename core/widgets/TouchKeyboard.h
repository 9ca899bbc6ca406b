#pragma once
#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// An on-screen key pad for touch screens. Its keys never take the focus and
// type nothing themselves: a tap reports the key's index, and the form
// decides where it goes (TypeKey sends it to the control that has the focus).
// Each form gives its keys and where they sit; the touch login's numeric pad
// and the touch lists' letter pad are kept here.
class TTouchKeyboard : public QWidget {
    Q_OBJECT
public:
    struct TKey {
        QString Caption;
        int Key;      // Qt::Key
        QString Text; // what the key types; empty for the control keys
    };
    // Where a key sits on the pad's grid.
    struct TPlace {
        int Row, Column, Rows = 1, Columns = 1;
    };
    // The touch login's pad: "Num Lock", "Aşağı", "Yukarı", "Sil", "7", "8",
    // "9", "+", "4", "5", "6", "1", "2", "3", "Enter", "0", ".", in this order.
    static const QList<TKey> &NumericKeys();
    static const QList<TPlace> &NumericPlaces();
    // The digits, the Turkish letters in keyboard rows, "*", space and the
    // back space, for typing into search and note fields.
    static const QList<TKey> &LetterKeys();
    static const QList<TPlace> &LetterPlaces();

    // The login's numeric pad.
    explicit TTouchKeyboard(QWidget *parent = nullptr);
    TTouchKeyboard(const QList<TKey> &AKeys, const QList<TPlace> &APlaces, QWidget *parent,
                   QSize AKeySize = QSize(64, 56));

    QPushButton *Button(int AIndex) const { return fButtons.at(AIndex); }
    int KeyCount() const { return int(fButtons.size()); }
    const TKey &Key(int AIndex) const { return fKeys.at(AIndex); }

    // The key pressed and released in ATarget, or in the control that has the
    // focus when ATarget is null.
    static void TypeKey(const TKey &AKey, QWidget *ATarget = nullptr);

signals:
    void KeyClicked(int AIndex);

private:
    QList<TKey> fKeys;
    QList<QPushButton *> fButtons;
};

// A letter pad that types into the focused control of its window, as the
// touch lists and the note fields want it.
TTouchKeyboard *NewTypingKeyboard(QWidget *AParent);
