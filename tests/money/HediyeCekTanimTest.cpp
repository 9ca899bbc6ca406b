// The gift-voucher card: the save's refusals in order, the use fields going
// and coming, and the series made in bulk, all or none.
#include "money/HediyeCekTanim.h"
#include "core/widgets/LookupEdit.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Both branches are made before a card opens, so their IDs can be typed into its ID fields.
// `merkez` owns the vouchers, and `diger` is the branch where one gets redeemed.
class HediyeCekTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmHediyeCekTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        merkez = AddSube(*conn, "M", true);
        diger = AddSube(*conn, "S2");
    }
    TfrmHediyeCekTanim *NewForm() { return new TfrmHediyeCekTanim(nullptr, conn.get()); }
    // The numbers stored, in the order they were written, with their branch.
    QStringList Vouchers() {
        // A plain "0007/M" also states that VERILDIGITARIH is null and FISFATURANO is empty, since
        // either would add to the text. A voucher of a branch other than `merkez` shows "?".
        TQuery q(conn.get());
        q.SetSQL("SELECT CEKNO, SUBEID, VERILDIGITARIH, FISFATURANO FROM TBL_HEDIYE_CEK "
                 "ORDER BY ID");
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName("CEKNO").AsString() + "/" +
                       (q.FieldByName("SUBEID").AsInteger() == merkez ? "M" : "?") +
                       (q.FieldByName("VERILDIGITARIH").IsNull() ? "" : "+tarih") +
                       q.FieldByName("FISFATURANO").AsString();
        return out;
    }
    static void Key(QWidget *AWidget, Qt::Key AKey) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QCoreApplication::sendEvent(AWidget, &press);
    }
    qint64 merkez = 0, diger = 0;
};

TEST_P(HediyeCekTanim, TheSaveRefusesInItsOrderAndTheUseFieldsComeAndGo) {
    const QDateTime used(QDate(2026, 5, 4), QTime(14, 30, 5));
    const struct {
        // Each row fills the field the row before was refused for. The first lacks number, branch
        // and use date together, yet must name the number alone, which proves the order of the
        // checks.
        const char *CekNo;
        bool Sube, KullSube, KullTarih;
        const char *Refusal;
    } cases[] = {
        {"  ", false, true, false, "Çek Numarası Bilgisi Boş Geçilemez.!"},
        {"A1", false, true, false, "Şube Kodu Bilgisi Boş Geçilemez.!"},
        {"A1", true, true, false, "Kullanıldığı Tarih  Bilgisi Boş Geçilemez.!"},
    };
    THolder<TfrmHediyeCekTanim> form(NewForm());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refusal);
        form->btnNew->click();
        // Cleared after New, so that the count below covers the save's own prompts.
        prompt.Scripted().ClearCalls();
        form->edtCekNo->setText(QString::fromUtf8(c.CekNo));
        form->edtSubeID->setText(c.Sube ? QString::number(merkez) : QString());
        form->edtKullSubeID->setText(c.KullSube ? QString::number(diger) : QString());
        if (c.KullTarih)
            form->edtKullTarih->setDateTime(used);
        EXPECT_FALSE(form->btnSaveClick());
        // One box per save: the checks stop at the first refusal rather than listing them all.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
    }
    EXPECT_EQ(CountRows(*conn, "TBL_HEDIYE_CEK"), 0);

    // Redeemed: the number as typed, both branches, the use date and time.
    form->edtCekNo->setText(" A1");
    // The branches still stand as the third refused case left them, `merkez` as owner and `diger`
    // as place of use. The number and this date are what turn that card into one that saves.
    form->edtKullTarih->setDateTime(used);
    form->edtFisNo->setText("F-9");
    form->edtAciklama->setPlainText("KAMPANYA");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    // The leading space of " A1" is stored, although a number of spaces alone counts as empty.
    // VERILDIGITARIH stays null, as the card sends no such date.
    EXPECT_EQ(
        Row("TBL_HEDIYE_CEK", id,
            {"CEKNO", "SUBEID", "KULLANILANSUBEID", "VERILDIGITARIH", "FISFATURANO", "ACIKLAMA"}),
        QStringLiteral(" A1|%1|%2|<null>|F-9|KAMPANYA").arg(merkez).arg(diger));
    // The test set the branch's ID, never its code, so "S2" comes from the lookup.
    EXPECT_EQ(form->edtKullSubeKodu->text(), "S2");
    EXPECT_EQ(form->edtKullTarih->dateTime(), used);

    // An open voucher shown after it empties the use date.
    const qint64 open =
        CallProc(*conn, "SP_HEDIYE_CEK_INSERT;1", {{"@CEKNO", "B2"}, {"@SUBEID", merkez}});
    form->FindID(QString::number(open));
    EXPECT_EQ(form->edtCekNo->text(), "B2");
    EXPECT_TRUE(form->edtKullSubeKodu->text().isEmpty());
    // A QDateTimeEdit cannot hold a null, so its minimum stands for "no date".
    EXPECT_EQ(form->edtKullTarih->dateTime(), form->edtKullTarih->minimumDateTime());

    // Delete in the use branch opens the voucher again: the save sends no use date.
    form->FindID(QString::number(id));
    // Without this check the emptiness tests below would also pass on a card that had failed to
    // load the branch.
    ASSERT_EQ(form->edtKullSubeID->text().toLongLong(), diger);
    Key(form->edtKullSubeKodu, Qt::Key_Delete);
    EXPECT_TRUE(form->edtKullSubeKodu->text().isEmpty());
    EXPECT_TRUE(form->edtKullSubeID->text().isEmpty());
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Row("TBL_HEDIYE_CEK", id, {"KULLANILANSUBEID", "KULLANILDIGITARIH"}),
              "<null>|<null>");

    // The search list hands its row to the card.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "CEKNO", "B2"); });
    // The answer is scripted before the click because the list is modal and the click does not
    // return until it closes.
    form->btnSearchClick();
    EXPECT_EQ(form->edtID->text().toLongLong(), open);
}

TEST_P(HediyeCekTanim, ASeriesIsRefusedInItsOrderOrMadeWholeAndPadded) {
    const char *numeric = "Çek Numarası Sayısal Bir Değer Olmalı ve Sıfırdan Büyük Olmalıdır !";
    const struct {
        bool Sube;
        // The length is compared with the text as typed: "0099" is refused for length 2 though 99
        // would fit. The numeric check comes after the question. Leading zeros do not count
        // against its size: sixteen digits from 1 are refused, while fifteen behind three zeros
        // pass. Uzunluk is a least width, so 998 at length 3 runs on to 1000.
        const char *First;
        int Adet, Uzunluk;
        int Question; // -1: not asked; else the answer
        const char *Refusal;
        QStringList Made;
    } cases[] = {
        {false, "7", 3, 4, -1, "Şube Kodu Seçilmemiş.!", {}},
        {true, " ", 3, 4, -1, "Çek No Girilmemiş.!", {}},
        {true, "0099", 1, 2, -1, "Uzunluk Çek Numarasının Uzunluğundan Küçük Olamaz.!", {}},
        {true, "7", 3, 4, 0, "", {}},
        {true, "12A", 1, 5, 1, numeric, {}},
        {true, "7,5", 1, 5, 1, numeric, {}},
        {true, "0", 1, 5, 1, numeric, {}},
        {true, "1234567890123456", 1, 20, 1, numeric, {}},
        {true, "7", 3, 4, 1, "", {"0007/M", "0008/M", "0009/M"}},
        {true, "998", 5, 3, 1, "", {"998/M", "999/M", "1000/M", "1001/M", "1002/M"}},
        {true,
         "000123456789012345",
         2,
         20,
         1,
         "",
         {"00000123456789012345/M", "00000123456789012346/M"}},
    };
    THolder<TfrmHediyeCekTanim> form(NewForm());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.First);
        // Vouchers() reads the whole table, so rows left by the previous case would show up in
        // this one.
        conn->Exec("DELETE FROM TBL_HEDIYE_CEK").finish();
        prompt.Scripted().ClearCalls();
        form->edtOtoSubeID->setText(c.Sube ? QString::number(merkez) : QString());
        form->edtOtoCekNo->setText(QString::fromUtf8(c.First));
        form->edtOtoAdet->setValue(c.Adet);
        form->edtOtoUzunluk->setValue(c.Uzunluk);
        // An answer is scripted just where a question is due; one left over would fail the
        // UnusedAnswers check at the end.
        if (c.Question >= 0)
            prompt.Scripted().AnswerQuestion(c.Question == 1);
        // The click returns true when vouchers were made, so a No gives false just as a refusal
        // does.
        EXPECT_EQ(form->btnCekClick(), !c.Made.isEmpty());
        const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
        ASSERT_EQ(questions.size(), c.Question >= 0 ? 1u : 0u);
        if (!questions.empty())
            EXPECT_EQ(questions[0].text,
                      QString::number(c.Adet) + " Adet Hediye Çeki Oluşturmak İstiyor musunuz?");
        // An empty Refusal expects no message, which covers both the finished series and the plain
        // No.
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
        EXPECT_EQ(Vouchers(), c.Made);
        // The button must be usable again after success, refusal and No alike.
        EXPECT_TRUE(form->btnCek->isEnabled());
    }
    // The list shows the last voucher made.
    EXPECT_EQ(form->edtCekNo->text(), "00000123456789012346");
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
}

TEST_P(HediyeCekTanim, AVoucherTheDatabaseRefusesUndoesTheWholeSeries) {
    // The series will be 0007, 0008, 0009, so the clash comes at the last voucher, after two were
    // already written. Those two have to go again.
    CallProc(*conn, "SP_HEDIYE_CEK_INSERT;1", {{"@CEKNO", "0009"}, {"@SUBEID", merkez}});
    THolder<TfrmHediyeCekTanim> form(NewForm());
    form->edtOtoSubeID->setText(QString::number(merkez));
    form->edtOtoCekNo->setText("7");
    form->edtOtoAdet->setValue(3);
    form->edtOtoUzunluk->setValue(4);
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(form->btnCekClick());
    EXPECT_TRUE(LastMessage().startsWith("Hata : ")) << LastMessage().toStdString();
    EXPECT_EQ(Vouchers(), QStringList({"0009/M"}));
    EXPECT_TRUE(form->btnCek->isEnabled());
    // The bar may have moved for the first two vouchers and must be back at its start, with no
    // transaction left open on the connection.
    EXPECT_EQ(form->prgCek->value(), 0);
    EXPECT_FALSE(conn->InTransaction());
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, HediyeCekTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
