#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QWidget;
class TConnection;
class TDataSet;
class TField;
class TLookupEdit;
class QLineEdit;
class TLookupField;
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

// How a bound field's value passes between its control and its column where
// the control's kind alone does not say it: one-letter lists, flags kept as
// "1"/"0", amounts rounded before they are sent, colours kept as texts, and a
// form's own conversion for the rare field none of them fits.
struct TValueAdapter {
    // The value the save sends.
    std::function<QVariant(const QWidget *AControl)> Read;
    // Shows a stored value (a null one included).
    std::function<void(QWidget *AControl, const TField &AValue)> Write;
    // Whether the control holds nothing; the kind's own test when not given.
    std::function<bool(const QWidget *AControl)> Blank;
    // What Clear does; the kind's own clearing when not given.
    std::function<void(QWidget *AControl)> Clear;
};

// What a one-letter list shows for a stored letter none of its items takes.
enum class TUnknownLetter {
    FirstItem, // the first item, whose letter the next save stores
    NoItem,    // no item; the next save stores the letter back as it came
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
    void SetColumnScale(int AScale) { fColumnScale = AScale; }
    // A column of the browse grid, in declaration order after the hidden ID.
    TFieldBinding &ShowInGrid(int AWidth = 0, const QString &AHeading = QString());
    // The value Clear gives the control (a new record starts with it) instead
    // of leaving it empty; the function form for a value of the day.
    TFieldBinding &Initial(const QVariant &AValue);
    template <typename TValueOf,
              typename = std::enable_if_t<std::is_invocable_r_v<QVariant, TValueOf>>>
    TFieldBinding &Initial(TValueOf AValue) {
        return InitialFrom(std::function<QVariant()>(std::move(AValue)));
    }
    TFieldBinding &InitialFrom(std::function<QVariant()> AValue);

    // The value adapters.
    // A combo box whose items stand for one letter each, in item order: the
    // first letter of each entry is the one stored, further letters are older
    // ones that select the item too ({"E", "KB"}: "B" shows the second item).
    TFieldBinding &Letters(const QStringList &ALetters,
                           TUnknownLetter AUnknown = TUnknownLetter::FirstItem);
    // A combo box whose stored value is the index of its item (-1 for none
    // chosen); a stored value that is no index of it shows AUnknownIndex.
    TFieldBinding &ItemIndex(int AUnknownIndex = -1);
    // A check box over a text column: "1" when ticked, "0" when not.
    TFieldBinding &Flag();
    // A number edit whose value is sent rounded half away from zero to
    // ADecimals decimals, exactly; -1 takes the column's declared scale.
    TFieldBinding &Rounded(int ADecimals = -1);
    // A colour button (TRenkSecici) over a text column: the colour's text.
    TFieldBinding &ColourText();
    // A picture panel (TPicturePanel) over a text column: the file's path.
    TFieldBinding &PictureFile();
    // The form's own conversion.
    TFieldBinding &Adapt(TValueAdapter AAdapter);

    // Whether the control holds nothing: an empty or blank text, an empty
    // number or date edit, no combo entry; a check box or spin box never is.
    bool IsBlank() const;
    // The value as the procedure takes it (null for a blank number or date).
    QVariant Value() const;
    void SetValue(const QVariant &AValue);
    // The control emptied, then given its initial value.
    void Clear();

private:
    void ClearControl();
    QWidget *fControl;
    std::shared_ptr<const TValueAdapter> fAdapter;
    std::function<QVariant()> fInitial;
    int fRoundTo = -2; // -2: not rounded; -1: the column's scale
    int fColumnScale = 0;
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

    // Declares a lookup field over its two controls: the name shown (ANameColumn,
    // only loaded) and the hidden ID saved (AIDColumn, sent as a number, NULL
    // while blank); lists, defaults and the typed code run on AConn.
    TLookupField &AddLookup(TLookupEdit *AName, const QString &ANameColumn, QLineEdit *AID,
                            const QString &AIDColumn, TConnection *AConn);
    const std::vector<std::shared_ptr<TLookupField>> &Lookups() const { return fLookups; }
    // The lookup field of a control (its name or its ID edit); nullptr when none.
    TLookupField *FindLookup(const QWidget *AControl) const;
    // Each lookup's default of the kind given (see TLookupField::Default), in
    // declaration order. A database error shows in the error box and ends the
    // run; false then.
    bool ApplyDefaults(bool AOnNew = false) const;

private:
    // A deque, so that a binding stays where it is while more are declared.
    std::deque<TFieldBinding> fItems;
    std::vector<std::shared_ptr<TLookupField>> fLookups;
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
    TBoundField &Initial(const QVariant &AValue) {
        fBinding.Initial(AValue);
        return *this;
    }
    template <typename TValueOf,
              typename = std::enable_if_t<std::is_invocable_r_v<QVariant, TValueOf>>>
    TBoundField &Initial(TValueOf AValue) {
        fBinding.Initial(std::move(AValue));
        return *this;
    }
    TBoundField &Letters(const QStringList &ALetters,
                         TUnknownLetter AUnknown = TUnknownLetter::FirstItem) {
        fBinding.Letters(ALetters, AUnknown);
        return *this;
    }
    TBoundField &ItemIndex(int AUnknownIndex = -1) {
        fBinding.ItemIndex(AUnknownIndex);
        return *this;
    }
    TBoundField &Flag() {
        fBinding.Flag();
        return *this;
    }
    TBoundField &Rounded(int ADecimals = -1) {
        fBinding.Rounded(ADecimals);
        return *this;
    }
    TBoundField &ColourText() {
        fBinding.ColourText();
        return *this;
    }
    TBoundField &PictureFile() {
        fBinding.PictureFile();
        return *this;
    }
    TBoundField &Adapt(TValueAdapter AAdapter) {
        fBinding.Adapt(std::move(AAdapter));
        return *this;
    }
    TFieldBinding &Binding() const { return fBinding; }
    operator TControl *() const { return fControl; }
    TControl *operator->() const { return fControl; }

private:
    TControl *fControl;
    TFieldBinding &fBinding;
};
