#include "app/common/Forms.h"
#include "core/Tanim.h"
#include "shell/LoginRow.h"
#include "stock/StockForms.h"

void RegisterAllForms()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The base forms live in core and must not know the shell; the login row
    // check reaches them through this hook.
    LoginRowCheck() = [](const QString &words) { return CheckLoginRow(words); };
    RegisterStockForms();
}
