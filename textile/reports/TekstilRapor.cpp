/*
 * Runs the two textile size-matrix reports from a criteria row and shows the result in a banded
 * grid. The base constructor builds the shared criteria; a derived constructor adds its own, shows
 * an empty matrix and then calls FormCreate. A run passes through btnRaporClick: the selections
 * are checked, the procedure named by the derived form is opened, its rows become a matrix and
 * ShowMatris puts that on the grid. The kinds and types of the rows stay in fMatris while the
 * cells move into the view, and the two are matched by row index. The chosen models live in a
 * static list outside the form, so they are still there when it is opened again.
 */
#include "textile/reports/TekstilRapor.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/RenkText.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "textile/TextileLists.h"
#include "textile/reports/TekstilRaporDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

namespace {
const QString kModelSecimi = QStringLiteral("Model Seçimi Yapılmamış.!");
const QString kDepoSecimi = QStringLiteral("Depo Seçimi Yapılmamış.!");
const QString kModelTipi =
    QStringLiteral("Model Tipine Göre Rapor Alınmış Stok Kartına Gidilemez.!");
const QString kHazirlaniyor = QStringLiteral("Data Alımı Tamamlandı. Rapor Hazırlanıyor...");
const QString kBosRapor = QStringLiteral("Gösterilecek Veri Bulunamadı");

// Band positions as Bands() pushes them for the in/out report. The inventory report has no bTip
// band, so its size band sits at 3 instead of 4; Columns() makes that correction.
enum TBand { bModel, bRenk, bKavala, bTip, bBeden, bToplam };

// Read from the palette at each call, so the header and total rows follow the application's
// current colours.
QColor MenuBarColor() {
    return QApplication::palette().color(QPalette::Button);
}
} // namespace

TfrmTekstilRaporTanim::TfrmTekstilRaporTanim(QWidget *parent, TConnection *AConn)
    : TfrmRaporTanim(parent, AConn) {
    grdRapor = grdList;
    grdRaporBandedTableView1 = grdListDBTableView1;
    grdRapor->SetEmptyText(kBosRapor);
    grdRapor->PrintSettings().Landscape = true;
    // The matrix brings its size headers, subtotals and grand total as ordinary rows in a fixed
    // order. Sorting or grouping would part them from their models, and a grid footer would come
    // on top of totals that are already there.
    grdRaporBandedTableView1->SetGroupingEnabled(false);
    grdRaporBandedTableView1->SetGroupPanelVisible(false);
    grdRaporBandedTableView1->SetSortingEnabled(false);
    grdRaporBandedTableView1->SetFooterVisible(false);
    // The index is checked against Kinds only, yet Tips is read with it too, so a matrix must
    // carry a Tips entry for each Kinds entry. Rows beyond them, as in a matrix with empty
    // vectors, get the default style.
    grdRaporBandedTableView1->Model()->SetRowStyleHook([this](int ARow) {
        if (ARow < 0 || size_t(ARow) >= fMatris.Kinds.size())
            return TReportGridModel::TRowStyle{};
        return RowStyle(fMatris.Kinds[size_t(ARow)], fMatris.Tips[size_t(ARow)]);
    });

    // Kept as a member because the derived constructors append their own criteria to the same row
    // and close it with a stretch.
    fCriteria = AddCriteriaRow();
    btnModelList = new QPushButton(QStringLiteral("Model Seçimi"), pnlTop);
    btnModelList->setObjectName(QStringLiteral("btnModelList"));
    chkTumu = new QCheckBox(QStringLiteral("Tüm Modeller"), pnlTop);
    chkTumu->setObjectName(QStringLiteral("chkTumu"));
    fCriteria->addWidget(btnModelList);
    fCriteria->addWidget(chkTumu);
    fCriteria->addWidget(new QLabel(QStringLiteral("Rapor Tipi"), pnlTop));
    cbxTip = new QComboBox(pnlTop);
    cbxTip->setObjectName(QStringLiteral("cbxTip"));
    // The item order matters: the combo's index itself is sent as @TIP and selects the grouping,
    // bands and columns.
    cbxTip->addItems(TekstilMatris::TipAdlari());
    cbxTip->setCurrentIndex(0);
    fCriteria->addWidget(cbxTip);
    fCriteria->addWidget(new QLabel(QStringLiteral("Depo Seçimi"), pnlTop));
    lstDepo = new QListWidget(pnlTop);
    lstDepo->setObjectName(QStringLiteral("lstDepo"));
    lstDepo->setMaximumHeight(90);
    // The user's ID and branch list travel as bound values (the base form's
    // query); no part of them becomes query text.
    FillDepoList(lstDepo);
    fCriteria->addWidget(lstDepo);
    connect(btnModelList, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnModelListClick(); }); });

    // The column chooser knows the base grid's columns only; the bands follow
    // the report type.
    mnuSutunGosterGizle->setVisible(false);
    popList->addSeparator();
    // Adds one command to the popup menu and to the grid. A shortcut of this context works only
    // while the focus is in a widget that holds the action, so the action is added to the grid as
    // well; Ctrl+S elsewhere on the form is left alone. The click goes through Guarded like that
    // of the model button.
    auto command = [this](const char *AName, const QString &AText, Qt::Key AKey,
                          void (TfrmTekstilRaporTanim::*AClick)()) {
        QAction *action = popList->addAction(AText);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(QKeySequence(Qt::CTRL | AKey));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdRapor->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, AClick] { Guarded([this, AClick] { (this->*AClick)(); }); });
        return action;
    };
    mnuModelKarti = command("mnuModelKarti", QStringLiteral("Model Kartına Git"), Qt::Key_D,
                            &TfrmTekstilRaporTanim::mnuModelKartiClick);
    mnuStokKarti = command("mnuStokKarti", QStringLiteral("Stok Kartına Git"), Qt::Key_S,
                           &TfrmTekstilRaporTanim::mnuStokKartiClick);
}

TfrmTekstilRaporTanim::~TfrmTekstilRaporTanim() = default;

// The first call for a name creates an empty list, which btnRaporClick treats as no model chosen.
// Forms with the same object name share one list, so a choice made in one counts for the other.
QString &TfrmTekstilRaporTanim::ModelListesi(const QString &AFormName) {
    static QHash<QString, QString> lists;
    return lists[AFormName];
}

// The kind picks the colours and the row type picks the number format, independently of each
// other. A ModelToplam row of type 4 gets the subtotal colours and kTutarFormat, one of type 3 the
// same colours without a format. Inventory rows carry type 0 and so never get the amount format.
TReportGridModel::TRowStyle TfrmTekstilRaporTanim::RowStyle(TTekstilSatir AKind, int ATipNo) {
    TReportGridModel::TRowStyle style;
    switch (AKind) {
    case TTekstilSatir::BedenBaslik:
    case TTekstilSatir::GenelToplam:
        style = {MenuBarColor(), QColor(128, 0, 0), true, QString()};
        break;
    case TTekstilSatir::ModelToplam:
        // The system's hot-light colour.
        style = {MenuBarColor(), QColor(0, 102, 204), true, QString()};
        break;
    case TTekstilSatir::Veri:
        break;
    }
    // Amounts show with thousands and two decimals, quantities as they are;
    // the cells keep their numbers, so the sums and the spreadsheet read them
    // as numbers.
    if (TekstilMatris::IsTutar(ATipNo))
        style.DisplayFormat = TekstilMatris::kTutarFormat;
    return style;
}

// Gives a colour only to the colR cell, taken from the text in the hidden colRenk field of the
// same row. Other fields, and rows without a colour text, return an invalid QColor.
QColor TfrmTekstilRaporTanim::grdListDBTableView1CustomDrawCell(int ARow,
                                                                const QString &AFieldName) {
    if (AFieldName != QLatin1String("colR"))
        return QColor();
    const QString renk =
        grdRaporBandedTableView1->Model()->Value(ARow, QStringLiteral("colRenk")).toString();
    return renk.isEmpty() ? QColor() : RenkText::TextToColor(renk);
}

// A band that a type does not need is hidden, not left out, so the band indexes used in Columns()
// hold for each type. Type 2 of the inventory, for example, shows Model, Renk and "Bakiye" and
// hides K and the last Toplam band, because the size band then carries the whole figure.
std::vector<TGridBand> TfrmTekstilRaporTanim::Bands(int ATip) const {
    const bool detail = ATip < 2;
    std::vector<TGridBand> bands{{QStringLiteral("Model")},
                                 {QStringLiteral("Renk"), {}, ATip < 3},
                                 {QStringLiteral("K"), {}, ATip == 0}};
    if (IsGirisCikis())
        bands.push_back({QStringLiteral("Tip")});
    const QString whole = IsGirisCikis() ? QStringLiteral("Toplam") : QStringLiteral("Bakiye");
    bands.push_back({detail ? QStringLiteral("Beden") : whole});
    bands.push_back({QStringLiteral("Toplam"), {}, detail});
    return bands;
}

// Builds the columns to fit Bands() for the same type: the Band of each is an index into that
// list, so a band added or moved there has to be followed here.
std::vector<TReportColumn> TfrmTekstilRaporTanim::Columns(int ATip, int ABedenSayisi) const {
    const bool inOut = IsGirisCikis();
    // The bands' indexes: the in/out report has its "Tip" band before the sizes.
    const int beden = inOut ? bBeden : bBeden - 1;
    const int toplam = beden + 1;
    auto column = [](const char *AField, const QString &ACaption, int AWidth, int ABand,
                     bool AVisible = true, Qt::Alignment AAlign = {}) {
        TReportColumn c{QLatin1String(AField), ACaption, AWidth, AVisible};
        c.Band = ABand;
        c.Alignment = AAlign;
        return c;
    };
    // The invisible columns still carry data that is read by field name: ColModelID and ColStokID
    // serve the card commands, colRenk the colour cell.
    std::vector<TReportColumn> columns{
        column("ColModelID", QStringLiteral("ModelID"), 0, bModel, false),
        column("ColModelKodu", QStringLiteral("Model Kodu"), inOut ? 83 : 99, bModel),
        column("ColModelAdi", QStringLiteral("Model Adı"), inOut ? 161 : 132, bModel),
        column("ColRenkAdi", QStringLiteral("Renk Adı"), 68, bRenk),
        column("ColStokID", QStringLiteral("StokID"), 0, bRenk, false),
        column("colRenk", QString(), 0, bRenk, false),
        column("colR", QStringLiteral("R"), 22, bRenk, true, Qt::AlignCenter),
        column("ColKavala", QStringLiteral("K"), 26, bKavala, true, Qt::AlignCenter)};
    if (inOut) {
        columns.push_back(column("colTip", QStringLiteral("Tip"), 78, bTip));
        columns.push_back(column("colTipNo", QStringLiteral("colTipNo"), 0, bTip, false));
    }
    const int width = inOut ? 52 : 35;
    for (int i = 0; i < ABedenSayisi; ++i) {
        TReportColumn c = column("", QStringLiteral("B"), width, beden, true, Qt::AlignRight);
        // The helper takes a literal field name, so the numbered name is set afterwards: index 0
        // gives "ColB1".
        c.FieldName = TekstilMatris::BedenField(i);
        // For types 2 and 3 the remaining size columns stay in the list but hidden; only ColB1
        // shows, wider and under the caption of the whole figure.
        if (ATip >= 2) {
            // One column holds the group's whole figure.
            c.Visible = i == 0;
            if (i == 0) {
                c.Caption = inOut ? QStringLiteral("Toplam") : QStringLiteral("Bakiye");
                c.Width = 70;
            }
        }
        columns.push_back(c);
    }
    columns.push_back(
        column("ColToplam", QStringLiteral("Toplam"), 0, toplam, true, Qt::AlignRight));
    return columns;
}

// Replaces what the grid shows. The order matters: the old rows go first, so they are not styled
// by the new kinds; fMatris is set before SetData, because the style hook reads it for the new
// rows; and the bands come before the columns that refer to them by index.
void TfrmTekstilRaporTanim::ShowMatris(TTekstilMatris AMatris, int ATip) {
    TReportGridView *view = grdRaporBandedTableView1;
    view->Clear();
    // Rows is left empty here on purpose, since the data set itself moves into the view below.
    // Code that needs the cells has to read them from the view's model, not from Matris().Rows.
    fMatris = TTekstilMatris{TDataSet(), std::move(AMatris.Kinds), std::move(AMatris.Tips),
                             AMatris.BedenSayisi};
    view->SetBands(Bands(ATip));
    view->SetColumns(Columns(ATip, fMatris.BedenSayisi));
    view->SetData(std::move(AMatris.Rows));
}

// Returns true only when a new report is on the grid. The selections are checked before the data
// set is closed, so a missing model or warehouse costs no query.
bool TfrmTekstilRaporTanim::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    QString &models = ModelListesi();
    // An empty list stands for all models in the procedures, which then add no model condition.
    // Ticking the box also forgets the earlier choice: once it is unticked, models must be chosen
    // again.
    if (chkTumu->isChecked())
        models.clear();
    if (models.isEmpty() && !chkTumu->isChecked()) {
        ShowMessageForm(kModelSecimi, mtWarning);
        return false;
    }
    // The procedures would read an empty warehouse list as all warehouses, so at least one has to
    // be ticked here.
    const QString depoIDs = CheckedIDs(lstDepo);
    if (depoIDs.isEmpty()) {
        ShowMessageForm(kDepoSecimi, mtWarning);
        return false;
    }
    // Read once, so that the procedure, the matrix and the bands below all use the same type.
    const int tip = cbxTip->currentIndex();
    // The parameters are refreshed after the name is set, because the two procedures take
    // different ones, and the values are filled in only after that.
    spBrowse->Close();
    spBrowse->SetProcedureName(ProcedureName());
    spBrowse->Parameters.Refresh();
    SetParameters(*spBrowse, depoIDs);
    spBrowse->ParamByName(QStringLiteral("@MODELIDS")) = models;
    spBrowse->ParamByName(QStringLiteral("@TIP")) = tip;
    // repaint() draws the text at once; an ordinary update would wait for the event loop, which
    // does not run while Open is at work.
    lblInfo->setText(WaitText());
    lblInfo->repaint();
    try {
        spBrowse->Open();
    } catch (const EDatabaseError &e) {
        // The grid keeps the report before.
        lblInfo->setText(QStringLiteral("Hata : ") + e.Message);
        ShowMessageForm(e.Message, mtError);
        return false;
    }
    lblInfo->setText(kHazirlaniyor);
    lblInfo->repaint();
    // The size entries of every chosen model, read once for the whole run.
    const TTekstilBedenler sizes = TekstilMatris::Bedenler(TekstilBedenleri(Connection(), models));
    const TDataSet &result = spBrowse->Data();
    ShowMatris(IsGirisCikis() ? TekstilMatris::GirisCikis(result, sizes, tip)
                              : TekstilMatris::Envanter(result, sizes, tip),
               tip);
    lblInfo->clear();
    // Set only at the end of a successful run, so a run that fails leaves the header of the report
    // still on the grid.
    fReportHeader = QStringLiteral(" [ ") + edtIlkTarih->text() + QStringLiteral(" - ") +
                    edtSonTarih->text() + QStringLiteral(" ]");
    return true;
}

// The stored list is emptied before the dialog opens, so cancelling leaves no selection. An
// accepted dialog stores its IDs in the form the procedures split again: rows 12 and 40 become
// "12,40".
void TfrmTekstilRaporTanim::btnModelListClick() {
    QString &models = ModelListesi();
    models.clear();
    TfrmlstModel list(this, &Connection(), true);
    if (RunModal(list) != QDialog::Accepted)
        return;
    const TDataSet &rows = list.csSubList();
    QStringList ids;
    if (rows.HasField(QStringLiteral("ID")))
        for (int r = 0; r < rows.RecordCount(); ++r)
            ids << rows.Value(r, QStringLiteral("ID")).AsString();
    models = ids.join(QLatin1Char(','));
}

// Opens the definition form of the focused row's model, and does nothing on an empty grid or
// without a focused row.
void TfrmTekstilRaporTanim::mnuModelKartiClick() {
    TReportGridView *view = grdRaporBandedTableView1;
    const int row = view->FocusedRow();
    if (view->RowCount() == 0 || row < 0)
        return;
    // Size headers, a group's further rows and the totals carry no model (the
    // totals a negative marker).
    const qint64 model =
        TField(view->Model()->Value(row, QStringLiteral("ColModelID"))).AsLargeInt();
    if (model > 0)
        OpenDefinitionForm(QLatin1Char('O'), QString::number(model));
}

// Opens the stock card of the focused row and does nothing where the row has no stock ID. Type 3
// is refused with a message, because its rows stand for whole models.
void TfrmTekstilRaporTanim::mnuStokKartiClick() {
    // The type chosen now, not the one the report on the screen was run with.
    if (cbxTip->currentIndex() == 3) {
        ShowMessageForm(kModelTipi, mtWarning);
        return;
    }
    TReportGridView *view = grdRaporBandedTableView1;
    const int row = view->FocusedRow();
    if (view->RowCount() == 0 || row < 0)
        return;
    const QString stok = TField(view->Model()->Value(row, QStringLiteral("ColStokID"))).AsString();
    if (!stok.isEmpty())
        OpenDefinitionForm(QLatin1Char('S'), stok);
}

// ---------------------------------------------------------------------------
// The inventory report

TfrmTekstilEnvanterRapor::TfrmTekstilEnvanterRapor(QWidget *parent, TConnection *AConn)
    : TfrmTekstilRaporTanim(parent, AConn) {
    // The object name is also the key of the model list, so it keeps this report's selection apart
    // from the other one's.
    setObjectName(QStringLiteral("frmTekstilEnvanterRapor"));
    setWindowTitle(QStringLiteral("Tekstil Envanter Raporu"));
    lblIlkTarih->setText(QStringLiteral("Tarih"));
    // The second date stays hidden; the base form keeps it not before the
    // report date, and the print header names both.
    lblSonTarih->setVisible(false);
    edtSonTarih->setVisible(false);
    fCriteria->addStretch(1);
    // An empty matrix, so that the grid has its bands and columns before the first run; type 0
    // matches the combo's starting index. This has to happen in the derived constructor:
    // ShowMatris asks the virtual IsGirisCikis(), which is still pure while the base constructor
    // runs.
    ShowMatris(TTekstilMatris{TDataSet(TekstilMatris::Fields(TekstilMatris::kBedenSutunu, false)),
                              {},
                              {},
                              TekstilMatris::kBedenSutunu},
               0);
    FormCreate();
}

QString TfrmTekstilEnvanterRapor::ProcedureName() const {
    return QStringLiteral("SP_TEKSTIL_ENVANTER_REPORT;1");
}

// Only the first date is sent: the report is a balance at the end of that day.
void TfrmTekstilEnvanterRapor::SetParameters(TStoredProc &ASp, const QString &ADepoIDs) {
    ASp.ParamByName(QStringLiteral("@TARIH")) = edtIlkTarih->Date();
    ASp.ParamByName(QStringLiteral("@DEPOIDS")) = ADepoIDs;
}

// ---------------------------------------------------------------------------
// The in/out report

TfrmTekstilGirisCikisRapor::TfrmTekstilGirisCikisRapor(QWidget *parent, TConnection *AConn)
    : TfrmTekstilRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmTekstilGirisCikisRapor"));
    setWindowTitle(QStringLiteral("Tekstil Giriş Çıkış Raporu"));
    fCriteria->addWidget(new QLabel(QStringLiteral("Fiyat Tipi"), pnlTop));
    cbxFiyat = new QComboBox(pnlTop);
    cbxFiyat->setObjectName(QStringLiteral("cbxFiyat"));
    fCriteria->addWidget(cbxFiyat);
    fCriteria->addStretch(1);
    // Each item shows a description and holds its ID as text in the item data. "-1" and "-2" are
    // the two computed prices that the procedure handles itself; the IDs from the table follow
    // them.
    cbxFiyat->addItem(QStringLiteral("ORTALAMA ALIŞ FİYATI"), QStringLiteral("-1"));
    cbxFiyat->addItem(QStringLiteral("SON MALİYET FİYATI"), QStringLiteral("-2"));
    auto addTypes = [this](const QString &ASql, const std::vector<QVariant> &ABinds) {
        const TDataSet types = QueryToDataSet(Connection(), ASql, ABinds);
        for (int i = 0; i < types.RecordCount(); ++i)
            cbxFiyat->addItem(types.Value(i, QStringLiteral("ACIKLAMA")).AsString(),
                              types.Value(i, QStringLiteral("ID")).AsString());
    };
    try {
        // Of kind "A" only the types marked "E" are offered, while the second query takes all
        // types of kind "S".
        addTypes(QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? AND "
                                "GECERLIFIYAT = ? ORDER BY ID"),
                 {QStringLiteral("A"), QStringLiteral("E")});
        // The valid sales prices first; types without the mark after them on
        // both databases.
        addTypes(QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? ORDER "
                                "BY CASE WHEN GECERLIFIYAT = ? THEN 0 ELSE 1 END, ID"),
                 {QStringLiteral("S"), QStringLiteral("E")});
    } catch (const EDatabaseError &e) {
        // After a database error the form still opens: the two fixed items are already in the
        // combo, so index 1 below exists in any case.
        Prompt().ErrorBox(e.Message);
    }
    // "SON MALİYET FİYATI" until the saved criteria bring the last choice.
    cbxFiyat->setCurrentIndex(1);
    // The true given to Fields has to agree with IsGirisCikis(), since Columns() then expects the
    // colTip and colTipNo fields.
    ShowMatris(TTekstilMatris{TDataSet(TekstilMatris::Fields(TekstilMatris::kBedenSutunu, true)),
                              {},
                              {},
                              TekstilMatris::kBedenSutunu},
               0);
    // Called last, when the price combo is filled, so that a saved choice can find its item.
    FormCreate();
}

QString TfrmTekstilGirisCikisRapor::FiyatTipID() const {
    return cbxFiyat->currentData().toString();
}

QString TfrmTekstilGirisCikisRapor::ProcedureName() const {
    return QStringLiteral("SP_TEKSTIL_GIRIS_CIKIS_REPORT;1");
}

// The dates go as they are entered; the procedure itself widens them to whole days. The price goes
// as text, which the procedure turns into a number.
void TfrmTekstilGirisCikisRapor::SetParameters(TStoredProc &ASp, const QString &ADepoIDs) {
    ASp.ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    ASp.ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    ASp.ParamByName(QStringLiteral("@DEPOIDS")) = ADepoIDs;
    ASp.ParamByName(QStringLiteral("@FIYATTIPID")) = FiyatTipID();
}
