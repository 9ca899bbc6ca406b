// The waybill form offscreen with the scripted prompt, on both databases: a
// new waybill's fixed defaults by kind, the status letters loaded into the
// choice and its loaded mark, "KDV Dahil" stored and read back, copy as new,
// the delete of a waybill that is not open, the keys; the line entry's price
// by kind; and the arithmetic's differences from the invoice's, one table
// through both column maps.
#include "core/text/TextRoutines.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineRows.h"
#include "documents/waybills/IrsaliyeKind.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/IrsaliyeFormFixture.h"
#include "tests/stock/ListChoose.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace {
class IrsaliyeForm : public IrsaliyeFormDb {};

// A new waybill starts with the same choices whatever the company settings
// say; its price type is the first valid one of the purchase side for 7 and
// 9, of the sales side for 8 and 10.
TEST_P(IrsaliyeForm, NewWaybillTakesItsFixedDefaults) {
    SetSetting("SATISFATURAKDV", QStringLiteral("1"));
    SetSetting("SATISFATURAODEMETURU", QStringLiteral("0"));
    for (const auto &[tip, fiyatTip] : {std::pair{7, alisFiyat}, std::pair{8, satisFiyat},
                                        std::pair{9, alisFiyat}, std::pair{10, satisFiyat}}) {
        SCOPED_TRACE(tip);
        F &form = Open(tip);
        EXPECT_EQ(form.cbxKDVDahil->currentText(), QStringLiteral("Hayır"));
        EXPECT_EQ(form.cbxSatisTipi->currentText(), QStringLiteral("Toptan"));
        EXPECT_EQ(form.cbxOdemeTuru->currentText(), QStringLiteral("Vadeli"));
        EXPECT_EQ(form.cbxDurumu->currentText(), QStringLiteral("Açık"));
        EXPECT_EQ(form.LoadedDurum(), TIrsaliyeDurumu::Acik);
        EXPECT_EQ(form.cbxBozuk->currentText(), QStringLiteral("Sağlam"));
        EXPECT_EQ(form.edtBelgeTarihi->Date(), QDate::currentDate());
        EXPECT_EQ(form.edtVadeTarihi->Date(), QDate::currentDate());
        EXPECT_TRUE(form.edtVadeGunu->Decimal().IsZero());
        EXPECT_EQ(form.edtDepoID->text(), QString::number(depo));
        EXPECT_EQ(form.edtMasrafID->text(), QString::number(masrafMerkezi));
        EXPECT_EQ(form.edtFiyatTipID->text(), QString::number(fiyatTip));
        EXPECT_EQ(form.edtDovizID->text(), QString::number(tl));
        EXPECT_EQ(form.TableName(), QStringLiteral("IRSALIYE_MAIN"));
        EXPECT_EQ(form.grdMain->ColCount(), F::colCount);
        EXPECT_EQ(form.grdModel->ColCount(), F::colCount);
        EXPECT_EQ(form.grdModel->Cells(F::colStokKodu, 0), QStringLiteral("Model Kodu"));
        delete &form;
    }
}

// Each stored letter shows its status and marks it as loaded; a letter the
// form does not know leaves the waybill open.
TEST_P(IrsaliyeForm, TheStoredStatusIsLoadedIntoTheChoiceAndItsMark) {
    F &form = Open(8);
    Fill(form, QStringLiteral("D-1"), {{parca, "2", "10"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("D-1"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Durumu(id), QStringLiteral("A"));
    for (const auto &[letter, durum] :
         {std::pair{"K", TIrsaliyeDurumu::Kapali}, std::pair{"I", TIrsaliyeDurumu::Iptal},
          std::pair{"X", TIrsaliyeDurumu::Acik}, std::pair{"A", TIrsaliyeDurumu::Acik}}) {
        SCOPED_TRACE(letter);
        conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET DURUMU = ? WHERE ID = ?"),
                    {QString::fromLatin1(letter), id});
        form.Clear();
        form.edtID->setText(QString::number(id));
        EXPECT_EQ(form.LoadedDurum(), durum);
        EXPECT_EQ(form.cbxDurumu->currentIndex(), int(durum));
    }
}

// A saved waybill loads into a fresh form as stored: the header with the due
// days worked out, the fuel receipt, the plate and the damaged mark, the
// request link with its kind, and each line's amount, base price and a cost
// price of its stored values ((10 x 5 - 2 - 5 x 1) / 10 = 4.3, where the
// arithmetic's would divide by 11 units). The request link stays one after
// a second save; an unknown ID leaves an empty form.
TEST_P(IrsaliyeForm, ASavedWaybillLoadsAsStored) {
    F &form = Open(7);
    Fill(form, QStringLiteral("L-1"), {{parca, "10", "5"}});
    form.grdMain->SetCells(F::colHariciIskTutar, 1, QStringLiteral("0,2"));
    form.grdMain->SetCells(F::colMalFazIsk, 1, QStringLiteral("1"));
    form.CalculateRow(1, true);
    form.edtVadeTarihi->SetDate(form.edtBelgeTarihi->Date().addDays(30));
    form.edtAkaryakitFisNo->setText(QStringLiteral("AF-12"));
    form.edtAracPlakaNo->setText(QStringLiteral("34 ABC 12"));
    form.cbxBozuk->setCurrentIndex(1);
    form.edtTalepID->setText(QStringLiteral("77"));
    form.edtTalepID->setProperty("Tag", 3);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("L-1"));

    F &loaded = Open(7);
    loaded.edtID->setText(QString::number(id));
    EXPECT_EQ(loaded.edtBelgeKodu->text(), QStringLiteral("L-1"));
    EXPECT_EQ(loaded.edtVadeGunu->Decimal().ToString(), QLatin1String("30"));
    EXPECT_EQ(loaded.edtAkaryakitFisNo->text(), QStringLiteral("AF-12"));
    EXPECT_EQ(loaded.edtAracPlakaNo->text(), QStringLiteral("34 ABC 12"));
    EXPECT_EQ(loaded.cbxBozuk->currentText(), QStringLiteral("Bozuk"));
    EXPECT_EQ(loaded.edtTalepID->text(), QStringLiteral("77"));
    EXPECT_EQ(loaded.edtTalepID->property("Tag").toInt(), 3);
    const auto cell = [&loaded](int ACol) {
        return TextToDecimalDef(loaded.grdMain->Cells(ACol, 1), TDecimal(-1)).ToString();
    };
    EXPECT_EQ(cell(F::colAraToplam), QLatin1String("50"));
    EXPECT_EQ(cell(F::colMaliyetFiyati), QLatin1String("4.3"));
    EXPECT_EQ(cell(F::colIlkFiyat), QLatin1String("5"));
    EXPECT_EQ(cell(F::colHariciIskToplami), QLatin1String("2"));
    ASSERT_TRUE(loaded.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_TALEP_DONUSUM WHERE "
                                   "BELGEID = ? AND TALEPID = 77 AND IRSTYPE = 3"),
                    {id}),
              1);

    prompt.Scripted().ClearCalls();
    loaded.edtID->setText(QString::number(id + 1000));
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Belge Bulunamadı.!"));
    EXPECT_TRUE(loaded.edtBelgeKodu->text().isEmpty());
    EXPECT_TRUE(loaded.grdMain->Cells(F::colStokKodu, 1).isEmpty());
}

// "KDV Dahil" is stored as the position of the choice (true: "Hayır",
// prices without VAT) and read back the same way; the lines' VAT follows.
TEST_P(IrsaliyeForm, KdvDahilIsStoredAsTheChoiceAndReadBack) {
    struct TCase {
        int Index;
        bool Stored;
        const char *Vat; // of 1 x 118 at 18 %
    };
    for (const TCase &c : {TCase{0, false, "18.00"}, TCase{1, true, "21.24"}}) {
        SCOPED_TRACE(c.Index);
        F &form = Open(7);
        const QString kod = QStringLiteral("K-%1").arg(c.Index);
        Fill(form, kod, {{tartili, "1", "118"}});
        form.cbxKDVDahil->setCurrentIndex(c.Index);
        form.ReCalculateAllRow();
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        const qint64 id = SavedID(kod);
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT ISKDVDAHIL FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {id})
                .AsBoolean(),
            c.Stored);
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT KDVTUTARI FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {id})
                .AsDecimal()
                .Rounded(2, TRounding::HalfEven)
                .ToString(2),
            QLatin1String(c.Vat));
        form.Clear();
        EXPECT_EQ(form.cbxKDVDahil->currentIndex(), 1);
        form.edtID->setText(QString::number(id));
        EXPECT_EQ(form.cbxKDVDahil->currentIndex(), c.Index);
        EXPECT_EQ(IrsaliyePricesIncludeVat(c.Stored), c.Index == 0);
        delete &form;
    }
}

// Copy as new: the lines stay, the status is open again and the next save
// inserts a second waybill; a closed waybill cannot be deleted, even with
// "Açık" chosen, before any question; an open one goes after the question.
TEST_P(IrsaliyeForm, CopyAsNewAndTheDeleteOfAWaybillThatIsNotOpen) {
    F &form = Open(8);
    Fill(form, QStringLiteral("C-1"), {{parca, "3", "10"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("C-1"));
    conn->Write(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET DURUMU = 'I' WHERE ID = ?"), {id});
    form.Clear();
    form.edtID->setText(QString::number(id));
    ASSERT_EQ(form.LoadedDurum(), TIrsaliyeDurumu::Iptal);

    form.cbxDurumu->setCurrentIndex(0);
    prompt.Scripted().ClearCalls();
    form.btnDeleteClick();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QStringLiteral("Sadece Açık Durumdaki İrsaliyeler Silinebilir.!")});
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {id}), 1);

    prompt.Scripted().AnswerQuestion(true);
    form.SaveAs();
    EXPECT_TRUE(form.edtID->text().isEmpty());
    EXPECT_EQ(form.LoadedDurum(), TIrsaliyeDurumu::Acik);
    EXPECT_EQ(form.cbxDurumu->currentIndex(), 0);
    EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 1), QStringLiteral("S001"));
    EXPECT_TRUE(form.grdMain->Cells(F::colID, 1).isEmpty());
    form.edtBelgeKodu->setText(QStringLiteral("C-2"));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 copy = SavedID(QStringLiteral("C-2"));
    EXPECT_NE(copy, id);
    EXPECT_EQ(Durumu(copy), QStringLiteral("A"));
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY WHERE BELGEID = ?"),
              {copy}),
        1);

    prompt.Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {copy}),
        0);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {id}), 1);
}

// Esc closes an open discount panel and frees the grid; Shift+F11 does
// nothing while the bulk conversion item is hidden (as on a purchase
// return waybill).
TEST_P(IrsaliyeForm, EscClosesTheDiscountPanelsAndShiftF11NeedsItsItem) {
    F &form = Open(9);
    int triggered = 0;
    QObject::connect(form.mnuTopluSiparisIrsaliyeDonusumu, &QAction::triggered,
                     [&triggered] { ++triggered; });
    QKeyEvent shiftF11(QEvent::KeyPress, Qt::Key_F11, Qt::ShiftModifier);
    form.FormKeyDown(&shiftF11);
    EXPECT_EQ(triggered, 0);
    form.mnuTopluSiparisIrsaliyeDonusumu->setVisible(true);
    form.FormKeyDown(&shiftF11);
    EXPECT_EQ(triggered, 1);

    form.pnlUrunIsk->show();
    form.grdMain->setEnabled(false);
    form.pnlTop->setEnabled(false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    form.FormKeyDown(&esc);
    EXPECT_TRUE(form.pnlUrunIsk->isHidden());
    EXPECT_TRUE(form.grdMain->isEnabled());
    EXPECT_TRUE(form.pnlTop->isEnabled());
}

// The stock entry prices the line from the price type; only a purchase
// waybill with prices including VAT adds the stock's wholesale VAT (10 at
// 18 % gives 11.8); with "Ürün Girişinde Miktarları Birleştir" the same
// stock entered again adds to its line (a quantity of 0 counting 1).
TEST_P(IrsaliyeForm, LineEntryPricesByKindAndMergesTheSameStock) {
    for (const auto &[stok, tip] : {std::pair{tartili, alisFiyat}, std::pair{tartili, satisFiyat}})
        CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                 {{"@STOKID", stok}, {"@FIYATTIPID", tip}, {"@FIYAT", Dec("10")}});
    struct TCase {
        int Tip;
        int KDVDahil;
        const char *Fiyat;
    };
    for (const TCase &c :
         {TCase{7, 0, "11,8"}, TCase{7, 1, "10"}, TCase{9, 0, "10"}, TCase{8, 0, "10"}}) {
        SCOPED_TRACE(testing::Message() << c.Tip << " " << c.KDVDahil);
        F &form = Open(c.Tip);
        form.edtDovizKuru->SetDecimal(DecimalOf("1"));
        form.cbxKDVDahil->setCurrentIndex(c.KDVDahil);
        form.iActiveRow = 1;
        form.edtStokID->setText(QString::number(tartili));
        EXPECT_EQ(form.grdMain->Cells(F::colFiyat, 1), QLatin1String(c.Fiyat));
        EXPECT_EQ(form.grdMain->Cells(F::colKDV, 1), QStringLiteral("18"));
        EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(tartili));
        EXPECT_TRUE(form.edtStokID->text().isEmpty());
        delete &form;
    }

    F &form = Open(8);
    form.edtDovizKuru->SetDecimal(DecimalOf("1"));
    // "*" in the open code cell: the number typed so far is the quantity.
    form.grdMain->SelectCell(F::colStokKodu, 3);
    form.grdMain->edit(form.grdMain->model()->index(2, F::colStokKodu));
    auto *editor = qobject_cast<QLineEdit *>(form.grdMain->Editor());
    ASSERT_NE(editor, nullptr);
    for (const auto &[typed, left, miktar] :
         {std::tuple{"beş", "beş", ""}, std::tuple{"12", "", "12"}}) {
        editor->setText(QString::fromUtf8(typed));
        QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("*"));
        QApplication::sendEvent(editor, &star);
        EXPECT_EQ(editor->text(), QString::fromUtf8(left));
        EXPECT_EQ(form.grdMain->Cells(F::colMiktar, 3), QLatin1String(miktar));
    }
    form.grdMain->CancelEdit();
    form.grdMain->SetCells(F::colMiktar, 3, QString());
    form.chkMiktar->setChecked(true);
    form.iActiveRow = 1;
    form.edtStokID->setText(QString::number(tartili));
    form.grdMain->SetCells(F::colMiktar, 2, QStringLiteral("3"));
    form.iActiveRow = 2;
    form.edtStokID->setText(QString::number(tartili));
    form.iActiveRow = 2;
    form.edtStokID->setText(QString::number(tartili));
    EXPECT_EQ(form.grdMain->Cells(F::colMiktar, 1), QStringLiteral("5"));
    EXPECT_TRUE(form.grdMain->Cells(F::colStokID, 2).isEmpty());
    EXPECT_EQ(form.edtAraToplam->Decimal().ToString(), QLatin1String("50"));
}

// F10 fills a line for each stock chosen from the list over the header's
// warehouse; Ctrl+F10 lists only the account's stocks and wants an account.
TEST_P(IrsaliyeForm, SeveralStocksFromTheListFillALineEach) {
    F &form = Open(8);
    form.edtDovizKuru->SetDecimal(DecimalOf("1"));
    int cariSeen = -1, depoSeen = -1;
    const auto choose = [&](const QStringList &ACodes) {
        prompt.Scripted().AnswerModal([&, ACodes](QDialog &ADialog) {
            cariSeen = LookupCariID;
            depoSeen = LookupDepoID;
            return ChooseRows(ADialog, QStringLiteral("STOKKODU"), ACodes);
        });
    };
    const auto f10 = [&](Qt::KeyboardModifiers AModifiers) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, AModifiers);
        return form.grdMain->OnKeyDown(&key);
    };
    form.iActiveRow = 1;
    choose({"S002", "S001"});
    ASSERT_TRUE(f10(Qt::NoModifier));
    EXPECT_EQ(cariSeen, 0);
    EXPECT_EQ(depoSeen, int(depo));
    EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 1), QStringLiteral("S002"));
    EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 2), QStringLiteral("S001"));
    EXPECT_EQ(form.iActiveRow, 3);
    EXPECT_EQ(form.pBar->value(), 0);
    EXPECT_EQ(LookupDepoID, 0);

    form.edtCariID->clear();
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(f10(Qt::ControlModifier));
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Cari Seçimi Yapılmamış.!"));
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    form.edtCariID->setText(QString::number(cari));
    choose({});
    ASSERT_TRUE(f10(Qt::ControlModifier));
    EXPECT_EQ(cariSeen, int(cari));
    EXPECT_EQ(LookupCariID, 0);
    EXPECT_TRUE(form.grdMain->Cells(F::colStokID, 3).isEmpty());
    delete &form;
}

// The header entry's refusals in the system's words: an address wanted
// before an account, a typed warehouse that does not exist (the old one
// stays, selected), a currency without a current rate (the rate stays).
TEST_P(IrsaliyeForm, HeaderEntryRefusesInTheSystemsWords) {
    F &form = Open(8);
    prompt.Scripted().ClearCalls();
    emit form.edtCariAdres->LookupRequested();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Cari Seçimi Yapılmamış.!"));

    form.edtDepoAdi->setText(QStringLiteral("YOK BÖYLE DEPO"));
    form.edtDepoAdi->setModified(true);
    form.edtDepoAdiTyped();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Depo Bulunamadı.!"));
    EXPECT_EQ(form.edtDepoID->text(), QString::number(depo));
    EXPECT_EQ(form.edtDepoAdi->text(), QStringLiteral("MERKEZ DEPO"));

    form.edtDovizKuru->SetDecimal(DecimalOf("1"));
    form.edtDovizID->setText(QString::number(usd));
    form.edtDovizAdiChosen();
    // The sales side's rate of the latest day.
    EXPECT_EQ(form.edtDovizKuru->Decimal().ToString(), QLatin1String("32.563"));
    conn->Write(QStringLiteral("DELETE FROM TBL_DOVIZ_KUR WHERE DOVIZID = ?"), {usd});
    form.edtDovizAdiChosen();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Döviz Tanımları Yapılmamış.!"));
    EXPECT_EQ(form.edtDovizKuru->Decimal().ToString(), QLatin1String("32.563"));
}

// ---------------------------------------------------------------------------
// The arithmetic's differences, one line through both column maps

// The invoice's and the waybill's places of what differs between them.
struct TPlaces {
    int Cols, StokID, BirimCarpan;
};
constexpr TPlaces kInvoice{46, 30, 32};
constexpr TPlaces kWaybill{36, 29, 31};

struct TResult {
    const char *KDVTutar;    // the line's cell
    const char *ToplamTutar; // the line's cell
    const char *Maliyet;     // the line's cost price
    const char *Total;       // the grand total
};

TEST(IrsaliyeArithmetic, DiffersFromTheInvoiceAsItsMapSays) {
    struct TCase {
        const char *Name;
        int KDVIndex;      // of each form's own list
        bool Stock = true; // the line has a stock
        bool Deleted = false;
        const char *Carpan = "1";
        const char *Yuvarlama = "0";
        TResult Invoice, Waybill;
    };
    // 1 x 118 at 18 %: without VAT K = 21.24 and T = 139.24; with VAT
    // K = 118 - 100 = 18 and T = 118. The invoice's list reads "Hayır",
    // "Evet", the waybill's "Evet", "Hayır".
    const std::vector<TCase> cases{
        {"index 0",
         0,
         true,
         false,
         "1",
         "0",
         {"21,24", "139,24", "118", "139.24"},
         {"18", "118", "118", "118"}},
        {"index 1",
         1,
         true,
         false,
         "1",
         "0",
         {"18", "118", "118", "118"},
         {"21,24", "139,24", "118", "139.24"}},
        // The invoice leaves a row without a stock or marked deleted alone;
        // the waybill's callers pass only stock rows and it has no guard.
        {"no stock",
         1,
         false,
         false,
         "1",
         "0",
         {"", "", "", "0"},
         {"21,24", "139,24", "118", "139.24"}},
        {"deleted",
         1,
         true,
         true,
         "1",
         "0",
         {"", "", "", "0"},
         {"21,24", "139,24", "118", "139.24"}},
        // The multiplier in each map's own place: cost 118 / 2.
        {"multiplier",
         1,
         true,
         false,
         "2",
         "0",
         {"18", "118", "59", "118"},
         {"21,24", "139,24", "59", "139.24"}},
        // The rounding amount is the invoice's only.
        {"rounding amount",
         1,
         true,
         false,
         "1",
         "0.5",
         {"18", "118", "118", "118.5"},
         {"21,24", "139,24", "118", "139.24"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool waybill : {false, true}) {
            SCOPED_TRACE(waybill ? "waybill" : "invoice");
            const TPlaces &p = waybill ? kWaybill : kInvoice;
            TTextLineRows rows(p.Cols, 2);
            if (c.Stock)
                rows.SetText(p.StokID, 1, QStringLiteral("101"));
            if (c.Deleted)
                rows.SetText(3, 1, QStringLiteral("1"));
            rows.SetText(p.BirimCarpan, 1, QLatin1String(c.Carpan));
            rows.SetText(5, 1, QStringLiteral("1"));
            rows.SetText(7, 1, QStringLiteral("118"));
            rows.SetText(8, 1, QStringLiteral("18"));
            TDocumentValues values;
            values.KDVDahil = waybill ? IrsaliyeKDVDahil(IrsaliyeStoredKDVDahil(c.KDVIndex))
                                      : InvoiceKDVDahil(c.KDVIndex);
            values.YuvarlamaTutari = TDecimal::Parse(QLatin1String(c.Yuvarlama)).value();
            TLineArithmetic arithmetic(rows,
                                       waybill ? TLineColumns::Waybill() : TLineColumns::Invoice());
            arithmetic.CalculateRow(1, values);
            const TResult &r = waybill ? c.Waybill : c.Invoice;
            EXPECT_EQ(rows.Text(22, 1), QLatin1String(r.KDVTutar));
            EXPECT_EQ(rows.Text(24, 1), QLatin1String(r.ToplamTutar));
            EXPECT_EQ(rows.Text(28, 1), QLatin1String(r.Maliyet));
            EXPECT_EQ(arithmetic.CalculateTotal(values).ToplamTutar.ToString(),
                      QLatin1String(r.Total));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &AInfo) { return BackendName(AInfo.param); });
} // namespace
