/*
 * Connects the controls of a form with the columns of a table and the parameters of a stored
 * procedure. A binding moves one column's value into its control and back; it asks its adapter
 * first and otherwise goes by the control's widget type. The collection runs over its bindings in
 * the order they were added, to load a row, clear the form, check the input and fill the
 * parameters. ApplyDeclaration() has to come before values are read, because integer conversion,
 * rounding to the column's scale and length limits depend on what it stores. RequiredError()
 * belongs before SetParameters(), which checks nothing itself.
 */
#include "core/forms/FieldBindings.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/record/Pictures.h"
#include "core/text/Decimal.h"
#include "core/text/RenkText.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "core/widgets/RenkSecici.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>

namespace {
// A combo box whose items carry data sends and finds the data; otherwise its
// texts.
bool HasItemData(const QComboBox *ABox) {
    // One item with data is enough to make the whole box work by data; an item without data in
    // such a box then sends null.
    for (int i = 0; i < ABox->count(); ++i)
        if (ABox->itemData(i).isValid())
            return true;
    return false;
}

// The letter a list's combo keeps when it selects no item, for the next save.
const char *const kStoredLetter = "storedLetter";
} // namespace

// The column is kept in upper case, and SetParameters() builds the parameter name from it: "Kod"
// is sent as "@KOD".
TFieldBinding::TFieldBinding(QWidget *AControl, const QString &AColumn)
    : fControl(AControl), fColumn(AColumn.toUpper()) {}

TFieldBinding &TFieldBinding::SetCaption(const QString &ACaption) {
    fCaption = ACaption;
    return *this;
}

// The text is both switch and message: RequiredError() skips a binding whose text is empty and
// returns this one when the control is blank.
TFieldBinding &TFieldBinding::Required(const QString &AText) {
    fRequired = AText;
    return *this;
}

// NullWhenBlank(), UnsetWhenBlank() and LoadOnly() set the same mode, so the last one called in a
// chain wins.
TFieldBinding &TFieldBinding::NullWhenBlank() {
    fSend = TSendMode::NullWhenBlank;
    return *this;
}

TFieldBinding &TFieldBinding::UnsetWhenBlank() {
    fSend = TSendMode::UnsetWhenBlank;
    return *this;
}

// The control is still loaded, cleared and checked for being required; only the length check and
// the sending leave it out.
TFieldBinding &TFieldBinding::LoadOnly() {
    fSend = TSendMode::Never;
    return *this;
}

TFieldBinding &TFieldBinding::KeepOnClear() {
    fKeepOnClear = true;
    return *this;
}

TFieldBinding &TFieldBinding::ShowInGrid(int AWidth, const QString &AHeading) {
    fInGrid = true;
    fGridWidth = AWidth;
    fGridCaption = AHeading;
    return *this;
}

// The value is fixed here, while InitialFrom() calls its function again at every Clear(), which
// suits a value that changes between documents.
TFieldBinding &TFieldBinding::Initial(const QVariant &AValue) {
    fInitial = [AValue] { return AValue; };
    return *this;
}

TFieldBinding &TFieldBinding::InitialFrom(std::function<QVariant()> AValue) {
    fInitial = std::move(AValue);
    return *this;
}

// Replaces the whole adapter, so of Letters(), ItemIndex(), Flag(), ColourText() and PictureFile()
// the last call counts. A function the adapter leaves empty falls back to the handling by widget
// type.
TFieldBinding &TFieldBinding::Adapt(TValueAdapter AAdapter) {
    fAdapter = std::make_shared<const TValueAdapter>(std::move(AAdapter));
    return *this;
}

// Entry i of ALetters lists the letters that select item i, and its first letter is the one sent.
// With {"AB", "C"} a stored "B" shows item 0 and is read back as "A"; "C" shows item 1.
TFieldBinding &TFieldBinding::Letters(const QStringList &ALetters, TUnknownLetter AUnknown) {
    TValueAdapter a;
    a.Read = [ALetters](const QWidget *AControl) -> QVariant {
        const auto *box = static_cast<const QComboBox *>(AControl);
        const int index = box->currentIndex();
        // Without a usable item the value kept by Write goes back, so an unknown letter survives a
        // load and save that did not touch the box.
        if (index < 0 || index >= ALetters.size())
            return box->property(kStoredLetter);
        return ALetters.at(index).left(1);
    };
    a.Write = [ALetters, AUnknown](QWidget *AControl, const TField &AValue) {
        auto *box = static_cast<QComboBox *>(AControl);
        const QString letter = AValue.AsString().trimmed().left(1);
        const bool keep = AUnknown == TUnknownLetter::NoItem;
        // Set on every write, also for a known letter, so that the value of an earlier row cannot
        // be sent for this one.
        box->setProperty(kStoredLetter, keep ? AValue.Value() : QVariant());
        if (!letter.isEmpty())
            for (int i = 0; i < ALetters.size(); ++i)
                if (ALetters.at(i).contains(letter)) {
                    box->setCurrentIndex(i);
                    return;
                }
        // An unknown or empty letter: with NoItem nothing is selected and the kept value stands
        // in; otherwise the first item is taken and its letter is what gets sent.
        box->setCurrentIndex(keep ? -1 : 0);
    };
    a.Clear = [](QWidget *AControl) {
        auto *box = static_cast<QComboBox *>(AControl);
        // The kept letter belongs to the row that was loaded; left here, it could be sent with a
        // new record when no item is selected.
        box->setProperty(kStoredLetter, QVariant());
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    };
    return Adapt(std::move(a));
}

// The column holds the item's position itself. Null, a negative number or one past the end selects
// AUnknownIndex: with three items, 2 selects the last one and 3 is already unknown.
TFieldBinding &TFieldBinding::ItemIndex(int AUnknownIndex) {
    TValueAdapter a;
    a.Read = [](const QWidget *AControl) -> QVariant {
        return static_cast<const QComboBox *>(AControl)->currentIndex();
    };
    a.Write = [AUnknownIndex](QWidget *AControl, const TField &AValue) {
        auto *box = static_cast<QComboBox *>(AControl);
        const int index = AValue.IsNull() ? -1 : AValue.AsInteger();
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : AUnknownIndex);
    };
    return Adapt(std::move(a));
}

// For a column that stores the check mark as the text "1" or "0". Anything but "1" after trimming,
// null included, loads as unchecked.
TFieldBinding &TFieldBinding::Flag() {
    TValueAdapter a;
    a.Read = [](const QWidget *AControl) -> QVariant {
        return static_cast<const QCheckBox *>(AControl)->isChecked() ? QStringLiteral("1")
                                                                     : QStringLiteral("0");
    };
    a.Write = [](QWidget *AControl, const TField &AValue) {
        static_cast<QCheckBox *>(AControl)->setChecked(AValue.AsString().trimmed() ==
                                                       QLatin1String("1"));
    };
    return Adapt(std::move(a));
}

// Every negative argument becomes -1, the column's own scale. This keeps it apart from -2, which
// Value() takes as "do not round".
TFieldBinding &TFieldBinding::Rounded(int ADecimals) {
    fRoundTo = ADecimals < 0 ? -1 : ADecimals;
    return *this;
}

TFieldBinding &TFieldBinding::ColourText() {
    TValueAdapter a;
    a.Read = [](const QWidget *AControl) -> QVariant {
        return RenkText::ColorToText(static_cast<const TRenkSecici *>(AControl)->Color());
    };
    a.Write = [](QWidget *AControl, const TField &AValue) {
        static_cast<TRenkSecici *>(AControl)->SetColor(RenkText::TextToColor(AValue.AsString()));
    };
    a.Clear = [](QWidget *AControl) { static_cast<TRenkSecici *>(AControl)->SetColor(QColor()); };
    return Adapt(std::move(a));
}

// The value is the picture's path. The adapter brings its own Blank because IsBlank() has no case
// for a picture panel and would end at false, so a required picture would never be reported.
TFieldBinding &TFieldBinding::PictureFile() {
    TValueAdapter a;
    a.Read = [](const QWidget *AControl) -> QVariant {
        return static_cast<const TPicturePanel *>(AControl)->Path();
    };
    a.Write = [](QWidget *AControl, const TField &AValue) {
        static_cast<TPicturePanel *>(AControl)->ShowPath(AValue.AsString());
    };
    a.Blank = [](const QWidget *AControl) {
        return static_cast<const TPicturePanel *>(AControl)->Path().isEmpty();
    };
    a.Clear = [](QWidget *AControl) { static_cast<TPicturePanel *>(AControl)->DeletePicture(); };
    return Adapt(std::move(a));
}

// Number and date editors are tested before QLineEdit, so that one built on a line edit still
// follows its own rule. Text of spaces alone is blank. A check box or spin box without an adapter
// is never blank, so requiring one has no effect.
bool TFieldBinding::IsBlank() const {
    if (fAdapter && fAdapter->Blank)
        return fAdapter->Blank(fControl);
    if (auto *number = qobject_cast<TNumberEdit *>(fControl))
        return number->IsEmpty();
    if (auto *date = qobject_cast<TDateEdit *>(fControl))
        return date->IsEmpty();
    if (auto *edit = qobject_cast<QLineEdit *>(fControl))
        return edit->text().trimmed().isEmpty();
    if (auto *text = qobject_cast<QPlainTextEdit *>(fControl))
        return text->toPlainText().trimmed().isEmpty();
    if (auto *box = qobject_cast<QComboBox *>(fControl))
        return box->currentIndex() < 0;
    return false;
}

QVariant TFieldBinding::Value() const {
    if (fAdapter && fAdapter->Read)
        return fAdapter->Read(fControl);
    if (auto *number = qobject_cast<TNumberEdit *>(fControl)) {
        // An empty editor sends null, not 0, so the two stay distinct in the database.
        if (number->IsEmpty())
            return QVariant();
        if (fRoundTo == -2)
            return QVariant::fromValue(number->Decimal());
        // With -1 the scale comes from ApplyDeclaration(): for a scale of 2, 12.347 is sent as
        // 12.35. A value of 0 or more from Rounded() takes precedence over the column.
        return QVariant::fromValue(
            number->Decimal().Rounded(fRoundTo < 0 ? fColumnScale : fRoundTo));
    }
    // The column gets a date with a time, set to the start of that day.
    if (auto *date = qobject_cast<TDateEdit *>(fControl))
        return date->IsEmpty() ? QVariant() : QVariant(date->Date().startOfDay());
    if (auto *edit = qobject_cast<QLineEdit *>(fControl)) {
        // A line edit on an integer column sends a number. Empty text, "12a" or a number beyond 64
        // bits does not convert and sends null.
        if (fColumnType == int(TColumnType::Integer) || fColumnType == int(TColumnType::BigInt)) {
            bool ok = false;
            const qint64 number = edit->text().trimmed().toLongLong(&ok);
            return ok ? QVariant(number) : QVariant();
        }
        return edit->text();
    }
    if (auto *text = qobject_cast<QPlainTextEdit *>(fControl))
        return text->toPlainText();
    if (auto *check = qobject_cast<QCheckBox *>(fControl))
        return check->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(fControl))
        return spin->value();
    if (auto *box = qobject_cast<QComboBox *>(fControl)) {
        if (box->currentIndex() < 0)
            return QVariant();
        return HasItemData(box) ? box->currentData() : QVariant(box->currentText());
    }
    return QVariant();
}

// The counterpart of Value(), also used by Clear() for the initial value. An adapter's Write gets
// the field as it is and must deal with null itself.
void TFieldBinding::SetValue(const QVariant &AValue) {
    const TField field(AValue);
    if (fAdapter && fAdapter->Write) {
        fAdapter->Write(fControl, field);
        return;
    }
    if (auto *number = qobject_cast<TNumberEdit *>(fControl)) {
        // Null empties the editor, so that an untouched field is read back as null and not as 0.
        if (field.IsNull())
            number->Clear();
        else
            number->SetDecimal(field.AsDecimal());
    } else if (auto *date = qobject_cast<TDateEdit *>(fControl)) {
        if (field.IsNull())
            date->Clear();
        else
            date->SetDate(field.AsDateTime().date());
    } else if (auto *edit = qobject_cast<QLineEdit *>(fControl)) {
        edit->setText(field.AsString());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(fControl)) {
        text->setPlainText(field.AsString());
    } else if (auto *check = qobject_cast<QCheckBox *>(fControl)) {
        check->setChecked(field.AsBoolean());
    } else if (auto *spin = qobject_cast<QSpinBox *>(fControl)) {
        // A decimal column shown whole ("18.0" for 18 %) is rounded, not cut.
        spin->setValue(qRound(field.AsFloat()));
    } else if (auto *box = qobject_cast<QComboBox *>(fControl)) {
        // Null or a value that no item matches leaves the box without a selection, which IsBlank()
        // then counts as blank.
        if (field.IsNull())
            box->setCurrentIndex(-1);
        else if (HasItemData(box))
            box->setCurrentIndex(box->findData(AValue));
        else
            box->setCurrentIndex(box->findText(field.AsString()));
    }
}

// The initial value is set after the clearing and goes through SetValue(), so an adapter's Write
// sees it like a loaded one.
void TFieldBinding::Clear() {
    if (fAdapter && fAdapter->Clear)
        fAdapter->Clear(fControl);
    else
        ClearControl();
    if (fInitial)
        SetValue(fInitial());
}

// A combo box goes to its first item, unlike SetValue() with null, which selects none; a cleared
// box with items is therefore not blank. A spin box goes to its minimum, which need not be 0.
void TFieldBinding::ClearControl() {
    if (auto *number = qobject_cast<TNumberEdit *>(fControl))
        number->Clear();
    else if (auto *date = qobject_cast<TDateEdit *>(fControl))
        date->Clear();
    else if (auto *edit = qobject_cast<QLineEdit *>(fControl))
        edit->clear();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(fControl))
        text->clear();
    else if (auto *check = qobject_cast<QCheckBox *>(fControl))
        check->setChecked(false);
    else if (auto *spin = qobject_cast<QSpinBox *>(fControl))
        spin->setValue(spin->minimum());
    else if (auto *box = qobject_cast<QComboBox *>(fControl))
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

// The reference is used for the chained settings and is held by AddLookup() across a second Add(),
// so fItems must be a container that does not move its elements when it grows.
TFieldBinding &TFieldBindings::Add(QWidget *AControl, const QString &AColumn) {
    fItems.emplace_back(AControl, AColumn);
    return fItems.back();
}

TFieldBinding *TFieldBindings::Find(const QWidget *AControl) {
    for (TFieldBinding &b : fItems)
        if (b.Control() == AControl)
            return &b;
    return nullptr;
}

TFieldBinding *TFieldBindings::Find(const QString &AColumn) {
    for (TFieldBinding &b : fItems)
        if (b.Column().compare(AColumn, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

namespace {
// The characters a text control's column holds, kept on the control.
const char *const kColumnSize = "TalvoColumnSize";

// A control without the property gives 0, which the callers treat as having no limit.
int ColumnSizeOf(const QWidget *AControl) {
    return AControl->property(kColumnSize).toInt();
}

// A plain text edit has no length of its own: a change that would make its
// text longer than its column is undone at once, as a line edit refuses the
// key, instead of the save cutting it or failing on it later.
void LimitPlainText(QPlainTextEdit *AEdit) {
    // Connects once per control, however often the declaration is applied; a second connection
    // would run the check twice for each change.
    if (AEdit->property("TalvoLimited").toBool())
        return;
    AEdit->setProperty("TalvoLimited", true);
    // The last text that was accepted, shared with the handler so that it outlives this call.
    auto last = std::make_shared<QString>(AEdit->toPlainText());
    QObject::connect(AEdit, &QPlainTextEdit::textChanged, AEdit, [AEdit, last] {
        // Read at each change and not captured, so a size set by a later declaration takes effect
        // without a new connection.
        const int size = ColumnSizeOf(AEdit);
        const QString text = AEdit->toPlainText();
        if (size <= 0 || text.size() <= size) {
            *last = text;
            return;
        }
        // Moves the cursor back by the growth that is undone. With "abcde" in a column of 5, an X
        // typed after "ab" gives 6 characters and position 3; 3 - (6 - 5) = 2, the place before
        // the key.
        const int cursor = AEdit->textCursor().position() - int(text.size() - last->size());
        // Putting the old text back would emit textChanged again and enter this handler a second
        // time.
        const QSignalBlocker quiet(AEdit);
        AEdit->setPlainText(*last);
        QTextCursor at = AEdit->textCursor();
        // A change made elsewhere than at the cursor can give a position outside the restored
        // text, for example below 0.
        at.setPosition(std::clamp(cursor, 0, int(last->size())));
        AEdit->setTextCursor(at);
        QApplication::beep();
    });
}

// The control takes no more characters than ASize; a shorter length a form
// gave its control stays.
void LimitToColumn(QWidget *AControl, int ASize) {
    // Leaving before the property is set also keeps number editors out of the length check in
    // RequiredError().
    if (qobject_cast<TNumberEdit *>(AControl))
        return;
    // Kept for every other control, also one that cannot limit typing, because RequiredError()
    // checks against it.
    AControl->setProperty(kColumnSize, ASize);
    auto *edit = qobject_cast<QLineEdit *>(AControl);
    // Only an editable combo box has a line edit; for the others this gives null and nothing is
    // limited.
    if (auto *combo = qobject_cast<QComboBox *>(AControl))
        edit = combo->lineEdit();
    // An edit limited to 10 on a column of 50 stays at 10. Since the smaller value wins, a later,
    // larger size does not widen it again.
    if (edit)
        edit->setMaxLength(std::min(edit->maxLength(), ASize));
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(AControl))
        LimitPlainText(plain);
}
} // namespace

void TFieldBindings::ApplyDeclaration(const TTableDef &ATable) {
    for (TFieldBinding &b : fItems) {
        const TColumnDef *column = ATable.Column(b.Column());
        if (!column)
            continue; // a name looked up from another table
        b.SetColumnType(int(column->Type));
        b.SetColumnScale(column->Scale);
        // A load-only control never sends its text, so it may show one that is longer than the
        // column.
        if (column->Type == TColumnType::Text && column->Size > 0 && b.Send() != TSendMode::Never)
            LimitToColumn(b.Control(), column->Size);
    }
}

void TFieldBindings::Clear() {
    for (TFieldBinding &b : fItems)
        if (!b.KeepsOnClear())
            b.Clear();
}

// The name is only shown; the ID is what the save sends.
TLookupField &TFieldBindings::AddLookup(TLookupEdit *AName, const QString &ANameColumn,
                                        QLineEdit *AID, const QString &AIDColumn,
                                        TConnection *AConn) {
    // This reference must still be valid after the next Add(), see there.
    TFieldBinding &name = Add(AName, ANameColumn).LoadOnly();
    TFieldBinding &id = Add(AID, AIDColumn);
    // Set at once so that an empty ID is sent as null and not as empty text, even when the table's
    // declaration does not know the column.
    id.SetColumnType(int(TColumnType::Integer));
    fLookups.push_back(std::make_shared<TLookupField>(name, id, AConn));
    // The lookup lives on the heap, so this reference stays valid when further lookups are added.
    return *fLookups.back();
}

// Either control of the pair finds the lookup. It remains owned by this collection.
TLookupField *TFieldBindings::FindLookup(const QWidget *AControl) const {
    for (const auto &l : fLookups)
        if (l->NameEdit() == AControl || l->IDEdit() == AControl)
            return l.get();
    return nullptr;
}

// Applies the defaults whose DefaultOnNew() equals AOnNew; the others wait for the call with the
// opposite value. The first database error is shown and ends the loop, and defaults applied before
// it stay in their controls.
bool TFieldBindings::ApplyDefaults(bool AOnNew) const {
    try {
        for (const auto &l : fLookups)
            if (l->HasDefault() && l->DefaultOnNew() == AOnNew)
                l->ApplyDefault();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    return true;
}

// Without a row nothing changes, and a control whose column the data set lacks keeps its content;
// a caller that wants neither left over clears first.
void TFieldBindings::Load(const TDataSet &ARow) {
    if (ARow.Eof())
        return;
    for (TFieldBinding &b : fItems)
        if (ARow.HasField(b.Column()))
            b.SetValue(ARow.FieldByName(b.Column()).Value());
}

// Returns the first message, or an empty string when all is well; AControl may be null and is
// written only with an error. Missing input is reported before text that is too long, whatever the
// order of the bindings.
QString TFieldBindings::RequiredError(QWidget **AControl) const {
    for (const TFieldBinding &b : fItems)
        if (!b.RequiredText().isEmpty() && b.IsBlank()) {
            if (AControl)
                *AControl = b.Control();
            return b.RequiredText();
        }
    // A text that reached its control past the column's length (set by the
    // program, not typed) is refused as it stands, never cut.
    for (const TFieldBinding &b : fItems) {
        const int size = ColumnSizeOf(b.Control());
        if (size <= 0 || b.Send() == TSendMode::Never)
            continue;
        const QVariant value = b.Value();
        // Only values sent as text have a length to check; numbers, dates and null pass.
        if (value.typeId() != QMetaType::QString || value.toString().size() <= size)
            continue;
        if (AControl)
            *AControl = b.Control();
        const QString name = b.Caption().isEmpty() ? b.Column() : b.Caption();
        return QStringLiteral("%1 En Fazla %2 Karakter Olabilir.!").arg(name).arg(size);
    }
    return QString();
}

// Value sends what the control gives, so a blank text goes out as an empty string. NullWhenBlank
// assigns null instead, and UnsetWhenBlank calls the parameter's own Clear() rather than assigning
// a value.
void TFieldBindings::SetParameters(TStoredProc &AProc) const {
    for (const TFieldBinding &b : fItems) {
        const QString name = QLatin1Char('@') + b.Column();
        switch (b.Send()) {
        case TSendMode::Never:
            break;
        case TSendMode::Value:
            AProc.ParamByName(name) = b.Value();
            break;
        case TSendMode::NullWhenBlank:
            AProc.ParamByName(name) = b.IsBlank() ? QVariant() : b.Value();
            break;
        case TSendMode::UnsetWhenBlank:
            if (b.IsBlank())
                AProc.ParamByName(name).Clear();
            else
                AProc.ParamByName(name) = b.Value();
            break;
        }
    }
}

// The ID column comes first with width 0, so the list carries each record's key without giving it
// room. The others follow in the order their bindings were added.
std::vector<TListColumn> TFieldBindings::GridColumns() const {
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false}};
    for (const TFieldBinding &b : fItems)
        if (b.InGrid())
            columns.push_back(TListColumn{b.Column(), b.GridCaption(), b.GridWidth()});
    return columns;
}
