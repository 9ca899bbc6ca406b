/*
 * Connects the forms and imports of this folder to the rest of the program through a form
 * registry, hook functions and named actions. Registration makes the definition forms available by
 * name, while the hooks let other code reach the label reads, the barcode type list and the
 * register imports without including their headers. The imports can be reached in two ways: from
 * an action, which warns when the file is missing, and from the branch data hook, which goes
 * through the file's time check first.
 */
#include "devices/DevicesForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/SpecialActions.h"
#include "core/db/Registration.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "devices/BarkodLists.h"
#include "devices/BarkodTanim.h"
#include "devices/CariImport.h"
#include "devices/UrunImport.h"
#include "devices/db/BarkodEtiketDatabase.h"

#include "devices/TeraziDosyasi.h"
#include "devices/TeraziTipTanim.h"
#include "devices/TopluEtiketBasimi.h"
#include <QFileInfo>

void RegisterDevicesForms() {
    // The function's own address is the key of this check; a false answer leaves before any form
    // is registered.
    if (!FirstRegistration(&RegisterDevicesForms))
        return;
    RegisterForm<TfrmBarkodTipTanim>(QStringLiteral("frmBarkodTipTanim"));
    RegisterForm<TfrmBarkodEtiketTanim>(QStringLiteral("frmBarkodEtiketTanim"));
    RegisterForm<TfrmBarkodDosyaTanim>(QStringLiteral("frmBarkodDosyaTanim"));
    RegisterForm<TfrmTeraziTipTanim>(QStringLiteral("frmTeraziTipTanim"));
    RegisterForm<TfrmTeraziDosyasi>(QStringLiteral("frmTeraziDosyasi"));
}

bool OpenRegisterImport(const QString &AFileName) {
    const QString file = RegisterDataFile(AFileName);
    // Every name other than "URUN.DAT" is handled as the account file, in the warning as well as
    // in the choice of dialog.
    const bool urun = AFileName == QLatin1String("URUN.DAT");
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        ShowMessageForm(QStringLiteral("Yönetim Programından Data Klasörü Parametresini ve %1 "
                                       "Dosyasının Bu Klasörde Olduğunu Kontrol Ediniz.!")
                            .arg(urun ? QStringLiteral("Ürün.Dat") : QStringLiteral("Cari.Dat")),
                        mtWarning);
        return false;
    }
    if (urun) {
        // Made without a connection argument, so the dialog sets up its own for the transaction.
        TfrmUrunImport form;
        RunModal(form);
    } else {
        TfrmCariImport form;
        RunModal(form);
    }
    return true;
}

void InstallDevicesHooks() {
    // The label routine's design files and stock rows, the stock lists' label types.
    ReadHooks().LabelDesignFile = BarkodDosyasi;
    ReadHooks().LabelStock = BarkodluStok;
    ReadHooks().LabelTypes = EtiketTipleri;
    Hooks().Stock.BranchDataFiles = [] {
        // Looked up when the hook runs, not when it is installed, so the main connection has to
        // exist only by then.
        TConnection &conn = *dmdPrj->connDB;
        // Both results are stored before they are joined. Writing the two calls directly around ||
        // would skip the account file whenever the product file is present.
        const bool urun = CheckRegisterDataFile(conn, QStringLiteral("URUN.DAT"), [] {
            TfrmUrunImport form;
            RunModal(form);
        });
        const bool cari = CheckRegisterDataFile(conn, QStringLiteral("CARI.DAT"), [] {
            TfrmCariImport form;
            RunModal(form);
        });
        return urun || cari;
    };
    SetSpecialActionHandler(QStringLiteral("actTopluEtiketBasimi"),
                            [](TKemviraAction &) { ShowTopluEtiketBasimi(true); });
    for (const auto &[action, file] :
         {std::pair{"actUrunImport", "URUN.DAT"}, std::pair{"actCariImport", "CARI.DAT"}}) {
        // The handler outlives this loop, so it captures its own QString by value.
        const QString name = QLatin1String(file);
        SetSpecialActionHandler(QLatin1String(action),
                                [name](TKemviraAction &) { OpenRegisterImport(name); });
    }
    Hooks().Stock.PickBarcodeType = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstBarkodTip list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("TIPADI"));
    };
}
