/*
 * Ties three form names to the classes the registry makes for them; the caption form is registered
 * through its two subclasses, one name per kind of record.
 */
#include "stock/codes/OzelKodForms.h"
#include "core/catalogue/FormRegistry.h"
#include "stock/codes/OzelKodDescriptionTanim.h"
#include "stock/codes/OzelKodStokTanim.h"

void RegisterOzelKodForms() {
    RegisterForm<TfrmOzelKodStokTanim>(QStringLiteral("frmOzelKodStokTanim"));
    RegisterForm<TfrmOzelKodDescriptionStokTanim>(QStringLiteral("frmOzelKodDescriptionStokTanim"));
    RegisterForm<TfrmOzelKodDescriptionCariTanim>(QStringLiteral("frmOzelKodDescriptionCariTanim"));
}
