/*
 * Builds the criteria and grid of a per-stock report for one account, runs its stored procedure
 * and works out return prices in the grid from a ratio per row. A successful btnRaporClick() sets
 * fOpen, without which no ratio is taken. A typed ratio comes in through the cell edit hook and a
 * copied one through mnuAltSatirlaraKopyalaClick(); both end in SetOran(), which calls
 * CariStokDonus() and writes ratio, price and amount to the model.
 */
#include "accounts/reports/CariStokDonusRapor.h"
#include "accounts/db/CariStokDonus.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
// SetOran() writes these three fields and the colour hook tints them; the names must match the
// column fields in Columns().
const QString kOran = QStringLiteral("KARYUZDE");
const QString kDonusFiyati = QStringLiteral("DONUSFIYATI");
const QString kDonusTutari = QStringLiteral("DONUSTUTARI");
const QString kTutar = QStringLiteral("0,.#0");

std::vector<TReportColumn> Columns() {
    auto column = [](const char *AField, const char *ACaption, const QString &AFormat = QString(),
                     TReportSummaryKind ASummary = TReportSummaryKind::None) {
        TReportColumn c;
        c.FieldName = QLatin1String(AField);
        c.Caption = ACaption ? QString::fromUtf8(ACaption) : c.FieldName;
        c.DisplayFormat = AFormat;
        c.Footer = c.GroupFooter = ASummary;
        return c;
    };
    const auto sum = TReportSummaryKind::Sum;
    TReportColumn id = column("STOKID", nullptr);
    id.Visible = false;
    TReportColumn kdv = column("KDV", "Kdv");
    kdv.Visible = false;
    TReportColumn oran = column("KARYUZDE", "Oran(%)", QStringLiteral("0,.##0"));
    oran.Editable = true;
    oran.EditPrecision = 5;
    oran.EditScale = 2;
    return {id,
            column("STOKKODU", "Stok Kodu", QString(), TReportSummaryKind::Count),
            column("STOKADI", "Stok Adı"),
            kdv,
            column("GIRENMIKTAR", "G.Miktar", QString(), sum),
            column("GIRISTUTAR", "G.Tutar", kTutar, sum),
            column("ORTGIRISFIYAT", "Ort.G.Fiyat"),
            column("CIKANMIKTAR", "Ç.Miktar", QString(), sum),
            column("CIKISTUTAR", "Ç.Tutar", kTutar, sum),
            column("ORTCIKISFIYAT", "Ort.Ç.Fiyat"),
            column("GECERLISATISFIYATI", "G.S.Fiyatı"),
            oran,
            column("DONUSFIYATI", "Dönüş F."),
            column("DONUSTUTARI", "Dönüş Tutarı", kTutar, sum),
            column("GRUPTIPI", "Grup Tipi")};
}
} // namespace

TfrmCariStokRapor::TfrmCariStokRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariStokRapor"));
    setWindowTitle(QStringLiteral("Cari Stok Raporu"));
    QHBoxLayout *row = AddCriteriaRow();
    AddCariPicker(row);
    cbxKDVDahil = new QComboBox(pnlTop);
    cbxKDVDahil->setObjectName(QStringLiteral("cbxKDVDahil"));
    // The order counts: btnRaporClick() sends true for @ISKDVDAHIL only at index 1, "Evet".
    cbxKDVDahil->addItems({QStringLiteral("Hayır"), QStringLiteral("Evet")});
    cbxKDVDahil->setCurrentIndex(0);
    row->addWidget(new QLabel(QStringLiteral("KDV Dahil"), pnlTop));
    row->addWidget(cbxKDVDahil);
    chkIade = new QCheckBox(QStringLiteral("İade Dahil"), pnlTop);
    chkIade->setObjectName(QStringLiteral("chkIade"));
    chkIade->setChecked(true);
    row->addWidget(chkIade);
    row->addStretch(1);
    QHBoxLayout *second = AddCriteriaRow();
    AddGrupTipi(second, QStringLiteral("S"), true);
    AddSecim(second, TCariRaporSecim::Stok, false, true);
    AddDepoList(second);
    second->addStretch(1);

    TReportGridView *view = grdListDBTableView1;
    view->SetColumns(Columns());
    // The copy command walks model rows by rising index, so sorting on screen could part what the
    // user sees below the focused row from what gets filled.
    view->SetSortingEnabled(false);
    TReportGridModel *model = view->Model();
    model->SetCellColorHook([](int, const QString &AFieldName) {
        return AFieldName == kOran || AFieldName == kDonusFiyati || AFieldName == kDonusTutari
                   ? QColor(219, 251, 217)
                   : QColor();
    });
    model->SetCellEditHook([this](int ARow, const QString &AFieldName, const TDecimal &AValue) {
        // The field test comes first, so an edit in another column is refused before SetOran()
        // touches the row.
        return AFieldName == kOran && SetOran(ARow, AValue);
    });

    // The copy command leads the grid menu, before the cards.
    mnuAltSatirlaraKopyala = new QAction(QStringLiteral("Alt Satırlara Kopyala"), popList);
    mnuAltSatirlaraKopyala->setObjectName(QStringLiteral("mnuAltSatirlaraKopyala"));
    mnuAltSatirlaraKopyala->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // This context fires only while the focus is in a widget that holds the action or in its
    // children, hence the addAction() on grdList below.
    mnuAltSatirlaraKopyala->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // value(0) gives null for an empty menu, and insertAction() then appends instead.
    popList->insertAction(popList->actions().value(0), mnuAltSatirlaraKopyala);
    grdList->addAction(mnuAltSatirlaraKopyala);
    connect(mnuAltSatirlaraKopyala, &QAction::triggered, this,
            [this] { Guarded([this] { mnuAltSatirlaraKopyalaClick(); }); });
    AddGridCommands(TCariKartKaynagi::Kriter, true, false);
    FormCreate();
}

TfrmCariStokRapor::~TfrmCariStokRapor() = default;

// The checks of this method return before fOpen is cleared, so a run refused for a missing stock,
// warehouse or account leaves fOpen as it was.
bool TfrmCariStokRapor::btnRaporClick() {
    if (!TfrmCariRaporTanim::btnRaporClick())
        return false;
    const std::optional<QString> stoklar = SecimIDs();
    if (!stoklar)
        return false;
    const std::optional<QString> depolar = DepoIDs();
    if (!depolar)
        return false;
    if (edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Cari Bilgisi Boş Geçilemez.!"), mtWarning);
        return false;
    }
    // Whatever ratios were typed belong to the rows of the last run.
    fOpen = false;
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, QStringLiteral("SP_CARI_STOK_REPORT;1"));
    sp.ParamByName(QStringLiteral("@DEPOIDS")) = *depolar;
    sp.ParamByName(QStringLiteral("@STOKIDS")) = *stoklar;
    sp.ParamByName(QStringLiteral("@CARIID")) = edtCariID->text().trimmed();
    sp.ParamByName(QStringLiteral("@ISKDVDAHIL")) = cbxKDVDahil->currentIndex() == 1;
    sp.ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    sp.ParamByName(QStringLiteral("@IADEDAHIL")) = chkIade->isChecked();
    // Stays false if the run fails or throws, and then SetOran() and the copy command do nothing.
    fOpen = RunReport(sp, TCariRaporBaslik::Donem);
    return fOpen;
}

// Reads the row's average prices and incoming quantity, has CariStokDonus() work out price and
// amount from them and AOran, then stores ratio, price and amount. The guard needs an open run and
// 0 <= ARow < RowCount(): with 5 rows, 4 is accepted and 5 gives false.
bool TfrmCariStokRapor::SetOran(int ARow, const TDecimal &AOran) {
    TReportGridModel &m = *grdListDBTableView1->Model();
    if (!fOpen || ARow < 0 || ARow >= m.RowCount())
        return false;
    auto value = [&](const char *AField) {
        return TField(m.Value(ARow, QLatin1String(AField))).AsDecimal();
    };
    const TCariStokDonus donus =
        CariStokDonus(value("ORTCIKISFIYAT"), AOran, value("ORTGIRISFIYAT"), value("GIRENMIKTAR"));
    // The copy command calls this inside its own update, so the BeginUpdate() and EndUpdate()
    // pairs nest and each must be closed.
    m.BeginUpdate();
    m.SetValue(ARow, kOran, QVariant::fromValue(AOran));
    m.SetValue(ARow, kDonusFiyati, QVariant::fromValue(donus.Fiyat));
    m.SetValue(ARow, kDonusTutari, QVariant::fromValue(donus.Tutar));
    m.EndUpdate();
    return true;
}

void TfrmCariStokRapor::mnuAltSatirlaraKopyalaClick() {
    TReportGridView &view = *grdListDBTableView1;
    TReportGridModel &m = *view.Model();
    if (!fOpen || view.Tree()->currentIndex().column() != m.ColumnOfField(kOran))
        return;
    // Closes an open editor first, since a ratio still being typed is not in the model yet and the
    // read below would take the old one.
    view.Tree()->CommitEdit();
    const int from = view.FocusedRow();
    if (from < 0)
        return;
    // At most four decimals go down the column: 12.34567 becomes 12.3457.
    const TDecimal oran = TField(m.Value(from, kOran)).AsDecimal().Rounded(4);
    // One refresh for the whole walk; a row that cannot take the ratio keeps
    // its own and the walk goes on.
    m.BeginUpdate();
    // Starts at the focused row itself, so its price and amount also follow the rounded ratio;
    // from index 2 of 5 rows it fills 2, 3 and 4.
    for (int r = from; r < m.RowCount(); ++r)
        SetOran(r, oran);
    m.EndUpdate();
}
