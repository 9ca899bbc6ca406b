/*
 * Edits the e-mail addresses of one account in a grid dialog. The constructor builds the grid,
 * reads the default mail group and calls LoadGrid, which fills the rows from the database. The row
 * commands change only the grid; nothing is stored until btnSaveClick turns each row into an
 * insert, an update or a delete and loads the grid again. Two unseen columns steer this: colID
 * tells a stored row from a new one, and colSilindi marks a stored row for deletion.
 */
#include "accounts/mail/CariMailListTanim.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/DocumentGridTools.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DocumentGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kLoadFailed = QStringLiteral("Bilgiler Gösterilirken Hata Oluştu.!\r\nHata:");

// The addressee's name is the account's, which may be longer than the
// address row keeps: the row takes as much of it as fits rather than the
// save failing for every address of such an account.
QString AddresseeName(const QString &ACariAdi) {
    // The limit is read from the schema at run time, so it follows the column's definition. With a
    // size of 50, a name of 60 characters keeps its first 50. If the table or column is not found,
    // or its size is not positive, the name goes through whole.
    const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_MAIL_LIST"));
    const TColumnDef *column = table ? table->Column(QStringLiteral("ADISOYADI")) : nullptr;
    return column && column->Size > 0 ? ACariAdi.left(column->Size) : ACariAdi;
}

bool IsMarked(const TDocumentGrid &AGrid, int ARow) {
    return AGrid.Cells(TfrmCariMailListTanim::colSilindi, ARow) == QLatin1String("1");
}
} // namespace

// A connection passed in wins; otherwise the company connection of dmdPrj is used. The dialog has
// no parent widget.
TfrmCariMailListTanim::TfrmCariMailListTanim(qint64 ACariID, const QString &ACariAdi,
                                             TConnection *AConn)
    : QDialog(nullptr), fCariID(ACariID), fCariAdi(ACariAdi),
      fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmCariMailListTanim"));
    setWindowTitle(QStringLiteral("Cari E-Posta Tanımları"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    grdMain = new TDocumentGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->SetColCount(6);
    grdMain->SetRowCount(2);
    // The captions are placed by position, so their order and number must match TColumn and the
    // column count set above. The empty last one belongs to colSilindi.
    const QStringList headers{QStringLiteral("No"),       QStringLiteral("E-Posta Adresi"),
                              QStringLiteral("Açıklama"), QStringLiteral("Kep Adresi"),
                              QStringLiteral("ID"),       QString()};
    for (int c = 0; c < headers.size(); ++c)
        grdMain->SetCells(c, 0, headers[c]);
    grdMain->SetColumnEditor(colEmail, TGridEditor::Text);
    grdMain->SetColumnEditor(colAciklama, TGridEditor::Text);
    grdMain->SetColumnEditor(colKep, TGridEditor::CheckBox);
    grdMain->SetColWidth(colEmail, 250);
    grdMain->SetColWidth(colAciklama, 250);
    // Width 0 keeps the ID out of sight while its cell stays readable; saving and deleting a row
    // both depend on it.
    grdMain->SetColWidth(colID, 0);
    grdMain->HideColumn(colSilindi);
    // The deletion mark doubles as the filter column: while the filter is active, marked rows drop
    // out of view but stay in the grid for the save to find.
    grdMain->SetFilterColumn(colSilindi);
    // The delete command works on this remembered row.
    connect(grdMain, &TDocumentGrid::RowChanged, this, [this](int ARow) { fActiveRow = ARow; });
    // A row the grid appends itself starts with an explicit "0", so its check box is unticked
    // rather than without a value.
    connect(grdMain, &TDocumentGrid::RowAppended, this,
            [this](int ARow) { grdMain->SetCells(colKep, ARow, QStringLiteral("0")); });

    popGrid = AddGridLineMenu(*grdMain, this,
                              {{QStringLiteral("Satır Ekle"), QKeySequence(Qt::CTRL | Qt::Key_I),
                                [this] { SatirEkleClick(); }},
                               {QStringLiteral("Satır Sil"), QKeySequence(Qt::CTRL | Qt::Key_D),
                                [this] { SatirSilClick(); }}});

    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setValue(0);
    btnSave = new QPushButton(QStringLiteral("Kayıt"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdMain);
    layout->addWidget(pBar);
    layout->addLayout(buttons);
    resize(720, 420);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Only the first group returned is used. If the read fails, fDefaultGrupID stays 0 and the
    // dialog goes on to load the addresses after the message.
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_MAIL_GRUP_LIST;1"));
        sp.Parameters.Refresh();
        sp.Open();
        if (!sp.Eof())
            fDefaultGrupID = sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
    } catch (const EDatabaseError &e) {
        ShowMessageForm(kLoadFailed + e.Message, mtError, true);
    }
    grdMain->SetFilterActive(true);
    LoadGrid();
}

// Row 0 holds the captions, so the walk starts at 1. A row is touched only when both its address
// and its check box cell are empty, so a tick set before the address is typed survives.
void TfrmCariMailListTanim::UntickEmptyRows() {
    for (int row = 1; row < grdMain->RowCount(); ++row)
        if (grdMain->Cells(colEmail, row).isEmpty() && grdMain->Cells(colKep, row).isEmpty())
            grdMain->SetCells(colKep, row, QStringLiteral("0"));
}

// Rebuilds the grid from the database, so edits not yet saved are lost.
void TfrmCariMailListTanim::LoadGrid() {
    grdMain->SetFilterActive(false);
    grdMain->ClearRows();
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_MAIL_LIST_LIST;1"));
        // The parameters belong to the procedure just named, so the refresh comes after the name
        // and before any value is set.
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIID")) = fCariID;
        sp.Open();
        const int addresses = sp.RecordCount();
        // One caption row, the addresses and two blank rows for typing: 4 addresses give 7 rows,
        // with the addresses in rows 1 to 4 and rows 5 and 6 free.
        grdMain->SetRowCount(addresses + 3);
        pBar->setMaximum(addresses);
        int row = 1;
        for (sp.First(); !sp.Eof(); sp.Next(), ++row) {
            grdMain->SetCells(colEmail, row, sp.FieldByName(QStringLiteral("EMAIL")).AsString());
            grdMain->SetCells(colAciklama, row,
                              sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
            grdMain->SetCells(colKep, row,
                              sp.FieldByName(QStringLiteral("ISKEP")).AsBoolean()
                                  ? QStringLiteral("1")
                                  : QStringLiteral("0"));
            grdMain->SetCells(colID, row, sp.FieldByName(QStringLiteral("ID")).AsString());
            grdMain->SetCells(colSilindi, row, QString());
            pBar->setValue(pBar->value() + 1);
            // Lets the progress bar repaint while the loop is still running.
            QApplication::processEvents();
        }
        // The blank rows after the addresses have had no check box value set by the loop; this
        // gives them one.
        UntickEmptyRows();
        grdMain->Renumber();
        grdMain->SetFilterActive(true);
        pBar->setValue(0);
    } catch (const EDatabaseError &e) {
        grdMain->Renumber();
        pBar->setValue(0);
        ShowMessageForm(kLoadFailed + e.Message, mtError, true);
    }
}

// The new row has no ID, which is what makes the save insert it once it holds an address.
void TfrmCariMailListTanim::SatirEkleClick() {
    grdMain->AddRow();
    UntickEmptyRows();
    grdMain->Renumber();
}

void TfrmCariMailListTanim::SatirSilClick() {
    // Row 0 is the caption row and also the value before any row was chosen. The upper check
    // covers a remembered row that no longer exists after others were removed.
    if (fActiveRow <= 0 || fActiveRow >= grdMain->RowCount())
        return;
    // A stored row is only marked, so closing without saving keeps the address. A row without an
    // ID is unknown to the database and can go at once.
    if (!grdMain->Cells(colID, fActiveRow).isEmpty())
        grdMain->SetCells(colSilindi, fActiveRow, QStringLiteral("1"));
    else
        grdMain->RemoveRows(fActiveRow, 1);
    grdMain->Renumber();
    // With only the caption row left there would be nowhere to type, so four blank rows are put
    // back.
    if (grdMain->RowCount() <= 1)
        grdMain->SetRowCount(5);
}

// Returns false both when the user declines and when saving fails, and true only after the grid
// has been loaded again.
bool TfrmCariMailListTanim::btnSaveClick() {
    if (!Prompt().Question(QStringLiteral("UYARI"),
                           QStringLiteral("E-Posta Bilgilerini Kaydetmek İstiyor musunuz?")))
        return false;
    // The first function stores one row; the second names the address for the error message. On
    // failure the grid is not reloaded, so what the user typed is still there to correct.
    const bool saved = SaveGridLines(
        *grdMain, *fConn,
        [this](int row) {
            const QString email = grdMain->Cells(colEmail, row);
            const QString id = grdMain->Cells(colID, row);
            // An address of nothing but spaces counts as emptied too.
            const bool emptied = email.trimmed().isEmpty();
            // A row that never held an address is no address; a stored one
            // whose address the user emptied is taken away, as a removed row is.
            if (emptied && id.isEmpty())
                return;
            TStoredProc sp(fConn);
            // With ID 12, an emptied address or a mark deletes record 12, and any other content
            // updates it. Without an ID, a row holding an address is inserted.
            if (!id.isEmpty() && (emptied || IsMarked(*grdMain, row))) {
                sp.SetProcedureName(QStringLiteral("SP_MAIL_LIST_DELETE;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
            } else {
                const bool isNew = id.isEmpty();
                sp.SetProcedureName(isNew ? QStringLiteral("SP_MAIL_LIST_INSERT;1")
                                          : QStringLiteral("SP_MAIL_LIST_UPDATE;1"));
                sp.Parameters.Refresh();
                if (!isNew)
                    sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
                sp.ParamByName(QStringLiteral("@EMAIL")) = email;
                sp.ParamByName(QStringLiteral("@ISKEP")) =
                    grdMain->Cells(colKep, row) == QLatin1String("1");
                sp.ParamByName(QStringLiteral("@CARIID")) = fCariID;
                // Sent on updates as well, so a save also brings the stored addressee in line with
                // the name the dialog was opened with.
                sp.ParamByName(QStringLiteral("@ADISOYADI")) = AddresseeName(fCariAdi);
                sp.ParamByName(QStringLiteral("@ACIKLAMA")) = grdMain->Cells(colAciklama, row);
                if (isNew)
                    sp.ParamByName(QStringLiteral("@GRUPID")) = fDefaultGrupID;
            }
            sp.ExecProc();
        },
        [this](int row) {
            return grdMain->Cells(colEmail, row) + QStringLiteral(" Mailinde Hata Oluştu.!");
        });
    if (!saved)
        return false;
    // Reloading gives the inserted rows their IDs; without it a second save would insert them
    // again. It also drops the deleted rows.
    LoadGrid();
    if (dmdPrj)
        dmdPrj->AlertOk()->Show();
    return true;
}

void ShowCariMailListTanim(qint64 ACariID, const QString &ACariAdi, TConnection *AConn) {
    // The addresses are stored under the account's ID, so an account not yet saved cannot have
    // any.
    if (ACariID <= 0)
        return;
    TfrmCariMailListTanim form(ACariID, ACariAdi, AConn);
    RunModal(form);
}
