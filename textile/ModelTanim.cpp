#include "textile/ModelTanim.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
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
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kFullCode = 16;
constexpr int kSizeCode = 13;
constexpr int kDimensionCode = 10;
const QColor kRequiredColour(230, 255, 230);
const QStringList kCalismaSekli{QStringLiteral("TÜMÜ"), QStringLiteral("FİRMA"),
                                QStringLiteral("DEPO")};

constexpr int ccAd = ModelMatris::rcAd;
constexpr int ccID = ModelMatris::rcID;

QLineEdit *Hidden(QWidget *AParent, const QString &AName) {
    auto *e = new QLineEdit(AParent);
    e->setObjectName(AName);
    e->hide();
    return e;
}

bool Set(const QLineEdit *AEdit) {
    return !AEdit->text().trimmed().isEmpty();
}

qint64 IdOf(const QLineEdit *AEdit) {
    return AEdit->text().trimmed().toLongLong();
}
} // namespace

TfrmModelTanim::TfrmModelTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmModelTanim"));
    setWindowTitle(QStringLiteral("Model Tanımları"));
    fTableName = QStringLiteral("MODEL_MAIN");
    fGridVisible = 2;
    pgMain->setTabText(0, QStringLiteral("Model Bilgileri"));
    BuildFields();
    BuildMatrix();
    ConnectLookups();
    tbsBarkod = new TModelBarkodPage(Connection(), pgMain);
    pgMain->addTab(tbsBarkod, QStringLiteral("Barkod Bilgileri"));
    tbsFiyat = new TModelFiyatPage(Connection(), pgMain);
    pgMain->addTab(tbsFiyat, QStringLiteral("Fiyat Bilgileri"));
    tbsHareket = new TModelHareketPage(Connection(), pgMain);
    pgMain->addTab(tbsHareket, QStringLiteral("Hareketler"));
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmModelTanim::PageChanging);
    connect(tbsHareket->btnHareket, &QPushButton::clicked, this,
            [this] { tbsHareket->btnHareketClick(edtID->text().trimmed(), edtModelAdi->text()); });
    fKodComp = edtModelKodu;
    spBrowse->SetProcedureName(QStringLiteral("SP_MODEL_MAIN_LIST;1"));
    spDo->SetProcedureName(QString());
    FillColours();
    FormCreate();
    ReadRequiredCodes();
}

TfrmModelTanim::~TfrmModelTanim() = default;

void TfrmModelTanim::BuildFields() {
    TFieldGrid grid(pnlFields);
    auto lookup = [&](const char *AName, const char *ACaption, QLineEdit *&AID,
                      const char *AIDName) {
        auto *e = grid.Make<TLookupEdit>(QLatin1String(AName));
        e->setReadOnly(true);
        e->installEventFilter(this);
        grid.Row(QString::fromUtf8(ACaption), e);
        if (AIDName)
            AID = Hidden(pnlFields, QLatin1String(AIDName));
        return e;
    };
    auto number = [&](const char *AName, const char *ACaption, int ADecimals, const char *AFormat) {
        auto *e = grid.Make<TNumberEdit>(QLatin1String(AName));
        e->SetDecimalPlaces(ADecimals);
        e->SetDisplayFormat(QLatin1String(AFormat));
        grid.Row(QString::fromUtf8(ACaption), e);
        return e;
    };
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
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = QStringLiteral("edtOzelKod%1").arg(i + 1).toLatin1();
        const QByteArray idName = QStringLiteral("edtOzelKodID%1").arg(i + 1).toLatin1();
        const QByteArray caption = QStringLiteral("Özel Kod %1").arg(i + 1).toUtf8();
        edtOzelKod[size_t(i)] = lookup(name.constData(), caption.constData(),
                                       edtOzelKodID[size_t(i)], idName.constData());
        lblOzelKod[size_t(i)] = grid.LastCaption();
    }
    cbxFiyatlandirma = grid.Make<QComboBox>(QStringLiteral("cbxFiyatlandirma"));
    cbxFiyatlandirma->addItems({QStringLiteral("Modele Göre Fiyatlandırılacak"),
                                QStringLiteral("Bedene Göre Fiyatlandırılacak"),
                                QStringLiteral("Renklere Göre Fiyatlandırılacak")});
    grid.Row(QStringLiteral("Fiyatlandırma"), cbxFiyatlandirma);
    edtBeden = lookup("edtBeden", "Beden Tipi", edtBedenID, "edtBedenID");
    edtKavala = lookup("edtKavala", "Boyut Tipi", edtKavalaID, "edtKavalaID");

    // Kept on clearing: the VAT, the first unit and the group stay for the
    // next model. The name comes before the short name: loading the name
    // rewrites the short name.
    auto named = [this](QWidget *AName, const char *ANameColumn, QLineEdit *AID,
                        const char *AIDColumn, const QString &ARequired, bool AKeep) {
        TFieldBinding &name = Bind(AName, QLatin1String(ANameColumn)).LoadOnly();
        TFieldBinding &id = Bind(AID, QLatin1String(AIDColumn)).UnsetWhenBlank();
        if (!ARequired.isEmpty())
            id.Required(ARequired);
        if (AKeep) {
            name.KeepOnClear();
            id.KeepOnClear();
        }
    };
    Bind(edtModelKodu, QStringLiteral("MODELKODU"))
        .Required(QStringLiteral("Model Kodu Boş Geçilemez.!"));
    Bind(edtModelAdi, QStringLiteral("MODELADI"))
        .Required(QStringLiteral("Model Adı Boş Geçilemez.!"));
    named(edtGrupAdi, "GRUPADI", edtGrupID, "GRUPID", QStringLiteral("Grup Boş Geçilemez.!"), true);
    Bind(edtKisaAdi, QStringLiteral("KISAADI"))
        .Required(QStringLiteral("Kısa Adı Boş Geçilemez.!"));
    named(edtKDV, "KDV", edtKDVID, "KDVID", QStringLiteral("KDV Boş Geçilemez.!"), true);
    named(edtBirim, "BIRIM", edtBirimID, "BIRIMID", QStringLiteral("1. Birim Boş Geçilemez.!"),
          true);
    // A further unit goes with its multiplier, both written by hand.
    for (auto [name, id, carp, n] : {std::tuple{edtBirim2, edtBirimID2, edtBirimCarpan2, 2},
                                     std::tuple{edtBirim3, edtBirimID3, edtBirimCarpan3, 3}}) {
        Bind(name, QStringLiteral("BIRIM%1").arg(n)).LoadOnly();
        Bind(id, QStringLiteral("BIRIMID%1").arg(n)).LoadOnly();
        Bind(carp, QStringLiteral("BIRIMCARPAN%1").arg(n)).LoadOnly();
    }
    named(edtReyonAdi, "REYONADI", edtReyonID, "REYONID", QString(), false);
    named(edtUreticiAdi, "URETICIADI", edtUreticiID, "URETICIID", QString(), false);
    named(edtCariAdi, "CARIADI", edtCariID, "CARIID", QString(), false);
    named(edtDetayKod, "DETAYNO", edtDetayKodID, "DETAYKODID", QString(), false);
    Bind(edtKarYuzde, QStringLiteral("KARYUZDE"));
    Bind(edtMasrafYuzde, QStringLiteral("MASRAFYUZDE"));
    Bind(edtVade, QStringLiteral("VADE"));
    Bind(edtTaksitSayisi, QStringLiteral("TAKSITSAYISI"));
    Bind(edtAciklama, QStringLiteral("ACIKLAMA"));
    Bind(edtAlisIsk, QStringLiteral("ALISISKONTO"));
    Bind(edtSatisIsk, QStringLiteral("SATISISKONTO"));
    for (int i = 0; i < 10; ++i)
        named(edtOzelKod[size_t(i)], QStringLiteral("OZELKOD%1").arg(i + 1).toLatin1().constData(),
              edtOzelKodID[size_t(i)],
              QStringLiteral("OZELKODID%1").arg(i + 1).toLatin1().constData(), QString(), false);
    Bind(edtBeden, QStringLiteral("BEDEN")).LoadOnly();
    Bind(edtBedenID, QStringLiteral("BEDENID")).UnsetWhenBlank();
    Bind(edtKavala, QStringLiteral("KAVALA")).LoadOnly();
    Bind(edtKavalaID, QStringLiteral("KAVALAID")).UnsetWhenBlank();

    connect(edtModelAdi, &QLineEdit::textChanged, this,
            [this](const QString &AText) { edtKisaAdi->setText(AText.left(25)); });
    connect(edtModelKodu, &QLineEdit::editingFinished, this, [this] { edtModelKoduExit(); });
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
    layout->addWidget(grdMain, 1);
    if (auto *box = qobject_cast<QBoxLayout *>(tbsGenel->layout()))
        box->addWidget(lower, 1);
    else
        lower->setParent(pnlFields);

    connect(lstVColors, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int AColumn) {
        if (AColumn == ccAd && !fFillingColours)
            LoadRenkBedenKavala();
    });
    connect(lstVColors->header(), &QHeaderView::sectionClicked, this,
            [this](int) { lstVColorsColumnClick(); });
    connect(grdMain, &TDocumentGrid::CellChanged, this,
            [this](int ACol, int ARow) { grdMainCheckBoxChange(ACol, ARow); });
    connect(grdMain, &TDocumentGrid::RowChanged, this, [this](int ARow) {
        if (ARow > 0)
            iActiveRow = ARow;
    });

    auto *menu = new QMenu(grdMain);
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
    fFillingColours = true;
    ModelMatris::FillRenkList(*lstVColors, Connection(), true);
    fFillingColours = false;
}

void TfrmModelTanim::ReadRequiredCodes() {
    const QString proc = QStringLiteral("SP_OZEL_KOD_DESCRIPTION_LIST;1");
    if (!Connection().Catalogue().Contains(proc))
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@TIP")) = QStringLiteral("S");
    sp.Open();
    for (int i = 0; i < 10; ++i) {
        const QString column = QStringLiteral("OZELKOD%1CHECK").arg(i + 1);
        fOzelKodRequired[size_t(i)] =
            !sp.Eof() && sp.Data().HasField(column) && sp.FieldByName(column).AsBoolean();
        if (fOzelKodRequired[size_t(i)]) {
            QPalette palette = edtOzelKod[size_t(i)]->palette();
            palette.setColor(QPalette::Base, kRequiredColour);
            edtOzelKod[size_t(i)]->setPalette(palette);
        }
    }
}

// ---------------------------------------------------------------------------
// The lookups

void TfrmModelTanim::ConnectLookups() {
    auto on = [this](TLookupEdit *AEdit, std::function<void()> AOpen) {
        connect(AEdit, &TLookupEdit::LookupRequested, this, [AOpen] {
            try {
                AOpen();
            } catch (const EDatabaseError &e) {
                Prompt().ErrorBox(e.Message);
            }
        });
    };
    auto open = [](TfrmlstMain &AList, QLineEdit *AID, QLineEdit *AText, const char *AField) {
        AList.SetParameters(AID, QStringLiteral("ID"), AText, QLatin1String(AField));
        return RunModal(AList) == QDialog::Accepted;
    };
    on(edtKDV, [this, open] {
        TfrmlstKDV list(this, &Connection());
        open(list, edtKDVID, edtKDV, "KDV");
    });
    for (auto [edit, id] : {std::pair{edtBirim, edtBirimID}, std::pair{edtBirim2, edtBirimID2},
                            std::pair{edtBirim3, edtBirimID3}})
        on(edit, [this, open, edit, id] {
            TfrmlstBirim list(this, &Connection());
            open(list, id, edit, "BIRIM");
        });
    on(edtGrupAdi, [this, open] {
        TfrmlstGrupStok list(this, &Connection());
        open(list, edtGrupID, edtGrupAdi, "GRUPADI");
    });
    on(edtReyonAdi, [this, open] {
        TfrmlstReyon list(this, &Connection());
        open(list, edtReyonID, edtReyonAdi, "REYONADI");
    });
    on(edtUreticiAdi, [this, open] {
        TfrmlstUretici list(this, &Connection());
        open(list, edtUreticiID, edtUreticiAdi, "URETICIADI");
    });
    on(edtCariAdi, [this, open] {
        TfrmlstCari list(false, QString(), QString(), QString(), this, &Connection());
        open(list, edtCariID, edtCariAdi, "CARIADI");
    });
    for (int i = 0; i < 10; ++i)
        on(edtOzelKod[size_t(i)], [this, open, i] {
            LookupOzelKodNo = i + 1;
            TfrmlstOzelKodStok list(this, &Connection());
            list.setWindowTitle(QStringLiteral("Özel Kod [%1] Listesi - Stok").arg(i + 1));
            open(list, edtOzelKodID[size_t(i)], edtOzelKod[size_t(i)], "OZELKOD");
            LookupOzelKodNo = 0;
        });
    // The detail codes are the ledger's list; without the ledger the button
    // opens nothing.
    on(edtDetayKod, [this, open] {
        const auto &detailCodes = Hooks().Ledger.DetailCodeList;
        if (!detailCodes)
            return;
        std::unique_ptr<TfrmlstMain> list(detailCodes(this, &Connection()));
        if (list)
            open(*list, edtDetayKodID, edtDetayKod, "DETAYNO");
    });
    on(edtBeden, [this] { edtBedenLookup(); });
    on(edtKavala, [this] { edtKavalaLookup(); });
    on(edtModelKodu, [this] { btnSearchClick(); });
}

void TfrmModelTanim::edtBedenLookup() {
    TfrmlstBeden list(this, &Connection());
    list.SetParameters(edtBedenID, QStringLiteral("ID"), edtBeden, QStringLiteral("ACIKLAMA"));
    if (RunModal(list) == QDialog::Accepted)
        LoadRenkBedenKavala();
}

void TfrmModelTanim::edtKavalaLookup() {
    if (!Set(edtBedenID)) {
        ShowMessageForm(QStringLiteral("Önce Beden Seçmelisiniz.!"), mtWarning);
        return;
    }
    TfrmlstKavala list(this, &Connection());
    list.SetParameters(edtKavalaID, QStringLiteral("ID"), edtKavala, QStringLiteral("ACIKLAMA"));
    if (RunModal(list) == QDialog::Accepted)
        LoadRenkBedenKavala();
}

void TfrmModelTanim::btnSearchClick() {
    TfrmlstModel list(this, &Connection());
    QString id;
    list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                       QStringLiteral("ID"), nullptr, QString());
    if (RunModal(list) == QDialog::Accepted && !id.isEmpty())
        FindID(id);
}

void TfrmModelTanim::edtModelKoduExit() {
    if (!edtModelKodu->isModified())
        return;
    edtModelKodu->setModified(false);
    const QString kod = edtModelKodu->text();
    if (kod.isEmpty())
        return;
    TQuery q(&Connection());
    q.SetSQL(QStringLiteral("SELECT ID FROM TBL_MODEL_MAIN WHERE MODELKODU = ?"));
    q.AddValue(kod);
    q.Open();
    if (!q.Eof())
        FindID(q.FieldByName(QStringLiteral("ID")).AsString());
}

bool TfrmModelTanim::FormKeyDown(QKeyEvent *AKey) {
    QWidget *focus = focusWidget();
    if ((AKey->key() == Qt::Key_Delete || AKey->key() == Qt::Key_Backspace) &&
        AKey->modifiers() == Qt::NoModifier && focus) {
        struct TClears {
            QLineEdit *Edit;
            QLineEdit *ID;
            TNumberEdit *Carpan;
        };
        std::vector<TClears> clears{
            {edtBirim2, edtBirimID2, edtBirimCarpan2}, {edtBirim3, edtBirimID3, edtBirimCarpan3},
            {edtReyonAdi, edtReyonID, nullptr},        {edtUreticiAdi, edtUreticiID, nullptr},
            {edtCariAdi, edtCariID, nullptr},          {edtDetayKod, edtDetayKodID, nullptr}};
        for (int i = 0; i < 10; ++i)
            clears.push_back({edtOzelKod[size_t(i)], edtOzelKodID[size_t(i)], nullptr});
        for (const TClears &c : clears)
            if (focus == c.Edit) {
                c.Edit->clear();
                c.ID->clear();
                if (c.Carpan)
                    c.Carpan->SetValue(0);
                return true;
            }
        // The scales of a stored model stay; a new model's matrix follows them.
        if ((focus == edtBeden || focus == edtKavala) && edtBeden->isEnabled()) {
            if (focus == edtBeden) {
                edtBeden->clear();
                edtBedenID->clear();
            }
            edtKavala->clear();
            edtKavalaID->clear();
            LoadRenkBedenKavala();
            return true;
        }
    }
    return TfrmTanim::FormKeyDown(AKey);
}

// ---------------------------------------------------------------------------
// The matrix

bool TfrmModelTanim::HasSizeScale() const {
    return Set(edtBedenID);
}

void TfrmModelTanim::CutCode() {
    const int limit = Set(edtKavalaID) ? kDimensionCode : HasSizeScale() ? kSizeCode : kFullCode;
    edtModelKodu->setMaxLength(limit);
    if (edtID->text().trimmed().isEmpty() && edtModelKodu->text().size() > limit)
        edtModelKodu->setText(edtModelKodu->text().left(limit));
}

void TfrmModelTanim::LoadRenkBedenKavala() {
    if (fBuilding)
        return;
    fBuilding = true;
    const std::vector<ModelMatris::TRenk> renkler = ModelMatris::CheckedRenkler(*lstVColors);
    try {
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
                    if (ModelMatris::CellOf(
                            *grdMain, sp.FieldByName(QStringLiteral("RENKID")).AsString(),
                            sp.FieldByName(QStringLiteral("BEDENDETAYID")).AsString(),
                            sp.FieldByName(QStringLiteral("KAVALADETAYID")).AsString(), col, row)) {
                        grdMain->SetCells(col, row, QStringLiteral("1"));
                        grdMainCheckBoxChange(col, row);
                    }
                }
            }
            CutCode();
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    fBuilding = false;
}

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

void TfrmModelTanim::CopyCells(int AKind, const QString &AText) {
    const int col = grdMain->Col();
    const QString text = AText.isNull() ? (grdMain->Cells(col, iActiveRow) == QLatin1String("1")
                                               ? QStringLiteral("1")
                                               : QStringLiteral("0"))
                                        : AText;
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

void TfrmModelTanim::mnuTumunuSec() {
    CopyCells(int(ModelMatris::TKopya::All), QStringLiteral("1"));
}

void TfrmModelTanim::mnuSecimiKaldir() {
    CopyCells(int(ModelMatris::TKopya::All), QStringLiteral("0"));
}

void TfrmModelTanim::SetRenkChecked(const QString &AID, bool AChecked) {
    for (int i = 0; i < lstVColors->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = lstVColors->topLevelItem(i); item->text(ccID) == AID)
            item->setCheckState(ccAd, AChecked ? Qt::Checked : Qt::Unchecked);
}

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
// Loading, clearing

void TfrmModelTanim::PageChanging(int AIndex) {
    if (fRevertingPage || AIndex == pgModel)
        return;
    const QString id = edtID->text().trimmed();
    if (id.isEmpty()) {
        fRevertingPage = true;
        pgMain->setCurrentIndex(pgModel);
        fRevertingPage = false;
        Prompt().SystemMessage(QStringLiteral("Lütfen Stok Seçiniz.!"));
        return;
    }
    try {
        if (AIndex == pgBarkod)
            tbsBarkod->Load(id);
        else if (AIndex == pgFiyat)
            tbsFiyat->Load(id, cbxFiyatlandirma->currentIndex());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

void TfrmModelTanim::btnPrintClick() {
    TfrmTanim::btnPrintClick();
    tbsHareket->PrintPreview();
}

void TfrmModelTanim::Clear() {
    // The other pages keep the model shown; only loading one clears from there.
    if (!fLoadingModel && pgMain->currentIndex() != pgModel)
        return;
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
    for (TNumberEdit *e : {edtBirimCarpan2, edtBirimCarpan3, edtKarYuzde, edtMasrafYuzde})
        e->SetValue(0);
    fFillingColours = true;
    for (int i = 0; i < lstVColors->topLevelItemCount(); ++i)
        lstVColors->topLevelItem(i)->setCheckState(ccAd, Qt::Unchecked);
    fFillingColours = false;
    edtModelKodu->setMaxLength(kFullCode);
    edtAlisIsk->SetValue(0);
    edtSatisIsk->SetValue(0);
    cbxCalismaSekli->setCurrentIndex(0);
    if (fKeepOnSaveAs) {
        edtModelAdi->setText(kept.Adi);
        edtKisaAdi->setText(kept.KisaAdi);
        edtCariAdi->setText(kept.Cari);
        edtCariID->setText(kept.CariID);
        edtDetayKod->setText(kept.Detay);
        edtDetayKodID->setText(kept.DetayID);
        edtAlisIsk->SetDecimal(kept.Alis);
        edtSatisIsk->SetDecimal(kept.Satis);
        cbxCalismaSekli->setCurrentIndex(kept.Calisma);
    }
    LoadRenkBedenKavala();
}

void TfrmModelTanim::SaveAs() {
    fKeepOnSaveAs = true;
    Clear();
    fKeepOnSaveAs = false;
}

void TfrmModelTanim::btnNewClick() {
    if (pgMain->currentIndex() != pgModel)
        return;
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

void TfrmModelTanim::spBrowseAfterScroll() {
    const bool hasRow = spBrowse->Active() && !spBrowse->Eof();
    const int page = pgMain->currentIndex();
    fLoadingModel = true;
    Clear();
    fLoadingModel = false;
    tbsHareket->ModelChanged();
    TfrmTanim::spBrowseAfterScroll();
    if (!hasRow)
        return;
    auto field = [this](const char *AName) { return spBrowse->FieldByName(QLatin1String(AName)); };
    fFillingColours = true;
    ModelMatris::CheckRenkIDs(*lstVColors, field("RENKIDS").AsString());
    fFillingColours = false;
    LoadRenkBedenKavala();
    cbxFiyatlandirma->setCurrentIndex(qBound(0, field("FIYATLANDIRMANO").AsInteger(), 2));
    fOncekiKod = edtModelKodu->text();
    const QString calisma = field("CALISMASEKLI").AsString().trimmed().toUpper();
    cbxCalismaSekli->setCurrentIndex(calisma == QLatin1String("F")   ? 1
                                     : calisma == QLatin1String("D") ? 2
                                                                     : 0);
    lblInfo->setText(QStringLiteral("     MODEL KODU : ") + edtModelKodu->text() +
                     QStringLiteral("      MODEL ADI : ") + edtModelAdi->text());
    // A further unit shows only with its name.
    for (auto [name, id, carp] : {std::tuple{edtBirim2, edtBirimID2, edtBirimCarpan2},
                                  std::tuple{edtBirim3, edtBirimID3, edtBirimCarpan3}})
        if (name->text().isEmpty()) {
            id->clear();
            carp->SetValue(0);
        }
    edtKisaAdi->setText(field("KISAADI").AsString());
    edtMasrafYuzde->SetDecimal(field("MASRAFYUZDE").AsDecimal());
    edtBeden->setEnabled(false);
    edtKavala->setEnabled(false);
    // The page in view shows the model now shown.
    if (page != pgModel)
        pgMain->setCurrentIndex(page);
}
