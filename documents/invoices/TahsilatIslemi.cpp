/*
 * Runs the collection dialog over a TTahsilatHesap, which holds the amounts; the grid and the
 * total boxes display them. The constructor loads currencies, collection rows, instalment lists
 * and print designs. After that an entry, an instalment choice or a balance button changes fHesap
 * first and then calls Goster to redraw. fFilling is up while the code writes to the widgets, so
 * their change signals are not taken for typing. CellEdited gets Qt's row, counted from 0, while
 * TutarGir, TaksitSec, TaksitListesi and SatirGoster count from 1. Closing passes through done,
 * which saves the printer choices.
 */
#include "documents/invoices/TahsilatIslemi.h"
#include "core/config/Settings.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
using S = TfrmTahsilatIslemi;

const QString kDovizYok = QStringLiteral("Döviz Tanımları Yapılmamış.!");
const QString kNakitYok = QStringLiteral("Nakit Finans Tipi Bulunamadı.!");
const QString kKrediYok = QStringLiteral("Kredi Finans Tipi Bulunamadı.!");
const QString kEksik = QStringLiteral("Tahsilat Tutarı Fatura Toplamından Küçük Olamaz");
const QString kNegatif = QStringLiteral("Finans Tiplerine Sıfırdan Küçük Değer Yazılamaz.!");
const QString kKurDegismez =
    QStringLiteral("Tutar Girişi Yapılmış, Döviz Cinsi Yada Kuru Değiştirilemez.!");
const QString kSection = QStringLiteral("DB");

// A missing or unreadable number gives 0, which the callers take as the first list entry or as an
// unticked box.
int IniNumber(const char *AKey) {
    bool ok = false;
    const int n = ReadIni(kSection, QLatin1String(AKey)).trimmed().toInt(&ok);
    return ok ? n : 0;
}

// ALabel hands the caption back for the box whose text depends on the direction. The boxes are
// read-only because Goster writes their values from fHesap.
TNumberEdit *Total(QWidget *AParent, QGridLayout *ALayout, int ARow, const QString &ACaption,
                   QLabel **ALabel = nullptr) {
    auto *label = new QLabel(ACaption, AParent);
    auto *edit = new TNumberEdit(AParent);
    edit->SetDecimalPlaces(2);
    edit->setReadOnly(true);
    ALayout->addWidget(label, ARow, 0);
    ALayout->addWidget(edit, ARow, 1);
    if (ALabel)
        *ALabel = label;
    return edit;
}

// AKey is only the second line of the caption. The key itself is handled in keyPressEvent, so a
// changed shortcut has to be changed in both places.
QPushButton *Button(QWidget *AParent, const QString &ACaption, const char *AKey) {
    return new QPushButton(ACaption + QLatin1Char('\n') + QLatin1String(AKey), AParent);
}
} // namespace

// The order of the steps matters: the rate must stand in fHesap and the rows must be loaded before
// a preset kind can put the balance on one of them.
S::TfrmTahsilatIslemi(int ABelgeID, int AFormID, int AHareketTipID, const TDecimal &AFaturaToplam,
                      TTahsilatType ATahsilatType, QWidget *parent, TConnection *AConn)
    : QDialog(parent), fConn(AConn), fFormID(AFormID), fBelgeID(ABelgeID),
      fHareketTipID(AHareketTipID), fTahsilatType(ATahsilatType) {
    setObjectName(QStringLiteral("frmTahsilatIslemi"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *root = new QVBoxLayout(this);
    grdTahsilat = new QTableWidget(0, kKolonSayisi, this);
    grdTahsilat->setObjectName(QStringLiteral("grdTahsilat"));
    grdTahsilat->setHorizontalHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("Finans Tipi"), QStringLiteral("Tutar"),
         QStringLiteral("Döviz Tutarı"), QStringLiteral("Tip"), QStringLiteral("DövizID"),
         QStringLiteral("FinansTipID"), QStringLiteral("FinansHareketID"),
         QStringLiteral("Uyg.Tutar"), QStringLiteral("BelgeID"), QStringLiteral("Pos Taksit"),
         QStringLiteral("Kom.%"), QStringLiteral("Kom.Tutarı"), QStringLiteral("Top.Tutar")});
    // Hidden columns mirror fields of the row; the calculations read fHesap, not these cells.
    for (const int hidden : {kNo, kDovizTutari, kTip, kDovizID, kFinansTipID, kFinansHareketID,
                             kUygulananTutar, kBelgeID, kKomisyonTutari, kToplamTutar})
        grdTahsilat->setColumnHidden(hidden, true);
    grdTahsilat->verticalHeader()->setDefaultSectionSize(30);
    grdTahsilat->verticalHeader()->hide();
    root->addWidget(grdTahsilat);

    auto *grid = new QGridLayout;
    cbxDoviz = new QComboBox(this);
    edtDovizKuru = new TNumberEdit(this);
    edtDovizKuru->SetDecimalPlaces(6);
    grid->addWidget(new QLabel(QStringLiteral("Döviz Cinsi"), this), 0, 0);
    grid->addWidget(cbxDoviz, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Döviz Kuru"), this), 1, 0);
    grid->addWidget(edtDovizKuru, 1, 1);
    edtFaturaToplami = Total(this, grid, 2, QStringLiteral("Fatura Toplamı"));
    edtTahsilatToplami =
        Total(this, grid, 3, QStringLiteral("Tahsilat Toplamı"), &lblTahsilatToplami);
    edtKalanTutar = Total(this, grid, 4, QStringLiteral("Kalan Tutar"));
    edtParaUstu = Total(this, grid, 5, QStringLiteral("Para Üstü"));
    edtKomisyonTutari = Total(this, grid, 6, QStringLiteral("Komisyon Tutarı"));
    edtKomisyonTutari->hide();
    edtGenelToplam = Total(this, grid, 7, QStringLiteral("Genel Toplam"));
    chkYazici = new QCheckBox(QStringLiteral("Yazıcıya"), this);
    chkYazarkasa = new QCheckBox(QStringLiteral("Yazarkasaya"), this);
    cbxPrinter = new QComboBox(this);
    cbxPrintFRF = new QComboBox(this);
    grid->addWidget(chkYazici, 8, 0);
    grid->addWidget(chkYazarkasa, 8, 1);
    grid->addWidget(new QLabel(QStringLiteral("Yazıcı Seçimi"), this), 9, 0);
    grid->addWidget(cbxPrinter, 9, 1);
    grid->addWidget(cbxPrintFRF, 10, 1);
    root->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    btnSave = Button(this, QStringLiteral("Tamam"), "[F3]");
    btnCancel = Button(this, QStringLiteral("Kapat"), "[Esc]");
    btnAcik = Button(this, QStringLiteral("Açık Ödeme"), "[F7]");
    btnNakit = Button(this, QStringLiteral("Bakiye = Nakit"), "[F5]");
    btnKredi = Button(this, QStringLiteral("Bakiye = Kredi"), "[F6]");
    for (QPushButton *b : {btnNakit, btnKredi, btnAcik, btnSave, btnCancel}) {
        // In a QDialog the Enter key presses an auto-default button. With this off, Enter after an
        // amount does not confirm or close the dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnAcik, &QPushButton::clicked, this, [this] { btnAcikClick(); });
    connect(btnNakit, &QPushButton::clicked, this, [this] { btnNakitClick(); });
    connect(btnKredi, &QPushButton::clicked, this, [this] { btnKrediClick(); });
    connect(chkYazici, &QCheckBox::toggled, this, [this](bool AOn) {
        cbxPrinter->setVisible(AOn);
        cbxPrintFRF->setVisible(AOn);
    });
    // cellChanged also fires for text set by the program, so CellEdited has to ignore what Goster
    // writes.
    connect(grdTahsilat, &QTableWidget::cellChanged, this,
            [this](int ARow, int ACol) { CellEdited(ARow, ACol); });

    // 1. The direction.
    const bool iade = AHareketTipID == 4;
    // Type 4 changes only the wording here; the amounts are handled the same way in both
    // directions.
    setWindowTitle(iade ? QStringLiteral("Ödeme Ekranı") : QStringLiteral("Tahsilat Ekranı"));
    lblTahsilatToplami->setText(iade ? QStringLiteral("Ödeme Toplamı")
                                     : QStringLiteral("Tahsilat Toplamı"));
    fHesap.FaturaToplam = AFaturaToplam;

    // 2. The currencies of the sales side.
    TStoredProc doviz(fConn);
    doviz.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
    doviz.Parameters.Refresh();
    doviz.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
    doviz.Open();
    for (; !doviz.Eof(); doviz.Next()) {
        cbxDoviz->addItem(doviz.FieldByName(QStringLiteral("DOVIZADI")).AsString());
        fDovizler.emplace_back(doviz.FieldByName(QStringLiteral("DOVIZID")).AsInteger(),
                               doviz.FieldByName(QStringLiteral("DOVIZKURU")).AsDecimal());
    }
    if (fDovizler.empty()) {
        // Without a currency the rest of the setup is skipped, so the grid stays without rows and
        // the balance buttons find none.
        ShowMessageForm(kDovizYok, mtWarning);
        return;
    }
    int secili = 0;
    for (size_t i = 0; i < fDovizler.size(); ++i)
        if (fDovizler[i].DovizID() == SeciliDovizID) {
            secili = int(i);
            break;
        }
    cbxDoviz->setCurrentIndex(secili);
    // Called directly because the change signal is connected only on the next line;
    // setCurrentIndex would also give no signal when the index was already 0.
    cbxDovizChange();
    connect(cbxDoviz, &QComboBox::currentIndexChanged, this, [this] { cbxDovizChange(); });
    connect(edtDovizKuru, &TNumberEdit::ValueChanged, this, [this](const TDecimal &AValue) {
        if (!fFilling)
            fHesap.DovizKuru = AValue;
    });

    // 3. The collection types, with what this invoice holds on each.
    TStoredProc tipler(fConn);
    tipler.SetProcedureName(QStringLiteral("SP_FINANS_TAHSILAT_LIST;1"));
    tipler.Parameters.Refresh();
    if (ABelgeID >= 1)
        tipler.ParamByName(QStringLiteral("@ILISKILIBELGEID")) = ABelgeID;
    tipler.Open();
    for (; !tipler.Eof(); tipler.Next()) {
        TTahsilatSatir s;
        s.FinansTipi = tipler.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        s.Tutar = tipler.FieldByName(QStringLiteral("TUTAR")).AsDecimal().Rounded(4);
        // A stored amount counts as both tendered and applied, so a loaded row enters the sums
        // without passing through Gir.
        s.Uygulanan = s.Tutar;
        s.Toplam = s.Tutar;
        s.DovizTutari = tipler.FieldByName(QStringLiteral("DOVIZTUTARI")).AsDecimal();
        s.KomisyonTutari = tipler.FieldByName(QStringLiteral("KOMISYONTUTARI")).AsDecimal();
        s.KomisyonOrani = tipler.FieldByName(QStringLiteral("KOMISYONORANI")).AsDecimal();
        s.TaksitSayisi = tipler.FieldByName(QStringLiteral("TAKSITSAYISI")).AsInteger();
        s.Tip = tipler.FieldByName(QStringLiteral("TIP")).AsString();
        s.DovizID = tipler.FieldByName(QStringLiteral("DOVIZID")).AsLargeInt();
        s.FinansTipID = tipler.FieldByName(QStringLiteral("FINANSTIPID")).AsLargeInt();
        s.FinansHareketID = tipler.FieldByName(QStringLiteral("FINANSHAREKETID")).AsLargeInt();
        s.KrediNo = tipler.FieldByName(QStringLiteral("KREDINO")).AsInteger();
        fHesap.Satirlar.push_back(s);
    }
    grdTahsilat->setRowCount(int(fHesap.Satirlar.size()));
    // fTaksitler runs parallel to fHesap.Satirlar and must have its size before TaksitListesi,
    // which indexes it without a check.
    fTaksitler.resize(fHesap.Satirlar.size());
    for (int r = 0; r < grdTahsilat->rowCount(); ++r)
        TaksitListesi(r + 1);
    Goster();

    // 4. The preset kind.
    if (fTahsilatType == ttNakit)
        btnNakitClick();
    else if (fTahsilatType == ttKredi)
        btnKrediClick();

    // 5. The print designs of the calling form.
    TStoredProc designs(fConn);
    designs.SetProcedureName(QStringLiteral("SP_PRINT_DESIGN_LIST;1"));
    designs.Parameters.Refresh();
    designs.ParamByName(QStringLiteral("@FORMID")) = fFormID;
    designs.Open();
    for (; !designs.Eof(); designs.Next()) {
        TPrintDesignEntry e;
        e.Aciklama = designs.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        e.DosyaAdi = designs.FieldByName(QStringLiteral("DOSYAADI")).AsString();
        e.Procedures = designs.FieldByName(QStringLiteral("PROCEDURES")).AsString();
        e.IsPreview = designs.FieldByName(QStringLiteral("ISPREVIEW")).AsBoolean();
        e.IsPrinter = designs.FieldByName(QStringLiteral("ISPRINTER")).AsBoolean();
        cbxPrintFRF->addItem(e.Aciklama);
        // Same order as the combo box, since Baski uses the combo's index to pick from fBaskilar.
        fBaskilar.push_back(e);
    }
    if (!fBaskilar.empty()) {
        const int index = IniNumber("DEFAULTPRINTFRFINDEX");
        // The saved index may not fit the list as it is read now: with 3 designs, a saved 5 falls
        // back to 0.
        cbxPrintFRF->setCurrentIndex(index >= 0 && index < cbxPrintFRF->count() ? index : 0);
    }

    chkYazici->setChecked(IniNumber("HIZLISATISYAZICIYAGONDERIM") != 0);
    chkYazarkasa->setChecked(IniNumber("HIZLISATISYAZARKASAGONDERIM") != 0);
    cbxPrinter->addItems(QPrinterInfo::availablePrinterNames());
    if (cbxPrinter->count() > 0) {
        const int index = IniNumber("DEFAULTPRINTERINDEX");
        cbxPrinter->setCurrentIndex(index >= 0 && index < cbxPrinter->count() ? index : 0);
    }
    // toggled fires only on a change, so a box that starts and stays unticked would leave both
    // lists showing; they are set here directly.
    cbxPrinter->setVisible(chkYazici->isChecked());
    cbxPrintFRF->setVisible(chkYazici->isChecked());
    // The currency is fixed once an amount is typed.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxDoviz, edtDovizKuru})
        w->installEventFilter(this);
}

bool S::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // The message comes when the field gets the focus, before anything can be changed in it. The
    // focus goes to the grid and the event is swallowed, so the field does not handle it.
    if (AEvent->type() == QEvent::FocusIn && (AWatched == cbxDoviz || AWatched == edtDovizKuru) &&
        !fHesap.Satirlar.empty() && !fHesap.Satirlar.front().Tutar.IsZero()) {
        ShowMessageForm(kKurDegismez, mtWarning);
        grdTahsilat->setFocus();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

S::~TfrmTahsilatIslemi() = default;

qint64 S::DovizID() const {
    const int i = cbxDoviz->currentIndex();
    return i >= 0 && size_t(i) < fDovizler.size() ? fDovizler[size_t(i)].DovizID() : 0;
}

TDecimal S::DovizKuru() const {
    return fHesap.DovizKuru;
}

// A design is given only when printing is ticked and both a printer and a design are selected;
// otherwise the caller gets nothing to print with.
std::optional<TPrintDesignEntry> S::Baski() const {
    const int design = cbxPrintFRF->currentIndex();
    if (!chkYazici->isChecked() || cbxPrinter->currentIndex() < 0 || design < 0 ||
        size_t(design) >= fBaskilar.size())
        return std::nullopt;
    return fBaskilar[size_t(design)];
}

// fFilling keeps the edit's ValueChanged from writing to fHesap; the rate is set there afterwards,
// straight from the list and not from the edit, which is set to six decimals. The flag is simply
// lowered at the end, so calling this in the middle of a redraw would lift Goster's guard. With no
// currency selected the rate is 1.
void S::cbxDovizChange() {
    TDecimal kur(1);
    const int i = cbxDoviz->currentIndex();
    if (i >= 0 && size_t(i) < fDovizler.size()) {
        kur = fDovizler[size_t(i)].DovizKuru();
        cbxDoviz->setProperty("Tag", fDovizler[size_t(i)].DovizID());
    }
    fFilling = true;
    edtDovizKuru->SetDecimal(kur);
    fFilling = false;
    fHesap.DovizKuru = kur;
}

void S::TaksitListesi(int ARow) {
    const size_t i = size_t(ARow - 1);
    std::vector<TTaksitSecenek> &list = fTaksitler[i];
    // The list starts with a default entry of 0 instalments, so a card row can go back from an
    // instalment choice to one without commission.
    list = {TTaksitSecenek{}};
    const TTahsilatSatir &s = fHesap.Satirlar[i];
    if (s.FinansTipID == 0)
        return;
    if (s.Tip == QLatin1String("K")) {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_BANKA_KOMISYON_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BANKAID")) = s.FinansTipID;
        sp.Open();
        for (; !sp.Eof(); sp.Next())
            list.push_back({sp.FieldByName(QStringLiteral("TAKSITSAYISI")).AsInteger(),
                            sp.FieldByName(QStringLiteral("KOMISYONORANI")).AsDecimal()});
    }
    auto *combo = new QComboBox(grdTahsilat);
    for (const TTaksitSecenek &t : list)
        combo->addItem(QString::number(t.TaksitSayisi));
    // Shows the stored instalment count. When none matches, the box stays on the first entry; when
    // two match, the last one wins.
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].TaksitSayisi == s.TaksitSayisi)
            combo->setCurrentIndex(int(k));
    // activated comes only from a choice by the user, so the selection above does not recalculate
    // stored amounts. The box's index is also the index in fTaksitler, as the box was filled from
    // that list in order.
    connect(combo, &QComboBox::activated, this,
            [this, ARow](int AIndex) { TaksitSec(ARow, AIndex); });
    grdTahsilat->setCellWidget(ARow - 1, kTaksitSayisi, combo);
}

void S::TaksitSec(int ARow, int AIndex) {
    const size_t i = size_t(ARow - 1);
    if (i >= fTaksitler.size() || AIndex < 0 || size_t(AIndex) >= fTaksitler[i].size())
        return;
    fHesap.TaksitSec(i, fTaksitler[i][size_t(AIndex)]);
    Goster();
}

// Redraws after a refusal too: the cell still shows what was typed, and Goster puts the kept
// amount back.
bool S::TutarGir(int ARow, const TDecimal &AGirilen) {
    const bool ok = fHesap.Gir(size_t(ARow - 1), AGirilen);
    Goster();
    return ok;
}

void S::CellEdited(int ARow, int ACol) {
    if (fFilling || ACol != kTutar)
        return;
    const QString text = grdTahsilat->item(ARow, ACol)->text();
    // Text that cannot be read is entered as 0.
    const TDecimal typed = TextToDecimalDef(text, TDecimal());
    TutarGir(ARow + 1, typed);
}

// Has to run under fFilling, as setText raises cellChanged. Items are made on the first pass and
// reused afterwards. The instalment column is not in the list because its cell holds the combo box
// of TaksitListesi.
void S::SatirGoster(int ARow) {
    const TTahsilatSatir &s = fHesap.Satirlar[size_t(ARow - 1)];
    const std::pair<int, QString> cells[] = {
        {kNo, QString::number(ARow)},
        {kFinansTipi, s.FinansTipi},
        {kTutar, TutarMetni(s.Tutar)},
        {kDovizTutari, TutarMetni(s.DovizTutari)},
        {kTip, s.Tip},
        {kDovizID, QString::number(s.DovizID)},
        {kFinansTipID, QString::number(s.FinansTipID)},
        {kFinansHareketID, QString::number(s.FinansHareketID)},
        {kUygulananTutar, s.Uygulanan.ToString()},
        {kKomisyonOrani, s.KomisyonOrani.Normalised().ToString()},
        {kKomisyonTutari, TutarMetni(s.KomisyonTutari)},
        {kToplamTutar, TutarMetni(s.Toplam)}};
    for (const auto &[col, text] : cells) {
        QTableWidgetItem *item = grdTahsilat->item(ARow - 1, col);
        if (!item) {
            item = new QTableWidgetItem;
            grdTahsilat->setItem(ARow - 1, col, item);
        }
        item->setText(text);
        if (col != kTutar)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
}

// Raises fFilling for the whole redraw; without it each amount written to the grid would come back
// through CellEdited as an entry and be converted again.
void S::Goster() {
    fFilling = true;
    for (int r = 1; r <= int(fHesap.Satirlar.size()); ++r)
        SatirGoster(r);
    edtFaturaToplami->SetDecimal(fHesap.FaturaToplam);
    edtTahsilatToplami->SetDecimal(fHesap.TahsilatToplami());
    edtKomisyonTutari->SetDecimal(fHesap.KomisyonToplami());
    edtGenelToplam->SetDecimal(fHesap.GenelToplam());
    edtParaUstu->SetDecimal(fHesap.ParaUstu());
    edtKalanTutar->SetDecimal(fHesap.Kalan());
    fFilling = false;
}

// True means that a row of the kind exists, even if nothing was left to put on it; AYok is the
// message when there is none. For ttCheck the focus moves on from the grid to the save button.
bool S::BakiyeAktar(const QString &ATip, const QString &AYok) {
    const std::optional<size_t> row = fHesap.BakiyeAktar(ATip);
    if (!row) {
        Prompt().ErrorBox(AYok);
        return false;
    }
    Goster();
    grdTahsilat->setCurrentCell(int(*row), kTutar);
    if (fTahsilatType == ttCheck)
        btnSave->setFocus();
    return true;
}

void S::btnNakitClick() {
    BakiyeAktar(QStringLiteral("N"), kNakitYok);
}

void S::btnKrediClick() {
    BakiyeAktar(QStringLiteral("K"), kKrediYok);
}

// Closes with kAcikOdeme and without Kontrol, so an incomplete collection does not stop it.
void S::btnAcikClick() {
    done(kAcikOdeme);
}

bool S::Save() {
    // An amount still being typed counts: leaving the cell ends its edit.
    const int row = grdTahsilat->currentRow();
    if (row >= 0 && size_t(row) < fHesap.Satirlar.size()) {
        grdTahsilat->setCurrentCell(row, kFinansTipi);
        if (QTableWidgetItem *item = grdTahsilat->item(row, kTutar)) {
            // Catches a text that CellEdited has not taken. After a normal entry the cell shows
            // Tutar, so the two are equal and nothing is entered twice: at a rate of 30, an entry
            // of 10 shows 300, and entering that again would make 9000.
            const TDecimal typed = TextToDecimalDef(item->text(), TDecimal());
            if (typed != fHesap.Satirlar[size_t(row)].Tutar)
                TutarGir(row + 1, typed);
        }
    }
    // Either refusal leaves the dialog open with its amounts as they are.
    switch (fHesap.Kontrol()) {
    case TTahsilatHesap::TKontrol::Eksik:
        ShowMessageForm(kEksik, mtWarning);
        return false;
    case TTahsilatHesap::TKontrol::Negatif:
        ShowMessageForm(kNegatif, mtWarning);
        return false;
    case TTahsilatHesap::TKontrol::Tamam:
        break;
    }
    done(kTamam);
    return true;
}

// The function keys handled here go no further. The others pass to QDialog, whose Escape handling
// rejects the dialog and so reaches done as well.
void S::keyPressEvent(QKeyEvent *AEvent) {
    switch (AEvent->key()) {
    case Qt::Key_F3:
        if (btnSave->isEnabled())
            Save();
        return;
    case Qt::Key_F5:
        btnNakitClick();
        return;
    case Qt::Key_F6:
        btnKrediClick();
        return;
    case Qt::Key_F7:
        btnAcikClick();
        return;
    default:
        QDialog::keyPressEvent(AEvent);
    }
}

// The choices are saved before the dialog closes, even when the collection is cancelled.
void S::done(int AResult) {
    SettingsWrite();
    QDialog::done(AResult);
}

void S::SettingsWrite() {
    try {
        // With no printer selected, neither index is written, and the choices saved earlier stay.
        if (cbxPrinter->currentIndex() >= 0) {
            WriteIni(kSection, QStringLiteral("DEFAULTPRINTERINDEX"),
                     QString::number(cbxPrinter->currentIndex()));
            if (cbxPrintFRF->currentIndex() >= 0)
                WriteIni(kSection, QStringLiteral("DEFAULTPRINTFRFINDEX"),
                         QString::number(cbxPrintFRF->currentIndex()));
        }
        WriteIni(kSection, QStringLiteral("HIZLISATISYAZICIYAGONDERIM"),
                 chkYazici->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        WriteIni(kSection, QStringLiteral("HIZLISATISYAZARKASAGONDERIM"),
                 chkYazarkasa->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const std::runtime_error &) {
        // A settings file that cannot be written keeps the old choices; the
        // collection itself is not the file's.
    }
}
