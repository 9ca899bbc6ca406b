/*
 * Runs one sub-record page of a card: a grid over the rows of the card's parent record and entry
 * fields for a single row. The hidden row ID edit is the shared state: text in it means a shown
 * row that a save updates, blank means a save inserts. Rows reach the fields from the list set
 * through ShowRow, whether the set was moved by Load, by Navigate or by a click in the grid. Field
 * values go back through WriteRows inside the transaction that Save opens, after which the set is
 * closed and read again. While code refills or focuses the grid, fSyncingGrid keeps the grid's own
 * signal from loading a row a second time.
 */
#include "core/forms/TanimPage.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/ListChoice.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Session.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
} // namespace

// A host that doesn't override this gets the same login check and the same wording as the card's
// own delete button.
bool ITanimPageHost::DeleteProlog() {
    return LoginRowAllows(kDeleteWords);
}

TTanimPage::TTanimPage(ITanimPageHost &AHost, TTanimPageDef ADef, QWidget *AParent)
    : QWidget(AParent), fHost(AHost), fDef(std::move(ADef)) {
    setObjectName(fDef.SheetName);
    setWindowTitle(fDef.Caption);
    auto *layout = new QVBoxLayout(this);
    // The fields scroll where the page is lower than they are, so that a page
    // of many fields neither leaves its last ones out of reach nor makes the
    // whole card taller than the screen.
    auto *scroll = new TFieldScrollArea(this);
    scroll->setObjectName(fDef.SheetName + QStringLiteral("Scroll"));
    fEntry = new QWidget;
    fEntry->setObjectName(fDef.SheetName + QStringLiteral("Fields"));
    auto *form = new QFormLayout(fEntry);
    form->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(fEntry);
    layout->addWidget(scroll);
    fGrid = new TListGrid(this);
    // The first two characters of the data set name are replaced: "spBarkod" gives "grdBarkod". A
    // name without a two-letter prefix would lose part of itself here.
    fGrid->setObjectName(QStringLiteral("grd") + fDef.DataSetName.mid(2));
    layout->addWidget(fGrid, 1);
    fRowID = new QLineEdit(fEntry);
    fRowID->setObjectName(fDef.RowIDEditName);
    fRowID->hide();
    fList = new TStoredProc(&fHost.CardForm().Connection());
    if (!fDef.ListProc.isEmpty())
        fList->SetProcedureName(fDef.ListProc);
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { GridRowChanged(current.row()); });
}

TTanimPage::~TTanimPage() {
    // The set is created with the connection only and no parent widget, so the page has to delete
    // it; the grid and the edits are child widgets that Qt deletes.
    delete fList;
}

TConnection &TTanimPage::Connection() const {
    return fHost.CardForm().Connection();
}

QString TTanimPage::ParentParam() const {
    return QStringLiteral("@") + fDef.ParentColumn;
}

qint64 TTanimPage::ParentKey() const {
    // Blank or non-numeric text gives 0, which looks like a key. That is why Load, Navigate and
    // Save test the trimmed ParentID for blank before they use this.
    return fHost.ParentID().trimmed().toLongLong();
}

void TTanimPage::SetParentParameter(TStoredProc &AProc) const {
    AProc.ParamByName(ParentParam()) = ParentKey();
}

void TTanimPage::AddField(const QString &ALabel, QWidget *AField) {
    // The cast holds because the constructor gives fEntry a QFormLayout; a page must not replace
    // that layout.
    auto *form = static_cast<QFormLayout *>(fEntry->layout());
    auto *label = new QLabel(ALabel, fEntry);
    label->setBuddy(AField);
    form->addRow(label, AField);
}

TFieldBinding &TTanimPage::BindControl(QWidget *AControl, const QString &AName,
                                       const QString &AColumn, const QString &ACaption) {
    AControl->setObjectName(AName);
    if (AControl->parent() != fEntry)
        AControl->setParent(fEntry);
    // Without a caption the control is a child of the panel but gets no row in its form layout.
    if (!ACaption.isEmpty())
        AddField(ACaption, AControl);
    return fBindings.Add(AControl, AColumn).SetCaption(ACaption);
}

TFieldBinding &TTanimPage::BindLine(QLineEdit *&AEdit, const char *AName, const char *AColumn,
                                    const char *ACaption) {
    AEdit = new QLineEdit;
    return BindControl(AEdit, QLatin1String(AName), QLatin1String(AColumn),
                       QString::fromUtf8(ACaption));
}

TLookupField &TTanimPage::AddLookup(const QString &AName, const QString &ACaption,
                                    const QString &ANameColumn, const QString &AIDName,
                                    const QString &AIDColumn) {
    auto *name = new TLookupEdit(fEntry);
    name->setObjectName(AName);
    if (!ACaption.isEmpty())
        AddField(ACaption, name);
    TLookupField &lookup =
        fBindings.AddLookup(name, ANameColumn, AddHiddenEdit(AIDName), AIDColumn, &Connection());
    lookup.NameBinding().SetCaption(ACaption);
    return lookup;
}

TTanimPagePlacement TTanimPage::Placement() {
    // These functions capture the page itself, so the returned struct must not be used after the
    // page is destroyed.
    return {[this](const QString &ALabel, QWidget *AField) { AddField(ALabel, AField); },
            [this](QWidget *AControl, const QString &AName, const QString &AColumn,
                   const QString &ACaption) -> TFieldBinding & {
                return BindControl(AControl, AName, AColumn, ACaption);
            },
            [this](const QString &AName, const QString &ACaption, const QString &ANameColumn,
                   const QString &AIDName, const QString &AIDColumn) -> TLookupField & {
                return AddLookup(AName, ACaption, ANameColumn, AIDName, AIDColumn);
            }};
}

void TTanimPage::ApplyDeclaration() {
    if (const TTableDef *table = TSchema::Company().Table(fDef.TableName))
        fBindings.ApplyDeclaration(*table);
    // Columns the page has set itself are kept. The derived ones come from the bindings present at
    // this moment, so a field bound later would be missing from the grid.
    if (fGrid->Model()->Columns().empty() &&
        std::any_of(fBindings.Items().begin(), fBindings.Items().end(),
                    [](const TFieldBinding &b) { return b.InGrid(); }))
        fGrid->SetColumns(fBindings.GridColumns());
}

void TTanimPage::ClearPage() {
    // Emptying comes first; in the other order it would wipe the defaults just set.
    fBindings.Clear();
    fBindings.ApplyDefaults();
}

void TTanimPage::FillFromRow() {
    fBindings.Load(fList->Data());
}

bool TTanimPage::CheckPage() {
    const QString refusal = fBindings.RequiredError();
    // Refuse shows the text and returns false, so the expression is true only when no required
    // field is blank.
    return refusal.isEmpty() || Refuse(refusal);
}

void TTanimPage::SetParameters(TStoredProc &ASp) {
    fBindings.SetParameters(ASp);
}

void TTanimPage::WriteRows(TConnection &AConn) {
    // The row ID edit alone decides: "42" runs UpdateProc with @ID = 42, while blank runs
    // InsertProc and sets no @ID. Code that changes the edit changes what the next save does.
    const bool update = HasRow();
    TStoredProc sp(&AConn);
    sp.SetProcedureName(update ? fDef.UpdateProc : fDef.InsertProc);
    // The parameter list is refreshed after the procedure name is set and before values go in by
    // name; the list set and the delete keep the same order.
    sp.Parameters.Refresh();
    if (update)
        sp.ParamByName(QStringLiteral("@ID")) = fRowID->text().trimmed().toLongLong();
    SetParentParameter(sp);
    SetParameters(sp);
    sp.ExecProc();
}

QLineEdit *TTanimPage::AddHiddenEdit(const QString &AName) {
    auto *edit = new QLineEdit(fEntry);
    edit->setObjectName(AName);
    edit->hide();
    return edit;
}

bool TTanimPage::RunLookup(const TTanimLookup &AHook, QLineEdit *AIDEdit, QLineEdit *ATextEdit,
                           QLineEdit *AExtraEdit) {
    if (!AHook)
        return false;
    return TakeChoice(AHook(this, &Connection()), AIDEdit, ATextEdit, AExtraEdit);
}

std::optional<TLookupChoice> TTanimPage::PickFromList(TfrmlstMain &AList, const QString &AIDField,
                                                      const QString &ATextField) {
    return ChooseFromList(AList, ATextField, QString(), AIDField);
}

bool TTanimPage::TakeChoice(const std::optional<TLookupChoice> &AChoice, QLineEdit *AIDEdit,
                            QLineEdit *ATextEdit, QLineEdit *AExtraEdit) {
    // Without a choice the edits keep what they held, so a cancelled list doesn't blank an earlier
    // pick.
    if (!AChoice)
        return false;
    AIDEdit->setText(AChoice->ID);
    ATextEdit->setText(AChoice->Text);
    if (AExtraEdit)
        AExtraEdit->setText(AChoice->Extra);
    return true;
}

bool TTanimPage::Refuse(const QString &AMessage) const {
    Prompt().ErrorBox(AMessage);
    return false;
}

bool TTanimPage::HasRow() const {
    return !fRowID->text().trimmed().isEmpty();
}

void TTanimPage::Clear() {
    fRowID->clear();
    ClearPage();
}

void TTanimPage::CloseList() {
    Clear();
    fList->Close();
    // New data can move the grid's current row, which would call GridRowChanged in the middle of
    // the refill; the flag makes that call return at once.
    fSyncingGrid = true;
    fGrid->SetData(TDataSet());
    fSyncingGrid = false;
}

void TTanimPage::Load() {
    CloseList();
    // The page then stays as CloseList left it: blank fields, an empty grid and a closed set.
    if (fDef.ListProc.isEmpty() || fHost.ParentID().trimmed().isEmpty())
        return;
    fList->Parameters.Refresh();
    SetParentParameter(*fList);
    fList->Open();
    fSyncingGrid = true;
    fGrid->SetData(fList->Data());
    fSyncingGrid = false;
    // With no rows the row ID stays blank from CloseList, so the first save under this parent is
    // an insert.
    if (!fList->IsEmpty()) {
        fList->First();
        ShowRow();
    }
}

void TTanimPage::ShowRow(bool AFocusGrid) {
    fRowID->setText(fList->FieldByName(QStringLiteral("ID")).AsString());
    FillFromRow();
    if (!AFocusGrid)
        return;
    // Focusing a row changes the grid's current row; without the flag the signal would lead back
    // into ShowRow.
    fSyncingGrid = true;
    fGrid->FocusRow(fList->Data().RecNo(), true);
    fSyncingGrid = false;
}

void TTanimPage::GridRowChanged(int ARow) {
    // Grid rows and record numbers run in step from 0. With three records, rows 0 to 2 pass, while
    // 3 and the -1 of an invalid index are ignored.
    if (fSyncingGrid || !fList->Active() || ARow < 0 || ARow >= fList->RecordCount())
        return;
    fList->Data().SetRecNo(ARow);
    // The grid stands on the row already: focusing it again would undo a
    // selection of several rows the user is making.
    ShowRow(false);
}

void TTanimPage::New() {
    if (IsReportPage())
        return;
    NewPage();
    if (QWidget *first = FirstField())
        first->setFocus();
}

void TTanimPage::NewPage() {
    fRowID->clear();
    ClearPage();
}

void TTanimPage::Navigate(TNavigationType AType) {
    if (IsReportPage() || fDef.TableName.isEmpty() || fHost.ParentID().trimmed().isEmpty())
        return;
    if (!fList->Active()) {
        // The set is opened by the navigation with the parent as its parameter.
        fList->Parameters.Refresh();
        SetParentParameter(*fList);
    }
    // With ParentColumn "STOKID" and parent 15 the condition is STOKID = 15, so a move can't land
    // on another parent's row.
    const TFilter filter{TFilterCondition{fDef.ParentColumn, QStringLiteral("="), ParentKey()}};
    const qint64 id =
        fHost.CardForm().Navigation(AType, fDef.TableName, fRowID->text(), filter, *fList);
    fSyncingGrid = true;
    fGrid->SetData(fList->Data());
    fSyncingGrid = false;
    // No row was found: blanking the row ID as well as the fields keeps a later save from updating
    // a row that is no longer shown.
    if (id == 0 || fList->Eof()) {
        Clear();
        return;
    }
    ShowRow();
}

void TTanimPage::Cancel() {
    // Typed changes are dropped by loading a row again. This is the parent's last row, not
    // necessarily the one being edited.
    Navigate(ntLast);
}

bool TTanimPage::Save() {
    // Every check comes before the transaction opens, so a refusal has nothing to roll back. This
    // first one returns without a message.
    if (IsReportPage() || fHost.ParentID().trimmed().isEmpty())
        return false;
    if (!fHost.SaveProlog())
        return false;
    if (!CheckPage())
        return false;
    TConnection &conn = Connection();
    try {
        // The scope lives inside the try block, so it has ended before the catch body runs and no
        // transaction stays open while the error box waits for the user.
        TTransactionScope trans(conn);
        WriteRows(conn);
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // The scope has rolled back everything this save wrote.
        return Refuse(fDef.SaveFailurePrefix + e.Message);
    }
    // A closed set makes Navigate refresh the parameters and give the parent again, so the rows
    // are read afresh with the saved one among them.
    fList->Close();
    // The parent's last row: the new one after an insert.
    fRowID->clear();
    Navigate(ntLast);
    // Comes last, so that the navigation can't overwrite what the host does next, such as starting
    // a new row.
    fHost.AfterPageSave();
    return true;
}

bool TTanimPage::Delete() {
    if (IsReportPage())
        return false;
    if (fDef.DeleteProc.isEmpty()) {
        // This page's one row lives as long as its parent.
        ShowMessageForm(fDef.DeleteWithoutRowText, mtWarning);
        return false;
    }
    if (!HasRow())
        return Refuse(fDef.DeleteWithoutRowText);
    if (!fHost.DeleteProlog())
        return false;
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return false;
    TConnection &conn = Connection();
    // Kept as a copy because the edit is cleared and refilled below, while both the procedure and
    // AfterDelete need the ID of the deleted row.
    const QString id = fRowID->text().trimmed();
    try {
        TTransactionScope trans(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(fDef.DeleteProc);
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
        sp.ExecProc();
        trans.Commit();
    } catch (const EDatabaseError &e) {
        return Refuse(kDeleteFailed + e.Message);
    }
    AfterDelete(id);
    Load();
    // Load has just shown the first row. Its ID is cleared so that the move to the last row
    // doesn't start from it, as after a save.
    fRowID->clear();
    Navigate(ntLast);
    return true;
}

// The handlers hold a plain pointer to the page, so the page must outlive the sheet. Close is left
// empty here.
TTanimSheet SheetOf(TTanimPage *APage) {
    TTanimSheet s;
    s.Sheet = APage;
    s.Report = APage->IsReportPage();
    s.Load = [APage] { APage->Load(); };
    s.Clear = [APage] { APage->Clear(); };
    // A report page still gets Load and Clear, since its rows follow the parent too; the handlers
    // that edit or move stay empty.
    if (s.Report)
        return s;
    s.New = [APage] { APage->New(); };
    s.Save = [APage] { return APage->Save(); };
    s.Delete = [APage] { APage->Delete(); };
    s.Cancel = [APage] { APage->Cancel(); };
    s.Navigate = [APage](TNavigationType AType) { APage->Navigate(AType); };
    return s;
}
