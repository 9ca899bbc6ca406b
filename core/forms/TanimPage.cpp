#include "core/forms/TanimPage.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Session.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
} // namespace

TTanimPage::TTanimPage(ITanimPageHost &AHost, TTanimPageDef ADef, QWidget *AParent)
    : QWidget(AParent), fHost(AHost), fDef(std::move(ADef)) {
    setObjectName(fDef.SheetName);
    setWindowTitle(fDef.Caption);
    auto *layout = new QVBoxLayout(this);
    fEntry = new QWidget(this);
    fEntry->setObjectName(fDef.SheetName + QStringLiteral("Fields"));
    auto *form = new QFormLayout(fEntry);
    form->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fEntry);
    fGrid = new TListGrid(this);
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
    delete fList;
}

TConnection &TTanimPage::Connection() const {
    return fHost.CardForm().Connection();
}

QString TTanimPage::ParentParam() const {
    return QStringLiteral("@") + fDef.ParentColumn;
}

qint64 TTanimPage::ParentKey() const {
    return fHost.ParentID().trimmed().toLongLong();
}

void TTanimPage::SetParentParameter(TStoredProc &AProc) const {
    AProc.ParamByName(ParentParam()) = ParentKey();
}

void TTanimPage::AddField(const QString &ALabel, QWidget *AField) {
    auto *form = static_cast<QFormLayout *>(fEntry->layout());
    auto *label = new QLabel(ALabel, fEntry);
    label->setBuddy(AField);
    form->addRow(label, AField);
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
    TLookupChoice choice;
    AList.SetParameters(
        TListTarget([&choice](const QString &AText) { choice.ID = AText; }), AIDField,
        TListTarget([&choice](const QString &AText) { choice.Text = AText; }), ATextField);
    if (RunModal(AList) != QDialog::Accepted || choice.ID.trimmed().isEmpty())
        return std::nullopt;
    return choice;
}

bool TTanimPage::TakeChoice(const std::optional<TLookupChoice> &AChoice, QLineEdit *AIDEdit,
                            QLineEdit *ATextEdit, QLineEdit *AExtraEdit) {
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
    fSyncingGrid = true;
    fGrid->SetData(TDataSet());
    fSyncingGrid = false;
}

void TTanimPage::Load() {
    CloseList();
    if (fDef.ListProc.isEmpty() || fHost.ParentID().trimmed().isEmpty())
        return;
    fList->Parameters.Refresh();
    SetParentParameter(*fList);
    fList->Open();
    fSyncingGrid = true;
    fGrid->SetData(fList->Data());
    fSyncingGrid = false;
    if (!fList->IsEmpty()) {
        fList->First();
        ShowRow();
    }
}

void TTanimPage::ShowRow() {
    fRowID->setText(fList->FieldByName(QStringLiteral("ID")).AsString());
    FillFromRow();
    fSyncingGrid = true;
    fGrid->FocusRow(fList->Data().RecNo(), true);
    fSyncingGrid = false;
}

void TTanimPage::GridRowChanged(int ARow) {
    if (fSyncingGrid || !fList->Active() || ARow < 0 || ARow >= fList->RecordCount())
        return;
    fList->Data().SetRecNo(ARow);
    ShowRow();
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
    const TFilter filter{TFilterCondition{fDef.ParentColumn, QStringLiteral("="), ParentKey()}};
    const qint64 id =
        fHost.CardForm().Navigation(AType, fDef.TableName, fRowID->text(), filter, *fList);
    fSyncingGrid = true;
    fGrid->SetData(fList->Data());
    fSyncingGrid = false;
    if (id == 0 || fList->Eof()) {
        Clear();
        return;
    }
    ShowRow();
}

void TTanimPage::Cancel() {
    Navigate(ntLast);
}

bool TTanimPage::Save() {
    if (IsReportPage() || fHost.ParentID().trimmed().isEmpty())
        return false;
    if (!fHost.SaveProlog())
        return false;
    if (!CheckPage())
        return false;
    const bool update = HasRow();
    TConnection &conn = Connection();
    TStoredProc sp(&conn);
    try {
        TTransactionScope trans(conn);
        sp.SetProcedureName(update ? fDef.UpdateProc : fDef.InsertProc);
        sp.Parameters.Refresh();
        if (update)
            sp.ParamByName(QStringLiteral("@ID")) = fRowID->text().trimmed().toLongLong();
        SetParentParameter(sp);
        SetParameters(sp);
        sp.ExecProc();
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // The scope has rolled back what it opened.
        return Refuse(fDef.SaveFailurePrefix + e.Message);
    }
    fList->Close();
    // The parent's last row: the new one after an insert.
    fRowID->clear();
    Navigate(ntLast);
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
    if (!LoginRowAllows(kDeleteWords))
        return false;
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return false;
    TConnection &conn = Connection();
    TStoredProc sp(&conn);
    try {
        TTransactionScope trans(conn);
        sp.SetProcedureName(fDef.DeleteProc);
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = fRowID->text().trimmed().toLongLong();
        sp.ExecProc();
        trans.Commit();
    } catch (const EDatabaseError &e) {
        return Refuse(kDeleteFailed + e.Message);
    }
    Load();
    fRowID->clear();
    Navigate(ntLast);
    return true;
}

TTanimSheet SheetOf(TTanimPage *APage) {
    TTanimSheet s;
    s.Sheet = APage;
    s.Report = APage->IsReportPage();
    s.Load = [APage] { APage->Load(); };
    s.Clear = [APage] { APage->Clear(); };
    if (s.Report)
        return s;
    s.New = [APage] { APage->New(); };
    s.Save = [APage] { return APage->Save(); };
    s.Delete = [APage] { APage->Delete(); };
    s.Cancel = [APage] { APage->Cancel(); };
    s.Navigate = [APage](TNavigationType AType) { APage->Navigate(AType); };
    return s;
}
