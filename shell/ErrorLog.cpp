/*
 * Builds the read-only window of the database's error records and the list used to search them.
 * Each field is bound load-only, so a record flows from the browse procedure into the edits, with
 * small formatting functions turning dates and numbers into text. The write actions are overridden
 * to do nothing and their buttons are switched off after creation and after each show. Searching
 * runs the list modally, takes the chosen ID and moves the form to that record. Both windows use
 * the same procedure and share one set of visible columns.
 */
#include "shell/ErrorLog.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "shell/AdminToolsForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The caption goes into AColumn and the edit into the column after it, so two fields on one row
// need columns 0 and 2: a call with 2 puts its edit in column 3.
QLineEdit *ReadOnlyEdit(QGridLayout *ALayout, QWidget *AParent, const QString &ACaption,
                        const char *AName, int ARow, int AColumn) {
    ALayout->addWidget(new QLabel(ACaption, AParent), ARow, AColumn);
    auto *edit = new QLineEdit(AParent);
    // UTF-8, because one of the object names passed in contains a dotless ı.
    edit->setObjectName(QString::fromUtf8(AName));
    edit->setReadOnly(true);
    ALayout->addWidget(edit, ARow, AColumn + 1);
    return edit;
}

QString DateTimeText(const TField &AField) {
    // A null date becomes an empty text instead of being formatted.
    if (AField.IsNull())
        return QString();
    return AField.AsDateTime().toString(ShortDateFormat() + QStringLiteral(" HH:mm:ss"));
}

// A read-only edit that shows its column through AText.
TValueAdapter ShownAs(QString (*AText)(const TField &)) {
    TValueAdapter a;
    a.Write = [AText](QWidget *AControl, const TField &AValue) {
        // The cast is unchecked, so this adapter may only be given to bindings of a QLineEdit. The
        // message box is a QPlainTextEdit and is bound without it.
        static_cast<QLineEdit *>(AControl)->setText(AText(AValue));
    };
    return a;
}

QString WholeNumberText(const TField &AField) {
    return QString::number(AField.AsInteger());
}

std::vector<TListColumn> ErrorColumns() {
    return {TListColumn{QStringLiteral("Tarih"), QStringLiteral("Tarih"), 140},
            TListColumn{QStringLiteral("ErrorMessage"), QStringLiteral("Hata Mesajı"), 500},
            TListColumn{QStringLiteral("UserName"), QStringLiteral("Kullanıcı"), 120}};
}
} // namespace

TfrmErrorLogs::TfrmErrorLogs(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmErrorLogs"));
    setWindowTitle(QStringLiteral("Hata Logları"));
    fTableName = QStringLiteral("ERRORS");

    auto *layout = new QGridLayout(pnlFields);
    edtHataNo = ReadOnlyEdit(layout, pnlFields, QStringLiteral("Hata No"), "edtHataNo", 0, 0);
    edtSatirNo = ReadOnlyEdit(layout, pnlFields, QStringLiteral("Satır No"), "edtSatırNo", 0, 2);
    edtTarih = ReadOnlyEdit(layout, pnlFields, QStringLiteral("Tarih"), "edtTarih", 1, 0);
    edtProcedure =
        ReadOnlyEdit(layout, pnlFields, QStringLiteral("Procedure Adı"), "edtProcedure", 1, 2);
    edtUserCode =
        ReadOnlyEdit(layout, pnlFields, QStringLiteral("Kullanıcı Kodu"), "edtUserCode", 2, 0);
    layout->addWidget(new QLabel(QStringLiteral("Hata Mesajı"), pnlFields), 3, 0);
    edtErrorMessage = new QPlainTextEdit(pnlFields);
    edtErrorMessage->setObjectName(QStringLiteral("edtErrorMessage"));
    edtErrorMessage->setReadOnly(true);
    // One row high and three columns wide: columns 1 to 3, ending level with the right-hand edits
    // above.
    layout->addWidget(edtErrorMessage, 3, 1, 1, 3);
    // Only shown: the rows are the database's own record.
    Bind(edtTarih, QStringLiteral("Tarih")).LoadOnly().Adapt(ShownAs(DateTimeText));
    Bind(edtHataNo, QStringLiteral("ErrorNumber")).LoadOnly().Adapt(ShownAs(WholeNumberText));
    Bind(edtSatirNo, QStringLiteral("ErrorLine")).LoadOnly().Adapt(ShownAs(WholeNumberText));
    Bind(edtUserCode, QStringLiteral("UserName")).LoadOnly();
    Bind(edtProcedure, QStringLiteral("ErrorProcedure")).LoadOnly();
    Bind(edtErrorMessage, QStringLiteral("ErrorMessage")).LoadOnly();

    spBrowse->SetProcedureName(QStringLiteral("SP_ERRORS_LIST;1"));
    // The ID column is added here and not in ErrorColumns, because the two lists declare it with
    // different settings.
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false}};
    for (TListColumn &c : ErrorColumns())
        columns.push_back(c);
    grdList->SetColumns(columns);

    // Comes after the bindings, the procedure name and the columns, so that all of them are in
    // place when the base sets up the form.
    FormCreate();
    DisableWriting();
}

void TfrmErrorLogs::DisableWriting() {
    for (QPushButton *b : {btnNew, btnSave, btnDelete, btnCancel})
        b->setEnabled(false);
}

void TfrmErrorLogs::FormShow() {
    TfrmTanim::FormShow();
    // Repeated after the base's own show handling, so the four buttons end up disabled whatever
    // state that leaves them in.
    DisableWriting();
}

// The rows are the database's own record; nothing here writes them.
void TfrmErrorLogs::btnNewClick() {}
// False tells the caller that no record was saved.
bool TfrmErrorLogs::btnSaveClick() {
    return false;
}
void TfrmErrorLogs::btnDeleteClick() {}
void TfrmErrorLogs::btnCancelClick() {}

void TfrmErrorLogs::btnSearchClick() {
    TfrmlstErrors list(this, &Connection());
    QString chosen;
    // The list hands over the ID through this callback. Capturing by reference works because the
    // modal run ends before chosen goes out of scope.
    list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                       QStringLiteral("ID"), nullptr, QString());
    // A cancelled list, or one accepted without a row, leaves the form on its present record.
    if (RunModal(list) != QDialog::Accepted || chosen.isEmpty())
        return;
    FindID(chosen);
}

TfrmlstErrors::TfrmlstErrors(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstErrors"));
    setWindowTitle(QStringLiteral("Hata Listesi"));
    // Without a connection passed in, spList keeps the one it already has.
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_ERRORS_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    for (const TListColumn &c : ErrorColumns())
        AddColumn(c);
}
