/*
 * Builds the three waybill forms from one table of movement type, form name and caption. The
 * constructors and the registration read that table through the same lookup, so a form is
 * registered under the very name it is built with. RegisterIrsaliyeVariants also puts the waybill
 * list into the registry and ties the purchase and purchase return forms to the stock cost detail.
 */
#include "documents/waybills/IrsaliyeVariants.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/HareketTip.h"
#include "documents/common/LineMenu.h"
#include "documents/waybills/IrsaliyeList.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {
// Searches the table from the top. A type without a row gets the first row, the purchase waybill,
// and no error, so a new kind needs its row before its form is built or registered.
const TIrsaliyeVariant &VariantOf(int AHareketTipID) {
    for (const TIrsaliyeVariant &v : IrsaliyeVariants())
        if (v.HareketTipID == AHareketTipID)
            return v;
    return IrsaliyeVariants().front();
}
} // namespace

const std::vector<TIrsaliyeVariant> &IrsaliyeVariants() {
    // Built at the first call and const from then on, so the references VariantOf hands out stay
    // valid.
    static const std::vector<TIrsaliyeVariant> variants = {
        {HareketTip::AlisIrsaliyesi, QStringLiteral("frmIrsaliyeKayitAlis"),
         QStringLiteral("Alış İrsaliyesi")},
        {HareketTip::SatisIrsaliyesi, QStringLiteral("frmIrsaliyeKayitSatis"),
         QStringLiteral("Satış İrsaliyesi")},
        {HareketTip::AlisIadeIrsaliyesi, QStringLiteral("frmIrsaliyeKayitAlisIade"),
         QStringLiteral("Alış İade İrsaliyesi")},
    };
    return variants;
}

TfrmIrsaliyeKayitAlis::TfrmIrsaliyeKayitAlis(QWidget *parent, TConnection *AConn)
    : TfrmIrsaliyeKayit(HareketTip::AlisIrsaliyesi, VariantOf(HareketTip::AlisIrsaliyesi).FormName,
                        VariantOf(HareketTip::AlisIrsaliyesi).Caption, parent, AConn) {
    // Made after the base constructor has run, because it needs the base's popGrid.
    FiyatDeiiklikFyneAktar1 = DocumentMenuItem(
        *this, popGrid, "FiyatDeiiklikFyneAktar1", QStringLiteral("Fiyat Değişiklik Föyüne Aktar"),
        QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FiyatDeiiklikFyneAktar1Click(); });
}

void TfrmIrsaliyeKayitAlis::FiyatDeiiklikFyneAktar1Click() {
    LineMenu::FiyatDegisiklikFoyu(edtID->text(), edtDepoID->text(),
                                  QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_IRSALIYE_BROWSE;1"));
}

TfrmIrsaliyeKayitSatis::TfrmIrsaliyeKayitSatis(QWidget *parent, TConnection *AConn)
    : TfrmIrsaliyeKayit(HareketTip::SatisIrsaliyesi,
                        VariantOf(HareketTip::SatisIrsaliyesi).FormName,
                        VariantOf(HareketTip::SatisIrsaliyesi).Caption, parent, AConn) {}

TfrmIrsaliyeKayitAlisIade::TfrmIrsaliyeKayitAlisIade(QWidget *parent, TConnection *AConn)
    : TfrmIrsaliyeKayit(HareketTip::AlisIadeIrsaliyesi,
                        VariantOf(HareketTip::AlisIadeIrsaliyesi).FormName,
                        VariantOf(HareketTip::AlisIadeIrsaliyesi).Caption, parent, AConn) {
    HideMenuItems({"Toplu Sipariş İrsaliye Dönüşümü", "Dönüşüm - Kaynak"});
}

void RegisterIrsaliyeVariants() {
    RegisterForm<TfrmIrsaliyeKayitAlis>(VariantOf(HareketTip::AlisIrsaliyesi).FormName);
    RegisterForm<TfrmIrsaliyeKayitSatis>(VariantOf(HareketTip::SatisIrsaliyesi).FormName);
    RegisterForm<TfrmIrsaliyeKayitAlisIade>(VariantOf(HareketTip::AlisIadeIrsaliyesi).FormName);
    RegisterFormFactory(QStringLiteral("frmlstIrsaliye"), [](QWidget *AParent) -> QWidget * {
        return new TfrmlstIrsaliye(false, QStringLiteral("ID"), QString(), QString(), AParent);
    });
    // The stock card's cost detail writes into the open purchase waybill or
    // purchase return waybill.
    for (int tip : {int(HareketTip::AlisIrsaliyesi), int(HareketTip::AlisIadeIrsaliyesi)}) {
        const QString name = VariantOf(tip).FormName;
        // The form is looked up at each call, so no pointer to a closed window is kept. The name
        // is captured by value because the loop's string is gone when the call comes. The cast
        // gives null when Instance returns null or the form is no IStokMaliyetHedef.
        RegisterStokMaliyetHedef(tip, [name]() -> IStokMaliyetHedef * {
            return dynamic_cast<IStokMaliyetHedef *>(FormRegistry().Instance(name));
        });
    }
}
