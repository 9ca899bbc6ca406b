/*
 * Sets up the voucher list of either money family. The constructor takes names and titles from the
 * family and hands them to DefineList with its browse procedure, SP_KASA_FIS_MAIN_BROWSE;1 for
 * cash; the hook before opening narrows the rows to one movement type.
 */
#include "finance/money/FisList.h"
#include "core/db/StoredProc.h"
#include "documents/DocumentListValues.h"
#include "finance/money/FisKind.h"

TfrmlstFis::TfrmlstFis(const TFisFamily &AFamily, QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    const bool banka = AFamily.IsBanka;
    TListColumn total{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam")};
    total.DisplayFormat = QStringLiteral("0,.#0");
    DefineList(*this, AConn,
               banka ? QStringLiteral("frmlstBankaFis") : QStringLiteral("frmlstKasaFis"),
               banka ? QStringLiteral("Banka Fiş Listesi") : QStringLiteral("Kasa Fiş Listesi"),
               AFamily.Procedure("MAIN_BROWSE"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{AFamily.HolderCode,
                            banka ? QStringLiteral("Banka Kodu") : QStringLiteral("Kasa Kodu")},
                TListColumn{AFamily.HolderName,
                            banka ? QStringLiteral("Banka Adı") : QStringLiteral("Kasa Adı")},
                total},
               {"ID", banka ? "BANKAID" : "KASAID", "HAREKETTIPID"});
}

// The movement type is read at each opening, not when the form is built. At 0 or below the
// parameter stays as the base call left it.
void TfrmlstFis::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    if (ListHareketTipID > 0)
        DataSet.ParamByName(QStringLiteral("@HAREKETTIPID")) = ListHareketTipID;
}
