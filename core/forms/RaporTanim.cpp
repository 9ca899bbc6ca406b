/*
 * Forms the base window of a report: criteria and a date range above, a grid in the middle, and
 * commands to print, export and mail below. btnRaporClick only decides whether a run may start;
 * OpenReport runs a stored procedure and moves its rows into a grid view. FormCreate must come
 * before the first show, because FormShow loads the saved criteria only while IsFirstRun is set.
 * FormClose writes the criteria and the grid layout back under names built from the form's
 * objectName. Mailing goes from btnMailClick through SetRgpMailItemIndex to rgpMailClick, with
 * fSettingMail marking changes made by code.
 */
#include "core/forms/RaporTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/LookupField.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/MailFormat.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridProgress.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/ExportFile.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("Rapor Tanım Ekranı");
const QString kRunRefused = QStringLiteral("RAPOR ALINAMAZ.!!!");
const QString kRunFirst = QStringLiteral("Lütfen Öncelikle Raporu Alınız.!");
const QString kErrorPrefix = QStringLiteral("Hata : ");
const QString kEmptyText = QStringLiteral("<Gösterilecek Veri Bulunamadı>");
const QString kItemIndexKey = QStringLiteral("ITEMINDEX");

// The index is the button id in rgpMailButtons, and FormatOf must use the same numbering, or a
// file gets a name that does not fit its content. An unknown index gives no extension here and
// Html there; rgpMailClick lets only 0 to 3 through.
QString ExtensionOf(int AIndex) {
    switch (AIndex) {
    case 0:
        return QStringLiteral(".Html");
    case 1:
        // The content is the Office Open XML workbook; under the old ".Xls" name
        // spreadsheet programs warn that name and content disagree.
        return QStringLiteral(".Xlsx");
    case 2:
        return QStringLiteral(".Txt");
    case 3:
        return QStringLiteral(".Xml");
    default:
        return QString();
    }
}

TGridExportFormat FormatOf(int AIndex) {
    switch (AIndex) {
    case 1:
        return TGridExportFormat::Xlsx;
    case 2:
        return TGridExportFormat::Text;
    case 3:
        return TGridExportFormat::Xml;
    default:
        return TGridExportFormat::Html;
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

TfrmRaporTanim::TfrmRaporTanim(QWidget *parent, TConnection *AConn)
    : QWidget(parent), fConn(FormBase::FormConnection(this, AConn)),
      fCriteria(std::make_unique<TFieldBindings>()) {
    // Closing the window deletes the form, so a pointer kept elsewhere is dead after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    resize(1008, 639);
    // ConnectButtons uses the widgets, actions and views created here, so the order of these two
    // calls is fixed.
    BuildComponents();
    ConnectButtons();
    // The form sees its keys before the focused control does.
    qApp->installEventFilter(this);
}

// Defined here, where the includes make TFieldBindings and TStoredProc complete types, which a
// unique_ptr needs in order to delete them.
TfrmRaporTanim::~TfrmRaporTanim() = default;

// Parents own the widgets, while the two procedures are held by unique pointers. rgpMail and
// pnlColumns are children of the form but sit in no layout, so they can appear above the other
// controls without shifting them.
void TfrmRaporTanim::BuildComponents() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    pgMain = new QTabWidget(this);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    tbsGenel = new QWidget(pgMain);
    tbsGenel->setObjectName(QStringLiteral("tbsGenel"));
    pgMain->addTab(tbsGenel, QStringLiteral("Genel"));
    auto *genel = new QVBoxLayout(tbsGenel);
    genel->setContentsMargins(2, 2, 2, 2);

    pnlTop = new QWidget(tbsGenel);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto *top = new QVBoxLayout(pnlTop);
    top->setContentsMargins(4, 4, 4, 4);
    auto *row = new QHBoxLayout;
    top->addLayout(row);
    lblIlkTarih = new QLabel(QStringLiteral("İlk Tarih"), pnlTop);
    lblIlkTarih->setObjectName(QStringLiteral("lblIlkTarih"));
    edtIlkTarih = new TDateEdit(pnlTop);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    lblSonTarih = new QLabel(QStringLiteral("Son Tarih"), pnlTop);
    lblSonTarih->setObjectName(QStringLiteral("lblSonTarih"));
    edtSonTarih = new TDateEdit(pnlTop);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    btnRapor = new QPushButton(QStringLiteral("Rapor"), pnlTop);
    btnRapor->setObjectName(QStringLiteral("btnRapor"));
    prgRapor = new QProgressBar(pnlTop);
    prgRapor->setObjectName(QStringLiteral("prgRapor"));
    prgRapor->setMaximumWidth(180);
    prgRapor->setVisible(false);
    btnRaporIptal = new QPushButton(QStringLiteral("İptal"), pnlTop);
    btnRaporIptal->setObjectName(QStringLiteral("btnRaporIptal"));
    btnRaporIptal->setVisible(false);
    lblInfo = new QLabel(pnlTop);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    row->addWidget(lblIlkTarih);
    row->addWidget(edtIlkTarih);
    row->addWidget(lblSonTarih);
    row->addWidget(edtSonTarih);
    row->addWidget(btnRapor);
    row->addWidget(prgRapor);
    row->addWidget(btnRaporIptal);
    row->addWidget(lblInfo, 1);
    genel->addWidget(pnlTop);

    grdList = new TReportGrid(tbsGenel);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetEmptyText(kEmptyText);
    grdListDBTableView1 = grdList->View(0);
    grdListDBTableView1->setObjectName(QStringLiteral("grdListDBTableView1"));
    // The hook keeps a pointer to the form and is asked by row number and field name.
    grdListDBTableView1->Model()->SetCellColorHook([this](int ARow, const QString &AField) {
        return grdListDBTableView1CustomDrawCell(ARow, AField);
    });
    genel->addWidget(grdList, 1);
    layout->addWidget(pgMain, 1);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *buttons = new QHBoxLayout(pnlBottom);
    auto make = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, pnlBottom);
        b->setObjectName(QLatin1String(name));
        // A click on these buttons leaves the focus where it was, so an edit being typed into is
        // not left and its editingFinished does not fire.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        return b;
    };
    btnPrint = make("btnPrint", QStringLiteral("Yazdır"));
    btnExcel = make("btnExcel", QStringLiteral("Excel'e Gönder"));
    btnMail = make("btnMail", QStringLiteral("E-Posta Gönder"));
    buttons->addStretch(1);
    btnClose = make("btnClose", QStringLiteral("Kapat"));
    btnRemote = make("btnRemote", QStringLiteral("Destek"));
    btnRemote->setVisible(false);
    btnFormClose = make("btnFormClose", QStringLiteral("Kapat"));
    btnFormClose->setVisible(false);
    layout->addWidget(pnlBottom);

    spBrowse = std::make_unique<TStoredProc>(fConn);
    spDo = std::make_unique<TStoredProc>(fConn);

    rgpMail = new QGroupBox(QStringLiteral("E-Posta Türü"), this);
    rgpMail->setObjectName(QStringLiteral("rgpMail"));
    rgpMailButtons = new QButtonGroup(rgpMail);
    auto *mailLayout = new QVBoxLayout(rgpMail);
    const QStringList formats = MailFormatNames();
    for (int i = 0; i < formats.size(); ++i) {
        auto *item = new QRadioButton(formats.at(i), rgpMail);
        // The button's id is the format's position in MailFormatNames, and this number travels on
        // to rgpMailClick, ExtensionOf and FormatOf. Reordering the names means changing both
        // functions as well.
        rgpMailButtons->addButton(item, i);
        mailLayout->addWidget(item);
    }
    rgpMail->setVisible(false);

    pnlColumns = new QFrame(this);
    pnlColumns->setObjectName(QStringLiteral("pnlColumns"));
    pnlColumns->setFrameShape(QFrame::StyledPanel);
    pnlColumns->setAutoFillBackground(true);
    auto *columns = new QVBoxLayout(pnlColumns);
    lstColumns = new QListWidget(pnlColumns);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    btnMasrafOk = new QPushButton(QStringLiteral("Tamam"), pnlColumns);
    btnMasrafOk->setObjectName(QStringLiteral("btnMasrafOk"));
    columns->addWidget(lstColumns);
    columns->addWidget(btnMasrafOk);
    pnlColumns->resize(260, 360);
    pnlColumns->setVisible(false);

    popList = new QMenu(this);
    popList->setObjectName(QStringLiteral("popList"));
    auto action = [&](const char *name, const QString &text, const QKeySequence &key) {
        QAction *a = popList->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        // The keys work while the grid has the focus; the check lists of the
        // reports use some of the same keys for their own menus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // With this shortcut context a key counts only for widgets the action was added to and
        // their children. Being in the menu alone would leave the grid without it.
        grdList->addAction(a);
        return a;
    };
    mnuTumunuGoster = action("mnuTumunuGoster", QStringLiteral("Tümünü Göster"),
                             QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuTumunuGizle = action("mnuTumunuGizle", QStringLiteral("Tümünü Gizle"),
                            QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuSutunGosterGizle = action("mnuSutunGosterGizle", QStringLiteral("Sütun Göster / Gizle"),
                                 QKeySequence(Qt::CTRL | Qt::Key_U));
    mnuOtomatikRapor =
        action("mnuOtomatikRapor", QStringLiteral("Otomatik Alınacak Raporlar Listesine Kaydet"),
               QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuOtomatikRapor->setVisible(false);

    tmrMaximized = new QTimer(this);
    tmrMaximized->setObjectName(QStringLiteral("tmrMaximized"));
    tmrMaximized->setInterval(1000);
    connect(tmrMaximized, &QTimer::timeout, this, &TfrmRaporTanim::tmrMaximizedTimer);
}

// Gives a report a new line for its own criteria inside pnlTop.
QHBoxLayout *TfrmRaporTanim::AddCriteriaRow() {
    auto *top = static_cast<QVBoxLayout *>(pnlTop->layout());
    auto *row = new QHBoxLayout;
    // The date row stays last: the first added row goes in at 0, the second at 1 between the first
    // and the dates. Added rows thus show in the order of the calls.
    top->insertLayout(top->count() - 1, row);
    return row;
}

// Builds the pair a lookup works with, the edit the user types into and a hidden one for the ID.
// Registering it in fCriteria is what lets CriteriaLookup find it and TakeTypedCriteria visit it
// before a run.
TLookupField &TfrmRaporTanim::AddCriteriaLookup(QLayout *ARow, const QString &AName,
                                                const QString &ACaption, const QString &AIDName) {
    auto *name = new TLookupEdit(pnlTop);
    name->setObjectName(AName);
    auto *id = new QLineEdit(pnlTop);
    id->setObjectName(AIDName);
    id->setVisible(false);
    if (!ACaption.isEmpty())
        ARow->addWidget(new QLabel(ACaption, pnlTop));
    ARow->addWidget(name);
    ARow->addWidget(id);
    // A criterion is never loaded or saved: its edits' names stand for columns.
    TLookupField &lookup = fCriteria->AddLookup(name, AName, id, AIDName, fConn);
    lookup.NameBinding().SetCaption(ACaption);
    return lookup;
}

// A read-only edit that is not registered in fCriteria, so the check before a run passes it by.
QLineEdit *TfrmRaporTanim::AddCriteriaText(QLayout *ARow, const QString &AName,
                                           const QString &ACaption) {
    auto *edit = new QLineEdit(pnlTop);
    edit->setObjectName(AName);
    edit->setReadOnly(true);
    if (!ACaption.isEmpty())
        ARow->addWidget(new QLabel(ACaption, pnlTop));
    ARow->addWidget(edit);
    return edit;
}

TLookupField *TfrmRaporTanim::CriteriaLookup(const QWidget *AEdit) const {
    return fCriteria->FindLookup(AEdit);
}

void TfrmRaporTanim::ConnectButtons() {
    auto bind = [this](QPushButton *AButton, const std::function<void()> &AWork) {
        // The work is copied into the connection, since bind's argument is gone by the time of a
        // click. Going through Guarded gives each of these buttons the same handling by
        // FormBase::RunGuarded.
        connect(AButton, &QPushButton::clicked, this, [this, AWork] { Guarded(AWork); });
    };
    bind(btnRapor, [this] { btnRaporClick(); });
    bind(btnPrint, [this] { btnPrintClick(); });
    bind(btnExcel, [this] { btnExcelClick(); });
    bind(btnMail, [this] { btnMailClick(); });
    bind(btnClose, [this] { btnFormCloseClick(); });
    bind(btnFormClose, [this] { btnFormCloseClick(); });
    bind(btnRemote, [this] { btnRemoteClick(); });
    bind(btnMasrafOk, [this] { btnMasrafOkClick(); });
    connect(btnRaporIptal, &QPushButton::clicked, this, [] {
        // Asks for the run of the moment instead of keeping one, because the TReportRun is a local
        // of OpenReport. Without a run the click does nothing.
        if (TReportRun *run = TReportRun::Current())
            run->Cancel();
    });
    connect(rgpMailButtons, &QButtonGroup::idClicked, this, [this](int AIndex) {
        // Choices made by SetRgpMailItemIndex are left out here, as that function calls
        // rgpMailClick itself and the export would otherwise risk running twice.
        if (!fSettingMail)
            Guarded([this, AIndex] { rgpMailClick(AIndex); });
    });
    connect(mnuTumunuGoster, &QAction::triggered, this, [this] {
        // The view is looked up at each click, so the command reaches the level that is active
        // then.
        if (TReportGridView *view = grdList->ActiveView())
            view->ExpandAll();
    });
    connect(mnuTumunuGizle, &QAction::triggered, this, [this] {
        if (TReportGridView *view = grdList->ActiveView())
            view->CollapseAll();
    });
    connect(mnuSutunGosterGizle, &QAction::triggered, this, &TfrmRaporTanim::ShowColumnChooser);
    connect(mnuOtomatikRapor, &QAction::triggered, this,
            [this] { Guarded([this] { mnuOtomatikRaporClick(); }); });
    connect(grdListDBTableView1, &TReportGridView::ContextMenuRequested, this,
            [this](const QPoint &APos) { popList->popup(APos); });
    BindDateExit(edtIlkTarih);
    BindDateExit(edtSonTarih);
}

void TfrmRaporTanim::Guarded(const std::function<void()> &AWork) {
    FormBase::RunGuarded(AWork);
}

// ---------------------------------------------------------------------------
// Creation, showing, closing

void TfrmRaporTanim::FormCreate() {
    // FormShow does nothing unless this is set, so a form shown without FormCreate would not load
    // its saved criteria. The objectName has to be final by now as well, since the layout and the
    // settings are stored under it.
    IsFirstRun = true;
    // The list must exist before the layout is restored. It starts with every item ticked, and the
    // loop corrects the ticks to what the restored layout really shows.
    RefreshColumnList();
    if (grdList->RestoreLayout(objectName()))
        for (int i = 0; i < lstColumns->count(); ++i) {
            QListWidgetItem *item = lstColumns->item(i);
            item->setCheckState(
                grdListDBTableView1->IsColumnVisible(item->data(Qt::UserRole).toString())
                    ? Qt::Checked
                    : Qt::Unchecked);
        }
    pgMain->setCurrentIndex(0);
    // The form starts minimized, and tmrMaximizedTimer brings it to full size one interval later.
    setWindowState(windowState() | Qt::WindowMinimized);
    tmrMaximized->start();
    edtIlkTarih->SetDate(QDate::currentDate());
    edtSonTarih->SetDate(QDate::currentDate());
    // The second part of the print header starts out as the window title, until fReportHeader is
    // given another text.
    fReportHeader = windowTitle();
}

void TfrmRaporTanim::FormShow() {
    if (!IsFirstRun)
        return;
    IsFirstRun = false;
    // Reading happens at the first show and not in FormCreate, so lists and combos filled in
    // between are ready. Ticks go only to items that exist, and a combo index is checked against
    // its count.
    LoadSettings();
}

void TfrmRaporTanim::showEvent(QShowEvent *AEvent) {
    QWidget::showEvent(AEvent);
    FormBase::RunOnFirstShow(this, fShownOnce, [this] { FormShow(); });
}

void TfrmRaporTanim::tmrMaximizedTimer() {
    // Stopping the timer in its first tick makes it a one-time step; otherwise the form would be
    // maximized again every second.
    tmrMaximized->stop();
    MaximizeFormWindow(this);
}

void TfrmRaporTanim::FormClose() {
    // Criteria and layout are read from the live widgets, so both are saved here, before the close
    // goes on to delete the form.
    SaveSettings();
    grdList->SaveLayout(objectName());
    spBrowse->Close();
}

void TfrmRaporTanim::closeEvent(QCloseEvent *AEvent) {
    Guarded([this] { FormClose(); });
    // Accepted after the guarded FormClose, and WA_DeleteOnClose then deletes the form.
    AEvent->accept();
}

void TfrmRaporTanim::CloseForm() {
    FormBase::CloseFormWindow(this);
}

void TfrmRaporTanim::btnFormCloseClick() {
    CloseForm();
}

void TfrmRaporTanim::btnRemoteClick() {
    FormRegistry().OpenForm(QStringLiteral("frmDestek"), TFormWindow::Plain);
}

// ---------------------------------------------------------------------------
// Saved criteria

QString TfrmRaporTanim::SettingsSection(const QWidget *AControl) const {
    // A form named frmA with a list lstB uses the section frmA_lstB. Renaming either one leaves
    // the entries saved so far unread.
    return objectName() + QLatin1Char('_') + AControl->objectName();
}

// Goes through all named lists and combos below the form, so a report's own criteria are restored
// without being registered. Ticks are stored by position and not by the item's ID, so entry 2 goes
// to whatever item stands third.
void TfrmRaporTanim::LoadSettings() {
    for (QListWidget *list : findChildren<QListWidget *>()) {
        // The column list takes its ticks from the grid's layout. A list without a name has no
        // section of its own, as SettingsSection would end in a bare underscore.
        if (list == lstColumns || list->objectName().isEmpty())
            continue;
        const QString section = SettingsSection(list);
        for (int i = 0; i < list->count(); ++i) {
            QString value;
            try {
                value = ReadIni(section, QString::number(i));
            } catch (const std::exception &) {
                continue; // an unreadable entry keeps its tick
            }
            bool ok = false;
            // The entries 1 and -1 tick the item, 0 and a text such as abc untick it, and an empty
            // entry ticks it.
            const int number = value.trimmed().toInt(&ok);
            // A list never saved shows every item ticked.
            const bool ticked = value.isEmpty() || (ok && number != 0);
            list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    for (QComboBox *combo : findChildren<QComboBox *>()) {
        if (combo->objectName().isEmpty())
            continue;
        QString value;
        try {
            value = ReadIni(SettingsSection(combo), kItemIndexKey);
        } catch (const std::exception &) {
            continue;
        }
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        // The value -1 is valid and means no choice. With four entries -1 to 3 are taken; any
        // other index leaves the combo as it is, for example after its entries became fewer.
        if (ok && index >= -1 && index < combo->count())
            combo->setCurrentIndex(index);
    }
}

// Writes the same sections and keys that LoadSettings reads, with the same controls left out, so
// the two have to change together.
void TfrmRaporTanim::SaveSettings() {
    try {
        for (QListWidget *list : findChildren<QListWidget *>()) {
            if (list == lstColumns || list->objectName().isEmpty())
                continue;
            const QString section = SettingsSection(list);
            for (int i = 0; i < list->count(); ++i)
                WriteIni(section, QString::number(i),
                         list->item(i)->checkState() == Qt::Checked ? QStringLiteral("1")
                                                                    : QStringLiteral("0"));
        }
        for (QComboBox *combo : findChildren<QComboBox *>())
            if (!combo->objectName().isEmpty())
                WriteIni(SettingsSection(combo), kItemIndexKey,
                         QString::number(combo->currentIndex()));
    } catch (const std::exception &) {
        // A settings file that cannot be written costs the saved criteria, not the close.
    }
}

// ---------------------------------------------------------------------------
// Date edits

void TfrmRaporTanim::BindDateExit(TDateEdit *ADateEdit) {
    // The edit is passed along because one handler serves both ends and needs to know which one
    // was left.
    connect(ADateEdit, &QAbstractSpinBox::editingFinished, this,
            [this, ADateEdit] { edtIlkTarihExit(ADateEdit); });
}

void TfrmRaporTanim::edtIlkTarihExit(TDateEdit *ASender) {
    KeepDateRange(ASender, edtIlkTarih, edtSonTarih);
}

// Works on any pair of edits, so a report with a second range can use it too. The edit just left
// wins: with 10 in the first and 5 in the last, leaving the first moves the last to 10, and
// leaving the last moves the first to 5.
void TfrmRaporTanim::KeepDateRange(TDateEdit *ASender, TDateEdit *AFirst, TDateEdit *ALast) {
    if (!ASender)
        return;
    // Only the edit that was left is repaired, and this happens before the comparison, so today's
    // date takes part in the order check.
    if (!ASender->Date().isValid())
        ASender->SetDate(QDate::currentDate());
    const QDate first = AFirst->Date();
    const QDate last = ALast->Date();
    if (!first.isValid() || !last.isValid() || first <= last)
        return;
    if (ASender == AFirst)
        ALast->SetDate(first);
    else
        AFirst->SetDate(last);
}

// ---------------------------------------------------------------------------
// Running

QString TfrmRaporTanim::WaitText() {
    return QStringLiteral("Rapor Alınıyor. Lütfen Bekleyiniz...");
}

namespace {
// A code typed into a criterion and not yet taken with Enter is taken now, so
// that the run reads the record the user sees; false when it names none.
bool TakeTypedCriteria(const TFieldBindings &ACriteria) {
    for (const auto &lookup : ACriteria.Lookups()) {
        QLineEdit *name = lookup->NameEdit();
        // isModified is true only for text the user typed, as setText resets it. A name filled in
        // by code, or an empty edit, needs no search.
        if (!name->isModified() || name->text().trimmed().isEmpty())
            continue;
        // Three results are told apart. A code that was taken goes on to the next lookup, a failed
        // search that reset the edit stops the run, and a failed one with the text still modified
        // goes on.
        try {
            // A criterion without a typed-code search leaves the text modified.
            if (!lookup->TakeTypedCode() && !name->isModified())
                return false;
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
            return false;
        }
    }
    return true;
}
} // namespace

// Returns whether the run may go on and opens no report itself. An earlier mail choice is put away
// first, even when the run is then refused.
bool TfrmRaporTanim::btnRaporClick() {
    rgpMail->setVisible(false);
    rgpMailTag = 0;
    if (!LoginRowAllows(kRunRefused))
        return false;
    spDo->Close();
    // Comes last because it may search the database and show an error box, which is pointless once
    // the run has been refused.
    return TakeTypedCriteria(*fCriteria);
}

void TfrmRaporTanim::SetRunning(bool ARunning) {
    prgRapor->setVisible(ARunning);
    // A range from 0 to 0 makes Qt show a busy bar, which suits the time before the number of rows
    // is known.
    prgRapor->setRange(0, 0);
    btnRaporIptal->setVisible(ARunning);
    btnRaporIptal->setEnabled(ARunning);
    // Blocks a second start while events are pumped during a run, when a click on the button could
    // otherwise get through.
    btnRapor->setEnabled(!ARunning);
}

// Runs ASp and fills AView, or the main view when AView is null. It returns false after an error
// or a cancel, with the view cleared, and otherwise what SetData reports.
bool TfrmRaporTanim::OpenReport(TStoredProc &ASp, TReportGridView *AView, const QString &AInfo) {
    TReportGridView *view = AView ? AView : grdListDBTableView1;
    lblInfo->setText(AInfo.isEmpty() ? WaitText() : AInfo);
    SetRunning(true);
    // Created after SetRunning has shown the cancel button and the bar that it is given. It must
    // live until the rows are in the grid, because the fill reports its progress through it.
    TReportRun run(btnRaporIptal, ASp.Connection(), prgRapor);
    run.Pump(true); // the text paints before the procedure starts
    // Every way out after this point calls it. Taking the progress off the model matters because
    // it was made from run, which ends with this function.
    auto finish = [&] {
        view->Model()->SetProgress({});
        SetRunning(false);
    };
    try {
        run.Query([&] { ASp.Open(); });
    } catch (const EDatabaseError &e) {
        // The controls are put back before the message opens, so the form does not look busy
        // behind it.
        finish();
        view->Clear();
        // Cancelling can surface as a database error. It is what the user asked for, so it is not
        // reported as one.
        if (run.Cancelled()) {
            lblInfo->clear();
            return false;
        }
        lblInfo->setText(kErrorPrefix + e.Message);
        ShowMessageForm(e.Message, mtError);
        return false;
    }
    // A cancel may also end without an exception, when the query returned all the same. Its rows
    // are then not shown.
    if (run.Cancelled()) {
        finish();
        view->Clear();
        lblInfo->clear();
        return false;
    }
    // The rows move into the grid rather than being copied: a large report
    // would otherwise be held twice.
    TDataSet rows = std::move(ASp.Data());
    // Leaves the procedure with a data set that has the same columns and no rows, instead of the
    // moved-from object.
    ASp.Data() = TDataSet(rows.Columns());
    view->Model()->SetProgress(run.Progress(prgRapor));
    const bool filled = view->SetData(std::move(rows));
    // Only now, as SetData still uses the progress set above.
    finish();
    lblInfo->clear();
    return filled;
}

// ---------------------------------------------------------------------------
// Grid commands

QColor TfrmRaporTanim::grdListDBTableView1CustomDrawCell(int, const QString &) {
    // A default QColor is invalid, so the base names no colour of its own for any cell.
    return QColor();
}

void TfrmRaporTanim::dxComponentPrinter1BeforePreview() {
    TGridPrintSettings &print = grdList->PrintSettings();
    // Both parts are built anew for each preview, so a title or fReportHeader changed since the
    // last one is taken up. An empty line separates them.
    print.HeaderCentre = TurkishToAscii(windowTitle()).toUpper() + QStringLiteral("\n\n") +
                         TurkishToAscii(fReportHeader).toUpper();
    print.MarginTop = 12.0;
}

void TfrmRaporTanim::btnPrintClick() {
    dxComponentPrinter1BeforePreview();
    grdList->PrintPreview();
}

void TfrmRaporTanim::btnExcelClick() {
    const QString file = AskExportFile(QStringLiteral("Excel'e Gönder"),
                                       QStringLiteral("Excel Dosyası (*.xlsx);;Tüm Dosyalar (*)"),
                                       windowTitle(), QStringLiteral(".xlsx"));
    // No file name means there is nothing to write, and the command ends without a message.
    if (file.isEmpty())
        return;
    QString error;
    if (!grdList->Export(TGridExportFormat::Xlsx, file, &error))
        Prompt().ErrorBox(error);
    else
        ShowExportSaved(file);
}

// Offers the columns whose Visible flag is set in the model. It has to run again when the columns
// change, since the list keeps copies of captions and field names.
void TfrmRaporTanim::RefreshColumnList() {
    lstColumns->clear();
    const auto &columns = grdListDBTableView1->Model()->Columns();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].Visible)
            continue;
        auto *item =
            new QListWidgetItem(grdListDBTableView1->Model()->ColumnCaption(int(c)), lstColumns);
        // The field name stored here is the key by which FormCreate, ShowColumnChooser and
        // btnMasrafOkClick find the column again; the caption is for display only.
        item->setData(Qt::UserRole, columns[c].FieldName);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TfrmRaporTanim::ShowColumnChooser() {
    // The ticks are read from the view at each opening, so ticks changed earlier but not confirmed
    // are dropped.
    for (int i = 0; i < lstColumns->count(); ++i) {
        QListWidgetItem *item = lstColumns->item(i);
        item->setCheckState(
            grdListDBTableView1->IsColumnVisible(item->data(Qt::UserRole).toString())
                ? Qt::Checked
                : Qt::Unchecked);
    }
    // Centres the panel: a form 1008 wide and a panel of 260 give a left edge of 374. In a smaller
    // window the position stops at 0, so the top left corner stays in reach.
    pnlColumns->move(std::max(0, (width() - pnlColumns->width()) / 2),
                     std::max(0, (height() - pnlColumns->height()) / 2));
    pnlColumns->setVisible(true);
    // The panel lies over the grid without a layout, so it has to be brought to the front.
    pnlColumns->raise();
    lstColumns->setFocus();
}

void TfrmRaporTanim::btnMasrafOkClick() {
    // Ticks take effect here and not while they are being set. Hiding the panel comes after all
    // columns are done.
    for (int i = 0; i < lstColumns->count(); ++i) {
        QListWidgetItem *item = lstColumns->item(i);
        grdListDBTableView1->SetColumnVisible(item->data(Qt::UserRole).toString(),
                                              item->checkState() == Qt::Checked);
    }
    pnlColumns->setVisible(false);
}

void TfrmRaporTanim::mnuOtomatikRaporClick() {
    // The parameters are those of spBrowse, so a report opened through another procedure still
    // gets the request to run first.
    if (!spBrowse->Active()) {
        ShowMessageForm(kRunFirst, mtWarning);
        return;
    }
    QStringList lines;
    for (TParameter &parameter : spBrowse->Parameters.Items()) {
        const TField value = parameter.AsField();
        // One line per parameter in the form name~value. A parameter never assigned and one
        // holding null both appear as [NULL].
        lines << parameter.Def.Name + QLatin1Char('~') +
                     (!parameter.Assigned || value.IsNull() ? QStringLiteral("[NULL]")
                                                            : value.AsString());
    }
    Prompt().SystemMessage(lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------
// E-mail

int TfrmRaporTanim::rgpMailItemIndex() const {
    // The answer is -1 when no format is chosen, the value SetRgpMailItemIndex accepts for
    // clearing the choice.
    return rgpMailButtons->checkedId();
}

// Setting an index of 0 or more also performs the export and the mailing, while -1 only clears the
// choice. That difference lets rgpMailClick clear the group at its end without starting over.
void TfrmRaporTanim::SetRgpMailItemIndex(int AIndex) {
    fSettingMail = true;
    if (AIndex < 0) {
        // A radio group without a choice: the buttons lose their exclusive tie for a moment.
        rgpMailButtons->setExclusive(false);
        for (QAbstractButton *button : rgpMailButtons->buttons())
            button->setChecked(false);
        rgpMailButtons->setExclusive(true);
    } else if (QAbstractButton *button = rgpMailButtons->button(AIndex)) {
        button->setChecked(true);
    }
    fSettingMail = false;
    if (AIndex >= 0)
        rgpMailClick(AIndex);
}

void TfrmRaporTanim::btnMailClick() {
    const std::optional<TMailFormat> format = ChooseMailFormat(this);
    if (!format)
        return;
    // The format's number is used as the button id, so TMailFormat and the order of the buttons
    // must agree.
    SetRgpMailItemIndex(int(*format));
}

QString TfrmRaporTanim::ExportFolder() {
    // The result ends in a slash because rgpMailClick appends the file name directly;
    // ProgramFolder has to end in one for the same reason.
    return ProgramFolder() + QStringLiteral("Export/");
}

// Takes the moment as an argument, so date and time come from one reading of the clock. A short
// date of 05.03.2030 with a dot as separator, at 14:07:09 and index 1, gives
// Rapor_05032030_140709.Xlsx.
QString TfrmRaporTanim::ExportFileName(int AIndex, const QDateTime &AAt) {
    QString date = AAt.date().toString(ShortDateFormat());
    date.remove(DateSeparator());
    const QString time = AAt.time().toString(QStringLiteral("HHmmss"));
    return QStringLiteral("Rapor_") + date + QLatin1Char('_') + time + ExtensionOf(AIndex);
}

QString TfrmRaporTanim::MailSubject() const {
    // isVisibleTo asks whether the edit would show if the form did, so a minimized or hidden form
    // still counts its dates. A report that hides a date edit drops it from the subject.
    const bool first = edtIlkTarih->isVisibleTo(this);
    const bool last = edtSonTarih->isVisibleTo(this);
    QString period;
    if (first)
        period = QLatin1Char('[') + edtIlkTarih->text() + QLatin1Char(']');
    // Both dates give [a] - [b], a single one stands alone in brackets, and with neither the
    // current date takes their place.
    if (last)
        period += (first ? QStringLiteral(" - [") : QStringLiteral("[")) + edtSonTarih->text() +
                  QLatin1Char(']');
    if (!first && !last)
        period =
            QLatin1Char('[') + QDate::currentDate().toString(ShortDateFormat()) + QLatin1Char(']');
    return windowTitle() + QLatin1Char(' ') + period;
}

// Exports the grid in the chosen format, hands the file to the mail hook and clears the choice
// again. Indexes outside 0 to 3 are ignored.
void TfrmRaporTanim::rgpMailClick(int AIndex) {
    if (AIndex < 0 || AIndex > 3)
        return;
    auto reset = [this] {
        rgpMail->setVisible(false);
        rgpMailTag = 0;
        // Calls back with -1, which never reaches rgpMailClick, so there is no endless recursion.
        // Without this step the button would stay checked.
        SetRgpMailItemIndex(-1);
    };
    const QString folder = ExportFolder();
    // mkpath also succeeds when the folder already exists, so no check is needed first.
    QDir().mkpath(folder);
    const QString file = folder + ExportFileName(AIndex, QDateTime::currentDateTime());
    // Names differ only by the second, so a second export within the same one meets the earlier
    // file.
    if (QFile::exists(file))
        QFile::remove(file);
    QString error;
    if (!grdList->Export(FormatOf(AIndex), file, &error)) {
        // The choice is cleared before the error box opens, so the form is ready for another try.
        reset();
        Prompt().ErrorBox(error);
        return;
    }
    // The hook is optional; without it the export stays in the folder and nothing is sent. The
    // file is not deleted after sending either.
    if (const auto &send = Hooks().Mail.SendFile)
        send(file, MailSubject());
    reset();
}

// ---------------------------------------------------------------------------
// Warehouses

std::vector<QVariant> TfrmRaporTanim::UserBranchIDs(TConnection &AConn, int AUserID) {
    // SUBEIDS holds the branch IDs as one comma-separated text. From "3, x,7" come 3 and 7: blanks
    // are trimmed and parts that are no number are dropped. An unknown user gives an empty list.
    TQuery query(&AConn);
    query.SetSQL(QStringLiteral("SELECT SUBEIDS FROM TBL_USER_MAIN WHERE ID = ?"));
    query.AddValue(AUserID);
    query.Open();
    std::vector<QVariant> branches;
    if (!query.IsEmpty())
        for (const QString &part :
             query.FieldByName(QStringLiteral("SUBEIDS")).AsString().split(QLatin1Char(','))) {
            bool ok = false;
            const qint64 id = part.trimmed().toLongLong(&ok);
            if (ok)
                branches.push_back(id);
        }
    return branches;
}

std::vector<TReportDepot> TfrmRaporTanim::UserDepots(TConnection &AConn, int AUserID) {
    const std::vector<QVariant> branches = UserBranchIDs(AConn, AUserID);
    TQuery query(&AConn);
    std::vector<TReportDepot> depots;
    // Without branches the statement would read IN (), which is not valid SQL, so the answer is an
    // empty list.
    if (branches.empty())
        return depots;
    QStringList marks;
    // Three branches give ?,?,? in the statement. The loop that adds the values must run over the
    // same list, so that marks and values match in number.
    for (size_t i = 0; i < branches.size(); ++i)
        marks << QStringLiteral("?");
    query.SetSQL(QStringLiteral("SELECT ID, DEPOKODU, ISRAPOR FROM TBL_DEPO_MAIN "
                                "WHERE SUBEID IN (%1) ORDER BY ISMERKEZ, ID")
                     .arg(marks.join(QLatin1Char(','))));
    for (const QVariant &branch : branches)
        query.AddValue(branch);
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        depots.push_back(TReportDepot{query.FieldByName(QStringLiteral("ID")).AsString(),
                                      query.FieldByName(QStringLiteral("DEPOKODU")).AsString(),
                                      query.FieldByName(QStringLiteral("ISRAPOR")).AsBoolean()});
    return depots;
}

// Stores the depot's ID with each item, which CheckedIDs later collects. ISRAPOR gives only the
// first ticks: for a named list filled before the first show, LoadSettings sets them again.
void TfrmRaporTanim::FillDepoList(QListWidget *AList) {
    AList->clear();
    for (const TReportDepot &depot : UserDepots(*fConn, CurrentUser ? CurrentUser->fUserID : 0)) {
        auto *item = new QListWidgetItem(depot.DepoKodu, AList);
        item->setData(Qt::UserRole, depot.ID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(depot.IsRapor ? Qt::Checked : Qt::Unchecked);
    }
}

// Ticked items with the IDs 4 and 9 give "4,9", and an empty text means that nothing is ticked.
// The list must have its IDs under Qt::UserRole, as FillDepoList puts them there.
QString TfrmRaporTanim::CheckedIDs(const QListWidget *AList) {
    QStringList ids;
    for (int i = 0; i < AList->count(); ++i)
        if (AList->item(i)->checkState() == Qt::Checked)
            ids << AList->item(i)->data(Qt::UserRole).toString();
    return ids.join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmRaporTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // FormKeyDown is passed as the form's key handler, and whatever FilterFormKey does not take
    // goes on to the base class. The filter sits on the application and therefore sees events of
    // other windows too.
    return FormBase::FilterFormKey(this, AWatched, AEvent, nullptr,
                                   [this](QKeyEvent *AKey) { return FormKeyDown(AKey); }) ||
           QWidget::eventFilter(AWatched, AEvent);
}

// Returns true for a key that is used up here and false for one that should go on to the focused
// control.
bool TfrmRaporTanim::FormKeyDown(QKeyEvent *AKey) {
    const Qt::KeyboardModifiers mods = FormBase::KeyModifiers(AKey);
    switch (AKey->key()) {
    case Qt::Key_Escape:
        // Swallowed: Esc neither closes the report nor reaches the main window.
        return true;
    case Qt::Key_F1:
        // F1 together with a modifier is left to others.
        if (mods != Qt::NoModifier)
            return false;
        FormBase::FocusMainSearch(this);
        return true;
    case Qt::Key_F10:
        // F10 acts only when the focus is in a lookup edit; elsewhere the key goes on.
        if (auto *lookup = qobject_cast<TLookupEdit *>(focusWidget())) {
            lookup->OpenLookup();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return MoveFocusOnEnter(this, AKey);
    default:
        return false;
    }
}
