#pragma once
#include "core/forms/PagedTanim.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TLookupEdit;
class TSubeCariPage;
class TSubeDetayPage;
class TSubeStokPage;

// The branch card ("Şube Tanımları"): the branch on the first page, its
// stocks, accounts and workplace details on three pages of their own. Every
// button of the card acts on the page in view; the branch shown on the first
// page is the parent of the three others.
class TfrmSubeTanim : public TPagedTanim<TfrmTanim> {
    Q_OBJECT
public:
    explicit TfrmSubeTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmSubeTanim() override;

    enum TPage { pgGenel = 0, pgStok = 1, pgCari = 2, pgDetay = 3, pgCount = 4 };

    void btnSearchClick() override;
    void spBrowseAfterScroll() override;

    // "Veri Bağlantısı": the connection dialog on the stored string.
    void btnConnStrClick();
    // The string the branch's connections use, as it will be saved; the
    // card shows it without its password.
    const QString &ConnStr() const { return fConnStr; }
    void SetConnStr(const QString &AConnStr);

    // First page.
    QLineEdit *edtSubeKodu;
    QLineEdit *edtSubeAdi;
    QLineEdit *edtAdres;
    QLineEdit *edtAciklama;
    QPlainTextEdit *edtTelefon;
    QCheckBox *chkMerkez;
    TLookupEdit *edtFiyatTipi;
    QLineEdit *edtFiyatTipID;
    QComboBox *cbxPosUrunIsimTipi;
    QPlainTextEdit *edtConnStr;
    QToolButton *btnConnStr;

    TSubeStokPage *tbsStok = nullptr;
    TSubeCariPage *tbsCari = nullptr;
    TSubeDetayPage *tbsDetay = nullptr;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void MainClear() override;
    void MainNew() override;
    bool MainSave() override;

private:
    void BuildGenel();

    QString fConnStr;
};
