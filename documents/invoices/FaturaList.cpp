/*
 * Builds and runs the invoice lookup over SP_FATURA_MAIN_BROWSE. The constructor sets the
 * procedure, the columns, the paging keys and the date panel; spListBeforeOpen then turns the
 * shared lookup values and the panel's dates into parameters of the search. The ISLOCK field
 * travels as a column of its own, RowIsLocked reads it from the grid's model, and a delegate on
 * the status column draws the lock from that answer. ChooseFatura wraps the list in one modal
 * choice and hands the result over through the caller's edit.
 */
#include "documents/invoices/FaturaList.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "documents/common/DocumentLists.h"
#include "stock/lookups/StokLookupValues.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {
// A search reads this many invoices at a time.
constexpr int kFaturaListPage = 300;

const QString kStatusField = QStringLiteral("IMAGESTATUS");

// The status column: a locked invoice's lock, two pixels from the cell's
// left edge at its top, in place of the cell's own drawing.
class TStatusDelegate : public QStyledItemDelegate {
public:
    TStatusDelegate(const TfrmlstFatura &AList, QObject *AParent)
        : QStyledItemDelegate(AParent), fList(AList) {}

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override {
        // The picture comes from the list by row number and not from the cell's value; an unlocked
        // row gives a null pixmap and falls back to the normal drawing.
        const QPixmap image = fList.StatusImage(AIndex.row());
        if (image.isNull()) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        // Since the base painting is skipped for a locked row, the row's own background has to be
        // filled here, or the palette's base colour when the model gives none.
        const QColor background = AIndex.data(Qt::BackgroundRole).value<QColor>();
        APainter->fillRect(AOption.rect,
                           background.isValid() ? background : AOption.palette.base().color());
        APainter->drawPixmap(AOption.rect.left() + 2, AOption.rect.top(), image);
    }

private:
    // Held by reference: the delegate is a child of the list's grid, so it goes with the grid.
    const TfrmlstFatura &fList;
};
} // namespace

TfrmlstFatura::TfrmlstFatura(bool AMultiSelect, const QString &AIndexFieldName,
                             const QString &ASetFieldName, const QString &ASetFieldValue,
                             QWidget *parent, TConnection *AConn)
    : TfrmlstMain(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent) {
    setObjectName(QStringLiteral("frmlstFatura"));
    setWindowTitle(QStringLiteral("Fatura Listesi"));
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_FATURA_MAIN_BROWSE;1"));
    AddDocumentListColumns(*this);
    AddColumn(TListColumn{QStringLiteral("HAREKETTIPID"), QString(), 0, false});
    AddColumn(TListColumn{QStringLiteral("ISLOCK"), QString(), 0, false});
    AddColumn(TListColumn{kStatusField, QString(), 22, false});
    // Needs the status column added above, because the delegate is attached by column index. Qt
    // does not take ownership of an item delegate, so the grid is given as its parent.
    grdList->setItemDelegateForColumn(grdList->ColumnOfField(kStatusField),
                                      new TStatusDelegate(*this, grdList));
    // Pages continue from the last row's date and ID together; the ID tells apart invoices of the
    // same date.
    SetPaging(kFaturaListPage, {{QStringLiteral("BELGETARIHI"), QStringLiteral("@SONBELGETARIHI")},
                                {QStringLiteral("ID"), QStringLiteral("@SONID")}});
    BuildDatePanel();
}

void TfrmlstFatura::BuildDatePanel() {
    // The panel's controls belong to the filter object; the public fields are only second pointers
    // to them.
    fDates = new TListDateFilter(*this, false);
    pnlTarih = fDates->pnlTarih;
    edtIlkTarih = fDates->edtIlkTarih;
    edtSonTarih = fDates->edtSonTarih;
    btnFilter = fDates->btnFilter;
    btnFilterClear = fDates->btnFilterClear;
}

void TfrmlstFatura::FormCreate() {
    TfrmlstMain::FormCreate();
    grdList->SetColumnVisible(kStatusField, true);
    fDates->SetDays(30);
}

void TfrmlstFatura::FormClose() {
    // The status column is the open list's: the layout kept for the next
    // list has it as the form declares it.
    grdList->SetColumnVisible(kStatusField, false);
    // Comes after the column is hidden, so that the base closes with the layout as declared.
    TfrmlstMain::FormClose();
}

void TfrmlstFatura::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Zero or less means no filter: a movement type of 2 is sent as 2, while 0 clears the
    // parameter, so a value from an earlier search cannot linger.
    auto setIf = [&DataSet](const char *AParam, int AValue) {
        TParameter &p = DataSet.ParamByName(QLatin1String(AParam));
        if (AValue > 0)
            p.SetValue(AValue);
        else
            p.Clear();
    };
    setIf("@HAREKETTIPID", ListHareketTipID);
    setIf("@DEPOID", LookupDepoID);
    setIf("@CARIID", LookupCariID);
    DataSet.ParamByName(QStringLiteral("@ISTOPLUYAZDIRMA")) = ListTopluYazdirma;
    // Only a set flag is sent: without it the procedure's own default holds.
    TParameter &fiyatFark = DataSet.ParamByName(QStringLiteral("@ISFIYATFARK"));
    if (ListFiyatFark)
        fiyatFark.SetValue(true);
    else
        fiyatFark.Clear();
    fDates->SetParameters(DataSet);
}

bool TfrmlstFatura::DateFilterOn() const {
    return fDates->IsOn();
}

void TfrmlstFatura::btnFilterClick() {
    fDates->Switch(true);
}

void TfrmlstFatura::btnFilterClearClick() {
    fDates->Switch(false);
}

bool TfrmlstFatura::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    // While the date panel shows, Esc closes the panel, not the list.
    return fDates->KeyDown(Key) || TfrmlstMain::FormKeyDown(Sender, Key);
}

bool TfrmlstFatura::RowIsLocked(int ARow) const {
    // An empty or non-numeric value converts to 0 and so counts as unlocked.
    return grdList->Model()->Value(ARow, QStringLiteral("ISLOCK")).toInt() != 0;
}

QPixmap TfrmlstFatura::StatusImage(int ARow) const {
    return RowIsLocked(ARow) ? LockImage() : QPixmap();
}

QPixmap TfrmlstFatura::LockImage() {
    // Drawn once, on the first call, and shared afterwards; a QPixmap needs the GUI application to
    // exist by then.
    static const QPixmap image = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(90, 90, 90), 2));
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half circle. It
        // ends at y = 6, half the height of the rectangle, where the two side lines take over.
        painter.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
        painter.drawLine(QPointF(4, 6), QPointF(4, 8));
        painter.drawLine(QPointF(12, 6), QPointF(12, 8));
        painter.setPen(QPen(QColor(120, 80, 0), 1));
        painter.setBrush(QColor(230, 170, 30));
        painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
        painter.setBrush(QColor(90, 60, 0));
        painter.drawEllipse(QPointF(8, 11.5), 1.2, 1.2);
        return p;
    }();
    return image;
}

bool ChooseFatura(QWidget *AParent, TConnection *AConn, QLineEdit *AIDTarget,
                  const QString &ABelgeKodu) {
    const QString kod = ABelgeKodu.trimmed();
    // A blank code passes no field name either, so the list opens without a preset search.
    TfrmlstFatura list(false, QStringLiteral("ID"),
                       kod.isEmpty() ? QString() : QStringLiteral("BELGEKODU"), kod, AParent,
                       AConn);
    list.SetParameters(AIDTarget, QStringLiteral("ID"), nullptr, QString());
    // Accepting is not enough: the target must also hold an ID, so a null target gives false.
    return RunModal(list) == QDialog::Accepted && AIDTarget && !AIDTarget->text().isEmpty();
}
