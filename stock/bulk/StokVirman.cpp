/*
 * Moves the stock movements of a date range from a source stock to a target stock, with barcodes
 * and firm codes as options, by one stored procedure call. The fields are bound to column names
 * that serve as the procedure's parameters, so fBindings both checks the required stocks and fills
 * the call. ShowStokVirman opens the dialog with the source preset; btnOkClick does the work and
 * closes it with accept, which the caller sees as true. The admin rule is tested at both points,
 * and the dates are kept in order whenever one of them loses focus.
 */
#include "stock/bulk/StokVirman.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "stock/bulk/UserStokAtama.h"
#include "stock/lookups/StokLists.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Set by ShowStokVirman and cleared by the dialog's destructor, so it does not outlast the dialog
// it points to.
TfrmStokVirman *frmStokVirman = nullptr;

namespace {
const QString kAdminOnly = QStringLiteral("Virman İşlemini Yanlız Yöneticiler Yapabilir.!");

// False also when there is no current user, so the transfer is refused without a session.
bool IsAdmin() {
    return CurrentUser && CurrentUser->fIsAdmin;
}

} // namespace

// Uses the given connection, else the one of dmdPrj, else null when dmdPrj does not exist either.
TfrmStokVirman::TfrmStokVirman(QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmStokVirman"));
    setWindowTitle(QStringLiteral("Stok Virman İşlemi"));
    // Qt deletes the dialog when it closes, so it has to be created with new, and a caller may not
    // assume that it still exists after the modal run.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    auto *pnlFields = new QWidget(this);
    TFieldGrid grid(pnlFields);
    grid.Layout()->setContentsMargins(0, 0, 0, 0);
    // The transfer's parameters are the fields' own columns.
    auto date = [&](TDateEdit *&AEdit, const QString &AName, const QString &AColumn,
                    const QString &ACaption) {
        AEdit = grid.Make<TDateEdit>(AName);
        AEdit->SetDate(QDate::currentDate());
        grid.Row(ACaption, AEdit);
        fBindings.Add(AEdit, AColumn);
    };
    date(edtIlkTarih, QStringLiteral("edtIlkTarih"), QStringLiteral("ILKTARIH"),
         QStringLiteral("İlk Tarih"));
    date(edtSonTarih, QStringLiteral("edtSonTarih"), QStringLiteral("SONTARIH"),
         QStringLiteral("Son Tarih"));
    // Builds one side of the transfer, with widget names and the code's column derived from ASide:
    // "Kaynak" gives edtKaynakStokKodu, edtKaynakStokID and KAYNAKSTOKKODU. The ID's column is
    // passed separately, as SOURCEID or TARGETID. Choosing a stock also fills the read-only name
    // edit from STOKADI, and ARequired is the message for a side left empty.
    auto stok = [&](const QString &ASide, const QString &AColumn, const QString &ACaption,
                    const QString &ARequired, QLineEdit *&AName) -> TLookupField & {
        AName = grid.Make<QLineEdit>(QStringLiteral("edt%1StokAdi").arg(ASide));
        AName->setReadOnly(true);
        AName->setFocusPolicy(Qt::NoFocus);
        TLookupField &lookup =
            PlaceLookup(fBindings, grid, QStringLiteral("edt%1StokKodu").arg(ASide),
                        ACaption + QStringLiteral(" Stok Kodu"),
                        ASide.toUpper() + QStringLiteral("STOKKODU"),
                        QStringLiteral("edt%1StokID").arg(ASide), AColumn, fConn)
                .List(
                    [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                        return std::make_unique<TfrmlstStok>(false, QString(), QString(), QString(),
                                                             AParent, AConn);
                    },
                    QStringLiteral("STOKKODU"))
                .Takes(QStringLiteral("STOKADI"), AName)
                .Required(ARequired);
        grid.Row(ACaption + QStringLiteral(" Stok Adı"), AName);
        return lookup;
    };
    TLookupField &kaynak =
        stok(QStringLiteral("Kaynak"), QStringLiteral("SOURCEID"), QStringLiteral("Kaynak"),
             QStringLiteral("Kaynak Stok Bilgisi Belirtilmemiş.!"), edtKaynakStokAdi);
    edtKaynakStokKodu = kaynak.NameEdit();
    edtKaynakStokID = kaynak.IDEdit();
    TLookupField &hedef =
        stok(QStringLiteral("Hedef"), QStringLiteral("TARGETID"), QStringLiteral("Hedef"),
             QStringLiteral("Hedef Stok Bilgisi Belirtilmemiş.!"), edtHedefStokAdi);
    edtHedefStokKodu = hedef.NameEdit();
    edtHedefStokID = hedef.IDEdit();
    auto check = [&](QCheckBox *&ABox, const QString &AName, const QString &AColumn,
                     const QString &ACaption) {
        ABox = grid.Make<QCheckBox>(AName);
        ABox->setText(ACaption);
        grid.Row(QString(), ABox);
        fBindings.Add(ABox, AColumn);
    };
    check(chkBarkod, QStringLiteral("chkBarkod"), QStringLiteral("ISBARKOD"),
          QStringLiteral("Barkodları Aktar"));
    check(chkFirmaKod, QStringLiteral("chkFirmaKod"), QStringLiteral("ISFIRMAKOD"),
          QStringLiteral("Firma Kodlarını Aktar"));

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    btnOk = new QPushButton(QStringLiteral("Transfer"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Without this, Enter in a field could press a button; here Enter is meant to move the focus.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Kapat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pnlFields);
    main->addLayout(buttons);
    main->addWidget(lblInfo);
    // Ties the dialog to its layout's size hint, so it grows when lblInfo receives a longer text
    // and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    spDo = new TStoredProc(fConn);
    connect(btnOk, &QPushButton::clicked, this, &TfrmStokVirman::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Key and focus events go to the child that has the focus, not to the dialog, so each child
    // needs the filter. findChildren sees only what exists now: a widget created after this loop
    // would be left out.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this); // key preview and the dates' exits
}

TfrmStokVirman::~TfrmStokVirman() {
    delete spDo;
    // Compares first, so that destroying one dialog does not clear the pointer to another.
    if (frmStokVirman == this)
        frmStokVirman = nullptr;
}

// A focus loss is acted on but still passed on, as the widget needs it for its own handling. An
// Enter that moved the focus is swallowed by returning true.
bool TfrmStokVirman::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::FocusOut) {
        if (AWatched == edtIlkTarih)
            edtIlkTarihExit();
        else if (AWatched == edtSonTarih)
            edtSonTarihExit();
    } else if (AEvent->type() == QEvent::KeyPress) {
        if (MoveFocusOnEnter(this, static_cast<QKeyEvent *>(AEvent)))
            return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// The date just left wins. With 10 May entered here and a last date of 5 May, the last date
// becomes 10 May; had the last date been left instead, edtSonTarihExit would pull the first one
// back to 5 May. An invalid date becomes today before the comparison.
void TfrmStokVirman::edtIlkTarihExit() {
    if (!edtIlkTarih->Date().isValid())
        edtIlkTarih->SetDate(QDate::currentDate());
    if (edtSonTarih->Date().isValid() && edtIlkTarih->Date() > edtSonTarih->Date())
        edtSonTarih->SetDate(edtIlkTarih->Date());
}

void TfrmStokVirman::edtSonTarihExit() {
    if (!edtSonTarih->Date().isValid())
        edtSonTarih->SetDate(QDate::currentDate());
    if (edtIlkTarih->Date().isValid() && edtIlkTarih->Date() > edtSonTarih->Date())
        edtIlkTarih->SetDate(edtSonTarih->Date());
}

// Opens the source's list from code. FindLookup is given an edit the constructor has bound, which
// is why its result is used directly.
void TfrmStokVirman::edtKaynakStokKoduLookup() {
    fBindings.FindLookup(edtKaynakStokKodu)->Open();
}

void TfrmStokVirman::edtHedefStokKoduLookup() {
    fBindings.FindLookup(edtHedefStokKodu)->Open();
}

void TfrmStokVirman::btnOkClick() {
    // Tested again although ShowStokVirman has done so: the form is also registered by name and
    // can be opened without passing through that function.
    if (!IsAdmin()) {
        ShowMessageForm(kAdminOnly, mtWarning);
        return;
    }
    if (const QString missing = fBindings.RequiredError(); !missing.isEmpty()) {
        ShowMessageForm(missing, mtWarning);
        return;
    }
    if (!Prompt().Question(
            QStringLiteral("Uyarı"),
            QStringLiteral("Stok Hareket Virman İşlemini Başlatmak İstiyor musunuz?")))
        return;
    QString failure;
    try {
        fConn->BeginTrans();
        lblInfo->setText(QStringLiteral("Lütfen Bekleyin, İşleminiz Yapılıyor..."));
        // Lets the waiting text be painted before ExecProc blocks the thread.
        QCoreApplication::processEvents();
        // spDo serves repeated attempts from the same dialog, so it is closed and its parameters
        // are reloaded before the fields are written into them.
        spDo->Close();
        spDo->SetProcedureName(QStringLiteral("SP_STOK_HAREKET_VIRMAN;1"));
        spDo->Parameters.Refresh();
        fBindings.SetParameters(*spDo);
        spDo->ExecProc();
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        failure = e.Message;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) {
        // BeginTrans is inside the try block, so the failure may have come before any transaction
        // was open.
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        lblInfo->setText(failure);
        Prompt().ErrorBox(QStringLiteral("Virman İşleminde Hata : ") + failure);
        // Leaves the dialog open with the entries intact, so the user can correct them and try
        // again.
        return;
    }
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı."), mtOk);
    lblInfo->setText(QStringLiteral("İşlem Tamamlandı."));
    accept();
}

bool ShowStokVirman(QWidget *AParent, const QString &AStokID, const QString &AStokKodu,
                    const QString &AStokAdi, TConnection *AConn) {
    if (!IsAdmin()) {
        ShowMessageForm(kAdminOnly, mtWarning);
        return false;
    }
    // Owned by the application, as a top-level dialog over the card.
    Q_UNUSED(AParent);
    // The dialog may delete itself on closing. QPointer then turns null, which keeps the delete
    // below from running on an object already gone.
    QPointer<TfrmStokVirman> dialog = new TfrmStokVirman(nullptr, AConn);
    frmStokVirman = dialog;
    dialog->edtKaynakStokID->setText(AStokID);
    dialog->edtKaynakStokKodu->setText(AStokKodu);
    dialog->edtKaynakStokAdi->setText(AStokAdi);
    const int result = RunModal(*dialog);
    if (dialog) // a runner that never showed it leaves it to us
        delete dialog.data();
    return result == QDialog::Accepted;
}

// A form built through the registry starts with no source stock; the preset belongs to
// ShowStokVirman.
void RegisterStokVirmanForms() {
    RegisterForm<TfrmStokVirman>(QStringLiteral("frmStokVirman"));
}
