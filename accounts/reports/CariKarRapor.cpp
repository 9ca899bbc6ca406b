/*
 * Reports what the chosen stocks earned for one account, then the account's own profit over the
 * same period, as two levels of one grid. btnRaporClick gathers the account, stocks, warehouses
 * and movement types, opens the stock report in spBrowse, and passes the cost total and profit
 * rate taken from that grid's footer to spCariKar. The second report therefore needs the first one
 * loaded. The criteria of the run stay in fLastRun, from which mnuAnalizDetayiClick builds the
 * request for the detail window behind a program-wide hook.
 */
#include "accounts/reports/CariKarRapor.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>

namespace {
const QString kOran = QStringLiteral("0,.##0");
const QString kTutar = QStringLiteral("0,.#0");
const QString kCariOnce = QStringLiteral("Lütfen Cari Seçimi Yapınız.!");
// A transfer between the chosen warehouses is neither a sale nor a cost when
// all of them are in the report.
constexpr int kDepoTransfer = HareketTip::DepolarArasiTransfer;

TReportColumn Column(const char *AField, const char *ACaption, const QString &AFormat = QString(),
                     bool ASum = false) {
    TReportColumn c;
    c.FieldName = QLatin1String(AField);
    c.Caption = QString::fromUtf8(ACaption);
    c.DisplayFormat = AFormat;
    if (ASum)
        c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
    return c;
}

std::vector<TReportColumn> StokColumns() {
    TReportColumn id = Column("STOKID", "STOKID");
    id.Visible = false;
    // The sums of KARTUTARI and MALIYETTUTARI are more than display: the footer rule computes the
    // rate from them, and btnRaporClick derives the figures for the account report from them. The
    // hidden STOKID is read when the detail of a row is opened.
    std::vector<TReportColumn> c{
        id, Column("STOKKODU", "Stok Kodu"), Column("STOKADI", "Stok Adı"),
        Column("CIKISFIYATI", "S.Fiyatı", kTutar),
        Column("CIKISMIKTARI", "S.Miktarı", QString(), true),
        Column("CIKISTUTARI", "S.Tutarı", kTutar, true), Column("MALIYETFIYAT", "M.Fiyatı", kTutar),
        Column("MALIYETTUTARI", "M.Tutarı", kTutar, true),
        Column("KARTUTARI", "Kar Tutarı", kTutar, true),
        // The footer is the rate of the sums, not their sum.
        Column("KARYUZDE", "Kar %", kOran, true), Column("GRUPTIPI", "Grup Tipi")};
    for (int i = 1; i <= 10; ++i) {
        TReportColumn k;
        k.FieldName = QStringLiteral("OZELKOD%1").arg(i);
        k.Caption = QStringLiteral("Özel Kod %1").arg(i);
        c.push_back(k);
    }
    c.push_back(Column("URETICIADI", "Üretici Adı"));
    c.push_back(Column("SATICIKODU", "Satıcı Kodu"));
    c.push_back(Column("SATICIADI", "Satıcı Adı"));
    return c;
}

std::vector<TReportColumn> CariColumns() {
    TReportColumn tip = Column("TIP", "TIP");
    tip.Visible = false;
    TReportColumn aciklama = Column("ACIKLAMA", "Açıklama");
    aciklama.Width = 320;
    return {aciklama, Column("TOPLAMTUTAR", "Tutar", kTutar), tip};
}

TDecimal Sum(const TReportSummaryScope &AScope, const char *AField) {
    return TField(AScope.Value(QLatin1String(AField))).AsDecimal();
}
} // namespace

TCariKarRaporHooks &CariKarRaporHooks() {
    static TCariKarRaporHooks hooks;
    return hooks;
}

// Multiplies before dividing, so the result is rounded once: a profit of 25 on a cost of 200 is
// 2500 / 200 = 12.5, and a loss of 25 gives -12.5. A zero cost returns 100 whatever the profit is,
// even zero or negative. The rounding mode matters at ties: 1 on 1600 is 0.0625, which at three
// decimals is 0.063 with HalfAwayFromZero and 0.062 with HalfEven.
TDecimal KarYuzde(const TDecimal &AKar, const TDecimal &AMaliyet, int ADecimals,
                  TRounding ARounding) {
    if (AMaliyet.IsZero())
        return TDecimal(100);
    return TDecimal::Divide(AKar * TDecimal(100), AMaliyet, ADecimals, ARounding)
        .value_or(TDecimal());
}

TfrmCariKarRapor::TfrmCariKarRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn), spCariKar(std::make_unique<TStoredProc>(&Connection())) {
    setObjectName(QStringLiteral("frmCariKarRapor"));
    setWindowTitle(QStringLiteral("Cari Karlılık Raporu"));
    QHBoxLayout *row = AddCriteriaRow();
    TLookupField &cari =
        AddCriteriaLookup(row, QStringLiteral("edtCariAdi"), QStringLiteral("Cari Adı"),
                          QStringLiteral("edtCariID"))
            .List<TfrmlstCari>(QStringLiteral("CARIADI"), false, QString(), QString(), QString());
    edtCariAdi = cari.NameEdit();
    edtCariID = cari.IDEdit();
    // A stock selection belongs to the account it was made for.
    connect(edtCariID, &QLineEdit::textChanged, this, [this] { SecimListesi().clear(); });

    cbxFiyat = new QComboBox(pnlTop);
    cbxFiyat->setObjectName(QStringLiteral("cbxFiyat"));
    // The fixed costing bases carry negative IDs, while the price types appended below carry the
    // ID from their table; FiyatTipID returns either kind unchanged. The first entry, -3, becomes
    // the default choice.
    for (const auto &[text, id] :
         std::initializer_list<std::pair<const char *, int>>{{"ORTALAMA ALIŞ FİYATI", -3},
                                                             {"SON ALIŞ MALİYETİ", -2},
                                                             {"SATINALMA FİYATI", -1},
                                                             {"FIFO", -4}})
        cbxFiyat->addItem(QString::fromUtf8(text), id);
    // A failed query is reported and the form still opens, with the four fixed bases to choose
    // from.
    try {
        const TDataSet types = QueryToDataSet(
            Connection(),
            QStringLiteral(
                "SELECT ID, ACIKLAMA FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? ORDER BY ID"),
            {QStringLiteral("A")});
        for (int i = 0; i < types.RecordCount(); ++i)
            cbxFiyat->addItem(types.Value(i, QStringLiteral("ACIKLAMA")).AsString(),
                              types.Value(i, QStringLiteral("ID")).AsLargeInt());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    cbxFiyat->setCurrentIndex(0);
    row->addWidget(new QLabel(QStringLiteral("Fiyat Tipi"), pnlTop));
    row->addWidget(cbxFiyat);
    chkKDV = new QCheckBox(QStringLiteral("KDV Dahil"), pnlTop);
    chkKDV->setObjectName(QStringLiteral("chkKDV"));
    chkKDV->setChecked(true);
    row->addWidget(chkKDV);
    AddSecim(row, TCariRaporSecim::Stok, false, true);
    // Uses clicked, not toggled: setChecked does not emit clicked, so chkTumuClick can untick the
    // box without being called again.
    connect(chkTumu, &QCheckBox::clicked, this, [this](bool AChecked) { chkTumuClick(AChecked); });
    row->addStretch(1);

    QHBoxLayout *lists = AddCriteriaRow();
    lstSatisTips = AddCheckList(lists, "lstSatisTips", QStringLiteral("Satış Tipleri"));
    lstMaliyetTips = AddCheckList(lists, "lstMaliyetTips", QStringLiteral("Maliyet Tipleri"));
    // Types 20, 31, 32 and 53 are offered in both lists, and each list keeps its own ticks, so
    // such a type can count as sale, as cost or as both.
    FillTipList(lstSatisTips, {2, 3, 19, 20, 31, 32, 36, 53});
    FillTipList(lstMaliyetTips, {1, 4, 18, 20, 30, 31, 32, 33, 34, 37, 53});
    AddDepoList(lists);

    grdList->SetLevelCaption(0, QStringLiteral("Stok Kar Durumu"));
    grdListDBTableView1->SetColumns(StokColumns());
    // Percentages cannot be added: a profit of 10 on 100 and one of 50 on 100 are 10 % and 50 %,
    // but together they are 60 on 200, so 30 %. Scopes with a level above 0 are left alone by this
    // rule.
    grdListDBTableView1->Model()->AddFooterRule([](TReportSummaryScope &AScope) {
        if (AScope.Level() > 0)
            return;
        AScope.SetText(
            QStringLiteral("KARYUZDE"),
            FormatFloat(kOran, KarYuzde(Sum(AScope, "KARTUTARI"), Sum(AScope, "MALIYETTUTARI"), 3,
                                        TRounding::HalfAwayFromZero)));
    });
    grdCariKar = grdList->View(grdList->AddLevel(QStringLiteral("Cari Kar Durumu")));
    grdCariKar->setObjectName(QStringLiteral("grdCariKar"));
    grdCariKar->SetColumns(CariColumns());
    grdCariKar->SetGroupingEnabled(false);
    grdCariKar->SetGroupPanelVisible(false);
    grdCariKar->SetSortingEnabled(false);
    TReportGridModel *cariModel = grdCariKar->Model();
    // The hook belongs to the model it points to, so the captured pointer lasts as long as the
    // hook. It ignores the field name, so a whole row gets one colour, chosen by TIP.
    cariModel->SetCellColorHook([cariModel](int ARow, const QString &) -> QColor {
        switch (TField(cariModel->Value(ARow, QStringLiteral("TIP"))).AsInteger()) {
        case 1:
        case 2:
        case 4:
        case 5:
            return QApplication::palette().color(QPalette::ToolTipBase);
        case 3:
            return QColor(213, 255, 213);
        case 0:
        case 6:
        case 7:
        case 8:
            return QColor(236, 242, 249);
        default:
            return QColor();
        }
    });

    AddGridCommands(std::nullopt, true, false);
    mnuAnalizDetayi = popList->addAction(QStringLiteral("Analiz Detayı"));
    mnuAnalizDetayi->setObjectName(QStringLiteral("mnuAnalizDetayi"));
    mnuAnalizDetayi->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuAnalizDetayi->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grdList->addAction(mnuAnalizDetayi);
    connect(mnuAnalizDetayi, &QAction::triggered, this,
            [this] { Guarded([this] { mnuAnalizDetayiClick(); }); });
    FormCreate();
}

TfrmCariKarRapor::~TfrmCariKarRapor() = default;

QString TfrmCariKarRapor::FiyatTipID() const {
    return cbxFiyat->currentData().toString();
}

void TfrmCariKarRapor::chkTumuClick(bool AChecked) {
    if (AChecked && edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(kCariOnce, mtWarning);
        chkTumu->setChecked(false);
    }
}

bool TfrmCariKarRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    const QString cari = edtCariID->text().trimmed();
    if (cari.isEmpty()) {
        ShowMessageForm(kCariOnce, mtWarning);
        return false;
    }
    // A reference to the form's own selection: with chkTumu ticked, the list built below replaces
    // a selection made by hand and remains after the run.
    QString &stoklar = SecimListesi();
    if (chkTumu->isChecked()) {
        BeginRun(*spDo, QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
        spDo->ParamByName(QStringLiteral("@CARIID")) = cari;
        spDo->Open();
        // IDs 12 and 15 become "12,15". spDo is closed before the empty check, so it is closed
        // whether or not the run goes on.
        QStringList ids;
        for (spDo->First(); !spDo->Eof(); spDo->Next())
            ids << spDo->FieldByName(QStringLiteral("ID")).AsString();
        spDo->Close();
        if (ids.isEmpty()) {
            ShowMessageForm(QStringLiteral("Cariye Ait Stok Tanımı Yapılmamış.!"), mtWarning);
            return false;
        }
        stoklar = ids.join(QLatin1Char(','));
    }
    if (stoklar.isEmpty()) {
        ShowMessageForm(QStringLiteral("Stok Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    const QString depolar = CheckedIDs(lstDepo);
    // Starts false for an empty warehouse list, which would otherwise count as all ticked.
    bool hepsi = lstDepo->count() > 0;
    for (int i = 0; i < lstDepo->count(); ++i)
        hepsi = hepsi && lstDepo->item(i)->checkState() == Qt::Checked;
    auto untickTransfer = [](QListWidget *AList) {
        for (int i = 0; i < AList->count(); ++i)
            if (AList->item(i)->data(Qt::UserRole).toInt() == kDepoTransfer)
                AList->item(i)->setCheckState(Qt::Unchecked);
    };
    // The transfer type must be unticked before CheckedIDs reads the list, or its ID would still
    // go to the procedure. The tick also disappears on screen and is not put back here. If it was
    // the sole sale type ticked, satis ends up empty and the run stops with the message below.
    if (hepsi)
        untickTransfer(lstSatisTips);
    const QString satis = CheckedIDs(lstSatisTips);
    if (hepsi)
        untickTransfer(lstMaliyetTips);
    const QString maliyet = CheckedIDs(lstMaliyetTips);
    if (depolar.isEmpty()) {
        ShowMessageForm(QStringLiteral("Depo Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    if (satis.isEmpty()) {
        ShowMessageForm(QStringLiteral("Satış Tip Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    // Drops the sort chosen for the previous result, so that it is not applied to the new rows.
    grdListDBTableView1->Model()->SetSortFields({});

    TStoredProc &sp = *spBrowse;
    BeginRun(sp, QStringLiteral("SP_STOK_KAR_ZARAR_ANALIZ_REPORT"));
    sp.ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    sp.ParamByName(QStringLiteral("@SATISTIPIDS")) = satis;
    sp.ParamByName(QStringLiteral("@MALIYETTIPIDS")) = maliyet;
    sp.ParamByName(QStringLiteral("@DEPOIDS")) = depolar;
    sp.ParamByName(QStringLiteral("@STOKIDS")) = stoklar;
    sp.ParamByName(QStringLiteral("@FIYATTIPID")) = FiyatTipID();
    sp.ParamByName(QStringLiteral("@ISKDVDAHIL")) = chkKDV->isChecked();
    // Cleared before the stock report opens, so that if it fails no account profit of an earlier
    // run stays on view.
    grdCariKar->Clear();
    if (!OpenReport(sp, grdListDBTableView1,
                    QStringLiteral("Stok Kar Durumu Raporu Alınıyor. Lütfen Bekleyiniz...")))
        return false;
    // The detail of a row is of this run, whatever the criteria show later.
    fLastRun = TKarZararDetay{
        QString(),           depolar, satis, maliyet, edtIlkTarih->Date(), edtSonTarih->Date(),
        chkKDV->isChecked(), 0};

    const TReportGridModel &stok = *grdListDBTableView1->Model();
    // The cost total is rounded to two decimals before it is sent and before the rate is computed
    // from it; 10.125 becomes 10.12 under HalfEven. The profit is not rounded here.
    const TDecimal maliyetToplam =
        TField(stok.FooterValue(stok.ColumnOfField(QStringLiteral("MALIYETTUTARI"))))
            .AsDecimal()
            .Rounded(2, TRounding::HalfEven);
    const TDecimal kar =
        TField(stok.FooterValue(stok.ColumnOfField(QStringLiteral("KARTUTARI")))).AsDecimal();
    fMaliyetToplam = maliyetToplam;
    // This rate can differ in the last digit from the one in the grid's footer, which uses the
    // unrounded cost and HalfAwayFromZero.
    fSatisKarYuzde = KarYuzde(kar, maliyetToplam, 3, TRounding::HalfEven);
    BeginRun(*spCariKar, QStringLiteral("SP_CARI_KAR_REPORT"));
    spCariKar->ParamByName(QStringLiteral("@CARIID")) = cari;
    spCariKar->ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    spCariKar->ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    spCariKar->ParamByName(QStringLiteral("@ISKDVDAHIL")) = chkKDV->isChecked();
    spCariKar->ParamByName(QStringLiteral("@MALIYETTOPLAM")) = QVariant::fromValue(fMaliyetToplam);
    spCariKar->ParamByName(QStringLiteral("@SATISKARYUZDE")) = QVariant::fromValue(fSatisKarYuzde);
    if (!OpenReport(*spCariKar, grdCariKar,
                    QStringLiteral("Cari Kar Durum Raporu Alınıyor. Lütfen Bekleyiniz...")))
        return false;
    // Reached once both reports have opened; if the account report fails, fLastRun is already
    // renewed but the header is not set here.
    fReportHeader = PeriodHeader();
    return true;
}

void TfrmCariKarRapor::mnuAnalizDetayiClick() {
    // Does nothing without a focused stock, or while nothing is registered to show the detail.
    const QString stok = FocusedValue(QStringLiteral("STOKID"));
    if (stok.isEmpty() || !CariKarRaporHooks().AnalizDetay)
        return;
    // Works on a copy, so fLastRun keeps just the criteria of the run and serves the next row as
    // well.
    TKarZararDetay detay = fLastRun;
    detay.StokID = stok;
    detay.MaliyetFiyati =
        TField(grdListDBTableView1->Model()->Value(grdListDBTableView1->FocusedRow(),
                                                   QStringLiteral("MALIYETFIYAT")))
            .AsDecimal();
    CariKarRaporHooks().AnalizDetay(this, detay);
}
