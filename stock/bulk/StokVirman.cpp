#include "stock/bulk/StokVirman.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormHelpers.h"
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

TfrmStokVirman *frmStokVirman = nullptr;

namespace {
const QString kAdminOnly = QStringLiteral("Virman İşlemini Yanlız Yöneticiler Yapabilir.!");

bool IsAdmin() {
    return CurrentUser && CurrentUser->fIsAdmin;
}

TDateEdit *NewDate(QWidget *AParent, const QString &AName) {
    auto *edit = new TDateEdit(AParent);
    edit->setObjectName(AName);
    edit->SetDate(QDate::currentDate());
    return edit;
}

QLineEdit *NewName(QWidget *AParent, const QString &AName) {
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLineEdit *NewHiddenID(QWidget *AParent, const QString &AName) {
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    edit->setVisible(false);
    return edit;
}
} // namespace

TfrmStokVirman::TfrmStokVirman(QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr)) {
    setObjectName(QStringLiteral("frmStokVirman"));
    setWindowTitle(QStringLiteral("Stok Virman İşlemi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowContextHelpButtonHint);

    auto *pnlFields = new QWidget(this);
    TFieldGrid grid(pnlFields);
    grid.Layout()->setContentsMargins(0, 0, 0, 0);
    edtIlkTarih = NewDate(this, QStringLiteral("edtIlkTarih"));
    grid.Row(QStringLiteral("İlk Tarih"), edtIlkTarih);
    edtSonTarih = NewDate(this, QStringLiteral("edtSonTarih"));
    grid.Row(QStringLiteral("Son Tarih"), edtSonTarih);
    edtKaynakStokKodu = new TLookupEdit(this);
    edtKaynakStokKodu->setObjectName(QStringLiteral("edtKaynakStokKodu"));
    grid.Row(QStringLiteral("Kaynak Stok Kodu"), edtKaynakStokKodu);
    edtKaynakStokAdi = NewName(this, QStringLiteral("edtKaynakStokAdi"));
    grid.Row(QStringLiteral("Kaynak Stok Adı"), edtKaynakStokAdi);
    edtKaynakStokID = NewHiddenID(this, QStringLiteral("edtKaynakStokID"));
    edtHedefStokKodu = new TLookupEdit(this);
    edtHedefStokKodu->setObjectName(QStringLiteral("edtHedefStokKodu"));
    grid.Row(QStringLiteral("Hedef Stok Kodu"), edtHedefStokKodu);
    edtHedefStokAdi = NewName(this, QStringLiteral("edtHedefStokAdi"));
    grid.Row(QStringLiteral("Hedef Stok Adı"), edtHedefStokAdi);
    edtHedefStokID = NewHiddenID(this, QStringLiteral("edtHedefStokID"));
    chkBarkod = new QCheckBox(QStringLiteral("Barkodları Aktar"), this);
    chkBarkod->setObjectName(QStringLiteral("chkBarkod"));
    grid.Row(QString(), chkBarkod);
    chkFirmaKod = new QCheckBox(QStringLiteral("Firma Kodlarını Aktar"), this);
    chkFirmaKod->setObjectName(QStringLiteral("chkFirmaKod"));
    grid.Row(QString(), chkFirmaKod);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    btnOk = new QPushButton(QStringLiteral("Transfer"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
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
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    spDo = new TStoredProc(fConn);
    connect(edtKaynakStokKodu, &TLookupEdit::LookupRequested, this,
            &TfrmStokVirman::edtKaynakStokKoduLookup);
    connect(edtHedefStokKodu, &TLookupEdit::LookupRequested, this,
            &TfrmStokVirman::edtHedefStokKoduLookup);
    connect(btnOk, &QPushButton::clicked, this, &TfrmStokVirman::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this); // key preview and the dates' exits
}

TfrmStokVirman::~TfrmStokVirman() {
    delete spDo;
    if (frmStokVirman == this)
        frmStokVirman = nullptr;
}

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

void TfrmStokVirman::PickStok(QLineEdit *AIDEdit, QLineEdit *ACodeEdit, QLineEdit *ANameEdit) {
    TfrmlstStok list(false, QString(), QString(), QString(), this, fConn);
    list.SetParameters(AIDEdit, QStringLiteral("ID"), ACodeEdit, QStringLiteral("STOKKODU"));
    if (RunModal(list) == QDialog::Accepted)
        ANameEdit->setText(list.csSubList().FieldByName(QStringLiteral("STOKADI")).AsString());
}

void TfrmStokVirman::edtKaynakStokKoduLookup() {
    PickStok(edtKaynakStokID, edtKaynakStokKodu, edtKaynakStokAdi);
}

void TfrmStokVirman::edtHedefStokKoduLookup() {
    PickStok(edtHedefStokID, edtHedefStokKodu, edtHedefStokAdi);
}

void TfrmStokVirman::btnOkClick() {
    if (!IsAdmin()) {
        ShowMessageForm(kAdminOnly, mtWarning);
        return;
    }
    if (edtKaynakStokID->text().isEmpty()) {
        ShowMessageForm(QStringLiteral("Kaynak Stok Bilgisi Belirtilmemiş.!"), mtWarning);
        return;
    }
    if (edtHedefStokID->text().isEmpty()) {
        ShowMessageForm(QStringLiteral("Hedef Stok Bilgisi Belirtilmemiş.!"), mtWarning);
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
        QCoreApplication::processEvents();
        spDo->Close();
        spDo->SetProcedureName(QStringLiteral("SP_STOK_HAREKET_VIRMAN;1"));
        spDo->Parameters.Refresh();
        spDo->ParamByName(QStringLiteral("@SOURCEID")) = edtKaynakStokID->text();
        spDo->ParamByName(QStringLiteral("@TARGETID")) = edtHedefStokID->text();
        spDo->ParamByName(QStringLiteral("@ILKTARIH")) =
            QDateTime(edtIlkTarih->Date(), QTime(0, 0));
        spDo->ParamByName(QStringLiteral("@SONTARIH")) =
            QDateTime(edtSonTarih->Date(), QTime(0, 0));
        spDo->ParamByName(QStringLiteral("@ISBARKOD")) = chkBarkod->isChecked();
        spDo->ParamByName(QStringLiteral("@ISFIRMAKOD")) = chkFirmaKod->isChecked();
        spDo->ExecProc();
        fConn->CommitTrans();
    } catch (const EDatabaseError &e) {
        failure = e.Message;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isNull()) {
        if (fConn->InTransaction())
            fConn->RollbackTrans();
        lblInfo->setText(failure);
        Prompt().ErrorBox(QStringLiteral("Virman İşleminde Hata : ") + failure);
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

void RegisterStokVirmanForms() {
    RegisterForm<TfrmStokVirman>(QStringLiteral("frmStokVirman"));
}
