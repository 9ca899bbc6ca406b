#pragma once
#include "core/forms/ListMain.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <array>
#include <optional>
#include <vector>

class TConnection;
class TNumberEdit;

// What the agreement check list reads, besides the account (LookupCariID of
// stock/lookups/StokLookupValues.h): the document's date and its payment kind
// (0 cash, 1 on credit; -1 any). The opener sets them before it creates the
// list and resets them (null, -1) afterwards.
inline QDate LookupBelgeTarihi;
inline int LookupIsVadeli = -1;

// "Satınalma Anlaşma Listesi": the purchase agreements of the account in force
// on the document's date, of its payment kind, for a new purchase document to
// take its invoice discounts and due days from. Every column of the agreement
// rides along hidden, so that the opener reads what it needs from the chosen
// row.
class TfrmlstSatinalmaAnlasmaKontrol : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstSatinalmaAnlasmaKontrol(QWidget *parent = nullptr, TConnection *AConn = nullptr,
                                            bool AMultiSelect = false);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
    void FormCreate() override;
};

// An agreement as a purchase document takes it: its three invoice discounts
// and its due days.
struct TSatinalmaAnlasma {
    qint64 ID = 0;
    std::array<TDecimal, 3> Isk;
    int Vade = 0;
};

// The agreements "SP_SATINALMA_ANLASMA_MAIN_KONTROL;1" finds for the account,
// the date and the payment kind (-1: any), in the database's order.
std::vector<TSatinalmaAnlasma> SatinalmaAnlasmalari(TConnection &AConn, qint64 ACariID,
                                                    const QDate &ABelgeTarihi, int AIsVadeli);

// The agreement list opened for one choice with its filters set (and reset
// after it closes); nothing when it was cancelled.
std::optional<TSatinalmaAnlasma> ChooseSatinalmaAnlasma(QWidget *AParent, TConnection *AConn,
                                                        qint64 ACariID, const QDate &ABelgeTarihi,
                                                        int AIsVadeli);

// The agreement a new purchase document takes when its date or account is
// left: the account's one agreement for the date and payment kind, the
// user's choice from the list when there are several, an agreement of zeros
// when there is none; nothing when the user cancelled the list (the document
// keeps its values).
std::optional<TSatinalmaAnlasma> SatinalmaAnlasmaAdimi(QWidget *AParent, TConnection &AConn,
                                                       qint64 ACariID, const QDate &ABelgeTarihi,
                                                       int AIsVadeli);

// The agreement's three invoice discounts and due days into the document's
// edits; true when a discount changed (the lines are to be computed again).
bool TakeSatinalmaAnlasma(const TSatinalmaAnlasma &AAnlasma,
                          const std::array<TNumberEdit *, 3> &AIsk, TNumberEdit &AVadeGunu);

// The agreement step on a new purchase document's form, once the form's own
// handling of the date or account has run: the agreement taken into the
// header's discounts and due days, the due date following them and, when a
// discount changed, every line and total computed again. A stored document
// or one without an account is left alone.
template <class TForm> void SatinalmaAnlasmaAdimiOf(TForm &AForm) {
    const QString cari = AForm.edtCariID->text().trimmed();
    if (!AForm.edtID->text().trimmed().isEmpty() || cari.isEmpty())
        return;
    const std::optional<TSatinalmaAnlasma> chosen =
        SatinalmaAnlasmaAdimi(&AForm, AForm.Connection(), cari.toLongLong(),
                              AForm.edtBelgeTarihi->Date(), AForm.cbxOdemeTuru->currentIndex());
    if (!chosen)
        return;
    const bool changed = TakeSatinalmaAnlasma(
        *chosen, {AForm.edtFatIsk1, AForm.edtFatIsk2, AForm.edtFatIsk3}, *AForm.edtVadeGunu);
    AForm.edtVadeGunuExit();
    if (changed)
        AForm.ReCalculateAllRow();
}
