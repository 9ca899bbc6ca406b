/*
 * Lets an administrator decide which users are assigned to one stock or current account.
 * ShowUserCariStok checks the rights and the ID, builds the dialog and runs it modally. The
 * constructor fills the group list first and the grid second, because the ticked groups select the
 * users to read. Changing the group ticks reads the grid again, while the ticks in the grid stay
 * in memory until btnOkClick writes all listed rows. spDo is shared by the group list and the
 * saving, so each use closes it and names its procedure first.
 */
#include "stock/bulk/UserStokAtama.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

TfrmUserCariStok *frmUserCariStok = nullptr;

// A null AConn falls back to the connection of dmdPrj. The groups and users are read right here,
// so a database failure leaves the constructor as an exception, which ShowUserCariStok catches.
TfrmUserCariStok::TfrmUserCariStok(const QString &AStokCariID, const QString &ATip,
                                   TConnection *AConn)
    : QDialog(nullptr), fStokCariID(AStokCariID), fTip(ATip),
      fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmUserCariStok"));
    setWindowTitle(QStringLiteral("Kullanıcı Ataması"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    grdMain = new QTableWidget(0, colCount, this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Kullanıcı Kodu"),
                                        QStringLiteral("Kullanıcı Adı"), QStringLiteral("Grup Adı"),
                                        QStringLiteral("Aktif"), QStringLiteral("CariID")});
    grdMain->verticalHeader()->hide();
    // The hidden column carries the user ID of each row, which btnOkClick needs for saving.
    grdMain->setColumnHidden(colUserID, true);
    grdMain->horizontalHeader()->setSectionsClickable(true);
    btnCheck = new QPushButton(QStringLiteral("Seçimi Kaldır"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    // The property "tag" holds what the next click does: 0 unticks all groups, 1 ticks them. It
    // starts at 0 because FillGroups ticks every group.
    btnCheck->setProperty("tag", 0);
    btnCheck->setAutoDefault(false);
    lstGrup = new QListWidget(this);
    lstGrup->setObjectName(QStringLiteral("lstGrup"));
    btnOk = new QPushButton(QStringLiteral("Kayıt"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto *right = new QVBoxLayout;
    right->addWidget(btnCheck);
    right->addWidget(lstGrup);
    auto *top = new QHBoxLayout;
    top->addWidget(grdMain, 3);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(bottom);
    resize(700, 450);

    spList = new TStoredProc(fConn);
    spList->SetProcedureName(QStringLiteral("SP_USER_STOK_CARI_LIST"));
    spDo = new TStoredProc(fConn);

    FillGroups();
    LoadGrid();
    connect(lstGrup, &QListWidget::itemClicked, this, [this] { ReloadFromClick(); });
    // A tick set with the keyboard changes the item without a mouse click, so itemChanged is
    // needed beside itemClicked. Both are connected after the first load.
    connect(lstGrup, &QListWidget::itemChanged, this, [this] { ReloadFromClick(); });
    connect(btnCheck, &QPushButton::clicked, this, &TfrmUserCariStok::btnCheckClick);
    connect(grdMain->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmUserCariStok::grdMainHeaderClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmUserCariStok::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmUserCariStok::~TfrmUserCariStok() {
    spList->Close();
    delete spList;
    delete spDo;
    // Tested first, so that destroying an older dialog does not drop the pointer to a newer one.
    if (frmUserCariStok == this)
        frmUserCariStok = nullptr;
}

void TfrmUserCariStok::FillGroups() {
    // Setting a tick raises itemChanged; with the signals blocked the list can be filled without a
    // reload for each group.
    const QSignalBlocker block(lstGrup);
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_USER_GRUP_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->Open();
    for (; !spDo->Eof(); spDo->Next()) {
        auto *item =
            new QListWidgetItem(spDo->FieldByName(QStringLiteral("GRUPADI")).AsString(), lstGrup);
        item->setData(Qt::UserRole, spDo->FieldByName(QStringLiteral("ID")).AsString());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    spDo->Close();
}

// Builds the rows anew from the database, so "Aktif" ticks that were not saved give way to the
// stored ones. With the groups 3 and 8 ticked and 5 unticked, @GRUPIDS becomes "3,8"; with no
// group ticked it is an empty text.
void TfrmUserCariStok::LoadGrid() {
    grdMain->setRowCount(0);
    QStringList ids;
    for (int i = 0; i < lstGrup->count(); ++i)
        if (lstGrup->item(i)->checkState() == Qt::Checked)
            ids << lstGrup->item(i)->data(Qt::UserRole).toString();
    spList->Close();
    spList->Parameters.Refresh();
    spList->ParamByName(QStringLiteral("@TIP")) = fTip;
    spList->ParamByName(QStringLiteral("@STOKCARIID")) = fStokCariID;
    spList->ParamByName(QStringLiteral("@GRUPIDS")) = ids.join(QLatin1Char(','));
    spList->Open();
    auto readOnly = [](const QString &AText) {
        auto *item = new QTableWidgetItem(AText);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (int row = 0; !spList->Eof(); spList->Next(), ++row) {
        grdMain->insertRow(row);
        grdMain->setItem(row, colNo, readOnly(QString::number(row + 1)));
        grdMain->setItem(row, colUserCode,
                         readOnly(spList->FieldByName(QStringLiteral("USERCODE")).AsString()));
        grdMain->setItem(row, colUserName,
                         readOnly(spList->FieldByName(QStringLiteral("USERNAME")).AsString()));
        grdMain->setItem(row, colGrupAdi,
                         readOnly(spList->FieldByName(QStringLiteral("GRUPADI")).AsString()));
        auto *check = new QTableWidgetItem;
        // Leaving out ItemIsEditable lets the user toggle the box but type nothing into the cell.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(
            spList->FieldByName(QStringLiteral("AKTIF")).AsBoolean() ? Qt::Checked : Qt::Unchecked);
        grdMain->setItem(row, colAktif, check);
        grdMain->setItem(row, colUserID,
                         readOnly(spList->FieldByName(QStringLiteral("USERID")).AsString()));
    }
}

// A click must not let a database failure escape into the event loop.
void TfrmUserCariStok::ReloadFromClick() {
    try {
        LoadGrid();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmUserCariStok::btnCheckClick() {
    const int tag = btnCheck->property("tag").toInt();
    {
        // Without the blocker each changed item would reload the grid through itemChanged; this
        // way LoadGrid runs once at the end, with all ticks in place.
        const QSignalBlocker block(lstGrup);
        for (int i = 0; i < lstGrup->count(); ++i)
            lstGrup->item(i)->setCheckState(tag == 1 ? Qt::Checked : Qt::Unchecked);
    }
    if (tag == 1) {
        btnCheck->setProperty("tag", 0);
        btnCheck->setText(QStringLiteral("Seçimi Kaldır"));
    } else {
        btnCheck->setProperty("tag", 1);
        btnCheck->setText(QStringLiteral("Tümünü Grupları Seç"));
    }
    LoadGrid();
}

// A row without an "Aktif" item counts as unticked.
bool TfrmUserCariStok::RowChecked(int ARow) const {
    const QTableWidgetItem *item = grdMain->item(ARow, colAktif);
    return item && item->checkState() == Qt::Checked;
}

void TfrmUserCariStok::SetRowChecked(int ARow, bool AChecked) {
    if (QTableWidgetItem *item = grdMain->item(ARow, colAktif))
        item->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

void TfrmUserCariStok::grdMainHeaderClick(int ACol) {
    if (ACol != colAktif)
        return;
    // fCheckAll alone decides, not the present ticks: the first click ticks every row and the
    // second clears every row, even if single boxes were changed in between. LoadGrid does not
    // reset it.
    for (int row = 0; row < grdMain->rowCount(); ++row)
        SetRowChecked(row, fCheckAll);
    fCheckAll = !fCheckAll;
}

// Saves every listed user, ticked or not, since a cleared tick has to reach the database as well.
// Users of unticked groups are not in the grid and are left alone. One transaction spans all rows:
// if the fifth of eight calls throws, the four before it are rolled back too.
void TfrmUserCariStok::btnOkClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"), QStringLiteral("Kaydetmek İstiyor musunuz?")))
        return;
    QString failure;
    try {
        spDo->Close();
        spDo->SetProcedureName(QStringLiteral("SP_USER_STOK_CARI_INSERT_UPDATE;1"));
        spDo->Parameters.Refresh();
        fConn->BeginTrans();
        for (int row = 0; row < grdMain->rowCount(); ++row) {
            const QTableWidgetItem *user = grdMain->item(row, colUserID);
            if (!user || user->text().isEmpty())
                continue;
            spDo->ParamByName(QStringLiteral("@STOKCARIID")) = fStokCariID;
            spDo->ParamByName(QStringLiteral("@USERID")) = user->text();
            spDo->ParamByName(QStringLiteral("@AKTIF")) = RowChecked(row);
            spDo->ParamByName(QStringLiteral("@TIP")) = fTip;
            spDo->ExecProc();
        }
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        failure = e.Message;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // isNull and not isEmpty, so that an exception with an empty but non-null text still counts as
    // a failure.
    if (!failure.isNull()) {
        // The failure can come before BeginTrans, for example from Refresh, and then there is
        // nothing to roll back.
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        ShowMessageForm(QStringLiteral("Hata : ") + failure, mtError);
        // Returning without accept keeps the dialog open with the ticks as the user set them.
        return;
    }
    accept();
}

void TfrmUserCariStok::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

// Missing rights are refused with a message, whereas a blank ID or "0" ends the call silently.
// Trimming serves the test alone: " 0 " is turned away, but the dialog gets AStokCariID as it was
// passed.
void ShowUserCariStok(QWidget *AParent, const QString &AStokCariID, const QString &ATip,
                      TConnection *AConn) {
    Q_UNUSED(AParent); // the dialog has no owner
    if (!CurrentUser || !CurrentUser->fIsAdmin) {
        ShowMessageForm(QStringLiteral("Sadece Yönetici Yetkisine Sahip Kullanıcılar "
                                       "İlişkilendirme İşlemini Yapabilirler.!"),
                        mtWarning);
        return;
    }
    if (AStokCariID.trimmed().isEmpty() || AStokCariID.trimmed() == QLatin1String("0"))
        return;
    std::unique_ptr<TfrmUserCariStok> dialog;
    try {
        dialog = std::make_unique<TfrmUserCariStok>(AStokCariID, ATip, AConn);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message); // the groups or users could not be read
        return;
    }
    frmUserCariStok = dialog.get();
    RunModal(*dialog);
}
