/*
 * Builds what the document lists share: their leading columns and a panel of two dates that
 * narrows the search. The panel's tag property is the one record of whether the filter is on:
 * Switch writes it, IsOn reads it, and SetParameters decides by it what the search sends. The
 * owning list has to pass its keys to KeyDown and its procedure to SetParameters, since nothing
 * here hooks into either.
 */
#include "documents/common/DocumentLists.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/forms/MovementReportTools.h"
#include "core/text/Regional.h"

#include <QBoxLayout>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The input mask of a date in the short date format ("99.99.9999").
QString DateMask() {
    // Only the letters become digits and the separators stay, so "dd.MM.yyyy" gives "99.99.9999";
    // the ";_" added below makes the underscore show an unfilled place.
    QString mask = ShortDateFormat();
    for (QChar &c : mask)
        if (c.isLetter())
            c = QLatin1Char('9');
    return mask + QStringLiteral(";_");
}
} // namespace

void AddDocumentListColumns(TfrmlstMain &AList) {
    AList.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AList.AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"), 120});
    AList.AddColumn(TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"), 90});
    AList.AddColumn(TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu"), 100});
    AList.AddColumn(TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 220});
    AList.AddColumn(TListColumn{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"), 100,
                                true, 0, QStringLiteral("0,.#0")});
    AList.AddColumn(TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı"), 140});
}

// The list is the parent of both the filter and the panel, so Qt deletes them with it and nobody
// deletes them by hand.
TListDateFilter::TListDateFilter(TfrmlstMain &AList, bool AClearToToday)
    : QObject(&AList), fList(AList), fClearToToday(AClearToToday) {
    pnlTarih = new QFrame(&AList);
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
        // In a dialog an auto-default button answers Enter, which would press one of these while a
        // date is being typed.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    // Taking the grid's own index puts the panel directly above it. If the grid is not directly in
    // this layout, indexOf gives -1 and the panel goes to the end.
    if (auto *box = qobject_cast<QBoxLayout *>(AList.layout()))
        box->insertWidget(box->indexOf(AList.grdList), pnlTarih);
    pnlTarih->hide();
    // A text that is no date becomes today.
    MovementReport::ConnectDateRange(this, edtIlkTarih, edtSonTarih,
                                     MovementReport::TDateLeaveRule{QDate(), false});
    connect(btnFilter, &QPushButton::clicked, this, [this] { Switch(true); });
    connect(btnFilterClear, &QPushButton::clicked, this, [this] {
        if (fClearToToday)
            for (QLineEdit *edit : {edtIlkTarih, edtSonTarih})
                edit->setText(MovementReport::DateText(QDate::currentDate()));
        Switch(false);
    });
}

// Only fills the edits: with 30 they show the day 30 days ago and today, but the filter stays as
// it was and no search runs.
void TListDateFilter::SetDays(int ADaysBack) {
    const QDate today = QDate::currentDate();
    edtIlkTarih->setText(MovementReport::DateText(today.addDays(-ADaysBack)));
    edtSonTarih->setText(MovementReport::DateText(today));
}

bool TListDateFilter::IsOn() const {
    return pnlTarih->property("tag").toInt() == 1;
}

// The tag has to change before Search, so that SetParameters sees the new state when the search
// asks for it.
void TListDateFilter::Switch(bool AOn) {
    pnlTarih->setProperty("tag", AOn ? 1 : 0);
    fList.Search();
    Show(false);
}

// Hiding moves the focus to the grid, so that it does not stay with an edit that is no longer
// visible.
void TListDateFilter::Show(bool AShow) {
    pnlTarih->setVisible(AShow);
    if (AShow)
        edtIlkTarih->setFocus();
    else
        fList.grdList->setFocus();
}

// Esc is used up only while the panel shows; otherwise false leaves it to the caller. A plain F10
// counts as used even when the panel is already open.
bool TListDateFilter::KeyDown(QKeyEvent *AKey) {
    if (AKey->key() == Qt::Key_Escape && pnlTarih->isVisible()) {
        Show(false);
        return true;
    }
    if (AKey->key() == Qt::Key_F10 && AKey->modifiers() == Qt::NoModifier) {
        if (pnlTarih->isHidden())
            Show(true);
        return true;
    }
    return false;
}

// Both parameters are looked up even while the filter is off, because they must be cleared of the
// dates an earlier search may have left in them.
void TListDateFilter::SetParameters(TStoredProc &ADataSet) const {
    TParameter &ilk = ADataSet.ParamByName(QStringLiteral("@ILKTARIH"));
    TParameter &son = ADataSet.ParamByName(QStringLiteral("@SONTARIH"));
    if (IsOn()) {
        ilk.SetValue(edtIlkTarih->text());
        son.SetValue(edtSonTarih->text());
    } else {
        ilk.Clear();
        son.Clear();
    }
}
