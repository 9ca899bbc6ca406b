/*
 * Builds the card page that edits a stock's ten special codes as one row. The constructor makes
 * one lookup per slot, numbered from 1 in the field names and from 0 in the member arrays, and
 * collects the grid's columns in the same pass. SetOzelKodParameters sends the slots through the
 * page's bindings into a procedure call. Starting a new entry changes nothing here, because
 * NewPage is empty.
 */
#include "stock/card/StokKartPagesOzelKod.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/OzelKodCaption.h"
#include "stock/codes/OzelKodLists.h"

#include <QFormLayout>

namespace {
TStokKartPageDef OzelKodDef() {
    TStokKartPageDef d;
    d.Index = 3;
    d.SheetName = QStringLiteral("tbsOzelKod");
    d.Caption = QStringLiteral("Özel Kod");
    d.DataSetName = QStringLiteral("spOzelKod");
    d.ListProc = QStringLiteral("SP_STOK_OZEL_KOD_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_OZEL_KOD");
    d.RowIDEditName = QStringLiteral("edtStokOzelKodID");
    d.InsertProc = QStringLiteral("SP_STOK_OZEL_KOD_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_OZEL_KOD_UPDATE;1");
    d.SaveFailurePrefix = QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Özel Kod Kaydı Silinemez.!");
    return d;
}
} // namespace

TStokOzelKodPage::TStokOzelKodPage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, OzelKodDef(), AParent) {
    // The cast is unchecked, so the entry panel's layout has to be a QFormLayout; labelForField
    // below depends on it.
    auto *form = static_cast<QFormLayout *>(EntryPanel()->layout());
    std::vector<TListColumn> columns;
    // With i = 0 the slot is no = 1 and uses OZELKOD1 and OZELKODID1; with i = 9 it uses OZELKOD10
    // and OZELKODID10.
    for (int i = 0; i < 10; ++i) {
        const int no = i + 1;
        const QString n = QString::number(no);
        const QString caption = OzelKodCaption(Connection(), QStringLiteral("S"), no);
        TLookupField &kod =
            ListOzelKodStok(
                AddLookup(QStringLiteral("edtOzelKod") + n, caption, QStringLiteral("OZELKOD") + n,
                          QStringLiteral("edtOzelKodID") + n, QStringLiteral("OZELKODID") + n),
                no)
                .ClearsOnDelete();
        edtOzelKod[size_t(i)] = kod.NameEdit();
        edtOzelKod[size_t(i)]->setProperty("tag", no);
        edtOzelKodID[size_t(i)] = kod.IDEdit();
        lblOzelKod[size_t(i)] = form->labelForField(kod.NameEdit());
        columns.push_back(TListColumn{QStringLiteral("OZELKOD") + n, caption});
    }
    // The ID columns get a loop of their own so that the ten captioned code columns stay side by
    // side.
    for (int no = 1; no <= 10; ++no)
        columns.push_back(TListColumn{QStringLiteral("OZELKODID%1").arg(no), QString(), 0, false});
    columns.push_back(TListColumn{QStringLiteral("ID"), QString(), 0, false});
    Grid()->SetColumns(std::move(columns));
}

void TStokOzelKodPage::SetOzelKodParameters(TStoredProc &ASp) const {
    Bindings().SetParameters(ASp);
}

void TStokOzelKodPage::NewPage() {
    // The stock keeps its one row: New leaves the codes and the row as they
    // are, and the next save updates it.
}

QWidget *TStokOzelKodPage::FirstField() const {
    return edtOzelKod[0];
}
