#pragma once
#include "accounts/reports/CariRaporAddon.h"

class QMenu;
struct TEvrakFamily;

// The cheque and note reports: "Çek Raporu", "Ödenmeyen Çek Raporu",
// "Senet Raporu" and "Ödenmeyen Senet Raporu", one form for the four. Each
// runs on the accounts chosen ("Cari Seçimi", or "Tüm Cariler") and the kind
// of its combo (received or given, index 0 or 1); the full reports also take
// the document and due dates, the position, the voucher and, for cheques,
// the bank and the cheque-number range; the unpaid reports take the due
// dates in the base's date edits.
class TfrmEvrakRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    TfrmEvrakRapor(const TEvrakFamily &AFamily, bool AOdenmeyen, QWidget *parent = nullptr,
                   TConnection *AConn = nullptr);
    ~TfrmEvrakRapor() override;

    const TEvrakFamily &Family() const { return fFamily; }
    bool IsOdenmeyen() const { return fOdenmeyen; }
    // The voucher movement type the kind combo stands for (21 + index, 60 + index).
    int HareketTipID() const;

    bool btnRaporClick() override;
    // "Evrak Kaydı": the focused row's voucher of the kind chosen.
    void mnuEvrakKaydiClick() override;
    // "Toplu Çek Yazdırma" (cheque report): the cheques of every row the
    // grid shows through its filter, in its order, printed through the
    // design "Print\TOPLUCEK.fr3"; "Yazdırma Dizaynı" (MenuItem1) opens the
    // designer on them instead.
    void btnTopluPrintClick();
    void MenuItem1Click();
    // The design file's full path.
    static QString TopluCekPath();
    // The cheque IDs the bulk print takes: of the rows shown, in their order.
    QString ShownChequeIDs() const;

    QComboBox *cbxCekTuru;
    QComboBox *cbxCekPozisyon = nullptr;
    TDateEdit *edtIlkVade = nullptr;
    TDateEdit *edtSonVade = nullptr;
    TLookupEdit *edtBelgeKodu = nullptr;
    QLineEdit *edtBelgeID = nullptr;
    TLookupEdit *edtBankaAdi = nullptr;
    QLineEdit *edtBankaID = nullptr;
    QLineEdit *edtIlkCekNo = nullptr;
    QLineEdit *edtSonCekNo = nullptr;
    QPushButton *btnTopluPrint = nullptr;
    QMenu *popTopluPrint = nullptr;
    QAction *MenuItem1 = nullptr;

private:
    void BuildColumns();

    const TEvrakFamily &fFamily;
    bool fOdenmeyen;
    bool fDesign = false; // set by "Yazdırma Dizaynı" for the next bulk print
};

class TfrmCekRapor : public TfrmEvrakRapor {
    Q_OBJECT
public:
    explicit TfrmCekRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmCekOdenmeyenRapor : public TfrmEvrakRapor {
    Q_OBJECT
public:
    explicit TfrmCekOdenmeyenRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmSenetRapor : public TfrmEvrakRapor {
    Q_OBJECT
public:
    explicit TfrmSenetRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
class TfrmSenetOdenmeyenRapor : public TfrmEvrakRapor {
    Q_OBJECT
public:
    explicit TfrmSenetOdenmeyenRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
};
