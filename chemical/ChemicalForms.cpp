#include "stock/chemical/ChemicalForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "stock/chemical/KimyaIslemTipTanim.h"
#include "stock/chemical/KimyaRefakatciFormKayit.h"
#include "stock/chemical/KimyaSorumluTanim.h"
#include "stock/chemical/KimyaUrunTakip.h"

void RegisterChemicalForms() {
    if (!FirstRegistration(&RegisterChemicalForms))
        return;
    RegisterForm<TfrmKimyaIslemTipTanim>(QStringLiteral("frmKimyaIslemTipTanim"));
    RegisterForm<TfrmKimyaSorumluTanim>(QStringLiteral("frmKimyaSorumluTanim"));
    RegisterForm<TfrmKimyaUrunTakip>(QStringLiteral("frmKimyaUrunTakip"));
    RegisterForm<TfrmKimyaRefakatciFormKayit>(QStringLiteral("frmKimyaRefakatciFormKayit"));
}

void InstallChemicalHooks() {}
