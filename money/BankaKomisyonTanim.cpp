/*
 * Keeps the whole editing state in the grid: the hidden ID cell tells a stored row from a new one,
 * and the hidden delete mark singles out a stored row that is to go. AddRow and DeleteRow change
 * only the grid; btnKayitClick then turns the filled rows into inserts, updates or deletes. A
 * successful save or clear-all ends in LoadRows, which gives new rows their database IDs before
 * the next save.
 */
#include "money/BankaKomisyonTanim.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/Decimal.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A cell without an item and a row of -1 both read as an empty string, since QTableWidget::item
// gives null for them. Trimming makes a cell of blanks count as empty too.
QString Cell(const QTableWidget *AGrid, int ARow, int AColumn) {
    const QTableWidgetItem *item = AGrid->item(ARow, AColumn);
    return item ? item->text().trimmed() : QString();
}

void SetCell(QTableWidget *AGrid, int ARow, int AColumn, const QString &AText) {
    AGrid->setItem(ARow, AColumn, new QTableWidgetItem(AText));
}
} // namespace

// Without AConn the connection of dmdPrj is used, so dmdPrj must exist then.
TfrmBankaKomisyonTanim::TfrmBankaKomisyonTanim(const QString &ABankaID, QWidget *parent,
                                               TConnection *AConn)
    : QDialog(parent), fBankaID(ABankaID), fConn(AConn ? AConn : dmdPrj->connDB) {
    setObjectName(QStringLiteral("frmBankaKomisyonTanim"));
    setWindowTitle(QStringLiteral("Banka Komisyon Oranları"));
    auto *layout = new QVBoxLayout(this);
    grdMain = new QTableWidget(0, colCount, this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Taksit Sayısı"),
                                        QStringLiteral("Komisyon Oranı"), QStringLiteral("ID"),
                                        QStringLiteral("IsDelete")});
    grdMain->setColumnHidden(colID, true);
    grdMain->setColumnHidden(colIsDelete, true);
    grdMain->verticalHeader()->hide();
    layout->addWidget(grdMain, 1);
    popGrid = new QMenu(grdMain);
    QAction *ekle = popGrid->addAction(QStringLiteral("Satır Ekle"));
    ekle->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    connect(ekle, &QAction::triggered, this, [this] { AddRow(); });
    QAction *sil = popGrid->addAction(QStringLiteral("Satır Sil"));
    sil->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(sil, &QAction::triggered, this, [this] { DeleteRow(); });
    for (QAction *a : popGrid->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdMain->addAction(a);
    }
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popGrid->popup(grdMain->viewport()->mapToGlobal(APos)); });
    auto *buttons = new QHBoxLayout();
    btnKayit = new QPushButton(QStringLiteral("Kayıt"), this);
    btnTemizle = new QPushButton(QStringLiteral("Tümünü Temizle"), this);
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    for (QPushButton *b : {btnKayit, btnTemizle, btnKapat}) {
        // Buttons in a QDialog are auto-default, so Enter pressed in the grid could otherwise
        // click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(btnKayit, &QPushButton::clicked, this, [this] { btnKayitClick(); });
    connect(btnTemizle, &QPushButton::clicked, this, [this] { btnTemizleClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    LoadRows();
}

// Drops whatever the grid holds, unsaved edits included. After a database error the blank rows are
// still added, so the grid can be typed in.
void TfrmBankaKomisyonTanim::LoadRows() {
    grdMain->setRowCount(0);
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_BANKA_KOMISYON_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BANKAID")) = fBankaID.toLongLong();
        sp.Open();
        for (sp.First(); !sp.Eof(); sp.Next()) {
            const int row = grdMain->rowCount();
            grdMain->insertRow(row);
            SetCell(grdMain, row, colTaksit,
                    sp.FieldByName(QStringLiteral("TAKSITSAYISI")).AsString());
            // Shown with a decimal comma, 2.5 as "2,5"; btnKayitClick turns the comma back into a
            // point before parsing.
            SetCell(grdMain, row, colOran,
                    sp.FieldByName(QStringLiteral("KOMISYONORANI"))
                        .AsDecimal()
                        .ToString()
                        .replace(QLatin1Char('.'), QLatin1Char(',')));
            SetCell(grdMain, row, colID, sp.FieldByName(QStringLiteral("ID")).AsString());
            SetCell(grdMain, row, colIsDelete, QString());
        }
    } catch (const EDatabaseError &e) {
        ShowMessageForm(QStringLiteral("Bilgiler Gösterilirken Hata Oluştu.!\r\nHata:") + e.Message,
                        mtError);
    }
    AddRow();
    AddRow();
}

// Counts visible rows only: with the second of three rows hidden, the first and third show 1 and
// 2. Run it after rows are added, removed or hidden.
void TfrmBankaKomisyonTanim::Renumber() {
    int n = 0;
    for (int r = 0; r < grdMain->rowCount(); ++r) {
        if (grdMain->isRowHidden(r))
            continue;
        SetCell(grdMain, r, colNo, QString::number(++n));
    }
}

void TfrmBankaKomisyonTanim::ApplyFilter(bool AOn) {
    for (int r = 0; r < grdMain->rowCount(); ++r)
        grdMain->setRowHidden(r, AOn && Cell(grdMain, r, colIsDelete) == QLatin1String("1"));
}

// The ID cell stays empty, which is what makes the save insert this row.
void TfrmBankaKomisyonTanim::AddRow() {
    const int row = grdMain->rowCount();
    grdMain->insertRow(row);
    for (int c = 0; c < colCount; ++c)
        SetCell(grdMain, row, c, QString());
    Renumber();
}

void TfrmBankaKomisyonTanim::DeleteRow() {
    int row = grdMain->currentRow();
    if (row < 0 || row >= grdMain->rowCount() || grdMain->isRowHidden(row))
        return;
    // A stored row must stay in the grid, hidden, because the save needs its ID to delete it. A
    // new row is unknown to the database and can simply be removed.
    if (!Cell(grdMain, row, colID).isEmpty()) {
        SetCell(grdMain, row, colIsDelete, QStringLiteral("1"));
        ApplyFilter(true);
    } else {
        grdMain->removeRow(row);
    }
    bool anyShown = false;
    for (int r = 0; r < grdMain->rowCount(); ++r)
        anyShown = anyShown || !grdMain->isRowHidden(r);
    // With no visible row left, five blank ones are added so that there is somewhere to type.
    if (!anyShown)
        for (int i = 0; i < 5; ++i)
            AddRow();
    Renumber();
}

bool TfrmBankaKomisyonTanim::btnKayitClick() {
    if (!Prompt().Question(
            QStringLiteral("UYARI"),
            QStringLiteral("Taksit / Komisyon Bilgilerini Kaydetmek İstiyor musunuz?")))
        return false;
    ApplyFilter(false);
    // Still -1 if the transaction fails to start; the error text then gets empty strings for
    // number and rate.
    int failedRow = -1;
    QString error;
    try {
        TTransactionScope transaction(*fConn);
        for (int r = 0; r < grdMain->rowCount(); ++r) {
            const QString taksit = Cell(grdMain, r, colTaksit);
            const QString oran = Cell(grdMain, r, colOran);
            // Rows lacking a count or a rate are passed over without a message, which covers the
            // blank rows LoadRows appends.
            if (taksit.isEmpty() || oran.isEmpty())
                continue;
            failedRow = r;
            const QString id = Cell(grdMain, r, colID);
            TStoredProc sp(fConn);
            if (!id.isEmpty() && Cell(grdMain, r, colIsDelete) == QLatin1String("1")) {
                sp.SetProcedureName(QStringLiteral("SP_BANKA_KOMISYON_DELETE;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
                sp.ExecProc();
                continue;
            }
            sp.SetProcedureName(id.isEmpty() ? QStringLiteral("SP_BANKA_KOMISYON_INSERT;1")
                                             : QStringLiteral("SP_BANKA_KOMISYON_UPDATE;1"));
            sp.Parameters.Refresh();
            if (!id.isEmpty())
                sp.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
            sp.ParamByName(QStringLiteral("@BANKAID")) = fBankaID.toLongLong();
            // "2,5" is parsed as 2.5. Text that doesn't parse is sent as a default TDecimal, just
            // as a count that isn't a whole number is sent as 0 below.
            sp.ParamByName(QStringLiteral("@KOMISYONORANI")) = QVariant::fromValue(
                TDecimal::Parse(QString(oran).replace(QLatin1Char(','), QLatin1Char('.')))
                    .value_or(TDecimal()));
            bool ok = false;
            const int count = taksit.toInt(&ok);
            sp.ParamByName(QStringLiteral("@TAKSITSAYISI")) = ok ? count : 0;
            sp.ExecProc();
        }
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        error = e.Message;
    }
    if (!error.isEmpty()) {
        // The transaction has been rolled back: nothing of this run stays.
        ApplyFilter(true);
        ShowMessageForm(
            QStringLiteral("%1 Nolu Satırda %2 Oranlı Komisyonda Hata Oluştu.!\r\nHata : %3")
                .arg(Cell(grdMain, failedRow, colNo), Cell(grdMain, failedRow, colOran), error),
            mtError);
        return false;
    }
    LoadRows();
    // The form can run on a connection passed to it while dmdPrj is null, hence the check.
    if (dmdPrj)
        dmdPrj->AlertOk()->Show();
    return true;
}

bool TfrmBankaKomisyonTanim::btnTemizleClick() {
    if (!Prompt().Question(
            QStringLiteral("UYARI"),
            QStringLiteral("Banka Komisyon Oranlarının Tümünü Silmek İstiyor musunuz?")))
        return false;
    QString error;
    try {
        TTransactionScope transaction(*fConn);
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_BANKA_KOMISYON_DELETE;1"));
        sp.Parameters.Refresh();
        // Here the delete procedure gets the bank's ID, where the save gives it the @ID of a
        // single row.
        sp.ParamByName(QStringLiteral("@BANKAID")) = fBankaID.toLongLong();
        sp.ExecProc();
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        error = e.Message;
    }
    if (!error.isEmpty()) {
        ShowMessageForm(QStringLiteral("Banka Komisyon Bilgileri Silinemedi.!\r\nHata:") + error,
                        mtError);
        return false;
    }
    LoadRows();
    ShowMessageForm(QStringLiteral("Banka Komisyon Oranları Silindi"), mtOk);
    return true;
}
