#pragma once
#include "accounts/reports/CariRaporAddon.h"
#include "core/db/DataSet.h"

// "Kullanıcı Cari Rota Raporu": the addresses of one region that belong to a
// user's accounts, put into visiting order in memory and written back.
class TfrmUserCariRotaRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmUserCariRotaRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmUserCariRotaRapor() override;

    bool btnRaporClick() override;
    // Renumbers the rows numbered as the focused one or higher after it.
    void mnuSiralaClick();
    // Writes every row's route number in one transaction.
    bool btnKaydetClick();
    void mnuKullaniciKartiClick();
    void mnuCariKartiClick() override;

    // The rows in the procedure's order, as edited.
    const TDataSet &Rows() const { return fRows; }
    void SetRotaNo(int ARow, int ARotaNo);

    TLookupEdit *edtUser;
    QLineEdit *edtUserID;
    TLookupEdit *edtBolge;
    QLineEdit *edtBolgeID;
    QPushButton *btnKaydet;
    QAction *mnuSirala;
    QAction *mnuKullaniciKarti;

private:
    void ShowRows();

    TDataSet fRows;
    bool fOpen = false;
};
