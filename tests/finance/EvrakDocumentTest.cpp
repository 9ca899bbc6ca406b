// The cheque and note documents without a window: the average due date, the
// checks of the vouchers and the receipts in their order, a failing save
// leaving nothing, a stale save refused, and receipts of eight workstations
// on the same cheques at once.
#include "core/db/Procedures.h"
#include "finance/cheques/EvrakFisKind.h"
#include "finance/cheques/MakbuzKind.h"
#include "finance/cheques/VadeOrtalama.h"
#include "ledger/db/LedgerDatabase.h"
#include "tests/finance/EvrakFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Workstations.h"

#include <algorithm>
#include <random>

namespace {
TDecimal Dec(const char *AText) {
    // The result of Parse is dereferenced unchecked, so the text has to be a valid number; the
    // tests pass literals.
    return *TDecimal::Parse(QLatin1String(AText));
}

TEST(VadeOrtalama, WeighsTheDueDatesAndRoundsAHalfToTheEvenDay) {
    const QDate day(2026, 3, 1);
    // Gun is the average distance from the base day, weighted by amount. In the first case (1000 x
    // 10 + 3000 x 30) / 4000 = 25. Amounts that add up to zero, or no rows at all, give no weight
    // to divide by, and the answer is 0 days.
    struct TCase {
        const char *Name;
        std::vector<TVadeRow> Rows;
        int Gun;
    } cases[] = {
        {"weighted", {{Dec("1000"), day.addDays(10)}, {Dec("3000"), day.addDays(30)}}, 25},
        // Equal amounts on two neighbouring days: the half goes to the even
        // day number, up from an odd one and down from an even one.
        {"a half up to the even day", {{Dec("1"), day.addDays(1)}, {Dec("1"), day.addDays(2)}}, 2},
        {"a half down to the even day",
         {{Dec("1"), day.addDays(2)}, {Dec("1"), day.addDays(3)}},
         2},
        {"just past the half", {{Dec("1"), day.addDays(2)}, {Dec("1.01"), day.addDays(3)}}, 3},
        {"one amount", {{Dec("250"), day.addDays(-5)}}, -5},
        {"amounts of zero", {{Dec("0"), day.addDays(40)}, {Dec("0"), day.addDays(50)}}, 0},
        {"nothing", {}, 0},
    };
    // 2026-03-01 is day number 46082: +1 is odd, +2 even.
    ASSERT_EQ(QDate(1899, 12, 30).daysTo(day), 46082);
    // Days 1 and 2 average 46083.5, which goes up to 46084, offset 2; days 2 and 3 average
    // 46084.5, which goes down to 46084, again offset 2. With 1.01 on the later day the mean is
    // 5.03 / 2.01, about 2.502, past the half and so 3.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TVadeOrtalama v = CalculateVadeOrtalama(c.Rows, day);
        EXPECT_EQ(v.Gun, c.Gun);
        EXPECT_EQ(v.Tarih, day.addDays(c.Gun));
    }
}

// Builds documents in memory and saves them without a form. The helpers give valid content, a test
// then changes what it is about, and the member prompt keeps the message of a refused save.
class EvrakDocument : public EvrakDb {
protected:
    // The header alone passes the header checks; the lines are left to the caller, because a
    // voucher without a first line is refused.
    TDocument NewVoucher(int ATip) {
        TDocument d(EvrakFisKind(ATip));
        d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("B1"));
        d.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 5, 4));
        d.Set(QStringLiteral("CARIID"), cari1);
        d.Set(QStringLiteral("MASRAFMERKEZIID"), masraf);
        d.Set(QStringLiteral("DOVIZID"), dovizId);
        d.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        return d;
    }
    static TDocumentRow &AddLine(TDocument &D, const QString &ANo, int AVade, const char *ATutar) {
        // The cast is unchecked, so the document has to be a voucher; receipts add their rows by
        // hand. The family tells which column holds the number, CEKNO for cheques or SENETNO for
        // notes.
        const TEvrakFamily &f = static_cast<const TEvrakFisKind &>(D.Kind()).Family();
        TDocumentRow &l = D.AddLine();
        // An empty number leaves the column unset, which makes a line that the checks and the save
        // pass over.
        if (!ANo.isEmpty())
            l.Set(f.NoColumn, ANo);
        l.Set(QStringLiteral("VADE"), AVade);
        l.Set(QStringLiteral("TUTAR"), Dec(ATutar));
        l.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        return l;
    }
    TDocument::TSaveOutcome Save(TDocument &D, TConnection *AConn = nullptr) {
        // The kind decides the access: a receipt gets the one MakbuzAccess works out from its
        // present content, a voucher the default one. Without AConn the save runs on the fixture's
        // connection; the stale test passes a second one to act as another workstation.
        const TDocumentAccess access = dynamic_cast<const TMakbuzKind *>(&D.Kind())
                                           ? MakbuzAccess(TDocumentAccess(), D)
                                           : TDocumentAccess();
        return D.Save(AConn ? *AConn : *conn, access, prompt);
    }
    TScriptedPrompt prompt;
};

// The voucher's checks in their order, each with its text: the account, the
// cost centre, the code, the first line, the currency and its rate, then per
// line its amount, an own cheque's bank and its due date.
TEST_P(EvrakDocument, VoucherChecksInTheirOrder) {
    // Several cases break two things at once. The text that comes back then shows which check runs
    // first, which a single broken field could not prove.
    struct TCase {
        int Tip;
        const char *Name;
        std::function<void(TDocument &)> Break;
        QString Text;
    } cases[] = {
        {21, "account", [](TDocument &d) { d.Set(QStringLiteral("CARIID"), QVariant()); },
         QStringLiteral("Cari Seçimi Yapılmamış.!")},
        {60, "cost centre",
         [](TDocument &d) {
             // Cost centre and code are both missing, and the cost centre is reported: on a
             // voucher it is checked before the code.
             d.Set(QStringLiteral("MASRAFMERKEZIID"), QVariant());
             d.Set(QStringLiteral("BELGEKODU"), QString());
         },
         QStringLiteral("Masraf Merkezi Seçimi Yapılmamış.!")},
        {21, "code",
         [](TDocument &d) {
             // A code of blanks counts as empty. The first line has lost its number as well, so
             // the code check is shown to come before the lines.
             d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("  "));
             d.Lines().front().Set(QStringLiteral("CEKNO"), QString());
         },
         QStringLiteral("Belge Kodu Girilmemiş.!")},
        {61, "first line",
         [](TDocument &d) {
             // The currency is missing too, yet the first line is what gets reported.
             d.Lines().front().Set(QStringLiteral("SENETNO"), QString());
             d.Set(QStringLiteral("DOVIZID"), QVariant());
         },
         QStringLiteral("Çek Bilgileri Girilmemiş")},
        {21, "currency",
         [](TDocument &d) {
             // Currency and rate are both wrong; the missing currency is reported before the zero
             // rate.
             d.Set(QStringLiteral("DOVIZID"), QVariant());
             d.Set(QStringLiteral("DOVIZKURU"), Dec("0"));
         },
         QStringLiteral("Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!")},
        {60, "rate", [](TDocument &d) { d.Set(QStringLiteral("DOVIZKURU"), Dec("0")); },
         QStringLiteral("Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!")},
        {22, "amount", [](TDocument &d) { d.Lines()[1].Set(QStringLiteral("TUTAR"), Dec("0")); },
         QStringLiteral("2 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")},
        {22, "bank", [](TDocument &d) { d.Lines()[1].Set(QStringLiteral("BANKAID"), QVariant()); },
         QStringLiteral("2 Nolu Satırda Banka Bilgisi Girilmemiş.!")},
        {61, "due date",
         [](TDocument &d) {
             // Both have to go, because the due date is worked out from the days: with VADE left
             // in place it could be filled in again.
             d.Lines()[1].Set(QStringLiteral("VADE"), QVariant());
             d.Lines()[1].Set(QStringLiteral("VADETARIHI"), QVariant());
         },
         QStringLiteral("2 Nolu Satırda Vade Tarihi Düzgün Girilmemiş.!")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new document for each case, so that what one case breaks does not reach the next.
        TDocument d = NewVoucher(c.Tip);
        const TEvrakFamily &f = static_cast<const TEvrakFisKind &>(d.Kind()).Family();
        for (int i = 1; i <= 2; ++i) {
            TDocumentRow &l = AddLine(d, QStringLiteral("%1%2").arg(c.Name).arg(i), 30 * i, "100");
            if (f.IsCek)
                l.Set(QStringLiteral("BANKAID"), banka1);
        }
        // A line without a number is neither checked nor saved.
        AddLine(d, QString(), 0, "0");
        // Breaking comes after the lines are added, since several cases reach for the first or the
        // second line.
        c.Break(d);
        prompt.ClearCalls();
        const TDocument::TSaveOutcome outcome = Save(d);
        EXPECT_FALSE(outcome.Saved);
        EXPECT_EQ(prompt.LastMessage(), c.Text);
    }
    // Both families are counted, as the cases save cheque and note vouchers: none of the refused
    // saves may leave a header.
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CEK_MAIN")) +
                  CountRows(*conn, QStringLiteral("TBL_SENET_MAIN")),
              0);
}

// A voucher saved: the due dates follow the voucher's date and the days, the
// currency amounts the rate, the totals and the average the lines that
// count; a line without a number stays out. A line the database refuses
// leaves nothing of the voucher.
TEST_P(EvrakDocument, VoucherArithmeticAndAFailingLine) {
    TDocument d = NewVoucher(22);
    AddLine(d, QStringLiteral("7"), 10, "1000").Set(QStringLiteral("BANKAID"), banka1);
    // A rate of its own on this line, while the header keeps 1, shows that the currency amount
    // follows the line's rate.
    TDocumentRow &second = AddLine(d, QStringLiteral("8"), 30, "3000");
    second.Set(QStringLiteral("BANKAID"), banka1);
    second.Set(QStringLiteral("DOVIZKURU"), Dec("3"));
    // If this line counted, the total would be 4500 and the average about 32 days instead of 4000
    // and 25.
    AddLine(d, QString(), 90, "500");
    ASSERT_TRUE(Save(d).Saved) << prompt.LastMessage().toStdString();
    // 4 May and 10 days.
    EXPECT_EQ(d.Lines()[0].Date(QStringLiteral("VADETARIHI")), QDate(2026, 5, 14));
    // The amount divided by the line's rate: 3000 / 3 = 1000.
    EXPECT_EQ(d.Lines()[1].Decimal(QStringLiteral("DOVIZTUTARI")).ToString(),
              QStringLiteral("1000"));
    // The total adds up the amounts themselves, 1000 + 3000; the rate of 3 on the second line has
    // no part in it.
    EXPECT_EQ(d.Decimal(QStringLiteral("TOPLAMTUTAR")).ToString(), QStringLiteral("4000"));
    // (1000 x 10 + 3000 x 30) / 4000 = 25 days, which puts the average date read back below at 4
    // May + 25 = 29 May.
    EXPECT_EQ(d.Id(QStringLiteral("VADEORTALAMAGUNU")), 25);
    // Loaded into a new document, so the checks that follow read what was stored and not what the
    // first document still holds in memory.
    TDocument again(EvrakFisKind(22));
    ASSERT_TRUE(again.Load(*conn, d.ID()));
    EXPECT_EQ(again.Lines().size(), 2u);
    EXPECT_EQ(again.Date(QStringLiteral("VADEORTALAMASI")), QDate(2026, 5, 29));
    EXPECT_EQ(again.Lines()[1].Id(QStringLiteral("VADE")), 30);
    EXPECT_EQ(CariStored(cari1).ToString(), Dec("4000").ToString());

    // The voucher's date moves every due date; the days stay.
    again.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 5, 9));
    // Calculate is called directly and nothing is saved: 9 May and 30 days give 8 June.
    EvrakFisKind(22).Calculate(again);
    EXPECT_EQ(again.Lines()[1].Date(QStringLiteral("VADETARIHI")), QDate(2026, 6, 8));

    // A second voucher whose second line takes a number the bank has.
    TDocument other = NewVoucher(22);
    other.Set(QStringLiteral("BELGEKODU"), QStringLiteral("B2"));
    AddLine(other, QStringLiteral("9"), 10, "10").Set(QStringLiteral("BANKAID"), banka1);
    AddLine(other, QStringLiteral("0008"), 10, "10").Set(QStringLiteral("BANKAID"), banka1);
    prompt.ClearCalls();
    EXPECT_FALSE(Save(other).Saved);
    EXPECT_EQ(prompt.LastMessage(),
              QStringLiteral("2 Nolu Satırda 0008 Nolu Çekde Hata Oluştu.!\r\nHata : 0008 Nolu Çek "
                             "Bu Banka Hesabında Zaten Kayıtlı.!"));
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CEK_MAIN")), 1);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CEK_DETAY")), 2);
    EXPECT_EQ(CariStored(cari1).ToString(), Dec("4000").ToString());
    ExpectBalancesKept();
}

// With the company's ledger switched on a voucher or a receipt would make a
// ledger voucher, which this installation has not: the save is refused whole.
TEST_P(EvrakDocument, TheLedgerStepRefusesUntilTheLedgerExists) {
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "MUHASEBE"}, {"@VALUE", "1"}});
    TDocument v = NewVoucher(60);
    AddLine(v, QStringLiteral("1"), 10, "100");
    EXPECT_FALSE(Save(v).Saved);
    EXPECT_EQ(prompt.LastMessage(),
              QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ") + LedgerMissingText());
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_SENET_MAIN")), 0);
    EXPECT_EQ(CariStored(cari1).ToString(), Dec("0").ToString());
    std::vector<qint64> lines;
    // The fixture stores this note, because the document's own save is refused as long as the
    // setting is on.
    EvrakDb::Voucher(SenetFamily(), 60, cari1, QStringLiteral("S"), {"100"}, &lines);
    TDocument r(SenetMakbuzKind());
    r.Set(QStringLiteral("BELGEKODU"), QStringLiteral("M"));
    r.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 6, 1));
    r.Set(QStringLiteral("MASRAFMERKEZIID"), masraf);
    r.Set(QStringLiteral("ISLEMTIPI"), 6);
    r.Set(QStringLiteral("KASAID"), kasa1);
    TDocumentRow &row = r.AddLine();
    row.Set(QStringLiteral("SENETID"), lines[0]);
    row.Set(QStringLiteral("SENETNO"), QStringLiteral("S1"));
    row.Set(QStringLiteral("VADETARIHI"), QDate(2026, 6, 10));
    row.Set(QStringLiteral("TUTAR"), Dec("100"));
    EXPECT_FALSE(Save(r).Saved);
    EXPECT_TRUE(prompt.LastMessage().endsWith(LedgerMissingText()));
    // State gives the last operation type and the amount moved; 0/0 is a note that no receipt has
    // touched.
    EXPECT_EQ(State(SenetFamily(), lines[0]), QStringLiteral("0/0"));
    ExpectBalance(TParaHesap::Kasa, kasa1, "0");
}

// A voucher and a receipt another workstation saved after they were loaded
// are refused as stale and keep what the other one stored.
TEST_P(EvrakDocument, AStaleSaveIsRefused) {
    TDocument v = NewVoucher(21);
    AddLine(v, QStringLiteral("1"), 10, "100");
    ASSERT_TRUE(Save(v).Saved);
    auto other = db->Connect();
    other->Session().UserID = 1;
    // Both copies are loaded before either is saved. Loaded after the other save, mine would be up
    // to date and would be accepted.
    TDocument mine(EvrakFisKind(21)), theirs(EvrakFisKind(21));
    ASSERT_TRUE(mine.Load(*conn, v.ID()));
    ASSERT_TRUE(theirs.Load(*other, v.ID()));
    theirs.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("ONLARIN"));
    // Saved over the second connection, as the other workstation would do it.
    ASSERT_TRUE(Save(theirs, other.get()).Saved);
    mine.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("BENIM"));
    prompt.ClearCalls();
    EXPECT_FALSE(Save(mine).Saved);
    EXPECT_TRUE(prompt.LastMessage().contains(QStringLiteral("Başka Bir Kullanıcı Tarafından")))
        << prompt.LastMessage().toStdString();

    // The ID is there because the save wrote it back into the line.
    const qint64 cek = v.Lines()[0].ID();
    TDocument r(CekMakbuzKind());
    r.Set(QStringLiteral("BELGEKODU"), QStringLiteral("M"));
    r.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 6, 1));
    r.Set(QStringLiteral("MASRAFMERKEZIID"), masraf);
    r.Set(QStringLiteral("ISLEMTIPI"), 10);
    r.Set(QStringLiteral("KASAID"), kasa1);
    TDocumentRow &row = r.AddLine();
    row.Set(QStringLiteral("CEKID"), cek);
    row.Set(QStringLiteral("CEKNO"), QStringLiteral("1"));
    row.Set(QStringLiteral("VADETARIHI"), QDate(2026, 5, 14));
    // A part of the cheque's 100, so the amount can still be raised to 60 below.
    row.Set(QStringLiteral("TUTAR"), Dec("40"));
    ASSERT_TRUE(Save(r).Saved) << prompt.LastMessage().toStdString();
    TDocument rMine(CekMakbuzKind()), rTheirs(CekMakbuzKind());
    ASSERT_TRUE(rMine.Load(*conn, r.ID()));
    ASSERT_TRUE(rTheirs.Load(*other, r.ID()));
    rTheirs.Lines()[0].Set(QStringLiteral("TUTAR"), Dec("60"));
    ASSERT_TRUE(Save(rTheirs, other.get()).Saved);
    rMine.Lines()[0].Set(QStringLiteral("TUTAR"), Dec("30"));
    EXPECT_FALSE(Save(rMine).Saved);
    // 60 replaces the first 40 and is not added to it, which would give 100; the refused 30 leaves
    // no trace. The cash box below has to show the same 60.
    EXPECT_EQ(State(CekFamily(), cek), QStringLiteral("10/60"));
    ExpectBalance(TParaHesap::Kasa, kasa1, "60");
}

// The receipt's checks in their order, each with its text.
TEST_P(EvrakDocument, ReceiptChecksInTheirOrder) {
    // Every case starts from the same valid receipt and spoils it in one or two places. Operation
    // 10 accepts a cash box or a bank but not both; 2 asks for an account and 4 for a bank, so
    // changing the type alone can make a valid receipt incomplete.
    struct TCase {
        const TMakbuzKind *Kind;
        const char *Name;
        std::function<void(TDocument &)> Break;
        QString Text;
    } cases[] = {
        {&CekMakbuzKind(), "code",
         [](TDocument &d) {
             // Code and cost centre are both missing, and the code is reported: a receipt checks
             // the code first, the other way round from a voucher.
             d.Set(QStringLiteral("BELGEKODU"), QString());
             d.Set(QStringLiteral("MASRAFMERKEZIID"), QVariant());
         },
         QStringLiteral("Belge Kodu Girilmemiş.!")},
        {&SenetMakbuzKind(), "cost centre",
         [](TDocument &d) { d.Set(QStringLiteral("MASRAFMERKEZIID"), QVariant()); },
         QStringLiteral("Masraf Merkezi Seçimi Yapılmamış.!")},
        {&SenetMakbuzKind(), "first row",
         [](TDocument &d) { d.Lines().front().Set(QStringLiteral("SENETNO"), QString()); },
         QStringLiteral("Senet Bilgileri Girilmemiş")},
        {&CekMakbuzKind(), "first row",
         [](TDocument &d) { d.Lines().front().Set(QStringLiteral("CEKNO"), QString()); },
         QStringLiteral("Çek Bilgileri Girilmemiş")},
        {&CekMakbuzKind(), "due date",
         [](TDocument &d) {
             // The cash box is missing as well, so the row's due date is shown to be checked
             // before the choice of cash or bank.
             d.Lines()[1].Set(QStringLiteral("VADETARIHI"), QVariant());
             d.Set(QStringLiteral("KASAID"), QVariant());
         },
         QStringLiteral("2 Nolu Satırda Vade Tarihi Düzgün Girilmemiş.!")},
        {&CekMakbuzKind(), "amount",
         [](TDocument &d) { d.Lines()[1].Set(QStringLiteral("TUTAR"), Dec("0")); },
         QStringLiteral("2 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!")},
        {&CekMakbuzKind(), "operation", [](TDocument &d) { d.Set(QStringLiteral("ISLEMTIPI"), 0); },
         QStringLiteral("İşlem Tipi Seçimi Yapılmamış.!")},
        {&CekMakbuzKind(), "cash or bank",
         [](TDocument &d) { d.Set(QStringLiteral("KASAID"), QVariant()); },
         QStringLiteral("Banka yada Kasa Seçimi Yapılmamış.!")},
        {&SenetMakbuzKind(), "one of them",
         [this](TDocument &d) { d.Set(QStringLiteral("BANKAID"), banka1); },
         QStringLiteral("Banka yada Kasa'dan Yanlızca Biri Seçilmelidir.!")},
        {&CekMakbuzKind(), "account",
         [](TDocument &d) {
             // The cash box stays set, so the missing account is the one thing left to complain
             // about.
             d.Set(QStringLiteral("ISLEMTIPI"), 2);
             d.Set(QStringLiteral("CARIID"), QVariant());
         },
         QStringLiteral("Cari Seçimi Yapılmamış.!")},
        {&CekMakbuzKind(), "bank", [](TDocument &d) { d.Set(QStringLiteral("ISLEMTIPI"), 4); },
         QStringLiteral("Banka Seçimi Yapılmamış.!")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TEvrakFamily &f = c.Kind->Family();
        TDocument d(*c.Kind);
        d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("M"));
        d.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 6, 1));
        d.Set(QStringLiteral("MASRAFMERKEZIID"), masraf);
        d.Set(QStringLiteral("ISLEMTIPI"), 10);
        d.Set(QStringLiteral("KASAID"), kasa1);
        for (int i = 1; i <= 2; ++i) {
            TDocumentRow &row = d.AddLine();
            row.Set(f.NoColumn, QString::number(i));
            // The IDs 1000 and 1001 are made up, as this test stores no cheque or note for the
            // rows to point to.
            row.Set(f.IdColumn, 999 + i);
            row.Set(QStringLiteral("VADETARIHI"), QDate(2026, 7, i));
            row.Set(QStringLiteral("TUTAR"), Dec("10"));
        }
        c.Break(d);
        prompt.ClearCalls();
        // The return value alone would not tell which check refused; the text compared next does.
        EXPECT_FALSE(Save(d).Saved);
        EXPECT_EQ(prompt.LastMessage(), c.Text);
    }
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CEK_MAKBUZ_MAIN")), 0);
}

// Eight workstations save receipts of partial collections on the same four
// cheques at once, their rows in orders of their own, and delete some
// again: no cheque is collected beyond its amount, none waits forever, and
// every stored balance and moved amount is what the movements make it.
class EvrakWorkstations : public EvrakDocument {};

TEST_P(EvrakWorkstations, EightWorkstationsCollectingTheSameCheques) {
    std::vector<qint64> cheques;
    // Four cheques of 1000 each, all of them on every receipt below.
    Voucher(CekFamily(), 21, cari1, QStringLiteral("G"), {"1000", "1000", "1000", "1000"},
            &cheques);
    // 24 receipts of 150 would ask 3600 of each cheque, and even with one deletion for each
    // workstation 2400 would remain, so some saves have to be refused.
    constexpr int kStations = 8, kEach = 3;
    // Atomic, because the workstations count at the same time.
    std::atomic<int> saved{0}, deleted{0};
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &c, int n) {
        c.Session().UserID = 1;
        // A prompt of its own for each workstation; the fixture's shared one would mix up their
        // messages.
        TScriptedPrompt mine;
        // Seeded with the workstation's number: the orders differ between workstations but are the
        // same on each run, and the generator runs on, so each receipt gets a further shuffle.
        std::mt19937 order{static_cast<unsigned>(n)};
        for (int i = 0; i < kEach; ++i) {
            TDocument r(CekMakbuzKind());
            r.Set(QStringLiteral("BELGEKODU"), QStringLiteral("W%1_%2").arg(n).arg(i));
            r.Set(QStringLiteral("BELGETARIHI"), QDate(2026, 6, 1));
            r.Set(QStringLiteral("MASRAFMERKEZIID"), masraf);
            r.Set(QStringLiteral("ISLEMTIPI"), 10);
            // Odd workstations collect into the bank, even ones into the cash box. One of the two
            // is set, since a receipt with both is refused.
            r.Set(n % 2 ? QStringLiteral("BANKAID") : QStringLiteral("KASAID"),
                  n % 2 ? banka1 : kasa1);
            std::vector<qint64> rows = cheques;
            // Saves that locked the cheques in the order of their rows could block each other in a
            // circle; different orders on each workstation bring that out.
            std::shuffle(rows.begin(), rows.end(), order);
            for (const qint64 cek : rows) {
                TDocumentRow &row = r.AddLine();
                row.Set(QStringLiteral("CEKID"), cek);
                row.Set(QStringLiteral("CEKNO"), QString::number(cek));
                row.Set(QStringLiteral("VADETARIHI"), QDate(2026, 7, 1));
                row.Set(QStringLiteral("TUTAR"), Dec("150"));
            }
            if (!r.Save(c, MakbuzAccess(TDocumentAccess(), r), mine).Saved) {
                const QString why = mine.LastMessage();
                // Being refused because the cheque has too little left is expected here and skips
                // to the next receipt. Any other reason is thrown, so that it ends up among the
                // errors checked after the run.
                if (!why.contains(QStringLiteral("Kalan Tutarını Aşıyor")))
                    throw EDatabaseError(why);
                continue;
            }
            ++saved;
            // The first receipt of each workstation, if it was saved, is deleted while the others
            // are still collecting, so amounts given back compete with amounts being taken.
            if (i == 0) {
                TDocumentAccess access;
                // No answer to a question is scripted in this prompt, so the delete must not ask
                // one.
                access.AskBeforeDelete = false;
                // Deleted straight after its save without loading it again, so the document has to
                // hold its current stored state after saving.
                if (!r.Delete(c, access, mine))
                    throw EDatabaseError(mine.LastMessage());
                ++deleted;
            }
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // What is left after the deletions. Each receipt takes 150 from all four cheques, so this one
    // number gives the moved amount of every cheque.
    const int kept = saved - deleted;
    EXPECT_GT(saved.load(), 0);
    // At most six receipts can stay: 6 x 150 = 900 fits into 1000, 7 x 150 = 1050 does not.
    EXPECT_LE(kept * 150, 1000);
    for (const qint64 cek : cheques)
        EXPECT_EQ(State(CekFamily(), cek), QStringLiteral("10/%1").arg(kept * 150));
    // A receipt brings 4 x 150 = 600. Cash box and bank are added together, because which
    // workstations get their receipts through depends on timing.
    EXPECT_EQ((Stored(TParaHesap::Kasa, kasa1) + Stored(TParaHesap::Banka, banka1)).ToString(),
              TDecimal(kept * 600).ToString());
    // The stored balances are compared with the movements as well: a lost update could spoil one
    // of them and still leave the sums above looking right.
    ExpectBalancesKept();
    ExpectMovedAmountsKept(CekFamily());
}

// The last argument names each test after its backend instead of a running number.
INSTANTIATE_TEST_SUITE_P(Backends, EvrakDocument, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// The contest for the same cheques runs on the server backends alone, which is why it has a suite
// of its own apart from the other tests.
INSTANTIATE_TEST_SUITE_P(Backends, EvrakWorkstations, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// GoogleTest reports a parameterised suite without any instance as a failure; this allows a run in
// which ServerBackends gives an empty list.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EvrakWorkstations);
} // namespace
