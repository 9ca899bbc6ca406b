/*
 * Gathers the lookups, checks and field setups that stock screens have in common. One part asks
 * the database or the web service about a code, a barcode or a price and answers with an ID, a
 * text or a status; the other configures lookup fields with their lists and their behaviour on
 * clearing. The functions keep no state of their own and work on the connection, fields or grid
 * handed to them. Some turn a database error into an answer, while others let it reach the caller.
 */
#include "stock/card/StokShared.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokTanimWeb.h"
#include "stock/codes/CodeLists.h"

#include <QStringList>

#include <exception>

// A column missing from the result reads as empty text, the same as an empty value, so a procedure
// may return fewer columns.
QString StokFieldText(TStoredProc &ASp, const char *AName) {
    const QString name = QLatin1String(AName);
    if (!ASp.Data().HasField(name))
        return QString();
    return ASp.FieldByName(name).AsString();
}

std::optional<qint64> StokIDByKodOrBarkod(TConnection &AConn, const QString &AKod) {
    // The typed text only ever reaches the database as a bound value.
    TQuery q(&AConn);
    // The stock code is tried first and the barcode only when no code matches. A text that is one
    // stock's code and another's barcode therefore finds the stock with that code.
    q.SetSQL(QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = :KOD"));
    q.Bind(QStringLiteral("KOD"), AKod);
    q.Open();
    if (!q.Eof())
        return q.FieldByName(QStringLiteral("ID")).AsLargeInt();
    TQuery b(&AConn);
    b.SetSQL(QStringLiteral("SELECT STOKID FROM TBL_STOK_BARKOD WHERE BARKOD = :BARKOD"));
    b.Bind(QStringLiteral("BARKOD"), AKod);
    b.Open();
    if (!b.Eof())
        return b.FieldByName(QStringLiteral("STOKID")).AsLargeInt();
    return std::nullopt;
}

QString DetayKodID(TConnection &AConn, const QString &ADetayNo) {
    // The table need not exist in every database; without it the answer is empty, just as for an
    // unknown number.
    if (!OptionalJoin::HasTable(QStringLiteral("TBL_MUHASEBE_DETAY_KOD")))
        return QString();
    TQuery q(&AConn);
    q.SetSQL(QStringLiteral("SELECT ID FROM TBL_MUHASEBE_DETAY_KOD WHERE DETAYNO = :NO"));
    q.Bind(QStringLiteral("NO"), ADetayNo);
    q.Open();
    return q.Eof() ? QString() : q.FieldByName(QStringLiteral("ID")).AsString();
}

void DetayKodTypedCode(TLookupField &ADetayKod) {
    ADetayKod.ClearsOnDelete().TypedCode(
        [](TConnection &AConn, const QString &AText, TDataSet &) -> std::optional<TLookupChoice> {
            // The blanks around the typed text are dropped for the search only; the choice keeps
            // the text as it was typed.
            const QString id = DetayKodID(AConn, AText.trimmed());
            if (id.isEmpty())
                return std::nullopt;
            return TLookupChoice{id, AText, QString()};
        },
        QStringLiteral("Yazmış Olduğunuz Kod Bulunamadı.!"), TLookupField::TUnknownCode::Empties);
}

TStokWebAnswer FetchStokWebData(TConnection &AConn, const QString &ABarkod, TStokWebData &AData) {
    try {
        IStokWebInfo &service = StokWebInfo();
        if (!service.Configured())
            return TStokWebAnswer::NoService;
        const QString reply = service.GetWebStok(StokWebInfoPassword(), ABarkod);
        // The service reports its own refusal as text beginning with "Hata", so this has to be
        // tested before the reply is split into parts.
        if (reply.left(4) == QLatin1String("Hata"))
            return TStokWebAnswer::Refused;
        const QStringList parts = StokWebInfoParts(reply);
        // Six parts are needed because indexes 0 to 5 are read below; any further ones are
        // ignored.
        if (parts.size() < 6)
            return TStokWebAnswer::NoData;
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_STOK_WEB_INFO;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKADI")) = parts[0];
        sp.ParamByName(QStringLiteral("@BIRIMADI")) = parts[1];
        sp.ParamByName(QStringLiteral("@TOPTANKDV")) = parts[2];
        sp.ParamByName(QStringLiteral("@PERAKENDEKDV")) = parts[3];
        sp.ParamByName(QStringLiteral("@GRUPNO")) = parts[4];
        sp.ParamByName(QStringLiteral("@GRUPADI")) = parts[5];
        sp.Open();
        // AData is first written after this test, so the earlier exits leave the caller's values
        // untouched.
        if (sp.Eof())
            return TStokWebAnswer::NoData;
        AData.StokAdi = StokFieldText(sp, "STOKADI");
        AData.BirimAdi = StokFieldText(sp, "BIRIMADI");
        AData.BirimID = StokFieldText(sp, "BIRIMID");
        AData.GrupAdi = StokFieldText(sp, "GRUPADI");
        AData.GrupID = StokFieldText(sp, "GRUPID");
        AData.PerakendeKDV = StokFieldText(sp, "PERAKENDEKDV");
        AData.PerakendeKDVID = StokFieldText(sp, "PERAKENDEKDVID");
        AData.ToptanKDV = StokFieldText(sp, "TOPTANKDV");
        AData.ToptanKDVID = StokFieldText(sp, "TOPTANKDVID");
        AData.DeptNo = StokFieldText(sp, "DEPTNO");
        return TStokWebAnswer::Found;
    } catch (const std::exception &) {
        // ESoapError (no answer) and EDatabaseError alike: the user types the data.
        return TStokWebAnswer::NoData;
    }
}

// With no stock ID the typed code is judged; with one, the stock's stored barcodes are judged and
// AKod plays no part. A stock without barcodes does not pass.
bool TartiliKodPasses(TConnection &AConn, const QString &ASetting, const QString &AKod,
                      const QString &AStokID) {
    const QStringList entries = ASetting.split(QLatin1Char(','));
    if (AStokID.isEmpty()) {
        QString prefixes;
        // The comma after each prefix keeps neighbours apart. For "27,28" the text is "27,28,", so
        // a code starting with 27 passes and one starting with 72 does not, though "2728" would
        // have contained it.
        for (const QString &e : entries)
            prefixes += e.left(2) + QLatin1Char(',');
        return prefixes.contains(AKod.left(2));
    }
    try {
        TQuery q(&AConn);
        q.SetSQL(QStringLiteral("SELECT BARKOD FROM TBL_STOK_BARKOD WHERE STOKID = :STOKID"));
        q.Bind(QStringLiteral("STOKID"), AStokID.trimmed().toLongLong());
        q.Open();
        // One matching barcode is enough: with the setting "27,28", a stored 2800123 gives "28"
        // and ends the loop.
        for (; !q.Eof(); q.Next())
            if (entries.contains(q.FieldByName(QStringLiteral("BARKOD")).AsString().left(2)))
                return true;
        return false;
    } catch (const EDatabaseError &) {
        return true; // the rule is skipped when the barcodes cannot be read
    }
}

QString SatinalmaPriceWarning(TConnection &AConn, qint64 AStokID, qint64 AFiyatTipID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_SATINALMA_INSERT_KONTROL;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = AStokID;
    sp.ParamByName(QStringLiteral("@FIYATTIPID")) = AFiyatTipID;
    sp.Open();
    // No row means no warning. A database error is not caught here and goes to the caller.
    return sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("UYARI")).AsString();
}

void ExportGridToExcel(TListGrid &AGrid) {
    const QString file =
        Prompt().SaveFileName(QStringLiteral("Excel"), QStringLiteral("*.xls"), QString());
    // An empty name means that no file was chosen, so nothing is written and no message appears.
    if (file.isEmpty())
        return;
    QString error;
    // The ending is compared without regard to case: "liste" becomes "liste.xls", while
    // "LISTE.XLS" stays as it is.
    if (!AGrid.ExportToExcel(file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)
                                 ? file
                                 : file + QStringLiteral(".xls"),
                             &error))
        Prompt().ErrorBox(error);
}

void ListStokCodes(TLookupField &AToptanKDV, TLookupField &APerakendeKDV, TLookupField &ADepartman,
                   TLookupField &ABirim) {
    // Both VAT fields take the same list; the loop goes over pointers because a braced list cannot
    // hold references.
    for (TLookupField *kdv : {&AToptanKDV, &APerakendeKDV})
        kdv->List<TfrmlstKDV>(QStringLiteral("KDV"));
    ADepartman.List(
        [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
            return std::make_unique<TfrmlstDepartman>(AParent, AConn);
        },
        QStringLiteral("DEPTNO"), QStringLiteral("DEPTNO"));
    ABirim.List<TfrmlstBirim>(QStringLiteral("BIRIM"));
}

QString ReyonText(const QString &AID, const QString &AName) {
    if (AID.trimmed().isEmpty())
        return QString();
    // The ID is padded to at least four places and a longer one is not cut: 7 with the name Gıda
    // gives "(0007) Gıda", and 12345 gives "(12345) Gıda".
    return QStringLiteral("(") + AID.trimmed().rightJustified(4, QLatin1Char('0')) +
           QStringLiteral(") ") + AName;
}

TLookupField &WarehouseCriterion(TFieldBindings &ABindings, TLookupEdit *ACode, QLineEdit *AID,
                                 TConnection *AConn) {
    // The binding is added to the set the caller passes, so a report can keep its filter apart
    // from its row fields. The returned field lets the caller chain further settings.
    return ABindings
        .AddLookup(ACode, QStringLiteral("DEPOKODU"), AID, QStringLiteral("DEPOID"), AConn)
        .Pick(Hooks().Accounts.PickWarehouse)
        .ClearsOnDelete();
}

void ListFurtherUnit(TLookupField &AUnit, TNumberEdit *AMultiplier) {
    // Clearing the unit also sets its multiplier to 0, so no factor remains without a unit. The
    // callback holds the bare pointer, so the number field must exist for as long as the unit can
    // be cleared.
    AUnit.List<TfrmlstBirim>(QStringLiteral("BIRIM")).ClearsOnDelete().OnCleared([AMultiplier] {
        AMultiplier->SetValue(0);
    });
}
