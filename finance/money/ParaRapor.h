#pragma once
#include "accounts/reports/CariRaporAddon.h"
#include "core/reportgrid/ReportGridModel.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;

// The money kinds of the reports' multi-selection, each picked from its
// list with several rows by ID: cash boxes ("Kasa Seçimi", "Tüm Kasalar"),
// bank accounts ("Banka Seçimi", "Tüm Bankalar") and the company's cards
// (the reports name the button, the box and the refusal).
TRaporSecimTuru KasaSecimi();
TRaporSecimTuru BankaSecimi();
TRaporSecimTuru KrediKartSecimi(const QString &AButtonName, const QString &ATumuCaption,
                                const QString &ARefusal);

// What the cash and the bank report share: the selection of the holders,
// "Devir Tutarları Gösterilmesin", a grid grouped by the holder's code with
// the balance of each group and of all in their footers (the absolute sum
// of the debits less the absolute sum of the credits), and the grid
// commands of the holder's card and of the document.
class TfrmParaRaporTanim : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    struct TTur {
        const char *FormName, *Caption;
        QString HolderColumn, CodeColumn, NameColumn, NameCaption;
        const char *KartName, *KartCaption;
        Qt::Key KartKey;
        QChar KartLetter; // of the definition router
    };
    TfrmParaRaporTanim(const TTur &ATur, const TRaporSecimTuru &ASecim, QWidget *parent,
                       TConnection *AConn);

    // "Kasa Kartı" / "Banka Kartı": the focused row's holder.
    void KartClick();
    // The report's procedure after the base step and the selection; false
    // when it failed or was refused.
    bool RunHolders(const QString &AProcedure,
                    const std::function<void(TStoredProc &, const QString &AIDs)> &AParams);
    // A report ran successfully since the window opened.
    bool ReportRun() const { return fReportRun; }

    QHBoxLayout *CriteriaRow;
    QCheckBox *chkDevir;
    QAction *mnuKart;

protected:
    // The grid's columns: the shared ones with AExtra after "Açıklama".
    void SetGridColumns(const std::vector<TReportColumn> &AExtra);

private:
    const TTur fTur;
    bool fReportRun = false;
};

// "Kasa Raporu": the movements of the chosen cash boxes, narrowed by a cost
// centre and by the side; the cash book from the program's own report
// design; and the bulk transfer of the boxes' daily cash into one box.
class TfrmKasaRapor : public TfrmParaRaporTanim {
    Q_OBJECT
public:
    explicit TfrmKasaRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmKasaRapor() override;

    bool btnRaporClick() override;
    void btnKasaListClick() { btnSecimClick(); }
    // "Kasa Defteri": the cash book's rows previewed through its design;
    // "Defter Dizaynı" (MenuItem1) opens the designer on it instead.
    void btnDefterClick();
    void MenuItem1Click();
    // "Toplu Virman Kaydı Oluşturma" and its panel.
    void opluVirmanKaydOluturma1Click();
    void btnVirmanKasaClick();
    void edtIlkTarihVirmanExit(TDateEdit *ASender);
    void btnVirmanSaveClick();
    void btnVirmanKapatClick();
    // The index of "İŞLEM TİPİ": 0 "TÜMÜ", 1 "GİRİŞ", 2 "ÇIKIŞ".
    int IslemTipi() const;
    void SetIslemTipi(int AIndex);
    // The design's file in the "Print" folder.
    static QString DefterPath();
    // The transfer list, kept for the program run.
    QString &VirmanListesi();

    TLookupEdit *edtMasrafMerkezi;
    QLineEdit *edtMasrafID;
    QGroupBox *rgpIslemTipi;
    QButtonGroup *rgpIslemTipiButtons;
    QPushButton *btnDefter;
    QMenu *popDefter;
    QAction *MenuItem1;
    QAction *opluVirmanKaydOluturma1;
    QFrame *pnlVirman;
    QCheckBox *chkTumKasalarVirman;
    TDateEdit *edtIlkTarihVirman;
    TDateEdit *edtSonTarihVirman;
    QPushButton *btnVirmanKasa;
    TLookupEdit *edtHedefKasaKodu;
    QLineEdit *edtHedefKasaID;
    QPlainTextEdit *mMoVirmanAciklama;
    QPushButton *btnVirmanSave;
    QPushButton *btnVirmanKapat;
    QLabel *lblVirmanInfo;

private:
    // The cash book's rows of the selection; false when refused or failed.
    bool RunDefter();
    void BuildVirmanPanel();
    TReportGridView *fDefterView = nullptr;
};

// "Banka Raporu": the movements of the chosen bank accounts, with the POS
// blocked-amount releases when asked for.
class TfrmBankaRapor : public TfrmParaRaporTanim {
    Q_OBJECT
public:
    explicit TfrmBankaRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmBankaRapor() override;

    bool btnRaporClick() override;
    void btnBankaListClick() { btnSecimClick(); }

    QCheckBox *chkPosBloke;
};
