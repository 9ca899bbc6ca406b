/*
 * Runs the shared code-and-name form tests on the manufacturer form: Card supplies the titles,
 * table, procedure, field and messages to expect, and Create builds the form on the connection it
 * is given.
 */
#include "stock/codes/StokUreticiTanim.h"
#include "core/db/StoredProc.h"
#include "tests/stock/KodAdTanimCases.h"

namespace {
using namespace kodad;

class StokUreticiTanim : public KodAdFixture {
protected:
    const TCard &Card() const override {
        static const TCard card{"TfrmStokUreticiTanim",
                                "frmStokUreticiTanim",
                                "Üretici Tanımları",
                                "TBL_STOK_URETICI",
                                "SP_STOK_URETICI_INSERT;1",
                                "@URETICIADI",
                                "URETICIADI",
                                "edtUretici",
                                "Üretici Adı Boş Geçilemez.!",
                                "Üretici Kaydedilemedi.!\r\nHata : ",
                                QStringList{"URETICIADI"}};
        return card;
    }
    TfrmKodAdTanim *Create(TConnection *AConn) const override {
        // The form has no Qt parent, so nothing in Qt's object tree deletes it. edtUretici has to
        // be the very same edit as the base's edtAd, not a second one.
        auto *form = new TfrmStokUreticiTanim(nullptr, AConn);
        EXPECT_EQ(form->edtUretici, form->edtAd);
        return form;
    }
};

KODAD_SHARED_TESTS(StokUreticiTanim);
} // namespace
