#pragma once
#include <QString>
#include <initializer_list>

#include <QScrollArea>

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The scrolling frame of a form's fields: it asks for all the room its fields
// want (a plain scroll area caps its wish at a few hundred pixels) and scrolls
// only when the window cannot give it.
class TFieldScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit TFieldScrollArea(QWidget *AParent = nullptr);
    QSize sizeHint() const override;
};

// The rows of a card's fields: a caption in the first column, its control
// in the second, further controls of the same row after it (a button, a
// second edit), the column after the last one stretching. Replaces the
// grid-placing lambdas each form used to write.
//   TFieldGrid grid(pnlFields);
//   grid.Row(QStringLiteral("KDV Miktarı"), edtKDV).Row(QStringLiteral("Açıklama"), edtAciklama);
class TFieldGrid {
public:
    // Lays out APanel (which gets a grid layout unless it has one) from its
    // first free row on.
    explicit TFieldGrid(QWidget *APanel);

    QWidget *Panel() const { return fPanel; }
    QGridLayout *Layout() const { return fLayout; }
    // The row the next Row call fills.
    int CurrentRow() const { return fRow; }

    // An empty caption leaves the caption column of the row empty.
    TFieldGrid &Row(const QString &ACaption, QWidget *AControl,
                    std::initializer_list<QWidget *> AExtras = {});
    // A control across the caption and control columns, with no caption.
    TFieldGrid &Wide(QWidget *AControl);
    // The controls' column takes the room the panel has to spare, not the
    // column after the last one (a window whose edits grow with it).
    TFieldGrid &StretchControls();
    // The caption label of the last row (nullptr after Wide).
    QLabel *LastCaption() const { return fLastCaption; }
    // Makes a control of the panel with its object name.
    template <typename TControl> TControl *Make(const QString &AName) {
        auto *control = new TControl(fPanel);
        control->setObjectName(AName);
        return control;
    }
    // A hidden edit of the panel, in no row: the ID behind a lookup edit.
    QLineEdit *Hidden(const QString &AName);

private:
    void StretchAfter(int AColumn);

    QWidget *fPanel;
    QGridLayout *fLayout;
    int fRow = 0;
    int fStretchColumn = -1;
    bool fStretchControls = false;
    QLabel *fLastCaption = nullptr;
};
