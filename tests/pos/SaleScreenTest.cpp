// The touch sale screen offscreen: its creation, rights, tool bar, keys at a
// scanner's speed, the guards of "YENİ" and closing, and its buttons' size.
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "pos/lists/TouchLists.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/pos/ScreenFixture.h"
#include "tests/support/RecordingStarter.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTabWidget>

namespace {
using namespace SaleCol;

std::vector<QPushButton *> ToolButtons(TfrmFaturaKayitHizliSatisEkrani &AScreen) {
    std::vector<QPushButton *> shown;
    for (QPushButton *b : AScreen.pnlTools->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (!b->isHidden())
            shown.push_back(b);
    return shown;
}

// A terminal without settings opens on the sales invoice of the user's
// warehouse and its price type, with nine tool-bar buttons of equal width;
// table tracking shows eleven.
TEST_P(SaleScreen, ATerminalWithoutSettingsAndOneWithTables) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(s.HareketTipID(), 2);
    EXPECT_TRUE(s.btnSatis->isChecked());
    EXPECT_EQ(s.btnSatis->text(), "SATIŞ FATURASI\r\nPERAKENDE");
    EXPECT_EQ(Sale().DepoID.toLongLong(), depo);
    EXPECT_EQ(Sale().Rows.RowCount(), 11);
    EXPECT_EQ(s.fFormID, kFormID);
    EXPECT_EQ(s.Settings().GostergeUzunlugu, 20);
    EXPECT_EQ(s.Settings().TeraziPortSettings, "9600,n,8,1");
    const auto nine = ToolButtons(s);
    ASSERT_EQ(nine.size(), 9u);
    for (QPushButton *b : nine)
        EXPECT_EQ(b->width(), 1024 / 9) << b->objectName().toStdString();
    EXPECT_FALSE(s.lblMasa->isVisible());
    delete screen.data();

    WriteIni("DB", "MASATAKIP", "1");
    TfrmFaturaKayitHizliSatisEkrani &tables = Open();
    const auto eleven = ToolButtons(tables);
    ASSERT_EQ(eleven.size(), 11u);
    EXPECT_EQ(eleven.front()->width(), 1024 / 11);
    EXPECT_TRUE(tables.btnIkram->isVisible());
}

// The screen takes the rights of its own catalogue entry only: the keyboard
// quick-sale invoice's entry, whose name begins the same way, lends none.
TEST_P(SaleScreen, TheRightsAreThoseOfTheScreensOwnEntry) {
    auto *invoice = new TKemviraAction(&owner);
    invoice->SetFormName(QStringLiteral("frmFaturaKayitHizliSatis"));
    invoice->fFormID =
        int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmFaturaKayitHizliSatis"}}));
    CallProc(
        *conn, "SP_USER_PERMISSION_INSERT;1",
        {{"@USERID", 1}, {"@FORMID", invoice->fFormID}, {"@ISBROWSE", true}, {"@ISINSERT", false}});
    auto *own = new TKemviraAction(&owner);
    own->SetFormName(TfrmFaturaKayitHizliSatisEkrani::kFormName);
    own->fFormID = kFormID;
    ActionList().Assign({invoice, own});
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    EXPECT_EQ(s.fFormID, kFormID);
    EXPECT_TRUE(s.btnNew->isEnabled());
    delete screen.data();

    ActionList().Assign({invoice});
    TfrmFaturaKayitHizliSatisEkrani &without = Open();
    EXPECT_EQ(without.fFormID, 0);
    EXPECT_TRUE(prompt.Scripted().Messages().contains(QStringLiteral("FORM BİLGİSİ ALINAMADI")));
}

// Five barcodes of thirteen digits and Enter each, all typed before the screen
// takes the first: into the grid, and with a button holding the focus, every
// key arrives, in order, and every item is sold once.
TEST_P(SaleScreen, AScannersBurstLosesAndReordersNoKey) {
    QStringList codes;
    QStringList expected;
    for (int i = 1; i <= 5; ++i) {
        const QString code = QStringLiteral("869100000%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString barkod = code + CalcEanCheckDigit(code);
        const QByteArray stokKodu = QStringLiteral("T%1").arg(i).toLatin1();
        const qint64 id = Stock(stokKodu.constData(), "TARAMA", kdv8, "", "5");
        Barcode(id, barkod.toLatin1().constData(), adet);
        codes << barkod;
        expected << QString::fromLatin1(stokKodu) + QStringLiteral("|1|5");
    }
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    TKeyToFocus keyboard;
    s.grdMain->setFocus();
    keyboard.Queue(codes);
    ASSERT_TRUE(WaitFor([this] { return ScreenRows().size() == 5; }))
        << ScreenRows().join(' ').toStdString();
    EXPECT_EQ(ScreenRows(), expected);

    // The same burst while a button has the focus goes through the key buffer.
    s.btnMenu->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), s.btnMenu);
    keyboard.Queue(codes);
    ASSERT_TRUE(WaitFor([this] { return ScreenRows().size() == 10; }))
        << ScreenRows().join(' ').toStdString();
    EXPECT_EQ(ScreenRows(), expected + expected);
    EXPECT_TRUE(s.pnlMenu->isHidden());
    EXPECT_TRUE(Sale().BarkodKey.isEmpty());
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(Sale().Totals.Toplam, TDecimal(50));
}

// Keys waiting in the buffer are sold by the next button pressed instead of
// its own action; an unknown code sounds the error.
TEST_P(SaleScreen, WaitingKeysGoToTheItemEntryFirst) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    for (const char c : QByteArray("8690000000017"))
        Sale().ProcessBufferedKey(QLatin1Char(c));
    s.btnNew->click();
    EXPECT_EQ(ScreenRows(), QStringList{"S001|1|10"});
    EXPECT_TRUE(Sale().IsModified);
    for (const char c : QByteArray("12"))
        Sale().ProcessBufferedKey(QLatin1Char(c));
    s.btnMenu->click();
    EXPECT_TRUE(s.pnlMenu->isHidden());
    EXPECT_EQ(sounds, 1);
}

// "YENİ" on a changed sale asks, and needs the right or an authorised
// password; closing is refused while the sale is unsaved.
TEST_P(SaleScreen, TheGuardsOfANewDocumentAndOfClosing) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    Sale().TypeCode(1, "S006");
    ASSERT_TRUE(Sale().IsModified);
    ASSERT_EQ(ScreenRows(), QStringList{"S006|1|3"});
    s.btnExitClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "BELGEYİ KAYDETMEDEN YADA İPTAL ETMEDEN ÇIKIŞ YAPILAMAZ.!");
    EXPECT_TRUE(s.isVisible());

    prompt.Scripted().AnswerQuestion(false);
    s.btnNewClick();
    EXPECT_EQ(ScreenRows().size(), 1);
    {
        TAuthorizedPasswordScope refused([](const QString &) { return false; });
        prompt.Scripted().AnswerQuestion(true);
        s.btnNewClick();
        EXPECT_EQ(refused.Asked(), QStringList{"HIZLISATISYENIYETKI"});
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  "Belgede Değişiklik Var, Yeni Tuşuna Basma Yetkiniz Yok.!");
        EXPECT_EQ(ScreenRows().size(), 1);
    }
    TAuthorizedPasswordScope granted([](const QString &) { return true; });
    prompt.Scripted().AnswerQuestion(true);
    s.btnNewClick();
    EXPECT_TRUE(ScreenRows().isEmpty());
    EXPECT_FALSE(Sale().IsModified);
    const int questions = int(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size());
    s.btnNewClick(); // an unchanged sale asks nothing
    EXPECT_EQ(int(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).size()), questions);
}

// The report pages need their right or a password for the one change; the
// return mode needs its own; a cashier's browse filter is his own documents.
TEST_P(SaleScreen, ThePagesAndTheReturnModeNeedTheirRights) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    EXPECT_FALSE(s.pgMain->isTabVisible(1));
    TAuthorizedPasswordScope refused([](const QString &) { return false; });
    EXPECT_FALSE(s.PageChanging(2));
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Raporları Görme Yetkiniz Yok.!");
    s.ChooseMode(s.btnIade);
    EXPECT_EQ(prompt.Scripted().LastMessage(), "İade Kesme Yetkiniz Yok.!");
    EXPECT_EQ(s.HareketTipID(), 2);
    ASSERT_EQ(s.WhereCondition.size(), 2u);
    EXPECT_EQ(s.WhereCondition[1].Column, "CREATEUSERID");
    EXPECT_EQ(s.WhereCondition[1].Value.toInt(), 1);
    s.ChooseMode(s.btnIrsaliye);
    EXPECT_EQ(s.HareketTipID(), 8);
    EXPECT_EQ(s.WhereCondition[0].Value.toInt(), 8);
}

// Every button of the screen and of its touch lists can be hit with a finger
// on a screen of 1024 x 768.
TEST_P(SaleScreen, EveryButtonIsAtLeastFortyByForty) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    s.btnMenuClick();
    QCoreApplication::processEvents();
    auto check = [](QWidget &AWindow) {
        for (QAbstractButton *b : AWindow.findChildren<QAbstractButton *>())
            if (b->isVisible())
                EXPECT_TRUE(b->width() >= 40 && b->height() >= 40)
                    << AWindow.objectName().toStdString() << "/" << b->objectName().toStdString()
                    << " " << b->width() << "x" << b->height();
    };
    check(s);
    std::vector<std::unique_ptr<TfrmlstMain>> lists;
    lists.push_back(std::make_unique<TfrmlstStokDokunmatik>(true, "ID", QString(), QString(),
                                                            nullptr, conn.get()));
    lists.push_back(std::make_unique<TfrmlstCariDokunmatik>(false, "ID", QString(), QString(),
                                                            nullptr, conn.get()));
    lists.push_back(std::make_unique<TfrmlstFaturaDokunmatik>(nullptr, conn.get()));
    lists.push_back(std::make_unique<TfrmlstFiyatTipDokunmatik>(nullptr, conn.get()));
    lists.push_back(std::make_unique<TfrmlstPlasiyerDokunmatik>(nullptr, conn.get()));
    for (auto &list : lists) {
        list->resize(1024, 768);
        list->show();
        QCoreApplication::processEvents();
        check(*list);
        list->hide();
    }
}

// The remote help is the last "AA_v" program of the folder, started without
// a shell; without one the screen says where it looked.
TEST_P(SaleScreen, TheRemoteHelpProgram) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    TRecordingStarter starter;
    s.btnHelpClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Uzak Yardım Programı " + home.Path() + " Klasöründe Bulunamadı.!");
    for (const char *name : {"AA_v1.exe", "AA_v2.exe"}) {
        QFile f(home.FilePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    s.btnHelpClick();
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, home.FilePath("AA_v2.exe"));
}

// The register's connector program lies in the program folder with or
// without ".exe" and is started when the screen is made for its register type.
TEST_P(SaleScreen, TheConnectorProgramOfTheRegisterType) {
    WriteIni("DB", "KASATIP", "7");
    WriteIni("DB", "POSKASANO", "3");
    {
        QFile f(home.FilePath("FP300Service"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TRecordingStarter starter;
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, home.FilePath("FP300Service"));
    EXPECT_TRUE(s.btnPosProg->isEnabled());
}

// The grid's column widths: "Graphic.ini" without them leaves the design and
// the close writes them; the next opening marks them as the stored ones;
// from then on the stored widths are used.
TEST_P(SaleScreen, TheColumnWidthsOfGraphicIni) {
    const QString section = TfrmFaturaKayitHizliSatisEkrani::kFormName;
    TfrmFaturaKayitHizliSatisEkrani &first = Open();
    EXPECT_EQ(first.grdMain->ColWidth(StokAdi), 191);
    first.close();
    EXPECT_EQ(ReadGraphicIni(section, "4"), "191");
    EXPECT_TRUE(ReadGraphicIni(section, "Version").isEmpty());
    WriteGraphicIni(section, "4", "250");
    TfrmFaturaKayitHizliSatisEkrani &second = Open();
    EXPECT_TRUE(WaitFor([&] { return !second.IsFirstActivate; }));
    EXPECT_EQ(ReadGraphicIni(section, "Version"), "1");
    EXPECT_EQ(second.grdMain->ColWidth(StokAdi), 191);
    second.close();
    WriteGraphicIni(section, "4", "250");
    TfrmFaturaKayitHizliSatisEkrani &third = Open();
    EXPECT_TRUE(WaitFor([&] { return !third.IsFirstActivate; }));
    EXPECT_EQ(third.grdMain->ColWidth(StokAdi), 250);
}

INSTANTIATE_TEST_SUITE_P(SQLite, SaleScreen, ::testing::Values(TTestBackend::SQLite),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace

namespace {
// The menu's action: the automatic-code setting and the user's code row come
// first; then one screen, brought to the front when opened again.
TEST_P(SaleScreen, TheActionsChecksThenOneScreen) {
    OpenQuickSaleScreen(kFormID, conn.get());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Lütfen Program Ayarlarından Otomatik Kod Seçeneğini Aktif Edin.!");
    EXPECT_TRUE(frmFaturaKayitHizliSatisEkrani.isNull());

    Setting("OTOMATIKKOD", "1");
    conn->Write("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, UZUNLUK) "
                "VALUES (?, '12,3', 'HF', '1', 6)",
                {kFormID});
    OpenQuickSaleScreen(kFormID, conn.get());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Bu Kullanıcıya Hızlı Satış Ekranı İçin Otomatik Kod Tanımı Yapılmamış.!");
    EXPECT_EQ(CountRows(*conn, "TBL_OTOMATIK_KOD"), 1);
    EXPECT_TRUE(frmFaturaKayitHizliSatisEkrani.isNull());

    conn->Write("DELETE FROM TBL_OTOMATIK_KOD");
    OpenQuickSaleScreen(kFormID, conn.get());
    ASSERT_FALSE(frmFaturaKayitHizliSatisEkrani.isNull());
    screen = frmFaturaKayitHizliSatisEkrani.data();
    EXPECT_EQ(CountRows(*conn, "TBL_OTOMATIK_KOD"), 1);
    EXPECT_TRUE(screen->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(screen->windowFlags() & Qt::WindowStaysOnTopHint);
    TfrmFaturaKayitHizliSatisEkrani *first = screen.data();
    OpenQuickSaleScreen(kFormID, conn.get());
    EXPECT_EQ(frmFaturaKayitHizliSatisEkrani.data(), first);
    screen->move(40, 30);
    EXPECT_EQ(screen->pos(), QPoint(0, 0));
}
} // namespace

namespace {
// The header of "Stok Kodu" opens the touch stock list for several stocks;
// each chosen one is sold in its row, in the list's order.
TEST_P(SaleScreen, StocksChosenFromTheListAreSoldInTurn) {
    TfrmFaturaKayitHizliSatisEkrani &s = Open();
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        auto *list = dynamic_cast<TfrmlstStokDokunmatik *>(&ADialog);
        if (!list)
            return int(QDialog::Rejected);
        list->EnsureCreated();
        list->SearchEdit("STOKKODU")->setText("S00*");
        list->Search();
        for (int r = 0; r < list->grdList->RowCount(); ++r) {
            const QString code = list->grdList->Model()->Data().Value(r, "STOKKODU").AsString();
            if (code == "S006" || code == "S003")
                list->grdList->selectionModel()->select(list->grdList->model()->index(r, 0),
                                                        QItemSelectionModel::Select |
                                                            QItemSelectionModel::Rows);
        }
        list->Confirm();
        return list->result();
    });
    emit s.grdMain->HeaderClicked(SaleCol::StokKodu);
    EXPECT_EQ(ScreenRows(), (QStringList{"S003|1|20", "S006|1|3"}));
    EXPECT_EQ(LookupDepoID, 0);
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
}
} // namespace
