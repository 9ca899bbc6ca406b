/*
 * Connects the stock forms to the rest of the program in two steps. The first ties form names to
 * their classes in the registry, partly through the registration functions of other units. The
 * second fills the stock list's command table and two program-wide hooks with functions, so that
 * the callers need not know the dialogs behind them. The stock ID travels as a number up to these
 * functions and is turned into text for the dialogs.
 */
#include "stock/StockForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/ui/Prompt.h"
#include "stock/bulk/HizliGrup.h"
#include "stock/bulk/StokVirman.h"
#include "stock/bulk/TopluKayit.h"
#include "stock/bulk/UserStokAtama.h"
#include "stock/card/HizliStokKart.h"
#include "stock/card/StokTanim.h"
#include "stock/codes/BirimTanim.h"
#include "stock/codes/DepartmanTanim.h"
#include "stock/codes/FiyatTipTanim.h"
#include "stock/codes/KDVTanim.h"
#include "stock/codes/OzelKodForms.h"
#include "stock/codes/StokFiyatGrupTanim.h"
#include "stock/codes/StokGrupTanim.h"
#include "stock/codes/StokReyonTanim.h"
#include "stock/codes/StokUreticiTanim.h"
#include "stock/db/DepoBakiyeProcedures.h"
#include "stock/lookups/StokBakiyeYillikRaporu.h"
#include "stock/lookups/StokFiyatKarRaporu.h"
#include "stock/lookups/StokFiyatMiktarRaporu.h"
#include "stock/lookups/StokHareketRaporu.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/SubeBakiye.h"

void RegisterStockForms() {
    RegisterForm<TfrmBirimTanim>(QStringLiteral("frmBirimTanim"));
    RegisterForm<TfrmFiyatTipTanim>(QStringLiteral("frmFiyatTipTanim"));
    RegisterForm<TfrmStokFiyatGrupTanim>(QStringLiteral("frmStokFiyatGrupTanim"));
    RegisterForm<TfrmStokGrupTanim>(QStringLiteral("frmStokGrupTanim"));
    RegisterForm<TfrmStokReyonTanim>(QStringLiteral("frmStokReyonTanim"));
    RegisterForm<TfrmStokUreticiTanim>(QStringLiteral("frmStokUreticiTanim"));
    RegisterForm<TfrmKDVTanim>(QStringLiteral("frmKDVTanim"));
    RegisterForm<TfrmDepartmanTanim>(QStringLiteral("frmDepartmanTanim"));
    RegisterForm<TfrmStokTanim>(QStringLiteral("frmStokTanim"));
    // These three bring their own registrations; RegisterStokVirmanForms, for one, adds
    // frmStokVirman.
    RegisterOzelKodForms();
    RegisterTopluKayitForms();
    RegisterStokVirmanForms();
}

void InstallStockHooks() {
    // Taken by reference: the assignments below must reach the shared table, not a copy.
    TStokListCommands &list = StokListCommands();
    list.HizliStok = ShowHizliStokTanim;
    list.HizliGrup = ShowHizliGrup;
    list.KullaniciIliskileri = [](QWidget *AParent, qint64 AStokID) {
        ShowUserCariStok(AParent, QString::number(AStokID), QStringLiteral("S"));
    };
    // The pop-ups read the company connection, as the list does.
    list.DepoBakiyeleri = [](QWidget *, qint64 AStokID, const QString &ABarkod,
                             const QString &AStokAdi) {
        // The dialog lives on the stack, here and in the commands below, so it must be shown
        // modally: it is destroyed as soon as RunModal has returned.
        TfrmSubeBakiye form(QString::number(AStokID), ABarkod, AStokAdi);
        RunModal(form);
    };
    list.AylikBakiye = [](QWidget *, qint64 AStokID, const QString &AStokAdi) {
        TfrmStokBakiyeYillikRaporu form(QString::number(AStokID), AStokAdi);
        RunModal(form);
    };
    list.StokFiyatlari = [](QWidget *, qint64 AStokID) {
        TfrmStokFiyatKarRaporu form(QString::number(AStokID), false, QStringLiteral("A"), 0);
        RunModal(form);
    };
    list.FiyatMiktar = [](QWidget *, qint64 AStokID, const QString &AStokAdi) {
        TfrmStokFiyatMiktarRaporu form(QString::number(AStokID), AStokAdi);
        RunModal(form);
    };
    list.StokHareket = [](QWidget *, qint64 AStokID, const QString &AStokAdi) {
        TfrmStokHareketRaporu form(QString::number(AStokID), AStokAdi);
        RunModal(form);
    };
    // The core routines' balance of a stock in a warehouse.
    ReadHooks().DepotBalance = ReadDepoBakiye;
    // Lets the user pick a related stock and returns its STOKID as text, or an empty string when
    // the list is not accepted.
    Hooks().Stock.RelatedStockList = [] {
        TfrmlstStokiliski related;
        QString id;
        // The list writes the chosen STOKID into the local id through this reference. Both are
        // locals of the same call, so id outlives the list that writes to it.
        related.SetParameters(TListTarget([&id](const QString &t) { id = t; }),
                              QStringLiteral("STOKID"), nullptr, QString());
        return RunModal(related) == QDialog::Accepted ? id : QString();
    };
}
