#include "accounts/CariTanimPages.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FormHelpers.h"
#include "core/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
} // namespace

TCariPage::TCariPage(ICariTanimHost &AHost, TTanimPageDef ADef, QWidget *AParent)
    : TTanimPage(AHost, std::move(ADef), AParent), fCariHost(AHost), fBindings(new TFieldBindings) {
}

TCariPage::~TCariPage() {
    delete fBindings;
}

TTanimPageDef TCariPage::RowsDef(int AIndex, const char *ASheet, const char *ACaption,
                                 const char *AStem, const char *ARowID, const char *AFailure,
                                 const char *AWithoutRow) {
    TTanimPageDef d;
    d.Index = AIndex;
    d.SheetName = QLatin1String(ASheet);
    d.Caption = QString::fromUtf8(ACaption);
    d.DataSetName = QStringLiteral("sp") + d.SheetName.mid(3);
    const QString stem = QLatin1String(AStem);
    d.ListProc = QStringLiteral("SP_%1_LIST;1").arg(stem);
    d.TableName = QStringLiteral("TBL_") + stem;
    d.RowIDEditName = QLatin1String(ARowID);
    d.InsertProc = QStringLiteral("SP_%1_INSERT;1").arg(stem);
    d.UpdateProc = QStringLiteral("SP_%1_UPDATE;1").arg(stem);
    d.DeleteProc = QStringLiteral("SP_%1_DELETE;1").arg(stem);
    d.SaveFailurePrefix = QString::fromUtf8(AFailure);
    d.DeleteWithoutRowText = QString::fromUtf8(AWithoutRow);
    d.ParentColumn = QStringLiteral("CARIID");
    return d;
}

TFieldBinding &TCariPage::BindControl(QWidget *AControl, const QString &AName,
                                      const QString &AColumn, const QString &ACaption) {
    AControl->setObjectName(AName);
    if (AControl->parent() != EntryPanel())
        AControl->setParent(EntryPanel());
    if (!ACaption.isEmpty())
        AddField(ACaption, AControl);
    return fBindings->Add(AControl, AColumn).SetCaption(ACaption);
}

TFieldBinding &TCariPage::BindLine(QLineEdit *&AEdit, const char *AName, const char *AColumn,
                                   const char *ACaption) {
    AEdit = new QLineEdit;
    return BindControl(AEdit, QLatin1String(AName), QLatin1String(AColumn),
                       QString::fromUtf8(ACaption));
}

void TCariPage::ApplyDeclaration() {
    if (const TTableDef *table = TSchema::Company().Table(Def().TableName))
        fBindings->ApplyDeclaration(*table);
}

QStringList TCariPage::SpecialCodeCaptions(TConnection &AConn, const QString &ATip) {
    // The shared routine names the items of a combo that start with "ÖZEL KOD".
    QComboBox names;
    names.addItem(QString());
    for (int i = 1; i <= 10; ++i)
        names.addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    GetSpecialCodeList(AConn, &names, ATip);
    QStringList captions;
    for (int i = 1; i <= 10; ++i)
        captions << names.itemText(i);
    return captions;
}

void TCariPage::ClearPage() {
    fBindings->Clear();
}

void TCariPage::FillFromRow() {
    fBindings->Load(DataSet()->Data());
}

bool TCariPage::CheckPage() {
    const QString refusal = fBindings->RequiredError();
    return refusal.isEmpty() || Refuse(refusal);
}

void TCariPage::SetParameters(TStoredProc &ASp) {
    fBindings->SetParameters(ASp);
}

void TCariPage::WriteRows(TConnection &AConn) {
    const bool update = HasRow();
    TStoredProc sp(&AConn);
    sp.SetProcedureName(update ? Def().UpdateProc : Def().InsertProc);
    sp.Parameters.Refresh();
    if (update)
        sp.ParamByName(QStringLiteral("@ID")) = RowIDEdit()->text().trimmed().toLongLong();
    SetParentParameter(sp);
    SetParameters(sp);
    sp.ExecProc();
}

bool TCariPage::Save() {
    if (IsReportPage() || Host().ParentID().trimmed().isEmpty())
        return false;
    if (!Host().SaveProlog())
        return false;
    if (!CheckPage())
        return false;
    TConnection &conn = Connection();
    try {
        TTransactionScope trans(conn);
        WriteRows(conn);
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // The scope has rolled back everything this save wrote.
        return Refuse(Def().SaveFailurePrefix + e.Message);
    }
    DataSet()->Close();
    // The account's last row: the new one after an insert.
    RowIDEdit()->clear();
    Navigate(ntLast);
    Host().AfterPageSave();
    return true;
}

bool TCariPage::Delete() {
    if (IsReportPage())
        return false;
    // A page without a delete procedure refuses with its warning.
    if (Def().DeleteProc.isEmpty())
        return TTanimPage::Delete();
    if (!HasRow())
        return Refuse(Def().DeleteWithoutRowText);
    if (!fCariHost.DeleteProlog())
        return false;
    return DeleteRow();
}

bool TCariPage::DeleteRow() {
    if (!Prompt().Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return false;
    TConnection &conn = Connection();
    const QString id = RowIDEdit()->text().trimmed();
    try {
        TTransactionScope trans(conn);
        TStoredProc sp(&conn);
        sp.SetProcedureName(Def().DeleteProc);
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
        sp.ExecProc();
        trans.Commit();
    } catch (const EDatabaseError &e) {
        return Refuse(kDeleteFailed + e.Message);
    }
    AfterDelete(id);
    Load();
    RowIDEdit()->clear();
    Navigate(ntLast);
    return true;
}

TTanimSheet SheetOf(TCariPage *APage) {
    TTanimSheet s = SheetOf(static_cast<TTanimPage *>(APage));
    s.Save = [APage] { return APage->Save(); };
    s.Delete = [APage] { APage->Delete(); };
    return s;
}
