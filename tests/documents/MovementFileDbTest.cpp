// The register movement files rebuilt from the company database: the day's
// sales and returns, a changed invoice among the day's others, a day left
// without invoices, the folder's faults, and the invoice save that writes
// the file after its commit.
#include "core/config/Settings.h"
#include "core/outside/RegisterFiles.h"
#include "core/text/Codec.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/NumberEdit.h"
#include "documents/invoices/HareketDosyasi.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>

namespace {

// Rebuilds register movement files from invoices in the company database and compares them line by
// line. SetUp gives the stock items, the user, the salesperson and the credit types values that
// can be recognised in the output. Belge stores invoices directly, while the later tests go
// through the invoice form. CreateOnlineHr then writes a day's file into a temporary folder,
// Satirlar reads it back, and ReceiptA and ReceiptB build the expected lines. Since a file is
// numbered through from its first line to its last, a receipt's expected text depends on where it
// starts.
const QDate kGun(2026, 3, 10);

class MovementFileDb : public FaturaSaveDb {
protected:
    // The base class has to be set up first, because the connection and the stock items used below
    // come from it. The register number 7 appears in the file names and, as 007, in the FIS lines.
    void SetUp() override {
        FaturaSaveDb::SetUp();
        klasor = home.FilePath(QStringLiteral("hareket"));
        ASSERT_TRUE(QDir().mkpath(klasor));
        WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), klasor);
        WriteIni(QStringLiteral("DB"), QStringLiteral("POSKASANO"), QStringLiteral("7"));
        // The receipts show this code as KASA, without its last character.
        conn->Write(QStringLiteral("UPDATE TBL_USER_MAIN SET USERCODE = ? WHERE ID = 1"),
                    {QStringLiteral("KASA1")});
        // These numbers come back in the SAT lines: plu 12 and department 3 as "000012,03", and
        // 345 with 1 as "000345,01".
        conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET PLUNO = ?, DEPTNO = ? WHERE ID = ?"),
                    {12, 3, parca});
        conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET PLUNO = ?, DEPTNO = ? WHERE ID = ?"),
                    {345, 1, tartili});
        // The code 42 is expected as 0042 in the STC line of the first receipt. The credit types
        // after it are inserted with 6 before 2, so that taking the first one inserted would give
        // the wrong number.
        plasiyer = CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
                            {{"@PLASIYERKODU", "42"}, {"@PLASIYERADI", "SATICI"}});
        // Credit types without a bank: the lowest number takes an
        // uncollected sale.
        for (int no : {6, 2})
            CallProc(*conn, "SP_POS_KREDI_TIP_INSERT;1",
                     {{"@KREDINO", no}, {"@ACIKLAMA", QStringLiteral("AÇIK %1").arg(no)}});
        // SatisB sells to this default account, and SatisA to another one, so the two receipts
        // cover a SON line without and with a customer code.
        SetSetting("DEFAULTCARI", QStringLiteral("C002"));
    }

    // An invoice as the save stores it, its totals given.
    qint64 Belge(const char *AKod, int ATip, qint64 ACari, const QDate &ADay, const char *AToplam,
                 const std::function<void(TDocument &)> &ALines) {
        // The total is stored as given and not worked out from the lines, so a caller has to pass
        // one that fits what ALines adds. A failed save is reported with the document's code, but
        // the ID is returned all the same.
        TDocument d = NewInvoice(QString::fromUtf8(AKod), ATip, ACari);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(ADay, QTime(0, 0)));
        d.Set(QStringLiteral("TOPLAMTUTAR"), Dec(AToplam));
        ALines(d);
        EXPECT_TRUE(Save(d)) << AKod;
        return d.ID();
    }
    qint64 SatisA() {
        return Belge("SF000101", HareketTip::SatisFaturasi, cari, kGun, "82.50",
                     [this](TDocument &d) {
                         // The gross amount is 2 x 12.50 = 25.00. The discount of 2.50 leaves
                         // 22.50, and the second line's 1.5 x 40 = 60 brings the invoice to 82.50.
                         // The receipt shows these as 2500, 250, 6000 and 8250.
                         TDocumentRow &l = AddLine(d, parca, "2", "12.50", "22.50");
                         l.Set(QStringLiteral("INDIRIMTUTARI"), Dec("2.50"));
                         l.Set(QStringLiteral("PLASIYERID"), plasiyer);
                         AddLine(d, tartili, "1.5", "40", "60");
                     });
    }
    qint64 SatisB() {
        return Belge("SF000102", HareketTip::SatisFaturasi, cari2, kGun, "5",
                     [this](TDocument &d) { AddLine(d, parca, "1", "5", "5"); });
    }

    // The creation time is set while the invoice is stored and cannot be known beforehand, so the
    // expected TAR line takes it from the database.
    QString Saat(qint64 AID) const {
        return Scalar(QStringLiteral("SELECT CREATEDATE FROM TBL_FATURA_MAIN WHERE ID = ?"), {AID})
            .Value()
            .toDateTime()
            .time()
            .toString(QStringLiteral("hh:mm:ss"));
    }
    // The sequence number is padded to five digits, the date and the time to 12 characters each:
    // ASira 2 gives "1,00002,03,TAR,".
    QString Tar(int ASira, qint64 AID) const {
        return QStringLiteral("1,%1,03,TAR,").arg(ASira, 5, 10, QLatin1Char('0')) +
               kGun.toString(ShortDateFormat()).leftJustified(12) + QLatin1Char(',') +
               Saat(AID).leftJustified(12);
    }
    QString Dosya(const QString &AName) const { return QDir(klasor).filePath(AName); }
    // The file's lines; a missing file has none and says so.
    std::optional<QStringList> Satirlar(const QString &AName) const {
        // Callers rely on the difference between a missing file, which gives no value, and an
        // empty one, which gives an empty list. An empty text splits into one empty piece, and
        // removing that piece leaves nothing.
        QFile f(Dosya(AName));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = f.readAll();
        // The text is expected in the Windows Turkish code page, so a UTF-8 mark at the start
        // would mean the wrong encoding was written.
        EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
        QStringList lines = DecodeText(bytes, TCodePage::Windows1254).split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.last().isEmpty()) << "every line ends with CR LF";
        // The split leaves an empty piece behind the final CR LF; it is not a line of the file.
        lines.removeLast();
        return lines;
    }
    // AFrom is the number of the receipt's first line in the file. The quantity and the amount of
    // the first sale can be replaced for the test that changes that line; the discount and the
    // total stay fixed.
    QStringList ReceiptA(qint64 AID, int AFrom = 1, const char *AMiktar = " 2.000",
                         const char *ATutar = "2500") const {
        // With AFrom 10, n(0) gives "00010" and n(5) gives "00015".
        auto n = [AFrom](int i) {
            return QStringLiteral("%1").arg(AFrom + i, 5, 10, QLatin1Char('0'));
        };
        // The quantity takes six characters and runs into the plu number without a separator, and
        // the amount is right-aligned in ten. The IND line follows the sale it reduces, and STC
        // names that sale's salesperson. The second sale has neither.
        return {QStringLiteral("1,%1,01,FIS,007     KASA,000101      ").arg(n(0)),
                Tar(AFrom + 1, AID),
                QStringLiteral("1,") + n(2) + QStringLiteral(",04,SAT,") +
                    QString::fromUtf8(AMiktar) + QStringLiteral("000012,03") +
                    QString::fromUtf8(ATutar).rightJustified(10),
                QStringLiteral("1,%1,06,IND,SNS      %  ,         250").arg(n(3)),
                QStringLiteral("1,%1,20,STC,007     0042,            ").arg(n(4)),
                QStringLiteral("1,%1,04,SAT, 1.500000345,01      6000").arg(n(5)),
                QStringLiteral("1,%1,08,TOP,            ,        8250").arg(n(6)),
                QStringLiteral("1,%1,10,KRD,          02,        8250").arg(n(7)),
                QStringLiteral("1,%1,10,SON,        C001,            ").arg(n(8))};
    }
    // One sale without discount or salesperson makes six lines, against nine in ReceiptA.
    QStringList ReceiptB(qint64 AID, int AFrom) const {
        auto n = [AFrom](int i) {
            return QStringLiteral("%1").arg(AFrom + i, 5, 10, QLatin1Char('0'));
        };
        return {QStringLiteral("1,%1,01,FIS,007     KASA,000102      ").arg(n(0)),
                Tar(AFrom + 1, AID),
                QStringLiteral("1,%1,04,SAT, 1.000000012,03       500").arg(n(2)),
                QStringLiteral("1,%1,08,TOP,            ,         500").arg(n(3)),
                QStringLiteral("1,%1,10,KRD,          02,         500").arg(n(4)),
                // The default account's sale names no customer.
                QStringLiteral("1,%1,10,SON,            ,            ").arg(n(5))};
    }

    TTempHome home;
    QString klasor;
    qint64 plasiyer = 0;
};

TEST_P(MovementFileDb, TheDaysSalesAndReturnsFromTheDatabase) {
    const qint64 a = SatisA();
    const qint64 b = SatisB();
    // Neither another day nor another type belongs in the day's sales file.
    Belge("SF000103", HareketTip::SatisFaturasi, cari, kGun.addDays(1), "5",
          [this](TDocument &d) { AddLine(d, parca, "1", "5", "5"); });
    // The return is for the same customer and day as the first sale, so only its type keeps it out
    // of the sales file.
    const qint64 iade = Belge("SI000007", HareketTip::SatisIadeFaturasi, cari, kGun, "10",
                              [this](TDocument &d) { AddLine(d, parca, "1", "10", "10"); });

    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun),
              THareketSonucu::Yazildi);
    // The first receipt takes numbers 1 to 9, so the second begins at 10.
    EXPECT_EQ(Satirlar(HrFileName(QStringLiteral("7"), kGun)), ReceiptA(a) + ReceiptB(b, 10));

    // Returns go to a file with a name of its own, and its numbering starts at 1 again.
    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisIadeFaturasi, kGun),
              THareketSonucu::Yazildi);
    // A return without collections is paid back in cash.
    EXPECT_EQ(Satirlar(HdFileName(QStringLiteral("7"), kGun)),
              (QStringList{QStringLiteral("1,00001,01,FIS,007     KASA,000007      "), Tar(2, iade),
                           QStringLiteral("1,00003,04,SAT, 1.000000012,03      1000"),
                           QStringLiteral("1,00004,08,TOP,            ,        1000"),
                           QStringLiteral("1,00005,09,NAK,            ,        1000"),
                           QStringLiteral("1,00006,10,SON,        C001,            ")}));
    // Other types write nothing.
    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::AlisFaturasi, kGun),
              THareketSonucu::Yok);
    // One file of sales and one of returns. A third would mean that the purchase type or the sale
    // of the following day had been written too.
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

TEST_P(MovementFileDb, AChangedInvoiceKeepsTheDaysOtherReceiptsAndAnEmptyDayIsEmptied) {
    const qint64 a = SatisA();
    const qint64 b = SatisB();
    ASSERT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun),
              THareketSonucu::Yazildi);
    // The first invoice's first line changes: the day's file holds it as it
    // is now, and the second receipt still.
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_DETAY SET MIKTAR = ? WHERE BELGEID = ? AND "
                               "STOKID = ?"),
                {Dec("3"), a, parca});
    ASSERT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun),
              THareketSonucu::Yazildi);
    // Only the quantity was changed in the database. The sale's amount follows it, 3 x 12.50 =
    // 37.50 written as 3750, while the discount and the total are still the stored 2.50 and 82.50.
    EXPECT_EQ(Satirlar(HrFileName(QStringLiteral("7"), kGun)),
              ReceiptA(a, 1, " 3.000", "3750") + ReceiptB(b, 10));

    // Every invoice of the day gone: the file is emptied, not left stale.
    for (qint64 id : {a, b})
        CallProc(*conn, "SP_FATURA_MAIN_DELETE;1", {{"@ID", id}});
    // The answer is still Yazildi although the day has no invoices left, because the existing file
    // had to be rewritten.
    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun),
              THareketSonucu::Yazildi);
    // An empty list here means that the file exists and has no lines; a deleted file would give no
    // value and fail the comparison.
    EXPECT_EQ(Satirlar(HrFileName(QStringLiteral("7"), kGun)), QStringList());
    EXPECT_EQ(QFileInfo(Dosya(HrFileName(QStringLiteral("7"), kGun))).size(), 0);
    // A day that never had a file gets none.
    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun.addDays(3)),
              THareketSonucu::Yok);
    // The result alone would not show an empty file left behind, so the folder is checked as well.
    EXPECT_FALSE(QFile::exists(Dosya(HrFileName(QStringLiteral("7"), kGun.addDays(3)))));
}

TEST_P(MovementFileDb, TheFoldersFaults) {
    SatisB();
    // No folder set: nothing, and nothing said.
    WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), QString());
    // Without a folder the result is Yok, the same as for a day with nothing to write, although
    // this day has an invoice. A folder that is set but missing gives KlasorYok and a message
    // instead.
    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun),
              THareketSonucu::Yok);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    // A folder that is not there: said, nothing written.
    WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), klasor + QStringLiteral("/yok"));
    EXPECT_EQ(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun),
              THareketSonucu::KlasorYok);
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{
                  QStringLiteral("Hareket Yoluna Ulaşılamadı. Hareket Dosyası Oluşturulamadı.!")});
    // The missing folder must not be created on the way.
    EXPECT_FALSE(QDir(klasor + QStringLiteral("/yok")).exists());
    // A file that cannot be replaced raises, and what was there stays.
    WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), klasor);
    // A directory under the file's own name makes the replacement fail, without depending on
    // access rights.
    ASSERT_TRUE(QDir().mkpath(Dosya(HrFileName(QStringLiteral("7"), kGun))));
    EXPECT_ANY_THROW(CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, kGun));
    EXPECT_TRUE(QFileInfo(Dosya(HrFileName(QStringLiteral("7"), kGun))).isDir());
}

TEST_P(MovementFileDb, TheSaveWritesTheFileAfterItsCommit) {
    F &form = OpenWatched(HareketTip::SatisFaturasi);
    Fill(form, QStringLiteral("SF000201"), {{parca, "2", "10"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('|').toStdString();
    const qint64 id = SavedID(QStringLiteral("SF000201"));
    // The day comes from the form and not from kGun, because the file is named after the date the
    // form saved.
    const QDate day = form.edtBelgeTarihi->Date();
    const std::optional<QStringList> lines = Satirlar(HrFileName(QStringLiteral("7"), day));
    ASSERT_TRUE(lines);
    // Stops the test before first() and last() are used on a list that is empty or too short.
    ASSERT_GE(lines->size(), 5);
    EXPECT_EQ(lines->first(), QStringLiteral("1,00001,01,FIS,007     KASA,000201      "));
    // The last line's number has to equal the number of lines, which shows that the numbering has
    // no gaps or restarts without fixing the receipt's length.
    EXPECT_EQ(lines->last(), QStringLiteral("1,%1,10,SON,        C001,            ")
                                 .arg(lines->size(), 5, 10, QLatin1Char('0')));

    // The file cannot be written: the save stands and says what is missing.
    prompt.Scripted().ClearCalls();
    // The file from the first save has to go before a directory can take its name. The second save
    // then meets a target it cannot replace.
    QFile::remove(Dosya(HrFileName(QStringLiteral("7"), day)));
    ASSERT_TRUE(QDir().mkpath(Dosya(HrFileName(QStringLiteral("7"), day))));
    F &second = OpenWatched(HareketTip::SatisFaturasi);
    Fill(second, QStringLiteral("SF000202"), {{parca, "1", "10"}});
    EXPECT_TRUE(second.btnSaveClick());
    // A later ID shows that the second invoice reached the database even though its file failed.
    // btnSaveClick reports success for the same reason.
    EXPECT_GT(SavedID(QStringLiteral("SF000202")), id);
    ASSERT_FALSE(prompt.Scripted().Messages().isEmpty());
    // Only the beginning is compared, so the message may go on after it.
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(
        QStringLiteral("Fatura Kaydedildi, Ancak Hareket Dosyası Oluşturulamadı.!")))
        << prompt.Scripted().LastMessage().toStdString();
}

TEST_P(MovementFileDb, TheDayEndPanelRebuildsItsRange) {
    SatisA();
    Belge("SF000103", HareketTip::SatisFaturasi, cari, kGun.addDays(1), "5",
          [this](TDocument &d) { AddLine(d, parca, "1", "5", "5"); });
    F &form = OpenWatched(HareketTip::SatisFaturasi);
    form.GnSonulemi1Click();
    // isHidden tells whether the panel itself was hidden, so the check does not depend on the form
    // being shown on a screen.
    EXPECT_FALSE(form.pnlGunSonu->isHidden());
    EXPECT_TRUE(form.rbGunSonuSatis->isChecked());

    // Leaving a date that passes the other moves the other along.
    form.edtGunSonuIlkTarih->SetDate(kGun.addDays(1));
    form.edtGunSonuSonTarih->SetDate(kGun);
    // With true the first date was left and the last one follows: the range from the 11th to the
    // 10th becomes the 11th to the 11th. With false the last date was left, and the first one is
    // pulled back from the 12th to the 11th.
    form.edtGunSonuIlkTarihExit(true);
    EXPECT_EQ(form.edtGunSonuSonTarih->Date(), kGun.addDays(1));
    form.edtGunSonuIlkTarih->SetDate(kGun.addDays(2));
    form.edtGunSonuIlkTarihExit(false);
    EXPECT_EQ(form.edtGunSonuIlkTarih->Date(), kGun.addDays(1));

    form.edtGunSonuIlkTarih->SetDate(kGun);
    form.edtGunSonuSonTarih->SetDate(kGun.addDays(2));
    prompt.Scripted().ClearCalls();
    // The question is first answered with no, and the folder must stay empty. The same click after
    // a yes then shows that the answer alone made the difference.
    prompt.Scripted().AnswerQuestion(false);
    form.btnGunSonuOkClick();
    EXPECT_TRUE(QDir(klasor).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(prompt.Scripted().Contains(
        QStringLiteral("Gün Sonu Belgelerini Oluşturmak İstiyor musunuz?")));

    prompt.Scripted().AnswerQuestion(true);
    form.btnGunSonuOkClick();
    // The two days with sales; the third had none and no file.
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files, QDir::Name),
              (QStringList{HrFileName(QStringLiteral("7"), kGun),
                           HrFileName(QStringLiteral("7"), kGun.addDays(1))}));
    // Nine lines are the whole of the first sale's receipt, so the range run writes the same
    // content as a single day's run.
    EXPECT_EQ(Satirlar(HrFileName(QStringLiteral("7"), kGun))->size(), 9);
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("İşlem Tamamlandı."));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);
    // The progress bar is back at its start once the range is done.
    EXPECT_EQ(form.pBarGunSonu->value(), 0);

    // The returns of the range: there are none, and no file is made.
    form.rbGunSonuIade->setChecked(true);
    prompt.Scripted().AnswerQuestion(true);
    form.btnGunSonuOkClick();
    // Still the two sales files: the run for returns neither adds a file nor removes one.
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files).size(), 2);
    form.btnGunSonuCloseClick();
    EXPECT_TRUE(form.pnlGunSonu->isHidden());
}

TEST_P(MovementFileDb, TheAbandonedSaleIsAppendedToTheDaysCancelledReceipts) {
    F &form = OpenWatched(HareketTip::SatisFaturasi);
    // As the user types them, in the regional format.
    Fill(form, QStringLiteral("HS000050"), {{parca, "2", "10"}, {tartili, "1,5", "40"}});
    const QDate day = form.edtBelgeTarihi->Date();
    const QString name = HiFileName(QStringLiteral("7"), day);
    // The form is filled but not saved, so this receipt is built from what is on the screen.
    form.CreateOnlineHi();
    const std::optional<QStringList> first = Satirlar(name);
    ASSERT_TRUE(first);
    // Seven lines: the head, the date, two sales, the total, the payment and the end. The indexes
    // used below depend on this count.
    ASSERT_EQ(first->size(), 7) << first->join('\n').toStdString();
    // The cashier is the user logged in.
    EXPECT_EQ((*first)[0], QStringLiteral("1,00001,01,FIS,007     AYSE,000050      "));
    // Only the 12 characters of the date behind "1,00002,03,TAR," are compared; the time in the
    // line is not known to the test.
    EXPECT_EQ(first->at(1).mid(15, 12), day.toString(ShortDateFormat()).leftJustified(12));
    EXPECT_EQ((*first)[2], QStringLiteral("1,00003,04,SAT, 2.000000012,03      2000"));
    EXPECT_EQ((*first)[3], QStringLiteral("1,00004,04,SAT, 1.500000345,01      6000"));
    // The total of the screen, paid in cash.
    const QString total =
        PadLeftBlanks(CurrToDigits(form.edtToplamTutar->Decimal().ToCurrency()), 12);
    EXPECT_EQ((*first)[4], QStringLiteral("1,00005,08,TOP,            ,") + total);
    EXPECT_EQ((*first)[5], QStringLiteral("1,00006,09,NAK,            ,") + total);
    EXPECT_EQ((*first)[6], QStringLiteral("1,00007,10,SON,        C001,            "));

    // The next one is appended, numbered on.
    form.CreateOnlineHi();
    const std::optional<QStringList> second = Satirlar(name);
    ASSERT_TRUE(second);
    // Calling it again with the form unchanged adds a second receipt of seven lines. The first
    // seven must stay as they were, and the new head continues with number 8.
    ASSERT_EQ(second->size(), 14);
    EXPECT_EQ(second->mid(0, 7), *first);
    EXPECT_TRUE((*second)[7].startsWith(QStringLiteral("1,00008,01,FIS,")));
    // Not for a return.
    F &iade = OpenWatched(HareketTip::SatisIadeFaturasi);
    Fill(iade, QStringLiteral("SI000051"), {{parca, "1", "10"}});
    iade.CreateOnlineHi();
    // The count is unchanged after the return, so nothing was appended to the sales receipts
    // either.
    EXPECT_EQ(Satirlar(name)->size(), 14);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

TEST_P(MovementFileDb, AnInvoiceMovedToAnotherDayLeavesTheDayItWasOn) {
    F &form = OpenWatched(HareketTip::SatisFaturasi);
    Fill(form, QStringLiteral("SF000301"), {{parca, "2", "10"}});
    ASSERT_TRUE(form.btnSaveClick());
    // Taken before the move, because both the old and the new file name are worked out from it.
    const QDate day = form.edtBelgeTarihi->Date();
    ASSERT_EQ(Satirlar(HrFileName(QStringLiteral("7"), day))->size(), 6);
    // The saved invoice is on the form again, its date as loaded kept; it
    // is saved on the next day, and the save's last step writes its file.
    ASSERT_TRUE(form.FirstValue());
    const qint64 id = SavedID(QStringLiteral("SF000301"));
    // The date is changed in the database only. The form still holds the date it loaded, which is
    // how the next call can tell the day the invoice came from.
    conn->Write(QStringLiteral("UPDATE TBL_FATURA_MAIN SET BELGETARIHI = ? WHERE ID = ?"),
                {QDateTime(day.addDays(1), QTime(0, 0)), id});
    // A single call has to rebuild two files: the new day's with the six lines of the receipt, and
    // the old day's, which is left in place but empty.
    form.CreateOnlineHr(id, HareketTip::SatisFaturasi, day.addDays(1).toString(ShortDateFormat()),
                        false);
    EXPECT_EQ(Satirlar(HrFileName(QStringLiteral("7"), day)), QStringList());
    EXPECT_EQ(Satirlar(HrFileName(QStringLiteral("7"), day.addDays(1)))->size(), 6);
}

// Runs the tests of this fixture once for each entry of TestBackends(), with the backend's name as
// part of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, MovementFileDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
