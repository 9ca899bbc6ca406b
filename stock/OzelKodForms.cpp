/*
 * Ties the names of three special code forms to factories, so that the form registry can build one
 * by name; each call creates a new form on the parent widget it is given.
 */
#include "stock/OzelKodForms.h"
#include "core/FormRegistry.h"
#include "stock/OzelKodDescriptionTanim.h"
#include "stock/OzelKodStokTanim.h"

void RegisterOzelKodForms() {
    RegisterFormFactory(QStringLiteral("frmOzelKodStokTanim"),
                        [](QWidget *AParent) { return new TfrmOzelKodStokTanim(AParent); });
    RegisterFormFactory(QStringLiteral("frmOzelKodDescriptionStokTanim"), [](QWidget *AParent) {
        return new TfrmOzelKodDescriptionStokTanim(AParent);
    });
    RegisterFormFactory(QStringLiteral("frmOzelKodDescriptionCariTanim"), [](QWidget *AParent) {
        return new TfrmOzelKodDescriptionCariTanim(AParent);
    });
}
