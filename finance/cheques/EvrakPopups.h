#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QAction;
class QPushButton;
class TConnection;
class TReportGrid;
class TReportGridView;
class TStoredProc;
struct TEvrakFamily;
class TDecimal;

// The small modal windows of the cheques and notes: each runs one procedure
// when it is made, shows its rows read-only and exports them. The caller
// makes one with Create, keeps it in the window's instance variable, shows
// it modally; it frees itself when it closes. A failing procedure raises its
// error and leaves no window behind. AConn is the company connection unless
// given.
class TfrmEvrakPopup : public QDialog {
    Q_OBJECT
public:
    ~TfrmEvrakPopup() override;

    TReportGrid *grdList;
    TReportGridView *grdListDBTableView1;
    QPushButton *btnTamam = nullptr; // closes with OK (not on the limit report)
    QPushButton *btnKapat;
    QPushButton *btnExcel;
    std::unique_ptr<TStoredProc> spList;

    // "Excel": the whole grid, every level open, into the file the user
    // names; nothing when the dialog is cancelled.
    void btnExcelClick();

protected:
    TfrmEvrakPopup(const QString &AName, const QString &ACaption, bool AWithOk, TConnection *AConn);
    void done(int AResult) override;
    // The window's instance variable, emptied when it closes.
    TfrmEvrakPopup **fInstance = nullptr;
};

// "Çek Durum Raporu" / "Senet Durum Raporu": the documents that moved one
// cheque (note), AValue its line ID as text.
class TfrmEvrakDurumRaporu : public TfrmEvrakPopup {
    Q_OBJECT
public:
    static TfrmEvrakDurumRaporu *Create(const TEvrakFamily &AFamily, const QString &AValue,
                                        TConnection *AConn = nullptr);

private:
    TfrmEvrakDurumRaporu(const TEvrakFamily &AFamily, TConnection *AConn);
};
using TfrmCekDurumRaporu = TfrmEvrakDurumRaporu;
using TfrmSenetDurumRaporu = TfrmEvrakDurumRaporu;

// "Çek Limit Raporu [Çek Limiti = …]": the months of an own-cheque voucher
// whose cheques go over the monthly limit.
class TfrmCekLimitRaporu : public TfrmEvrakPopup {
    Q_OBJECT
public:
    static TfrmCekLimitRaporu *Create(qint64 BelgeID, const TDecimal &CekLimitiAy,
                                      TConnection *AConn = nullptr);

private:
    explicit TfrmCekLimitRaporu(TConnection *AConn);
};

// "Çek Ödeme Raporu": the own cheques still to pay around a due date, one
// level of due dates and their cheques under each.
class TfrmCekOdemeRaporu : public TfrmEvrakPopup {
    Q_OBJECT
public:
    static TfrmCekOdemeRaporu *Create(const QString &AVadeTarihi, TConnection *AConn = nullptr);

    QAction *TumunuGoster1; // "Tümünü Göster", Ctrl+G
    QAction *TumunuGizle1;  // "Tümünü Gizle", Ctrl+H

private:
    explicit TfrmCekOdemeRaporu(TConnection *AConn);
};

// Shows the window AInstance holds modally; when it closes it is gone and
// AInstance is nullptr again.
int ShowEvrakPopup(TfrmEvrakPopup *&AInstance);

// The open windows, nullptr while there is none.
extern TfrmEvrakPopup *frmCekDurumRaporu;
extern TfrmEvrakPopup *frmSenetDurumRaporu;
extern TfrmEvrakPopup *frmCekLimitRaporu;
extern TfrmEvrakPopup *frmCekOdemeRaporu;
