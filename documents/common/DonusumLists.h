#pragma once
#include "core/forms/ListMain.h"
#include "core/session/Records.h"

#include <optional>

class TConnection;

// "Belge Dönüşümleri - Hedef" and "Belge Dönüşümleri - Kaynak": the
// documents a document was turned into (ListKaynakID, ListKaynakTip of
// documents/DocumentListValues.h; "SP_DONUSUM_MAIN_HEDEF_LIST;1") and the
// documents and requests it was made from (ListHedefID, ListHedefTip;
// "SP_DONUSUM_MAIN_KAYNAK_LIST;1"), for a single choice: the date, the
// code, the kind and the amount of each, the chosen row offering BELGEID and
// HAREKETTIPID.
class TfrmlstDonusumHedef : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDonusumHedef(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

class TfrmlstDonusumKaynak : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstDonusumKaynak(QWidget *parent = nullptr, TConnection *AConn = nullptr);

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// The chosen row of one of them shown modally (with its filters already
// set by the caller): its BELGEID and HAREKETTIPID, nothing when the list
// was closed without a choice or the row names no document.
struct TDonusumSecimi {
    QString BelgeID;
    int HareketTipID = 0;
};
std::optional<TDonusumSecimi> ChooseDonusum(TfrmlstMain &AList);

// "Dönüşüm - Kaynak" and "Dönüşüm - Hedef" of a document form: refused with
// "Lütfen Kayıtlı Bir Belge Çağırınız.!" while the form holds no stored
// document (AID empty); otherwise the list of the document AID of the
// family AFamily ("F" an invoice, "I" a waybill), its filters empty again
// afterwards, and the chosen document opened through the document router.
// A chosen request opens at its request form, which asks no browse right:
// the return kind's, or the hot-sale or the order kind's by whether the
// request answers an order.
void DonusumKaynaklari(QWidget *AParent, TConnection &AConn, const QString &AID,
                       const QString &AFamily);
void DonusumHedefleri(QWidget *AParent, TConnection &AConn, const QString &AID,
                      const QString &AFamily);

// A list of source documents shown for several (its filters set by the
// caller): the IDs of the rows chosen, in the order they were chosen,
// joined by ","; empty when it was closed without a choice.
QString ChosenIDs(TfrmlstMain &AList);
// The conversion record of the kind over the IDs chosen; false (and the
// warning "Belge Seçimi Yapılmadı.!") for none.
bool DonusumRecOf(const QString &AKind, const QString &AIDs, TDonusumRec &ARec);

// The approved orders of the movement type and the account (and of the
// warehouse, when above 0) chosen in the order list for several: their IDs
// as ChosenIDs gives them. The list's filters are empty again afterwards.
QString ChooseOnayliSiparisler(QWidget *AParent, TConnection &AConn, int AHareketTipID, int ACariID,
                               int ADepoID = 0);
