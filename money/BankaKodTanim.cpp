/*
 * Builds two kinds of definition form on TfrmKodTanim: one for the small bank code tables, shaped
 * by a TBankaKodKart that gives its names and texts, and one for the POS terminals of a single
 * merchant. Each constructor sets the procedures, adds the fields and calls FormCreate at the end,
 * and the base form works with what was set. The terminal form is opened by OpenBankaPosTanim,
 * which takes the merchant's ID from the bank form; that ID then limits the list and the record
 * moves and goes with each save.
 */
#include "money/BankaKodTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/BankaTanim.h"
#include "money/MoneyLists.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kPosForm = QStringLiteral("frmBankaPosTanim");

} // namespace

// Made at the first call and kept until the program ends, so the reference stays valid for any
// caller. The other two cards work the same way.
const TBankaKodKart &BankaHesapTipKart() {
    static const TBankaKodKart k{QStringLiteral("frmBankaHesapTipTanim"),
                                 QStringLiteral("Banka Hesap Tip Tanımları"),
                                 QStringLiteral("BANKA_HESAP_TIP"), QStringLiteral("Hesap Tipi"),
                                 QStringLiteral("Hesap Tipi Boş Geçilemez.!")};
    return k;
}

const TBankaKodKart &BankaKrediTipKart() {
    static const TBankaKodKart k{QStringLiteral("frmBankaKrediTipTanim"),
                                 QStringLiteral("Banka Kredi Tip Tanımları"),
                                 QStringLiteral("BANKA_KREDI_TIP"), QStringLiteral("Kredi Tipi"),
                                 QStringLiteral("Kredi Tipi Boş Geçilemez.!")};
    return k;
}

// The last value switches on the commission rate field, which the other two cards leave out.
const TBankaKodKart &BankaPosHareketTipKart() {
    static const TBankaKodKart k{QStringLiteral("frmBankaPosHareketTipTanim"),
                                 QStringLiteral("Banka Pos Hareket Tip Tanımları"),
                                 QStringLiteral("BANKA_POS_HAREKET_TIP"),
                                 QStringLiteral("Hareket Tipi"),
                                 QStringLiteral("Hareket Tipi Boş Geçilemez.!"),
                                 true};
    return k;
}

TfrmBankaKodTanim::TfrmBankaKodTanim(const TBankaKodKart &AKart, QWidget *parent,
                                     TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(AKart.FormName);
    setWindowTitle(AKart.Caption);
    fTableName = AKart.TableStem;
    // The procedure names all come from the stem: BANKA_KREDI_TIP gives
    // SP_BANKA_KREDI_TIP_INSERT;1, and the update and list names likewise. A new code table needs
    // procedures that follow this pattern.
    fInsertProcedure = QStringLiteral("SP_%1_INSERT;1").arg(AKart.TableStem);
    fUpdateProcedure = QStringLiteral("SP_%1_UPDATE;1").arg(AKart.TableStem);
    fFailureMessage = QStringLiteral("Tip Kaydedilemedi.!\r\nHata : ");
    TFieldGrid grid(pnlFields);
    edtTipAdi = AddField<QLineEdit>(grid, QStringLiteral("edtTipAdi"), QStringLiteral("TIPADI"),
                                    AKart.FieldCaption)
                    .Required(AKart.EmptyMessage)
                    .ShowInGrid();
    fFirstField = edtTipAdi;
    // The field exists only for a card with a commission; other code in the class must test the
    // pointer first, as Clear does.
    if (AKart.Komisyon) {
        // An empty rate is not sent: the column's 0 applies.
        edtKomisyonOrani =
            AddField<TNumberEdit>(grid, QStringLiteral("edtKomisyonOrani"),
                                  QStringLiteral("KOMISYONORANI"), QStringLiteral("Komisyon Oranı"))
                .UnsetWhenBlank()
                .ShowInGrid();
        edtKomisyonOrani->SetDecimalPlaces(2);
    }
    spBrowse->SetProcedureName(QStringLiteral("SP_%1_LIST;1").arg(AKart.TableStem));
    btnSearch->setEnabled(false);
    // Called last, when the fields and procedure names it is to work with are in place.
    FormCreate();
}

// The base form clears its fields first, then the rate is set to 0, so a new record shows a number
// there instead of a blank.
void TfrmBankaKodTanim::Clear() {
    TfrmKodTanim::Clear();
    if (edtKomisyonOrani)
        edtKomisyonOrani->SetValue(0);
}

// Adds no parameter of its own; the call is used only for its moment during a save.
void TfrmBankaKodTanim::SetParameters(TStoredProc &AProc) {
    Q_UNUSED(AProc);
    // After the save the table's last record is shown, not the one saved.
    SavedBookmark = QVariant();
}

// The merchant is fixed when the form is made and cannot be changed later, so another merchant
// needs a new form. It is set before the body runs, which uses it in the filter.
TfrmBankaPosTanim::TfrmBankaPosTanim(qint64 AIsyeriID, QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn), fIsyeriID(AIsyeriID) {
    setObjectName(kPosForm);
    setWindowTitle(QStringLiteral("Banka Pos Tanımları"));
    fTableName = QStringLiteral("BANKA_POS");
    fInsertProcedure = QStringLiteral("SP_BANKA_POS_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_BANKA_POS_UPDATE;1");
    fFailureMessage = QStringLiteral("Pos Bilgisi Kaydedilemedi.!\r\nHata : ");
    // The moves and the record count keep to the merchant's terminals, as the grid does.
    fWhereCondition = {
        TFilterCondition{QStringLiteral("ISYERIID"), QStringLiteral("="), fIsyeriID}};

    TFieldGrid grid(pnlFields);
    // The bank's name and the merchant's number are made without a column and are only shown:
    // spBrowseBeforeOpen fills them, and they are not among the fields added for saving.
    edtBankaAdi = grid.Make<QLineEdit>(QStringLiteral("edtBankaAdi"));
    edtBankaAdi->setEnabled(false);
    grid.Row(QStringLiteral("Banka Adı"), edtBankaAdi);
    edtIsyeriNo = grid.Make<QLineEdit>(QStringLiteral("edtIsyeriNo"));
    edtIsyeriNo->setEnabled(false);
    grid.Row(QStringLiteral("İşyeri No"), edtIsyeriNo);
    edtPosNo = AddField<QLineEdit>(grid, QStringLiteral("edtPosNo"), QStringLiteral("POSNO"),
                                   QStringLiteral("Pos No"))
                   .Required(QStringLiteral("Pos Numarası Boş Geçilemez.!"));
    fFirstField = edtPosNo;
    // A new terminal starts with the first credit type and the first cash
    // box that is no register.
    TLookupField &tip =
        AddLookup(grid, QStringLiteral("edtKrediTipi"), QStringLiteral("Kredi Tipi"),
                  QStringLiteral("KREDITIPI"), QStringLiteral("edtKrediTipID"),
                  QStringLiteral("KREDITIPID"))
            .List<TfrmlstBankaKrediTip>(QStringLiteral("TIPADI"))
            .Required(QStringLiteral("Kredi Tipi Boş Geçilemez.!"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_BANKA_KREDI_TIP_LIST;1"), {},
                                              QStringLiteral("TIPADI")));
    edtKrediTipi = tip.NameEdit();
    edtKrediTipID = tip.IDEdit();
    TLookupField &kasa =
        AddLookup(grid, QStringLiteral("edtKasaAdi"), QStringLiteral("Kasa Adı"),
                  QStringLiteral("KASAADI"), QStringLiteral("edtKasaID"), QStringLiteral("KASAID"))
            .List<TfrmlstKasa>(QStringLiteral("KASAADI"))
            .Required(QStringLiteral("Kasa Adı Boş Geçilemez.!"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_KASA_MAIN_LIST;1"),
                                              {{QStringLiteral("@ISPOS"), false}},
                                              QStringLiteral("KASAADI")));
    edtKasaAdi = kasa.NameEdit();
    edtKasaID = kasa.IDEdit();

    spBrowse->SetProcedureName(QStringLiteral("SP_BANKA_POS_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("POSNO"), QStringLiteral("Pos No")},
                         TListColumn{QStringLiteral("KREDITIPI"), QStringLiteral("Kredi Tipi")},
                         TListColumn{QStringLiteral("KASAADI"), QStringLiteral("Kasa Adı")}});
    btnSearch->setEnabled(false);
    FormCreate();
}

// No field on the form holds the merchant, so the ID is added to the save here; without it a
// terminal would not be tied to its merchant.
void TfrmBankaPosTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@ISYERIID")) = fIsyeriID;
}

// Runs before the list is opened: reads the merchant to fill the two display fields, then limits
// the list to that merchant. If the merchant is not found, the display fields keep their text and
// the list is still opened with the ID.
void TfrmBankaPosTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    TStoredProc isyeri(&Connection());
    isyeri.SetProcedureName(QStringLiteral("SP_BANKA_ISYERI_LIST;1"));
    // The parameters are fetched before one is set by name.
    isyeri.Parameters.Refresh();
    isyeri.ParamByName(QStringLiteral("@ID")) = fIsyeriID;
    isyeri.Open();
    if (!isyeri.Data().IsEmpty()) {
        edtBankaAdi->setText(isyeri.FieldByName(QStringLiteral("BANKAADI")).AsString());
        edtIsyeriNo->setText(isyeri.FieldByName(QStringLiteral("ISYERINO")).AsString());
    }
    ABrowseSp.ParamByName(QStringLiteral("@ISYERIID")) = fIsyeriID;
}

// Closes any terminal form already open, since that one may belong to another merchant, then opens
// one for the merchant shown on the bank form. Returns null when no merchant is chosen, and by
// then the earlier form is already closed.
TfrmBankaPosTanim *OpenBankaPosTanim(TfrmBankaTanim *ABankaForm) {
    if (QPointer<QWidget> open = FormRegistry().Instance(kPosForm)) {
        open->close();
        // The QPointer turns null if closing has already destroyed the form, and deleting null
        // does nothing, so the form is not destroyed twice.
        delete open.data();
    }
    // A missing bank form, an empty text and a text that is no number all give 0 and are refused
    // below. That is also why ABankaForm can be used without a test further down.
    const qint64 id =
        ABankaForm ? ABankaForm->tbsIsyeri->RowIDEdit()->text().trimmed().toLongLong() : 0;
    if (id <= 0) {
        Prompt().ErrorBox(QStringLiteral("Lütfen Bir İşyeri Numarası Çağırınız.!"));
        return nullptr;
    }
    auto *form = new TfrmBankaPosTanim(id, nullptr, &ABankaForm->Connection());
    // Entered in the registry so that the next call finds this form and replaces it.
    FormRegistry().SetInstance(kPosForm, form);
    if (QMdiArea *host = FormRegistry().FormHost()) {
        QMdiSubWindow *sub = host->addSubWindow(form);
        // Inside the main window the sub-window owns the form and destroys it when closed; without
        // a host the form is shown as a window of its own. The pointer returned is therefore good
        // only while the form is open.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        form->show();
    }
    return form;
}
