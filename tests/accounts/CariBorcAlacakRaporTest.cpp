/*
 * Tests the debit and credit report at two levels, on ledger rows built by Movement. The first
 * fixture calls the stored procedure directly and checks amounts, criteria and average due dates
 * over March 2026. The second drives the report window, whose reminders go to two local SOAP
 * servers that answer from the fixture's fields. There a test opens the form, runs the report,
 * scripts the answer to the question and then sends; changing kontor or refuseAt along the way
 * steers the servers' replies.
 */
#include "accounts/reports/CariBorcAlacakRapor.h"
#include "accounts/db/CariHareketDatabase.h"
#include "core/config/Settings.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/widgets/DateEdit.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoapTestServer.h"
#include "tests/support/TempHome.h"

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {
TDecimal D(const char *AText) {
    return *TDecimal::Parse(QLatin1String(AText));
}

// VadeTarihi is left unset, so the due-date checks expect the document's day unless a test sets
// another.
TCariHareketRow Movement(qint64 ACari, int ATip, const QDate &ADay, const char *ABorc,
                         const char *AAlacak) {
    // Static, so document numbers keep rising across tests and fixtures; don't rely on a
    // particular B number.
    static qint64 belge = 0;
    TCariHareketRow r;
    r.CariID = ACari;
    r.HareketTipID = ATip;
    r.BelgeID = ++belge;
    r.BelgeKodu = QStringLiteral("B%1").arg(belge);
    r.BelgeTarihi = QDateTime(ADay, QTime(10, 30));
    r.Borc = D(ABorc);
    r.Alacak = D(AAlacak);
    return r;
}

// ---------------------------------------------------------------------------
// The procedure over the ledger

class CariBorcAlacakProc : public CariMainDb {
protected:
    // a has movements before, inside and after the period, b only a credit inside it, and c none,
    // so c must still appear with zeros.
    void SetUp() override {
        CariMainDb::SetUp();
        a = NewCari("C001", "Ali Gıda");
        b = NewCari("C002", "Bora Ltd");
        c = NewCari("C003", "Can Market");
        PostCariHareket(*conn, {Movement(a, 2, QDate(2026, 2, 10), "1000", "0"),
                                Movement(a, 2, QDate(2026, 3, 5), "250.50", "0"),
                                Movement(a, 12, QDate(2026, 3, 20), "0", "100"),
                                Movement(a, 2, QDate(2026, 4, 10), "40", "0"),
                                Movement(b, 12, QDate(2026, 3, 10), "0", "300")});
    }

    // Each call covers 1 to 31 March 2026; AExtra only adds criteria after these dates.
    std::unique_ptr<TStoredProc> Report(const TCariValues &AExtra = {}) {
        TCariValues v{{"@ILKTARIH", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                      {"@SONTARIH", QDateTime(QDate(2026, 3, 31), QTime(0, 0))}};
        v.insert(v.end(), AExtra.begin(), AExtra.end());
        return Open("SP_CARI_BORC_ALACAK_REPORT;1", v);
    }

    qint64 a = 0, b = 0, c = 0;
};

TEST_P(CariBorcAlacakProc, SplitsThePeriodFromWhatCameBeforeAndAfter) {
    auto sp = Report();
    struct TWant {
        const char *Kod, *Devir, *Borc, *Alacak, *SonTarih, *Bakiye;
        const char *Fark;
        int Belge;
        QDate SonTahsilat;
    };
    // For C001 the 1000 of February is carried in, and 250.5 - 100 = 150.5 is the period's
    // difference. That makes 1150.5 at the end of March, and the 40 of April lifts the balance to
    // 1190.5. The document count of 2 leaves out February and April.
    const TWant want[] = {
        {"C001", "1000", "250.5", "100", "1150.5", "1190.5", "150.5", 2, QDate(2026, 3, 20)},
        {"C002", "0", "0", "300", "-300", "-300", "-300", 1, QDate(2026, 3, 10)},
        {"C003", "0", "0", "0", "0", "0", "0", 0, QDate()},
    };
    // ASSERT rather than EXPECT: the loop reads rows by position and would run past the end of a
    // shorter result.
    ASSERT_EQ(sp->RecordCount(), 3);
    for (const TWant &w : want) {
        SCOPED_TRACE(w.Kod);
        EXPECT_EQ(sp->FieldByName("CARIKODU").AsString(), w.Kod);
        EXPECT_EQ(sp->FieldByName("DEVIRBAKIYE").AsDecimal().ToString(), D(w.Devir).ToString());
        EXPECT_EQ(sp->FieldByName("BORC").AsDecimal().ToString(), D(w.Borc).ToString());
        EXPECT_EQ(sp->FieldByName("ALACAK").AsDecimal().ToString(), D(w.Alacak).ToString());
        EXPECT_EQ(sp->FieldByName("FARK").AsDecimal(), D(w.Fark));
        EXPECT_EQ(sp->FieldByName("SONTARIHTEKIBAKIYE").AsDecimal().ToString(),
                  D(w.SonTarih).ToString());
        EXPECT_EQ(sp->FieldByName("BAKIYE").AsDecimal().ToString(), D(w.Bakiye).ToString());
        EXPECT_EQ(sp->FieldByName("BELGEADEDI").AsInteger(), w.Belge);
        EXPECT_EQ(sp->FieldByName("SONTAHSILATTARIHI").AsString(),
                  w.SonTahsilat.isValid() ? w.SonTahsilat.toString(ShortDateFormat()) : QString());
        sp->Next();
    }
}

TEST_P(CariBorcAlacakProc, CriteriaPickTheAccountsAndTheDueDateSide) {
    struct TCase {
        const char *Name;
        TCariValues Values;
        QStringList Codes;
    };
    // TUTARTIP picks the amount the range applies to. With 3 it is the balance: 1190.5 and 0 lie
    // in 0 to 2000 and -300 does not, so the lower bound counts as inside. With 2 it is the
    // credit, 100 and 300 against C003's 0. With 4 it is the difference, where only C002's -300 is
    // below zero.
    const std::vector<TCase> cases{
        {"one account", {{"@CARIID", b}}, {"C002"}},
        {"balance between 0 and 2000",
         {{"@TUTARTIP", 3}, {"@ILKTUTAR", 0.0}, {"@SONTUTAR", 2000.0}},
         {"C001", "C003"}},
        {"credit of the period from 50",
         {{"@TUTARTIP", 2}, {"@ILKTUTAR", 50.0}, {"@SONTUTAR", 1e6}},
         {"C001", "C002"}},
        {"difference below 0",
         {{"@TUTARTIP", 4}, {"@ILKTUTAR", -1e6}, {"@SONTUTAR", -0.01}},
         {"C002"}},
        {"the accounts' group",
         {{"@GRUPOZELKODNO", 0}, {"@GRUPOZELKODID", grupId}},
         {"C001", "C002", "C003"}},
    };
    for (const TCase &k : cases) {
        auto sp = Report(k.Values);
        QStringList codes;
        for (; !sp->Eof(); sp->Next())
            codes << sp->FieldByName("CARIKODU").AsString();
        EXPECT_EQ(codes, k.Codes) << k.Name;
    }
    // Purchases average the credits' due dates, sales the debits'.
    auto alis = Report({{"@CARIID", a}, {"@VADEORTTIP", 0}});
    // The period holds one credit of this account, on 20 March, and one debit, on 5 March, so each
    // average is simply that day. The debits of February and April must not pull the second one.
    EXPECT_EQ(alis->FieldByName("ORTVADE").AsString(),
              QDate(2026, 3, 20).toString(ShortDateFormat()));
    auto satis = Report({{"@CARIID", a}, {"@VADEORTTIP", 1}});
    EXPECT_EQ(satis->FieldByName("ORTVADE").AsString(),
              QDate(2026, 3, 5).toString(ShortDateFormat()));

    // Weighted on every digit: the later day weighs a hundredth less, so the
    // mean falls just short of halfway and stays on the earlier day.
    TCariHareketRow later = Movement(c, 2, QDate(2026, 3, 10), "99999999999999.98", "0");
    later.VadeTarihi = QDateTime(QDate(2026, 3, 11), QTime(0, 0));
    PostCariHareket(*conn, {Movement(c, 2, QDate(2026, 3, 10), "99999999999999.99", "0"), later});
    auto wide = Report({{"@CARIID", c}, {"@VADEORTTIP", 1}});
    EXPECT_EQ(wide->FieldByName("ORTVADE").AsString(),
              QDate(2026, 3, 10).toString(ShortDateFormat()));
    // The sum of 99999999999999.99 and 99999999999999.98 needs 17 digits. Doubles of this size are
    // about 0.03 apart, so they could not hold it exactly.
    EXPECT_EQ(wide->FieldByName("FARK").AsDecimal(), D("199999999999999.97"));
}

} // namespace

CARI_MAIN_BACKENDS(CariBorcAlacakProc);

namespace {
// ---------------------------------------------------------------------------
// The reminders, against the SMS services on the loopback

class CariBorcAlacakSms : public CariMainDb {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Has to come before the QSettings objects are created, as the path doesn't affect
        // existing ones. It keeps user-scope INI settings in the temporary folder, away from those
        // of the user running the tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        CariMainDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", true);
        WriteIni("SMSFIRMA", "ADRES", provider.Url());
        WriteIni("SMSFIRMA", "GSMNO", "5320000000");
        WriteIni("SMSFIRMA", "SIFRE", "saglayici-sifre");
        WriteIni("WEBSERVIS", "ADRES", maker.Url());
        WriteIni("WEBSERVIS", "SIFRE", "erisim-kodu");
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "SMSBASLIK"}, {"@VALUE", "MAGAZA"}});
        CallProc(*conn, "SP_SETTINGS_INSERT;1",
                 {{"@NAME", "SMSSIFRE"}, {"@VALUE", "firma-sms-sifre"}});
        // Answers the header and credit queries so that sending can go ahead, then counts each
        // message. The first message makes sends 1, so refuseAt = 2 faults the second, and 0
        // refuses none. Unknown operations fault, which keeps an unexpected call from passing as a
        // success.
        provider.SetResponder([this](const TSoapTestRequest &r) {
            if (r.Operation == "KullaniciBaslikSorgula")
                return TSoapTestAnswer::Result("true");
            if (r.Operation == "KullaniciKrediSorgula")
                return TSoapTestAnswer::Result("1000");
            if (r.Operation == "SMSGonder1n")
                return ++sends == refuseAt ? TSoapTestAnswer::Fault("hat meşgul")
                                           : TSoapTestAnswer::Result("77");
            return TSoapTestAnswer::Fault("bilinmeyen işlem");
        });
        // Reads kontor at the time of each request, so a test can change the reported count while
        // the form is open.
        maker.SetResponder([this](const TSoapTestRequest &r) {
            if (r.Operation == "SmsKontor")
                return TSoapTestAnswer::Result(kontor);
            if (r.Operation == "SmsSave")
                return TSoapTestAnswer::Result("OK");
            return TSoapTestAnswer::Fault("bilinmeyen işlem");
        });
    }
    void TearDown() override {
        // The form goes first, while the connection and the current user still exist. Deleting a
        // null form does nothing.
        delete form.data();
        CurrentUser.reset();
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }

    // Debtors, a landline, a settled and a credit account, in code order.
    void Accounts() {
        // Two mobile numbers in one field: each gets its own message, sent without the leading
        // zero.
        const qint64 ali =
            NewCari("C001", "Ali Gıda", {{"@TELEFON", "0532 111 22 33 - 0533 444 55 66"}});
        const qint64 bora = NewCari("C002", "Bora Ltd", {{"@TELEFON", "0212 555 66 77"}});
        NewCari("C003", "Can Market", {{"@TELEFON", "0535 000 00 01"}});
        const qint64 deniz = NewCari("C004", "Deniz AŞ", {{"@TELEFON", "0536 000 00 02"}});
        const qint64 ece = NewCari("C005", "Ece Tic", {{"@TELEFON", "0537 000 00 03"}});
        // Three days back lies inside the period that Form sets, one month up to today, whatever
        // day the tests run.
        const QDate day = QDate::currentDate().addDays(-3);
        // C001 owes 1234.5, C002 owes 50 but has only a landline, C003 has no movement, C004 is 10
        // in credit and C005 owes 10. So three messages are due: two for C001 and one for C005.
        PostCariHareket(*conn,
                        {Movement(ali, 2, day, "1234.5", "0"), Movement(bora, 2, day, "50", "0"),
                         Movement(deniz, 12, day, "0", "10"), Movement(ece, 2, day, "10", "0")});
    }

    // Created on first use. The button already shows the message count when this returns, so a
    // test that wants another count there must set kontor before its first call.
    TfrmCariBorcAlacakRapor &Form() {
        if (!form) {
            form = new TfrmCariBorcAlacakRapor(nullptr, conn.get());
            form->edtIlkTarih->SetDate(QDate::currentDate().addMonths(-1));
            form->edtSonTarih->SetDate(QDate::currentDate());
        }
        return *form;
    }

    // The numbers and texts of the messages sent, in order.
    QStringList Sent() const {
        // Taken from the requests the server received, so a refused message is listed too.
        QStringList out;
        for (const TSoapTestRequest &r : provider.RequestsOf("SMSGonder1n"))
            out << r.ArrayArgs.value("telefonlistesigelen").join(",") + " " + r.Args.value("mesaj");
        return out;
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TSoapTestServer provider, maker;
    QString kontor = QStringLiteral("480");
    int sends = 0, refuseAt = 0;
    QPointer<TfrmCariBorcAlacakRapor> form;
};

TEST_P(CariBorcAlacakSms, EveryMobileNumberOfADebtorGetsTheFilledTemplateWhateverTheGridOrder) {
    Accounts();
    // [TUTAR] appears twice to show that both occurrences are filled, while [BORC] is not a field
    // the template knows and must come out unchanged.
    CallProc(*conn, "SP_SMS_SABLON_INSERT_UPDATE;1",
             {{"@TIP", "C"}, {"@SABLON", "[CARIADI] [TARIH]: [TUTAR] ([TUTAR]) [BORC]"}});
    TfrmCariBorcAlacakRapor &f = Form();
    EXPECT_EQ(f.btnSendSms->text(), "SMS Gönder [480]");
    ASSERT_TRUE(f.btnRaporClick()) << prompt.Scripted().Messages().join(" | ").toStdString();
    // Puts C005 above C001 in the grid, while the messages must still go out in code order.
    f.grdListDBTableView1->Model()->sort(f.grdListDBTableView1->Model()->ColumnOfField("CARIADI"),
                                         Qt::DescendingOrder);
    // Changed after the form has shown 480, so 477 on the button proves a new query after sending.
    kontor = QStringLiteral("477");
    prompt.Scripted().AnswerQuestion(true);
    f.btnSendSmsClick();

    const QString today = QDate::currentDate().toString(ShortDateFormat());
    EXPECT_EQ(Sent(), (QStringList{"5321112233 Ali Gıda " + today + ": 1.234,50 (1.234,50) [BORC]",
                                   "5334445566 Ali Gıda " + today + ": 1.234,50 (1.234,50) [BORC]",
                                   "5370000003 Ece Tic " + today + ": 10,00 (10,00) [BORC]"}));
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).at(0).text,
              "Rapordaki Borç Bakiyesi Olan Carilere Sms Göndermek İstiyor musunuz?");
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().Messages().join(" | ").toStdString();
    EXPECT_EQ(f.lblInfo->text(), "İşlem Tamamlandı.");
    EXPECT_EQ(f.btnSendSms->text(), "SMS Gönder [477]");
    EXPECT_TRUE(f.btnSendSms->isEnabled());
    EXPECT_TRUE(f.btnRapor->isEnabled());
}

TEST_P(CariBorcAlacakSms, TheFirstRefusalStopsTheRestAndTheDefaultTextIsUsed) {
    Accounts();
    // C001's second number is refused. Two requests are seen, and C005, next in line, gets none.
    refuseAt = 2;
    TfrmCariBorcAlacakRapor &f = Form();
    ASSERT_TRUE(f.btnRaporClick());
    kontor = QStringLiteral("1");
    prompt.Scripted().AnswerQuestion(true);
    f.btnSendSmsClick();
    // No template is stored in this test, so the built-in text is expected.
    const QString text = "Sayın Ali Gıda, " + QDate::currentDate().toString(ShortDateFormat()) +
                         " Tarihi itibariyle 1.234,50 TL.Borcunuz Bulunmaktadır.";
    EXPECT_EQ(Sent(), (QStringList{"5321112233 " + text, "5334445566 " + text}));
    ASSERT_EQ(prompt.Scripted().Messages().size(), 1);
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Sms Gönderiminde Hata : "));
    EXPECT_TRUE(f.lblInfo->text().isEmpty());
    // The caption is not refreshed after a refusal.
    EXPECT_EQ(f.btnSendSms->text(), "SMS Gönder [480]");
    EXPECT_TRUE(f.btnSendSms->isEnabled());
}

TEST_P(CariBorcAlacakSms, RefusalsBeforeAnyMessageAndTheTemplateDesignForAdministratorsOnly) {
    const qint64 borclu = NewCari("C001", "Telefonsuz");
    PostCariHareket(*conn, {Movement(borclu, 2, QDate::currentDate(), "5", "0")});
    // The service reports an error as text in place of a number, and the caption then shows no
    // count.
    kontor = QStringLiteral("Hata : Şifre yanlış");
    TfrmCariBorcAlacakRapor &f = Form();
    EXPECT_EQ(f.btnSendSms->text(), "SMS Gönder");

    // Without a report the click ends at this message; no answer is scripted, as the question must
    // not be reached.
    f.btnSendSmsClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Lütfen Rapor Alınız.!");

    ASSERT_TRUE(f.btnRaporClick());
    prompt.Scripted().AnswerQuestion(false);
    f.btnSendSmsClick();
    // Still the one message from the missing report: declining the question adds nothing.
    EXPECT_EQ(prompt.Scripted().Messages().size(), 1);

    // The account owes 5 but has no phone number, so nothing can be sent even after a yes.
    prompt.Scripted().AnswerQuestion(true);
    f.btnSendSmsClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Listedeki Borç Bakiyesi Olan Carilere Ait Telefon Numaraları Bulunamadı.!");
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_TRUE(f.btnSendSms->isEnabled());

    // Only the last argument differs from the user in SetUp; it decides whether the user counts as
    // an administrator.
    CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
    f.mnuSmsSablonClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Yönetici olmayan kullanıcılar şablon dizaynı yapamazlar.!");
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());

    CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", true);
    // The handler closes the dialog at once, as the checks only need to know that it was opened,
    // and just once.
    prompt.Scripted().AnswerModal([](QDialog &d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    f.mnuSmsSablonClick();
    ASSERT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
    EXPECT_EQ(prompt.Scripted().ModalCalls().at(0).title, "frmSmsSablon");
}

} // namespace

CARI_MAIN_BACKENDS(CariBorcAlacakSms);
