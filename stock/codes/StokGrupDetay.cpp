/*
 * Edits twelve monthly amounts of one group in a grid and keeps the grid text as the only working
 * copy. The constructor builds the rows, then lays the stored amounts over them; the save and the
 * sum both read the cells back as numbers. Edits pass through AmountCellLeft, which rewrites the
 * cell, so fFilling has to be set whenever the dialog itself changes a cell. Nothing reaches the
 * database before btnKayitClick.
 */
#include "stock/codes/StokGrupDetay.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kAmountFormat = QStringLiteral("0,.#0");
const QString kUyari = QStringLiteral("Uyarı");

// Indexed by grid row, so month 3, "MART", stands in row 2. The names hold Turkish letters as
// UTF-8 bytes and have to be read with fromUtf8.
const char *const kMonths[12] = {"OCAK",   "ŞUBAT",   "MART",  "NİSAN", "MAYIS", "HAZİRAN",
                                 "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};

// Text that cannot be read as a number counts as zero, so neither the save nor the sum has to
// handle a bad cell.
TDecimal AmountOf(const QString &AText) {
    return TextToDecimalDef(AText.trimmed(), TDecimal());
}
} // namespace

TfrmGrupDetay::TfrmGrupDetay(qint64 GrupID, QWidget *parent, TConnection *AConn)
    : QDialog(parent), fGrupID(GrupID), fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmGrupDetay"));
    setWindowTitle(QStringLiteral("Grup Hedef Ciro Detayları"));
    setModal(true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border
    grdMain = new QTableWidget(12, 3, this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setHorizontalHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("Ay"), QStringLiteral("Tutar")});
    grdMain->verticalHeader()->setVisible(false);
    grdMain->horizontalHeader()->setStretchLastSection(true);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdMain);

    popGrid = new QMenu(this);
    popGrid->setObjectName(QStringLiteral("popGrid"));
    mnuAltSatirlaraUygula = popGrid->addAction(QStringLiteral("Alt Satırlara Uygula"));
    mnuAltSatirlaraUygula->setObjectName(QStringLiteral("mnuAltSatirlaraUygula"));
    mnuAltSatirlaraUygula->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // The action is also added to the grid, so Ctrl+K works there without the menu being open.
    // That way round the menu's column check is why AltSatirlaraUygula tests the column again.
    mnuAltSatirlaraUygula->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grdMain->addAction(mnuAltSatirlaraUygula);
    connect(mnuAltSatirlaraUygula, &QAction::triggered, this, &TfrmGrupDetay::AltSatirlaraUygula);
    connect(grdMain, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (grdMain->currentColumn() == kColTutar)
            popGrid->popup(grdMain->viewport()->mapToGlobal(pos));
    });
    // itemChanged also fires for texts set by code; without the fFilling test each formatted
    // amount would run the handler again.
    connect(grdMain, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *AItem) {
        if (!fFilling && AItem->column() == kColTutar)
            AmountCellLeft(AItem->row());
    });

    auto *buttons = new QHBoxLayout;
    btnListeyiTemizle = new QPushButton(QStringLiteral("Listeyi Temizle"), this);
    btnListeyiTemizle->setObjectName(QStringLiteral("btnListeyiTemizle"));
    btnKayit = new QPushButton(QStringLiteral("Kayıt"), this);
    btnKayit->setObjectName(QStringLiteral("btnKayit"));
    btnIptal = new QPushButton(QStringLiteral("İptal"), this);
    btnIptal->setObjectName(QStringLiteral("btnIptal"));
    buttons->addWidget(btnListeyiTemizle);
    buttons->addStretch(1);
    buttons->addWidget(btnKayit);
    buttons->addWidget(btnIptal);
    layout->addLayout(buttons);
    connect(btnListeyiTemizle, &QPushButton::clicked, this, &TfrmGrupDetay::btnListeyiTemizleClick);
    connect(btnKayit, &QPushButton::clicked, this, &TfrmGrupDetay::btnKayitClick);
    connect(btnIptal, &QPushButton::clicked, this, &TfrmGrupDetay::btnIptalClick);

    // The rows must exist before the amounts are read, because SetAmount uses the cell's item
    // without a null check. Months the procedure does not return stay empty, and a later save
    // writes them as 0.
    BuildRows();
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_GRUP_DETAY_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@GRUPID")) = fGrupID;
    sp.Open();
    for (; !sp.Eof(); sp.Next()) {
        const int ay = sp.FieldByName(QStringLiteral("AY")).AsInteger();
        // Month 1 goes to row 0 and month 12 to row 11; any other number has no row and is
        // skipped.
        if (ay >= 1 && ay <= 12)
            SetAmount(ay - 1, FormatFloat(kAmountFormat,
                                          sp.FieldByName(QStringLiteral("HEDEFCIRO")).AsDecimal()));
    }
    sp.Close();
}

// Writes a cell without waking the itemChanged handler. The former flag value is put back rather
// than false, so a call made during a longer fill does not end that fill's protection.
void TfrmGrupDetay::SetAmount(int ARow, const QString &AText) {
    const bool filling = fFilling;
    fFilling = true;
    grdMain->item(ARow, kColTutar)->setText(AText);
    fFilling = filling;
}

// Puts new items in every cell; the table owns its items and deletes those it replaces, so no item
// pointer may be kept across this call.
void TfrmGrupDetay::BuildRows() {
    fFilling = true;
    for (int row = 0; row < 12; ++row) {
        auto *no = new QTableWidgetItem(QString::number(row + 1));
        no->setFlags(no->flags() & ~Qt::ItemIsEditable);
        auto *ay = new QTableWidgetItem(QString::fromUtf8(kMonths[row]));
        ay->setFlags(ay->flags() & ~Qt::ItemIsEditable);
        grdMain->setItem(row, kColNo, no);
        grdMain->setItem(row, kColAy, ay);
        grdMain->setItem(row, kColTutar, new QTableWidgetItem(QString()));
    }
    fFilling = false;
}

// A cell without an item gives an empty text, which AmountOf reads as 0.
QString TfrmGrupDetay::Amount(int AMonth) const {
    const QTableWidgetItem *item = grdMain->item(AMonth - 1, kColTutar);
    return item ? item->text() : QString();
}

// Runs when a changed cell text is committed: "-5" and "abc" both end as a formatted zero, because
// AmountOf turns the unreadable text into 0 and the sign test catches the negative one.
void TfrmGrupDetay::AmountCellLeft(int ARow) {
    QTableWidgetItem *item = grdMain->item(ARow, kColTutar);
    if (!item)
        return;
    TDecimal value = AmountOf(item->text());
    if (value.IsNegative())
        value = TDecimal();
    SetAmount(ARow, FormatFloat(kAmountFormat, value));
}

void TfrmGrupDetay::AltSatirlaraUygula() {
    const int current = grdMain->currentRow();
    if (grdMain->currentColumn() != kColTutar || current < 0)
        return;
    // The copied amount is the one the current cell shows once it is left, so
    // no row below can take a negative target.
    AmountCellLeft(current);
    // Read after AmountCellLeft, so the rows below get the formatted text. From row 9 it goes to
    // rows 10 and 11; from the last row the loop does nothing.
    const QString text = grdMain->item(current, kColTutar)->text();
    for (int row = current + 1; row < grdMain->rowCount(); ++row)
        if (grdMain->item(row, kColAy) && !grdMain->item(row, kColAy)->text().isEmpty())
            SetAmount(row, text);
}

// Clears the grid only; the stored amounts stay until the empty cells are saved as zeros.
void TfrmGrupDetay::btnListeyiTemizleClick() {
    if (Prompt().Question(kUyari, QStringLiteral("Listeyi Temizlemek İstiyor musunuz?")))
        BuildRows();
}

void TfrmGrupDetay::btnKayitClick() {
    if (!Prompt().Question(kUyari, QStringLiteral("Grup Detaylarını Kaydetmek İstiyor musunuz?")))
        return;
    try {
        // All twelve calls share this transaction, so a failure at month 7 also undoes months 1 to
        // 6.
        fConn->BeginTrans();
        TStoredProc sp(fConn);
        for (int ay = 1; ay <= 12; ++ay) {
            sp.SetProcedureName(QStringLiteral("SP_STOK_GRUP_DETAY_INSERT_UPDATE;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@GRUPID")) = fGrupID;
            sp.ParamByName(QStringLiteral("@AY")) = ay;
            // The value travels as a TDecimal inside the variant, with no detour through a double.
            sp.ParamByName(QStringLiteral("@HEDEFCIRO")) =
                QVariant::fromValue(AmountOf(Amount(ay)));
            sp.ExecProc();
        }
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        // The error may come from BeginTrans itself, when there is no transaction to roll back.
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        ShowMessageForm(QStringLiteral("Hata : ") + e.Message, mtError);
        return;
    }
    // Reached only after the commit, so a caller that sees Accepted can rely on the twelve months
    // being stored.
    accept();
}

void TfrmGrupDetay::btnIptalClick() {
    reject();
}

// Adds up the cells, not the stored rows, so it can still be called after the dialog has closed,
// as long as the object lives: twelve cells of 1000 give 12000.
TDecimal TfrmGrupDetay::GetHedefCiro() const {
    TDecimal sum;
    for (int ay = 1; ay <= 12; ++ay)
        sum += AmountOf(Amount(ay));
    return sum;
}
