#pragma once
#include "core/forms/GridTanim.h"
#include "core/forms/ListMain.h"

class QPlainTextEdit;
class TDateEdit;
class TDocumentKind;
class TLookupEdit;
class TLookupField;
class TNumberEdit;

// The POS blocked-amount release vouchers' kind (finance/money/db/PosBlokeDatabase.h).
const TDocumentKind &BankaPosBlokeKind();

// "Banka Pos Bloke Fişleri Listesi": every release.
class TfrmlstBankaPosBloke : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstBankaPosBloke(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};

// "Banka Pos Bloke Fişleri": a bank's card collections of a date range
// gathered into one release. The lines are never typed: they are listed
// from the bank's blocked POS movements, deleted or saved.
class TfrmBankaPosBlokeKayit : public TfrmGridTanim {
    Q_OBJECT
public:
    explicit TfrmBankaPosBlokeKayit(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    enum {
        colNo,
        colBelgeTarihi,
        colID,
        colIsDelete,
        colBelgeKodu,
        colHareketTipi,
        colMasrafMerkezi,
        colTutar,
        colMasrafMerkeziID,
        colBankaHareketID,
        colCount
    };

    void Clear() override;
    void SaveAs() override;
    void CalculateTotal() override;
    void btnNewClick() override;
    void btnSearchClick() override;
    bool btnSaveClick() override;

    // "Pos Banka Hareketlerini Listele".
    void btnHareketListClick();
    void edtBelgeKoduButtonClick();
    void edtBelgeTarihiExit(TDateEdit *ASender);
    void mMoAciklamaExit();
    void BankaKartnaGit1Click();
    // "Pos Bloke Tutarı": the bank's amount still blocked.
    void ReadPosBlokeTutar();

    TLookupEdit *edtBelgeKodu;
    TDateEdit *edtBelgeTarihi;
    TLookupEdit *edtBankaKodu;
    QLineEdit *edtBankaID;
    QLineEdit *edtBankaAdi;
    TLookupEdit *edtMasrafMerkezi;
    QLineEdit *edtMasrafID;
    TDateEdit *edtBaslangicTarihi;
    TDateEdit *edtBitisTarihi;
    QPlainTextEdit *mMoAciklama;
    TNumberEdit *edtPosBlokeTutar;
    QPushButton *btnHareketList;
    TNumberEdit *edtToplamTutar;
    QAction *BankaKartnaGit1;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void DocumentLoaded() override;
    void DocumentSaved() override;
    // The movement's date, code, kind, cost centre and amount beside each line.
    void ShowLines() override;
    // A line is its movement.
    bool LineIsEmpty(const TDocumentRow &ALine) const override;

private:
    // The lines gone at once, the grid empty, the total 0.
    void EmptyLines();
    bool Saved() const;

    TLookupField *fBanka = nullptr;
};
