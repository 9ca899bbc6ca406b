#pragma once
#include "core/hooks/Hook.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;
class TConnection;

// A supplier agreement as its list hands it back.
struct TSatinalmaAnlasmaSecim {
    QString ID;
    QString BelgeKodu;
    QDate BaslangicTarihi;
    QDate BitisTarihi;
    QString CariKodu;
    QString CariAdi;
};

// The supplier price lists and agreements, reached from the account card.
// The lists filter on the account the caller put into LookupCariID.
struct TPurchasingHooks {
    // "Satınalma Fiyat Listesi": the chosen price list's ID, nothing when
    // cancelled.
    THook<std::optional<QString>(QWidget *AParent, TConnection *AConn)> PickPriceList{
        "Purchasing.PickPriceList"};
    // The price-list form ("frmSatinalmaFiyatTanim") opened, or brought to
    // the front, on a price list.
    THook<void(const QString &AID)> OpenPriceList{"Purchasing.OpenPriceList"};
    // "Satınalma Anlaşma Listesi": the chosen agreement, nothing when cancelled.
    THook<std::optional<TSatinalmaAnlasmaSecim>(QWidget *AParent, TConnection *AConn)>
        PickAgreement{"Purchasing.PickAgreement"};
    // The purchasing report ("frmSatinalmaRapor") opened, or brought to the
    // front, with the agreement's criteria, and run.
    THook<void(const TSatinalmaAnlasmaSecim &AAnlasma)> AgreementReport{
        "Purchasing.AgreementReport"};
};
