#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class TConnection;
class TListGrid;
class TStoredProc;

// The prices a stock was bought and sold at, with the quantities at each price.
class TfrmStokFiyatMiktarRaporu : public QDialog {
    Q_OBJECT
public:
    TfrmStokFiyatMiktarRaporu(const QString &AStokID, const QString &AStokAdi,
                              TConnection *AConn = nullptr);
    ~TfrmStokFiyatMiktarRaporu() override;

    void btnRaporClick();

    QString fStokID;
    QComboBox *cbxAlisDepo;
    QComboBox *cbxSatisDepo;
    TListGrid *grdAlis;
    TListGrid *grdSatis;
    QPushButton *btnRapor;
    QPushButton *btnKapat;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    TStoredProc *spRapor;
};

extern TfrmStokFiyatMiktarRaporu *frmStokFiyatMiktarRaporu;
