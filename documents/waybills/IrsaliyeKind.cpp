/*
 * Describes a waybill to the document model as nested sets of rows, each with the procedure that
 * reads it, and carries out its two kinds of save. The whole save goes through SaveIrsaliye, which
 * hangs the return request's mark on the document's AfterWrite hook and leaves the rest to
 * TDocument::Save. The status-only save goes through SaveIrsaliyeDurumu, which opens and ends its
 * own transaction and then loads the document again. Kinds are built once per movement type and
 * shared by all callers, so they must not hold anything that belongs to a single waybill.
 */
#include "documents/waybills/IrsaliyeKind.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "documents/common/TradeHeader.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

#include <map>
#include <memory>
#include <mutex>

namespace {
using namespace IrsaliyeTables;

// The code goes in last, so a percent sign with a digit inside it is not taken for a placeholder.
// The text ends open, for the database's message to follow.
QString RowFailure(int ANumber, const QString &ACode) {
    return QStringLiteral("%1 Nolu Satırda %2 Kodlu Stokta Hata Oluştu.!\r\nHata : ")
        .arg(ANumber)
        .arg(ACode);
}

const QString kIadeFailed =
    QStringLiteral("İade Talep Belge ID Update Sırasında Hata Oluştu.!\r\nHata : ");
const QString kDurumFailed = QStringLiteral("Durum Bilgisi Değiştirilemedi.!\r\nHata : ");
} // namespace

TKDVDahil IrsaliyeKDVDahil(bool AStoredIsKDVDahil) {
    return WaybillKDVDahil(AStoredIsKDVDahil ? 1 : 0);
}

// Stored false is the choice "Evet", at index 0, and gives true here; stored true is "Hayır" and
// gives false.
bool IrsaliyePricesIncludeVat(bool AStoredIsKDVDahil) {
    return !AStoredIsKDVDahil;
}

// Index 0 is stored as false, 1 as true. A combo without a choice has index -1 and is therefore
// stored like "Hayır".
bool IrsaliyeStoredKDVDahil(int AItemIndex) {
    return AItemIndex != 0;
}

TIrsaliyeKind::TIrsaliyeKind(int AHareketTipID)
    : TDocumentKind(Main), fHareketTipID(AHareketTipID) {
    DeclareTradeHeader(*this);
    SetHeaderFailure(QStringLiteral("İrsaliye Üst Bilgisi Kaydedilemedi.!\r\nHata : "));
    // A new waybill is sent without a status (stored open); a stored one
    // sends the status it was loaded with.
    Field(QStringLiteral("DURUMU"), QStringLiteral("Durumu")).UnsetWhenNull();
    Field(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    for (const char *column : {"ISKONTO1", "ISKONTO2", "ISKONTO3", "ISKONTOTUTAR", "DOVIZKURU",
                               "DOVIZTUTARI", "KDVTUTARI", "INDIRIMTUTARI", "ARTTIRIMTUTARI",
                               "ARATOPLAM", "TOPLAMTUTAR", "TOPLAMTUTARYAZI"})
        Field(QLatin1String(column));
    Field(QStringLiteral("ISBOZUK"), QStringLiteral("Bozuk"));
    Field(QStringLiteral("ARACPLAKANO"), QStringLiteral("Araç Plaka No"));
    Field(QStringLiteral("AKARYAKITFISNO"), QStringLiteral("Akaryakıt Fiş No"));

    // The header's sets are reached by position through THeaderSet, so the lines, the model lines
    // and the request link must be declared in this order; moving one means changing the
    // enumeration too.
    TDocumentSet &lines = Lines(Detay, QStringLiteral("BELGEID"));
    lines.ReadBy(QStringLiteral("SP_IRSALIYE_DETAY_LIST;1")).WithParent();
    DeclareTradeLineFields(lines, "STOKID", QStringLiteral("Stok"));
    lines.WriteFailure([](const TDocumentRow &ALine, int ANumber) {
        return RowFailure(ANumber, ALine.Text(QStringLiteral("STOKKODU")));
    });
    // Deleted and written again after each line's insert or update.
    TDocumentSet &seri = lines.Children(Serino, QStringLiteral("DETAYID"));
    seri.ReadBy(QStringLiteral("SP_IRSALIYE_DETAY_SERINO_LIST;1")).ReplacedWhole().WithParent();
    for (const char *column : {"STOKID", "SERINO", "ACIKLAMA"})
        seri.Field(QLatin1String(column));

    TDocumentSet &models = Children(ModelDetay, QStringLiteral("BELGEID"));
    models.ReadBy(QStringLiteral("SP_IRSALIYE_MODEL_DETAY_LIST;1")).WithParent();
    DeclareTradeLineFields(models, "MODELID", QStringLiteral("Model"));
    models.WriteFailure([](const TDocumentRow &ALine, int ANumber) {
        return RowFailure(ANumber, ALine.Text(QStringLiteral("MODELKODU")));
    });
    // The model line's update removes its stored variant rows; they are
    // written again after it, so that they are exactly the line's list.
    TDocumentSet &variants = models.Children(ModelStok, QStringLiteral("DETAYID"));
    variants.ReadBy(QStringLiteral("SP_IRSALIYE_MODEL_DETAY_STOK_LIST;1"))
        .ReplacedWhole(false)
        .WithParent();
    variants.Field(QStringLiteral("STOKID"));
    variants.Field(QStringLiteral("MIKTAR"));

    // One request link, sent again at every save; its insert stores it once.
    TDocumentSet &talep = Children(TalepDonusum, QStringLiteral("BELGEID"));
    talep.ReadBy(QStringLiteral("SP_IRSALIYE_TALEP_DONUSUM_LIST;1"))
        .ReplacedWhole(false)
        .WithParent();
    talep.Field(QStringLiteral("TALEPID"));
    talep.Field(QStringLiteral("IRSTYPE"));
    // A link whose request ID reads as 0 is left out of the save.
    talep.Skip([](const TDocumentRow &ARow) { return ARow.Id(QStringLiteral("TALEPID")) == 0; });
    talep.WriteFailure([](const TDocumentRow &, int) {
        return QStringLiteral("Talep Kaydı Sırasında Hata Oluştu.!\r\nHata : ");
    });

    // Orders turned into this waybill.
    ConvertsFrom({QStringLiteral("SI")});
    Movement(AHareketTipID);
}

void TIrsaliyeKind::Calculate(TDocument &ADocument) const {
    // The movement type comes from the kind and overwrites whatever the document held.
    ADocument.Set(QStringLiteral("HAREKETTIPID"), fHareketTipID);
    // Deleted lines and lines without a stock do not count: 10.50 and 4.25 with a deleted line of
    // 3.00 give 14.75, and no lines give 0.
    TDecimal doviz;
    for (const TDocumentRow &line : ADocument.Lines())
        if (!line.IsDeleted() && line.Id(QStringLiteral("STOKID")) != 0)
            doviz += line.Decimal(QStringLiteral("DOVIZTUTARI"));
    ADocument.Set(QStringLiteral("DOVIZTUTARI"), doviz);
    ADocument.Set(QStringLiteral("ARTTIRIMTUTARI"), TDecimal());
    // The words are made from TOPLAMTUTAR as it stands; it is not summed here, so it must be in
    // the document before this runs.
    ADocument.Set(QStringLiteral("TOPLAMTUTARYAZI"),
                  AmountToWords(FloatToStr(ADocument.Decimal(QStringLiteral("TOPLAMTUTAR")))));
}

TDocument::TSaveOutcome SaveIrsaliye(TDocument &ADocument, TConnection &AConn,
                                     TDocumentAccess AAccess, TPrompt &APrompt,
                                     const TIrsaliyeIade &AIade) {
    // A request ID of 0 means none: the caller's hook, if there is one, then stays as it came.
    if (AIade.TalepID != 0) {
        // AAccess is a copy, so wrapping its hook leaves the caller's own untouched. The old hook
        // and the request are captured by value, since the new one runs later, inside Save.
        auto after = std::move(AAccess.AfterWrite);
        AAccess.AfterWrite = [AIade, after](TConnection &AConn, const TDocument &ASaved) {
            try {
                TStoredProc sp(&AConn);
                sp.SetProcedureName(QStringLiteral("SP_TALEP_IADE_UPDATE;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@TALEPID")) = AIade.TalepID;
                sp.ParamByName(QStringLiteral("@BELGETIP")) = AIade.BelgeTip;
                sp.ParamByName(QStringLiteral("@IADETIP")) = QStringLiteral("I");
                // A new waybill has no ID until its header is written, which is why the mark waits
                // for AfterWrite.
                sp.ParamByName(QStringLiteral("@IADEBELGEID")) = ASaved.ID();
                sp.ExecProc();
            } catch (const EDatabaseError &e) {
                // Thrown on with its own heading, so that the error leaves the hook and the save
                // fails as a whole instead of storing a waybill whose request is unmarked.
                throw EDatabaseError(kIadeFailed + e.Message);
            }
            if (after)
                after(AConn, ASaved);
        };
    }
    return ADocument.Save(AConn, AAccess, APrompt);
}

bool SaveIrsaliyeDurumu(TDocument &ADocument, TConnection &AConn, const QString &ADurumu,
                        int AFormID, TPrompt &APrompt) {
    const qint64 id = ADocument.ID();
    try {
        AConn.BeginTrans();
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_IRSALIYE_MAIN_DURUM_UPDATE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = id;
        sp.ParamByName(QStringLiteral("@DURUMU")) = ADurumu;
        // The version loaded with the document goes along when there is one, so that the status is
        // changed only on the row the user saw.
        if (ADocument.RowVersion().isValid() && !ADocument.RowVersion().isNull())
            sp.ParamByName(QStringLiteral("@ROWVERSION")) = ADocument.RowVersion();
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        // BeginTrans stands inside the try and may itself be what failed, so there is not always a
        // transaction to roll back.
        if (AConn.InTransaction())
            AConn.RollbackTrans();
        APrompt.ErrorBox(kDurumFailed + e.Message);
        return false;
    }
    // A form ID of -1 means no log row. The log is written before the commit, so status and log
    // row are stored together or not at all; it gets the code as loaded and the code as now set.
    if (AFormID != -1 && !WriteLog(AConn, AFormID, QStringLiteral("U"), ADocument.LoadedCode(),
                                   ADocument.Text(QStringLiteral("BELGEKODU"))))
        return false; // the log routine rolled back and told why
    try {
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        APrompt.ErrorBox(kDurumFailed + e.Message);
        return false;
    }
    // The update gives the row a new version; without this reload the next save would still send
    // the old one.
    ADocument.Load(AConn, id);
    return true;
}

const TIrsaliyeKind &IrsaliyeKind(int AHareketTipID) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<TIrsaliyeKind>> kinds;
    // The lock covers the search and the creation, so two threads asking for the same type at once
    // get the same object.
    const std::lock_guard<std::mutex> lock(mutex);
    // The first request for a type puts an empty pointer into the map, which the next lines fill.
    // The object stays where it is while the map grows, so references handed out earlier remain
    // valid until the program ends.
    auto &kind = kinds[AHareketTipID];
    if (!kind)
        kind = std::make_unique<TIrsaliyeKind>(AHareketTipID);
    return *kind;
}
