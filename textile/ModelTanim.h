#pragma once
#include "core/forms/PagedTanim.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TDocumentGrid;
class TLookupEdit;
class TLookupField;
class TModelBarkodPage;
class TModelFiyatPage;
class TModelHareketPage;
class TNumberEdit;

// The textile model card ("Model Tanımları"): one set of master data sold in
// the ticked colours on a size scale (and a dimension scale); each ticked
// cell of the variant matrix is a variant with a stock card of its own. The
// pages after the first one show the model shown; the card's buttons move
// over the models there too.
class TfrmModelTanim : public TPagedTanim<TfrmTanim> {
    Q_OBJECT
public:
    explicit TfrmModelTanim(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmModelTanim() override;

    void SaveAs() override;
    void spBrowseAfterScroll() override;
    bool FormKeyDown(QKeyEvent *AKey) override;
    void btnPrintClick() override;

    // The variant matrix for the ticked colours and the scales; the stored
    // variants of a shown model come ticked, unsaved ticks are lost.
    void LoadRenkBedenKavala();
    // A size cell's tick changed: the row's sizes are read again.
    void grdMainCheckBoxChange(int ACol, int ARow);
    // The matrix menu.
    void mnuSagaKopyala();
    void mnuAsagiKopyala();
    void mnuAsagiKopyalaRenk();
    void mnuTumunuSec();
    void mnuSecimiKaldir();
    // Ticks (or unticks) the colour of AID; the matrix follows.
    void SetRenkChecked(const QString &AID, bool AChecked);
    // The colour list's header: all ticked, the next time all unticked.
    void lstVColorsColumnClick();
    // The model-code button: the chosen model is shown.
    void btnSearchClick() override;

    // The current row of the matrix menu.
    int iActiveRow = 1;

    TLookupEdit *edtModelKodu;
    QLineEdit *edtModelAdi;
    QLineEdit *edtKisaAdi;
    TLookupEdit *edtKDV;
    QLineEdit *edtKDVID;
    TLookupEdit *edtBirim;
    QLineEdit *edtBirimID;
    TLookupEdit *edtBirim2;
    QLineEdit *edtBirimID2;
    TNumberEdit *edtBirimCarpan2;
    TLookupEdit *edtBirim3;
    QLineEdit *edtBirimID3;
    TNumberEdit *edtBirimCarpan3;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    TNumberEdit *edtKarYuzde;
    TNumberEdit *edtMasrafYuzde;
    QSpinBox *edtVade;
    TLookupEdit *edtReyonAdi;
    QLineEdit *edtReyonID;
    TLookupEdit *edtUreticiAdi;
    QLineEdit *edtUreticiID;
    TLookupEdit *edtCariAdi;
    QLineEdit *edtCariID;
    TLookupEdit *edtDetayKod;
    QLineEdit *edtDetayKodID;
    QLineEdit *edtAciklama;
    QSpinBox *edtTaksitSayisi;
    QComboBox *cbxCalismaSekli;
    TNumberEdit *edtAlisIsk;
    TNumberEdit *edtSatisIsk;
    std::array<TLookupEdit *, 10> edtOzelKod{};
    std::array<QLineEdit *, 10> edtOzelKodID{};
    std::array<QLabel *, 10> lblOzelKod{};
    QComboBox *cbxFiyatlandirma;
    TLookupEdit *edtBeden;
    QLineEdit *edtBedenID;
    TLookupEdit *edtKavala;
    QLineEdit *edtKavalaID;
    QTreeWidget *lstVColors;
    TDocumentGrid *grdMain;
    QLabel *lblInfo;

    // The pages after the model page; each needs a shown model.
    enum TPage { pgModel, pgBarkod, pgFiyat, pgHareket };
    TModelBarkodPage *tbsBarkod;
    TModelFiyatPage *tbsFiyat;
    TModelHareketPage *tbsHareket;

protected:
    void MainClear() override;
    void MainNew() override;
    bool MainSave() override;

private:
    void BuildFields();
    void BindFields();
    void BuildMatrix();
    void BuildPages();
    // Entering a page reads it again.
    void LoadPage(int AIndex);
    void FillColours();
    void ReadRequiredCodes();
    QString InputRefusal() const;
    void WriteModel();
    void CopyCells(int AKind, const QString &AText);
    void CutCode();
    bool HasSizeScale() const;

    std::array<TLookupField *, 10> fOzelKod{};
    bool fFillingColours = false;
    bool fKeepOnSaveAs = false;
    bool fAllColoursNext = true;
    bool fBuilding = false;
};
