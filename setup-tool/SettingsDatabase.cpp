// The database buttons of the settings window: creating a company database,
// updating the connected one and installing the accounting-package procedures.
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "setup-tool/AccountingInstaller.h"
#include "setup-tool/DatabaseCheck.h"
#include "setup-tool/DatabaseScripts.h"
#include "setup-tool/Settings.h"
#include "setup-tool/SettingsWidgets.h"
#include "setup-tool/SetupMessage.h"
#include "setup-tool/SetupPlatform.h"
#include "setup-tool/db/AccountingDatabase.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>

namespace {
// Runs the three database buttons of the settings window and the window's own life from opening to
// exit code. Creation starts from a connection to the server's master database, makes the company
// database, moves ConnDB over to it, runs the script in MmoSQL and then lists the new database. An
// update works on the database ConnDB already has open, and the accounting button opens fConnEta
// afresh. The three handlers share mMoLog: each clears it before its own work and saves it as one
// of its last steps.
const QString kQuestionTitle = QStringLiteral("KEMVIRA");

void Warn(const QString &text) {
    Yonetim::ShowMessageForm(text, mtWarning);
}

// Names that stand for the server itself and never name a company database.
bool IsServerName(const QString &name) {
    // Comparing with capitals is enough because edtDBName turns its text into capitals; the caller
    // trims the name.
    return name == QLatin1String("MASTER") || name == QLatin1String("POSTGRES");
}
} // namespace

// Turns a failed write into an error box and false, so that the exception does not leave the
// button handler. Creation and update then skip RefreshConnection; the accounting handler has
// nothing left to skip and ignores the result.
bool TfrmSettings::SaveLog() {
    try {
        SaveScriptLog(mMoLog);
        return true;
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return false;
    }
}

// True only for a database made by this very call. On false, AError holds the reason for the
// message box, and AConnStr may already be filled, so the caller must go by the result and not by
// the string.
bool TfrmSettings::CreateDatabase(const QString &AName, QString &AConnStr, QString &AAdminPassword,
                                  QString &AError) {
    // The name becomes a file name or a name in the server's own statement:
    // only a plain name is taken, and it is never written into SQL text here.
    if (!IsPlainIdentifier(AName)) {
        AError = QStringLiteral("Geçersiz veri tabanı adı: %1").arg(AName);
        return false;
    }
    const QString exists = QStringLiteral("'%1' isimli veri tabanı zaten var.").arg(AName);
    try {
        // Answers the common case before anything is attempted. A database that appears after this
        // check is caught by r.Created below.
        if (ConnDB.DatabaseExists(AName)) {
            AError = exists;
            return false;
        }
    } catch (const EDatabaseError &e) {
        AError = e.Message;
        return false;
    }
    // ConnDB itself stays on the master database here; the caller moves it only after the creation
    // has succeeded.
    AConnStr = ConnDB.NewDatabaseConnectionString(AName);
    const TSetupResult r = CreateCompanyDatabase(AConnStr);
    if (!r.Ok) {
        AError = r.Error;
        return false;
    }
    if (!r.Created) {
        // Made by someone else a moment ago: its data is not ours to script over.
        AError = exists;
        return false;
    }
    AAdminPassword = r.AdminPassword;
    return true;
}

void TfrmSettings::btnCreateClick() {
    if (!Prompt().Question(kQuestionTitle,
                           QStringLiteral("Yeni Bir Firma Açmak İstediğinize Emin misiniz ?")))
        return;
    btnCreate->setEnabled(false);
    // Enables the button again on whichever return is taken below, so a new check may simply
    // return. Until then a second click cannot start another creation.
    const auto enable = qScopeGuard([this] { btnCreate->setEnabled(true); });
    mMoLog.clear();
    if (!ConnDB.Connected()) {
        Warn(QStringLiteral("Lütfen Önce master Veri Tabanına Bağlantı Kurun.!"));
        return;
    }
    if (!ConnDB.IsMaster()) {
        Warn(QStringLiteral(
            "Yeni Bir firma Açabilmek İçin master Veri Tabanına Bağlantı Kurmalısınız.!"));
        return;
    }
    const QString name = edtDBName->text();
    if (IsServerName(name.trimmed())) {
        Warn(QStringLiteral("Veri Tabanı Adı master Olamaz!"));
        edtDBName->setFocus();
        return;
    }
    if (name.trimmed().isEmpty()) {
        Warn(QStringLiteral("Oluşturulacak Veri Tabanı Adını Girmelisiniz.!"));
        edtDBName->setFocus();
        return;
    }
    QString cs, adminPassword, error;
    if (!CreateDatabase(name, cs, adminPassword, error)) {
        Yonetim::ShowMessageForm(QStringLiteral("Veri Tabanı Oluşturulamadı.!\r\n") + error,
                                 mtError);
        return;
    }
    // From here on ConnDB belongs to the new database. If Open fails, that database exists all the
    // same, but ConnDB is closed and no longer names master, so another creation needs the master
    // connection to be set up again.
    ConnDB.Close();
    ConnDB.ConnectionString = cs;
    if (!ConnDB.Open(&error)) {
        Yonetim::ShowMessageForm(
            QStringLiteral("Oluşturulan Veri Tabanına Bağlanılamadı.!\r\n") + error, mtError);
        return;
    }
    // The new database only: the script never reaches the server's own one.
    if (!MmoSQL.isEmpty() && !ConnDB.IsMaster())
        RunScriptBatches(ConnDB.Database(), MmoSQL, TScriptVariant::Creation, mMoLog);
    // Must come before AppendDbListEntry, which takes the connection string from this field.
    edtConnStr->SetText(ConnDB.ConnectionString);
    Yonetim::ShowMessageForm(QStringLiteral("Yeni Veri Tabanı Oluşturuldu."), mtOk);
    // Shown before the list entry and the log are written: a failure in either ends the handler,
    // and the password could not be shown afterwards.
    if (!adminPassword.isEmpty())
        // Shown this once and kept nowhere: the database stores its hash only.
        Yonetim::ShowMessageForm(QStringLiteral("Yönetici Kullanıcı Kodu : ADMIN\r\nŞifresi : ") +
                                     adminPassword +
                                     QStringLiteral("\r\nLütfen Bu Şifreyi Not Alınız.!"),
                                 mtOk);
    try {
        AppendDbListEntry(edtDBName->text(), edtConnStr->Text());
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    if (!SaveLog())
        return;
    RefreshConnection();
}

void TfrmSettings::btnUpdateClick() {
    if (!Prompt().Question(kQuestionTitle,
                           QStringLiteral("Güncelleme Yapmak İstediğinize Emin misiniz ?")))
        return;
    // Comes before the first change to the database. A false result ends the update with the
    // previous log still in mMoLog.
    if (!SetupPlatform().BackupBeforeUpdate(this, edtConnStr->Text()))
        return;
    mMoLog.clear();
    if (!ConnDB.Connected()) {
        Warn(QStringLiteral("Lütfen Önce Veri Tabanına İle Bağlantı Kurun.!"));
        return;
    }
    if (ConnDB.IsMaster()) {
        Warn(QStringLiteral("master Veri Tabanına Güncelleme Yapılamaz.!"));
        return;
    }
    if (edtDBName->text().trimmed().isEmpty()) {
        Warn(QStringLiteral("Güncellenecek Veri Tabanı Adını Girmelisiniz.!"));
        edtDBName->setFocus();
        return;
    }
    QString damaged;
    // Last stop before the database is changed: when the check fails, neither the schema nor the
    // script is applied.
    if (!CheckDatabaseFile(ConnDB.ConnectionString, damaged)) {
        Yonetim::ShowMessageForm(QStringLiteral("Veri Tabanı Güncellenemedi.!\r\n") + damaged,
                                 mtError);
        return;
    }
    // The program's schema first, then the script for what the schema cannot
    // say; a failure of either is logged like a failing batch.
    const TSetupResult schema = CreateOrUpgradeDatabase(ConnDB.ConnectionString);
    // A schema error does not end the update. It becomes the first entry of the log, and the
    // script below still runs.
    if (!schema.Ok)
        mMoLog << schema.Error;
    if (!mMoUpdate.isEmpty())
        RunScriptBatches(ConnDB.Database(), mMoUpdate, TScriptVariant::Update, mMoLog);
    edtConnStr->SetText(ConnDB.ConnectionString);
    Yonetim::ShowMessageForm(QStringLiteral("Güncelleme İşlemi Tamamlandı."), mtOk);
    if (!SaveLog())
        return;
    RefreshConnection();
}

void TfrmSettings::btnUpdateEtaClick() {
    if (!Prompt().Question(
            kQuestionTitle,
            QStringLiteral("Muhasebe Veri Tabanını Güncelleme Yapmak İstediğinize Emin misiniz ?")))
        return;
    // Stands for an input box that returned no value and is also the suggested answer. As 0 is
    // neither of the two numbers offered, both cases end in the warning below.
    const QString fallback = QStringLiteral("0");
    const QString answer =
        Prompt()
            .InputBox(QStringLiteral("Kemvira"),
                      QStringLiteral("Veri Tabanı Tip Numarasını Giriniz(1-(ETA), 2-(MİKRO))"),
                      fallback)
            .value_or(fallback);
    bool ok = false;
    // Spaces around the number are accepted, so " 2 " gives 2, while "abc" fails to convert and is
    // set to 0.
    int kind = answer.trimmed().toInt(&ok);
    if (!ok)
        kind = 0;
    // Keeps the later cast to TAccountingPackage to its two known values. The log and fConnEta are
    // untouched until a number has passed.
    if (kind != int(TAccountingPackage::Eta) && kind != int(TAccountingPackage::Mikro)) {
        Warn(QStringLiteral("Lütfen Geçerli Bir Numara Giriniz.! Örn.: 1"));
        return;
    }
    mMoLog.clear();
    // Reopened on each run, so that the string now in the field is used and not the one of an
    // earlier connection.
    fConnEta->Close();
    fConnEta->ConnectionString = edtConnEtaStr->Text();
    QString error;
    if (!fConnEta->Open(&error)) {
        Warn(QStringLiteral("Muhasebe Veri Tabanına Bağlanılamadı.! Hata : ") + error);
        return;
    }
    InstallAccountingProcedures(*fConnEta, TAccountingPackage(kind), mMoLog);
    Yonetim::ShowMessageForm(QStringLiteral("Muhasebe Veritabanı Güncelleme İşlemi Tamamlandı."),
                             mtOk);
    SaveLog();
}

int RunSettingsWindow() {
    TSetupPrompt prompt;
    // Installed before the form is built, because the form's constructor already runs window code
    // that may need the prompt.
    SetPrompt(&prompt);
    int code = 0;
    {
        // The inner block destroys the form while the prompt is still installed. Only then is the
        // pointer cleared, before prompt itself goes out of scope.
        TfrmSettings form;
        form.show();
        code = QApplication::exec();
    }
    SetPrompt(nullptr);
    return code;
}
