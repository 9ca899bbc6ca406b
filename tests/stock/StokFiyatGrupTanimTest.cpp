/*
 * Runs the shared card tests on the price group card by giving their fixture the card's names,
 * table, insert procedure and messages, and a way to create the form.
 */
#include "stock/codes/StokFiyatGrupTanim.h"
#include "core/db/StoredProc.h"
#include "tests/stock/KodAdTanimCases.h"

namespace {
using namespace kodad;

class StokFiyatGrupTanim : public KodAdFixture {
protected:
    const TCard &Card() const override {
        // Static, because a reference to it is returned and has to outlive the call.
        static const TCard card{"TfrmStokFiyatGrupTanim",
                                "frmStokFiyatGrupTanim",
                                "Fiyat Grup Tanımları",
                                "TBL_STOK_FIYAT_GRUP",
                                "SP_STOK_FIYAT_GRUP_INSERT;1",
                                "@GRUPADI",
                                "GRUPADI",
                                "edtGrup",
                                "Fiyat Grubu Boş Geçilemez.!",
                                "Fiyat Grubu Kaydedilemedi.!\r\nHata : ",
                                QStringList{"GRUPADI"}};
        return card;
    }
    TfrmKodAdTanim *Create(TConnection *AConn) const override {
        auto *form = new TfrmStokFiyatGrupTanim(nullptr, AConn);
        // Both names must point at one edit box, or the field named on the card would differ from
        // the general one.
        EXPECT_EQ(form->edtGrup, form->edtAd);
        return form;
    }
};

KODAD_SHARED_TESTS(StokFiyatGrupTanim);
} // namespace
