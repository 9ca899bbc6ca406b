/*
 * Edits an assortment card: a code, a description, a size scale and a grid with one quantity per
 * size. Scrolling to a stored card loads its rows with their quantities; picking a scale loads
 * that scale's rows at zero. Both paths leave the size row's ID in the hidden third column, and a
 * save sends that ID with the quantity. The header is saved first, because the detail rows need
 * its ID.
 */
#include "textile/AsortiTanim.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "textile/TextileLists.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Blank rows shown while no sizes are loaded. They carry no size ID, so CountingRows passes over
// them even if a quantity is typed there.
constexpr int kEmptyRows = 11;
} // namespace

TfrmAsortiTanim::TfrmAsortiTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmAsortiTanim"));
    setWindowTitle(QStringLiteral("Asorti Tanımları"));
    fTableName = QStringLiteral("ASORTI_MAIN");

    TFieldGrid grid(pnlFields);
    edtKod = AddField<QLineEdit>(grid, QStringLiteral("edtKod"), QStringLiteral("KOD"),
                                 QStringLiteral("Asorti Kodu"))
                 .Required(QStringLiteral("Asorti Kodu Boş Geçilemez.!"))
                 .ShowInGrid();
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                      .Required(QStringLiteral("Açıklama Boş Geçilemez.!"))
                      .ShowInGrid();
    // The size grid is built again whether a scale was chosen or not.
    TLookupField &beden = AddLookup(grid, QStringLiteral("edtBeden"), QStringLiteral("Beden Tipi"),
                                    QStringLiteral("BEDENACIKLAMA"), QStringLiteral("edtBedenID"),
                                    QStringLiteral("BEDENID"))
                              .List<TfrmlstBeden>(QStringLiteral("ACIKLAMA"))
                              .Around({}, [this] { AfterBedenLookup(); })
                              .Required(QStringLiteral("Beden Tipi Boş Geçilemez.!"))
                              .ShowInGrid();
    edtBeden = beden.NameEdit();
    edtBedenID = beden.IDEdit();
    edtBeden->setReadOnly(true);

    grdMiktar = grid.Make<QTableWidget>(QStringLiteral("grdMiktar"));
    grdMiktar->setColumnCount(3);
    grdMiktar->setHorizontalHeaderLabels(
        {QStringLiteral("Beden No"), QStringLiteral("Miktar"), QStringLiteral("ID")});
    grdMiktar->setColumnHidden(colID, true);
    grdMiktar->verticalHeader()->hide();
    grdMiktar->setMinimumHeight(200);
    grdMiktar->installEventFilter(this);
    grid.Row(QString(), grdMiktar);
    ResetGrid(15);

    spBrowse->SetProcedureName(QStringLiteral("SP_ASORTI_MAIN_LIST;1"));
    FormCreate();
    edtAciklama->setMaxLength(30);
    btnPrint->setEnabled(false);
}

// Each cell gets a fresh item because SetCell writes only where one exists. The size number is
// locked against editing, the quantity stays open. With 0 rows the grid is simply left empty.
void TfrmAsortiTanim::ResetGrid(int ARows) {
    grdMiktar->clearContents();
    grdMiktar->setRowCount(ARows);
    for (int r = 0; r < ARows; ++r) {
        auto *no = new QTableWidgetItem();
        no->setFlags(no->flags() & ~Qt::ItemIsEditable);
        grdMiktar->setItem(r, colBedenNo, no);
        grdMiktar->setItem(r, colMiktar, new QTableWidgetItem());
        grdMiktar->setItem(r, colID, new QTableWidgetItem());
    }
}

int TfrmAsortiTanim::RowCount() const {
    return grdMiktar->rowCount();
}

QString TfrmAsortiTanim::Cell(int ARow, TColumn AColumn) const {
    const QTableWidgetItem *item = grdMiktar->item(ARow - 1, AColumn);
    return item ? item->text() : QString();
}

// Rows count from 1, so row 1 is the table's row 0. A write outside the grid is dropped without
// notice, so ResetGrid must have sized the grid before a load fills it.
void TfrmAsortiTanim::SetCell(int ARow, TColumn AColumn, const QString &AText) {
    if (QTableWidgetItem *item = grdMiktar->item(ARow - 1, AColumn))
        item->setText(AText);
}

void TfrmAsortiTanim::Clear() {
    TfrmTanim::Clear();
    ResetGrid(kEmptyRows);
}

void TfrmAsortiTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtKod->setFocus();
}

void TfrmAsortiTanim::spBrowseAfterScroll() {
    // Cleared before anything else, so that a browse without a current card does not go on showing
    // the sizes of the one before.
    ResetGrid(kEmptyRows);
    TfrmTanim::spBrowseAfterScroll();
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    spDo->SetProcedureName(QStringLiteral("SP_ASORTI_DETAY_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@ASORTIID")) = edtID->text().trimmed().toLongLong();
    spDo->Open();
    ResetGrid(spDo->RecordCount());
    for (int r = 1; !spDo->Eof(); spDo->Next(), ++r) {
        SetCell(r, colBedenNo, spDo->FieldByName(QStringLiteral("NUMARASI")).AsString());
        // Shows up to six decimals and no trailing zeros: 2.500000 reads as 2.5 and 12 stays 12.
        SetCell(r, colMiktar,
                FormatFloat(QStringLiteral("0.######"),
                            spDo->FieldByName(QStringLiteral("MIKTAR")).AsDecimal()));
        // The ID of the scale's size row, not of the assortment's own detail row. It has to match
        // what LoadBedenDetay stores, since both end up in @BEDENDETAYID.
        SetCell(r, colID, spDo->FieldByName(QStringLiteral("BEDENDETAYID")).AsString());
    }
    spDo->Close();
}

void TfrmAsortiTanim::AfterBedenLookup() {
    try {
        LoadBedenDetay();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    grdMiktar->setFocus();
}

void TfrmAsortiTanim::LoadBedenDetay() {
    // Emptied before the query, so that a failed load leaves blank rows and not the sizes of the
    // scale held before. Quantities already typed are lost, even when the same scale is picked
    // again.
    ResetGrid(kEmptyRows);
    spDo->SetProcedureName(QStringLiteral("SP_BEDEN_DETAY_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@BEDENID")) = edtBedenID->text().trimmed().toLongLong();
    spDo->Open();
    ResetGrid(spDo->RecordCount());
    for (int r = 1; !spDo->Eof(); spDo->Next(), ++r) {
        SetCell(r, colBedenNo, spDo->FieldByName(QStringLiteral("NUMARASI")).AsString());
        SetCell(r, colMiktar, QStringLiteral("0"));
        SetCell(r, colID, spDo->FieldByName(QStringLiteral("ID")).AsString());
    }
    spDo->Close();
}

// Text that is no number counts as zero and drops the row, as does a blank or negative quantity.
// Quantities "3", "0" and "x" on three sizes give one pair, the first.
std::vector<std::pair<QString, TDecimal>> TfrmAsortiTanim::CountingRows() const {
    std::vector<std::pair<QString, TDecimal>> rows;
    for (int r = 1; r <= RowCount(); ++r) {
        const QString id = Cell(r, colID).trimmed();
        const TDecimal miktar = TextToDecimalDef(Cell(r, colMiktar), TDecimal());
        if (!id.isEmpty() && miktar > TDecimal())
            rows.emplace_back(id, miktar);
    }
    return rows;
}

bool TfrmAsortiTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    const auto rows = CountingRows();
    // The quantities come first, and in the message window.
    if (rows.empty()) {
        ShowMessageForm(QStringLiteral("Miktar Bilgileri Girilmemiş.!"), mtWarning);
        return false;
    }
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    const bool update = !edtID->text().trimmed().isEmpty();
    return SaveRecord(QStringLiteral("Asorti Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(update ? QStringLiteral("SP_ASORTI_MAIN_UPDATE;1")
                                      : QStringLiteral("SP_ASORTI_MAIN_INSERT;1"));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
        // The detail rows hang on this return value in both cases, so the update procedure has to
        // return the card's ID just as the insert does.
        const qint64 id = spDo->ReturnValue().toLongLong();
        TStoredProc sp(&Connection());
        // All stored rows go and the counting ones are written again. A card stored with three
        // sizes, one of them now set to 0, ends up with two rows.
        sp.SetProcedureName(QStringLiteral("SP_ASORTI_DETAY_DELETE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ASORTIID")) = id;
        sp.ExecProc();
        sp.SetProcedureName(QStringLiteral("SP_ASORTI_DETAY_INSERT;1"));
        for (const auto &[bedenDetayID, miktar] : rows) {
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@ASORTIID")) = id;
            sp.ParamByName(QStringLiteral("@BEDENDETAYID")) = bedenDetayID.toLongLong();
            sp.ParamByName(QStringLiteral("@MIKTAR")) = QVariant::fromValue(miktar);
            sp.ExecProc();
        }
    });
}

bool TfrmAsortiTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == grdMiktar && AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        // Enter moves on to the next cell.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The move goes down the quantity column, whichever column is current. With no current
            // cell the row is -1, so it lands on the first row. On the last row nothing moves, yet
            // the key is still swallowed.
            const int row = grdMiktar->currentRow();
            if (row + 1 < grdMiktar->rowCount())
                grdMiktar->setCurrentCell(row + 1, colMiktar);
            return true;
        }
    }
    return TfrmTanim::eventFilter(AWatched, AEvent);
}
