#pragma once
#include "core/text/Decimal.h"

#include <QDialog>
#include <QFrame>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <map>
#include <vector>

class TDocumentGrid;
class TNumberEdit;
class QButtonGroup;
class QListWidget;
class QCheckBox;
class QLineEdit;
class QMenu;
class TConnection;
class QRadioButton;

// The tools every document form gives its line grid: adding and deleting
// lines, deleting the lines that meet a numeric criterion, showing and hiding
// columns with the widths kept per form in "Graphic.ini", the lines written to
// a text file and read back into a new document, and a spreadsheet copy.
//
// The grid's columns: 0 the line number, 2 the database ID of a saved line, 3
// the deletion mark ("1": a saved line the user deleted; hidden, kept for the
// save). A column whose tag is 1 is outside the column tools.

constexpr int GridIDColumn = 2;
constexpr int GridDeleteColumn = 3;
// The lines a new document starts with, below the header row.
constexpr int GridEmptyLines = 10;

// --- lines
// A command of a line grid's pop-up menu: its text, its key and what it does.
struct TGridLineCommand {
    QString Text;
    QKeySequence Key;
    std::function<void()> Run;
};
// Gives the grid a pop-up menu with these commands, in this order, owned by
// AOwner; their keys work while the grid or one of its editors has the focus.
QMenu *AddGridLineMenu(TDocumentGrid &AGrid, QWidget *AOwner,
                       const std::vector<TGridLineCommand> &ACommands);
// Writes the lines of a dialog's line grid (rows 1 .. last, removed ones
// included) in one transaction: ASaveLine writes line ARow or leaves it. A
// failure rolls every line back and shows ARow + " Nolu Satırda " +
// AFailure(ARow) + "\r\nHata : " + the database's text, the grid as the user
// left it. True when every line was written; the caller then reloads.
bool SaveGridLines(TDocumentGrid &AGrid, TConnection &AConn,
                   const std::function<void(int ARow)> &ASaveLine,
                   const std::function<QString(int ARow)> &AFailure);

// Inserts one empty line at ARow (the line numbers follow).
void InsertGridLine(TDocumentGrid &AGrid, int ARow);
// A saved line (it has an ID) gets the deletion mark and disappears; an unsaved
// one is removed. When only the header row remains the grid gets its 10 empty
// lines again.
void DeleteGridLine(TDocumentGrid &AGrid, int ARow);

// The sum of a column over the lines that are shown (a line marked deleted
// does not count); cells that are no number count 0.
TDecimal SumGridColumn(const TDocumentGrid &AGrid, int ACol);

// --- criterion delete
enum class TCriterionOperator { Equal, Less, Greater, LessEqual, GreaterEqual, NotEqual };
// The six entries of the operator choice, in the order of the enum.
QStringList CriterionOperatorTexts();
// Marks deleted every line from row 1 on whose cell in ACol is not empty and,
// read as a number (0 when unreadable), meets the operator against AValue.
// Returns how many lines it marked.
int MarkLinesByCriterion(TDocumentGrid &AGrid, int ACol, TCriterionOperator AOperator,
                         const TDecimal &AValue);
// Asks first ("Uyarı"); No changes nothing. Works on the grid's current column.
bool CriterionDelete(TDocumentGrid &AGrid, TCriterionOperator AOperator, const TDecimal &AValue);

// --- column layout in "Graphic.ini" (section: the form's name)
// The column widths the user sees are stored as they stand (0: hidden).
// False when the file cannot be written.
bool StoreColumnWidths(const TDocumentGrid &AGrid, const QString &AFormName);
// Applies the stored widths when the section has them: with a stored version
// other than AFormVersion the design widths (what the grid has now) are kept
// and written with the new version; otherwise each column takes its stored
// width. A column that ends with width 0 is made read-only.
void ApplyStoredColumnWidths(TDocumentGrid &AGrid, const QString &AFormName, int AFormVersion);

struct TColumnChoice {
    int Col = 0;
    QString Caption;
    bool Shown = false;
};
// The entries of the column chooser: every column from 1 on whose tag is not 1.
std::vector<TColumnChoice> ColumnChoices(const TDocumentGrid &AGrid);
// A shown column without width gets 50; a hidden one width 0 and read-only.
// Then the widths are stored.
void ApplyColumnChoices(TDocumentGrid &AGrid, const std::vector<TColumnChoice> &AChoices,
                        const QString &AFormName);

// --- the grid as a file
// What a grid file holds: the counts (header row and line-number column
// included), the column widths and the non-empty cells.
struct TGridFileCell {
    int Col = 0;
    int Row = 0;
    QString Text;
    // A spreadsheet's number as it was stored (a date is a day number there);
    // NaN for a text cell.
    double Number = std::numeric_limits<double>::quiet_NaN();
};
struct TGridFile {
    int Cols = 0;
    int Rows = 0;
    std::vector<std::pair<int, int>> Widths; // column, width
    std::vector<TGridFileCell> Cells;
    // The columns' editors: a spreadsheet gets numbers and dates of those
    // columns as typed cells, and reading one back turns a day number in a
    // date column into the date.
    std::map<int, int> Editors; // column -> TGridEditor
};

// The most rows a file may bring into a grid.
constexpr int GridFileMaxRows = 100000;

// The text of a refused file ("File contains no data or corrupt file " + name).
QString CorruptGridFileText(const QString &AFileName);

// The shown rows of the grid, renumbered without the rows that the deletion
// filter hides.
TGridFile GridToFile(const TDocumentGrid &AGrid);
// Puts a file into the grid: its row count, the widths of existing columns,
// the cells inside the grid; then empties the line IDs (the lines are new) and
// makes the check-box cells ticked unless their text is "N" or "0".
void LoadGridFile(TDocumentGrid &AGrid, const TGridFile &AFile);

// UTF-16 text with a byte-order mark, one record per line: "cols,rows",
// "cw <col>,<width>" for every column, "<col>,<row>,<text>" for every
// non-empty cell (a carriage return written as a tab, a line feed as a
// backspace, NUL as the character 1).
bool WriteGridTextFile(const TGridFile &AFile, const QString &AFileName, QString *AError = nullptr);
// Refuses (false, with the reason) a file whose counts are missing, zero or
// too large, and one with a line in no known form; a refused file gives no
// partial result.
bool ReadGridTextFile(const QString &AFileName, TGridFile &AFile, QString *AError = nullptr);

// The first sheet of a spreadsheet workbook, every cell a text (no formats).
bool WriteGridXlsxFile(const TGridFile &AFile, const QString &AFileName, QString *AError = nullptr);
bool ReadGridXlsxFile(const QString &AFileName, TGridFile &AFile, QString *AError = nullptr);

// --- the menu commands, with their file dialogs and messages
// ANewDocument starts a new document (the form's "new" button) and answers
// whether the form now shows one; without it the import stops. ACalculate
// totals the document afterwards.
using TNewDocumentHook = std::function<bool()>;
using TCalculateHook = std::function<void()>;

// "Dışarı At": ".Txt" is appended to the chosen name. False when cancelled or
// failed (the failure is shown).
bool ExportGridText(const TDocumentGrid &AGrid);
// "İçeri Al": the file is read first, so a refused file leaves the document
// as it was.
bool ImportGridText(TDocumentGrid &AGrid, const TNewDocumentHook &ANewDocument,
                    const TCalculateHook &ACalculate);
// "Excele Gönder": ".xlsx" is appended to the chosen name.
bool ExportGridXlsx(const TDocumentGrid &AGrid);
bool ImportGridXlsx(TDocumentGrid &AGrid, const TNewDocumentHook &ANewDocument,
                    const TCalculateHook &ACalculate);

// --- finding text
struct TGridFindOptions {
    bool Forward = true;            // "Yön"
    bool CurrentColumnOnly = false; // "Alan": the cursor's column or every column
    bool MatchCase = false;         // "Seçenekler"
    bool WholeCell = false;
};
// The next cell after (ACol, ARow) (row by row, the shown lines only, from
// column 1 on) whose text holds AText; (0, 0) starts at the beginning (the end
// when searching backwards). False when there is none; the position then stays.
bool FindGridText(const TDocumentGrid &AGrid, const QString &AText,
                  const TGridFindOptions &AOptions, int &ACol, int &ARow);

// The find dialog that a click on the grid's top-left cell opens. "Tamam"
// finds the next cell and selects it; "Vazgeç" closes it.
class TGridFindDialog : public QDialog {
    Q_OBJECT
public:
    TGridFindDialog(TDocumentGrid &AGrid, QWidget *parent);
    QLineEdit *TextEdit() const { return fText; }
    TGridFindOptions Options() const;
    void SetOptions(const TGridFindOptions &AOptions);
    // Finds the next match; shows "Aradığınız Bilgi Bulunamadı" when the text
    // occurs nowhere and "Daha Fazla Sonuç Bulunamadı" when no further match
    // follows the last one.
    bool FindNext();

private:
    TDocumentGrid &fGrid;
    QLineEdit *fText;
    QRadioButton *fForward, *fBackward, *fAllColumns, *fCurrentColumn;
    QCheckBox *fMatchCase, *fWholeCell;
    bool fFoundOnce = false;
    QString fLastText;
    int fCol = 0, fRow = 0;
};

// --- the floating panels of the form
// The column chooser `pnlColumns`: the check list `lstColumns` in two columns
// and "Tamam" (`btnColumnOk`), which applies the choice, stores the widths and
// hides the panel.
class TColumnChooserPanel : public QFrame {
    Q_OBJECT
public:
    TColumnChooserPanel(TDocumentGrid &AGrid, QString AFormName, QWidget *parent);
    // Fills the list from the grid, centres the panel on its parent and shows it.
    void Popup();
    QListWidget *List() const { return fList; }
    void Accept();

private:
    TDocumentGrid &fGrid;
    QString fFormName;
    QListWidget *fList;
};

// The criterion panel `pnlKriterDel`: the value `edtKriterDel`, the operator
// choice `rgpKriterDel`, "Tamam" (asks, marks, closes) and "Kapat".
class TCriterionPanel : public QFrame {
    Q_OBJECT
public:
    TCriterionPanel(TDocumentGrid &AGrid, QWidget *parent);
    void Popup();
    TNumberEdit *ValueEdit() const { return fValue; }
    TCriterionOperator Operator() const;
    void SetOperator(TCriterionOperator AOperator);
    void Accept();

private:
    TDocumentGrid &fGrid;
    TNumberEdit *fValue;
    QButtonGroup *fOperators;
};
