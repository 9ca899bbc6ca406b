#pragma once
#include "accounts/reports/CariRaporAddon.h"
#include "core/text/Decimal.h"

#include <QDate>

class QButtonGroup;
class QGroupBox;
class QMenu;
class TNumberEdit;

// A reminder's text: every "[CARIADI]", "[TARIH]" and "[TUTAR]" of the
// template (exact case) replaced by the account's name, ATarih in the short
// date format and the balance formatted "0,.#0"; other bracketed words stay.
QString CariBorcSmsMesaji(const QString &ASablon, const QString &ACariAdi, const QDate &ATarih,
                          const TDecimal &ABakiye);

// "Cari Borç Alacak Raporu": the accounts' balances over a period, and an SMS
// reminder to every account of the result that owes money.
class TfrmCariBorcAlacakRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmCariBorcAlacakRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariBorcAlacakRapor() override;

    bool btnRaporClick() override;
    // Sends the reminders; "Rapor" is off meanwhile, and the recipients are
    // those of the result as it was when the sending began.
    void btnSendSmsClick();
    // "Sms Şablon Dizaynı", for administrators.
    void mnuSmsSablonClick();
    // The remaining SMS credit on the send button; silent on any failure.
    void RefreshKontor();
    static QString SendSmsCaption(); // "SMS Gönder"

    QGroupBox *rgpTutar;
    QButtonGroup *rgpTutarButtons;
    TNumberEdit *edtIlkTutar;
    TNumberEdit *edtSonTutar;
    QGroupBox *rgpVade;
    QButtonGroup *rgpVadeButtons;
    QPushButton *btnSendSms;
    QMenu *popSms;
    QAction *mnuSmsSablon;

private:
    bool fRaporAlindi = false;
};
