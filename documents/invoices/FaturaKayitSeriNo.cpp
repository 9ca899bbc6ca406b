// The invoice form's serial numbers (pnlSeri: the TSeriList of one line) and
// the purchase invoice's expiry dates of all lines at once (pnlSonKulTar).
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "documents/common/FormWidgets.h"
#include "documents/common/SeriLists.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "documents/invoices/FaturaSeriNo.h"
#include "documents/invoices/db/FaturaSeriNoDatabase.h"
#include "stock/lookups/StokLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

using F = TfrmFaturaKayit;

namespace {
// Column indexes, counted from 0. Column 0 holds the line number and row 0 the captions, so the
// data of both grids start at row 1. The first two indexes belong to grdSeri, the third to
// grdSonKul.
constexpr int kSeriNo = 1;
constexpr int kSeriAciklama = 2;
constexpr int kSonKulTarihi = 3;

// The grid moves into the new panel, whose layout takes it as a child below the bold title.
// ATitleLabel may be null; a caller passes it when the title has to change later.
QFrame *Panel(QWidget *AParent, const char *AName, const QString &ATitle, TDocumentGrid *AGrid,
              QLabel **ATitleLabel) {
    auto *panel = new QFrame(AParent);
    panel->setObjectName(QLatin1String(AName));
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    panel->setWindowTitle(ATitle);
    panel->hide();
    auto *layout = new QVBoxLayout(panel);
    auto *title = new QLabel(ATitle, panel);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    if (ATitleLabel)
        *ATitleLabel = title;
    layout->addWidget(AGrid);
    // A grid that was hidden on its own would stay hidden when the panel opens; show() lifts that,
    // and the grid then appears and disappears with its panel.
    AGrid->show();
    panel->resize(560, 360);
    return panel;
}

// The button becomes a child of the panel at once, but it gets its place on screen when the caller
// adds ARow to the panel's layout.
QPushButton *AddButton(QFrame *APanel, QHBoxLayout *ARow, const char *AName,
                       const QString &ACaption) {
    auto *button = new QPushButton(ACaption, APanel);
    button->setObjectName(QLatin1String(AName));
    ARow->addWidget(button);
    return button;
}

// A full stop, comma or slash typed into a date cell is the regional date
// separator.
bool DateSeparatorKey(TDocumentGrid &AGrid, QKeyEvent *AKey) {
    const QString text = AKey->text();
    if (text != QLatin1String(".") && text != QLatin1String(",") && text != QLatin1String("/"))
        return false;
    // The right separator needs no translation and goes its normal way. With "." as the separator,
    // "," and "/" continue below while "." leaves here. A translated key that came back to this
    // function would stop here too, so it can't be sent round again.
    if (text == QString(DateSeparator()))
        return false;
    QWidget *editor = AGrid.Editor();
    if (!editor)
        return false;
    // The editor inserts the text of the key event, so the key code can stay unknown. The true
    // result reports the typed key as used up; otherwise the original character could be entered
    // as well.
    QKeyEvent sep(QEvent::KeyPress, Qt::Key_unknown, AKey->modifiers(), QString(DateSeparator()));
    QCoreApplication::sendEvent(editor, &sep);
    return true;
}

// A date typed in the regional short format, the day and month with one
// digit or two; invalid for anything else.
QDate ParseDate(const QString &AText) {
    const QString text = AText.trimmed();
    QDate date = QDate::fromString(text, ShortDateFormat());
    // The exact format is tried first, then one with single "d" and "M", which also accept two
    // digits. With dd.MM.yyyy, "5.3.2024" fails the first time and reads as 5 March 2024 with
    // d.M.yyyy.
    if (!date.isValid()) {
        QString loose = ShortDateFormat();
        loose.replace(QLatin1String("dd"), QLatin1String("d"));
        loose.replace(QLatin1String("MM"), QLatin1String("M"));
        date = QDate::fromString(text, loose);
    }
    return date;
}
} // namespace

// Needs both grids, mnuUrunSeriNumaralari and popGrid to exist already, and fHareketTipID to be
// set, because the visibility of the expiry date menu item is decided here from the document type.
void F::BuildSeriPanels() {
    // The serial numbers of one line.
    grdSeri->SetColCount(3);
    grdSeri->SetCells(0, 0, QStringLiteral("No"));
    grdSeri->SetCells(kSeriNo, 0, QStringLiteral("Seri Numarası"));
    grdSeri->SetCells(kSeriAciklama, 0, QStringLiteral("Açıklama"));
    grdSeri->SetColumnEditor(kSeriNo, TGridEditor::Text);
    grdSeri->SetColumnEditor(kSeriAciklama, TGridEditor::Text);
    // The text of this label gives way to the stock name whenever mnuSeriNumalariClick opens the
    // panel, which is why the label is kept in lblSeriTop.
    pnlSeri = Panel(this, "pnlSeri", QStringLiteral("%1 İSİMLİ ÜRÜNE AİT SERİ NUMARALARI"), grdSeri,
                    &lblSeriTop);
    lblSeriTop->setObjectName(QStringLiteral("lblSeriTop"));
    auto *seriButtons = new QHBoxLayout;
    seriButtons->addStretch();
    btnSeriOk = AddButton(pnlSeri, seriButtons, "btnSeriOk", QStringLiteral("Tamam"));
    btnSeriClear = AddButton(pnlSeri, seriButtons, "btnSeriClear", QStringLiteral("Temizle"));
    btnSeriCancel = AddButton(pnlSeri, seriButtons, "btnSeriCancel", QStringLiteral("İptal"));
    // The cast holds because Panel() gives its frame a QVBoxLayout; the base class QLayout has no
    // addLayout.
    static_cast<QVBoxLayout *>(pnlSeri->layout())->addLayout(seriButtons);

    // Turns a member function into a slot that runs it through Guarded. The lambdas copy this and
    // the member pointer, since the slots are called long after this method has returned. Every
    // signal connected in this method goes through it.
    const auto guarded = [this](void (F::*AHandler)()) {
        return [this, AHandler] { Guarded([this, AHandler] { (this->*AHandler)(); }); };
    };
    connect(btnSeriOk, &QPushButton::clicked, this, guarded(&F::btnSeriOkClick));
    connect(btnSeriClear, &QPushButton::clicked, this, guarded(&F::btnSeriClearClick));
    connect(btnSeriCancel, &QPushButton::clicked, this, guarded(&F::btnSeriCancelClick));
    const auto add = [this, guarded](TDocumentGrid *AGrid, const char *AName,
                                     const QString &ACaption, const QKeySequence &AKey,
                                     void (F::*AHandler)()) {
        auto *action = new QAction(ACaption, AGrid);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(AKey);
        // While a cell is being edited the focus is in a child of the grid, so the shortcut has to
        // cover the children too. It stays silent when the focus is elsewhere in the form, where
        // the same keys may mean something else.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, guarded(AHandler));
        AGrid->addAction(action);
        return action;
    };
    // With this policy Qt builds the context menu from the grid's own actions, so the addAction
    // call in the lambda above is what puts an entry into the menu.
    grdSeri->setContextMenuPolicy(Qt::ActionsContextMenu);
    MenuItem1 = add(grdSeri, "MenuItem1", QStringLiteral("Satır Sil"),
                    QKeySequence(Qt::CTRL | Qt::Key_D), &F::MenuItem1Click);
    mnuSeriNumarasret1 = add(grdSeri, "mnuSeriNumarasret1", QStringLiteral("Seri Numarası Üret"),
                             QKeySequence(Qt::CTRL | Qt::Key_K), &F::mnuSeriNumarasret1Click);
    SeriNumarasListesi1 =
        add(grdSeri, "SeriNumarasListesi1", QStringLiteral("Seri Numarası Listesi"),
            QKeySequence(Qt::Key_F10), &F::SeriNumarasListesi1Click);

    mnuUrunSeriNumaralari->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    mnuUrunSeriNumaralari->setVisible(true);
    connect(mnuUrunSeriNumaralari, &QAction::triggered, this, guarded(&F::mnuSeriNumalariClick));

    // The expiry dates of every line.
    grdSonKul->SetColCount(4);
    // The captions hold Turkish letters in plain char literals, so they are decoded as UTF-8
    // explicitly.
    const char *headers[] = {"No", "Stok Kodu", "Stok Adı", "Son Kul.Tarihi"};
    for (int c = 0; c < 4; ++c)
        grdSonKul->SetCells(c, 0, QString::fromUtf8(headers[c]));
    // Stock code and name are there to recognise the line. btnSonKulOkClick writes back the date
    // column alone, so an edit in these two would be lost.
    grdSonKul->SetColumnEditor(1, TGridEditor::None);
    grdSonKul->SetColumnEditor(2, TGridEditor::None);
    // Typed as text, so that what does not read as a date can be told apart
    // (and cleared) on "Tamam".
    grdSonKul->SetColumnEditor(kSonKulTarihi, TGridEditor::Text);
    pnlSonKulTar = Panel(this, "pnlSonKulTar", QStringLiteral("ÜRÜN SON KULLANMA TARİHLERİ"),
                         grdSonKul, nullptr);
    auto *sonKulButtons = new QHBoxLayout;
    sonKulButtons->addStretch();
    btnSonKulOk = AddButton(pnlSonKulTar, sonKulButtons, "btnSonKulOk", QStringLiteral("Tamam"));
    btnSonKulClear =
        AddButton(pnlSonKulTar, sonKulButtons, "btnSonKulClear", QStringLiteral("Temizle"));
    static_cast<QVBoxLayout *>(pnlSonKulTar->layout())->addLayout(sonKulButtons);
    connect(btnSonKulOk, &QPushButton::clicked, this, guarded(&F::btnSonKulOkClick));
    connect(btnSonKulClear, &QPushButton::clicked, this, guarded(&F::btnSonKulClearClick));
    // The lambda copies the pointer; a reference to the loop variable would dangle once the loop
    // ends.
    for (TDocumentGrid *grid : {grdSeri, grdSonKul})
        grid->OnKeyDown = [grid](QKeyEvent *AKey) { return DateSeparatorKey(*grid, AKey); };

    mnuSonKullanmaTarihleri = popGrid->addAction(QStringLiteral("Son Kullanma Tarihleri"));
    mnuSonKullanmaTarihleri->setObjectName(QStringLiteral("mnuSonKullanmaTarihleri"));
    mnuSonKullanmaTarihleri->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    // The click handler tests this same visibility, so hiding the item also shuts the function off
    // for the other document types.
    mnuSonKullanmaTarihleri->setVisible(fHareketTipID == HareketTip::AlisFaturasi);
    connect(mnuSonKullanmaTarihleri, &QAction::triggered, this,
            guarded(&F::mnuSonKullanmaTarihleriClick));
}

// ---------------------------------------------------------------------------
// The serial numbers

bool F::SeriNoTakibi(const QString &AStokID) {
    // Text that is no number turns into ID 0. A stock without a row counts as not tracked, the
    // same as one whose flag is other than 1.
    const TDataSet rows = QueryToDataSet(
        Connection(), QStringLiteral("SELECT ISSERINOTAKIP FROM TBL_STOK_MAIN WHERE ID = ?"),
        {AStokID.trimmed().toLongLong()});
    return !rows.IsEmpty() && rows.Value(0, QStringLiteral("ISSERINOTAKIP")).AsInteger() == 1;
}

void F::mnuSeriNumalariClick() {
    if (!mnuUrunSeriNumaralari->isVisible())
        return;
    // An unset Tag reads as 0 and means the user chose the command. With any other value the
    // method gives up silently where it would otherwise show a warning.
    const bool byUser = mnuUrunSeriNumaralari->property("Tag").toInt() == 0;
    const int row = iActiveRow;
    // Row 0 is the caption row. A row out of range and a line without a stock both end up as an
    // empty stok, so one test handles them.
    const QString stok = row >= 1 && row < grdMain->RowCount()
                             ? grdMain->Cells(colStokID, row).trimmed()
                             : QString();
    if (stok.isEmpty()) {
        if (byUser)
            ShowMessageForm(QStringLiteral("Lütfen Bir Stok Seçiniz.!"), mtWarning);
        return;
    }
    if (!SeriNoTakibi(stok)) {
        if (byUser)
            ShowMessageForm(QStringLiteral("Stok Kartında Seri No Takibi İşaretlenmemiş.!"),
                            mtWarning);
        return;
    }
    // The panel remembers its line here. btnSeriOkClick and SeriNumarasListesi1Click read this Tag
    // and not iActiveRow, so they keep to the same line if the active row changes while the panel
    // is open.
    pnlSeri->setProperty("Tag", row);
    lblSeriTop->setText(grdMain->Cells(colStokAdi, row));
    // The line's list hangs as an object on its colNo cell. The holder returned by CellObject
    // lives until this call ends, which keeps the raw pointer valid for the call.
    ShowSeriGrid(*grdSeri, CellObject<TSeriList>(grdMain->Objects(colNo, row)).get(), kSeriNo,
                 kSeriAciklama);
    ShowCentred(*pnlSeri);
    grdSeri->SelectCell(kSeriNo, 1);
    grdSeri->setFocus();
}

// One wording for both checks: btnSeriOkClick shows it as a warning, SeriNoKontrol throws it as an
// error.
QString F::SeriNoBilinmiyor(const QString &ASeriNo) {
    return ASeriNo + QStringLiteral(" Nolu Seri Daha Önce Alış Faturası İle Kaydedilmemiş.!");
}

void F::btnSeriOkClick() {
    const int row = pnlSeri->property("Tag").toInt();
    QStringList numbers;
    QStringList notes;
    for (int r = 1; r < grdSeri->RowCount(); ++r) {
        const QString seri = grdSeri->Cells(kSeriNo, r).trimmed();
        // A row without a number is dropped together with its note, so numbers and notes stay the
        // same length and index i means the same row in both.
        if (seri.isEmpty())
            continue;
        numbers << seri;
        notes << grdSeri->Cells(kSeriAciklama, r);
    }
    // Sales invoices and purchase returns hand goods out, so their numbers have to be known
    // already. Other document types skip the query. An invoice without an ID yet passes 0.
    const bool outgoing =
        fHareketTipID == HareketTip::SatisFaturasi || fHareketTipID == HareketTip::AlisIadeFaturasi;
    if (outgoing && !numbers.isEmpty()) {
        const QString unknown =
            FirstUnknownSeriNo(Connection(), numbers, edtID->text().trimmed().toLongLong());
        if (!unknown.isEmpty()) {
            ShowMessageForm(SeriNoBilinmiyor(unknown), mtWarning);
            // The panel stays open with everything typed, so the number can be corrected, and the
            // line keeps its former list.
            return;
        }
    }
    if (row < 1 || row >= grdMain->RowCount())
        return;
    // The old list is detached first and a new one is built from the grid, so numbers deleted in
    // the panel don't survive. The quantity is touched only if there are numbers.
    grdMain->SetObjects(colNo, row, QVariant());
    if (!numbers.isEmpty()) {
        auto list = std::make_shared<TSeriList>();
        for (qsizetype i = 0; i < numbers.size(); ++i)
            list->AddSeri(numbers[i], notes[i]);
        grdMain->SetObjects(colNo, row, QVariant::fromValue(list));
        // The quantity becomes the count of serial numbers: three filled rows give "3". It is in
        // the cell before the validation runs, and the second write takes up whatever text the
        // validation leaves in miktar. The row is calculated after that, from the final quantity.
        QString miktar = QString::number(numbers.size());
        grdMain->SetCells(colMiktar, row, miktar);
        if (grdMainCellValidate(colMiktar, row, miktar))
            grdMain->SetCells(colMiktar, row, miktar);
        CalculateRow(row, true);
        IsModified = true;
    }
    pnlSeri->hide();
    grdMain->setFocus();
}

void F::btnSeriClearClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Seri Numaralarını Temizlemek İstiyor musunuz?")))
        return;
    // Empties the panel's grid alone; the list of the invoice line changes when "Tamam" is
    // pressed.
    ClearSeriGrid(*grdSeri, kSeriNo, kSeriAciklama);
}

void F::btnSeriCancelClick() {
    // Nothing has to be undone, because edits stay in grdSeri until btnSeriOkClick copies them to
    // the line.
    pnlSeri->hide();
    grdMain->setFocus();
}

void F::MenuItem1Click() {
    const int row = grdSeri->Row();
    if (row < 1 || row >= grdSeri->RowCount())
        return;
    // The editor is closed before its row can disappear from under it.
    grdSeri->CancelEdit();
    grdSeri->RemoveRows(row, 1);
    // RowCount includes the caption row, so 2 keeps one blank row to type in after the last number
    // is deleted.
    if (grdSeri->RowCount() < 2)
        grdSeri->SetRowCount(2);
    grdSeri->Renumber();
}

void F::mnuSeriNumarasret1Click() {
    const std::optional<QString> count =
        Prompt().InputBox(QStringLiteral("Kemvira"),
                          QStringLiteral("Kaç Adet Üretmek İstiyorsunuz ?"), QStringLiteral("1"));
    if (!count)
        return;
    const int selected = grdSeri->Row();
    const QString seri = selected >= 1 && selected < grdSeri->RowCount()
                             ? grdSeri->Cells(kSeriNo, selected).trimmed()
                             : QString();
    if (seri.isEmpty()) {
        ShowMessageForm(
            QStringLiteral("Lütfen Üretilecek Seri Numarasının Bulunduğu Satırı Seçiniz"),
            mtWarning);
        return;
    }
    // The new numbers count on from the numeric part of the selected one, so a serial number
    // without such a part can't serve as a start.
    if (SplitSeriNo(seri).Number.isEmpty()) {
        ShowMessageForm(QStringLiteral("Üretilecek Numara Girilmemiş"), mtWarning);
        return;
    }
    bool ok = false;
    const int n = count->trimmed().toInt(&ok);
    const QString note = grdSeri->Cells(kSeriAciklama, selected);
    // The numbers follow the selected row in order; a row below that already
    // holds a number keeps it and moves down.
    int at = selected;
    // Say row 2 holds A7, row 3 holds B1, and the new numbers are A8 and A9. Row 3 is taken, so a
    // row is inserted for A8 and B1 moves to 4; the same happens at 4, and B1 ends at 5. A blank
    // row is filled without inserting. A count that is no number asks for 0.
    for (const QString &next : NextSeriNos(seri, ok ? n : 0)) {
        ++at;
        if (at >= grdSeri->RowCount())
            grdSeri->AddRow();
        else if (!grdSeri->Cells(kSeriNo, at).trimmed().isEmpty())
            grdSeri->InsertRows(at, 1);
        grdSeri->SetCells(kSeriNo, at, next);
        grdSeri->SetCells(kSeriAciklama, at, note);
    }
    grdSeri->Renumber();
}

void F::SeriNumarasListesi1Click() {
    // Writing starts at the first blank row, or just past the end if there is none. The same pass
    // collects the numbers already in the grid.
    int at = grdSeri->RowCount();
    QSet<QString> present;
    for (int r = 1; r < grdSeri->RowCount(); ++r) {
        const QString seri = grdSeri->Cells(kSeriNo, r).trimmed();
        if (seri.isEmpty())
            at = std::min(at, r);
        else
            present.insert(seri);
    }
    const int row = pnlSeri->property("Tag").toInt();
    const QString stok = row >= 1 && row < grdMain->RowCount()
                             ? grdMain->Cells(colStokID, row).trimmed()
                             : QString();
    // LookupStokID outlives this method, so the destructor sets it back to 0 on every way out,
    // including a cancelled dialog or an exception. Being declared before the dialog, it is
    // destroyed after it, and the dialog has its stock ID for its whole life.
    struct TReset {
        ~TReset() { LookupStokID = 0; }
    } reset;
    LookupStokID = stok.toInt();
    TfrmlstSeriNo list(this, &Connection(), true);
    if (RunModal(list) != QDialog::Accepted)
        return;
    // A reference into the dialog's own data, so the dialog has to stay alive until the loop is
    // done.
    const TDataSet &chosen = list.csSubList();
    for (int i = 0; i < chosen.RecordCount(); ++i) {
        const QString seri = chosen.Value(i, QStringLiteral("SERINO")).AsString().trimmed();
        // Adding each accepted number to the set also catches a number that occurs twice in the
        // selection, not just those already in the grid.
        if (seri.isEmpty() || present.contains(seri))
            continue;
        present.insert(seri);
        while (at >= grdSeri->RowCount())
            grdSeri->AddRow();
        grdSeri->SetCells(kSeriNo, at, seri);
        grdSeri->SetCells(kSeriAciklama, at,
                          chosen.Value(i, QStringLiteral("ACIKLAMA")).AsString());
        grdSeri->AddRow();
        ++at;
    }
    grdSeri->Renumber();
}

// Repeats the check of btnSeriOkClick over all lines at once, on the connection the caller hands
// in. It throws instead of showing a message, so the caller can't carry on past an unknown number
// by accident.
void F::SeriNoKontrol(TConnection &AConn) {
    if (fHareketTipID != HareketTip::SatisFaturasi && fHareketTipID != HareketTip::AlisIadeFaturasi)
        return;
    QStringList numbers;
    // The filter is lifted so that filtered lines are checked too. It is put back before the
    // query, so the grid looks as the user left it when the error is thrown.
    const bool filtered = grdMain->FilterActive();
    grdMain->SetFilterActive(false);
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        // Lines marked as deleted and lines without a stock don't count, so a number left on them
        // can't block the document.
        if (grdMain->Cells(colIsDelete, r).trimmed() == QLatin1String("1") ||
            grdMain->Cells(colStokID, r).trimmed().isEmpty())
            continue;
        if (const auto list = CellObject<TSeriList>(grdMain->Objects(colNo, r)))
            for (const auto &s : list->All())
                numbers << s->SeriNo;
    }
    grdMain->SetFilterActive(filtered);
    if (numbers.isEmpty())
        return;
    const QString unknown =
        FirstUnknownSeriNo(AConn, numbers, edtID->text().trimmed().toLongLong());
    if (!unknown.isEmpty())
        throw EDatabaseError(SeriNoBilinmiyor(unknown));
}

// ---------------------------------------------------------------------------
// The expiry dates

void F::mnuSonKullanmaTarihleriClick() {
    if (!mnuSonKullanmaTarihleri->isVisible())
        return;
    grdSonKul->ClearRows();
    // Both grids get the same number of rows, so row r is the same invoice line in each.
    // btnSonKulOkClick relies on this when it copies the dates back by row number.
    grdSonKul->SetRowCount(grdMain->RowCount());
    grdSonKul->Renumber();
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        grdSonKul->SetCells(1, r, grdMain->Cells(colStokKodu, r));
        grdSonKul->SetCells(2, r, grdMain->Cells(colStokAdi, r));
        grdSonKul->SetCells(kSonKulTarihi, r, grdMain->Cells(colSonKullanmaTarihi, r));
    }
    ShowCentred(*pnlSonKulTar);
    grdSonKul->setFocus();
}

void F::btnSonKulOkClick() {
    grdSonKul->CancelEdit();
    // The smaller count keeps the loop inside both grids if their row counts differ by now.
    const int rows = std::min(grdSonKul->RowCount(), grdMain->RowCount());
    for (int r = 1; r < rows; ++r) {
        // A blank or unreadable cell clears the date of its line. A readable one is rewritten in
        // the full format: with dd.MM.yyyy, "5.3.2024" becomes "05.03.2024".
        const QDate date = ParseDate(grdSonKul->Cells(kSonKulTarihi, r));
        grdMain->SetCells(colSonKullanmaTarihi, r,
                          date.isValid() ? date.toString(ShortDateFormat()) : QString());
    }
    IsModified = true;
    pnlSonKulTar->hide();
}

void F::btnSonKulClearClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Son Kullanma Tarihlerini Temizlemek İstiyor musunuz?")))
        return;
    // Blanks the dates in the panel; the invoice lines keep theirs until btnSonKulOkClick copies
    // the blanks over.
    for (int r = 1; r < grdSonKul->RowCount(); ++r)
        grdSonKul->SetCells(kSonKulTarihi, r, QString());
}
