/*
 * Puts the criteria and the grid of the cheque and note reports on a TfrmCariRaporTanim form. The
 * family and fOdenmeyen decide which criteria, columns and stored procedure a form has; controls
 * that a variant lacks are not created, so code that reads them must first test the variant or the
 * pointer. The constructor builds the criteria, then the columns, then sets the starting values;
 * btnRaporClick sends the criteria to the procedure. The grid's rows in turn feed
 * mnuEvrakKaydiClick, which opens a document, and the bulk print of cheques, which gathers their
 * IDs from the hidden CEKID column.
 */
#include "finance/cheques/EvrakRapor.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/print/PrintService.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRender.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "finance/cheques/EvrakLists.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
// Captions hold Turkish letters, so they are read as UTF-8.
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

const QString kTopluCekFile = QStringLiteral("TOPLUCEK.fr3");
// The designer and the engine must offer the rows under this same name, since a design refers to
// its data by it; changing it would cut existing designs off from their rows.
const QString kTopluCekSet = QStringLiteral("frxDBDataset1");

TReportColumn Hidden(const char *AField) {
    return TReportColumn::Hidden(QLatin1String(AField));
}
TReportColumn Date(const char *AField, const char *ACaption) {
    return TReportColumn::Date(QLatin1String(AField), S(ACaption));
}
TReportColumn Amount(const char *AField, const char *ACaption) {
    return TReportColumn::Amount(QLatin1String(AField), S(ACaption));
}

// With the next function it frames three calendar years: during 2024 they give 1 January 2023 and
// 31 December 2025.
QDate FirstOfPreviousYear() {
    return QDate(QDate::currentDate().year() - 1, 1, 1);
}
QDate LastOfNextYear() {
    return QDate(QDate::currentDate().year() + 1, 12, 31);
}
} // namespace

// Builds the form for one of four variants. AFamily is kept by reference, so the family object
// must outlive the form.
TfrmEvrakRapor::TfrmEvrakRapor(const TEvrakFamily &AFamily, bool AOdenmeyen, QWidget *parent,
                               TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn), fFamily(AFamily), fOdenmeyen(AOdenmeyen) {
    const bool cek = AFamily.IsCek;
    setObjectName(cek ? (AOdenmeyen ? S("frmCekOdenmeyenRapor") : S("frmCekRapor"))
                      : (AOdenmeyen ? S("frmSenetOdenmeyenRapor") : S("frmSenetRapor")));
    setWindowTitle(cek ? (AOdenmeyen ? S("Ödenmeyen Çek Raporu") : S("Çek Raporu"))
                       : (AOdenmeyen ? S("Ödenmeyen Senet Raporu") : S("Senet Raporu")));
    QHBoxLayout *first = AddCriteriaRow();
    AddSecim(first, TCariRaporSecim::Cari);
    auto *tur = new QLabel(cek ? S("Çek Türü") : S("Senet Türü"), pnlTop);
    cbxCekTuru = new QComboBox(pnlTop);
    cbxCekTuru->setObjectName(S("cbxCekTuru"));
    // The order of the items counts: HareketTipID adds the index to Giris, and mnuEvrakKaydiClick
    // takes index 0 as the incoming side.
    cbxCekTuru->addItems(cek ? QStringList{S("ÇEK GİRİŞİ"), S("ÇEK ÇIKIŞI")}
                             : QStringList{S("SENET GİRİŞİ"), S("SENET ÇIKIŞI")});
    first->addWidget(tur);
    first->addWidget(cbxCekTuru);
    // The base's pair of dates has two meanings: due dates in the unpaid reports, voucher dates in
    // the full ones. btnRaporClick sends it under matching parameter names.
    if (AOdenmeyen) {
        lblIlkTarih->setText(S("İlk Vade Tarihi"));
        lblSonTarih->setText(S("Son Vade Tarihi"));
    } else {
        lblIlkTarih->setText(S("İlk Belge Tarihi"));
        lblSonTarih->setText(S("Son Belge Tarihi"));
        auto *pozisyon = new QLabel(cek ? S("Çek Pozisyonu") : S("Senet Pozisyonu"), pnlTop);
        cbxCekPozisyon = new QComboBox(pnlTop);
        cbxCekPozisyon->setObjectName(S("cbxCekPozisyon"));
        // btnRaporClick takes the status from the position in this list, one less than the index:
        // the item at index 3 sends status 2. Inserting or sorting items would shift the statuses.
        cbxCekPozisyon->addItems(EvrakPozisyonItems());
        first->addWidget(pozisyon);
        first->addWidget(cbxCekPozisyon);
    }
    first->addStretch(1);

    QHBoxLayout *second = AddCriteriaRow();
    if (!AOdenmeyen) {
        // The tuples hold the addresses of the member pointers, so the assignment in the loop sets
        // the form's own edtIlkVade and edtSonVade.
        for (auto [edit, name, caption] :
             {std::tuple{&edtIlkVade, "edtIlkVade", "İlk Vade Tarihi"},
              std::tuple{&edtSonVade, "edtSonVade", "Son Vade Tarihi"}}) {
            second->addWidget(new QLabel(S(caption), pnlTop));
            *edit = new TDateEdit(pnlTop);
            (*edit)->setObjectName(QLatin1String(name));
            (*edit)->SetDate(QDate::currentDate());
            second->addWidget(*edit);
        }
        // This list copies the two pointers, so the loop can run only after the one above has
        // created the edits.
        for (TDateEdit *edit : {edtIlkVade, edtSonVade})
            connect(edit, &QDateEdit::editingFinished, this,
                    [this, edit] { KeepDateRange(edit, edtIlkVade, edtSonVade); });
        // The lookup makes its list long after this constructor has returned, so the lambda takes
        // a pointer to the family by value. The bank list further down needs no family and can be
        // named as a type.
        const TEvrakFamily *family = &AFamily;
        TLookupField &belge =
            AddCriteriaLookup(second, S("edtBelgeKodu"), S("Belge Kodu"), S("edtBelgeID"))
                .List(
                    [family](QWidget *AParent,
                             TConnection *AConnection) -> std::unique_ptr<TfrmlstMain> {
                        return std::make_unique<TfrmlstEvrakFis>(*family, AParent, AConnection);
                    },
                    S("BELGEKODU"))
                .ClearsOnDelete();
        edtBelgeKodu = belge.NameEdit();
        edtBelgeID = belge.IDEdit();
    }
    // Both cheque reports have the bank filter; the note reports leave edtBankaID unset, which is
    // why btnRaporClick tests IsCek before reading it.
    if (cek) {
        TLookupField &banka =
            AddCriteriaLookup(second, S("edtBankaAdi"), S("Banka Adı"), S("edtBankaID"))
                .List<TfrmlstBanka>(S("BANKAADI"))
                .ClearsOnDelete();
        edtBankaAdi = banka.NameEdit();
        edtBankaID = banka.IDEdit();
    }
    second->addStretch(1);

    // Cheque numbers and the bulk print belong to the full cheque report alone. btnRaporClick
    // recognises it by edtIlkCekNo.
    if (cek && !AOdenmeyen) {
        QHBoxLayout *third = AddCriteriaRow();
        for (auto [edit, name, caption] : {std::tuple{&edtIlkCekNo, "edtIlkCekNo", "İlk Çek No"},
                                           std::tuple{&edtSonCekNo, "edtSonCekNo", "Son Çek No"}}) {
            third->addWidget(new QLabel(S(caption), pnlTop));
            *edit = new QLineEdit(pnlTop);
            (*edit)->setObjectName(QLatin1String(name));
            third->addWidget(*edit);
        }
        btnTopluPrint = new QPushButton(S("Toplu Çek Yazdırma"), pnlTop);
        btnTopluPrint->setObjectName(S("btnTopluPrint"));
        popTopluPrint = new QMenu(btnTopluPrint);
        popTopluPrint->setObjectName(S("popTopluPrint"));
        MenuItem1 = popTopluPrint->addAction(S("Yazdırma Dizaynı"));
        MenuItem1->setObjectName(S("MenuItem1"));
        // A click on the button prints; a right click opens the menu whose item leads to the
        // designer.
        btnTopluPrint->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives the position relative to the button, while popup needs screen
        // coordinates.
        connect(
            btnTopluPrint, &QWidget::customContextMenuRequested, popTopluPrint,
            [this](const QPoint &APos) { popTopluPrint->popup(btnTopluPrint->mapToGlobal(APos)); });
        connect(btnTopluPrint, &QPushButton::clicked, this,
                [this] { FormBase::RunGuarded([this] { btnTopluPrintClick(); }); });
        connect(MenuItem1, &QAction::triggered, this,
                [this] { FormBase::RunGuarded([this] { MenuItem1Click(); }); });
        third->addWidget(btnTopluPrint);
        third->addStretch(1);
    }
    AddGridCommands(TCariKartKaynagi::Satir, false, true);
    BuildColumns();
    // The selections and date spans below come after FormCreate, so they have the last word over
    // what it sets.
    FormCreate();
    cbxCekTuru->setCurrentIndex(0);
    // The unpaid reports have no status box.
    if (cbxCekPozisyon)
        cbxCekPozisyon->setCurrentIndex(0);
    // The full cheque report spans the years around this one; the note report
    // starts on today's due dates; the unpaid reports keep the base's days.
    if (cek && !AOdenmeyen) {
        for (TDateEdit *edit : {edtIlkTarih, edtIlkVade})
            edit->SetDate(FirstOfPreviousYear());
        for (TDateEdit *edit : {edtSonTarih, edtSonVade})
            edit->SetDate(LastOfNextYear());
    }
}

TfrmEvrakRapor::~TfrmEvrakRapor() = default;

// The fields must match what the variant's procedure returns. The hidden columns are there for
// code: BELGEID names the document to open, CEKID the cheque to print.
void TfrmEvrakRapor::BuildColumns() {
    const bool cek = fFamily.IsCek;
    TReportColumn no = TReportColumn::Text(fFamily.NoColumn, cek ? S("Çek No") : S("Senet No"));
    // The number column counts documents, both for the whole grid and for each group.
    no.Footer = no.GroupFooter = TReportSummaryKind::Count;
    std::vector<TReportColumn> columns{
        Hidden("BELGEID"),
        Date("BELGETARIHI", "Belge Tarihi"),
        Date("VADETARIHI", "Vade Tarihi"),
        TReportColumn::Text(S("ISLEMTIPI"), cek ? S("Çek Pozisyonu") : S("Senet Pozisyonu")),
        no,
        Amount("TUTAR", "Tutar")};
    // The unpaid reports go without the open amount.
    if (!fOdenmeyen)
        columns.push_back(Amount("KALANTUTAR", "Kalan"));
    for (TReportColumn c : {Hidden("CARIID"), TReportColumn::Text(S("CARIKODU"), S("Cari Kodu")),
                            TReportColumn::Text(S("CARIADI"), S("Cari Adı"))})
        columns.push_back(c);
    if (cek) {
        columns.push_back(TReportColumn::Text(S("BANKAADI"), S("Banka Adı")));
        columns.push_back(TReportColumn::Text(S("HESAPNO"), S("Hesap No")));
    } else {
        columns.push_back(TReportColumn::Text(S("KEFIL"), S("Kefil Bilgisi")));
    }
    columns.push_back(TReportColumn::Text(S("ACIKLAMA"), S("Açıklama")));
    // ShownChequeIDs reads CEKID, so the bulk print depends on this branch; the other variants
    // carry the family's own ID column instead.
    if (cek && !fOdenmeyen) {
        columns.push_back(TReportColumn::Text(S("AYYIL"), S("Ay-Yıl")));
        columns.push_back(Hidden("CEKID"));
        for (TReportColumn c : {TReportColumn::Text(S("CIROCARIKODU"), S("Ciro Cari Kodu")),
                                TReportColumn::Text(S("CIROCARIADI"), S("Ciro Cari Adı")),
                                TReportColumn::Text(S("VERGIDAIRESI"), S("Vergi Dairesi")),
                                TReportColumn::Text(S("VERGINO"), S("Vergi No"))})
            columns.push_back(c);
    } else {
        columns.push_back(TReportColumn::Hidden(fFamily.IdColumn));
    }
    grdListDBTableView1->SetColumns(columns);
    grdListDBTableView1->SetFooterVisible(true);
}

// Rests on the outgoing type being Giris plus 1: with Giris 21 the first item gives 21 and the
// second 22. With nothing selected the index is -1, which is raised to 0 and so counts as
// incoming.
int TfrmEvrakRapor::HareketTipID() const {
    return fFamily.Giris + std::max(0, cbxCekTuru->currentIndex());
}

// Runs the check of TfrmRaporTanim by name, then sends the criteria. False means that the report
// did not run, either because that check or the account selection stopped it or because RunReport
// returned false.
bool TfrmEvrakRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    // No value at all stops the report; an empty text is still a value and goes on to the
    // procedure.
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spBrowse;
    // Names the procedure for this run; the parameters are set after it and before RunReport.
    BeginRun(sp, fFamily.IsCek
                     ? (fOdenmeyen ? S("SP_CEK_ODENMEYEN_REPORT;1") : S("SP_CEK_REPORT"))
                     : (fOdenmeyen ? S("SP_SENET_ODENMEYEN_REPORT;1") : S("SP_SENET_REPORT")));
    sp.ParamByName(S("@CARIIDS")) = *ids;
    sp.ParamByName(S("@HAREKETTIPID")) = HareketTipID();
    // The unpaid variant sends one pair of dates, as due dates. The full variant sends voucher
    // dates and due dates together, and only it has the edits for status and voucher that are read
    // in its branch.
    if (fOdenmeyen) {
        sp.ParamByName(S("@ILKVADETARIH")) = edtIlkTarih->Date();
        sp.ParamByName(S("@SONVADETARIH")) = edtSonTarih->Date();
    } else {
        sp.ParamByName(S("@ILKTARIH")) = edtIlkTarih->Date();
        sp.ParamByName(S("@SONTARIH")) = edtSonTarih->Date();
        sp.ParamByName(S("@ILKVADETARIH")) = edtIlkVade->Date();
        sp.ParamByName(S("@SONVADETARIH")) = edtSonVade->Date();
        // "TÜMÜ" filters no status; every other item is the status before it.
        if (cbxCekPozisyon->currentIndex() > 0)
            sp.ParamByName(S("@ISLEMTIPI")) = cbxCekPozisyon->currentIndex() - 1;
        SetOptional(sp, S("@BELGEID"), edtBelgeID->text());
    }
    // The test must stay ahead of the read, because a note report has no bank edit.
    if (fFamily.IsCek)
        SetOptional(sp, S("@BANKAID"), edtBankaID->text());
    // Set only in the full cheque report, where both number edits are created together.
    if (edtIlkCekNo) {
        SetOptional(sp, S("@ILKCEKNO"), edtIlkCekNo->text());
        SetOptional(sp, S("@SONCEKNO"), edtSonCekNo->text());
    }
    return RunReport(sp, TCariRaporBaslik::Donem);
}

// Opens the document of the focused row under the movement type of the box, first item Giris,
// otherwise Cikis. An empty grid or a row without a BELGEID opens nothing.
void TfrmEvrakRapor::mnuEvrakKaydiClick() {
    if (grdListDBTableView1->RowCount() == 0)
        return;
    const QString belge = FocusedValue(S("BELGEID"));
    if (!belge.isEmpty())
        OpenDocumentForm(
            QString::number(cbxCekTuru->currentIndex() == 0 ? fFamily.Giris : fFamily.Cikis),
            belge);
}

// ---------------------------------------------------------------------------
// The bulk print

QString TfrmEvrakRapor::TopluCekPath() {
    return PrintDesignPath(kTopluCekFile);
}

// Joins the cheque IDs with commas in the sequence given by the model's Order. Rows without an ID
// are left out and blanks are trimmed: 12, null and " 15 " give "12,15". Repeated IDs are kept,
// and an empty result tells the caller there is nothing to print.
QString TfrmEvrakRapor::ShownChequeIDs() const {
    QStringList ids;
    const TReportGridModel &model = *grdListDBTableView1->Model();
    for (const int row : model.Order()) {
        const QVariant id = model.Value(row, S("CEKID"));
        if (!id.isNull() && !id.toString().trimmed().isEmpty())
            ids << id.toString().trimmed();
    }
    return ids.join(QLatin1Char(','));
}

// The designer needs the same rows as the print, so this sets a flag for a single call and goes
// the same way.
void TfrmEvrakRapor::MenuItem1Click() {
    fDesign = true;
    btnTopluPrintClick();
}

void TfrmEvrakRapor::btnTopluPrintClick() {
    // The flag is read and reset in one step before the early returns, so a design call that stops
    // halfway cannot turn the next print into a design call.
    const bool design = std::exchange(fDesign, false);
    const QString ids = ShownChequeIDs();
    if (ids.isEmpty()) {
        ShowMessageForm(S("Listede Çek Bulunamadı.!"), mtWarning);
        return;
    }
    // Uses spDo and not spBrowse, so the report's own procedure is left as it is.
    TStoredProc &print = *spDo;
    BeginRun(print, S("PR_CEK_FIS_TOPLU_MAIN"));
    print.ParamByName(S("@CEKIDS")) = ids;
    print.Open();
    const TDataSet rows = print.Data();
    const QString path = TopluCekPath();
    const bool exists = QFileInfo(path).isFile();
    // A missing design file stops only the print; in design mode the path goes on, as that is
    // where the file can be made.
    if (!design && !exists) {
        ShowMessageForm(path + S(" Bulunamadı.!"), mtWarning);
        return;
    }
    if (design) {
        // The designer opens on the rows, with an empty design while the file
        // is not there yet.
        TfrmReportDesigner designer({{kTopluCekSet, rows}}, this);
        // When the design cannot be opened, the designer is not shown.
        if (designer.OpenDesign(kTopluCekFile))
            RunModal(designer);
        return;
    }
    // Only a report error becomes a message here; other exceptions pass on to the RunGuarded
    // around the click.
    try {
        TReportEngine engine(TReportDesign::LoadFromFile(path));
        // The engine gets the address of rows, so rows must live as long as the engine does; it is
        // declared outside the try block and outlasts it.
        engine.SetDataSet(kTopluCekSet, &rows);
        // The amount of the cheque being printed, in words.
        engine.SetVariable(S("YAZITUTAR"), [](const TReportEngine::TFieldReader &AField) {
            // The amount is read through AField when the engine asks for the variable, not when it
            // is set. It passes through text because that is what AmountToWords is given.
            return QVariant(
                AmountToWords(FloatToStr(TField(AField(kTopluCekSet, S("TUTAR"))).AsDecimal())));
        });
        ReportOutput().Preview(engine.Prepare(), engine.Design().PrinterName);
    } catch (const EReportError &e) {
        ShowMessageForm(e.Message, mtError);
    }
}

// The four forms add nothing of their own: each fixes the family and, with the second argument,
// whether it is the unpaid report.
TfrmCekRapor::TfrmCekRapor(QWidget *parent, TConnection *AConn)
    : TfrmEvrakRapor(CekFamily(), false, parent, AConn) {}
TfrmCekOdenmeyenRapor::TfrmCekOdenmeyenRapor(QWidget *parent, TConnection *AConn)
    : TfrmEvrakRapor(CekFamily(), true, parent, AConn) {}
TfrmSenetRapor::TfrmSenetRapor(QWidget *parent, TConnection *AConn)
    : TfrmEvrakRapor(SenetFamily(), false, parent, AConn) {}
TfrmSenetOdenmeyenRapor::TfrmSenetOdenmeyenRapor(QWidget *parent, TConnection *AConn)
    : TfrmEvrakRapor(SenetFamily(), true, parent, AConn) {}
