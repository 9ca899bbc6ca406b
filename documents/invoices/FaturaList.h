#pragma once
#include "core/forms/ListMain.h"

#include <QPixmap>

class QFrame;
class QLineEdit;
class QPushButton;
class TConnection;

// "Fatura Listesi": the invoice lookup of the invoice form, the price
// difference, the e-invoice lists and the other forms that pick invoices.
// What narrows it travels in the values of documents/DocumentListValues.h
// (the movement type, the price-difference and bulk-printing flags) and
// stock/lookups/StokLookupValues.h (LookupCariID, LookupDepoID); the caller
// sets them before it creates the list and resets them after it. The newest
// invoices come first; a search shows its first rows and reads the rest as
// the user scrolls down.
class TfrmlstFatura : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstFatura(bool AMultiSelect = false, const QString &AIndexFieldName = QString(),
                           const QString &ASetFieldName = QString(),
                           const QString &ASetFieldValue = QString(), QWidget *parent = nullptr,
                           TConnection *AConn = nullptr);

    // The date panel (F10), hidden until called; its "tag" property is the
    // date filter's switch (1 on, 0 off).
    QFrame *pnlTarih;
    QLineEdit *edtIlkTarih;
    QLineEdit *edtSonTarih;
    QPushButton *btnFilter;      // "Filtrele"
    QPushButton *btnFilterClear; // "Temizle"

    // "Filtrele" with the dates, "Temizle" without them: the search as Enter
    // runs it, the panel hidden. The caller's filters stay either way.
    void btnFilterClick();
    void btnFilterClearClick();
    bool DateFilterOn() const;

    // Whether the invoice of a row is locked, and the picture its status
    // column shows (none for an unlocked one).
    bool RowIsLocked(int ARow) const;
    QPixmap StatusImage(int ARow) const;
    static QPixmap LockImage();

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormCreate() override;
    void FormClose() override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;

private:
    void BuildDatePanel();
    class TListDateFilter *fDates = nullptr;
};

// Opens the invoice list for one choice and writes the chosen invoice's ID
// into AIDTarget (which loads it in the invoice form). With ABelgeKodu the
// list starts searched for that code. The list's filters are the caller's.
// True when an invoice was chosen.
bool ChooseFatura(QWidget *AParent, TConnection *AConn, QLineEdit *AIDTarget,
                  const QString &ABelgeKodu = QString());
