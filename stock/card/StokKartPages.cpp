/*
 * Creates the stock card's pages after the general one, puts them into the tab widget and fills
 * the sheet entries through which the card drives them. The pages are first collected by index and
 * then inserted in one loop, so tab position, array slot and sheet entry share one number. The
 * movement and waybill pages get extra wiring for their grid layouts, and two menu actions of the
 * movement page are routed back to the card.
 */
#include "stock/card/StokKartPages.h"
#include "stock/bulk/StokVirman.h"
#include "stock/card/StokKartFiyat.h"
#include "stock/card/StokKartIliski.h"
#include "stock/card/StokKartPagesBarkod.h"
#include "stock/card/StokKartPagesFirma.h"
#include "stock/card/StokKartPagesOzelKod.h"
#include "stock/card/StokKartPagesOzellik.h"
#include "stock/card/StokKartPagesSube.h"
#include "stock/card/StokKartRapor.h"
#include "stock/card/StokTanim.h"

#include <QAction>
#include <QPushButton>

#include <QTabWidget>

void CreateStokKartPages(TfrmStokTanim &ACard, QTabWidget &APages, TStokKartSheets &ASheets) {
    // Slot pgGenel stays null, which is why the loop below starts at pgBarkod.
    TStokKartPage *pages[pgCount] = {};
    pages[pgBarkod] = new TStokBarkodPage(ACard, &APages);
    pages[pgFiyat] = new TStokFiyatPage(ACard, pgFiyat, &APages);
    pages[pgOzelKod] = new TStokOzelKodPage(ACard, &APages);
    pages[pgFirma] = new TStokFirmaPage(ACard, &APages);
    pages[pgIliski] = new TStokIliskiPage(ACard, pgIliski, &APages);
    pages[pgSube] = new TStokSubePage(ACard, &APages);
    auto *hareket = new TStokHareketPage(ACard, pgHareket, &APages);
    pages[pgHareket] = hareket;
    pages[pgSiparis] = new TStokSiparisPage(ACard, pgSiparis, &APages);
    pages[pgOzellik] = new TStokOzellikPage(ACard, &APages);
    auto *irsaliye = new TStokIrsaliyePage(ACard, pgIrsaliyeHareket, &APages);
    pages[pgIrsaliyeHareket] = irsaliye;
    for (int index = pgBarkod; index < pgCount; ++index) {
        TStokKartPage *page = pages[index];
        // Ascending order matters: QTabWidget appends a page whose index lies beyond its end, so a
        // tab lands on its own number only when the earlier ones, the general page included, are
        // already there.
        APages.insertTab(index, page, page->Def().Caption);
        ASheets[size_t(index)] = SheetOf(page);
    }
    // The two movement grids keep their layouts under the card's name.
    hareket->RestoreLayouts();
    irsaliye->RestoreLayouts();
    // Set after the loop, because the assignment from SheetOf would overwrite a Close handler
    // given earlier.
    ASheets[pgHareket].Close = [hareket] { hareket->SaveLayouts(); };
    // The movement grid's menu reaches forms of the card: the stock's cost
    // detail, and the transfer, after which the record and its report are
    // read again.
    QObject::connect(hareket->mnuGenelMaliyetDetayi, &QAction::triggered, &ACard,
                     [&ACard] { ACard.CostDetail(); });
    QObject::connect(hareket->mnuStokHareketVirmani, &QAction::triggered, &ACard,
                     [&ACard, hareket] {
                         if (ACard.StokID().isEmpty())
                             return;
                         // A false result leaves the card and the report as they are.
                         if (!ShowStokVirman(&ACard, ACard.StokID(), ACard.StokKodu(),
                                             ACard.StokAdi(), &ACard.Connection()))
                             return;
                         // The record is read again before the click, so the report runs against
                         // the refreshed card.
                         ACard.Navigation(ntCurrent);
                         hareket->btnHareket->click();
                     });
    ASheets[pgIrsaliyeHareket].Close = [irsaliye] { irsaliye->SaveLayouts(); };
}
