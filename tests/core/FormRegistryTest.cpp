/*
 * Opens forms by triggering catalogue actions and then compares three things: the child windows of
 * the MDI area, the instance the form registry holds, and how often the form's factory ran. The
 * fixture makes its own area the form host and registers factories that build bare widgets named
 * after their form, so the tests look at placing and reuse, not at a form's content. Forms that
 * close are deleted later, so a test has to call Settle before it looks at what is left.
 */
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Runs the deletions that closing a form has queued.
void Settle() {
    // processEvents leaves deferred deletions alone, so they are sent by their event type first;
    // handling events may queue more of them, hence several rounds.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

class FormOpening : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(800, 600);
        area.show();
        SetFormHost(&area);
        actions = CreateActionList(&owner, nullptr);
        for (const char *form : {"frmBirimTanim", "frmCariTipTanim", "frmChangePassword",
                                 "frmSayimBakiyeKarsilastirmaRaporu"})
            AddFactory(form);
    }
    // The factories capture this fixture, so they are taken out of the registry before it dies. A
    // form still open is deleted while it can be found through the registry.
    void TearDown() override {
        SetFormHost(nullptr);
        for (const QString &form : factories) {
            if (QWidget *w = FormRegistry().Instance(form))
                delete w;
            FormRegistry().RemoveFormFactory(form);
        }
        Settle();
    }

    void AddFactory(const QString &form) {
        factories << form;
        FormRegistry().RegisterFormFactory(form, [this, form](QWidget *p) {
            // Counts how often the form is built, not how often it is opened: two runs with a
            // count of 1 mean that the second reused the widget.
            ++created[form];
            auto *w = new QWidget(p);
            w->setObjectName(form);
            return w;
        });
    }
    void Run(const char *actionName) {
        // Leaves at the first action of that name. FAIL is reached only when there is none, and it
        // ends Run, not the calling test.
        for (TKemviraAction *a : actions)
            if (a->objectName() == QLatin1String(actionName))
                return a->trigger();
        FAIL() << actionName;
    }
    QList<QWidget *> OwnWindows() const {
        QList<QWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && factories.contains(w->objectName()))
                found << w;
        return found;
    }

    QObject owner;
    QMdiArea area;
    QList<TKemviraAction *> actions;
    QStringList factories;
    QHash<QString, int> created;
};

TEST_F(FormOpening, ASecondRunBringsTheOpenChildToTheFront) {
    Run("actBirimTanim");
    Run("actCariTipTanim");
    ASSERT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(area.activeSubWindow()->widget()->objectName(), "frmCariTipTanim");

    Run("actBirimTanim");
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(created.value("frmBirimTanim"), 1);
    ASSERT_NE(area.activeSubWindow(), nullptr);
    EXPECT_EQ(area.activeSubWindow()->widget(), FormRegistry().Instance("frmBirimTanim"));
}

TEST_F(FormOpening, AMinimisedChildIsShownAgain) {
    Run("actBirimTanim");
    QMdiSubWindow *sub = area.subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    sub->showMinimized();
    Run("actBirimTanim");
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(created.value("frmBirimTanim"), 1);
}

TEST_F(FormOpening, AClosedFormIsForgottenAndOpensAnew) {
    Run("actBirimTanim");
    // The guarded pointer turns null when the widget is destroyed, which tells a freed form from a
    // hidden one.
    QPointer<QWidget> first = FormRegistry().Instance("frmBirimTanim");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));
    first->close();
    Settle();
    EXPECT_FALSE(first);
    EXPECT_EQ(FormRegistry().Instance("frmBirimTanim"), nullptr);
    EXPECT_TRUE(area.subWindowList().isEmpty());

    Run("actBirimTanim");
    EXPECT_EQ(created.value("frmBirimTanim"), 2);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_NE(FormRegistry().Instance("frmBirimTanim"), nullptr);
}

TEST_F(FormOpening, ClosingTheChildWindowFreesTheForm) {
    Run("actBirimTanim");
    QPointer<QWidget> form = FormRegistry().Instance("frmBirimTanim");
    area.subWindowList().value(0)->close();
    Settle();
    EXPECT_FALSE(form);
    Run("actBirimTanim");
    EXPECT_EQ(created.value("frmBirimTanim"), 2);
}

TEST_F(FormOpening, PlainWindowsAreCreatedAnewOnEveryRun) {
    Run("actChangePassword");
    QWidget *first = FormRegistry().Instance("frmChangePassword");
    Run("actChangePassword");
    QWidget *second = FormRegistry().Instance("frmChangePassword");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(created.value("frmChangePassword"), 2);
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    // The registry answers with the second window by now, so TearDown would not find the first one
    // to free it.
    delete first;
}

TEST_F(FormOpening, WithoutAHostFormsOpenAsWindowsOfTheirOwnOncePerForm) {
    SetFormHost(nullptr);
    Run("actBirimTanim");
    Run("actBirimTanim");
    EXPECT_EQ(created.value("frmBirimTanim"), 1);
    QWidget *form = FormRegistry().Instance("frmBirimTanim");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(FormOpening, AnActionWhoseFormIsMissingOpensNothing) {
    // A window left by something else would be in both lists, so only one opened by the three runs
    // makes a difference.
    const QList<QWidget *> before = OwnWindows();
    Run("actKDVTanim");
    Run("actSendMail"); // special, no handler installed
    Run("actShortCut2Tanim");
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(OwnWindows(), before);
    EXPECT_TRUE(created.isEmpty());
}

TEST_F(FormOpening, TheCountingReportOpensTheFormOfItsOwnName) {
    // The action ends in Rapor and its form in Raporu, so the form's name cannot be had by
    // swapping the prefix alone.
    Run("actSayimBakiyeKarsilastirmaRapor");
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().value(0)->widget()->objectName(),
              "frmSayimBakiyeKarsilastirmaRaporu");
    Run("actSayimBakiyeKarsilastirmaRapor");
    EXPECT_EQ(area.subWindowList().size(), 1);
}
} // namespace
