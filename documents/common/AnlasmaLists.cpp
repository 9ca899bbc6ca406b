/*
 * Finds the purchase agreements that apply to an account on a document date and brings one
 * agreement's discounts and VADE into a form's edits. SatinalmaAnlasmaAdimi queries first and
 * opens the selection list only when more than one agreement is found; query and list share one
 * procedure and SetFilter, so they narrow alike. The list takes its filter from the shared Lookup
 * values, which ChooseSatinalmaAnlasma sets before it creates the list and resets afterwards.
 */
#include "documents/common/AnlasmaLists.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLookupValues.h"

#include <QLineEdit>

namespace {
const QString kProcedure = QStringLiteral("SP_SATINALMA_ANLASMA_MAIN_KONTROL;1");

// An invalid date or an AIsVadeli of -1 leaves its parameter untouched, with whatever it already
// holds; 0 becomes false and other values true.
void SetFilter(TStoredProc &ASp, qint64 ACariID, const QDate &ABelgeTarihi, int AIsVadeli) {
    ASp.ParamByName(QStringLiteral("@CARIID")) = ACariID;
    if (ABelgeTarihi.isValid())
        ASp.ParamByName(QStringLiteral("@BELGETARIHI")) = ABelgeTarihi.startOfDay();
    if (AIsVadeli != -1)
        ASp.ParamByName(QStringLiteral("@ISVADELI")) = AIsVadeli != 0;
}

// Reads the row the data set stands on, so the caller has to make sure there is one.
TSatinalmaAnlasma AnlasmaOf(const TDataSet &ARows) {
    TSatinalmaAnlasma a;
    a.ID = ARows.FieldByName(QStringLiteral("ID")).AsLargeInt();
    for (int i = 0; i < 3; ++i)
        a.Isk[size_t(i)] =
            ARows.FieldByName(QStringLiteral("ISKONTO%1").arg(i + 1)).AsDecimal().Normalised();
    a.Vade = ARows.FieldByName(QStringLiteral("VADE")).AsInteger();
    return a;
}
} // namespace

TfrmlstSatinalmaAnlasmaKontrol::TfrmlstSatinalmaAnlasmaKontrol(QWidget *parent, TConnection *AConn,
                                                               bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    // ISKONTO1 to ISKONTO3 and VADE have no titled column but are named in the last list;
    // AnlasmaOf reads them from the row the user picks.
    DefineList(*this, AConn, QStringLiteral("frmlstSatinalmaAnlasmaKontrol"),
               QStringLiteral("Satınalma Anlaşma Listesi"), kProcedure,
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("BASLANGICTARIHI"), QStringLiteral("Baş.Tarihi")},
                TListColumn{QStringLiteral("BITISTARIHI"), QStringLiteral("Bit.Tarihi")},
                TListColumn{QStringLiteral("URETICIADI"), QStringLiteral("Üretici Adı")},
                TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")},
                TListColumn{QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod")}},
               {"ISKONTO1",    "ISKONTO2",   "ISKONTO3",           "VADE",
                "ISVADELI",    "ISIADE",     "ISPROMOSYONELEMANI", "PROMOSYONELEMANIBEDELI",
                "ANLASMATIPI", "CARIID",     "CARIKODU",           "CARIADI",
                "CARIADRESID", "ADRES",      "CARIYETKILIID",      "YETKILIADISOYADI",
                "URETICIID",   "GRUPID",     "OZELKODID",          "OZELKODNO",
                "ACIKLAMA",    "BELGESAATI", "CREATEUSERCODE"});
}

void TfrmlstSatinalmaAnlasmaKontrol::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Drops whatever the base call left there: SetFilter writes the date only when it is valid and
    // would otherwise let an old value stand.
    DataSet.ParamByName(QStringLiteral("@BELGETARIHI")).Clear();
    SetFilter(DataSet, LookupCariID, LookupBelgeTarihi, LookupIsVadeli);
}

// The document's date is the list's filter, not a search field: its edit
// shows the date and takes nothing.
void TfrmlstSatinalmaAnlasmaKontrol::FormCreate() {
    TfrmlstMain::FormCreate();
    if (QLineEdit *edit = SearchEdit(QStringLiteral("BELGETARIHI"))) {
        edit->setText(LookupBelgeTarihi.isValid() ? LookupBelgeTarihi.toString(ShortDateFormat())
                                                  : QString());
        edit->setReadOnly(true);
    }
}

std::vector<TSatinalmaAnlasma> SatinalmaAnlasmalari(TConnection &AConn, qint64 ACariID,
                                                    const QDate &ABelgeTarihi, int AIsVadeli) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(kProcedure);
    sp.Parameters.Refresh();
    SetFilter(sp, ACariID, ABelgeTarihi, AIsVadeli);
    sp.Open();
    std::vector<TSatinalmaAnlasma> found;
    for (; !sp.Eof(); sp.Next())
        found.push_back(AnlasmaOf(sp.Data()));
    return found;
}

std::optional<TSatinalmaAnlasma> ChooseSatinalmaAnlasma(QWidget *AParent, TConnection *AConn,
                                                        qint64 ACariID, const QDate &ABelgeTarihi,
                                                        int AIsVadeli) {
    LookupCariID = int(ACariID);
    LookupBelgeTarihi = ABelgeTarihi;
    LookupIsVadeli = AIsVadeli;
    // Locals are destroyed in reverse order, so the list is gone before the Lookup values are
    // reset, on each way out, exceptions included. LookupIsVadeli goes back to -1 because 0 would
    // filter for false.
    struct TReset {
        ~TReset() {
            LookupCariID = 0;
            LookupBelgeTarihi = QDate();
            LookupIsVadeli = -1;
        }
    } reset;
    TfrmlstSatinalmaAnlasmaKontrol list(AParent, AConn);
    if (RunModal(list) != QDialog::Accepted)
        return std::nullopt;
    const TDataSet &chosen = list.csSubList();
    // Accepting an empty list, or a row whose ID is 0, counts as no choice.
    if (chosen.Eof() || chosen.FieldByName(QStringLiteral("ID")).AsLargeInt() == 0)
        return std::nullopt;
    return AnlasmaOf(chosen);
}

std::optional<TSatinalmaAnlasma> SatinalmaAnlasmaAdimi(QWidget *AParent, TConnection &AConn,
                                                       qint64 ACariID, const QDate &ABelgeTarihi,
                                                       int AIsVadeli) {
    const std::vector<TSatinalmaAnlasma> rows =
        SatinalmaAnlasmalari(AConn, ACariID, ABelgeTarihi, AIsVadeli);
    // No agreement gives a default TSatinalmaAnlasma rather than nullopt, which is left to mean
    // that nothing was chosen in the list. A single agreement is taken without asking.
    if (rows.size() <= 1)
        return rows.empty() ? TSatinalmaAnlasma() : rows.front();
    return ChooseSatinalmaAnlasma(AParent, &AConn, ACariID, ABelgeTarihi, AIsVadeli);
}

// Returns whether a discount changed, comparing what each edit holds before and after the set.
// Edits at 10, 5, 0 with an agreement of 10, 5, 2 give true; if only Vade differs, it is still
// written but the result is false.
bool TakeSatinalmaAnlasma(const TSatinalmaAnlasma &AAnlasma,
                          const std::array<TNumberEdit *, 3> &AIsk, TNumberEdit &AVadeGunu) {
    bool changed = false;
    for (size_t i = 0; i < AIsk.size(); ++i) {
        const TDecimal onceki = AIsk[i]->Decimal();
        AIsk[i]->SetDecimal(AAnlasma.Isk[i]);
        changed |= AIsk[i]->Decimal() != onceki;
    }
    AVadeGunu.SetDecimal(TDecimal(AAnlasma.Vade));
    return changed;
}
