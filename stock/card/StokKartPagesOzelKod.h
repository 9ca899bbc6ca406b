#pragma once
#include "stock/card/StokKartPage.h"

#include <array>

class TLookupEdit;

// "Özel Kod": the stock's one row of the ten special codes.
class TStokOzelKodPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokOzelKodPage(IStokKart &ACard, QWidget *AParent = nullptr);

    // "@OZELKODID1" to "@OZELKODID10" of an insert or update of the row: a
    // slot without a code is sent as NULL, so a code taken away is cleared.
    void SetOzelKodParameters(TStoredProc &ASp) const;

    std::array<TLookupEdit *, 10> edtOzelKod{};
    std::array<QLineEdit *, 10> edtOzelKodID{};
    std::array<QWidget *, 10> lblOzelKod{};

protected:
    void NewPage() override;
    QWidget *FirstField() const override;
};
