/*
 * Fills a grid of stocks for assignment to suppliers. A definition record gives the base form its
 * procedures, parameters and texts, and the constructor adds the stock columns and a progress bar.
 * The grid is filled either by a browse for the chosen supplier or from the rows of a modal stock
 * list. Both ways cut each row down to the same seven fields and hand the finished set to the grid
 * in one call.
 */
#include "accounts/bulk/StokSaticiTopluKayit.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const char *const kTexts[] = {"ID", "STOKKODU", "BARKOD", "STOKADI", "GRUPADI"};
const char *const kNumbers[] = {"FIYAT", "BAKIYE"};

// The names go in as texts first, then numbers, the order in which KeptRow pushes its values.
// KeptRow returns a vector without names, so a change of order in one has to be made in the other.
TDataSet EmptyRows() {
    QStringList fields;
    for (const char *f : kTexts)
        fields << QLatin1String(f);
    for (const char *f : kNumbers)
        fields << QLatin1String(f);
    return TDataSet(fields);
}

// The stock's own fields of a row of a set with more. A price or balance the
// row lacks is 0; the others keep their exact value.
std::vector<QVariant> KeptRow(const TDataSet &AFrom, int ARow) {
    std::vector<QVariant> row;
    for (const char *f : kTexts)
        row.push_back(AFrom.Value(ARow, QLatin1String(f)).Value());
    for (const char *f : kNumbers) {
        const QVariant value = AFrom.Value(ARow, QLatin1String(f)).Value();
        row.push_back(value.isNull() ? QVariant(0) : value);
    }
    return row;
}
} // namespace

// The values are matched to the members of TTopluKayitDef by position, so one inserted or moved
// here shifts the meaning of those after it.
TTopluKayitDef StokSaticiTopluKayitDef() {
    return TTopluKayitDef{
        QStringLiteral("frmStokSaticiTopluKayit"),
        QStringLiteral("Stok Satıcı Kodu Atamaları"),
        QStringLiteral("SP_CARI_MAIN_SATICI_LIST;1"),
        QStringLiteral("00 TÜM SATICILAR"),
        0,
        QStringLiteral("SP_CARI_STOK_INSERT_UPDATE;1"),
        QStringLiteral("@STOKID"),
        QStringLiteral("@CARIID"),
        TTopluTumu::Unset,
        QStringLiteral("Lütfen Bir Satıcı Seçiniz.!"),
        QStringLiteral("Grup"),
        false,
        [](const TDataSet &row) { return row.FieldByName(QStringLiteral("CARIADI")).AsString(); }};
}

TfrmStokSaticiTopluKayit::TfrmStokSaticiTopluKayit(QWidget *parent, TConnection *AConn)
    : TfrmStokTopluKayit(StokSaticiTopluKayitDef(), parent, AConn) {
    // These are the seven fields of EmptyRows; a further column also needs its field in kTexts or
    // kNumbers, or the rows carry no value for it.
    grdList->SetColumns({
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
        TListColumn{QStringLiteral("STOKKODU"),
                    QStringLiteral("Stok Kodu"),
                    110,
                    true,
                    0,
                    {},
                    TSummaryKind::Count},
        TListColumn{QStringLiteral("BARKOD"), QStringLiteral("Barkod"), 110},
        TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), 250},
        TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup"), 130},
        TListColumn{QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 90, true, 0,
                    QStringLiteral("0,.###0")},
        TListColumn{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), 90},
    });
    pBar = new QProgressBar(this);
    pBar->setObjectName(QStringLiteral("pBar"));
    pBar->setValue(0);
    lytList->addWidget(pBar);
}

void TfrmStokSaticiTopluKayit::ListEntry(int AID) {
    spBrowse->Close();
    spBrowse->SetProcedureName(QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
    // Refresh follows the new name because the ParamByName calls below address the parameters of
    // that procedure.
    spBrowse->Parameters.Refresh();
    // For -1 no supplier is set and @CARIID stays as Refresh left it; an ID such as 42 is passed
    // on.
    if (AID != -1)
        spBrowse->ParamByName(QStringLiteral("@CARIID")) = AID;
    spBrowse->ParamByName(QStringLiteral("@GRUPTIPI")) = 0;
    spBrowse->Open();
    const TDataSet &found = spBrowse->Data();
    TDataSet rows = EmptyRows();
    for (int r = 0; r < found.RecordCount(); ++r)
        rows.AddRow(KeptRow(found, r));
    grdList->SetData(std::move(rows));
}

void TfrmStokSaticiTopluKayit::Pick() {
    // Set before the list is constructed, so the value is in place from its creation on; ListEntry
    // passes the same 0 as @GRUPTIPI.
    LookupGrupTipi = 0;
    TfrmlstStok list(false, QString(), QString(), QString(), this, fConn);
    // A cancelled list leaves the grid with the rows it had.
    if (RunModal(list) != QDialog::Accepted)
        return;
    const TDataSet &shown = list.grdList->Model()->Data();
    StartProgress(shown.RecordCount());
    // Painting is held back until the new set is in the grid; a return added before it is switched
    // on again would leave the grid frozen.
    grdList->setUpdatesEnabled(false);
    TDataSet rows = EmptyRows();
    for (int r = 0; r < shown.RecordCount(); ++r) {
        rows.AddRow(KeptRow(shown, r));
        StepProgress();
    }
    grdList->SetData(std::move(rows));
    grdList->setUpdatesEnabled(true);
    ResetProgress();
}
