#pragma once
#include "core/forms/GridTanim.h"

class QPlainTextEdit;
class TDateEdit;
class TLookupEdit;
class TNumberEdit;

// The companion form ("Kimya Refakatçi Formu") that travels with a batch
// through the treatment: written against a tracking document, whose account,
// stock and quantity it takes, with one row per chemical used in a process.
class TfrmKimyaRefakatciFormKayit : public TfrmGridTanim {
    Q_OBJECT
public:
    explicit TfrmKimyaRefakatciFormKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    enum {
        colNo,
        colGrup,
        colID,
        colIsDelete,
        colIslemTipi,
        colUrunAdi,
        colUrunAciklama,
        colMiktar,
        colBirim,
        colMiktarAciklama,
        colSure,
        colIsi,
        colAciklama,
        colStokID,
        colIslemGrupID,
        colIslemTipID,
        colCount
    };

    void Clear() override;
    void SaveAs() override;
    void btnNewClick() override;
    bool grdMainCellValidate(int ACol, int ARow, QString &AValue) override;

    // F10 in the grid: the processes of the tracking document in "İşlem
    // Grubu", the stock list after "İşlem Tipi".
    void grdMainF10(int ACol, int ARow);
    // The row takes the stock's name, description, unit and, when empty, a
    // quantity of 1; one empty row is appended. False for an unknown stock.
    bool FillStock(int ARow, qint64 AStokID);
    // The tracking document chosen in the list: its account, stock, quantity
    // and the text of its processes.
    void edtTakipKoduLookup();
    void edtBelgeKoduLookup();

    TLookupEdit *edtBelgeKodu;
    TDateEdit *edtBelgeTarihi;
    QLineEdit *edtTakipID;
    TLookupEdit *edtTakipKodu;
    QLineEdit *edtCariID;
    QLineEdit *edtCariKodu;
    QLineEdit *edtCariAdi;
    QLineEdit *edtMainStokID;
    QLineEdit *edtStokKodu;
    QLineEdit *edtStokAdi;
    TNumberEdit *edtMiktar;
    QLineEdit *edtSorumluID;
    TLookupEdit *edtSorumlu;
    QLineEdit *edtKumasYapisi;
    QLineEdit *edtPartiNo;
    QLineEdit *edtDahiliSipNo;
    QLineEdit *edtCasNo;
    QLineEdit *edtMakinaNo;
    QPlainTextEdit *mMoAciklama;

protected:
    void DocumentSaved() override;
};
