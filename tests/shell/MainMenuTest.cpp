/*
 * These tests build the main menu bar from the menu tree and the action catalogue, then check it
 * through the QMenuBar a user would see. The fixture fills the shared action list before a test
 * and empties it afterwards, while each test calls Build() itself, so it can hide, disable or drop
 * actions first. What an entry runs arrives in two recorders, one for actions and one for
 * reconnecting. Lookups by caption walk the menus, lookups by name use the entries' object names,
 * and HideEmptyMenuItems runs after Build() where a test needs it.
 */
#include "shell/MainMenu.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/forms/FormHelpers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// The menu bar's tree as a list of paths, "Top > Sub > entry caption".
void CollectEntries(const QMenu *AMenu, const QString &APath, QList<QAction *> &AEntries) {
    for (QAction *a : AMenu->actions()) {
        // An action that carries a menu stands for a submenu and is descended into, so only leaves
        // reach AEntries, depth first in menu order.
        if (const QMenu *sub = a->menu())
            CollectEntries(sub, APath + QStringLiteral(" > ") + sub->title(), AEntries);
        else if (!a->isSeparator())
            AEntries << a;
    }
}

// The caption must match exactly, inner double spaces included; the first match wins and an absent
// one gives nullptr.
QMenu *TopMenu(QMenuBar &ABar, const QString &ACaption) {
    for (QAction *a : ABar.actions())
        if (a->menu() && a->menu()->title() == ACaption)
            return a->menu();
    return nullptr;
}

// A null menu gives null back, so lookups can be nested: a missing outer level ends as nullptr in
// the expectation instead of a crash.
QMenu *SubMenu(QMenu *AMenu, const QString &ACaption) {
    if (!AMenu)
        return nullptr;
    for (QAction *a : AMenu->actions())
        if (a->menu() && a->menu()->title() == ACaption)
            return a->menu();
    return nullptr;
}

// Takes a menu's own entries before those of its submenus. Duplicates are kept on purpose, since
// the caller checks for them.
void CollectNames(const TMenuDef &ADef, QStringList &ANames) {
    for (const char *name : ADef.Entries)
        ANames << QString::fromLatin1(name);
    for (const TMenuDef &sub : ADef.Subs)
        CollectNames(sub, ANames);
}

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The menu tests pass no connection: they look at the actions' state and never at a
        // database.
        actions = CreateActionList(&owner, nullptr);
        ActionList().Assign(actions);
    }
    // The list is emptied so that the next test does not find pointers to this fixture's actions.
    void TearDown() override { ActionList().Assign({}); }

    // Must follow any change to the action list itself, since entries are made from the list as it
    // stands. Returns the reconnect entry, which has its own callback and so adds to reconnects,
    // not to ran.
    QAction *Build() {
        return BuildMainMenu(
            &bar, ActionList(), [this](TKemviraAction &a) { ran << a.objectName(); },
            [this] { ++reconnects; });
    }
    TKemviraAction *Action(const char *AName) {
        return ActionList().FindByName(QLatin1String(AName));
    }
    // An entry carries the object name of its action, and findChild searches the nested menus too.
    QAction *Entry(const char *AName) { return bar.findChild<QAction *>(QLatin1String(AName)); }

    QObject owner;
    QList<TKemviraAction *> actions;
    QMenuBar bar;
    QStringList ran;
    int reconnects = 0;
};

TEST_F(MainMenu, ThirteenTopMenusInTheirOrder) {
    Build();
    QStringList captions;
    for (QAction *a : bar.actions())
        if (a->menu())
            captions << a->menu()->title();
    EXPECT_EQ(captions, QStringList({"Tanımlar", "Cari", "Stok", "Fatura", "Taksit", "Akaryakıt",
                                     "Finans", "Firma Anlaşmaları", "Pos - Yazarkasa", "Muhasebe",
                                     "El Terminali", "Kimya", "Özel Raporlar"}));
    // Captions are the system's own, spaces included.
    EXPECT_NE(SubMenu(TopMenu(bar, "Fatura"), QString::fromUtf8("Sipariş  Kayıtları")), nullptr);
    // Submenus nest as deep as the tree goes.
    EXPECT_NE(SubMenu(SubMenu(TopMenu(bar, QString::fromUtf8("Özel Raporlar")),
                              QString::fromUtf8("Stok Raporları")),
                      QString::fromUtf8("Satış Analizleri")),
              nullptr);
    // "Muhasebe" is both a top menu and a submenu of "Tanımlar", so a caption identifies a menu
    // only within its parent.
    EXPECT_NE(SubMenu(SubMenu(TopMenu(bar, QString::fromUtf8("Tanımlar")), "Muhasebe"), "Personel"),
              nullptr);
}

TEST_F(MainMenu, EveryEntryIsACatalogueActionReachedOnce) {
    QStringList names;
    for (const TMenuDef &top : MainMenuTree())
        CollectNames(top, names);
    // The reconnect entry stands in the tree without being a catalogue action. It is counted
    // first, then taken out, because the catalogue check below would fail on it.
    ASSERT_EQ(names.count(QLatin1String(kReconnectEntry)), 1);
    names.removeAll(QLatin1String(kReconnectEntry));
    QSet<QString> seen;
    for (const QString &name : names) {
        EXPECT_NE(FindActionDef(name), nullptr) << name.toStdString() << " is not in the catalogue";
        EXPECT_FALSE(seen.contains(name)) << name.toStdString() << " appears twice";
        seen.insert(name);
    }

    Build();
    QList<QAction *> entries;
    for (QAction *a : bar.actions())
        if (a->menu())
            CollectEntries(a->menu(), a->menu()->title(), entries);
    QStringList bound;
    for (QAction *e : entries)
        if (TKemviraAction *action = EntryAction(e))
            bound << action->objectName();
    // Each named action became exactly one entry, bound to that action.
    EXPECT_EQ(bound.size(), names.size());
    // The size alone would miss a wrong action and the set alone a repeated one; together they
    // prove a one-to-one match.
    EXPECT_EQ(QSet<QString>(bound.begin(), bound.end()), seen);

    // The actions the menu leaves out are reached from other forms' buttons
    // or carry rights only.
    for (const char *other : {"actUserHakTanim", "actBankaPosTanim", "actDovizKurTanim",
                              "actShortCut2Tanim", "actServisFisTakip"})
        EXPECT_FALSE(seen.contains(QLatin1String(other))) << other;
}

TEST_F(MainMenu, EntriesShowAndFollowTheirAction) {
    Build();
    TKemviraAction *birim = Action("actBirimTanim");
    QAction *entry = Entry("actBirimTanim");
    ASSERT_TRUE(birim && entry);
    EXPECT_EQ(entry->text(), QString::fromUtf8("Birim Tanımları"));
    EXPECT_EQ(EntryAction(entry), birim);

    entry->trigger();
    EXPECT_EQ(ran, QStringList{"actBirimTanim"});

    // The menu is not built again from here on: the existing entry has to follow its action's
    // changes.
    birim->setEnabled(false);
    EXPECT_FALSE(entry->isEnabled());
    // Triggering a disabled QAction emits nothing, so ran keeps the single name from the first
    // trigger.
    entry->trigger();
    EXPECT_EQ(ran.size(), 1) << "a disabled entry runs nothing";
    birim->setEnabled(true);
    EXPECT_TRUE(entry->isEnabled());

    birim->setVisible(false);
    EXPECT_FALSE(entry->isVisible());
    birim->setVisible(true);
    birim->setText(QStringLiteral("Birimler"));
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->text(), QStringLiteral("Birimler"));

    // The doubled ampersand of a stored caption shows as one in the menu.
    EXPECT_EQ(Entry("actCariKrediRiskLimitRapor")->text(),
              QString::fromUtf8("Cari Kredi && Risk Limiti Raporu"));

    // Comes last because birim is gone afterwards. The entry outlives its action and must then
    // report none and hide, not keep a dangling pointer.
    delete birim;
    EXPECT_EQ(EntryAction(entry), nullptr);
    EXPECT_FALSE(entry->isVisible());
}

TEST_F(MainMenu, SubmenusLeftWithoutVisibleEntriesAreHidden) {
    // The first four names empty both "Kimya" menus, the top one and the one under "Tanımlar"; the
    // fifth is a single report among others.
    for (const char *name :
         {"actKimyaUrunTakip", "actKimyaRefakatciFormKayit", "actKimyaIslemTipTanim",
          "actKimyaSorumluTanim", "actPelNorSatisRapor"})
        Action(name)->setVisible(false);
    Build();
    HideEmptyMenuItems(&bar);

    EXPECT_FALSE(TopMenu(bar, "Kimya")->menuAction()->isVisible());
    QMenu *tanimlar = TopMenu(bar, QString::fromUtf8("Tanımlar"));
    EXPECT_FALSE(SubMenu(tanimlar, "Kimya")->menuAction()->isVisible());
    EXPECT_TRUE(tanimlar->menuAction()->isVisible());
    EXPECT_TRUE(SubMenu(tanimlar, "Stok")->menuAction()->isVisible());

    // One hidden report leaves its submenu in place.
    QMenu *reports = SubMenu(TopMenu(bar, "Stok"), QString::fromUtf8("Stok Raporları"));
    EXPECT_TRUE(reports->menuAction()->isVisible());
    EXPECT_FALSE(Entry("actPelNorSatisRapor")->isVisible());

    // A disabled action keeps its entry, disabled.
    Action("actStokTanim")->setEnabled(false);
    EXPECT_TRUE(Entry("actStokTanim")->isVisible());
    EXPECT_FALSE(Entry("actStokTanim")->isEnabled());
}

TEST_F(MainMenu, ReconnectIsAlwaysOffered) {
    // Even with each catalogue action disabled, the reconnect entry must stay usable, as it
    // depends on none of them.
    for (TKemviraAction *a : actions)
        a->setEnabled(false);
    QAction *reconnect = Build();
    HideEmptyMenuItems(&bar);
    ASSERT_NE(reconnect, nullptr);
    EXPECT_EQ(reconnect->text(), QString::fromUtf8("Veritabanı Bağlantısını Yenile"));
    EXPECT_TRUE(reconnect->isEnabled());
    EXPECT_TRUE(reconnect->isVisible());
    EXPECT_TRUE(TopMenu(bar, QString::fromUtf8("Tanımlar"))->actions().contains(reconnect));
    reconnect->trigger();
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(MainMenu, ActionsMissingFromTheListLeaveNoEntry) {
    // The argument is looked up in the full list before Assign replaces it, which leaves a list of
    // one action.
    ActionList().Assign({Action("actKimyaUrunTakip")});
    Build();
    HideEmptyMenuItems(&bar);
    QList<QAction *> entries;
    for (QAction *a : bar.actions())
        if (a->menu())
            CollectEntries(a->menu(), a->menu()->title(), entries);
    // Counts only entries bound to an action, so the reconnect entry does not add to the expected
    // one.
    int bound = 0;
    for (QAction *e : entries)
        bound += EntryAction(e) ? 1 : 0;
    EXPECT_EQ(bound, 1);
    EXPECT_TRUE(TopMenu(bar, "Kimya")->menuAction()->isVisible());
    EXPECT_FALSE(TopMenu(bar, "Cari")->menuAction()->isVisible());
    EXPECT_FALSE(
        SubMenu(TopMenu(bar, QString::fromUtf8("Tanımlar")), "Cari")->menuAction()->isVisible());
}
} // namespace
