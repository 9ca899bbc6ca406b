/*
 * Lets the user pick stock criteria from lists and hands them back as IDs in hidden edits. The
 * constructor builds one row per criterion through AddCriterion, which binds a visible name edit
 * and its hidden ID edit to a lookup in fBindings. F10 and the button methods open the list of a
 * criterion, and the choice fills both edits. Tamam and Kapat just end the dialog with accept or
 * reject; the window itself queries and saves nothing.
 */
#include "stock/codes/OzelKodSecim.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/OzelKodLists.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmStokGrupOzelKodSecim::TfrmStokGrupOzelKodSecim(QWidget *parent, TConnection *AConn)
    : QDialog(parent, Qt::Tool), fConn(AConn) {
    setObjectName(QStringLiteral("frmStokGrupOzelKodSecim"));
    setWindowTitle(QStringLiteral("Stok Grup Özel Kod Seçim Ekranı"));
    setModal(true);

    // The grid layout must exist before the first AddCriterion call, which casts the layout of
    // fFields to QGridLayout without a check.
    fFields = new QWidget(this);
    new QGridLayout(fFields);
    // The number n serves as label, object name, Tag and list slot alike: n = 3 gives edtOzelKod3
    // and edtOzelKodID3, kept at index 2, with a list narrowed to slot 3.
    for (int n = 1; n <= 10; ++n) {
        TLookupField &kod =
            ListOzelKodStok(AddCriterion(QStringLiteral("Özel Kod %1").arg(n),
                                         QStringLiteral("edtOzelKod%1").arg(n),
                                         QStringLiteral("edtOzelKodID%1").arg(n), n),
                            n);
        edtOzelKod[n - 1] = kod.NameEdit();
        edtOzelKodID[n - 1] = kod.IDEdit();
    }
    TLookupField &uretici =
        AddCriterion(QStringLiteral("Üretici Adı"), QStringLiteral("edtUreticiAdi"),
                     QStringLiteral("edtUreticiID"), 0)
            .List<TfrmlstUretici>(QStringLiteral("URETICIADI"));
    edtUreticiAdi = uretici.NameEdit();
    edtUreticiID = uretici.IDEdit();
    // The supplier is picked from the account list supplied through the accounts hook, unlike the
    // other criteria, whose list classes are named here directly.
    TLookupField &satici =
        AddCriterion(QStringLiteral("Satıcı Adı"), QStringLiteral("edtSaticiAdi"),
                     QStringLiteral("edtSaticiID"), 0)
            .List(HookList(Hooks().Accounts.AccountList), QStringLiteral("CARIADI"));
    edtSaticiAdi = satici.NameEdit();
    edtSaticiID = satici.IDEdit();
    TLookupField &grup = AddCriterion(QStringLiteral("Grup Adı"), QStringLiteral("edtGrupAdi"),
                                      QStringLiteral("edtGrupID"), 0)
                             .List<TfrmlstGrupStok>(QStringLiteral("GRUPADI"));
    edtGrupAdi = grup.NameEdit();
    edtGrupID = grup.IDEdit();

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a criterion
    // could press one and close the window.
    for (QPushButton *b : {btnTamam, btnKapat})
        b->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fFields);
    layout->addLayout(buttons);
}

// Appends one row: label, visible edit, hidden ID edit. The row number is read before anything is
// added, so each call lands below the previous one. ATag is the slot number for special codes and
// 0 for the other criteria. The returned lookup has no list yet; the caller attaches one.
TLookupField &TfrmStokGrupOzelKodSecim::AddCriterion(const QString &ALabel,
                                                     const QString &AEditName,
                                                     const QString &AIDName, int ATag) {
    auto *grid = static_cast<QGridLayout *>(fFields->layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(ALabel, fFields), row, 0);
    auto *edit = new TLookupEdit(fFields);
    edit->setObjectName(AEditName);
    edit->setProperty("Tag", ATag);
    // The text comes from the list only: a typed name would carry no ID.
    edit->setReadOnly(true);
    // Routes the edit's key presses through eventFilter, which handles F10.
    edit->installEventFilter(this);
    grid->addWidget(edit, row, 1);
    auto *id = new QLineEdit(fFields);
    id->setObjectName(AIDName);
    id->hide();
    grid->addWidget(id, row, 2);
    // An empty criterion restricts nothing, so each one goes as a whole.
    return fBindings.AddLookup(edit, QString(), id, QString(), fConn).ClearsOnDelete();
}

// Does nothing for an edit that has no lookup in fBindings.
void TfrmStokGrupOzelKodSecim::OpenCriterion(TLookupEdit *AEdit) {
    if (TLookupField *lookup = fBindings.FindLookup(AEdit))
        lookup->Open();
}

// Returning true ends the handling of F10 here, so the edit does not see the key as well. Other
// keys, and F10 on a widget that is not a TLookupEdit, go on to QDialog.
bool TfrmStokGrupOzelKodSecim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_F10) {
        if (auto *edit = qobject_cast<TLookupEdit *>(AWatched)) {
            edit->OpenLookup();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// A number outside 1 to 10 is ignored, which keeps the index inside the array: slot 10 reads index
// 9.
void TfrmStokGrupOzelKodSecim::OzelKodButtonClick(int ANo) {
    if (ANo >= 1 && ANo <= 10)
        OpenCriterion(edtOzelKod[ANo - 1]);
}

void TfrmStokGrupOzelKodSecim::UreticiButtonClick() {
    OpenCriterion(edtUreticiAdi);
}

void TfrmStokGrupOzelKodSecim::SaticiButtonClick() {
    OpenCriterion(edtSaticiAdi);
}

void TfrmStokGrupOzelKodSecim::GrupButtonClick() {
    OpenCriterion(edtGrupAdi);
}
