/*
 * Defines a report of account balances beside credit and risk limits, and a criteria helper meant
 * for the account-list reports in general. The constructor sets up the criteria, then the columns,
 * then the form. A run passes through the base step, the account selection and the stored
 * procedure, and the first of these to fail ends it with false.
 */
#include "accounts/reports/CariLimitRapor.h"
#include "core/db/StoredProc.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/DateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
std::vector<TReportColumn> Columns() {
    auto column = [](const char *AField, const char *ACaption) {
        TReportColumn c;
        c.FieldName = QLatin1String(AField);
        c.Caption = QString::fromUtf8(ACaption);
        return c;
    };
    // Limits are passed with ASummed false and get no total; the balances, the turnover and the
    // cheque amounts are added up in the group footers and the grand footer alike.
    auto amount = [&](const char *AField, const char *ACaption, bool ASummed) {
        TReportColumn c = column(AField, ACaption);
        c.DisplayFormat = QStringLiteral("0,.#0");
        if (ASummed)
            c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
        return c;
    };
    // Kept out of sight: mnuCariKartiClick reads CARIID of the focused row to know which account
    // to open.
    TReportColumn id = column("CARIID", "CARIID");
    id.Visible = false;
    TReportColumn adi = column("CARIADI", "Cari Adı");
    adi.Footer = adi.GroupFooter = TReportSummaryKind::Count;
    return {id,
            column("CARIKODU", "Cari Kodu"),
            adi,
            column("GRUPTIPI", "Grup Tipi"),
            amount("BORC", "Borç", true),
            amount("ALACAK", "Alacak", true),
            amount("BAKIYE", "Bakiye", true),
            amount("IRSALIYELIBAKIYE", "İrs.li Bakiye", true),
            amount("KREDILIMITI", "Kredi Limiti", false),
            amount("RISKLIMITI", "Risk Limiti", false),
            amount("CEKGIRISTUTARI", "Çek Giriş Tutarı", true),
            amount("KULLANILABILIRKREDILIMITI", "Kull.Kredi Limiti", false),
            amount("KULLANILABILIRRISKLIMITI", "Kull.Risk Limiti", false)};
}
} // namespace

QCheckBox *AddCariListeKriterleri(TfrmCariRaporTanim &AForm, const QString &AName,
                                  const QString &ACaption, bool AChecked) {
    // Reports of today's figures: no period.
    for (QWidget *w : std::initializer_list<QWidget *>{AForm.lblIlkTarih, AForm.edtIlkTarih,
                                                       AForm.lblSonTarih, AForm.edtSonTarih})
        w->setVisible(false);
    QHBoxLayout *row = AForm.AddCriteriaRow();
    AForm.AddGrupTipi(row, QStringLiteral("C"));
    AForm.AddSecim(row, TCariRaporSecim::Cari, true);
    auto *own = new QCheckBox(ACaption, AForm.pnlTop);
    own->setObjectName(AName);
    own->setChecked(AChecked);
    row->addWidget(own);
    row->addStretch(1);
    // Satir, because these criteria include no account picker and so no edtCariID the command
    // could read.
    AForm.AddGridCommands(TCariKartKaynagi::Satir, false, false);
    return own;
}

TfrmCariKrediRiskLimitRapor::TfrmCariKrediRiskLimitRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariKrediRiskLimitRapor"));
    setWindowTitle(QStringLiteral("Cari Kredi & Risk Limit Raporu"));
    chkBakiye =
        AddCariListeKriterleri(*this, QStringLiteral("chkBakiye"),
                               QStringLiteral("Sıfır Bakiyeli Cariler Gösterilmesin"), true);
    grdListDBTableView1->SetColumns(Columns());
    // Comes after the criteria: FormCreate loads the special-code captions into cbxGrupTipi and
    // skips that while the box is still nullptr.
    FormCreate();
}

TfrmCariKrediRiskLimitRapor::~TfrmCariKrediRiskLimitRapor() = default;

bool TfrmCariKrediRiskLimitRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    // An empty string is a valid answer here and means all accounts; only nullopt, given after the
    // warning was shown, stops the run.
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, QStringLiteral("SP_CARI_KREDI_RISK_LIMIT_REPORT;1"));
    // The position is sent, not the caption: "GRUP KODU" goes as 0 and the third special code as
    // 3, so the order of the items is part of the agreement with the procedure.
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    sp.ParamByName(QStringLiteral("@ISSIFIRBAKIYE")) = chkBakiye->isChecked();
    sp.ParamByName(QStringLiteral("@CARIIDS")) = *ids;
    return RunReport(sp, TCariRaporBaslik::Yok);
}
