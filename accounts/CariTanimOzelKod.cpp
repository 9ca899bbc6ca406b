// The special-code page (page 5) of the account card and the account's
// special-code list.
#include "accounts/CariTanimPages.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLookupValues.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
TTanimPageDef OzelKodDef() {
    TTanimPageDef d;
    d.Index = CariTanimPage::OzelKod;
    d.SheetName = QStringLiteral("tbsOzelKod");
    d.Caption = QStringLiteral("Özel Kod");
    d.DataSetName = QStringLiteral("spOzelKod");
    d.ListProc = QStringLiteral("SP_CARI_OZEL_KOD_LIST;1");
    d.TableName = QStringLiteral("TBL_CARI_OZEL_KOD");
    d.RowIDEditName = QStringLiteral("edtCariOzelKodID");
    d.InsertProc = QStringLiteral("SP_CARI_OZEL_KOD_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_CARI_OZEL_KOD_UPDATE;1");
    // The row lives as long as its account: the page refuses every delete.
    d.SaveFailurePrefix = QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Özel Kod Kaydı Silinemez.!");
    d.ParentColumn = QStringLiteral("CARIID");
    return d;
}

const char *const kTag = "Tag";
} // namespace

TCariOzelKodPage::TCariOzelKodPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost, OzelKodDef(), AParent) {
    edtCariOzelKodID = RowIDEdit();
    // "C" goes with the account code lists opened below; the criteria page asks with "S" for its
    // stock code lists.
    const QStringList captions = SpecialCodeCaptions(Connection(), QStringLiteral("C"));
    auto *form = static_cast<QFormLayout *>(EntryPanel()->layout());
    // Slots are counted from 0 in the arrays and from 1 in names, columns and the Tag: index 0 is
    // edtOzelKod1 with OZELKOD1 and OZELKODID1.
    for (int i = 0; i < kCodes; ++i) {
        const QString n = QString::number(i + 1);
        // Taken from the list only; Delete empties a slot, and an emptied slot
        // goes as NULL, so clearing a code clears it.
        TLookupField &kod = ListOzelKodCari(AddLookup(QStringLiteral("edtOzelKod") + n, QString(),
                                                      QStringLiteral("OZELKOD") + n,
                                                      QStringLiteral("edtOzelKodID") + n,
                                                      QStringLiteral("OZELKODID") + n),
                                            i + 1)
                                .ClearsOnDelete();
        edtOzelKod[i] = kod.NameEdit();
        edtOzelKod[i]->setProperty(kTag, i + 1);
        edtOzelKod[i]->setReadOnly(true);
        edtOzelKodID[i] = kod.IDEdit();
        lblOzelKod[i] = new QLabel(EntryPanel());
        lblOzelKod[i]->setObjectName(QStringLiteral("lblOzelKod") + n);
        lblOzelKod[i]->setBuddy(edtOzelKod[i]);
        form->addRow(lblOzelKod[i], edtOzelKod[i]);
    }
    ApplyDeclaration();
    SetCaptions(captions);
    ClearPage();
}

void TCariOzelKodPage::SetCaptions(const QStringList &ACaptions) {
    std::vector<TListColumn> columns{TListColumn{QStringLiteral("ID"), QString(), 0, false}};
    for (int i = 0; i < kCodes; ++i) {
        const QString caption = ACaptions.value(i, QStringLiteral("ÖZEL KOD %1").arg(i + 1));
        // Tolerates a label that has not been made; the grid column is added either way, so the
        // columns stay complete.
        if (lblOzelKod[i])
            lblOzelKod[i]->setText(caption);
        columns.push_back(TListColumn{QStringLiteral("OZELKOD%1").arg(i + 1), caption});
    }
    Grid()->SetColumns(columns);
}

QWidget *TCariOzelKodPage::FirstField() const {
    return edtOzelKod[0];
}

void TCariOzelKodPage::NewPage() {
    // The account has one row of codes: a new record keeps it in view, and
    // the next save changes it.
}

// AIndex counts from 1: 1 opens the lookup of edtOzelKod[0]. Numbers outside 1 to kCodes are
// ignored.
void TCariOzelKodPage::LookupCode(int AIndex) {
    if (AIndex >= 1 && AIndex <= kCodes)
        Bindings().FindLookup(edtOzelKod[AIndex - 1])->Open();
}

// Lets the user pick from a modal list of the account's codes and then moves the page to the
// choice. Without an account it returns at once.
void TCariOzelKodPage::Search() {
    if (Host().ParentID().trimmed().isEmpty())
        return;
    // The list takes its account from here: its spListBeforeOpen copies LookupCariID into @CARIID,
    // so this must be set before the list opens.
    LookupCariID = int(ParentKey());
    QString chosen;
    {
        // The inner block destroys the list before the page reads its own data again. The modal
        // result is not tested: if the list hands over no ID, chosen stays empty and the check
        // after the block ends the method.
        TfrmlstCariOzelKod list(this, &Connection());
        list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                           QStringLiteral("ID"), nullptr, QString());
        RunModal(list);
    }
    if (chosen.trimmed().isEmpty())
        return;
    // The old data is closed and the chosen ID put in the row ID edit before Navigate(ntCurrent)
    // runs, so that the page goes to the chosen row and not the former one.
    DataSet()->Close();
    RowIDEdit()->setText(chosen.trimmed());
    Navigate(ntCurrent);
}

// ------------------------------------------------------------------ the list

TfrmlstCariOzelKod::TfrmlstCariOzelKod(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, AMultiSelect ? QStringLiteral("OZELKODID") : QString(), QString(),
                  QString(), parent) {
    // Uses the same procedure as the page's own list, but declares a single column, OZELKOD, where
    // the page's grid has one for each code slot.
    DefineList(*this, AConn, QStringLiteral("frmlstCariOzelKod"),
               QStringLiteral("Cari Özel Kod Listesi"), QStringLiteral("SP_CARI_OZEL_KOD_LIST;1"),
               {TListColumn{QStringLiteral("OZELKOD"), QStringLiteral("Cari Özel Kodu"), 400}},
               {"CARIID", "OZELKODID", "OZELKODNO"});
}

void TfrmlstCariOzelKod::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Set after the base version has run, so that it cannot replace these values. LookupCariID is
    // shared, so whoever opens this list has to set it first, as Search does.
    DataSet.ParamByName(QStringLiteral("@CARIID")) = LookupCariID;
    DataSet.ParamByName(QStringLiteral("@KODLAR")) = true;
}
