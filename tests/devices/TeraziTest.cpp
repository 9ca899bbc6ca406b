/*
 * Tests the windows and the stored procedure that turn stock data into text files for scales. The
 * fixture puts a price type and a test procedure in place; that procedure returns the lines held
 * in a namespace variable, so a test decides what a run has to write and then compares the bytes
 * on disk. The forms are driven directly, with scripted answers standing in for their modal
 * dialogs. The line list and the chosen stock ids are globals that outlive a test, so they are
 * reset before each one. The last test leaves the forms aside and checks the rows of the shipped
 * procedure itself.
 */
#include "core/db/Procedures.h"
#include "core/widgets/LookupEdit.h"
#include "devices/TeraziDosyasi.h"
#include "devices/TeraziTipTanim.h"
#include "devices/db/TeraziDatabase.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/devices/DevicesFixture.h"
#include "tests/stock/ListChoose.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// A scale model of the tests: its lines are whatever gLines holds.
QStringList gLines;
const char *kTestProcedure = "SP_TEST_TERAZI_DOSYA";

// Tests create their scale types after SetUp, because each type refers to the price type whose id
// is kept in satis.
class Terazi : public DevicesFixture {
protected:
    // The base SetUp has to run first, since the calls below already use conn.
    void SetUp() override {
        DevicesFixture::SetUp();
        Grant({"frmTeraziTipTanim"});
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIS"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        // The catalogue outlives a single test, so the procedure is registered only when it is not
        // there yet. For the same reason its body captures nothing: it reads gLines when it is
        // called, so a later test that changes gLines gets its own lines, and no reference to a
        // finished fixture is kept.
        auto &cat = TProcCatalogue::Company();
        if (!cat.Contains(kTestProcedure)) {
            cat.Register({kTestProcedure,
                          {ProcParams::P("@STOKIDS", TParamType::String),
                           ProcParams::P("@ILKTARIH", TParamType::DateTime),
                           ProcParams::P("@SONTARIH", TParamType::DateTime),
                           ProcParams::P("@FIYATTIPID", TParamType::String),
                           ProcParams::P("@ISFIYATDEGISEN", TParamType::Boolean)},
                          [](TProcContext &ctx) {
                              TDataSet set({"DATA"});
                              for (const QString &line : gLines)
                                  set.AddRow({line});
                              ctx.AddResult(std::move(set));
                          },
                          true});
            // Being in the catalogue is not enough: SP_STOK_MAIN_LIST is refused below as not
            // defined as a scale file routine, so the test procedure is declared as one as well.
            RegisterScaleFileProcedure(kTestProcedure);
        }
        gLines = {"AB", "CD"};
        TeraziStokIDs.clear();
    }
    // Inserts a type through the procedure rather than the card, so the card's checks do not apply
    // and the name, file and routine are stored as given. Returns the new id.
    qint64 NewTip(const QString &AName, const QString &AFile, bool ACrlf,
                  const char *AProcedure = kTestProcedure) {
        return CallProc(*conn, "SP_TERAZI_TIP_INSERT;1",
                        {{"@ACIKLAMA", AName},
                         {"@DOSYAADI", AFile},
                         {"@PROCEDURENAME", AProcedure},
                         {"@CRLF", ACrlf},
                         {"@FIYATTIPID", satis}});
    }
    static QByteArray Bytes(const QString &APath) {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Ticks chkTumStoklar so that the run gets past the check for a stock choice. The caller takes
    // over the new form; the tests hand it to THeld.
    TfrmTeraziDosyasi *NewRun() {
        auto *form = new TfrmTeraziDosyasi(nullptr, conn.get());
        form->chkTumStoklar->setChecked(true);
        return form;
    }
    qint64 satis = 0;
};

TEST_P(Terazi, TheTypeCardRefusesInOrderAndKeepsThePriceTypeOnNew) {
    THeld<TfrmTeraziTipTanim> form(new TfrmTeraziTipTanim(nullptr, conn.get()));
    form->btnNew->click();
    EXPECT_TRUE(form->chkCrlf->isChecked());
    // Each row shows the order of the checks as well as the message. The second leaves file,
    // routine and price type all empty, yet must be refused for the file; the first and third show
    // that a text of blanks counts as empty. The last row is completely filled in and fails only
    // because of its routine.
    struct Case {
        const char *Aciklama, *Dosya, *Rutin;
        bool FiyatTipi;
        const char *Refusal;
    } cases[] = {
        {" ", "/t/a.txt", kTestProcedure, true, "Terazi Tipi Boş Geçilemez.!"},
        {"A", "", "", false, "Dosya Adı Boş Geçilemez.!"},
        {"A", "/t/a.txt", "  ", false, "Rutin Adı Boş Geçilemez.!"},
        {"A", "/t/a.txt", kTestProcedure, false, "Fiyat Tipi Boş Geçilemez.!"},
        {"A", "/t/a.txt", "SP_STOK_MAIN_LIST", true,
         "Tip Kaydedilemedi.!\r\nHata : SP_STOK_MAIN_LIST Terazi Dosyası Rutini Olarak Tanımlı "
         "Değil.!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Refusal);
        form->edtAciklama->setText(c.Aciklama);
        form->edtDosyaAdi->setText(c.Dosya);
        form->edtProcedureName->setText(c.Rutin);
        form->edtFiyatTipID->setText(c.FiyatTipi ? QString::number(satis) : QString());
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
        EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(QString::fromUtf8(c.Refusal)))
            << prompt.Scripted().LastMessage().toStdString();
    }
    EXPECT_EQ(CountRows(*conn, "TBL_TERAZI_TIP"), 0);

    // The price-type list offers sales types only while it is open.
    QString side;
    // The answer is set before the lookup opens, because it runs while the dialog is up. That is
    // the only moment at which the filter can be seen, so its value is copied into side there.
    prompt.Scripted().AnswerModal([&side](QDialog &d) {
        side = LookupAlisSatis;
        return Choose(d, "ACIKLAMA", "SATIS");
    });
    form->edtFiyatTipi->OpenLookup();
    EXPECT_EQ(side, QStringLiteral("S"));
    EXPECT_TRUE(LookupAlisSatis.isEmpty()) << "the filter is reset after the list";
    // The last refused case left a name, a file and a price type on the card, so a valid routine
    // is all that is still needed for a save.
    form->edtProcedureName->setText(kTestProcedure);
    form->chkCrlf->setChecked(false);
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(
        Rows("SELECT ACIKLAMA, CRLF, FIYATTIPID FROM TBL_TERAZI_TIP", {"ACIKLAMA", "FIYATTIPID"}),
        QStringList{QStringLiteral("A|%1").arg(satis)});
    const qint64 first = form->edtID->text().toLongLong();
    // A second type is needed to tell the outcomes apart: with one row, staying on the saved type
    // and moving to the last one would look the same.
    NewTip("B", "/t/b.txt", true);
    form->FindID(QString::number(first));
    form->edtAciklama->setText("A2");
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(form->edtAciklama->text(), QStringLiteral("B")) << "the last type after an update";

    form->btnNew->click();
    EXPECT_TRUE(form->edtAciklama->text().isEmpty());
    EXPECT_TRUE(form->chkCrlf->isChecked());
    EXPECT_EQ(form->edtFiyatTipID->text().toLongLong(), satis);
    EXPECT_EQ(form->edtFiyatTipi->text(), QStringLiteral("SATIS"));
}

// The Part's example both ways, one file per ticked type, in the Windows
// code page with nothing of their own.
TEST_P(Terazi, EachTickedTypeGetsItsLinesByteForByte) {
    const QString crlf = home.FilePath("crlf.txt"), plain = home.FilePath("plain.txt"),
                  skipped = home.FilePath("skipped.txt");
    NewTip("CRLF", crlf, true);
    NewTip("DUZ", plain, false);
    NewTip("ATLANAN", skipped, true);
    THeld<TfrmTeraziDosyasi> form(NewRun());
    ASSERT_EQ(form->lstTeraziTipleri->count(), 3);
    // A new window starts with its types ticked, so unticking the third is enough to leave it out.
    // The list follows the order of insertion: 0 is CRLF, 1 is DUZ, 2 is ATLANAN.
    form->lstTeraziTipleri->item(2)->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(form->btnDosyaOlusturClick()) << prompt.Scripted().LastMessage().toStdString();
    // With CRLF on, the last line gets its line end too; with it off, the lines are joined with
    // nothing between them.
    EXPECT_EQ(Bytes(crlf), QByteArray("AB\r\nCD\r\n"));
    EXPECT_EQ(Bytes(plain), QByteArray("ABCD"));
    EXPECT_FALSE(QFile::exists(skipped));
    EXPECT_EQ(form->memSonuc->toPlainText(),
              "CRLF Terazi Tipine Ait " + crlf + " Dosyası Oluşturuldu.\nDUZ Terazi Tipine Ait " +
                  plain + " Dosyası Oluşturuldu.\nİşlem Tamamlandı.");
    EXPECT_TRUE(form->lblBilgi->text().isEmpty());
    EXPECT_TRUE(form->btnDosyaOlustur->isEnabled());

    gLines = {"ŞEKER", "İĞNE"};
    // Everything is unticked first so that only DUZ runs again. Its file already holds ABCD, and
    // the check below shows that the new content replaces it instead of being appended.
    form->SelectAll(false);
    form->lstTeraziTipleri->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(form->btnDosyaOlusturClick());
    // Ş, İ and Ğ are one byte each here: DE, DD and D0. The literal is split after \xDE because a
    // hex escape takes in every hex digit that follows, and the E of EKER is one.
    EXPECT_EQ(Bytes(plain), QByteArray("\xDE"
                                       "EKER\xDD\xD0NE"));
}

// While a run lets the window's messages through, a second run does not start
// inside it and the window does not close under it.
TEST_P(Terazi, ARunLocksItsControlsAndTheWindowUntilItEnds) {
    const QString file = home.FilePath("kilit.txt");
    NewTip("KILIT", file, true);
    gLines.clear();
    for (int i = 0; i < 25; ++i)
        gLines << QStringLiteral("L%1").arg(i);
    THeld<TfrmTeraziDosyasi> form(NewRun());
    // Each flag starts at the value that fails the test, so a timer that never fires during the
    // run cannot pass unnoticed.
    bool nested = true, closed = true, locked = false;
    // A zero timer fires as soon as events are processed, which here has to happen inside the run.
    // The slot is called directly, past the disabled button, so the refusal must come from the
    // method itself.
    QTimer::singleShot(0, [&] {
        locked = !form->btnDosyaOlustur->isEnabled() && !form->btnKapat->isEnabled() &&
                 !form->lstTeraziTipleri->isEnabled();
        nested = form->btnDosyaOlusturClick();
        closed = form->close();
    });
    ASSERT_TRUE(form->btnDosyaOlusturClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_TRUE(locked);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(form->btnDosyaOlustur->isEnabled() && form->btnKapat->isEnabled());
    // Exactly 25 line ends show that the attempt from inside neither cut the file short nor wrote
    // lines twice.
    EXPECT_EQ(Bytes(file).count("\r\n"), 25);
    EXPECT_TRUE(form->close()) << "the window closes once the run is over";
}

// A refused procedure name, a relative path and a missing folder each stop
// the run; what was written before stays, nothing is resolved elsewhere.
TEST_P(Terazi, ARunStopsOnARefusedNameARelativePathOrAMissingFolder) {
    const QString first = home.FilePath("first.txt");
    NewTip("ILK", first, true);
    const qint64 bad = NewTip("KOTU", home.FilePath("bad.txt"), true);
    // ErrorBox is true only for the refused routine name; the path errors appear in lblBilgi
    // alone. For the missing folder just the "Hata : " prefix is compared. The last row names an
    // existing folder instead of a file.
    struct Case {
        const char *Procedure;
        QString File;
        const char *Info;
        bool ErrorBox;
    } cases[] = {
        {"SP_STOK_MAIN_LIST", home.FilePath("bad.txt"),
         "SP_STOK_MAIN_LIST Terazi Dosyası Rutini Olarak Tanımlı Değil.!", true},
        {kTestProcedure, "bad.txt", "Hata : bad.txt : Dosya Adı Tam Yol Olarak Yazılmalıdır.!",
         false},
        {kTestProcedure, home.FilePath("yok/bad.txt"), "Hata : ", false},
        {kTestProcedure, home.Path(), "Dosya Adı Bir Dosya Göstermiyor.!", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Info);
        // Rows of an older program may name anything.
        conn->Exec("UPDATE TBL_TERAZI_TIP SET PROCEDURENAME = ?, DOSYAADI = ? WHERE ID = ?",
                   {QString::fromLatin1(c.Procedure), c.File, bad})
            .finish();
        // Removing the file written by the previous pass, and clearing the recorded prompts, makes
        // the checks below speak for this run only.
        QFile::remove(first);
        prompt.Scripted().ClearCalls();
        THeld<TfrmTeraziDosyasi> form(NewRun());
        EXPECT_FALSE(form->btnDosyaOlusturClick());
        EXPECT_EQ(Bytes(first), QByteArray("AB\r\nCD\r\n")) << "the earlier type's file stays";
        EXPECT_TRUE(form->lblBilgi->text().contains(QString::fromUtf8(c.Info)))
            << form->lblBilgi->text().toStdString();
        EXPECT_EQ(!prompt.Scripted().Calls().empty(), c.ErrorBox);
        if (c.ErrorBox)
            EXPECT_EQ(prompt.Scripted().LastMessage(), "Hata : " + QString::fromUtf8(c.Info));
        EXPECT_FALSE(form->memSonuc->toPlainText().contains("İşlem Tamamlandı."));
        EXPECT_TRUE(form->btnDosyaOlustur->isEnabled());
    }
    // The relative name must not have been resolved against the working directory, nor against the
    // folder of the other files.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("bad.txt")));
    EXPECT_FALSE(QFile::exists(home.FilePath("bad.txt")));
}

// Without a stock choice and without the price filter nothing runs; the
// filter alone is enough, and the chosen stocks outlive the window.
TEST_P(Terazi, ARunNeedsStocksOrThePriceFilterAndTheChoiceOutlivesTheWindow) {
    NewTip("ILK", home.FilePath("a.txt"), true);
    const qint64 s1 = NewStok("S1", "");
    const qint64 s2 = NewStok("S2", "");
    {
        // Built without NewRun, which would tick chkTumStoklar and so satisfy the check that is
        // tested here.
        THeld<TfrmTeraziDosyasi> form(new TfrmTeraziDosyasi(nullptr, conn.get()));
        EXPECT_FALSE(form->btnDosyaOlusturClick());
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("Stok Seçimi Yada Fiyatı Değişenler Seçimi Yapılmamış.!"));
        EXPECT_FALSE(QFile::exists(home.FilePath("a.txt")));
        form->chkFiyatiDegisenler->setChecked(true);
        EXPECT_TRUE(form->btnDosyaOlusturClick());
        prompt.Scripted().AnswerModal([](QDialog &d) {
            auto *list = qobject_cast<TfrmlstMain *>(&d);
            list->EnsureCreated();
            const TDataSet &rows = list->grdList->Model()->Data();
            // The rows are transferred from the bottom up, so S2 is chosen before S1. The expected
            // text "s2,s1" then proves that the ids keep the order of choice and not that of the
            // list.
            for (int r = rows.RecordCount() - 1; r >= 0; --r) {
                list->grdList->FocusRow(r, true);
                list->TransferSelection();
            }
            list->Confirm();
            return list->result();
        });
        form->btnStokSecimiClick();
    }
    EXPECT_EQ(TeraziStokIDs, QStringLiteral("%1,%2").arg(s2).arg(s1));
    // The ids from the first window are still set at this point, so an empty result shows that
    // cancelling clears them rather than keeping the former choice.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    THeld<TfrmTeraziDosyasi> again(new TfrmTeraziDosyasi(nullptr, conn.get()));
    again->btnStokSecimiClick();
    EXPECT_TRUE(TeraziStokIDs.isEmpty()) << "a cancelled choice leaves none";
}

// The shipped scale model: a line per PLU stock in PLU order with its price
// in the type's price type; the stock list and the price filter narrow it.
TEST_P(Terazi, TheShippedProcedureWritesAPluLineWithThePrice) {
    // The data covers the special cases: A has a semicolon in its name, which must become a space
    // because the semicolon separates the fields; B has a lower PLU number but is inserted later,
    // and has no price; C has no PLU number and must not appear.
    const qint64 a = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                              {{"@STOKKODU", "A"}, {"@STOKADI", "ELMA;KG"}, {"@PLUNO", 12}});
    const qint64 b = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                              {{"@STOKKODU", "B"}, {"@STOKADI", "ŞEFTALİ"}, {"@PLUNO", 3}});
    CallProc(*conn, "SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", "C"}, {"@STOKADI", "PLUSUZ"}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", a}, {"@FIYATTIPID", satis}, {"@FIYAT", 9.95}});
    // The procedure name is set before Refresh, and the parameters are looked up by name only
    // after it. The end date is tomorrow, so a price saved a moment ago lies inside the range.
    auto run = [&](const QString &AIds, bool AChanged, const QDateTime &AFrom) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_TERAZI_DOSYA_PLU;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@STOKIDS") = AIds;
        sp.ParamByName("@ILKTARIH") = AFrom;
        sp.ParamByName("@SONTARIH") = QDateTime::currentDateTime().addDays(1);
        sp.ParamByName("@FIYATTIPID") = QString::number(satis);
        sp.ParamByName("@ISFIYATDEGISEN") = AChanged;
        sp.Open();
        QStringList lines;
        for (; !sp.Eof(); sp.Next())
            lines << sp.FieldByName("DATA").AsString();
        return lines;
    };
    const QDateTime yesterday = QDateTime::currentDateTime().addDays(-1);
    // PLU 3 comes before 12, both padded to six digits, and the missing price of B is written as
    // 0.00.
    EXPECT_EQ(run("", false, yesterday),
              (QStringList{"000003;ŞEFTALİ;0.00", "000012;ELMA KG;9.95"}));
    EXPECT_EQ(run(QString::number(a), false, yesterday), QStringList{"000012;ELMA KG;9.95"});
    EXPECT_EQ(run("", true, yesterday), QStringList{"000012;ELMA KG;9.95"});
    // With the range starting tomorrow, the price saved just now lies before it, so no stock
    // counts as changed.
    EXPECT_EQ(run("", true, QDateTime::currentDateTime().addDays(1)), QStringList{});
    // The name is recognised in lower case and with its ";1" suffix.
    EXPECT_TRUE(IsScaleFileProcedure("sp_terazi_dosya_plu;1"));
    Q_UNUSED(b);
}

// TEST_P bodies run only once their suite is instantiated with parameters, so the tests above
// depend on this line.
DEVICES_BACKENDS(Terazi);
} // namespace
