/*
 * Asks how an invoice is to be paid or collected, and lists the vouchers of one invoice. The
 * chooser gives each radio button its position as group ID, so reading and setting the choice need
 * no table. The list takes its invoice from the shared ListFaturaID, which must be set before the
 * query opens and is put back to 0 when the list is done or destroyed, so that it does not carry
 * over to the next list.
 */
#include "money/FaturaOdeme.h"
#include "core/db/StoredProc.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmFaturaOdemeSecim::TfrmFaturaOdemeSecim(bool AIsOdeme, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFaturaOdemeSecim"));
    setWindowTitle(QStringLiteral("Seçenekler"));
    auto *root = new QVBoxLayout(this);
    rgpSecim = new QGroupBox(QStringLiteral("Seçenekler"), this);
    rgpSecim->setObjectName(QStringLiteral("rgpSecim"));
    auto *items = new QVBoxLayout(rgpSecim);
    fGroup = new QButtonGroup(this);
    // Both caption sets keep the same order, so a position means the same for a payment and a
    // collection: 0 cash, 1 bank, 2 card, 3 earlier ones.
    const QStringList captions =
        AIsOdeme
            ? QStringList{QStringLiteral("Kasadan Öde"), QStringLiteral("Bankadan Öde"),
                          QStringLiteral("K.Kartı İle Öde"), QStringLiteral("Önceki Ödemeler")}
            : QStringList{QStringLiteral("Kasadan Tahsil Et"), QStringLiteral("Bankadan Tahsil Et"),
                          QStringLiteral("K.Kartı İle Tahsil Et"),
                          QStringLiteral("Önceki Tahsilatlar")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], rgpSecim);
        items->addWidget(b);
        // The ID is given explicitly because QButtonGroup otherwise hands out negative IDs.
        fGroup->addButton(b, i);
    }
    // With one button checked in an exclusive group, checkedId() does not return -1 for "none".
    fGroup->button(0)->setChecked(true);
    root->addWidget(rgpSecim);
    auto *bottom = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnCancel = new QPushButton(QStringLiteral("İptal"), this);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    root->addLayout(bottom);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, since the size hint depends on the widgets laid out above.
    setFixedSize(sizeHint());
}

int TfrmFaturaOdemeSecim::ItemIndex() const {
    return fGroup->checkedId();
}

void TfrmFaturaOdemeSecim::SetItemIndex(int AIndex) {
    // A position without a button, such as 4 or -1, leaves the selection as it was.
    if (QAbstractButton *b = fGroup->button(AIndex))
        b->setChecked(true);
}

QStringList TfrmFaturaOdemeSecim::Items() const {
    QStringList out;
    for (QAbstractButton *b : fGroup->buttons())
        out << b->text();
    return out;
}

void TfrmFaturaOdemeSecim::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    if (QAbstractButton *b = fGroup->checkedButton())
        b->setFocus();
}

TfrmlstFaturaKasaBanka::TfrmlstFaturaKasaBanka(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstFaturaKasaBanka"),
               QStringLiteral("Ödeme - Tahsilat Listesi"),
               QStringLiteral("SP_FATURA_ODEME_LISTESI;1"),
               {TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Tip")},
                TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("ODEMETUTARI"), QStringLiteral("Tutar"), 0, true, 0,
                            QStringLiteral("0,.#0")}},
               {"BELGEID", "ISLEMTIPI"});
}

TfrmlstFaturaKasaBanka::~TfrmlstFaturaKasaBanka() {
    // Covers a list destroyed without having gone through done().
    ListFaturaID = 0;
}

void TfrmlstFaturaKasaBanka::done(int AResult) {
    ListFaturaID = 0;
    TfrmlstMain::done(AResult);
}

void TfrmlstFaturaKasaBanka::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Without an invoice the parameter is left as the base prepared it.
    if (ListFaturaID > 0)
        DataSet.ParamByName(QStringLiteral("@FATURAID")) = ListFaturaID;
}
