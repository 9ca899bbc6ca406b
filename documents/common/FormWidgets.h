#pragma once
#include <QString>
#include <vector>

class QFrame;
class QWidget;
class TDocumentGrid;
class TfrmGridTanim;

// The small widgets every trade document form makes the same way.

// A panel that floats over the form while it is open; hidden at first.
QFrame *FloatingPanel(QWidget *AParent, const char *AName, const QString &ATitle);
// A floating panel centred on the form it floats over, shown and brought
// to the front.
void ShowCentred(QWidget &APanel);
// The find dialog of a grid (a click on its top-left cell), one for each
// grid, found again by its name AName among AOwner's children.
void ShowGridFind(TDocumentGrid &AGrid, QWidget *AOwner, const QString &AName);
// A grid of ACols columns and ten empty numbered rows under its title row.
TDocumentGrid *MakeGrid(QWidget *AParent, const char *AName, int ACols);
// The first row from 1 whose column ACol is empty, or the last row: where
// the cursor goes when the lines' tab or grid is entered.
int FirstEmptyRow(const TDocumentGrid &AGrid, int ACol);
// The panel laid out in AColumns columns of fields side by side, each
// column's fields at its top.
std::vector<QWidget *> FieldColumns(QWidget *APanel, int AColumns);
// Whether a document form holds a new document without a line (no stock in
// column AStokIDColumn of any row): the only one that lines may be
// transferred into.
bool IsFreshDocument(const TfrmGridTanim &AForm, int AStokIDColumn);
