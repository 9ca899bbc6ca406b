// The purchase and sales order forms beyond the order form: the purchase
// order refused with stocks closed to ordering in its warehouse, a stock
// entered by hand priced by the purchase price check (not while the order
// fills itself), the re-check and the price-change sheet of their menus;
// and the order list's filters. Offscreen, with the scripted prompt.
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/session/ProgramValues.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/DocumentsForms.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/order/SiparisList.h"
#include "tests/documents/SatinalmaFiyatSupport.h"
#include "tests/documents/SiparisFormFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

namespace {
class SiparisVariants : public SiparisForm {
protected:
    void SetUp() override {
        SiparisForm::SetUp();
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        RegisterDocumentsForms();
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
    }
    void TearDown() override {
        for (const QString &name : standIns) {
            delete FormRegistry().Instance(name);
            FormRegistry().RemoveFormFactory(name);
        }
        IsFillingSiparis = false;
        ListHareketTipID = 0;
        ListDurumu.clear();
        ListCariID = 0;
        ListDepoID = 0;
        SetFormActionVisibility({});
        SiparisForm::TearDown();
    }
    void StandIn(const QString &AName, TFormFactory AFactory) {
        FormRegistry().RegisterFormFactory(AName, std::move(AFactory));
        standIns << AName;
    }
    void Closed(qint64 AStok) {
        TableWriter::Insert(*conn, *TSchema::Company().Table(QStringLiteral("TBL_SUBE_STOK")),
                            {{"STOKID", AStok},
                             {"SUBEID", sube},
                             {"AKTIF", true},
                             {"SIPARISAKTIF", false},
                             {"FIYATAKTIF", true}});
    }
    int Orders() const {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SIPARIS_MAIN"));
    }
    QStringList standIns;
};

// A purchase order whose stocks are closed to ordering in its warehouse is
// refused and the stocks' report opened with them; without a warehouse the
// order form's own save refuses it; with the stocks open it is saved.
TEST_P(SiparisVariants, APurchaseOrderWithStocksClosedToOrderingIsNotSaved) {
    Closed(parca);
    QVariantMap handed;
    int reports = 0;
    StandIn(QStringLiteral("frmUrunSiparisKontrolRaporu"), [&](QWidget *AParent) {
        ++reports;
        auto *w = new QDialog(AParent);
        QObject::connect(w, &QDialog::finished, w, [&handed, w] {
            for (const char *name : {"AStokIDs", "ADepoID", "IsMukerrer"})
                handed[QLatin1String(name)] = w->property(name);
        });
        return w;
    });
    prompt.Scripted().AnswerEveryModal([](QDialog &ADialog) {
        ADialog.done(QDialog::Rejected);
        return int(QDialog::Rejected);
    });
    F &form = Open(HareketTip::AlisSiparisi);
    FillHeader(form);
    EnterLine(form, 1, parca, adet, "2", "10", tl);
    EnterLine(form, 2, tartili, kg, "1", "40", tl);

    form.edtDepoID->clear();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Depo Tanımı Yapılmamış.! Kayıt Yapılamaz.!"));
    EXPECT_EQ(reports, 0);

    form.edtDepoID->setText(QString::number(depo));
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Siparişe Kapalı Ürünler Mevcut. Kayıt Yapılamaz.!"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(handed.value("AStokIDs").toString(), QStringLiteral("%1,%2").arg(parca).arg(tartili));
    EXPECT_EQ(handed.value("ADepoID").toString(), QString::number(depo));
    EXPECT_FALSE(handed.value("IsMukerrer").toBool());
    EXPECT_EQ(Orders(), 0);
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca)) << "the screen stays";

    // The closed line taken out, the order goes.
    form.grdMain->SetRow(1);
    form.SatirSilClick();
    EXPECT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(Orders(), 1);
    EXPECT_EQ(reports, 1);
}

// A stock entered by hand takes the supplier's agreed price, on the purchase
// order only while the order form does not fill itself, and on the sales
// order through the same check; "Satınalma Fiyat Güncelle" prices every line
// again.
TEST_P(SiparisVariants, AStockEnteredByHandIsPricedByTheAgreement) {
    AddSatinalmaFiyatListesi(*conn, cari, parca, "10", "9", {{"@ISKONTO2", "5"}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("7")}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", satisFiyat}, {"@FIYAT", Dec("7")}});
    struct Case {
        const char *Name;
        int Tip;
        bool Filling;
        const char *Fiyat, *Isk2;
    } cases[] = {
        {"purchase", HareketTip::AlisSiparisi, false, "10", "5"},
        {"purchase being filled", HareketTip::AlisSiparisi, true, "7", "0"},
        {"sales", HareketTip::SatisSiparisi, false, "10", "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = Open(c.Tip);
        form.edtCariID->setText(QString::number(cari));
        form.edtBelgeTarihi->SetDate(QDate(2026, 3, 10));
        form.cbxOdemeTuru->setCurrentIndex(1);
        IsFillingSiparis = c.Filling;
        form.iActiveRow = 1;
        form.edtStokID->setText(QString::number(parca));
        IsFillingSiparis = false;
        ASSERT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
        EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colFiyat, 1), TDecimal(-1)),
                  DecimalOf(c.Fiyat));
        EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colIsk1 + 1, 1), TDecimal(-1)),
                  DecimalOf(c.Isk2));
        if (!c.Filling)
            continue;
        // The re-check prices every line, the one the fill left too.
        QAction *recheck = form.findChild<QAction *>(QStringLiteral("SatnalmaFiyatGncelle1"));
        ASSERT_NE(recheck, nullptr);
        recheck->trigger();
        EXPECT_EQ(TextToDecimalDef(form.grdMain->Cells(F::colFiyat, 1), TDecimal(-1)),
                  DecimalOf("10"));
    }
}

// What each variant shows: its page caption, "Otomatik" and the discount
// panel's cost price on the purchase order only, the re-check on both and
// the price-change sheet on the purchase order, opened for a stored order
// through the order's procedure.
TEST_P(SiparisVariants, EachVariantsMenuAndThePriceChangeSheet) {
    F &alis = Open(HareketTip::AlisSiparisi);
    F &satis = Open(HareketTip::SatisSiparisi);
    EXPECT_EQ(alis.pgMain->tabText(0), QStringLiteral("Alış Siparişi"));
    EXPECT_EQ(satis.pgMain->tabText(0), QStringLiteral("Satış Siparişi"));
    EXPECT_FALSE(satis.chkIsOtomatik->isVisibleTo(&satis));
    EXPECT_FALSE(satis.fIskontoPaneli->edtSatMaliyetFiyati->isVisibleTo(&satis));
    EXPECT_TRUE(alis.chkIsOtomatik->isVisibleTo(&alis));
    EXPECT_FALSE(alis.fIskontoPaneli->edtSatMaliyetFiyati->isHidden());
    for (F *form : {&alis, &satis}) {
        auto *recheck = form->findChild<QAction *>(QStringLiteral("SatnalmaFiyatGncelle1"));
        ASSERT_NE(recheck, nullptr);
        EXPECT_EQ(recheck->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    }
    EXPECT_EQ(satis.findChild<QAction *>(QStringLiteral("FiyatDeiiklikFyneAktar1")), nullptr);

    const QString name = QStringLiteral("frmFiyatDegisiklikFoyu");
    StandIn(name, [name](QWidget *AParent) {
        auto *w = new QWidget(AParent);
        w->setObjectName(name);
        return w;
    });
    const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}}));
    GrantEveryRight(*conn, 1, id);
    auto *action = new TKemviraAction(&owner);
    action->SetFormName(name);
    action->fFormID = id;
    QList<TKemviraAction *> actions = ActionList().Actions();
    actions << action;
    ActionList().Assign(actions);
    auto *sheetItem = alis.findChild<QAction *>(QStringLiteral("FiyatDeiiklikFyneAktar1"));
    ASSERT_NE(sheetItem, nullptr);
    sheetItem->trigger();
    EXPECT_EQ(FormRegistry().Instance(name), nullptr) << "a new order has no sheet";
    FillHeader(alis);
    EnterLine(alis, 1, tartili, kg, "1", "40", tl);
    ASSERT_TRUE(alis.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    sheetItem->trigger();
    QWidget *sheet = FormRegistry().Instance(name);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->property("fBelgeID").toString(), alis.edtID->text());
    EXPECT_EQ(sheet->property("DepoID").toString(), QString::number(depo));
    EXPECT_EQ(sheet->property("ProcedureName").toString(),
              QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_SIPARIS_BROWSE;1"));
    // What the sheet reads of the order: its stored cost and the price the
    // line was entered at, both without VAT ("Hayır").
    TStoredProc sp(conn.get());
    sp.SetProcedureName(QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_SIPARIS_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BELGEID")) = alis.edtID->text().toLongLong();
    sp.Open();
    ASSERT_EQ(sp.Data().RecordCount(), 1);
    EXPECT_EQ(sp.FieldByName(QStringLiteral("STOKID")).AsLargeInt(), tartili);
    EXPECT_EQ(sp.FieldByName(QStringLiteral("MALIYETFIYATI")).AsDecimal(), DecimalOf("40"));
    EXPECT_EQ(sp.FieldByName(QStringLiteral("MALIYETFIYATIKDV")).AsDecimal(), DecimalOf("43.2"));
    EXPECT_EQ(sp.FieldByName(QStringLiteral("SATINALMAFIYATI")).AsDecimal(), DecimalOf("40"));
}

// The order list sends the caller's kind, status, account and warehouse,
// each only when set: the bulk conversion of a sales waybill sees the open
// sales orders of the waybill's account and warehouse alone.
TEST_P(SiparisVariants, TheOrderListSendsTheCallersFiltersOnlyWhenSet) {
    const qint64 depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                                  {{"@SUBEID", sube}, {"@DEPOKODU", "D2"}, {"@DEPOADI", "İKİ"}});
    const auto order = [&](const char *AKod, int ATip, qint64 ACari, qint64 ADepo,
                           const char *ADurumu) {
        CallProc(*conn, "SP_SIPARIS_MAIN_INSERT;1",
                 {{"@BELGEKODU", AKod},
                  {"@CARIID", ACari},
                  {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                  {"@HAREKETTIPID", ATip},
                  {"@DEPOID", ADepo},
                  {"@DOVIZID", tl}});
        // A new order is open; its other states come from its later life.
        conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_MAIN SET DURUMU = ? WHERE BELGEKODU = ?"),
                    {QLatin1String(ADurumu), QLatin1String(AKod)});
    };
    order("SS-1", HareketTip::SatisSiparisi, cari, depo, "A");
    order("SS-2", HareketTip::SatisSiparisi, cari2, depo, "A");
    order("SS-3", HareketTip::SatisSiparisi, cari, depo2, "A");
    order("SS-4", HareketTip::SatisSiparisi, cari, depo, "I");
    order("AS-1", HareketTip::AlisSiparisi, cari, depo, "A");
    struct Case {
        int Tip;
        const char *Durumu;
        bool Cari, Depo;
        QStringList Codes;
    } cases[] = {
        {0, "", false, false, {"SS-1", "SS-2", "SS-3", "SS-4", "AS-1"}},
        {HareketTip::SatisSiparisi, "A", true, true, {"SS-1"}},
        {HareketTip::AlisSiparisi, "", false, false, {"AS-1"}},
        {0, "I", false, false, {"SS-4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Durumu);
        ListHareketTipID = c.Tip;
        ListDurumu = QLatin1String(c.Durumu);
        ListCariID = c.Cari ? int(cari) : 0;
        ListDepoID = c.Depo ? int(depo) : 0;
        TfrmlstSiparis list(nullptr, conn.get());
        list.EnsureCreated();
        list.Search();
        QStringList codes;
        const TDataSet &rows = list.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            codes << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        codes.sort();
        QStringList expected = c.Codes;
        expected.sort();
        EXPECT_EQ(codes, expected);
        const auto assigned = [&](const char *AName) {
            return list.spList->Parameters.FindParam(QLatin1String(AName))->Assigned;
        };
        EXPECT_EQ(assigned("@HAREKETTIPID"), c.Tip > 0);
        EXPECT_EQ(assigned("@DURUMU"), *c.Durumu != 0);
        EXPECT_EQ(assigned("@CARIID"), c.Cari);
        EXPECT_EQ(assigned("@DEPOID"), c.Depo);
        list.CloseList();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SiparisVariants, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
