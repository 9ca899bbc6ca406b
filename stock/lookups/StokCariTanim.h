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

// An account chosen in the current-account list.
struct TCariSecim {
    QString ID;
    QString CariKodu;
    QString CariAdi;
};
// The current-account list of the accounts folder answers "Cari Listesi"
// (several accounts, in the order of its chosen set; nothing when cancelled).
// Until it is installed the button adds nothing.
using TCariSecici = std::function<std::optional<std::vector<TCariSecim>>(QWidget *AParent)>;
TCariSecici &StokCariSecici();

// The supplier accounts of one stock item.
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
