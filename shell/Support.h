#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QTreeWidget;
class TConnection;

// One support staff member as the maker's service lists them (a text of
// fields separated by "#").
struct TSupportStaff {
    QString ID;       // 0
    QString Name;     // 1
    QString Phone;    // 2
    QString State;    // 3: "1" available, "2" busy, anything else away
    QString FirmaID;  // 4
    QString UserCode; // 5
    QString CariAdi;  // 6
    QString Contact;  // 7 when given, else 2: the telephone sent back with a request

    static TSupportStaff Parse(const QString &AText);
    // "MÜSAİT", "MEŞGUL" or "DIŞARIDA".
    QString StateWord() const;
};

// Captures the top-level window of another program into a JPEG file. The
// program's own capture works on an X11 desktop (it finds the window through
// "xwininfo" and grabs it with its frame); tests install their own.
class TWindowCapture {
public:
    virtual ~TWindowCapture();
    // The window titled exactly ATitle, else the first whose title begins with
    // it (in any case), restored, brought to the front and saved as AFile.
    // False when there is no such window or it cannot be saved.
    virtual bool CaptureWindow(const QString &ATitle, const QString &AFile) = 0;
};
TWindowCapture &WindowCapture();                 // the installed one; by default the X11 one
void SetWindowCapture(TWindowCapture *ACapture); // nullptr restores it; not owned

// "Destek Talep Formu": asking the maker's support staff for help, the
// company's requests and their closing. A child window of the main window; it
// frees itself when it closes.
class TfrmDestek : public QWidget {
    Q_OBJECT
public:
    // AConn defaults to the company connection of the data module.
    explicit TfrmDestek(TConnection *AConn = nullptr, QWidget *parent = nullptr);
    ~TfrmDestek() override;

    QLineEdit *edtUserName;
    QLineEdit *edtPhoneNumber;
    QPlainTextEdit *edtAciklama;
    QPushButton *btnOk;
    QPushButton *btnClose;
    QPushButton *btnDestekKapatma;
    QPushButton *btnUzakYardim;
    QLabel *lblInfo;
    QTreeWidget *lstVUsers;
    QTableWidget *grdDestek;
    QTimer *tmrRefresh;
    // The panel for closing a request.
    QFrame *pnlDestek;
    QPlainTextEdit *memDestekKonusu;
    QComboBox *cbxDurumu;
    QComboBox *cbxPuan;
    QPlainTextEdit *memYorum;
    QPushButton *btnKayit;
    QPushButton *btnPanelKapat;

    // Opens the remote-help program (download, check, start); the program's
    // own routine shows its failures itself. Tests replace it.
    std::function<bool()> OpenRemoteHelp;
    // How long the remote-help program is given to show its window.
    int CaptureDelayMs = 5000;

    void RefreshStaff();
    void OpenRequests();
    void btnOkClick();
    void btnUzakYardimClick();
    void btnDestekKapatmaClick();
    void btnKayitClick();

    // The staff contact kept with an item of lstVUsers.
    static constexpr int ContactRole = Qt::UserRole + 1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetInfo(const QString &AText);
    void Wait(int AMs);
    int CurrentUserID() const;

    TConnection *fConn;
    QString fServisID;
    qint64 fDestekID = 0;
};

// The open form, nullptr when none is open.
extern TfrmDestek *frmDestek;
