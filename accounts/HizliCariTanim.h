#pragma once
#include "core/forms/Tanim.h"
#include "core/hooks/Pos.h"
#include "core/text/Decimal.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCariHareketPanel;
class TConnection;
class TStoredProc;
struct TOtomatikKodChoice;

// The quick account card ("Hızlı Cari Açma Ekranı"): a touch window in which
// a cashier or the back office makes, finds, corrects or deletes a customer
// with its everyday data, sees its movements and collects its debt. It works
// under the rights, automatic codes and change log of the account card
// "frmCariTanim"; every other value of a new account is a company default
// read when the card is made.
//
// The caller shows it modally and reads the account it shows last from
// edtID, edtCariKodu, edtCariAdi and edtCariAdresID (edtID empty: none). A
// caller-ID caller puts the number into edtCariTelefon and sets that edit's
// "Tag" property to 1 before showing it; the card then closes after a save,
// as it does when a name prefix was given.
class TfrmHizliCariTanim : public QDialog {
    Q_OBJECT
public:
    // ACariAdi: a name prefix ("\b" counts as none); ACariID: the account to
    // show (may be empty); AIsNew: a new account after that one was shown.
    TfrmHizliCariTanim(const QString &ACariAdi, const QString &ACariID, bool AIsNew,
                       QWidget *AParent = nullptr, TConnection *AConn = nullptr);
    ~TfrmHizliCariTanim() override;

    // The account card's form ID; 0 while it is not known.
    int fFormID = 0;
    // The user's update right on the account card.
    bool IsUpdate = false;
    bool IsFirstRun = true;
    // The company defaults of a new account; 0 where none was read.
    qint64 CariTipID = 0;
    qint64 CariGrupID = 0;
    qint64 CariBolgeID = 0;
    qint64 CariDovizID = 0;
    qint64 CariAlisFiyatTipID = 0;
    qint64 CariSatisFiyatTipID = 0;
    // The creation warning of the first default that was not found (the
    // others were not read); empty when all were read.
    QString fMissingDefault;

    const QString &LoadedKod() const { return fLoadedKod; }

    // The first showing's steps (the first show runs them; once).
    void FormShow();
    void btnNewClick();
    bool btnSaveClick();
    bool btnDeleteClick();
    void btnSearchClick();
    void btnPriorClick();
    void btnLastClick();
    // "TAHSİLAT": true when a collection was booked.
    bool btnTahsilatClick();
    // The payment rows of a completed payment screen booked in one
    // transaction; false (nothing booked, the refusal or error shown) otherwise.
    bool BookCollection(const std::vector<TOdemeSatiri> &ARows);
    // "SP_FIND_ID;1" from the account in edtID.
    void Navigation(TNavigationType AType);
    // Leaving the code edit after a change: the account of that code.
    void edtCariKoduExit();
    // The card's keys; true when the key was used.
    bool FormKeyDown(QKeyEvent *AKey);
    // Whether the page control may leave the definition page now.
    bool CanChangePage() const;

    QTabWidget *pgMain;
    QWidget *tbsTanim;
    QWidget *tbsHareket;
    QLineEdit *edtID;
    QLineEdit *edtCariKodu;
    QLineEdit *edtCariAdi;
    QLineEdit *edtVergiDairesi;
    QLineEdit *edtVergiNo;
    QLineEdit *edtEMail;
    QPlainTextEdit *edtCariAdres;
    QLineEdit *edtCariAdresID;
    QLineEdit *edtCariIlce;
    QLineEdit *edtCariIl;
    QLineEdit *edtCariTelefon;
    QLineEdit *edtBakiye;
    QWidget *pnlKeyboard;
    QPushButton *btnNew;
    QPushButton *btnSave;
    QPushButton *btnDelete;
    QPushButton *btnSearch;
    QPushButton *btnPrior;
    QPushButton *btnLast;
    QPushButton *btnTahsilat;
    QPushButton *btnCancel;
    TCariHareketPanel *pnlHareket;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void done(int AResult) override;

private:
    void Build();
    void BuildTanim();
    void FormCreate();
    void ReadRights();
    void ReadDefaults();
    void LoadCari(const QString &AID);
    void ShowCari(qint64 AID);
    void PageChanged(int AIndex);
    // The checks before the transaction; false: refused (the refusal shown).
    bool SaveChecks(bool AIsNew);
    void SetSaveParameters(TStoredProc &ASp, bool AIsNew) const;
    bool ClosesAfterSave() const;

    TConnection *fConn;
    std::unique_ptr<TStoredProc> spDo;
    QString fCariAdi;
    QString fStartID;
    bool fIsNew = false;
    QString fLoadedKod;
    QVariant fLoadedVersion;
    bool fKoduEdited = false;
    int fPage = 0;
    std::unique_ptr<TOtomatikKodChoice> fPendingKod;
};

// The open quick account card, nullptr when none is open.
extern TfrmHizliCariTanim *frmHizliCariTanim;

// The card as the account list's F2 and F3 show it: modal on the account,
// for a new account or for editing; it gives back its edtID when it closes.
QString ShowHizliCariTanim(QWidget *AParent, const QString &ACariID, bool ANewRecord);
