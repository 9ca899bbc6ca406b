#pragma once
#include <QString>
#include <QVariant>
#include <deque>
#include <vector>

class QWidget;
class TDataSet;
struct TListColumn;
class TStoredProc;
struct TTableDef;

// How a bound field goes into the save's procedure.
enum class TSendMode {
    Value,          // always, as the control holds it ("" for an empty edit)
    NullWhenBlank,  // an explicit NULL when the control is blank
    UnsetWhenBlank, // not at all when blank, so the procedure's default applies
    Never,          // shown only (a name looked up through another column)
};

// One regular field of a card or a document header: a control bound to a
// column of the browse row and to the parameter "@" + column of the save.
// Declared once, in the form's constructor; the form base derives from it the
// maximum length (from the table's declaration), Clear, the load from the
// browse row, the required check and the parameter.
//
// The control's kind decides how its value is read and written: a number
// edit, a date edit, a check box (a Boolean column), a spin box, a combo box
// (its items' data when they carry any, else their texts), a plain text edit,
// or a line edit (also the lookup and code edits).
class TFieldBinding {
public:
    TFieldBinding(QWidget *AControl, const QString &AColumn);

    QWidget *Control() const { return fControl; }
    const QString &Column() const { return fColumn; }
    const QString &Caption() const { return fCaption; }
    const QString &RequiredText() const { return fRequired; }
    TSendMode Send() const { return fSend; }
    bool InGrid() const { return fInGrid; }
    bool KeepsOnClear() const { return fKeepOnClear; }
    int GridWidth() const { return fGridWidth; }
    // The grid's heading: the caption unless ShowInGrid was given another.
    QString GridCaption() const { return fGridCaption.isEmpty() ? fCaption : fGridCaption; }

    // The text shown beside the control and, with InGrid, the grid's heading.
    TFieldBinding &SetCaption(const QString &ACaption);
    // A blank control refuses the save with this text (the error box shows
    // it); the checks run in declaration order, before the form's own.
    TFieldBinding &Required(const QString &AText);
    TFieldBinding &NullWhenBlank();
    TFieldBinding &UnsetWhenBlank();
    TFieldBinding &LoadOnly();
    // Clear leaves the control as it is (a new record starts with the value
    // of the record shown before).
    TFieldBinding &KeepOnClear();
    // The column's declared type: a line edit over an integer column (the
    // hidden ID behind a lookup) sends its text as a number, null when blank.
    void SetColumnType(int AType) { fColumnType = AType; }
    // A column of the browse grid, in declaration order after the hidden ID.
    TFieldBinding &ShowInGrid(int AWidth = 0, const QString &AHeading = QString());

    // Whether the control holds nothing: an empty or blank text, an empty
    // number or date edit, no combo entry; a check box or spin box never is.
    bool IsBlank() const;
    // The value as the procedure takes it (null for a blank number or date).
    QVariant Value() const;
    void SetValue(const QVariant &AValue);
    void Clear();

private:
    QWidget *fControl;
    QString fColumn;
    QString fCaption;
    QString fRequired;
    TSendMode fSend = TSendMode::Value;
    bool fInGrid = false;
    bool fKeepOnClear = false;
    int fGridWidth = 0;
    int fColumnType = -1; // a TColumnType once the declaration is known
    QString fGridCaption;
};

// The bindings of one form, in declaration order.
class TFieldBindings {
public:
    TFieldBinding &Add(QWidget *AControl, const QString &AColumn);
    // The binding of a control or of a column; nullptr when there is none.
    TFieldBinding *Find(const QWidget *AControl);
    TFieldBinding *Find(const QString &AColumn);
    const std::deque<TFieldBinding> &Items() const { return fItems; }
    bool IsEmpty() const { return fItems.empty(); }

    // What the table declares: text edits take their column's width, and
    // every binding learns its column's type.
    void ApplyDeclaration(const TTableDef &ATable);
    void Clear();
    // Fills every control whose column the row has; a column the row lacks
    // leaves its control as it is.
    void Load(const TDataSet &ARow);
    // The required text of the first blank required field, and that field
    // (focused by the caller when it likes); empty when all are filled.
    QString RequiredError(QWidget **AControl = nullptr) const;
    // "@" + column for every field that is sent, by its send mode. A field
    // whose parameter the procedure does not declare is a fault in the form:
    // the procedure layer names it.
    void SetParameters(TStoredProc &AProc) const;
    // The hidden ID column, then the fields marked ShowInGrid.
    std::vector<TListColumn> GridColumns() const;

private:
    // A deque, so that a binding stays where it is while more are declared.
    std::deque<TFieldBinding> fItems;
};

// A control just made, placed and bound, as a form declares it:
//   edtBirim = AddField<QLineEdit>(grid, "edtBirim", "BIRIM", "Birim Adı")
//                  .Required("Birim Bilgisi Boş Geçilemez.!");
template <typename TControl> class TBoundField {
public:
    TBoundField(TControl *AControl, TFieldBinding &ABinding)
        : fControl(AControl), fBinding(ABinding) {}
    TBoundField &Required(const QString &AText) {
        fBinding.Required(AText);
        return *this;
    }
    TBoundField &NullWhenBlank() {
        fBinding.NullWhenBlank();
        return *this;
    }
    TBoundField &UnsetWhenBlank() {
        fBinding.UnsetWhenBlank();
        return *this;
    }
    TBoundField &LoadOnly() {
        fBinding.LoadOnly();
        return *this;
    }
    TBoundField &KeepOnClear() {
        fBinding.KeepOnClear();
        return *this;
    }
    TBoundField &ShowInGrid(int AWidth = 0, const QString &AHeading = QString()) {
        fBinding.ShowInGrid(AWidth, AHeading);
        return *this;
    }
    operator TControl *() const { return fControl; }
    TControl *operator->() const { return fControl; }

private:
    TControl *fControl;
    TFieldBinding &fBinding;
};
