/*
 * Runs the support request form between two stores: the maker's web service, which lists the staff
 * and receives requests, and the company database, whose rows fill the grid. A new request passes
 * the input checks, starts the remote-help program, photographs its window, goes to the service
 * and is then inserted locally with the service's answer as SERVISID. Closing a request loads the
 * selected row into a panel and remembers its two IDs, with which saving updates first the
 * database and then the service. The window capture sits behind a replaceable interface. SetInfo
 * and Wait process events, so other handlers can run in the middle of a request.
 */
#include "shell/Support.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormHelpers.h"
#include "core/outside/RemoteHelp.h"
#include "core/outside/Sms.h"
#include "core/outside/Soap.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

TfrmDestek *frmDestek = nullptr;

namespace {

const QString kSection = QStringLiteral("DESTEK");
// The position in this list is the DURUMU value in the database: 0 waiting, 1 completed, 2 not
// done, 3 cancelled. The combo box is filled from it and btnKayitClick stores the chosen index, so
// reordering the words would change the meaning of saved rows.
const QStringList kStates{QStringLiteral("BEKLEMEDE"), QStringLiteral("TAMAMLANDI"),
                          QStringLiteral("YAPILMADI"), QStringLiteral("İPTAL EDİLDİ")};
// The warning in btnOkClick spells out the number 5, so the two must change together.
constexpr int kMaxWaiting = 5;

// lstVUsers columns.
enum { colDurum, colName, colPhone, colID, colFirmaID, colUserCode, colCariAdi, colCount };

// The request grid: the shown columns and their captions.
struct TGridColumn {
    const char *Field;
    const char *Caption;
};
// Captions and cells both follow this order, so a column is added by one entry here, provided
// SP_DESTEK_LIST returns the field. A field name ending in DATE is shown as a date.
const TGridColumn kGridColumns[] = {{"ACIKLAMA", "Açıklama"},
                                    {"DESTEKPERSONELI", "Destek Personeli"},
                                    {"DURUMACIKLAMA", "Durumu"},
                                    {"PUAN", "Puan"},
                                    {"YORUM", "Yorum"},
                                    {"CREATEUSER", "Kaydeden"},
                                    {"CREATEDATE", "Kayıt Tarihi"},
                                    {"CHANGEUSER", "Değiştiren"},
                                    {"CHANGEDATE", "Değişiklik Tarihi"}};
// These roles keep a row's raw values on its first cell, apart from the formatted texts. The
// second has the same number as ContactRole, which does no harm because that one is used on
// lstVUsers items.
constexpr int kRowID = Qt::UserRole;
constexpr int kRowServisID = Qt::UserRole + 1;
constexpr int kRowDurum = Qt::UserRole + 2;
constexpr int kRowPuan = Qt::UserRole + 3;
constexpr int kRowYorum = Qt::UserRole + 4;
constexpr int kRowAciklama = Qt::UserRole + 5;

// One window of "xwininfo -root -tree": its depth below the root, its ID and title.
struct TX11Window {
    int Depth = 0;
    WId ID = 0;
    QString Title;
};

// Returns an empty list when xwininfo cannot be started, needs more than five seconds or exits
// with an error. The order of its output is kept, each parent before its children, and the search
// for the frame in CaptureWindow depends on that.
QList<TX11Window> ListX11Windows() {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!xwininfo.waitForFinished(5000) || xwininfo.exitCode() != 0)
        return {};
    // The groups are the indent, the hexadecimal ID and the title, in which a backslash may escape
    // a quote. A window without a name still matches, with an empty title, because it can be the
    // frame of a named one. The heading lines do not begin with an ID and drop out.
    static const QRegularExpression line(
        QStringLiteral("^(\\s*)(0x[0-9a-fA-F]+) (?:\"((?:[^\"\\\\]|\\\\.)*)\"|\\(has no name\\))"));
    QList<TX11Window> windows;
    int rootIndent = -1;
    for (const QString &text :
         QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const int indent = int(m.capturedLength(1));
        if (rootIndent < 0)
            rootIndent = indent; // the first listed windows are the root's children
        bool ok = false;
        // Base 16 accepts the 0x prefix that the pattern captured along with the digits.
        const WId id = WId(m.captured(2).toULongLong(&ok, 16));
        if (!ok)
            continue;
        // Each level is indented three more spaces. If the first window stands at 5, an indent of
        // 5 gives depth 1, 8 gives 2 and 11 gives 3.
        windows << TX11Window{(indent - rootIndent) / 3 + 1, id, m.captured(3)};
    }
    return windows;
}

class TX11WindowCapture : public TWindowCapture {
public:
    bool CaptureWindow(const QString &ATitle, const QString &AFile) override {
        // The IDs from xwininfo are X11 window IDs, which Qt can wrap and grab only when it runs
        // on the xcb platform itself.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        // A local event loop instead of a sleep keeps this program painting during the half second
        // before the windows are listed.
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        const QList<TX11Window> windows = ListX11Windows();
        int found = -1;
        // Two passes let an exact title win over an earlier partial one: for "Help", with "Help
        // Center" listed before "Help", the first pass already picks the latter. The test on found
        // in the loop condition stops at the first hit.
        for (int i = 0; i < windows.size() && found < 0; ++i)
            if (windows[i].Title == ATitle)
                found = i;
        for (int i = 0; i < windows.size() && found < 0; ++i)
            if (windows[i].Title.startsWith(ATitle, Qt::CaseInsensitive))
                found = i;
        if (found < 0)
            return false;
        // The frame the window manager put around it is the ancestor right
        // below the root; the picture takes it in.
        int top = found;
        // Walking backwards, the first entry with a smaller depth is the parent, and so on up to
        // depth 1. With depths 1, 2, 3, 2, 3 and the last one found, top moves to the fourth
        // entry, skips the third and second, and ends at the first.
        for (int i = found; i >= 0 && windows[top].Depth > 1; --i)
            if (windows[i].Depth < windows[top].Depth)
                top = i;
        // grabWindow copies pixels from the screen, including whatever covers the window, so the
        // window is restored and activated first and gets 300 ms to be drawn. The found window is
        // activated, but its frame is what gets grabbed.
        if (QWindow *foreign = QWindow::fromWinId(windows[found].ID)) {
            foreign->showNormal();
            foreign->requestActivate();
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
            delete foreign; // the wrapper only; the window stays the other program's
        }
        QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return false;
        const QPixmap picture = screen->grabWindow(windows[top].ID);
        return !picture.isNull() && picture.save(AFile, "JPG");
    }
};

TWindowCapture *gCapture = nullptr;

QString ServicePassword() {
    return WebSmsServicePassword();
}

// The two error classes of this program carry their text as a QString in Message; anything else is
// read from what() as UTF-8. The casts see the real type only because callers catch by reference.
QString ErrorText(const std::exception &e) {
    if (const auto *soap = dynamic_cast<const ESoapError *>(&e))
        return soap->Message;
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e))
        return db->Message;
    return QString::fromUtf8(e.what());
}

// Splits the states as TSupportStaff::StateWord does, with everything but "1" and "2" counted as
// away; a new state has to be added in both places.
QIcon StateIcon(const QStyle *AStyle, const QString &AState) {
    if (AState == QLatin1String("1"))
        return AStyle->standardIcon(QStyle::SP_DialogApplyButton);
    if (AState == QLatin1String("2"))
        return AStyle->standardIcon(QStyle::SP_MessageBoxWarning);
    return AStyle->standardIcon(QStyle::SP_DialogCancelButton);
}

} // namespace

TSupportStaff TSupportStaff::Parse(const QString &AText) {
    const QStringList f = AText.split(QLatin1Char('#'));
    // A field beyond the end of the text reads as empty, so a short entry is accepted. "7#N#555#1"
    // gives ID 7, phone 555 and state 1, leaves FirmaID, UserCode and CariAdi empty, and Contact
    // then falls back to 555.
    auto at = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    // The values are assigned by position, so the order of the members in the struct must stay the
    // order of the fields in the text.
    TSupportStaff s{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
    if (s.Contact.isEmpty())
        s.Contact = s.Phone;
    return s;
}

QString TSupportStaff::StateWord() const {
    if (State == QLatin1String("1"))
        return QStringLiteral("MÜSAİT");
    if (State == QLatin1String("2"))
        return QStringLiteral("MEŞGUL");
    return QStringLiteral("DIŞARIDA");
}

TWindowCapture::~TWindowCapture() = default;

TWindowCapture &WindowCapture() {
    static TX11WindowCapture x11;
    return gCapture ? *gCapture : x11;
}

void SetWindowCapture(TWindowCapture *ACapture) {
    gCapture = ACapture;
}

// The form also opens without a connection: fConn then stays nullptr, the grid remains empty, and
// btnOkClick and btnKayitClick return before they reach the database or the service.
TfrmDestek::TfrmDestek(TConnection *AConn, QWidget *parent) : QWidget(parent), fConn(AConn) {
    if (!fConn && dmdPrj)
        fConn = dmdPrj->connDB;
    setObjectName(QStringLiteral("frmDestek"));
    setWindowTitle(QStringLiteral("Destek Talep Formu"));
    setAttribute(Qt::WA_DeleteOnClose);
    OpenRemoteHelp = [] { return DownloadRemoteHelp(); };

    // Sets the object name and hands the widget back as a plain QWidget, hence the static_casts
    // below; each casts to the very type just created.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto button = [this, &named](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };
    edtUserName = static_cast<QLineEdit *>(named(new QLineEdit(this), "edtUserName"));
    edtPhoneNumber = static_cast<QLineEdit *>(named(new QLineEdit(this), "edtPhoneNumber"));
    edtAciklama = static_cast<QPlainTextEdit *>(named(new QPlainTextEdit(this), "edtAciklama"));
    edtAciklama->setTabChangesFocus(true);
    btnOk = button("btnOk", QStringLiteral("Talep Et"));
    btnClose = button("btnClose", QStringLiteral("Kapat"));
    btnDestekKapatma = button("btnDestekKapatma", QStringLiteral("Destek Kapatma"));
    btnUzakYardim = button("btnUzakYardim", QStringLiteral("Uzak Yardım Programını Aç"));
    lblInfo = static_cast<QLabel *>(named(new QLabel(this), "lblInfo"));
    lblInfo->setWordWrap(true);

    lstVUsers = static_cast<QTreeWidget *>(named(new QTreeWidget(this), "lstVUsers"));
    lstVUsers->setRootIsDecorated(false);
    lstVUsers->setColumnCount(colCount);
    lstVUsers->setHeaderLabels({QStringLiteral("Durumu"), QStringLiteral("Destek Personeli"),
                                QStringLiteral("Telefon Numarası"), QStringLiteral("ID"),
                                QStringLiteral("FirmaID"), QStringLiteral("UserCode"),
                                QStringLiteral("CariAdi")});
    // The columns from colID on are hidden but filled, because btnOkClick sends their texts back
    // to the service with a request. The header labels must follow the order of the column enum.
    for (int c = colID; c < colCount; ++c)
        lstVUsers->setColumnHidden(c, true);

    grdDestek = static_cast<QTableWidget *>(named(new QTableWidget(this), "grdDestek"));
    grdDestek->setColumnCount(int(std::size(kGridColumns)));
    QStringList captions;
    for (const TGridColumn &c : kGridColumns)
        captions << QString::fromUtf8(c.Caption);
    grdDestek->setHorizontalHeaderLabels(captions);
    grdDestek->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDestek->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDestek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDestek->setAlternatingRowColors(true);
    grdDestek->horizontalHeader()->setStretchLastSection(true);

    pnlDestek = static_cast<QFrame *>(named(new QFrame(this), "pnlDestek"));
    pnlDestek->setFrameShape(QFrame::StyledPanel);
    pnlDestek->setAutoFillBackground(true);
    auto *konu = new QGroupBox(QStringLiteral("Destek Talebi Konusu"), pnlDestek);
    memDestekKonusu =
        static_cast<QPlainTextEdit *>(named(new QPlainTextEdit(konu), "memDestekKonusu"));
    memDestekKonusu->setReadOnly(true);
    (new QVBoxLayout(konu))->addWidget(memDestekKonusu);
    auto *hakkinda = new QGroupBox(QStringLiteral("Destek Hakkında"), pnlDestek);
    cbxDurumu = static_cast<QComboBox *>(named(new QComboBox(hakkinda), "cbxDurumu"));
    cbxDurumu->addItems(kStates);
    cbxPuan = static_cast<QComboBox *>(named(new QComboBox(hakkinda), "cbxPuan"));
    cbxPuan->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"), QStringLiteral("5")});
    memYorum = static_cast<QPlainTextEdit *>(named(new QPlainTextEdit(hakkinda), "memYorum"));
    memYorum->setTabChangesFocus(true);
    auto *hg = new QGridLayout(hakkinda);
    hg->addWidget(new QLabel(QStringLiteral("Durumu"), hakkinda), 0, 0);
    hg->addWidget(cbxDurumu, 0, 1);
    hg->addWidget(new QLabel(QStringLiteral("Puan"), hakkinda), 1, 0);
    hg->addWidget(cbxPuan, 1, 1);
    hg->addWidget(new QLabel(QStringLiteral("Yorum"), hakkinda), 2, 0);
    hg->addWidget(memYorum, 2, 1);
    auto *note = new QLabel(QStringLiteral("Not : Size daha iyi hizmet verebilmek için, lütfen "
                                           "yapmış olduğunuz destek talebi hakkındaki "
                                           "görüşlerinizi belirtiniz."),
                            pnlDestek);
    note->setWordWrap(true);
    btnKayit = new QPushButton(QStringLiteral("Kayıt"), pnlDestek);
    btnKayit->setObjectName(QStringLiteral("btnKayit"));
    btnPanelKapat = new QPushButton(QStringLiteral("Kapat"), pnlDestek);
    btnPanelKapat->setObjectName(QStringLiteral("btnPanelKapat"));
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    pb->addWidget(btnKayit);
    pb->addWidget(btnPanelKapat);
    auto *pl = new QVBoxLayout(pnlDestek);
    pl->addWidget(konu);
    pl->addWidget(hakkinda);
    pl->addWidget(note);
    pl->addLayout(pb);
    pnlDestek->hide();

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("İsminiz"), this), 0, 0);
    fields->addWidget(edtUserName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Tel.Numaranız"), this), 1, 0);
    fields->addWidget(edtPhoneNumber, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 2, 0, Qt::AlignTop);
    fields->addWidget(edtAciklama, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnUzakYardim);
    buttons->addWidget(btnDestekKapatma);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    auto *top = new QHBoxLayout;
    top->addWidget(lstVUsers, 1);
    top->addLayout(fields, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(grdDestek, 1);
    layout->addWidget(pnlDestek);
    layout->addWidget(lblInfo);

    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setInterval(30000);
    connect(tmrRefresh, &QTimer::timeout, this, &TfrmDestek::RefreshStaff);

    connect(btnOk, &QPushButton::clicked, this, &TfrmDestek::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnUzakYardim, &QPushButton::clicked, this, &TfrmDestek::btnUzakYardimClick);
    connect(btnDestekKapatma, &QPushButton::clicked, this, &TfrmDestek::btnDestekKapatmaClick);
    connect(btnKayit, &QPushButton::clicked, this, &TfrmDestek::btnKayitClick);
    connect(btnPanelKapat, &QPushButton::clicked, pnlDestek, &QWidget::hide);

    edtUserName->setText(ReadIni(kSection, QStringLiteral("USERNAME")));
    edtPhoneNumber->setText(ReadIni(kSection, QStringLiteral("PHONENUMBER")));
    // The user's description stands in only while no name has been saved; btnOkClick saves
    // whatever the field then holds.
    if (edtUserName->text().isEmpty() && CurrentUser)
        edtUserName->setText(CurrentUser->fDescription);
    frmDestek = this;
    // The first load can write to lblInfo and fills the list and the grid, so it has to wait until
    // all widgets exist. The timer starts last and repeats only the staff list, every 30 seconds.
    RefreshStaff();
    OpenRequests();
    tmrRefresh->start();
}

TfrmDestek::~TfrmDestek() {
    // Another form opened later may have taken over the global; only the form it still points to
    // may clear it.
    if (frmDestek == this)
        frmDestek = nullptr;
}

// Callers go on working without returning to the event loop, so the label is repainted at once and
// the pending events are processed here. Handlers of this form can therefore run inside this call.
void TfrmDestek::SetInfo(const QString &AText) {
    lblInfo->setText(AText);
    lblInfo->repaint();
    QCoreApplication::processEvents();
}

void TfrmDestek::Wait(int AMs) {
    // Zero or less returns at once, so a CaptureDelayMs of 0 skips the pause.
    if (AMs <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(AMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Without a logged-in user the connection's session supplies the ID, and without a connection it
// is 0. The limit on waiting requests is counted for this ID.
int TfrmDestek::CurrentUserID() const {
    if (CurrentUser)
        return CurrentUser->fUserID;
    return fConn ? fConn->Session().UserID : 0;
}

void TfrmDestek::RefreshStaff() {
    // clear() deletes the items, so the selection is carried over as a row number, with -1 for
    // none. Row 2 is selected again only if the new list has at least three entries.
    const int remembered =
        lstVUsers->currentItem() ? lstVUsers->indexOfTopLevelItem(lstVUsers->currentItem()) : -1;
    // Emptied before the service is asked, so after a failure the list shows nobody instead of
    // states that may have changed.
    lstVUsers->clear();
    QStringList texts;
    try {
        texts = GetWebSmsServiceSoap()->SupportStatus(ServicePassword(), WebSmsCustomerCode());
    } catch (const std::exception &e) {
        SetInfo(QStringLiteral("Hata : ") + ErrorText(e));
        return;
    }
    for (const QString &text : texts) {
        // The service reports an error as a text beginning with "Hata" in place of a staff entry.
        // Reading stops there, and entries already added stay.
        if (text.startsWith(QLatin1String("Hata"))) {
            SetInfo(text);
            break;
        }
        const TSupportStaff staff = TSupportStaff::Parse(text);
        auto *item = new QTreeWidgetItem(lstVUsers);
        item->setText(colDurum, staff.StateWord());
        item->setIcon(colDurum, StateIcon(style(), staff.State));
        item->setText(colName, staff.Name);
        item->setText(colPhone, staff.Phone);
        item->setText(colID, staff.ID);
        item->setText(colFirmaID, staff.FirmaID);
        item->setText(colUserCode, staff.UserCode);
        item->setText(colCariAdi, staff.CariAdi);
        // The contact can differ from the telephone shown, so it is kept under its own role for
        // btnOkClick to send.
        item->setData(colDurum, ContactRole, staff.Contact);
    }
    if (remembered >= 0 && remembered < lstVUsers->topLevelItemCount())
        lstVUsers->setCurrentItem(lstVUsers->topLevelItem(remembered));
}

void TfrmDestek::OpenRequests() {
    // Emptied first, so neither a missing connection nor a failed query leaves old rows on view.
    grdDestek->setRowCount(0);
    if (!fConn)
        return;
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_DESTEK_LIST;1"));
        sp.Parameters.Refresh();
        sp.Open();
        for (sp.First(); !sp.Eof(); sp.Next()) {
            const int row = grdDestek->rowCount();
            grdDestek->insertRow(row);
            for (int c = 0; c < int(std::size(kGridColumns)); ++c) {
                const TField field = sp.FieldByName(QLatin1String(kGridColumns[c].Field));
                QString text = field.AsString();
                // The name test also catches a date column whose value is null and so carries no
                // date type; such a cell stays empty. Other dates appear in the short format of
                // the locale.
                if (field.Value().typeId() == QMetaType::QDateTime ||
                    QLatin1String(kGridColumns[c].Field).endsWith(QLatin1String("DATE")))
                    text = field.IsNull()
                               ? QString()
                               : QLocale().toString(field.AsDateTime(), QLocale::ShortFormat);
                grdDestek->setItem(row, c, new QTableWidgetItem(text));
            }
            // The loop above has just created this cell. The raw values go onto it so that
            // btnDestekKapatmaClick need not read them back from display texts.
            QTableWidgetItem *first = grdDestek->item(row, 0);
            first->setData(kRowID, sp.FieldByName(QStringLiteral("ID")).AsLargeInt());
            first->setData(kRowServisID, sp.FieldByName(QStringLiteral("SERVISID")).AsString());
            first->setData(kRowDurum, sp.FieldByName(QStringLiteral("DURUMU")).AsInteger());
            first->setData(kRowPuan, sp.FieldByName(QStringLiteral("PUAN")).AsInteger());
            first->setData(kRowYorum, sp.FieldByName(QStringLiteral("YORUM")).AsString());
            first->setData(kRowAciklama, sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmDestek::btnOkClick() {
    btnOk->setEnabled(false);
    // The destructor enables the button again on every return below. Until then it stays disabled,
    // because the waits in this method process events and a second click would otherwise start a
    // second request.
    struct TEnableAgain {
        QPushButton *Button;
        ~TEnableAgain() { Button->setEnabled(true); }
    } enableAgain{btnOk};

    try {
        // Saved before the checks, so name and telephone are remembered even when the request is
        // then refused.
        WriteIni(kSection, QStringLiteral("USERNAME"), edtUserName->text());
        WriteIni(kSection, QStringLiteral("PHONENUMBER"), edtPhoneNumber->text());
    } catch (const std::exception &e) {
        Prompt().ErrorBox(QString::fromUtf8(e.what()));
        return;
    }
    QTreeWidgetItem *staff = lstVUsers->currentItem();
    if (!staff) {
        ShowMessageForm(QStringLiteral("Lütfen Bir Destek Personeli Seçiniz.!"), mtWarning);
        return;
    }
    const QString description = edtAciklama->toPlainText();
    if (description.trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Almak İstediğiniz Destek Konusunu Giriniz.!"),
                        mtWarning);
        edtAciklama->setFocus();
        return;
    }
    if (!fConn)
        return;
    try {
        TQuery query(fConn);
        // Counts this user's rows with DURUMU 0. With four waiting the request goes on and becomes
        // the fifth; with five it is refused, before the remote-help program is started.
        const int waiting = TableRecordCount(
            query, QStringLiteral("TBL_DESTEK"),
            {TFilterCondition{QStringLiteral("CREATEUSERID"), QStringLiteral("="), CurrentUserID()},
             TFilterCondition{QStringLiteral("DURUMU"), QStringLiteral("="), 0}});
        if (waiting >= kMaxWaiting) {
            ShowMessageForm(QStringLiteral("5 Adet Bekleyen Destek Talebiniz Mevcut. Lütfen Önceki "
                                           "Taleplerinizi Kapatınız.!"),
                            mtWarning);
            return;
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }

    SetInfo(QStringLiteral("Lütfen Bekleyin Uzak Yardım Programı Açılıyor..."));
    // An empty function counts as a failure, since calling it would throw. Only the progress text
    // is cleared here.
    if (!OpenRemoteHelp || !OpenRemoteHelp()) {
        SetInfo(QString());
        return;
    }
    Wait(CaptureDelayMs);
    // The picture shows the staff the ID through which they connect.
    const QString picture = ProgramFolder() + QStringLiteral("Ammy.jpg");
    // A failed capture is reported but does not stop the request.
    if (!WindowCapture().CaptureWindow(QStringLiteral("Ammyy"), picture))
        Prompt().SystemMessage(QStringLiteral("Ammy Bulunamadı.!"));

    const QString name = staff->text(colName);
    SetInfo(QStringLiteral("Lütfen Bekleyin. ") + name +
            QStringLiteral(" İsimli Destek Personeline Talebiniz İletiliyor..."));
    // Stands in for the picture when the file is missing or cannot be opened: the service then
    // receives a single zero byte, not an empty array.
    QByteArray image(1, '\0');
    if (QFile file(picture); file.exists() && file.open(QIODevice::ReadOnly))
        image = file.readAll();

    QString result;
    // The service comes before the database because its answer is the SERVISID of the local row.
    // An exception or an answer beginning with "Hata" returns before the insert, so no row is
    // stored for a request that was not accepted.
    try {
        result = GetWebSmsServiceSoap()->SaveService(
            ServicePassword(), staff->text(colID), staff->text(colUserCode),
            staff->data(colDurum, ContactRole).toString(), staff->text(colFirmaID),
            staff->text(colCariAdi), edtUserName->text(), edtPhoneNumber->text(),
            QStringLiteral("2"), description, image);
    } catch (const std::exception &e) {
        SetInfo(QStringLiteral("Hata : ") + ErrorText(e));
        return;
    }
    if (result.startsWith(QLatin1String("Hata"))) {
        SetInfo(result);
        return;
    }
    SetInfo(QStringLiteral("Destek Talebiniz Alınmıştır. Destek Personelimiz En Kısa Sürede "
                           "Sizinle Temasa Geçecektir."));
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_DESTEK_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ACIKLAMA")) = description;
        sp.ParamByName(QStringLiteral("@DESTEKPERSONELI")) = name;
        sp.ParamByName(QStringLiteral("@SERVISID")) = result;
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    OpenRequests();
}

void TfrmDestek::btnUzakYardimClick() {
    SetInfo(QStringLiteral("Lütfen Bekleyin Uzak Yardım Programı Açılıyor..."));
    // Here the result does not matter: nothing follows that needs the program running.
    if (OpenRemoteHelp)
        OpenRemoteHelp();
    SetInfo(QString());
}

void TfrmDestek::btnDestekKapatmaClick() {
    const int row = grdDestek->currentRow();
    QTableWidgetItem *first = row >= 0 ? grdDestek->item(row, 0) : nullptr;
    // The grid can keep a current cell while nothing is selected, so both are tested.
    if (!first || grdDestek->selectedItems().isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Kapatmak İstediğiniz Talebi Seçiniz.!"), mtWarning);
        return;
    }
    memDestekKonusu->setPlainText(first->data(kRowAciklama).toString());
    memYorum->setPlainText(first->data(kRowYorum).toString());
    const int durum = first->data(kRowDurum).toInt();
    // A waiting request is offered as completed, index 1, since the panel is there to close it.
    // Other values keep their own index, limited to the list: 2 stays 2 and 7 becomes 3.
    cbxDurumu->setCurrentIndex(durum == 0 ? 1 : qBound(0, durum, 3));
    const int puan = first->data(kRowPuan).toInt();
    // The index is one below the score. A score of 0, not yet rated, offers the highest, index 4
    // or "5"; a 3 gives index 2, and a 9 is first limited to 5.
    cbxPuan->setCurrentIndex(puan == 0 ? 4 : qBound(1, puan, 5) - 1);
    // Both IDs are remembered here because the grid selection may change while the panel is open;
    // btnKayitClick saves to these and not to the current row.
    fServisID = first->data(kRowServisID).toString();
    fDestekID = first->data(kRowID).toLongLong();
    pnlDestek->show();
    pnlDestek->raise();
    cbxDurumu->setFocus();
}

void TfrmDestek::btnKayitClick() {
    if (!fConn)
        return;
    // The state is saved as the index and the score as the number shown, so only the order of the
    // states matters.
    const int durum = cbxDurumu->currentIndex();
    const int puan = cbxPuan->currentText().toInt();
    const QString yorum = memYorum->toPlainText();
    try {
        TStoredProc sp(fConn);
        sp.SetProcedureName(QStringLiteral("SP_DESTEK_UPDATE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = fDestekID;
        sp.ParamByName(QStringLiteral("@DURUMU")) = durum;
        sp.ParamByName(QStringLiteral("@PUAN")) = puan;
        sp.ParamByName(QStringLiteral("@YORUM")) = yorum;
        sp.ExecProc();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        // The panel stays open with its entries, so saving can be tried again, and the service is
        // not told of a change that the database did not take.
        return;
    }
    try {
        // The service's answer is not used.
        GetWebSmsServiceSoap()->SaveServiceStatus(ServicePassword(), fServisID, yorum, puan, durum);
    } catch (const std::exception &e) {
        // The database change stands even if the service cannot be reached; the error is shown,
        // and the grid is reloaded and the panel closed as after a success.
        SetInfo(QStringLiteral("Hata : ") + ErrorText(e));
    }
    OpenRequests();
    pnlDestek->hide();
}

void TfrmDestek::keyPressEvent(QKeyEvent *event) {
    // Covers the Enter keys of both the main block and the number pad; a press that
    // MoveFocusOnEnter does not take goes on to QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        MoveFocusOnEnter(this, event))
        return;
    QWidget::keyPressEvent(event);
}
