/*
 * Edits the list of supplier accounts linked to one stock item. Stored links are loaded into a
 * grid, changed there by hand or through the account picker, and written back row by row when the
 * user saves. Two hidden columns carry the state: the link ID tells a stored row from a new one,
 * and the deletion mark keeps a removed stored row in the grid, out of sight, until the save
 * deletes it. Clearing the whole list bypasses the grid and deletes directly in the database
 * within a transaction. After a successful save or clear, the grid is loaded again.
 */
#include "stock/lookups/StokCariTanim.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/DocumentGridTools.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DocumentGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Set to null by the destructor when it points to the dialog being destroyed.
TfrmStokCariTanim *frmStokCariTanim = nullptr;

TfrmStokCariTanim::TfrmStokCariTanim(const QString &AStokID, TConnection *AConn)
    : QDialog(nullptr), fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmStokCariTanim"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stok Satıcı Kodları"));
    grdMain = new TDocumentGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    // One column for each TColumn value, colNo to colSilindi. The headers below must follow the
    // same order, because the loop uses their index as the column number. Row 0 is the header row,
    // so data starts at row 1.
    grdMain->SetColCount(6);
    grdMain->SetRowCount(2);
    const QStringList headers{QStringLiteral("No"),       QStringLiteral("Cari Kodu"),
                              QStringLiteral("Cari Adı"), QStringLiteral("CariID"),
                              QStringLiteral("ID"),       QString()};
    for (int c = 0; c < headers.size(); ++c)
        grdMain->SetCells(c, 0, headers[c]);
    grdMain->SetColumnEditor(colCariKodu, TGridEditor::Text);
    grdMain->SetColumnReadOnly(colCariAdi, true);
    grdMain->HideColumn(colCariID);
    grdMain->HideColumn(colID);
    grdMain->HideColumn(colSilindi);
    // Filtering on the mark column is what hides rows marked for deletion while they remain in the
    // grid for the save.
    grdMain->SetFilterColumn(colSilindi);
    grdMain->SetFilterActive(true);
    // The row actions work on fActiveRow, which is kept current by this signal. It starts at 0,
    // the header row, meaning that no data row is active yet.
    connect(grdMain, &TDocumentGrid::RowChanged, this, [this](int ARow) { fActiveRow = ARow; });

    popGrid = AddGridLineMenu(*grdMain, this,
                              {{QStringLiteral("Satır Sil"), QKeySequence(Qt::CTRL | Qt::Key_D),
                                [this] { SatirSilClick(); }},
                               {QStringLiteral("Satır Ekle"), QKeySequence(Qt::CTRL | Qt::Key_I),
                                [this] { SatirEkleClick(); }}});

    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setValue(0);
    btnClearAll = new QPushButton(QStringLiteral("Tümünü Temizle"), this);
    btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
    btnCariList = new QPushButton(QStringLiteral("Cari Listesi"), this);
    btnCariList->setObjectName(QStringLiteral("btnCariList"));
    btnSearch = new QPushButton(QStringLiteral("Listede Ara"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSave = new QPushButton(QStringLiteral("Kayıt"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnClearAll, btnCariList, btnSearch, btnSave, btnClose})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdMain);
    layout->addWidget(pBar);
    layout->addLayout(buttons);
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAllClick(); });
    connect(btnCariList, &QPushButton::clicked, this, [this] { btnCariListClick(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // LoadGrid reads fStokID, so the assignment must come first.
    fStokID = AStokID;
    LoadGrid();
}

TfrmStokCariTanim::~TfrmStokCariTanim() {
    if (frmStokCariTanim == this)
        frmStokCariTanim = nullptr;
}

// Replaces the grid's contents with the stored links, so unsaved edits are dropped. The query runs
// before the grid is touched: if opening it fails, the old rows are still there.
void TfrmStokCariTanim::LoadGrid() {
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_STOK_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
        sp.Open();
        // The filter is off while rows are cleared and refilled, and goes on again once every row
        // has its mark column set.
        grdMain->SetFilterActive(false);
        grdMain->ClearRows();
        const int links = sp.RecordCount();
        // One header row, the links and two blank rows for new entries. Four links give 7 rows: 0
        // is the header, 1 to 4 hold links, 5 and 6 are blank.
        grdMain->SetRowCount(links + 3);
        pBar->setMaximum(links);
        int row = 1;
        for (sp.First(); !sp.Eof(); sp.Next(), ++row) {
            grdMain->SetCells(colCariKodu, row,
                              sp.FieldByName(QStringLiteral("CARIKODU")).AsString());
            grdMain->SetCells(colCariAdi, row,
                              sp.FieldByName(QStringLiteral("CARIADI")).AsString());
            grdMain->SetCells(colCariID, row, sp.FieldByName(QStringLiteral("CARIID")).AsString());
            grdMain->SetCells(colID, row, sp.FieldByName(QStringLiteral("ID")).AsString());
            grdMain->SetCells(colSilindi, row, QString());
            pBar->setValue(pBar->value() + 1);
            // Lets the progress bar repaint during the loop, which otherwise blocks the event
            // loop.
            QApplication::processEvents();
        }
        grdMain->Renumber();
        grdMain->SetFilterActive(true);
        pBar->setValue(0);
    } catch (const EDatabaseError &e) {
        grdMain->Renumber();
        pBar->setValue(0);
        ShowMessageForm(QStringLiteral("Bilgiler Gösterilirken Hata Oluştu.!\r\nHata:") + e.Message,
                        mtError, true);
    }
}

void TfrmStokCariTanim::SatirEkleClick() {
    grdMain->AddRow();
    grdMain->Renumber();
}

void TfrmStokCariTanim::SatirSilClick() {
    // Row 0 is the header and must not be deleted; the upper check covers an active row number
    // left over from a longer grid.
    if (fActiveRow <= 0 || fActiveRow >= grdMain->RowCount())
        return;
    // A row with a link ID exists in the database, so it is marked and btnSaveClick deletes it
    // later. A row without one was never stored and can leave the grid at once.
    if (!grdMain->Cells(colID, fActiveRow).isEmpty())
        grdMain->SetCells(colSilindi, fActiveRow, QStringLiteral("1"));
    else
        grdMain->RemoveRows(fActiveRow, 1);
    grdMain->Renumber();
    // When just the header is left, the grid is given four blank rows so there is somewhere to
    // type.
    if (grdMain->RowCount() <= 1)
        grdMain->SetRowCount(5);
}

// Writes the chosen accounts into consecutive visible rows, starting at the active row or at row 1
// when none is active. Nothing reaches the database until btnSaveClick. A missing picker or a
// cancelled choice changes nothing.
void TfrmStokCariTanim::btnCariListClick() {
    const auto &pick = Hooks().Accounts.PickAccounts;
    if (!pick)
        return;
    const auto chosen = pick(this);
    if (!chosen)
        return;
    // QProgressBar turns into a busy indicator when its maximum is 0, so an empty choice leaves
    // the range as it was.
    if (!chosen->empty())
        pBar->setMaximum(int(chosen->size()));
    int row = fActiveRow > 0 ? fActiveRow : 1;
    try {
        for (const TCariSecim &cari : *chosen) {
            // Rows marked for deletion are out of sight; the next visible row
            // takes the account.
            while (row < grdMain->RowCount() &&
                   grdMain->Cells(colSilindi, row) == QLatin1String("1"))
                ++row;
            if (row >= grdMain->RowCount())
                grdMain->SetRowCount(row + 1);
            // A stored link written over is kept out of sight with its
            // deletion mark, so the save deletes it rather than leaving it
            // behind in the database.
            const QString oldLink = grdMain->Cells(colID, row);
            if (!oldLink.isEmpty()) {
                const int kept = grdMain->AddRow();
                // The account ID has to be copied along with the link ID, because the save skips
                // rows whose account ID is empty and would then leave the old link stored.
                for (int c = colCariKodu; c <= colID; ++c)
                    grdMain->SetCells(c, kept, grdMain->Cells(c, row));
                grdMain->SetCells(colSilindi, kept, QStringLiteral("1"));
            }
            grdMain->SetCells(colCariKodu, row, cari.CariKodu);
            grdMain->SetCells(colCariAdi, row, cari.CariAdi);
            grdMain->SetCells(colCariID, row, cari.ID);
            // Without a link ID the row counts as new, so the save inserts it. If row 2 held link
            // 15, that ID now sits in the hidden marked row: the save deletes 15 and inserts the
            // new account from row 2.
            grdMain->SetCells(colID, row, QString());
            grdMain->SetCells(colSilindi, row, QString());
            grdMain->AddRow();
            pBar->setValue(pBar->value() + 1);
            QApplication::processEvents();
            ++row;
        }
        grdMain->Renumber();
        // Moves to the row after the last one filled, ready for the next entry, provided the grid
        // has such a row.
        if (row < grdMain->RowCount())
            grdMain->SelectCell(colCariKodu, row);
        grdMain->setFocus();
        pBar->setValue(0);
    } catch (const EDatabaseError &e) {
        grdMain->Renumber();
        pBar->setValue(0);
        ShowMessageForm(QStringLiteral("Bilgiler Gösterilirken Hata Oluştu.!\r\nHata:") + e.Message,
                        mtError, true);
    }
}

// Looks for the text in account code and name, ignoring case, and selects the first visible match.
// Each search starts again at row 1, so repeating the same word finds the same row.
void TfrmStokCariTanim::btnSearchClick() {
    const auto text = Prompt().InputBox(QStringLiteral("UYARI"),
                                        QStringLiteral("Aranacak Kelimeyi Giriniz"), QString());
    if (!text || text->isEmpty())
        return;
    for (int row = 1; row < grdMain->RowCount(); ++row) {
        // A row marked for deletion is not on screen, so a match there could not be shown to the
        // user.
        if (grdMain->IsRowHidden(row))
            continue;
        for (int c = colCariKodu; c <= colCariAdi; ++c) {
            if (grdMain->Cells(c, row).contains(*text, Qt::CaseInsensitive)) {
                grdMain->SelectCell(colCariKodu, row);
                return;
            }
        }
    }
    ShowMessageForm(QStringLiteral("Aradığınız Kelime Bulunamadı.!"), mtWarning, true);
}

// Returns true only after the lines were saved; answering No or a failed save returns false.
// SaveGridLines gets one function that writes a row and one that builds the error text for a row.
bool TfrmStokCariTanim::btnSaveClick() {
    if (!Prompt().Question(QStringLiteral("UYARI"),
                           QStringLiteral("Satıcı Bilgilerini Kaydetmek İstiyor musunuz?")))
        return false;
    const bool saved = SaveGridLines(
        *grdMain, *fConn,
        [this](int row) {
            const QString cariId = grdMain->Cells(colCariID, row);
            const QString linkId = grdMain->Cells(colID, row);
            // The account ID decides whether a row is written, which lets the spare blank rows
            // pass without an error.
            if (cariId.isEmpty())
                return;
            TStoredProc sp(fConn);
            // Deletion must be tested first, since a marked row also has a link ID and would
            // otherwise be updated. With link ID 15 and mark 1 the row is deleted, with 15 and no
            // mark it is updated, and with no link ID it is inserted.
            if (!linkId.isEmpty() && grdMain->Cells(colSilindi, row) == QLatin1String("1")) {
                sp.SetProcedureName(QStringLiteral("SP_CARI_STOK_DELETE;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@ID")) = linkId.toLongLong();
            } else if (!linkId.isEmpty()) {
                sp.SetProcedureName(QStringLiteral("SP_CARI_STOK_UPDATE;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@ID")) = linkId.toLongLong();
                sp.ParamByName(QStringLiteral("@CARIID")) = cariId.toLongLong();
                sp.ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
            } else {
                sp.SetProcedureName(QStringLiteral("SP_CARI_STOK_INSERT;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@CARIID")) = cariId.toLongLong();
                sp.ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
            }
            sp.ExecProc();
        },
        [this](int row) {
            return grdMain->Cells(colCariKodu, row) + QStringLiteral(" Kodlu Caride Hata Oluştu.!");
        });
    if (!saved)
        return false;
    // Reloading brings in the IDs of newly inserted links; without them a second save would insert
    // the same rows again. It also removes the deleted rows from the grid.
    LoadGrid();
    if (dmdPrj)
        dmdPrj->AlertOk()->Show();
    return true;
}

// Uses the same delete procedure as a single row, but passes the stock ID instead of a link ID.
// This takes effect at once, without btnSaveClick.
void TfrmStokCariTanim::btnClearAllClick() {
    if (!Prompt().Question(QStringLiteral("UYARI"),
                           QStringLiteral("Satıcı Kodlarının Tümünü Silmek İstiyor musunuz?")))
        return;
    fConn->BeginTrans();
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_STOK_DELETE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
        sp.ExecProc();
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        // The error may have come at a point where no transaction is open any more, so the state
        // is checked before rolling back.
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        ShowMessageForm(QStringLiteral("Stok Satıcı Bilgileri Silinemedi.!\r\nHata:") + e.Message,
                        mtError, true);
        return;
    }
    // Reached only after the commit; on failure the method has already returned and the grid keeps
    // its rows.
    LoadGrid();
    ShowMessageForm(QStringLiteral("Stok İle İlişkili Tüm Satıcılar Silindi"), mtOk, true);
}

void TfrmStokCariTanim::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_F10) {
        // Going through click() gives the key the same behaviour as the button, including doing
        // nothing while the button is disabled.
        btnCariList->click();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
