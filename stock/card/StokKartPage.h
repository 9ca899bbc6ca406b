#pragma once
#include "core/forms/TanimPage.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class TConnection;
struct TListColumn;

// One of the stock's units as the general page shows it; the barcode and
// price pages offer them.
struct TStokKartUnit {
    QString ID;
    QString Name;
    TDecimal Multiplier = 1; // of unit 1
};

// A row chosen in a list that a page opens: its ID, the text shown in the
// edit and, where the list gives one, a second text (the account's name).
using TStokKartChoice = TLookupChoice;
// A list of another folder that a page opens through its hook.
using TStokKartLookup = TTanimLookup;

// What a page of the stock card needs from the card that holds it. The card
// implements it; tests may implement it with a small stand-in.
class IStokKart : public ITanimPageHost {
public:
    // The loaded stock; empty while none is loaded (a new stock).
    virtual QString StokID() const = 0;
    virtual QString StokKodu() const = 0;
    virtual QString StokAdi() const = 0;
    // "Stok Fiyatı" as the general page holds it now.
    virtual TDecimal MainPrice() const = 0;
    // Units 1 to 3 of the general page, the ones that are set, in order.
    virtual std::vector<TStokKartUnit> Units() const = 0;
    // The pages' rows belong to the stock; SaveProlog is the ISSAVESTOK
    // question and the base's checks.
    QString ParentID() const final { return StokID(); }
};

// A plain list of one procedure for a page's lookup: named AName, titled
// ATitle, with the hidden ID and the columns given.
std::unique_ptr<TfrmlstMain> StokKartProcedureList(QWidget *AParent, TConnection *AConn,
                                                   const QString &AName, const QString &ATitle,
                                                   const QString &AProcedure,
                                                   std::initializer_list<TListColumn> AColumns);

// What the mechanism needs to know of one of the card's pages; its rows
// belong to the stock ("STOKID") unless it names another parent column.
using TStokKartPageDef = TTanimPageDef;

// A page of the stock card on the mechanism of the paged definition forms.
// Report pages derive from it too and leave the buttons without effect
// (IsReportPage).
class TStokKartPage : public TTanimPage {
    Q_OBJECT
public:
    TStokKartPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent = nullptr);

    IStokKart &Card() const { return fCard; }

private:
    IStokKart &fCard;
};
