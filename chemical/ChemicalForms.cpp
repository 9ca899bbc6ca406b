/*
 * Registers the chemical screens under their string names, returning early when FirstRegistration
 * reports false; the hook installer does nothing.
 */
#include "chemical/ChemicalForms.h"
#include "chemical/KimyaIslemTipTanim.h"
#include "chemical/KimyaRefakatciFormKayit.h"
#include "chemical/KimyaSorumluTanim.h"
#include "chemical/KimyaUrunTakip.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"

void RegisterChemicalForms() {
    // The function's own address identifies this registration, so repeated calls can be told apart
    // from the first.
    if (!FirstRegistration(&RegisterChemicalForms))
        return;
    RegisterForm<TfrmKimyaIslemTipTanim>(QStringLiteral("frmKimyaIslemTipTanim"));
    RegisterForm<TfrmKimyaSorumluTanim>(QStringLiteral("frmKimyaSorumluTanim"));
    RegisterForm<TfrmKimyaUrunTakip>(QStringLiteral("frmKimyaUrunTakip"));
    RegisterForm<TfrmKimyaRefakatciFormKayit>(QStringLiteral("frmKimyaRefakatciFormKayit"));
}

void InstallChemicalHooks() {}
