/*
 * Builds the price type card, where data moves in two ways. The name and the currency are bound
 * and travel through the base. The letter lists, the percentages and the unit are handled by hand:
 * Clear sets starting values, spBrowseAfterScroll turns the current row into selections, and
 * SetParameters turns the selections back into procedure parameters. The last two must stay mirror
 * images, and both rely on the order and the first letters of the list items.
 */
#include "stock/codes/FiyatTipTanim.h"
#include "core/db/StoredProc.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The first letters of these four texts are the stored values: E, H, A and S. Rewording one so
// that its first letter changes also changes what is saved and breaks the comparisons in
// spBrowseAfterScroll.
const QString kEvet = QStringLiteral("Evet");
const QString kHayir = QStringLiteral("Hayır");
const QString kAlis = QStringLiteral("Alış");
const QString kSatis = QStringLiteral("Satış");
const QString kPercentFormat = QStringLiteral("0,.##");
const QString kNoCurrency =
    QStringLiteral("Tanımlı Döviz Bulunamadı.!\r\nFiyat Tipi İçin Önce Döviz Tanımlarından Bir "
                   "Döviz Tanımlanmalıdır.");

// The currencies to choose from. On a new company none is defined yet, and an
// empty list would leave the user without a way on: say what is missing instead.
std::unique_ptr<TfrmlstMain> CurrencyList(QWidget *AParent, TConnection *AConn) {
    auto list =
        std::make_unique<TfrmlstMain>(false, QStringLiteral("ID"), QString(), QString(), AParent);
    list->setObjectName(QStringLiteral("frmlstDoviz"));
    list->setWindowTitle(QStringLiteral("Döviz Listesi"));
    list->spList->SetConnection(AConn);
    list->spList->SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
    list->AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false});
    list->AddColumn(TListColumn{QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu")});
    list->AddColumn(TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı")});
    // The order matters: the procedure and the columns are set before this call, and the rows are
    // asked about only after it.
    list->EnsureCreated();
    if (list->spList->IsEmpty()) {
        ShowMessageForm(kNoCurrency, mtWarning);
        // The unopened form is destroyed as list leaves scope. A deleted QObject removes itself
        // from its parent, so AParent does not delete it a second time.
        return nullptr;
    }
    return list;
}

QComboBox *NewList(QWidget *AParent, const QString &AName, const QStringList &AItems) {
    auto *box = new QComboBox(AParent);
    box->setObjectName(AName);
    // Adding items to an empty QComboBox selects the first one, which is why the unit box is set
    // back to -1 after it is made.
    box->addItems(AItems);
    return box;
}

TNumberEdit *NewPercent(QWidget *AParent, const QString &AName) {
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(AName);
    edit->SetDisplayFormat(kPercentFormat);
    edit->SetAllowNegative(false);
    // A percentage above 100 is held at 100, as a bounded spin would.
    QObject::connect(edit, &TNumberEdit::ValueChanged, edit, [edit](const TDecimal &AValue) {
        // Typing 250 leaves 100. Should setting 100 raise ValueChanged again, the comparison is
        // strict, so the second pass changes nothing and the handler cannot loop.
        if (TDecimal(100) < AValue)
            edit->SetDecimal(TDecimal(100));
    });
    return edit;
}

// The stored letter is the first letter of the chosen item.
QString FirstLetter(const QComboBox *ABox) {
    // A box without a selection would give an empty string; the three lists read this way are only
    // ever set to item 0 or 1 here.
    return ABox->currentText().left(1);
}

// Rounded to four decimals as a fixed-point amount.
QVariant Rounded(const TDecimal &AValue) {
    // For example, 12.34567 is sent as 12.3457. Only the parameter is rounded; the edit keeps its
    // value.
    return QVariant::fromValue(AValue.Rounded(4));
}
} // namespace

TfrmFiyatTipTanim::TfrmFiyatTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmFiyatTipTanim"));
    setWindowTitle(QStringLiteral("Fiyat Tip Tanımları"));
    fTableName = QStringLiteral("FIYAT_TIP");
    fInsertProcedure = QStringLiteral("SP_FIYAT_TIP_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_FIYAT_TIP_UPDATE;1");
    fFailureMessage = QStringLiteral("Fiyat Tipi Kaydedilemedi.!\r\nHata : ");

    // The name and the currency are bound; the lists with their letters, the
    // rounded percentages and the unit's index are the card's own.
    TFieldGrid grid(pnlFields);
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi"))
                      .Required(QStringLiteral("Fiyat Tip Bilgisi Boş Geçilemez.!"));
    fFirstField = edtAciklama;
    cbxKDVDurumu = NewList(pnlFields, QStringLiteral("cbxKDVDurumu"), {kEvet, kHayir});
    grid.Row(QStringLiteral("KDV Durumu"), cbxKDVDurumu);
    cbxAlisSatis = NewList(pnlFields, QStringLiteral("cbxAlisSatis"), {kAlis, kSatis});
    grid.Row(QStringLiteral("Alış / Satış"), cbxAlisSatis);
    // A new row starts with the currency of the row shown before.
    TLookupField &doviz = AddLookup(grid, QStringLiteral("edtDovizTipi"),
                                    QStringLiteral("Döviz Tipi"), QStringLiteral("DOVIZADI"),
                                    QStringLiteral("edtDovizID"), QStringLiteral("DOVIZID"))
                              .List(CurrencyList, QStringLiteral("DOVIZADI"))
                              .Required(QStringLiteral("Döviz Tip Bilgisi Boş Geçilemez.!"))
                              .KeepOnClear();
    edtDovizTipi = doviz.NameEdit();
    edtDovizID = doviz.IDEdit();
    cbxGecerliFiyat = NewList(pnlFields, QStringLiteral("cbxGecerliFiyat"), {kEvet, kHayir});
    grid.Row(QStringLiteral("Geçerli Fiyat"), cbxGecerliFiyat);
    edtKarYuzde = NewPercent(pnlFields, QStringLiteral("edtKarYuzde"));
    grid.Row(QStringLiteral("Kar Yüzde"), edtKarYuzde);
    edtMasrafYuzde = NewPercent(pnlFields, QStringLiteral("edtMasrafYuzde"));
    grid.Row(QStringLiteral("Masraf Yüzde"), edtMasrafYuzde);
    // An item's position is the stored BIRIMINDEX, 0 to 2. Reordering the items or inserting one
    // before the end would make saved rows show a different unit.
    cbxBirim = NewList(pnlFields, QStringLiteral("cbxBirim"),
                       {QStringLiteral("1. BİRİM FİYATI"), QStringLiteral("2. BİRİM FİYATI"),
                        QStringLiteral("3. BİRİM FİYATI")});
    cbxBirim->setCurrentIndex(-1); // no choice made yet
    grid.Row(QStringLiteral("Birim Tipi"), cbxBirim);

    spBrowse->SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Fiyat Tipi")},
         TListColumn{QStringLiteral("KDVDURUMU"), QStringLiteral("KDV Durumu")},
         TListColumn{QStringLiteral("ALISSATIS"), QStringLiteral("Alış / Satış")},
         TListColumn{QStringLiteral("GECERLIFIYAT"), QStringLiteral("Geçerli Fiyat")},
         TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Tipi")},
         TListColumn{QStringLiteral("BIRIMTIPI"), QStringLiteral("Birim Tipi")},
         TListColumn{QStringLiteral("KARYUZDE"), QStringLiteral("Kar%")},
         TListColumn{QStringLiteral("MASRAFYUZDE"), QStringLiteral("Masraf%")},
         TListColumn{QStringLiteral("DOVIZID"), QString(), 0, false},
         TListColumn{QStringLiteral("DOVIZKODU"), QString(), 0, false},
         TListColumn{QStringLiteral("BIRIMINDEX"), QString(), 0, false}});
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);

    // Stays last: Clear and spBrowseAfterScroll use the lists, the percentages and the unit box,
    // so all of these must exist before the base starts work.
    FormCreate();
}

void TfrmFiyatTipTanim::Clear() {
    // The base handles the bound fields; the lines below cover the ones it has no binding for. The
    // unit box is not among those reset here.
    TfrmKodTanim::Clear();
    cbxKDVDurumu->setCurrentIndex(0);    // "Evet"
    cbxAlisSatis->setCurrentIndex(1);    // "Satış"
    cbxGecerliFiyat->setCurrentIndex(1); // "Hayır"
    edtKarYuzde->SetValue(0);
    edtMasrafYuzde->SetValue(0);
}

void TfrmFiyatTipTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    // Without a current row there is nothing to read, so the fields set by hand keep what they
    // show.
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    auto field = [this](const char *AName) { return spBrowse->FieldByName(QLatin1String(AName)); };
    // Only the second item's letter is looked for: any other stored value
    // shows the first item.
    cbxKDVDurumu->setCurrentIndex(field("KDVDURUMU").AsString() == QLatin1String("H") ? 1 : 0);
    // Here an unknown letter shows "Alış", and saving that row then writes "A" in its place.
    cbxAlisSatis->setCurrentIndex(field("ALISSATIS").AsString() == QLatin1String("S") ? 1 : 0);
    cbxGecerliFiyat->setCurrentIndex(field("GECERLIFIYAT").AsString() == QLatin1String("H") ? 1
                                                                                            : 0);
    edtKarYuzde->SetDecimal(field("KARYUZDE").AsDecimal());
    edtMasrafYuzde->SetDecimal(field("MASRAFYUZDE").AsDecimal());
    const TField birim = field("BIRIMINDEX");
    // Null is tested for first, so that a row without a unit means no choice and is not read as a
    // number.
    const int index = birim.IsNull() ? -1 : birim.AsInteger();
    // With three items, 0 to 2 select a unit, while 3 or -5 leaves the box empty instead of
    // reaching past the list.
    cbxBirim->setCurrentIndex(index >= 0 && index < cbxBirim->count() ? index : -1);
}

// Fills in the values that have no binding. Each parameter is the browse column's name with "@" in
// front, so what is sent here comes back under the same name in spBrowseAfterScroll.
void TfrmFiyatTipTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@KDVDURUMU")) = FirstLetter(cbxKDVDurumu);
    AProc.ParamByName(QStringLiteral("@ALISSATIS")) = FirstLetter(cbxAlisSatis);
    AProc.ParamByName(QStringLiteral("@GECERLIFIYAT")) = FirstLetter(cbxGecerliFiyat);
    AProc.ParamByName(QStringLiteral("@KARYUZDE")) = Rounded(edtKarYuzde->Decimal());
    AProc.ParamByName(QStringLiteral("@MASRAFYUZDE")) = Rounded(edtMasrafYuzde->Decimal());
    // With no unit chosen this sends -1, not null; a stored -1 is shown as no choice again when
    // the row is read back.
    AProc.ParamByName(QStringLiteral("@BIRIMINDEX")) = cbxBirim->currentIndex();
}
