/*
 * Feeds the account lines of a fixed-column register file into the database, one stored procedure
 * call per line. The base dialog owns the file, the layout grid, the loop and the transaction;
 * this class supplies the field table, the decoding, the wording and the write. The field table
 * and the write are tied by position, because the cut fields arrive as a plain list in table
 * order.
 */
#include "devices/CariImport.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QPushButton>

namespace {
// ImportLine reads these rows by index: 0 to 6 are the texts, 7 to 9 the amounts, so a row added
// or moved here must be followed there. Rows with empty defaults have length 0, and so give an
// empty field, until the user fills in their cells.
std::vector<TImportFieldDef> Fields() {
    using K = TImportFieldKind;
    const auto f = [](const char *ACaption, const char *AStem, const char *AStart,
                      const char *ALength, K AKind = K::Plain) {
        return ImportField(ACaption, AStem, AStart, ALength, AKind);
    };
    // "İl" and "Vergi D." share their default columns, as the register writes them.
    return {f("Cari Kodu", "CARIKOD", "8", "20", K::Text),
            f("Cari Adı", "CARIAD", "28", "20", K::Text),
            f("Adres", "ADRES", "48", "60", K::Text),
            f("İl", "IL", "108", "13", K::Text),
            f("İlçe", "ILCE", "", "", K::Text),
            f("Vergi D.", "VD", "108", "13", K::Text),
            f("Vergi No", "VN", "123", "15", K::Text),
            f("Risk Limiti", "RISK", "", "", K::Amount),
            f("Kredi Limiti", "KREDI", "", "", K::Amount),
            f("İndirim", "INDIRIM", "138", "2", K::Amount)};
}

// Text that is no number falls back to TDecimal() instead of stopping the run, so a limit column
// left out of the layout still gets a value.
QVariant Number(const QString &AField) {
    return QVariant::fromValue(TextToDecimalDef(AField, TDecimal()));
}
} // namespace

TfrmCariImport::TfrmCariImport(QWidget *parent, TConnection *AConn)
    : TfrmRegisterImport(QStringLiteral("CARIIMPORT"), QStringLiteral("CARI.DAT"),
                         QStringLiteral("CARIIMPORTSTATUS"), Fields(), parent, AConn) {
    setObjectName(QStringLiteral("frmCariImport"));
    setWindowTitle(QStringLiteral("Cari İmport İşlemi"));
    btnImport->setText(QStringLiteral("Cari İmport İşlemine Başla"));
}

QString TfrmCariImport::Noun() const {
    return QStringLiteral("Cari");
}

QString TfrmCariImport::DoneMessage() const {
    return QStringLiteral("Cari İmport İşlemi Tamamlandı.!");
}

QStringList TfrmCariImport::ReadLines(const QByteArray &ABytes) {
    return SystemCodePageLines(ABytes);
}

// Runs inside the base dialog's transaction: an EDatabaseError leaving here also undoes the lines
// written before it.
void TfrmCariImport::ImportLine(int, const QStringList &AFields) {
    // A line without an account code is passed over silently, and the run goes on with the next
    // one.
    if (AFields[0].isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_IMPORT;1"));
    sp.Parameters.Refresh();
    const char *texts[] = {"@CARIKODU", "@CARIADI",      "@ADRES",  "@IL",
                           "@ILCE",     "@VERGIDAIRESI", "@VERGINO"};
    for (int i = 0; i < 7; ++i)
        sp.ParamByName(QLatin1String(texts[i])) = AFields[i];
    sp.ParamByName(QStringLiteral("@RISKLIMITI")) = Number(AFields[7]);
    sp.ParamByName(QStringLiteral("@KREDILIMITI")) = Number(AFields[8]);
    sp.ParamByName(QStringLiteral("@INDIRIM")) = Number(AFields[9]);
    sp.ExecProc();
}
