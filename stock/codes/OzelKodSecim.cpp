#include "stock/codes/OzelKodSecim.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"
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
#include <memory>

TfrmStokGrupOzelKodSecim::TfrmStokGrupOzelKodSecim(QWidget *parent, TConnection *AConn)
    : QDialog(parent, Qt::Tool), fConn(AConn) {
    setObjectName(QStringLiteral("frmStokGrupOzelKodSecim"));
    setWindowTitle(QStringLiteral("Stok Grup Özel Kod Seçim Ekranı"));
    setModal(true);

    fFields = new QWidget(this);
    new QGridLayout(fFields);
    for (int n = 1; n <= 10; ++n)
        edtOzelKod[n - 1] = AddCriterion(
            QStringLiteral("Özel Kod %1").arg(n), QStringLiteral("edtOzelKod%1").arg(n),
            QStringLiteral("edtOzelKodID%1").arg(n), edtOzelKodID[n - 1], n,
            [this, n] { OzelKodButtonClick(n); });
    edtUreticiAdi = AddCriterion(QStringLiteral("Üretici Adı"), QStringLiteral("edtUreticiAdi"),
                                 QStringLiteral("edtUreticiID"), edtUreticiID, 0,
                                 [this] { UreticiButtonClick(); });
    edtSaticiAdi = AddCriterion(QStringLiteral("Satıcı Adı"), QStringLiteral("edtSaticiAdi"),
                                QStringLiteral("edtSaticiID"), edtSaticiID, 0,
                                [this] { SaticiButtonClick(); });
    edtGrupAdi =
        AddCriterion(QStringLiteral("Grup Adı"), QStringLiteral("edtGrupAdi"),
                     QStringLiteral("edtGrupID"), edtGrupID, 0, [this] { GrupButtonClick(); });

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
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

TLookupEdit *TfrmStokGrupOzelKodSecim::AddCriterion(const QString &ALabel, const QString &AEditName,
                                                    const QString &AIDName, QLineEdit *&AIDEdit,
                                                    int ATag, const std::function<void()> &AOpen) {
    auto *grid = static_cast<QGridLayout *>(fFields->layout());
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(ALabel, fFields), row, 0);
    auto *edit = new TLookupEdit(fFields);
    edit->setObjectName(AEditName);
    edit->setProperty("Tag", ATag);
    // The text comes from the list only: a typed name would carry no ID.
    edit->setReadOnly(true);
    edit->installEventFilter(this);
    grid->addWidget(edit, row, 1);
    AIDEdit = new QLineEdit(fFields);
    AIDEdit->setObjectName(AIDName);
    AIDEdit->hide();
    grid->addWidget(AIDEdit, row, 2);
    fIDOf.insert(edit, AIDEdit);
    connect(edit, &TLookupEdit::LookupRequested, this, AOpen);
    return edit;
}

bool TfrmStokGrupOzelKodSecim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<TLookupEdit *>(AWatched);
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (edit && key == Qt::Key_F10) {
            edit->OpenLookup();
            return true;
        }
        if (edit && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            edit->clear();
            if (QLineEdit *id = fIDOf.value(edit))
                id->clear();
            return true;
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

void TfrmStokGrupOzelKodSecim::RunList(TfrmlstMain &AList, QLineEdit *AIDEdit, QLineEdit *ATextEdit,
                                       const QString &ATextField) {
    AList.SetParameters(AIDEdit, QStringLiteral("ID"), ATextEdit, ATextField);
    RunModal(AList);
}

void TfrmStokGrupOzelKodSecim::OzelKodButtonClick(int ANo) {
    if (ANo < 1 || ANo > 10)
        return;
    LookupOzelKodNo = ANo;
    {
        TfrmlstOzelKodStok list(this, fConn);
        list.setWindowTitle(QStringLiteral("Özel Kod [%1] Listesi - Stok").arg(ANo));
        RunList(list, edtOzelKodID[ANo - 1], edtOzelKod[ANo - 1], QStringLiteral("OZELKOD"));
    }
    LookupOzelKodNo = 0;
}

void TfrmStokGrupOzelKodSecim::UreticiButtonClick() {
    TfrmlstUretici list(this, fConn);
    RunList(list, edtUreticiID, edtUreticiAdi, QStringLiteral("URETICIADI"));
}

void TfrmStokGrupOzelKodSecim::SaticiButtonClick() {
    const auto &accountList = Hooks().Accounts.AccountList;
    if (!accountList)
        return;
    std::unique_ptr<TfrmlstMain> list(accountList(this, fConn));
    if (list)
        RunList(*list, edtSaticiID, edtSaticiAdi, QStringLiteral("CARIADI"));
}

void TfrmStokGrupOzelKodSecim::GrupButtonClick() {
    TfrmlstGrupStok list(this, fConn);
    RunList(list, edtGrupID, edtGrupAdi, QStringLiteral("GRUPADI"));
}
