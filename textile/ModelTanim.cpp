/*
 * Runs the card of a textile model: its bound fields, a matrix of tickable colour, size and
 * dimension variants, and pages for barcodes, prices and movements. The constructor builds the
 * controls first, then binds them to columns and adds the pages. Showing a record goes through
 * spBrowseAfterScroll, which empties the card, lets the base class load the fields and then calls
 * LoadRenkBedenKavala to rebuild the matrix from the ticked colours and chosen scales. Ticks in
 * the grid pass through grdMainCheckBoxChange into the size list of their row. The flags fBuilding
 * and fFillingColours hold back the change handlers while the code itself alters the controls.
 */
#include "textile/ModelTanim.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/forms/ValueAdapters.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/lookups/StokLookupValues.h"
#include "textile/ModelMatris.h"
#include "textile/ModelTanimPages.h"
#include "textile/TextileLists.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The rows of the matrix a screen of 768 pixels shows whole.
constexpr int kMatrixRows = 8;

// A turn of the wheel over the matrix moves its rows by one for each notch,
// not by three: the cell under the mouse stays within reach of the row the
// user aimed at, so a tick does not land on another colour unnoticed.
class TRowWheel : public QObject {
public:
    // The view is also the parent, so the filter is deleted with it and needs no owner of its own.
    explicit TRowWheel(QAbstractItemView *AView) : QObject(AView), fView(AView) {}

protected:
    // Gathers the turn in fDelta until it makes a whole notch of 120, so fine-grained wheels and
    // touchpads scroll too. Three events of 50 give 50, 100 and 150: only the third moves a row,
    // and 30 is left over. Division truncates toward zero, so -150 likewise gives -1 notch and
    // leaves -30.
    bool eventFilter(QObject *, QEvent *AEvent) override {
        if (AEvent->type() != QEvent::Wheel)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(AEvent);
        fDelta += wheel->angleDelta().y();
        const int notches = fDelta / 120;
        fDelta -= notches * 120;
        if (notches != 0) {
            QScrollBar *bar = fView->verticalScrollBar();
            // The scroll bar counts rows in ScrollPerItem mode and pixels otherwise, so there one
            // row is the height hint of the first row. The hint can be -1 when there is no row,
            // hence the lower limit of 1 below.
            const int step = fView->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                 ? 1
                                 : fView->sizeHintForRow(0);
            bar->setValue(bar->value() - notches * std::max(1, step));
        }
        // Part notches are swallowed as well; passing them on would let the view add its own
        // scrolling to the counted one.
        return true;
    }

private:
    QAbstractItemView *fView;
    int fDelta = 0;
};
// The longest model code without a scale, with a size scale and with a dimension scale. CutCode
// picks among them; each further scale takes three characters off.
constexpr int kFullCode = 16;
constexpr int kSizeCode = 13;
constexpr int kDimensionCode = 10;
const QColor kRequiredColour(230, 255, 230);
// The order is tied to the letters T, F and D bound to cbxCalismaSekli in BindFields: adding or
// moving an entry here needs the same change there.
const QStringList kCalismaSekli{QStringLiteral("TÜMÜ"), QStringLiteral("FİRMA"),
                                QStringLiteral("DEPO")};

constexpr int ccAd = ModelMatris::rcAd;
constexpr int ccID = ModelMatris::rcID;

bool Set(const QLineEdit *AEdit) {
    return !AEdit->text().trimmed().isEmpty();
}

// Empty or non-numeric text gives 0, so an unset scale is passed on as ID 0.
qint64 IdOf(const QLineEdit *AEdit) {
    return AEdit->text().trimmed().toLongLong();
}

// A further unit goes with its multiplier: both show only with the unit's
// name, and both are sent only with a unit and a multiplier above zero.
void BindFurtherUnit(TLookupField &AUnit, TFieldBinding &AMultiplier) {
    QLineEdit *id = AUnit.IDEdit();
    QLineEdit *name = AUnit.NameEdit();
    auto *carpan = static_cast<TNumberEdit *>(AMultiplier.Control());
    // Both adapters share this test, and it reads the controls when called, not when bound. A unit
    // with multiplier 0 therefore blanks the pair, as does a multiplier of 12 without a unit; one
    // half never goes out alone.
    auto sent = [id, carpan] { return Set(id) && carpan->Decimal() > TDecimal(); };
    TValueAdapter unit;
    unit.Read = [id](const QWidget *) -> QVariant { return IdOf(id); };
    // Looks at the name edit as it stands at that moment, so the unit's name has to be written
    // before its ID. With the order reversed, the ID would be judged by the name of the model
    // shown before.
    unit.Write = [name](QWidget *AControl, const TField &AValue) {
        static_cast<QLineEdit *>(AControl)->setText(name->text().isEmpty() ? QString()
                                                                           : AValue.AsString());
    };
    unit.Blank = [sent](const QWidget *) { return !sent(); };
    AUnit.IDBinding().Adapt(std::move(unit)).UnsetWhenBlank();
    TValueAdapter multiplier;
    multiplier.Read = [carpan](const QWidget *) -> QVariant {
        return QVariant::fromValue(carpan->Decimal());
    };
    // Depends on the ID edit in the same way: the multiplier has to be written after the unit,
    // which is why BindFields declares the unit first.
    multiplier.Write = [id, carpan](QWidget *, const TField &AValue) {
        carpan->SetDecimal(Set(id) ? AValue.AsDecimal() : TDecimal());
    };
    multiplier.Blank = [sent](const QWidget *) { return !sent(); };
    AMultiplier.Adapt(std::move(multiplier)).UnsetWhenBlank().Initial(0);
    // Emptying the unit empties its multiplier.
    QObject::connect(id, &QLineEdit::textChanged, carpan, [carpan](const QString &AText) {
        if (AText.isEmpty())
            carpan->SetValue(0);
    });
}
} // namespace

// The order of the steps matters. BuildMatrix creates lstVColors, which BindFields binds;
// BindFields fills fOzelKod, which ReadRequiredCodes uses together with the captions from
// BuildFields.
TfrmModelTanim::TfrmModelTanim(QWidget *parent, TConnection *AConn) : TPagedTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmModelTanim"));
    setWindowTitle(QStringLiteral("Model Tanımları"));
    fTableName = QStringLiteral("MODEL_MAIN");
    fGridVisible = 2;
    pgMain->setTabText(pgModel, QStringLiteral("Model Bilgileri"));
    BuildFields();
    BuildMatrix();
    BindFields();
    BuildPages();
    fKodComp = edtModelKodu;
    spBrowse->SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
    spDo->SetProcedureName(QString());
    FillColours();
    FormCreate();
    ReadRequiredCodes();
}

TfrmModelTanim::~TfrmModelTanim() = default;

// The controls in the order the card shows them; BindFields declares them in
// the order of the save's checks.
void TfrmModelTanim::BuildFields() {
    TFieldGrid grid(pnlFields);
    // Makes a read-only edit that is filled from a list, with a hidden edit for the ID behind it.
    // Without AIDName no hidden edit is made and AID stays untouched, as for the model code, which
    // is made typable again just after.
    auto lookup = [&](const char *AName, const char *ACaption, QLineEdit *&AID,
                      const char *AIDName) {
        auto *e = grid.Make<TLookupEdit>(QLatin1String(AName));
        e->setReadOnly(true);
        grid.Row(QString::fromUtf8(ACaption), e);
        if (AIDName)
            AID = grid.Hidden(QLatin1String(AIDName));
        return e;
    };
    auto number = [&](const char *AName, const char *ACaption, int ADecimals, const char *AFormat) {
        auto *e = grid.Make<TNumberEdit>(QLatin1String(AName));
        e->SetDecimalPlaces(ADecimals);
        e->SetDisplayFormat(QLatin1String(AFormat));
        grid.Row(QString::fromUtf8(ACaption), e);
        return e;
    };
    // QSpinBox holds a value inside its range, so setting 30 on a field with AMax 28 leaves 28.
    auto spin = [&](const char *AName, const char *ACaption, int AMax) {
        auto *e = grid.Make<QSpinBox>(QLatin1String(AName));
        e->setRange(0, AMax);
        grid.Row(QString::fromUtf8(ACaption), e);
        return e;
    };
    QLineEdit *none = nullptr;
    edtModelKodu = lookup("edtModelKodu", "Model Kodu", none, nullptr);
    edtModelKodu->setReadOnly(false);
    edtModelKodu->setMaxLength(kFullCode);
    edtModelAdi = grid.Make<QLineEdit>(QStringLiteral("edtModelAdi"));
    grid.Row(QStringLiteral("Model Adı"), edtModelAdi);
    edtKisaAdi = grid.Make<QLineEdit>(QStringLiteral("edtKisaAdi"));
    grid.Row(QStringLiteral("Kısa Model Adı"), edtKisaAdi);
    edtKDV = lookup("edtKDV", "KDV Miktarı", edtKDVID, "edtKDVID");
    edtBirim = lookup("edtBirim", "1. Birim Adı", edtBirimID, "edtBirimID");
    edtBirim2 = lookup("edtBirim2", "2. Birim Adı", edtBirimID2, "edtBirimID2");
    const char *carpan = "### ### ##0.000;-### ### ##0.000;0";
    edtBirimCarpan2 = number("edtBirimCarpan2", "2. Birim Çarpan", 3, carpan);
    edtBirim3 = lookup("edtBirim3", "3. Birim Adı", edtBirimID3, "edtBirimID3");
    edtBirimCarpan3 = number("edtBirimCarpan3", "3. Birim Çarpan", 3, carpan);
    edtGrupAdi = lookup("edtGrupAdi", "Stok Grubu", edtGrupID, "edtGrupID");
    edtKarYuzde = number("edtKarYuzde", "Kar Yüzdesi", 2, "###,###");
    edtMasrafYuzde = number("edtMasrafYuzde", "Masraf Yüzdesi", 0, "###");
    edtVade = spin("edtVade", "Vade Günü", 28);
    edtReyonAdi = lookup("edtReyonAdi", "Reyon Grubu", edtReyonID, "edtReyonID");
    edtUreticiAdi = lookup("edtUreticiAdi", "Üretici Adı", edtUreticiID, "edtUreticiID");
    edtCariAdi = lookup("edtCariAdi", "Satıcı Adı", edtCariID, "edtCariID");
    edtDetayKod = lookup("edtDetayKod", "Detay Kodu", edtDetayKodID, "edtDetayKodID");
    edtAciklama = grid.Make<QLineEdit>(QStringLiteral("edtAciklama"));
    grid.Row(QStringLiteral("Açıklama"), edtAciklama);
    edtTaksitSayisi = spin("edtTaksitSayisi", "Taksit Sayısı", 99);
    cbxCalismaSekli = grid.Make<QComboBox>(QStringLiteral("cbxCalismaSekli"));
    cbxCalismaSekli->addItems(kCalismaSekli);
    grid.Row(QStringLiteral("Çalışma Şekli"), cbxCalismaSekli);
    edtAlisIsk = number("edtAlisIsk", "Alış İskontosu", 2, "");
    edtSatisIsk = number("edtSatisIsk", "Satış İskontosu", 2, "");
    // Names and columns count from 1 but the arrays from 0: edtOzelKod1 is element 0. The byte
    // arrays are named locals because the helper takes plain pointers, which must stay valid
    // during the call.
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = QStringLiteral("edtOzelKod%1").arg(i + 1).toLatin1();
        const QByteArray idName = QStringLiteral("edtOzelKodID%1").arg(i + 1).toLatin1();
        const QByteArray caption = QStringLiteral("Özel Kod %1").arg(i + 1).toUtf8();
        edtOzelKod[size_t(i)] = lookup(name.constData(), caption.constData(),
                                       edtOzelKodID[size_t(i)], idName.constData());
        // Has to follow its own lookup call directly, since it takes the caption made last.
        // ReadRequiredCodes builds the refusal from this label.
        lblOzelKod[size_t(i)] = grid.LastCaption();
    }
    cbxFiyatlandirma = grid.Make<QComboBox>(QStringLiteral("cbxFiyatlandirma"));
    cbxFiyatlandirma->addItems({QStringLiteral("Modele Göre Fiyatlandırılacak"),
                                QStringLiteral("Bedene Göre Fiyatlandırılacak"),
                                QStringLiteral("Renklere Göre Fiyatlandırılacak")});
    grid.Row(QStringLiteral("Fiyatlandırma"), cbxFiyatlandirma);
    edtBeden = lookup("edtBeden", "Beden Tipi", edtBedenID, "edtBedenID");
    edtKavala = lookup("edtKavala", "Boyut Tipi", edtKavalaID, "edtKavalaID");

    // Each change of the name overwrites the short name with its first 25 characters, including a
    // short name typed by hand before. Whoever sets both from code has to set the name first.
    connect(edtModelAdi, &QLineEdit::textChanged, this,
            [this](const QString &AText) { edtKisaAdi->setText(AText.left(25)); });
    // The model-code button opens the model list; a typed code of a stored
    // model shows that model.
    connect(edtModelKodu, &TLookupEdit::LookupRequested, this, [this] { btnSearchClick(); });
    JumpOnTypedCode(edtModelKodu, QStringLiteral("MODELKODU"));
}

void TfrmModelTanim::BindFields() {
    // Returns a reference to a field that fBindings holds. fOzelKod keeps the addresses of ten of
    // them for ReadRequiredCodes, so the fields must stay where they are once added.
    auto look = [this](TLookupEdit *AName, const QString &ANameColumn, QLineEdit *AID,
                       const QString &AIDColumn) -> TLookupField & {
        return fBindings.AddLookup(AName, ANameColumn, AID, AIDColumn, &Connection())
            .UnsetWhenBlank();
    };
    // The special codes the company requires are checked first (their
    // refusals are set once the settings are read).
    for (int i = 0; i < 10; ++i)
        fOzelKod[size_t(i)] =
            &ListOzelKodStok(look(edtOzelKod[size_t(i)], QStringLiteral("OZELKOD%1").arg(i + 1),
                                  edtOzelKodID[size_t(i)],
                                  QStringLiteral("OZELKODID%1").arg(i + 1)),
                             i + 1)
                 .ClearsOnDelete();
    Bind(edtModelKodu, QStringLiteral("MODELKODU"))
        .Required(QStringLiteral("Model Kodu Boş Geçilemez.!"));
    // The name comes before the short name: loading the name rewrites the
    // short name. The VAT, the first unit and the group stay for the next model.
    Bind(edtModelAdi, QStringLiteral("MODELADI"))
        .Required(QStringLiteral("Model Adı Boş Geçilemez.!"));
    look(edtGrupAdi, QStringLiteral("GRUPADI"), edtGrupID, QStringLiteral("GRUPID"))
        .List<TfrmlstGrupStok>(QStringLiteral("GRUPADI"))
        .Required(QStringLiteral("Grup Boş Geçilemez.!"))
        .KeepOnClear();
    Bind(edtKisaAdi, QStringLiteral("KISAADI"))
        .Required(QStringLiteral("Kısa Adı Boş Geçilemez.!"));
    look(edtKDV, QStringLiteral("KDV"), edtKDVID, QStringLiteral("KDVID"))
        .List<TfrmlstKDV>(QStringLiteral("KDV"))
        .Required(QStringLiteral("KDV Boş Geçilemez.!"))
        .KeepOnClear();
    look(edtBirim, QStringLiteral("BIRIM"), edtBirimID, QStringLiteral("BIRIMID"))
        .List<TfrmlstBirim>(QStringLiteral("BIRIM"))
        .Required(QStringLiteral("1. Birim Boş Geçilemez.!"))
        .KeepOnClear();
    // The number n makes the column names: 2 gives BIRIM2, BIRIMID2 and BIRIMCARPAN2. Both units
    // choose from the same list, whose own column is BIRIM without a number.
    for (auto [name, id, carp, n] : {std::tuple{edtBirim2, edtBirimID2, edtBirimCarpan2, 2},
                                     std::tuple{edtBirim3, edtBirimID3, edtBirimCarpan3, 3}}) {
        TLookupField &unit =
            look(name, QStringLiteral("BIRIM%1").arg(n), id, QStringLiteral("BIRIMID%1").arg(n))
                .List<TfrmlstBirim>(QStringLiteral("BIRIM"))
                .ClearsOnDelete();
        BindFurtherUnit(unit, Bind(carp, QStringLiteral("BIRIMCARPAN%1").arg(n)));
    }
    look(edtReyonAdi, QStringLiteral("REYONADI"), edtReyonID, QStringLiteral("REYONID"))
        .List<TfrmlstReyon>(QStringLiteral("REYONADI"))
        .ClearsOnDelete();
    look(edtUreticiAdi, QStringLiteral("URETICIADI"), edtUreticiID, QStringLiteral("URETICIID"))
        .List<TfrmlstUretici>(QStringLiteral("URETICIADI"))
        .ClearsOnDelete();
    look(edtCariAdi, QStringLiteral("CARIADI"), edtCariID, QStringLiteral("CARIID"))
        .List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                return std::make_unique<TfrmlstCari>(false, QString(), QString(), QString(),
                                                     AParent, AConn);
            },
            QStringLiteral("CARIADI"))
        .ClearsOnDelete();
    // The detail codes are the ledger's list; without the ledger the button
    // opens nothing.
    look(edtDetayKod, QStringLiteral("DETAYNO"), edtDetayKodID, QStringLiteral("DETAYKODID"))
        .List(
            [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                const auto &detailCodes = Hooks().Ledger.DetailCodeList;
                return std::unique_ptr<TfrmlstMain>(detailCodes ? detailCodes(AParent, AConn)
                                                                : nullptr);
            },
            QStringLiteral("DETAYNO"))
        .ClearsOnDelete();
    Bind(edtKarYuzde, QStringLiteral("KARYUZDE")).Initial(0);
    Bind(edtMasrafYuzde, QStringLiteral("MASRAFYUZDE")).Adapt(ZeroWhenEmpty()).Initial(0);
    Bind(edtVade, QStringLiteral("VADE"));
    Bind(edtTaksitSayisi, QStringLiteral("TAKSITSAYISI"));
    Bind(edtAciklama, QStringLiteral("ACIKLAMA"));
    Bind(edtAlisIsk, QStringLiteral("ALISISKONTO")).Initial(0);
    Bind(edtSatisIsk, QStringLiteral("SATISISKONTO")).Initial(0);
    Bind(cbxCalismaSekli, QStringLiteral("CALISMASEKLI"))
        .Letters({QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("D")});
    // The pricing stays for the next model.
    Bind(cbxFiyatlandirma, QStringLiteral("FIYATLANDIRMANO")).ItemIndex(0).KeepOnClear();
    // The scales of a stored model stay; a new model's matrix follows them.
    look(edtBeden, QStringLiteral("BEDEN"), edtBedenID, QStringLiteral("BEDENID"))
        .List<TfrmlstBeden>(QStringLiteral("ACIKLAMA"))
        .OnChosen([this] { LoadRenkBedenKavala(); });
    // Refuses the dimension list while no size scale is set. FormKeyDown keeps the same rule from
    // the other side by emptying the dimension scale along with the size scale.
    look(edtKavala, QStringLiteral("KAVALA"), edtKavalaID, QStringLiteral("KAVALAID"))
        .When([this] {
            if (HasSizeScale())
                return true;
            ShowMessageForm(QStringLiteral("Önce Beden Seçmelisiniz.!"), mtWarning);
            return false;
        })
        .List<TfrmlstKavala>(QStringLiteral("ACIKLAMA"))
        .OnChosen([this] { LoadRenkBedenKavala(); });
    // The ticked colours, as a list of their IDs.
    TValueAdapter colours;
    // Ticked colours with the IDs 3 and 7 are sent as "3,7"; with no tick the text is empty.
    colours.Read = [this](const QWidget *) -> QVariant {
        QStringList ids;
        for (const ModelMatris::TRenk &renk : ModelMatris::CheckedRenkler(*lstVColors))
            ids << renk.ID;
        return ids.join(QLatin1Char(','));
    };
    // The flag keeps the itemChanged handler from rebuilding the matrix, with its database reads,
    // for each tick that is set. The caller has to rebuild once afterwards, as spBrowseAfterScroll
    // does.
    colours.Write = [this](QWidget *, const TField &AValue) {
        fFillingColours = true;
        ModelMatris::CheckRenkIDs(*lstVColors, AValue.AsString());
        fFillingColours = false;
    };
    // Unticks under the same flag; MainClear rebuilds the matrix when the whole card has been
    // emptied.
    colours.Clear = [this](QWidget *) {
        fFillingColours = true;
        for (int i = 0; i < lstVColors->topLevelItemCount(); ++i)
            lstVColors->topLevelItem(i)->setCheckState(ccAd, Qt::Unchecked);
        fFillingColours = false;
    };
    Bind(lstVColors, QStringLiteral("RENKIDS")).Adapt(std::move(colours));
}

void TfrmModelTanim::BuildMatrix() {
    auto *lower = new QWidget(tbsGenel);
    lower->setObjectName(QStringLiteral("pnlMatris"));
    auto *layout = new QVBoxLayout(lower);
    layout->setContentsMargins(0, 0, 0, 0);
    lblInfo = new QLabel(lower);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    QPalette maroon = lblInfo->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblInfo->setPalette(maroon);
    layout->addWidget(lblInfo);
    lstVColors = new QTreeWidget(lower);
    lstVColors->setObjectName(QStringLiteral("lstVColors"));
    ModelMatris::MakeRenkList(*lstVColors);
    lstVColors->header()->setSectionsClickable(true);
    layout->addWidget(lstVColors);
    grdMain = new TDocumentGrid(lower);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->SetAutoNumber(true);
    // The matrix keeps room for its heading and several rows whole; the
    // fields above scroll instead when the screen is low.
    grdMain->setMinimumHeight(kMatrixRows * grdMain->verticalHeader()->defaultSectionSize() +
                              2 * grdMain->frameWidth() +
                              grdMain->horizontalScrollBar()->sizeHint().height());
    // The filter sits on the viewport because that is the widget of a scroll area that receives
    // the wheel events.
    grdMain->viewport()->installEventFilter(new TRowWheel(grdMain));
    layout->addWidget(grdMain, 1);
    // The matrix takes the spare height of the page when the page has a box layout; otherwise it
    // becomes a child of the field panel.
    if (auto *box = qobject_cast<QBoxLayout *>(tbsGenel->layout()))
        box->addWidget(lower, 1);
    else
        lower->setParent(pnlFields);

    // itemChanged reports changes in other columns as well; just the tick column alters the
    // matrix, and just when the change does not come from code that fills the list.
    connect(lstVColors, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int AColumn) {
        if (AColumn == ccAd && !fFillingColours)
            LoadRenkBedenKavala();
    });
    connect(lstVColors->header(), &QHeaderView::sectionClicked, this,
            [this](int) { lstVColorsColumnClick(); });
    connect(grdMain, &TDocumentGrid::CellChanged, this,
            [this](int ACol, int ARow) { grdMainCheckBoxChange(ACol, ARow); });
    // Row 0 and below are not taken over, so the copy commands go on working from the last row
    // above 0 that was current.
    connect(grdMain, &TDocumentGrid::RowChanged, this, [this](int ARow) {
        if (ARow > 0)
            iActiveRow = ARow;
    });

    auto *menu = new QMenu(grdMain);
    // Each action belongs to the menu and to the grid. The grid needs it so that the shortcut
    // works while the menu is closed, and the context limits the shortcut to the time the focus is
    // in the grid or a child of it, such as an open cell editor.
    auto item = [&](const char *AText, Qt::Key AKey, void (TfrmModelTanim::*AHandler)()) {
        QAction *action = menu->addAction(QString::fromUtf8(AText));
        action->setShortcut(QKeySequence(Qt::CTRL | AKey));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdMain->addAction(action);
        connect(action, &QAction::triggered, this, AHandler);
    };
    item("Hücreleri Sağa Kopyala", Qt::Key_R, &TfrmModelTanim::mnuSagaKopyala);
    item("Hücreleri Aşağı Kopyala", Qt::Key_K, &TfrmModelTanim::mnuAsagiKopyala);
    item("Hücreleri Aşağı Kopyala (Sadece Bu Renkte)", Qt::Key_P,
         &TfrmModelTanim::mnuAsagiKopyalaRenk);
    item("Tüm Hücreleri Seç", Qt::Key_J, &TfrmModelTanim::mnuTumunuSec);
    item("Tüm Hücrelerdeki Seçimi Kaldır", Qt::Key_H, &TfrmModelTanim::mnuSecimiKaldir);
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdMain, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &APos) { menu->popup(grdMain->mapToGlobal(APos)); });
}

void TfrmModelTanim::FillColours() {
    // Without the flag, an item changed while the list is being filled would already start a
    // rebuild of the matrix.
    fFillingColours = true;
    ModelMatris::FillRenkList(*lstVColors, Connection(), true);
    fFillingColours = false;
}

void TfrmModelTanim::ReadRequiredCodes() {
    const QString proc = QStringLiteral("SP_OZEL_KOD_DESCRIPTION_LIST;1");
    // A database without this procedure makes no special code required; the card works on with all
    // ten optional.
    if (!Connection().Catalogue().Contains(proc))
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TIP")) = QStringLiteral("S");
    sp.Open();
    for (int i = 0; i < 10; ++i) {
        const QString column = QStringLiteral("OZELKOD%1CHECK").arg(i + 1);
        // Just the first row is read. A missing row, a missing column or a false value leaves the
        // code optional. A true OZELKOD3CHECK makes fOzelKod[2] required, with its caption in the
        // refusal and a green field.
        if (sp.Eof() || !sp.Data().HasField(column) || !sp.FieldByName(column).AsBoolean())
            continue;
        fOzelKod[size_t(i)]->Required(lblOzelKod[size_t(i)]->text() +
                                      QStringLiteral(" Bilgisi Girilmemiş.!"));
        QPalette palette = edtOzelKod[size_t(i)]->palette();
        palette.setColor(QPalette::Base, kRequiredColour);
        edtOzelKod[size_t(i)]->setPalette(palette);
    }
}

// The list writes the chosen ID into the local text through its target. Closing the list without a
// choice leaves the model in view as it is.
void TfrmModelTanim::btnSearchClick() {
    TfrmlstModel list(this, &Connection());
    QString id;
    list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                       QStringLiteral("ID"), nullptr, QString());
    if (RunModal(list) == QDialog::Accepted && !id.isEmpty())
        FindID(id);
}

// Handles Delete and Backspace, without modifiers, on the two scale fields, which cannot be typed
// in. An enabled edtBeden stands for a new model here: spBrowseAfterScroll disables it for a
// stored one and MainClear enables it again. True means the key is used up; other keys go to the
// base class.
bool TfrmModelTanim::FormKeyDown(QKeyEvent *AKey) {
    QWidget *focus = focusWidget();
    // The scales of a stored model stay; a new model's matrix follows them,
    // and the dimension scale goes with the size scale.
    if ((AKey->key() == Qt::Key_Delete || AKey->key() == Qt::Key_Backspace) &&
        AKey->modifiers() == Qt::NoModifier && focus && (focus == edtBeden || focus == edtKavala) &&
        edtBeden->isEnabled()) {
        // Emptying the size scale takes the dimension scale with it, while emptying the dimension
        // scale leaves the size scale in place.
        if (focus == edtBeden) {
            edtBeden->clear();
            edtBedenID->clear();
        }
        edtKavala->clear();
        edtKavalaID->clear();
        LoadRenkBedenKavala();
        return true;
    }
    return TPagedTanim::FormKeyDown(AKey);
}

// ---------------------------------------------------------------------------
// The matrix

bool TfrmModelTanim::HasSizeScale() const {
    // Judged by the hidden ID, not by the name shown.
    return Set(edtBedenID);
}

// The dimension scale is tested first, so with both scales set the limit is 10, not 13. A new code
// of 16 characters is cut to its first 13 once a size scale counts. Taking the scale away raises
// the limit again but does not bring the lost characters back.
void TfrmModelTanim::CutCode() {
    const int limit = Set(edtKavalaID) ? kDimensionCode : HasSizeScale() ? kSizeCode : kFullCode;
    edtModelKodu->setMaxLength(limit);
    if (edtID->text().trimmed().isEmpty() && edtModelKodu->text().size() > limit)
        edtModelKodu->setText(edtModelKodu->text().left(limit));
}

// Builds the grid from the ticked colours and the rows of both scales, then ticks the stored
// variants if the model has an ID and a size scale. Callers change the fields first and call this
// once after. The flag fBuilding turns away calls that signals cause during the build.
void TfrmModelTanim::LoadRenkBedenKavala() {
    if (fBuilding)
        return;
    fBuilding = true;
    const std::vector<ModelMatris::TRenk> renkler = ModelMatris::CheckedRenkler(*lstVColors);
    try {
        // With no colour ticked the scales are not read from the database, and Build gets three
        // empty lists.
        const auto kavalalar =
            renkler.empty()
                ? std::vector<ModelMatris::TOlcu>()
                : ModelMatris::OlcuRows(Connection(), QStringLiteral("KAVALA"), IdOf(edtKavalaID));
        const auto bedenler =
            renkler.empty()
                ? std::vector<ModelMatris::TOlcu>()
                : ModelMatris::OlcuRows(Connection(), QStringLiteral("BEDEN"), IdOf(edtBedenID));
        ModelMatris::Build(*grdMain, renkler, bedenler, kavalalar, TGridEditor::CheckBox);
        if (!renkler.empty()) {
            const QString id = edtID->text().trimmed();
            if (!id.isEmpty() && HasSizeScale()) {
                TStoredProc sp(&Connection());
                sp.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_LIST;1"));
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@MODELID")) = id.toLongLong();
                sp.Open();
                for (; !sp.Eof(); sp.Next()) {
                    int col = 0, row = 0;
                    // A stored variant for which no cell is found, because the present colours and
                    // scales do not cover it, is passed over without a message.
                    if (ModelMatris::CellOf(
                            *grdMain, sp.FieldByName(QStringLiteral("RENKID")).AsString(),
                            sp.FieldByName(QStringLiteral("BEDENDETAYID")).AsString(),
                            sp.FieldByName(QStringLiteral("KAVALADETAYID")).AsString(), col, row)) {
                        grdMain->SetCells(col, row, QStringLiteral("1"));
                        // The ticked sizes live in the row's fBedenList, not in the cell text
                        // alone, so the list is brought up to date with each cell set from code.
                        grdMainCheckBoxChange(col, row);
                    }
                }
            }
            // Reached just with at least one colour ticked; without one, the length limit of the
            // code stays as it was.
            CutCode();
        }
    } catch (const EDatabaseError &e) {
        // The error ends here, so the flag below is reset and the next change of a colour or scale
        // can try again.
        Prompt().ErrorBox(e.Message);
    }
    fBuilding = false;
}

// Collects the ticked sizes of the whole row anew instead of adding or removing one. Repeated
// calls therefore give the same list without duplicates, and the column is not needed. Sizes start
// at column 2: with "1", "0", "1" in columns 2 to 4 the list holds the sizes of columns 2 and 4.
// Rows without an object behind them are left alone.
void TfrmModelTanim::grdMainCheckBoxChange(int ACol, int ARow) {
    Q_UNUSED(ACol);
    const TRenkKavalaRef row = ModelMatris::RowOf(*grdMain, ARow);
    if (!row)
        return;
    row->fBedenList.clear();
    for (int c = 2; c < grdMain->ColCount(); ++c)
        if (const TBedenRef beden = ModelMatris::BedenOf(*grdMain, c);
            beden && grdMain->Cells(c, ARow) == QLatin1String("1"))
            row->fBedenList.push_back(beden);
}

// A null AText means the state of the current cell in iActiveRow is copied; there, whatever is not
// "1" counts as "0". The test is isNull, so an empty but non-null text would be copied as it is.
void TfrmModelTanim::CopyCells(int AKind, const QString &AText) {
    const int col = grdMain->Col();
    const QString text = AText.isNull() ? (grdMain->Cells(col, iActiveRow) == QLatin1String("1")
                                               ? QStringLiteral("1")
                                               : QStringLiteral("0"))
                                        : AText;
    // Copy sets the cells and gives back rows, and the size list of each such row is then
    // collected anew.
    for (int row :
         ModelMatris::Copy(*grdMain, ModelMatris::TKopya(AKind), col, iActiveRow, text, nullptr))
        grdMainCheckBoxChange(col, row);
}

void TfrmModelTanim::mnuSagaKopyala() {
    CopyCells(int(ModelMatris::TKopya::Right), QString());
}

void TfrmModelTanim::mnuAsagiKopyala() {
    CopyCells(int(ModelMatris::TKopya::Down), QString());
}

void TfrmModelTanim::mnuAsagiKopyalaRenk() {
    CopyCells(int(ModelMatris::TKopya::DownSameColour), QString());
}

// Passes its own text, so the state of the current cell plays no part.
void TfrmModelTanim::mnuTumunuSec() {
    CopyCells(int(ModelMatris::TKopya::All), QStringLiteral("1"));
}

void TfrmModelTanim::mnuSecimiKaldir() {
    CopyCells(int(ModelMatris::TKopya::All), QStringLiteral("0"));
}

// The flag fFillingColours is not set here, so a tick that really changes rebuilds the matrix
// through itemChanged. A tick already in the wanted state causes no signal, and an unknown ID
// changes nothing.
void TfrmModelTanim::SetRenkChecked(const QString &AID, bool AChecked) {
    for (int i = 0; i < lstVColors->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = lstVColors->topLevelItem(i); item->text(ccID) == AID)
            item->setCheckState(ccAd, AChecked ? Qt::Checked : Qt::Unchecked);
}

// Ticks or unticks the whole list in turn, guided by fAllColoursNext and not by the ticks present.
// Under the flag, thirty colours cost one rebuild at the end instead of up to thirty.
void TfrmModelTanim::lstVColorsColumnClick() {
    fFillingColours = true;
    for (int i = 0; i < lstVColors->topLevelItemCount(); ++i)
        lstVColors->topLevelItem(i)->setCheckState(ccAd,
                                                   fAllColoursNext ? Qt::Checked : Qt::Unchecked);
    fFillingColours = false;
    fAllColoursNext = !fAllColoursNext;
    LoadRenkBedenKavala();
}

// ---------------------------------------------------------------------------
// The pages

void TfrmModelTanim::BuildPages() {
    // The tabs have to be added in the order of the pg constants, because LoadPage and
    // spBrowseAfterScroll compare those with tab indexes.
    tbsBarkod = new TModelBarkodPage(Connection(), pgMain);
    pgMain->addTab(tbsBarkod, QStringLiteral("Barkod Bilgileri"));
    tbsFiyat = new TModelFiyatPage(Connection(), pgMain);
    pgMain->addTab(tbsFiyat, QStringLiteral("Fiyat Bilgileri"));
    tbsHareket = new TModelHareketPage(Connection(), pgMain);
    pgMain->addTab(tbsHareket, QStringLiteral("Hareketler"));
    connect(tbsHareket->btnHareket, &QPushButton::clicked, this,
            [this] { tbsHareket->btnHareketClick(ParentID(), edtModelAdi->text()); });
    // On every page the buttons act on the model; a page's save stores its
    // grid (the movements have nothing to store).
    auto sheet = [this](QWidget *APage, std::function<bool()> ASave) {
        TTanimSheet s;
        s.Sheet = APage;
        // SaveProlog comes first: if it refuses, the page's grid is not stored. AfterPageSave runs
        // just when both have succeeded.
        s.Save = [this, ASave = std::move(ASave)] {
            if (!SaveProlog() || !ASave())
                return false;
            AfterPageSave();
            return true;
        };
        // The qualified names call the TfrmTanim versions directly, past any override further
        // down, so these buttons act on the model itself and not on the page.
        s.Delete = [this] { TfrmTanim::btnDeleteClick(); };
        s.Cancel = [this] { TfrmTanim::btnCancelClick(); };
        s.Navigate = [this](TNavigationType AType) { Navigation(AType); };
        return s;
    };
    Sheets().At(pgModel).Sheet = tbsGenel;
    Sheets().Set(pgBarkod, sheet(tbsBarkod, [this] { return tbsBarkod->Save(); }));
    Sheets().Set(pgFiyat, sheet(tbsFiyat, [this] { return tbsFiyat->Save(); }));
    Sheets().Set(pgHareket, sheet(tbsHareket, [] { return true; }));
    Sheets().Guard(QStringLiteral("Lütfen Stok Seçiniz.!"), TTanimSheets::TGuardKind::SystemMessage,
                   [this](int AIndex) { LoadPage(AIndex); });
}

// The movements page is missing here because its own button loads it. The price page gets the
// pricing as the combo box shows it now, saved or not. A database error is shown and goes no
// further, so the page stays open.
void TfrmModelTanim::LoadPage(int AIndex) {
    try {
        if (AIndex == pgBarkod)
            tbsBarkod->Load(ParentID());
        else if (AIndex == pgFiyat)
            tbsFiyat->Load(ParentID(), cbxFiyatlandirma->currentIndex());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmModelTanim::btnPrintClick() {
    TfrmTanim::btnPrintClick();
    tbsHareket->PrintPreview();
}

// ---------------------------------------------------------------------------
// Loading, clearing

void TfrmModelTanim::MainClear() {
    // Holds what a copy of the model takes over. The values have to be read before the base class
    // empties the card, and the braces below fill the members by position, so a new member needs
    // its value at the same place.
    struct TKept {
        QString Adi, KisaAdi, Cari, CariID, Detay, DetayID;
        TDecimal Alis, Satis;
        int Calisma = 0;
    } kept;
    if (fKeepOnSaveAs)
        kept = {edtModelAdi->text(),   edtKisaAdi->text(),     edtCariAdi->text(),
                edtCariID->text(),     edtDetayKod->text(),    edtDetayKodID->text(),
                edtAlisIsk->Decimal(), edtSatisIsk->Decimal(), cbxCalismaSekli->currentIndex()};
    TfrmTanim::Clear();
    iActiveRow = 1;
    edtBeden->setEnabled(true);
    edtKavala->setEnabled(true);
    lblInfo->clear();
    edtModelKodu->setMaxLength(kFullCode);
    // The model code is not among the values put back, so the copy needs a code of its own.
    if (fKeepOnSaveAs) {
        edtModelAdi->setText(kept.Adi);
        // Must follow the name: setting that has just written its first 25 characters into this
        // field.
        edtKisaAdi->setText(kept.KisaAdi);
        edtCariAdi->setText(kept.Cari);
        edtCariID->setText(kept.CariID);
        edtDetayKod->setText(kept.Detay);
        edtDetayKodID->setText(kept.DetayID);
        edtAlisIsk->SetDecimal(kept.Alis);
        edtSatisIsk->SetDecimal(kept.Satis);
        cbxCalismaSekli->setCurrentIndex(kept.Calisma);
    }
    // One rebuild for everything changed above, since clearing the ticks did not cause any.
    LoadRenkBedenKavala();
}

// Stores nothing itself. It empties the card with the flag raised, so that MainClear puts the kept
// values back; the flag is dropped at once, and later clears empty everything.
void TfrmModelTanim::SaveAs() {
    fKeepOnSaveAs = true;
    Clear();
    fKeepOnSaveAs = false;
}

// The focus starts on the code and moves to the name just if the procedure returns a row with a
// non-zero ID for this form and user. Without the procedure, with a negative FormID or after a
// database error, it stays on the code and the user types one.
void TfrmModelTanim::MainNew() {
    TfrmTanim::btnNewClick();
    edtModelKodu->setFocus();
    const QString proc = QStringLiteral("SP_OTOMATIK_KOD_BROWSE;1");
    if (!Connection().Catalogue().Contains(proc) || FormID() < 0)
        return;
    try {
        TStoredProc sp(&Connection());
        sp.SetProcedureName(proc);
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@FORMID")) = FormID();
        sp.ParamByName(QStringLiteral("@USERID")) = Connection().Session().UserID;
        sp.Open();
        // The code will be given at the save: the name comes first.
        if (!sp.Eof() && sp.FieldByName(QStringLiteral("ID")).AsInteger() != 0)
            edtModelAdi->setFocus();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// Loading a model empties the model page whatever page is in view; the page
// in view then shows the model now shown.
void TfrmModelTanim::spBrowseAfterScroll() {
    // Both values are taken before the card is emptied and reloaded, as those steps may change
    // what they are read from.
    const bool hasRow = spBrowse->Active() && !spBrowse->Eof();
    const int page = pgMain->currentIndex();
    MainClear();
    tbsHareket->ModelChanged();
    TPagedTanim::spBrowseAfterScroll();
    if (!hasRow)
        return;
    // The rebuild in MainClear saw an empty card. Now the ID, scales and ticked colours are
    // loaded, so the stored variants can be found and ticked. With no record, the method has
    // already ended and the card stays as for a new model.
    LoadRenkBedenKavala();
    fOncekiKod = edtModelKodu->text();
    lblInfo->setText(QStringLiteral("     MODEL KODU : ") + edtModelKodu->text() +
                     QStringLiteral("      MODEL ADI : ") + edtModelAdi->text());
    // Besides blocking a new choice, the disabled size field is what FormKeyDown tests before it
    // lets a scale be deleted.
    edtBeden->setEnabled(false);
    edtKavala->setEnabled(false);
    // Done last, because loading a page uses the model and the pricing that the steps above have
    // just put on the card.
    if (page != pgModel)
        pgMain->setCurrentIndex(page);
}
