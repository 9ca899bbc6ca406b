#include "stock/codes/OzelKodForms.h"
#include "core/catalogue/FormRegistry.h"
#include "stock/codes/OzelKodDescriptionTanim.h"
#include "stock/codes/OzelKodStokTanim.h"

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
