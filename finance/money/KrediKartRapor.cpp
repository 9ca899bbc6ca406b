/*
 * Runs two reports on the company's cards. The payment schedule arrives as rows of card, year,
 * month and amount in a hidden view, and the run turns them sideways: card rows from LoadCards are
 * joined with a column per month under a band per year. The movement report needs no such step and
 * hands its procedure to the shared RunReport with a fixed set of columns. Both runs start with
 * the base step and the card selection and stop with false when either refuses. The band chooser
 * reads the bands of the visible grid, so it is refilled after they change.
 */
#include "finance/money/KrediKartRapor.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "finance/money/ParaRapor.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QSet>
#include <QToolTip>

namespace {
// Captions and messages hold Turkish letters written as UTF-8, which a Latin-1 conversion would
// garble.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

const QString kMoney = QStringLiteral("0,.#0");
// Stands for "total" in the schedule's YIL and AY values, and marks the total band and the tag of
// its column as well.
constexpr int kToplam = 999;

// The movement report passes -1 for ABand because it sets no bands; the schedule gives a band's
// index in its band list.
TReportColumn Column(const QString &AField, const QString &ACaption, int ABand = -1,
                     bool AVisible = true) {
    TReportColumn c;
    c.FieldName = AField;
    c.Caption = ACaption;
    c.Band = ABand;
    c.Visible = AVisible;
    return c;
}

// Sets a sum in the footer. A column that must not be added up has to reset Footer afterwards, as
// the movement report does for BAKIYE.
TReportColumn Money(const QString &AField, const QString &ACaption, int ABand, int AWidth) {
    TReportColumn c = Column(AField, ACaption, ABand);
    c.DisplayFormat = kMoney;
    c.Footer = TReportSummaryKind::Sum;
    c.Width = AWidth;
    c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The first band and its columns, as every run starts.
std::vector<TReportColumn> CardColumns() {
    // btnRaporClick takes the size of this list as the index where the month columns begin, so the
    // fixed columns must stay together at the front.
    return {Column(QStringLiteral("NO"), S("No"), 0),
            Column(QStringLiteral("ID"), S("Id"), 0),
            Column(QStringLiteral("BANKAADI"), S("Banka Adı"), 0),
            Column(QStringLiteral("KARTNO"), S("Kart No"), 0),
            Money(QStringLiteral("KARTLIMITI"), S("Limit"), 0, 0),
            Money(QStringLiteral("KALANLIMIT"), S("Kalan Limit"), 0, 0),
            Column(QStringLiteral("HESAPKESIMGUNU"), S("Kesim"), 0),
            Column(QStringLiteral("ODEMEGUNU"), S("Ödeme"), 0)};
}

// Builds the field name that ties an amount to its column: year 2024 and month 3 give "Y2024M03",
// with the month padded to two digits. Year 999 gives "TOPLAM" whatever the month, which must
// match the field of the total column made in btnRaporClick.
QString MonthField(int AYil, int AAy) {
    return AYil == kToplam ? QStringLiteral("TOPLAM")
                           : QStringLiteral("Y%1M%2").arg(AYil).arg(AAy, 2, 10, QLatin1Char('0'));
}
} // namespace

// ---------------------------------------------------------------------------
// "Kredi Kart Ödeme Raporu"

TfrmKrediKartOdemeRapor::TfrmKrediKartOdemeRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(S("frmKrediKartOdemeRapor"));
    setWindowTitle(S("Kredi Kart Ödeme Raporu"));
    // Second names for the inherited grid and view, not new widgets; a change through either name
    // reaches the same object.
    grdRapor = grdList;
    grdRaporBandedTableView1 = grdListDBTableView1;
    // No date is used: the schedule holds what is open today.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblIlkTarih, edtIlkTarih, lblSonTarih, edtSonTarih})
        w->setVisible(false);
    QHBoxLayout *row = AddCriteriaRow();
    AddSecim(row, KrediKartSecimi(S("btnKartList"), S("Tüm Kartlar"),
                                  S("Kredi Kart Seçimi Yapılmamış.!")));
    row->addStretch(1);
    grdRaporBandedTableView1->SetGroupingEnabled(false);
    grdRaporBandedTableView1->SetGroupPanelVisible(false);
    grdRaporBandedTableView1->SetSortingEnabled(false);
    grdRaporBandedTableView1->SetFooterVisible(true);
    grdRaporBandedTableView1->SetBands({{S("KREDİ KARTLARI")}});
    grdRaporBandedTableView1->SetColumns(CardColumns());
    // Receives the procedure's raw rows through OpenReport and stays hidden. Keeping them apart
    // from the visible view lets the run read them while it rebuilds the visible one. The form
    // owns it as its Qt parent.
    fSource = new TReportGridView(this);
    fSource->setObjectName(S("grdAnaliz"));
    fSource->setVisible(false);
    // Drops whatever the action was connected to before, so that one click opens the band chooser
    // alone. This must come before the connect below, which it would otherwise undo too.
    disconnect(mnuSutunGosterGizle, &QAction::triggered, nullptr, nullptr);
    connect(mnuSutunGosterGizle, &QAction::triggered, this, [this] { ShowBandChooser(); });
    FormCreate();
    // Shows the cards before the first run. FillBandList follows because it reads the bands that
    // LoadCards sets.
    LoadCards();
    FillBandList();
}

TfrmKrediKartOdemeRapor::~TfrmKrediKartOdemeRapor() = default;

// right(4) gives the whole text when it is shorter: "12345678" becomes "**5678", "12" becomes
// "**12" and an empty number leaves the two stars.
QString TfrmKrediKartOdemeRapor::MaskedKartNo(const QString &AKartNo) {
    return QStringLiteral("**") + AKartNo.right(4);
}

QColor TfrmKrediKartOdemeRapor::BandColor(int ABand) {
    if (ABand % 2 == 0)
        return QToolTip::palette().color(QPalette::ToolTipBase);
    // Taken apart from the low byte up, this is red 216, green 254 and blue 249. QColor wants red
    // first, so the lowest byte goes in first.
    constexpr int kBgr = 16383704; // blue, green, red from the high byte down
    return QColor(kBgr & 0xFF, (kBgr >> 8) & 0xFF, (kBgr >> 16) & 0xFF);
}

// The row is ignored: the colour depends on the column's band alone. An unknown field gets an
// invalid QColor, and a column with band -1 is coloured like the first band.
QColor TfrmKrediKartOdemeRapor::grdListDBTableView1CustomDrawCell(int, const QString &AFieldName) {
    const TReportGridModel *model = grdRaporBandedTableView1->Model();
    const int column = model->ColumnOfField(AFieldName);
    if (column < 0)
        return QColor();
    return BandColor(std::max(0, model->Column(column).Band));
}

// Puts the visible grid back to the card band and its columns, which removes the year bands of an
// earlier run. It reads the selection through SecimListesi, which gives no refusal to handle here;
// btnRaporClick has its own check through SecimIDs.
void TfrmKrediKartOdemeRapor::LoadCards() {
    TReportGridView *view = grdRaporBandedTableView1;
    view->Clear();
    view->SetBands({{S("KREDİ KARTLARI")}});
    view->SetColumns(CardColumns());
    TStoredProc sp(&Connection());
    sp.SetProcedureName(S("SP_BANKA_KREDI_KART_LIST;1"));
    // The parameters are refreshed for the procedure just named before one of them is set by name.
    sp.Parameters.Refresh();
    sp.ParamByName(S("@KREDIKARTIDS")) = SecimListesi();
    sp.Open();
    // The values in AddRow below go in by position, so both lists must keep the same order.
    TDataSet rows(QStringList{S("NO"), S("ID"), S("BANKAADI"), S("KARTNO"), S("KARTLIMITI"),
                              S("KALANLIMIT"), S("HESAPKESIMGUNU"), S("ODEMEGUNU")});
    // Raised before use, so the first card is number 1 and the numbers follow the order of the
    // procedure's rows.
    int number = 0;
    for (sp.First(); !sp.Eof(); sp.Next())
        rows.AddRow({++number, sp.FieldByName(S("ID")).AsLargeInt(),
                     sp.FieldByName(S("BANKAADI")).AsString(),
                     MaskedKartNo(sp.FieldByName(S("KARTNO")).AsString()),
                     QVariant::fromValue(sp.FieldByName(S("KARTLIMITI")).AsDecimal()),
                     QVariant::fromValue(sp.FieldByName(S("KALANLIMIT")).AsDecimal()),
                     sp.FieldByName(S("HESAPKESIMGUNU")).AsInteger(),
                     sp.FieldByName(S("ODEMEGUNU")).AsInteger()});
    view->SetData(std::move(rows));
}

// The schedule is opened first and the visible grid is touched after that succeeds, so a refused
// or failed run leaves the earlier report on screen.
bool TfrmKrediKartOdemeRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    // An empty optional means the selection was refused; it is tested apart from the text it would
    // hold.
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spDo;
    BeginRun(sp, S("SP_BANKA_KREDI_KART_ODEME_ANALIZ_REPORT;1"));
    sp.ParamByName(S("@KREDIKARTIDS")) = *ids;
    if (!OpenReport(sp, fSource))
        return false;
    // Has to run before the join below, which takes its rows from the visible grid. The source
    // rows sit in fSource and are not affected.
    LoadCards();
    const TDataSet &source = fSource->Model()->Data();
    // A band per year in the order its first month comes, a column per month.
    std::vector<TGridBand> bands{{S("KREDİ KARTLARI")}};
    std::vector<TReportColumn> columns = CardColumns();
    QHash<int, int> bandOfYear;
    QSet<QString> made;
    QHash<QString, TDecimal> amounts; // card and column field -> amount
    // Joins card and column into one key: card 12 in March 2024 is "12/Y2024M03". The lookup that
    // fills the rows must build it the same way.
    auto key = [](qint64 AKart, const QString &AField) {
        return QString::number(AKart) + QLatin1Char('/') + AField;
    };
    for (int r = 0; r < source.RecordCount(); ++r) {
        const int yil = source.Value(r, S("YIL")).AsInteger();
        const int ay = source.Value(r, S("AY")).AsInteger();
        // A row with 999 in both year and month passes this test: it is the card's grand total and
        // is stored under "TOPLAM".
        if (ay == kToplam && yil != kToplam)
            continue; // a year's total: no column of its own
        const QString field = MonthField(yil, ay);
        // Stored before the test for a new column, because a later card may bring an amount for a
        // month whose column exists already. insert replaces, so a second row for the same card
        // and month would take the place of the first and not add to it.
        amounts.insert(key(source.Value(r, S("KREDIKARTID")).AsLargeInt(), field),
                       source.Value(r, S("TUTAR")).AsDecimal());
        // Keeps the total row from making a month column, and guards the index into MonthNames,
        // which is the month number itself.
        if (ay < 1 || ay > 12 || made.contains(field))
            continue;
        made.insert(field);
        if (!bandOfYear.contains(yil)) {
            // The size before the push is the index the new band will get. With rows for 2024 and
            // then 2025, the cards are band 0, 2024 is band 1, 2025 is band 2 and the total is
            // band 3.
            bandOfYear.insert(yil, int(bands.size()));
            bands.push_back({QString::number(yil), yil});
        }
        TReportColumn month = Money(field, MonthNames[size_t(ay)], bandOfYear.value(yil), 70);
        month.Tag = ay;
        // Columns stand in the order their months first turn up in the source: if the first card
        // has months 1 and 3 and the second adds month 2, month 2 comes last.
        columns.push_back(month);
    }
    const int toplamBand = int(bands.size());
    bands.push_back({S("TOPLAM"), kToplam});
    TReportColumn toplam = Money(S("TOPLAM"), S("TOPLAM"), toplamBand, 90);
    toplam.Tag = kToplam;
    columns.push_back(toplam);
    // Every card row takes its amount in each month column, 0 without one.
    const TDataSet &cards = grdRaporBandedTableView1->Model()->Data();
    // Field names and row values are extended by two loops over the same columns; both must run in
    // the same order, as values are matched to fields by position.
    QStringList fields = cards.Columns();
    for (size_t c = CardColumns().size(); c < columns.size(); ++c)
        fields << columns[c].FieldName;
    TDataSet filled(fields);
    for (int r = 0; r < cards.RecordCount(); ++r) {
        std::vector<QVariant> values = cards.Row(r);
        const qint64 kart = cards.Value(r, S("ID")).AsLargeInt();
        for (size_t c = CardColumns().size(); c < columns.size(); ++c)
            values.push_back(
                QVariant::fromValue(amounts.value(key(kart, columns[c].FieldName), TDecimal())));
        filled.AddRow(std::move(values));
    }
    // The new data is complete at this point. cards refers to the grid's own data, so it must not
    // be read once SetData has replaced it.
    grdRaporBandedTableView1->SetBands(std::move(bands));
    grdRaporBandedTableView1->SetColumns(std::move(columns));
    grdRaporBandedTableView1->SetData(std::move(filled));
    FillBandList();
    fReportHeader = PeriodHeader();
    return true;
}

// Each item carries its band's index, which btnMasrafOkClick uses to find the band again.
void TfrmKrediKartOdemeRapor::FillBandList() {
    lstColumns->clear();
    const std::vector<TGridBand> &bands = grdRaporBandedTableView1->Model()->Bands();
    for (size_t b = 0; b < bands.size(); ++b) {
        auto *item = new QListWidgetItem(bands[b].Caption, lstColumns);
        item->setData(Qt::UserRole, int(b));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bands[b].Visible ? Qt::Checked : Qt::Unchecked);
    }
}

// Refilling the list first drops ticks that were changed but not confirmed the last time.
void TfrmKrediKartOdemeRapor::ShowBandChooser() {
    FillBandList();
    // Centres the panel: a width of 800 and a panel of 300 give x = 250. A panel larger than the
    // form starts at 0, so its top left corner stays in view.
    pnlColumns->move(std::max(0, (width() - pnlColumns->width()) / 2),
                     std::max(0, (height() - pnlColumns->height()) / 2));
    pnlColumns->setVisible(true);
    pnlColumns->raise();
    lstColumns->setFocus();
}

// Ticks take effect here and not while they are being changed. The indexes are those FillBandList
// stored, so the list must have been filled from the present bands.
void TfrmKrediKartOdemeRapor::btnMasrafOkClick() {
    for (int i = 0; i < lstColumns->count(); ++i) {
        QListWidgetItem *item = lstColumns->item(i);
        grdRaporBandedTableView1->SetBandVisible(item->data(Qt::UserRole).toInt(),
                                                 item->checkState() == Qt::Checked);
    }
    pnlColumns->setVisible(false);
}

// ---------------------------------------------------------------------------
// "Kredi Kart Hareket Raporu"

TfrmKrediKartHareketRapor::TfrmKrediKartHareketRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(S("frmKrediKartHareketRapor"));
    setWindowTitle(S("Kredi Kart Hareket Raporu"));
    QHBoxLayout *row = AddCriteriaRow();
    lstHareketTipKredi = AddCheckList(row, "lstHareketTipKredi", S("İşlem Tipi"));
    // IDs of the movement types on offer, 73 being the company-card payment. The ticked ones reach
    // the procedure as @HAREKETTIPIDS.
    FillTipList(lstHareketTipKredi, {73, 15, 17, 47, 91, 92});
    AddSecim(row, KrediKartSecimi(S("btnBankaList"), S("Tüm Kredi Kartları"),
                                  S("Kredi Kartı Seçimi Yapılmamış.!")));
    row->addStretch(1);
    popList->addSeparator();
    BankaKart1 =
        AddGridAction("BankaKart1", S("Banka Kartı"), Qt::Key_B, [this] { BankaKart1Click(); });
    mnuEvrakKaydi =
        AddGridAction("EvrakKayd1", S("Evrak Kaydı"), Qt::Key_E, [this] { mnuEvrakKaydiClick(); });

    auto column = [](const char *AField, const char *ACaption, bool AVisible = true) {
        return Column(QLatin1String(AField), S(ACaption), -1, AVisible);
    };
    auto money = [](const char *AField, const char *ACaption, bool ASummed) {
        TReportColumn c = Money(QLatin1String(AField), S(ACaption), -1, 0);
        // Overrides the sum that Money() sets, and gives the group footers the same setting, so
        // BAKIYE shows no total while BORC and ALACAK are added up per group and overall.
        c.Footer = c.GroupFooter = ASummed ? TReportSummaryKind::Sum : TReportSummaryKind::None;
        return c;
    };
    TReportColumn belgeTarihi = column("BELGETARIHI", "Belge Tariihi");
    belgeTarihi.Kind = TReportValueKind::Date;
    TReportColumn kesim = column("HESAPKESIMTARIHI", "Hes.Kes.Tar.");
    kesim.Kind = TReportValueKind::Date;
    // Bank name and card number are hidden as columns because the grid is grouped by them further
    // down.
    std::vector<TReportColumn> columns{column("BANKAADI", "Banka Adı", false),
                                       column("KARTNO", "Kart No", false),
                                       column("BELGEKODU", "Belge Kodu"),
                                       belgeTarihi,
                                       kesim,
                                       column("HAREKETACIKLAMA", "Hareket Tipi"),
                                       money("BORC", "Borç", true),
                                       money("ALACAK", "Alacak", true),
                                       money("BAKIYE", "Bakiye", false),
                                       column("CARIADI", "Cari Adı"),
                                       column("BANKAKODU", "Banka Kodu"),
                                       column("MASRAFMERKEZI", "Masraf Merkezi"),
                                       column("ACIKLAMA", "Açıklama")};
    // Hidden columns keep the IDs of a row within reach of the grid commands; BankaKart1Click
    // reads BANKAID from here.
    for (const char *hidden :
         {"ID", "KREDIKARTID", "BANKAID", "HAREKETTIPID", "BELGEID", "CARIID", "MASRAFMERKEZIID"})
        columns.push_back(column(hidden, hidden, false));
    grdListDBTableView1->SetColumns(std::move(columns));
    grdListDBTableView1->SetFooterVisible(true);
    grdListDBTableView1->Model()->SetGroupFields({S("BANKAADI"), S("KARTNO")});
    FormCreate();
    // The period starts as 1 January of the current year up to today.
    edtIlkTarih->SetDate(QDate(QDate::currentDate().year(), 1, 1));
    edtSonTarih->SetDate(QDate::currentDate());
}

TfrmKrediKartHareketRapor::~TfrmKrediKartHareketRapor() = default;

void TfrmKrediKartHareketRapor::BankaKart1Click() {
    const QString id = FocusedValue(S("BANKAID"));
    // Without a bank ID in the focused row the command does nothing. The letter B is the one the
    // bank report uses for its bank card too.
    if (!id.isEmpty())
        OpenDefinitionForm(QLatin1Char('B'), id);
}

bool TfrmKrediKartHareketRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    // The movement types are checked before the cards, so with neither chosen the user sees the
    // warning about the types.
    const QString tipler = CheckedIDs(lstHareketTipKredi);
    if (tipler.isEmpty()) {
        ShowMessageForm(S("Hareket Tip Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, S("SP_BANKA_KREDI_KART_ODEME_GENEL_REPORT;1"));
    sp.ParamByName(S("@KREDIKARTIDS")) = *ids;
    sp.ParamByName(S("@HAREKETTIPIDS")) = tipler;
    sp.ParamByName(S("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(S("@SONTARIH")) = edtSonTarih->Date();
    return RunReport(sp, TCariRaporBaslik::Donem);
}
