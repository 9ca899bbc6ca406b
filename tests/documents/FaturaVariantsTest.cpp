// The six kinds of invoice: their names, captions, types and browse filters,
// their opening by movement type and as the cost detail's targets, the sales
// promotions, the purchase invoice's price-difference guards and the POS
// invoices' save key. Offscreen, with the scripted prompt.
#include "documents/invoices/FaturaVariants.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentsForms.h"
#include "documents/common/PurchasePriceCheck.h"
#include "pos/db/PosDatabase.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/CardRights.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {
using F = TfrmFaturaKayit;

// Fixture that stands in for the running program: a logged-in user, a module connection, a
// catalogue of actions with rights, and a registry that can create the forms. Much of this is
// global state, so SetUp() builds it from empty and TearDown() takes it down again. Tests open a
// kind directly with Open() or OpenKind(), or let the program open it through the registry.
class FaturaVariantsDb : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        // The module gets a connection of its own to the test's database, beside conn. Its session
        // carries user 1, the same user that Allow() and GrantSpecial() give rights to.
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        // Answers yes for whatever form name is asked, so a refusal in these tests comes from the
        // user's rights and not from a hidden action.
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        SetFormHost(nullptr);
        ActionList().Assign({});
        // The six invoice forms are allowed from the start. Other forms, such as the
        // price-difference form, stay unknown to the catalogue until a test calls Allow(), and the
        // refusal checks depend on that.
        for (const TFaturaVariant &v : FaturaVariants())
            Allow(v.FormName);
        RegisterDocumentsForms();
    }
    void TearDown() override {
        for (const QString &name : standIns) {
            delete FormRegistry().Instance(name);
            FormRegistry().RemoveFormFactory(name);
        }
        for (QPointer<F> &form : forms)
            if (form) {
                // A form with unsaved changes may ask before it closes, so a yes is queued for
                // each form that is still alive.
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        // Forms opened through the registry are not in the forms list, so they are looked up by
        // name and deleted here.
        for (const TFaturaVariant &v : FaturaVariants())
            if (QWidget *open = FormRegistry().Instance(v.FormName)) {
                prompt.Scripted().AnswerQuestion(true);
                delete open;
            }
        // Deletions posted with deleteLater() are carried out now, while the session and the
        // database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The actions belong to owner, which dies with the fixture. The global list has to let go
        // of them first, or it would keep dangling pointers.
        ActionList().Assign({});
        SetFormActionVisibility({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    // A form in the catalogue, with its action and every right of the user.
    void Allow(const QString &AName) {
        // The procedure returns the new form's ID. It is kept by name so that a test can later
        // change this form's rights, as the insert-right test does.
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}}));
        formIds[AName] = id;
        GrantEveryRight(*conn, 1, id);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(AName);
        action->fFormID = id;
        // Assign() replaces the whole list, so the present actions are read, the new one appended
        // and all of them assigned again.
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
    }
    // A stand-in for a form of another part of the program, gone with the test.
    void StandIn(const QString &AName, TFormFactory AFactory) {
        // The name is remembered for TearDown(), which deletes the instance and removes the
        // factory. Registering a factory grants no right: a test still needs Allow() before the
        // program will open the form.
        FormRegistry().RegisterFormFactory(AName, std::move(AFactory));
        standIns << AName;
    }
    // A variant made on the test's connection, as the program opens it.
    template <typename TForm> TForm &Open() {
        // The form has no parent and lives until TearDown() deletes it. FormActivate() is called
        // by hand, because no window is shown that would become active.
        auto *form = new TForm(nullptr, conn.get());
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    F &OpenKind(int ATip) {
        // Turns a movement type into the class of its form. The default branch serves the POS
        // return, so a type not listed here would open that form too.
        switch (ATip) {
        case HareketTip::AlisFaturasi:
            return Open<TfrmFaturaKayitAlis>();
        case HareketTip::SatisFaturasi:
            return Open<TfrmFaturaKayitSatis>();
        case HareketTip::AlisIadeFaturasi:
            return Open<TfrmFaturaKayitAlisIade>();
        case HareketTip::SatisIadeFaturasi:
            return Open<TfrmFaturaKayitSatisIade>();
        case HareketTip::PosSatisFaturasi:
            return Open<TfrmFaturaKayitPosSatis>();
        default:
            return Open<TfrmFaturaKayitPosIade>();
        }
    }
    void GrantSpecial(const QString &AName) {
        // Creates the named setting, then gives user 1 the value "1" for it. The right remains for
        // the rest of the test, which fixes the order of the POS cases.
        const qint64 right = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                                      {{"@NAME", AName}, {"@DESCRIPTION", AName}});
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", 1}, {"@SETTINGSID", right}, {"@VALUE", "1"}});
    }
    qint64 Insert(const QString &ATable, std::vector<std::pair<QString, QVariant>> AValues) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table(ATable), AValues);
    }
    // A saved purchase invoice of one line.
    qint64 SavedPurchase(const QString &AKod) {
        // One line of 2 x 10 = 20. The check is an EXPECT, since an ASSERT cannot be used in a
        // function that returns a value.
        TDocument d = NewInvoice(AKod, HareketTip::AlisFaturasi);
        AddLine(d, parca, "2", "10", "20");
        EXPECT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        return d.ID();
    }
    // A price-difference invoice with one line on the purchase invoice.
    qint64 FiyatFark(qint64 AFaturaID) {
        // The link to the invoice sits in the detail row's FATURAID and not in the header, so both
        // rows are needed before the invoice counts as corrected. The line records 10 as purchase
        // price against 9.5 on the invoice.
        const qint64 belge = Insert(QStringLiteral("TBL_SATINALMA_FIYAT_FARK_MAIN"),
                                    {{"BELGEKODU", "FF1"},
                                     {"BELGETARIHI", QDateTime(QDate(2026, 3, 20), QTime())},
                                     {"CARIID", cari}});
        Insert(QStringLiteral("TBL_SATINALMA_FIYAT_FARK_DETAY"), {{"BELGEID", belge},
                                                                  {"FATURAID", AFaturaID},
                                                                  {"STOKID", parca},
                                                                  {"BIRIMID", adet},
                                                                  {"MIKTAR", Dec("2")},
                                                                  {"SATINALMAFIYATI", Dec("10")},
                                                                  {"FATURAFIYATI", Dec("9.5")}});
        return belge;
    }
    bool InvoiceStored(qint64 AID) const {
        return Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MAIN WHERE ID = ?"),
                     {AID}) == 1;
    }

    TdmdPrj module;
    QObject owner;
    std::map<QString, int> formIds;
    QStringList standIns;
    // The pointers turn null when a form is deleted during the test, so TearDown() does not delete
    // one twice.
    std::vector<QPointer<F>> forms;
};

// The forms are never shown, so isVisible() would be false for every control. isVisibleTo() tells
// whether the control would appear along with its form. A control that does not exist counts as
// not shown.
bool Shown(QWidget *AWidget, QWidget *ATop) {
    return AWidget && AWidget->isVisibleTo(ATop);
}

// Finds the item by object name, so an item that a kind does not create and one that it hides give
// the same answer.
bool ItemShown(F &AForm, const char *AName) {
    const auto *item = AForm.findChild<QAction *>(QLatin1String(AName));
    return item && item->isVisible();
}

// What each kind is and what it shows beyond the base.
TEST_P(FaturaVariantsDb, EachKindHasItsNameCaptionTypeFilterControlsAndMenu) {
    // Each row of the table describes one kind in full, including what it must not show. Pos marks
    // the kinds whose new, save, delete and cancel buttons are disabled.
    struct TCase {
        int Tip;
        const char *Name, *Caption;
        bool Pos, Ledger, Plate, Withholding, BelgeKoduButton, EFatura;
        std::vector<const char *> Items; // menu items of the kind's own
    };
    const TCase cases[] = {
        {1,
         "frmFaturaKayitAlis",
         "Alış Faturası",
         false,
         true,
         true,
         true,
         false,
         true,
         {"mnuFiyatDegisiklikFoyu", "mnuFiyatFarkFaturasi", "mnuHalKunyeListesi",
          "mnuFaturaKarlilikRaporu"}},
        {2,
         "frmFaturaKayitSatis",
         "Satış Faturası",
         false,
         true,
         false,
         true,
         true,
         true,
         {"mnuFiyatDegisiklikFoyu", "mnuPromosyonlariGuncelle", "mnuFaturaKarlilikRaporu"}},
        {3,
         "frmFaturaKayitAlisIade",
         "Alış İade Faturası",
         false,
         true,
         false,
         false,
         true,
         true,
         {}},
        {4,
         "frmFaturaKayitSatisIade",
         "Satış İade Faturası",
         false,
         true,
         false,
         false,
         false,
         true,
         {"mnuDepoTransferFisineAktar", "mnuDepoGirisFisineAktar"}},
        {36,
         "frmFaturaKayitPosSatis",
         "Pos Satış Faturası",
         true,
         false,
         false,
         false,
         false,
         true,
         {}},
        {37,
         "frmFaturaKayitPosIade",
         "Pos İade Faturası",
         true,
         false,
         false,
         false,
         false,
         false,
         {}},
    };
    // All the items that belong to some kind. Each form is checked against the whole list, so an
    // item of another kind that shows up by mistake fails as surely as a missing one.
    const std::vector<const char *> everyItem = {
        "mnuFiyatDegisiklikFoyu",  "mnuFiyatFarkFaturasi",     "mnuHalKunyeListesi",
        "mnuFaturaKarlilikRaporu", "mnuPromosyonlariGuncelle", "mnuDepoTransferFisineAktar",
        "mnuDepoGirisFisineAktar"};
    // One invoice of each kind, for each form's filter to find its own only.
    std::map<int, qint64> ids;
    for (const TCase &c : cases)
        ids[c.Tip] = InsertHeader(*conn, QStringLiteral("K%1").arg(c.Tip), c.Tip, cari);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = OpenKind(c.Tip);
        EXPECT_EQ(form.objectName(), QString::fromUtf8(c.Name));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(form.pgMain->tabText(0), QString::fromUtf8(c.Caption));
        EXPECT_EQ(form.HareketTipID(), c.Tip);
        // An ASSERT, because the next lines read the first condition and there must be exactly
        // one.
        ASSERT_EQ(form.WhereCondition().size(), 1u);
        EXPECT_EQ(form.WhereCondition()[0].Column, QStringLiteral("HAREKETTIPID"));
        EXPECT_EQ(form.WhereCondition()[0].Value.toInt(), c.Tip);
        // The headers were inserted in the order 1, 2, 3, 4, 36, 37. Without its filter each form
        // would land on the last one, K37, so reaching its own document proves that the condition
        // is applied.
        form.Navigation(ntLast);
        EXPECT_EQ(form.edtID->text(), QString::number(ids[c.Tip]));
        for (QPushButton *b : {form.btnNew, form.btnSave, form.btnDelete, form.btnCancel})
            EXPECT_EQ(b->isEnabled(), !c.Pos) << b->objectName().toStdString();
        EXPECT_EQ(form.MuhasebeFiineGit1->isVisible(), c.Ledger);
        EXPECT_EQ(Shown(form.edtAracPlakaNo, &form), c.Plate);
        EXPECT_EQ(Shown(form.findChild<QLabel *>("lblAracPlakaNo"), &form), c.Plate);
        EXPECT_EQ(Shown(form.edtKDVTevkifati, &form), c.Withholding);
        EXPECT_EQ(Shown(form.btnTevkifat, &form), c.Withholding);
        EXPECT_EQ(Shown(form.findChild<QPushButton *>("btnBelgeKodu"), &form), c.BelgeKoduButton);
        EXPECT_EQ(Shown(form.findChild<QLabel *>("sLabel1"), &form), false);
        EXPECT_EQ(Shown(form.edtEFaturaKodu, &form), c.EFatura);
        for (const char *item : everyItem) {
            // The names are compared by content, as two equal string literals need not share one
            // address.
            const bool own = std::find_if(c.Items.begin(), c.Items.end(), [&](const char *i) {
                                 return QLatin1String(i) == QLatin1String(item);
                             }) != c.Items.end();
            EXPECT_EQ(ItemShown(form, item), own) << item;
        }
        // The purchase invoice alone heads the expiry column its own way and
        // shows the produce tags whole; the others a shorter list whose
        // quantity and unit may be typed.
        EXPECT_EQ(form.grdMain->Cells(F::colSonKullanmaTarihi, 0) ==
                      QStringLiteral("Son.Kul.Tarihi"),
                  c.Tip == 1);
        int kunye = 0;
        // A hidden column has width 0, so counting the wider ones gives the visible columns: ten
        // for the purchase invoice, seven for the sale and the purchase return, six for the sales
        // return and both POS kinds.
        for (int col = 0; col < form.grdKunye->ColCount(); ++col)
            kunye += form.grdKunye->ColWidth(col) > 0 ? 1 : 0;
        EXPECT_EQ(kunye, c.Tip == 1 ? 10 : (c.Tip == 2 || c.Tip == 3) ? 7 : 6);
        EXPECT_EQ(form.grdKunye->IsColumnReadOnly(3), c.Tip == 1);
        EXPECT_EQ(form.grdKunye->Cells(5, 0),
                  c.Tip == 1 ? QStringLiteral("Üretici Adı") : QStringLiteral("Bildirimci"));
        EXPECT_EQ(form.grdMasraf->ColWidth(9), 133);
    }
    // No kind may have put up a dialog that the test did not script, whether on opening or on
    // loading a document.
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

// The catalogue's actions open the kinds now, and a movement type opens its
// kind's form with the document loaded; the purchase invoice and the
// purchase return receive the stock card's cost lines, the others do not.
TEST_P(FaturaVariantsDb, MovementTypesOpenTheirKindsAndThePurchaseKindsTakeCostLines) {
    // Declared before the list, so it is destroyed after it and the list does not outlive the
    // actions it points to.
    QObject catalogueOwner;
    TActionList actionsOfCatalogue;
    actionsOfCatalogue.Assign(CreateActionList(&catalogueOwner, conn.get()));
    for (const TFaturaVariant &v : FaturaVariants()) {
        SCOPED_TRACE(v.FormName.toStdString());
        // The action is named after the form, with act in place of frm: frmFaturaKayitAlis becomes
        // actFaturaKayitAlis.
        const QString actionName = QStringLiteral("act") + v.FormName.mid(3);
        TKemviraAction *action = actionsOfCatalogue.FindByName(actionName);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->CanOpen());

        // The target is looked up among the open forms, so it has to be null until this kind's
        // form exists. That is why this check comes before OpenDocumentForm().
        EXPECT_EQ(StokMaliyetHedef(v.HareketTipID), nullptr) << "no form open yet";
        const qint64 id = InsertHeader(*conn, "A" + v.FormName.right(4), v.HareketTipID, cari);
        ASSERT_TRUE(OpenDocumentForm(QString::number(v.HareketTipID), QString::number(id)));
        // The program created this form through the registry, so the test finds it by name. The
        // cast also proves that the registered factory makes an invoice form.
        auto *form = qobject_cast<F *>(FormRegistry().Instance(v.FormName));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->HareketTipID(), v.HareketTipID);
        EXPECT_EQ(form->edtID->text(), QString::number(id));
        // Types 1 and 3 are the purchase invoice and the purchase return. For the others the
        // lookup must give null even with their form open.
        const bool target = v.HareketTipID == 1 || v.HareketTipID == 3;
        IStokMaliyetHedef *hedef = StokMaliyetHedef(v.HareketTipID);
        EXPECT_EQ(hedef != nullptr, target);
        if (hedef)
            EXPECT_EQ(hedef->MaliyetHedefGrid(), form->grdMain);
    }
}

// The promotion a sale gets: in force on the day (range and weekday), in the
// warehouse's branch, for the account (everyone, or its group or special
// code); a sales-total promotion is no product promotion; the one begun
// last wins.
TEST_P(FaturaVariantsDb, TheSalesPromotionIsTheOneInForceForTheBranchDayAndAccount) {
    const QDate day(2026, 3, 10); // a Tuesday
    const qint64 sube2 = AddSube(*conn, "S2", false);
    const qint64 grup = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "TOPTANCI"}});
    conn->Write(QStringLiteral("UPDATE TBL_CARI_MAIN SET GRUPID = ? WHERE ID = ?"), {grup, cari});
    struct TCase {
        const char *Name;
        QString SubeIDs;
        QDate Ilk, Son;
        // GUNLER is a bit mask that starts on Sunday: 1 is Sunday, 2 Monday, 4 Tuesday, up to 64
        // for Saturday, and 127 is the whole week. The tested day is a Tuesday, so 4 matches and 1
        // + 64 does not.
        int Gunler;
        const char *CariTipi;
        qint64 Grup;
        const char *Expected; // INDIRIMYUZDE; nullptr: no promotion
    };
    const QString here = QString::number(sube);
    // The warehouse's branch is put second in the list, so a check that reads only the first
    // branch would fail.
    const QString both = QString::number(sube2) + "," + here;
    const TCase cases[] = {
        {"in force", here, day, day, 127, "H", 0, "10"},
        {"among the listed branches", both, day.addDays(-3), day.addDays(3), 127, "M", 0, "10"},
        {"another branch", QString::number(sube2), day, day, 127, "H", 0, nullptr},
        {"over", here, day.addDays(-9), day.addDays(-1), 127, "H", 0, nullptr},
        {"not begun", here, day.addDays(1), day.addDays(9), 127, "H", 0, nullptr},
        {"Tuesdays only", here, day, day, 4, "H", 0, "10"},
        {"weekend only", here, day, day, 1 + 64, "H", 0, nullptr},
        {"the account's group", here, day, day, 127, "M", grup, "10"},
        {"another group", here, day, day, 127, "M", grup + 1000, nullptr},
        {"a sales-total promotion", here, day, day, 127, "I", 0, nullptr},
    };
    // Asks the procedure as a sale would, with day, account, warehouse and stock. The branch is
    // not passed, so it has to follow from the warehouse. An empty text means that no promotion
    // was found.
    const auto check = [&] {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_POS_PROMOSYON_URUN_SATIS_KONTROL;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BELGETARIHI")) = day.startOfDay();
        sp.ParamByName(QStringLiteral("@CARIID")) = cari;
        sp.ParamByName(QStringLiteral("@DEPOID")) = depo;
        sp.ParamByName(QStringLiteral("@STOKID")) = parca;
        sp.Open();
        return sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("INDIRIMYUZDE")).AsString();
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without a promotion, so a match can only come from the row inserted
        // below, and the code P1 can be used again.
        conn->Write(QStringLiteral("DELETE FROM TBL_POS_PROMOSYON_URUN_MAIN"));
        std::vector<std::pair<QString, QVariant>> header{{"BELGEKODU", "P1"},
                                                         {"SUBEIDS", c.SubeIDs},
                                                         {"ILKTARIH", c.Ilk.startOfDay()},
                                                         {"SONTARIH", c.Son.startOfDay()},
                                                         {"CARITIPI", c.CariTipi},
                                                         {"GUNLER", c.Gunler}};
        // Without a group the column is left out of the insert and not filled with 0, which would
        // be an ID that belongs to no group.
        if (c.Grup)
            header.push_back({"CARIOZELKODGRUPID", c.Grup});
        const qint64 p = Insert(PosTables::PromosyonUrunMain, header);
        Insert(PosTables::PromosyonUrunDetay, {{"BELGEID", p},
                                               {"STOKID", parca},
                                               {"INDIRIMYUZDE", Dec("10")},
                                               {"INDIRIMTUTAR", Dec("1.5")}});
        const QString got = check();
        if (c.Expected)
            EXPECT_EQ(DecimalOf(got.toUtf8().constData()), DecimalOf(c.Expected));
        else
            EXPECT_TRUE(got.isEmpty()) << got.toStdString();
    }
    // Two in force: the one begun last.
    conn->Write(QStringLiteral("DELETE FROM TBL_POS_PROMOSYON_URUN_MAIN"));
    // The one begun last is inserted first and carries the lower discount, 10 against 25. Neither
    // the higher ID nor the higher discount can therefore explain the result.
    const qint64 later =
        Insert(PosTables::PromosyonUrunMain, {{"BELGEKODU", "P1"},
                                              {"SUBEIDS", here},
                                              {"ILKTARIH", day.startOfDay()},
                                              {"SONTARIH", day.addDays(5).startOfDay()},
                                              {"CARITIPI", "H"}});
    Insert(PosTables::PromosyonUrunDetay,
           {{"BELGEID", later}, {"STOKID", parca}, {"INDIRIMYUZDE", Dec("10")}});
    const qint64 older =
        Insert(PosTables::PromosyonUrunMain, {{"BELGEKODU", "P2"},
                                              {"SUBEIDS", here},
                                              {"ILKTARIH", day.addDays(-5).startOfDay()},
                                              {"SONTARIH", day.addDays(5).startOfDay()},
                                              {"CARITIPI", "H"}});
    Insert(PosTables::PromosyonUrunDetay,
           {{"BELGEID", older}, {"STOKID", parca}, {"INDIRIMYUZDE", Dec("25")}});
    EXPECT_EQ(DecimalOf(check().toUtf8().constData()), DecimalOf("10"));
}

// On the sales invoice a stock's promotion fills the first discount and the
// money discount and paints the row orange; a line without one loses a
// typed discount and takes its banding colour. Without an account nothing
// changes and the progress bar stays at 0.
TEST_P(FaturaVariantsDb, TheSalesInvoiceTakesThePromotionIntoItsLines) {
    // The form works with today's date, so the promotion is made around it. A day on either side
    // keeps it in force even if midnight passes during the test.
    const QDate day = QDate::currentDate();
    const qint64 p =
        Insert(PosTables::PromosyonUrunMain, {{"BELGEKODU", "P1"},
                                              {"SUBEIDS", QString::number(sube)},
                                              {"ILKTARIH", day.addDays(-1).startOfDay()},
                                              {"SONTARIH", day.addDays(1).startOfDay()},
                                              {"CARITIPI", "H"}});
    Insert(PosTables::PromosyonUrunDetay, {{"BELGEID", p},
                                           {"STOKID", parca},
                                           {"INDIRIMYUZDE", Dec("12.5")},
                                           {"INDIRIMTUTAR", Dec("3")}});
    auto &form = Open<TfrmFaturaKayitSatis>();
    // Account and warehouse go in before the lines, because the promotion is looked up while
    // FillLine() fills a line, and the lookup needs both.
    form.edtCariID->setText(QString::number(cari));
    form.edtDepoID->setText(QString::number(depo));
    form.edtDepoAdi->setText(QStringLiteral("MERKEZ DEPO"));
    form.iActiveRow = 1;
    form.FillLine(QString::number(parca));
    form.iActiveRow = 2;
    form.FillLine(QString::number(tartili));
    ASSERT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
    ASSERT_EQ(form.grdMain->Cells(F::colStokID, 2), QString::number(tartili));
    // The default is -1, so an empty or unreadable cell cannot pass for a discount of 0.
    const auto number = [&](int ACol, int ARow) {
        return TextToDecimalDef(form.grdMain->Cells(ACol, ARow), TDecimal(-1));
    };
    EXPECT_EQ(number(F::colIsk1, 1), DecimalOf("12.5"));
    EXPECT_EQ(number(F::colIskTutar, 1), DecimalOf("3"));
    // The colour is asked per cell. Row 1 has a promotion and gets the promotion colour; once the
    // promotion is gone, the same call must give the row's ordinary banding.
    EXPECT_EQ(form.SatinalmaKontrolColor(F::colStokAdi, 1), TfrmFaturaKayitSatis::PromotionColor());
    EXPECT_EQ(number(F::colIsk1, 2), DecimalOf("0"));
    // The discounts reach the line's amount.
    form.grdMain->SetCells(F::colFiyat, 1, QStringLiteral("100"));
    form.CalculateRow(1, true);
    // 12.5 % of 100, and 3.
    EXPECT_EQ(number(F::colIndirimToplami, 1), DecimalOf("15.5"));

    // A typed discount on the second line, and the promotion withdrawn from
    // the first: the update gives both the no-promotion state.
    form.grdMain->SetCells(F::colIsk1, 2, QStringLiteral("7"));
    // Two things change together, the promotion and the account. The first update runs without an
    // account and must leave the typed 7 alone, even though the promotion is already gone.
    conn->Write(QStringLiteral("DELETE FROM TBL_POS_PROMOSYON_URUN_MAIN"));
    form.edtCariID->clear();
    form.UpdatePromotions();
    EXPECT_EQ(number(F::colIsk1, 2), DecimalOf("7")) << "no account: nothing changes";
    EXPECT_EQ(form.pBar->value(), 0);
    form.edtCariID->setText(QString::number(cari));
    form.UpdatePromotions();
    // The bar is back at 0 after a full run too, not just after the run that had nothing to do.
    EXPECT_EQ(form.pBar->value(), 0);
    for (int row : {1, 2}) {
        EXPECT_EQ(number(F::colIsk1, row), DecimalOf("0")) << row;
        EXPECT_EQ(number(F::colIskTutar, row), DecimalOf("0")) << row;
        EXPECT_EQ(form.SatinalmaKontrolColor(F::colStokAdi, row),
                  TPurchasePriceCheck::BandingColor(row))
            << row;
    }
    // The line amounts are calculated again by the update: the total discount falls from 15.5 to 0
    // without another call of CalculateRow().
    EXPECT_EQ(number(F::colIndirimToplami, 1), DecimalOf("0"));
}

// A purchase invoice that a price difference corrects can be neither saved
// again with F3 nor deleted; with Ctrl+F3 only its code changes. Without
// one, the delete goes through.
TEST_P(FaturaVariantsDb, APurchaseInvoiceWithAPriceDifferenceKeepsAllButItsCode) {
    // Two purchases are saved and only the first gets a price difference, so the same form shows
    // both the refusal and the ordinary deletion.
    const qint64 id = SavedPurchase(QStringLiteral("AF1"));
    const qint64 free = SavedPurchase(QStringLiteral("AF2"));
    FiyatFark(id);
    auto &form = Open<TfrmFaturaKayitAlis>();
    // Setting the ID loads the document. The next line makes sure of that, since the guards would
    // have nothing to refuse on an empty form.
    form.edtID->setText(QString::number(id));
    ASSERT_EQ(form.edtBelgeKodu->text(), QStringLiteral("AF1"));
    form.mMoAciklama->setPlainText(QStringLiteral("DEĞİŞTİ"));
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Bu Belgeye Daha Önce Fiyat Fark Faturası Kesilmiş.!\r\n"
                             "Üzerinde Değişiklik Yapılamaz.!"));
    form.btnDeleteClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Bu Belgeye Daha Önce Fiyat Fark Faturası Kesilmiş.!\r\n"
                             "Belge Silinemez.!"));
    EXPECT_TRUE(InvoiceStored(id));

    // The code and the description are changed together, so one save can show that the first is
    // stored and the second is not.
    form.edtBelgeKodu->setText(QStringLiteral("AF1-YENI"));
    form.mMoAciklama->setPlainText(QStringLiteral("DEĞİŞTİ"));
    prompt.Scripted().AnswerQuestion(true); // "Faturayı Kaydetmek İstiyor musunuz?"
    // Save() is the Ctrl+F3 way and btnSaveClick() the F3 way. Only this one gets past the
    // price-difference guard, after a question.
    form.Save();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT BELGEKODU FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                  .AsString(),
              QStringLiteral("AF1-YENI"))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT ACIKLAMA FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                    .AsString()
                    .isEmpty());

    form.edtID->setText(QString::number(free));
    // This is the answer to the delete's confirmation. The refused deletion above needed none,
    // because the guard stops it before anything is asked.
    prompt.Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_FALSE(InvoiceStored(free)) << prompt.Scripted().LastMessage().toStdString();
}

// The purchase save refuses a new invoice to a user without the insert
// right, unless it is a request transfer.
TEST_P(FaturaVariantsDb, ANewPurchaseInvoiceNeedsTheInsertRightUnlessItComesFromARequest) {
    // The right is withdrawn before the form opens, and the disabled btnNew confirms that the form
    // has seen it. btnSaveClick() is called directly and so has to check the right itself.
    conn->Write(QStringLiteral("UPDATE TBL_USER_PERMISSION SET ISINSERT = ? WHERE FORMID = ?"),
                {false, formIds["frmFaturaKayitAlis"]});
    auto &form = Open<TfrmFaturaKayitAlis>();
    ASSERT_FALSE(form.btnNew->isEnabled());
    const QString refusal = QStringLiteral("Yeni Kayıt Hakkınız Bulunmamaktadır.!");
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), refusal);
    // Marks the place in the message list, so the refusal from the first attempt is not counted
    // against the second.
    const int before = int(prompt.Scripted().Messages().size());
    form.fTalepID = QStringLiteral("5");
    // The result is ignored on purpose: this invoice is empty and may be refused for other
    // reasons. What matters is that the missing insert right is no longer one of them.
    form.btnSaveClick();
    const QStringList after = prompt.Scripted().Messages().mid(before);
    EXPECT_FALSE(after.contains(refusal)) << after.join('\n').toStdString();
}

// "Fiyat Fark Faturası": only on a saved invoice, with the right on the
// price-difference form; an existing difference is named and opened, a new
// one starts from this invoice.
TEST_P(FaturaVariantsDb, ThePriceDifferenceItemOpensTheExistingOneOrStartsANewOne) {
    const QString name = QStringLiteral("frmFiyatFarkFaturaKayit");
    QString loaded, startedFrom;
    StandIn(name, [&](QWidget *AParent) {
        auto *w = new QWidget(AParent);
        w->setObjectName(name);
        (new QPushButton(w))->setObjectName("btnNew");
        auto *id = new QLineEdit(w);
        id->setObjectName("edtID");
        QObject::connect(id, &QLineEdit::textChanged, [&](const QString &t) { loaded = t; });
        auto *list = new QPushButton(w);
        list->setObjectName("btnFaturaList");
        QObject::connect(list, &QPushButton::clicked,
                         [&, list] { startedFrom = list->property("Tag").toString(); });
        return w;
    });
    const qint64 id = SavedPurchase(QStringLiteral("AF1"));
    auto &form = Open<TfrmFaturaKayitAlis>();
    form.mnuFiyatFarkFaturasiClick();
    EXPECT_EQ(
        prompt.Scripted().LastMessage(),
        QStringLiteral("Fiyat Fark Faturası Yanlızca Kayıtlı Faturalar Üzerinden Kesilebilir.!"));
    form.edtID->setText(QString::number(id));
    form.mnuFiyatFarkFaturasiClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"));

    Allow(name);
    form.mnuFiyatFarkFaturasiClick();
    EXPECT_EQ(startedFrom, QString::number(id));
    EXPECT_TRUE(loaded.isEmpty());

    const qint64 belge = FiyatFark(id);
    // Cleared, so that the check at the end proves that no second difference was started from the
    // invoice.
    startedFrom.clear();
    form.mnuFiyatFarkFaturasiClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Bu Belgeye Daha Önce Fiyat Fark Faturası Kesilmiş.!"));
    EXPECT_EQ(loaded, QString::number(belge));
    // With a difference on record the item loads that document's ID and leaves btnFaturaList
    // alone, so the invoice is not corrected twice.
    EXPECT_TRUE(startedFrom.isEmpty());
}

// A sales invoice paid in cash is confirmed after its save, or followed by a
// new invoice when the company wants one after each save; one on credit is
// confirmed by the invoice's own save; a refused save confirms nothing.
TEST_P(FaturaVariantsDb, ACashSalesInvoiceIsConfirmedOrFollowedByANewOne) {
    // Alerts is the number of confirmations the save adds, and Cleared says whether the form is
    // empty again afterwards. The refused case leaves the account out, which is enough to stop the
    // save.
    struct TCase {
        const char *Name;
        int OdemeTuru; // 0 cash, 1 on credit
        const char *YeniKayit;
        bool WithAccount;
        int Alerts;
        bool Cleared; // a new invoice follows
    };
    const TCase cases[] = {
        {"cash", 0, "0", true, 1, false},
        {"cash, then a new invoice", 0, "1", true, 0, true},
        {"on credit", 1, "0", true, 1, false},
        {"refused", 0, "0", false, 0, false},
    };
    // User 1 gets a default warehouse and currency, since the cases below enter an account and a
    // line but never choose a warehouse.
    conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                               "VALUES (?, ?, ?)"),
                {1, depo, tl});
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case inserts the setting and the later ones update it, so there is a single
        // row of that name. It is written before the form opens.
        if (Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QStringLiteral("KAYITSONRASIYENIKAYIT")}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1",
                     {{"@NAME", "KAYITSONRASIYENIKAYIT"}, {"@VALUE", c.YeniKayit}});
        else
            conn->Write(
                QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                {QString::fromLatin1(c.YeniKayit), QStringLiteral("KAYITSONRASIYENIKAYIT")});
        auto &form = Open<TfrmFaturaKayitSatis>();
        if (c.WithAccount)
            form.edtCariID->setText(QString::number(cari));
        form.edtBelgeKodu->setText(QStringLiteral("SF-%1").arg(c.Name));
        form.iActiveRow = 1;
        form.FillLine(QString::number(parca));
        form.grdMain->SetCells(F::colFiyat, 1, QStringLiteral("10"));
        form.grdMain->SetCells(F::colDovizID, 1, QString::number(tl));
        form.grdMain->SetCells(F::colDovizKuru, 1, QStringLiteral("1"));
        form.CalculateRow(1, true);
        form.cbxOdemeTuru->setCurrentIndex(c.OdemeTuru);
        // The confirmation belongs to the checks' tests.
        form.IsShowSaveMessage = false;
        // The counter runs on through all the cases, so each one compares the difference and not
        // the total.
        const int before = module.AlertOk()->ShownCount();
        // A cash invoice asks how it is collected; the cashier leaves it.
        int asked = 0;
        // The answer is queued only where the dialog is expected: a cash invoice that gets as far
        // as collection. Leaving that dialog does not undo the save, as the cash cases still
        // expect a saved invoice.
        if (c.OdemeTuru == 0 && c.WithAccount)
            prompt.Scripted().AnswerModal([&asked](QDialog &) {
                ++asked;
                return int(QDialog::Rejected);
            });
        const bool saved = form.btnSaveClick();
        EXPECT_EQ(asked, c.OdemeTuru == 0 && c.WithAccount ? 1 : 0);
        EXPECT_EQ(saved, c.WithAccount) << prompt.Scripted().Messages().join('\n').toStdString();
        EXPECT_EQ(module.AlertOk()->ShownCount() - before, c.Alerts);
        // An empty ID means that a new invoice has replaced the saved one. A refused save never
        // had an ID, so it is left out of this check.
        if (saved)
            EXPECT_EQ(form.edtID->text().isEmpty(), c.Cleared);
    }
}

// "Fiyat Değişiklik Föyüne Aktar" of the purchase and the sales invoice:
// nothing for a new invoice, refused without the right on the sheet,
// otherwise the sheet opened for the saved invoice and its warehouse.
TEST_P(FaturaVariantsDb, ThePriceChangeSheetOpensForTheSavedInvoiceOnly) {
    const QString name = QStringLiteral("frmFiyatDegisiklikFoyu");
    int opened = 0;
    // Counts how often the sheet is created. Both kinds must end up using the same instance.
    StandIn(name, [&](QWidget *AParent) {
        ++opened;
        auto *w = new QWidget(AParent);
        w->setObjectName(name);
        return w;
    });
    const qint64 id = SavedPurchase(QStringLiteral("AF1"));
    for (int tip : {1, 2}) {
        SCOPED_TRACE(tip);
        F &form = OpenKind(tip);
        QAction *item = form.findChild<QAction *>(QStringLiteral("mnuFiyatDegisiklikFoyu"));
        ASSERT_NE(item, nullptr);
        // A new invoice has no ID to hand over, and the item then does nothing at all, without
        // even a message.
        const int messages = int(prompt.Scripted().Messages().size());
        item->trigger();
        EXPECT_EQ(int(prompt.Scripted().Messages().size()), messages) << "a new invoice";
        form.edtID->setText(QString::number(id));
        // The refusal can be tested in the first round only, because the right given by Allow()
        // stays for the second.
        if (tip == 1) {
            item->trigger();
            EXPECT_EQ(prompt.Scripted().LastMessage(),
                      QStringLiteral("Fiyat Değişiklik Föyünü Görme Yetkiniz Yok.!"));
            EXPECT_EQ(opened, 0);
            Allow(name);
        }
        item->trigger();
        QWidget *sheet = FormRegistry().Instance(name);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(opened, 1) << "an open sheet is brought to the front";
        // The sheet receives its source through properties set by name: the invoice, its warehouse
        // and the procedure that reads the lines. The caller thus needs no knowledge of the
        // sheet's class.
        EXPECT_EQ(sheet->property("fBelgeID").toLongLong(), id);
        EXPECT_EQ(sheet->property("DepoID").toLongLong(), depo);
        EXPECT_EQ(sheet->property("ProcedureName").toString(),
                  QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE;1"));
    }
}

// The sales return hands a saved invoice to a new warehouse voucher.
TEST_P(FaturaVariantsDb, TheSalesReturnHandsItselfToAWarehouseVoucher) {
    const QString name = QStringLiteral("frmDepoFisKayitGiris");
    // Stays null until the factory has run, so it also shows whether a voucher was created at all.
    QPointer<QWidget> voucher;
    StandIn(name, [&](QWidget *AParent) {
        voucher = new QWidget(AParent);
        voucher->setObjectName(name);
        return voucher.data();
    });
    auto &form = Open<TfrmFaturaKayitSatisIade>();
    form.mnuDepoGirisFisineAktar->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Yanlız Kayıtlı Belgeler Aktarılabilir.!"));
    // A header without lines is enough, because the item passes on the document's ID and leaves
    // the reading of lines to the voucher.
    const qint64 id = InsertHeader(*conn, QStringLiteral("SI1"), 4, cari);
    form.edtID->setText(QString::number(id));
    form.mnuDepoGirisFisineAktar->trigger();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"));
    // The refusal must come before the form is created, not after.
    EXPECT_TRUE(voucher.isNull());

    Allow(name);
    form.mnuDepoGirisFisineAktar->trigger();
    ASSERT_FALSE(voucher.isNull());
    EXPECT_EQ(voucher->property("fBelgeID").toLongLong(), id);
    // The transfer type tells the voucher that the ID in fBelgeID belongs to an invoice.
    EXPECT_EQ(voucher->property("TransferType").toInt(), int(ttFatura));
}

// A POS invoice is saved again only by Ctrl+F3, with the POS right of its
// kind or an authorised password for it; F3 alone saves nothing.
TEST_P(FaturaVariantsDb, APosInvoiceIsSavedOnlyByCtrlF3WithItsRightOrAPassword) {
    // Asked says whether the password is requested, which happens only with Ctrl and without the
    // right. Saved follows from Ctrl together with either the right or the password.
    struct TCase {
        int Tip;
        const char *Right;
        bool Held;     // the user holds the right
        bool Password; // an authorised user gives his password
        Qt::KeyboardModifiers Mods;
        bool Saved;
        bool Asked;
    };
    // The cases without the right first: once given, it stays.
    const TCase cases[] = {
        {36, "POSSATISYETKI", false, true, Qt::ControlModifier, true, true},
        {36, "POSSATISYETKI", false, false, Qt::ControlModifier, false, true},
        {37, "POSIADEYETKI", false, true, Qt::ControlModifier, true, true},
        {37, "POSIADEYETKI", false, false, Qt::ControlModifier, false, true},
        {36, "POSSATISYETKI", true, false, Qt::NoModifier, false, false},
        {36, "POSSATISYETKI", true, false, Qt::ControlModifier, true, false},
    };
    // The right is given once, at the first case that needs it. Cases without it placed after that
    // point would wrongly find it held.
    bool granted = false;
    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Tip << " held " << c.Held << " password " << c.Password
                                        << " mods " << int(c.Mods));
        if (c.Held && !granted) {
            GrantSpecial(QString::fromLatin1(c.Right));
            granted = true;
        }
        // Each case saves an invoice of its own with a new code, so a description stored by an
        // earlier case cannot be mistaken for this one's.
        TDocument d = NewInvoice(QStringLiteral("POS%1").arg(++n), c.Tip);
        AddLine(d, parca, "2", "10", "20");
        ASSERT_TRUE(Save(d)) << prompt.Scripted().LastMessage().toStdString();
        const qint64 id = d.ID();
        F &form = OpenKind(c.Tip);
        form.edtID->setText(QString::number(id));
        // The confirmation belongs to the checks' tests.
        form.IsShowSaveMessage = false;
        // The button is disabled for POS kinds, so the key is the only way left to save.
        ASSERT_FALSE(form.btnSave->isEnabled());
        form.mMoAciklama->setPlainText(QStringLiteral("DÜZELTİLDİ"));
        // While this object lives, it answers in place of the password dialog and records the name
        // of the right asked for.
        TAuthorizedPasswordScope password([&](const QString &) { return c.Password; });
        const int before = int(prompt.Scripted().Messages().size());
        // The event is handed to the form's key handler directly, with no need for focus or a
        // visible window.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F3, c.Mods);
        form.FormKeyDown(&key);
        // The description is read back from the database, because the form would show the typed
        // text whether or not the save went through.
        const QString stored =
            Scalar(QStringLiteral("SELECT ACIKLAMA FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                .AsString();
        EXPECT_EQ(stored == QStringLiteral("DÜZELTİLDİ"), c.Saved)
            << prompt.Scripted().LastMessage().toStdString();
        EXPECT_EQ(password.Asked(),
                  c.Asked ? QStringList{QString::fromLatin1(c.Right)} : QStringList{});
        const QStringList shown = prompt.Scripted().Messages().mid(before);
        // The refusal belongs to a password that was asked for and not given. F3 alone ends
        // without this message, although it saves nothing either.
        EXPECT_EQ(shown.contains(QStringLiteral("Belge Düzenleme Yetkiniz Yok.!")),
                  c.Asked && !c.Password)
            << shown.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaVariantsDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
