/*
 * Gives the selection lists a form for fingers: taller rows, larger buttons and a keyboard on the
 * form itself. The stock, account, price type and salesman lists adapt an existing list by
 * derivation, while the waybill, invoice and shift lists are defined here over a stored procedure
 * by DefineList. Each constructor builds its own widgets first and then calls MakeTouchList, which
 * works on what exists by then. Filters set by callers arrive through shared values and are copied
 * into the procedure's parameters in spListBeforeOpen, before the read.
 */
#include "pos/lists/TouchLists.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/session/Records.h"
#include "core/widgets/TouchKeyboard.h"
#include "documents/DocumentListValues.h"
#include "stock/lookups/StokLookupValues.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kRowHeight = 35;
// Kept without ";1", because the catalogue is asked for the bare name; the suffix is added where
// the list is defined.
const QString kIrsaliyeBrowse = QStringLiteral("SP_IRSALIYE_MAIN_BROWSE");
const QString kVardiyaBrowse = QStringLiteral("SP_AKARYAKIT_VARDIYA_HAREKET_BROWSE");

// A control of the list that is filtered by a value only while it is set.
void SetIfGiven(TStoredProc &ASp, const char *AName, const QVariant &AValue, bool AGiven) {
    if (!AGiven)
        return;
    // A procedure without this parameter is no error: the filter is simply not applied.
    if (TParameter *p = ASp.Parameters.FindParam(QLatin1String(AName)))
        p->SetValue(AValue);
}

// For panels that lie over the grid outside the form's layout. The filled background keeps the
// rows below from showing through, and the panel stays hidden until it is placed and shown.
// AParent owns it.
QFrame *NewPanel(QWidget *AParent, const char *AName) {
    auto *panel = new QFrame(AParent);
    panel->setObjectName(QLatin1String(AName));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}
} // namespace

// Has to run after the form's own buttons and panels are made: findChildren sees only what exists
// at the time of the call, and a button added later would keep its size.
void MakeTouchList(TfrmlstMain &AList) {
    for (TListGrid *grid : {AList.grdList, AList.grdSubList}) {
        // The minimum is set along with the default, so that rows cannot be drawn smaller than a
        // finger needs.
        grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
        grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    }
    auto *pad = NewTypingKeyboard(&AList);
    pad->setObjectName(QStringLiteral("TouchKeyboard1"));
    // The keyboard takes the place of pnlBottom, which moves down by one. Should pnlBottom not be
    // in the layout, indexOf gives -1 and Qt adds the keyboard at the end. In a layout of another
    // kind it is not placed at all.
    if (auto *box = qobject_cast<QBoxLayout *>(AList.layout()))
        box->insertWidget(box->indexOf(AList.pnlBottom), pad);
    // Fingers, not a mouse: every button of the list can be hit.
    for (QAbstractButton *b : AList.findChildren<QAbstractButton *>()) {
        // Only ever raises a minimum: 60 by 20 becomes 60 by 40, and a button that already asks
        // for more keeps its size.
        b->setMinimumSize(qMax(b->minimumWidth(), 40), qMax(b->minimumHeight(), 40));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
}

// ------------------------------------------------------------------ stocks

TfrmlstStokDokunmatik::TfrmlstStokDokunmatik(bool AMultiSelect, const QString &AIndexFieldName,
                                             const QString &ASetFieldName,
                                             const QString &ASetFieldValue, QWidget *parent,
                                             TConnection *AConn)
    : TfrmlstStok(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent, AConn) {
    setObjectName(QStringLiteral("frmlstStokDokunmatik"));
    // Of the stock list's menu the touch list keeps the balances and the
    // prices (the balances on Ctrl+B) and, on the chosen rows, the grouping.
    const QStringList kept{QStringLiteral("Depo Bakiyeleri"), QStringLiteral("Stok Fiyatları")};
    // actions() returns a list of its own, so taking actions out of the menu does not disturb the
    // loop. The entries to keep are recognised by their visible text; a changed caption in the
    // stock list has to be changed here and below too.
    for (QAction *a : popGrid->actions()) {
        if (a->isSeparator() || kept.contains(a->text()))
            continue;
        popGrid->removeAction(a);
        // The action is taken from the form as well as from the menu, since an action that stays
        // on a widget still answers to its shortcut there.
        removeAction(a);
    }
    for (QAction *a : popGrid->actions())
        if (a->text() == QLatin1String("Depo Bakiyeleri"))
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    MakeTouchList(*this);
    // Found by the object name MakeTouchList gives it, so this line has to come after that call.
    TouchKeyboard1 = findChild<TTouchKeyboard *>(QStringLiteral("TouchKeyboard1"));
}

QString TfrmlstStokDokunmatik::CriterionSection() const {
    return QStringLiteral("STOK");
}

// False leaves the key unhandled here and also keeps it from the base list, which would otherwise
// see it. Only the bare keys are held back; F2 or F3 with Shift or Ctrl goes on as before.
bool TfrmlstStokDokunmatik::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    // The quick stock card is not reached from the touch list.
    if ((Key->key() == Qt::Key_F2 || Key->key() == Qt::Key_F3) &&
        Key->modifiers() == Qt::NoModifier)
        return false;
    return TfrmlstStok::FormKeyDown(Sender, Key);
}

void TfrmlstStokDokunmatik::FormCreate() {
    TfrmlstStok::FormCreate();
    // Hidden after the base has done its own set-up, so that this setting is the last one.
    grdList->SetColumnVisible(QStringLiteral("CALISMASEKLIDESC"), false);
}

// ---------------------------------------------------------------- accounts

TfrmlstCariDokunmatik::TfrmlstCariDokunmatik(bool AMultiSelect, const QString &AIndexFieldName,
                                             const QString &ASetFieldName,
                                             const QString &ASetFieldValue, QWidget *parent,
                                             TConnection *AConn)
    : TfrmlstCari(AMultiSelect, AIndexFieldName, ASetFieldName, ASetFieldValue, parent, AConn) {
    setObjectName(QStringLiteral("frmlstCariDokunmatik"));
    pnlEFatura->setText(QStringLiteral("* EFatura Sistemine Dahil Olan Cariler"));
    // The order day is no filter of the touch list.
    cbxSiparisGun->hide();
    // The label has no member of its own and is found by its place, row 10 and column 0 of the
    // grid. If rows are moved in the account list, this number has to follow; an empty cell is
    // passed over.
    if (auto *grid = qobject_cast<QGridLayout *>(pnlOzelKod->layout()))
        if (QLayoutItem *label = grid->itemAtPosition(10, 0); label && label->widget())
            label->widget()->hide();
    // The quick account card is not reached from the touch list.
    for (QAction *a : popGrid->actions())
        if (!a->isSeparator()) {
            // Removed from the menu and the form for the same reason as in the stock list, but
            // here nothing except separators is kept.
            popGrid->removeAction(a);
            removeAction(a);
        }
    MakeTouchList(*this);
    TouchKeyboard1 = findChild<TTouchKeyboard *>(QStringLiteral("TouchKeyboard1"));
}

void TfrmlstCariDokunmatik::FormCreate() {
    // The base comes first, then the search fields are connected. textEdited reports the user's
    // typing only, so text set by code starts no search. The handler calls edtDefaultKeyDown
    // directly and does not send a key event: a real Return would go through FormKeyDown below and
    // choose the first row.
    TfrmlstCari::FormCreate();
    // Every letter typed narrows the list at once.
    for (QLineEdit *edit : SearchEdits())
        connect(edit, &QLineEdit::textEdited, this,
                [this] { edtDefaultKeyDown(this, Qt::Key_Return); });
}

void TfrmlstCariDokunmatik::FormShow() {
    TfrmlstCari::FormShow();
    QLineEdit *kod = SearchEdit(QStringLiteral("CARIKODU"));
    QLineEdit *adi = SearchEdit(QStringLiteral("CARIADI"));
    // The code field gets the cursor when the setting is "1" or when it already holds text;
    // otherwise the name field does. If the chosen field does not exist, the focus stays where it
    // is.
    const bool byCode =
        kod && (GetSetting(*spList->Connection(), QStringLiteral("HIZLISATISCARIKODU")).trimmed() ==
                    QLatin1String("1") ||
                !kod->text().isEmpty());
    if (QLineEdit *target = byCode ? kod : adi) {
        // With the mouse as reason Qt does not select the whole text, as it would on Tab. With the
        // cursor at the end, a "3" typed after a waiting "12" gives "123" and does not replace it.
        target->setFocus(Qt::MouseFocusReason);
        target->setCursorPosition(int(target->text().size()));
    }
}

bool TfrmlstCariDokunmatik::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    const int key = Key->key();
    // Sender is compared with the search fields, because Return has this meaning only there; from
    // the grid or a button it goes to the base list.
    const std::vector<QLineEdit *> edits = SearchEdits();
    const bool fromSearch = std::find(edits.begin(), edits.end(), Sender) != edits.end();
    if (fromSearch && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The first row is the choice, however many the search left.
        if (grdList->RowCount() > 0) {
            // The row is focused before Confirm(), so that the choice is the first row and not one
            // focused earlier. As each letter has already searched, the rows on show belong to the
            // text typed.
            grdList->FocusRow(0, true);
            Confirm();
        }
        // Handled even when the list is empty, so Return does not go on to the base and start
        // something else.
        return true;
    }
    if ((key == Qt::Key_F2 || key == Qt::Key_F3) && Key->modifiers() == Qt::NoModifier)
        return false;
    return TfrmlstCari::FormKeyDown(Sender, Key);
}

// ---------------------------------------------------------------- waybills

TfrmlstIrsaliyeDokunmatik::TfrmlstIrsaliyeDokunmatik(QWidget *parent, TConnection *AConn,
                                                     bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    // The column names must be those the procedure returns. The connection goes to DefineList,
    // since the base constructor does not take it.
    DefineList(*this, AConn, QStringLiteral("frmlstIrsaliyeDokunmatik"),
               QStringLiteral("İrsaliye Listesi"), kIrsaliyeBrowse + QStringLiteral(";1"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 240},
                TListColumn{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"), 0, true,
                            0, QStringLiteral("0,.#0")},
                TListColumn{QStringLiteral("DURUMACIKLAMA"), QStringLiteral("Durum")}},
               {"DEPOADI", "DURUMU", "SAGLAMBOZUK", "ISBOZUK", "FATURAKODU"});

    // The dates shown at first, on the 20th the 12th to the 20th, are only a proposal: they do not
    // filter until btnFiltreleClick sets IsTarihFiltre.
    pnlTarih = NewPanel(this, "pnlTarih");
    auto *grid = new QGridLayout(pnlTarih);
    edtIlkTarih = new QDateEdit(QDate::currentDate().addDays(-8), pnlTarih);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    edtSonTarih = new QDateEdit(QDate::currentDate(), pnlTarih);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    for (QDateEdit *e : {edtIlkTarih, edtSonTarih}) {
        e->setCalendarPopup(true);
        // Set here because MakeTouchList enlarges buttons only, not date fields.
        e->setMinimumHeight(40);
    }
    grid->addWidget(new QLabel(QStringLiteral("İlk Tarih"), pnlTarih), 0, 0);
    grid->addWidget(edtIlkTarih, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Son Tarih"), pnlTarih), 1, 0);
    grid->addWidget(edtSonTarih, 1, 1);
    auto *temizle = new QPushButton(QStringLiteral("Temizle"), pnlTarih);
    temizle->setObjectName(QStringLiteral("btnTemizle"));
    auto *filtrele = new QPushButton(QStringLiteral("Filtrele"), pnlTarih);
    filtrele->setObjectName(QStringLiteral("btnFiltrele"));
    grid->addWidget(temizle, 2, 0);
    grid->addWidget(filtrele, 2, 1);
    connect(temizle, &QPushButton::clicked, this, [this] { btnTemizleClick(); });
    connect(filtrele, &QPushButton::clicked, this, [this] { btnFiltreleClick(); });

    pnlDetay = NewPanel(this, "pnlDetay");
    auto *detay = new QVBoxLayout(pnlDetay);
    grdDetay = new TListGrid(pnlDetay);
    grdDetay->setObjectName(QStringLiteral("grdDetay"));
    grdDetay->SetColumns({TListColumn{QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu")},
                          TListColumn{QStringLiteral("STOKADI"), QStringLiteral("Stok Adı"), 240},
                          TListColumn{QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), 0, true,
                                      0, QStringLiteral("0,.###")},
                          TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim")}});
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), pnlDetay);
    kapat->setObjectName(QStringLiteral("btnDetayKapat"));
    detay->addWidget(grdDetay);
    detay->addWidget(kapat);
    // Closing only hides the panel; it and its grid are used again for the next waybill.
    connect(kapat, &QPushButton::clicked, pnlDetay, &QWidget::hide);
    popGrid->addAction(QStringLiteral("Detay Göster"), this, [this] { DetayGoster(); });
    // Called after both panels are complete, so that Temizle, Filtrele and Kapat get the finger
    // size too.
    MakeTouchList(*this);
    TouchKeyboard1 = findChild<TTouchKeyboard *>(QStringLiteral("TouchKeyboard1"));
}

// The list depends on a procedure that is not registered by this folder's code, so the catalogue
// is asked before the list is offered.
bool TfrmlstIrsaliyeDokunmatik::IsOffered() {
    return TProcCatalogue::Company().Contains(kIrsaliyeBrowse);
}

// Null means that the list is not offered, and callers have to test for it. The caller owns the
// form through the pointer; when a Qt parent is given, the form must be released before that
// parent, since a parent deletes its children.
std::unique_ptr<TfrmlstIrsaliyeDokunmatik>
TfrmlstIrsaliyeDokunmatik::Create(QWidget *parent, TConnection *AConn, bool AMultiSelect) {
    if (!IsOffered())
        return nullptr;
    return std::make_unique<TfrmlstIrsaliyeDokunmatik>(parent, AConn, AMultiSelect);
}

void TfrmlstIrsaliyeDokunmatik::btnFiltreleClick() {
    // The flag has to be set before Search(), because spListBeforeOpen reads it to decide whether
    // the dates are passed.
    IsTarihFiltre = true;
    Search();
    pnlTarih->hide();
}

void TfrmlstIrsaliyeDokunmatik::btnTemizleClick() {
    // Both dates go to today, but with the flag off they are not passed on: the search that
    // follows runs without a date range.
    edtIlkTarih->setDate(QDate::currentDate());
    edtSonTarih->setDate(QDate::currentDate());
    IsTarihFiltre = false;
    Search();
    pnlTarih->hide();
}

void TfrmlstIrsaliyeDokunmatik::DetayGoster() {
    const int row = grdList->FocusedRow();
    // With an empty list or no focused row there is no waybill to show.
    if (row < 0 || row >= grdList->RowCount())
        return;
    TStoredProc sp(spList->Connection());
    sp.SetProcedureName(QStringLiteral("SP_IRSALIYE_DETAY_LIST;1"));
    // The parameter list is loaded first; ParamByName below needs "@BELGEID" to be in it.
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BELGEID")) =
        grdList->Model()->Data().Value(row, QStringLiteral("ID")).AsLargeInt();
    sp.Open();
    grdDetay->SetData(sp.Data());
    // The panel belongs to no layout, so it takes the grid's current place and size on each
    // showing and is raised above it.
    pnlDetay->setGeometry(grdList->geometry());
    pnlDetay->show();
    pnlDetay->raise();
}

void TfrmlstIrsaliyeDokunmatik::spListBeforeOpen(TStoredProc &DataSet) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    auto dates = [&] {
        // Dates are passed as text, day first: the 5th of March starts with "05.03.". Both are
        // sent or neither, as one flag governs the pair.
        SetIfGiven(DataSet, "@ILKTARIH", edtIlkTarih->date().toString(format), IsTarihFiltre);
        SetIfGiven(DataSet, "@SONTARIH", edtSonTarih->date().toString(format), IsTarihFiltre);
    };
    // This way leaves out the base method and the other shared filters, so the parameters are
    // refreshed here before a value is set. A date range chosen by the user still applies.
    if (ListVardiyaHesapID > 0) {
        // The shift's waybills: the shift account alone.
        DataSet.Parameters.Refresh();
        SetIfGiven(DataSet, "@VARDIYAHESAPID", ListVardiyaHesapID, true);
        dates();
        return;
    }
    // The shared filters are set after the base has prepared the parameters. A value of 0 or an
    // empty text leaves its parameter untouched, so it narrows nothing.
    TfrmlstMain::spListBeforeOpen(DataSet);
    SetIfGiven(DataSet, "@HAREKETTIPID", ListHareketTipID, ListHareketTipID > 0);
    SetIfGiven(DataSet, "@DURUMU", ListDurumu, !ListDurumu.isEmpty());
    SetIfGiven(DataSet, "@CARIID", ListCariID, ListCariID > 0);
    SetIfGiven(DataSet, "@DEPOID", ListDepoID, ListDepoID > 0);
    SetIfGiven(DataSet, "@STOKIDS", ListStokIDs, !ListStokIDs.isEmpty());
    dates();
}

bool TfrmlstIrsaliyeDokunmatik::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    if (Key->key() == Qt::Key_F10) {
        // Placed and sized on each opening, since no layout does it and the grid may have moved or
        // changed its size.
        pnlTarih->move(grdList->geometry().topLeft());
        pnlTarih->adjustSize();
        pnlTarih->show();
        pnlTarih->raise();
        return true;
    }
    // The first Escape closes only the date panel; with the panel hidden the key goes to the base
    // list.
    if (Key->key() == Qt::Key_Escape && !pnlTarih->isHidden()) {
        pnlTarih->hide();
        return true;
    }
    return TfrmlstMain::FormKeyDown(Sender, Key);
}

// ---------------------------------------------------------------- invoices

TfrmlstFaturaDokunmatik::TfrmlstFaturaDokunmatik(QWidget *parent, TConnection *AConn,
                                                 bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    // The names match the SELECT of DokunmatikBrowseBody in pos/db/HizliSatisDatabase.cpp; a
    // column renamed there has to be renamed here as well.
    DefineList(*this, AConn, QStringLiteral("frmlstFaturaDokunmatik"),
               QStringLiteral("Fatura Listesi"),
               QStringLiteral("SP_FATURA_MAIN_DOKUNMATIK_BROWSE;1"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"), 240},
                TListColumn{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"), 0, true,
                            0, QStringLiteral("0,.#0")},
                TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")}},
               {"HAREKETTIPID"});
    MakeTouchList(*this);
    TouchKeyboard1 = findChild<TTouchKeyboard *>(QStringLiteral("TouchKeyboard1"));
}

void TfrmlstFaturaDokunmatik::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // With no movement type set the parameter is left alone, and the procedure adds no condition
    // for a null or a 0.
    SetIfGiven(DataSet, "@HAREKETTIPID", ListHareketTipID, ListHareketTipID > 0);
    // Only his own documents for a user who is not an administrator.
    if (!CurrentUser || !CurrentUser->IsAdmin())
        SetIfGiven(DataSet, "@CREATEUSERID", CurrentUser ? CurrentUser->fUserID : -1, true);
}

// ---------------------------------------------------------------- price types, salesmen, shifts

TfrmlstFiyatTipDokunmatik::TfrmlstFiyatTipDokunmatik(QWidget *parent, TConnection *AConn)
    : TfrmlstFiyatTip(parent, AConn) {
    setObjectName(QStringLiteral("frmlstFiyatTipDokunmatik"));
    // The base constructor has built the whole list by now; only the touch sizes and the keyboard
    // are added.
    MakeTouchList(*this);
}

TfrmlstPlasiyerDokunmatik::TfrmlstPlasiyerDokunmatik(QWidget *parent, TConnection *AConn)
    : TfrmlstPlasiyer(parent, AConn) {
    setObjectName(QStringLiteral("frmlstPlasiyerDokunmatik"));
    MakeTouchList(*this);
}

TfrmlstVardiyaHareket::TfrmlstVardiyaHareket(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The shift list takes no shared filters of its own: it has no spListBeforeOpen here, so the
    // base method alone prepares the read.
    DefineList(*this, AConn, QStringLiteral("frmlstVardiyaHareket"),
               QStringLiteral("Vardiya Hareketleri"), kVardiyaBrowse + QStringLiteral(";1"),
               {TListColumn{QStringLiteral("VARDIYANO"), QStringLiteral("Vardiya No")},
                TListColumn{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                TListColumn{QStringLiteral("BASLANGICTARIHI"), QStringLiteral("Baş.Tarihi")},
                TListColumn{QStringLiteral("BITISTARIHI"), QStringLiteral("Bit.Tarihi")},
                TListColumn{QStringLiteral("USERNAME"), QStringLiteral("Kullanıcı Adı")}},
               {"VARDIYAID", "BASSAAT", "BITSAAT", "USERID"});
    MakeTouchList(*this);
}

bool TfrmlstVardiyaHareket::IsOffered() {
    return TProcCatalogue::Company().Contains(kVardiyaBrowse);
}

std::unique_ptr<TfrmlstVardiyaHareket> TfrmlstVardiyaHareket::Create(QWidget *parent,
                                                                     TConnection *AConn) {
    // As with the waybills, null tells the caller that the catalogue lacks the procedure, before a
    // form is built over it.
    if (!IsOffered())
        return nullptr;
    return std::make_unique<TfrmlstVardiyaHareket>(parent, AConn);
}
