/*
 * Defines the pick lists for six stock code tables and an adapter for lists that come from
 * elsewhere. Each list is only a constructor: it gives the base "ID" as its key field and passes
 * DefineList a name, a title, a procedure and the columns to show. HookList wraps a hook so that a
 * lookup can use it like one of these classes.
 */
#include "stock/codes/CodeLists.h"
#include "core/db/StoredProc.h"

TfrmlstBirim::TfrmlstBirim(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The connection goes to DefineList, not to the base constructor. The unit card browses with
    // the same procedure, so a change to its columns affects both.
    DefineList(*this, AConn, QStringLiteral("frmlstBirim"), QStringLiteral("Birim Listesi"),
               QStringLiteral("SP_BIRIM_LIST;1"),
               {TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                TListColumn{QStringLiteral("EFATURAKODU"), QStringLiteral("E-Fatura Kodu")}});
}

TfrmlstFiyatGrup::TfrmlstFiyatGrup(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstFiyatGrup"),
               QStringLiteral("Fiyat Grup Listesi"), QStringLiteral("SP_STOK_FIYAT_GRUP_LIST;1"),
               {TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")}});
}

TfrmlstReyon::TfrmlstReyon(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstReyon"), QStringLiteral("Reyon Listesi"),
               QStringLiteral("SP_STOK_REYON_LIST;1"),
               {TListColumn{QStringLiteral("REYONADI"), QStringLiteral("Reyon Adı")},
                TListColumn{QStringLiteral("REYONKODU"), QStringLiteral("Reyon Kodu")}});
}

TfrmlstUretici::TfrmlstUretici(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstUretici"), QStringLiteral("Üretici Listesi"),
               QStringLiteral("SP_STOK_URETICI_LIST;1"),
               {TListColumn{QStringLiteral("URETICIADI"), QStringLiteral("Üretici Adı")}});
}

TfrmlstKDV::TfrmlstKDV(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The department card takes the field KDV from this list by name, so the procedure must keep
    // returning it.
    DefineList(*this, AConn, QStringLiteral("frmlstKDV"), QStringLiteral("KDV Listesi"),
               QStringLiteral("SP_KDV_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("KDV"), QStringLiteral("KDV Miktarı")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}

TfrmlstDepartman::TfrmlstDepartman(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstDepartman"), QStringLiteral("Departman Listesi"),
               QStringLiteral("SP_KDV_DEPARTMAN_LIST;1"),
               {TListColumn{QStringLiteral("DEPTNO"), QStringLiteral("Departman No")},
                TListColumn{QStringLiteral("KDV"), QStringLiteral("Kdv")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}

TLookupField::TListMaker HookList(const THook<TfrmlstMain *(QWidget *, TConnection *)> &AHook) {
    // Keeps a reference to the hook, not a copy: the hook must outlive the lookup, and one
    // installed after the lookup was built is still found.
    return [&AHook](QWidget *AParent, TConnection *AConn) {
        // The unique_ptr becomes the form's owner, so a hook must return a form that nobody else
        // deletes.
        return std::unique_ptr<TfrmlstMain>(AHook ? AHook(AParent, AConn) : nullptr);
    };
}
