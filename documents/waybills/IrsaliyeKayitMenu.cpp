// The waybill grid's menu commands, on the line commands the invoice shares
// with it, and the model grid's menu.
#include "core/db/HareketTip.h"
#include "core/forms/DocumentGridTools.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineMenu.h"
#include "documents/common/ModelGrid.h"
#include "documents/common/UrunIskonto.h"
#include "documents/import/ImportedLines.h"
#include "documents/waybills/IrsaliyeKayit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {
using F = TfrmIrsaliyeKayit;
} // namespace

// Appends the commands in the order they are to be shown, mixing new items with ones made earlier.
// It must run after BuildPanels, which makes skontoBilgileri1, rnernskontosu1 and
// mnuSeriNumaralari, and after BuildModelEntry, which makes skontoBilgileri2, because those
// actions are moved here and not created. A new item belongs at the point in this sequence where
// the user should find it.
void TfrmIrsaliyeKayit::BuildMenus() {
    // Takes the handler as a member pointer, so an item is one statement and the click calls it on
    // this form. The captions are narrow literals with Turkish letters, hence fromUtf8. AFormKey
    // is passed as false for items whose key the grid or the form already uses, and for the model
    // rows' commands.
    const auto command = [this](QMenu *AMenu, const char *AName, const char *ACaption,
                                const QKeySequence &AKey, void (F::*AHandler)(),
                                bool AFormKey = true) {
        return DocumentMenuItem(
            *this, AMenu, AName, QString::fromUtf8(ACaption), AKey,
            [this, AHandler] { (this->*AHandler)(); }, AFormKey);
    };
    // An item made with the panels or the conversions, moved to its place.
    const auto place = [this](QAction *AAction) {
        // A menu shows its actions in the order they were added, so taking one out and adding it
        // again puts it last. It stays the same object and keeps its name, key and connections.
        popGrid->removeAction(AAction);
        popGrid->addAction(AAction);
    };
    const auto key = [](QKeyCombination AKey) { return QKeySequence(AKey); };
    // Whatever was in popGrid before and is not moved by place stays above this separator.
    popGrid->addSeparator();
    place(mnuTopluSiparisIrsaliyeDonusumu);
    FiyatlarGncelle1 = command(popGrid, "FiyatlarGncelle1", "Fiyatları Güncelle",
                               key(Qt::CTRL | Qt::Key_N), &F::FiyatlarGncelle1Click);
    SatnalmaFiyatGncelle1 = command(popGrid, "SatnalmaFiyatGncelle1", "Satınalma Fiyat Güncelle",
                                    key(Qt::CTRL | Qt::Key_X), &F::SatnalmaFiyatGncelle1Click);
    StokFiyatlar1 = command(popGrid, "StokFiyatlar1", "Stok Fiyatları", QKeySequence(Qt::Key_F12),
                            &F::StokFiyatlar1Click);
    AltSatrlaraUygula1 = command(popGrid, "AltSatrlaraUygula1", "Alt Satırlara Uygula",
                                 key(Qt::CTRL | Qt::Key_K), &F::AltSatrlaraUygula1Click);
    // The empty braces give an empty QKeySequence, so this command has no key.
    rnmport1 = command(popGrid, "rnmport1", "Ürün İmport", {}, &F::rnmport1Click);
    HzlGruplandrma1 = command(popGrid, "HzlGruplandrma1", "Hızlı Gruplandırma",
                              key(Qt::CTRL | Qt::ALT | Qt::Key_G), &F::HzlGruplandrma1Click);
    StokKartnaGit1 = command(popGrid, "StokKartnaGit1", "Stok Kartına Git",
                             key(Qt::CTRL | Qt::Key_S), &F::StokKartnaGit1Click);
    CariKartnaGit1 = command(popGrid, "CariKartnaGit1", "Cari Kartına Git",
                             key(Qt::CTRL | Qt::Key_C), &F::CariKartnaGit1Click);
    // The conversions' "Dönüşüm - Hedef" and "Dönüşüm - Kaynak" come before
    // the serial numbers.
    place(mnuSeriNumaralari);
    StokDvizTipi1 = command(popGrid, "StokDvizTipi1", "Döviz Tipi", key(Qt::CTRL | Qt::Key_T),
                            &F::StokDvizTipi1Click);
    Plasiyer1 = command(popGrid, "Plasiyer1", "Plasiyer", key(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                        &F::Plasiyer1Click);
    place(skontoBilgileri1);
    place(rnernskontosu1);
    rnernskontosunuTemizle1 =
        command(popGrid, "rnernskontosunuTemizle1", "Ürüne Ürün İskontolarını Temizle",
                key(Qt::CTRL | Qt::ALT | Qt::Key_U), &F::rnernskontosunuTemizle1Click);
    opluEtiketBasm1 = command(popGrid, "opluEtiketBasm1", "Toplu Etiket Basımı",
                              key(Qt::CTRL | Qt::Key_E), &F::opluEtiketBasm1Click);
    // Ctrl+F10 is the grid's own key for the same list.
    CariStokListesi1 = command(popGrid, "CariStokListesi1", "Cari Stok Listesi",
                               key(Qt::CTRL | Qt::Key_F10), &F::CariStokListesi1Click, false);
    // The conversions' "Faturaya Dönüştür" comes before the reports.
    KDVMatrahRaporu1 = command(popGrid, "KDVMatrahRaporu1", "KDV Matrah Raporu",
                               key(Qt::CTRL | Qt::Key_V), &F::KDVMatrahRaporu1Click);
    // Ctrl+Alt+I is the base's "İçeri Al" on the form.
    SipariHareketleri1 =
        command(popGrid, "SipariHareketleri1", "Sipariş Hareketleri",
                key(Qt::CTRL | Qt::ALT | Qt::Key_I), &F::SipariHareketleri1Click, false);
    GramajRaporu1 = command(popGrid, "GramajRaporu1", "Gramaj Raporu", key(Qt::CTRL | Qt::Key_G),
                            &F::GramajRaporu1Click);
    GrupDetayRaporu1 = command(popGrid, "GrupDetayRaporu1", "Grup Detay Raporu",
                               key(Qt::CTRL | Qt::ALT | Qt::Key_P), &F::GrupDetayRaporu1Click);
    StokMiktarFiyatRaporu1 =
        command(popGrid, "StokMiktarFiyatRaporu1", "Stok Fiyat Miktar Raporu",
                key(Qt::CTRL | Qt::ALT | Qt::Key_M), &F::StokMiktarFiyatRaporu1Click);
    Bakiyenceleme1 = command(popGrid, "Bakiyenceleme1", "Depo Bakiyeleri",
                             key(Qt::CTRL | Qt::ALT | Qt::Key_B), &F::Bakiyenceleme1Click);
    StokHareketRaporu1 = command(popGrid, "StokHareketRaporu1", "Stok Hareket Raporu",
                                 key(Qt::CTRL | Qt::Key_W), &F::StokHareketRaporu1Click);
    StokMaliyetGemii1 = command(popGrid, "StokMaliyetGemii1", "Stok Maliyet Geçmişi",
                                key(Qt::CTRL | Qt::ALT | Qt::Key_H), &F::StokMaliyetGemii1Click);

    // The model grid: "İşlemler" first, then the card and discount items the
    // model entry made. The row keys act while the menu shows (the form's
    // own Ctrl+I and Ctrl+D are the line grid's); Ctrl+C is the form's
    // "Cari Kartına Git", which opens the same card.
    mnuModelIslemler = new QMenu(QStringLiteral("İşlemler"), popModel);
    mnuModelIslemler->setObjectName(QStringLiteral("mnuModelIslemler"));
    // value(0) is the first action, or null when the menu has none; insertMenu then appends, so an
    // empty popModel works too. The submenu is a child of popModel and is deleted with it.
    popModel->insertMenu(popModel->actions().value(0), mnuModelIslemler);
    MenuItem3 = command(mnuModelIslemler, "MenuItem3", "Satır Ekle", key(Qt::CTRL | Qt::Key_I),
                        &F::MenuItem3Click, false);
    MenuItem4 = command(mnuModelIslemler, "MenuItem4", "Satır Sil", key(Qt::CTRL | Qt::Key_D),
                        &F::MenuItem4Click, false);
    MenuItem6 = command(mnuModelIslemler, "MenuItem6", "Dışarı At",
                        key(Qt::CTRL | Qt::ALT | Qt::Key_E), &F::MenuItem6Click, false);
    MenuItem7 = command(mnuModelIslemler, "MenuItem7", "İçeri Al",
                        key(Qt::CTRL | Qt::ALT | Qt::Key_I), &F::MenuItem7Click, false);
    MenuItem8 = command(mnuModelIslemler, "MenuItem8", "Excele Gönder",
                        key(Qt::CTRL | Qt::ALT | Qt::Key_X), &F::MenuItem8Click, false);
    // Both items are made and connected like the others but kept out of sight. Qt lets a hidden
    // action answer no shortcut either, so their keys do nothing while they stay hidden.
    MenuItem6->setVisible(false);
    MenuItem7->setVisible(false);
    CariKartnaGit2 = popModel->addAction(QStringLiteral("Cari Kartına Git"));
    CariKartnaGit2->setObjectName(QStringLiteral("CariKartnaGit2"));
    CariKartnaGit2->setShortcut(key(Qt::CTRL | Qt::Key_C));
    // Limits Ctrl+C to popModel itself having the focus. With a window-wide context the same key
    // would belong to two actions of the form, and Qt treats such a key as ambiguous and triggers
    // neither of them.
    CariKartnaGit2->setShortcutContext(Qt::WidgetShortcut);
    connect(CariKartnaGit2, &QAction::triggered, this,
            [this] { Guarded([this] { CariKartnaGit1Click(); }); });
    // BuildModelEntry added this item earlier, so it is taken out and put back to stand below the
    // customer card item just made.
    popModel->removeAction(skontoBilgileri2);
    popModel->addAction(skontoBilgileri2);
}

// Finds items by their shown text, so a caption must match the one given in BuildMenus letter for
// letter, Turkish letters included. A caption that matches nothing is passed over silently, and if
// two items share one, both are hidden. Only popGrid's own actions are looked at, not those inside
// submenus. Call it after BuildMenus, as items added later are not affected.
void TfrmIrsaliyeKayit::HideMenuItems(std::initializer_list<const char *> ACaptions) {
    for (const char *caption : ACaptions)
        for (QAction *action : popGrid->actions())
            if (action->text() == QString::fromUtf8(caption))
                action->setVisible(false);
}

// ---------------------------------------------------------------------------
// The line commands

void TfrmIrsaliyeKayit::FiyatlarGncelle1Click() {
    // The LineMenu commands here get a LineMenuFormOf(*this) made at the click, not one kept from
    // the time the menu was built.
    LineMenu::FiyatlariGuncelle(LineMenuFormOf(*this));
}

// Unlike its neighbours this command does not go through LineMenu; the form's own price check does
// the work.
void TfrmIrsaliyeKayit::SatnalmaFiyatGncelle1Click() {
    ReSatinalmaFiyatKontrol();
}

void TfrmIrsaliyeKayit::StokFiyatlar1Click() {
    // The first flag is true for purchase and sales-return waybills and false for the other kinds.
    // The second is true when the first entry of cbxKDVDahil is chosen; with nothing chosen the
    // index is -1 and the flag is false.
    LineMenu::StokFiyatlari(LineMenuFormOf(*this),
                            fHareketTipID == HareketTip::AlisIrsaliyesi ||
                                fHareketTipID == HareketTip::SatisIadeIrsaliyesi,
                            cbxKDVDahil->currentIndex() == 0);
}

void TfrmIrsaliyeKayit::AltSatrlaraUygula1Click() {
    // The column is the grid's current one, while the row is the form's own iActiveRow. The braces
    // hold the five columns handed to the command.
    LineMenu::AltSatirlaraUygula(LineMenuFormOf(*this), grdMain->Col(), iActiveRow,
                                 {colMiktar, colFiyat, colIsk1, colIsk2, colIsk3});
}

void TfrmIrsaliyeKayit::rnmport1Click() {
    // The columns are given by position, so their order matters. The first callback passes an
    // imported code to CodeValidate, which gets the text by reference and answers with a bool; the
    // second works out a row once it has its values.
    ImportDocumentLinesInto(
        *this, {colStokKodu, colMiktar, colFiyat, colStokID, colIsk1, colIskTutar},
        [this](int ARow, QString &AValue) { return CodeValidate(ARow, AValue); },
        [this](int ARow) { CalculateRow(ARow, true); });
}

void TfrmIrsaliyeKayit::HzlGruplandrma1Click() {
    LineMenu::HizliGruplandirma(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::StokKartnaGit1Click() {
    LineMenu::StokKartinaGit(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::CariKartnaGit1Click() {
    LineMenu::CariKartinaGit(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::StokDvizTipi1Click() {
    // The flag is the reverse of IsAlisFiyat, so it is true for a waybill that does not use
    // purchase prices.
    LineMenu::DovizTipi(LineMenuFormOf(*this), !IsAlisFiyat());
}

void TfrmIrsaliyeKayit::Plasiyer1Click() {
    LineMenu::Plasiyer(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::rnernskontosunuTemizle1Click() {
    // A TUrunIskonto made for this one command, apart from fUrunIskonto, which belongs to the
    // product-on-product panel. Temizle gives totals when it has done its work and nothing
    // otherwise; in that case the grid, the totals and IsModified are left as they were. The lines
    // are refreshed before the new totals are shown, so both agree on screen.
    TUrunIskonto split(Arithmetic(), colStokKodu, colStokAdi);
    if (const std::optional<TDocumentTotals> totals = split.Temizle(Prompt(), DocumentValues())) {
        grdMain->RefreshLines();
        ShowTotals(*totals);
        IsModified = true;
    }
}

void TfrmIrsaliyeKayit::opluEtiketBasm1Click() {
    LineMenu::TopluEtiketBasimi(LineMenuFormOf(*this), false);
}

void TfrmIrsaliyeKayit::CariStokListesi1Click() {
    StokListesi(true);
}

void TfrmIrsaliyeKayit::KDVMatrahRaporu1Click() {
    // The report command is shared; the stored procedure named here is what makes it the
    // waybill's. The same holds for GramajRaporu1Click.
    LineMenu::KDVMatrahRaporu(LineMenuFormOf(*this),
                              QStringLiteral("SP_IRSALIYE_MAIN_KDVMATRAH_REPORT;1"));
}

void TfrmIrsaliyeKayit::SipariHareketleri1Click() {
    LineMenu::SiparisHareketleri(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::GramajRaporu1Click() {
    LineMenu::GramajRaporu(LineMenuFormOf(*this),
                           QStringLiteral("SP_IRSALIYE_MAIN_GRAMAJ_REPORT;1"));
}

void TfrmIrsaliyeKayit::GrupDetayRaporu1Click() {
    LineMenu::GrupDetayRaporu(LineMenuFormOf(*this), QStringLiteral("I"));
}

void TfrmIrsaliyeKayit::StokMiktarFiyatRaporu1Click() {
    LineMenu::StokMiktarFiyatRaporu(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::Bakiyenceleme1Click() {
    LineMenu::DepoBakiyeleri(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::StokHareketRaporu1Click() {
    LineMenu::StokHareketRaporu(LineMenuFormOf(*this));
}

void TfrmIrsaliyeKayit::StokMaliyetGemii1Click() {
    LineMenu::StokMaliyetGecmisi(LineMenuFormOf(*this));
}

// ---------------------------------------------------------------------------
// The model grid's menu

void TfrmIrsaliyeKayit::MenuItem3Click() {
    // iModelActiveRow is the model row last worked in. It is set by the grid's ActiveRow event, by
    // grdModelCellValidate and by grdModelKeyDown, so the command still knows its row while the
    // menu has the focus.
    InsertGridLine(*grdModel, iModelActiveRow);
}

void TfrmIrsaliyeKayit::MenuItem4Click() {
    // The callback adds up the totals without working out the remaining rows again.
    DeleteModelRow(*grdModel, iModelActiveRow, [this] { CalculateModelTotal(); });
}

void TfrmIrsaliyeKayit::MenuItem6Click() {
    ExportGridText(*grdModel);
}

void TfrmIrsaliyeKayit::MenuItem7Click() {
    // Imported rows come in as a group, so the callback works out every model row and not just the
    // totals, as the delete command does.
    ImportModelRows(*this, *grdModel, [this] { ReCalculateAllModelRow(); });
}

void TfrmIrsaliyeKayit::MenuItem8Click() {
    ExportGridXlsx(*grdModel);
}
