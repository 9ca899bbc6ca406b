#pragma once
#include <QDialog>
#include <QString>

class QMenu;
class QProgressBar;
class QPushButton;
class TConnection;
class TDocumentGrid;

// "Cari E-Posta Tanımları": the e-mail addresses of one account, edited in a
// grid and saved together. New addresses get the default group (the first
// mail group, 0 while there is none) and the account's name; a save never
// changes the group of an address already stored.
class TfrmCariMailListTanim : public QDialog {
    Q_OBJECT
public:
    TfrmCariMailListTanim(qint64 ACariID, const QString &ACariAdi, TConnection *AConn = nullptr);

    enum TColumn { colNo = 0, colEmail, colAciklama, colKep, colID, colSilindi };

    void LoadGrid();
    void SatirEkleClick();
    void SatirSilClick();
    bool btnSaveClick();

    qint64 fCariID;
    QString fCariAdi;
    qint64 fDefaultGrupID = 0;
    int fActiveRow = 0; // the row the user moved to last
    TDocumentGrid *grdMain;
    QProgressBar *pBar;
    QPushButton *btnSave;
    QPushButton *btnClose;
    QMenu *popGrid;

private:
    // Rows without an address get an unticked check box.
    void UntickEmptyRows();
    TConnection *fConn;
};

// Shows the dialog modally for a saved account; nothing opens without one.
// The caller reads its own record again afterwards.
void ShowCariMailListTanim(qint64 ACariID, const QString &ACariAdi, TConnection *AConn = nullptr);
