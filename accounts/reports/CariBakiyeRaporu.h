#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QPushButton;
class TConnection;
class TReportGrid;
class TReportGridView;
class TStoredProc;

// "Cari Bakiye Raporu": the balance of one account as the database keeps it,
// in a small modal window with a spreadsheet export. No report form: the
// caller passes the account and shows the window.
class TfrmCariBakiyeRaporu : public QDialog {
    Q_OBJECT
public:
    // The window for the account AValue (its ID as text), its balance read.
    // A database error propagates, and no window is left behind. The caller
    // keeps it in frmCariBakiyeRaporu and shows it modally; it frees itself
    // when it closes. AConn is the company connection unless given.
    static TfrmCariBakiyeRaporu *Create(const QString &AValue, TConnection *AConn = nullptr);
    ~TfrmCariBakiyeRaporu() override;

    TReportGrid *grdList;
    TReportGridView *grdListDBTableView1;
    QPushButton *btnTamam; // closes with OK
    QPushButton *btnKapat; // closes with Cancel, as Esc does
    QPushButton *btnExcel;
    std::unique_ptr<TStoredProc> spList;

    // "Excel": the grid into the file the user names; nothing when cancelled.
    void btnExcelClick();

protected:
    void done(int AResult) override;

private:
    explicit TfrmCariBakiyeRaporu(TConnection *AConn);
    void Open(const QString &AValue);
};

// The open balance window, nullptr while there is none.
extern TfrmCariBakiyeRaporu *frmCariBakiyeRaporu;
