/*
 * Shows and changes the three units of a stock and the multipliers of the second and third.
 * ShowBirim must run before the user confirms, because it keeps the stock ID that the save sends
 * and fills the edits through the bindings. The OK button asks first, then passes the values to
 * the update procedure and accepts the dialog, or rejects it on a refusal or a database error. The
 * dialog deletes itself when closed, so its destructor also clears the global pointer to it.
 */
#include "stock/lookups/BirimCarpan.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokShared.h"
#include "stock/codes/CodeLists.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBirimCarpan *frmBirimCarpan = nullptr;

namespace {
// The parts between the semicolons are for positive, negative and zero values; the three decimals
// agree with SetDecimalPlaces(3) below.
const QString kCarpanFormat = QStringLiteral("### ### ##0.000;-### ### ##0.000;0");
}

// A given connection wins over the one of dmdPrj; with neither, fConn is null.
TfrmBirimCarpan::TfrmBirimCarpan(QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmBirimCarpan"));
    // The dialog must be made with new, and a pointer to it must not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stok Birim Tanımları"));
    // Has no Qt parent to free it, so the destructor deletes it.
    spDo = new TStoredProc(fConn);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    // The units and multipliers are the stock row's own columns; the save
    // sends a second or third unit only with a multiplier above 0.
    auto unitEdit = [this](const char *name, const char *idName, const QString &ASuffix,
                           QLineEdit *&id) {
        // The visible edit shows the unit's name and the hidden line edit holds its ID, which is
        // what the save reads. The suffix picks the columns: empty gives BIRIM and BIRIMID, 2
        // gives BIRIM2 and BIRIMID2.
        auto *e = new TLookupEdit(this);
        e->setObjectName(QLatin1String(name));
        id = new QLineEdit(this);
        id->setObjectName(QLatin1String(idName));
        id->hide();
        // Lets eventFilter see the key presses of this edit, which is how F10 opens its list.
        e->installEventFilter(this);
        fBindings
            .AddLookup(e, QStringLiteral("BIRIM") + ASuffix, id,
                       QStringLiteral("BIRIMID") + ASuffix, fConn)
            .List<TfrmlstBirim>(QStringLiteral("BIRIM"));
        return e;
    };
    auto factorEdit = [this](const char *name, const QString &AColumn) {
        auto *e = new TNumberEdit(this);
        e->setObjectName(QLatin1String(name));
        e->SetDecimalPlaces(3);
        e->SetDisplayFormat(kCarpanFormat);
        fBindings.Add(e, AColumn);
        return e;
    };
    edtBirim = unitEdit("edtBirim", "edtBirimID", QString(), edtBirimID);
    edtBirim2 = unitEdit("edtBirim2", "edtBirimID2", QStringLiteral("2"), edtBirimID2);
    edtBirimCarpan2 = factorEdit("edtBirimCarpan2", QStringLiteral("BIRIMCARPAN2"));
    edtBirim3 = unitEdit("edtBirim3", "edtBirimID3", QStringLiteral("3"), edtBirimID3);
    edtBirimCarpan3 = factorEdit("edtBirimCarpan3", QStringLiteral("BIRIMCARPAN3"));
    // FindLookup's result is dereferenced unchecked, so unitEdit must already have added the
    // binding, and the multiplier edit passed along must exist.
    ListFurtherUnit(*fBindings.FindLookup(edtBirim2), edtBirimCarpan2);
    ListFurtherUnit(*fBindings.FindLookup(edtBirim3), edtBirimCarpan3);
    btnOk = new QPushButton(QStringLiteral("&Tamam"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("1. Birim Adı"), edtBirim);
    form->addRow(QStringLiteral("2. Birim Adı"), edtBirim2);
    form->addRow(QStringLiteral("2. Birim Çarpan"), edtBirimCarpan2);
    form->addRow(QStringLiteral("3. Birim Adı"), edtBirim3);
    form->addRow(QStringLiteral("3. Birim Çarpan"), edtBirimCarpan3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmBirimCarpan::~TfrmBirimCarpan() {
    delete spDo;
    // Compares first, so that closing one dialog does not clear the pointer when it already names
    // another.
    if (frmBirimCarpan == this)
        frmBirimCarpan = nullptr;
}

// Reads the stock's row once and uses it twice: its name for the heading, and its unit columns for
// the bound edits.
void TfrmBirimCarpan::ShowBirim(int StokID) {
    fStokID = StokID;
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = StokID;
    sp.Open();
    lblInfo->setText(sp.FieldByName(QStringLiteral("STOKADI")).AsString());
    fBindings.Load(sp.Data());
}

void TfrmBirimCarpan::btnOkClick() {
    if (!Prompt().Question(
            QStringLiteral("Uyarı"),
            QStringLiteral("Stoğa Ait Birim Bilgilerini Değiştirmek İstiyor musunuz?"))) {
        // Answering no closes the dialog too; it does not go back to editing.
        reject();
        return;
    }
    try {
        spDo->Close();
        spDo->SetProcedureName(QStringLiteral("SP_STOK_MAIN_BIRIM_UPDATE;1"));
        spDo->Parameters.Refresh();
        spDo->ParamByName(QStringLiteral("@STOKID")) = fStokID;
        // The first unit is sent whatever it holds, even empty, as it has no multiplier to depend
        // on.
        spDo->ParamByName(QStringLiteral("@BIRIMID")) = edtBirimID->text();
        // The unit and its multiplier travel together: unit ID 4 with multiplier 12 sends both,
        // while multiplier 0 sends neither and leaves the two parameters as Refresh set them.
        if (!edtBirimID2->text().isEmpty() && edtBirimCarpan2->Value() > 0) {
            spDo->ParamByName(QStringLiteral("@BIRIMID2")) = edtBirimID2->text();
            spDo->ParamByName(QStringLiteral("@BIRIMCARPAN2")) =
                QVariant::fromValue(edtBirimCarpan2->Decimal());
        }
        if (!edtBirimID3->text().isEmpty() && edtBirimCarpan3->Value() > 0) {
            spDo->ParamByName(QStringLiteral("@BIRIMID3")) = edtBirimID3->text();
            spDo->ParamByName(QStringLiteral("@BIRIMCARPAN3")) =
                QVariant::fromValue(edtBirimCarpan3->Decimal());
        }
        spDo->ExecProc();
    } catch (const EDatabaseError &e) {
        // The message is shown before the dialog closes as rejected, so the caller does not take a
        // failed save for a change. Other kinds of exception are not caught here.
        Prompt().ErrorBox(e.Message);
        reject();
        return;
    }
    accept();
}

void TfrmBirimCarpan::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Once Enter has moved the focus the event must stop here, since QDialog would otherwise
    // answer Enter by pressing its default button.
    if (MoveFocusOnEnter(this, AEvent))
        return;
    QDialog::keyPressEvent(AEvent);
}

// Opens the unit list on F10 for the edits this filter was installed on. Returning true uses up
// the key press; other events go on to the base class.
bool TfrmBirimCarpan::eventFilter(QObject *AObject, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_F10) {
            if (auto *e = qobject_cast<TLookupEdit *>(AObject)) {
                e->OpenLookup();
                return true;
            }
        }
    }
    return QDialog::eventFilter(AObject, AEvent);
}
