// The invoice form's produce tags: the registry's tags of the vehicle in the
// panel pnlKunye (grdKunye), and one tag on a line as the TKunye object of
// its KunyeNo cell, picked in the panel or typed by its number. The tag is
// saved and loaded with its line (FaturaKayitSave.cpp).
#include "core/config/Settings.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "documents/common/FormWidgets.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "documents/invoices/HksClient.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

using F = TfrmFaturaKayit;

namespace {
// Asks the registry for the tags of the plate, lists them in the panel's grid and puts one of them
// on an invoice line. A query starts from the plate field, or silently when a tag is needed and
// the grid is still empty. A tag is then picked in the panel or found by its typed number, and
// both ways store a tag object on the line's tag cell. The query can outlive the form, so its bool
// result says whether the form still exists, and a caller must stop at once on false.
constexpr int kKunyeNo = 1;
constexpr int kUrunAdi = 2;
constexpr int kMiktar = 3;

// Enter in the tag grid while the panel is open for picking.
class TKunyeEnter : public QObject {
public:
    // APick answers whether it took the key. On false Enter goes on to the grid, which is the case
    // while the panel is open only for reading.
    TKunyeEnter(QObject *AParent, std::function<bool()> APick)
        : QObject(AParent), fPick(std::move(APick)) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override {
        if (AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && fPick())
                return true;
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<bool()> fPick;
};
} // namespace

void F::BuildKunye() {
    pnlKunye->setWindowTitle(QStringLiteral("KÜNYE BİLGİLERİ"));
    auto *layout = new QVBoxLayout(pnlKunye);
    auto *title = new QLabel(QStringLiteral("KÜNYE BİLGİLERİ"), pnlKunye);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    lblKunyeStokAdi = new QLabel(pnlKunye);
    lblKunyeStokAdi->setObjectName(QStringLiteral("lblKunyeStokAdi"));
    layout->addWidget(lblKunyeStokAdi);
    layout->addWidget(grdKunye);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnKunyeSec = new QPushButton(QStringLiteral("Seç"), pnlKunye);
    btnKunyeSec->setObjectName(QStringLiteral("btnKunyeSec"));
    // The visibility of this button is the panel's mode: double click and Enter pick a tag only
    // while it is shown. KunyeListesi shows it, and a query that opens the panel hides it.
    btnKunyeSec->hide();
    btnKunyeKapat = new QPushButton(QStringLiteral("Kapat"), pnlKunye);
    btnKunyeKapat->setObjectName(QStringLiteral("btnKunyeKapat"));
    buttons->addWidget(btnKunyeSec);
    buttons->addWidget(btnKunyeKapat);
    layout->addLayout(buttons);
    pnlKunye->resize(760, 360);

    // The ten read-only columns (the variants lay out their own headers).
    grdKunye->SetColCount(10);
    const char *const headers[] = {"No",         "Künye No",     "Ürün Adı",    "Miktar",
                                   "Birim",      "Üretici Adı",  "Üretim Yeri", "Üretim Şekli",
                                   "Ürün Cinsi", "Üretim Tarihi"};
    for (int c = 0; c < 10; ++c) {
        grdKunye->SetCells(c, 0, QString::fromUtf8(headers[c]));
        grdKunye->SetColumnReadOnly(c, true);
    }
    // The header row and the number column get an invalid QColor, meaning no colour of their own.
    // The other cells alternate by row.
    grdKunye->OnCellColor = [](int ACol, int ARow) {
        if (ACol == 0 || ARow < 1)
            return QColor();
        return ARow % 2 ? TDocumentGrid::OddRowColor() : TDocumentGrid::EvenRowColor();
    };

    connect(edtAracPlakaNo, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtAracPlakaNoButtonClick(); }); });
    // Qt emits editingFinished on Enter and again when the focus leaves, so the handler relies on
    // bKunyeSorgulandi to ask only once.
    connect(edtAracPlakaNo, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { edtAracPlakaNoExit(); }); });
    connect(btnKunyeSec, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnKunyeSecClick(); }); });
    connect(btnKunyeKapat, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnKunyeKapatClick(); }); });
    connect(grdKunye, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        if (btnKunyeSec->isVisible())
            Guarded([this] { btnKunyeSecClick(); });
    });
    // The grid is the filter's parent, so the filter is deleted with it.
    grdKunye->installEventFilter(new TKunyeEnter(grdKunye, [this] {
        if (!btnKunyeSec->isVisible())
            return false;
        Guarded([this] { btnKunyeSecClick(); });
        return true;
    }));
    connect(grdKunye, &TDocumentGrid::TopLeftClicked, this,
            [this] { ShowGridFind(*grdKunye, this, QStringLiteral("grdKunyeFind")); });
}

// The automatic query runs only with a registry user name, a plate and no earlier query. The
// field's button skips these checks and can ask again for the same plate.
void F::edtAracPlakaNoExit() {
    if (ReadIni(kHksSection, QStringLiteral("USERNAME")).trimmed().isEmpty() ||
        edtAracPlakaNo->text().trimmed().isEmpty() || bKunyeSorgulandi)
        return;
    edtAracPlakaNoButtonClick();
}

void F::edtAracPlakaNoButtonClick() {
    KunyeSorgusu();
}

// Returns false only when the form was destroyed while waiting. A missing plate, an error, an
// empty answer and an outdated one all return true, so true does not mean that tags were found.
bool F::KunyeSorgusu() {
    // The registry is being asked already: its answer comes to this query.
    if (fKunyeSorgusuSuruyor)
        return true;
    // Set before the request, so that leaving the plate field again does not start a second one.
    // If it is found cleared after the answer, the answer is dropped.
    bKunyeSorgulandi = true;
    const QString plaka = edtAracPlakaNo->text().trimmed();
    if (plaka.isEmpty()) {
        ShowMessageForm(QStringLiteral("Plaka Numarası Olmadan Künye Sorgulaması Yapılamaz.!"),
                        mtWarning);
        return true;
    }
    EmptyGrid(*grdKunye);

    THksClient client(THksAyarlari::Oku());
    client.TimeoutMs = HksTimeoutMs;
    // The pointer turns null when the form is destroyed, which makes it the one thing to test
    // before a member is touched after the wait.
    const QPointer<F> self(this);
    TKunyeSorgusu sorgu;
    {
        // The windows keep painting while the registry answers, for no longer
        // than the time-out; the form may be closed meanwhile.
        fKunyeSorgusuSuruyor = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // The destructor restores the cursor and the flag on every way out, an exception included.
        // The flag is a member, so it is reset only if the form still lives.
        struct TDone {
            const QPointer<F> &Form;
            ~TDone() {
                QApplication::restoreOverrideCursor();
                if (Form)
                    Form->fKunyeSorgusuSuruyor = false;
            }
        } done{self};
        sorgu = KunyeSorgula(client, edtBelgeTarihi->Date(), plaka);
    }
    if (!self)
        return false;
    // A new document or another plate while the registry answered: the
    // answer is not theirs.
    if (!bKunyeSorgulandi || edtAracPlakaNo->text().trimmed() != plaka)
        return true;

    switch (sorgu.Sonuc) {
    case TKunyeSorgusu::TSonuc::Hata:
        ShowMessageForm(sorgu.Mesaj, mtError);
        return true;
    case TKunyeSorgusu::TSonuc::Bulunamadi:
        ShowMessageForm(sorgu.Mesaj, mtWarning);
        return true;
    case TKunyeSorgusu::TSonuc::Bulundu:
        break;
    }
    // One row for the header, one for each tag and a spare one at the end: three tags make five
    // rows, with the tags in rows 1 to 3.
    grdKunye->SetRowCount(int(sorgu.Satirlar.size()) + 2);
    for (std::size_t i = 0; i < sorgu.Satirlar.size(); ++i)
        for (int c = 0; c < 10; ++c)
            grdKunye->SetCells(c, int(i) + 1, sorgu.Satirlar[i][std::size_t(c)]);
    grdKunye->Renumber();
    // The silent query switches this off, so only a query asked for at the plate field opens the
    // panel, and then without the pick button.
    if (bKunyePaneliGoster) {
        btnKunyeSec->hide();
        ShowCentred(*pnlKunye);
        grdKunye->setFocus();
    }
    return true;
}

// Asks only when the first tag cell is empty and a plate is given, and otherwise returns true at
// once. Only the panel is held back: messages about errors or missing tags still appear.
bool F::KunyeSessizSorgusu() {
    if (!grdKunye->Cells(kKunyeNo, 1).trimmed().isEmpty() ||
        edtAracPlakaNo->text().trimmed().isEmpty())
        return true;
    bKunyePaneliGoster = false;
    const QPointer<F> self(this);
    const bool alive = KunyeSorgusu();
    // The flag is a member as well, so it is put back only on a living form.
    if (self)
        bKunyePaneliGoster = true;
    return alive && self;
}

void F::KunyeListesi() {
    if (!KunyeSessizSorgusu())
        return;
    lblKunyeStokAdi->setText(grdMain->Cells(colStokAdi, iActiveRow));
    btnKunyeSec->show();
    ShowCentred(*pnlKunye);
    // A current row is needed for Enter to pick something, so the first tag is selected if the
    // cursor stands above it.
    if (grdKunye->Row() < 1)
        grdKunye->SelectCell(kKunyeNo, 1);
    grdKunye->setFocus();
}

// Takes columns 1 to 9 in the order of the headers, without the row number. Each call makes a new
// object, so a line keeps its tag after the grid is emptied for another plate.
std::shared_ptr<TKunye> F::KunyeOfRow(int ARow) const {
    const auto cell = [&](int ACol) { return grdKunye->Cells(ACol, ARow); };
    return std::make_shared<TKunye>(cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7),
                                    cell(8), cell(9));
}

void F::btnKunyeSecClick() {
    const int kunye = grdKunye->Row();
    // Kept in a local, so that the stock, tag and quantity reach the same line even if iActiveRow
    // moves during the stock choice.
    const int row = iActiveRow;
    if (kunye < 1 || grdKunye->Cells(kKunyeNo, kunye).trimmed().isEmpty() || row < 1 ||
        row >= grdMain->RowCount())
        return;
    if (grdMain->Cells(colStokID, row).trimmed().isEmpty()) {
        // The stock of the tag's product, chosen from the list; a cancelled
        // list leaves the line without one, the tag still on it.
        QString stokAdi = grdKunye->Cells(kUrunAdi, kunye);
        if (ChooseStock(row, QStringLiteral("STOKADI"), QStringLiteral("STOKADI"), false, stokAdi))
            grdMain->SetCells(colStokAdi, row, stokAdi);
    }
    // Written after the stock choice, because the line fill puts 1 into an empty quantity. The
    // tag's own quantity has to win.
    const QString miktar = grdKunye->Cells(kMiktar, kunye);
    grdMain->SetCells(colKunyeNo, row, grdKunye->Cells(kKunyeNo, kunye));
    grdMain->SetCells(colMiktar, row, miktar);
    grdMain->SetObjects(colKunyeNo, row, QVariant::fromValue(KunyeOfRow(kunye)));
    // The line worked out as after a typed quantity.
    QString value = miktar;
    if (grdMainCellValidate(colMiktar, row, value))
        grdMain->SetCells(colMiktar, row, value);
    pnlKunye->hide();
    grdMain->setFocus();
}

void F::btnKunyeKapatClick() {
    pnlKunye->hide();
}

// Accepts digits only. An empty text passes this test too and is then compared with the rows like
// any other.
bool F::KunyeNoValidate(int ARow, QString &AValue) {
    const QString typed = AValue.trimmed();
    if (!std::all_of(typed.begin(), typed.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return false;
    if (!KunyeSessizSorgusu())
        return false;
    int found = -1;
    // The search runs to the end, so the last of several equal numbers is taken.
    for (int r = 1; r < grdKunye->RowCount(); ++r)
        if (grdKunye->Cells(kKunyeNo, r).trimmed() == typed)
            found = r;
    if (found < 0) {
        ShowMessageForm(typed + QStringLiteral(" Kodlu Künye Bulunamadı.!"), mtWarning);
        return false;
    }
    grdMain->SetObjects(colKunyeNo, ARow, QVariant::fromValue(KunyeOfRow(found)));
    AValue = typed;
    return true;
}
