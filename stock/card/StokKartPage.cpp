#include "stock/card/StokKartPage.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Hooks.h"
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

TStokKartPage::TStokKartPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent)
    : QWidget(AParent), fCard(ACard), fDef(std::move(ADef)) {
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
    fList = new TStoredProc(&fCard.CardForm().Connection());
    if (!fDef.ListProc.isEmpty())
        fList->SetProcedureName(fDef.ListProc);
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { GridRowChanged(current.row()); });
}

TStokKartPage::~TStokKartPage() {
    delete fList;
}

TConnection &TStokKartPage::Connection() const {
    return fCard.CardForm().Connection();
}

void TStokKartPage::AddField(const QString &ALabel, QWidget *AField) {
    auto *form = static_cast<QFormLayout *>(fEntry->layout());
    auto *label = new QLabel(ALabel, fEntry);
    label->setBuddy(AField);
    form->addRow(label, AField);
}

QLineEdit *TStokKartPage::AddHiddenEdit(const QString &AName) {
    auto *edit = new QLineEdit(fEntry);
    edit->setObjectName(AName);
    edit->hide();
    return edit;
}

bool TStokKartPage::RunLookup(const TStokKartLookup &AHook, QLineEdit *AIDEdit,
                              QLineEdit *ATextEdit, QLineEdit *AExtraEdit) {
    if (!AHook)
        return false;
    return TakeChoice(AHook(this, &Connection()), AIDEdit, ATextEdit, AExtraEdit);
}

std::optional<TStokKartChoice> TStokKartPage::PickFromList(TfrmlstMain &AList,
                                                           const QString &AIDField,
                                                           const QString &ATextField) {
    TStokKartChoice choice;
    AList.SetParameters(
        TListTarget([&choice](const QString &AText) { choice.ID = AText; }), AIDField,
        TListTarget([&choice](const QString &AText) { choice.Text = AText; }), ATextField);
    if (RunModal(AList) != QDialog::Accepted || choice.ID.trimmed().isEmpty())
        return std::nullopt;
    return choice;
}

bool TStokKartPage::TakeChoice(const std::optional<TStokKartChoice> &AChoice, QLineEdit *AIDEdit,
                               QLineEdit *ATextEdit, QLineEdit *AExtraEdit) {
    if (!AChoice)
        return false;
    const TStokKartChoice *choice = &*AChoice;
    AIDEdit->setText(choice->ID);
    ATextEdit->setText(choice->Text);
    if (AExtraEdit)
        AExtraEdit->setText(choice->Extra);
    return true;
}

bool TStokKartPage::Refuse(const QString &AMessage) const {
    Prompt().ErrorBox(AMessage);
    return false;
}

bool TStokKartPage::CheckLoginRow(const QString &AWords) const {
    return LoginRowAllows(AWords);
}

bool TStokKartPage::HasRow() const {
    return !fRowID->text().trimmed().isEmpty();
}

void TStokKartPage::Clear() {
    fRowID->clear();
    ClearPage();
}

void TStokKartPage::Load() {
    Clear();
    fList->Close();
    if (fDef.ListProc.isEmpty() || fCard.StokID().isEmpty()) {
        fGrid->SetData(TDataSet());
        return;
    }
    fList->Parameters.Refresh();
    fList->ParamByName(QStringLiteral("@STOKID")) = fCard.StokID().toLongLong();
    fList->Open();
    fSyncingGrid = true;
    fGrid->SetData(fList->Data());
    fSyncingGrid = false;
    if (!fList->IsEmpty()) {
        fList->First();
        ShowRow();
    }
}

void TStokKartPage::ShowRow() {
    fRowID->setText(fList->FieldByName(QStringLiteral("ID")).AsString());
    FillFromRow();
    fSyncingGrid = true;
    fGrid->FocusRow(fList->Data().RecNo(), true);
    fSyncingGrid = false;
}

void TStokKartPage::GridRowChanged(int ARow) {
    if (fSyncingGrid || !fList->Active() || ARow < 0 || ARow >= fList->RecordCount())
        return;
    fList->Data().SetRecNo(ARow);
    ShowRow();
}

void TStokKartPage::New() {
    if (IsReportPage())
        return;
    NewPage();
    if (QWidget *first = FirstField())
        first->setFocus();
}

void TStokKartPage::NewPage() {
    fRowID->clear();
    ClearPage();
}

void TStokKartPage::Navigate(TNavigationType AType) {
    if (IsReportPage() || fDef.TableName.isEmpty() || fCard.StokID().isEmpty())
        return;
    if (!fList->Active()) {
        // The set is opened by the navigation with the stock as its parameter.
        fList->Parameters.Refresh();
        fList->ParamByName(QStringLiteral("@STOKID")) = fCard.StokID().toLongLong();
    }
    const TFilter filter{TFilterCondition{QStringLiteral("STOKID"), QStringLiteral("="),
                                          fCard.StokID().toLongLong()}};
    const qint64 id =
        fCard.CardForm().Navigation(AType, fDef.TableName, fRowID->text(), filter, *fList);
    fSyncingGrid = true;
    fGrid->SetData(fList->Data());
    fSyncingGrid = false;
    if (id == 0 || fList->Eof()) {
        Clear();
        return;
    }
    ShowRow();
}

void TStokKartPage::Cancel() {
    Navigate(ntLast);
}

bool TStokKartPage::Save() {
    if (IsReportPage() || fCard.StokID().isEmpty())
        return false;
    if (!fCard.SaveProlog())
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
        sp.ParamByName(QStringLiteral("@STOKID")) = fCard.StokID().toLongLong();
        SetParameters(sp);
        sp.ExecProc();
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // The scope has rolled back what it opened.
        return Refuse(fDef.SaveFailurePrefix + e.Message);
    }
    fList->Close();
    // The stock's last row: the new one after an insert.
    fRowID->clear();
    Navigate(ntLast);
    fCard.AfterPageSave();
    return true;
}

bool TStokKartPage::Delete() {
    if (IsReportPage())
        return false;
    if (fDef.DeleteProc.isEmpty()) {
        // This page's one row lives as long as the stock.
        ShowMessageForm(fDef.DeleteWithoutRowText, mtWarning);
        return false;
    }
    if (!HasRow())
        return Refuse(fDef.DeleteWithoutRowText);
    if (!CheckLoginRow(kDeleteWords))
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
