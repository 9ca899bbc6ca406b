#pragma once
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QPushButton;
class TConnection;
class TReportGrid;
class TReportGridView;
class TStoredProc;
struct TReportColumn;

// The small report windows of one saved document: the caller names the read
// procedure of its kind (its ";1" included) and the document's ID, and shows
// the window modally. They know no document kind: every document form opens
// them with its own procedures.
class TfrmBelgeRaporPopup : public QDialog {
    Q_OBJECT
public:
    ~TfrmBelgeRaporPopup() override;

    TReportGrid *grdList;
    TReportGridView *grdListDBTableView1;
    QPushButton *btnTamam; // closes with OK
    QPushButton *btnKapat; // closes with Cancel, as Esc does
    QPushButton *btnExcel;
    std::unique_ptr<TStoredProc> spList;

    // "Excel": every row into the .xlsx file the user names; nothing when
    // cancelled.
    void btnExcelClick();

protected:
    TfrmBelgeRaporPopup(const QString &AFormName, const QString &ACaption,
                        std::vector<TReportColumn> AColumns, TConnection *AConn);
    // The procedure opened with "@ID" = AValue. Only a read procedure the
    // connection knows is opened: a caller cannot make the window run one
    // that writes. A refusal or a database error propagates.
    void Open(const QString &AProcedureName, const QString &AValue);
    void done(int AResult) override;
};

// "Gramaj Raporu": the gramage of each stock of the document, with their sum.
class TfrmGramajRaporu : public TfrmBelgeRaporPopup {
    Q_OBJECT
public:
    // The window for the document AValue (its ID as text), opened over
    // AProcedureName. A database error propagates and leaves no window. The
    // window frees itself when it closes. AConn is the company connection
    // unless given.
    static TfrmGramajRaporu *Create(const QString &AProcedureName, const QString &AValue,
                                    TConnection *AConn = nullptr);
    ~TfrmGramajRaporu() override;

private:
    explicit TfrmGramajRaporu(TConnection *AConn);
};

// "KDV Matrah Raporu": the VAT base, the VAT and the total of each stock of
// the document at each rate, with their sums.
class TfrmKDVMatRahRaporu : public TfrmBelgeRaporPopup {
    Q_OBJECT
public:
    static TfrmKDVMatRahRaporu *Create(const QString &AProcedureName, const QString &AValue,
                                       TConnection *AConn = nullptr);
    ~TfrmKDVMatRahRaporu() override;

private:
    explicit TfrmKDVMatRahRaporu(TConnection *AConn);
};

// The open windows, nullptr while there is none.
extern TfrmGramajRaporu *frmGramajRaporu;
extern TfrmKDVMatRahRaporu *frmKDVMatRahRaporu;
