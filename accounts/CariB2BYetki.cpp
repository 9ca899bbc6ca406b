/*
 * Shows and stores an account's B2B rights as two tickable lists, forms and warehouses. The
 * constructor builds the controls and calls LoadLists(), which keeps the database ID of each row
 * beside its tick: in a hidden column of the grid, and in the item data of the warehouse list. The
 * header click and the two menu commands change ticks on screen only. btnSaveClick() reads ticks
 * and IDs back and writes them in one transaction. frmCariB2BYetki is set at the end of the
 * constructor and reset by the destructor.
 */
#include "accounts/CariB2BYetki.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmCariB2BYetki *frmCariB2BYetki = nullptr;

namespace {
const QString kDone = QStringLiteral("İşlem Tamamlandı.");
const QString kFailed = QStringLiteral("Hata Oluştu : ");

// Text that is empty or no whole number counts as 0, an ID that both save loops skip: " 42 " gives
// 42, "4x" gives 0.
qint64 NumberOf(const QString &AText) {
    bool ok = false;
    const qint64 value = AText.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QTableWidgetItem *ReadOnlyItem(const QString &AText) {
    auto *item = new QTableWidgetItem(AText);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}
} // namespace

// fConn is settled in the initialiser list because LoadLists(), called from the body, already
// reads through it. That call has to stay behind the creation of both lists, which it clears
// first.
TfrmCariB2BYetki::TfrmCariB2BYetki(const QString &ACariID, QWidget *AParent, TConnection *AConn)
    : QDialog(AParent), fCariID(ACariID), fConn(FormBase::FormConnection(this, AConn)) {
    setObjectName(QStringLiteral("frmCariB2BYetki"));
    setWindowTitle(QStringLiteral("Cari B2B Yetkileri"));

    grdYetki = new QTableWidget(this);
    grdYetki->setObjectName(QStringLiteral("grdYetki"));
    grdYetki->setColumnCount(4);
    grdYetki->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Form Adı"),
                                         QStringLiteral("Yetki"), QStringLiteral("ID")});
    grdYetki->verticalHeader()->setVisible(false);
    grdYetki->setColumnWidth(colNo, 40);
    grdYetki->setColumnWidth(colForm, 203);
    grdYetki->setColumnWidth(colYetki, 48);
    // btnSaveClick() takes the form ID from this column's text, so the cells stay in use although
    // nobody sees them.
    grdYetki->setColumnHidden(colID, true);
    grdYetki->horizontalHeader()->setSectionsClickable(true);
    connect(grdYetki->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int ASection) {
        if (ASection == colYetki)
            YetkiHeaderClick();
    });

    auto *depoTitle = new QLabel(QStringLiteral("DEPO SEÇİMİ"), this);
    depoTitle->setObjectName(QStringLiteral("lblDepo"));
    lstDepo = new QListWidget(this);
    lstDepo->setObjectName(QStringLiteral("lstDepo"));
    lstDepo->setContextMenuPolicy(Qt::ActionsContextMenu);
    mnuTumunuSec = new QAction(QStringLiteral("Tümünü Seç"), lstDepo);
    mnuTumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    // The widget context limits the key to the time lstDepo has the focus.
    mnuTumunuSec->setShortcutContext(Qt::WidgetShortcut);
    mnuSecimiTemizle = new QAction(QStringLiteral("Seçimi Temizle"), lstDepo);
    mnuSecimiTemizle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuSecimiTemizle->setShortcutContext(Qt::WidgetShortcut);
    lstDepo->addAction(mnuTumunuSec);
    lstDepo->addAction(mnuSecimiTemizle);
    connect(mnuTumunuSec, &QAction::triggered, this, [this] { CheckAllDepots(true); });
    connect(mnuSecimiTemizle, &QAction::triggered, this, [this] { CheckAllDepots(false); });

    btnSave = new QPushButton(QStringLiteral("Kayıt"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // In a QDialog, Enter presses an auto-default button; with the property off on both buttons,
    // Enter in a list neither saves nor closes.
    btnSave->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Kapat"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    // Esc closes the dialog the same way (QDialog's own reject).
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *lists = new QHBoxLayout;
    lists->addWidget(grdYetki, 3);
    auto *depo = new QVBoxLayout;
    depo->addWidget(depoTitle);
    depo->addWidget(lstDepo);
    lists->addLayout(depo, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(560, 420);

    LoadLists();
    frmCariB2BYetki = this;
}

TfrmCariB2BYetki::~TfrmCariB2BYetki() {
    // A dialog created later may have taken the pointer over; only the one it points to may reset
    // it.
    if (frmCariB2BYetki == this)
        frmCariB2BYetki = nullptr;
}

void TfrmCariB2BYetki::LoadLists() {
    // Emptied first, so a second call does not append the rows again.
    grdYetki->setRowCount(0);
    lstDepo->clear();
    // Both reads run in one guarded body: an exception in the first also skips the second.
    FormBase::RunGuarded([this] {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_B2B_PERMISSION_LIST"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIID")) = NumberOf(fCariID);
        sp.Open();
        for (sp.First(); !sp.Eof(); sp.Next()) {
            const int row = grdYetki->rowCount();
            grdYetki->insertRow(row);
            grdYetki->setItem(row, colNo, ReadOnlyItem(QString::number(row + 1)));
            grdYetki->setItem(row, colForm,
                              ReadOnlyItem(sp.FieldByName(QStringLiteral("FORM")).AsString()));
            auto *tick = new QTableWidgetItem;
            // Without Qt::ItemIsEditable the cell takes a tick but no text.
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            tick->setCheckState(sp.FieldByName(QStringLiteral("ISBROWSE")).AsBoolean()
                                    ? Qt::Checked
                                    : Qt::Unchecked);
            grdYetki->setItem(row, colYetki, tick);
            grdYetki->setItem(row, colID,
                              ReadOnlyItem(sp.FieldByName(QStringLiteral("FORMID")).AsString()));
        }
        sp.Close();

        TStoredProc depo(fConn);
        depo.SetProcedureName(QStringLiteral("SP_CARI_B2B_DEPO_PERMISSION_LIST;1"));
        depo.Parameters.Refresh();
        depo.ParamByName(QStringLiteral("@CARIID")) = NumberOf(fCariID);
        depo.Open();
        for (depo.First(); !depo.Eof(); depo.Next()) {
            // Passing lstDepo to the constructor appends the item and makes the list its owner.
            auto *item = new QListWidgetItem(
                depo.FieldByName(QStringLiteral("DEPOKODU")).AsString(), lstDepo);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(depo.FieldByName(QStringLiteral("AKTIF")).AsBoolean()
                                    ? Qt::Checked
                                    : Qt::Unchecked);
            // The list shows only the code; the ID travels with the item for btnSaveClick().
            item->setData(Qt::UserRole, depo.FieldByName(QStringLiteral("DEPOID")).AsString());
        }
    });
}

void TfrmCariB2BYetki::YetkiHeaderClick() {
    // The flag, not the ticks on screen, decides the new state: starting from false, the first
    // click ticks the rows even if they were all ticked by hand, and the second clears them.
    fHeaderTicked = !fHeaderTicked;
    for (int row = 0; row < grdYetki->rowCount(); ++row) {
        const QTableWidgetItem *id = grdYetki->item(row, colID);
        QTableWidgetItem *tick = grdYetki->item(row, colYetki);
        // A row without a form ID is not saved, so its tick is left alone.
        if (!tick || !id || id->text().trimmed().isEmpty())
            continue;
        tick->setCheckState(fHeaderTicked ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmCariB2BYetki::CheckAllDepots(bool AChecked) {
    for (int i = 0; i < lstDepo->count(); ++i)
        lstDepo->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

// On a database error the result is false and the dialog stays open with its ticks, so the user
// can try again; accept() is reached only after the commit.
bool TfrmCariB2BYetki::btnSaveClick() {
    TConnection &conn = *fConn;
    const qint64 cariId = NumberOf(fCariID);
    try {
        // Begun inside the try, so a failure here is reported like one in the calls below.
        conn.BeginTrans();
        for (int row = 0; row < grdYetki->rowCount(); ++row) {
            const QTableWidgetItem *id = grdYetki->item(row, colID);
            const qint64 formId = id ? NumberOf(id->text()) : 0;
            if (formId <= 0)
                continue;
            const QTableWidgetItem *tick = grdYetki->item(row, colYetki);
            TStoredProc sp(fConn);
            sp.SetProcedureName(QStringLiteral("SP_CARI_B2B_PERMISSION_INSERT_UPDATE"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@CARIID")) = cariId;
            sp.ParamByName(QStringLiteral("@FORMID")) = formId;
            // An unticked row is sent as false rather than left out, so a right taken away reaches
            // the database too.
            sp.ParamByName(QStringLiteral("@ISBROWSE")) = tick && tick->checkState() == Qt::Checked;
            sp.ExecProc();
        }
        for (int i = 0; i < lstDepo->count(); ++i) {
            const QListWidgetItem *item = lstDepo->item(i);
            const qint64 depoId = NumberOf(item->data(Qt::UserRole).toString());
            if (depoId <= 0)
                continue;
            TStoredProc sp(fConn);
            sp.SetProcedureName(QStringLiteral("SP_CARI_B2B_DEPO_PERMISSION_INSERT_UPDATE"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@CARIID")) = cariId;
            sp.ParamByName(QStringLiteral("@DEPOID")) = depoId;
            sp.ParamByName(QStringLiteral("@AKTIF")) = item->checkState() == Qt::Checked;
            sp.ExecProc();
        }
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        // BeginTrans() itself may have failed; then there is no transaction to roll back.
        // Otherwise the rollback undoes the rows written before the failing one.
        if (conn.InTransaction())
            conn.RollbackTrans();
        ShowMessageForm(kFailed + e.Message, mtError);
        return false;
    }
    ShowMessageForm(kDone, mtOk);
    accept();
    return true;
}

void ShowCariB2BYetki(QWidget *AParent, const QString &ACariID, TConnection *AConn) {
    // The dialog lives on the stack for the modal run; its destructor then resets frmCariB2BYetki.
    TfrmCariB2BYetki dialog(ACariID, AParent, AConn);
    RunModal(dialog);
}
