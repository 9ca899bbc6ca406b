/*
 * Runs the barcode page of the stock card, and makes new codes by asking the database for the next
 * one after a prefix. A barcode's type and its length are tied both ways: leaving the barcode edit
 * derives a missing type from the length typed, while CreateBarkod derives the length from the
 * chosen type. CreateStokKodu uses the same procedure for stock codes. Type and unit come from
 * lookups, the unit falling back on the first one the card reports.
 */
#include "stock/card/StokKartPagesBarkod.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLists.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace {
TStokKartPageDef BarkodDef() {
    TStokKartPageDef d;
    // Has to equal pgBarkod, since the tab is inserted under that index.
    d.Index = 1;
    d.SheetName = QStringLiteral("tbsBarkod");
    d.Caption = QStringLiteral("Stok Barkod");
    d.DataSetName = QStringLiteral("spBarkod");
    d.ListProc = QStringLiteral("SP_STOK_BARKOD_LIST;1");
    d.TableName = QStringLiteral("TBL_STOK_BARKOD");
    d.RowIDEditName = QStringLiteral("edtBarkodID");
    d.InsertProc = QStringLiteral("SP_STOK_BARKOD_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_STOK_BARKOD_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_STOK_BARKOD_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Barkod Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Barkodu Çağırınız.!");
    return d;
}

// Hands prefix and total length to the procedure and returns the code of its first row, or an
// empty string when it returns none. Database errors pass through to the callers.
QString GetBarkod(TConnection &AConn, const QString &APrefix, int ALength) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_GET_BARKOD;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BARKOD")) = APrefix;
    sp.ParamByName(QStringLiteral("@UZUNLUK")) = ALength;
    sp.Open();
    return sp.IsEmpty() ? QString() : sp.FieldByName(QStringLiteral("BARKOD")).AsString();
}
} // namespace

int BarkodTipUzunluk(const QString &ATipAdi) {
    // The names are compared exactly, including case and the dotted capital İ, so "ean8" or
    // "TERAZI" gives 0. RecognizeType holds the same three pairs in the other direction; a change
    // here belongs there too.
    if (ATipAdi == QStringLiteral("TERAZİ"))
        return 7;
    if (ATipAdi == QStringLiteral("EAN8"))
        return 8;
    if (ATipAdi == QStringLiteral("EAN13"))
        return 13;
    return 0;
}

QString CreateStokKodu(TConnection &AConn, const QString &APrefix, const QString &AUzunluk) {
    bool ok = false;
    // " 12 " gives 12; an empty or non-numeric text clears ok and so leads to 8.
    int length = AUzunluk.trimmed().toInt(&ok);
    if (!ok)
        length = 8;
    return GetBarkod(AConn, APrefix, length);
}

TStokBarkodPage::TStokBarkodPage(IStokKart &ACard, QWidget *AParent)
    : TStokKartPage(ACard, BarkodDef(), AParent) {
    QWidget *panel = EntryPanel();
    BindLine(edtBarkod, "edtBarkod", "BARKOD", "Barkod")
        .Required(QStringLiteral("Barkod Bilgisi Boş Geçilemez.!"));
    // The filter lets eventFilter see this edit lose the focus, which is what triggers
    // RecognizeType.
    edtBarkod->installEventFilter(this);
    popBarkod = new QMenu(edtBarkod);
    popBarkod->setObjectName(QStringLiteral("popBarkod"));
    mnuBarkodOlustur = popBarkod->addAction(QStringLiteral("Barkod Oluştur"));
    mnuBarkodOlustur->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // The shortcut works only while the barcode edit itself has the focus. For that the action
    // must be added to the edit as well, as the next line does; being in the popup menu is not
    // enough.
    mnuBarkodOlustur->setShortcutContext(Qt::WidgetShortcut);
    edtBarkod->addAction(mnuBarkodOlustur);
    // Replaces the line edit's standard context menu with popBarkod. The requested position is
    // relative to the edit, hence the mapping to global coordinates.
    edtBarkod->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtBarkod, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &APos) { popBarkod->exec(edtBarkod->mapToGlobal(APos)); });
    connect(mnuBarkodOlustur, &QAction::triggered, this, [this] { CreateBarkod(); });

    btnCreateBarkod = new QPushButton(QStringLiteral("..."), panel);
    btnCreateBarkod->setObjectName(QStringLiteral("btnCreateBarkod"));
    btnCreateBarkod->setToolTip(QStringLiteral("Otomatik Barkod Oluştur"));
    connect(btnCreateBarkod, &QPushButton::clicked, this, [this] { CreateBarkod(); });
    AddField(QString(), btnCreateBarkod);

    // The type stays when the page is cleared, so that several barcodes of
    // one type go in a row.
    fTip = &AddLookup(QStringLiteral("edtBarkodTipi"), QStringLiteral("Barkod Tipi"),
                      QStringLiteral("TIPADI"), QStringLiteral("edtBarkodTipID"),
                      QStringLiteral("BARKODTIPID"))
                .Pick(Hooks().Stock.PickBarcodeType)
                .Required(QStringLiteral("Barkod Tip Bilgisi Boş Geçilemez.!"))
                .KeepOnClear();
    // Both edits belong to the lookup field; fTip is kept so that RecognizeType can set ID and
    // name together.
    edtBarkodTipi = fTip->NameEdit();
    edtBarkodTipID = fTip->IDEdit();

    // The unit starts as the stock's first one.
    TLookupField &birim =
        AddLookup(QStringLiteral("edtBarkodBirim"), QStringLiteral("Birim"),
                  QStringLiteral("BIRIM"), QStringLiteral("edtBarkodBirimID"),
                  QStringLiteral("BIRIMID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) -> std::unique_ptr<TfrmlstMain> {
                    // The form is not given a stock here; it is passed through the shared
                    // LookupStokID, which the Around step sets from the card.
                    return std::make_unique<TfrmlstStokBirim>(AParent, AConn);
                },
                QStringLiteral("BIRIM"), QStringLiteral("BIRIMID"))
            .Around([this] { LookupStokID = Card().StokID().toInt(); }, [] {})
            .Required(QStringLiteral("Barkod Birim Bilgisi Boş Geçilemez.!"))
            .Default(TLookupDefault::Rule([this](TConnection &) -> std::optional<TLookupChoice> {
                // The units are asked for each time the rule runs, not once in the constructor, so
                // the default follows the stock then loaded.
                const std::vector<TStokKartUnit> units = Card().Units();
                // A card without units gives no default; the unit stays required, so the user has
                // to choose one.
                if (units.empty())
                    return std::nullopt;
                return TLookupChoice{units.front().ID, units.front().Name, QString()};
            }));
    edtBarkodBirim = birim.NameEdit();
    edtBarkodBirimID = birim.IDEdit();

    edtBarkodMiktar = new TNumberEdit;
    edtBarkodMiktar->SetDecimalPlaces(3);
    edtBarkodMiktar->SetDisplayFormat(QStringLiteral("### ### ##0.000;-### ### ##0.000;0"));
    BindControl(edtBarkodMiktar, QStringLiteral("edtBarkodMiktar"), QStringLiteral("BARKODMIKTAR"),
                QStringLiteral("Miktar"))
        .Initial(1);
    ApplyDeclaration();

    Grid()->SetColumns({TListColumn{QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
                        TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Barkod Tipi")},
                        TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                        TListColumn{QStringLiteral("BARKODMIKTAR"), QStringLiteral("Miktar"), 0,
                                    true, 0, QStringLiteral("### ### ##0.000;-### ### ##0.000;0")},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("BARKODTIPID"), QString(), 0, false},
                        TListColumn{QStringLiteral("BIRIMID"), QString(), 0, false}});
    // The card may not be complete yet: the stock's unit comes with the first load.
    edtBarkodMiktar->SetValue(1);
}

bool TStokBarkodPage::CheckPage() {
    if (!TStokKartPage::CheckPage())
        return false;
    // The base checks cover the required fields only up to being filled in; a quantity of 0 or
    // less is caught here. With three decimals the smallest value accepted is 0.001.
    if (!(edtBarkodMiktar->Value() > 0))
        return Refuse(QStringLiteral("Barkod Miktarı Sıfırdan Küçük ve Eşit Olamaz.!"));
    return true;
}

QWidget *TStokBarkodPage::FirstField() const {
    return edtBarkod;
}

// Only watches: the event goes on to the base in either case, so the edit still handles its own
// loss of focus. Database errors are shown here, because an exception must not escape into Qt's
// event loop.
bool TStokBarkodPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == edtBarkod && AEvent->type() == QEvent::FocusOut) {
        try {
            RecognizeType();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    }
    return TStokKartPage::eventFilter(AWatched, AEvent);
}

void TStokBarkodPage::PickUnit() {
    Bindings().FindLookup(edtBarkodBirim)->Open();
}

void TStokBarkodPage::RecognizeType() {
    const QString barkod = edtBarkod->text().trimmed();
    // A chosen type wins over the length, and an empty edit gives nothing to judge by.
    if (barkod.isEmpty() || !edtBarkodTipID->text().trimmed().isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_TIP_LIST;1"));
    sp.Parameters.Refresh();
    // Only the number of characters counts, not whether they are digits. Thirteen characters ask
    // for EAN13; with ten, for example, @TIPADI is not set here and the first row of the resulting
    // list is taken.
    switch (barkod.size()) {
    case 7:
        sp.ParamByName(QStringLiteral("@TIPADI")) = QStringLiteral("TERAZİ");
        break;
    case 8:
        sp.ParamByName(QStringLiteral("@TIPADI")) = QStringLiteral("EAN8");
        break;
    case 13:
        sp.ParamByName(QStringLiteral("@TIPADI")) = QStringLiteral("EAN13");
        break;
    default:
        break;
    }
    sp.Open();
    // No matching type leaves the type edits empty, and the required check then asks for one on
    // saving.
    if (sp.IsEmpty())
        return;
    sp.First();
    fTip->Take({sp.FieldByName(QStringLiteral("ID")).AsString(),
                sp.FieldByName(QStringLiteral("TIPADI")).AsString(), QString()});
}

// Needs a type before anything else, because the type decides the length of the code. With EAN8
// chosen and "869" typed, the procedure is asked for a code of length 8 that starts from "869".
bool TStokBarkodPage::CreateBarkod() {
    if (edtBarkodTipID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Lütfen Bir Barkod Tipi Seçiniz"));
    const int length = BarkodTipUzunluk(edtBarkodTipi->text().trimmed());
    // BarkodTipUzunluk gives 0 for types of the user's own, whose length is not known here.
    if (length == 0)
        return Refuse(QStringLiteral(
            "Barkod Tipi, Default Barkod Tipleri Olan EAN8, EAN13 yada TERAZİ Olmalıdır.!"));
    try {
        // The text is replaced only after the call has returned, so a database error leaves the
        // typed prefix in place.
        edtBarkod->setText(GetBarkod(Connection(), edtBarkod->text(), length));
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    return true;
}
