/*
 * Builds the list of stock special codes and attaches it to lookup fields. The slot filter travels
 * through the global LookupOzelKodNo: the lookup sets it around the opening, spListBeforeOpen
 * passes it to the procedure, and closing the list puts it back to 0.
 */
#include "stock/codes/OzelKodLists.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"

#include <QDialog>

int LookupOzelKodNo = 0;

TfrmlstOzelKodStok::TfrmlstOzelKodStok(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstOzelKodStok"));
    setWindowTitle(QStringLiteral("Özel Kod Listesi - Stok"));
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_OZEL_KOD_STOK_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), 428});
    AddColumn(TListColumn{QStringLiteral("OZELKODNO"), QStringLiteral("Özel Kod No"), 142});
    for (const char *audit : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        AddColumn(TListColumn{QString::fromLatin1(audit), QString(), 0, false, 1});
}

// Slot 3 goes out as @OZELKODNO = 3; at 0 the parameter is not assigned, so the list is not
// narrowed to a slot.
void TfrmlstOzelKodStok::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    if (LookupOzelKodNo > 0)
        DataSet.ParamByName(QStringLiteral("@OZELKODNO")) = LookupOzelKodNo;
}

// Without this reset, a list opened later from elsewhere would still be narrowed to the old slot.
void TfrmlstOzelKodStok::FormClose() {
    LookupOzelKodNo = 0;
    TfrmlstMain::FormClose();
}

TLookupField &
ListOzelKodSlot(TLookupField &ALookup, int ANo,
                std::function<std::unique_ptr<TfrmlstMain>(QWidget *, TConnection *)> AMake,
                const QString &AKind) {
    const QString title = QStringLiteral("Özel Kod [%1] Listesi - %2").arg(ANo).arg(AKind);
    // The title is captured by value because the factory runs when the list is opened, after ANo
    // and AKind are gone. It replaces the general title the list's constructor set.
    return ALookup
        .List(
            [AMake = std::move(AMake), title](QWidget *AParent, TConnection *AConn) {
                std::unique_ptr<TfrmlstMain> list = AMake(AParent, AConn);
                list->setWindowTitle(title);
                return list;
            },
            QStringLiteral("OZELKOD"))
        .Around([ANo] { LookupOzelKodNo = ANo; }, [] { LookupOzelKodNo = 0; });
}

TLookupField &ListOzelKodStok(TLookupField &ALookup, int ANo) {
    return ListOzelKodSlot<TfrmlstOzelKodStok>(ALookup, ANo, QStringLiteral("Stok"));
}
