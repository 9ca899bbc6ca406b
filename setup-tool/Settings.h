#pragma once
#include "setup-tool/SetupConnection.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TConnStrEdit;
class TConnection;
class TSpinEdit;
class TUpperCaseEdit;

// The settings window of TalvoYonetim ("Ayarlar"): edits this workstation's
// settings file, creates and updates company databases and installs the
// accounting-package procedures. Messages go through the installed prompt and
// the dialogs of its own through the installed setup platform.
class TfrmSettings : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);
    ~TfrmSettings() override;

    // The window's operations, by the event or button that starts them.
    void FormCreate(); // run by the constructor
    void FormShow();   // run on the first show
    void RefreshConnection();
    void edtConnStrButtonClick();
    void edtConnEtaStrButtonClick();
    void edtConnMrkButtonClick();
    void edtConnPuanButtonClick();
    void edtConnKvOnlineButtonClick();
    void edtPathDataButtonClick();
    void edtPathHareketButtonClick();
    void edtDepoKoduExit();
    void edtDepoIDChange();
    void edtMasrafMerkeziExit();
    void edtMasrafMerkeziIDChange();
    void btnSaveClick();
    void btnCancelClick();
    void btnCreateClick();
    void btnUpdateClick();
    void btnUpdateEtaClick();

    // The company connection ("master" during a creation), the accounting
    // database's and the head office's (only opened to test it).
    TSetupConnection ConnDB;
    TConnection &ConnEta() { return *fConnEta; }
    TConnection &ConnMrk() { return *fConnMrk; }

    QString MmoSQL;     // "DB.TXT", read when the window is created
    QString mMoUpdate;  // "DBUPDATE.TXT", when there is one
    QStringList mMoLog; // the log of the last script run ("DBLOG.TXT")

    TConnStrEdit *edtConnStr;
    TConnStrEdit *edtConnEtaStr;
    TConnStrEdit *edtConnMrk;
    TConnStrEdit *edtConnPuan;
    TConnStrEdit *edtConnKvOnline;
    TUpperCaseEdit *edtDBName;
    QLineEdit *edtBarkodPort;
    QLineEdit *edtEmail;
    TSpinEdit *edtEmailPort;
    QLineEdit *edtEmailHost;
    QLineEdit *edtAlisFiyatTipID;
    QLineEdit *edtSatisFiyatTipID;
    QLineEdit *edtSatisFiyatTipID2;
    QLineEdit *edtSubeID;
    QLineEdit *edtDepoKodu;
    QLineEdit *edtDepoID; // hidden: the stored warehouse ID
    QLineEdit *edtMasrafMerkezi;
    QLineEdit *edtMasrafMerkeziID; // hidden: the stored cost centre ID
    QCheckBox *chkArkaPlanGizle;
    QCheckBox *chkArgox;
    QCheckBox *chkOtoBarkod;
    TSpinEdit *edtOtoBarkodTime;
    QLineEdit *edtPathData;
    QLineEdit *edtPathHareket;
    QLineEdit *edtPosKasaNo;
    QComboBox *cmbBarkodPrinter;
    QLineEdit *edtBarkodFiyat;
    TSpinEdit *edtKasaPort;
    TSpinEdit *edtGostergePort;
    TSpinEdit *edtCallerIDPort;
    QLineEdit *edtHksUserName;
    QLineEdit *edtHksPassword;
    QLineEdit *edtHksWebServicePassword;
    // The produce registry's server (section HKS, SERVISADRESI).
    QLineEdit *edtHksServisAdresi;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    QPushButton *btnCreate;
    QPushButton *btnUpdate;
    QPushButton *btnUpdateEta;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void SetHints();
    void LoadKeys();
    void WriteKeys();
    bool CheckDatabaseConnection();
    bool CreateDatabase(const QString &AName, QString &AConnStr, QString &AAdminPassword,
                        QString &AError);
    bool SaveLog();
    void EditConnection(TConnStrEdit *AEdit);
    void ChooseFolder(QLineEdit *AEdit);

    std::unique_ptr<TConnection> fConnEta;
    std::unique_ptr<TConnection> fConnMrk;
    bool fShown = false;
};

// Enters a new company database into section DBLIST: the first empty key of
// "1" to "100" receives the name, "~" and the connection string, whether or not
// the name is listed already. False when all keys are taken.
bool AppendDbListEntry(const QString &AName, const QString &AConnStr);

// The program without arguments: installs the tool's dialogs, opens the
// settings window and runs until it is closed. Needs the QApplication.
int RunSettingsWindow();
