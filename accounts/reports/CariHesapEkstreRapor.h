#pragma once
#include "accounts/reports/CariRaporAddon.h"
#include "core/db/DataSet.h"
#include "core/text/Decimal.h"

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QMenu;
class QToolButton;
class TReportGridModel;
struct TPreparedPage;
struct TReportDesign;

// "Cari Hesap Ekstresi": the movements of one account between two dates with
// the running balance, the lines of each movement's document under it, and
// the reconciliation letter of the same run (preview, design, e-mail, PDF).
class TfrmCariHesapEkstreRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmCariHesapEkstreRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariHesapEkstreRapor() override;

    QGroupBox *rgpVade; // "Vade Ortalama Türü": 0 "Alış", 1 "Satış"
    QButtonGroup *rgpVadeButtons;
    QCheckBox *chkSatinalmaOnay;
    QToolButton *btnMektup; // "Mütabakat Mektubu"; its arrow opens popMektup
    QMenu *popMektup;
    QAction *mnuMektupDizayni;
    QAction *mnuEPostaGonder;
    QAction *mnuPdfKaydet;

    int rgpVadeItemIndex() const;
    void SetRgpVadeItemIndex(int AIndex);

    bool btnRaporClick() override;
    void dxComponentPrinter1BeforePreview() override;

    // The letter: preview (the button), designer, e-mail, PDF.
    void btnMektupClick();
    void mnuMektupDizayniClick();
    void mnuEPostaGonderClick();
    void mnuPdfKaydetClick();

    // The letter row of the last successful run; nothing before one or after
    // a failed one.
    const std::optional<TDataSet> &dsLetter() const { return fLetter; }
    const TDataSet &dsDetail() const { return fDetail; }

    // The template's full path in the program's "Print" folder.
    static QString MektupPath();
    // The file a PDF goes to: the chosen name, with ".pdf" unless it already
    // ends in it (in any case).
    static QString PdfFileName(const QString &AChosen);
    // The footer figures over the rows given (the rows the grid shows): the
    // debit and credit of the rows with a document code.
    struct TFooter {
        TDecimal Borc, Alacak;
        TDecimal Bakiye() const { return Borc - Alacak; }
    };
    static TFooter FooterOf(const TReportGridModel &AModel, const std::vector<int> &ARows);

    // The letter the program ships, binding every field of the letter row;
    // put into the "Print" folder when no template is there.
    static TReportDesign DefaultMektupDesign();
    static void InstallDefaultMektup();

private:
    // The checks every letter function makes first (CariHesapEkstreMektup.cpp).
    bool LetterChecks(bool ADesign);
    // Writes the letter into a folder of its own and hands it to the e-mail form.
    void SendLetter(const std::vector<TPreparedPage> &APages);
    void ClearResults();

    TDataSet fDetail;
    std::optional<TDataSet> fLetter;
};
