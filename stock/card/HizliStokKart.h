#pragma once
#include "core/forms/Tanim.h"
#include "stock/card/StokMainRecord.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class TConnection;
class TLookupEdit;
class TNumberEdit;
class TStoredProc;
class TfrmlstMain;
struct TOtomatikKodChoice;

// The quick stock card ("Hızlı Stok Açma Ekranı"): the essentials of a stock
// in one small touch window, on the stock card's record, procedures, rights,
// automatic codes and change log. Callers show it modally and delete it; in
// price mode only the sales price and the detail code can be changed and the
// first save closes it.
class TfrmHizliStokTanim : public QDialog {
    Q_OBJECT
public:
    TfrmHizliStokTanim(const QString &AStokID, bool AIsFiyat, bool AIsNew,
                       QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmHizliStokTanim() override;

    bool IsNew = false;
    // The user's update right on the stock card.
    bool IsUpdate = false;
    bool IsFirstRun = true;
    // The stock card's form ID; 0 while it is not known.
    int fFormID = 0;

    bool IsFiyat() const { return fIsFiyat; }
    // The code and the sales price as the last load left them.
    const QString &LoadedKod() const { return fLoadedKod; }
    const TDecimal &LoadedPrice() const { return fLoadedPrice; }
    // The ID of the stock saved last in this showing; 0 before a save.
    qint64 SavedID() const { return fSavedID; }

    // The first showing's steps (run by the first show; once).
    void FormShow();
    void btnNewClick();
    bool btnSaveClick();
    void btnDeleteClick();
    void btnSearchClick();
    void btnPriorClick();
    void btnLastClick();
    // "SP_FIND_ID;1" from the stock in edtID.
    void Navigation(TNavigationType AType);
    // Leaving "Barkod" after a change: the stock of the code or of the barcode,
    // or, for a new stock, the product from the web service.
    void edtStokKoduExit();
    // A code of the length from the prefix in "Barkod".
    void CreateBarkod(int AUzunluk);
    // Enter in "Detay Kodu".
    // The lookup list of a field (its edit); nothing for another control.
    // The card's keys; true when the key was used.
    bool FormKeyDown(QKeyEvent *AKey);

    QLineEdit *edtID;
    QLineEdit *edtStokKodu;
    QPushButton *btnBarkod7;
    QPushButton *btnBarkod8;
    QPushButton *btnBarkod13;
    QLineEdit *edtStokAdi;
    TNumberEdit *edtFiyat;
    QLabel *lblKarYuzde;
    TNumberEdit *edtAlisFiyat;
    QComboBox *cbxTartili;
    TLookupEdit *edtToptanKDV;
    QLineEdit *edtToptanKDVID;
    TLookupEdit *edtPerakendeKDV;
    QLineEdit *edtPerakendeKDVID;
    TLookupEdit *edtPosDepartmani;
    QLineEdit *edtPosDepartmanID;
    TLookupEdit *edtBirim;
    QLineEdit *edtBirimID;
    TLookupEdit *edtGrupAdi;
    QLineEdit *edtGrupID;
    TLookupEdit *edtDetayKod;
    QLineEdit *edtDetayKodID;
    QPushButton *btnToptanKDVList;
    QPushButton *btnPerakendeKDVList;
    QPushButton *btnDepartmanList;
    QPushButton *btnBirimList;
    QPushButton *btnGrupList;
    QPushButton *btnDetayKodList;
    QLabel *ImgOtoBarkod;
    QWidget *pnlKeyboard;
    QPushButton *btnNew;
    QPushButton *btnSave;
    QPushButton *btnDelete;
    QPushButton *btnSearch;
    QPushButton *btnPrior;
    QPushButton *btnLast;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    void Build();
    void FormCreate();
    void LoadStok(const QString &AID);
    void ShowStok(qint64 AID);
    bool LookupByCode(const QString &AKod);
    void LookupWeb(const QString &AKod);
    // The checks before the transaction; false: refused (the refusal shown).
    bool SaveChecks(bool AIsNew);
    // The record to save: for a saved stock the record as loaded, so that
    // what the card does not show goes back unchanged; then what it shows.
    TStokMainRecord CardRecord(bool AIsNew) const;
    bool TartiliAllowed();
    QString PriceWarning();
    qint64 FiyatTipID(const QString &AAlisSatis);
    bool SaveTransaction(bool AIsNew, qint64 AAlisFiyatTipID);
    void AfterSave(bool AIsNew);

    TConnection *fConn;
    std::unique_ptr<TStoredProc> spDo;
    QString fStartID;
    bool fIsFiyat = false;
    QString fLoadedKod;
    TDecimal fLoadedPrice;
    bool fKoduEdited = false;
    qint64 fSavedID = 0;
    std::unique_ptr<TOtomatikKodChoice> fPendingKod;
    // The regular fields, bound to the stock record's columns.
    TFieldBindings fBindings;
    // The stock as the last load read it, with its row version.
    TStokMainRecord fRecord;
};

// The on-screen keyboard of the touch cards ("pnlKeyboard"): its keys never
// take the focus and type into the control that has it.
QWidget *MakeTouchKeyboard(QWidget *AParent);

// A touch card works under the rights and the form ID of the definition card
// AFormName: the first catalogue action of that name gives AFormID, the
// insert right keeps ANew and ASave enabled, the delete right ADelete, and
// AIsUpdate the update right. Without such an action "FORM BİLGİSİ ALINAMADI"
// is shown and the three buttons are disabled.
void ApplyTouchCardRights(TConnection &AConn, const QString &AFormName, QPushButton *ANew,
                          QPushButton *ASave, QPushButton *ADelete, int &AFormID, bool &AIsUpdate);

// "SP_FIND_ID;1" of a touch card on ATable from the record ACurrentID: the
// card's title becomes ACaption with the record count, and AShow gets the ID
// found (0 when there is none: the card is to be emptied). A database error
// is shown.
void TouchCardNavigate(QWidget *ACard, TStoredProc &ASp, TNavigationType AType,
                       const QString &ATable, const QString &ACurrentID, const QString &ACaption,
                       const std::function<void(qint64)> &AShow);

// What follows a touch card's save that leaves the card open: a new record
// (ANewClick) when the company setting "KAYITSONRASIYENIKAYIT" is "1" and ANew
// is enabled, otherwise the data module's confirmation alert.
void TouchCardAfterSave(TConnection &AConn, const QPushButton *ANew,
                        const std::function<void()> &ANewClick);

// The automatic code of a touch card's new record, when the company uses
// automatic codes and the form has a series: written into AKodEdit and kept in
// APending, which the save takes for good inside its transaction. False, the
// error shown, when the series cannot give a code.
bool ProposeTouchCardCode(TConnection &AConn, int AFormID, QLineEdit *AKodEdit,
                          std::unique_ptr<TOtomatikKodChoice> &APending);

// The open quick stock card, nullptr when none is open.
extern TfrmHizliStokTanim *frmHizliStokTanim;

// The card as the stock list's popup commands show it: modal on the focused
// stock, in new-record or edit mode; it gives back the stock it showed last
// (its edtID; 0 when empty).
qint64 ShowHizliStokTanim(QWidget *AParent, qint64 AStokID, bool ANewRecord);
