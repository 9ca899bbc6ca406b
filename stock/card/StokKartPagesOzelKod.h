#pragma once
#include "stock/card/StokKartPage.h"

#include <array>

class TLookupEdit;

// "Özel Kod": the stock's one row of the ten special codes.
class TStokOzelKodPage : public TStokKartPage {
    Q_OBJECT
public:
    explicit TStokOzelKodPage(IStokKart &ACard, QWidget *AParent = nullptr);

    // The ten special-code IDs (slot 1 first; empty where none is chosen).
    std::array<QString, 10> OzelKodIDs() const;
    // "@OZELKODID1" to "@OZELKODID10" of an insert or update of the row: a
    // slot without a code is sent as NULL, so a code taken away is cleared.
    void SetOzelKodParameters(TStoredProc &ASp) const;
    // The lookup of slot ANo (1 to 10).
    void OpenOzelKodList(int ANo);

    std::array<TLookupEdit *, 10> edtOzelKod{};
    std::array<QLineEdit *, 10> edtOzelKodID{};
    std::array<QWidget *, 10> lblOzelKod{};

protected:
    void ClearPage() override;
    void NewPage() override;
    void FillFromRow() override;
    void SetParameters(TStoredProc &ASp) override;
    QWidget *FirstField() const override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
};
