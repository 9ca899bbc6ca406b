/*
 * Lays out a discount panel of number edits in two blocks over a button row, and moves one line's
 * values between those edits and a TIskontoPanel. Pairs is the one table that ties an edit to its
 * value, so Show and Entered walk the same list in opposite directions. The widget calculates
 * nothing: leaving a writable number edit emits Edited, and Ctrl+K in a discount entry emits
 * ApplyToLower with that entry's index. The constructor creates the edits first, because placing,
 * filtering and connecting them use the pointers.
 */
#include "documents/common/IskontoPanels.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kAmount = QStringLiteral("0,.#0");
// For values per unit: the unit price, the cost price and the external discount amount, which the
// line arithmetic multiplies by the quantity.
const QString kFour = QStringLiteral("0,.###0");

QLabel *Title(QWidget *AParent, const QString &AText) {
    auto *title = new QLabel(AText, AParent);
    // A copy of the label's own font, so only the weight changes and the family and size stay as
    // they were.
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// Places caption and edits in one row of the grid from column ACol on.
QLabel *Place(QGridLayout *AGrid, int ARow, int ACol, const QString &ACaption,
              std::initializer_list<QWidget *> AControls) {
    // The caption becomes a child of the widget the grid is installed on, so the grid must already
    // have one. The caption is returned so that a caller can hide it together with its edit.
    auto *label = new QLabel(ACaption, AGrid->parentWidget());
    AGrid->addWidget(label, ARow, ACol);
    // Edits follow the caption to the right: with ACol 3 the caption is in column 3 and two edits
    // go to columns 4 and 5.
    int col = ACol + 1;
    for (QWidget *control : AControls)
        AGrid->addWidget(control, ARow, col++);
    return label;
}
} // namespace

TIskontoPaneli::TIskontoPaneli(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IskontoPaneli"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Title(this, QStringLiteral("İSKONTO BİLGİLERİ")));
    auto *body = new QWidget(this);
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body);

    // Edits are children of body, which deletes them; the public pointers own nothing. AReadOnly
    // separates the worked-out values from the entries.
    const auto make = [body](const QString &AName, bool AReadOnly, const QString &AFormat) {
        auto *edit = new TNumberEdit(body);
        edit->setObjectName(AName);
        edit->setReadOnly(AReadOnly);
        edit->SetDisplayFormat(AFormat);
        return edit;
    };
    // The line's price and quantity are shown, not taken back.
    edtSatBirimFiyat = make(QStringLiteral("edtSatBirimFiyat"), true, kFour);
    edtSatMiktar = make(QStringLiteral("edtSatMiktar"), true, QString());
    // The arrays count from 0, the object names and captions from 1: edtSatIsk[0] is named
    // "edtSatIsk1" and its amount "edtSatIsk1Tutar".
    for (int k = 0; k < 6; ++k) {
        edtSatIsk[size_t(k)] = make(QStringLiteral("edtSatIsk%1").arg(k + 1), false, kAmount);
        edtSatIskTutar[size_t(k)] =
            make(QStringLiteral("edtSatIsk%1Tutar").arg(k + 1), true, kAmount);
    }
    edtSatIskTL = make(QStringLiteral("edtSatIskTL"), false, kAmount);
    edtSatMalFazIsk = make(QStringLiteral("edtSatMalFazIsk"), false, QString());
    edtSatMalFazIskTutar = make(QStringLiteral("edtSatMalFazIskTutar"), true, kAmount);
    edtSatUrunIskTutar = make(QStringLiteral("edtSatUrunIskTutar"), true, kAmount);
    edtSatMasrafTutari = make(QStringLiteral("edtSatMasrafTutari"), true, kAmount);
    edtSatHariciIsk = make(QStringLiteral("edtSatHariciIsk"), false, kAmount);
    edtSatHariciIskTutar = make(QStringLiteral("edtSatHariciIskTutar"), true, kAmount);
    edtSatHariciIskTL = make(QStringLiteral("edtSatHariciIskTL"), false, kFour);
    edtSatHariciIskToplam = make(QStringLiteral("edtSatHariciIskToplam"), true, kAmount);
    edtSatSatirIskToplam = make(QStringLiteral("edtSatSatirIskToplam"), true, kAmount);
    edtSatFatIskToplam = make(QStringLiteral("edtSatFatIskToplam"), true, kAmount);
    // These percentages belong to the whole document (LoadIskonto takes them from the document
    // values), so one line's panel only shows them.
    for (int k = 0; k < 3; ++k) {
        edtSatFatIsk[size_t(k)] = make(QStringLiteral("edtSatFatIsk%1").arg(k + 1), true, kAmount);
        edtSatFatIskTutar[size_t(k)] =
            make(QStringLiteral("edtSatFatIsk%1Tutar").arg(k + 1), true, kAmount);
    }
    edtSatFatIskTL = make(QStringLiteral("edtSatFatIskTL"), true, kAmount);
    edtSatTutar = make(QStringLiteral("edtSatTutar"), true, kAmount);
    edtSatIskToplam = make(QStringLiteral("edtSatIskToplam"), true, kAmount);
    edtSatMaliyetFiyati = make(QStringLiteral("edtSatMaliyetFiyati"), true, kFour);
    edtSatMaliyetTutar = make(QStringLiteral("edtSatMaliyetTutar"), true, kAmount);
    // The date has no entry in Pairs: neither Show nor Entered touches it, and whoever displays it
    // must set and read it directly.
    edtSonKulTarihi = new TDateEdit(body);
    edtSonKulTarihi->setObjectName(QStringLiteral("edtSonKulTarihi"));

    int row = 0;
    Place(grid, row++, 0, QStringLiteral("Birim Fiyat"), {edtSatBirimFiyat});
    Place(grid, row++, 0, QStringLiteral("Miktar"), {edtSatMiktar});
    for (int k = 0; k < 6; ++k)
        Place(grid, row++, 0, QStringLiteral("İskonto %1").arg(k + 1),
              {edtSatIsk[size_t(k)], edtSatIskTutar[size_t(k)]});
    Place(grid, row++, 0, QStringLiteral("İskonto TL"), {edtSatIskTL});
    Place(grid, row++, 0, QStringLiteral("Mal.Faz.Isk"), {edtSatMalFazIsk, edtSatMalFazIskTutar});
    Place(grid, row++, 0, QStringLiteral("Ürün İsk.TL"), {edtSatUrunIskTutar});
    // Kept as a member because ShowExpense hides the caption along with its edit.
    lblSatMasrafTutari =
        Place(grid, row++, 0, QStringLiteral("Masraf Tutarı"), {edtSatMasrafTutari});

    // The second block starts again at row 0 beside the first one, which takes columns 0 to 2 for
    // caption, entry and amount.
    row = 0;
    Place(grid, row++, 3, QStringLiteral("Harici İsk.%"), {edtSatHariciIsk, edtSatHariciIskTutar});
    Place(grid, row++, 3, QStringLiteral("Harici İsk.TL"), {edtSatHariciIskTL});
    Place(grid, row++, 3, QStringLiteral("Harici İsk.Top."), {edtSatHariciIskToplam});
    Place(grid, row++, 3, QStringLiteral("Satır İsk.Top."), {edtSatSatirIskToplam});
    for (int k = 0; k < 3; ++k)
        Place(grid, row++, 3, QStringLiteral("Fat.İsk. %1").arg(k + 1),
              {edtSatFatIsk[size_t(k)], edtSatFatIskTutar[size_t(k)]});
    Place(grid, row++, 3, QStringLiteral("Fat.İsk.TL"), {edtSatFatIskTL});
    Place(grid, row++, 3, QStringLiteral("Fatura İsk.Top."), {edtSatFatIskToplam});
    Place(grid, row++, 3, QStringLiteral("Tutar"), {edtSatTutar});
    Place(grid, row++, 3, QStringLiteral("İsk.Toplam"), {edtSatIskToplam});
    Place(grid, row++, 3, QStringLiteral("Maliyet Fiyatı"), {edtSatMaliyetFiyati});
    Place(grid, row++, 3, QStringLiteral("Maliyet Tutar"), {edtSatMaliyetTutar});
    lblSonKulTarihi = new QLabel(QStringLiteral("Son Kul.Tarihi"), body);
    grid->addWidget(lblSonKulTarihi, row, 3);
    grid->addWidget(edtSonKulTarihi, row, 4);
    // Hidden until a form asks for it. Both widgets must exist by now, since the call uses their
    // pointers.
    ShowExpiryDate(false);

    // Created without a parent; outer takes it over in addLayout below.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnIskOk = new QPushButton(QStringLiteral("Tamam"), this);
    btnIskOk->setObjectName(QStringLiteral("btnIskOk"));
    btnIskClose = new QPushButton(QStringLiteral("İptal"), this);
    btnIskClose->setObjectName(QStringLiteral("btnIskClose"));
    buttons->addWidget(btnIskOk);
    buttons->addWidget(btnIskClose);
    outer->addLayout(buttons);

    // The position in this array is the number ApplyToLower sends, so the order must not change.
    // edtSatIskTL and edtSatMalFazIsk are left out and do not react to the shortcut.
    fLowerEntries = {edtSatIsk[0], edtSatIsk[1], edtSatIsk[2],    edtSatIsk[3],
                     edtSatIsk[4], edtSatIsk[5], edtSatHariciIsk, edtSatHariciIskTL};
    for (TNumberEdit *entry : fLowerEntries)
        entry->installEventFilter(this);
    // The same ten number edits that were made writable above. One that becomes writable later
    // must be added here too, or leaving it will not lead to a new calculation.
    for (TNumberEdit *entry :
         {edtSatIsk[0], edtSatIsk[1], edtSatIsk[2], edtSatIsk[3], edtSatIsk[4], edtSatIsk[5],
          edtSatIskTL, edtSatMalFazIsk, edtSatHariciIsk, edtSatHariciIskTL})
        connect(entry, &TNumberEdit::editingFinished, this, &TIskontoPaneli::Edited);
}

// Affects the display alone: the edit stays in Pairs, so a hidden expense amount is still filled
// by Show and returned by Entered.
void TIskontoPaneli::ShowExpense(bool AShown) {
    edtSatMasrafTutari->setVisible(AShown);
    lblSatMasrafTutari->setVisible(AShown);
}

void TIskontoPaneli::ShowExpiryDate(bool AShown) {
    edtSonKulTarihi->setVisible(AShown);
    lblSonKulTarihi->setVisible(AShown);
}

// Every edit with the panel's value it shows, in one list for both ways.
std::vector<std::pair<TNumberEdit *, TDecimal *>>
TIskontoPaneli::Pairs(TIskontoPanel &APanel) const {
    // The pointers lead into APanel, so the list must not outlive it. edtSatFatIskTL is missing on
    // purpose of the pairing: its value reaches Show as a separate argument.
    std::vector<std::pair<TNumberEdit *, TDecimal *>> pairs{
        {edtSatBirimFiyat, &APanel.BirimFiyat},
        {edtSatMiktar, &APanel.Miktar},
        {edtSatIskTL, &APanel.IskTL},
        {edtSatMalFazIsk, &APanel.MalFazIsk},
        {edtSatMalFazIskTutar, &APanel.MalFazIskTutar},
        {edtSatUrunIskTutar, &APanel.UrunIskTutar},
        {edtSatMasrafTutari, &APanel.MasrafTutari},
        {edtSatHariciIsk, &APanel.HariciIsk},
        {edtSatHariciIskTutar, &APanel.HariciIskTutar},
        {edtSatHariciIskTL, &APanel.HariciIskTL},
        {edtSatHariciIskToplam, &APanel.HariciIskToplam},
        {edtSatSatirIskToplam, &APanel.SatirIskToplam},
        {edtSatFatIskToplam, &APanel.FatIskToplam},
        {edtSatTutar, &APanel.Tutar},
        {edtSatIskToplam, &APanel.IskToplam},
        {edtSatMaliyetFiyati, &APanel.MaliyetFiyati},
        {edtSatMaliyetTutar, &APanel.MaliyetTutar}};
    for (size_t k = 0; k < 6; ++k) {
        pairs.emplace_back(edtSatIsk[k], &APanel.Isk[k]);
        pairs.emplace_back(edtSatIskTutar[k], &APanel.IskTutar[k]);
    }
    for (size_t k = 0; k < 3; ++k) {
        pairs.emplace_back(edtSatFatIsk[k], &APanel.FatIsk[k]);
        pairs.emplace_back(edtSatFatIskTutar[k], &APanel.FatIskTutar[k]);
    }
    return pairs;
}

void TIskontoPaneli::Show(const TIskontoPanel &APanel, const TDecimal &AFatIskTL) {
    // Pairs needs a panel it can point into for writing, hence the copy; it is only read here.
    TIskontoPanel shown = APanel;
    for (const auto &[edit, value] : Pairs(shown))
        edit->SetDecimal(*value);
    edtSatFatIskTL->SetDecimal(AFatIskTL);
}

TIskontoPanel TIskontoPaneli::Entered() const {
    // Read-only edits are read as well. CalculateIsk depends on that, as it takes the price, the
    // quantity and the document's percentages from the panel and not from the grid.
    TIskontoPanel p;
    for (const auto &[edit, value] : Pairs(p))
        *value = edit->Decimal();
    return p;
}

bool TIskontoPaneli::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        // Only the plus of the numeric pad counts; the one on the main keys lacks the keypad
        // modifier and goes on to the edit.
        const bool plus =
            key->key() == Qt::Key_Plus && key->modifiers().testFlag(Qt::KeypadModifier);
        if (ctrl && (key->key() == Qt::Key_K || plus))
            for (size_t i = 0; i < fLowerEntries.size(); ++i)
                if (AWatched == fLowerEntries[i]) {
                    // Ctrl+K in edtSatHariciIsk, for example, sends 6. Returning true keeps the
                    // key from the edit. The focus has not moved, so Edited may not have come yet
                    // for a value just typed.
                    emit ApplyToLower(int(i));
                    return true;
                }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
