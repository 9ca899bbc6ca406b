/*
 * A touch card for finding, creating and pricing a single stock, with helpers for an on-screen
 * keyboard, rights, record moves and automatic codes that get their controls as parameters. The
 * hidden edit edtID is the hub: moves, searches and typed codes write an ID into it, and its
 * textChanged signal makes LoadStok fill the fields. Build creates the controls before FormCreate
 * narrows the buttons by right, and the first showing runs FormShow, which picks the starting
 * record. One event filter on the child widgets handles the keys and starts the search for a typed
 * code when edtStokKodu loses the focus.
 */
#include "stock/card/HizliStokKart.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/platform/Network.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokKartPagesBarkod.h"
#include "stock/card/StokShared.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/GrupLists.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "stock/lookups/StokLists.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Refers to the dialog built last. The constructor sets it as its final step, so a construction
// that throws leaves no pointer to a dead dialog behind.
TfrmHizliStokTanim *frmHizliStokTanim = nullptr;

namespace {
const QString kCaption = QStringLiteral("Hızlı Stok Açma Ekranı");
const QString kTable = QStringLiteral("TBL_STOK_MAIN");
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
const QString kSaveFailed = QStringLiteral("Stok Kaydedilemedi.!\r\nHata : ");
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kNoFormInfo = QStringLiteral("FORM BİLGİSİ ALINAMADI");
const QString kTartili = QStringLiteral(
    "Program Ayarlarında Belirtilen Kilogramlı Terazi Barkodları Haricindeki Stok Kodlarının "
    "TARTILI bilgisi EVET olamaz.!");
const QString kPriceFormat = QStringLiteral("### ### ##0.0000");
// The letters "TARTILI" stores, in the order of the weighed-flag list.
const QString kTartiliLetters = QStringLiteral("HEAP");

// The key goes on a second line of the caption, "[F3]" below "KAYDET". It is text alone;
// FormKeyDown ties the key to the button.
QPushButton *KeyButton(const QString &AName, const QString &AWord, const QString &AKey,
                       QWidget *AParent) {
    auto *b = new QPushButton(AKey.isEmpty() ? AWord : AWord + QLatin1Char('\n') + AKey, AParent);
    b->setObjectName(AName);
    b->setAutoDefault(false);
    b->setMinimumHeight(48);
    return b;
}

} // namespace

// Each button sends a key press and release to the widget that has the focus. That works because
// the buttons take no focus themselves, so the edit being filled keeps it while the panel is
// tapped.
QWidget *MakeTouchKeyboard(QWidget *AParent) {
    auto *panel = new QWidget(AParent);
    panel->setObjectName(QStringLiteral("pnlKeyboard"));
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(3);
    const QStringList rows{QStringLiteral("1234567890"), QStringLiteral("QWERTYUIOPĞÜ"),
                           QStringLiteral("ASDFGHJKLŞİ"), QStringLiteral("ZXCVBNMÖÇ.,")};
    auto send = [](int AKey, const QString &AText) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
        // sendEvent delivers at once and does not take the event over, so it can live on the
        // stack. It also passes the event filters, so the card sees these keys like those of a
        // real keyboard.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
        QApplication::sendEvent(target, &release);
    };
    auto add = [&](const QString &ACaption, int AKey, const QString &AText, int ARow, int ACol,
                   int ASpan) {
        auto *b = new QPushButton(ACaption, panel);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(40, 40);
        grid->addWidget(b, ARow, ACol, 1, ASpan);
        // The lambda copies send, the key and the text, because these locals are gone by the time
        // a button is tapped.
        QObject::connect(b, &QPushButton::clicked, panel,
                         [send, AKey, AText] { send(AKey, AText); });
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString ch = rows[r].mid(c, 1);
            // Characters go out by their text with Key_unknown as the key, so they match no key in
            // FormKeyDown.
            add(ch, Qt::Key_unknown, ch, r, c, 1);
        }
    // The ten digits fill columns 0 to 9 while the row below has 12 letters, so this button takes
    // the two columns left, 10 and 11.
    add(QStringLiteral("Sil"), Qt::Key_Backspace, QString(), 0, 10, 2);
    add(QStringLiteral("Boşluk"), Qt::Key_Space, QStringLiteral(" "), 4, 2, 8);
    return panel;
}

// Takes the rights of the first action that has this form name and a form ID other than -1. If
// there is none, AFormID stays 0, AIsUpdate stays false and all three buttons are disabled after a
// warning.
void ApplyTouchCardRights(TConnection &AConn, const QString &AFormName, QPushButton *ANew,
                          QPushButton *ASave, QPushButton *ADelete, int &AFormID, bool &AIsUpdate) {
    AFormID = 0;
    AIsUpdate = false;
    for (TKemviraAction *action : ActionList().Actions()) {
        if (action->FormName() != AFormName || action->fFormID == -1)
            continue;
        AFormID = action->fFormID;
        TFormRights rights;
        try {
            rights = GetFormRights(AConn, FormBase::CurrentUserID(), AFormID);
        } catch (const EDatabaseError &e) {
            // Rights that cannot be read are rights not given.
            Prompt().ErrorBox(e.Message);
        }
        // Each right is joined with the present state, so a button that is already disabled stays
        // so. The update right touches no button here; it goes back to the caller in AIsUpdate.
        ANew->setEnabled(ANew->isEnabled() && rights.IsInsert);
        ASave->setEnabled(ASave->isEnabled() && rights.IsInsert);
        ADelete->setEnabled(ADelete->isEnabled() && rights.IsDelete);
        AIsUpdate = rights.IsUpdate;
        return;
    }
    ShowMessageForm(kNoFormInfo, mtWarning);
    // Without the card's form no right can be checked: the touch card only
    // shows records.
    for (QPushButton *b : {ANew, ASave, ADelete})
        b->setEnabled(false);
}

// Finds the record for the wanted move, writes the count into the title, as in "[ Kayıt Sayısı :
// 12 ]", and hands the ID to AShow. AShow runs inside the guard too, so a failure while loading is
// handled in the same place as one while searching.
void TouchCardNavigate(QWidget *ACard, TStoredProc &ASp, TNavigationType AType,
                       const QString &ATable, const QString &ACurrentID, const QString &ACaption,
                       const std::function<void(qint64)> &AShow) {
    FormBase::RunGuarded([&] {
        const auto [id, count] = FormBase::FindRecord(
            ASp, AType, ATable, FormBase::IdOfText(ACurrentID), TFilter{}, true);
        ACard->setWindowTitle(ACaption + QStringLiteral(" [ Kayıt Sayısı : ") +
                              QString::number(count) + QStringLiteral(" ]"));
        AShow(id);
    });
}

// With the setting at "1" and the new button enabled, the card goes straight on to a new record
// and the alert is left out. If the setting cannot be read, newRecord stays false and the alert is
// shown.
void TouchCardAfterSave(TConnection &AConn, const QPushButton *ANew,
                        const std::function<void()> &ANewClick) {
    bool newRecord = false;
    FormBase::RunGuarded([&] {
        newRecord =
            GetSetting(AConn, QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1");
    });
    if (newRecord && ANew->isEnabled())
        ANewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

// Returns true also when no code is proposed, because the setting is off or no definition exists;
// AKodEdit and APending are then untouched. A proposed code goes into the edit, and the choice it
// came from stays in APending. False comes from EOtomatikKodError alone, after its message was
// shown.
bool ProposeTouchCardCode(TConnection &AConn, int AFormID, QLineEdit *AKodEdit,
                          std::unique_ptr<TOtomatikKodChoice> &APending) {
    if (GetSetting(AConn, QStringLiteral("OTOMATIKKOD")) != QLatin1String("1"))
        return true;
    const TOtomatikKodDef def = ReadOtomatikKod(AConn, AFormID, FormBase::CurrentUserID());
    if (!def.Exists())
        return true;
    try {
        APending = std::make_unique<TOtomatikKodChoice>(
            FormBase::ChoiceOfDefinition(def, AFormID, FormBase::CurrentUserID()));
    } catch (const EOtomatikKodError &e) {
        // The failed assignment would otherwise leave the choice of an earlier call in place.
        APending.reset();
        ShowMessageForm(e.Message, mtError);
        return false;
    }
    AKodEdit->setText(APending->Kod);
    return true;
}

// Without a parent the active window becomes the parent. Build has to precede FormCreate, since
// the rights are applied to the buttons it creates.
TfrmHizliStokTanim::TfrmHizliStokTanim(const QString &AStokID, bool AIsFiyat, bool AIsNew,
                                       QWidget *parent, TConnection *AConn)
    : QDialog(parent ? parent : QApplication::activeWindow()),
      fConn(FormBase::FormConnection(this, AConn)), spDo(std::make_unique<TStoredProc>(fConn)),
      fStartID(AStokID), fIsFiyat(AIsFiyat) {
    IsNew = AIsNew;
    setObjectName(QStringLiteral("frmHizliStokTanim"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Build();
    FormCreate();
    frmHizliStokTanim = this;
}

TfrmHizliStokTanim::~TfrmHizliStokTanim() {
    if (frmHizliStokTanim == this)
        frmHizliStokTanim = nullptr;
}

void TfrmHizliStokTanim::Build() {
    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    main->addLayout(grid);
    // label leaves row as it is; the last widget of a line moves it on with row++. A new line has
    // to keep to this, or two lines share a row.
    int row = 0;
    auto label = [&](const QString &AText) { grid->addWidget(new QLabel(AText, this), row, 0); };
    auto hidden = [this](const char *AName) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(AName));
        e->setVisible(false);
        return e;
    };
    auto line = [this](const char *AName) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(AName));
        return e;
    };
    // The regular fields are loaded from the stock's row and sent through the
    // record; a lookup's shown name is only loaded, and an empty ID is not sent.
    auto bind = [this](QWidget *AControl, const char *AColumn) -> TFieldBinding & {
        return fBindings.Add(AControl, QLatin1String(AColumn));
    };
    auto price = [this](const char *AName) {
        auto *e = new TNumberEdit(this);
        e->setObjectName(QLatin1String(AName));
        e->SetDecimalPlaces(4);
        e->SetDisplayFormat(kPriceFormat);
        return e;
    };
    auto listButton = [this](const char *AName) {
        auto *b = new QPushButton(QStringLiteral("LİSTE"), this);
        b->setObjectName(QLatin1String(AName));
        b->setAutoDefault(false);
        return b;
    };

    // Holds the ID of the stock on display; empty means that there is none yet, as after
    // btnNewClick.
    edtID = hidden("edtID");

    label(QStringLiteral("Barkod"));
    edtStokKodu = line("edtStokKodu");
    bind(edtStokKodu, "STOKKODU");
    grid->addWidget(edtStokKodu, row, 1);
    auto *codeButtons = new QHBoxLayout;
    btnBarkod7 = KeyButton(QStringLiteral("btnBarkod7"), QStringLiteral("7"), QString(), this);
    btnBarkod8 = KeyButton(QStringLiteral("btnBarkod8"), QStringLiteral("8"), QString(), this);
    btnBarkod13 = KeyButton(QStringLiteral("btnBarkod13"), QStringLiteral("13"), QString(), this);
    for (QPushButton *b : {btnBarkod7, btnBarkod8, btnBarkod13})
        codeButtons->addWidget(b);
    grid->addLayout(codeButtons, row++, 2);

    label(QStringLiteral("Stok Adı"));
    edtStokAdi = line("edtStokAdi");
    bind(edtStokAdi, "STOKADI");
    grid->addWidget(edtStokAdi, row++, 1, 1, 2);

    label(QStringLiteral("Satış Fiyatı"));
    // The two prices are not among the bindings, so LoadStok and btnNewClick fill and clear them
    // by hand.
    edtFiyat = price("edtFiyat");
    grid->addWidget(edtFiyat, row, 1);
    lblKarYuzde = new QLabel(this);
    lblKarYuzde->setObjectName(QStringLiteral("lblKarYuzde"));
    grid->addWidget(lblKarYuzde, row++, 2);

    label(QStringLiteral("Alış Fiyatı"));
    edtAlisFiyat = price("edtAlisFiyat");
    grid->addWidget(edtAlisFiyat, row++, 1);

    label(QStringLiteral("Tartılı"));
    cbxTartili = new QComboBox(this);
    cbxTartili->setObjectName(QStringLiteral("cbxTartili"));
    cbxTartili->addItems({QStringLiteral("HAYIR"), QStringLiteral("EVET"), QStringLiteral("ADET"),
                          QStringLiteral("PARA")});
    grid->addWidget(cbxTartili, row++, 1);

    auto lookupRow = [&](const QString &ACaption, const char *AName, const char *AIDName,
                         const char *AButton, TLookupEdit *&AEdit, QLineEdit *&AID,
                         QPushButton *&AList, const char *AColumn, const char *AIDColumn) {
        label(ACaption);
        AEdit = new TLookupEdit(this);
        AEdit->setObjectName(QLatin1String(AName));
        AID = hidden(AIDName);
        // The shown name is only loaded; an empty ID is not sent at all.
        TLookupField &field =
            fBindings.AddLookup(AEdit, QLatin1String(AColumn), AID, QLatin1String(AIDColumn), fConn)
                .UnsetWhenBlank();
        AList = listButton(AButton);
        grid->addWidget(AEdit, row, 1);
        grid->addWidget(AList, row++, 2);
        // The lambda keeps a reference to the field, so fBindings must not move it when further
        // lookups are added.
        connect(AList, &QPushButton::clicked, this, [&field] { field.Open(); });
    };
    // Dereferences without a test, so it may be called just for edits that lookupRow has
    // registered.
    auto look = [this](TLookupEdit *AEdit) -> TLookupField & {
        return *fBindings.FindLookup(AEdit);
    };
    lookupRow(QStringLiteral("Alış KDV"), "edtToptanKDV", "edtToptanKDVID", "btnToptanKDVList",
              edtToptanKDV, edtToptanKDVID, btnToptanKDVList, "TOPTANKDV", "TOPTANKDVID");
    lookupRow(QStringLiteral("Satış KDV"), "edtPerakendeKDV", "edtPerakendeKDVID",
              "btnPerakendeKDVList", edtPerakendeKDV, edtPerakendeKDVID, btnPerakendeKDVList,
              "PERAKENDEKDV", "PERAKENDEKDVID");
    // Here the shown text and the ID come from the same column, DEPTNO.
    lookupRow(QStringLiteral("Departman"), "edtPosDepartmani", "edtPosDepartmanID",
              "btnDepartmanList", edtPosDepartmani, edtPosDepartmanID, btnDepartmanList, "DEPTNO",
              "DEPTNO");
    lookupRow(QStringLiteral("Birimi"), "edtBirim", "edtBirimID", "btnBirimList", edtBirim,
              edtBirimID, btnBirimList, "BIRIM", "BIRIMID");
    lookupRow(QStringLiteral("Stok Grubu"), "edtGrupAdi", "edtGrupID", "btnGrupList", edtGrupAdi,
              edtGrupID, btnGrupList, "GRUPADI", "GRUPID");
    lookupRow(QStringLiteral("Detay Kodu"), "edtDetayKod", "edtDetayKodID", "btnDetayKodList",
              edtDetayKod, edtDetayKodID, btnDetayKodList, "DETAYNO", "DETAYKODID");
    ListStokCodes(look(edtToptanKDV), look(edtPerakendeKDV), look(edtPosDepartmani),
                  look(edtBirim));
    look(edtGrupAdi).List<TfrmlstGrupStok>(QStringLiteral("GRUPADI"));
    // The accounting detail codes are the ledger's list.
    look(edtDetayKod)
        .List(
            [](QWidget *AParent, TConnection *AConn) {
                // The hook may be unset, and then the lookup gets a null list. A list that it
                // returns is owned by the unique_ptr from here on.
                const auto &detailCodes = Hooks().Ledger.DetailCodeList;
                return std::unique_ptr<TfrmlstMain>(detailCodes ? detailCodes(AParent, AConn)
                                                                : nullptr);
            },
            QStringLiteral("DETAYNO"));
    DetayKodTypedCode(look(edtDetayKod));

    ImgOtoBarkod = new QLabel(QStringLiteral("WEB"), this);
    ImgOtoBarkod->setObjectName(QStringLiteral("ImgOtoBarkod"));
    ImgOtoBarkod->setToolTip(QStringLiteral("Otomatik Stok Açımı"));
    ImgOtoBarkod->setVisible(false);
    grid->addWidget(ImgOtoBarkod, 0, 3);

    auto *buttons = new QHBoxLayout;
    main->addLayout(buttons);
    btnNew =
        KeyButton(QStringLiteral("btnNew"), QStringLiteral("YENİ"), QStringLiteral("[F2]"), this);
    btnSave = KeyButton(QStringLiteral("btnSave"), QStringLiteral("KAYDET"), QStringLiteral("[F3]"),
                        this);
    btnDelete = KeyButton(QStringLiteral("btnDelete"), QStringLiteral("KAYIT SİL"),
                          QStringLiteral("[F4]"), this);
    btnSearch = KeyButton(QStringLiteral("btnSearch"), QStringLiteral("KAYIT ARA"),
                          QStringLiteral("[F10]"), this);
    btnPrior = KeyButton(QStringLiteral("btnPrior"), QStringLiteral("ÖNCEKİ KAYIT"),
                         QStringLiteral("[F8]"), this);
    btnLast = KeyButton(QStringLiteral("btnLast"), QStringLiteral("SON KAYIT"),
                        QStringLiteral("[F9]"), this);
    btnCancel = KeyButton(QStringLiteral("btnCancel"), QStringLiteral("KAPAT"), QString(), this);
    for (QPushButton *b : {btnNew, btnSave, btnDelete, btnSearch, btnPrior, btnLast, btnCancel})
        buttons->addWidget(b);

    pnlKeyboard = MakeTouchKeyboard(this);
    main->addWidget(pnlKeyboard);

    connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { btnPriorClick(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { btnLastClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBarkod7, &QPushButton::clicked, this, [this] { CreateBarkod(7); });
    connect(btnBarkod8, &QPushButton::clicked, this, [this] { CreateBarkod(8); });
    connect(btnBarkod13, &QPushButton::clicked, this, [this] { CreateBarkod(13); });
    // textEdited comes from typing, not from setText, so a code written by LoadStok or
    // CreateBarkod does not mark the field as edited.
    connect(edtStokKodu, &QLineEdit::textEdited, this, [this] { fKoduEdited = true; });
    // textChanged stays silent when the new text equals the old one, hence the clearing before an
    // ID is set. The empty text is ignored here, so clearing alone loads nothing and leaves the
    // other fields as they are.
    connect(edtID, &QLineEdit::textChanged, this, [this](const QString &AText) {
        if (!AText.isEmpty())
            FormBase::RunGuarded([this, AText] { LoadStok(AText); });
    });

    if (const TTableDef *table = TSchema::Company().Table(kTable))
        fBindings.ApplyDeclaration(*table);

    // The form sees every key first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TfrmHizliStokTanim::FormCreate() {
    IsFirstRun = true;
    // The rights are those of the form frmStokTanim, not of this dialog's own object name.
    ApplyTouchCardRights(*fConn, QStringLiteral("frmStokTanim"), btnNew, btnSave, btnDelete,
                         fFormID, IsUpdate);
}

void TfrmHizliStokTanim::showEvent(QShowEvent *AEvent) {
    QDialog::showEvent(AEvent);
    if (IsFirstRun)
        FormShow();
}

// Acts at the first showing alone. A card that is not for a new stock moves to the last record,
// and a start ID then replaces that record. Without a start ID the method ends there, so the
// locking for the price mode needs one.
void TfrmHizliStokTanim::FormShow() {
    if (!IsFirstRun)
        return;
    if (!IsNew)
        Navigation(ntLast);
    IsFirstRun = false;
    if (!fIsFiyat)
        edtStokKodu->setFocus();
    if (fStartID.isEmpty())
        return;
    edtID->clear();
    edtID->setText(fStartID);
    // The start stock is loaded before btnNewClick empties ID, code, name and prices. The lookups
    // and the weighed flag are not cleared there, so the new stock begins with those of the start
    // stock.
    if (IsNew)
        btnNewClick();
    if (!fIsFiyat)
        return;
    // FormKeyDown presses a button if it is enabled, so disabling these also switches off F2, F4,
    // F8 and F9.
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnNew,           btnDelete,    btnSearch,    btnPrior,         btnLast,
             btnBarkod7,       btnBarkod8,   btnBarkod13,  btnToptanKDVList, btnPerakendeKDVList,
             btnDepartmanList, btnBirimList, btnGrupList,  edtStokKodu,      edtStokAdi,
             edtAlisFiyat,     cbxTartili,   edtToptanKDV, edtPerakendeKDV,  edtPosDepartmani,
             edtBirim,         edtGrupAdi})
        w->setEnabled(false);
    edtFiyat->setFocus();
}

// ---------------------------------------------------------------------------
// Moving and loading

void TfrmHizliStokTanim::Navigation(TNavigationType AType) {
    // An ID of 0 or less counts as no record, and the card is emptied for a new one.
    TouchCardNavigate(this, *spDo, AType, kTable, edtID->text(), kCaption, [this](qint64 AID) {
        if (AID > 0)
            ShowStok(AID);
        else
            btnNewClick();
    });
}

void TfrmHizliStokTanim::ShowStok(qint64 AID) {
    // Emptied first, so that the same stock loads again.
    edtID->clear();
    // The signal runs LoadStok before setText returns, so the fields are filled when the caller
    // goes on.
    edtID->setText(QString::number(AID));
}

// Fills the card from two procedures: the stock row with its sale price, then the purchase price.
// Text that is no number becomes the ID 0. fLoadedKod and fLoadedPrice keep the loaded values
// apart from what the user types afterwards.
void TfrmHizliStokTanim::LoadStok(const QString &AID) {
    TStoredProc sp(fConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = AID.trimmed().toLongLong();
    sp.Open();
    // A stock that is gone leaves the fields empty.
    fBindings.Clear();
    fBindings.Load(sp.Data());
    fRecord = TStokMainRecord::FromRow(sp.Data());
    fKoduEdited = false;
    if (sp.Eof())
        edtFiyat->Clear();
    else
        edtFiyat->SetDecimal(sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal());
    fLoadedKod = edtStokKodu->text();
    fLoadedPrice = edtFiyat->Decimal();
    // The length is tested below because contains would also accept an empty text or a run such as
    // "EA". "E" selects index 1, EVET; a value that is none of the four letters leaves the list as
    // it was.
    const QString tartili = StokFieldText(sp, "TARTILI").trimmed().toUpper();
    if (tartili.size() == 1 && kTartiliLetters.contains(tartili))
        cbxTartili->setCurrentIndex(int(kTartiliLetters.indexOf(tartili)));
    sp.Close();

    TStoredProc fiyat(fConn);
    fiyat.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_LIST;1"));
    fiyat.Parameters.Refresh();
    fiyat.ParamByName(QStringLiteral("@STOKID")) = AID.trimmed().toLongLong();
    fiyat.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("A");
    fiyat.Open();
    const TDecimal alis =
        fiyat.Eof() ? TDecimal() : fiyat.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
    edtAlisFiyat->SetDecimal(alis);
    // Stands when Divide yields no result. Otherwise the markup on the purchase price replaces it,
    // with at most two decimals: a sale price of 12.50 and a purchase price of 10 give 2.50 * 100
    // / 10 = 25, shown as "%25".
    lblKarYuzde->setText(QStringLiteral("%0"));
    if (const auto kar = TDecimal::Divide((edtFiyat->Decimal() - alis) * 100, alis, 2))
        lblKarYuzde->setText(QStringLiteral("%") + FloatToStr(kar->Normalised()));
}

// Empties the card without a load, as an empty edtID is ignored. The remembered code and price and
// a pending automatic code are dropped too, so that they do not count for the new stock.
void TfrmHizliStokTanim::btnNewClick() {
    ImgOtoBarkod->setVisible(false);
    lblKarYuzde->clear();
    fLoadedPrice = TDecimal();
    fLoadedKod.clear();
    fPendingKod.reset();
    edtID->clear();
    edtStokKodu->clear();
    fKoduEdited = false;
    edtStokAdi->clear();
    edtFiyat->Clear();
    edtAlisFiyat->Clear();
    if (!fIsFiyat)
        edtStokKodu->setFocus();
}

void TfrmHizliStokTanim::btnPriorClick() {
    Navigation(ntPrior);
}

void TfrmHizliStokTanim::btnLastClick() {
    Navigation(ntLast);
}

void TfrmHizliStokTanim::btnSearchClick() {
    const auto &list = Hooks().Pos.TouchStockList;
    if (!list)
        return;
    const QString id = list(this);
    if (id.isEmpty())
        return;
    // Navigation reads the current ID out of edtID, so the chosen ID has to stand there before
    // ntCurrent. That call also renews the record count in the title.
    edtID->clear();
    edtID->setText(id);
    Navigation(ntCurrent);
}

// ---------------------------------------------------------------------------
// Typed codes and lookups

void TfrmHizliStokTanim::edtStokKoduExit() {
    if (!fKoduEdited)
        return;
    // Cleared before the search, so leaving the field again starts no second search until
    // something is typed.
    fKoduEdited = false;
    const QString kod = edtStokKodu->text();
    if (kod.isEmpty())
        return;
    bool known = false;
    FormBase::RunGuarded([&] { known = LookupByCode(kod); });
    // The web is asked when the code was not found and no stock is on display; with one on display
    // the typed code simply stays in the field. The connection is tested last, which spares that
    // test in the other cases.
    if (known || !edtID->text().isEmpty() || !HasInternetConnection())
        return;
    LookupWeb(kod);
}

bool TfrmHizliStokTanim::LookupByCode(const QString &AKod) {
    const std::optional<qint64> id = StokIDByKodOrBarkod(*fConn, AKod);
    if (!id)
        return false;
    ShowStok(*id);
    Navigation(ntCurrent);
    return true;
}

void TfrmHizliStokTanim::LookupWeb(const QString &AKod) {
    // Without an answer the user types the data.
    TStokWebData data;
    if (FetchStokWebData(*fConn, AKod, data) != TStokWebAnswer::Found)
        return;
    ShowStokWebData(*this, data);
}

void TfrmHizliStokTanim::CreateBarkod(int AUzunluk) {
    FormBase::RunGuarded([this, AUzunluk] {
        edtStokKodu->setText(
            CreateStokKodu(*fConn, edtStokKodu->text(), QString::number(AUzunluk)));
    });
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmHizliStokTanim::FormKeyDown(QKeyEvent *AKey) {
    // Saving and deleting need F3 and F4 without a modifier: Alt+F4, known for closing a window,
    // must not delete a stock. The other keys work with modifiers too. A result of true means that
    // the key is used up.
    const bool plain = (AKey->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                             Qt::AltModifier | Qt::MetaModifier)) == 0;
    auto press = [](QPushButton *AButton) {
        if (AButton->isEnabled())
            AButton->click();
        // True for a disabled button as well, so the key does not go on to the focused control.
        return true;
    };
    switch (AKey->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F2:
        return press(btnNew);
    case Qt::Key_F3:
        return plain ? press(btnSave) : false;
    case Qt::Key_F4:
        return plain ? press(btnDelete) : false;
    case Qt::Key_F8:
        return press(btnPrior);
    case Qt::Key_F9:
        return press(btnLast);
    case Qt::Key_F10: {
        // In a lookup edit F10 opens the list of that field, elsewhere the stock search.
        auto *edit = qobject_cast<TLookupEdit *>(focusWidget());
        if (edit)
            edit->OpenLookup();
        else
            btnSearchClick();
        return true;
    }
    default:
        return false;
    }
}

// Runs before the watched widget gets its event, and true keeps the event from it. The loss of
// focus returns false, because the edit has to handle it too.
bool TfrmHizliStokTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::FocusOut && AWatched == edtStokKodu) {
        edtStokKoduExit();
        return false;
    }
    if (AEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(AWatched, AEvent);
    auto *key = static_cast<QKeyEvent *>(AEvent);
    if (FormKeyDown(key))
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The dialog sees Enter before the edit does: a code typed into a lookup
    // is taken here, and one that names nothing keeps the focus.
    if (enter)
        if (TLookupField *lookup = fBindings.FindLookup(qobject_cast<QWidget *>(AWatched)))
            if (!lookup->TakeTypedCodeOnEnter())
                return true;
    // Enter moves on like Tab, except on a push button. Leaving edtStokKodu this way brings the
    // FocusOut handled above, so a typed code that ends with Enter is searched at once.
    if (enter && qobject_cast<QPushButton *>(AWatched) == nullptr) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(AWatched, AEvent);
}
