#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;
class TConnection;
class TStoredProc;

// "Kullanıcı Ataması": every user of the ticked user groups with a tick
// "Aktif" that says whether he is assigned to one stock ("S") or one current
// account ("C"); "Kayıt" stores the ticks of all listed users at once.
class TfrmUserCariStok : public QDialog {
    Q_OBJECT
public:
    TfrmUserCariStok(const QString &AStokCariID, const QString &ATip, TConnection *AConn = nullptr);
    ~TfrmUserCariStok() override;

    // The grid's columns.
    enum { colNo, colUserCode, colUserName, colGrupAdi, colAktif, colUserID, colCount };

    QString fStokCariID;
    QString fTip;
    QListWidget *lstGrup; // the group ID of an item: data(Qt::UserRole)
    QPushButton *btnCheck;
    QTableWidget *grdMain;
    TStoredProc *spList;
    TStoredProc *spDo;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // Loads the users of the ticked groups.
    void LoadGrid();
    // Unticks every group, the next click ticks them all again.
    void btnCheckClick();
    // A click on the "Aktif" header: ticks every row, the next click clears them.
    void grdMainHeaderClick(int ACol);
    // "Kayıt".
    void btnOkClick();

    bool RowChecked(int ARow) const;
    void SetRowChecked(int ARow, bool AChecked);

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    void FillGroups();
    void ReloadFromClick();
    TConnection *fConn;
    bool fCheckAll = true; // what the next click on the "Aktif" header does
};

// The open dialog, cleared when it closes.
extern TfrmUserCariStok *frmUserCariStok;

// What every caller does: administrators only, nothing without a record ID,
// the dialog modal and freed afterwards.
void ShowUserCariStok(QWidget *AParent, const QString &AStokCariID, const QString &ATip,
                      TConnection *AConn = nullptr);
