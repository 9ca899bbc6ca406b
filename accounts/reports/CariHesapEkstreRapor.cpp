/*
 * Builds the account statement form, runs its stored procedure and keeps the results for the grid
 * and the letter. btnRaporClick passes the base form's checks, requires an account, and clears the
 * old results before it opens the procedure. One call returns several record sets that must be
 * read in order: the movements for the grid, the document lines under them, then the letter row.
 * The grid keeps the procedure's order, and FooterOf supplies its footer in place of plain column
 * sums.
 */
#include "accounts/reports/CariHesapEkstreRapor.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {
const QString kProcedure = QStringLiteral("SP_CARI_HESAP_EKSTRE_REPORT;1");
const QString kCariBos = QStringLiteral("Cari Bilgisi Boş Geçilemez.!");
const QString kAmount = QStringLiteral("0,.#0");

TReportColumn Col(const char *AField, const char *ACaption, int AWidth,
                  const QString &AFormat = QString()) {
    TReportColumn c;
    c.FieldName = QLatin1String(AField);
    c.Caption = QString::fromUtf8(ACaption);
    c.Width = AWidth;
    c.DisplayFormat = AFormat;
    return c;
}

TReportColumn Hidden(const char *AField) {
    TReportColumn c = Col(AField, AField, 0);
    c.Visible = false;
    return c;
}

TReportColumn Amount(const char *AField, const char *ACaption) {
    TReportColumn c = Col(AField, ACaption, 100, kAmount);
    // The figures come from the footer rule; the kind makes the footer show them.
    c.Footer = TReportSummaryKind::Sum;
    return c;
}

// BELGEKODU, BORC and ALACAK are also read by name in FooterOf, and ID is the master key of the
// detail lines, so renaming a field here is not enough.
std::vector<TReportColumn> MovementColumns() {
    TReportColumn belge = Col("BELGETARIHI", "Belge Tarihi", 120);
    belge.Kind = TReportValueKind::DateTime;
    TReportColumn vade = Col("VADETARIHI", "Vade Tarihi", 120);
    vade.Kind = TReportValueKind::DateTime;
    return {Hidden("ID"),
            belge,
            vade,
            Hidden("BELGEID"),
            Col("BELGEKODU", "Belge Kodu", 110),
            Hidden("HAREKETTIPID"),
            Col("HAREKETACIKLAMA", "Hareket Tipi", 150),
            Col("ACIKLAMA", "Açıklama", 220),
            Amount("BORC", "Borç"),
            Amount("ALACAK", "Alacak"),
            Amount("BAKIYE", "Bakiye"),
            Col("MASRAFMERKEZI", "Masraf Merkezi", 140),
            Hidden("DEPOID"),
            Col("DEPOADI", "Şube Adı", 120)};
}

std::vector<TReportColumn> DetailColumns() {
    return {Hidden("ID"),
            Hidden("RTID"),
            Col("ACIKLAMA", "Açıklama", 300),
            Col("MIKTAR", "Miktar", 90),
            Hidden("ORTFIYAT"),
            Hidden("SATISFIYATI"),
            Col("BIRIMFIYATI", "Birim Fiyatı", 100),
            Col("TUTAR", "Tutar", 100, kAmount)};
}

} // namespace

TfrmCariHesapEkstreRapor::TfrmCariHesapEkstreRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariHesapEkstreRapor"));
    setWindowTitle(QStringLiteral("Cari Hesap Ekstresi"));

    QHBoxLayout *row = AddCriteriaRow();
    AddCariPicker(row);
    AddMasrafMerkeziPicker(row);
    row->addStretch(1);
    QHBoxLayout *second = AddCriteriaRow();
    rgpVade = new QGroupBox(QStringLiteral("Vade Ortalama Türü"), pnlTop);
    rgpVade->setObjectName(QStringLiteral("rgpVade"));
    rgpVadeButtons = new QButtonGroup(rgpVade);
    auto *vade = new QHBoxLayout(rgpVade);
    for (const QString &item : {QStringLiteral("Alış"), QStringLiteral("Satış")}) {
        auto *button = new QRadioButton(item, rgpVade);
        // The number of buttons before each insertion becomes the ID, so "Alış" gets 0 and "Satış"
        // gets 1. The ID goes to the procedure as @VADEORTTIP, so the order of the items matters.
        rgpVadeButtons->addButton(button, rgpVadeButtons->buttons().size());
        vade->addWidget(button);
    }
    // Without a first choice checkedId would return -1, and that value would reach the procedure.
    SetRgpVadeItemIndex(0);
    chkSatinalmaOnay = new QCheckBox(
        QStringLiteral("Satınalma Onayı Olmayan Fiyat Fark Faturaları Gösterilmesin"), pnlTop);
    chkSatinalmaOnay->setObjectName(QStringLiteral("chkSatinalmaOnay"));
    second->addWidget(rgpVade);
    second->addWidget(chkSatinalmaOnay);
    second->addStretch(1);
    SetClearingKeys({edtMasrafMerkezi});

    btnMektup = new QToolButton(pnlBottom);
    btnMektup->setObjectName(QStringLiteral("btnMektup"));
    btnMektup->setText(QStringLiteral("Mütabakat Mektubu"));
    btnMektup->setFocusPolicy(Qt::NoFocus);
    btnMektup->setPopupMode(QToolButton::MenuButtonPopup);
    popMektup = new QMenu(btnMektup);
    popMektup->setObjectName(QStringLiteral("popMektup"));
    mnuMektupDizayni = popMektup->addAction(QStringLiteral("Mektup Dizaynı"));
    mnuMektupDizayni->setObjectName(QStringLiteral("mnuMektupDizayni"));
    mnuEPostaGonder = popMektup->addAction(QStringLiteral("E-Posta Gönder"));
    mnuEPostaGonder->setObjectName(QStringLiteral("mnuEPostaGonder"));
    mnuPdfKaydet = popMektup->addAction(QStringLiteral("PDF Olarak Kaydet"));
    mnuPdfKaydet->setObjectName(QStringLiteral("mnuPdfKaydet"));
    btnMektup->setMenu(popMektup);
    // Position 3 counts from zero. The cast is unchecked and relies on pnlBottom having a
    // QHBoxLayout.
    static_cast<QHBoxLayout *>(pnlBottom->layout())->insertWidget(3, btnMektup);
    connect(btnMektup, &QToolButton::clicked, this,
            [this] { Guarded([this] { btnMektupClick(); }); });
    connect(mnuMektupDizayni, &QAction::triggered, this,
            [this] { Guarded([this] { mnuMektupDizayniClick(); }); });
    connect(mnuEPostaGonder, &QAction::triggered, this,
            [this] { Guarded([this] { mnuEPostaGonderClick(); }); });
    connect(mnuPdfKaydet, &QAction::triggered, this,
            [this] { Guarded([this] { mnuPdfKaydetClick(); }); });

    // The running balance follows the procedure's order: no sorting, no grouping.
    grdListDBTableView1->SetColumns(MovementColumns());
    grdListDBTableView1->SetSortingEnabled(false);
    grdListDBTableView1->SetGroupingEnabled(false);
    grdListDBTableView1->SetGroupPanelVisible(false);
    // Replaces the column sums in the footer at level -1. BAKIYE is a running figure, so adding it
    // up would mean nothing: a debit of 100 followed by a credit of 30 gives balances of 100 and
    // 70, whose sum is 170, while the footer must show 100 - 30 = 70.
    grdListDBTableView1->Model()->AddFooterRule([](TReportSummaryScope &AScope) {
        if (AScope.Level() != -1)
            return;
        const TFooter footer = FooterOf(AScope.Model(), AScope.Rows());
        AScope.SetText(QStringLiteral("BORC"), FormatFloat(kAmount, footer.Borc));
        AScope.SetText(QStringLiteral("ALACAK"), FormatFloat(kAmount, footer.Alacak));
        AScope.SetText(QStringLiteral("BAKIYE"), FormatFloat(kAmount, footer.Bakiye()));
    });
    AddGridCommands(TCariKartKaynagi::Kriter, false, true);
    InstallDefaultMektup();
    FormCreate();
}

TfrmCariHesapEkstreRapor::~TfrmCariHesapEkstreRapor() = default;

int TfrmCariHesapEkstreRapor::rgpVadeItemIndex() const {
    return rgpVadeButtons->checkedId();
}

// An index without a button is ignored and the current choice stays. Checking one button releases
// the other, since a button group is exclusive by default.
void TfrmCariHesapEkstreRapor::SetRgpVadeItemIndex(int AIndex) {
    if (QAbstractButton *button = rgpVadeButtons->button(AIndex))
        button->setChecked(true);
}

// ---------------------------------------------------------------------------
// Running

TfrmCariHesapEkstreRapor::TFooter
TfrmCariHesapEkstreRapor::FooterOf(const TReportGridModel &AModel, const std::vector<int> &ARows) {
    // Rows with an empty BELGEKODU count for neither side. Given A1 with debit 100, a row without
    // a code with debit 500, and A2 with credit 30, Borc becomes 100 and Alacak 30, so Bakiye()
    // gives 70. The grid's BAKIYE column is not read.
    TFooter footer;
    for (int row : ARows) {
        if (AModel.Value(row, QStringLiteral("BELGEKODU")).toString().isEmpty())
            continue;
        footer.Borc += TField(AModel.Value(row, QStringLiteral("BORC"))).AsDecimal();
        footer.Alacak += TField(AModel.Value(row, QStringLiteral("ALACAK"))).AsDecimal();
    }
    return footer;
}

// Empties the letter, the detail lines and the grid's link to them together, so that none of them
// outlives the run it came from.
void TfrmCariHesapEkstreRapor::ClearResults() {
    fLetter.reset();
    fDetail = TDataSet();
    grdListDBTableView1->Model()->ClearDetail();
}

bool TfrmCariHesapEkstreRapor::btnRaporClick() {
    if (!TfrmCariRaporTanim::btnRaporClick())
        return false;
    if (edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(kCariBos, mtWarning);
        return false;
    }
    // Comes after the checks, so a refused click keeps the previous detail and letter, and before
    // the run, so a failed one leaves neither behind.
    ClearResults();
    BeginRun(*spBrowse, kProcedure);
    spBrowse->ParamByName(QStringLiteral("@CARIID")) = edtCariID->text().trimmed();
    SetOptional(*spBrowse, QStringLiteral("@MASRAFMERKEZIID"), edtMasrafMerkeziID->text());
    spBrowse->ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    spBrowse->ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    spBrowse->ParamByName(QStringLiteral("@VADEORTTIP")) = rgpVadeItemIndex();
    spBrowse->ParamByName(QStringLiteral("@SATINALMAONAYI")) = chkSatinalmaOnay->isChecked();
    if (!RunReport(*spBrowse, TCariRaporBaslik::Hesap))
        return false;
    // Each NextRecordset call moves on by one set, so these two steps cannot be swapped. Without a
    // second set fDetail stays empty; without a third, fLetter stays unset and dsLetter() holds
    // nothing.
    if (spBrowse->NextRecordset())
        fDetail = spBrowse->Data();
    if (spBrowse->NextRecordset())
        fLetter = spBrowse->Data();
    // Ties each detail line to the movement whose ID equals its RTID: lines with RTID 7 belong
    // under movement 7.
    TReportDetail detail;
    detail.Data = fDetail;
    detail.MasterField = QStringLiteral("ID");
    detail.DetailField = QStringLiteral("RTID");
    detail.Columns = DetailColumns();
    grdListDBTableView1->Model()->SetDetail(std::move(detail));
    return true;
}

void TfrmCariHesapEkstreRapor::dxComponentPrinter1BeforePreview() {
    TfrmCariRaporTanim::dxComponentPrinter1BeforePreview();
    // Set after the base handler, so that nothing it does to the print settings can turn the
    // footers back on.
    grdList->PrintSettings().Footers = false;
}
