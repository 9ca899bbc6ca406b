/*
 * Brings new program versions to the workstations in two ways. A user with the update right
 * downloads the package through the link in the login window; other users get it from the database
 * when they log in. Both ways check the package's signature before InstallPackageFiles unpacks it
 * beside the program and renames the files into place. The link way then runs the package's
 * database script and stores package and signature for the others only if the script reported no
 * failure. The "Tag" property of lblUpdate is 1 while an update runs, and RegisterUpdateDelivery
 * connects all this to the login window.
 */
#include "shell/UpdateDelivery.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Script.h"
#include "core/db/StoredProc.h"
#include "core/outside/Soap.h"
#include "core/platform/Network.h"
#include "core/platform/Processes.h"
#include "core/platform/Zip.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "shell/Login.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <filesystem>
#include <sodium.h>

namespace {

const QString kSection = QStringLiteral("GUNCELLEME");
const QString kDefaultNamespace = QStringLiteral("http://tempuri.org/");
const QString kLinkText = QStringLiteral("Programı Güncellemek İçin Tıklayınız...");
const QString kCompleted =
    QStringLiteral("Program Güncellenmesi Tamamlandı.\r\n\r\nLütfen Programı Tekrar Başlatınız.!");
constexpr int kProgramType = 0; // this desktop program
// The link check runs while the login window opens; a service that does not
// answer must not keep the user waiting long.
constexpr int kInfoTimeoutMs = 10000;
// A program with its libraries and reports is a few hundred megabytes; a
// package that would unpack to more is no program of the maker's and would
// only fill the disk of every workstation.
constexpr qint64 kPackageUnpackLimit = qint64(1024) * 1024 * 1024;

// Trimming makes a value of blanks count as missing, which the isEmpty() tests on these settings
// rely on.
QString Setting(const char *AKey) {
    return ReadIni(kSection, QLatin1String(AKey)).trimmed();
}

// Asks the web service about the latest upload. Address and namespace are read from the settings
// when the object is built, and GetUpdateInfoService builds a new one for each request. An empty
// namespace setting falls back to the default.
class TSoapUpdateInfoService : public TUpdateInfoService {
public:
    TSoapUpdateInfoService()
        : fClient(Setting("SERVISADRESI"),
                  Setting("NAMESPACE").isEmpty() ? kDefaultNamespace : Setting("NAMESPACE")) {
        fClient.TimeoutMs = kInfoTimeoutMs;
    }
    QString GetLastUploadTime(int AProgramType, const QString &ASifre) override {
        return fClient.CallText(
            QStringLiteral("GetLastUploadTime"),
            {{QStringLiteral("ProgramTipi"), AProgramType}, {QStringLiteral("Sifre"), ASifre}});
    }
    QString GetLastUploadDescription(int AProgramType, const QString &ASifre) override {
        return fClient.CallText(
            QStringLiteral("GetLastUploadDescription"),
            {{QStringLiteral("ProgramTipi"), AProgramType}, {QStringLiteral("Sifre"), ASifre}});
    }

private:
    TSoapClient fClient;
};

// Holds the replacement for the web service. Being a local static, it is created on first use, so
// it can be set at any point of the program's start. An empty function means the SOAP service is
// used.
std::function<std::unique_ptr<TUpdateInfoService>()> &InfoFactory() {
    static std::function<std::unique_ptr<TUpdateInfoService>()> factory;
    return factory;
}

// A wrong password at the link waits out the login's growing delay before
// the next try, as at "Tamam".
QElapsedTimer &LastLinkRefusal() {
    // Until start() is called the timer is invalid, which LinkBlocked tests before asking for the
    // elapsed time.
    static QElapsedTimer refusal;
    return refusal;
}

// The failure count and the delay are shared with the login, but the time runs from the last
// refusal at the link. With a delay of 4000 ms, a click 1500 ms after the refusal is blocked and
// one after 4000 ms is not.
bool LinkBlocked() {
    return LoginRetryDelay().Failures() > 0 && LastLinkRefusal().isValid() &&
           LastLinkRefusal().elapsed() < LoginRetryDelay().DelayMs();
}

// AFolder must already end in a slash: "App" would give "AppGuncellemeHazirlik/" beside the folder
// instead of one inside it. Lying inside the program folder keeps the staged files on the same
// volume, so they can be renamed into place rather than copied.
QString StagingFolder(const QString &AFolder) {
    return AFolder + QStringLiteral("GuncellemeHazirlik/");
}

QString WithSlash(const QString &AFolder) {
    return AFolder.endsWith(QLatin1Char('/')) ? AFolder : AFolder + QLatin1Char('/');
}

// QFile::rename refuses an existing target, while std::filesystem::rename replaces a file that is
// already there, as an update needs. AError may be null if the caller has no use for the text.
bool RenameReplacing(const QString &AFrom, const QString &ATo, QString *AError) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(AFrom).toStdString(),
                            QFile::encodeName(ATo).toStdString(), ec);
    if (ec && AError)
        *AError = QStringLiteral("%1: %2").arg(ATo, QString::fromLocal8Bit(ec.message().c_str()));
    return !ec;
}

// An empty file counts as read and gives empty data; VerifyUpdatePackage then turns it down by its
// size.
bool ReadWhole(const QString &AFile, QByteArray &AData, QString &AError) {
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = file.errorString();
        return false;
    }
    AData = file.readAll();
    return true;
}

bool WriteWhole(const QString &AFile, const QByteArray &AData, QString &AError) {
    // QSaveFile writes to a temporary file that takes the real name only in commit(). If writing
    // fails, a file already there keeps its content.
    QSaveFile file(AFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(AData) != AData.size() || !file.commit()) {
        AError = file.errorString();
        return false;
    }
    return true;
}

// The update runs in the window's own thread, so the label is repainted and waiting events are
// handled here; otherwise the text would not appear until the work ended. Handling events can also
// deliver another click on the link, which is why the Tag is set before processEvents().
void SetLink(TfrmUserPass &AForm, const QString &AText, int ATag) {
    AForm.lblUpdate->setText(AText);
    AForm.lblUpdate->setProperty("Tag", ATag);
    AForm.lblUpdate->repaint();
    QCoreApplication::processEvents();
}

// Changes the text between the steps and leaves the Tag alone, so the link stays locked.
void ShowStep(TfrmUserPass &AForm, const QString &AText) {
    AForm.lblUpdate->setText(AText);
    AForm.lblUpdate->repaint();
    QCoreApplication::processEvents();
}

// Anything that prevents an answer counts as no right: an unknown user code returns no row, and an
// exception from the query ends in false as well.
bool HasUpdateRight(TConnection &AConn, const QString &AUserCode) {
    try {
        TQuery q(&AConn);
        q.SetSQL(QStringLiteral("SELECT ISPROGRAMUPDATE FROM TBL_USER_MAIN WHERE USERCODE = ?"));
        q.AddValue(AUserCode);
        q.Open();
        return !q.Eof() && q.FieldByName(QStringLiteral("ISPROGRAMUPDATE")).AsBoolean();
    } catch (...) {
        return false;
    }
}

QString ScriptFailureText(const QStringList &AErrors) {
    return QStringLiteral("Veri Tabanı Güncellemesi Sırasında Hata Oluştu. Güncelleme "
                          "Tamamlanmadı.!\r\n\r\n") +
           AErrors.join(QStringLiteral("\r\n\r\n"));
}

} // namespace

TUpdateInfoService::~TUpdateInfoService() = default;

std::unique_ptr<TUpdateInfoService> GetUpdateInfoService() {
    if (InfoFactory())
        return InfoFactory()();
    return std::make_unique<TSoapUpdateInfoService>();
}

void SetUpdateInfoServiceFactory(std::function<std::unique_ptr<TUpdateInfoService>()> AFactory) {
    InfoFactory() = std::move(AFactory);
}

// Tries the ISO forms first, then the day-first forms, and stops at the first that fits. A text
// with a one-digit day and no seconds gets as far as "d.M.yyyy H:mm". If nothing fits, the result
// is invalid, and ShowUpdateLink takes that as nothing published.
QDateTime ParseUploadTime(const QString &AText) {
    const QString text = AText.trimmed();
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    for (const char *format :
         {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "d.M.yyyy H:mm:ss", "d.M.yyyy H:mm"}) {
        if (t.isValid())
            break;
        t = QDateTime::fromString(text, QLatin1String(format));
    }
    return t;
}

QString UpdatePackageFile() {
    return ProgramFolder() + QStringLiteral("Talvo.zip");
}

QString UpdateSignatureFile() {
    return ProgramFolder() + QStringLiteral("Talvo.zip.sig");
}

QString UpdateScriptFile() {
    return ProgramFolder() + QStringLiteral("DBUPDATE.TXT");
}

// InstallPackageFiles moves the old program to this same name. The two must stay equal, because
// UpdateLinkClicked renames this file back when the package cannot be stored.
QString PreviousProgramFile() {
    return ProgramFolder() + QStringLiteral("TalvoTmp.Exe");
}

QString RunningProgramFile() {
    return ProgramFolder() + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

// Returns the key that packages are checked against, or an empty array with the reason in AError.
// The key file beside the program goes before the setting: if it exists but is unreadable or
// malformed, the setting is not consulted.
QByteArray UpdatePublicKey(QString *AError) {
    auto fail = [AError](const QString &text) {
        if (AError)
            *AError = text;
        return QByteArray();
    };
    QByteArray key;
    QFile file(ProgramFolder() + QStringLiteral("TalvoUpdate.pub"));
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return fail(file.errorString());
        key = file.readAll();
        // The file may hold the key as 32 raw bytes or as hex text. A hex file of 64 digits and a
        // line break has 65 bytes, so it is trimmed and decoded to 32.
        if (key.size() != int(crypto_sign_PUBLICKEYBYTES))
            key = QByteArray::fromHex(key.trimmed());
    } else {
        key = QByteArray::fromHex(Setting("ACIKANAHTAR").toLatin1());
    }
    if (key.isEmpty())
        return fail(QStringLiteral("Üretici Anahtarı Bulunamadı."));
    if (key.size() != int(crypto_sign_PUBLICKEYBYTES))
        return fail(QStringLiteral("Üretici Anahtarı Geçersiz."));
    return key;
}

// Checks against the key configured on this workstation. As in the overload below, an empty result
// means the package is accepted and any other text is the reason for refusing it.
QString VerifyUpdatePackage(const QByteArray &APackage, const QByteArray &ASignature) {
    QString error;
    const QByteArray key = UpdatePublicKey(&error);
    if (key.isEmpty())
        return error;
    return VerifyUpdatePackage(APackage, ASignature, key);
}

QString VerifyUpdatePackage(const QByteArray &APackage, const QByteArray &ASignature,
                            const QByteArray &APublicKey) {
    // sodium_init() returns 1 if the library is already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        return QStringLiteral("İmza kitaplığı başlatılamadı.");
    // The verify call takes no length for key and signature and always reads 32 and 64 bytes.
    // Shorter arrays must be turned away first, or it would read past their end.
    if (APublicKey.size() != int(crypto_sign_PUBLICKEYBYTES))
        return QStringLiteral("Üretici Anahtarı Geçersiz.");
    if (ASignature.size() != int(crypto_sign_BYTES))
        return QStringLiteral("Paketin İmzası Bulunamadı.");
    if (APackage.isEmpty())
        return QStringLiteral("Paket Boş.");
    if (crypto_sign_verify_detached(
            reinterpret_cast<const unsigned char *>(ASignature.constData()),
            reinterpret_cast<const unsigned char *>(APackage.constData()), quint64(APackage.size()),
            reinterpret_cast<const unsigned char *>(APublicKey.constData())) != 0)
        return QStringLiteral("Paketin İmzası Geçersiz.");
    return {};
}

// Installs a package the caller has already verified; no signature is checked here. Ok is set only
// at the very end, so each early return reports a failure with its text in Error. Files lists what
// had been moved into the folder by then.
TPackageInstall InstallPackageFiles(const QByteArray &APackage, const QString &AFolder) {
    TPackageInstall result;
    const QString folder = WithSlash(AFolder);
    const QString staging = StagingFolder(folder);
    // Clears what an interrupted installation may have left, so that old files do not mix with the
    // new ones.
    QDir(staging).removeRecursively();

    // Unpacked beside the program first: a package that cannot be unpacked
    // whole changes nothing in the folder.
    const TUnzipResult unpacked = UnzipSafe(APackage, staging, kPackageUnpackLimit);
    if (!unpacked.Ok) {
        QDir(staging).removeRecursively();
        result.Error = unpacked.Error;
        return result;
    }
    // Finds the database script whatever its case, but only at the top of the package:
    // "dbupdate.txt" matches, "sql/dbupdate.txt" does not. It is read before anything is renamed,
    // so an unreadable script stops the installation while the program folder is still unchanged.
    for (const QString &file : unpacked.Files) {
        if (file.compare(QStringLiteral("DBUPDATE.TXT"), Qt::CaseInsensitive) != 0)
            continue;
        QByteArray text;
        QString error;
        if (!ReadWhole(staging + file, text, error)) {
            QDir(staging).removeRecursively();
            result.Error = error;
            return result;
        }
        result.HasScript = true;
        result.Script = QString::fromUtf8(text);
    }

    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString program = folder + programName;
    const QString previous = folder + QStringLiteral("TalvoTmp.Exe");
    QFile::remove(previous);
    // Windows does not let a running executable be overwritten but does let it be renamed, so the
    // old program makes way for the new one like this. If AFolder holds no such program, there is
    // nothing to move or to restore.
    const bool renamed = QFileInfo::exists(program);
    if (renamed) {
        QString error;
        if (!RenameReplacing(program, previous, &error)) {
            QDir(staging).removeRecursively();
            result.Error = error;
            return result;
        }
    }
    // Puts the old program back under its own name, replacing a new one that may already be there.
    // No error text is asked for, because the caller is already reporting the failure that led
    // here.
    auto restore = [&] {
        if (renamed)
            RenameReplacing(previous, program, nullptr);
    };

    for (const QString &file : unpacked.Files) {
        const QString target = folder + file;
        // The package may contain subfolders the installation does not have yet, and a rename does
        // not create them.
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            restore();
            QDir(staging).removeRecursively();
            result.Error =
                QStringLiteral("%1 klasörü oluşturulamadı.").arg(QFileInfo(target).path());
            return result;
        }
        QString error;
        if (!RenameReplacing(staging + file, target, &error)) {
            restore();
            QDir(staging).removeRecursively();
            result.Error = error;
            return result;
        }
        result.Files << file;
    }
    QDir(staging).removeRecursively();
    // Packages made on other systems carry no permission bits; the checked
    // package's program must start.
    if (QFileInfo::exists(program) && result.Files.contains(programName))
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner |
                                           QFileDevice::ExeUser);
    result.Ok = true;
    return result;
}

// Runs the script and writes a row for each error text. Each write has its own try block, so one
// that fails does not keep the rest from being recorded. The caller takes an empty list as
// success.
QStringList RunUpdateScript(TConnection &AConn, const QString &AScript) {
    const TScriptResult run = RunScript(AConn, AScript);
    for (const QString &text : run.ErrorTexts) {
        try {
            AConn.WriteErrorRowNow(TPendingErrorRow{50000, text, QStringLiteral("DBUPDATE.TXT")});
        } catch (const EDatabaseError &) {
            // The failure is still shown; a table that cannot take it changes nothing.
        }
    }
    return run.Errors;
}

// Decides whether the login window offers the update. The link is hidden first, so every early
// return and every exception leaves it hidden. The right is looked up for the user code typed so
// far, without a password; UpdateLinkClicked checks both again. The web service is asked last,
// after the quick checks have passed.
void ShowUpdateLink(TfrmUserPass &AForm) {
    AForm.lblUpdate->setVisible(false);
    AForm.lblUpdate->setToolTip(QString());
    if (AForm.edtUserCode->text().isEmpty())
        AForm.edtUserCode->setFocus();
    TConnection *conn = AForm.Connection();
    if (!conn || !conn->Connected() || !HasUpdateRight(*conn, AForm.edtUserCode->text()))
        return;
    try {
        const QFileInfo program(RunningProgramFile());
        if (!program.exists())
            return;
        std::unique_ptr<TUpdateInfoService> service = GetUpdateInfoService();
        const QString password = Setting("SERVISSIFRE");
        const QDateTime published =
            ParseUploadTime(service->GetLastUploadTime(kProgramType, password));
        // The upload must be strictly newer than the program file: with both at 10:00 the link
        // stays hidden, with the upload at 10:01 it appears.
        if (!published.isValid() || !(program.lastModified() < published))
            return;
        // The note is fetched before the link is shown, so a failure here also leaves the link
        // hidden. UpdateLinkClicked reads the note back from the tooltip.
        const QString note = service->GetLastUploadDescription(kProgramType, password);
        AForm.lblUpdate->setToolTip(note);
        AForm.lblUpdate->setVisible(true);
    } catch (...) {
        // Without the service the login goes on as if no update were published.
    }
}

// Carries out the whole update at the link: login and right, question, download, signature, files,
// database script, storing for the other workstations. The order matters, as each step runs only
// if the one before it succeeded and the package reaches the others last of all.
void UpdateLinkClicked(TfrmUserPass &AForm) {
    // A second click can arrive through processEvents() while an update is running; the Tag keeps
    // it from starting another.
    if (AForm.lblUpdate->property("Tag").toInt() == 1)
        return;
    if (LinkBlocked() || AForm.Waiting())
        return;
    TConnection *conn = AForm.Connection();
    if (!conn)
        return;

    std::optional<TLoginUser> user;
    try {
        user = VerifyLogin(*conn, AForm.edtUserCode->text(), AForm.edtPassword->text());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    // A wrong password and a missing right get the same message and the same growing delay, so the
    // answer does not tell which of them it was.
    if (!user || !HasUpdateRight(*conn, user->UserCode)) {
        LoginRetryDelay().Failed();
        LastLinkRefusal().start();
        ShowMessageForm(WrongLoginMessage(), mtWarning);
        return;
    }
    // Name, password and right have been proven at this point, so the failures are forgotten even
    // if the user answers no to the question below.
    LoginRetryDelay().Reset();

    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Uyarı.!\r\nLütfen Güncelleme Öncesi Program ve "
                                          "Veritabanı Yedeklerinizi Almayı Unutmayınız.!\r\n"
                                          "Programı Güncellemek İstiyor musunuz?")))
        return;
    const QString note = AForm.lblUpdate->toolTip();
    if (!note.isEmpty())
        ShowMessageForm(QStringLiteral("Güncelleme Notu : ") + note, mtWarning);

    const QString zip = UpdatePackageFile();
    const QString sig = UpdateSignatureFile();
    // Files from an earlier update go first. What is found under these names after the download
    // can then come only from this one.
    QFile::remove(zip);
    QFile::remove(sig);
    QFile::remove(UpdateScriptFile());
    SetLink(AForm, QStringLiteral("Lütfen Bekleyiniz. Program İndiriliyor..."), 1);
    // Gives the link its text back and clears the Tag, so the user can try again. Each failure
    // from here on has to call it, or the link would stay locked.
    auto giveUp = [&AForm] { SetLink(AForm, kLinkText, 0); };

    const QString address = Setting("INDIRMEADRESI");
    QString signatureAddress = Setting("IMZAADRESI");
    // Without a setting of its own, the signature is expected beside the package: "paket.zip"
    // leads to "paket.zip.sig".
    if (signatureAddress.isEmpty() && !address.isEmpty())
        signatureAddress = address + QStringLiteral(".sig");
    QString error;
    if (address.isEmpty()) {
        error = QStringLiteral("Programın İndirme Adresi Ayarlanmamış.");
    } else if (DownloadToFile(address, zip, {}, &error) == TDownloadResult::Ok) {
        // A package without its signature cannot be checked, so it is removed again and the error
        // of the second download is reported.
        if (DownloadToFile(signatureAddress, sig, {}, &error) != TDownloadResult::Ok)
            QFile::remove(zip);
    }
    if (!error.isEmpty()) {
        giveUp();
        ShowMessageForm(QStringLiteral("Hata :") + error, mtError);
        return;
    }
    // Reached without an error text, so a download that left neither file nor message ends
    // quietly.
    if (!QFileInfo::exists(zip)) {
        giveUp();
        return;
    }

    // The package is read once: the bytes checked are the bytes unpacked and stored.
    QByteArray package, signature;
    if (!ReadWhole(zip, package, error) || !ReadWhole(sig, signature, error)) {
        giveUp();
        ShowMessageForm(QStringLiteral("Hata :") + error, mtError);
        return;
    }
    if (const QString refused = VerifyUpdatePackage(package, signature); !refused.isEmpty()) {
        QFile::remove(zip);
        QFile::remove(sig);
        giveUp();
        ShowMessageForm(QStringLiteral("Güncelleme Paketi Doğrulanamadı.! ") + refused, mtError);
        return;
    }

    ShowStep(AForm, QStringLiteral("Dosyalar Kopyalanıyor..."));
    const TPackageInstall installed = InstallPackageFiles(package, ProgramFolder());
    if (!installed.Ok) {
        giveUp();
        ShowMessageForm(zip + QStringLiteral(" Dosyasını Açarken Hata : ") + installed.Error,
                        mtError);
        return;
    }

    ShowStep(AForm, QStringLiteral("Veri Tabanı Güncelleniyor..."));
    // The script runs only here, once for the shared database. InstallUpdateAtLogin installs the
    // files alone.
    if (installed.HasScript) {
        const QStringList failures = RunUpdateScript(*conn, installed.Script);
        if (!failures.isEmpty()) {
            // The other workstations get no program whose database update
            // did not complete.
            giveUp();
            ShowMessageForm(ScriptFailureText(failures), mtError);
            return;
        }
    }

    ShowStep(AForm, QStringLiteral("Kullanıcılara Mesaj Gönderiliyor..."));
    try {
        TStoredProc sp(conn);
        sp.SetProcedureName(QStringLiteral("SP_DOWNLOADED_FILES_INSERT_UPDATE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@USERID")) = user->ID;
        sp.ParamByName(QStringLiteral("@TIP")) = kProgramType;
        sp.ParamByName(QStringLiteral("@FILENAME")) = QStringLiteral("Talvo.Zip");
        // Package and signature are stored together, because each receiving workstation verifies
        // the package again before installing it.
        sp.ParamByName(QStringLiteral("@DATA")) = package;
        sp.ParamByName(QStringLiteral("@IMZA")) = signature;
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        giveUp();
        // The old program takes the place of the new one, so the next start on this workstation
        // runs the version that the others still have.
        RenameReplacing(PreviousProgramFile(), RunningProgramFile(), nullptr);
        ShowMessageForm(zip + QStringLiteral(" Dosyasını Dbye Kaydederken Hata : ") + e.Message,
                        mtError);
        return;
    }

    ShowMessageForm(kCompleted, mtWarning);
    // The window closes without a login; the message above has asked the user to start the program
    // again.
    LoginAccepted = false;
    AForm.close();
}

// Installs a package waiting for this user. No connection, no waiting row and a failed query all
// give NothingWaiting, the last after showing its error. Failed means a package was there but
// could not be written, verified or installed; its row then stays in the database, so the next
// login tries again.
TUpdateAtLogin InstallUpdateAtLogin(TfrmUserPass &AForm, int AUserID) {
    TConnection *conn = AForm.Connection();
    if (!conn)
        return TUpdateAtLogin::NothingWaiting;
    qint64 rowId = 0;
    QByteArray package, signature;
    try {
        TStoredProc sp(conn);
        sp.SetProcedureName(QStringLiteral("SP_DOWNLOADED_FILES_USERS_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@TIP")) = kProgramType;
        sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
        sp.Open();
        if (sp.IsEmpty())
            return TUpdateAtLogin::NothingWaiting;
        // Only the first waiting row is handled in one login, and its ID is kept so that exactly
        // this row is deleted afterwards.
        sp.First();
        rowId = sp.FieldByName(QStringLiteral("ID")).AsLargeInt();
        package = sp.FieldByName(QStringLiteral("DATA")).Value().toByteArray();
        signature = sp.FieldByName(QStringLiteral("IMZA")).Value().toByteArray();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return TUpdateAtLogin::NothingWaiting;
    }

    SetLink(AForm, QStringLiteral("Program Güncelleniyor..."), 1);
    auto giveUp = [&AForm] { SetLink(AForm, QString(), 0); };
    const QString zip = UpdatePackageFile();
    QString error;
    if (!WriteWhole(zip, package, error)) {
        giveUp();
        Prompt().SystemMessage(QStringLiteral("Zip Dosyası Kayıt Hata : ") + error);
        return TUpdateAtLogin::Failed;
    }
    if (!QFileInfo::exists(zip)) {
        giveUp();
        return TUpdateAtLogin::NothingWaiting;
    }
    // The check covers the bytes from the database row, and the same bytes are installed below
    // rather than the file just written. It uses this workstation's own key, so the check made
    // where the package was downloaded is not relied on.
    if (const QString refused = VerifyUpdatePackage(package, signature); !refused.isEmpty()) {
        QFile::remove(zip);
        giveUp();
        ShowMessageForm(QStringLiteral("Güncelleme Paketi Doğrulanamadı.! ") + refused, mtError);
        return TUpdateAtLogin::Failed;
    }

    // HasScript is not looked at here: UpdateLinkClicked ran the script before it stored the
    // package.
    const TPackageInstall installed = InstallPackageFiles(package, ProgramFolder());
    if (!installed.Ok) {
        giveUp();
        Prompt().SystemMessage(zip + QStringLiteral(" Dosyasını Açarken Hata : ") +
                               installed.Error);
        return TUpdateAtLogin::Failed;
    }

    // The row is deleted only once the files are in place. Deleting it earlier would lose the
    // update for this user if the installation failed.
    try {
        TStoredProc sp(conn);
        sp.SetProcedureName(QStringLiteral("SP_DOWNLOADED_FILES_USERS_DELETE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = rowId;
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        // The files are in place; the row left behind only repeats the same
        // installation at the next login.
        Prompt().ErrorBox(e.Message);
    }

    ShowMessageForm(kCompleted, mtWarning);
    // The new program starts under the program's own name (the running
    // process's file is now "TalvoTmp.Exe"); this one ends with the login.
    StartProgram(RunningProgramFile(), QCoreApplication::arguments().mid(1), ProgramFolder());
    return TUpdateAtLogin::Installed;
}

// Hands these functions to the login window through its hooks. It has to run before the window
// calls them; running it again just sets the same hooks anew.
void RegisterUpdateDelivery() {
    TLoginHooks &hooks = LoginHooks();
    hooks.ShowUpdateLink = [](TfrmUserPass &f) { ShowUpdateLink(f); };
    hooks.UpdateLinkClicked = [](TfrmUserPass &f) { UpdateLinkClicked(f); };
    hooks.InstallUpdateAtLogin = [](TfrmUserPass &f, int id) {
        return InstallUpdateAtLogin(f, id);
    };
}
