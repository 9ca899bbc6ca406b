#include "documents/invoices/FaturaList.h"
#include "core/db/StoredProc.h"
#include "core/forms/MovementReportTools.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "stock/lookups/StokLookupValues.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {
// A search reads this many invoices at a time.
constexpr int kFaturaListPage = 300;

const QString kStatusField = QStringLiteral("IMAGESTATUS");

// The input mask of a date in the short date format ("99.99.9999").
QString DateMask() {
    QString mask = ShortDateFormat();
    for (QChar &c : mask)
        if (c.isLetter())
            c = QLatin1Char('9');
    return mask + QStringLiteral(";_");
}

// The status column: a locked invoice's lock, two pixels from the cell's
// left edge at its top, in place of the cell's own drawing.
class TStatusDelegate : public QStyledItemDelegate {
public:
    TStatusDelegate(const TfrmlstFatura &AList, QObject *AParent)
        : QStyledItemDelegate(AParent), fList(AList) {}

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption,
               const QModelIndex &AIndex) const override {
        const QPixmap image = fList.StatusImage(AIndex.row());
        if (image.isNull()) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        const QColor background = AIndex.data(Qt::BackgroundRole).value<QColor>();
        APainter->fillRect(AOption.rect,
                           background.isValid() ? background : AOption.palette.base().color());
        APainter->drawPixmap(AOption.rect.left() + 2, AOption.rect.top(), image);
    }

private:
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
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"), 120});
    AddColumn(TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"), 90});
    AddColumn(TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), 100});
    AddColumn(TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 220});
    AddColumn(TListColumn{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"), 100, true,
                          0, QStringLiteral("0,.#0")});
    AddColumn(TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı"), 140});
    AddColumn(TListColumn{QStringLiteral("HAREKETTIPID"), QString(), 0, false});
    AddColumn(TListColumn{QStringLiteral("ISLOCK"), QString(), 0, false});
    AddColumn(TListColumn{kStatusField, QString(), 22, false});
    grdList->setItemDelegateForColumn(grdList->ColumnOfField(kStatusField),
                                      new TStatusDelegate(*this, grdList));
    SetPaging(kFaturaListPage, {{QStringLiteral("BELGETARIHI"), QStringLiteral("@SONBELGETARIHI")},
                                {QStringLiteral("ID"), QStringLiteral("@SONID")}});
    BuildDatePanel();
}

void TfrmlstFatura::BuildDatePanel() {
    pnlTarih = new QFrame(this);
    pnlTarih->setObjectName(QStringLiteral("pnlTarih"));
    pnlTarih->setFrameShape(QFrame::Box);
    pnlTarih->setAutoFillBackground(true);
    pnlTarih->setProperty("tag", 0);
    auto *row = new QHBoxLayout(pnlTarih);
    row->setContentsMargins(6, 4, 6, 4);
    auto dateEdit = [this, row](const char *AName, const char *ACaption) {
        row->addWidget(new QLabel(QString::fromUtf8(ACaption), pnlTarih));
        auto *edit = new QLineEdit(pnlTarih);
        edit->setObjectName(QLatin1String(AName));
        edit->setInputMask(DateMask());
        edit->setFixedWidth(90);
        row->addWidget(edit);
        return edit;
    };
    edtIlkTarih = dateEdit("edtIlkTarih", "İlk Tarih");
    edtSonTarih = dateEdit("edtSonTarih", "Son Tarih");
    btnFilter = new QPushButton(QStringLiteral("Filtrele"), pnlTarih);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    btnFilterClear = new QPushButton(QStringLiteral("Temizle"), pnlTarih);
    btnFilterClear->setObjectName(QStringLiteral("btnFilterClear"));
    for (QPushButton *b : {btnFilter, btnFilterClear}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(box->indexOf(grdList), pnlTarih);
    pnlTarih->hide();
    // A text that is no date becomes today.
    MovementReport::ConnectDateRange(this, edtIlkTarih, edtSonTarih,
                                     MovementReport::TDateLeaveRule{QDate(), false});
    connect(btnFilter, &QPushButton::clicked, this, &TfrmlstFatura::btnFilterClick);
    connect(btnFilterClear, &QPushButton::clicked, this, &TfrmlstFatura::btnFilterClearClick);
}

void TfrmlstFatura::FormCreate() {
    TfrmlstMain::FormCreate();
    grdList->SetColumnVisible(kStatusField, true);
    const QDate today = QDate::currentDate();
    edtIlkTarih->setText(MovementReport::DateText(today.addDays(-30)));
    edtSonTarih->setText(MovementReport::DateText(today));
}

void TfrmlstFatura::FormClose() {
    // The status column is the open list's: the layout kept for the next
    // list has it as the form declares it.
    grdList->SetColumnVisible(kStatusField, false);
    TfrmlstMain::FormClose();
}

void TfrmlstFatura::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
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
    TParameter &ilk = DataSet.ParamByName(QStringLiteral("@ILKTARIH"));
    TParameter &son = DataSet.ParamByName(QStringLiteral("@SONTARIH"));
    if (DateFilterOn()) {
        ilk.SetValue(edtIlkTarih->text());
        son.SetValue(edtSonTarih->text());
    } else {
        ilk.Clear();
        son.Clear();
    }
}

bool TfrmlstFatura::DateFilterOn() const {
    return pnlTarih->property("tag").toInt() == 1;
}

void TfrmlstFatura::SetDateFilter(bool AOn) {
    pnlTarih->setProperty("tag", AOn ? 1 : 0);
    Search();
    ShowDatePanel(false);
}

void TfrmlstFatura::btnFilterClick() {
    SetDateFilter(true);
}

void TfrmlstFatura::btnFilterClearClick() {
    SetDateFilter(false);
}

void TfrmlstFatura::ShowDatePanel(bool AShow) {
    pnlTarih->setVisible(AShow);
    if (AShow)
        edtIlkTarih->setFocus();
    else
        grdList->setFocus();
}

bool TfrmlstFatura::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    // While the date panel shows, Esc closes the panel, not the list.
    if (Key->key() == Qt::Key_Escape && pnlTarih->isVisible()) {
        ShowDatePanel(false);
        return true;
    }
    if (Key->key() == Qt::Key_F10 && Key->modifiers() == Qt::NoModifier) {
        if (pnlTarih->isHidden())
            ShowDatePanel(true);
        return true;
    }
    return TfrmlstMain::FormKeyDown(Sender, Key);
}

bool TfrmlstFatura::RowIsLocked(int ARow) const {
    return grdList->Model()->Value(ARow, QStringLiteral("ISLOCK")).toInt() != 0;
}

QPixmap TfrmlstFatura::StatusImage(int ARow) const {
    return RowIsLocked(ARow) ? LockImage() : QPixmap();
}

QPixmap TfrmlstFatura::LockImage() {
    static const QPixmap image = [] {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(90, 90, 90), 2));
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
    TfrmlstFatura list(false, QStringLiteral("ID"),
                       kod.isEmpty() ? QString() : QStringLiteral("BELGEKODU"), kod, AParent,
                       AConn);
    list.SetParameters(AIDTarget, QStringLiteral("ID"), nullptr, QString());
    return RunModal(list) == QDialog::Accepted && AIDTarget && !AIDTarget->text().isEmpty();
}
