// The three kinds of waybill the program opens: their names, captions, types
// and browse filters, what each offers of the grid menu, their opening by
// movement type and as the cost detail's targets, the waybill grid's own
// reading of the shared line commands, the model grid's menu and the code
// button's list. Offscreen, with the scripted prompt.
#include "documents/waybills/IrsaliyeVariants.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/forms/FormRouter.h"
#include "core/hooks/Finance.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/DocumentsForms.h"
#include "documents/invoices/FaturaPopups.h"
#include "documents/order/SiparisKayit.h"
#include "documents/waybills/IrsaliyeList.h"
#include "stock/lookups/StokMaliyetDetayi.h"
#include "tests/documents/IrsaliyeFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/CardRights.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

namespace {
using F = TfrmIrsaliyeKayit;

// Fixture that gives a waybill form what it reads from globals: a user, granted rights, an action
// list and the registered document forms. SetUp puts these in place on top of the base's database,
// OpenKind builds the forms on the base's connection, and TearDown destroys the forms before it
// resets the globals they lean on. A test drives a form through its fields and menu actions, and
// the scripted prompt answers and records the messages and windows.
class IrsaliyeVariantsDb : public IrsaliyeDb {
protected:
    // The base runs first because db, conn, depo and tl come from it. The module's own connection
    // then opens the same database by its connection string, and user 1 is used alike for its
    // session, CurrentUser, the rights and the defaults row; a different id in one place would
    // separate the user from his rights.
    void SetUp() override {
        IrsaliyeDb::SetUp();
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        // The rule answers true for whatever form is asked about, so a test about opening or menus
        // does not depend on visibility settings.
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        SetFormHost(nullptr);
        // Allow appends to the list it finds, so the list starts empty here and actions of an
        // earlier test cannot remain in it.
        ActionList().Assign({});
        for (const TIrsaliyeVariant &v : IrsaliyeVariants())
            Allow(v.FormName);
        for (const char *order : {"frmSiparisKayitAlis", "frmSiparisKayitSatis"})
            Allow(QLatin1String(order));
        RegisterDocumentsForms();
        // User 1 gets a default warehouse and currency, the same depo and tl that the orders in
        // the tests are written with.
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
    }
    // The order matters: the forms hold the raw conn pointer and may still look at the user and
    // the actions while they go, so they are destroyed before those are reset and before the
    // base's TearDown.
    void TearDown() override {
        // The instance is deleted while its factory is still registered; then the name is freed
        // for the next test.
        for (const QString &name : standIns) {
            delete FormRegistry().Instance(name);
            FormRegistry().RemoveFormFactory(name);
        }
        // A QPointer turns null when its form has been destroyed elsewhere, so such a form is
        // skipped here instead of being deleted twice.
        for (QPointer<F> &form : forms)
            if (form) {
                // A yes is queued before each delete, so that a question the form asks about
                // unsaved input on its way out finds an answer.
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        // Forms opened through OpenDocumentForm are not in the forms list; they are found by name
        // in the registry.
        for (const char *name :
             {"frmIrsaliyeKayitAlis", "frmIrsaliyeKayitSatis", "frmIrsaliyeKayitAlisIade",
              "frmSiparisKayitAlis", "frmSiparisKayitSatis"})
            if (QWidget *open = FormRegistry().Instance(QLatin1String(name))) {
                prompt.Scripted().AnswerQuestion(true);
                delete open;
            }
        // Objects released with deleteLater wait for an event loop that a test does not run.
        // Sending their events here destroys them while the user and the connection still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The list's movement type filter is a global, so a test that failed while a list was open
        // must not pass its filter on.
        ListHareketTipID = 0;
        ActionList().Assign({});
        SetFormActionVisibility({});
        CurrentUser.reset();
        IrsaliyeDb::TearDown();
    }
    // Makes a form openable for user 1: the procedure stores the form name and returns its id, the
    // rights are granted on that id, and an action with the same name and id joins the global
    // list. The fixture's owner object keeps the action alive until after TearDown has emptied the
    // list, so the list holds no dangling pointer.
    void Allow(const QString &AName) {
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}}));
        GrantEveryRight(*conn, 1, id);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(AName);
        // This has to be the id the rights were granted on, or the action would be checked against
        // another form's rights.
        action->fFormID = id;
        // The list is replaced as a whole, so its present actions are copied and handed back
        // together with the new one.
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
    }
    // Registers a test's own factory under a form name and remembers the name, from which TearDown
    // removes both the instance and the factory.
    void StandIn(const QString &AName, TFormFactory AFactory) {
        FormRegistry().RegisterFormFactory(AName, std::move(AFactory));
        standIns << AName;
    }
    // Builds the form of a movement type: 7 gives the purchase form, 8 the sales form and every
    // other value the purchase return form. Forms from earlier calls stay open beside the new one
    // until TearDown.
    F &OpenKind(int ATip) {
        F *form = nullptr;
        if (ATip == HareketTip::AlisIrsaliyesi)
            form = new TfrmIrsaliyeKayitAlis(nullptr, conn.get());
        else if (ATip == HareketTip::SatisIrsaliyesi)
            form = new TfrmIrsaliyeKayitSatis(nullptr, conn.get());
        else
            form = new TfrmIrsaliyeKayitAlisIade(nullptr, conn.get());
        // The form is recorded before it is activated, so TearDown finds it even if activation
        // goes wrong.
        forms.push_back(form);
        // The form is not shown on a screen, so its activation step is called by hand.
        form->FormActivate();
        return *form;
    }
    // The stock's line at grid row ARow through the line entry, in boxes of
    // twelve with AKoli.
    static void Line(F &AForm, int ARow, qint64 AStok, const char *AMiktar, qint64 AKoli = 0) {
        // The stock edit has no row argument, so the row is made the active one before the stock
        // id is typed.
        AForm.iActiveRow = ARow;
        AForm.edtStokID->setText(QString::number(AStok));
        // Unit and multiplier go in together and ahead of the calculation: with 12 in the
        // multiplier, a quantity of 2 means 24 pieces. Without AKoli the line keeps the unit that
        // its stock brought.
        if (AKoli) {
            AForm.grdMain->SetCells(F::colBirimID, ARow, QString::number(AKoli));
            AForm.grdMain->SetCells(F::colBirimCarpan, ARow, QStringLiteral("12"));
        }
        AForm.grdMain->SetCells(F::colMiktar, ARow, QString::fromLatin1(AMiktar));
        AForm.CalculateRow(ARow, true);
    }
    // Reads a cell as a number. Text that cannot be read as one gives -1, which keeps an
    // unreadable cell apart from a real zero.
    static TDecimal Cell(const F &AForm, int ACol, int ARow) {
        return TextToDecimalDef(AForm.grdMain->Cells(ACol, ARow), TDecimal(-1));
    }
    // The captions of the menu's shown items, separators left out.
    static QStringList Shown(const QMenu &AMenu) {
        // One level only: a submenu appears as its own caption, and its items need a second call
        // on that submenu.
        QStringList items;
        for (const QAction *a : AMenu.actions())
            if (a->isVisible() && !a->isSeparator())
                items << a->text();
        return items;
    }

    TdmdPrj module;
    // Parent of the actions made by Allow; they live as long as the fixture.
    QObject owner;
    QStringList standIns;
    // Weak pointers, because a form may be destroyed before TearDown reaches it.
    std::vector<QPointer<F>> forms;
};

// What each kind is: its type, names, browse filter, page caption and the
// menu items it shows or hides.
TEST_P(IrsaliyeVariantsDb, EachKindHasItsNameCaptionTypeFilterAndMenu) {
    // Foy tells whether the menu shows the transfer to the price change sheet, which belongs to
    // type 7 alone.
    struct Case {
        int Tip;
        const char *Name, *Caption;
        bool Foy;
    } cases[] = {
        {7, "frmIrsaliyeKayitAlis", "Alış İrsaliyesi", true},
        {8, "frmIrsaliyeKayitSatis", "Satış İrsaliyesi", false},
        {9, "frmIrsaliyeKayitAlisIade", "Alış İade İrsaliyesi", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = OpenKind(c.Tip);
        EXPECT_EQ(form.HareketTipID(), c.Tip);
        EXPECT_EQ(form.objectName(), QLatin1String(c.Name));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(form.pgMain->tabText(0), QString::fromUtf8(c.Caption));
        // The size is asserted, not merely expected, because the next lines read element 0. A
        // second condition would also narrow the browsing beyond the movement type.
        ASSERT_EQ(form.WhereCondition().size(), 1u);
        EXPECT_EQ(form.WhereCondition()[0].Column, QStringLiteral("HAREKETTIPID"));
        EXPECT_EQ(form.WhereCondition()[0].Value.toInt(), c.Tip);
        EXPECT_EQ(Shown(*form.popGrid).contains(QStringLiteral("Fiyat Değişiklik Föyüne Aktar")),
                  c.Foy);
    }
    // What a kind does not offer goes with its key; the other items stay.
    F &form = OpenKind(HareketTip::SatisIrsaliyesi);
    // The item is made visible first, so the count taken next surely includes it and hiding it has
    // something to change.
    form.mnuTopluSiparisIrsaliyeDonusumu->setVisible(true);
    const qsizetype shown = Shown(*form.popGrid).size();
    form.HideMenuItems({"Toplu Sipariş İrsaliye Dönüşümü", "Dönüşüm - Kaynak"});
    EXPECT_FALSE(form.mnuTopluSiparisIrsaliyeDonusumu->isVisible());
    // Two keys were given but the count drops by one: the first hides the item shown above, and
    // the second takes no further shown item away.
    EXPECT_EQ(Shown(*form.popGrid).size(), shown - 1);
}

// The line grid's commands in the menu's order after the base's items and
// the line deletion, and the model grid's "İşlemler" first.
TEST_P(IrsaliyeVariantsDb, TheMenusHoldTheirItemsInOrder) {
    F &form = OpenKind(HareketTip::SatisIrsaliyesi);
    QStringList items = Shown(*form.popGrid);
    const qsizetype first = items.indexOf(QStringLiteral("Fiyatları Güncelle"));
    // A missing caption gives -1 and a caption at the very top gives 0; both fail, since the
    // base's items have to come first. Comparing from this position on leaves those base items out
    // of the list below.
    ASSERT_GT(first, 0);
    EXPECT_EQ(items.mid(first), (QStringList{"Fiyatları Güncelle",
                                             "Satınalma Fiyat Güncelle",
                                             "Stok Fiyatları",
                                             "Alt Satırlara Uygula",
                                             "Ürün İmport",
                                             "Hızlı Gruplandırma",
                                             "Stok Kartına Git",
                                             "Cari Kartına Git",
                                             "Ürün Seri Numaraları",
                                             "Döviz Tipi",
                                             "Plasiyer",
                                             "İskonto Bilgileri",
                                             "Ürüne Ürün İskontosu",
                                             "Ürüne Ürün İskontolarını Temizle",
                                             "Toplu Etiket Basımı",
                                             "Cari Stok Listesi",
                                             "KDV Matrah Raporu",
                                             "Sipariş Hareketleri",
                                             "Gramaj Raporu",
                                             "Grup Detay Raporu",
                                             "Stok Fiyat Miktar Raporu",
                                             "Depo Bakiyeleri",
                                             "Stok Hareket Raporu",
                                             "Stok Maliyet Geçmişi"}));
    EXPECT_EQ(form.FiyatlarGncelle1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(form.StokMaliyetGemii1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H));
    EXPECT_EQ(Shown(*form.popModel), (QStringList{"İşlemler", "Model Kartına Git",
                                                  "Cari Kartına Git", "İskonto Bilgileri"}));
    // The submenu is read on its own because the list above holds just its caption.
    EXPECT_EQ(Shown(*form.mnuModelIslemler),
              (QStringList{"Satır Ekle", "Satır Sil", "Excele Gönder"}));
}

// Movement types 5 to 9 open their forms with the document loaded; the
// purchase and purchase return waybills (and the purchase order) take the
// stock card's cost lines, the others do not.
TEST_P(IrsaliyeVariantsDb, MovementTypesOpenTheirFormsAndThePurchaseKindsTakeCostLines) {
    // A full catalogue is built here, apart from the short global list of SetUp. The owner is
    // declared before the list, so it is destroyed after it and the list's actions outlive the
    // list.
    QObject catalogueOwner;
    TActionList catalogue;
    catalogue.Assign(CreateActionList(&catalogueOwner, conn.get()));
    // Target is true for 5, 7 and 9, the purchase side, and false for the sales types 6 and 8.
    struct Case {
        int Tip;
        const char *Form;
        bool Target;
    } cases[] = {
        {5, "frmSiparisKayitAlis", true},      {6, "frmSiparisKayitSatis", false},
        {7, "frmIrsaliyeKayitAlis", true},     {8, "frmIrsaliyeKayitSatis", false},
        {9, "frmIrsaliyeKayitAlisIade", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Form);
        const QString name = QLatin1String(c.Form);
        // The action's name is the form's with the prefix exchanged: frmSiparisKayitAlis becomes
        // actSiparisKayitAlis.
        TKemviraAction *action = catalogue.FindByName(QStringLiteral("act") + name.mid(3));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->CanOpen());
        qint64 id = 0;
        // Waybills, from type 7 on, are saved with one line; the orders 5 and 6 are stored as a
        // bare header, which is enough to be opened by id.
        if (c.Tip >= 7) {
            TDocument d = NewWaybill(QStringLiteral("B-%1").arg(c.Tip), c.Tip);
            AddWaybillLine(d, parca, "1", "10");
            ASSERT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
            id = d.ID();
        } else {
            id = CallProc(*conn, "SP_SIPARIS_MAIN_INSERT;1",
                          {{"@BELGEKODU", QStringLiteral("B-%1").arg(c.Tip)},
                           {"@CARIID", cari},
                           {"@BELGETARIHI", QDateTime(QDate(2026, 3, 10), QTime(0, 0))},
                           {"@HAREKETTIPID", c.Tip},
                           {"@DEPOID", depo},
                           {"@DOVIZID", tl}});
        }
        // The target is an open form, not a property of the type. Each case has its own type, so
        // the forms left open by earlier cases do not answer here.
        EXPECT_EQ(StokMaliyetHedef(c.Tip), nullptr) << "no form open yet";
        ASSERT_TRUE(OpenDocumentForm(QString::number(c.Tip), QString::number(id)));
        // The open form is looked up by name in the registry, and its id field proves that the
        // stored document was loaded and not an empty form opened.
        auto *form = qobject_cast<TfrmGridTanim *>(FormRegistry().Instance(name));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->edtID->text(), QString::number(id));
        IStokMaliyetHedef *hedef = StokMaliyetHedef(c.Tip);
        // A sales form is open at this point too, so a null here is a refusal by kind and not a
        // form that is missing.
        EXPECT_EQ(hedef != nullptr, c.Target);
        if (hedef)
            EXPECT_EQ(hedef->MaliyetHedefGrid(), form->grdMain);
    }
    EXPECT_TRUE(FormRegistry().HasFactory(QStringLiteral("frmlstIrsaliye")));
}

// "Alt Satırlara Uygula" takes the quantity, the price and the first three
// discounts only: the price of 12 gives a later line of six pieces the price
// 12 and the price of a piece 2; the lines above keep theirs.
TEST_P(IrsaliyeVariantsDb, AValueGoesDownTheLinesOfItsColumnsOnly) {
    struct Case {
        int Col;
        const char *Value;
        bool Applied;
    } cases[] = {
        {F::colMiktar, "3", true}, {F::colFiyat, "12", true}, {F::colIsk1, "5", true},
        {F::colIsk3, "2", true},   {F::colKDV, "1", false},   {F::colIsk4, "4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Col);
        // Each case gets a new form, so a value applied by the case before cannot pass for this
        // one's.
        F &form = OpenKind(HareketTip::AlisIrsaliyesi);
        Line(form, 1, parca, "1");
        Line(form, 2, parca, "1");
        Line(form, 3, tartili, "1");
        form.grdMain->SetCells(F::colBirimCarpan, 3, QStringLiteral("6"));
        // Both values are read before the source changes; they are what an untouched line must
        // still show.
        const TDecimal above = Cell(form, c.Col, 1);
        const TDecimal below = Cell(form, c.Col, 3);
        form.grdMain->SetCells(c.Col, 2, QString::fromLatin1(c.Value));
        // The command takes no arguments, so its line and column are set beforehand through the
        // active row and the selected cell.
        form.iActiveRow = 2;
        form.grdMain->SelectCell(c.Col, 2);
        form.AltSatrlaraUygula1->trigger();
        EXPECT_EQ(Cell(form, c.Col, 1), above);
        EXPECT_EQ(Cell(form, c.Col, 3), c.Applied ? DecimalOf(c.Value) : below);
        // The piece price is worked out again from the line's own multiplier: 12 divided by 6
        // gives 2.
        if (c.Col == F::colFiyat)
            EXPECT_EQ(Cell(form, F::colIlkFiyat, 3), DecimalOf("2"));
    }
}

// The waybill's side of the shared commands: the prices of its price type in
// its unit, the buying or selling rates of its kind for a line's currency,
// the reports on its own procedures and their refusals for a new waybill.
TEST_P(IrsaliyeVariantsDb, TheSharedCommandsReadTheWaybillsColumnsAndKind) {
    // Clears the hook when the test is left, also by a failed assertion, because the lambda refers
    // to local variables that would no longer exist.
    struct TRestore {
        ~TRestore() { Hooks().Finance.ChooseLineCurrency = nullptr; }
    } restore;
    std::vector<int> sides;
    // Records which side's rates were asked for and returns no currency, so the test needs no
    // dialog.
    Hooks().Finance.ChooseLineCurrency = [&](QWidget *, TConnection *, int, int AAlisSatis,
                                             const TDecimal &, const TDecimal &,
                                             const TDecimal &) -> std::optional<TLineCurrency> {
        sides.push_back(AAlisSatis);
        return std::nullopt;
    };
    for (int tip : {7, 8, 9}) {
        F &form = OpenKind(tip);
        Line(form, 1, parca, "1");
        form.iActiveRow = 1;
        form.StokDvizTipi1->trigger();
    }
    // One entry per form in the order 7, 8, 9: the purchase return counts as a purchase and takes
    // 0, the sale takes 1.
    EXPECT_EQ(sides, (std::vector<int>{0, 1, 0})) << "purchases take the buying rate";

    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("8")}});
    F &form = OpenKind(HareketTip::AlisIrsaliyesi);
    Line(form, 1, parca, "2", koli);
    Line(form, 2, tartili, "1");
    for (int r : {1, 2})
        form.grdMain->SetCells(F::colFiyat, r, QStringLiteral("15"));
    // Without a price type the command has to refuse with its message; the calls are cleared so
    // that this message is the single one recorded.
    form.edtFiyatTipID->clear();
    prompt.Scripted().ClearCalls();
    form.FiyatlarGncelle1->trigger();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Fiyat Tip Seçimi Yapılmamış.!"});
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    form.FiyatlarGncelle1->trigger();
    EXPECT_EQ(Cell(form, F::colIlkFiyat, 1), DecimalOf("8"));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("96"));
    EXPECT_EQ(Cell(form, F::colFiyat, 2), DecimalOf("15")) << "no price of the type";
    EXPECT_EQ(Cell(form, F::colAraToplam, 1), DecimalOf("192"));

    // A new waybill has no reports.
    for (const auto &[action, text] :
         {std::pair{form.KDVMatrahRaporu1,
                    "KDV Matrah Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"},
          std::pair{form.GramajRaporu1, "Gramaj Raporu Kayıtlı Belgeler Üzerinde Alınabilir.!"},
          std::pair{form.GrupDetayRaporu1, "Lütfen Kayıtlı Bir Belge Çağırınız.!"}}) {
        // Cleared for each report, so the comparison covers exactly the messages of this one
        // action.
        prompt.Scripted().ClearCalls();
        action->trigger();
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(text)});
        // The refusal comes before a report window is opened, not from inside one.
        EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    }
    // Row 5 has no stock, and this report needs the stock of the grid's current row.
    form.grdMain->SetRow(5);
    prompt.Scripted().ClearCalls();
    form.SipariHareketleri1->trigger();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{"Lütfen Sipariş Detayını Görmek İstediğiniz Stoğu Seçerek Rapor "
                          "Alınız.!"});

    // A stored one: the VAT-base window reads its lines.
    TDocument d = NewWaybill(QStringLiteral("K-1"));
    AddWaybillLine(d, parca, "2", "10");
    AddWaybillLine(d, tartili, "1", "20");
    ASSERT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
    // Putting the stored id into the form turns the new waybill into a saved one, for which the
    // same report now opens.
    form.edtID->setText(QString::number(d.ID()));
    // Starting at -1 keeps a window that did not open, or one of another class, apart from an
    // empty report with 0 rows.
    int rows = -1;
    // The answer runs while the window is open, which is when its grid can be read; returning
    // Rejected then closes it.
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        if (auto *popup = qobject_cast<TfrmBelgeRaporPopup *>(&ADialog))
            rows = popup->grdListDBTableView1->RowCount();
        return int(QDialog::Rejected);
    });
    form.KDVMatrahRaporu1->trigger();
    EXPECT_EQ(rows, 2);
}

// "Fiyat Değişiklik Föyüne Aktar" of the purchase waybill: nothing for a new
// one, otherwise the sheet opened for the stored waybill and its warehouse
// through the waybill's procedure.
TEST_P(IrsaliyeVariantsDb, ThePurchaseWaybillHandsItselfToThePriceChangeSheet) {
    const QString name = QStringLiteral("frmFiyatDegisiklikFoyu");
    int opened = 0;
    // A plain widget takes the sheet's place. Values set on it under undeclared names are kept by
    // Qt as dynamic properties, so the test can read what the waybill handed over.
    StandIn(name, [&](QWidget *AParent) {
        ++opened;
        auto *w = new QWidget(AParent);
        w->setObjectName(name);
        return w;
    });
    // The sheet is opened like other forms, so its name needs an action and rights as well.
    Allow(name);
    // The cast holds because OpenKind builds this class for the purchase type.
    auto &form = static_cast<TfrmIrsaliyeKayitAlis &>(OpenKind(HareketTip::AlisIrsaliyesi));
    // The form has no id yet, so the sheet's factory must not run.
    form.FiyatDeiiklikFyneAktar1->trigger();
    EXPECT_EQ(opened, 0);
    TDocument d = NewWaybill(QStringLiteral("F-1"));
    AddWaybillLine(d, parca, "1", "10");
    ASSERT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
    form.edtID->setText(QString::number(d.ID()));
    form.FiyatDeiiklikFyneAktar1->trigger();
    QWidget *sheet = FormRegistry().Instance(name);
    ASSERT_NE(sheet, nullptr);
    // One opening in all: the second trigger opened the sheet, the first did not.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sheet->property("fBelgeID").toLongLong(), d.ID());
    EXPECT_EQ(sheet->property("DepoID").toLongLong(), depo);
    EXPECT_EQ(sheet->property("ProcedureName").toString(),
              QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_IRSALIYE_BROWSE;1"));
}

// The model grid: a row inserted before the active one; a new row removed, a
// stored one marked deleted and kept hidden.
TEST_P(IrsaliyeVariantsDb, TheModelGridsRowsAreInsertedAndDeleted) {
    F &form = OpenKind(HareketTip::SatisIrsaliyesi);
    TDocumentGrid &grid = *form.grdModel;
    grid.SetCells(F::colStokKodu, 1, QStringLiteral("M001"));
    // The id makes row 1 a stored row. Row 2 gets none and so counts as new, which decides below
    // how each is deleted.
    grid.SetCells(F::colID, 1, QStringLiteral("55"));
    grid.SetCells(F::colStokKodu, 2, QStringLiteral("M002"));
    const int rows = grid.RowCount();
    form.iModelActiveRow = 2;
    form.MenuItem3->trigger();
    // The new empty row takes position 2 and pushes M002 down to 3, so the grid grows by one.
    EXPECT_TRUE(grid.Cells(F::colStokKodu, 2).isEmpty());
    EXPECT_EQ(grid.Cells(F::colStokKodu, 3), QStringLiteral("M002"));
    EXPECT_EQ(grid.RowCount(), rows + 1);
    // M002 has no id, so deleting it takes the row out and the count returns to its starting
    // value.
    grid.SetRow(3);
    form.MenuItem4->trigger();
    EXPECT_EQ(grid.RowCount(), rows);
    // Row 1 carries id 55, so it stays in the grid with its mark; removing it would lose the id
    // that tells which stored row is to go.
    grid.SetRow(1);
    form.MenuItem4->trigger();
    EXPECT_EQ(grid.Cells(F::colIsDelete, 1), QStringLiteral("1"));
    EXPECT_TRUE(grid.IsRowHidden(1));
    // Deleting does not shrink the grid below eleven rows.
    EXPECT_GE(grid.RowCount(), 11);
}

// The code's button lists the waybills of the form's kind (the list's
// filter back to none after it closes) and loads the one chosen.
TEST_P(IrsaliyeVariantsDb, TheCodeButtonListsTheKindsWaybillsAndLoadsTheChoice) {
    // Two sales waybills and one purchase waybill, so a list without the type filter would show
    // A-1 as well.
    for (const auto &[kod, tip] : {std::pair{"S-1", 8}, std::pair{"A-1", 7}, std::pair{"S-2", 8}}) {
        TDocument d = NewWaybill(QLatin1String(kod), tip);
        AddWaybillLine(d, parca, "1", "10");
        ASSERT_TRUE(SaveWaybill(d)) << LastMessage().toStdString();
    }
    F &form = OpenKind(HareketTip::SatisIrsaliyesi);
    QStringList shown;
    int filter = -1;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        EXPECT_EQ(ADialog.objectName(), QStringLiteral("frmlstIrsaliye"));
        auto *list = qobject_cast<TfrmlstMain *>(&ADialog);
        // The list's contents are created before its rows are read.
        list->EnsureCreated();
        // The filter is read while the list is open, since it is back at 0 once the click has
        // returned.
        filter = ListHareketTipID;
        const TDataSet &rows = list->grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            shown << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
        return Choose(ADialog, QStringLiteral("BELGEKODU"), QStringLiteral("S-1"));
    });
    form.edtBelgeKoduButtonClick();
    EXPECT_EQ(filter, HareketTip::SatisIrsaliyesi);
    EXPECT_EQ(ListHareketTipID, 0);
    // Sorted because the order of the list is not what is being tested.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"S-1", "S-2"}));
    EXPECT_EQ(form.edtBelgeKodu->text(), QStringLiteral("S-1"));
    EXPECT_EQ(form.grdMain->Cells(F::colStokID, 1), QString::number(parca));
}

// Runs each test above once for every database in TestBackends() and puts the database's name into
// the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeVariantsDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
