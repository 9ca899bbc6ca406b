/*
 * Runs the common life of a record card: it builds the controls, moves between the records of one
 * table, loads a row into the bound fields and answers the buttons and keys. A derived card sets
 * its table, caption, browse procedure and bindings first and calls FormCreate last, which opens
 * the data. A move asks FindRecord for an ID through spDo, places spBrowse on that row, and
 * spBrowseAfterScroll carries the row into the controls. The hidden edtID holds the ID on screen
 * and is empty for a new record. fGridVisible selects between a list beside the fields (1) and a
 * browse set reopened for one record at a time (2).
 */
#include "core/forms/Tanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/FormHelpers.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/record/LogWindow.h"
#include "core/record/OtomatikKod.h"
#include "core/record/RecordInfo.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kDesignCaption = QStringLiteral("Tanım Ekranı");
const QString kRecordCountOpen = QStringLiteral(" [ Kayıt Sayısı : ");
const QString kRecordCountClose = QStringLiteral(" ]");
const QString kNotReadProcedure = QStringLiteral(" isimli Rutinde Hata : Okuma rutini değil.");
// An empty print menu would open and close unseen: the user is told instead.
const QString kNoPrintDesign =
    QStringLiteral("Bu Forma Ait Yazdırma Tanımı Yapılmamış.!\r\nYazdırma Tanımları Formundan "
                   "Tanımlayabilirsiniz.");
// A list that declares no columns shows every field of the browse set; each
// takes its caption on the card as heading (the stamps and the shared codes
// their readable ones), never the bare column name where a word exists.
void NameGridColumns(TListGrid &AGrid, const TDataSet &AData, const TFieldBindings &ABindings) {
    // Columns already there stay, whether the card declared them or an earlier opening made them.
    // A set without fields leaves the grid as it is, so a later opening can still name the
    // columns.
    if (!AGrid.Model()->Columns().empty() || AData.Columns().isEmpty())
        return;
    std::vector<TListColumn> columns;
    for (const QString &field : AData.Columns()) {
        QString caption;
        // The search runs on after a match, so of two bindings on one column the later gives the
        // heading. A field without a binding keeps an empty caption.
        for (const TFieldBinding &b : ABindings.Items())
            if (b.Column().compare(field, Qt::CaseInsensitive) == 0)
                caption = b.GridCaption();
        columns.push_back(TListColumn{field, caption});
    }
    AGrid.SetColumns(std::move(columns));
}
} // namespace

using FormBase::IdOfText;
using FormBase::kRowVersion;

// ---------------------------------------------------------------------------
// Construction

TfrmTanim::TfrmTanim(QWidget *parent, TConnection *AConn)
    : QWidget(parent), fConn(FormBase::FormConnection(this, AConn)) {
    // An accepted close also deletes the form, so nothing may rely on it after CloseForm.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kDesignCaption);
    BuildComponents();
    ConnectButtons();
    // The form sees its keys before the focused control does.
    qApp->installEventFilter(this);
}

// Defaulted here and not in the header because the unique_ptr members need the full types of
// TStoredProc and TOtomatikKodChoice, which the header only declares.
TfrmTanim::~TfrmTanim() = default;

// Must run before ConnectButtons and FormCreate, which use the pointers set here without checking
// them.
void TfrmTanim::BuildComponents() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    pgMain = new QTabWidget(this);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    pgMain->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; }"));
    tbsGenel = new QWidget(pgMain);
    tbsGenel->setObjectName(QStringLiteral("tbsGenel"));
    pgMain->addTab(tbsGenel, QStringLiteral("Genel"));
    auto *genel = new QVBoxLayout(tbsGenel);
    // The fields scroll when the window is smaller than they are, so that a
    // large card stays usable on a small screen.
    scrFields = new TFieldScrollArea(tbsGenel);
    scrFields->setObjectName(QStringLiteral("scrFields"));
    pnlFields = new QWidget;
    pnlFields->setObjectName(QStringLiteral("pnlFields"));
    scrFields->setWidget(pnlFields);
    grdList = new TListGrid(tbsGenel);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));
    grdList->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { font-weight: bold; color: maroon; }"));
    genel->addWidget(scrFields);
    // The list takes the spare height here; FormCreate gives it to the fields when the list is
    // hidden.
    genel->addWidget(grdList, 1);
    layout->addWidget(pgMain);

    // The current record's identity as text: navigation, saving, printing and the record info read
    // it from here.
    edtID = new QLineEdit(this);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtID->setVisible(false);

    // The main window's toolbar copies these buttons and presses them; the
    // panel itself never shows.
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *buttons = new QHBoxLayout(pnlBottom);
    auto make = [&](const char *name) { return FormBase::AddToolButton(pnlBottom, buttons, name); };
    btnNew = make("btnNew");
    btnSave = make("btnSave");
    btnDelete = make("btnDelete");
    btnCancel = make("btnCancel");
    btnSearch = make("btnSearch");
    btnPrint = make("btnPrint");
    btnMail = make("btnMail");
    btnFirst = make("btnFirst");
    btnPrior = make("btnPrior");
    btnNext = make("btnNext");
    btnLast = make("btnLast");
    btnLog = make("btnLog");
    btnRecordInfo = make("btnRecordInfo");
    btnFormClose = make("btnFormClose");
    btnRemote = make("btnRemote");
    btnRemote->setVisible(false);
    pnlBottom->setVisible(false);
    layout->addWidget(pnlBottom);

    // Two procedures, so that finding a record or listing print designs through spDo leaves the
    // open browse set and its row alone.
    spBrowse = std::make_unique<TStoredProc>(fConn);
    spDo = std::make_unique<TStoredProc>(fConn);

    PopPrint = new QMenu(this);
    PopPrint->setObjectName(QStringLiteral("PopPrint"));
    popMail = new QMenu(this);
    popMail->setObjectName(QStringLiteral("popMail"));
    popForm = new QMenu(this);
    popForm->setObjectName(QStringLiteral("popForm"));
    mnuBelgeyiFarklKaydet1 = popForm->addAction(QStringLiteral("Belgeyi Farklı Kaydet"));
    mnuBelgeyiFarklKaydet1->setObjectName(QStringLiteral("mnuBelgeyiFarklKaydet1"));
    // The key itself is handled with the form's other keys; the menu only shows it.
    mnuBelgeyiFarklKaydet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    // With Qt's default window-wide context the action could answer Ctrl+F2 as well, beside
    // FormKeyDown.
    mnuBelgeyiFarklKaydet1->setShortcutContext(Qt::WidgetShortcut);
    connect(mnuBelgeyiFarklKaydet1, &QAction::triggered, this, [this] {
        if (btnNew->isEnabled())
            Guarded([this] { SaveAs(); });
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popForm->popup(mapToGlobal(pos)); });

    tmrMaximized = new QTimer(this);
    tmrMaximized->setObjectName(QStringLiteral("tmrMaximized"));
    tmrMaximized->setInterval(1000);
    connect(tmrMaximized, &QTimer::timeout, this, &TfrmTanim::tmrMaximizedTimer);
    tmrMaximized->start();
}

void TfrmTanim::ConnectButtons() {
    // The call through a member pointer is still virtual, so a handler overridden in a derived
    // card is the one that runs.
    auto bind = [this](QPushButton *b, void (TfrmTanim::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    bind(btnNew, &TfrmTanim::btnNewClick);
    // btnSaveClick returns bool and does not fit the pointer type bind takes; its result is
    // dropped here, as only derived saves need it.
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
    bind(btnDelete, &TfrmTanim::btnDeleteClick);
    bind(btnCancel, &TfrmTanim::btnCancelClick);
    bind(btnSearch, &TfrmTanim::btnSearchClick);
    bind(btnPrint, &TfrmTanim::btnPrintClick);
    bind(btnMail, &TfrmTanim::btnMailClick);
    bind(btnFirst, &TfrmTanim::btnFirstClick);
    bind(btnPrior, &TfrmTanim::btnPriorClick);
    bind(btnNext, &TfrmTanim::btnNextClick);
    bind(btnLast, &TfrmTanim::btnLastClick);
    bind(btnLog, &TfrmTanim::btnLogClick);
    bind(btnRecordInfo, &TfrmTanim::btnRecordInfoClick);
    bind(btnRemote, &TfrmTanim::btnRemoteClick);
    bind(btnFormClose, &TfrmTanim::btnFormCloseClick);
    // Qt gives a view a new selection model when its model is replaced, so this connection holds
    // only while grdList keeps the model it has now.
    connect(grdList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { GridRowChanged(current.row()); });
}

void TfrmTanim::Guarded(const std::function<void()> &AWork) {
    FormBase::RunGuarded(AWork);
}

int TfrmTanim::UserID() const {
    return FormBase::CurrentUserID();
}

// ---------------------------------------------------------------------------
// Creation, showing, closing

void TfrmTanim::FormCreate() {
    // fTableName is kept without its prefix: "BIRIM" looks up TBL_BIRIM. The declaration is
    // applied before the grid columns are taken from the bindings; an undeclared table leaves the
    // bindings as the card wrote them.
    if (const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_") + fTableName))
        fBindings.ApplyDeclaration(*table);
    // Bindings supply the columns only if the card set none and at least one is meant for the
    // grid. Otherwise NameGridColumns fills them in from the browse set once it is open.
    if (grdList->Model()->Columns().empty() &&
        std::any_of(fBindings.Items().begin(), fBindings.Items().end(),
                    [](const TFieldBinding &b) { return b.InGrid(); }))
        grdList->SetColumns(fBindings.GridColumns());
    // The form starts minimized, and tmrMaximizedTimer maximizes it about a second after its
    // construction.
    setWindowState(windowState() | Qt::WindowMinimized);
    // Whatever is not 2 becomes 1, so the later tests for 1 and for 2 cover all cases.
    if (fGridVisible != 2)
        fGridVisible = 1;
    fFormID = -1;
    fOncekiKod.clear();
    btnLog->setEnabled(fKodComp != nullptr);
    SavedBookmark = QVariant();
    // Navigation appends the record count to this text, so the card has to set its caption before
    // calling FormCreate.
    fDefaultCaption = windowTitle();
    pgMain->setCurrentIndex(0);
    grdList->setVisible(fGridVisible == 1);
    // Without the list the fields have the page to themselves.
    if (auto *genel = qobject_cast<QBoxLayout *>(tbsGenel->layout()))
        genel->setStretchFactor(scrFields, fGridVisible == 1 ? 0 : 1);

    // Called from a constructor, the virtual steps in here reach only overrides of the class whose
    // constructor is running, not those of a class derived further.
    Guarded([this] {
        if (fGridVisible == 1) {
            if (!spBrowse->Active())
                ReopenBrowse(0);
            // With the setting at "1" no record is loaded, since FormShow starts a new one anyway;
            // the list is filled all the same.
            if (GetSetting(*fConn, QStringLiteral("KAYITSONRASIYENIKAYIT")) != QLatin1String("1"))
                Navigation(ntLast);
        } else {
            Navigation(ntLast);
        }
    });
    ApplyCatalogueRights();
    // Every control is there now: the watch for the user's changes begins.
    FormBase::MarkUnchanged(this);
}

void TfrmTanim::ApplyCatalogueRights() {
    FormBase::ApplyCatalogueRights(this, *fConn, UserID(), FormBase::TCatalogueMatch::EveryAction,
                                   fFormID, fCanUpdate);
}

void TfrmTanim::FormShow() {
    if (GetSetting(*fConn, QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1"))
        btnNewClick();
}

void TfrmTanim::showEvent(QShowEvent *AEvent) {
    QWidget::showEvent(AEvent);
    // Show events come again whenever a hidden window is shown. Running FormShow each time would
    // let btnNewClick empty a card the user is working on.
    FormBase::RunOnFirstShow(this, fShownOnce, [this] { FormShow(); });
}

void TfrmTanim::tmrMaximizedTimer() {
    // A QTimer repeats until stopped; this makes it fire once.
    tmrMaximized->stop();
    MaximizeFormWindow(this);
}

void TfrmTanim::FormClose() {
    spBrowse->Close();
}

void TfrmTanim::closeEvent(QCloseEvent *AEvent) {
    // What the user typed and did not save is not thrown away unasked; the
    // answer "Hayır" keeps the card open as it is.
    if (FormBase::HasUserChanges(this) &&
        !Prompt().Question(QStringLiteral("Uyarı"), FormBase::DiscardQuestion())) {
        // Ignoring the event also prevents the deletion that WA_DeleteOnClose ties to an accepted
        // close.
        AEvent->ignore();
        return;
    }
    FormClose();
    AEvent->accept();
}

void TfrmTanim::CloseForm() {
    FormBase::CloseFormWindow(this);
}

// ---------------------------------------------------------------------------
// Navigation

std::pair<qint64, qint64> TfrmTanim::FindRecord(TNavigationType ANavigationType,
                                                const QString &ATable, qint64 ACurrentID,
                                                const TFilter &AFilter) {
    return FormBase::FindRecord(*spDo, ANavigationType, ATable, ACurrentID, AFilter);
}

void TfrmTanim::FindID(const QString &AID) {
    // The text goes in first because Navigation reads the current ID from edtID. If no record is
    // found, Clear empties it again.
    edtID->setText(AID);
    Navigation(ntCurrent);
}

void TfrmTanim::Navigation(TNavigationType ANavigationType) {
    // The stored ID is the starting point of the move. The filter depends on the kind of move, so
    // a derived card can open a single record that its stepping would pass over.
    const auto [id, count] = FindRecord(ANavigationType, QStringLiteral("TBL_") + fTableName,
                                        IdOfText(edtID->text()), NavigationFilter(ANavigationType));
    // Built from the bare caption each time, so counts do not pile up: "Birim" with 12 records
    // reads "Birim [ Kayıt Sayısı : 12 ]".
    setWindowTitle(fDefaultCaption + kRecordCountOpen + QString::number(count) + kRecordCountClose);
    // In one-record mode the set holds just the record asked for, so each move closes it and opens
    // it again with the new ID.
    if (fGridVisible == 2) {
        spBrowse->Close();
        if (id == 0) {
            Clear();
            return;
        }
        ReopenBrowse(id);
        if (LocateBrowse(id))
            spBrowseAfterScroll();
        else
            Clear();
        return;
    }
    if (!spBrowse->Active())
        ReopenBrowse(0);
    if (id == 0) {
        Clear();
        return;
    }
    // A record another workstation added since the list was read is not in
    // it yet: read the list again once before giving up on the record.
    if (!LocateBrowse(id)) {
        ReopenBrowse(0);
        // If the second reading lacks the record too, the card shows the first row of the list
        // instead.
        if (!LocateBrowse(id))
            spBrowse->First();
    }
    if (spBrowse->IsEmpty())
        Clear();
    else
        spBrowseAfterScroll();
}

TFilter TfrmTanim::NavigationFilter(TNavigationType ANavigationType) const {
    Q_UNUSED(ANavigationType);
    return fWhereCondition;
}

qint64 TfrmTanim::Navigation(TNavigationType ANavigationType, const QString &ATableName,
                             const QString &ACurrentID, const TFilter &AWhereCondition,
                             TStoredProc &ABrowseSp) {
    const qint64 id =
        FindRecord(ANavigationType, ATableName, IdOfText(ACurrentID), AWhereCondition).first;
    // A second list is usually that of the record on screen: it keeps the
    // parameters its caller gave it (the record's ID) when it is read again.
    if (!ABrowseSp.Active())
        ABrowseSp.Open();
    // No record was found: the set stays open and the form's own controls are not touched.
    if (id == 0)
        return 0;
    ABrowseSp.First();
    if (!ABrowseSp.Data().Locate(QStringLiteral("ID"), id)) {
        // Closed and opened without Parameters.Refresh, which ReopenBrowse uses and which would
        // reset the values the caller set.
        ABrowseSp.Close();
        ABrowseSp.Open();
        ABrowseSp.Data().Locate(QStringLiteral("ID"), id);
    }
    return id;
}

void TfrmTanim::ReopenBrowse(qint64 AID) {
    // The order matters: Refresh resets the parameters, so "@ID" is set after it, and
    // spBrowseBeforeOpen comes last so that a derived card can add to or replace what is there. In
    // list mode AID has no effect.
    spBrowse->Close();
    spBrowse->Parameters.Refresh();
    if (fGridVisible == 2 && AID != 0)
        spBrowse->ParamByName(QStringLiteral("@ID")) = AID;
    spBrowseBeforeOpen(*spBrowse);
    spBrowse->Open();
    ShowBrowseInGrid();
}

void TfrmTanim::ShowBrowseInGrid() {
    // Filling the grid can move its current row. The flag makes GridRowChanged ignore that, or it
    // would load a record nobody chose.
    fSyncingGrid = true;
    NameGridColumns(*grdList, spBrowse->Data(), fBindings);
    grdList->SetData(spBrowse->Data());
    fSyncingGrid = false;
}

bool TfrmTanim::LocateBrowse(qint64 AID) {
    // A closed set counts as not found, so GotoBookmark goes on to Navigation, which opens it.
    if (!spBrowse->Active())
        return false;
    return spBrowse->Data().Locate(QStringLiteral("ID"), AID);
}

void TfrmTanim::GotoBookmark(qint64 AID) {
    if (LocateBrowse(AID))
        spBrowseAfterScroll();
    else
        Navigation(ntLast); // the row is gone meanwhile
}

void TfrmTanim::spBrowseAfterScroll() {
    // An automatic code proposed for a new record must not survive into the record loaded now.
    fPendingKod.reset();
    ForgetTypedCodes();
    // Without a current row only the identity and version are dropped; the bound fields keep their
    // content. Callers that know the set is empty use Clear instead.
    if (!spBrowse->Active() || spBrowse->Eof()) {
        edtID->clear();
        fLoadedVersion = QVariant();
        FormBase::MarkUnchanged(this);
        return;
    }
    edtID->setText(spBrowse->FieldByName(QStringLiteral("ID")).AsString());
    fBindings.Load(spBrowse->Data());
    // Not every browse set returns the row version; without it the version is null, and no value
    // from the previous record stays behind.
    fLoadedVersion = spBrowse->Data().HasField(kRowVersion)
                         ? spBrowse->FieldByName(kRowVersion).Value()
                         : QVariant();
    // Has to follow Load, whose writes to the controls would otherwise count as the user's changes
    // and raise the question on closing.
    FormBase::MarkUnchanged(this);
    // Focusing the row reports a row change, which would lead back through GridRowChanged into
    // this method.
    fSyncingGrid = true;
    grdList->FocusRow(spBrowse->Data().RecNo(), true);
    fSyncingGrid = false;
}

void TfrmTanim::GridRowChanged(int ARow) {
    // Qt reports row -1 when there is no current index. With three records, rows 0 to 2 pass and 3
    // is refused.
    if (fSyncingGrid || !spBrowse->Active() || ARow < 0 || ARow >= spBrowse->RecordCount())
        return;
    // The grid row is used directly as the record number, so the grid must show the rows in the
    // order of the browse set.
    spBrowse->Data().SetRecNo(ARow);
    Guarded([this] { spBrowseAfterScroll(); });
}

// Defaults follow the emptying, which would wipe them, and MarkUnchanged comes last so that
// neither step looks like typing. An override that fills controls after calling this has to mark
// them unchanged itself.
void TfrmTanim::Clear() {
    pgMain->setCurrentIndex(0);
    edtID->clear();
    fOncekiKod.clear();
    fPendingKod.reset();
    fBindings.Clear();
    fBindings.ApplyDefaults();
    ForgetTypedCodes();
    fLoadedVersion = QVariant();
    FormBase::MarkUnchanged(this);
}

TFieldBinding &TfrmTanim::Bind(QWidget *AControl, const QString &AColumn) {
    return fBindings.Add(AControl, AColumn);
}

TLookupField &TfrmTanim::AddLookup(TFieldGrid &AGrid, const QString &AName, const QString &ACaption,
                                   const QString &ANameColumn, const QString &AIDName,
                                   const QString &AIDColumn,
                                   std::initializer_list<QWidget *> AExtras) {
    return PlaceLookup(fBindings, AGrid, AName, ACaption, ANameColumn, AIDName, AIDColumn, fConn,
                       AExtras);
}

void TfrmTanim::JumpOnTypedCode(QLineEdit *ACode, const QString &AColumn, TCodeJump AJump) {
    // A table or column the schema does not declare leaves the edit without a jump, and no error
    // is raised.
    const TTableDef *table = TSchema::Company().Table(QStringLiteral("TBL_") + fTableName);
    const TColumnDef *column = table ? table->Column(AColumn) : nullptr;
    if (!column)
        return;
    // Only declared names reach the statement.
    const bool sinceLoad = AJump.Since == TCodeJump::TSince::Load;
    // Table and column come from the schema and the code is bound as a value: table T and column C
    // give "SELECT ID FROM T WHERE C = ?".
    fCodeJumps.push_back(TCodeEdit{
        ACode, QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?").arg(table->Name, column->Name),
        std::move(AJump)});
    // textEdited fires for the user's typing but not for setText, so text set by the program never
    // marks the code as typed.
    if (sinceLoad)
        connect(ACode, &QLineEdit::textEdited, this, [this, ACode] {
            // Looked up by the edit each time: a reference into fCodeJumps would dangle once a
            // later declaration makes the vector grow.
            for (TCodeEdit &c : fCodeJumps)
                if (c.Edit == ACode)
                    c.Typed = true;
        });
    connect(ACode, &QLineEdit::editingFinished, this, [this, ACode] { OpenTypedCode(ACode); });
}

void TfrmTanim::ForgetTypedCodes() {
    for (TCodeEdit &c : fCodeJumps)
        c.Typed = false;
}

void TfrmTanim::OpenTypedCode(QLineEdit *ACode) {
    const auto found = std::find_if(fCodeJumps.begin(), fCodeJumps.end(),
                                    [ACode](const TCodeEdit &c) { return c.Edit == ACode; });
    if (found == fCodeJumps.end())
        return;
    TCodeEdit &code = *found;
    if (code.Jump.Since == TCodeJump::TSince::Load) {
        if (!code.Typed)
            return;
        // Reset before the query, because editingFinished can come twice, for Enter and again when
        // the focus leaves. The second call then finds nothing to do.
        code.Typed = false;
    } else {
        // Qt sets the modified flag on typing and clears it on setText, which gives TSince::Set
        // its meaning.
        if (!ACode->isModified())
            return;
        // The typed code is the user's change still, should it open no record.
        ACode->setModified(false);
        FormBase::MarkUserChange(ACode);
    }
    const QString text = ACode->text();
    if (text.isEmpty())
        return;
    // Copies, so that the query and OnUnknown do not depend on the entry in fCodeJumps staying
    // where it is.
    const QString sql = code.Sql;
    const TCodeJump jump = code.Jump;
    Guarded([&] {
        TQuery q(fConn);
        q.SetSQL(sql);
        q.AddValue(text);
        q.Open();
        if (q.Eof()) {
            if (jump.OnUnknown)
                jump.OnUnknown(text);
            return;
        }
        // If several records share the code, the first row returned is opened.
        const QString id = q.FieldByName(QStringLiteral("ID")).AsString();
        // With SkipShown, retyping the code of record 15 while 15 is on screen does nothing;
        // without it the record is loaded again over unsaved changes.
        if (!jump.SkipShown || id != edtID->text().trimmed())
            FindID(id);
    });
}

QString TfrmTanim::BoundRequiredError() const {
    return fBindings.RequiredError();
}

void TfrmTanim::SetRecordParameters(TStoredProc &AProc) const {
    FormBase::SetRecordIdentity(AProc, edtID->text(), fLoadedVersion);
    fBindings.SetParameters(AProc);
}

void TfrmTanim::SaveAs() {}

// ---------------------------------------------------------------------------
// Buttons

void TfrmTanim::btnNewClick() {
    // Clear has already marked the form unchanged, but the new record's defaults are written after
    // that. Without the second marking, closing an untouched new card would ask about discarding
    // changes.
    Clear();
    fBindings.ApplyDefaults(true);
    FormBase::MarkUnchanged(this);
}

void TfrmTanim::btnFirstClick() {
    Navigation(ntFirst);
}

void TfrmTanim::btnPriorClick() {
    Navigation(ntPrior);
}

void TfrmTanim::btnNextClick() {
    Navigation(ntNext);
}

void TfrmTanim::btnLastClick() {
    Navigation(ntLast);
}

void TfrmTanim::btnSearchClick() {}

void TfrmTanim::btnCancelClick() {
    // The ID is taken before ReopenBrowse closes the set. On a new record edtID is empty, so no
    // bookmark is kept even though the list still stands on a row.
    SavedBookmark = QVariant();
    if (!edtID->text().isEmpty() && spBrowse->Active() && !spBrowse->Eof())
        SavedBookmark = spBrowse->FieldByName(QStringLiteral("ID")).Value();
    const qint64 mark = SavedBookmark.isValid() ? SavedBookmark.toLongLong() : 0;
    if (fGridVisible == 2 && mark == 0) {
        // One-record mode on a new record: there are no stored values to show.
        spBrowse->Close();
        Clear();
        return;
    }
    ReopenBrowse(mark);
    if (mark != 0) {
        GotoBookmark(mark);
        return;
    }
    if (spBrowse->IsEmpty()) {
        Clear();
        return;
    }
    // Cancelling a new record in list mode shows the first row of the list read again.
    spBrowse->First();
    spBrowseAfterScroll();
}

void TfrmTanim::btnLogClick() {
    ShowLogWindow(fFormID);
}

void TfrmTanim::btnRecordInfoClick() {
    if (!fTableName.isEmpty())
        ShowRecordInfo(fTableName, edtID->text());
}

void TfrmTanim::btnRemoteClick() {
    FormRegistry().OpenForm(QStringLiteral("frmDestek"));
}

void TfrmTanim::btnFormCloseClick() {
    CloseForm();
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // The filter sits on the application and sees events of other windows too, so the form is
    // passed along for FilterFormKey to tell them apart. Returning true keeps a used key from the
    // focused control.
    return FormBase::FilterFormKey(this, AWatched, AEvent, &fKeyReceiver,
                                   [this](QKeyEvent *AKey) { return FormKeyDown(AKey); }) ||
           QWidget::eventFilter(AWatched, AEvent);
}

bool TfrmTanim::FormKeyDown(QKeyEvent *AKey) {
    const Qt::KeyboardModifiers mods = FormBase::KeyModifiers(AKey);
    // Compared as a whole, so Control together with another reported modifier does not count:
    // Ctrl+Shift+P does not print.
    const bool ctrl = mods == Qt::ControlModifier;
    const auto press = FormBase::PressButton;
    switch (AKey->key()) {
    case Qt::Key_Escape:
        CloseForm();
        return true;
    case Qt::Key_F1:
        if (ctrl)
            return press(btnLog);
        FormBase::FocusMainSearch(this);
        return true;
    case Qt::Key_F2:
        if (!ctrl)
            return press(btnNew);
        // The same condition as the context menu's entry. The key is used up even when btnNew is
        // disabled, so nothing else reacts to it.
        if (btnNew->isEnabled())
            SaveAs();
        return true;
    case Qt::Key_F3:
        return press(btnSave);
    case Qt::Key_F4:
        return press(btnDelete);
    case Qt::Key_F5:
        return press(btnCancel);
    case Qt::Key_F6:
        return press(btnFirst);
    case Qt::Key_F7:
        return press(btnPrior);
    case Qt::Key_F8:
        return press(btnNext);
    case Qt::Key_F9:
        return press(btnLast);
    case Qt::Key_F10:
        // Inside a lookup F10 opens that lookup; elsewhere it presses the search button.
        // focusWidget stands in when no receiver is recorded.
        if (auto *lookup =
                qobject_cast<TLookupEdit *>(fKeyReceiver ? fKeyReceiver : focusWidget())) {
            lookup->OpenLookup();
            return true;
        }
        return press(btnSearch);
    case Qt::Key_P:
        // A plain P must return false, or the letter could not be typed into an edit.
        return ctrl ? press(btnPrint) : false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The form sees the key before the edit does: a code typed into a
        // lookup is taken here, and one that names nothing keeps the focus.
        if (TLookupField *lookup =
                fBindings.FindLookup(fKeyReceiver ? fKeyReceiver : focusWidget()))
            if (!lookup->TakeTypedCodeOnEnter())
                return true;
        return MoveFocusOnEnter(this, AKey);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Printing and mailing

void TfrmTanim::FillPrintMenu(QMenu *AMenu, bool AMail) {
    // Both menus share fPrintEntries, so the entries belong to whichever menu was filled last.
    FormBase::FillPrintDesignMenu(AMenu, fPrintEntries, *spDo, fFormID, this,
                                  [this, AMail](const TPrintDesignEntry &AEntry) {
                                      Guarded([&] { PrintDesign(AEntry, AMail); });
                                  });
}

void TfrmTanim::btnPrintClick() {
    // Filled anew on each click, then shown with popup, which returns at once; the menu therefore
    // has to be a member that outlives this call.
    FillPrintMenu(PopPrint, false);
    if (PopPrint->isEmpty())
        ShowMessageForm(kNoPrintDesign, mtWarning);
    else
        PopPrint->popup(QCursor::pos());
}

void TfrmTanim::btnMailClick() {
    FillPrintMenu(popMail, true);
    if (popMail->isEmpty())
        ShowMessageForm(kNoPrintDesign, mtWarning);
    else
        popMail->popup(QCursor::pos());
}

void TfrmTanim::PrintDesign(const TPrintDesignEntry &AEntry, bool AMail) {
    const std::unique_ptr<TPrintItem> item =
        FormBase::OpenPrintDesign(AEntry, AMail, edtID->text(), fConn, kNotReadProcedure);
    // No item means the checks did not let the design through, and the report hook is not reached.
    if (!item)
        return;
    // Printing itself is plugged in through hooks, one for mail and one for print; an unset one
    // ends in the missing-design message.
    const auto &hook = AMail ? Hooks().Print.MailReport : Hooks().Print.Report;
    if (!hook) {
        FormBase::ShowDesignMissing(AEntry);
        return;
    }
    // The item is destroyed when this method returns, so a hook must not keep the reference it
    // gets.
    hook(*item, IdOfText(edtID->text()));
}
