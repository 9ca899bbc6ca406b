// The quick-sale invoice's shortcut keys: the two reads of the keys on a
// small set of sections, and the panel's pages and the product a press gives.
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "documents/invoices/HizliSatisKisayol.h"
#include "pos/db/PosDatabase.h"
#include "tests/documents/InvoiceFixture.h"

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Two sections: the first with a product, a group of two products, a
// product key without its stock, a group without products and a key beyond
// the panel's 28 buttons on page 1; the second with keys on pages 1 and 2.
class ShortcutDb : public InvoiceDb {
protected:
    // The base SetUp has to run first, because the inserts below use conn and the stock ids parca
    // and tartili, which this class does not set itself.
    void SetUp() override {
        InvoiceDb::SetUp();
        ASSERT_TRUE(pictures.isValid());
        reyon1 = Insert(PosTables::KisayolReyon, {{"REYONADI", "MARKET"}});
        reyon2 = Insert(PosTables::KisayolReyon, {{"REYONADI", "ŞARKÜTERİ"}});
        // Written out of their order: the reads give them in key order.
        bosUrun = Main(reyon1, 1, 5, "U", 0, "STOKSUZ");
        // No stock is given here, so Main writes STOKID as NULL. The returned id is the MAINID
        // under which the two KisayolDetay rows are written below.
        grup = Main(reyon1, 1, 3, "G", 0, "KAHVALTILIK");
        urun = Main(reyon1, 1, 1, "U", parca, "ÇAY");
        bosGrup = Main(reyon1, 1, 7, "G", 0, "BOŞ GRUP");
        Main(reyon1, 1, 30, "U", parca, "ÇAY");
        Main(reyon2, 1, 1, "G", 0, "PEYNİRLER");
        sayfa2 = Main(reyon2, 2, 4, "U", tartili, "PEYNİR");
        // Key 2 goes in before key 1, so a read without its own ordering could return them
        // swapped. The negative fraction in MIKTAR and the price let a test see that sign and
        // decimals survive the read.
        Insert(PosTables::KisayolDetay, {{"MAINID", grup},
                                         {"KEYNO", 2},
                                         {"STOKID", tartili},
                                         {"MIKTAR", Dec("-0.25")},
                                         {"FIYAT", Dec("189.90")},
                                         {"ISDARA", true}});
        Insert(PosTables::KisayolDetay, {{"MAINID", grup}, {"KEYNO", 1}, {"STOKID", parca}});
    }

    // The schema's table is dereferenced at once, so ATable must be a table of the company schema.
    // The returned id links child rows to their parents.
    qint64 Insert(const QString &ATable, std::vector<std::pair<QString, QVariant>> AValues) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table(ATable), AValues);
    }
    // An AStok of 0 stands for "no stock" and is written as NULL, not as the number 0; groups and
    // the product key 5 rely on this.
    qint64 Main(qint64 AReyon, int APage, int AKey, const char *ATip, qint64 AStok,
                const char *AAciklama, const QString &AResim = {}) {
        return Insert(PosTables::KisayolMain, {{"REYONID", AReyon},
                                               {"PAGENO", APage},
                                               {"KEYNO", AKey},
                                               {"TIP", ATip},
                                               {"STOKID", AStok ? QVariant(AStok) : QVariant()},
                                               {"ACIKLAMA", AAciklama},
                                               {"RESIM", AResim}});
    }

    // The rows of a read as "KEYNO:TIP:STOKADI" (or "KEYNO:STOKADI").
    QStringList Browse(const QString &AProc, TProcValues AValues, bool ATip = true) {
        // Parameters.Refresh comes before ParamByName, which looks the parameters up by name. A
        // parameter missing from AValues is left as Refresh made it, and that is how the tests
        // leave out the section, page or key. Pass false for ATip to compare rows without their
        // TIP, as the test of the group read does.
        TStoredProc sp(conn.get());
        sp.SetProcedureName(AProc);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.Open();
        QStringList rows;
        for (; !sp.Eof(); sp.Next()) {
            QStringList parts{sp.FieldByName(QStringLiteral("KEYNO")).AsString()};
            if (ATip)
                parts << sp.FieldByName(QStringLiteral("TIP")).AsString();
            parts << sp.FieldByName(QStringLiteral("STOKADI")).AsString();
            rows << parts.join(QLatin1Char(':'));
        }
        return rows;
    }

    QTemporaryDir pictures;
    // Row ids filled in by SetUp. The database assigns them, so the tests compare with these
    // fields and not with fixed numbers.
    qint64 reyon1 = 0, reyon2 = 0, urun = 0, grup = 0, bosUrun = 0, bosGrup = 0, sayfa2 = 0;
};

TEST_P(ShortcutDb, TheMainKeysOfAPageInKeyOrder) {
    const QString proc = QStringLiteral("SP_SHORTCUT_MAIN_BROWSE;1");
    // The names come from the stock, "ÇAY 1 KG", and not from the key's ACIKLAMA "ÇAY"; keys
    // without a stock end in an empty name. Key 30 is last because the order is numeric: sorted as
    // text it would stand between 3 and 5. It also shows that the read does not stop at the
    // panel's 28 buttons.
    const QStringList market{"1:U:ÇAY 1 KG", "3:G:", "5:U:", "7:G:", "30:U:ÇAY 1 KG"};
    EXPECT_EQ(Browse(proc, {{"@REYONID", reyon1}, {"@PAGENO", 1}}), market);
    // Without a section: the first one that has keys of the page.
    EXPECT_EQ(Browse(proc, {{"@PAGENO", 1}}), market);
    // The first section has no key on page 2, so the choice falls on the second section.
    EXPECT_EQ(Browse(proc, {{"@PAGENO", 2}}), QStringList{"4:U:BEYAZ PEYNİR"});
    // With a section but no page, the keys of its pages come together: key 1 from page 1 and key 4
    // from page 2.
    EXPECT_EQ(Browse(proc, {{"@REYONID", reyon2}}), (QStringList{"1:G:", "4:U:BEYAZ PEYNİR"}));
    EXPECT_EQ(Browse(proc, {{"@REYONID", reyon1}, {"@PAGENO", 1}, {"@KEYNO", 3}}),
              QStringList{"3:G:"});
    // A page without keys.
    EXPECT_TRUE(Browse(proc, {{"@PAGENO", 3}}).isEmpty());
    EXPECT_TRUE(Browse(proc, {{"@REYONID", reyon2}, {"@PAGENO", 1}, {"@KEYNO", 2}}).isEmpty());

    TStoredProc sp(conn.get());
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@REYONID")) = reyon1;
    // The page is left out here, so section and key number alone must find the single row, whose
    // PAGENO is then checked to be 1.
    sp.ParamByName(QStringLiteral("@KEYNO")) = 3;
    sp.Open();
    ASSERT_EQ(sp.RecordCount(), 1);
    EXPECT_EQ(sp.FieldByName(QStringLiteral("ID")).AsLargeInt(), grup);
    EXPECT_EQ(sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString(), QStringLiteral("KAHVALTILIK"));
    // The group's NULL STOKID reads as an empty text, not as "0".
    EXPECT_EQ(sp.FieldByName(QStringLiteral("STOKID")).AsString(), QString());
    EXPECT_EQ(sp.FieldByName(QStringLiteral("PAGENO")).AsInteger(), 1);
}

TEST_P(ShortcutDb, TheProductsOfAGroupKey) {
    const QString proc = QStringLiteral("SP_SHORTCUT_DETAY_BROWSE;1");
    EXPECT_EQ(Browse(proc, {{"@MAINID", grup}}, false),
              (QStringList{"1:ÇAY 1 KG", "2:BEYAZ PEYNİR"}));
    EXPECT_TRUE(Browse(proc, {{"@MAINID", bosGrup}}, false).isEmpty());

    TStoredProc sp(conn.get());
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@MAINID")) = grup;
    sp.Open();
    // Moves past key 1 to key 2, the row that was written with its own quantity, price and ISDARA
    // flag.
    sp.Next();
    EXPECT_EQ(sp.FieldByName(QStringLiteral("STOKID")).AsLargeInt(), tartili);
    EXPECT_EQ(sp.FieldByName(QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("-0.25"));
    EXPECT_EQ(sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal(), DecimalOf("189.90"));
    EXPECT_TRUE(sp.FieldByName(QStringLiteral("ISDARA")).AsBoolean());
}

TEST_P(ShortcutDb, ASectionTakesItsKeysAlongAndAKeyNumberIsTakenOnce) {
    // Key 3 on page 1 of this section already belongs to grup. The same number in another section
    // is accepted: key 1 stands on page 1 of both sections.
    EXPECT_THROW(Main(reyon1, 1, 3, "U", parca, "İKİNCİ"), EDatabaseError);
    // Deleting the section row alone must remove its keys and their products. Of the seven keys,
    // five belong to reyon1, so two stay; both KisayolDetay rows hang on grup, so none is left.
    TableWriter::Delete(*conn, *TSchema::Company().Table(PosTables::KisayolReyon), reyon1);
    EXPECT_EQ(CountRows(*conn, PosTables::KisayolMain), 2);
    EXPECT_EQ(CountRows(*conn, PosTables::KisayolDetay), 0);
}

// ---------------------------------------------------------------------------
// The panel

class ShortcutPanel : public ShortcutDb {
protected:
    // The panel is built after the sections are written, but it is not shown yet; each test
    // decides when that happens.
    void SetUp() override {
        ShortcutDb::SetUp();
        panel = std::make_unique<THizliSatisKisayol>(*conn);
        // Each signal is appended, so a test sees which stock was given and also how many times
        // the panel reported one.
        QObject::connect(panel.get(), &THizliSatisKisayol::StokSecildi,
                         [this](const QString &AStokID) { sold << AStokID; });
        QObject::connect(panel.get(), &THizliSatisKisayol::Gosterildi,
                         [this](bool AShown) { shown << AShown; });
    }
    // Buttons are numbered from 1 to 28. The pointer is used unchecked, so ANo has to stay in that
    // range.
    QString Caption(int ANo) const { return panel->Button(ANo)->text(); }
    // Goes through the button's own click handling, so a test takes the same path as a user's
    // press, and the tests read the outcome right after the call.
    void Press(int ANo) { panel->Button(ANo)->click(); }

    std::unique_ptr<THizliSatisKisayol> panel;
    QStringList sold;
    QList<bool> shown;
};

TEST_P(ShortcutPanel, ShowsTheMainPageAndTogglesAway) {
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->PageNo(), 0);
    // The buttons end at 28, while page 1 also has a key 30, so filling the page has to cope with
    // a key that has no button.
    ASSERT_NE(panel->findChild<QPushButton *>(QStringLiteral("btnSc28")), nullptr);
    EXPECT_EQ(panel->findChild<QPushButton *>(QStringLiteral("btnSc29")), nullptr);

    // Toggle returns the new state: true once the panel is shown, false once it is hidden. PageNo
    // goes with it, 1 on the main page and 0 while hidden.
    EXPECT_TRUE(panel->Toggle());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->PageNo(), 1);
    EXPECT_EQ(Caption(1), QStringLiteral("ÇAY 1 KG"));
    EXPECT_EQ(Caption(3), QStringLiteral("KAHVALTILIK"));
    EXPECT_EQ(Caption(5), QString()); // a product key without its stock
    EXPECT_EQ(Caption(7), QStringLiteral("BOŞ GRUP"));
    ASSERT_NE(panel->Item(3), nullptr);
    // fID is the id of the key's row as text. Pressing a group needs it, since its products are
    // stored under that MAINID.
    EXPECT_EQ(panel->Item(3)->fID, QString::number(grup));
    EXPECT_EQ(panel->Item(3)->fTip, QStringLiteral("G"));
    // A button without a key holds an empty item.
    ASSERT_NE(panel->Item(2), nullptr);
    EXPECT_TRUE(panel->Item(2)->fID.isEmpty() && panel->Item(2)->fTip.isEmpty() &&
                panel->Item(2)->fStokID.isEmpty());
    EXPECT_EQ(Caption(2), QString());

    EXPECT_FALSE(panel->Toggle());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->PageNo(), 0);
    EXPECT_EQ(shown, (QList<bool>{true, false}));
    EXPECT_TRUE(sold.isEmpty());
}

TEST_P(ShortcutPanel, APressedProductGivesItsStockAndTheMainPageComesBack) {
    panel->ShowPanel();
    Press(1);
    EXPECT_EQ(sold, QStringList{QString::number(parca)});

    // A group turns the panel to its products until one is pressed.
    Press(3);
    // The group's page replaces the main page's captions: button 3, which opened the group, turns
    // blank because the group has keys 1 and 2 only.
    EXPECT_TRUE(panel->IsGroupShown());
    EXPECT_EQ(Caption(1), QStringLiteral("ÇAY 1 KG"));
    EXPECT_EQ(Caption(2), QStringLiteral("BEYAZ PEYNİR"));
    EXPECT_EQ(Caption(3), QString());
    // The detail rows are written without a TIP, yet their items must count as products, or a
    // press on them would not give a stock.
    EXPECT_EQ(panel->Item(2)->fTip, QStringLiteral("U"));
    // Opening a group reports no stock, so the count stays at the one sale from button 1.
    EXPECT_EQ(sold.size(), 1);
    Press(2);
    EXPECT_EQ(sold, (QStringList{QString::number(parca), QString::number(tartili)}));
    EXPECT_FALSE(panel->IsGroupShown());
    EXPECT_EQ(Caption(3), QStringLiteral("KAHVALTILIK"));

    // A product key without a stock, and an empty key of an empty group, only
    // bring the main page back.
    Press(5);
    // Works only because the press on key 5 left the main page in place: button 7 still stands for
    // the empty group and opens it.
    Press(7);
    EXPECT_TRUE(panel->IsGroupShown());
    EXPECT_EQ(Caption(7), QString());
    Press(1);
    EXPECT_FALSE(panel->IsGroupShown());
    EXPECT_EQ(Caption(7), QStringLiteral("BOŞ GRUP"));
    EXPECT_EQ(sold.size(), 2);

    // Buttons cleared hold no item: a press does nothing at all.
    panel->ClearShortcutButtons();
    // A cleared button has no item at all, unlike a button without a key, which holds an item with
    // empty fields. Code that uses Item has to allow for both.
    EXPECT_EQ(panel->Item(1), nullptr);
    Press(1);
    EXPECT_EQ(sold.size(), 2);
    EXPECT_EQ(Caption(3), QString());
}

TEST_P(ShortcutPanel, AKeyWithAPictureShowsIt) {
    const QString file = pictures.filePath(QStringLiteral("cay.png"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(file));
    // These keys are written after SetUp built the panel and still appear, so the keys must be
    // read when the panel is shown and not when it is constructed.
    Main(reyon1, 1, 10, "U", parca, "ÇAY", file);
    Main(reyon1, 1, 11, "G", 0, "RESİMSİZ", pictures.filePath(QStringLiteral("yok.png")));
    panel->ShowPanel();
    // The icon takes the caption's place: key 10 is a product with a stock name, but its button
    // has no text.
    EXPECT_FALSE(panel->Button(10)->icon().isNull());
    EXPECT_EQ(Caption(10), QString());
    // A picture file that is not there leaves the caption.
    EXPECT_TRUE(panel->Button(11)->icon().isNull());
    EXPECT_EQ(Caption(11), QStringLiteral("RESİMSİZ"));
    EXPECT_TRUE(panel->Button(1)->icon().isNull());
}

// Each fixture needs its own instantiation; the one for ShortcutDb does not run the tests of the
// derived ShortcutPanel. The name function makes the backend part of the test's name, so a failure
// tells which one it came from.
INSTANTIATE_TEST_SUITE_P(Backends, ShortcutDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, ShortcutPanel, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });

} // namespace
