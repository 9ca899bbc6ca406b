/*
 * Fills a grid of shortcut buttons from the database and turns a press into either a group's page
 * or a signal carrying the product's stock. Both page loads read their rows into a list, close the
 * query and hand the list to Fill, which sets buttons and items together. A click passes through
 * RunGuarded to btnSc1Click, which works from the stored item and not from the caption. fPageNo
 * tells shown from hidden and is also the page number the main query asks for.
 */
#include "documents/invoices/HizliSatisKisayol.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QPushButton>

namespace {
// The 28 buttons make four full rows of seven.
constexpr int kColumns = 7;

// A key picture is shown when its file is there; a path the database names
// that is no file leaves the caption in its place.
bool PictureExists(const QString &APath) {
    return !APath.trimmed().isEmpty() && QFileInfo(APath).isFile();
}
} // namespace

// fItems starts as 28 empty optionals, so a press before the first Fill finds no item and does
// nothing.
THizliSatisKisayol::THizliSatisKisayol(TConnection &AConn, QWidget *parent)
    : QWidget(parent), fConn(AConn), fItems(ButtonCount) {
    setObjectName(QStringLiteral("pnlKisayol"));
    auto *grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(2, 2, 2, 2);
    for (int no = 1; no <= ButtonCount; ++no) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("btnSc%1").arg(no));
        // The grid keeps the focus, so that the keyboard goes on entering lines.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(72, 56);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Button numbers start at 1 and grid places at 0: button 8 goes to row 1, column 0, and
        // button 28 to row 3, column 6.
        grid->addWidget(b, (no - 1) / kColumns, (no - 1) % kColumns);
        connect(b, &QPushButton::clicked, this,
                [this, no] { FormBase::RunGuarded([this, no] { btnSc1Click(no); }); });
        fButtons << b;
    }
    // HidePanel would also emit Gosterildi; the start state is set without a signal.
    QWidget::hide();
}

THizliSatisKisayol::~THizliSatisKisayol() = default;

bool THizliSatisKisayol::Toggle() {
    if (fPageNo == 0)
        ShowPanel();
    else
        HidePanel();
    return fPageNo != 0;
}

// The page number has to be set before the load, which passes it to the procedure. If the load
// throws, the panel still counts as shown and the next Toggle hides it.
void THizliSatisKisayol::ShowPanel() {
    fPageNo = 1;
    fGroupShown = false;
    QWidget::show();
    raise();
    emit Gosterildi(true);
    ShowShortcutPage();
}

void THizliSatisKisayol::HidePanel() {
    fPageNo = 0;
    fGroupShown = false;
    QWidget::hide();
    emit Gosterildi(false);
}

// Resetting an item makes its button dead to presses, unlike the empty item Fill puts on unused
// keys.
void THizliSatisKisayol::ClearShortcutButtons() {
    for (int i = 0; i < ButtonCount; ++i) {
        fItems[size_t(i)].reset();
        fButtons[i]->setIcon(QIcon());
        fButtons[i]->setText(QString());
    }
}

QPushButton *THizliSatisKisayol::Button(int ANo) const {
    return ANo >= 1 && ANo <= ButtonCount ? fButtons[ANo - 1] : nullptr;
}

// The pointer leads into fItems and is good only until the next clear or fill.
const TShortCutItem *THizliSatisKisayol::Item(int ANo) const {
    if (ANo < 1 || ANo > ButtonCount || !fItems[size_t(ANo - 1)])
        return nullptr;
    return &*fItems[size_t(ANo - 1)];
}

// ANo is not checked here; Fill passes only 1 to 28. A picture replaces the caption, and its size
// is the button's minimum less 8 each way: 64 by 48.
void THizliSatisKisayol::SetItem(int ANo, const TShortCutItem &AItem, const QString &AResim,
                                 const QString &ACaption) {
    fItems[size_t(ANo - 1)] = AItem;
    QPushButton *b = fButtons[ANo - 1];
    if (PictureExists(AResim)) {
        b->setIcon(QIcon(AResim));
        b->setIconSize(b->minimumSize() - QSize(8, 8));
        b->setText(QString());
    } else {
        b->setIcon(QIcon());
        // A name's "&" is a letter of it, not a shortcut mark.
        b->setText(QString(ACaption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

// Rows with a key number outside the grid are dropped, and of two rows for one key the later wins.
// Keys without a row get an empty item, so that pressing a blank button of a group page still
// leads back to the main page.
void THizliSatisKisayol::Fill(const QList<TRow> &ARows) {
    ClearShortcutButtons();
    for (const TRow &row : ARows)
        if (row.KeyNo >= 1 && row.KeyNo <= ButtonCount)
            SetItem(row.KeyNo, row.Item, row.Resim, row.Caption);
    for (int no = 1; no <= ButtonCount; ++no)
        if (!fItems[size_t(no - 1)])
            fItems[size_t(no - 1)] = TShortCutItem();
}

void THizliSatisKisayol::ShowShortcutPage() {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_SHORTCUT_MAIN_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@PAGENO")) = fPageNo;
    sp.Open();
    QList<TRow> rows;
    for (; !sp.Eof(); sp.Next()) {
        TRow row;
        row.KeyNo = sp.FieldByName(QStringLiteral("KEYNO")).AsInteger();
        row.Item = {sp.FieldByName(QStringLiteral("ID")).AsString(),
                    sp.FieldByName(QStringLiteral("TIP")).AsString(),
                    sp.FieldByName(QStringLiteral("STOKID")).AsString()};
        // A product key without a stock stays blank on the panel but keeps its item.
        if (!row.Item.IsProduct()) {
            row.Resim = sp.FieldByName(QStringLiteral("RESIM")).AsString();
            row.Caption = sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        } else if (!row.Item.fStokID.isEmpty()) {
            row.Resim = sp.FieldByName(QStringLiteral("RESIM")).AsString();
            row.Caption = sp.FieldByName(QStringLiteral("STOKADI")).AsString();
        }
        rows << row;
    }
    sp.Close();
    Fill(rows);
}

void THizliSatisKisayol::ShowShortcutGroup(const QString &AMainID) {
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_SHORTCUT_DETAY_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@MAINID")) = AMainID.toLongLong();
    sp.Open();
    QList<TRow> rows;
    for (; !sp.Eof(); sp.Next()) {
        TRow row;
        row.KeyNo = sp.FieldByName(QStringLiteral("KEYNO")).AsInteger();
        // The kind is fixed to a product here, so a press on a group page never opens a further
        // group.
        row.Item = {sp.FieldByName(QStringLiteral("ID")).AsString(), QStringLiteral("U"),
                    sp.FieldByName(QStringLiteral("STOKID")).AsString()};
        row.Resim = sp.FieldByName(QStringLiteral("RESIM")).AsString();
        row.Caption = sp.FieldByName(QStringLiteral("STOKADI")).AsString();
        rows << row;
    }
    sp.Close();
    Fill(rows);
}

void THizliSatisKisayol::btnSc1Click(int ANo) {
    const TShortCutItem *item = Item(ANo);
    if (!item)
        return;
    // A copy is needed: loading a page or a handler of StokSecildi may refill fItems, which the
    // pointer leads into.
    const TShortCutItem pressed = *item;
    if (!pressed.IsProduct() && !pressed.fID.isEmpty()) {
        fGroupShown = true;
        ShowShortcutGroup(pressed.fID);
        return;
    }
    if (pressed.IsProduct() && !pressed.fStokID.isEmpty())
        emit StokSecildi(pressed.fStokID);
    fGroupShown = false;
    // The form may have hidden the panel while it filled the line.
    if (fPageNo != 0)
        ShowShortcutPage();
}
