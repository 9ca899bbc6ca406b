/*
 * Produces the branch reports: the status report in a plain and a grouped form, its detail dialog,
 * and the shipment report. Each report run checks the criteria, names a procedure, sets its
 * parameters and hands it to RunReport. The shipment report then keeps the result in fRows, where
 * order quantities are edited and rows deleted without the database; fRows and both grid levels
 * have to stay in step, because row numbers of one are used in the other. Its transfer button
 * groups fRows into the global Transfer and calls the hook of the request form.
 */
#include "accounts/branches/SubeRapor.h"
#include "accounts/branches/DepoLists.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/LookupField.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

// Null until the first transfer is made. It holds one transfer at a time, which btnAktarClick
// replaces as a whole.
std::unique_ptr<TTransfer> Transfer;

namespace {
const QString kTutar = QStringLiteral("0,.#0");
const QString kSiparis = QStringLiteral(",0.00;-,0.00");
// The two order fields that can be edited. The columns, SetSiparis and the transfer share these
// constants, so a field name cannot differ between showing, editing and reading.
const QString kSiparisKoli = QStringLiteral("IKINCIONAYLANANSIPARIS");
const QString kSiparisAdet = QStringLiteral("UCUNCUONAYLANANSIPARIS");
const QString kTalepForm = QStringLiteral("frmSiparisTalepFisKayitDepo");

// Without a caption the field name stands in. The summary kind applies to the footer and the group
// footers alike.
TReportColumn Column(const QString &AField, const char *ACaption = nullptr,
                     const QString &AFormat = QString(),
                     TReportSummaryKind ASummary = TReportSummaryKind::None) {
    TReportColumn c;
    c.FieldName = AField;
    c.Caption = ACaption ? QString::fromUtf8(ACaption) : AField;
    c.DisplayFormat = AFormat;
    c.Footer = c.GroupFooter = ASummary;
    return c;
}

// The column stays in the grid's set without being shown, so code can still ask for its value, as
// the status report does with SUBEID.
TReportColumn Hidden(const QString &AField, const char *ACaption = nullptr) {
    TReportColumn c = Column(AField, ACaption);
    c.Visible = false;
    return c;
}

TReportColumn Amount(const char *AField, const char *ACaption) {
    return Column(QLatin1String(AField), ACaption, kTutar, TReportSummaryKind::Sum);
}

// Both status forms share this list. The grouped one adds GRUPADI and leaves out MASRAFTUTARI and
// ENVANTERTUTARI, so it has six columns against seven.
std::vector<TReportColumn> DurumColumns(bool AGrup) {
    std::vector<TReportColumn> c{
        Hidden(QStringLiteral("SUBEID")),
        Column(QStringLiteral("SUBEADI"), "Şube Adı", QString(), TReportSummaryKind::Count)};
    if (AGrup)
        c.push_back(Column(QStringLiteral("GRUPADI"), "Grup Adı"));
    c.push_back(Amount("MALALIMTUTARI", "Mal Alım Tutarı"));
    c.push_back(Amount("POSSATISTUTARI", "Pos Satış Tutarı"));
    if (!AGrup) {
        c.push_back(Amount("MASRAFTUTARI", "Masraf Tutarı"));
        c.push_back(Amount("ENVANTERTUTARI", "Envanter Tutarı"));
    }
    c.push_back(Amount("FARKTUTARI", "Fark Tutarı"));
    return c;
}

// The group and special-code columns both levels of the shipment show last.
void AddGrupColumns(std::vector<TReportColumn> &AColumns) {
    // GrupAlani returns names from this set, so any grouping the user can choose exists as a
    // column.
    AColumns.push_back(Column(QStringLiteral("CARIKODU"), "Satıcı Kodu"));
    AColumns.push_back(Column(QStringLiteral("CARIADI"), "Satıcı Adı"));
    AColumns.push_back(Column(QStringLiteral("GRUPADI"), "Grup Adı"));
    // Makes OZELKOD1 to OZELKOD10. The UTF-8 caption is a temporary that lives until the call
    // ends, which is long enough because Column copies it into a QString.
    for (int i = 1; i <= 10; ++i)
        AColumns.push_back(Column(QStringLiteral("OZELKOD%1").arg(i),
                                  QStringLiteral("Özel Kod %1").arg(i).toUtf8().constData()));
    AColumns.push_back(Column(QStringLiteral("URETICIADI"), "Üretici Adı"));
}

std::vector<TReportColumn> SevkColumns() {
    std::vector<TReportColumn> c{
        Column(QStringLiteral("HOLUNITE"), "Hol-Ünite"),
        Column(QStringLiteral("BARKOD"), "Barkod", QString(), TReportSummaryKind::Count),
        Column(QStringLiteral("STOKADI"), "Stok Adı"),
        Column(QStringLiteral("SKORYUZDE"), "Hareket Oranı"),
        Column(QStringLiteral("BUGUNSTOK"), "Bakiye"),
        Column(QStringLiteral("SON30GUNLUKSATIS"), "30 Günlük Satış"),
        Column(kSiparisKoli, "Sipariş Koli", kSiparis),
        Column(kSiparisAdet, "Sipariş Adet", kSiparis),
        Column(QStringLiteral("RBG"), "Raf Bekleme Günü"),
        Column(QStringLiteral("SDG"), "Stok Devir Günü"),
        Column(QStringLiteral("SIPARISSDG"), "Sipariş Stok Devir Günü"),
        Column(QStringLiteral("TOPLAMSDG"), "Toplam Stok Devir Günü"),
        Column(QStringLiteral("SATISFIYATI"), "Şube Satış Fiyatı"),
        Column(QStringLiteral("SIPARIS"), "Sipariş"),
        Column(QStringLiteral("BIRINCIONAYLANANSIPARIS"), "Sipariş 1")};
    AddGrupColumns(c);
    c.push_back(Hidden(QStringLiteral("DEPOADI"), "Şube Adı"));
    c.push_back(Hidden(QStringLiteral("KACGUNDURYOKSATIYOR"), "Yok Sattığı Gün Sayısı"));
    // These hidden fields get no caption, so their own names stand in. STOKID, which joins the two
    // grid levels, is one of them.
    for (const char *field : {"ID",
                              "DEPOID",
                              "STOKID",
                              "STOKKODU",
                              "BIRIM1",
                              "BIRIM2",
                              "BIRIMCARPAN2",
                              "BIRIM3",
                              "BIRIMCARPAN3",
                              "SONALISTARIHI",
                              "SONALISFIYATI",
                              "MERKEZDEPOBAKIYE",
                              "SONSATISTARIHI",
                              "SONALISTARIHIBAKIYE",
                              "SONSATISTARIHIBAKIYE",
                              "SATISFIYAT",
                              "KACGUNLUKSIPARIS",
                              "STOKDEVIRGUNU",
                              "HEDEFCIRO",
                              "KARYUZDE",
                              "AKTIF",
                              "SIPARISAKTIF",
                              "ASGARILIMIT",
                              "AZAMILIMIT",
                              "OPTIMUMLIMIT",
                              "MERKEZAKTIF",
                              "YENIURUN",
                              "STOKGIRISGUNU",
                              "ISRAPOR",
                              "TARTILI",
                              "INSERTSTATUS",
                              "ISMERKEZ",
                              "STOKBIRIMCARPAN"})
        c.push_back(Hidden(QLatin1String(field)));
    return c;
}

// The detail level shows DEPOADI and KACGUNDURYOKSATIYOR, which the upper level hides, and it is
// the level whose order quantities are marked editable.
std::vector<TReportColumn> SevkDetayColumns() {
    std::vector<TReportColumn> c{Column(QStringLiteral("DEPOADI"), "Şube Adı"),
                                 Column(QStringLiteral("SKORYUZDE"), "Hareket Oranı"),
                                 Column(QStringLiteral("BUGUNSTOK"), "Bakiye"),
                                 Column(QStringLiteral("SON30GUNLUKSATIS"), "30 Günlük Satış"),
                                 Column(QStringLiteral("SIPARIS"), "Sipariş"),
                                 Column(QStringLiteral("BIRINCIONAYLANANSIPARIS"), "Sipariş 1")};
    for (const QString &field : {kSiparisKoli, kSiparisAdet}) {
        TReportColumn edit =
            Column(field, field == kSiparisKoli ? "Sipariş Koli" : "Sipariş Adet", kSiparis);
        // A currency amount with two decimals.
        edit.Editable = true;
        // 17 digits with 2 after the point leave 15 before it.
        edit.EditPrecision = 17;
        edit.EditScale = 2;
        c.push_back(edit);
    }
    for (const auto &[field, caption] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"RBG", "Raf Bekleme Günü"},
             {"SDG", "Stok Devir Günü"},
             {"SIPARISSDG", "Sipariş Stok Devir Günü"},
             {"TOPLAMSDG", "Toplam Stok Devir Günü"},
             {"KACGUNDURYOKSATIYOR", "Yok Sattığı Gün Sayısı"},
             {"SATISFIYATI", "Şube Satış Fiyatı"}})
        c.push_back(Column(QLatin1String(field), caption));
    AddGrupColumns(c);
    return c;
}
} // namespace

// Built on the first call and the same object ever after, so a hook installed at start-up is the
// one the transfer button finds.
TSubeRaporHooks &SubeRaporHooks() {
    static TSubeRaporHooks hooks;
    return hooks;
}

// Reads the IDs first and the names in a second query with one "?" per ID: three IDs give "IN
// (?,?,?)". IDs without a row in TBL_SUBE_MAIN drop out, and the order comes from the query, by
// name and then ID, not from the ID list.
std::vector<TSubeSecim> UserSubeleri(TConnection &AConn, int AUserID) {
    const std::vector<QVariant> ids = TfrmRaporTanim::UserBranchIDs(AConn, AUserID);
    TQuery query(&AConn);
    std::vector<TSubeSecim> subeler;
    // "IN ()" is not valid SQL, so a user without branches gets an empty list and no query is run.
    if (ids.empty())
        return subeler;
    QStringList marks;
    for (size_t i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    query.SetSQL(QStringLiteral("SELECT ID, SUBEADI FROM TBL_SUBE_MAIN WHERE ID IN (%1) "
                                "ORDER BY SUBEADI, ID")
                     .arg(marks.join(QLatin1Char(','))));
    for (const QVariant &id : ids)
        query.AddValue(id);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        subeler.push_back(TSubeSecim{query.FieldByName(QStringLiteral("ID")).AsString(),
                                     query.FieldByName(QStringLiteral("SUBEADI")).AsString()});
    return subeler;
}

// ---------------------------------------------------------------------------
// Detail dialog

TfrmSubeDurumDetayRapor::TfrmSubeDurumDetayRapor(const QString &ASubeID, const QDate &AIlkTarih,
                                                 const QDate &ASonTarih, QWidget *parent,
                                                 TConnection *AConn)
    : QDialog(parent) {
    // The dialog loads its data while it is built, so it shows one branch and one period for its
    // whole life. ASubeID goes to the procedure unchecked; the caller has to rule out an empty
    // one.
    setObjectName(QStringLiteral("frmSubeDurumDetayRapor"));
    setWindowTitle(QStringLiteral("Şube Durum Detay Raporu"));
    auto *layout = new QVBoxLayout(this);
    grdDetay = new TReportGrid(this);
    grdDetay->setObjectName(QStringLiteral("grdDetay"));
    layout->addWidget(grdDetay, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    buttons->addWidget(btnExcel);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    // Esc closes the dialog as a QDialog does.
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);

    // Level 0 is there from the start and only gets a caption; the two AddLevel calls create
    // levels 1 and 2, which must exist before View(1) and View(2) are used.
    grdDetay->SetLevelCaption(0, QStringLiteral("Genel"));
    grdDetay->AddLevel(QStringLiteral("Alışlar"));
    grdDetay->AddLevel(QStringLiteral("Masraflar"));
    grdDetay->View(0)->SetColumns({Hidden(QStringLiteral("ID")),
                                   Column(QStringLiteral("TIP"), "Açıklama"),
                                   Column(QStringLiteral("TUTAR"), "Tutar", kTutar)});
    // Purchases and expenses differ only in their third column, which the caller names.
    const auto belgeler = [](const char *AThird, const char *ACaption) {
        return std::vector<TReportColumn>{
            Column(QStringLiteral("BELGEKODU"), "Belge Kodu", QString(), TReportSummaryKind::Count),
            Column(QStringLiteral("BELGETARIHI"), "Belge Tarihi"),
            Column(QLatin1String(AThird), ACaption), Amount("TUTAR", "Tutar")};
    };
    grdDetay->View(1)->SetColumns(belgeler("HAREKETTIPI", "Hareket Tipi"));
    grdDetay->View(2)->SetColumns(belgeler("ACIKLAMA", "Açıklama"));

    TStoredProc sp(FormBase::FormConnection(this, AConn));
    sp.SetProcedureName(QStringLiteral("SP_SUBE_DURUM_DETAY_REPORT;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@SUBEID")) = ASubeID;
    sp.ParamByName(QStringLiteral("@ILKTARIH")) = AIlkTarih;
    sp.ParamByName(QStringLiteral("@SONTARIH")) = ASonTarih;
    sp.Open();
    // The result sets are matched to the levels by position: general, purchases, expenses. If the
    // procedure returns two sets, levels 0 and 1 are filled, NextRecordset fails at level 1 and
    // level 2 gets no rows.
    for (int level = 0; level < 3; ++level) {
        grdDetay->View(level)->SetData(sp.Data());
        if (!sp.NextRecordset())
            break;
    }
}

TfrmSubeDurumDetayRapor::~TfrmSubeDurumDetayRapor() = default;

void TfrmSubeDurumDetayRapor::btnExcelClick() {
    const QString file = Prompt().SaveFileName(
        QString(), QStringLiteral("Excel Dosyaları (*.xls);;Tüm Dosyalar (*.*)"), QString());
    if (file.isEmpty())
        return;
    QString error;
    if (!grdDetay->Export(TGridExportFormat::Xlsx, file, &error))
        Prompt().ErrorBox(error);
}

// ---------------------------------------------------------------------------
// Status reports

TfrmSubeDurumRapor::TfrmSubeDurumRapor(bool AGrup, QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn), fGrup(AGrup) {
    // One class serves both reports: AGrup decides the name, the extra criteria, the columns and
    // later the procedure.
    setObjectName(AGrup ? QStringLiteral("frmSubeDurumGrupRapor")
                        : QStringLiteral("frmSubeDurumRapor"));
    setWindowTitle(AGrup ? QStringLiteral("Şube Alış Satış Raporu (Grup)")
                         : QStringLiteral("Şube Durum Raporu"));
    QHBoxLayout *row = AddCriteriaRow();
    lstSube = AddCheckList(row, "lstSube", QStringLiteral("Şube Seçimi"));
    Guarded([this] {
        // Only the user's own branches are offered, all ticked at first. Without a current user
        // the branches of ID 0 are asked for.
        for (const TSubeSecim &s :
             UserSubeleri(Connection(), CurrentUser ? CurrentUser->UserID() : 0)) {
            auto *item = new QListWidgetItem(s.SubeAdi, lstSube);
            item->setData(Qt::UserRole, s.ID);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    });
    if (AGrup) {
        lstAlisTips = AddCheckList(row, "lstAlisTips", QStringLiteral("Alış Tipleri"));
        lstSatisTips = AddCheckList(row, "lstSatisTips", QStringLiteral("Satış Tipleri"));
        // The numbers 20, 31 and 32 stand in both lists, so each can be ticked as a purchase type,
        // a sale type or both.
        FillTipList(lstAlisTips, {1, 4, 7, 10, 18, 20, 30, 31, 32, 33, 37, 49, 51, 53});
        FillTipList(lstSatisTips, {2, 75, 3, 8, 9, 19, 20, 31, 32, 34, 36, 50, 52, 78, 86});
        AddGrupTipi(row, QStringLiteral("S"));
    }
    row->addStretch(1);
    grdListDBTableView1->SetColumns(DurumColumns(AGrup));

    popList->addSeparator();
    mnuSubeDurumDetay = AddGridAction("mnuSubeDurumDetay", QStringLiteral("Şube Durum Detayı"),
                                      Qt::Key_D, [this] { mnuSubeDurumDetayClick(); });
    FormCreate();
}

TfrmSubeDurumRapor::~TfrmSubeDurumRapor() = default;

// The selections are tested before BeginRun, so a missing one ends the run before any parameter is
// set.
bool TfrmSubeDurumRapor::btnRaporClick() {
    if (!TfrmCariRaporTanim::btnRaporClick())
        return false;
    const QString subeler = CheckedIDs(lstSube);
    if (subeler.isEmpty()) {
        ShowMessageForm(QStringLiteral("Şube Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    QString alis, satis;
    if (fGrup) {
        alis = CheckedIDs(lstAlisTips);
        satis = CheckedIDs(lstSatisTips);
        // One side may be empty: with purchase types only, @SATISTIPS goes out as an empty string.
        // The run is refused only when both are empty.
        if (alis.isEmpty() && satis.isEmpty()) {
            ShowMessageForm(QStringLiteral("Alış ve/veya Satış Tipleri Seçilmemiş.!"), mtWarning);
            return false;
        }
    }
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, fGrup ? QStringLiteral("SP_SUBE_DURUM_GRUP_REPORT;1")
                       : QStringLiteral("SP_SUBE_DURUM_REPORT;1"));
    sp.ParamByName(QStringLiteral("@SUBEIDS")) = subeler;
    // Only the grouped report's procedure is given these two parameters and @GRUPTIPI below.
    if (fGrup) {
        sp.ParamByName(QStringLiteral("@ALISTIPS")) = alis;
        sp.ParamByName(QStringLiteral("@SATISTIPS")) = satis;
    }
    sp.ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    if (fGrup)
        sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    return RunReport(sp, TCariRaporBaslik::Donem, nullptr, WaitText());
}

void TfrmSubeDurumRapor::mnuSubeDurumDetayClick() {
    // SUBEID is a hidden column of the focused row; without a value, or with "0", there is no
    // branch to open and the command does nothing.
    const QString sube = FocusedValue(QStringLiteral("SUBEID"));
    if (sube.isEmpty() || sube == QLatin1String("0"))
        return;
    // The dialog lives on the stack and is gone once this method returns; it reads through the
    // report's own connection.
    TfrmSubeDurumDetayRapor dialog(sube, edtIlkTarih->Date(), edtSonTarih->Date(), this,
                                   &Connection());
    RunModal(dialog);
}

// ---------------------------------------------------------------------------
// Shipment report

TfrmSubeSevkRapor::TfrmSubeSevkRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn),
      CanBrowse([](const QString &AFormName) { return CanBrowseForm(AFormName); }) {
    setObjectName(QStringLiteral("frmSubeSevkRapor"));
    setWindowTitle(QStringLiteral("Şube Sevkiyat Raporu"));
    // This report takes a number of days instead of a period, so the inherited date fields are
    // hidden.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblIlkTarih, edtIlkTarih, lblSonTarih, edtSonTarih})
        w->setVisible(false);
    QHBoxLayout *row = AddCriteriaRow();
    TLookupField &depo = AddCriteriaLookup(row, QStringLiteral("edtDepo"), QStringLiteral("Depo"),
                                           QStringLiteral("edtDepoID"))
                             .List<TfrmlstDepo>(QStringLiteral("DEPOADI"));
    edtDepo = depo.NameEdit();
    edtDepoID = depo.IDEdit();
    edtGunSayisi = new QSpinBox(pnlTop);
    edtGunSayisi->setObjectName(QStringLiteral("edtGunSayisi"));
    edtGunSayisi->setRange(1, 1000);
    edtGunSayisi->setValue(21);
    row->addWidget(new QLabel(QStringLiteral("Sipariş Günü"), pnlTop));
    row->addWidget(edtGunSayisi);
    AddGrupTipi(row, QStringLiteral("S"));
    // Item 0 becomes the group name, and the two added items have to land on 11 and 12, behind the
    // ten special codes, because GrupAlani maps the index to a field.
    cbxGrupTipi->setItemText(0, QStringLiteral("Grup Adı"));
    cbxGrupTipi->addItems({QStringLiteral("ÜRETİCİ ADI"), QStringLiteral("SATICI KODU")});
    btnAktar = new QPushButton(QStringLiteral("Depo Sipariş Talebine Aktar"), pnlTop);
    btnAktar->setObjectName(QStringLiteral("btnAktar"));
    row->addWidget(btnAktar);
    row->addStretch(1);
    SetClearingKeys({edtDepo});
    connect(btnAktar, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnAktarClick(); }); });

    TReportGridView *view = grdListDBTableView1;
    view->SetColumns(SevkColumns());
    // The rows have to stay in the order of fRows, since FocusedRow is used as an index into it.
    view->SetSortingEnabled(false);

    popList->addSeparator();
    mnuSatirSil = AddGridAction("mnuSatirSil", QStringLiteral("Satır Sil"), Qt::Key_D,
                                [this] { mnuSatirSilClick(); });
    AddGridCommands(std::nullopt, true, false);
    FormCreate();
}

TfrmSubeSevkRapor::~TfrmSubeSevkRapor() = default;

// For example 3 gives OZELKOD3, 11 gives URETICIADI and 12 gives CARIKODU; 0, and also -1 for no
// selection, fall through to GRUPADI.
QString TfrmSubeSevkRapor::GrupAlani(int AGrupTipi) {
    if (AGrupTipi >= 1 && AGrupTipi <= 10)
        return QStringLiteral("OZELKOD%1").arg(AGrupTipi);
    if (AGrupTipi == 11)
        return QStringLiteral("URETICIADI");
    if (AGrupTipi == 12)
        return QStringLiteral("CARIKODU");
    return QStringLiteral("GRUPADI");
}

bool TfrmSubeSevkRapor::btnRaporClick() {
    if (!TfrmCariRaporTanim::btnRaporClick())
        return false;
    const QString depo = edtDepoID->text().trimmed();
    if (depo.isEmpty()) {
        ShowMessageForm(QStringLiteral("Depo Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    // The old result is given up before the new run starts, so if the run fails, fOpen stays false
    // and editing, deleting and transferring all refuse.
    fOpen = false;
    fRows = TDataSet();
    grdListDBTableView1->Model()->ClearDetail();
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, QStringLiteral("SP_OZEL_RAPOR_SUBE_SEVKIYAT;1"));
    sp.ParamByName(QStringLiteral("@DEPOIDS")) = depo;
    sp.ParamByName(QStringLiteral("@GUNSAYISI")) = edtGunSayisi->value();
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    if (!RunReport(sp, TCariRaporBaslik::Yok, nullptr, WaitText()))
        return false;
    // From here on the rows live in memory; the procedure is not asked again
    // until the next run.
    fRows = grdListDBTableView1->Model()->Data();
    // The warehouse is remembered as it was for this run; choosing another one afterwards does not
    // change where the transfer goes.
    fDepoID = depo;
    fOpen = true;
    ShowRows();
    return true;
}

// Loads fRows into the grid again as both levels: the detail of a row is made of the rows of the
// same set that share its STOKID. Quantities edited in the detail come back through SetSiparis.
void TfrmSubeSevkRapor::ShowRows() {
    TReportGridView &view = *grdListDBTableView1;
    const int focused = view.FocusedRow();
    view.SetData(fRows);
    view.Model()->SetDetail(
        TReportDetail{fRows, QStringLiteral("STOKID"), QStringLiteral("STOKID"), SevkDetayColumns(),
                      [this](int ARow, const QString &AFieldName, const TDecimal &AValue) {
                          return SetSiparis(ARow, AFieldName, AValue);
                      }});
    // Deleting the last of ten rows leaves focused at 9 with nine rows, so min(9, 8) puts the
    // focus on row 8; an empty set gets no focus.
    if (focused >= 0 && fRows.RecordCount() > 0)
        view.FocusRow(std::min(focused, fRows.RecordCount() - 1));
}

// Takes a quantity typed in the detail into fRows. A run must be open, the row in range and the
// field one of the two order fields; otherwise it returns false with nothing changed.
bool TfrmSubeSevkRapor::SetSiparis(int ARow, const QString &AFieldName, const TDecimal &AValue) {
    if (!fOpen || ARow < 0 || ARow >= fRows.RecordCount() ||
        (AFieldName != kSiparisKoli && AFieldName != kSiparisAdet))
        return false;
    const int field = fRows.ColumnIndex(AFieldName);
    if (field < 0)
        return false;
    // The rows of a result set are fixed once added: a change makes a new set.
    TDataSet changed(fRows.Columns());
    // All rows are copied and one value is replaced on the way, so the cost of an edit grows with
    // the number of rows.
    for (int r = 0; r < fRows.RecordCount(); ++r) {
        std::vector<QVariant> values = fRows.Row(r);
        if (r == ARow)
            values[size_t(field)] = QVariant::fromValue(AValue);
        changed.AddRow(std::move(values));
    }
    fRows = std::move(changed);
    TReportGridModel &m = *grdListDBTableView1->Model();
    // ARow counts in fRows, and both levels were loaded from it, so the same number fits the upper
    // row and the detail row. Updating the two cells spares a full ShowRows.
    m.SetValue(ARow, AFieldName, QVariant::fromValue(AValue));
    m.SetDetailValue(ARow, AFieldName, QVariant::fromValue(AValue));
    return true;
}

void TfrmSubeSevkRapor::mnuSatirSilClick() {
    const int row = grdListDBTableView1->FocusedRow();
    if (!fOpen || row < 0 || row >= fRows.RecordCount())
        return;
    // Asks first, since only a new run can bring a deleted row back.
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Satırı Silmek İstiyor musunuz?")))
        return;
    DeleteRow(row);
}

// Removes the row from memory only; no procedure is called. The rows behind it move up by one, so
// ShowRows has to load both levels again before a row number is used.
void TfrmSubeSevkRapor::DeleteRow(int ARow) {
    if (!fOpen || ARow < 0 || ARow >= fRows.RecordCount())
        return;
    TDataSet kept(fRows.Columns());
    for (int r = 0; r < fRows.RecordCount(); ++r)
        if (r != ARow)
            kept.AddRow(fRows.Row(r));
    fRows = std::move(kept);
    ShowRows();
}

bool TfrmSubeSevkRapor::btnAktarClick() {
    if (!fOpen)
        return false;
    // Ends a cell edit still in progress, so that its quantity reaches fRows before the rows are
    // read.
    grdListDBTableView1->Tree()->CommitEdit();
    // The grouping is taken from the combo now, not from the run, so the same rows can be
    // transferred under another grouping. A missing column gives -1: without the group field the
    // list name is empty, and without the stock or quantity field no row is added.
    const int grup = fRows.ColumnIndex(GrupAlani(cbxGrupTipi->currentIndex()));
    const int stok = fRows.ColumnIndex(QStringLiteral("STOKID"));
    const int adet = fRows.ColumnIndex(kSiparisAdet);
    // A transfer the request form has not used yet gives way to this one.
    Transfer = std::make_unique<TTransfer>();
    Transfer->DepoID = fDepoID.toInt();
    for (int r = 0; r < fRows.RecordCount(); ++r) {
        const std::vector<QVariant> &row = fRows.Row(r);
        TTransferList &list =
            Transfer->AddList(grup >= 0 ? TField(row[size_t(grup)]).AsString() : QString());
        const TDecimal miktar = adet >= 0 ? TField(row[size_t(adet)]).AsDecimal() : TDecimal();
        // Only quantities above zero are passed on: 12.50 goes, 0 and negative amounts do not.
        if (TDecimal() < miktar && stok >= 0)
            list.AddRow(TField(row[size_t(stok)]).AsInteger(), miktar);
    }
    // An empty CanBrowse counts as having no right to the form.
    if (!CanBrowse || !CanBrowse(kTalepForm)) {
        ShowMessageForm(QStringLiteral("Depo Sipariş Talebini Görme Yetkiniz Yoktur.!"), mtWarning);
        return false;
    }
    if (SubeRaporHooks().SiparisTalepDepo)
        SubeRaporHooks().SiparisTalepDepo(this);
    return true;
}
