#pragma once
#include <QObject>

class QDate;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class TStoredProc;
class TfrmlstMain;

// What the document lists (the invoice and the waybill list) share.

// The columns every document list starts with: the hidden ID, then the code,
// the date, the account's code and name, the total ("0,.#0") and the
// warehouse.
void AddDocumentListColumns(TfrmlstMain &AList);

// The date panel of a document list: two
// dates in the short date format above the list's grid, hidden until F10,
// and the date filter it switches, kept in the panel's "tag" (1 on, 0 off)
// and off at first. "Filtrele" turns it on and "Temizle" off (AClearToToday:
// both dates back to today first); either searches again as Enter in the
// search edit does and hides the panel. While it is on the list sends
// "@ILKTARIH" and "@SONTARIH" as the two texts, otherwise neither.
class TListDateFilter : public QObject {
    Q_OBJECT
public:
    TListDateFilter(TfrmlstMain &AList, bool AClearToToday);

    // The dates the panel shows when the list is made: ADaysBack days before
    // today, and today.
    void SetDays(int ADaysBack);
    bool IsOn() const;
    // Switches the filter, searches and hides the panel.
    void Switch(bool AOn);
    void Show(bool AShow);
    // F10 shows the panel, Esc hides it while it shows; true when used.
    bool KeyDown(QKeyEvent *AKey);
    // "@ILKTARIH" and "@SONTARIH" as the filter has them.
    void SetParameters(TStoredProc &ADataSet) const;

    QFrame *pnlTarih;
    QLineEdit *edtIlkTarih;
    QLineEdit *edtSonTarih;
    QPushButton *btnFilter;      // "Filtrele"
    QPushButton *btnFilterClear; // "Temizle"

private:
    TfrmlstMain &fList;
    bool fClearToToday;
};
