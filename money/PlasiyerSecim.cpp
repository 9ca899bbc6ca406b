/*
 * Lets the user choose, keep or clear one salesman in a small modal dialog. The choice lives in
 * three edits that change together: a hidden ID, which is the result, and the code and name shown.
 * The constructor fills them from the database, the list replaces them, and Delete or Backspace in
 * the code edit empties them. Cancelling does not put old values back, so a caller must look at
 * the dialog's result before it reads the ID.
 */
#include "money/PlasiyerSecim.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListChoice.h"
#include "core/session/Module.h"
#include "core/widgets/LookupEdit.h"
#include "money/MasrafLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Without a connection of its own the dialog uses dmdPrj->connDB, so dmdPrj must exist by then.
TfrmPlasiyerSecim::TfrmPlasiyerSecim(qint64 APlasiyerID, QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(AConn ? AConn : dmdPrj->connDB) {
    setObjectName(QStringLiteral("frmPlasiyerSecim"));
    setWindowTitle(QStringLiteral("Plasiyer Seçimi"));
    auto *grid = new QGridLayout(this);
    edtPlasiyerID = new QLineEdit(this);
    edtPlasiyerID->setObjectName(QStringLiteral("edtPlasiyerID"));
    edtPlasiyerID->hide();
    edtPlasiyerKodu = new TLookupEdit(this);
    edtPlasiyerKodu->setObjectName(QStringLiteral("edtPlasiyerKodu"));
    edtPlasiyerAdi = new QLineEdit(this);
    edtPlasiyerAdi->setObjectName(QStringLiteral("edtPlasiyerAdi"));
    edtPlasiyerAdi->setReadOnly(true);
    grid->addWidget(new QLabel(QStringLiteral("Plasiyer Kodu"), this), 0, 0);
    grid->addWidget(edtPlasiyerKodu, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Plasiyer Adı"), this), 1, 0);
    grid->addWidget(edtPlasiyerAdi, 1, 1);
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtPlasiyerKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtPlasiyerKoduButtonClick(); });
    // Typing a code looks nothing up: only the list and the two keys below
    // change the choice.
    edtPlasiyerKodu->setReadOnly(true);
    // A read-only edit ignores Delete and Backspace, so the dialog catches them itself in
    // eventFilter.
    edtPlasiyerKodu->installEventFilter(this);

    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_PLASIYER_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = APlasiyerID;
    sp.Open();
    // The test on APlasiyerID keeps the edits blank for 0 whatever rows the procedure returns; an
    // ID without a row leaves them blank too.
    if (APlasiyerID > 0 && !sp.Eof()) {
        edtPlasiyerID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
        edtPlasiyerKodu->setText(sp.FieldByName(QStringLiteral("PLASIYERKODU")).AsString());
        edtPlasiyerAdi->setText(sp.FieldByName(QStringLiteral("PLASIYERADI")).AsString());
    }
    sp.Close();
}

// Text carries PLASIYERKODU and Extra PLASIYERADI, in the order the fields are passed. Closing the
// list without a choice leaves the three edits as they were.
void TfrmPlasiyerSecim::edtPlasiyerKoduButtonClick() {
    TfrmlstPlasiyer list(this, fConn);
    const std::optional<TLookupChoice> chosen =
        ChooseFromList(list, QStringLiteral("PLASIYERKODU"), QStringLiteral("PLASIYERADI"));
    if (!chosen)
        return;
    edtPlasiyerID->setText(chosen->ID);
    edtPlasiyerKodu->setText(chosen->Text);
    edtPlasiyerAdi->setText(chosen->Extra);
}

void TfrmPlasiyerSecim::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    // Puts the focus on the code at every showing, so that the clearing keys work at once.
    edtPlasiyerKodu->setFocus();
}

bool TfrmPlasiyerSecim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == edtPlasiyerKodu && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            // The hidden ID must go with the visible text; left behind, OK would still return the
            // old salesman.
            edtPlasiyerID->clear();
            edtPlasiyerKodu->clear();
            edtPlasiyerAdi->clear();
            // Returning true ends the key's handling here, so the edit does not see it.
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
