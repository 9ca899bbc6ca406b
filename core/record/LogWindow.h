#pragma once
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TConnection;
class TDataSet;
class TListGrid;
class TLookupEdit;

// The change-log window "İşlem Logları": the insert, update and delete rows the
// change-log writer stored for one form, with the code before and after, the
// user and the time, filtered by user, time range, kind and codes.

// The criteria of the change-log list ("SP_LOG_BROWSE;1").
struct TLogCriteria {
    std::optional<int> FormID; // none: every form (the change-log report)
    std::optional<int> UserID;
    QDateTime IlkTarih;
    QDateTime SonTarih;
    QString IslemTipi; // "I", "U", "D"; "" for every kind
    QString OncekiKod; // as typed: "*" stands for any text
    QString YeniKod;
};

// The kind for an entry of the "İşlem Tipi" combo box (0 "Tüm Kayıtlar" gives "").
QString LogIslemTipiOfIndex(int AIndex);
// A typed code as a pattern of the database's match: trimmed, every "*" a "%".
QString LogCodePattern(const QString &AText);

// Runs "SP_LOG_BROWSE;1" with the criteria (a pattern only when the code is not
// empty) and returns its rows. Errors raise EDatabaseError.
TDataSet ReadLogRows(TConnection &AConn, const TLogCriteria &ACriteria);

// The user lookup button opens the program's user list (Hooks().Session.PickUser).

class TfrmLogs : public QDialog {
    Q_OBJECT
public:
    // AConn defaults to the company connection. The first date is now minus one
    // day and the last now; the list runs when the window is shown.
    explicit TfrmLogs(int AFormID, TConnection *AConn = nullptr, QWidget *parent = nullptr);
    ~TfrmLogs() override;

    int fFormID;
    TLookupEdit *edtUserCode;
    QLineEdit *edtUserID; // hidden
    QDateTimeEdit *edtIlkTarih;
    QDateTimeEdit *edtSonTarih;
    QComboBox *cbxIslemTipi;
    QLineEdit *edtOncekiKod;
    QLineEdit *edtYeniKod;
    QPushButton *btnOk; // "Rapor"
    QLabel *lblInfo;
    TListGrid *grdList; // "Gösterilecek Veri Bulunamadı" when empty; row count in the footer
    QPushButton *btnExcel;
    QPushButton *btnClose;

    // The criteria as the controls hold them.
    TLogCriteria Criteria() const;
    // The list; errors go to the error box as "Hata : " + text.
    void btnOkClick();
    // The save dialog and the spreadsheet file of every row.
    void btnExcelClick();
    // The user list; its choice fills edtUserID and edtUserCode.
    void edtUserCodeLookup();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TConnection *fConn;
    bool fShown = false;
};

// Writes the rows of a list as a spreadsheet file (the XML spreadsheet format
// that spreadsheet programs open under the ".xls" name): one header row with
// the captions, then the texts. False when the file cannot be written.
bool WriteSpreadsheetFile(const QString &AFileName, const QStringList &ACaptions,
                          const QList<QStringList> &ARows);

// How the definition and document forms open the window. The default shows
// TfrmLogs modally on the company connection; tests of other forms install
// their own.
using TLogWindowOpener = std::function<void(int AFormID)>;
void SetLogWindowOpener(TLogWindowOpener AOpener); // empty restores the window
void ShowLogWindow(int AFormID);
