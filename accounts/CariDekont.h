#pragma once
#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TConnection;
class TDataSet;
class TNumberEdit;
class TStoredProc;

// The arithmetic of a debit/credit note: lira on one side, the currency
// amount (negative for a credit) and the rate between them. Amounts are
// rounded to 2 decimals, the rate to 4, halves away from zero.
namespace CariDekont {

struct TTutar {
    TDecimal Borc;
    TDecimal Alacak;
    TDecimal DovizKuru;
    TDecimal DovizTutari;
};

// The four handlers of the panel. Each first sets a rate that is not above 0
// to 1.
TTutar BorcChanged(TTutar A);        // Alacak 0, the currency amount from Borç
TTutar AlacakChanged(TTutar A);      // Borç 0, the currency amount (negative) from Alacak
TTutar DovizTutariChanged(TTutar A); // and the rate changed: the lira side from the currency
TTutar DovizChosen(TTutar A, const TDecimal &AKur);

// The rate of a stored note: |(BORC + ALACAK) / DOVIZTUTARI| to 4 decimals,
// 1 for a note without a currency amount.
TDecimal ReopenedRate(const TDecimal &ABorc, const TDecimal &AAlacak, const TDecimal &ADovizTutari);

// A new note's code: "CD_", the date in the short date format and the time
// in the long one, both without their separators.
QString NewNoteCode(const QDateTime &AAt);

// The first of the save checks that refuses, by its text; empty when none does.
QString SaveRefusal(const QString &AKod, const TDecimal &ABorc, const TDecimal &AAlacak);

} // namespace CariDekont

// The note panel pnlDekont of the account's movement page: one debit/credit
// note (movement type 54) of the loaded account, new or changed.
class TCariDekontPanel : public QFrame {
    Q_OBJECT
public:
    // The card's own currency item, one per entry of the currency list; the
    // core has a currency class of the same name, hence nested here.
    struct TDoviz {
        TDoviz(int ADovizID, const TDecimal &ADovizKuru)
            : fDovizID(ADovizID), fDovizKuru(ADovizKuru) {}
        int fDovizID;
        TDecimal fDovizKuru;
    };

    // Fills the currency list once from the current sales rates.
    explicit TCariDekontPanel(TConnection &AConn, QWidget *AParent = nullptr);

    void SetAccount(const QString &ACariID) { fCariID = ACariID; }
    // "Kayıt" follows the update right, "Sil" the card's delete button.
    void SetRights(bool ACanUpdate, bool ACanDelete);

    // "Cari Hareket Dekontu": an empty note of today.
    void NewNote();
    // A note row of the movement report (its CARIHAREKETID and amounts).
    void OpenNote(const TDataSet &ARows, int ARow);

    // "Kayıt" and "Sil"; true when the database changed.
    bool Save();
    bool Delete();

    const std::vector<TDoviz> &Currencies() const { return fCurrencies; }
    const TDoviz *ChosenCurrency() const;
    CariDekont::TTutar Amounts() const;

    QLineEdit *edtDekontTarih;
    QLineEdit *edtDekontKod;
    TNumberEdit *edtDekontBorc;
    TNumberEdit *edtDekontAlacak;
    QComboBox *cbxDekontDovizTipi;
    TNumberEdit *edtDekontDovizKuru;
    TNumberEdit *edtDekontDovizTutari;
    QPlainTextEdit *edtDekontAciklama;
    QLineEdit *edtDekontID;
    QLabel *lblDovizNot;
    QPushButton *btnDekontKayit;
    QPushButton *btnDekontSil;
    QPushButton *btnDekontKapat;

signals:
    // A note was saved or deleted; the panel has hidden itself.
    void NoteChanged();

private:
    void FillCurrencies();
    // Runs a handler unless one is running already, then shows its amounts.
    template <typename THandler> void Handle(THandler AHandler);
    // The currency list's "Tag" is 1 while a handler runs (or the panel fills
    // itself): a change made meanwhile starts no other handler.
    bool Handling() const;
    void SetHandling(bool AOn);
    void ShowAmounts(const CariDekont::TTutar &A);
    void ShowPanel();
    // One call in its own transaction; on success the panel hides and tells.
    bool Run(const QString &AProc, const QString &AFailure,
             const std::function<void(TStoredProc &)> &AParams);

    TConnection &fConn;
    QString fCariID;
    std::vector<TDoviz> fCurrencies;
    bool fCanDelete = true;
};
