#pragma once
#include <QDialog>

class QMenu;
class QPushButton;
class QTableWidget;
class TConnection;

// "Banka Komisyon Oranları": one commission rate per instalment count of a
// bank, edited in a grid and saved in one transaction.
class TfrmBankaKomisyonTanim : public QDialog {
    Q_OBJECT
public:
    enum { colNo, colTaksit, colOran, colID, colIsDelete, colCount };
    TfrmBankaKomisyonTanim(const QString &ABankaID, QWidget *parent = nullptr,
                           TConnection *AConn = nullptr);

    void LoadRows();
    void AddRow();
    // The row last entered: a saved one is marked and hidden, a new one goes.
    void DeleteRow();
    // "Kayıt"; false when the user declined or a row failed (nothing kept).
    bool btnKayitClick();
    // "Tümünü Temizle".
    bool btnTemizleClick();

    QTableWidget *grdMain;
    QMenu *popGrid;
    QPushButton *btnKayit;
    QPushButton *btnTemizle;
    QPushButton *btnKapat;

private:
    void Renumber();
    void ApplyFilter(bool AOn);

    QString fBankaID;
    TConnection *fConn;
};
