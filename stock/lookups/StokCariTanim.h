#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QProgressBar;
class QPushButton;
class QMenu;
class TConnection;
class TDocumentGrid;

// The supplier accounts of one stock item. "Cari Listesi" is the account
// list of the accounts folder (Hooks().Accounts.PickAccounts); until it is
// installed the button adds nothing.
class TfrmStokCariTanim : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStokCariTanim(const QString &AStokID, TConnection *AConn = nullptr);
    ~TfrmStokCariTanim() override;

    enum TColumn { colNo = 0, colCariKodu, colCariAdi, colCariID, colID, colSilindi };

    void LoadGrid();
    void SatirEkleClick();
    void SatirSilClick();
    void btnCariListClick();
    void btnSearchClick();
    bool btnSaveClick();
    void btnClearAllClick();

    QString fStokID;
    int fActiveRow = 0;
    TDocumentGrid *grdMain;
    QProgressBar *pBar;
    QPushButton *btnClearAll;
    QPushButton *btnCariList;
    QPushButton *btnSearch;
    QPushButton *btnSave;
    QPushButton *btnClose;
    QMenu *popGrid;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    TConnection *fConn;
};

extern TfrmStokCariTanim *frmStokCariTanim;
