#pragma once
#include "core/forms/ListMain.h"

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
