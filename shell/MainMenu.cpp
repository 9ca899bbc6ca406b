/*
 * Turns a fixed tree of captions and action names into the menus of a menu bar. BuildMainMenu
 * walks the top level and FillMenu descends into each branch, looks every name up in the action
 * list and hides the menus in which nothing could be placed. The catalogue's actions are not put
 * into the menus themselves: CreateActionEntry makes a separate entry for each, which follows the
 * action's text and state and hands a click to the runner. EntryAction leads back from an entry to
 * its action through a property on the entry. The reconnect entry is the exception, as it has no
 * action behind it and calls its own callback.
 */
#include "shell/MainMenu.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {
// Where an entry keeps the action it stands for.
constexpr char kBoundAction[] = "TalvoBoundAction";

// clang-format off
const std::vector<TMenuDef> &BuildTree()
{
    // Each node gives its caption, then the names of its own entries, then its submenus; an empty
    // last pair of braces ends the branch. So "Kimya" at the top level becomes a menu with two
    // entries and no submenu. The order here is the order on screen, except that a menu's own
    // entries come above its submenus. Captions may repeat, as "Stok Raporları" does under "Stok"
    // and under "Özel Raporlar", because nothing is looked up by caption. The vector is built at
    // the first call and kept, so references into it stay valid afterwards.
    static const std::vector<TMenuDef> tree{
        {"Tanımlar",
         {"actHatirlatici", "actDevir", "actChangePassword", "actAyarTanim", "actBackup", kReconnectEntry},
         {
             {"Cari",
              {"actCariGrupTanim", "actCariTipTanim", "actOzelKodCariTanim", "actOzelKodDescriptionCariTanim",
               "actBolgeTanim", "actMailGrupTanim", "actMailListTanim"}, {}},
             {"Stok",
              {"actBirimTanim", "actKDVTanim", "actFiyatTipTanim", "actStokFiyatGrupTanim", "actStokGrupTanim",
               "actOzelKodStokTanim", "actOzelKodDescriptionStokTanim", "actStokUreticiTanim", "actStokReyonTanim",
               "actBarkodEtiketTanim", "actBarkodTipTanim", "actBarkodDosyaTanim", "actTeraziTipTanim",
               "actStokFireTanim"}, {}},
             {"Finans",
              {"actDovizTanim", "actKasaTipTanim", "actBankaHesapTipTanim", "actBankaKrediTipTanim",
               "actBankaPosHareketTipTanim"}, {}},
             {"Şube-Depo Tanımları", {"actSubeTanim", "actDepoTanim", "actDepoHolTanim", "actDepoUniteTanim"}, {}},
             {"Firma Anlaşmaları", {"actAktiviteTipTanim"}, {}},
             {"POS", {"actKasiyerTanim", "actDepartmanTanim", "actPosKrediTipTanim", "actPosSaatDilimTanim"}, {}},
             {"Tekstil", {"actRenkTanim", "actBedenTanim", "actKavalaTanim", "actAsortiTanim"}, {}},
             {"Muhasebe",
              {"actMuhasebeAciklamaTanim", "actMuhasebeDetayKodTanim", "actMuhasebeEntegrasyonTanim",
               "actMuhasebeFisZMakroTanim", "actMuhasebeBankaMakroTanim", "actMuhasebeYansitmaTanim",
               "actMuhasebeBilancoTipTanim", "actMuhasebeBilancoSatirTipTanim", "actMuhasebeBilancoTanim"},
              {
                  {"Personel",
                   {"actMuhasebeIsyeriBolumTanim", "actMuhasebeSigortaGrupTanim", "actMuhasebeSigortaKoluTanim",
                    "actMuhasebeCSGBIsKoluTanim", "actMuhasebeIGIAIsKoluTanim", "actMuhasebeMeslekKodTanim",
                    "actMuhasebeIskurMeslekKodTanim", "actMuhasebePersonelCikisNedeniTanim",
                    "actMuhasebePersonelIskurCikisNedeniTanim"}, {}},
                  {"Beyanname Tanımları", {"actMuhasebeBeyannameTanim", "actMuhasebeBeyannameKDVTanim"}, {}},
              }},
             {"Kimya", {"actKimyaIslemTipTanim", "actKimyaSorumluTanim"}, {}},
             {"Akaryakıt",
              {"actAkaryakitVardiyaTanim", "actAkaryakitTankTanim", "actAkaryakitPompaTabancaTanim",
               "actAkaryakitCariTipTanim"}, {}},
             {"E-Posta - Mesaj - SMS",
              {"actSendMail", "actSendMessage", "actGelenMesajlar", "actGonderilenMesajlar", "actSendSms",
               "actSmsRapor"}, {}},
             {"Diğer",
              {"actUserTanim", "actUserGrupTanim", "actPrintTanim", "actOtomatikKodTanim", "actMasrafTanim",
               "actMasrafGrupTanim", "actMasrafTipTanim", "actFaturaMasrafTipTanim", "actPlasiyerTanim",
               "actEvrakKilitTanim", "actHediyeCekTanim", "actErrorLogs", "actShortCutReyonTanim"}, {}},
         }},
        {"Cari",
         {"actCariTanim", "actPersonelTanim", "actDevirFisKayitCari", "actCariHareketDekontFisKayit"},
         {
             {"Hızlı Gruplandırma", {"actCariGrupTopluKayit", "actCariOzelKodTopluKayit"}, {}},
             {"Cari Raporları",
              {"actCariStokEkstreRapor", "actCariHesapEkstreRapor", "actCariHareketIrsaliyeRapor",
               "actCariBorcAlacakRapor", "actCariKrediRiskLimitRapor", "actCariStokGirisCikisRapor",
               "actCariAylikBakiyeRapor", "actCariSatisRapor", "actCariGrupSatisRapor", "actCariBABSRapor",
               "actPlasiyerRapor", "actPlasiyerSatisRapor", "actUserCariRotaRapor"}, {}},
         }},
        {"Stok",
         {"actStokTanim", "actModelTanim", "actDevirFisKayitStok", "actSatinalmaInsertTanim",
          "actFiyatDegisiklikFoyu", "actAlisFiyatDegisiklikFoyu", "actTopluEtiketBasimi", "actTeraziDosyasi"},
         {
             {"Hızlı Gruplandırma",
              {"actStokGrupTopluKayit", "actStokOzelKodTopluKayit", "actStokUreticiTopluKayit",
               "actStokSaticiTopluKayit", "actStokFiyatGrupTopluKayit", "actStokReyonTopluKayit"}, {}},
             {"Sayım",
              {"actSayimKayit", "actSayimBakiyeFarkRaporu", "actSayilmayanUrunRaporu",
               "actSayimBakiyeKarsilastirmaRapor"}, {}},
             {"Stok Raporları",
              {"actStokSatisAdetRapor", "actStokSatilmayanRapor", "actStokEnvanterRapor",
               "actStokEnvanterBirimRapor", "actStokCariEkstreRapor", "actTarihAralikliStokEkstreRapor",
               "actStokGirisCikisRapor", "actDepoStokGirisCikisRapor", "actDepoStokGirisCikisOzelRapor",
               "actStokAlisRapor", "actStokKontrolRapor", "actSubeStokRapor", "actStokKarZararAnalizRapor",
               "actStokKarZararGrupAnalizRapor", "actStokKarZararAnalizPlasiyerRapor", "actStokMaliyetRapor",
               "actInsertEvrakRapor", "actPelNorSatisRapor"}, {}},
             {"Depo Raporları",
              {"actDepoStokBakiyeRapor", "actStokDepoTransferBelgeRapor", "actStokDepoTransferRapor",
               "actStokDepoFisGirisCikisRapor"}, {}},
             {"Fiyat Raporları",
              {"actStokFiyatRapor", "actStokFiyatKarRapor", "actStokFiyatDegisimRapor", "actStokSubeFiyatRapor"}, {}},
             {"Tekstil Raporları", {"actTekstilEnvanterRapor", "actTekstilGirisCikisRapor"}, {}},
         }},
        {"Fatura",
         {"actMustahsilFisKayit", "actAlisVerisFisKayit", "actKonsinyeFisKayit"},
         {
             {"Fatura Kayıtları",
              {"actFaturaKayitAlis", "actFaturaKayitSatis", "actFaturaKayitAlisIade", "actFaturaKayitSatisIade",
               "actFaturaKayitHizliSatis", "actFaturaKayitHizliSatisEkrani", "actGunSonuRapor",
               "actHizliSatisPuanHareket", "actTopluYazdirmaKayit"}, {}},
             {"İrsaliye Kayıtları",
              {"actIrsaliyeKayitAlis", "actIrsaliyeKayitSatis", "actIrsaliyeKayitAlisIade",
               "actIrsaliyeKayitSatisIade"}, {}},
             {"Sipariş  Kayıtları", {"actSiparisKayitAlis", "actSiparisKayitSatis"}, {}},
             {"Depo Fiş Kayıtları", {"actDepoFisKayitGiris", "actDepoFisKayitCikis", "actDepoFisKayitTransfer"}, {}},
             {"Kasa Sandık Bedeli", {"actKasaSandikKayitGiris", "actKasaSandikKayitCikis"}, {}},
             {"Servis Kayıtları", {"actServisFisKayit", "actServisDurumTipTanim"}, {}},
             {"Sevkiyat Takip", {"actSevkiyatFisKayit", "actSevkiyatDurumTipTanim"}, {}},
             {"Üretim", {"actUretimReceteKayit", "actUretimFisKayit", "actStokSatisAdetUretimRapor"}, {}},
             {"Dönüşüm İşlemleri",
              {"actDonusumSiparisIrsaliye", "actDonusumSiparisFatura", "actDonusumIrsaliyeFatura"}, {}},
             {"Raporlar",
              {"actKasaSandikBedeliRapor", "actServisDefterRapor"},
              {
                  {"Fatura Raporları",
                   {"actFaturaRapor", "actFaturaStokRapor", "actEFaturaINGBankRapor", "actEfaturaGidenRapor",
                    "actFaturaKDVRapor", "actFaturaVadeRapor", "actFaturaMasrafRapor"}, {}},
                  {"Sipariş Raporları",
                   {"actSiparisRapor", "actSiparisStokRapor", "actSiparisB2BRapor", "actDepoSiparisRapor"}, {}},
                  {"İrsaliye Raporları", {"actIrsaliyeRapor", "actIrsaliyeStokRapor"}, {}},
                  {"Adisyon Raporları",
                   {"actStokSatisAdetAdisyonRapor", "actAdisyonKisiSayisiRapor", "actAdisyonKullaniciRapor",
                    "actUniqueIDRapor"}, {}},
              }},
         }},
        {"Taksit",
         {"actFaturaKayitTaksitSatis", "actTaksitFisKayit", "actTaksitTahsilatFisKayit"},
         {
             {"Taksit Raporları", {"actTaksitliSatisRapor", "actOdenmeyenTaksitRapor"}, {}},
         }},
        {"Akaryakıt",
         {"actAkaryakitTankFisKayitGiris", "actAkaryakitTankFisKayitCikis", "actAkaryakitTankFisKayitTransfer",
          "actAkaryakitTankDolumFisKayit", "actAkaryakitOnlineVeresiyeRapor", "actAkaryakitVardiyaAlim"},
         {
             {"Akaryakıt Promosyonları",
              {"actAkaryakitPromosyonTutarTanim", "actAkaryakitPuanHareketRapor", "actAkaryakitPuanHareket"}, {}},
             {"Akaryakıt Raporları",
              {"actAkaryakitVardiyaHareketRapor", "actAkaryakitVardiyaHesapRapor", "actAkaryakitPlakaRapor",
               "actAkaryakitVeresiyeRapor", "actAkaryakitTransferRapor", "actAkaryakitPersonelSatisRapor",
               "actAkaryakitAlisSatisCariRapor", "actAkaryakitAlisSatisRapor", "actAkaryakitSahaSatisRapor",
               "actAkaryakitTTSSatisRapor", "actAkaryakitTankDolumFisRapor"}, {}},
         }},
        {"Finans",
         {"actVirmanFisKayit", "actMaasFisKayitHakedis", "actMaasFisKayitOdeme"},
         {
             {"Kasa", {"actKasaTanim", "actKasaFisKayitOdeme", "actKasaFisKayitTahsilat", "actDevirFisKayitKasa"}, {}},
             {"Banka",
              {"actBankaTanim", "actBankaFisKayitOdeme", "actBankaFisKayitTahsilat", "actDevirFisKayitBanka",
               "actKrediKartOdemeFisKayit", "actKrediKartTahsilatFisKayit", "actBankaPosBlokeKayit"}, {}},
             {"Çek", {"actCekFisKayitMusteri", "actCekFisKayitFirma", "actCekMakbuzKayit"}, {}},
             {"Senet", {"actSenetFisKayitGiris", "actSenetFisKayitCikis", "actSenetMakbuzKayit"}, {}},
             {"Masraf",
              {"actMasrafFisKayitCarisiz", "actMasrafFisKayitCarili", "actMasrafFisKayitCarisizIade",
               "actMasrafFisKayitCariliIade"}, {}},
             {"Finans Raporları",
              {"actGenelMasrafRapor", "actCariMasrafRapor", "actCariMaasRapor"},
              {
                  {"Kasa Raporları", {"actKasaRapor"}, {}},
                  {"Banka Raporları", {"actBankaRapor", "actKrediKartOdemeRapor", "actKrediKartHareketRapor"}, {}},
                  {"Çek Raporları", {"actCekRapor", "actCekOdenmeyenRapor"}, {}},
                  {"Senet Raporları", {"actSenetRapor", "actSenetOdenmeyenRapor"}, {}},
              }},
         }},
        {"Firma Anlaşmaları",
         {"actSatinalmaAnlasmaTanim", "actSatinalmaFiyatTanim", "actFiyatFarkFaturaKayit", "actDonusumFiyatFark",
          "actSatinalmaHizmetFaturaKayit", "actOtomatikSiparisKayit", "actOtomatikSiparisRapor",
          "actSatinalmaFiyatDonusTanim", "actSatinalmaFiyatDonusumKayit", "actSatinalmaFiyatDonusumTopluKayit",
          "actSatinalmaSiparisFiyatTanim", "actSatinalmaSiparisFiyatKayit"},
         {
             {"Firma Anlaşma Raporları",
              {"actSatinalmaAktiviteRapor", "actSatinalmaRapor", "actSatinalmaAnlasmaListRapor",
               "actHizmetFaturaRapor", "actSatisAktiviteRapor"}, {}},
         }},
        {"Pos - Yazarkasa",
         {"actPosYazarkasaGonderim", "actPosSubeGonderim", "actPosGunSonuKayit", "actPosGunSonuAktarim",
          "actGunSonuMuhasebeKaydi", "actFaturaKayitPosSatis", "actFaturaKayitPosIade", "actAcikOdemeFaturaKayit",
          "actKasaTakipFisKayit", "actGunSonuOdemeKaydiDuzenlemeRapor", "actMerkezTransfer", "actUrunImport",
          "actCariImport"},
         {
             {"Promosyonlar",
              {"actPosPromosyonUrunTanim", "actPosPromosyonTutarTanim", "actPosPromosyonReyonTanim",
               "actPosPromosyonKoliTanim", "actPosPromosyonUrunTutarTanim", "actPuanHareket",
               "actPuanHareketBakiyeRapor", "actPosPromosyonUrunRapor"}, {}},
             {"Pos Raporları",
              {"actPosAnalizRapor", "actPosKasaRapor", "actPosZRapor", "actPosCiroRapor", "actPosSaatDilimRapor",
               "actPosFisFaturaRapor", "actPosFisFaturaDetayRapor", "actPosCariFisFaturaRapor",
               "actPosOdemeTipiRapor", "actPosDepartmanRapor", "actPosKasiyerRapor", "actPosPlasiyerRapor",
               "actPosSatisAdetRapor", "actPosSubeSatisAdetRapor", "actPosKasiyerSatisAdetRapor",
               "actPosSatisFiyatRapor", "actPosUrunSatisBelgeRapor", "actPosBeraberSatilanUrunRapor",
               "actPosIndirimRapor", "actPosUrunIndirimRapor", "actPosPromosyonRapor", "actPosIptalFisRapor",
               "actPosIptalAdetRapor", "actPosSatirIptalRapor", "actPosKontrolRapor",
               "actKasaTakipFisKayitRapor"}, {}},
         }},
        {"Muhasebe",
         {"actMuhasebeHesapPlanTanim", "actMuhasebeFisKayit", "actMuhasebeYevmiyeKayit",
          "actMuhasebeBankaMakroKayit", "actMuhasebeHesapVirman", "actMuhasebeTransfer",
          "actMuhasebeYevmiyeNumara", "actYansitmaTransfer", "actMuhasebeBilancoFisKayit",
          "actMuhasebeBeyannameKDVRapor", "actEDefter"},
         {
             {"Muhasebe Raporları",
              {"actMizanRapor", "actMuavinRapor", "actMuhasebeKayitKontrolRapor",
               "actMuhasebeBorcAlacakKontrolRapor", "actMuhasebeBakiyeKontrolRapor", "actPosMuhasebeRapor"}, {}},
         }},
        {"El Terminali",
         {"actSevkiyatRapor", "actSiparisTalepDepoFarkRapor", "actElTerminaliRapor", "actSiparisKarsilamaRapor"},
         {
             {"Sipariş Talepleri", {"actSiparisTalepFisKayitSiparis", "actSiparisTalepFisKayitDepo"}, {}},
             {"İrsaliye Talepleri",
              {"actIrsaliyeTalepFisKayitSiparis", "actIrsaliyeTalepFisKayitSicak", "actIrsaliyeTalepFisKayitIade",
               "actIrsaliyeTalepFisKayitSatis"}, {}},
             {"Fatura Talepleri",
              {"actFaturaTalepFisKayitSiparis", "actFaturaTalepFisKayitSicak", "actFaturaTalepFisKayitIade",
               "actFaturaTalepFisKayitSatis"}, {}},
         }},
        {"Kimya", {"actKimyaUrunTakip", "actKimyaRefakatciFormKayit"}, {}},
        {"Özel Raporlar",
         {"actPerakendeYonetimRapor"},
         {
             {"Kullanıcı Raporları", {"actLogRapor"}, {}},
             {"Stok Raporları",
              {"actDepoStokBakiyeKontrolRapor", "actStokRBGRapor", "actSubeDurumRapor", "actSubeDurumGrupRapor",
               "actAsgariLimitRapor", "actMerkezDepoSiparisRapor", "actSubeSiparisRapor",
               "actOtomatikSiparisFarkRapor", "actSubeSevkRapor", "actAylikGrupHedefCiroRapor",
               "actAylikGrupCiroRapor"},
              {
                  {"Satış Analizleri",
                   {"actGrupAnalizRaporDepo", "actGrupAnalizRaporGrup", "actAylikGrupAnalizRaporDepo",
                    "actAylikGrupAnalizRaporGrup", "actAylikDepoAnalizRaporAy", "actAylikDepoAnalizRaporDepo",
                    "actAylikSubeAnalizRaporAy", "actAylikSubeAnalizRaporSube", "actStokSatisAdetGunRapor",
                    "actStokSatisAdetFiyatRapor", "actStokSatisAdetSubeRapor", "actStokKarsilastirmaRapor"}, {}},
                  {"Alış Analizleri", {"actGrupAnalizAlisRaporDepo", "actGrupAnalizAlisRaporGrup"}, {}},
              }},
             {"Cari Raporları",
              {"actCariStokAnalizRapor", "actCariStokAnalizRaporCikis", "actCariStokRapor", "actCariKarRapor",
               "actSatinalmaSiparisFiyatRapor"}, {}},
             {"Finans Raporları",
              {"actBilancoRapor", "actGunSonuOdemeTipRapor", "actGelirGiderDurumRapor", "actMasrafDetayRapor"}, {}},
             {"Rapor +", {"actDepoSiparisToplama", "actStokSatisAdetGrupBazliRapor"}, {}},
         }},
    };
    return tree;
}
// clang-format on

void SyncEntry(QAction *AEntry, const TKemviraAction *AAction) {
    // Only these three properties are carried over; an icon, a shortcut or a check mark of the
    // action does not reach its entry. The copy runs one way, from the action to the entry, so
    // setting them here cannot set off the action's own change signal and loop.
    AEntry->setText(AAction->text());
    AEntry->setEnabled(AAction->isEnabled());
    AEntry->setVisible(AAction->isVisible());
}

// Fills AMenu with the entries and submenus of ADef; false when nothing at
// all could be placed in it.
bool FillMenu(QMenu *AMenu, const TMenuDef &ADef, const TActionList &AActions,
              const TActionRunner &ARun, const std::function<void()> &AReconnect,
              QAction *&AReconnectEntry) {
    // Becomes true for the reconnect entry, for an action that was found and for a submenu that
    // has content itself. It counts what was placed, not what can be seen: an action that exists
    // but is hidden at the moment still keeps its menu, since it may be shown later.
    bool any = false;
    for (const char *name : ADef.Entries) {
        // The marker is compared by its characters and handled before the lookup, so the reconnect
        // entry needs no action in AActions and does not pass through ARun.
        if (QLatin1String(name) == QLatin1String(kReconnectEntry)) {
            auto *entry = new QAction(ReconnectCaption(), AMenu);
            entry->setObjectName(QLatin1String(kReconnectEntry));
            // The callback is captured by value because the click comes long after this call has
            // returned and the caller's own function object may be gone by then. With an empty
            // callback the entry still appears, and a click on it does nothing.
            QObject::connect(entry, &QAction::triggered, AMenu, [AReconnect] {
                if (AReconnect)
                    AReconnect();
            });
            // Adding an entry to a menu does not hand over its ownership in Qt. The entry is
            // deleted with the menu because AMenu was given as its parent above.
            AMenu->addAction(entry);
            // The reference is passed on through every level of the recursion, so BuildMainMenu
            // receives the entry from whatever depth the tree places it at. Should the tree name
            // the marker twice, both entries would work, but only the one placed last would be
            // reported.
            AReconnectEntry = entry;
            any = true;
            continue;
        }
        TKemviraAction *action = AActions.FindByName(QLatin1String(name));
        // A name without an action is passed over silently, so the tree may name more than the
        // action list holds. If only "actSenetRapor" of the two names under "Senet Raporları" is
        // found, that submenu gets one entry. A mistyped name in the tree disappears the same way,
        // so check a new entry on screen.
        if (!action)
            continue;
        AMenu->addAction(CreateActionEntry(action, AMenu, ARun));
        any = true;
    }
    for (const TMenuDef &sub : ADef.Subs) {
        // The submenu has to exist before it can be filled, so it is added first and hidden
        // afterwards if it stayed empty. Captions are UTF-8 because of their Turkish letters,
        // while action names are plain ASCII and go through QLatin1String. Qt reads an ampersand
        // in a caption as the mark of a shortcut letter, so a literal one has to be doubled in the
        // tree.
        QMenu *menu = AMenu->addMenu(QString::fromUtf8(sub.Caption));
        // The result travels upwards, so one found action keeps the whole path to it open. If
        // "actFaturaRapor" were the only action found below "Fatura", then "Fatura Raporları"
        // returns true, which makes "Raporlar" and then "Fatura" true as well, while the
        // neighbouring "Sipariş Raporları" returns false and is hidden.
        if (!FillMenu(menu, sub, AActions, ARun, AReconnect, AReconnectEntry))
            menu->menuAction()->setVisible(false);
        else
            any = true;
    }
    return any;
}
} // namespace

// The reconnect entry takes its text from here because it has no catalogue action to copy a
// caption from.
QString ReconnectCaption() {
    return QStringLiteral("Veritabanı Bağlantısını Yenile");
}

const std::vector<TMenuDef> &MainMenuTree() {
    return BuildTree();
}

// Makes an entry that stands for AAction without being it, so that a click can go through ARun and
// the same action can have entries in several places. AParent owns the entry; without a parent the
// caller has to delete it. A null AAction gives a blank entry with no name, no binding and no
// connections, for which EntryAction returns nullptr.
QAction *CreateActionEntry(TKemviraAction *AAction, QObject *AParent, TActionRunner ARun) {
    auto *entry = new QAction(AParent);
    if (!AAction)
        return entry;
    // The entry bears the same object name as its action, so the name alone does not tell the two
    // apart; EntryAction is the way from one to the other.
    entry->setObjectName(AAction->objectName());
    // The binding is kept as a QPointer, which turns null when the action is destroyed. A plain
    // pointer in the property would go on pointing at the deleted object.
    entry->setProperty(kBoundAction, QVariant::fromValue(QPointer<TKemviraAction>(AAction)));
    // The changed signal reports later changes only, so the first copy is made by hand; without it
    // the entry would stay without text until the action next changed.
    SyncEntry(entry, AAction);
    QPointer<TKemviraAction> action(AAction);
    // The entry is the context object of this connection, so Qt drops the connection when the
    // entry is deleted and the captured entry pointer is not used after that. The signal does not
    // say which property changed, so all three are copied each time.
    QObject::connect(AAction, &QAction::changed, entry, [entry, action] {
        if (action)
            SyncEntry(entry, action);
    });
    // By the time destroyed is emitted the action's own part is already gone, so this handler
    // touches the entry alone. The entry stays in its menu, disabled and hidden, until its parent
    // deletes it. The menu around it is not judged again, even if this was its last usable entry.
    QObject::connect(AAction, &QObject::destroyed, entry, [entry] {
        entry->setEnabled(false);
        entry->setVisible(false);
    });
    // ARun came in by value and is moved into the handler, so each entry keeps its own runner for
    // as long as it lives. ARun must not be used after this statement.
    QObject::connect(entry, &QAction::triggered, entry, [action, run = std::move(ARun)] {
        // The entry holds only a copy of the enabled state, so the action itself is asked again at
        // the moment of the click. Its visibility is not asked: a hidden but enabled action would
        // still run if its entry were triggered from code.
        if (!action || !action->isEnabled())
            return;
        // With a runner set, the action is not triggered here at all; whether and how it runs is
        // left to the runner, which makes it the one place to add a step before every menu action.
        // Only an empty runner leads to the direct trigger.
        if (run)
            run(*action);
        else
            action->trigger();
    });
    return entry;
}

TKemviraAction *EntryAction(const QAction *AEntry) {
    if (!AEntry)
        return nullptr;
    // An entry without the property yields an invalid QVariant, whose value is a default QPointer
    // and therefore null. So the reconnect entry, a blank entry and an action made elsewhere
    // without this property give nullptr, just like an entry whose action has been destroyed.
    // Callers have to test the result.
    return AEntry->property(kBoundAction).value<QPointer<TKemviraAction>>().data();
}

// Appends the whole tree to ABar and returns the reconnect entry, so that the caller can reach it
// without a search. The result is nullptr without a bar. Nothing already in the bar is removed, so
// a second call on the same bar would add every menu again. The bar owns the menus and the menus
// own their entries, so deleting the bar ends them all.
QAction *BuildMainMenu(QMenuBar *ABar, const TActionList &AActions, const TActionRunner &ARun,
                       const std::function<void()> &AReconnect) {
    QAction *reconnect = nullptr;
    if (!ABar)
        return reconnect;
    for (const TMenuDef &top : MainMenuTree()) {
        QMenu *menu = ABar->addMenu(QString::fromUtf8(top.Caption));
        // Menus are judged once, while the bar is built. An action added to AActions afterwards
        // does not appear and does not bring back a hidden menu; for that the bar has to be built
        // anew. Changes to the text, enabled state or visibility of an action already placed do
        // arrive, through its entry's connection.
        if (!FillMenu(menu, top, AActions, ARun, AReconnect, reconnect))
            menu->menuAction()->setVisible(false);
    }
    return reconnect;
}
