// Line entry of the order form offscreen: a code or barcode fills the line
// in the code's unit at the order's rate, a stock entered twice is merged
// with "Ürün Girişinde Miktarları Birleştir", a price typed at rate 2 is
// converted once and an unchanged cell left again converts nothing, the
// amount of a weighed "P" stock gives its quantity, "Alt Satırlara Uygula"
// copies a column to the lines below, an unknown code is refused when the
// stock list is cancelled; the name lookup, the unit drop-down, several
// stocks from the list (F10), the product-on-product panel, the line's
// currency, the line import and the last cost of a purchase order.
#include "core/catalogue/ActionCatalogue.h"
#include "core/db/Query.h"
#include "core/db/RowReader.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineRows.h"
#include "documents/order/SiparisVariants.h"
#include "stock/db/StokHareketDatabase.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/CardRights.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {
using F = TfrmSiparisKayit;

class SiparisFormLines : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        const int id =
            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmSiparisKayitAlis"}}));
        GrantEveryRight(*conn, 1, id);
        OnlyAction(QStringLiteral("frmSiparisKayitAlis"), id, &owner);
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
        for (const auto &[stok, fiyat] : {std::pair{parca, "5"}, std::pair{tartili, "10"}})
            CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                     {{"@STOKID", stok}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec(fiyat)}});
        form = new TfrmSiparisKayitAlis(nullptr, conn.get());
        form->FormActivate();
    }
    void TearDown() override {
        if (form) {
            prompt.Scripted().AnswerQuestion(true);
            delete form.data();
        }
        ActionList().Assign({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    // A text typed into a cell and its editor closed.
    bool Type(int ACol, int ARow, const QString &AText) {
        form->iActiveRow = ARow;
        form->grdMain->SelectCell(ACol, ARow);
        QString value = AText;
        if (!form->grdMain->OnCellValidate(ACol, ARow, value))
            return false;
        form->grdMain->SetCells(ACol, ARow, value);
        emit form->grdMain->CellChanged(ACol, ARow);
        return true;
    }
    QString Cell(int ACol, int ARow) const { return form->grdMain->Cells(ACol, ARow); }
    TDecimal Number(int ACol, int ARow) const {
        return form->LineRows().Number(ACol, form->ArithmeticRow(ARow));
    }
    bool F10(Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, AModifiers);
        return form->grdMainKeyDown(&key);
    }
    void SetSetting(const char *AName, const QString &AValue) {
        conn->Write(QStringLiteral("DELETE FROM TBL_SETTINGS WHERE NAME = ?"),
                    {QString::fromLatin1(AName)});
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }
    QString LastMessage() { return prompt.Scripted().LastMessage(); }
    // The form made again, after a company setting it reads at creation.
    void Reopen() {
        delete form.data();
        form = new TfrmSiparisKayitAlis(nullptr, conn.get());
        form->FormActivate();
    }

    TdmdPrj module;
    QObject owner;
    QPointer<F> form;
};

TEST_P(SiparisFormLines, ACodeFillsTheLineInItsUnitAtTheOrdersRate) {
    form->edtDovizKuru->SetDecimal(DecimalOf("2"));
    const struct {
        const char *Code;
        const char *Birim, *Carpan, *Fiyat, *IlkFiyat, *Kdv;
    } cases[] = {{"S001", "ADET", "1", "10", "10", "8"},
                 // The box's barcode: twelve pieces of 5 at rate 2.
                 {"8690000000024", "KOLİ", "12", "120", "10", "8"},
                 {"S002", "KG", "1", "20", "20", "18"}};
    int row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        ASSERT_TRUE(Type(F::colStokKodu, row, QString::fromLatin1(c.Code)));
        EXPECT_EQ(Cell(F::colBirim, row), QString::fromUtf8(c.Birim));
        EXPECT_EQ(Cell(F::colBirimCarpan, row), QString::fromLatin1(c.Carpan));
        EXPECT_EQ(form->LineRows().Number(F::colFiyat, form->ArithmeticRow(row)),
                  DecimalOf(c.Fiyat));
        EXPECT_EQ(Cell(F::colIlkFiyat, row), QString::fromLatin1(c.IlkFiyat));
        EXPECT_EQ(Cell(F::colKDV, row), QString::fromLatin1(c.Kdv));
        EXPECT_EQ(Cell(F::colMiktar, row), QStringLiteral("1"));
        EXPECT_EQ(Cell(F::colSBakiye, row), QStringLiteral("1"));
        // Without movements the balances are 0; the previous cost is the
        // cost just worked out.
        EXPECT_EQ(form->LineRows().Number(F::colSbBakiye, form->ArithmeticRow(row)), TDecimal());
        EXPECT_EQ(Cell(F::colOncekiMaliyet, row), Cell(F::colMaliyetFiyati, row));
        ++row;
    }
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("150"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

TEST_P(SiparisFormLines, AStockEnteredTwiceIsMergedOnlyWithTheBoxTicked) {
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        form->Clear();
        form->chkMiktar->setChecked(merge);
        ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
        EXPECT_EQ(Type(F::colStokKodu, 2, QStringLiteral("S001")), !merge);
        EXPECT_EQ(Cell(F::colMiktar, 1), merge ? QStringLiteral("2") : QStringLiteral("1"));
        EXPECT_EQ(Cell(F::colSBakiye, 1), Cell(F::colMiktar, 1));
        EXPECT_EQ(Cell(F::colStokID, 2).isEmpty(), merge);
    }
}

// The price is typed in the order's currency and kept in the lira; leaving
// the unchanged cell again must not multiply it by the rate once more.
TEST_P(SiparisFormLines, APriceAtRateTwoIsConvertedOnceAndAnUnchangedCellNever) {
    form->edtDovizKuru->SetDecimal(DecimalOf("2"));
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colFiyat, 1, QStringLiteral("7")));
    EXPECT_EQ(Cell(F::colIlkFiyat, 1), QStringLiteral("14"));
    const QString shown = Cell(F::colFiyat, 1);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Type(F::colFiyat, 1, shown));
        EXPECT_EQ(form->LineRows().Number(F::colFiyat, form->ArithmeticRow(1)), DecimalOf("14"));
    }
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("14"));

    // The amount of a weighed stock gives its quantity at the price.
    ASSERT_TRUE(Type(F::colStokKodu, 2, QStringLiteral("S002")));
    ASSERT_TRUE(Type(F::colTutar, 2, QStringLiteral("25")));
    // 25 at rate 2 is 50, at 20 a kilo.
    EXPECT_EQ(Cell(F::colMiktar, 2), QStringLiteral("2,5"));
    // A piece stock's amount gives its price instead.
    ASSERT_TRUE(Type(F::colMiktar, 1, QStringLiteral("4")));
    ASSERT_TRUE(Type(F::colTutar, 1, QStringLiteral("10")));
    EXPECT_EQ(form->LineRows().Number(F::colFiyat, form->ArithmeticRow(1)), DecimalOf("5"));
    EXPECT_EQ(Cell(F::colMiktar, 1), QStringLiteral("4"));
}

TEST_P(SiparisFormLines, ApplyToLowerRowsCopiesTheColumnToTheLinesWithAStock) {
    for (int row : {1, 2, 3})
        ASSERT_TRUE(Type(F::colStokKodu, row, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 2, QStringLiteral("6")));
    form->grdMain->SelectCell(F::colMiktar, 2);
    form->AltSatrlaraUygula1Click();
    EXPECT_EQ(Cell(F::colMiktar, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(F::colMiktar, 3), QStringLiteral("6"));
    EXPECT_EQ(Cell(F::colSBakiye, 3), QStringLiteral("6"));
    EXPECT_TRUE(Cell(F::colMiktar, 4).isEmpty());
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("65"));
    // Another column is not applied.
    form->grdMain->SelectCell(F::colStokAdi, 1);
    form->AltSatrlaraUygula1Click();
    EXPECT_EQ(Cell(F::colMiktar, 2), QStringLiteral("6"));
}

TEST_P(SiparisFormLines, AnUnknownCodeOpensTheStockListAndItsCancelRefusesTheCell) {
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Type(F::colStokKodu, 1, QStringLiteral("YOK123")));
    EXPECT_TRUE(Cell(F::colStokID, 1).isEmpty());
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
}

// The discount panel shows what the line's discounts come to; OK writes
// them into the line, "İptal" leaves the line as it was.
TEST_P(SiparisFormLines, TheDiscountPanelsAmountsAndItsTwoEnds) {
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 1, QStringLiteral("10")));
    form->edtFatIsk1->SetDecimal(DecimalOf("10"));
    form->ReCalculateAllRow();
    TIskontoPaneli &p = *form->fIskontoPaneli;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        form->iActiveRow = 1;
        form->skontoBilgileri1Click();
        ASSERT_TRUE(!form->pnlIskonto->isHidden());
        EXPECT_FALSE(form->grdMain->isEnabled());
        EXPECT_FALSE(form->pnlTop->isEnabled());
        EXPECT_EQ(p.edtSatTutar->Decimal(), DecimalOf("50"));
        p.edtSatIsk[0]->SetDecimal(DecimalOf("20"));
        p.edtSatIsk[1]->SetDecimal(DecimalOf("10"));
        p.edtSatIskTL->SetDecimal(DecimalOf("1"));
        emit p.Edited();
        // 50 less 20 % is 40, less 10 % is 36, less 1 is 35; the header's
        // 10 % then takes 3.5.
        EXPECT_EQ(p.edtSatIskTutar[0]->Decimal(), DecimalOf("10"));
        EXPECT_EQ(p.edtSatIskTutar[1]->Decimal(), DecimalOf("4"));
        EXPECT_EQ(p.edtSatSatirIskToplam->Decimal(), DecimalOf("15"));
        EXPECT_EQ(p.edtSatFatIskTutar[0]->Decimal(), DecimalOf("3.5"));
        (ok ? p.btnIskOk : p.btnIskClose)->click();
        EXPECT_FALSE(!form->pnlIskonto->isHidden());
        EXPECT_TRUE(form->grdMain->isEnabled());
        EXPECT_EQ(Cell(F::colIsk1, 1), ok ? QStringLiteral("20") : QStringLiteral("0"));
        // The net 31.5 with 8 % VAT, or 45 without the line's discounts.
        EXPECT_EQ(form->edtToplamTutar->Decimal(), ok ? DecimalOf("34.02") : DecimalOf("48.6"));
    }
}

// The name typed into column 4 finds the stock through the list; the
// line's own stock listed first keeps the line without showing the list; a
// cancelled list refuses the text.
TEST_P(SiparisFormLines, TheNameLookupFillsTheLineUnlessItIsTheLinesOwnStock) {
    QString searched;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        auto &list = static_cast<TfrmlstMain &>(ADialog);
        list.EnsureCreated();
        if (QLineEdit *name = list.SearchEdit("STOKADI"))
            searched = name->text();
        return Choose(ADialog, "STOKADI", "BEYAZ PEYNİR");
    });
    ASSERT_TRUE(Type(F::colStokAdi, 1, QStringLiteral("BEYAZ")));
    EXPECT_EQ(searched, QStringLiteral("BEYAZ"));
    EXPECT_EQ(Cell(F::colStokAdi, 1), QStringLiteral("BEYAZ PEYNİR"));
    EXPECT_EQ(Cell(F::colStokID, 1), QString::number(tartili));
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("10"));
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), 1u);

    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(Type(F::colStokAdi, 1, QStringLiteral("BEYAZ PEYNİR ")));
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    EXPECT_EQ(Cell(F::colStokID, 1), QString::number(tartili));

    prompt.Scripted().AnswerModal([](QDialog &ADialog) { return Choose(ADialog, "ID", "-1"); });
    EXPECT_FALSE(Type(F::colStokAdi, 2, QStringLiteral("ÇAY")));
    EXPECT_TRUE(Cell(F::colStokID, 2).isEmpty());
    EXPECT_EQ(LookupDepoID, 0);
    EXPECT_FALSE(LookupIsSiparis);
}

// A unit chosen in the drop-down gives the line its ID, multiplier and
// price, and the save stores them.
TEST_P(SiparisFormLines, TheUnitChosenIsSavedWithItsOwnIDAndMultiplier) {
    form->edtCariID->setText(QString::number(cari));
    form->edtCariKodu->setText(QStringLiteral("C001"));
    form->edtBelgeKodu->setText(QStringLiteral("S0001"));
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    form->grdMainSelectCell(F::colBirim, 1);
    ASSERT_EQ(form->grdMain->ComboItems(F::colBirim), (QStringList{"ADET", "KOLİ"}));
    const struct {
        int Index;
        qint64 BirimID;
        const char *Carpan, *Fiyat;
    } cases[] = {{1, koli, "12", "60"}, {0, adet, "1", "5"}, {1, koli, "12", "60"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Index);
        form->grdMainComboObjectChange(F::colBirim, 1, c.Index);
        EXPECT_EQ(Cell(F::colBirimID, 1), QString::number(c.BirimID));
        EXPECT_EQ(Cell(F::colBirimCarpan, 1), QString::fromLatin1(c.Carpan));
        EXPECT_EQ(Number(F::colFiyat, 1), DecimalOf(c.Fiyat));
        EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf(c.Fiyat));
    }
    // A row without a stock offers no unit.
    form->grdMainSelectCell(F::colBirim, 2);
    EXPECT_TRUE(form->grdMain->ComboItems(F::colBirim).isEmpty());

    ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    TRowReader r = conn->Read(QStringLiteral("SELECT BIRIMID, BIRIMCARPAN, BIRIMFIYATI FROM "
                                             "TBL_SIPARIS_DETAY WHERE BELGEID = ?"),
                              {form->edtID->text().toLongLong()});
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(r.Int64(0), koli);
    EXPECT_EQ(r.Decimal(1), DecimalOf("12"));
    EXPECT_EQ(r.Decimal(2), DecimalOf("60"));
    EXPECT_FALSE(r.Next());
}

// F10 fills a line for every stock chosen from the list, with the order's
// filters set while it is open; Ctrl+F10 ("Cariye Ait Stok Listesi") lists
// the account's stocks and wants an account.
TEST_P(SiparisFormLines, SeveralStocksFromTheListFillALineEach) {
    int cariSeen = -1, depoSeen = -1;
    bool siparisSeen = false;
    const auto choose = [&](const QStringList &ACodes) {
        prompt.Scripted().AnswerModal([&, ACodes](QDialog &ADialog) {
            cariSeen = LookupCariID;
            depoSeen = LookupDepoID;
            siparisSeen = LookupIsSiparis;
            return ChooseRows(ADialog, QStringLiteral("STOKKODU"), ACodes);
        });
    };
    choose({"S002", "S001"});
    form->grdMain->SelectCell(F::colMiktar, 1);
    ASSERT_TRUE(F10());
    EXPECT_EQ(cariSeen, 0);
    EXPECT_EQ(depoSeen, int(depo));
    EXPECT_TRUE(siparisSeen);
    EXPECT_EQ(Cell(F::colStokKodu, 1), QStringLiteral("S002"));
    EXPECT_EQ(Cell(F::colStokKodu, 2), QStringLiteral("S001"));
    EXPECT_EQ(form->iActiveRow, 3);
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("15"));
    EXPECT_EQ(form->pBar->value(), 0);
    EXPECT_EQ(LookupDepoID, 0);
    EXPECT_FALSE(LookupIsSiparis);

    // One stock stays on its row; the merge keeps the row free.
    choose({"S001"});
    ASSERT_TRUE(F10());
    EXPECT_EQ(Cell(F::colStokKodu, 3), QStringLiteral("S001"));
    EXPECT_EQ(form->iActiveRow, 3);
    form->chkMiktar->setChecked(true);
    form->iActiveRow = 4;
    choose({"S001"});
    ASSERT_TRUE(F10());
    EXPECT_EQ(Cell(F::colMiktar, 2), QStringLiteral("2"));
    EXPECT_TRUE(Cell(F::colStokID, 4).isEmpty());

    // Without an account the account's list does not open.
    prompt.Scripted().ClearCalls();
    form->CariyeAitStokListesi1->trigger();
    EXPECT_EQ(LastMessage(), QStringLiteral("Cari Seçimi Yapılmamış.!"));
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    form->edtCariID->setText(QString::number(cari));
    choose({});
    ASSERT_TRUE(F10(Qt::ControlModifier));
    EXPECT_EQ(cariSeen, int(cari));
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_EQ(form->CariyeAitStokListesi1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F10));
}

// The free line's amount is shared over the other lines by their amounts;
// while the panel is open the form is locked, Esc closes it, and clearing
// takes every share back.
TEST_P(SiparisFormLines, TheProductOnProductPanelSharesTheFreeLine) {
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 1, QStringLiteral("4")));      // 20
    ASSERT_TRUE(Type(F::colStokKodu, 2, QStringLiteral("S002"))); // 10
    ASSERT_TRUE(Type(F::colStokKodu, 3, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 3, QStringLiteral("3"))); // 15, given away
    form->iActiveRow = 3;
    form->rnernskontosu1->trigger();
    ASSERT_TRUE(form->pnlUrunIsk->isVisibleTo(form));
    EXPECT_FALSE(form->grdMain->isEnabled());
    EXPECT_FALSE(form->pnlTop->isEnabled());
    EXPECT_EQ(form->fUrunIsk.Tutar->Decimal(), DecimalOf("15"));
    EXPECT_EQ(form->grdUrunIsk->Cells(TUrunIskontoControls::ucStokKodu, 1), QStringLiteral("S001"));
    EXPECT_EQ(form->grdUrunIsk->Cells(TUrunIskontoControls::ucStokKodu, 2), QStringLiteral("S002"));
    form->fUrunIsk.Ok->click();
    EXPECT_FALSE(form->pnlUrunIsk->isVisibleTo(form));
    EXPECT_TRUE(form->grdMain->isEnabled());
    EXPECT_EQ(Number(F::colUrunIskTutar, 1), DecimalOf("10"));
    EXPECT_EQ(Number(F::colUrunIskTutar, 2), DecimalOf("5"));
    EXPECT_EQ(Number(F::colUrunIskTutar, 3), TDecimal());
    const TDecimal shared = form->edtIndTutar->Decimal();
    EXPECT_LE(DecimalOf("15"), shared);

    // Esc closes the panel and changes nothing.
    form->rnernskontosu1->trigger();
    ASSERT_TRUE(form->pnlUrunIsk->isVisibleTo(form));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    form->FormKeyDown(&esc);
    EXPECT_FALSE(form->pnlUrunIsk->isVisibleTo(form));
    EXPECT_TRUE(form->pnlBottom->isEnabled());
    EXPECT_EQ(Number(F::colUrunIskTutar, 1), DecimalOf("10"));

    for (const bool yes : {false, true}) {
        prompt.Scripted().AnswerQuestion(yes);
        form->rnernskontosunuTemizle1->trigger();
        EXPECT_EQ(Number(F::colUrunIskTutar, 1), yes ? TDecimal() : DecimalOf("10"));
        EXPECT_EQ(Number(F::colUrunIskTutar, 2), yes ? TDecimal() : DecimalOf("5"));
    }
    EXPECT_EQ(form->edtIndTutar->Decimal(), shared - DecimalOf("15"));
}

// "Döviz Tipi" hands the line to the currency choice and takes its currency,
// rate and amount back; the amount is in the lira already and is not
// converted by the order's rate again.
TEST_P(SiparisFormLines, TheLineCurrencyIsTakenFromTheCurrencyChoice) {
    struct TSeen {
        int DovizID = -1, AlisSatis = -1;
        TDecimal Tutar, Kur;
    } seen;
    int calls = 0;
    Hooks().Finance.ChooseLineCurrency = [&](QWidget *, TConnection *, int ADovizID, int AAlisSatis,
                                             const TDecimal &ATutar, const TDecimal &AKur,
                                             const TDecimal &) -> std::optional<TLineCurrency> {
        ++calls;
        seen = {ADovizID, AAlisSatis, ATutar, AKur};
        return TLineCurrency{77, DecimalOf("2"), DecimalOf("15"), DecimalOf("30")};
    };
    struct TRestore {
        ~TRestore() { Hooks().Finance.ChooseLineCurrency = nullptr; }
    } restore;
    form->edtDovizKuru->SetDecimal(DecimalOf("1.5"));
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 1, QStringLiteral("3")));
    const TDecimal tutar = Number(F::colTutar, 1);
    form->iActiveRow = 2;
    form->StokDvizTipi1->trigger();
    EXPECT_EQ(calls, 0) << "a row without a stock";
    form->iActiveRow = 1;
    form->StokDvizTipi1->trigger();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(seen.AlisSatis, 0);
    EXPECT_EQ(seen.DovizID, form->edtDovizID->text().toInt());
    EXPECT_EQ(seen.Tutar, tutar);
    EXPECT_EQ(seen.Kur, DecimalOf("1.5"));
    EXPECT_EQ(Cell(F::colDovizID, 1), QStringLiteral("77"));
    EXPECT_EQ(Number(F::colDovizKuru, 1), DecimalOf("2"));
    EXPECT_EQ(Number(F::colTutar, 1), DecimalOf("30"));
    EXPECT_EQ(Number(F::colFiyat, 1), DecimalOf("10"));
    EXPECT_EQ(Number(F::colDovizTutari, 1), DecimalOf("15"));
    EXPECT_EQ(form->edtDovizKuru->Decimal(), DecimalOf("1.5"));
    EXPECT_EQ(form->StokDvizTipi1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

// "Ürün İmport" opens nothing while no importer is installed; an importer's
// rows fill a line each from the current row, a code without a stock
// leaving its row to the next one.
TEST_P(SiparisFormLines, TheLineImportFillsALinePerImportedRow) {
    ASSERT_FALSE(Hooks().Documents.ImportDocumentLines);
    form->rnmport1->trigger();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    EXPECT_TRUE(Cell(F::colStokID, 1).isEmpty());

    QString owner;
    Hooks().Documents.ImportDocumentLines = [&](QWidget *, const QString &AOwner, bool) {
        owner = AOwner;
        TQuery &q = *dmdPrj->QryImport;
        q.SetConnection(conn.get());
        q.SetSQL(QStringLiteral("SELECT 'S001' AS BARKOD, 3 AS MIKTAR, 7 AS FIYAT UNION ALL "
                                "SELECT 'YOK', 1, 0 UNION ALL SELECT 'S002', 2, 0"));
        q.Open();
    };
    struct TRestore {
        ~TRestore() {
            Hooks().Documents.ImportDocumentLines = nullptr;
            dmdPrj->QryImport->Close();
        }
    } restore;
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    form->rnmport1->trigger();
    EXPECT_EQ(owner, form->objectName());
    EXPECT_EQ(LastMessage(), QStringLiteral("İşlem Tamamlandı"));
    EXPECT_EQ(Cell(F::colStokID, 1), QString::number(parca));
    EXPECT_EQ(Cell(F::colMiktar, 1), QStringLiteral("3"));
    EXPECT_EQ(Number(F::colFiyat, 1), DecimalOf("7"));
    EXPECT_EQ(Cell(F::colStokID, 2), QString::number(tartili));
    EXPECT_EQ(Cell(F::colMiktar, 2), QStringLiteral("2"));
    EXPECT_EQ(Number(F::colFiyat, 2), DecimalOf("10"));
    EXPECT_TRUE(Cell(F::colStokKodu, 3).isEmpty());
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("41"));
}

// A purchase order with "SIPARISMALIYET" prices a line at the stock's last
// cost; a stock never bought falls back to the order's price type, its cost
// just worked out becoming its previous cost.
TEST_P(SiparisFormLines, TheLastCostAndItsFallback) {
    TStokHareketRow bought;
    bought.StokID = parca;
    bought.DepoID = depo;
    bought.HareketTipID = HareketTip::AlisFaturasi;
    bought.Tarih = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    bought.GirenMiktar = DecimalOf("10.5");
    bought.Fiyat = DecimalOf("4.2");
    PostStokHareket(*conn, {bought});
    const struct {
        const char *Setting, *Code, *Fiyat, *Onceki;
    } cases[] = {
        {"1", "S001", "4.2", "4.2"},
        // Never bought: the price type's 10, the previous cost the cost itself.
        {"1", "S002", "10", nullptr},
        {"0", "S001", "5", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Setting) + c.Code);
        SetSetting("SIPARISMALIYET", QString::fromLatin1(c.Setting));
        Reopen();
        ASSERT_TRUE(Type(F::colStokKodu, 1, QString::fromLatin1(c.Code)));
        EXPECT_EQ(Number(F::colFiyat, 1), DecimalOf(c.Fiyat));
        EXPECT_EQ(Number(F::colOncekiMaliyet, 1),
                  c.Onceki ? DecimalOf(c.Onceki) : Number(F::colMaliyetFiyati, 1));
        EXPECT_EQ(Number(F::colMaliyetFarki, 1),
                  Number(F::colMaliyetFiyati, 1) - Number(F::colOncekiMaliyet, 1));
        // The line's balances as the movements sum them.
        const TDecimal held = c.Code[3] == '1' ? DecimalOf("10.5") : TDecimal();
        EXPECT_EQ(Number(F::colSbBakiye, 1), held);
        EXPECT_EQ(Number(F::colGnlBakiye, 1), held);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SiparisFormLines, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
