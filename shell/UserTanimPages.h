#pragma once
#include "core/forms/TanimPage.h"

#include <vector>

class QPushButton;
class TLookupEdit;
class TfrmlstMain;

// A row a list handed back: its ID and, when asked for, one of its texts.
struct TChosenRow {
    qint64 ID = 0;
    QString Text;
};
// The rows chosen in a list that ran (several where it lets the user mark them).
std::vector<TChosenRow> ChosenRows(TfrmlstMain &AList, const QString &ATextField = QString());

// "Kullanıcı Varsayılanları": the warehouse, currency, cash box, bank and
// account a user's documents start with, one row at a time.
class TUserDefaultsPage : public TTanimPage {
    Q_OBJECT
public:
    TUserDefaultsPage(ITanimPageHost &AHost, int AIndex, QWidget *AParent = nullptr);

    QLineEdit *edtDepoID, *edtDovizID, *edtKasaID, *edtBankaID, *edtCariID;
    TLookupEdit *edtDepoKodu, *edtDovizKodu, *edtKasaKodu, *edtBankaKodu, *edtCariKodu;

protected:
    QWidget *FirstField() const override;
};

// "Kullanıcı Stokları" and "Kullanıcı Carileri": the stocks (accounts) given
// to the user, added from the stock (account) list and taken off in a
// selection.
class TUserAssignPage : public TTanimPage {
    Q_OBJECT
public:
    enum class TKind { Stok, Cari };
    TUserAssignPage(ITanimPageHost &AHost, TKind AKind, int AIndex, QWidget *AParent = nullptr);

    QPushButton *btnSecim;

    // Adds the rows chosen in the list after the question.
    void AssignFromList();
    // Removes the selected rows in one transaction, which Esc held during the
    // run stops (nothing removed); true when the removal was committed.
    bool RemoveSelected();
    // Stands on the row of the stock (account) chosen in the list, or warns.
    void SearchAssigned();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TKind fKind;
    bool fRemoving = false;
    bool fEscPressed = false;
};
