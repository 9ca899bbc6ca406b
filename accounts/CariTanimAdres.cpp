// The address (page 2) and contact (page 3) pages of the account card.
#include "accounts/CariTanimPages.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/reportgrid/GridExport.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLookupValues.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
// The grid as its user sees it: the visible columns in order and each row's
// texts.
TGridSheet SheetOfGrid(const TListGrid &AGrid) {
    TGridSheet sheet;
    const QAbstractItemModel *model = AGrid.model();
    // Holds the model indices of the visible columns, so that the caption loop and the cell loop
    // walk the same list. With the middle one of three columns hidden it is {0, 2}, and each row
    // gets two cells under two captions.
    std::vector<int> columns;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (AGrid.isColumnHidden(c))
            continue;
        columns.push_back(c);
        sheet.Captions << model->headerData(c, Qt::Horizontal).toString();
        // Captions, Formats, WithTime, Widths and Alignments run in parallel: a visible column
        // adds one entry to each, otherwise the columns after it would take a neighbour's
        // settings.
        sheet.Formats << QString();
        sheet.WithTime.push_back(false);
        sheet.Widths.push_back(AGrid.columnWidth(c));
        sheet.Alignments.push_back(Qt::AlignLeft);
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        TGridSheetRow row;
        for (int c : columns)
            row.Cells << model->index(r, c).data(Qt::DisplayRole).toString();
        sheet.Rows.push_back(std::move(row));
    }
    return sheet;
}
} // namespace

// ------------------------------------------------------------------ addresses

TCariAdresPage::TCariAdresPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(
          AHost,
          RowsDef(CariTanimPage::Adres, "tbsAdres", "Adres", "CARI_ADRES", "edtAdresID",
                  "Adres Kaydedilemedi.!\r\nHata : ", "Silmek İstediğiniz Adresi Çağırınız.!"),
          AParent) {
    edtAdresID = RowIDEdit();
    BindLine(edtSubeAdi, "edtSubeAdi", "SUBEADI", "Şube Adı").ShowInGrid();
    BindLine(edtAdres, "edtAdres", "ADRES", "Adres").ShowInGrid();
    BindLine(edtIl, "edtIl", "IL", "İl").ShowInGrid();
    BindLine(edtIlce, "edtIlce", "ILCE", "İlçe").ShowInGrid();
    // Bound like the others but without ShowInGrid, so it is edited on the page and gets no grid
    // column; the fax below is the same.
    BindLine(edtPostaKodu, "edtPostaKodu", "POSTAKODU", "Posta Kodu");
    BindLine(edtTelefon, "edtTelefon", "TELEFON", "Telefon").ShowInGrid();
    edtTelefon->setToolTip(QStringLiteral("Birden Fazla Telefon Numarasını - İle Ayırınız"));
    BindLine(edtFax, "edtFax", "FAX", "Fax");
    // A new address starts in the first region.
    TLookupField &bolge =
        AddLookup(QStringLiteral("edtBolge"), QStringLiteral("Bölge"), QStringLiteral("BOLGE"),
                  QStringLiteral("edtBolgeID"), QStringLiteral("BOLGEID"))
            .List<TfrmlstBolge>(QStringLiteral("BOLGE"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_BOLGE_LIST;1"), {},
                                              QStringLiteral("BOLGE")));
    edtBolge = bolge.NameEdit();
    edtBolgeID = bolge.IDEdit();
    // The name cannot be typed over, which keeps it in step with edtBolgeID, the value CheckPage
    // tests.
    edtBolge->setReadOnly(true);
    cbMerkez = new QCheckBox(QStringLiteral("Merkez"));
    BindControl(cbMerkez, QStringLiteral("cbMerkez"), QStringLiteral("ISMERKEZ"),
                QStringLiteral("Merkez"));
    edtRotaNo = new QSpinBox;
    edtRotaNo->setRange(0, 999999);
    BindControl(edtRotaNo, QStringLiteral("edtRotaNo"), QStringLiteral("ROTANO"),
                QStringLiteral("Rota No"))
        .Initial(1)
        .ShowInGrid(0, QStringLiteral("RotaNo"));
    // These three calls close the declaration and must follow the last binding: the grid's columns
    // are taken from the bindings made so far, so a field bound further down would be missing from
    // the grid.
    ApplyDeclaration();
    Grid()->SetColumns(Bindings().GridColumns());
    ClearPage();
}

// Either the address or the telephone is enough. The two trimmed texts are joined and only an
// empty result is refused: a blank address with telephone "555" passes, two fields of spaces do
// not. The region is tested by its ID, not by its name.
bool TCariAdresPage::CheckPage() {
    if ((edtAdres->text().trimmed() + edtTelefon->text().trimmed()).isEmpty())
        return Refuse(QStringLiteral("Adres ve/veya Telefon Bilgisi Boş Geçilemez.!"));
    if (edtBolgeID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Bölge Bilgisi Boş Geçilemez.!"));
    return true;
}

void TCariAdresPage::WriteRows(TConnection &AConn) {
    TCariPage::WriteRows(AConn);
    // Page 0 shows the first address: read within the save, it already shows
    // what this save wrote.
    CariHost().ReloadMain();
}

// Page 0 has to be read again only when the address it shows is the one deleted. This relies on
// the host still holding the old first ID at this point: with "12" deleted and "12" held it
// reloads, with "15" held it does not.
void TCariAdresPage::AfterDelete(const QString &AID) {
    if (!AID.isEmpty() && AID == CariHost().FirstAddressID().trimmed())
        CariHost().ReloadMain();
}

QWidget *TCariAdresPage::FirstField() const {
    return edtSubeAdi;
}

void TCariAdresPage::Search() {
    if (Host().ParentID().trimmed().isEmpty())
        return;
    // Set before the list is made: neither the constructor nor SetParameters below is handed the
    // account key as an argument.
    LookupCariID = int(ParentKey());
    QString chosen;
    {
        // The list writes into chosen by reference, so chosen is declared outside this block and
        // outlives it. The block ends the list before the page moves to another row.
        TfrmlstCariAdres list(this, &Connection());
        list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                           QStringLiteral("ID"), nullptr, QString());
        RunModal(list);
    }
    if (chosen.trimmed().isEmpty())
        return;
    // Navigate is told only ntCurrent and not which row, so the chosen ID must already stand in
    // the ID field when it is called.
    DataSet()->Close();
    RowIDEdit()->setText(chosen.trimmed());
    Navigate(ntCurrent);
}

void TCariAdresPage::ExportToExcel() {
    const QString fileName = Prompt().SaveFileName(
        QString(), QStringLiteral("Excel Dosyası (*.xls);;Tüm Dosyalar (*.*)"), QString());
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;
    QString error;
    if (!WriteGridXlsx(SheetOfGrid(*Grid()), fileName, &error))
        Prompt().ErrorBox(fileName + QStringLiteral("\n") + error);
}

// ------------------------------------------------------------------ contacts

TCariYetkiliPage::TCariYetkiliPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(
          AHost,
          RowsDef(CariTanimPage::Yetkili, "tbsYetkili", "Yetkili", "CARI_YETKILI", "edtYetkiliID",
                  "Yetkili Kaydedilemedi.!\r\nHata : ", "Silmek İstediğiniz Yetkiliyi Çağırınız.!"),
          AParent) {
    edtYetkiliID = RowIDEdit();
    // The name is the one field declared as required here; the refusal text travels with the
    // binding instead of standing in a check of its own.
    BindLine(edtYetkiliAdiSoyadi, "edtYetkiliAdiSoyadi", "ADISOYADI", "Adı Soyadı")
        .Required(QStringLiteral("Adı Soyadı Boş Geçilemez.!"))
        .ShowInGrid();
    BindLine(edtYetkiliDepartmani, "edtYetkiliDepartmani", "DEPARTMANI", "Departmanı").ShowInGrid();
    BindLine(edtYetkiliTelefon, "edtYetkiliTelefon", "TELEFON", "Telefon").ShowInGrid();
    BindLine(edtYetkiliDahili, "edtYetkiliDahili", "DAHILI", "Dahili").ShowInGrid();
    BindLine(edtYetkiliEMail, "edtYetkiliEMail", "EMAIL", "EMail");
    edtYetkiliAciklama = new QPlainTextEdit;
    BindControl(edtYetkiliAciklama, QStringLiteral("edtYetkiliAciklama"),
                QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    // Same order as on the address page: the columns come from the finished bindings, and the page
    // is cleared last.
    ApplyDeclaration();
    Grid()->SetColumns(Bindings().GridColumns());
    ClearPage();
}

QWidget *TCariYetkiliPage::FirstField() const {
    return edtYetkiliAdiSoyadi;
}
