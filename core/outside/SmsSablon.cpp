/*
 * Supplies the text templates for the SMS kinds "C" and "F" and a dialog to edit them. A template
 * stored in the database takes precedence over the built-in text, both for callers of SmsSablonOf
 * and in the dialog. The dialog works on one kind, fixed at construction, and writes back only
 * after the user confirms.
 */
#include "core/outside/SmsSablon.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Throws instead of showing a message, so the caller decides how the missing connection is
// reported.
TConnection &CompanyConnection() {
    if (!dmdPrj || !dmdPrj->connDB)
        throw EDatabaseError(QStringLiteral("Veri tabanı bağlantısı açık değil."));
    return *dmdPrj->connDB;
}

// The stored template of the kind; nothing when none is stored.
std::optional<QString> StoredSablon(TConnection &AConn, const QString &ATip) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_SMS_SABLON_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TIP")) = ATip;
    sp.Open();
    // No row and an empty text are different answers: a template stored as empty comes back as an
    // empty string, and the built-in text does not replace it.
    if (sp.IsEmpty())
        return std::nullopt;
    return sp.FieldByName(QStringLiteral("SABLON")).AsString();
}
} // namespace

QString SmsSablonParametreleri(const QString &ATip) {
    if (ATip == QLatin1String("C"))
        return QStringLiteral("*** PARAMETRELER ***\r\n* [CARIADI] Cari Adı\r\n* [TARIH] Günün "
                              "Tarihi\r\n* [TUTAR] Borç Tutarı");
    if (ATip == QLatin1String("F"))
        return QStringLiteral("*** PARAMETRELER ***\r\n* [CARIADI] Cari Adı\r\n* [BELGETARIHI] "
                              "Fatura Tarihi\r\n* [VADETARIHI] Vade Tarihi\r\n* [TUTAR] FAtura "
                              "Tutarı");
    return QString();
}

// The bracketed names must match those listed by SmsSablonParametreleri for the same kind, since
// that list is what the user sees while editing. An unknown kind gives an empty text in both
// functions.
QString SmsSablonVarsayilan(const QString &ATip) {
    if (ATip == QLatin1String("C"))
        return QStringLiteral(
            "Sayın [CARIADI], [TARIH] Tarihi itibariyle [TUTAR] TL.Borcunuz Bulunmaktadır.");
    if (ATip == QLatin1String("F"))
        return QStringLiteral("Sayın [CARIADI],[BELGETARIHI] Tarihinde Adınıza [TUTAR] TL. "
                              "Tutarında Fatura Düzenlenmiştir. Son Ödeme Tarihi:[VADETARIHI]");
    return QString();
}

QString SmsSablonOf(TConnection &AConn, const QString &ATip) {
    return StoredSablon(AConn, ATip).value_or(SmsSablonVarsayilan(ATip));
}

// Without a connection the company's is used, and if that is missing the exception leaves the
// constructor before any control exists. A connection passed in is not owned and must outlive the
// dialog.
TfrmSmsSablon::TfrmSmsSablon(const QString &ATip, QWidget *parent, TConnection *AConn)
    : QDialog(parent), fTip(ATip), fConn(AConn ? AConn : &CompanyConnection()) {
    setObjectName(QStringLiteral("frmSmsSablon"));
    setWindowTitle(QStringLiteral("Sms Şablon Dizaynı"));
    // The dialog deletes itself on closing, so it has to be created with new, and its pointer must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(460, 320);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    edtSablon = new QPlainTextEdit(this);
    edtSablon->setObjectName(QStringLiteral("edtSablon"));
    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(edtSablon, 1);
    layout->addLayout(buttons);

    // The label keeps the line breaks of the list as they are written.
    lblInfo->setText(
        SmsSablonParametreleri(fTip).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // The built-in text goes in first and stays when nothing is stored.
    edtSablon->setPlainText(SmsSablonVarsayilan(fTip));
    if (const std::optional<QString> stored = StoredSablon(*fConn, fTip))
        edtSablon->setPlainText(*stored);

    connect(btnKaydet, &QPushButton::clicked, this, &TfrmSmsSablon::btnKaydetClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSmsSablon::~TfrmSmsSablon() = default;

// Answering no leaves the dialog open with the edits intact.
void TfrmSmsSablon::btnKaydetClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Şablonu Kaydetmek İstiyor musunuz?")))
        return;
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_SMS_SABLON_INSERT_UPDATE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TIP")) = fTip;
    sp.ParamByName(QStringLiteral("@SABLON")) = edtSablon->toPlainText();
    sp.ExecProc();
    // Reached only when the procedure ran without an exception, so an accepted dialog means a
    // saved template.
    accept();
}
