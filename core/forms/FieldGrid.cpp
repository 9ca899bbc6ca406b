/*
 * Places a panel's fields as rows of a grid layout and gives the scroll area around them a size
 * wish taken from its content. fRow is the next free row: Row and Wide fill it and step on, while
 * Hidden takes none. One column at a time holds the stretch, kept in fStretchColumn; wider rows
 * move it to the right, and StretchControls pins it to the controls' column.
 */
#include "core/forms/FieldGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

TFieldScrollArea::TFieldScrollArea(QWidget *AParent) : QScrollArea(AParent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize TFieldScrollArea::sizeHint() const {
    if (!widget())
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

TFieldGrid::TFieldGrid(QWidget *APanel) : fPanel(APanel) {
    fLayout = qobject_cast<QGridLayout *>(APanel->layout());
    if (!fLayout)
        fLayout = new QGridLayout(APanel);
    // An empty QGridLayout still reports one row, so count() tells it apart from a layout whose
    // single row is in use.
    fRow = fLayout->rowCount() == 1 && fLayout->count() == 0 ? 0 : fLayout->rowCount();
}

TFieldGrid &TFieldGrid::Row(const QString &ACaption, QWidget *AControl,
                            std::initializer_list<QWidget *> AExtras) {
    fLastCaption = nullptr;
    if (!ACaption.isEmpty()) {
        fLastCaption = new QLabel(ACaption, fPanel);
        fLastCaption->setBuddy(AControl);
        fLayout->addWidget(fLastCaption, fRow, 0);
    }
    fLayout->addWidget(AControl, fRow, 1);
    int column = 2;
    for (QWidget *extra : AExtras)
        fLayout->addWidget(extra, fRow, column++);
    // column has passed the last control by now: with two extras it is 4, so StretchAfter(3) gives
    // column 4 the spare room.
    StretchAfter(column - 1);
    ++fRow;
    return *this;
}

QLineEdit *TFieldGrid::Hidden(const QString &AName) {
    auto *edit = Make<QLineEdit>(AName);
    edit->hide();
    return edit;
}

TFieldGrid &TFieldGrid::Wide(QWidget *AControl) {
    fLastCaption = nullptr;
    fLayout->addWidget(AControl, fRow, 0, 1, 2);
    StretchAfter(1);
    ++fRow;
    return *this;
}

TFieldGrid &TFieldGrid::StretchControls() {
    if (fStretchColumn >= 0)
        fLayout->setColumnStretch(fStretchColumn, 0);
    fStretchControls = true;
    fStretchColumn = 1;
    fLayout->setColumnStretch(1, 1);
    return *this;
}

void TFieldGrid::StretchAfter(int AColumn) {
    if (fStretchControls || AColumn + 1 <= fStretchColumn)
        return;
    if (fStretchColumn >= 0)
        fLayout->setColumnStretch(fStretchColumn, 0);
    fStretchColumn = AColumn + 1;
    fLayout->setColumnStretch(fStretchColumn, 1);
}
