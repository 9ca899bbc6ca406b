#include "app/common/Forms.h"
#include "shell/EvrakKilitTanim.h"
#include "core/forms/Tanim.h"
#include "core/text/TextRoutines.h"
#include "core/db/DataSet.h"
#include "core/print/PrintService.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportEngine.h"
#include "shell/AdminServiceForms.h"
#include "shell/AdminToolsForms.h"
#include "shell/LoginRow.h"
#include "shell/PrintTanim.h"
#include "shell/ReportForms.h"
#include "shell/UserAdminForms.h"

#include <QFileInfo>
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
    RegisterAdminServiceForms();
    RegisterPrintDesignForms();
    RegisterEvrakKilitForms();
    RegisterShellReportForms();
    RegisterUserAdminForms();
    RegisterAdminToolsForms();
    InstallReportPrinting();
    // Designing a print entry opens the designer on the entry's live data.
    ReportDesignerHook() = [](TReportEngine &engine, const QString &path) {
        QList<QPair<QString, TDataSet>> sets;
        for (auto it = engine.DataSets().cbegin(); it != engine.DataSets().cend(); ++it)
            if (it.value())
                sets.append({it.key(), *it.value()});
        std::sort(sets.begin(), sets.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        OpenReportDesigner(QFileInfo(path).fileName(), sets, nullptr,
                           {{QStringLiteral("YAZITUTAR"), AmountToWords(0.0)}});
    };
}
