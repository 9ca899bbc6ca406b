// The bank code tables as one family, and the POS terminals of a merchant
// number.
#include "money/BankaKodTanim.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/BankaTanim.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/CardFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// Runs one form class over three code table definitions, then checks the POS terminal form of a
// merchant number. The set-up that the test framework starts by itself is empty here, so a test
// begins with Start, which names the form and then runs the base set-up that makes conn usable.
// The tests write their rows through the insert procedures, drive the form by its buttons and
// edits, and read the result back from the message shown, the edits and the stored row.
class BankaKodTanim : public CardFixture {
protected:
    const char *FormName() const override { return formName; }
    void SetUp() override {}
    void Start(const char *AForm) {
        formName = AForm;
        CardFixture::SetUp();
    }
    const char *formName = "";
};

// The three members share one body because their differences sit in the Kart: form name, table
// stem and whether a commission rate exists. What differs in the expectation is the refusal text,
// kept beside its Kart.
TEST_P(BankaKodTanim, EachMemberRefusesAnEmptyNameAndShowsTheLastRecordAfterASave) {
    const struct {
        const TBankaKodKart *Kart;
        const char *Refusal;
    } members[] = {{&BankaHesapTipKart(), "Hesap Tipi Boş Geçilemez.!"},
                   {&BankaKrediTipKart(), "Kredi Tipi Boş Geçilemez.!"},
                   {&BankaPosHareketTipKart(), "Hareket Tipi Boş Geçilemez.!"}};
    Start("frmBankaHesapTipTanim");
    // The rights of the other two members' forms, as the first one has.
    QList<TKemviraAction *> actions = ActionList().Actions();
    // The id returned by the insert serves twice, as the action's fFormID and as the form the
    // rights are granted on. The two have to agree, or the action would point at a form other than
    // the one the user has rights for.
    for (const char *other : {"frmBankaKrediTipTanim", "frmBankaPosHareketTipTanim"}) {
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", other}}));
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(QLatin1String(other));
        action->fFormID = id;
        actions << action;
        GrantEveryRight(*conn, kUser, id);
    }
    // The list was copied and extended, so handing it back keeps the first form's action beside
    // the two new ones.
    ActionList().Assign(actions);
    for (const auto &m : members) {
        SCOPED_TRACE(m.Kart->FormName.toStdString());
        // Table and procedure names come from the same stem: a stem X gives TBL_X and
        // SP_X_INSERT;1. A new member of the family has to follow that pattern to pass through
        // this loop.
        const QString table = "TBL_" + m.Kart->TableStem;
        const QString insert = "SP_" + m.Kart->TableStem + "_INSERT;1";
        // Two rows are needed, since the save below edits the first and must end on the second;
        // with one row the two could not be told apart.
        const qint64 first = CallProc(*conn, insert, {{"@TIPADI", "BİR"}});
        const qint64 last = CallProc(*conn, insert, {{"@TIPADI", "İKİ"}});
        THolder<TfrmBankaKodTanim> form(new TfrmBankaKodTanim(*m.Kart, nullptr, conn.get()));
        // The rate edit is a null pointer for a member without commission, which is why its later
        // use is guarded.
        EXPECT_EQ(form->edtKomisyonOrani != nullptr, m.Kart->Komisyon);
        form->btnNew->click();
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(LastMessage(), QString::fromUtf8(m.Refusal));
        // Loading the first row makes the next save an update of it instead of an insert.
        form->FindID(QString::number(first));
        form->edtTipAdi->setText("BİRİNCİ");
        // An emptied rate is stored as 0, not as null, as the last check of the loop shows.
        if (form->edtKomisyonOrani)
            form->edtKomisyonOrani->clear();
        ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
        // The edits have moved on to the last record, so the changed row is read by its own id
        // below and not by what the form shows.
        EXPECT_EQ(form->edtID->text().toLongLong(), last);
        EXPECT_EQ(Row(table.toLatin1().constData(), first, {"TIPADI"}), "BİRİNCİ");
        if (m.Kart->Komisyon)
            EXPECT_EQ(Row(table.toLatin1().constData(), first, {"KOMISYONORANI"}), "0");
    }
}

// Builds the parent rows first, because later inserts take the ids returned by earlier ones:
// currency and account type for the bank, depot and box type for the cash boxes, the bank for its
// merchant numbers.
TEST_P(BankaKodTanim, TerminalsBelongToTheMerchantNumberShown) {
    Start("frmBankaPosTanim");
    const qint64 tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}});
    const qint64 hesap = CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "V"}});
    const qint64 kredi = CallProc(*conn, "SP_BANKA_KREDI_TIP_INSERT;1", {{"@TIPADI", "K"}});
    const qint64 banka = CallProc(*conn, "SP_BANKA_MAIN_INSERT;1",
                                  {{"@BANKAKODU", "B"},
                                   {"@BANKAADI", "BANKA"},
                                   {"@HESAPNO", "1"},
                                   {"@HESAPTIPID", hesap},
                                   {"@DOVIZID", tl}});
    const qint64 depo = AddDepo(*conn, {"D"});
    const qint64 posTip =
        CallProc(*conn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "P"}, {"@ISPOS", true}});
    const qint64 tip = CallProc(*conn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "N"}});
    // P1, of the type marked ISPOS, goes in before N1. A default that simply took the first box
    // would give P1, so the expected N1 proves that the mark is looked at.
    for (const auto &[kodu, t] : {std::pair{"P1", posTip}, std::pair{"N1", tip}})
        CallProc(*conn, "SP_KASA_MAIN_INSERT;1",
                 {{"@KASAKODU", kodu},
                  {"@KASAADI", kodu},
                  {"@DEPOID", depo},
                  {"@DOVIZID", tl},
                  {"@TIPID", t}});
    const qint64 a =
        CallProc(*conn, "SP_BANKA_ISYERI_INSERT;1", {{"@BANKAID", banka}, {"@ISYERINO", "111"}});
    const qint64 b =
        CallProc(*conn, "SP_BANKA_ISYERI_INSERT;1", {{"@BANKAID", banka}, {"@ISYERINO", "222"}});

    EXPECT_EQ(OpenBankaPosTanim(nullptr), nullptr);
    EXPECT_EQ(LastMessage(), "Lütfen Bir İşyeri Numarası Çağırınız.!");

    // A terminal is stored under the second merchant number first, so the table holds a row that
    // the form for the first number must leave out.
    THolder<TfrmBankaPosTanim> other(new TfrmBankaPosTanim(b, nullptr, conn.get()));
    other->btnNew->click();
    other->edtPosNo->setText("T-B");
    ASSERT_TRUE(other->btnSaveClick()) << LastMessage().toStdString();

    THolder<TfrmBankaPosTanim> form(new TfrmBankaPosTanim(a, nullptr, conn.get()));
    EXPECT_EQ(form->edtBankaAdi->text(), "BANKA");
    EXPECT_EQ(form->edtIsyeriNo->text(), "111");
    form->btnNew->click();
    EXPECT_EQ(form->edtKrediTipID->text().toLongLong(), kredi);
    EXPECT_EQ(form->edtKasaAdi->text(), "N1") << "the first box that is no register";
    // True keeps the default that New filled in, false clears that ID edit, so every row has one
    // fault. The single blank in the first row shows that a number of spaces counts as empty.
    const struct {
        const char *PosNo;
        bool Kredi, Kasa;
        const char *Refusal;
    } cases[] = {{" ", true, true, "Pos Numarası Boş Geçilemez.!"},
                 {"T1", false, true, "Kredi Tipi Boş Geçilemez.!"},
                 {"T1", true, false, "Kasa Adı Boş Geçilemez.!"}};
    for (const auto &c : cases) {
        // New brings back the defaults that the round before may have cleared.
        form->btnNew->click();
        form->edtPosNo->setText(c.PosNo);
        if (!c.Kredi)
            form->edtKrediTipID->clear();
        if (!c.Kasa)
            form->edtKasaID->clear();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
    }
    form->btnNew->click();
    form->edtPosNo->setText("T1");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 t1 = form->edtID->text().toLongLong();
    EXPECT_EQ(Row("TBL_BANKA_POS", t1, {"ISYERIID", "POSNO"}), QStringLiteral("%1|T1").arg(a));
    // The table has two terminals by now, T-B and T1, but the list holds the one of this merchant
    // number.
    EXPECT_EQ(form->grdList->Model()->Data().RecordCount(), 1);
    // The moves stay with the merchant's own terminals.
    form->btnFirstClick();
    form->btnLastClick();
    EXPECT_EQ(form->edtID->text().toLongLong(), t1);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, BankaKodTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
