// The invoice grid's menu commands on the real forms, offscreen with the
// scripted prompt: the transfers into another kind (only into a new, empty
// document), the price and cost updates on a line in boxes of twelve, the
// bulk label rows, the line's currency and salesman, the refusals of the
// commands and reports, and the model grid's menu.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/hooks/Finance.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "devices/TopluEtiketBasimi.h"
#include "documents/DocumentsForms.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "documents/invoices/FaturaVariants.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/CardRights.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
using F = TfrmFaturaKayit;
using namespace InvoiceCells;

const QString kNoRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");

class FaturaMenuDb : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        SetFormHost(nullptr);
        ActionList().Assign({});
        Allow(QStringLiteral("frmFaturaKayitAlis"));
        RegisterDocumentsForms();
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
        for (const auto &[stok, tip, fiyat] :
             {std::tuple{parca, satisFiyat, "10"}, std::tuple{parca, alisFiyat, "8"},
              std::tuple{tartili, satisFiyat, "20"}})
            CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                     {{"@STOKID", stok}, {"@FIYATTIPID", tip}, {"@FIYAT", Dec(fiyat)}});
    }
    void TearDown() override {
        delete frmTopluEtiketBasimi.data();
        for (QPointer<F> &form : forms)
            if (form) {
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        for (const TFaturaVariant &v : FaturaVariants())
            if (QWidget *open = FormRegistry().Instance(v.FormName)) {
                prompt.Scripted().AnswerQuestion(true);
                delete open;
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GridValueList.reset();
        ActionList().Assign({});
        SetFormActionVisibility({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    // A form in the catalogue, with its action and every right of the user.
    void Allow(const QString &AName) {
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}}));
        GrantEveryRight(*conn, 1, id);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(AName);
        action->fFormID = id;
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
    }
    template <typename TForm> TForm &Open() {
        auto *form = new TForm(nullptr, conn.get());
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    // A line of the stock at grid row ARow, in boxes of twelve with AKoli.
    static void Line(F &AForm, int ARow, qint64 AStok, const char *AMiktar, bool AKoli = false,
                     qint64 AKoliID = 0) {
        AForm.iActiveRow = ARow;
        AForm.FillLine(QString::number(AStok));
        if (AKoli) {
            AForm.grdMain->SetCells(F::colBirim, ARow, QStringLiteral("KOLİ"));
            AForm.grdMain->SetCells(F::colBirimID, ARow, QString::number(AKoliID));
            AForm.grdMain->SetCells(F::colBirimCarpan, ARow, QStringLiteral("12"));
        }
        AForm.grdMain->SetCells(F::colMiktar, ARow, Text(DecimalOf(AMiktar)));
        AForm.CalculateRow(ARow, true);
    }
    static TDecimal Cell(const F &AForm, int ACol, int ARow) {
        return TextToDecimalDef(AForm.grdMain->Cells(ACol, ARow), TDecimal(-1));
    }
    // A saved purchase of two boxes of twelve at 9 a piece without VAT.
    void SavePurchase() {
        TDocument d = NewInvoice(QStringLiteral("A-1"));
        TDocumentRow &line = AddLine(d, parca, "2", "108", "233.28");
        line.Set(QStringLiteral("BIRIMID"), koli);
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec("12"));
        line.Set(QStringLiteral("KDVTUTARI"), Dec("17.28"));
        ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
    }

    TdmdPrj module;
    QObject owner;
    std::vector<QPointer<F>> forms;
};

// "Satış Faturasına Aktar" from a purchase invoice: refused without the right
// on the sales invoice; then a new sales invoice with the same stocks, units,
// quantities, discounts and line warehouses, priced by its own price type. A
// target whose user keeps its changed document is left as it was; after Yes
// it takes the lines into a new document, once.
TEST_P(FaturaMenuDb, TransferIntoAnotherKindGoesOnlyIntoANewEmptyDocument) {
    const qint64 yanDepo = CallProc(
        *conn, "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}, {"@ISMERKEZ", false}});
    auto &alis = Open<TfrmFaturaKayitAlis>();
    Line(alis, 1, parca, "3", true, koli);
    for (const auto &[col, value] :
         {std::pair{int(F::colIsk1), "10"}, std::pair{int(F::colIsk2), "5"},
          std::pair{int(F::colIskTutar), "2"}})
        alis.grdMain->SetCells(col, 1, Text(DecimalOf(value)));
    alis.grdMain->SetCells(F::colDepoID, 1, QString::number(yanDepo));
    alis.grdMain->SetCells(F::colDepoAdi, 1, QStringLiteral("YAN DEPO"));
    alis.CalculateRow(1, true);
    Line(alis, 2, tartili, "1.5");

    const QString name = QStringLiteral("frmFaturaKayitSatis");
    alis.mnuSatisFaturasinaAktar->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(), kNoRight);
    EXPECT_EQ(FormRegistry().Instance(name), nullptr);

    Allow(name);
    alis.mnuSatisFaturasinaAktar->trigger();
    auto *satis = dynamic_cast<F *>(FormRegistry().Instance(name));
    ASSERT_NE(satis, nullptr);
    const auto expectLines = [&] {
        EXPECT_EQ(satis->grdMain->Cells(F::colStokID, 1), QString::number(parca));
        EXPECT_EQ(satis->grdMain->Cells(F::colBirimID, 1), QString::number(koli));
        EXPECT_EQ(Cell(*satis, F::colMiktar, 1), DecimalOf("3"));
        EXPECT_EQ(Cell(*satis, F::colIsk1, 1), DecimalOf("10"));
        EXPECT_EQ(Cell(*satis, F::colIsk2, 1), DecimalOf("5"));
        EXPECT_EQ(Cell(*satis, F::colIskTutar, 1), DecimalOf("2"));
        EXPECT_EQ(satis->grdMain->Cells(F::colDepoID, 1), QString::number(yanDepo));
        EXPECT_EQ(satis->grdMain->Cells(F::colDepoAdi, 1), QStringLiteral("YAN DEPO"));
        // The sales price type's 10 a piece, not the purchase's 8.
        EXPECT_EQ(Cell(*satis, F::colIlkFiyat, 1), DecimalOf("10"));
        EXPECT_EQ(Cell(*satis, F::colFiyat, 1), DecimalOf("120"));
        EXPECT_EQ(satis->grdMain->Cells(F::colStokID, 2), QString::number(tartili));
        EXPECT_EQ(Cell(*satis, F::colMiktar, 2), DecimalOf("1.5"));
        EXPECT_EQ(Cell(*satis, F::colAraToplam, 2), DecimalOf("30"));
        EXPECT_TRUE(satis->grdMain->Cells(F::colStokID, 3).trimmed().isEmpty());
    };
    expectLines();

    // The user changed the target and keeps it: nothing is written over it.
    satis->grdMain->SetCells(F::colMiktar, 2, QStringLiteral("7"));
    satis->IsModified = true;
    prompt.Scripted().AnswerQuestion(false);
    alis.mnuSatisFaturasinaAktar->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(), F::kHedefBelgeDolu);
    EXPECT_EQ(Cell(*satis, F::colMiktar, 2), DecimalOf("7"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());

    prompt.Scripted().AnswerQuestion(true);
    alis.mnuSatisFaturasinaAktar->trigger();
    EXPECT_EQ(satis, FormRegistry().Instance(name)) << "the open form takes them";
    expectLines();
}

// "Satış İrsaliyesine Aktar": the program's sales waybill form (opened through
// the form registry) takes the stocks with their units and quantities only,
// priced by its own price type; nothing else of the invoice's lines.
TEST_P(FaturaMenuDb, TransferIntoAWaybillTakesTheQuantitiesOnly) {
    using W = TfrmIrsaliyeKayit;
    const QString name = QStringLiteral("frmIrsaliyeKayitSatis");
    struct TRemove {
        QString Name;
        ~TRemove() { delete FormRegistry().Instance(Name); }
    } remove{name};
    Allow(name);
    auto &alis = Open<TfrmFaturaKayitAlis>();
    Line(alis, 1, parca, "3", true, koli);
    alis.grdMain->SetCells(F::colIsk1, 1, QStringLiteral("10"));
    alis.CalculateRow(1, true);
    Line(alis, 2, tartili, "2");
    alis.mnuSatisIrsaliyesineAktar->trigger();
    auto *irsaliye = dynamic_cast<W *>(FormRegistry().Instance(name));
    ASSERT_NE(irsaliye, nullptr) << prompt.Scripted().Messages().join('\n').toStdString();
    const auto cell = [&](int ACol, int ARow) {
        return TextToDecimalDef(irsaliye->grdMain->Cells(ACol, ARow), TDecimal(-1));
    };
    EXPECT_EQ(irsaliye->grdMain->Cells(W::colStokID, 1), QString::number(parca));
    EXPECT_EQ(irsaliye->grdMain->Cells(W::colBirimID, 1), QString::number(koli));
    EXPECT_EQ(cell(W::colMiktar, 1), DecimalOf("3"));
    EXPECT_EQ(cell(W::colFiyat, 1), DecimalOf("120"));
    EXPECT_EQ(cell(W::colIsk1, 1), TDecimal(0)) << "the discounts stay behind";
    EXPECT_EQ(irsaliye->grdMain->Cells(W::colStokID, 2), QString::number(tartili));
    EXPECT_EQ(cell(W::colMiktar, 2), DecimalOf("2"));
}

// "Fiyatları Güncelle" and "Maliyetleri Güncelle" on a line in boxes of
// twelve: the price of a piece and twelve times it for the box; a stock with
// no price of the type or never bought keeps its price, and a line deleted
// from the invoice is left alone.
TEST_P(FaturaMenuDb, PricesAndCostsRepriceTheLinesInTheirUnits) {
    SavePurchase();
    struct TCase {
        const char *Name;
        QAction *F::*Action;
        const char *IlkFiyat, *Fiyat;
    };
    const TCase cases[] = {
        {"price type", &F::FiyatlarGncelle1, "8", "96"},
        {"net cost", &F::MaliyetleriGncelle1, "9", "108"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto &form = Open<TfrmFaturaKayitAlis>();
        form.edtFiyatTipID->setText(QString::number(alisFiyat));
        Line(form, 1, parca, "2", true, koli);
        Line(form, 2, tartili, "1");
        Line(form, 3, parca, "1");
        for (int r : {1, 2, 3})
            form.grdMain->SetCells(F::colFiyat, r, QStringLiteral("15"));
        form.grdMain->SetCells(F::colIsDelete, 3, QStringLiteral("1"));
        (form.*c.Action)->trigger();
        EXPECT_EQ(Cell(form, F::colIlkFiyat, 1), DecimalOf(c.IlkFiyat));
        EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf(c.Fiyat));
        EXPECT_EQ(Cell(form, F::colAraToplam, 1), DecimalOf(c.Fiyat) * TDecimal(2));
        EXPECT_EQ(Cell(form, F::colFiyat, 2), DecimalOf("15"));
        EXPECT_EQ(Cell(form, F::colFiyat, 3), DecimalOf("15"));
        EXPECT_EQ(form.pBar->value(), 0);
    }
}

// "Toplu Etiket Basımı": the label list takes the document's code, date and
// account, and per line the stock's last barcode (its code without one), the
// quantity and the price of a piece; the bulk label form shows the rows, with
// the stocks' current sales prices except from a sales invoice.
TEST_P(FaturaMenuDb, BulkLabelsTakeTheLinesWithTheirBarcodesAndPiecePrices) {
    Allow(QStringLiteral("frmTopluEtiketBasimi"));
    const qint64 yeni = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                 {{"@STOKKODU", "S003"},
                                  {"@STOKADI", "ŞEKER"},
                                  {"@TOPTANKDVID", kdv8},
                                  {"@PERAKENDEKDVID", kdv8},
                                  {"@BIRIMID", adet}});
    struct TCase {
        int Tip;
        const char *ParcaFiyat, *YeniFiyat; // the label form's price of each row
    };
    // The label form finds its stocks by barcode: a row under a stock code
    // keeps the invoice's price.
    const TCase cases[] = {{HareketTip::AlisFaturasi, "10", "5"},
                           {HareketTip::SatisFaturasi, "8", "5"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Tip);
        TfrmTopluEtiketBasimi *labels = ShowTopluEtiketBasimi(false);
        labels->edtFiyatTipID->setText(QString::number(satisFiyat));
        F &form = c.Tip == HareketTip::AlisFaturasi
                      ? static_cast<F &>(Open<TfrmFaturaKayitAlis>())
                      : static_cast<F &>(Open<TfrmFaturaKayitSatis>());
        form.edtBelgeKodu->setText(QStringLiteral("AF-1"));
        form.edtBelgeTarihi->SetDate(QDate(2026, 3, 10));
        form.edtCariAdi->setText(QStringLiteral("ÖRNEK GIDA LTD."));
        Line(form, 1, parca, "2", true, koli);
        form.grdMain->SetCells(F::colFiyat, 1, QStringLiteral("96"));
        Line(form, 2, yeni, "3");
        form.grdMain->SetCells(F::colFiyat, 2, QStringLiteral("5"));
        form.opluEtiketBasm1->trigger();

        ASSERT_TRUE(GridValueList);
        EXPECT_EQ(GridValueList->BelgeKodu, QStringLiteral("AF-1"));
        EXPECT_EQ(GridValueList->BelgeTarihi, QDate(2026, 3, 10).toString(ShortDateFormat()));
        EXPECT_EQ(GridValueList->CariAdi, QStringLiteral("ÖRNEK GIDA LTD."));
        const auto &rows = GridValueList->ValueList();
        ASSERT_EQ(rows.Count(), 2);
        const struct {
            qint64 Stok;
            const char *Barkod, *Miktar, *Fiyat;
        } expected[] = {{parca, "8690000000024", "2", "8"}, {yeni, "S003", "3", "5"}};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(rows[i].StokID(), QString::number(expected[i].Stok));
            EXPECT_EQ(rows[i].Barkod(), QLatin1String(expected[i].Barkod));
            EXPECT_EQ(rows[i].Miktar(), DecimalOf(expected[i].Miktar));
            EXPECT_EQ(rows[i].Fiyat(), DecimalOf(expected[i].Fiyat));
            EXPECT_EQ(rows[i].OncekiFiyat(), TDecimal(0));
        }
        ASSERT_EQ(frmTopluEtiketBasimi.data(), labels) << "the open form is brought forward";
        const auto price = [&](const char *ABarkod) {
            for (int r = 0; r < labels->grdMain->rowCount(); ++r)
                if (labels->Cell(r, TfrmTopluEtiketBasimi::colBarkod) == QLatin1String(ABarkod))
                    return TextToDecimalDef(labels->Cell(r, TfrmTopluEtiketBasimi::colYeniFiyat),
                                            TDecimal(-1));
            return TDecimal(-2);
        };
        EXPECT_EQ(price("8690000000024"), DecimalOf(c.ParcaFiyat));
        EXPECT_EQ(price("S003"), DecimalOf(c.YeniFiyat));
        delete labels;
    }
}

// "Döviz Tipi" and "Plasiyer" of the active line through the money folder's
// dialogs: the line takes the chosen currency, rate and amounts (the amount
// through its own entry, so the price follows); the salesman the dialog
// leaves, and nothing on cancel.
TEST_P(FaturaMenuDb, TheLineTakesTheCurrencyAndSalesmanChosen) {
    struct TRestore {
        ~TRestore() {
            Hooks().Finance.ChooseLineCurrency = nullptr;
            Hooks().Finance.ChooseLineSalesman = nullptr;
        }
    } restore;
    int dovizAsked = -1, sideAsked = -1;
    TDecimal tutarAsked;
    Hooks().Finance.ChooseLineCurrency = [&](QWidget *, TConnection *, int ADovizID, int AAlisSatis,
                                             const TDecimal &ATutar, const TDecimal &,
                                             const TDecimal &) -> std::optional<TLineCurrency> {
        dovizAsked = ADovizID;
        sideAsked = AAlisSatis;
        tutarAsked = ATutar;
        return TLineCurrency{usd, DecimalOf("32"), DecimalOf("10"), DecimalOf("320")};
    };
    std::vector<qint64> salesmenAsked;
    std::optional<QString> salesman = QStringLiteral("7");
    Hooks().Finance.ChooseLineSalesman = [&](QWidget *, TConnection *, qint64 APlasiyerID) {
        salesmenAsked.push_back(APlasiyerID);
        return salesman;
    };
    auto &form = Open<TfrmFaturaKayitAlis>();
    Line(form, 1, parca, "4");
    form.grdMain->SetCells(F::colFiyat, 1, QStringLiteral("25"));
    form.CalculateRow(1, true);
    form.iActiveRow = 1;
    form.StokDvizTipi1->trigger();
    EXPECT_EQ(dovizAsked, int(tl));
    EXPECT_EQ(sideAsked, 0) << "a purchase takes the buying rate";
    EXPECT_EQ(tutarAsked, DecimalOf("100"));
    EXPECT_EQ(form.grdMain->Cells(F::colDovizID, 1), QString::number(usd));
    EXPECT_EQ(Cell(form, F::colDovizKuru, 1), DecimalOf("32"));
    EXPECT_EQ(Cell(form, F::colDovizTutari, 1), DecimalOf("10"));
    EXPECT_EQ(Cell(form, F::colAraToplam, 1), DecimalOf("320"));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("80"));

    form.grdMain->SetCells(F::colPlasiyerID, 1, QString());
    form.Plasiyer1->trigger();
    EXPECT_EQ(form.grdMain->Cells(F::colPlasiyerID, 1), QStringLiteral("7"));
    salesman.reset();
    form.Plasiyer1->trigger();
    EXPECT_EQ(form.grdMain->Cells(F::colPlasiyerID, 1), QStringLiteral("7"));
    EXPECT_EQ(salesmenAsked, (std::vector<qint64>{0, 7}));
}

// The commands whose condition is not met say so and open nothing.
TEST_P(FaturaMenuDb, TheCommandsRefuseWithTheirTexts) {
    auto &form = Open<TfrmFaturaKayitAlis>();
    const auto empty = [&] {};
    const auto withLine = [&] {
        Line(form, 1, parca, "1");
        form.iActiveRow = 1;
        form.grdMain->SetRow(1);
    };
    const auto selectEmptyRow = [&] {
        withLine();
        form.grdMain->SetRow(2);
    };
    const auto noPriceType = [&] { form.edtFiyatTipID->clear(); };
    struct TCase {
        const char *Name;
        QAction *Action;
        std::function<void()> Setup;
        const char *Message;
    };
    const TCase cases[] = {
        {"quick grouping", form.HzlGruplandrma1, empty, "Stok Seçimi Yapılmamış.!"},
        {"order movements", form.SipariHareketleri1, selectEmptyRow,
         "Lütfen Sipariş Detayını Görmek İstediğiniz Stoğu Seçerek Rapor Alınız.!"},
        {"VAT base", form.KDVMatrahRaporu1, empty,
         "KDV Matrah Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"},
        {"gramage", form.GramajRaporu1, empty,
         "Gramaj Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"},
        {"group report", form.GrupRaporu1, empty, "Lütfen Kayıtlı Bir Belge Çağırınız.!"},
        {"group detail", form.GrupDetayRaporu1, empty, "Lütfen Kayıtlı Bir Belge Çağırınız.!"},
        {"prices", form.FiyatlarGncelle1, noPriceType, "Fiyat Tip Seçimi Yapılmamış.!"},
        {"warehouse voucher", form.DepoGiriFiineAktar2, empty,
         "Yanlız Kayıtlı Belgeler Aktarılabilir.!"},
        {"price list", form.SatnalmaFiyatListesineAktar1, empty,
         "Yanlız Kayıtlı Belgeler Aktarılabilir.!"},
        {"labels", form.opluEtiketBasm1, withLine, "Belgeyi Görme Yetkiniz Yok.!"},
        {"ledger voucher", form.MuhasebeFiineGit1, empty, "Belgeyi Görme Yetkiniz Yok.!"},
        {"stock card", form.StokKartnaGit1, withLine, "Belgeyi Görme Yetkiniz Yok.!"},
        {"stock movements", form.StokHareketRaporu1, withLine,
         "Stok Tanımlarını Görme Yetkiniz Yok.!"},
        {"waybill", form.mnuAlisIrsaliyesineAktar, withLine, "Belgeyi Görme Yetkiniz Yok.!"},
    };
    // The stock card is another folder's: a stand-in of its name.
    const QString stokTanim = QStringLiteral("frmStokTanim");
    FormRegistry().RegisterFormFactory(stokTanim,
                                       [](QWidget *AParent) { return new QWidget(AParent); });
    struct TRemove {
        QString Name;
        ~TRemove() { FormRegistry().RemoveFormFactory(Name); }
    } remove{stokTanim};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        if (form.IsModified)
            prompt.Scripted().AnswerQuestion(true);
        form.btnNew->click();
        c.Setup();
        prompt.Scripted().ClearCalls();
        c.Action->trigger();
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.Message)});
        EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    }
}

// With their conditions met the line's windows open on it.
TEST_P(FaturaMenuDb, TheLineAndDocumentWindowsOpen) {
    Allow(QStringLiteral("frmStokTanim"));
    SavePurchase();
    auto &form = Open<TfrmFaturaKayitAlis>();
    form.edtID->setText(QString::number(
        Scalar(QStringLiteral("SELECT ID FROM TBL_FATURA_MAIN WHERE BELGEKODU = ?"), {"A-1"})
            .AsLargeInt()));
    ASSERT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
    form.iActiveRow = 1;
    form.grdMain->SetRow(1);
    const struct {
        QAction *Action;
        const char *Window;
    } cases[] = {
        {form.Bakiyenceleme1, "frmSubeBakiye"},
        {form.HzlGruplandrma1, "frmHizliGrup"},
        {form.StokFiyatlar1, "frmStokFiyatKarRaporu"},
        {form.StokMaliyetGemii1, "frmStokMaliyetDetayi"},
        {form.StokMiktarFiyatRaporu1, "frmStokFiyatMiktarRaporu"},
        {form.StokHareketRaporu1, "frmStokHareketRaporu"},
        {form.KDVMatrahRaporu1, "frmKDVMatRahRaporu"},
        {form.GramajRaporu1, "frmGramajRaporu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Window);
        prompt.Scripted().ClearCalls();
        prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
        c.Action->trigger();
        ASSERT_EQ(prompt.Scripted().ModalCalls().size(), 1u)
            << prompt.Scripted().Messages().join('\n').toStdString();
        EXPECT_EQ(prompt.Scripted().ModalCalls()[0].title, QLatin1String(c.Window));
    }
}

// The model grid's menu: a saved row is marked deleted and hidden, a new one
// removed; "Dışarı At"
// writes the rows as text and "İçeri Al" reads them into a new invoice
// without their IDs; "Excele Gönder" writes a workbook.
TEST_P(FaturaMenuDb, TheModelGridsRowsGoOutAndComeBack) {
    QTemporaryDir dir;
    auto &form = Open<TfrmFaturaKayitAlis>();
    TDocumentGrid &grid = *form.grdModel;
    const auto fill = [&] {
        grid.SetCells(1, 1, QStringLiteral("M001"));
        grid.SetCells(4, 1, QStringLiteral("GÖMLEK"));
        grid.SetCells(2, 1, QStringLiteral("55"));
        grid.SetCells(1, 2, QStringLiteral("M002"));
        grid.SetCells(4, 2, QStringLiteral("ETEK"));
    };
    fill();
    const QString base = dir.filePath(QStringLiteral("model"));
    prompt.Scripted().AnswerFile(base);
    form.MenuItem6->trigger();
    ASSERT_TRUE(QFile::exists(base + QStringLiteral(".Txt")));
    prompt.Scripted().AnswerFile(base);
    form.MenuItem8->trigger();
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".xlsx")));

    const int rows = grid.RowCount();
    grid.SetRow(1);
    form.MenuItem4->trigger();
    EXPECT_EQ(grid.Cells(3, 1), QStringLiteral("1"));
    EXPECT_TRUE(grid.IsRowHidden(1));
    EXPECT_EQ(grid.RowCount(), rows) << "kept for the save";
    grid.SetRow(2);
    form.MenuItem4->trigger();
    EXPECT_EQ(grid.RowCount(), rows - 1);
    EXPECT_NE(grid.Cells(1, 2), QStringLiteral("M002"));

    form.iModelActiveRow = 1;
    grid.SetCells(1, 1, QStringLiteral("X"));
    form.MenuItem3->trigger();
    EXPECT_TRUE(grid.Cells(1, 1).isEmpty());
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("X"));

    form.IsModified = false;
    prompt.Scripted().AnswerFile(base + QStringLiteral(".Txt"));
    form.MenuItem7->trigger();
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("M001"));
    EXPECT_EQ(grid.Cells(4, 1), QStringLiteral("GÖMLEK"));
    EXPECT_TRUE(grid.Cells(2, 1).isEmpty()) << "the rows are new";
    EXPECT_EQ(grid.Cells(1, 2), QStringLiteral("M002"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaMenuDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
