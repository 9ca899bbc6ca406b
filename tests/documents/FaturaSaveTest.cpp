// The invoice form's save through the form, offscreen with the scripted
// prompt, on both databases: a failing step leaves nothing and says which it
// was, the change-log failure ends the save, and what follows the commit
// (the alert, the new record, the limit message, the price-change sheet, the
// refreshes of the forms the invoice came from, the model lines' variants).
#include "core/catalogue/FormRegistry.h"
#include "core/db/Schema.h"
#include "core/session/Module.h"
#include "core/widgets/AlertWindow.h"
#include "tests/documents/FaturaSaveFixture.h"

#include <functional>

namespace {
const QString kRequestForm = QStringLiteral("frmFaturaTalepFisKayitSiparis");
const QString kOrderForm = QStringLiteral("frmSiparisKayitAlis");
const QString kWaybillForm = QStringLiteral("frmIrsaliyeKayitAlis");

class FaturaSave : public FaturaSaveDb {
protected:
    void TearDown() override {
        for (const QString &name : {kRequestForm, kOrderForm, kWaybillForm})
            FormRegistry().SetInstance(name, nullptr);
        FaturaSaveDb::TearDown();
    }
    qint64 Request() const {
        return TableWriter::Insert(
            *conn, *TSchema::Company().Table(FaturaTables::FaturaTalep),
            {{QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 9), QTime(0, 0))},
             {QStringLiteral("FATTYPE"), QStringLiteral("2")}});
    }
    // An open form of another kind that the invoice came from, as a child
    // window the registry knows by its name; its caption shows the record
    // count once it has reloaded.
    TfrmFaturaKayitGozlenen &OpenSource(const QString &AName) {
        TfrmFaturaKayitGozlenen &form = OpenWatched();
        form.show();
        FormRegistry().SetInstance(AName, &form);
        return form;
    }
    static bool Reloaded(const QWidget &AForm) {
        return AForm.windowTitle().contains(QStringLiteral("Kayıt Sayısı"));
    }
    int Alerts() { return module.AlertOk()->ShownCount(); }
};

// A failure at the third line leaves nothing at all, names row 3, and the
// form keeps what the user entered.
TEST_P(FaturaSave, AFailureAtTheThirdLineLeavesNothingAndNamesIt) {
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("F-3"),
         {{parca, "1", "10"}, {tartili, "2", "5"}, {tartili, "3", "4"}});
    AddExpense(form, 1, "NAKLİYE", "5");
    TFailingProcedure failing(QStringLiteral("SP_FATURA_DETAY_INSERT"), 3);
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("3 Nolu Satırda S002 Kodlu Stokta Hata Oluştu.!\r\nHata : ") +
                  TFailingProcedure::Text());
    ExpectNothingStored();
    EXPECT_TRUE(form.edtID->text().isEmpty());
    EXPECT_EQ(form.grdMain->Cells(F::colMiktar, 3), QStringLiteral("3"));
    EXPECT_EQ(form.pBar->value(), 0);
    EXPECT_EQ(Alerts(), 0);
}

// Each step of the transaction that fails rolls everything back and shows
// its own sentence before the database's text.
TEST_P(FaturaSave, EachFailingStepShowsItsSentenceAndLeavesNothing) {
    const qint64 talep = Request();
    struct TCase {
        const char *Name;
        const char *Procedure; // empty: the case fails by its setup
        int Nth;
        std::function<void(TfrmFaturaKayitGozlenen &)> Setup;
        QString Text;
    };
    const auto none = [](TfrmFaturaKayitGozlenen &) {};
    const QString fails = TFailingProcedure::Text();
    const TCase cases[] = {
        {"header", "SP_FATURA_MAIN_INSERT", 1, none,
         "Fatura Üst Bilgisi Kaydedilemedi.!\r\nHata : " + fails},
        {"address", "SP_FATURA_ADRES_INSERT", 1, none,
         "Fatura Adres Bilgisi Kaydedilemedi.!\r\nHata : " + fails},
        {"line", "SP_FATURA_DETAY_INSERT", 2, none,
         "2 Nolu Satırda S002 Kodlu Stokta Hata Oluştu.!\r\nHata : " + fails},
        {"header expense", "SP_FATURA_MAIN_MASRAF_INSERT", 1,
         [this](TfrmFaturaKayitGozlenen &f) { AddExpense(f, 1, "NAKLİYE", "5"); },
         "1 Nolu Satırda NAKLİYE İsimli Masrafta Hata Oluştu.!\r\nHata : " + fails},
        {"model line", "SP_FATURA_MODEL_DETAY_INSERT", 1,
         [this](TfrmFaturaKayitGozlenen &f) {
             AddModel(f, 1, "1", {{parca, "1"}});
         },
         "1 Nolu Satırda M01 Kodlu Modelde Hata Oluştu.!\r\nHata : " + fails},
        {"e-invoice link", "SP_EFATURA_RECEIVE_BAGLA", 1, none,
         "EFatura Kodunun Güncellenmesi Sırasında Hata.!\r\nHata : " + fails},
        {"conversion link", "SP_DONUSUM_MAIN_INSERT", 1,
         [](TfrmFaturaKayitGozlenen &f) {
             FillDonusumRec(f.fDonusumRec, QStringLiteral("SF"), QStringLiteral("41"));
         },
         "Dönüşüm İşlemi Sırasında Hata Oluştu.!\r\nHata : " + fails},
        {"request link", "SP_FATURA_TALEP_DONUSUM_INSERT", 1,
         [talep](TfrmFaturaKayitGozlenen &f) {
             f.edtTalepID->setText(QString::number(talep));
             f.edtTalepID->setProperty("Tag", 2);
         },
         "Talep Kaydı Sırasında Hata Oluştu.!\r\nHata : " + fails},
        {"return request", "SP_TALEP_IADE_UPDATE", 1,
         [talep](TfrmFaturaKayitGozlenen &f) { f.fTalepIadeID = QString::number(talep); },
         "İade Talep Belge ID Update Sırasında Hata Oluştu.!\r\nHata : " + fails},
        {"price-change detection", "", 0,
         [this](TfrmFaturaKayitGozlenen &f) {
             SetSetting("FIYATCHANGEKONTROL", QStringLiteral("1"));
             f.FiyatHatasi = true;
         },
         QStringLiteral("Fiyat Değişim Kontrolü Sırasında Hata Oluştu.!\r\nHata : fiyatlar "
                        "okunamadı")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetSetting("FIYATCHANGEKONTROL", QStringLiteral("0"));
        auto &form = OpenWatched();
        Fill(form, QStringLiteral("H-1"), {{parca, "1", "10"}, {tartili, "2", "5"}});
        c.Setup(form);
        std::optional<TFailingProcedure> failing;
        if (*c.Procedure)
            failing.emplace(QLatin1String(c.Procedure), c.Nth);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(prompt.Scripted().LastMessage().toStdString(), c.Text.toStdString());
        ExpectNothingStored();
        EXPECT_EQ(Alerts(), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_TALEP_MAIN WHERE "
                                       "IADEBELGEID IS NOT NULL")),
                  0);
        delete &form;
    }
}

// A stored invoice made from orders deletes its links before it writes them
// again; a failing delete leaves the stored invoice as it was.
TEST_P(FaturaSave, AStoredConversionDeletesItsLinksFirst) {
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("D-1"), {{parca, "1", "10"}});
    FillDonusumRec(form.fDonusumRec, QStringLiteral("SF"), QStringLiteral("41,42"));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("D-1"));
    EXPECT_EQ(form.fDonusumRec.fDonusumIDs, QStringLiteral("41,42"));
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_DONUSUM_MAIN WHERE HEDEFID = ?"), {id}),
        2);
    form.mMoAciklama->setPlainText(QStringLiteral("değişti"));
    TFailingProcedure failing(QStringLiteral("SP_DONUSUM_MAIN_DELETE"), 1);
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Dönüşüm İşleminin Silinmesi Sırasında Hata Oluştu.!\r\nHata : ") +
                  TFailingProcedure::Text());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ACIKLAMA FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                  .AsString(),
              QString());
}

// With the ledger asked for, a purchase invoice fails whole with the
// ledger's sentence.
TEST_P(FaturaSave, TheLedgerStepFailsTheWholeSave) {
    SetSetting("MUHASEBE", QStringLiteral("1"));
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("L-1"), {{parca, "1", "10"}});
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(
        QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ")))
        << prompt.Scripted().LastMessage().toStdString();
    ExpectNothingStored();
}

// The change-log row that fails ends the save after the rollback: no
// follow-up runs, only the Ctrl+F3 mark is gone.
TEST_P(FaturaSave, TheChangeLogFailureEndsTheSave) {
    SetSetting("KAYITSONRASIYENIKAYIT", QStringLiteral("1"));
    SetSetting("KAYITSONRASIPRINT", QStringLiteral("1"));
    SetSetting("FIYATCHANGEKONTROL", QStringLiteral("1"));
    auto &form = OpenWatched();
    form.FiyatDegisti = true;
    Fill(form, QStringLiteral("G-1"), {{parca, "1", "10"}});
    form.IsF3Save = true;
    TFailingProcedure failing(QStringLiteral("SP_LOG_INSERT"), 1);
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Log Kayıt Hata : ") + TFailingProcedure::Text());
    ExpectNothingStored();
    EXPECT_FALSE(form.IsF3Save);
    EXPECT_EQ(Alerts(), 0);
    // Neither the sheet's refusal nor a new record: the lines stay.
    EXPECT_FALSE(
        prompt.Scripted().Contains(QStringLiteral("Fiyat Değişiklik Föyünü Görme Yetkiniz Yok.!")));
    EXPECT_EQ(form.grdMain->Cells(F::colStokKodu, 1), QStringLiteral("S001"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
}

// After the commit: the alert and the new record by KAYITSONRASIYENIKAYIT,
// the sales invoice paid at once left to its variant.
TEST_P(FaturaSave, TheAlertAndTheNewRecordFollowTheSettingAndThePaymentKind) {
    struct TCase {
        const char *Name;
        int Tip;
        QString FormName;
        int OdemeTuru; // 0 "Peşin", 1 "Vadeli"
        const char *YeniKayit;
        int Alerts;
        bool StaysOnScreen;
    };
    const QString satis = QStringLiteral("frmFaturaKayitSatis");
    const TCase cases[] = {
        {"purchase, stays", 1, kFaturaDenemeForm, 1, "0", 1, true},
        {"purchase, new record", 1, kFaturaDenemeForm, 1, "1", 0, false},
        {"sales on credit", 2, satis, 1, "0", 1, true},
        {"sales paid at once", 2, satis, 0, "0", 0, true},
        {"sales paid at once, new record asked", 2, satis, 0, "1", 0, true},
        {"other form paid at once", 2, kFaturaDenemeForm, 0, "0", 1, true},
    };
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SetSetting("KAYITSONRASIYENIKAYIT", QString::fromLatin1(c.YeniKayit));
        auto &form = OpenWatched(c.Tip, c.FormName);
        const QString kod = QStringLiteral("A-%1").arg(++n);
        Fill(form, kod, {{parca, "1", "10"}});
        form.cbxOdemeTuru->setCurrentIndex(c.OdemeTuru);
        const int before = Alerts();
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        EXPECT_EQ(Alerts() - before, c.Alerts);
        const qint64 id = SavedID(kod);
        ASSERT_GT(id, 0);
        // The address panel was never opened: its row is there, empty.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_ADRES WHERE BELGEID "
                                       "= ? AND (ADRES IS NULL OR ADRES = '')"),
                        {id}),
                  1);
        if (c.StaysOnScreen) {
            EXPECT_EQ(form.edtID->text(), QString::number(id));
            EXPECT_EQ(form.edtBelgeKodu->text(), kod);
        } else {
            EXPECT_TRUE(form.edtID->text().isEmpty());
            EXPECT_TRUE(form.edtBelgeKodu->text().isEmpty());
            EXPECT_TRUE(form.grdMain->Cells(F::colStokKodu, 1).isEmpty());
        }
        delete &form;
    }
}

// A purchase invoice asks the limit report with its ID and the months of
// FATURALIMITIAY and shows its message; 0 months asks nothing.
TEST_P(FaturaSave, TheInvoiceLimitMessageIsShown) {
    for (const char *months : {"0", "3"}) {
        SCOPED_TRACE(months);
        SetSetting("FATURALIMITIAY", QString::fromLatin1(months));
        auto &form = OpenWatched();
        form.LimitMesaji = QStringLiteral("Fatura Limiti Aşıldı");
        const QString kod = QStringLiteral("LM-%1").arg(QLatin1String(months));
        Fill(form, kod, {{parca, "1", "10"}});
        prompt.Scripted().ClearCalls();
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        if (QLatin1String(months) == QLatin1String("0")) {
            EXPECT_TRUE(form.LimitCalls.empty());
            EXPECT_FALSE(prompt.Scripted().Contains(form.LimitMesaji));
        } else {
            ASSERT_EQ(form.LimitCalls.size(), 1u);
            EXPECT_EQ(form.LimitCalls[0].first, SavedID(kod));
            EXPECT_EQ(form.LimitCalls[0].second, DecimalOf("3"));
            EXPECT_TRUE(prompt.Scripted().Contains(form.LimitMesaji));
        }
        delete &form;
    }
}

// The price-change detection sends every line with a stock, the deleted one
// too, inside the transaction; a user who may not see the sheet is told so
// and the save ends there: no print question and no new record.
TEST_P(FaturaSave, ThePriceChangeSheetRefusalEndsTheSave) {
    SetSetting("FIYATCHANGEKONTROL", QStringLiteral("1"));
    SetSetting("KAYITSONRASIYENIKAYIT", QStringLiteral("1"));
    SetSetting("KAYITSONRASIPRINT", QStringLiteral("1"));
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("P-1"), {{parca, "1", "10,5"}, {tartili, "2", "1.234,25"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    ASSERT_EQ(form.Stoklar.size(), 1);
    EXPECT_EQ(form.Stoklar[0], QStringLiteral("%1~10.5,%2~1234.25").arg(parca).arg(tartili));
    EXPECT_TRUE(form.DetectedInTransaction);
    EXPECT_TRUE(form.edtID->text().isEmpty()); // no price change: the new record

    Fill(form, QStringLiteral("P-2"), {{parca, "1", "10"}, {tartili, "2", "3"}});
    ASSERT_TRUE(form.btnSaveClick());
    const qint64 id = SavedID(QStringLiteral("P-2"));
    form.edtID->setText(QString::number(id));
    form.grdMain->SetCells(F::colIsDelete, 2, QStringLiteral("1"));
    form.FiyatDegisti = true;
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(form.Stoklar.last(), QStringLiteral("%1~10,%2~3").arg(parca).arg(tartili));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Fiyat Değişiklik Föyünü Görme Yetkiniz Yok.!"));
    EXPECT_EQ(form.edtID->text(), QString::number(id));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE BELGEID = ?"), {id}),
        1);
}

// A model line keeps the variant rows of its last save, however often the
// loaded invoice is saved again.
TEST_P(FaturaSave, AModelLineKeepsItsVariantRowsOverTwoSaves) {
    auto &form = OpenWatched();
    Fill(form, QStringLiteral("M-1"), {{parca, "1", "10"}});
    AddModel(form, 1, "3", {{parca, "1"}, {tartili, "2"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("M-1"));
    // The reload put the model line and its variants back on the grid.
    EXPECT_EQ(form.grdModel->Cells(F::colStokKodu, 1), QStringLiteral("M01"));
    EXPECT_EQ(form.pgGrid->currentIndex(), 1);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const TDataSet rows = QueryToDataSet(
        *conn,
        QStringLiteral("SELECT S.STOKID, S.MIKTAR FROM TBL_FATURA_MODEL_DETAY_STOK S JOIN "
                       "TBL_FATURA_MODEL_DETAY D ON D.ID = S.DETAYID WHERE D.BELGEID = ? "
                       "ORDER BY S.STOKID"),
        {id});
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.Value(0, QStringLiteral("STOKID")).AsLargeInt(), std::min(parca, tartili));
    EXPECT_EQ(rows.Value(0, QStringLiteral("MIKTAR")).AsDecimal() +
                  rows.Value(1, QStringLiteral("MIKTAR")).AsDecimal(),
              DecimalOf("3"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MODEL_DETAY")), 1);
}

// After the commit the open request, order and waybill forms the invoice
// came from reload; forms of another origin stay as they are.
TEST_P(FaturaSave, TheFormsTheInvoiceCameFromReload) {
    const qint64 talep = Request();
    struct TCase {
        const char *Name;
        QString Kind; // the conversion
        bool WithRequest;
        bool Request, Order, Waybill;
    };
    const TCase cases[] = {
        {"request", QString(), true, true, false, false},
        {"orders", QStringLiteral("SF"), false, false, true, false},
        {"waybills", QStringLiteral("IF"), false, false, false, true},
    };
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto &request = OpenSource(kRequestForm);
        auto &order = OpenSource(kOrderForm);
        auto &waybill = OpenSource(kWaybillForm);
        auto &form = OpenWatched();
        Fill(form, QStringLiteral("K-%1").arg(++n), {{parca, "1", "10"}});
        if (c.WithRequest) {
            form.edtTalepID->setText(QString::number(talep));
            form.edtTalepID->setProperty("Tag", 2);
            // The invoice also settles the request as a return.
            form.fTalepIadeID = QString::number(talep);
        }
        if (!c.Kind.isEmpty())
            FillDonusumRec(form.fDonusumRec, c.Kind, QStringLiteral("51"));
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        EXPECT_EQ(Reloaded(request), c.Request);
        EXPECT_EQ(Reloaded(order), c.Order);
        EXPECT_EQ(Reloaded(waybill), c.Waybill);
        if (c.WithRequest) {
            // The link came back with its kind; the request names the invoice.
            EXPECT_EQ(form.edtTalepID->text(), QString::number(talep));
            EXPECT_EQ(form.edtTalepID->property("Tag").toInt(), 2);
            const TDataSet iade = QueryToDataSet(
                *conn,
                QStringLiteral(
                    "SELECT IADETIP, IADEBELGEID FROM TBL_FATURA_TALEP_MAIN WHERE ID = ?"),
                {talep});
            EXPECT_EQ(iade.Value(0, QStringLiteral("IADETIP")).AsString(), QStringLiteral("F"));
            EXPECT_EQ(iade.Value(0, QStringLiteral("IADEBELGEID")).AsLargeInt(),
                      SavedID(QStringLiteral("K-%1").arg(n)));
        }
        for (QWidget *w : {static_cast<QWidget *>(&request), static_cast<QWidget *>(&order),
                           static_cast<QWidget *>(&waybill), static_cast<QWidget *>(&form)})
            delete w;
    }
}

// The deletion refreshes the request and order forms, also when the user
// declines; a waybill form stays as it is; a refusal refreshes nothing.
TEST_P(FaturaSave, TheDeletionRefreshesTheRequestAndOrderForms) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // A request approved by one invoice is no longer transferred.
        const qint64 talep = Request();
        auto &form = OpenWatched();
        Fill(form, QStringLiteral("S-%1").arg(yes), {{parca, "1", "10"}});
        form.edtTalepID->setText(QString::number(talep));
        form.edtTalepID->setProperty("Tag", 2);
        FillDonusumRec(form.fDonusumRec, QStringLiteral("SF"), QStringLiteral("61"));
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        const qint64 id = SavedID(QStringLiteral("S-%1").arg(yes));
        auto &request = OpenSource(kRequestForm);
        auto &order = OpenSource(kOrderForm);
        auto &waybill = OpenSource(kWaybillForm);
        prompt.Scripted().AnswerQuestion(yes);
        form.btnDeleteClick();
        EXPECT_TRUE(Reloaded(request));
        EXPECT_TRUE(Reloaded(order));
        EXPECT_FALSE(Reloaded(waybill));
        EXPECT_EQ(
            Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN WHERE ID = ?"), {id}),
            yes ? 0 : 1);
        for (QWidget *w : {static_cast<QWidget *>(&request), static_cast<QWidget *>(&order),
                           static_cast<QWidget *>(&waybill), static_cast<QWidget *>(&form)})
            delete w;
    }
    // Nothing loaded: refused, nothing refreshed.
    auto &request = OpenSource(kRequestForm);
    auto &form = OpenWatched();
    form.edtTalepID->setText(QString::number(Request()));
    form.btnDeleteClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!"));
    EXPECT_FALSE(Reloaded(request));
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaSave, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
