/*
 * Builds the parts shared by the account card's row pages: a page definition derived from a few
 * names, and the captions of the ten special codes.
 */
#include "accounts/CariTanimPages.h"
#include "core/forms/FormHelpers.h"

#include <QComboBox>

TCariPage::TCariPage(ICariTanimHost &AHost, TTanimPageDef ADef, QWidget *AParent)
    : TTanimPage(AHost, std::move(ADef), AParent), fCariHost(AHost) {}

// Derives the set and procedure names from the sheet and the stem, so both must follow the
// pattern: "tbsStok" loses its first three letters and gives spStok, "CARI_STOK" gives
// SP_CARI_STOK_LIST;1 and TBL_CARI_STOK.
TTanimPageDef TCariPage::RowsDef(int AIndex, const char *ASheet, const char *ACaption,
                                 const char *AStem, const char *ARowID, const char *AFailure,
                                 const char *AWithoutRow) {
    TTanimPageDef d;
    d.Index = AIndex;
    d.SheetName = QLatin1String(ASheet);
    d.Caption = QString::fromUtf8(ACaption);
    d.DataSetName = QStringLiteral("sp") + d.SheetName.mid(3);
    const QString stem = QLatin1String(AStem);
    d.ListProc = QStringLiteral("SP_%1_LIST;1").arg(stem);
    d.TableName = QStringLiteral("TBL_") + stem;
    d.RowIDEditName = QLatin1String(ARowID);
    d.InsertProc = QStringLiteral("SP_%1_INSERT;1").arg(stem);
    d.UpdateProc = QStringLiteral("SP_%1_UPDATE;1").arg(stem);
    d.DeleteProc = QStringLiteral("SP_%1_DELETE;1").arg(stem);
    d.SaveFailurePrefix = QString::fromUtf8(AFailure);
    d.DeleteWithoutRowText = QString::fromUtf8(AWithoutRow);
    d.ParentColumn = QStringLiteral("CARIID");
    return d;
}

QStringList TCariPage::SpecialCodeCaptions(TConnection &AConn, const QString &ATip) {
    // The shared routine names the items of a combo that start with "ÖZEL KOD".
    QComboBox names;
    // The empty item takes index 0, so that code n sits at index n.
    names.addItem(QString());
    for (int i = 1; i <= 10; ++i)
        names.addItem(QStringLiteral("ÖZEL KOD %1").arg(i));
    GetSpecialCodeList(AConn, &names, ATip);
    QStringList captions;
    // Starts at 1 to leave out the empty item; caption n ends up at list index n - 1.
    for (int i = 1; i <= 10; ++i)
        captions << names.itemText(i);
    return captions;
}
