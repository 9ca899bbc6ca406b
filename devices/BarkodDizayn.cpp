/*
 * Opens a label file in the report designer with a stock's row as its data. DesignLabel checks the
 * extension, lets the user pick a stock, checks the file and reads the row by barcode, in this
 * order; the first step that fails shows its message and ends with false. The results are gathered
 * in a session and handed to the function that LabelDesigner holds, which starts out as
 * OpenInProgramDesigner.
 */
#include "devices/BarkodDizayn.h"
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"
#include "core/outside/LabelPrinting.h"
#include "core/report/ReportDesigner.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "stock/lookups/StokLists.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The designer keeps its designs in the "Print" folder and writes nowhere
// else; a label file there is opened by its name, any other path is refused
// by the designer itself.
void OpenInProgramDesigner(QWidget *AParent, const TLabelDesignSession &ASession) {
    const QFileInfo info(ASession.File);
    const QString printFolder = QDir::cleanPath(ProgramFolder() + QStringLiteral("Print"));
    // Only a file directly in the Print folder is reduced to its name; one in a subfolder keeps
    // its path as given. Both sides are cleaned so that doubled separators or ".." do not spoil
    // the comparison.
    const QString name =
        QDir::cleanPath(info.absolutePath()) == printFolder ? info.fileName() : ASession.File;
    OpenReportDesigner(name, {{QStringLiteral("dsBarkod"), ASession.Stock}}, AParent,
                       ASession.Variables);
}
} // namespace

bool IsLabelDesignFile(const QString &AFile) {
    return AFile.endsWith(QStringLiteral(".fr3"), Qt::CaseInsensitive);
}

TLabelDesigner &LabelDesigner() {
    static TLabelDesigner designer = OpenInProgramDesigner;
    return designer;
}

bool DesignLabel(QWidget *AParent, TConnection &AConn, const QString &AFile) {
    if (!IsLabelDesignFile(AFile)) {
        ShowMessageForm(QStringLiteral("Bu Dizayn Yanlızca Fr3 Uzantılı Dosyalarda Çalışır.!"),
                        mtWarning);
        return false;
    }
    QString barkod;
    {
        TfrmlstStok list(false, QStringLiteral("ID"), QString(), QString(), AParent, &AConn);
        if (RunModal(list) == QDialog::Accepted && list.csSubList().RecordCount() > 0)
            barkod = list.csSubList().Value(0, QStringLiteral("BARKOD")).AsString().trimmed();
    }
    // A cancelled list, an accepted list without records and a stock with a blank barcode all
    // arrive here with an empty text.
    if (barkod.isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Dizayn İçin Bir Stok Seçiniz.!"), mtWarning);
        return false;
    }
    // A path that names a device or an oversized file is never handed to the parser.
    if (QFileInfo::exists(AFile) && !IsUsableLabelFile(AFile)) {
        ShowMessageForm(QStringLiteral("Barkod Dosyası Okunamadı.!\r\n") + AFile, mtError);
        return false;
    }
    // A file that does not exist also gets this far, since only an existing one is tested above.
    TLabelDesignSession session;
    session.File = AFile;
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_BARKOD_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BARKOD")) = barkod;
        sp.Open();
        session.Stock = sp.Data();
        session.Stock.First();
    } catch (const EDatabaseError &e) {
        ShowMessageForm(QStringLiteral("spBarkod Open Hata : ") + e.Message, mtError);
        return false;
    }
    // A barcode that returns no row does not stop the design; the price is then zero.
    const TDecimal fiyat = session.Stock.Eof()
                               ? TDecimal()
                               : session.Stock.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    // The two discount variables are fixed texts; only FIYAT comes from the stock row.
    session.Variables = {{QStringLiteral("INDIRIMLIFIYAT"), QStringLiteral("0.00")},
                         {QStringLiteral("INDIRIMTUTARI"), QStringLiteral("0.00")},
                         {QStringLiteral("FIYAT"), FormatFloat(QStringLiteral("0,.#0"), fiyat)}};
    if (const TLabelDesigner &designer = LabelDesigner())
        designer(AParent, session);
    return true;
}
