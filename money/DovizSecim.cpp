/*
 * Converts an amount in a chosen currency into local currency and holds the result for the caller
 * to read. The constructor shows the caller's figures as given. Choosing a currency fetches its
 * current rate, and leaving the rate or the amount field computes the total again. A rate, fetched
 * or typed, goes through NormaliseRate before Recompute, which sets fAraToplam and the read-only
 * total together. Database errors are shown to the user and leave the dialog open.
 */
#include "money/DovizSecim.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/LookupField.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/MoneyLists.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kAmount = QStringLiteral("0,.00");
} // namespace

// Without a connection the dialog works on dmdPrj->connDB. Only the pointer is kept, so the
// connection must outlive the dialog.
TfrmDovizSecim::TfrmDovizSecim(int ADovizID, int AAlisSatis, const TDecimal &AAraToplam,
                               const TDecimal &ADovizKuru, const TDecimal &ADovizTutar,
                               QWidget *parent, TConnection *AConn)
    : QDialog(parent), fAlisSatis(AAlisSatis), fConn(AConn ? AConn : dmdPrj->connDB) {
    setObjectName(QStringLiteral("frmDovizSecim"));
    setWindowTitle(QStringLiteral("Döviz Seçimi"));
    auto *grid = new QGridLayout(this);
    edtDovizTipi = new TLookupEdit(this);
    edtDovizTipi->setObjectName(QStringLiteral("edtDovizTipi"));
    edtDovizTipi->setReadOnly(true);
    // The chosen ID lives in a hidden edit: the lookup is bound to it, and TakeCurrentRate reads
    // it back from there.
    edtDovizID = new QLineEdit(this);
    edtDovizID->setObjectName(QStringLiteral("edtDovizID"));
    edtDovizID->hide();
    // The dialog hands its choice back to the caller: nothing is loaded or saved.
    fDoviz = &fBindings.AddLookup(edtDovizTipi, QString(), edtDovizID, QString(), fConn)
                  .List<TfrmlstDoviz>(QStringLiteral("DOVIZADI"))
                  .OnChosen([this] { TakeCurrentRate(); });
    auto number = [this](const char *AName) {
        auto *e = new TNumberEdit(this);
        e->setObjectName(QLatin1String(AName));
        e->SetDisplayFormat(kAmount);
        return e;
    };
    edtAraToplam = number("edtAraToplam");
    edtAraToplam->setReadOnly(true);
    edtAraToplam->setFocusPolicy(Qt::NoFocus);
    edtDovizKuru = number("edtDovizKuru");
    edtDovizTutar = number("edtDovizTutar");
    int row = 0;
    for (const auto &[caption, control] :
         std::initializer_list<std::pair<const char *, QWidget *>>{{"Döviz Tipi", edtDovizTipi},
                                                                   {"Döviz Kuru", edtDovizKuru},
                                                                   {"Döviz Tutarı", edtDovizTutar},
                                                                   {"Tutar", edtAraToplam}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        // The row moves on only here, so a caption and its control share a row; after the four
        // pairs it is 4, the row of the buttons.
        grid->addWidget(control, row++, 1);
    }
    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnKapat);
    grid->addLayout(buttons, row, 0, 1, 2);
    // Buttons in a QDialog are auto-default, so Enter in a field could press one of them. Enter is
    // meant to move the focus, see keyPressEvent.
    btnTamam->setAutoDefault(false);
    btnKapat->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtDovizKuru, &QLineEdit::editingFinished, this, [this] { edtDovizKuruExit(); });
    connect(edtDovizTutar, &QLineEdit::editingFinished, this, [this] { edtDovizTutarExit(); });

    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = ADovizID;
        sp.Open();
        // A currency the list no longer has keeps its ID, without a name.
        fDoviz->Take({QString::number(ADovizID),
                      sp.Data().IsEmpty() ? QString()
                                          : sp.FieldByName(QStringLiteral("DOVIZADI")).AsString(),
                      QString()});
    } catch (const EDatabaseError &e) {
        // The caller's ID is kept even when its name can't be read, so the field does not stay
        // empty.
        edtDovizID->setText(QString::number(ADovizID));
        Prompt().ErrorBox(e.Message);
    }
    // Set after the currency lookup and without Recompute, so the caller's total stands even if it
    // differs from the product: a total of 100 with 3 at a rate of 30 stays 100 until one of the
    // two fields is left, then becomes 90.
    fAraToplam = AAraToplam;
    edtAraToplam->SetDecimal(AAraToplam);
    edtDovizKuru->SetDecimal(ADovizKuru);
    edtDovizTutar->SetDecimal(ADovizTutar);
}

void TfrmDovizSecim::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    // F10 works only from the currency field, so the focus starts there.
    edtDovizTipi->setFocus();
}

void TfrmDovizSecim::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_F10 && edtDovizTipi->hasFocus()) {
        edtDovizTipiButtonClick();
        return;
    }
    if (MoveFocusOnEnter(this, AEvent))
        return;
    QDialog::keyPressEvent(AEvent); // Esc closes
}

void TfrmDovizSecim::edtDovizTipiButtonClick() {
    fDoviz->Open();
}

// The rate and the total change only when the query gives a rate other than 0. With no ID, a
// database error or no rate, both stay as they were.
void TfrmDovizSecim::TakeCurrentRate() {
    const QString id = edtDovizID->text();
    if (id.isEmpty())
        return;
    TDecimal kur;
    bool found = false;
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
        sp.Parameters.Refresh();
        // Side 0 sends A and side 1 sends S; for another value the parameter stays as Refresh left
        // it.
        if (fAlisSatis == 0 || fAlisSatis == 1)
            sp.ParamByName(QStringLiteral("@ALISSATIS")) =
                fAlisSatis == 0 ? QStringLiteral("A") : QStringLiteral("S");
        sp.ParamByName(QStringLiteral("@DOVIZID")) = id.toLongLong();
        sp.Open();
        // A currency listed with no rate stored yet (0) has none to offer.
        if (!sp.Data().IsEmpty()) {
            kur = sp.FieldByName(QStringLiteral("DOVIZKURU")).AsDecimal();
            found = !kur.IsZero();
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        // The error has been shown; going on would add the "not defined" warning below to it.
        return;
    }
    if (!found) {
        ShowMessageForm(QStringLiteral("Döviz Tanımları Yapılmamış.!"), mtWarning);
        return;
    }
    edtDovizKuru->SetDecimal(kur);
    // A stored rate below 0 passes the zero test above and becomes 1 here. This must come before
    // Recompute, which multiplies whatever the field holds.
    NormaliseRate();
    Recompute();
}

void TfrmDovizSecim::edtDovizKuruExit() {
    NormaliseRate();
    Recompute();
}

// Unlike the rate, the amount has no lower limit: 0 or a negative amount is multiplied as it is.
void TfrmDovizSecim::edtDovizTutarExit() {
    Recompute();
}

void TfrmDovizSecim::NormaliseRate() {
    // A default TDecimal is 0, so a rate of 0 or -2.5 becomes 1 while 0.01 stays.
    if (!(TDecimal() < edtDovizKuru->Decimal()))
        edtDovizKuru->SetDecimal(TDecimal(1));
}

void TfrmDovizSecim::Recompute() {
    // The exact product is kept beside the edit, whose format has two decimals: 10.25 at 3.333
    // gives 34.16325 in fAraToplam.
    fAraToplam = edtDovizTutar->Decimal() * edtDovizKuru->Decimal();
    edtAraToplam->SetDecimal(fAraToplam);
}
