/*
 * Supplies the selections of cash boxes, bank accounts and company cards, the common body of the
 * cash and bank reports, and the bank report itself. A TTur record tells the common form which
 * fields, captions and card command to use. The derived constructor finishes the window: it places
 * the check boxes, sets the columns and then calls FormCreate. On a run it passes RunHolders its
 * procedure and a function for its own parameters, and RunHolders does the checks, sets the shared
 * parameters and starts the report.
 */
#include "finance/money/ParaRapor.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>

namespace {
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

// One picker for the three list forms, stored as a function in the selection records below. The
// IDs are read while the list still exists, since it is destroyed on return. A cancelled dialog
// gives a null QString.
template <typename TList> QString PickMany(QWidget *AParent, TConnection &AConn) {
    TList list(AParent, &AConn, true);
    if (RunModal(list) != QDialog::Accepted)
        return QString();
    return TfrmCariRaporTanim::ChosenIDs(list);
}

TReportColumn Column(const QString &AField, const QString &ACaption, bool AVisible = true) {
    TReportColumn c;
    c.FieldName = AField;
    c.Caption = ACaption;
    c.Visible = AVisible;
    return c;
}

TReportColumn Amount(const char *AField, const char *ACaption, bool ASummed) {
    TReportColumn c = Column(QLatin1String(AField), S(ACaption));
    c.DisplayFormat = S("0,.#0");
    // Sets the sum for the whole grid and for each group together, so the two footers can't differ
    // in kind.
    if (ASummed)
        c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
    return c;
}
} // namespace

TRaporSecimTuru KasaSecimi() {
    // The values fill the record by position, so their order matters: key, button name, title,
    // caption for all, refusal and picker.
    return {S("KASA"),
            S("btnKasaList"),
            S("Kasa Seçimi"),
            S("Tüm Kasalar"),
            S("Kasa Seçimi Yapılmamış.!"),
            PickMany<TfrmlstKasa>};
}

TRaporSecimTuru BankaSecimi() {
    return {S("BANKA"),
            S("btnBankaList"),
            S("Banka Seçimi"),
            S("Tüm Bankalar"),
            S("Banka Seçimi Yapılmamış.!"),
            PickMany<TfrmlstBanka>};
}

// Both card reports use this kind but differ in button name, caption and refusal text, so these
// come from the caller.
TRaporSecimTuru KrediKartSecimi(const QString &AButtonName, const QString &ATumuCaption,
                                const QString &ARefusal) {
    return {S("KREDIKART"), AButtonName, S("Kredi Kart Seçimi"),
            ATumuCaption,   ARefusal,    PickMany<TfrmlstKrediKart>};
}

// ---------------------------------------------------------------------------
// The shared part

TfrmParaRaporTanim::TfrmParaRaporTanim(const TTur &ATur, const TRaporSecimTuru &ASecim,
                                       QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn), fTur(ATur) {
    setObjectName(QLatin1String(ATur.FormName));
    setWindowTitle(S(ATur.Caption));
    // Kept as a member because the derived constructor goes on filling this row.
    CriteriaRow = AddCriteriaRow();
    AddSecim(CriteriaRow, ASecim);
    // Created here but not yet placed in the row: the derived form decides its position, and the
    // bank report puts its own check box before it.
    chkDevir = new QCheckBox(S("Devir Tutarları Gösterilmesin"), pnlTop);
    chkDevir->setObjectName(S("chkDevir"));
    popList->addSeparator();
    // Name, caption, shortcut and target all come from the TTur record, so the same command opens
    // the card of whichever holder the report lists.
    mnuKart =
        AddGridAction(ATur.KartName, S(ATur.KartCaption), ATur.KartKey, [this] { KartClick(); });
    mnuEvrakKaydi =
        AddGridAction("EvrakKayd1", S("Evrak Kaydı"), Qt::Key_E, [this] { mnuEvrakKaydiClick(); });
    grdListDBTableView1->SetFooterVisible(true);
    // The balance of each box or bank and of them all, from its two sides.
    MovementReport::AddBalanceFooterRule(grdListDBTableView1->Model(), S("BORC"), S("ALACAK"),
                                         S("BAKIYE"), S("0,.#0"),
                                         MovementReport::TSumKind::AbsoluteOfSum);
}

// Has to be called by the derived constructor, as the common one sets no columns.
void TfrmParaRaporTanim::SetGridColumns(const std::vector<TReportColumn> &AExtra) {
    TReportColumn name = Column(fTur.NameColumn, fTur.NameCaption);
    // Counts the movements in each group and in the whole grid, shown under the holder's name.
    name.Footer = name.GroupFooter = TReportSummaryKind::Count;
    TReportColumn date = Column(S("BELGETARIHI"), S("Belge Tarihi"));
    date.Kind = TReportValueKind::Date;
    // Left without a sum because its footer comes from the balance rule added in the constructor.
    const TReportColumn balance = Amount("BAKIYE", "Bakiye", false);
    // Hidden as a column, since the grid is grouped by this code below.
    std::vector<TReportColumn> columns{Column(fTur.CodeColumn, fTur.CodeColumn, false),
                                       name,
                                       Column(S("HAREKETACIKLAMA"), S("Hareket Tipi")),
                                       Column(S("BELGEKODU"), S("Belge Kodu")),
                                       date,
                                       Amount("BORC", "Borç", true),
                                       Amount("ALACAK", "Alacak", true),
                                       balance,
                                       Column(S("DOVIZADI"), S("Döviz Tipi")),
                                       Amount("DOVIZTUTARI", "Döviz Tutarı", true),
                                       Column(S("ACIKLAMA"), S("Açıklama"))};
    columns.insert(columns.end(), AExtra.begin(), AExtra.end());
    // These fields stay in the grid without being shown; KartClick needs the holder's ID from the
    // focused row.
    for (const QString &hidden :
         {S("ID"), fTur.HolderColumn, S("HAREKETTIPID"), S("BELGEID"), S("MASRAFMERKEZIID")})
        columns.push_back(Column(hidden, QString(), false));
    grdListDBTableView1->SetColumns(std::move(columns));
    grdListDBTableView1->Model()->SetGroupFields({fTur.CodeColumn});
}

void TfrmParaRaporTanim::KartClick() {
    const QString id = FocusedValue(fTur.HolderColumn);
    // An empty ID, as on a row without a holder, opens nothing.
    if (!id.isEmpty())
        OpenDefinitionForm(fTur.KartLetter, id);
}

// The base step and the selection come first, so a refusal leaves the procedure untouched.
bool TfrmParaRaporTanim::RunHolders(
    const QString &AProcedure,
    const std::function<void(TStoredProc &, const QString &AIDs)> &AParams) {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spBrowse;
    // Names the procedure for this run, so it must come before the parameters are set.
    BeginRun(sp, AProcedure);
    sp.ParamByName(S("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(S("@SONTARIH")) = edtSonTarih->Date();
    sp.ParamByName(S("@DEVIRGOSTERME")) = chkDevir->isChecked();
    // The caller adds its own parameters after the shared ones and before the run. It gets the IDs
    // already checked.
    AParams(sp, *ids);
    if (!RunReport(sp, TCariRaporBaslik::Donem))
        return false;
    // Set after a successful run and not cleared by a later one that fails, so it tells that some
    // run succeeded and not that the last one did.
    fReportRun = true;
    return true;
}

// ---------------------------------------------------------------------------
// "Banka Raporu"

namespace {
// Filled by position in the order of TTur's fields. The holder, code and name columns must be
// field names the procedure returns, as grid and commands look them up by name.
const TfrmParaRaporTanim::TTur kBanka{"frmBankaRapor",
                                      "Banka Raporu",
                                      QStringLiteral("BANKAID"),
                                      QStringLiteral("BANKAKODU"),
                                      QStringLiteral("BANKAADI"),
                                      QString::fromUtf8("Banka Adı"),
                                      "BankaKart1",
                                      "Banka Kartı",
                                      Qt::Key_B,
                                      QLatin1Char('B')};
} // namespace

TfrmBankaRapor::TfrmBankaRapor(QWidget *parent, TConnection *AConn)
    : TfrmParaRaporTanim(kBanka, BankaSecimi(), parent, AConn) {
    chkPosBloke = new QCheckBox(S("Pos Blokeleri Göster"), pnlTop);
    chkPosBloke->setObjectName(S("chkPosBloke"));
    // The order of these calls is the order on screen; the stretch at the end keeps the controls
    // together on the left.
    CriteriaRow->addWidget(chkPosBloke);
    CriteriaRow->addWidget(chkDevir);
    CriteriaRow->addStretch(1);
    // The bank report adds no columns of its own. They are set before FormCreate, as in the card
    // reports.
    SetGridColumns({});
    FormCreate();
}

TfrmBankaRapor::~TfrmBankaRapor() = default;

bool TfrmBankaRapor::btnRaporClick() {
    // The function runs inside this call, so capturing the form by its pointer is enough, and the
    // check box is read at the time of the run.
    return RunHolders(S("SP_BANKA_REPORT;1"), [this](TStoredProc &ASp, const QString &AIDs) {
        ASp.ParamByName(S("@BANKAIDS")) = AIDs;
        ASp.ParamByName(S("@POSBLOKEGOSTER")) = chkPosBloke->isChecked();
    });
}
