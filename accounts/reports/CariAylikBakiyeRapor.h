#pragma once
#include "accounts/reports/CariRaporAddon.h"

#include <QDate>
#include <QDateTime>

// "Ocak" ... "Aralık" of a date's month + "-" + its year ("Mart-2024").
QString AylikBakiyeBasligi(const QDate &ADate);
// The captions of AYYIL1 (eleven months back) to AYYIL12 (this month), by the
// database's clock; tests give the moment AAt instead.
QStringList AylikBakiyeBasliklari(TConnection &AConn, const QDateTime &AAt = QDateTime());

// "Cari Aylık Bakiye Raporu": the accounts' balance before the last twelve
// months and the movement of each of them.
class TfrmCariAylikBakiyeRapor : public TfrmCariRaporTanim {
    Q_OBJECT
public:
    explicit TfrmCariAylikBakiyeRapor(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmCariAylikBakiyeRapor() override;

    bool btnRaporClick() override;
    void FormShow() override;
    // The card of the focused row's account on its movements of the twelve
    // months: the open card is moved to it, or a new one is made.
    void mnuCariKartiClick() override;

    QCheckBox *chkSatis;
};
