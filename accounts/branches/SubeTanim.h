#pragma once
#include "core/forms/TanimPage.h"

#include <array>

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
class TfrmSubeTanim : public TfrmTanim, public ITanimPageHost {
    Q_OBJECT
public:
    explicit TfrmSubeTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmSubeTanim() override;

    enum TPage { pgGenel = 0, pgStok = 1, pgCari = 2, pgDetay = 3, pgCount = 4 };

    // ITanimPageHost
    TfrmTanim &CardForm() override { return *this; }
    QString ParentID() const override;
    bool IsActivePage(const QWidget *APage) const override;
    bool SaveProlog() override;
    void AfterPageSave() override;

    void Clear() override;
    void btnNewClick() override;
    bool btnSaveClick() override;
    void btnDeleteClick() override;
    void btnCancelClick() override;
    void btnSearchClick() override;
    void btnFirstClick() override;
    void btnPriorClick() override;
    void btnNextClick() override;
    void btnLastClick() override;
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

private:
    void BuildGenel();
    void PageChanging(int AIndex);
    int ActiveIndex() const;
    TTanimSheet &Active();
    void Navigate(TNavigationType AType);
    // The first valid sales price type, for a new branch.
    void PresetFiyatTipi();
    bool SaveGenel();

    std::array<TTanimSheet, pgCount> fSheets;
    QString fConnStr;
    int fPageIndex = 0;
    bool fRevertingPage = false;
};
