/*
 * Shows one account at a time on a small modal card with large buttons, a touch keyboard and a
 * second page for the account's movements. The hidden edtID drives it: putting a non-empty ID
 * there loads that account through LoadCari, so navigation, search, a typed code and the start ID
 * all end in the same load. Emptying edtID loads nothing, and btnNewClick uses that to make a
 * blank card. The card is built and its defaults read in the constructor, while the start values
 * are applied at the first show. An event filter on the child widgets gives the card's function
 * keys precedence over the focused control.
 */
#include "accounts/HizliCariTanim.h"
#include "accounts/CariTanimHareket.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/hooks/Hooks.h"
#include "core/record/OtomatikKod.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "stock/card/HizliStokKart.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The card created last, or null; the constructor sets it and the destructor clears it.
TfrmHizliCariTanim *frmHizliCariTanim = nullptr;

namespace {
const QString kCaption = QStringLiteral("Hızlı Cari Açma Ekranı");
const QString kTable = QStringLiteral("TBL_CARI_MAIN");
const QString kBakiyeFormat = QStringLiteral("0,.#0");
const QString kTelefonHint =
    QStringLiteral("Telefon Numaraları (5XX XXX XX XX - 5XX XXX XX XX) şeklinde yazılmalıdır. "
                   "Farklı telefon numaraları - işareti ile ayrılmalıdır.");

// Makes a button with its key on a second line, "YENİ" above "[F2]"; an empty key gives the word
// alone.
QPushButton *CardButton(const char *AName, const QString &AWord, const QString &AKey,
                        QWidget *AParent) {
    auto *b =
        new QPushButton(AKey.isEmpty() ? AWord : AWord + QStringLiteral("\r\n") + AKey, AParent);
    b->setObjectName(QLatin1String(AName));
    // Push buttons in a dialog are auto-default, so Enter could press one; here Enter is meant for
    // moving between the fields.
    b->setAutoDefault(false);
    b->setMinimumHeight(48);
    return b;
}

// One default of a new account: the ID of the first row of a query, 0 when
// there is none.
qint64 FirstID(TConnection &AConn, const QString &ASql, const std::vector<QVariant> &ABinds) {
    TQuery q(&AConn);
    q.SetSQL(ASql);
    for (const QVariant &b : ABinds)
        q.AddValue(b);
    q.Open();
    // 0 can stand for "none" because ReadDefaults treats it as a missing definition and
    // edtCariKoduExit as an unknown code.
    return q.Eof() ? 0 : q.FieldByName(QStringLiteral("ID")).AsLargeInt();
}
} // namespace

// A name of just "\b" counts as no name, and without a parent the active window takes that place.
// Build has to come before FormCreate, which fills the dates of the movement panel and passes the
// buttons on for the rights.
TfrmHizliCariTanim::TfrmHizliCariTanim(const QString &ACariAdi, const QString &ACariID, bool AIsNew,
                                       QWidget *AParent, TConnection *AConn)
    : QDialog(AParent ? AParent : QApplication::activeWindow()),
      fConn(FormBase::FormConnection(this, AConn)), spDo(std::make_unique<TStoredProc>(fConn)),
      fCariAdi(ACariAdi == QStringLiteral("\b") ? QString() : ACariAdi), fStartID(ACariID),
      fIsNew(AIsNew) {
    setObjectName(QStringLiteral("frmHizliCariTanim"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Build();
    FormCreate();
    frmHizliCariTanim = this;
}

TfrmHizliCariTanim::~TfrmHizliCariTanim() {
    // A card created later may have taken the pointer over; then it is not this one's to clear.
    if (frmHizliCariTanim == this)
        frmHizliCariTanim = nullptr;
}

// ---------------------------------------------------------------------------
// The window

void TfrmHizliCariTanim::Build() {
    auto *main = new QVBoxLayout(this);
    pgMain = new QTabWidget(this);
    pgMain->setObjectName(QStringLiteral("pgMain"));
    pgMain->setStyleSheet(QStringLiteral("QTabBar::tab { width: 250px; height: 50px; }"));
    pgMain->tabBar()->setDrawBase(false);
    pgMain->setDocumentMode(true);
    main->addWidget(pgMain);

    tbsTanim = new QWidget(pgMain);
    tbsTanim->setObjectName(QStringLiteral("tbsTanim"));
    pgMain->addTab(tbsTanim, QStringLiteral("TANIM"));
    BuildTanim();

    tbsHareket = new QWidget(pgMain);
    tbsHareket->setObjectName(QStringLiteral("tbsHareket"));
    pgMain->addTab(tbsHareket, QStringLiteral("HAREKET"));
    auto *hareket = new QVBoxLayout(tbsHareket);
    pnlHareket = new TCariHareketPanel(*fConn, objectName(), false, tbsHareket);
    pnlHareket->setObjectName(QStringLiteral("pnlHareket"));
    hareket->addWidget(pnlHareket);
    // Connected after both tabs are in, so that adding them doesn't run PageChanged.
    connect(pgMain, &QTabWidget::currentChanged, this, [this](int AIndex) { PageChanged(AIndex); });

    // textEdited reports typing only. The setText calls of LoadCari don't raise it, so a loaded
    // code is not looked up again when the edit is left.
    connect(edtCariKodu, &QLineEdit::textEdited, this, [this] { fKoduEdited = true; });
    // This is where a load starts. The signal comes only when the text changes, so setting the ID
    // already shown does nothing unless the edit is emptied first. An empty text is skipped, which
    // lets the card be cleared without a read.
    connect(edtID, &QLineEdit::textChanged, this, [this](const QString &AText) {
        if (!AText.isEmpty())
            FormBase::RunGuarded([this, AText] { LoadCari(AText); });
    });

    // The form sees every key first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Lays the fields out row by row. The row counter moves on with the last edit of a row, so a label
// has to be added before its edits; where two edits share a row, as the tax office and tax number
// do, only the second one advances it.
void TfrmHizliCariTanim::BuildTanim() {
    auto *page = new QVBoxLayout(tbsTanim);
    auto *grid = new QGridLayout;
    page->addLayout(grid);
    int row = 0;
    // A limit of 0 leaves the edit at Qt's own maximum length.
    auto line = [this](const char *AName, int ALimit) {
        auto *e = new QLineEdit(tbsTanim);
        e->setObjectName(QLatin1String(AName));
        if (ALimit > 0)
            e->setMaxLength(ALimit);
        return e;
    };
    auto label = [&](const QString &AText) {
        grid->addWidget(new QLabel(AText, tbsTanim), row, 0);
    };

    // Holds the ID of the account shown, empty for a new one. It is hidden, but its text changes
    // load the card and its text is what ShowHizliCariTanim returns.
    edtID = line("edtID", 0);
    edtID->setVisible(false);
    edtCariAdresID = line("edtCariAdresID", 0);
    edtCariAdresID->setVisible(false);

    label(QStringLiteral("Cari Kodu"));
    edtCariKodu = line("edtCariKodu", 20);
    grid->addWidget(edtCariKodu, row++, 1, 1, 2);
    label(QStringLiteral("Cari Adı"));
    edtCariAdi = line("edtCariAdi", 50);
    grid->addWidget(edtCariAdi, row++, 1, 1, 2);
    label(QStringLiteral("Vergi D. / No"));
    edtVergiDairesi = line("edtVergiDairesi", 20);
    edtVergiNo = line("edtVergiNo", 15);
    grid->addWidget(edtVergiDairesi, row, 1);
    grid->addWidget(edtVergiNo, row++, 2);
    label(QStringLiteral("E-Posta Adresi"));
    edtEMail = line("edtEMail", 0);
    grid->addWidget(edtEMail, row++, 1, 1, 2);
    label(QStringLiteral("Cari Adresi"));
    edtCariAdres = new QPlainTextEdit(tbsTanim);
    edtCariAdres->setObjectName(QStringLiteral("edtCariAdres"));
    // Tab leaves the address instead of writing a tab character into it.
    edtCariAdres->setTabChangesFocus(true);
    edtCariAdres->setMaximumHeight(60);
    grid->addWidget(edtCariAdres, row++, 1, 1, 2);
    label(QStringLiteral("İlçe / İl"));
    edtCariIlce = line("edtCariIlce", 20);
    edtCariIl = line("edtCariIl", 20);
    grid->addWidget(edtCariIlce, row, 1);
    grid->addWidget(edtCariIl, row++, 2);
    label(QStringLiteral("Telefon No"));
    edtCariTelefon = line("edtCariTelefon", 0);
    edtCariTelefon->setToolTip(kTelefonHint);
    edtCariTelefon->setProperty("Tag", 0);
    grid->addWidget(edtCariTelefon, row++, 1, 1, 2);
    label(QStringLiteral("Bakiye"));
    edtBakiye = line("edtBakiye", 0);
    edtBakiye->setReadOnly(true);
    edtBakiye->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Can be clicked, but Tab and the Enter key's move to the next field pass over it.
    edtBakiye->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(edtBakiye, row++, 1);

    auto *buttons = new QGridLayout;
    page->addLayout(buttons);
    btnNew = CardButton("btnNew", QStringLiteral("YENİ"), QStringLiteral("[F2]"), tbsTanim);
    btnSave = CardButton("btnSave", QStringLiteral("KAYDET"), QStringLiteral("[F3]"), tbsTanim);
    btnDelete =
        CardButton("btnDelete", QStringLiteral("KAYIT SİL"), QStringLiteral("[F4]"), tbsTanim);
    btnSearch =
        CardButton("btnSearch", QStringLiteral("KAYIT ARA"), QStringLiteral("[F10]"), tbsTanim);
    btnPrior =
        CardButton("btnPrior", QStringLiteral("ÖNCEKİ KAYIT"), QStringLiteral("[F8]"), tbsTanim);
    btnLast = CardButton("btnLast", QStringLiteral("SON KAYIT"), QStringLiteral("[F9]"), tbsTanim);
    btnTahsilat = CardButton("btnTahsilat", QStringLiteral("TAHSİLAT"), QString(), tbsTanim);
    btnCancel = CardButton("btnCancel", QStringLiteral("KAPAT"), QString(), tbsTanim);
    // Four buttons to a row: btnLast is the sixth, so col is 5 and it lands in row 1, column 1.
    int col = 0;
    for (QPushButton *b :
         {btnNew, btnSave, btnDelete, btnSearch, btnPrior, btnLast, btnTahsilat, btnCancel})
        buttons->addWidget(b, col / 4, col % 4), ++col;

    pnlKeyboard = MakeTouchKeyboard(tbsTanim);
    page->addWidget(pnlKeyboard);

    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { btnPriorClick(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { btnLastClick(); });
    connect(btnTahsilat, &QPushButton::clicked, this, [this] { btnTahsilatClick(); });
    // Closing goes through reject and so through done, the same way as Esc.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// ---------------------------------------------------------------------------
// Creation and the first show

void TfrmHizliCariTanim::FormCreate() {
    // Has to be true before the window appears, since showEvent calls FormShow only then.
    IsFirstRun = true;
    // The period starts on the first of January of this year. Day and month are both 01, so their
    // order doesn't matter; only the separator has to fit the regional settings.
    pnlHareket->edtIlkTarih->setText(QStringLiteral("01") + DateSeparator() + QStringLiteral("01") +
                                     DateSeparator() +
                                     QString::number(QDate::currentDate().year()));
    pnlHareket->edtSonTarih->setText(QDate::currentDate().toString(ShortDateFormat()));
    ReadRights();
    FormBase::RunGuarded([this] { ReadDefaults(); });
}

void TfrmHizliCariTanim::ReadRights() {
    // The quick card works under the account card's rights and form ID.
    ApplyTouchCardRights(*fConn, QStringLiteral("frmCariTanim"), btnNew, btnSave, btnDelete,
                         fFormID, IsUpdate);
}

// Reads the IDs a new account is given when nobody chooses them, from a table of target member,
// query, values and warning. Each query takes the lowest matching ID. The first one without a row
// shows its warning and ends the run: with no account group, CariBolgeID is set, CariGrupID is 0,
// the targets after it are not touched, and fMissingDefault keeps the group's warning.
void TfrmHizliCariTanim::ReadDefaults() {
    const struct {
        qint64 TfrmHizliCariTanim::*Target;
        const char *Sql;
        std::vector<QVariant> Binds;
        const char *Warning;
    } defaults[] = {
        {&TfrmHizliCariTanim::CariBolgeID,
         "SELECT ID FROM TBL_BOLGE ORDER BY ID LIMIT 1",
         {},
         "BÖLGE TANIMI YAPILMAMIŞ.!"},
        {&TfrmHizliCariTanim::CariGrupID,
         "SELECT ID FROM TBL_CARI_GRUP ORDER BY ID LIMIT 1",
         {},
         "CARİ GRUP TANIMI YAPILMAMIŞ.!"},
        {&TfrmHizliCariTanim::CariDovizID,
         "SELECT ID FROM TBL_DOVIZ_MAIN WHERE DOVIZKODU = ? ORDER BY ID LIMIT 1",
         {QStringLiteral("TL")},
         "TL DÖVİZ TANIMI YAPILMAMIŞ.!"},
        {&TfrmHizliCariTanim::CariAlisFiyatTipID,
         "SELECT ID FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? AND GECERLIFIYAT = ? ORDER BY ID "
         "LIMIT 1",
         {QStringLiteral("A"), QStringLiteral("E")},
         "GEÇERLİ ALIŞ FİYAT TANIMI YAPILMAMIŞ.!"},
        {&TfrmHizliCariTanim::CariSatisFiyatTipID,
         "SELECT ID FROM TBL_FIYAT_TIP WHERE ALISSATIS = ? AND GECERLIFIYAT = ? ORDER BY ID "
         "LIMIT 1",
         {QStringLiteral("S"), QStringLiteral("E")},
         "GEÇERLİ SATIŞ FİYAT TANIMI YAPILMAMIŞ.!"},
        {&TfrmHizliCariTanim::CariTipID,
         "SELECT ID FROM TBL_CARI_TIP WHERE TIP = ? ORDER BY ID LIMIT 1",
         {QStringLiteral("T")},
         "ALICI-SATICI CARİ TİP TANIMI YAPILMAMIŞ.!"},
    };
    for (const auto &d : defaults) {
        // Named before the read: a read that fails leaves this default, and
        // the ones after it, missing, so a new account is still refused.
        fMissingDefault = QString::fromUtf8(d.Warning);
        // The six targets are filled in the order of the table, so a definition missing further up
        // hides one missing further down until it is made.
        const qint64 id = FirstID(*fConn, QString::fromUtf8(d.Sql), d.Binds);
        this->*d.Target = id;
        if (id == 0) {
            ShowMessageForm(fMissingDefault, mtWarning);
            return;
        }
    }
    // Reached only when every default was found; an empty text therefore means that none is
    // missing.
    fMissingDefault.clear();
}

// A window can be shown more than once; the flag keeps a later show from clearing the account on
// the card.
void TfrmHizliCariTanim::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    if (IsFirstRun)
        FormShow();
}

// Ends the first run on closing as well, so that showing the same card again doesn't apply the
// start values anew.
void TfrmHizliCariTanim::done(int AResult) {
    IsFirstRun = false;
    QDialog::done(AResult);
}

void TfrmHizliCariTanim::FormShow() {
    if (!IsFirstRun)
        return;
    // btnNewClick empties the phone, so a number put there before the first show is kept aside and
    // set again afterwards.
    const QString telefon = edtCariTelefon->text();
    btnNewClick();
    edtCariKodu->setFocus();
    IsFirstRun = false;
    edtCariTelefon->setText(telefon);
    if (!fCariAdi.isEmpty()) {
        edtCariAdi->setFocus();
        // Set after btnNewClick, which would otherwise clear it; the cursor goes behind the name
        // so that typing continues it.
        edtCariAdi->setText(fCariAdi);
        edtCariAdi->setCursorPosition(int(fCariAdi.size()));
    }
    // Loads the start account through the textChanged connection, so its stored fields replace the
    // name and phone set above.
    if (!fStartID.isEmpty())
        edtID->setText(fStartID);
    if (fIsNew)
        btnNewClick();
}

// ---------------------------------------------------------------------------
// Moving and loading

void TfrmHizliCariTanim::Navigation(TNavigationType AType) {
    // The shared routine finds the neighbouring record from the ID shown and hands the result to
    // the callback. A positive ID is loaded; anything else means there is no record to show, and
    // the card turns blank.
    TouchCardNavigate(this, *spDo, AType, kTable, edtID->text(), kCaption, [this](qint64 AID) {
        if (AID > 0)
            ShowCari(AID);
        else
            btnNewClick();
    });
}

void TfrmHizliCariTanim::ShowCari(qint64 AID) {
    // Emptied first, so that the same account loads again.
    edtID->clear();
    // This change of text is what calls LoadCari.
    edtID->setText(QString::number(AID));
}

// Fills the card from the account's main record, which carries the first address as well. It runs
// whenever edtID gets a non-empty text; callers set that edit rather than call this, so that the
// ID and the fields stay together.
void TfrmHizliCariTanim::LoadCari(const QString &AID) {
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = FormBase::IdOfText(AID);
    sp.Open();
    auto text = [&sp](const char *AColumn) {
        return sp.FieldByName(QLatin1String(AColumn)).AsString();
    };
    edtCariKodu->setText(text("CARIKODU"));
    // Taken from the edit and not from the record, so it is the code as shown, within the edit's
    // 20 characters.
    fLoadedKod = edtCariKodu->text();
    // A load replaces whatever was typed, so leaving the code edit afterwards must not start a
    // lookup.
    fKoduEdited = false;
    edtCariAdi->setText(text("CARIADI"));
    edtVergiDairesi->setText(text("VERGIDAIRESI"));
    edtVergiNo->setText(text("VERGINO"));
    // A balance that gives no number, such as a null, is shown as zero.
    const std::optional<TDecimal> bakiye =
        TDecimal::FromVariant(sp.FieldByName(QStringLiteral("BAKIYE")).Value());
    edtBakiye->setText(FormatFloat(kBakiyeFormat, bakiye.value_or(TDecimal())));
    edtEMail->setText(text("EMAIL"));
    edtCariAdresID->setText(text("ADRESID"));
    edtCariAdres->setPlainText(text("ADRES"));
    edtCariIl->setText(text("IL"));
    edtCariIlce->setText(text("ILCE"));
    edtCariTelefon->setText(text("TELEFON"));
    // The row version goes with the record just read; when the ID finds no row it is emptied, so
    // that none is left over from the account before.
    fLoadedVersion = sp.Eof() ? QVariant() : sp.FieldByName(FormBase::kRowVersion).Value();
    // The movement panel follows the card. Without a row it gets an empty account, so it can't go
    // on working with the previous one.
    pnlHareket->SetAccount(sp.Eof() ? QString() : AID.trimmed(), edtCariAdi->text());
}

// Turns the card into a blank one for a new account and drops the code and row version remembered
// from the loaded one. It asks nothing, so entries not yet saved are gone.
void TfrmHizliCariTanim::btnNewClick() {
    fLoadedKod.clear();
    fLoadedVersion = QVariant();
    fPendingKod.reset();
    // The empty text doesn't trigger a load; from here on the card counts as having no account.
    edtID->clear();
    edtCariKodu->clear();
    fKoduEdited = false;
    edtCariAdi->clear();
    edtCariAdresID->clear();
    edtVergiDairesi->clear();
    edtVergiNo->clear();
    edtEMail->clear();
    edtCariAdres->clear();
    edtCariIl->clear();
    edtCariIlce->clear();
    edtCariTelefon->clear();
    edtBakiye->setText(QStringLiteral("0"));
    // The movements of the former account must not stay attached to a blank card.
    pnlHareket->SetAccount(QString(), QString());
    pgMain->setCurrentWidget(tbsTanim);
    edtCariKodu->setFocus();
}

void TfrmHizliCariTanim::btnPriorClick() {
    Navigation(ntPrior);
}

void TfrmHizliCariTanim::btnLastClick() {
    Navigation(ntLast);
}

void TfrmHizliCariTanim::btnSearchClick() {
    QString id;
    // The hook is looked up at each search, so a touch list installed later is used from then on.
    if (const auto &touch = Hooks().Pos.TouchAccountList) {
        id = touch(this, fConn);
    } else {
        // Until the touch sale brings its touch account list, the account
        // lookup stands in for it.
        TfrmlstCari list(false, QString(), QString(), QString(), this, fConn);
        // The list writes the ID of the chosen row into the local variable through this target;
        // the second target is left empty because just one value is wanted.
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), TListTarget(), QString());
        // Whatever the list may have written before it was cancelled is discarded.
        if (RunModal(list) != QDialog::Accepted)
            id.clear();
    }
    // Nothing chosen: the account on the card stays as it is.
    if (id.trimmed().isEmpty())
        return;
    // Emptied first, so that choosing the account already shown reads it again.
    edtID->clear();
    edtID->setText(id.trimmed());
    Navigation(ntCurrent);
}

// Leaving the code edit opens the account with the typed code, if there is one. Only typing since
// the last load or clear counts, so moving through the field with Enter doesn't read anything.
void TfrmHizliCariTanim::edtCariKoduExit() {
    if (!fKoduEdited)
        return;
    // Reset before the lookup, so that losing the focus again meanwhile, for instance to a
    // message, doesn't start a second one.
    fKoduEdited = false;
    const QString kod = edtCariKodu->text();
    if (kod.isEmpty())
        return;
    FormBase::RunGuarded([this, kod] {
        const qint64 id = FirstID(
            *fConn, QStringLiteral("SELECT ID FROM TBL_CARI_MAIN WHERE CARIKODU = ?"), {kod});
        // An unknown code is no error: it stays in the edit as the code of a new account, and the
        // other fields keep what was entered.
        if (id == 0)
            return;
        ShowCari(id);
        Navigation(ntCurrent);
    });
}

// ---------------------------------------------------------------------------
// Pages and keys

bool TfrmHizliCariTanim::CanChangePage() const {
    // An account without an ID isn't stored yet and has no movements to show.
    return !edtID->text().isEmpty();
}

// Runs after the tab has already changed, so a refusal has to turn it back. fPage is the last page
// accepted and moves on only after the check.
void TfrmHizliCariTanim::PageChanged(int AIndex) {
    // Also ends the call when the page reported is the one already accepted.
    if (AIndex == fPage)
        return;
    if (!CanChangePage()) {
        // Back to where it was; the movements need an account.
        const QSignalBlocker block(pgMain);
        // With the signals of pgMain blocked, going back doesn't call this method again.
        pgMain->setCurrentIndex(fPage);
        return;
    }
    fPage = AIndex;
    // The report runs each time the page is entered, so it shows the account that is loaded now.
    if (pgMain->widget(AIndex) == tbsHareket)
        pnlHareket->btnRaporClick();
}

// Returns true for a key the card has used up; the event filter then keeps it from the focused
// control. F3 and F4 work only without modifiers, while Esc, F2, F8, F9 and F10 work with any.
bool TfrmHizliCariTanim::FormKeyDown(QKeyEvent *AKey) {
    const bool plain = FormBase::KeyModifiers(AKey) == Qt::NoModifier;
    switch (AKey->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F2:
        return FormBase::PressButton(btnNew);
    case Qt::Key_F3:
        return plain ? FormBase::PressButton(btnSave) : false;
    case Qt::Key_F4:
        // The test for modifiers keeps Alt+F4, the usual key for closing a window, from deleting
        // the account.
        return plain ? FormBase::PressButton(btnDelete) : false;
    case Qt::Key_F8:
        btnPriorClick();
        return true;
    case Qt::Key_F9:
        btnLastClick();
        return true;
    case Qt::Key_F10:
        // The card has no pick edits: F10 is always the search.
        return FormBase::PressButton(btnSearch);
    default:
        return false;
    }
}

// Build installs this filter on the child widgets that exist at that moment; a widget added later
// would need it installed too. It watches for the code edit losing the focus and for key presses,
// and leaves all other events alone.
bool TfrmHizliCariTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::FocusOut && AWatched == edtCariKodu) {
        edtCariKoduExit();
        // Passed on, because the edit has to handle the loss of focus itself as well.
        return false;
    }
    if (AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    auto *key = static_cast<QKeyEvent *>(AEvent);
    // The card's keys come first, before Enter and before the control's own handling.
    if (FormKeyDown(key))
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in a line edit moves on like Tab. A button isn't included and treats Enter in its own
    // way.
    if (enter && qobject_cast<QPushButton *>(AWatched) == nullptr &&
        qobject_cast<QLineEdit *>(AWatched) != nullptr) {
        focusNextChild();
        return true;
    }
    // The address is a multi-line edit, where Enter would start a new line; here it moves on too,
    // with Shift held as well.
    if (enter && AWatched == edtCariAdres) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------

QString ShowHizliCariTanim(QWidget *AParent, const QString &ACariID, bool ANewRecord) {
    // The card lives only for this call, so the ID is read before it goes. The result is the
    // account shown at closing, whichever way the card was closed, and is empty for a blank card.
    // ANewRecord wins over ACariID, because FormShow clears the card after loading the start
    // account.
    TfrmHizliCariTanim card(QString(), ACariID, ANewRecord, AParent);
    RunModal(card);
    return card.edtID->text().trimmed();
}
