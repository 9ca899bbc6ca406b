/*
 * Puts the shelf definition form through the shared cases of KodAdFixture and adds one test of its
 * own. Card() gives those cases the form's names, texts, table and procedure, and Create() makes
 * the form they work on. The extra test saves a shelf and follows its code from the list procedure
 * to the grid.
 */
#include "stock/codes/StokReyonTanim.h"
#include "core/db/StoredProc.h"
#include "tests/stock/KodAdTanimCases.h"

namespace {
using namespace kodad;

class StokReyonTanim : public KodAdFixture {
protected:
    const TCard &Card() const override {
        static const TCard card{"TfrmStokReyonTanim",
                                "frmStokReyonTanim",
                                "Reyon Tanımları",
                                "TBL_STOK_REYON",
                                "SP_STOK_REYON_INSERT;1",
                                "@REYONADI",
                                "REYONADI",
                                "edtReyon",
                                "Reyon Adı Boş Geçilemez.!",
                                "Reyon Kaydedilemedi.!\r\nHata : ",
                                QStringList{"REYONKODU", "REYONADI"}};
        return card;
    }
    TfrmKodAdTanim *Create(TConnection *AConn) const override {
        auto *form = new TfrmStokReyonTanim(nullptr, AConn);
        // Two names for one edit: the shared cases type into edtAd, so it has to be the very edit
        // the form calls edtReyon.
        EXPECT_EQ(form->edtReyon, form->edtAd);
        return form;
    }
};

KODAD_SHARED_TESTS(StokReyonTanim);

// The shelf code comes from the list procedure: shown in the grid, never sent.
TEST_P(StokReyonTanim, TheShelfCodeIsShownButNeverSent) {
    Grant(true, true);
    THolder<TfrmKodAdTanim> form(NewForm());
    form->btnNew->click();
    form->edtAd->setText("MEYVE");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    const int column = form->grdList->ColumnOfField("REYONKODU");
    ASSERT_GE(column, 0);
    EXPECT_EQ(form->grdList->Model()->headerData(column, Qt::Horizontal).toString(),
              QStringLiteral("Reyon Kodu"));
    // The code is the ID written as text: a shelf saved with ID 7 has the code "7".
    EXPECT_EQ(form->spBrowse->FieldByName("REYONKODU").AsString(), QString::number(id));
    TQuery q(conn.get());
    q.SetSQL("SELECT * FROM TBL_STOK_REYON");
    q.Open();
    EXPECT_FALSE(q.Data().HasField("REYONKODU")) << "the code is not a stored column";
    EXPECT_TRUE(q.Data().HasField("REYONADI"));
}
} // namespace
