#include "devices/CariImport.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <QPushButton>

namespace {
std::vector<TImportFieldDef> Fields() {
    const auto f = ImportField;
    // "İl" and "Vergi D." share their default columns, as the register writes them.
    return {f("Cari Kodu", "CARIKOD", "8", "20"),
            f("Cari Adı", "CARIAD", "28", "20"),
            f("Adres", "ADRES", "48", "60"),
            f("İl", "IL", "108", "13"),
            f("İlçe", "ILCE", "", ""),
            f("Vergi D.", "VD", "108", "13"),
            f("Vergi No", "VN", "123", "15"),
            f("Risk Limiti", "RISK", "", ""),
            f("Kredi Limiti", "KREDI", "", ""),
            f("İndirim", "INDIRIM", "138", "2")};
}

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

void TfrmCariImport::ImportLine(int, const QStringList &AFields) {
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
