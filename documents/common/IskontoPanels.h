#pragma once
#include "documents/common/LineArithmetic.h"

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class TDateEdit;
class TNumberEdit;

// The discount panel "İSKONTO BİLGİLERİ" of a document form: every discount
// and amount of one line, the entries the user changes and what the line
// arithmetic works out from them (CalculateIsk). It moves values between its
// edits and a TIskontoPanel; the form decides which line it stands for.
class TIskontoPaneli : public QWidget {
    Q_OBJECT
public:
    explicit TIskontoPaneli(QWidget *parent = nullptr);

    // Every edit from the panel's values (the header's discount amount
    // shown beside its percentages).
    void Show(const TIskontoPanel &APanel, const TDecimal &AFatIskTL);
    // The panel's values with what the user entered; the worked-out ones as
    // last shown.
    TIskontoPanel Entered() const;
    // The expiry date edit and its label (the purchase forms show them).
    void ShowExpiryDate(bool AShown);
    // The expense amount and its label (the waybill has no expenses).
    void ShowExpense(bool AShown);

    TNumberEdit *edtSatBirimFiyat, *edtSatMiktar;
    std::array<TNumberEdit *, 6> edtSatIsk;
    TNumberEdit *edtSatIskTL, *edtSatMalFazIsk, *edtSatUrunIskTutar, *edtSatMasrafTutari;
    TNumberEdit *edtSatHariciIsk, *edtSatHariciIskTL, *edtSatHariciIskToplam;
    TNumberEdit *edtSatSatirIskToplam, *edtSatFatIskToplam;
    std::array<TNumberEdit *, 3> edtSatFatIsk;
    TNumberEdit *edtSatFatIskTL, *edtSatTutar, *edtSatIskToplam, *edtSatMaliyetTutar;
    // Worked out, read-only.
    std::array<TNumberEdit *, 6> edtSatIskTutar;
    TNumberEdit *edtSatMalFazIskTutar, *edtSatHariciIskTutar;
    std::array<TNumberEdit *, 3> edtSatFatIskTutar;
    TNumberEdit *edtSatMaliyetFiyati;
    TDateEdit *edtSonKulTarihi;
    QLabel *lblSonKulTarihi;
    QLabel *lblSatMasrafTutari = nullptr;
    QPushButton *btnIskOk, *btnIskClose;

signals:
    // A percentage or amount edit was left: the panel is to be worked out again.
    void Edited();
    // Ctrl+K (or Ctrl with the numeric-pad plus) in a discount edit: 0 to 5
    // the six discounts, 6 the external percentage, 7 the external amount.
    void ApplyToLower(int AEntry);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // Every edit with the panel's value it stands for.
    std::vector<std::pair<TNumberEdit *, TDecimal *>> Pairs(TIskontoPanel &APanel) const;
    // The entries that pass on to the lines below, in ApplyToLower's order.
    std::array<TNumberEdit *, 8> fLowerEntries{};
};
