/*
 * Fills header fields of a document form from stored procedures: the account's address and
 * salesman, the warehouse with its cost centre, and the price type. Lookups return an empty
 * optional when nothing is found, while the Take routines write straight into the edits and blank
 * them, so no value of an earlier account remains. IDs pass through IdText, which makes "no
 * record" an empty text. The price type ID from TakeDepoRow is in the form TakeFiyatTip expects.
 */
#include "documents/common/HeaderEntry.h"
#include "accounts/lookups/CariLists.h"
#include "core/business/ServiceRoutines.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/widgets/DocumentGrid.h"

#include <QLineEdit>
#include <QStringList>

// A missing field, an empty value and "0" all come back empty, so callers test only for emptiness;
// " 15 " comes back as "15".
QString IdText(const TDataSet &ARow, const QString &AField) {
    if (!ARow.HasField(AField))
        return QString();
    const QString id = ARow.FieldByName(AField).AsString().trimmed();
    return id == QLatin1String("0") ? QString() : id;
}

QString TextOf(const TDataSet &ARow, const QString &AField) {
    return ARow.HasField(AField) ? ARow.FieldByName(AField).AsString() : QString();
}

// Only the first row the procedure delivers is used, so its order decides which address is taken.
void TakeFirstAddress(TConnection &AConn, qint64 ACariID, QLineEdit &AID, QLineEdit &AText) {
    TStoredProc adres(&AConn);
    adres.SetProcedureName(QStringLiteral("SP_CARI_ADRES_LIST;1"));
    adres.Parameters.Refresh();
    adres.ParamByName(QStringLiteral("@CARIID")) = ACariID;
    adres.Open();
    AID.setText(adres.Eof() ? QString() : IdText(adres.Data(), QStringLiteral("ID")));
    AText.setText(adres.Eof() ? QString() : adres.FieldByName(QStringLiteral("ADRES")).AsString());
}

void TakeAssignedSalesman(TConnection &AConn, qint64 ACariID, QLineEdit &AID, QLineEdit &AName) {
    TStoredProc plasiyer(&AConn);
    plasiyer.SetProcedureName(QStringLiteral("SP_PLASIYER_CARI_LIST;1"));
    plasiyer.Parameters.Refresh();
    plasiyer.ParamByName(QStringLiteral("@CARIID")) = ACariID;
    plasiyer.Open();
    AID.setText(plasiyer.Eof() ? QString() : IdText(plasiyer.Data(), QStringLiteral("PLASIYERID")));
    AName.setText(plasiyer.Eof() ? QString()
                                 : plasiyer.FieldByName(QStringLiteral("PLASIYERADI")).AsString());
}

// Works in two steps: the search turns the typed code into an ID, and the ID then fetches the
// account's full row. Either step finding nothing gives an empty result.
std::optional<TDataSet> CariOfTypedCode(TConnection &AConn, const QString &ACode) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_SEARCH;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@CARIKODU")) = ACode;
    sp.Open();
    if (sp.Eof())
        return std::nullopt;
    const QString id = IdText(sp.Data(), QStringLiteral("ID"));
    if (id.isEmpty())
        return std::nullopt;
    TStoredProc cari(&AConn);
    cari.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
    cari.Parameters.Refresh();
    cari.ParamByName(QStringLiteral("@ID")) = id.toLongLong();
    cari.Open();
    if (cari.Eof())
        return std::nullopt;
    return cari.Data();
}

void MarkEInvoiceAccount(TConnection &AConn, const QString &ACariID, QLineEdit &ACode,
                         QLineEdit &AName) {
    // White is the starting colour, so an empty ID or an account without the e-invoice mark also
    // clears the colour left by the previous account.
    QColor colour(Qt::white);
    if (!ACariID.trimmed().isEmpty()) {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_EFATURA_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = ACariID.trimmed().toLongLong();
        sp.Open();
        if (!sp.Eof() && sp.FieldByName(QStringLiteral("ISEFATURA")).AsBoolean())
            colour = TfrmlstCari::EFaturaColor();
    }
    for (QLineEdit *box : {&ACode, &AName}) {
        // The palette is copied, changed and set back, which keeps the box's other colours.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, colour);
        box->setPalette(palette);
    }
}

// AValue is a warehouse name or an ID, as AByName says; just one of the two parameters is given a
// value. A text that is no number is searched as ID 0.
std::optional<TDataSet> DepoRow(TConnection &AConn, const QString &AValue, bool AByName) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    if (AByName)
        sp.ParamByName(QStringLiteral("@DEPOADI")) = AValue;
    else
        sp.ParamByName(QStringLiteral("@ID")) = AValue.trimmed().toLongLong();
    sp.Open();
    if (sp.Eof())
        return std::nullopt;
    return sp.Data();
}

// The price type ID is returned rather than shown, and is empty when the warehouse has none.
QString TakeDepoRow(const TDataSet &ARow, QLineEdit &ADepoID, QLineEdit &ADepoAdi,
                    QLineEdit &AMasrafID, QLineEdit &AMasrafMerkezi) {
    ADepoID.setText(IdText(ARow, QStringLiteral("ID")));
    ADepoAdi.setText(TextOf(ARow, QStringLiteral("DEPOADI")));
    AMasrafID.setText(IdText(ARow, QStringLiteral("MASRAFMERKEZIID")));
    AMasrafMerkezi.setText(TextOf(ARow, QStringLiteral("MASRAFMERKEZI")));
    return IdText(ARow, QStringLiteral("FIYATTIPID"));
}

// The stocks of all filled rows go into one list such as "4,9,4", where repeats stay, and that
// list is checked once for each kind. The first kind that fails ends the check, so later kinds are
// not asked. A grid without stocks passes.
bool LineStocksPassBranchCheck(TConnection &AConn, const TDocumentGrid &AGrid, int AStokIDCol,
                               const QString &ADepoID, const QStringList &AKinds) {
    QStringList stoklar;
    for (int r = 1; r < AGrid.RowCount(); ++r)
        if (const QString stok = AGrid.Cells(AStokIDCol, r).trimmed(); !stok.isEmpty())
            stoklar << stok;
    if (stoklar.isEmpty())
        return true;
    const QString list = stoklar.join(QLatin1Char(','));
    for (const QString &kind : AKinds)
        if (!CheckBranchStockStatus(AConn, list, ADepoID, kind))
            return false;
    return true;
}

// A sale takes the warehouse's own price type when there is one. A purchase ignores that ID and,
// like a sale without it, takes the first row valid for the direction in AAlisSatis.
void TakeFiyatTip(TConnection &AConn, bool AAlis, const QString &AAlisSatis,
                  const QString &AWarehouseFiyatTipID, QLineEdit &AID, QLineEdit &AText) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    sp.Parameters.Refresh();
    if (!AAlis && !AWarehouseFiyatTipID.isEmpty()) {
        sp.ParamByName(QStringLiteral("@ID")) = AWarehouseFiyatTipID.toLongLong();
    } else {
        sp.ParamByName(QStringLiteral("@ALISSATIS")) = AAlisSatis;
        sp.ParamByName(QStringLiteral("@GECERLIFIYAT")) = QStringLiteral("E");
    }
    sp.Open();
    AID.setText(sp.Eof() ? QString() : IdText(sp.Data(), QStringLiteral("ID")));
    AText.setText(sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
}
