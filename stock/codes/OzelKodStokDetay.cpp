/*
 * Shows and edits monthly turnover targets in a grid whose cell texts are the working data:
 * totals, copying, export and saving all read them back from there. LoadGrid fills the rows from
 * the list procedure and ends with CalculateTotals, which also repaints. A typed change arrives
 * through itemChanged in CellLeft, which normalises the cell and recalculates. Changes made by the
 * code itself must run under fFilling, or they would be taken for typing. The database is written
 * in btnKayitClick alone.
 */
#include "stock/codes/OzelKodStokDetay.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/record/LogWindow.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Shared by all amounts written to the grid. CellValue parses the resulting text again, so a new
// format must stay readable for TextToDecimalDef.
const QString kFormat = QStringLiteral("0,.#0");
const QString kUyari = QStringLiteral("Uyarı");
// The total row and the total column: light grey behind a bold blue text.
const QColor kTotalBack(215, 215, 215);
const QColor kTotalText(0, 0, 255);
const QColor kEvenBack(236, 242, 249);
// Indexed by the column enum, so the order must match it and there must be colCount (17) entries;
// the constructor's loop would read past the end of a shorter table. The row-kind column is hidden
// and has an empty heading.
const char *const kHeadings[] = {"No",    "Depo",    "Ocak",   "Şubat",   "Mart",  "Nisan",
                                 "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim",
                                 "Kasım", "Aralık",  "Toplam", "DepoID",  ""};
} // namespace

// Without AConn the connection of dmdPrj is used. If that is missing too, fConn stays null and the
// window still opens: Conn() throws inside LoadGrid, which reports the error and leaves a grid
// with just headings and the total row.
TfrmOzelKodStokDetay::TfrmOzelKodStokDetay(qint64 OzelKodID, const QString &OzelKod,
                                           QWidget *parent, TConnection *AConn)
    : QDialog(parent), fOzelKodID(OzelKodID),
      fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmOzelKodStokDetay"));
    setWindowTitle(QStringLiteral("Özel Kod Hedef Ciro Detayları") + QStringLiteral(" [") +
                   OzelKod + QStringLiteral("]"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    setWindowState(Qt::WindowMaximized);

    grdMain = new QTableWidget(1, colCount, this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->horizontalHeader()->hide();
    grdMain->verticalHeader()->hide();
    for (int c = 0; c < colCount; ++c) {
        auto *item = new QTableWidgetItem(QString::fromUtf8(kHeadings[c]));
        // Enabled alone makes the headings neither editable nor selectable.
        item->setFlags(Qt::ItemIsEnabled);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        grdMain->setItem(0, c, item);
    }
    // Hidden, yet still needed: IsWarehouseRow reads the ID and kind columns, and saving takes the
    // warehouse ID from its cell.
    for (int c : {int(colNo), int(colDepoID), int(colTip)})
        grdMain->setColumnHidden(c, true);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);

    popGrid = new QMenu(this);
    mnuAltSatirlaraUygula = popGrid->addAction(QStringLiteral("Alt Satırlara Uygula"));
    mnuAltSatirlaraUygula->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuSagaDogruUygula = popGrid->addAction(QStringLiteral("Sağa Doğru Uygula"));
    mnuSagaDogruUygula->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Adding the actions to the grid with this context makes Ctrl+K and Ctrl+R work while the grid
    // or one of its children has the focus, not just while the menu is open.
    for (QAction *a : {mnuAltSatirlaraUygula, mnuSagaDogruUygula}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdMain->addAction(a);
    }
    connect(mnuAltSatirlaraUygula, &QAction::triggered, this, [this] { AltSatirlaraUygula(); });
    connect(mnuSagaDogruUygula, &QAction::triggered, this, [this] { SagaDogruUygula(); });
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popGrid->popup(grdMain->viewport()->mapToGlobal(APos)); });
    // itemChanged fires for changes by code as well as by the user. The fFilling test lets just
    // the user's edits through; otherwise the rewrite in CellLeft would call CellLeft again.
    connect(grdMain, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *AItem) {
        if (!fFilling)
            CellLeft(AItem->row(), AItem->column());
    });

    auto button = [this](const QString &AText, const char *AName) {
        auto *b = new QPushButton(AText, this);
        b->setObjectName(QString::fromLatin1(AName));
        // Keeps Enter in the dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    btnTemizle = button(QStringLiteral("Listeyi Temizle"), "btnTemizle");
    btnExcel = button(QStringLiteral("Excel'e Gönder"), "btnExcel");
    btnKayit = button(QStringLiteral("Kayıt"), "btnKayit");
    btnIptal = button(QStringLiteral("İptal"), "btnIptal");
    connect(btnTemizle, &QPushButton::clicked, this, [this] { btnTemizleClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnKayit, &QPushButton::clicked, this, [this] { btnKayitClick(); });
    connect(btnIptal, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTemizle);
    buttons->addWidget(btnExcel);
    buttons->addStretch(1);
    buttons->addWidget(btnKayit);
    buttons->addWidget(btnIptal);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdMain, 1);
    layout->addLayout(buttons);

    LoadGrid(true);
}

// Turns a missing connection into an EDatabaseError, which LoadGrid and btnKayitClick catch along
// with their other database errors.
TConnection &TfrmOzelKodStokDetay::Conn() const {
    if (!fConn)
        throw EDatabaseError(QStringLiteral("Veri modülü oluşturulmadı."));
    return *fConn;
}

QString TfrmOzelKodStokDetay::CellText(int ARow, int ACol) const {
    const QTableWidgetItem *item = grdMain->item(ARow, ACol);
    return item ? item->text() : QString();
}

// Writes a cell without triggering CellLeft, creating the item if there is none. The previous
// fFilling is put back instead of false, so a call from inside LoadGrid does not end the guard for
// the rest of the load.
void TfrmOzelKodStokDetay::SetCellText(int ARow, int ACol, const QString &AText) {
    const bool filling = fFilling;
    fFilling = true;
    QTableWidgetItem *item = grdMain->item(ARow, ACol);
    if (!item) {
        item = new QTableWidgetItem;
        grdMain->setItem(ARow, ACol, item);
    }
    item->setText(AText);
    fFilling = filling;
}

TDecimal TfrmOzelKodStokDetay::CellValue(int ARow, int ACol) const {
    return TextToDecimalDef(CellText(ARow, ACol).trimmed(), TDecimal());
}

// Leaves out the headings (row 0) and the total row (kind "1"). A row with an empty warehouse ID
// fails too, so it is neither summed nor saved.
bool TfrmOzelKodStokDetay::IsWarehouseRow(int ARow) const {
    return ARow > 0 && ARow < grdMain->rowCount() && CellText(ARow, colTip) == QLatin1String("0") &&
           !CellText(ARow, colDepoID).isEmpty();
}

// Turns a result with one record per warehouse and month into one grid row per warehouse. A new
// row starts whenever DEPOID changes, so the records of a warehouse must arrive together: 1, 1, 2
// gives two rows, but 1, 2, 1 would give three. After a database error the rows read so far stay,
// and the total row is still added.
void TfrmOzelKodStokDetay::LoadGrid(bool AWithCode) {
    fFilling = true;
    // Drops all rows but the headings, so a reload does not append to the old rows.
    grdMain->setRowCount(1);
    try {
        TStoredProc sp(&Conn());
        sp.SetProcedureName(QStringLiteral("SP_OZEL_KOD_STOK_DETAY_LIST;1"));
        sp.Parameters.Refresh();
        if (AWithCode)
            sp.ParamByName(QStringLiteral("@OZELKODID")) = fOzelKodID;
        sp.Open();
        QString previous;
        // An empty DEPOID in the first record would equal the initial value of previous; this flag
        // makes that record start a row all the same.
        bool first = true;
        int row = 0;
        for (; !sp.Eof(); sp.Next()) {
            const QString depo = sp.FieldByName(QStringLiteral("DEPOID")).AsString();
            if (first || depo != previous) {
                first = false;
                previous = depo;
                row = grdMain->rowCount();
                grdMain->setRowCount(row + 1);
                SetCellText(row, colNo, QString::number(row));
                SetCellText(row, colDepo, sp.FieldByName(QStringLiteral("DEPOADI")).AsString());
                SetCellText(row, colDepoID, depo);
                SetCellText(row, colTip, QStringLiteral("0"));
            }
            // AY 3 goes to column 2 + 3 - 1 = 4, "Mart". A record whose AY is outside 1 to 12
            // still creates its warehouse row but fills no month.
            const int ay = sp.FieldByName(QStringLiteral("AY")).AsInteger();
            if (ay >= 1 && ay <= 12)
                SetCellText(
                    row, colOcak + ay - 1,
                    FormatFloat(kFormat, sp.FieldByName(QStringLiteral("HEDEFCIRO")).AsDecimal()));
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    // Added outside the try block so that it exists after a failed load too: CalculateTotals and
    // PaintRows take the last row to be the total row.
    const int total = grdMain->rowCount();
    grdMain->setRowCount(total + 1);
    SetCellText(total, colNo, QString::number(total));
    SetCellText(total, colDepo, QStringLiteral("TOPLAM TUTAR"));
    SetCellText(total, colDepoID, QString());
    SetCellText(total, colTip, QStringLiteral("1"));
    // Only the months of the warehouse rows take typing.
    for (int r = 1; r <= total; ++r)
        for (int c = 0; c < colCount; ++c) {
            // Months without a record have no item yet, and the setFlags call below needs one. The
            // empty text counts as 0 in CellValue.
            if (!grdMain->item(r, c))
                SetCellText(r, c, QString());
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (r < total && IsMonthColumn(c))
                flags |= Qt::ItemIsEditable;
            grdMain->item(r, c)->setFlags(flags);
        }
    // Cleared only after the flags are set, because setFlags also raises itemChanged.
    fFilling = false;
    CalculateTotals();
}

// Sums the warehouse rows in one pass, with columnSums indexed directly by grid column. With 100
// and 50 in the first two months of one warehouse and 200 in the first month of another, the row
// totals are 150 and 200, and the total row shows 300, 50 and, under "Toplam", 350.
void TfrmOzelKodStokDetay::CalculateTotals() {
    const int totalRow = grdMain->rowCount() - 1;
    // With just the heading row there is nothing to sum or paint.
    if (totalRow < 1)
        return;
    TDecimal columnSums[colCount] = {};
    for (int r = 1; r < totalRow; ++r) {
        if (!IsWarehouseRow(r))
            continue;
        TDecimal rowSum;
        for (int c = colOcak; c <= colAralik; ++c) {
            const TDecimal v = CellValue(r, c);
            rowSum += v;
            columnSums[c] += v;
        }
        SetCellText(r, colToplam, FormatFloat(kFormat, rowSum));
        columnSums[colToplam] += rowSum;
    }
    for (int c = colOcak; c <= colToplam; ++c)
        SetCellText(totalRow, c, FormatFloat(kFormat, columnSums[c]));
    PaintRows();
}

// Colours, fonts and brushes set on an item raise itemChanged as well, hence the guard. Rows
// alternate by number, odd ones in the palette's tooltip colour; the total style overrides this
// for the last row and the "Toplam" column. An empty brush returns the text to its default colour.
void TfrmOzelKodStokDetay::PaintRows() {
    const bool filling = fFilling;
    fFilling = true;
    const int totalRow = grdMain->rowCount() - 1;
    const QColor odd = QApplication::palette().color(QPalette::ToolTipBase);
    for (int r = 1; r <= totalRow; ++r)
        for (int c = 0; c < colCount; ++c) {
            QTableWidgetItem *item = grdMain->item(r, c);
            if (!item)
                continue;
            const bool total = r == totalRow || c == colToplam;
            item->setBackground(total ? kTotalBack : (r % 2 ? odd : kEvenBack));
            QFont font = item->font();
            font.setBold(total);
            item->setFont(font);
            item->setForeground(total ? QBrush(kTotalText) : QBrush());
        }
    fFilling = filling;
}

// Typed text that is no number also ends as 0, since CellValue returns zero for it. Changes
// outside the month cells of warehouse rows are ignored.
void TfrmOzelKodStokDetay::CellLeft(int ARow, int ACol) {
    if (!IsWarehouseRow(ARow) || !IsMonthColumn(ACol))
        return;
    const TDecimal value = CellValue(ARow, ACol);
    SetCellText(ARow, ACol, FormatFloat(kFormat, value.IsNegative() ? TDecimal() : value));
    CalculateTotals();
}

// With no current cell the row is -1 and nothing happens. The total row lies below the others but
// fails IsWarehouseRow, so it is not overwritten. SetCellText raises no recalculation, so one at
// the end covers all copied cells.
void TfrmOzelKodStokDetay::AltSatirlaraUygula() {
    const int row = grdMain->currentRow();
    const int col = grdMain->currentColumn();
    if (row < 1 || !IsMonthColumn(col))
        return;
    const QString value = FormatFloat(kFormat, CellValue(row, col));
    for (int r = row + 1; r < grdMain->rowCount(); ++r)
        if (IsWarehouseRow(r))
            SetCellText(r, col, value);
    CalculateTotals();
}

// From "Ekim" (column 11) this fills columns 12 and 13; from "Aralık" the loop has nothing to do.
// The row total is rebuilt by CalculateTotals, not copied over.
void TfrmOzelKodStokDetay::SagaDogruUygula() {
    const int row = grdMain->currentRow();
    const int col = grdMain->currentColumn();
    if (!IsWarehouseRow(row) || !IsMonthColumn(col))
        return;
    const QString value = FormatFloat(kFormat, CellValue(row, col));
    for (int c = col + 1; c <= colAralik; ++c)
        SetCellText(row, c, value);
    CalculateTotals();
}

// Changes the grid, not the stored targets. A later "Kayıt" sends 0 for each month left empty, so
// clearing and then saving overwrites the old amounts.
void TfrmOzelKodStokDetay::btnTemizleClick() {
    if (Prompt().Question(kUyari, QStringLiteral("Listeyi Temizlemek İstiyor musunuz?")))
        LoadGrid(false);
}

// Exports the texts as shown, with the total row and also the hidden columns (row number,
// warehouse ID, row kind). The extension is appended to the chosen name: "ciro" becomes
// "ciro.XLS". An empty name ends the export silently.
void TfrmOzelKodStokDetay::btnExcelClick() {
    const QString name = Prompt().SaveFileName(
        QString(), QStringLiteral("Excel Dosyaları|*.xls|Tüm Dosyalar|*.*"), QString());
    if (name.isEmpty())
        return;
    const QString fileName = name + QStringLiteral(".XLS");
    QStringList captions;
    for (int c = 0; c < colCount; ++c)
        captions << CellText(0, c);
    QList<QStringList> rows;
    for (int r = 1; r < grdMain->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < colCount; ++c)
            cells << CellText(r, c);
        rows << cells;
    }
    if (!WriteSpreadsheetFile(fileName, captions, rows))
        ShowMessageForm(QStringLiteral("Dosya Kaydedilemedi.! : ") + fileName, mtError);
}

// Makes twelve procedure calls per warehouse row, so three warehouses mean 36 calls in one
// transaction. The inner catch undoes the work and rethrows; the outer one shows the message, and
// also covers a missing connection or a failed BeginTrans. After an error the dialog stays open
// with the typed values.
bool TfrmOzelKodStokDetay::btnKayitClick() {
    if (!Prompt().Question(kUyari,
                           QStringLiteral("Özel Kod Detaylarını Kaydetmek İstiyor musunuz?")))
        return false;
    try {
        TConnection &conn = Conn();
        conn.BeginTrans();
        try {
            TStoredProc sp(&conn);
            sp.SetProcedureName(QStringLiteral("SP_OZEL_KOD_STOK_DETAY_INSERT_UPDATE;1"));
            for (int r = 1; r < grdMain->rowCount(); ++r) {
                if (!IsWarehouseRow(r))
                    continue;
                // Empty months are sent too, as 0, so clearing a cell reaches the database. Month
                // 12 is read from column 2 + 12 - 1 = 13.
                for (int ay = 1; ay <= 12; ++ay) {
                    sp.Parameters.Refresh();
                    sp.ParamByName(QStringLiteral("@OZELKODID")) = fOzelKodID;
                    sp.ParamByName(QStringLiteral("@AY")) = ay;
                    sp.ParamByName(QStringLiteral("@DEPOID")) = CellText(r, colDepoID).toLongLong();
                    sp.ParamByName(QStringLiteral("@HEDEFCIRO")) =
                        QVariant::fromValue(CellValue(r, colOcak + ay - 1));
                    sp.ExecProc();
                }
            }
            conn.CommitTrans();
        } catch (const EDatabaseError &) {
            // The error may have ended the transaction already, and then there is nothing left to
            // roll back.
            if (conn.InTransaction())
                conn.RollbackTrans();
            throw;
        }
    } catch (const EDatabaseError &e) {
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
        return false;
    }
    // Reached only after the commit, so an accepted dialog means the targets were stored.
    accept();
    return true;
}
