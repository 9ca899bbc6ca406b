/*
 * Checks that the monthly balance report opens the account card for its focused row. The fixture
 * opens the module's connection, registers the card's forms and cleans both up again; the single
 * test then drives the report's menu handler on an empty grid, on two rows in turn and finally as
 * a user who may not see the card.
 */
#include "accounts/CariTanimForms.h"
#include "accounts/CariTanimHareket.h"
#include "accounts/reports/CariAylikBakiyeRapor.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DbDates.h"
#include "core/forms/FormRouter.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGridView.h"
#include "tests/accounts/CariTanimTestSupport.h"

#include <QLineEdit>
#include <QTabWidget>

namespace {
class CariAylikBakiyeKart : public CariTanimFixture {
protected:
    void SetUp() override {
        CariTanimFixture::SetUp();
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = kUser;
        // Makes every form action visible, so that the result does not hang on action settings;
        // TearDown removes the function again.
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        RegisterCariTanimForms();
        SetFormHost(nullptr);
    }
    void TearDown() override {
        // The report and the card go before the connection is closed. Deleting is harmless if
        // either is already gone, since both expressions then give null.
        delete rapor.data();
        delete FormRegistry().Instance("frmCariTanim");
        FormRegistry().RemoveFormFactory("frmCariTanim");
        module.connDB->Close();
        SetFormActionVisibility({});
        CariTanimFixture::TearDown();
    }
    static TfrmCariTanim *OpenCard() {
        return qobject_cast<TfrmCariTanim *>(FormRegistry().Instance("frmCariTanim"));
    }

    QPointer<TfrmCariAylikBakiyeRapor> rapor;
};

TEST_P(CariAylikBakiyeKart, TheCardMovesToTheRowsAccountOnItsTwelveMonths) {
    const qint64 a = NewCari("C001", "Ali Gıda");
    const qint64 b = NewCari("C002", "Bora Ltd");
    rapor = new TfrmCariAylikBakiyeRapor(nullptr, conn.get());
    // An empty grid opens nothing.
    rapor->mnuCariKartiClick();
    EXPECT_EQ(OpenCard(), nullptr);
    ASSERT_TRUE(rapor->btnRaporClick());

    // Eleven months back plus the current month makes twelve: in June the range starts on 1 July
    // of the year before.
    const QString ilk = MovementReport::DateText(FirstDayOfMonthBefore(*conn, 11));
    // Row 1 comes first, so the second pass finds the card open on b and has to move it to a.
    for (const auto &[row, id] : {std::pair{1, b}, std::pair{0, a}}) {
        SCOPED_TRACE(row);
        rapor->grdListDBTableView1->FocusRow(row);
        rapor->mnuCariKartiClick();
        TfrmCariTanim *card = OpenCard();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->edtID->text().toLongLong(), id);
        EXPECT_EQ(card->pgMain->currentWidget(), card->tbsHareket);
        TCariHareketPanel &hareket = *card->tbsHareketPanel;
        EXPECT_EQ(hareket.edtIlkTarih->text(), ilk);
        EXPECT_TRUE(hareket.HasReport());
        EXPECT_EQ(hareket.AccountID().toLongLong(), id);
        EXPECT_EQ(hareket.pgRapor->currentIndex(), 0);
        // The movements date is set again on the card already open.
        hareket.edtIlkTarih->setText(QStringLiteral("01.01.2015"));
    }
    EXPECT_TRUE(Scripted().Messages().isEmpty()) << Scripted().Messages().join("|").toStdString();

    // Without the browse right on the card.
    delete OpenCard();
    // The card was deleted just above, so a null OpenCard at the end shows that the refused user
    // did not get a new one.
    CurrentUser = std::make_unique<TUser>(kUser + 1, "VELI", "", "Veli", false);
    rapor->mnuCariKartiClick();
    EXPECT_EQ(Scripted().Messages(), QStringList{"Belgeyi Görme Yetkiniz Yok.!"});
    EXPECT_EQ(Scripted().LastMessageType(), mtWarning);
    EXPECT_EQ(OpenCard(), nullptr);
}
} // namespace

CARI_MAIN_BACKENDS(CariAylikBakiyeKart);
