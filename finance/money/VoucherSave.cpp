/*
 * Finishes a saved money voucher as two company settings say, and totals a column of a voucher.
 */
#include "finance/money/VoucherSave.h"
#include "core/forms/GridTanim.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/widgets/AlertWindow.h"

#include <QPushButton>

void VoucherSaved(TfrmGridTanim &AForm, bool APrints) {
    TConnection &conn = AForm.Connection();
    // Asked first, while the form still shows the saved voucher.
    if (APrints && GetSetting(conn, QStringLiteral("KAYITSONRASIPRINT")) == QLatin1String("1"))
        AForm.PrintQuestion();
    // With the new button disabled the alert is shown instead, provided dmdPrj exists.
    if (GetSetting(conn, QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        AForm.btnNew->isEnabled())
        AForm.btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

TDecimal VoucherTotal(const TfrmGridTanim &AForm, const QString &AColumn) {
    TDecimal total;
    if (AForm.HasDocument())
        for (const TDocumentRow &line : AForm.Document().Lines())
            if (!line.IsDeleted())
                total += line.Decimal(AColumn);
    return total;
}
