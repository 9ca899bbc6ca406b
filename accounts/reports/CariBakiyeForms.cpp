/*
 * Registers three account report forms in the form catalogue, each under its class name without
 * the leading T, and offers a hook installer whose body is empty.
 */
#include "accounts/reports/CariAylikBakiyeRapor.h"
#include "accounts/reports/CariBorcAlacakRapor.h"
#include "accounts/reports/CariLimitRapor.h"
#include "accounts/reports/CariRaporForms.h"
#include "core/catalogue/FormRegistry.h"

void RegisterCariBakiyeForms() {
    RegisterForm<TfrmCariBorcAlacakRapor>(QStringLiteral("frmCariBorcAlacakRapor"));
    RegisterForm<TfrmCariKrediRiskLimitRapor>(QStringLiteral("frmCariKrediRiskLimitRapor"));
    RegisterForm<TfrmCariAylikBakiyeRapor>(QStringLiteral("frmCariAylikBakiyeRapor"));
}

void InstallCariBakiyeHooks() {}
