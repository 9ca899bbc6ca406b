#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TConnection;
class TfrmUserPass;
enum class TUpdateAtLogin;

// Program update delivery: a user with the right ISPROGRAMUPDATE publishes the
// maker's package from the login window (download, check, unpack over the
// program folder, database script, storing it for the other users); each
// other user's next normal login installs the stored package.
//
// A package is a zip of program files, optionally with the database script
// "DBUPDATE.TXT" at its root, signed by the maker with Ed25519 (a detached
// signature of the whole zip). It is checked against the maker's public key
// before it is stored and before it is unpacked; a package that fails is
// neither.
//
// Settings of section GUNCELLEME in "Ayarlar.ini" (never built in):
//   SERVISADRESI   the maker's update-information service (SOAP)
//   NAMESPACE      its target namespace ("http://tempuri.org/" when empty)
//   SERVISSIFRE    its service password
//   INDIRMEADRESI  the https address of the package
//   IMZAADRESI     the address of its signature (INDIRMEADRESI + ".sig" when empty)
//   ACIKANAHTAR    the maker's public key in hexadecimal, used when the key
//                  file "TalvoUpdate.pub" (installed beside the program: the
//                  key in hexadecimal or its 32 bytes) is not there

// The maker's update-information service; calls raise ESoapError (core/Soap.h).
class TUpdateInfoService {
public:
    virtual ~TUpdateInfoService();
    // The time the latest program of the type was published.
    virtual QString GetLastUploadTime(int AProgramType, const QString &ASifre) = 0;
    // Its release note.
    virtual QString GetLastUploadDescription(int AProgramType, const QString &ASifre) = 0;
};
std::unique_ptr<TUpdateInfoService> GetUpdateInfoService();
// An empty function restores the SOAP client of the settings.
void SetUpdateInfoServiceFactory(std::function<std::unique_ptr<TUpdateInfoService>()> AFactory);

// The service's time text (ISO 8601, or "dd.MM.yyyy HH:mm[:ss]"); invalid when
// it is neither.
QDateTime ParseUploadTime(const QString &AText);

// The files of the program folder the delivery works with.
QString UpdatePackageFile();   // "Talvo.zip"
QString UpdateSignatureFile(); // "Talvo.zip.sig"
QString UpdateScriptFile();    // "DBUPDATE.TXT"
QString PreviousProgramFile(); // "TalvoTmp.Exe", the running program's name during an unpack
// The running program's file under the program folder.
QString RunningProgramFile();

// The maker's public key (32 bytes); empty, with the reason, when there is none.
QByteArray UpdatePublicKey(QString *AError = nullptr);
// Whether ASignature is the maker's signature of APackage. "" when it is,
// otherwise the reason.
QString VerifyUpdatePackage(const QByteArray &APackage, const QByteArray &ASignature);
QString VerifyUpdatePackage(const QByteArray &APackage, const QByteArray &ASignature,
                            const QByteArray &APublicKey);

struct TPackageInstall {
    bool Ok = false;
    QString Error;
    QStringList Files; // the files put in place, relative to the program folder
    bool HasScript = false;
    QString Script; // "DBUPDATE.TXT" of the package, when it has one
};

// Puts a checked package in place over AFolder: the running program file
// becomes "TalvoTmp.Exe" (an older one is deleted first), the package is
// unpacked into a staging folder beside it and every file then replaces its
// namesake by a rename. A package whose files would take more than 1 GiB is
// refused before anything is unpacked. On any failure the running program gets its name back,
// so the folder keeps a startable program.
TPackageInstall InstallPackageFiles(const QByteArray &APackage, const QString &AFolder);

// Runs the database script of a checked package batch by batch (batches end
// with a line "GO"). Every failing batch is written to the error table; the
// texts of the failures come back (empty when all ran).
QStringList RunUpdateScript(TConnection &AConn, const QString &AScript);

// The login window's hooks.
void ShowUpdateLink(TfrmUserPass &AForm);
void UpdateLinkClicked(TfrmUserPass &AForm);
TUpdateAtLogin InstallUpdateAtLogin(TfrmUserPass &AForm, int AUserID);

// Sets the three hooks of the normal login.
void RegisterUpdateDelivery();
