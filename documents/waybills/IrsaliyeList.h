#pragma once
#include "core/forms/ListMain.h"

class QFrame;
class QLineEdit;
class QPushButton;
class TConnection;
class TListDateFilter;

// "İrsaliye Listesi": the waybills newest first, narrowed by what the caller
// set in documents/DocumentListValues.h just before it made the list (the
// movement type, the status, the account, the warehouse, the stocks) and
// reset after it closed; a fuel station's shift account (ListVardiyaHesapID)
// lists that account's waybills alone, without the search edits' criteria.
// The date panel (F10) limits the days while its filter is on. "Detay
// Göster" shows the lines of the current waybill below the list.
class TfrmlstIrsaliye : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstIrsaliye(bool AMultiSelect = false,
                             const QString &AIndexFieldName = QStringLiteral("ID"),
                             const QString &ASetFieldName = QString(),
                             const QString &ASetFieldValue = QString(), QWidget *parent = nullptr,
                             TConnection *AConn = nullptr);

    // The date panel, hidden until called; "tag" 1 while its filter is on.
    QFrame *pnlTarih;
    QLineEdit *edtIlkTarih;
    QLineEdit *edtSonTarih;
    QPushButton *btnFilter;      // "Filtrele"
    QPushButton *btnFilterClear; // "Temizle"
    bool DateFilterOn() const;

    // "Detay Göster": the lines of the current waybill ("SP_IRSALIYE_DETAY_LIST;1")
    // in the detail panel, shown; its "Kapat" hides it.
    void DetayGoster1Click();
    QAction *DetayGoster1;
    QFrame *pnlDetay;
    TListGrid *grdDetay;
    QPushButton *btnDetayKapat;

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormCreate() override;
    bool FormKeyDown(QObject *Sender, QKeyEvent *Key) override;

private:
    void BuildDetailPanel();
    TListDateFilter *fDates;
};

// Opens the waybill list for one choice and writes the chosen waybill's ID
// into AIDTarget (which loads it in the waybill form). The list's filters are
// the caller's. True when a waybill was chosen.
bool ChooseIrsaliye(QWidget *AParent, TConnection *AConn, QLineEdit *AIDTarget);
