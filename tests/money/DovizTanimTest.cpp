// Currencies and their rates: the cards' refusals, the rate form bound to a
// saved currency, the current rate the database chooses and the picker's
// arithmetic.
#include "money/DovizTanim.h"
#include "core/db/StoredProc.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/DovizSecim.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/Decimals.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Checks the currency card, the rate form that belongs to one currency and the picker that turns a
// rate and an amount into a subtotal. The fixture stores three currencies without rates; the tests
// add rates through Rate and ask the database for the current one through Current. Dates are given
// as offsets from today, here as the start of that day, so that past and future rates keep their
// meaning whenever the tests run. The rate form has its own fixture, which differs in the form
// name.
QDateTime Day(int AOffset) {
    return QDate::currentDate().addDays(AOffset).startOfDay();
}

class DovizTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmDovizTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "DOLAR"}});
        eur = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "EUR"}, {"@DOVIZADI", "EURO"}});
    }
    // Stores both sides of a rate in one row. ADay is relative to today: -3 is three days ago, 2
    // is the day after tomorrow.
    void Rate(qint64 ADoviz, int ADay, double AAlis, double ASatis) {
        CallProc(*conn, "SP_DOVIZ_KUR_INSERT;1",
                 {{"@TARIH", Day(ADay)},
                  {"@DOVIZID", ADoviz},
                  {"@DOVIZALIS", AAlis},
                  {"@DOVIZSATIS", ASatis}});
    }
    // Asks for one side, "A" for DOVIZALIS or "S" for DOVIZSATIS. The parameters are fetched by
    // Refresh before they are set by name. The row count is checked with EXPECT because the ASSERT
    // macros of GoogleTest return without a value and cannot be used in a function that returns a
    // double.
    double Current(qint64 ADoviz, const char *ASide) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_DOVIZ_GUNCEL_KUR_LIST;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@ALISSATIS") = QString::fromLatin1(ASide);
        sp.ParamByName("@DOVIZID") = ADoviz;
        sp.Open();
        EXPECT_EQ(sp.Data().RecordCount(), 1);
        return sp.FieldByName("DOVIZKURU").AsFloat();
    }
    qint64 tl = 0, usd = 0, eur = 0;
};

TEST_P(DovizTanim, ACurrencyIsRefusedWithoutCodeOrName) {
    THolder<TfrmDovizTanim> form(new TfrmDovizTanim(nullptr, conn.get()));
    const struct {
        const char *Kodu, *Adi, *Refusal;
    } cases[] = {{" ", "YEN", "Döviz Kodu Boş Geçilemez.!"},
                 {"JPY", "", "Döviz Adı Boş Geçilemez.!"}};
    for (const auto &c : cases) {
        form->btnNew->click();
        form->edtDovizKodu->setText(c.Kodu);
        form->edtDovizAdi->setText(c.Adi);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
    }
    // The last case left the code JPY in the form, so a name completes the record. With the three
    // currencies of the set-up that makes four.
    form->edtDovizAdi->setText("YEN");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_DOVIZ_MAIN"), 4);
    form->btnNew->click();
    // USD is already stored by the set-up. A repeated code gets past the checks for empty fields
    // and fails in the save itself, so the message carries an error text after its fixed
    // beginning.
    form->edtDovizKodu->setText("USD");
    form->edtDovizAdi->setText("İKİNCİ");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_TRUE(LastMessage().startsWith("Döviz Kaydedilemedi.!\r\nHata : "));
}

TEST_P(DovizTanim, TheRatesOpenOnlyForASavedCurrency) {
    THolder<TfrmDovizTanim> form(new TfrmDovizTanim(nullptr, conn.get()));
    form->btnNew->click();
    // Both refusals give null: a form whose New record has no saved currency, which also shows a
    // message, and no form at all.
    EXPECT_EQ(OpenDovizKurTanim(form.Form), nullptr);
    EXPECT_EQ(LastMessage(), "Lütfen Önce Bir Döviz Kaydı Çağırınız.!");
    EXPECT_EQ(OpenDovizKurTanim(nullptr), nullptr);

    // The euro rate is there to be left out; without a filter on the currency the list below would
    // hold two rows.
    Rate(usd, -3, 30, 30.5);
    Rate(eur, -3, 40, 40.5);
    form->FindID(QString::number(usd));
    THolder<TfrmDovizKurTanim> rates(OpenDovizKurTanim(form.Form));
    // An ASSERT, because the lines after it dereference the form.
    ASSERT_NE(rates.Form, nullptr);
    EXPECT_EQ(rates->DovizID(), usd);
    EXPECT_EQ(rates->edtDovizAdi->text(), "DOLAR");
    EXPECT_EQ(rates->grdList->Model()->Data().RecordCount(), 1) << "only the dollar's rates";
}

TEST_P(DovizTanim, TheCurrentRateIsTheLatestDatedUpToTodayOfTheSideAsked) {
    // Of the days -10, -1 and 2 the last is in the future and -1 is the latest of the others, so
    // the sides give 32 and 32.5.
    Rate(usd, -10, 30, 30.5);
    Rate(usd, -1, 32, 32.5);
    Rate(usd, 2, 99, 99.5); // entered ahead: not yet current
    EXPECT_EQ(Current(usd, "A"), 32.0);
    EXPECT_EQ(Current(usd, "S"), 32.5);
    // No rate is stored for either of the next two currencies, yet the answers differ: TL gives 1,
    // the euro gives 0. A caller has to treat 0 as no rate and not multiply by it.
    EXPECT_EQ(Current(tl, "S"), 1.0);
    EXPECT_EQ(Current(eur, "S"), 0.0) << "no rate stored";
}

TEST_P(DovizTanim, ThePickerTakesTheCurrentRateAndMultipliesWithoutRounding) {
    Rate(usd, 0, 36.5, 37.25);
    TfrmDovizSecim picker(int(tl), 1, TDecimal(10), TDecimal(1), TDecimal(10), nullptr, conn.get());
    EXPECT_EQ(picker.edtDovizTipi->text(), "LİRA");
    EXPECT_EQ(picker.edtDovizID->text().toLongLong(), tl);
    picker.edtDovizTutar->SetValue(100);
    // The list opens as a modal dialog inside the button's handler, so the answer has to be
    // scripted before the handler is called.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "DOVIZKODU", "USD"); });
    picker.edtDovizTipiButtonClick();
    EXPECT_EQ(picker.edtDovizID->text().toLongLong(), usd);
    EXPECT_EQ(picker.edtDovizKuru->Decimal(), DecimalOf("37.25")) << "the selling side";
    // 100 times the selling rate 37.25; choosing the currency recalculates at once, without
    // leaving the rate edit.
    EXPECT_EQ(picker.AraToplam().ToString(), "3725");

    // The rate and the amounts are exact: no digit a double would lose goes.
    const struct {
        const char *Kur, *Tutar, *AraToplam, *KurAfter;
    } cases[] = {{"36.5", "100", "3650", "36.5"},
                 {"0", "12.5", "12.5", "1"},
                 {"-3", "7", "7", "1"},
                 {"37.123456", "123456789012.123456", "4583142674792.848585383936", "37.123456"},
                 {"1.3333", "12.345", "16.4595885", "1.3333"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tutar);
        picker.edtDovizKuru->SetDecimal(DecimalOf(c.Kur));
        picker.edtDovizTutar->SetDecimal(DecimalOf(c.Tutar));
        // Setting the decimals is not enough for the cases: the exit handler corrects the rate and
        // brings the subtotal up to date.
        picker.edtDovizKuruExit();
        EXPECT_EQ(picker.edtDovizKuru->Decimal().ToString(), c.KurAfter);
        EXPECT_EQ(picker.AraToplam().ToString(), c.AraToplam);
        EXPECT_EQ(picker.edtAraToplam->Decimal().ToString(), c.AraToplam);
    }
    // Rounding to two places happens in the display alone; the value behind it is still
    // 16.4595885, as the loop has just checked.
    EXPECT_EQ(picker.edtAraToplam->DisplayText(), "16,46");

    // A currency without a stored rate keeps the rate and amounts, though it
    // is chosen.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "DOVIZKODU", "EUR"); });
    picker.edtDovizTipiButtonClick();
    EXPECT_EQ(LastMessage(), "Döviz Tanımları Yapılmamış.!");
    EXPECT_EQ(picker.edtDovizTipi->text(), "EURO");
    EXPECT_EQ(picker.edtDovizID->text().toLongLong(), eur);
    // The rate is still the one from the last row of the table above, although the picker now
    // names the euro.
    EXPECT_EQ(picker.edtDovizKuru->Decimal().ToString(), "1.3333");
    EXPECT_EQ(picker.AraToplam().ToString(), "16.4595885");

    // A list closed without a row leaves the currency and its rate; an ID the
    // currencies no longer have is handed back as it came, without a name.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "DOVIZKODU", "YOK"); });
    picker.edtDovizTipiButtonClick();
    EXPECT_EQ(picker.edtDovizTipi->text(), "EURO");
    EXPECT_EQ(picker.edtDovizID->text().toLongLong(), eur);
    EXPECT_EQ(picker.edtDovizKuru->Decimal().ToString(), "1.3333");
    // The ID lies past those the set-up created, so no currency answers to it.
    TfrmDovizSecim gone(int(eur + 100), 0, TDecimal(5), TDecimal(1), TDecimal(5), nullptr,
                        conn.get());
    EXPECT_EQ(gone.edtDovizID->text().toLongLong(), eur + 100);
    EXPECT_TRUE(gone.edtDovizTipi->text().isEmpty());
}

// Inherits the three currencies and the helpers, but runs under the name of the rate form. Tests
// written for the base fixture are not repeated for this one.
class DovizKurTanim : public DovizTanim {
protected:
    const char *FormName() const override { return "frmDovizKurTanim"; }
};

TEST_P(DovizKurTanim, ARateNeedsARealDateAndSavesForItsCurrency) {
    // The currency comes in through the constructor; the form is not opened from a currency card
    // here.
    THolder<TfrmDovizKurTanim> form(new TfrmDovizKurTanim(nullptr, conn.get(), usd, "DOLAR"));
    form->btnNew->click();
    EXPECT_EQ(form->edtTarih->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    // The text has the shape of a date, but February has no 31st day. The save must refuse it and
    // write nothing.
    form->edtTarih->setText("31.02.2025");
    form->edtDovizAlis->SetValue(36.1234);
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), "Tarih Bilgisi Düzgün Girilmemiş.!");
    EXPECT_EQ(CountRows(*conn, "TBL_DOVIZ_KUR"), 0);
    // The date alone is corrected; the rate entered before the refusal is still in the form and is
    // stored with its four decimals.
    form->edtTarih->setText("28.02.2025");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    EXPECT_EQ(Row("TBL_DOVIZ_KUR", id, {"DOVIZID", "DOVIZALIS"}),
              QStringLiteral("%1|36.1234").arg(usd));
    EXPECT_EQ(form->edtTarih->text(), "28.02.2025");
    EXPECT_EQ(form->edtDovizAdi->text(), "DOLAR");
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, DovizTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// GoogleTest registers parameters by suite name, so the derived fixture needs its own
// instantiation for its test to run on the backends.
INSTANTIATE_TEST_SUITE_P(Backends, DovizKurTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
