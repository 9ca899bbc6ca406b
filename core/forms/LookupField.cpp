/*
 * Connects a name edit and a hidden ID edit into one choice, filled from a list window, a hook, a
 * typed code or a default. The chained setters only store functions and targets or pass settings
 * on to the two bindings; the work happens later in Open, TakeTypedCode and ApplyDefault. An event
 * filter on the name edit turns keys into clearing or a typed-code search, and the edit's lookup
 * signal opens the list. Hook choices, typed codes and defaults are written through Take, while a
 * list window writes the ID and name itself through the targets it is given.
 */
#include "core/forms/LookupField.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/ListMain.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

// ---------------------------------------------------------------------------
// Defaults

TLookupDefault TLookupDefault::FirstRow(const QString &AProcedure,
                                        std::vector<std::pair<QString, QVariant>> AParameters,
                                        const QString &ATextColumn) {
    TLookupDefault d;
    d.fRead = [AProcedure, AParameters = std::move(AParameters),
               ATextColumn](TConnection &AConn, TDataSet *ARow) -> std::optional<TLookupChoice> {
        // The procedure object ends with this lambda, so the row goes out through ARow for the
        // field's further targets. An empty result gives no choice, which ApplyDefault treats as a
        // reason to clear the field.
        TStoredProc sp(&AConn);
        sp.SetProcedureName(AProcedure);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AParameters)
            sp.ParamByName(name) = value;
        sp.Open();
        if (sp.Eof())
            return std::nullopt;
        if (ARow)
            *ARow = sp.Data();
        return TLookupChoice{sp.FieldByName(QStringLiteral("ID")).AsString(),
                             sp.FieldByName(ATextColumn).AsString(), QString()};
    };
    return d;
}

TLookupDefault TLookupDefault::Company(const QString &ATip) {
    TLookupDefault d;
    // The row parameter stays unused: a company default carries only ID, name and code, the code
    // landing in the choice's Extra. Columns declared with Takes therefore end up empty after such
    // a default.
    d.fRead = [ATip](TConnection &AConn, TDataSet *) -> std::optional<TLookupChoice> {
        const TDefaults found = GetDefaults(AConn, ATip);
        if (found.fID.isEmpty())
            return std::nullopt;
        return TLookupChoice{found.fID, found.fAd, found.fKod};
    };
    return d;
}

TLookupDefault TLookupDefault::Rule(TRule ARule) {
    TLookupDefault d;
    // The rule sees only the connection, so like the company default it fills no row for the
    // further targets.
    d.fRead = [ARule = std::move(ARule)](TConnection &AConn, TDataSet *) { return ARule(AConn); };
    return d;
}

std::optional<TLookupChoice> TLookupDefault::Read(TConnection &AConn, TDataSet *ARow) const {
    // A default-constructed object has no reader and names nothing, so Read can be called without
    // testing it first.
    return fRead ? fRead(AConn, ARow) : std::nullopt;
}

// ---------------------------------------------------------------------------
// The name edit's keys and focus

class TLookupField::TKeys : public QObject {
public:
    TKeys(TLookupField &AField, QObject *AParent) : QObject(AParent), fField(AField) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override {
        if (AEvent->type() == QEvent::FocusIn)
            fField.Remember();
        if (AEvent->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(AEvent);
            // The numeric keypad's Enter carries KeypadModifier, so that bit is masked out and the
            // key still counts as plain. Shift, Ctrl or Alt held down make it not plain, and
            // KeyPressed then ignores it.
            const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            // Returning true keeps the key from the edit itself, so a Delete that cleared the
            // whole choice does not also edit the text.
            if (fField.KeyPressed(key->key(), plain))
                return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TLookupField &fField;
};

// ---------------------------------------------------------------------------
// The field

TLookupField::TLookupField(TFieldBinding &AName, TFieldBinding &AID, TConnection *AConn)
    : fNameBinding(AName), fIDBinding(AID), fConn(AConn) {
    // The name edit is used right away, so the name binding must already have its control when the
    // field is made. Both bindings are held by reference and must stay alive as long as the field
    // is used.
    TLookupEdit *name = NameEdit();
    // The filter is a child of the edit and is also the context of the connection below. Whichever
    // goes first, edit or field, the filter goes with it, and no key or lookup signal can then
    // reach a destroyed field.
    auto *keys = new TKeys(*this, name);
    fKeys = keys;
    name->installEventFilter(keys);
    QObject::connect(name, &TLookupEdit::LookupRequested, keys, [this] { Open(); });
}

TLookupField::~TLookupField() {
    // The edit may outlive the form's bindings while the form is taken down.
    delete fKeys.data();
}

TLookupEdit *TLookupField::NameEdit() const {
    // The cast is unchecked: the name binding must have been made over a TLookupEdit, as
    // PlaceLookup does.
    return static_cast<TLookupEdit *>(fNameBinding.Control());
}

QLineEdit *TLookupField::IDEdit() const {
    return static_cast<QLineEdit *>(fIDBinding.Control());
}

TLookupField &TLookupField::List(TListMaker AMake, const QString &ATextField,
                                 const QString &AIDField) {
    fMake = std::move(AMake);
    fTextField = ATextField;
    fIDField = AIDField;
    return *this;
}

TLookupField &TLookupField::Pick(const TPickHook &AHook, QLineEdit *AExtra) {
    // Only the hook's address is kept, so the hook must outlive the field. In return, a hook that
    // is filled after this call is still found when Open runs.
    fPick = &AHook;
    fPickExtra = AExtra;
    return *this;
}

TLookupField &TLookupField::Around(std::function<void()> ABefore, std::function<void()> AAfter) {
    fBefore = std::move(ABefore);
    fAfter = std::move(AAfter);
    return *this;
}

TLookupField &TLookupField::When(std::function<bool()> ACheck) {
    fWhen = std::move(ACheck);
    return *this;
}

TLookupField &TLookupField::Takes(const QString &AListField, QLineEdit *ATarget) {
    // Calls add up, one target each, whereas a second OnChosen, OnRow or OnCleared replaces the
    // first. The target is written without a null check, so it must be a real edit that lives as
    // long as the field.
    fTakes.emplace_back(AListField, ATarget);
    return *this;
}

TLookupField &TLookupField::OnChosen(std::function<void()> AAction) {
    fOnChosen = std::move(AAction);
    return *this;
}

TLookupField &TLookupField::OnRow(std::function<void(const TDataSet &ARow)> AAction) {
    fOnRow = std::move(AAction);
    return *this;
}

TLookupField &TLookupField::Default(TLookupDefault ADefault, bool AOnNew) {
    fDefault = std::move(ADefault);
    // The flag is only stored. ApplyDefault does not look at it, so the caller has to ask
    // DefaultOnNew before applying the default.
    fDefaultOnNew = AOnNew;
    return *this;
}

TLookupField &TLookupField::TypedCode(const QString &AProcedure, const QString &AParameter,
                                      const QString &ANotFound) {
    // The lambda captures the field and reads fTextField at search time, so List may be called
    // before or after TypedCode. When the row has no such column, the typed text itself becomes
    // the name.
    return TypedCode(
        [this, AProcedure, AParameter](TConnection &AConn, const QString &AText,
                                       TDataSet &ARow) -> std::optional<TLookupChoice> {
            TStoredProc sp(&AConn);
            sp.SetProcedureName(AProcedure);
            sp.Parameters.Refresh();
            sp.ParamByName(AParameter) = AText;
            sp.Open();
            // A search that answers every code gives the ID 0 for one it does not know.
            const QString id =
                sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("ID")).AsString();
            if (id.isEmpty() || id == QLatin1String("0"))
                return std::nullopt;
            ARow = sp.Data();
            return TLookupChoice{
                id, sp.Data().HasField(fTextField) ? sp.FieldByName(fTextField).AsString() : AText,
                QString()};
        },
        ANotFound);
}

TLookupField &TLookupField::TypedCode(TCodeFind AFind, const QString &ANotFound,
                                      TUnknownCode AUnknown) {
    fTypedFind = std::move(AFind);
    fNotFound = ANotFound;
    fUnknownCode = AUnknown;
    return *this;
}

TLookupField &TLookupField::ClearsOnDelete() {
    fClearsOnDelete = true;
    return *this;
}

TLookupField &TLookupField::OnCleared(std::function<void()> AAction) {
    fOnCleared = std::move(AAction);
    return *this;
}

TLookupField &TLookupField::Required(const QString &AText) {
    // The check sits on the ID, so a name typed without taking a row still counts as blank while
    // the ID edit is empty.
    fIDBinding.Required(AText);
    return *this;
}

TLookupField &TLookupField::RequiredName(const QString &AText) {
    fNameBinding.Required(AText);
    return *this;
}

TLookupField &TLookupField::KeepOnClear() {
    // Both bindings get the setting together; otherwise a new record could keep a name without its
    // ID, or the reverse.
    fNameBinding.KeepOnClear();
    fIDBinding.KeepOnClear();
    return *this;
}

TLookupField &TLookupField::UnsetWhenBlank() {
    fIDBinding.UnsetWhenBlank();
    return *this;
}

TLookupField &TLookupField::LoadOnly() {
    fIDBinding.LoadOnly();
    return *this;
}

TLookupField &TLookupField::ShowInGrid(int AWidth, const QString &AHeading) {
    fNameBinding.ShowInGrid(AWidth, AHeading);
    return *this;
}

void TLookupField::Remember() {
    fTextOnEntry = NameEdit()->text();
}

bool TLookupField::KeyPressed(int AKey, bool APlain) {
    if (!APlain)
        return false;
    if (fClearsOnDelete && (AKey == Qt::Key_Delete || AKey == Qt::Key_Backspace)) {
        Clear();
        return true;
    }
    // The Enter still moves on to the next field once the code is taken.
    if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter)
        TakeTypedCodeOnEnter();
    return false;
}

bool TLookupField::TakeTypedCodeOnEnter() {
    const TLookupEdit *name = NameEdit();
    // TakeTypedCode makes the same tests but answers false when there is nothing to search. Here
    // that case must be true, so that Enter on an untouched name still moves the focus on.
    if (!fTypedFind || !name->isModified() || name->text().trimmed().isEmpty())
        return true;
    try {
        return TakeTypedCode();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
}

void TLookupField::Take(const TLookupChoice &AChoice, const TDataSet *ARow) {
    IDEdit()->setText(AChoice.ID);
    NameEdit()->setText(AChoice.Text);
    if (fPickExtra)
        fPickExtra->setText(AChoice.Extra);
    // Without a row the further targets keep what they hold. A column the row lacks is likewise
    // skipped, not blanked, which is why ApplyDefault empties everything first.
    if (!ARow || ARow->Eof())
        return;
    for (const auto &[field, target] : fTakes)
        if (ARow->HasField(field))
            target->setText(ARow->FieldByName(field).AsString());
}

void TLookupField::EmptyTargets() {
    IDEdit()->clear();
    NameEdit()->clear();
    if (fPickExtra)
        fPickExtra->clear();
    for (const auto &[field, target] : fTakes)
        target->clear();
}

void TLookupField::Clear() {
    EmptyTargets();
    if (fOnCleared)
        fOnCleared();
}

void TLookupField::ApplyDefault() {
    if (!fDefault)
        return;
    TDataSet row;
    // The connection is dereferenced, so a field with a default needs a non-null one;
    // TakeTypedCode has the same need.
    const std::optional<TLookupChoice> choice = fDefault.Read(*fConn, &row);
    if (!choice) {
        Clear();
        return;
    }
    // EmptyTargets is used instead of Clear because a new choice follows at once, and the
    // on-cleared step belongs only to a choice that ends up empty.
    EmptyTargets();
    Take(*choice, &row);
}

bool TLookupField::Open() {
    // A disabled edit or a refused check leaves before fBefore runs, so fAfter is not run either.
    if (!NameEdit()->isEnabled() || (fWhen && !fWhen()))
        return false;
    bool taken = false;
    try {
        if (fBefore)
            fBefore();
        // A hook takes precedence over a list maker: while the hook is set but empty, nothing
        // opens, even if List was called too.
        if (fPick) {
            if (*fPick) {
                const std::optional<TLookupChoice> choice = (*fPick)(NameEdit()->window(), fConn);
                if (choice) {
                    // A hook hands over no row, so the Takes targets and OnRow are left out on
                    // this path.
                    Take(*choice);
                    taken = true;
                }
            }
        } else if (fMake) {
            std::unique_ptr<TfrmlstMain> list = fMake(NameEdit()->window(), fConn);
            if (list) {
                list->SetParameters(TListTarget(IDEdit()), fIDField, TListTarget(NameEdit()),
                                    fTextField);
                if (RunModal(*list) == QDialog::Accepted) {
                    taken = true;
                    // With no rows in the selection, the list's own current row is the choice. The
                    // reference points into the list window, so the further columns and OnRow must
                    // be done before the list is destroyed at the end of this block.
                    const TDataSet &chosen =
                        list->csSubList().IsEmpty() ? list->spList->Data() : list->csSubList();
                    if (!chosen.IsEmpty() && !chosen.Eof()) {
                        for (const auto &[field, target] : fTakes)
                            if (chosen.HasField(field))
                                target->setText(chosen.FieldByName(field).AsString());
                        if (fOnRow)
                            fOnRow(chosen);
                    }
                }
            }
        }
    } catch (const EDatabaseError &e) {
        // Runs on the error path as well, so filters set by fBefore are reset before the error box
        // appears. The list window is already gone by then.
        if (fAfter)
            fAfter();
        Prompt().ErrorBox(e.Message);
        return false;
    }
    if (fAfter)
        fAfter();
    // Setting text from code does not emit textEdited in Qt, so the change is marked explicitly,
    // and before OnChosen runs.
    if (taken)
        FormBase::MarkUserChange(NameEdit());
    if (taken && fOnChosen)
        fOnChosen();
    return taken;
}

bool TLookupField::TakeTypedCode() {
    TLookupEdit *name = NameEdit();
    const QString text = name->text();
    if (!fTypedFind || !name->isModified() || text.trimmed().isEmpty())
        return false;
    // Dropping the modified flag first makes one typed text lead to one search: when the form's
    // key handler has already run this step for an Enter, the name's own filter finds nothing left
    // to do. Typing again sets the flag anew.
    name->setModified(false);
    TDataSet row;
    const std::optional<TLookupChoice> found = fTypedFind(*fConn, text, row);
    if (!found) {
        if (fUnknownCode == TUnknownCode::Empties)
            Clear();
        ShowMessageForm(fNotFound, mtWarning);
        if (fUnknownCode == TUnknownCode::Restores) {
            name->setText(fTextOnEntry);
            name->selectAll();
        }
        name->setFocus();
        return false;
    }
    Take(*found, &row);
    FormBase::MarkUserChange(name);
    // A form's own search may return a choice and leave the row empty; OnRow is then skipped, but
    // OnChosen still runs.
    if (fOnRow && !row.IsEmpty() && !row.Eof())
        fOnRow(row);
    if (fOnChosen)
        fOnChosen();
    return true;
}

TLookupField &PlaceLookup(TFieldBindings &ABindings, TFieldGrid &AGrid, const QString &AName,
                          const QString &ACaption, const QString &ANameColumn,
                          const QString &AIDName, const QString &AIDColumn, TConnection *AConn,
                          std::initializer_list<QWidget *> AExtras) {
    auto *name = AGrid.Make<TLookupEdit>(AName);
    AGrid.Row(ACaption, name, AExtras);
    TLookupField &lookup =
        ABindings.AddLookup(name, ANameColumn, AGrid.Hidden(AIDName), AIDColumn, AConn);
    // The caption goes to the name's binding alone, as the ID edit is hidden. The returned
    // reference lets the caller chain List, Default and the other setters.
    lookup.NameBinding().SetCaption(ACaption);
    return lookup;
}
