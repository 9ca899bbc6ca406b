#pragma once
#include "core/forms/GridTanim.h"

class QPlainTextEdit;
class TDateEdit;
class TDocumentGrid;
class TLookupEdit;
class TNumberEdit;

// The chemical product tracking document ("Kimya Ürün Takip Formu"): a
// customer's product with the process types it is to go through, ticked in
// a matrix of one column per process group, and the person responsible for
// each group.
class TfrmKimyaUrunTakip : public TfrmGridTanim {
    Q_OBJECT
public:
    explicit TfrmKimyaUrunTakip(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    // The columns of the responsible grid.
    enum { colNo, colGrup, colSorumlu, colSorumID, colGrupID };

    void Clear() override;
    void edtIDChange() override;
    void SaveAs() override;
    void btnNewClick() override;

    // A matrix cell of a type: its tick as the user leaves it.
    bool IsTicked(int ACol, int ARow) const;
    void SetTicked(int ACol, int ARow, bool ATicked);
    // The matrix column of a group (-1 when the table has no such group now).
    int GroupColumn(qint64 AGroupID) const;
    // The responsible row of a group (-1 when it has none).
    int SorumluRow(qint64 AGroupID) const;
    // F10 in the responsible grid: the persons of the row's group.
    void grdSorumluLookup();

    void edtBelgeKoduLookup();

    TLookupEdit *edtBelgeKodu;
    TDateEdit *edtBelgeTarihi;
    QLineEdit *edtStokID;
    TLookupEdit *edtStokKodu;
    QLineEdit *edtStokAdi;
    QLineEdit *edtCariID;
    TLookupEdit *edtCariAdi;
    TNumberEdit *edtMiktar;
    QPlainTextEdit *mMoAciklama;
    QLineEdit *edtUrunSorumluID;
    TLookupEdit *edtUrunSorumlu;
    QLineEdit *edtSevkSorumluID;
    TLookupEdit *edtSevkSorumlu;
    QWidget *tbsSorumlu;
    TDocumentGrid *grdSorumlu;

protected:
    void ShowLines() override;
    void TakeLines() override;
    void DocumentSaved() override;

private:
    void BuildMatrix();
    void AddSorumluRow(qint64 AGroupID, const QString &AGroupName);

    bool fLoading = false;
};
