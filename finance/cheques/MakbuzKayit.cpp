/*
 * Runs the receipt form that applies one operation to a list of cheques or notes, with the family
 * and the column numbers telling the two apart. The operation chosen in the header comes first: it
 * empties the account, cash box and bank, enables those it uses and decides whether amounts can be
 * edited. The picker then takes its filter from that operation through list variables shared with
 * the picker forms, and the chosen IDs are read one by one from the database into the grid rows.
 * Totals and the average due date are worked out from the document's lines, not from the grid's
 * text, and again just before a save. While rows are listed, the operation and, for some
 * operations, the account are kept from changing.
 */
#include "finance/cheques/MakbuzKayit.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/FormWidgets.h"
#include "finance/cheques/EvrakListValues.h"
#include "finance/cheques/EvrakLists.h"
#include "finance/cheques/EvrakPopups.h"
#include "finance/cheques/MakbuzKind.h"
#include "finance/cheques/VadeOrtalama.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "finance/money/VoucherSave.h"
#include "money/MasrafLists.h"
#include "money/MoneyListValues.h"
#include "money/MoneyLists.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace {
const QString kMoney = QStringLiteral("0,.#0");
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}
// Inner spaces are dropped before parsing, so "1 250" is read as 1250; text that is no number
// gives zero instead of an error.
TDecimal Number(const QString &AText) {
    QString text = AText.trimmed();
    text.remove(QLatin1Char(' '));
    return TextToDecimalDef(text, TDecimal());
}
} // namespace

// AKind is kept by reference and also supplies the family to the base, so it must outlive the
// form.
TfrmEvrakMakbuzKayit::TfrmEvrakMakbuzKayit(const TMakbuzKind &AKind, QWidget *parent,
                                           TConnection *AConn)
    : TfrmEvrakBelge(AKind.Family(), parent, AConn), fKind(AKind) {
    const bool cek = Family().IsCek;
    setObjectName(cek ? S("frmCekMakbuzKayit") : S("frmSenetMakbuzKayit"));
    setWindowTitle(cek ? S("Çek Makbuzları") : S("Senet Makbuzları"));
    fTableName = Family().Stem + S("_MAKBUZ_MAIN");
    // The header's defaults are the note layout. A cheque has the account number at 6, which moves
    // the currency, amount and description columns up by one, and the bank ID at 12, which puts
    // the document ID at 13 instead of 11. The numbers must be settled before BuildGrid, which
    // places its columns by them.
    if (cek) {
        colHesapNo = 6;
        colDovizID = 7;
        colDovizKuru = 8;
        colDovizTutari = 9;
        colTutar = 10;
        colAciklama = 11;
        colBankaID = 12;
        colEvrakID = 13;
    }
    BuildHeader();
    BuildGrid();
    BuildMenu();
    FormCreate();
    fFormVersion = 1;
}

TfrmEvrakMakbuzKayit::~TfrmEvrakMakbuzKayit() = default;

// The combo's index is passed as the operation's number. The blank item is added first as index 0,
// so the operations start at 1 in the order of Islemler; reordering them would shift the codes
// compared elsewhere in the form.
const TMakbuzIslem *TfrmEvrakMakbuzKayit::Islem() const {
    return Family().Islem(cbxIslemTipi->currentIndex());
}

// The left column takes the document, account and description fields, the right one the operation,
// cash box and bank. KasaListIsPos is set only around the cash box list and reset after it,
// because it lives outside this form and would otherwise narrow later lists too.
void TfrmEvrakMakbuzKayit::BuildHeader() {
    const std::vector<QWidget *> columns = FieldColumns(pnlTop, 2);
    TFieldGrid grid(columns[0]), second(columns[1]);
    // The operation is bound first: loading it empties the account, cash box
    // and bank before their own values arrive.
    cbxIslemTipi = second.Make<QComboBox>(S("cbxIslemTipi"));
    cbxIslemTipi->addItem(QString());
    for (const TMakbuzIslem &islem : Family().Islemler)
        cbxIslemTipi->addItem(islem.Caption);
    Bind(cbxIslemTipi, S("ISLEMTIPI")).SetCaption(S("İşlem Tipi")).ItemIndex(0).Initial(1);
    // Connected only after the items are in: the first item added moves the index from -1 to 0,
    // and the handler would then use lkKasa and lkBanka while they are still null.
    connect(cbxIslemTipi, &QComboBox::currentIndexChanged, this, [this] { cbxIslemTipiChange(); });
    cbxIslemTipi->installEventFilter(this);

    // Only the first chosen row counts; a list accepted without a row leaves edtID as it was.
    AddBelgeKodu(grid, [this] {
        TfrmlstEvrakMakbuz list(Family(), this, &Connection());
        if (RunModal(list) == QDialog::Accepted && list.csSubList().RecordCount() > 0)
            edtID->setText(list.csSubList().Value(0, S("ID")).AsString());
    });
    AddBelgeTarihi(grid);
    // AccountLocked shows the refusal itself, so this condition both blocks the lookup and tells
    // the user why.
    AddCari(grid).When([this] { return !AccountLocked(); }).ClearsOnDelete().UnsetWhenBlank();
    // Every key of the account's code is seen first while cheques lock it.
    edtCariKodu->installEventFilter(this);
    AddVadeOrtalamasi(grid);
    AddMasraf(grid);
    AddAciklama(grid);

    second.Row(S("İşlem Tipi"), cbxIslemTipi);
    const bool cek = Family().IsCek;
    edtKasaAdi = second.Make<QLineEdit>(S("edtKasaAdi"));
    edtKasaAdi->setReadOnly(true);
    Bind(edtKasaAdi, S("KASAADI")).SetCaption(S("Kasa Adı")).LoadOnly();
    lkKasa = &AddLookup(second, S("edtKasaKodu"), S("Kasa Kodu"), S("KASAKODU"), S("edtKasaID"),
                        S("KASAID"), {edtKasaAdi});
    lkKasa->NameBinding().LoadOnly();
    // Only the cash boxes that are no registers.
    lkKasa->List<TfrmlstKasa>(S("KASAKODU"))
        .Around([] { KasaListIsPos = false; }, [] { KasaListIsPos.reset(); })
        .Takes(S("KASAADI"), edtKasaAdi)
        .ClearsOnDelete()
        .UnsetWhenBlank();
    edtKasaKodu = lkKasa->NameEdit();
    edtKasaID = lkKasa->IDEdit();
    edtBankaAdi = second.Make<QLineEdit>(S("edtBankaAdi"));
    edtBankaAdi->setReadOnly(true);
    Bind(edtBankaAdi, S("BANKAADI")).SetCaption(S("Banka Adı")).LoadOnly();
    lkBanka = &AddLookup(second, S("edtBankaKodu"), S("Banka Kodu"), S("BANKAKODU"),
                         S("edtBankaID"), S("BANKAID"), {edtBankaAdi});
    lkBanka->NameBinding().LoadOnly();
    lkBanka->List<TfrmlstBanka>(S("BANKAKODU"))
        .Takes(S("BANKAADI"), edtBankaAdi)
        .ClearsOnDelete()
        .UnsetWhenBlank();
    edtBankaKodu = lkBanka->NameEdit();
    edtBankaID = lkBanka->IDEdit();
    // For cheques the lists choose one of the two: a bank empties the cash
    // box and the reverse. For notes both may stand until the save.
    if (cek) {
        lkKasa->OnChosen([this] { lkBanka->Clear(); });
        lkBanka->OnChosen([this] { lkKasa->Clear(); });
    }

    TFieldGrid totals(pnlBottom);
    edtToplamTutar =
        AddField<TNumberEdit>(totals, S("edtToplamTutar"), S("TOPLAMTUTAR"), S("Toplam Tutar"));
    edtToplamTutar->SetDisplayFormat(kMoney);
    edtToplamTutar->setReadOnly(true);
    fBindings.Find(edtToplamTutar)->LoadOnly();
}

void TfrmEvrakMakbuzKayit::BuildGrid() {
    const TEvrakFamily &f = Family();
    // One more than colEvrakID, the last column of either layout: 13 + 1 for cheques, 11 + 1 for
    // notes.
    grdMain->SetColCount(f.IsCek ? 14 : 12);
    grdMain->SetCells(0, 0, S("No"));
    grdMain->SetCells(2, 0, S("ID"));
    grdMain->SetCells(3, 0, S("IsDelete"));
    auto shown = [](int ACol, const QString &AColumn, int AWidth) {
        return TLineColumn{ACol, AColumn, AWidth, std::nullopt, true};
    };
    // The amount is built without the helper because its last flag keeps the default;
    // cbxIslemTipiChange switches its editing by operation.
    TLineColumn tutar{colTutar, S("TUTAR"), 110};
    tutar.DisplayFormat = kMoney;
    TLineColumn dovizTutari = shown(colDovizTutari, S("DOVIZTUTARI"), 0);
    dovizTutari.DisplayFormat = kMoney;
    std::vector<TLineColumn> columns{shown(colNumara, f.NoColumn, 90),
                                     shown(colVadeTarihi, S("VADETARIHI"), 90),
                                     shown(colBanka, f.IsCek ? S("BANKAADI") : S("KEFIL"), 160),
                                     shown(colDovizID, S("DOVIZID"), 0),
                                     shown(colDovizKuru, S("DOVIZKURU"), 0),
                                     dovizTutari,
                                     tutar,
                                     shown(colAciklama, S("ACIKLAMA"), 200),
                                     shown(colEvrakID, f.IdColumn, 0)};
    // Each entry carries its own grid column number, so these two can be appended last although
    // they stand at 6 and 12. For notes both numbers are -1 and must not be used.
    if (f.IsCek) {
        columns.push_back(shown(colHesapNo, S("HESAPNO"), 100));
        columns.push_back(shown(colBankaID, S("BANKAID"), 0));
    }
    BindDocument(fKind, columns);
    grdMain->SetCells(colEvrakID, 0, QString());
    // The hidden columns still hold data: FillRows writes the currency values and IDs there, and
    // EvrakIDOfRow reads the document ID back.
    std::vector<int> hidden{2, 3, colDovizID, colDovizKuru, colDovizTutari, colEvrakID};
    if (f.IsCek)
        hidden.push_back(colBankaID);
    for (int c : hidden)
        grdMain->HideColumn(c);
    // A row removed: the totals follow.
    connect(mnuSatirSil, &QAction::triggered, this, [this] { CalculateTotal(); });
}

void TfrmEvrakMakbuzKayit::BuildMenu() {
    popGrid->addSeparator();
    CariKartnaGit1 = popGrid->addAction(S("Cari Kartına Git"));
    CariKartnaGit1->setObjectName(S("CariKartnaGit1"));
    CariKartnaGit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    DurumRaporu1 =
        popGrid->addAction(Family().IsCek ? S("Çek Durum Raporu") : S("Senet Durum Raporu"));
    DurumRaporu1->setObjectName(S("DurumRaporu1"));
    DurumRaporu1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // A shortcut of this context works only while the focus is in a widget that owns the action or
    // in its children. The closed popup never has the focus, so the actions are added to the form
    // as well.
    for (QAction *a : {CariKartnaGit1, DurumRaporu1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(CariKartnaGit1, &QAction::triggered, this,
            [this] { Guarded([this] { CariKartinaGitClick(); }); });
    connect(DurumRaporu1, &QAction::triggered, this,
            [this] { Guarded([this] { DurumRaporuClick(); }); });
    N4->setVisible(true);
    MuhasebeFiineGit1->setVisible(true);
}

// All three tests must hold for a row to be empty. An amount that is set to zero is not null, so
// such a row still counts as a line.
bool TfrmEvrakMakbuzKayit::LineIsEmpty(const TDocumentRow &ALine) const {
    // Every column but the amount is the picked cheque's: a row is a line
    // while it names one.
    return ALine.Text(Family().NoColumn).trimmed().isEmpty() && ALine.Id(Family().IdColumn) <= 0 &&
           ALine.IsNull(QStringLiteral("TUTAR"));
}

// Row 0 is the header. Hidden rows and rows without a number are passed over, so the locks on
// operation and account lift once no visible row names a cheque or note.
bool TfrmEvrakMakbuzKayit::EvrakListed() const {
    for (int row = 1; row < grdMain->RowCount(); ++row)
        if (!grdMain->IsRowHidden(row) && !grdMain->Cells(colNumara, row).trimmed().isEmpty())
            return true;
    return false;
}

void TfrmEvrakMakbuzKayit::cbxIslemTipiChange() {
    // Emptied on every change, so that no account, cash box or bank of the former operation stays
    // behind in a field that is about to be disabled.
    for (TLookupField *lookup : {lkCari, lkKasa, lkBanka})
        lookup->Clear();
    const int code = cbxIslemTipi->currentIndex();
    const TMakbuzIslem *islem = Islem();
    // The blank item has no operation and falls to Hicbiri, which disables all three pairs.
    // BankaYadaKasa enables both the bank and the cash box, Banka the bank alone.
    const TMakbuzSide side = islem ? islem->Side : TMakbuzSide::Hicbiri;
    const bool cari = side == TMakbuzSide::Cari;
    const bool banka = side == TMakbuzSide::Banka || side == TMakbuzSide::BankaYadaKasa;
    const bool kasa = side == TMakbuzSide::BankaYadaKasa;
    for (QWidget *w : {static_cast<QWidget *>(edtCariKodu), static_cast<QWidget *>(edtCariAdi)})
        w->setEnabled(cari);
    for (QWidget *w : {static_cast<QWidget *>(edtBankaKodu), static_cast<QWidget *>(edtBankaAdi)})
        w->setEnabled(banka);
    for (QWidget *w : {static_cast<QWidget *>(edtKasaKodu), static_cast<QWidget *>(edtKasaAdi)})
        w->setEnabled(kasa);
    // Only codes 10 and 11 open the amount for typing; under the others, the blank item included,
    // it stays as FillRows worked it out.
    grdMain->SetColumnReadOnly(colTutar, !(code == 10 || code == 11));
}

void TfrmEvrakMakbuzKayit::cbxIslemTipiEnter() {
    if (!EvrakListed())
        return;
    ShowMessageForm(QStringLiteral("Listede %1 Bilgisi Mevcut İken İşlem Tipi Değiştirilemez.!")
                        .arg(Family().Word),
                    mtWarning);
    grdMain->setFocus();
}

// Not a plain query: when it answers true it has already shown the message and moved the focus.
// Call it only where the user is really trying to change the account.
bool TfrmEvrakMakbuzKayit::AccountLocked() {
    const int code = cbxIslemTipi->currentIndex();
    if ((code != 2 && code != 3 && code != 9) || !EvrakListed())
        return false;
    ShowMessageForm(QStringLiteral("Listede %1 Bilgisi Mevcut İken Cari Bilgisi Değiştirilemez.!")
                        .arg(Family().Word),
                    mtWarning);
    grdMain->setFocus();
    return true;
}

bool TfrmEvrakMakbuzKayit::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Returning false lets the combo still receive its focus event, even though the focus may
    // already have been sent to the grid.
    if (AWatched == cbxIslemTipi && AEvent->type() == QEvent::FocusIn) {
        cbxIslemTipiEnter();
        return false;
    }
    // The lock is tested last, so its message appears only for a key pressed in this field.
    // Returning true swallows that key, Tab included.
    if (AWatched == edtCariKodu && AEvent->type() == QEvent::KeyPress && AccountLocked())
        return true;
    return TfrmGridTanim::eventFilter(AWatched, AEvent);
}

// The operation's handler is called directly because the combo sends no signal when its index ends
// up unchanged, and the enabled fields would then not be set again. The base clears first, so that
// the date read here is the one it leaves.
void TfrmEvrakMakbuzKayit::Clear() {
    TfrmGridTanim::Clear();
    edtVadeOrt->SetDate(DocumentDate());
    edtVadeOrtGunu->SetDecimal(TDecimal());
    cbxIslemTipiChange();
}

void TfrmEvrakMakbuzKayit::DocumentLoaded() {
    // The cheques' due dates are shown as the picker puts them in.
    for (TDocumentRow &line : Document().Lines())
        line.Set(S("VADETARIHI"), TMakbuzKind::DueOf(line).toString(ShortDateFormat()));
    grdMain->RefreshLines();
    // The total stays as loaded; the average comes from the rows.
    const TDecimal total = edtToplamTutar->Decimal();
    // This overwrites the total, so the loaded figure is put back below. A document stored with
    // 1000 whose rows add up to 990 shows 1000 until the next recalculation, at the latest on
    // saving.
    CalculateTotal();
    edtToplamTutar->SetDecimal(total);
}

// The sum does not depend on the date; the call is made for the average due date that is shown
// along with it.
void TfrmEvrakMakbuzKayit::edtBelgeTarihiExit() {
    TfrmEvrakBelge::edtBelgeTarihiExit();
    CalculateTotal();
}

// Deleted lines count neither in the sum nor in the average: with 500, 250 and a deleted 100 the
// total is 750 and two rows go to ShowVadeOrtalama. Without a document the fields are left
// untouched.
void TfrmEvrakMakbuzKayit::CalculateTotal() {
    if (!HasDocument())
        return;
    TDecimal total;
    std::vector<TVadeRow> rows;
    for (const TDocumentRow &line : Document().Lines())
        if (!line.IsDeleted()) {
            total += line.Decimal(S("TUTAR"));
            rows.push_back({line.Decimal(S("TUTAR")), TMakbuzKind::DueOf(line)});
        }
    edtToplamTutar->SetDecimal(total);
    ShowVadeOrtalama(rows);
}

bool TfrmEvrakMakbuzKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    if (!TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue))
        return false;
    // Values set while the form fills itself are left alone. A typed amount is rewritten in the
    // money format, and one that cannot be read becomes zero.
    if (!fFilling && ACol == colTutar)
        AValue = FormatFloat(kMoney, Number(AValue));
    return true;
}

bool TfrmEvrakMakbuzKayit::btnSaveClick() {
    if (JobRunning() || !HasDocument())
        return false;
    // The stored total must match the rows being saved, so the loaded total that DocumentLoaded
    // preserved gives way to the sum here.
    CalculateTotal();
    return SaveDocument(MakbuzAccess(Access(), Document()));
}

void TfrmEvrakMakbuzKayit::DocumentSaved() {
    TfrmGridTanim::DocumentSaved();
    VoucherSaved(*this, false);
}

void TfrmEvrakMakbuzKayit::PickEvrak() {
    const TMakbuzIslem *islem = Islem();
    if (!islem) {
        ShowMessageForm(S("İşlem Tipi Seçimi Yapılmamış.!"), mtWarning);
        return;
    }
    // The picker is told what to list through these shared variables, so they have to be set
    // before it is created. The account is zero unless the operation is limited to one account, in
    // which case picking without an account is refused.
    ListEvrakCariID = 0;
    if (islem->AccountOnly) {
        if (edtCariID->text().trimmed().isEmpty()) {
            ShowMessageForm(S("Cari Seçimi Yapılmamış.!"), mtWarning);
            edtCariKodu->setFocus();
            return;
        }
        ListEvrakCariID = edtCariID->text().toLongLong();
    }
    ListEvrakIslemTipi = islem->Code;
    ListHareketTipID = 0;
    QList<qint64> chosen;
    {
        // The list lives only inside this block, so the chosen IDs are copied out before it is
        // destroyed. A cancelled list leaves chosen empty.
        std::unique_ptr<TfrmlstEvrak> list =
            Family().IsCek
                ? std::unique_ptr<TfrmlstEvrak>(new TfrmlstCek(true, this, &Connection()))
                : std::unique_ptr<TfrmlstEvrak>(new TfrmlstSenet(true, this, &Connection()));
        if (RunModal(*list) == QDialog::Accepted)
            for (int i = 0; i < list->csSubList().RecordCount(); ++i)
                chosen << list->csSubList().Value(i, S("ID")).AsLargeInt();
    }
    // Reset after an accepted and a cancelled list alike, or the next list opened elsewhere would
    // inherit this operation and account.
    ListEvrakIslemTipi = 0;
    ListHareketTipID = 0;
    ListEvrakCariID = 0;
    FillRows(chosen);
    CalculateTotal();
}

// Writes over the rows from the active one down. Three IDs starting at row 2 fill rows 2, 3 and 4
// and leave iActiveRow at 5. An amount of 1000 of which receipts moved 400 comes in as 600.
void TfrmEvrakMakbuzKayit::FillRows(const QList<qint64> &AIDs) {
    const TEvrakFamily &f = Family();
    pBar->setMaximum(int(AIDs.size()));
    int step = 0;
    for (const qint64 id : AIDs) {
        pBar->setValue(++step);
        TStoredProc sp(&Connection());
        sp.SetProcedureName(f.Procedure("DETAY_LIST"));
        sp.Parameters.Refresh();
        sp.ParamByName(S("@ID")) = id;
        sp.Open();
        // An ID with no record takes no row, so the next one lands where it would have been.
        if (sp.IsEmpty())
            continue;
        // Row 0 is the header and must not be written, even when no row is active yet.
        const int row = std::max(1, iActiveRow);
        const auto v = [&](const char *AField) { return sp.FieldByName(QLatin1String(AField)); };
        SetCell(colEvrakID, row, QString::number(id));
        SetCell(colNumara, row, sp.FieldByName(f.NoColumn).AsString());
        SetCell(colVadeTarihi, row,
                v("VADETARIHI").AsDateTime().date().toString(ShortDateFormat()));
        if (f.IsCek) {
            SetCell(colBanka, row, v("BANKAADI").AsString());
            SetCell(colHesapNo, row, v("HESAPNO").AsString());
            SetCell(colBankaID, row, v("BANKAID").AsString());
        } else {
            SetCell(colBanka, row, v("KEFIL").AsString());
        }
        SetCell(colDovizID, row, v("DOVIZID").AsString());
        SetCell(colDovizKuru, row, FloatToStr(v("DOVIZKURU").AsDecimal()));
        SetCell(colDovizTutari, row, FloatToStr(v("DOVIZTUTARI").AsDecimal()));
        // What is still open of it: its amount less what receipts moved.
        SetCell(colTutar, row,
                FormatFloat(kMoney, v("TUTAR").AsDecimal() - v("MAKBUZTUTARI").AsDecimal()));
        SetCell(colAciklama, row, v("ACIKLAMA").AsString());
        // Gives the next ID a row to land in. After the last one a blank row remains, which
        // LineIsEmpty does not take for a line.
        grdMain->AddRow();
        iActiveRow = row + 1;
    }
    pBar->setValue(0);
    grdMain->Renumber();
    // Goes by the IDs handed in, so a cancelled picker does not mark the document as changed.
    if (!AIDs.isEmpty())
        IsModified = true;
}

QString TfrmEvrakMakbuzKayit::EvrakIDOfRow(int ARow) const {
    return grdMain->Cells(colEvrakID, ARow);
}

// With no operation chosen there is no movement type to open a slip for; nothing opens, yet the
// click still counts as handled.
bool TfrmEvrakMakbuzKayit::MuhasebeFiineGit1Click() {
    if (!TfrmGridTanim::MuhasebeFiineGit1Click())
        return false;
    if (const TMakbuzIslem *islem = Islem())
        OpenLedgerSlip(QString::number(islem->HareketTipID));
    return true;
}

bool TfrmEvrakMakbuzKayit::FormKeyDown(QKeyEvent *AKey) {
    QWidget *focused = KeyReceiver();
    // A cell's editor is a child of the grid and may hold the focus itself, so descendants count
    // as being in the grid.
    const bool inGrid = focused && (focused == grdMain || grdMain->isAncestorOf(focused));
    if (AKey->key() == Qt::Key_F10 && AKey->modifiers() == Qt::NoModifier && inGrid) {
        // F10 is used up even during cell editing, but the picker stays closed then, since
        // FillRows would write over the row being edited.
        if (!grdMain->IsEditing())
            Guarded([this] { PickEvrak(); });
        return true;
    }
    return TfrmGridTanim::FormKeyDown(AKey);
}

TfrmCekMakbuzKayit::TfrmCekMakbuzKayit(QWidget *parent, TConnection *AConn)
    : TfrmEvrakMakbuzKayit(CekMakbuzKind(), parent, AConn) {}
TfrmSenetMakbuzKayit::TfrmSenetMakbuzKayit(QWidget *parent, TConnection *AConn)
    : TfrmEvrakMakbuzKayit(SenetMakbuzKind(), parent, AConn) {}
