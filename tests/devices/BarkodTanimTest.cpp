/*
 * Drives the definition cards for barcode types, label types and label files, together with the
 * label design, the barcode type hook and label printing, against a real database on each backend.
 * The fixture grants rights on the three forms first; a test then makes a card, fills its widgets,
 * and checks both the scripted prompt's record of messages and the rows left in the tables. An
 * answer to a modal dialog has to be queued before the call that opens the dialog, because that
 * call does not return until the dialog ends.
 */
#include "devices/BarkodTanim.h"
#include "core/config/Settings.h"
#include "core/hooks/Hooks.h"
#include "core/outside/LabelPrinting.h"
#include "core/widgets/LookupEdit.h"
#include "devices/BarkodDizayn.h"
#include "devices/BarkodLists.h"
#include "devices/DevicesForms.h"
#include "tests/devices/DevicesFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/Decimals.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The helpers write through the stored procedures and hand back the new row's ID, so that tests
// can tie a file row to its two types.
class BarkodTanim : public DevicesFixture {
protected:
    void SetUp() override {
        // The base runs first because Grant calls a procedure on conn, which the base opens.
        DevicesFixture::SetUp();
        Grant({"frmBarkodTipTanim", "frmBarkodEtiketTanim", "frmBarkodDosyaTanim"});
    }
    // Reads the first row without a check for an empty result, so AName must be a type the
    // database holds. EAN8, EAN13 and TERAZİ are there from the start; no test here inserts a
    // type.
    qint64 TipID(const char *AName) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_BARKOD_TIP_LIST;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@TIPADI") = QString::fromUtf8(AName);
        sp.Open();
        return sp.FieldByName("ID").AsLargeInt();
    }
    qint64 NewEtiket(const char *AName) {
        return CallProc(*conn, "SP_STOK_BARKOD_ETIKET_INSERT;1", {{"@ETIKETADI", AName}});
    }
    // The path goes in as plain text: tests store names such as /e/13-kasa.txt without making a
    // file. The ID returned is what a later update needs as @ID.
    qint64 NewDosya(qint64 ATip, qint64 AEtiket, const QString &AFile) {
        return CallProc(
            *conn, "SP_STOK_BARKOD_DOSYA_INSERT;1",
            {{"@BARKODTIPID", ATip}, {"@BARKODETIKETID", AEtiket}, {"@DOSYADI", AFile}});
    }
};

// Each card refuses in the order of its fields, into the error box, and
// writes nothing; the barcode-file card counts only the IDs its lookups set.
TEST_P(BarkodTanim, EachCardRefusesABlankFieldWithItsOwnText) {
    const qint64 ean13 = TipID("EAN13");
    const qint64 raf = NewEtiket("RAF");
    // The cards have no parent, so the holders delete them at the end of the test.
    THeld<TfrmBarkodTipTanim> tip(new TfrmBarkodTipTanim(nullptr, conn.get()));
    THeld<TfrmBarkodEtiketTanim> etiket(new TfrmBarkodEtiketTanim(nullptr, conn.get()));
    THeld<TfrmBarkodDosyaTanim> dosya(new TfrmBarkodDosyaTanim(nullptr, conn.get()));
    // QLineEdit cuts text set from code at this limit too, so a longer value in a Fill below would
    // reach the card shortened.
    EXPECT_EQ(tip->edtTipAdi->maxLength(), 20);
    EXPECT_EQ(etiket->edtEtiketAdi->maxLength(), 10);
    EXPECT_EQ(dosya->edtDosyaAdi->maxLength(), 150);
    // The Fill functions refer to the cards and to the two IDs by reference and run later, in the
    // loop, so all of these must outlive the array.
    struct Case {
        TfrmKodTanim *Form;
        std::function<void()> Fill;
        const char *Refusal;
    } cases[] = {
        {tip.get(), [&] { tip->edtTipAdi->setText("  "); }, "Barkod Tipi Boş Geçilemez.!"},
        {etiket.get(), [&] { etiket->edtEtiketAdi->setText(""); }, "Etiket Adı Boş Geçilemez.!"},
        {dosya.get(),
         [&] {
             // Sets the visible text alone. The ID field beside it stays empty, which is why the
             // type is refused although the card reads EAN13.
             dosya->edtBarkodTipi->setText("EAN13"); // typed, not chosen
             dosya->edtBarkodEtiketID->setText(QString::number(raf));
             dosya->edtDosyaAdi->setText("/x/raf.fr3");
         },
         "Barkod Tipi Boş Geçilemez.!"},
        {dosya.get(),
         [&] {
             dosya->edtBarkodTipID->setText(QString::number(ean13));
             dosya->edtEtiketTipi->setText("RAF"); // typed, not chosen
             dosya->edtDosyaAdi->setText("/x/raf.fr3");
         },
         "Etiket Tipi Boş Geçilemez.!"},
        {dosya.get(),
         [&] {
             dosya->edtBarkodTipID->setText(QString::number(ean13));
             dosya->edtBarkodEtiketID->setText(QString::number(raf));
             // Three spaces count as blank, as the two spaces in the type card do.
             dosya->edtDosyaAdi->setText("   ");
         },
         "Dosya Adı Boş Geçilemez.!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Refusal);
        prompt.Scripted().ClearCalls();
        // One file card serves three cases, so New has to empty it. The third case leaves RAF's ID
        // in edtBarkodEtiketID; were it still there in the fourth, the label type would pass and
        // the wrong text would come back.
        c.Form->btnNew->click();
        c.Fill();
        EXPECT_FALSE(c.Form->btnSaveClick());
        ASSERT_FALSE(prompt.Scripted().Calls().empty());
        EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Refusal));
    }
    // Three types were there at the start, the one label type is the RAF made above, and no file
    // row was added.
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_BARKOD_TIP"), 3);
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_BARKOD_ETIKET"), 1);
    EXPECT_EQ(CountRows(*conn, "TBL_STOK_BARKOD_DOSYA"), 0);
}

// The file card takes both types from their lookups, saves, and shows the
// row again with the names the list joins to it.
TEST_P(BarkodTanim, AFileRowIsSavedFromTheLookupsAndListedWithTheNames) {
    // RAF is made first so that the choice matters: a lookup that took the first row would give
    // RAF's ID instead of KASA's.
    NewEtiket("RAF");
    const qint64 kasa = NewEtiket("KASA");
    THeld<TfrmBarkodDosyaTanim> form(new TfrmBarkodDosyaTanim(nullptr, conn.get()));
    form->btnNew->click();
    // The answer also checks which list was opened, by object name and title, before it picks the
    // row.
    prompt.Scripted().AnswerModal([](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmlstBarkodTip"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Barkod Tip Listesi"));
        return Choose(d, "TIPADI", QStringLiteral("TERAZİ"));
    });
    form->edtBarkodTipi->OpenLookup();
    // Queued once the first lookup has closed, so each answer meets its own dialog.
    prompt.Scripted().AnswerModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Barkod Etiket Listesi"));
        return Choose(d, "ETIKETADI", "KASA");
    });
    form->edtEtiketTipi->OpenLookup();
    EXPECT_EQ(form->edtBarkodTipi->text(), QStringLiteral("TERAZİ"));
    EXPECT_EQ(form->edtBarkodEtiketID->text().toLongLong(), kasa);
    form->edtDosyaAdi->setText("/etiket/kasa.txt");
    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    // The join goes through the stored BARKODTIPID, so the name proves that the chosen type's ID
    // was saved and not just its text.
    EXPECT_EQ(Rows("SELECT X.DOSYADI, T.TIPADI FROM TBL_STOK_BARKOD_DOSYA X JOIN "
                   "TBL_STOK_BARKOD_TIP T ON T.ID = X.BARKODTIPID",
                   {"DOSYADI", "TIPADI"}),
              QStringList{QStringLiteral("/etiket/kasa.txt|TERAZİ")});
    // Saving a new file row leaves no entry in the log table.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);

    // A card made afresh shows the saved row with no click. It is the sole row in the table, so
    // there is no doubt which one is loaded.
    THeld<TfrmBarkodDosyaTanim> again(new TfrmBarkodDosyaTanim(nullptr, conn.get()));
    EXPECT_EQ(again->edtBarkodTipi->text(), QStringLiteral("TERAZİ"));
    EXPECT_EQ(again->edtEtiketTipi->text(), QStringLiteral("KASA"));
    EXPECT_EQ(again->edtBarkodEtiketID->text().toLongLong(), kasa);
    EXPECT_EQ(again->edtDosyaAdi->text(), QStringLiteral("/etiket/kasa.txt"));
}

// Printing looks a file up by the pair and takes the first row; unset, the
// procedure lists every row for the card.
TEST_P(BarkodTanim, TheFileOfAPairIsItsFirstRowAndUnsetParametersListAll) {
    // Two types and two label types give four pairs. EAN13 with RAF gets two rows and EAN8 with
    // KASA gets none.
    const qint64 ean8 = TipID("EAN8"), ean13 = TipID("EAN13");
    const qint64 raf = NewEtiket("RAF"), kasa = NewEtiket("KASA");
    NewDosya(ean13, kasa, "/e/13-kasa.txt");
    NewDosya(ean13, raf, "/e/13-raf-1.fr3");
    NewDosya(ean8, raf, "/e/8-raf.txt");
    NewDosya(ean13, raf, "/e/13-raf-2.fr3");
    // A missing argument leaves its parameter unset instead of passing zero, and the procedure
    // takes an unset parameter as no filter.
    auto list = [&](std::optional<qint64> ATip, std::optional<qint64> AEtiket) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_STOK_BARKOD_DOSYA_LIST;1");
        sp.Parameters.Refresh();
        if (ATip)
            sp.ParamByName("@BARKODTIPID") = *ATip;
        if (AEtiket)
            sp.ParamByName("@BARKODETIKETID") = *AEtiket;
        sp.Open();
        QStringList rows;
        for (; !sp.Eof(); sp.Next())
            rows << sp.FieldByName("DOSYADI").AsString() + "|" +
                        sp.FieldByName("TIPADI").AsString() + "|" +
                        sp.FieldByName("ETIKETADI").AsString();
        return rows;
    };
    // The pair's rows come in the order they were inserted, so raf-1 is the file that printing
    // would take.
    EXPECT_EQ(list(ean13, raf),
              (QStringList{"/e/13-raf-1.fr3|EAN13|RAF", "/e/13-raf-2.fr3|EAN13|RAF"}));
    // Both IDs exist and each has rows of its own, but no row joins the two.
    EXPECT_EQ(list(ean8, kasa), QStringList{});
    EXPECT_EQ(list(std::nullopt, std::nullopt).size(), 4);
    EXPECT_EQ(list(std::nullopt, std::nullopt).first(),
              QStringLiteral("/e/13-kasa.txt|EAN13|KASA"));
}

// The design opens only on a ".fr3" name, whatever its case, and only for a
// stock with a barcode; the designer gets the stock's row and the preview's
// prices.
TEST_P(BarkodTanim, TheLabelDesignOpensOnlyOnAnFr3FileForAChosenStock) {
    NewStok("S1", "869", 1234.5);
    std::vector<TLabelDesignSession> opened;
    // LabelDesigner() gives a reference to the shared handler, so the old one is kept here and put
    // back at the end.
    const TLabelDesigner saved = LabelDesigner();
    LabelDesigner() = [&](QWidget *, const TLabelDesignSession &s) { opened.push_back(s); };
    // The name must end in the extension: raf.fr3.bak contains .fr3 and is still refused.
    struct Case {
        const char *File;
        bool Opens;
    } cases[] = {{"/d/raf.fr3", true},  {"/d/RAF.FR3", true},      {"/d/raf.Fr3", true},
                 {"/d/raf.txt", false}, {"/d/raf.fr3.bak", false}, {"/d/raf", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        opened.clear();
        prompt.Scripted().ClearCalls();
        // A wrong name is refused before the stock lookup opens, so no answer is queued for it.
        if (c.Opens)
            prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "STOKKODU", "S1"); });
        EXPECT_EQ(DesignLabel(nullptr, *conn, QString::fromLatin1(c.File)), c.Opens);
        ASSERT_EQ(opened.size(), c.Opens ? 1u : 0u);
        if (!c.Opens) {
            EXPECT_EQ(prompt.Scripted().LastMessage(),
                      QStringLiteral("Bu Dizayn Yanlızca Fr3 Uzantılı Dosyalarda Çalışır.!"));
            continue;
        }
        const TLabelDesignSession &s = opened.front();
        EXPECT_EQ(s.File, QString::fromLatin1(c.File));
        ASSERT_EQ(s.Stock.RecordCount(), 1);
        EXPECT_EQ(s.Stock.Value(0, "STOKADI").AsString(), QStringLiteral("Ad S1"));
        EXPECT_TRUE(s.Stock.HasField("GRAMAJ"));
        // The price is written the Turkish way, 1234.5 as 1.234,50, while the two discount values
        // are the text 0.00 with a point.
        EXPECT_EQ(s.Variables.value("FIYAT").toString(), QStringLiteral("1.234,50"));
        EXPECT_EQ(s.Variables.value("INDIRIMLIFIYAT").toString(), QStringLiteral("0.00"));
        EXPECT_EQ(s.Variables.value("INDIRIMTUTARI").toString(), QStringLiteral("0.00"));
    }
    // A cancelled lookup, and a stock without a barcode.
    NewStok("S2", "");
    // The first round cancels the lookup and the second picks S2, which has no barcode. Both end
    // in the same message.
    for (bool choose : {false, true}) {
        prompt.Scripted().AnswerModal([choose](QDialog &d) {
            return choose ? Choose(d, "STOKKODU", "S2") : QDialog::Rejected;
        });
        // The name is a valid one, so the refusal can come from the stock alone.
        EXPECT_FALSE(DesignLabel(nullptr, *conn, "/d/raf.fr3"));
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QStringLiteral("Lütfen Dizayn İçin Bir Stok Seçiniz.!"));
    }
    EXPECT_TRUE(opened.empty());
    // The preview's price keeps the stock's digits: through a double it would
    // end in 98.
    const qint64 s3 = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                               {{"@STOKKODU", "S3"},
                                {"@STOKADI", "Ad S3"},
                                {"@FIYAT", QVariant::fromValue(DecimalOf("99999999999999.99"))}});
    // The stock insert adds no barcode, and without one the design would be refused. NewStok would
    // add it but takes its price as a double, which cannot hold these sixteen digits.
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", s3}, {"@BARKOD", "870"}});
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "STOKKODU", "S3"); });
    ASSERT_TRUE(DesignLabel(nullptr, *conn, "/d/raf.fr3"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().Variables.value("FIYAT").toString(),
              QStringLiteral("99.999.999.999.999,99"));
    // The test's handler refers to the local list opened, so it must not stay installed after the
    // test.
    LabelDesigner() = saved;
}

// The stock card's barcode page reaches the type list through its hook.
TEST_P(BarkodTanim, TheBarcodeTypeHookHandsBackTheChosenType) {
    InstallDevicesHooks();
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "TIPADI", "EAN8"); });
    const std::optional<TLookupChoice> choice = Hooks().Stock.PickBarcodeType(nullptr, conn.get());
    ASSERT_TRUE(choice.has_value());
    // The choice carries the row's ID as well as its text.
    EXPECT_EQ(choice->ID.toLongLong(), TipID("EAN8"));
    EXPECT_EQ(choice->Text, QStringLiteral("EAN8"));
    // A cancelled list gives an empty optional, not a choice with blank fields.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Hooks().Stock.PickBarcodeType(nullptr, conn.get()).has_value());
}

// With the real label tables and no promotions yet, a template label prints
// with no discount; a path that is no regular file is refused as missing.
TEST_P(BarkodTanim, ALabelPrintsWithoutPromotionsAndOnlyFromARegularFile) {
    // A precondition: were the promotion procedure in the catalogue, the printing below would no
    // longer show the case without promotions.
    ASSERT_FALSE(TProcCatalogue::Company().Contains("SP_POS_PROMOSYON_URUN_KONTROL"));
    NewStok("S1", "869", 20);
    const qint64 raf = NewEtiket("RAF");
    const QString templ = home.FilePath("raf.txt");
    QFile t(templ);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("[STOKADI]\r\n[INDIRIMLIFIYAT]\r\n");
    t.close();
    // The port setting names an ordinary file, so what would go to the printer can be read back.
    const QString port = home.FilePath("port.out");
    WriteIni("DB", "BARKODPORT", port);
    const qint64 tip = TipID("EAN13");
    const qint64 row = NewDosya(tip, raf, templ);
    QString error;
    PrintBarcodeLabels("869", int(tip), int(raf), 1, 20, 0, -1, QString(), error, conn.get());
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QFile out(port);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Each field in brackets is replaced and the line ends are kept: [STOKADI] gives Ad S1, and
    // [INDIRIMLIFIYAT] gives 0,00, here with a comma unlike in the design preview.
    EXPECT_EQ(out.readAll(), QByteArray("Ad S1\r\n0,00\r\n"));

    // The same row now names the test's own folder. That path exists, so a check for mere
    // existence would let it through.
    CallProc(
        *conn, "SP_STOK_BARKOD_DOSYA_UPDATE;1",
        {{"@ID", row}, {"@BARKODTIPID", tip}, {"@BARKODETIKETID", raf}, {"@DOSYADI", home.Path()}});
    PrintBarcodeLabels("869", int(tip), int(raf), 1, 20, 0, -1, QString(), error, conn.get());
    EXPECT_EQ(error, QStringLiteral("869 Kodlu Barkoda Ait Barkod Dosyası Bulunamadı.!"));
}

// Runs each test above once per backend, with the backend's name in the test's name.
DEVICES_BACKENDS(BarkodTanim);
} // namespace
