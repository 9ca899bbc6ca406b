#pragma once
// "Tahsilat Ekranı": the quick-sale invoice's payment dialog. The save makes
// it with the invoice's total and the kind of collection the save key asked
// for, shows it (or confirms it unseen for a preset cash or card payment)
// and reads the rows, the currency and the print choices; the arithmetic is
// TTahsilatHesap's.
#include "core/forms/Tanim.h"
#include "core/session/Records.h"
#include "documents/invoices/TahsilatHesap.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TConnection;
class TNumberEdit;

class TfrmTahsilatIslemi : public QDialog {
    Q_OBJECT
public:
    // The results besides QDialog's: confirmed, or left open on the account.
    static constexpr int kTamam = 1;
    static constexpr int kAcikOdeme = 5;
    // The grid's columns.
    enum TKolon {
        kNo,
        kFinansTipi,
        kTutar,
        kDovizTutari,
        kTip,
        kDovizID,
        kFinansTipID,
        kFinansHareketID,
        kUygulananTutar,
        kBelgeID,
        kTaksitSayisi,
        kKomisyonOrani,
        kKomisyonTutari,
        kToplamTutar,
        kKolonSayisi
    };

    // The invoice's currency the creation preselects (1 when none); the
    // caller sets it for the creation and resets it to 0 afterwards.
    static inline int SeciliDovizID = 0;

    TfrmTahsilatIslemi(int ABelgeID, int AFormID, int AHareketTipID, const TDecimal &AFaturaToplam,
                       TTahsilatType ATahsilatType, QWidget *parent, TConnection *AConn);
    ~TfrmTahsilatIslemi() override;

    // "Tamam": the pending entry counted, then the checks; true when the
    // dialog closed with kTamam.
    bool Save();
    void btnNakitClick();
    void btnKrediClick();
    void btnAcikClick();
    // An amount typed into row ARow (from 1): what the cell validation does.
    bool TutarGir(int ARow, const TDecimal &AGirilen);
    // The instalment choice AIndex of the row's list.
    void TaksitSec(int ARow, int AIndex);
    // 0 a cash row has an amount, else 1 a card row, else -1.
    int GetOdemeTipi() const { return fHesap.OdemeTipi(); }

    const TTahsilatHesap &Hesap() const { return fHesap; }
    qint64 DovizID() const;
    TDecimal DovizKuru() const;
    // The print design and printer chosen, when "Yazıcıya" is ticked.
    std::optional<TPrintDesignEntry> Baski() const;
    // Whether the dialog has collection rows (it has none without currencies).
    bool HasRows() const { return !fHesap.Satirlar.empty(); }

    QTableWidget *grdTahsilat;
    QComboBox *cbxDoviz;
    TNumberEdit *edtDovizKuru;
    TNumberEdit *edtFaturaToplami, *edtTahsilatToplami, *edtKalanTutar, *edtParaUstu,
        *edtKomisyonTutari, *edtGenelToplam;
    QLabel *lblTahsilatToplami;
    QCheckBox *chkYazici, *chkYazarkasa;
    QComboBox *cbxPrinter, *cbxPrintFRF;
    QPushButton *btnSave, *btnCancel, *btnAcik, *btnNakit, *btnKredi;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void done(int AResult) override;

private:
    bool BakiyeAktar(const QString &ATip, const QString &AYok);
    void cbxDovizChange();
    void Goster();
    void SatirGoster(int ARow);
    void TaksitListesi(int ARow);
    void CellEdited(int ARow, int ACol);
    void SettingsWrite();

    TConnection *fConn;
    int fFormID, fBelgeID, fHareketTipID;
    TTahsilatType fTahsilatType;
    TTahsilatHesap fHesap;
    std::vector<TDoviz> fDovizler;
    std::vector<TPrintDesignEntry> fBaskilar;
    // The instalment choices of each row's list, "0" first.
    std::vector<std::vector<TTaksitSecenek>> fTaksitler;
    bool fFilling = false;
};
