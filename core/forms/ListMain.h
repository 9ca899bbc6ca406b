#pragma once
#include "core/db/Procedures.h"
#include "core/widgets/ListGrid.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TStoredProc;

// Where a lookup list writes a chosen value in the calling form: an edit, or
// anything else that takes a text. Empty targets are not written.
class TListTarget {
public:
    TListTarget() = default;
    TListTarget(std::nullptr_t) {}
    TListTarget(QLineEdit *edit);
    TListTarget(std::function<void(const QString &)> setter) : fSetter(std::move(setter)) {}

    bool IsSet() const { return bool(fSetter); }
    void SetText(const QString &text) const {
        if (fSetter)
            fSetter(text);
    }

private:
    std::function<void(const QString &)> fSetter;
};

// The base of every lookup and list window. A derived list names its form
// (objectName), caption, list procedure (spList->SetProcedureName) and
// columns (AddColumn) in its constructor, and overrides spListBeforeOpen for
// the procedure's parameters that are no search fields (running the base
// handler first). The search edits are built from the procedure's declared
// parameters: one per visible column whose field F has a parameter "@" + F.
//
// Calling order: create the list, SetParameters, exec() (ShowModal), read the
// targets or csSubList() after Accepted, delete the list.
class TfrmlstMain : public QDialog {
    Q_OBJECT
public:
    TfrmlstMain(bool AMultiSelect, const QString &AIndexFieldName, const QString &ASetFieldName,
                const QString &ASetFieldValue, QWidget *parent = nullptr);
    ~TfrmlstMain() override;

    // Stores the targets and the result fields copied into them; a pair with an
    // empty target or field name is not written back.
    void SetParameters(TListTarget AIDObj, const QString &AIDFieldName, TListTarget ARetObj,
                       const QString &ARetFieldName);

    // The creation steps that need the derived list's procedure and columns
    // (the selection's columns, the search edits, the first open). The first
    // show runs them; a caller that works with the list before showing it calls
    // this itself. Runs once.
    void EnsureCreated();
    int exec() override; // ShowModal

    // The search handler of every search edit: Down focuses the grid, Enter
    // runs the search. True when the key was used.
    bool edtDefaultKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift = {});
    // Enter in the first search edit (or without one): the search as the user runs it.
    void Search();
    // Closes the list procedure, lets spListBeforeOpen fill the parameters and
    // opens it again with the values set so far.
    void OpenList();

    void PrepareSearchEdits();
    void TransferSelection();
    void LoadCriteria();
    void SaveCriteria();
    // "&Tamam": the criteria, the selection and the targets; closes with OK.
    void Confirm();
    // Esc and "Kapat": asks first when several rows are chosen.
    void CloseList();

    // The declared columns of the list (the selection takes the same).
    void AddColumn(TListColumn column);

    // Paging, for a list whose procedure gives its rows in the order of a key,
    // takes at most "@RECORDCOUNT" of them and goes on after the key its
    // parameters are given: a search reads the first APageSize rows, the
    // grid the next page when it is scrolled to its last row. AKeys pairs each
    // key field of the rows with the parameter that takes its value from the
    // last row held (NULL as 0). A limit that spListBeforeOpen sets itself
    // (the first run's) is kept and reads no further pages.
    void SetPaging(int APageSize, std::vector<std::pair<QString, QString>> AKeys);
    // Whether rows of the last search are not read yet.
    bool CanFetchMore() const { return fMorePages; }
    // The next page after the rows held; nothing when there is none.
    void FetchMore();
    // Every page left, for what needs the whole result (printing, the export).
    void FetchAll();

    // A text shown in the empty search edit of a field, and as its tool tip:
    // how the list matches what is typed there. Kept for the edits that
    // PrepareSearchEdits makes again later.
    void SetSearchHint(const QString &AFieldName, const QString &AHint);

    // The search edit of a field, nullptr when there is none.
    QLineEdit *SearchEdit(const QString &fieldName) const;
    // The search edits left to right.
    std::vector<QLineEdit *> SearchEdits() const;
    // The chosen rows, with every field of the list's rows. Its cursor is the
    // selection's current row. Read it; change the selection through the form.
    TDataSet &csSubList();
    QString StatusText(int panel) const;

    QWidget *pnlTop;
    QLineEdit *edtDefault;
    TListGrid *grdList;
    TListGrid *grdSubList;
    TStoredProc *spList;
    QWidget *pnlBottom;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnSelect;
    QCheckBox *chkIsCriterSave;
    QStatusBar *sBar;
    QProgressBar *pBar;
    QWidget *pnlColumns;
    QListWidget *lstColumns;
    QPushButton *btnColOk;
    QMenu *popGrid;
    QMenu *popSubGrid;

    bool IsFirstRun = true;
    Qt::KeyboardModifiers OldShiftState;
    int OldKey = 999;
    TListTarget IDObj;
    TListTarget RetObj;
    QString SetFieldName;
    QString SetFieldValue;
    QString IDFieldName;
    QString RetFieldName;
    QString IndexFieldName;

    // The colours of a chosen row and of alternate rows.
    static QColor ChosenRowColor() { return TListGridModel::ChosenRowColor(); }

protected:
    // Sets "@RECORDCOUNT" to 50 on the first open where the procedure has it.
    virtual void spListBeforeOpen(TStoredProc &DataSet);
    virtual void FormCreate();
    virtual void FormShow();
    // Stores the grid layout and the form size.
    virtual void FormClose();
    // Key preview: sees every key of the form's controls first. True when the
    // key was used (derived lists handle their keys, then call the base).
    virtual bool FormKeyDown(QObject *Sender, QKeyEvent *Key);
    // The colour of a cell of the list: chosen or alternate.
    virtual QColor grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName);
    virtual void grdListDBTableView1DblClick();
    // The controls of the filter panels whose values are kept with the
    // criteria, besides the search edits: by default the named edits, check
    // boxes and combo boxes inside the panels "pnlOzelKod" and "pnlOzelKodH"
    // (the stock and current-account lists have them).
    virtual std::vector<QWidget *> CriterionControls() const;
    // The section of "Ayarlar.ini" the criteria are kept in: the form's name
    // and "_Kriter" unless a list keeps them elsewhere.
    virtual QString CriterionSection() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void BuildForm();
    void BuildSelectionColumns();
    bool grdListKeyDown(QKeyEvent *Key);
    void AddRowToSelection(int row, bool &stop);
    bool RowIsChosen(int row) const;
    bool IsSearchEdit(QObject *object) const;
    void UpdateCount();
    // FetchAll, a failure told to the user: false when not every row is read.
    bool FetchAllOrSay();
    void ShowSelection(bool show);
    void ShowColumnChooser();
    void ApplyColumnChooser();
    void StoreSizeAndLayout();
    void RemoveSelectionRow(int row);
    void ExportGrid(TListGrid *grid);
    void WatchKeys(QWidget *w);

    std::vector<TListColumn> fDeclared;
    QHash<QString, QString> fSearchHints; // upper-cased field name -> hint
    int fPageSize = 0;
    std::vector<std::pair<QString, QString>> fPageKeys;
    // The parameters of the last search, to read its further pages with.
    std::vector<TParameter> fPageParams;
    bool fMorePages = false;
    QLabel *fPanels[6] = {};
    QSet<QString> fChosenKeys; // IndexFieldName values in the selection
    bool fCreated = false;
    bool fClosing = false;
    bool fTransferring = false;
    bool fEscPressed = false;
};

class TConnection;
// A plain lookup's whole definition: its form name, caption and procedure
// (on AConn, or the company connection when null), "ID" hidden first, the
// visible columns in order, then the hidden fields and the four audit columns,
// all offered in the column chooser.
void DefineList(TfrmlstMain &AList, TConnection *AConn, const QString &AFormName,
                const QString &ACaption, const QString &AProcedure,
                std::initializer_list<TListColumn> AVisible,
                std::initializer_list<const char *> AHidden = {});
