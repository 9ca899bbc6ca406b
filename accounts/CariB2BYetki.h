#pragma once
#include <QDialog>
#include <QString>

class QAction;
class QListWidget;
class QPushButton;
class QTableWidget;
class TConnection;

// "Cari B2B Yetkileri": which of the offered forms an account may open
// through the B2B portal and which warehouses it may work with. Both lists
// are written whole, every row ticked or not, in one transaction.
class TfrmCariB2BYetki : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCariB2BYetki(const QString &ACariID, QWidget *AParent = nullptr,
                              TConnection *AConn = nullptr);
    ~TfrmCariB2BYetki() override;

    enum TColumn { colNo = 0, colForm, colYetki, colID };

    // Fills both lists from the database; an error is shown and leaves them empty.
    void LoadLists();
    // "Kayıt": true when saved (the dialog then closes).
    bool btnSaveClick();
    // A click on the header of "Yetki": every form row ticked, the next one
    // every row cleared, and so on.
    void YetkiHeaderClick();
    // "Tümünü Seç" / "Seçimi Temizle".
    void CheckAllDepots(bool AChecked);

    QString fCariID;
    // The state the last header click gave every row.
    bool fHeaderTicked = false;
    QTableWidget *grdYetki;
    QListWidget *lstDepo;
    QAction *mnuTumunuSec;
    QAction *mnuSecimiTemizle;
    QPushButton *btnSave;
    QPushButton *btnClose;

private:
    TConnection *fConn;
};

// The open dialog, nullptr when none is open.
extern TfrmCariB2BYetki *frmCariB2BYetki;

// Shows the dialog modally for the account.
void ShowCariB2BYetki(QWidget *AParent, const QString &ACariID, TConnection *AConn = nullptr);
