#pragma once
#include "documents/common/ModelLines.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QKeySequence;
class QKeyEvent;
class QMenu;
class QWidget;
class TDocumentGrid;
class TfrmGridTanim;

// The wiring a trade document form gives its model grid, the same on every
// form: what each of the grid's events calls. Lines gives the shared
// model-line code over the grid; Guard runs a handler as the form runs its
// buttons (showing a database error).
struct TModelGridEvents {
    std::function<TModelLines()> Lines;
    std::function<void(const std::function<void()> &)> Guard;
    // The current row (iModelActiveRow) moved.
    std::function<void(int ARow)> ActiveRow;
    std::function<bool(int ACol, int ARow, QString &AValue)> Validate;
    std::function<bool(QKeyEvent *AKey)> KeyDown;
    // The quantity matrix of a row, the model list.
    std::function<void(int ARow)> Quantities;
    std::function<void()> List;
    // The side of the unit list ("A" or "S").
    std::function<QString()> AlisSatis;
    // A unit was taken into a row: the row is worked out again.
    std::function<void(int ARow)> UnitTaken;
};

// The grid's colours, validation, keys, current row, unit drop-down, the
// matrix button, the title clicks (the model list on the code and name, the
// find dialog on the corner) and a context menu AMenu made for it.
void ConnectModelGrid(QWidget *AForm, TDocumentGrid &AGrid, QMenu *&AMenu,
                      const TModelGridEvents &AEvents);

// An item of the model grid's menu whose key works while the grid has the
// focus.
QAction *ModelMenuItem(QMenu &AMenu, TDocumentGrid &AGrid, const char *AName,
                       const QString &ACaption, const QKeySequence &AKey,
                       const std::function<void()> &AHandler);

// The model rows expanded into the stock lines with the merge box AMerge
// off for the run (a variant on two rows makes two lines); then, when the
// expansion ran, AAfter (the lines worked out again) and the lines
// renumbered, and its failure shown. False when it failed.
bool ExpandModelRows(TModelLines &ALines, const TModelExpansion &AExpansion, QCheckBox &AMerge,
                     const std::function<void()> &AAfter);

// The model grid's row commands, the same on every form. "Satır Sil": the
// grid's current row (else AActiveRow) deleted, or marked deleted when it is
// stored, the active row kept on a row of the grid, ATotals after.
// "İçeri Al": a text file's rows into a new document of AForm (its new
// button pressed; nothing goes in when the form keeps the document it shows,
// its user having kept his edits), ARecalculate after.
void DeleteModelRow(TDocumentGrid &AGrid, int &AActiveRow, const std::function<void()> &ATotals);
void ImportModelRows(TfrmGridTanim &AForm, TDocumentGrid &AGrid,
                     const std::function<void()> &ARecalculate);
