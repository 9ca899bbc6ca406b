/*
 * Connects the touch sale to the rest of the program: the touch lists go into the form registry by
 * name, and the menu action, the timer and the folders below reach the screen and the lists
 * through callbacks set here. The menu action first asks CheckQuickSaleOpening; the timer goes
 * straight to showing the screen. Both end in ShowQuickSaleScreen, where the shared pointer
 * frmFaturaKayitHizliSatisEkrani decides whether a screen is made or the open one is brought
 * forward.
 */
#include "pos/PosForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/SpecialActions.h"
#include "core/db/DbError.h"
#include "core/db/Registration.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Timers.h"
#include "core/record/QuickSaleOpening.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "pos/lists/TouchLists.h"
#include "pos/screen/FaturaKayitHizliSatisEkrani.h"

#include <QDialog>

void ShowQuickSaleScreen(TConnection *AConn) {
    if (frmFaturaKayitHizliSatisEkrani) {
        frmFaturaKayitHizliSatisEkrani->show();
        frmFaturaKayitHizliSatisEkrani->raise();
        frmFaturaKayitHizliSatisEkrani->activateWindow();
        return;
    }
    try {
        // The shared pointer is set only after the form is built and has not closed itself. If the
        // constructor throws, or the form is deleted again here, the pointer keeps its null and
        // the next call starts afresh.
        auto *screen = new TfrmFaturaKayitHizliSatisEkrani(AConn);
        if (screen->ClosedAtCreation()) {
            delete screen;
            return;
        }
        frmFaturaKayitHizliSatisEkrani = screen;
        screen->show();
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
    }
}

void OpenQuickSaleScreen(int AFormID, TConnection *AConn) {
    // The caller's connection goes first, then the project's; with neither, the call ends without
    // a message.
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    if (!conn)
        return;
    try {
        if (CheckQuickSaleOpening(*conn, AFormID, CurrentUser ? CurrentUser->fUserID : 0) !=
            TQuickSaleOpening::Open)
            return;
    } catch (const EDatabaseError &e) {
        ShowMessageForm(e.Message, mtError);
        return;
    }
    ShowQuickSaleScreen(conn);
}

void RegisterPosForms() {
    if (!FirstRegistration(&RegisterPosForms))
        return;
    // These two constructors take the selection arguments before the parent, so each needs a
    // factory of its own; RegisterForm makes the three below.
    RegisterFormFactory(QStringLiteral("frmlstStokDokunmatik"), [](QWidget *AParent) -> QWidget * {
        return new TfrmlstStokDokunmatik(false, QStringLiteral("ID"), QString(), QString(),
                                         AParent);
    });
    RegisterFormFactory(QStringLiteral("frmlstCariDokunmatik"), [](QWidget *AParent) -> QWidget * {
        return new TfrmlstCariDokunmatik(false, QStringLiteral("ID"), QString(), QString(),
                                         AParent);
    });
    RegisterForm<TfrmlstFaturaDokunmatik>(QStringLiteral("frmlstFaturaDokunmatik"));
    RegisterForm<TfrmlstFiyatTipDokunmatik>(QStringLiteral("frmlstFiyatTipDokunmatik"));
    RegisterForm<TfrmlstPlasiyerDokunmatik>(QStringLiteral("frmlstPlasiyerDokunmatik"));
}

void InstallPosHooks() {
    SetSpecialActionHandler(QStringLiteral("actFaturaKayitHizliSatisEkrani"),
                            [](TKemviraAction &AAction) { OpenQuickSaleScreen(AAction.fFormID); });
    TimerHooks().QuickSaleScreen = [] { ShowQuickSaleScreen(); };
    Hooks().Pos.TouchStockList = [](QWidget *AParent) {
        QString id;
        TfrmlstStokDokunmatik list(false, QStringLiteral("ID"), QString(), QString(), AParent);
        // The list writes the chosen ID into id through the captured reference, so id is declared
        // first and outlives the list. Whatever was written is dropped unless the list was
        // accepted: empty text means no choice.
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), TListTarget(), QString());
        if (RunModal(list) != QDialog::Accepted)
            id.clear();
        return id.trimmed();
    };
    Hooks().Pos.TouchAccountList = [](QWidget *AParent, TConnection *AConn) {
        QString id;
        TfrmlstCariDokunmatik list(false, QStringLiteral("ID"), QString(), QString(), AParent,
                                   AConn);
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), TListTarget(), QString());
        if (RunModal(list) != QDialog::Accepted)
            id.clear();
        return id.trimmed();
    };
}
