#pragma once
#include "core/hooks/Hook.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QObject;
class QWidget;
class TConnection;
class TDataSet;
class TFieldBinding;
class TFieldBindings;
class TFieldGrid;
class TfrmlstMain;
class TLookupEdit;

// Where the value of a lookup field comes from when a record starts.
class TLookupDefault {
public:
    using TRule = std::function<std::optional<TLookupChoice>(TConnection &AConn)>;

    TLookupDefault() = default;
    // The first row of a list procedure run with the parameters given: its
    // "ID" and ATextColumn; nothing when the list is empty.
    static TLookupDefault FirstRow(const QString &AProcedure,
                                   std::vector<std::pair<QString, QVariant>> AParameters,
                                   const QString &ATextColumn);
    // The company's default of a kind ("SP_GET_DEFAULTS;1" with "@TIP": "D"
    // the warehouse, "V" the currency ...): its ID and name.
    static TLookupDefault Company(const QString &ATip);
    // A rule of the form's own.
    static TLookupDefault Rule(TRule ARule);

    explicit operator bool() const { return bool(fRead); }
    // The row the default names, with the further columns it read (for the
    // field's other targets); an empty set when it names none.
    std::optional<TLookupChoice> Read(TConnection &AConn, TDataSet *ARow = nullptr) const;

private:
    std::function<std::optional<TLookupChoice>(TConnection &, TDataSet *)> fRead;
};

// One lookup of a card, a page or a document header, declared once: the ID
// it stores (a hidden edit), the name it shows (a lookup edit), the list the
// button and F10 open with its filters set before and reset after, further
// columns of the chosen row, its default, the jump from a typed name or code,
// the emptying by Delete or Backspace, and what goes with an emptied choice.
// TFieldBindings::AddLookup makes it over its two bindings, so that loading, clearing, the required
// checks and the save's parameters come with the other fields.
//   AddLookup(grid, "edtGrupAdi", "Grup Adı", "GRUPADI", "edtGrupID", "GRUPID")
//       .List<TfrmlstGrupCari>("GRUPADI")
//       .Required("Grup Adı Boş Geçilemez.!")
//       .Default(TLookupDefault::FirstRow("SP_CARI_GRUP_LIST;1", {}, "GRUPADI"));
class TLookupField {
public:
    // A list made for one run, its parent the form.
    using TListMaker =
        std::function<std::unique_ptr<TfrmlstMain>(QWidget *AParent, TConnection *AConn)>;
    using TPickHook = THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)>;
    // The form's own search for a typed text: the row it names (its ID, the
    // text to show, the further columns in ARow), nothing when none.
    using TCodeFind = std::function<std::optional<TLookupChoice>(
        TConnection &AConn, const QString &AText, TDataSet &ARow)>;
    // What a typed text that names nothing leaves behind.
    enum class TUnknownCode {
        Restores, // the name shown before the typing, selected
        Empties,  // an empty choice (the on-cleared step runs)
    };

    TLookupField(TFieldBinding &AName, TFieldBinding &AID, TConnection *AConn);
    ~TLookupField();
    TLookupField(const TLookupField &) = delete;
    TLookupField &operator=(const TLookupField &) = delete;

    TLookupEdit *NameEdit() const;
    QLineEdit *IDEdit() const;
    TFieldBinding &NameBinding() const { return fNameBinding; }
    TFieldBinding &IDBinding() const { return fIDBinding; }

    // The list it opens: the chosen row's AIDField goes into the ID edit and
    // ATextField into the name.
    TLookupField &List(TListMaker AMake, const QString &ATextField,
                       const QString &AIDField = QStringLiteral("ID"));
    // A list whose constructor takes the parent and the connection last,
    // after the arguments given (a list's mode and filters).
    template <typename TList, typename... TArgs>
    TLookupField &List(const QString &ATextField, TArgs... AArgs) {
        return List(
            [AArgs...](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TList>(AArgs..., AParent, AConn);
            },
            ATextField);
    }
    // A list of a higher folder, reached through its hook (nothing opens while
    // it is empty); the choice's second text goes into AExtra.
    TLookupField &Pick(const TPickHook &AHook, QLineEdit *AExtra = nullptr);
    // The list's filters: ABefore runs before the list is made, AAfter once
    // it is gone, whatever the user did.
    TLookupField &Around(std::function<void()> ABefore, std::function<void()> AAfter);
    // A check before the list opens, which shows its own refusal; false opens nothing.
    TLookupField &When(std::function<bool()> ACheck);
    // A further column of the chosen row into another edit.
    TLookupField &Takes(const QString &AListField, QLineEdit *ATarget);
    // Runs after the user took a row (from the list or by a typed code).
    TLookupField &OnChosen(std::function<void()> AAction);
    // The chosen row (of the list or the typed code) for the form's own
    // targets that are no plain edit, after the further columns were taken.
    TLookupField &OnRow(std::function<void(const TDataSet &ARow)> AAction);
    // The value a record starts with: by default each clearing of the form
    // reads it, with AOnNew only the new-record button.
    TLookupField &Default(TLookupDefault ADefault, bool AOnNew = false);
    // Enter on a name or code the user typed: AProcedure with AParameter set
    // to the text, and its first row taken (ID, the list's text field and the
    // further columns). No row: ANotFound as a warning, the name as it was
    // before the typing back, selected and focused.
    TLookupField &TypedCode(const QString &AProcedure, const QString &AParameter,
                            const QString &ANotFound);
    // The same over the form's own search (a table no procedure lists); AUnknown
    // says what a text that names nothing leaves. Either way the warning shows
    // and the name keeps the focus.
    TLookupField &TypedCode(TCodeFind AFind, const QString &ANotFound,
                            TUnknownCode AUnknown = TUnknownCode::Restores);
    // Delete or Backspace in the name empties the name, the ID and the
    // further targets at once: the choice goes as a whole.
    TLookupField &ClearsOnDelete();
    // Runs each time the choice itself is emptied (Delete or Backspace, Clear,
    // a default that names nothing, an unknown typed code that empties), after
    // the name, the ID and the further targets: for what goes with the choice
    // and is no column of its row, such as a unit's multiplier or the panel a
    // colour paints. The form's clearing of a record does not run it: each
    // binding declares its own clearing there.
    TLookupField &OnCleared(std::function<void()> AAction);
    // A blank ID refuses the save with AText (in declaration order).
    TLookupField &Required(const QString &AText);
    // The same for a blank name.
    TLookupField &RequiredName(const QString &AText);
    // Clear leaves both as they are: a new record keeps the choice.
    TLookupField &KeepOnClear();
    // The ID goes not at all while blank, so that the procedure's default
    // applies (NULL by default).
    TLookupField &UnsetWhenBlank();
    // Both are shown only; the form writes the ID itself.
    TLookupField &LoadOnly();
    TLookupField &ShowInGrid(int AWidth = 0, const QString &AHeading = QString());

    // Opens the list (or the hook); true when a row was taken. A database
    // error shows in the error box.
    bool Open();
    // Takes the default; throws the database's error.
    void ApplyDefault();
    bool HasDefault() const { return bool(fDefault); }
    bool DefaultOnNew() const { return fDefaultOnNew; }
    // The typed-code step; true when a row was taken.
    bool TakeTypedCode();
    // The typed-code step for an Enter that the form's key handler sees
    // before the name does; false when a typed text named nothing (or the
    // search failed, shown in the error box), so that the Enter does not move
    // the focus away from the refusal.
    bool TakeTypedCodeOnEnter();
    // Writes a choice as the user's (the name, the ID, the further targets
    // from ARow when given), without OnChosen.
    void Take(const TLookupChoice &AChoice, const TDataSet *ARow = nullptr);
    // Empties the name, the ID and the further targets, then runs the
    // on-cleared step.
    void Clear();

private:
    class TKeys;
    friend class TKeys;
    bool KeyPressed(int AKey, bool APlain);
    void Remember();
    void EmptyTargets();

    TFieldBinding &fNameBinding;
    TFieldBinding &fIDBinding;
    TConnection *fConn;
    TListMaker fMake;
    QString fIDField = QStringLiteral("ID");
    QString fTextField;
    const TPickHook *fPick = nullptr;
    QLineEdit *fPickExtra = nullptr;
    std::function<void()> fBefore;
    std::function<void()> fAfter;
    std::function<bool()> fWhen;
    std::vector<std::pair<QString, QLineEdit *>> fTakes;
    std::function<void()> fOnChosen;
    std::function<void(const TDataSet &)> fOnRow;
    TLookupDefault fDefault;
    bool fDefaultOnNew = false;
    TCodeFind fTypedFind;
    TUnknownCode fUnknownCode = TUnknownCode::Restores;
    QString fNotFound;
    bool fClearsOnDelete = false;
    std::function<void()> fOnCleared;
    QString fTextOnEntry;
    QPointer<QObject> fKeys;
};

// A lookup field made on a field grid, as the card and the document bases
// declare one: the lookup edit AName placed with its caption (and AExtras
// after it in its row), the hidden edit AIDName behind it, both bound on
// ABindings; lists, defaults and the typed code run on AConn.
TLookupField &PlaceLookup(TFieldBindings &ABindings, TFieldGrid &AGrid, const QString &AName,
                          const QString &ACaption, const QString &ANameColumn,
                          const QString &AIDName, const QString &AIDColumn, TConnection *AConn,
                          std::initializer_list<QWidget *> AExtras = {});
