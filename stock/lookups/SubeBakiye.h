/*
 * Declares a dialog that takes the stock's ID for its query, and the barcode and name merely as
 * label texts.
 */
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class TConnection;
class TListGrid;
class TStoredProc;

// A stock's balance in each warehouse.
class TfrmSubeBakiye : public QDialog {
    Q_OBJECT
public:
    TfrmSubeBakiye(const QString &AStokID, const QString &ABarkod, const QString &AStokAdi,
                   TConnection *AConn = nullptr);
    ~TfrmSubeBakiye() override;

    QLabel *lblBarkod;
    QLabel *lblStokAdi;
    TListGrid *grdMain;
    QPushButton *btnTamam;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    // Owned by the dialog and deleted in its destructor, as it has no Qt parent.
    TStoredProc *spRapor;
};

extern TfrmSubeBakiye *frmSubeBakiye;
