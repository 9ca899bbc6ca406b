/*
 * Sets up the stock group card on top of TfrmKodTanim: the constructor creates the editors, binds
 * them to their columns, sets the browse procedure and the grid, and calls FormCreate once all
 * that is ready. The printer choice is not bound, so Clear, spBrowseAfterScroll and SetParameters
 * carry it by hand between the combo box and the record. The monthly targets are edited in
 * TfrmGrupDetay, whose sum comes back into the read-only yearly field and is saved with the group.
 * The export works from the database, not from the fields on screen.
 */
#include "stock/codes/StokGrupTanim.h"
#include "core/config/Settings.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ValueAdapters.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"
#include "stock/codes/GroupExport.h"
#include "stock/codes/GrupLists.h"
#include "stock/codes/StokGrupDetay.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <climits>

namespace {
// Always entry 0 of the printer list, so index 0 means no printer and the real printers start at
// 1.
const QString kNoPrinter = QStringLiteral("Yazıcıya Gönderilmesin");
const QString kPercentFormat = QStringLiteral("0,.#0");

// Calls AOnExit when the watched control loses the focus.
class TExitFilter : public QObject {
public:
    // The filter is a child of AParent; passing the watched control itself makes both go away
    // together.
    TExitFilter(QObject *AParent, std::function<void()> AOnExit)
        : QObject(AParent), fOnExit(std::move(AOnExit)) {}

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override {
        // The callback runs before the control handles the event. The base result is returned
        // afterwards, so the control still receives its focus-out.
        if (AEvent->type() == QEvent::FocusOut)
            fOnExit();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> fOnExit;
};

TNumberEdit *NewPercent(QWidget *AParent, const QString &AName) {
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(AName);
    edit->SetDisplayFormat(kPercentFormat);
    edit->SetDecimalPlaces(2);
    return edit;
}

QSpinBox *NewDays(QWidget *AParent, const QString &AName) {
    auto *spin = new QSpinBox(AParent);
    spin->setObjectName(AName);
    // A QSpinBox goes from 0 to 99 by default and would pull a stored 120 down to 99.
    spin->setRange(INT_MIN, INT_MAX);
    return spin;
}

// Accepts 0 up to, but not including, 1000, so 999.99 stays while 1000 and -1 are warned about and
// replaced by 0.
void CheckPercent(TNumberEdit *AEdit, const QString &AMessage) {
    const double value = AEdit->Value();
    if (value < 0 || value >= 1000) {
        ShowMessageForm(AMessage, mtWarning);
        AEdit->SetValue(0);
    }
}

} // namespace

// Returns a reference to the one shared function, so assigning to it replaces the source of names.
// FillPrinters asks it while a form is being constructed; a replacement has to be in place before
// that. The default queries the system on each call.
TPrinterNames &StokGrupPrinterNames() {
    static TPrinterNames names = [] { return QPrinterInfo::availablePrinterNames(); };
    return names;
}

TfrmStokGrupTanim::TfrmStokGrupTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmStokGrupTanim"));
    setWindowTitle(QStringLiteral("Stok Grup Tanımları"));
    fTableName = QStringLiteral("STOK_GRUP");
    fInsertProcedure = QStringLiteral("SP_STOK_GRUP_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_STOK_GRUP_UPDATE;1");
    fFailureMessage = QStringLiteral("Grup Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    edtGrupNo = new QLineEdit(pnlFields);
    edtGrupNo->setObjectName(QStringLiteral("edtGrupNo"));
    // The pattern below also matches an empty text; an empty number is refused by the Required
    // check of the binding instead.
    edtGrupNo->setMaxLength(24);
    // Digits only, typed or pasted: the shop-side programs read the number as one.
    edtGrupNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtGrupNo));
    grid.Row(QStringLiteral("Grup No"), edtGrupNo);
    fFirstField = edtGrupNo;
    edtGrupAdi = new QLineEdit(pnlFields);
    edtGrupAdi->setObjectName(QStringLiteral("edtGrupAdi"));
    edtGrupAdi->setMaxLength(20);
    grid.Row(QStringLiteral("Grup Adı"), edtGrupAdi);
    edtKarYuzde = NewPercent(pnlFields, QStringLiteral("edtKarYuzde"));
    grid.Row(QStringLiteral("Kar Yüzdesi"), edtKarYuzde);
    edtMaliyetYuzde = NewPercent(pnlFields, QStringLiteral("edtMaliyetYuzde"));
    grid.Row(QStringLiteral("Maliyet Yüzdesi"), edtMaliyetYuzde);
    edtKacGSip = NewDays(pnlFields, QStringLiteral("edtKacGSip"));
    grid.Row(QStringLiteral("Kaç Günlük Sipariş"), edtKacGSip);
    edtSDG = NewDays(pnlFields, QStringLiteral("edtSDG"));
    grid.Row(QStringLiteral("Stok Devir Günü"), edtSDG);
    edtHedefCiro = new TNumberEdit(pnlFields);
    edtHedefCiro->setObjectName(QStringLiteral("edtHedefCiro"));
    edtHedefCiro->SetDisplayFormat(kPercentFormat);
    // The target is kept with six decimals although the display format is the one used for
    // percentages; the binding below uses the same six.
    edtHedefCiro->SetDecimalPlaces(6);
    edtHedefCiro->setReadOnly(true);
    btnHedefCiroDetay = new QPushButton(QStringLiteral("Hedef Ciro Detayları"), pnlFields);
    btnHedefCiroDetay->setObjectName(QStringLiteral("btnHedefCiroDetay"));
    grid.Row(QStringLiteral("Hedef Ciro"), edtHedefCiro, {btnHedefCiroDetay});
    cbxPrinter = new QComboBox(pnlFields);
    cbxPrinter->setObjectName(QStringLiteral("cbxPrinter"));
    grid.Row(QStringLiteral("Yazıcı Seçimi"), cbxPrinter);

    // Declared in the order of the save's checks.
    Bind(edtGrupNo, QStringLiteral("GRUPNO"))
        .Required(QStringLiteral("Grup No Bilgisi Boş Geçilemez.!"));
    Bind(edtGrupAdi, QStringLiteral("GRUPADI"))
        .Required(QStringLiteral("Grup Adı Bilgisi Boş Geçilemez.!"));
    // The digits given to ZeroWhenEmpty match the editors' decimal places: 2 for the percentages,
    // 6 for the target. Change them together.
    Bind(edtKarYuzde, QStringLiteral("KARYUZDE")).Adapt(ZeroWhenEmpty(2)).Initial(0);
    Bind(edtMaliyetYuzde, QStringLiteral("MALIYETYUZDE")).Adapt(ZeroWhenEmpty(2)).Initial(0);
    Bind(edtKacGSip, QStringLiteral("KACGUNLUKSIPARIS")).Initial(0);
    Bind(edtSDG, QStringLiteral("STOKDEVIRGUNU")).Initial(0);
    Bind(edtHedefCiro, QStringLiteral("HEDEFCIRO")).Adapt(ZeroWhenEmpty(6)).Initial(0);

    edtKarYuzde->installEventFilter(new TExitFilter(edtKarYuzde, [this] { edtKarYuzdeExit(); }));
    edtMaliyetYuzde->installEventFilter(
        new TExitFilter(edtMaliyetYuzde, [this] { edtMaliyetYuzdeExit(); }));
    // The dialog reads the database in its constructor, so errors can surface here before it is
    // shown. They are caught because an exception must not leave a slot and run through Qt's event
    // loop.
    connect(btnHedefCiroDetay, &QPushButton::clicked, this, [this] {
        try {
            btnHedefCiroDetayClick();
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
        }
    });

    spBrowse->SetProcedureName(QStringLiteral("SP_STOK_GRUP_LIST;1"));
    // PRINTINDEX and PRINTERADI have no caption but must stay in the procedure's result:
    // spBrowseAfterScroll reads both fields to select the printer.
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("GRUPNO"), QStringLiteral("Grup No")},
         TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")},
         TListColumn{QStringLiteral("KARYUZDE"), QStringLiteral("Kar Yüzdesi")},
         TListColumn{QStringLiteral("MALIYETYUZDE"), QStringLiteral("Maliyet Yüzdesi")},
         TListColumn{QStringLiteral("KACGUNLUKSIPARIS"), QStringLiteral("Kaç Günlük Sipariş")},
         TListColumn{QStringLiteral("STOKDEVIRGUNU"), QStringLiteral("Stok Devir Günü")},
         TListColumn{QStringLiteral("HEDEFCIRO"), QStringLiteral("Hedef Ciro")},
         TListColumn{QStringLiteral("GRUPADIADET"), QString(), 0, false},
         TListColumn{QStringLiteral("PRINTINDEX"), QString(), 0, false},
         TListColumn{QStringLiteral("PRINTERADI"), QString(), 0, false}});

    popGrid = new QMenu(this);
    popGrid->setObjectName(QStringLiteral("popGrid"));
    mnuGrupExport = popGrid->addAction(QStringLiteral("Grup Export"));
    mnuGrupExport->setObjectName(QStringLiteral("mnuGrupExport"));
    connect(mnuGrupExport, &QAction::triggered, this, &TfrmStokGrupTanim::mnuGrupExportClick);
    grdList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popGrid->popup(grdList->viewport()->mapToGlobal(pos)); });

    // Filled before the first record is shown, so that it shows its printer.
    FillPrinters();
    // Called from this constructor, FormCreate can reach this class's overrides of Clear and
    // spBrowseAfterScroll; virtual calls made in the base constructor would stop at the base
    // versions.
    FormCreate();
    // The shop-side programs' group files hold twenty letters of the name.
    edtGrupAdi->setMaxLength(20);
}

// Rebuilds the list with the "no printer" entry first. An empty name function is allowed and
// leaves that entry alone.
void TfrmStokGrupTanim::FillPrinters() {
    cbxPrinter->clear();
    cbxPrinter->addItem(kNoPrinter);
    if (StokGrupPrinterNames())
        cbxPrinter->addItems(StokGrupPrinterNames()());
    cbxPrinter->setCurrentIndex(0);
}

// The combo box has no binding, so it is reset here; otherwise a new group would keep the printer
// of the group shown before.
void TfrmStokGrupTanim::Clear() {
    TfrmKodTanim::Clear();
    cbxPrinter->setCurrentIndex(0);
}

// Lets the base handle the record first, then selects its printer. Without a current row the
// selection stays as it is.
void TfrmStokGrupTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    auto field = [this](const char *AName) { return spBrowse->FieldByName(QLatin1String(AName)); };
    // A printer named by the row wins over its number; one that is no longer
    // installed here falls back to sending nothing.
    const QString printer = field("PRINTERADI").AsString();
    int index = 0;
    if (!printer.isEmpty()) {
        // findText gives -1 for a name not in the list, which becomes entry 0. A match at entry 3
        // is taken even if the row's PRINTINDEX says 1.
        index = std::max(0, cbxPrinter->findText(printer, Qt::MatchExactly));
    } else {
        // Used only for rows without a printer name. With four entries, 0 to 3, a stored 5 selects
        // entry 0.
        const int stored = field("PRINTINDEX").AsInteger();
        index = stored >= 0 && stored < cbxPrinter->count() ? stored : 0;
    }
    cbxPrinter->setCurrentIndex(index);
}

void TfrmStokGrupTanim::btnSearchClick() {
    TfrmlstGrupStok list(this, &Connection());
    QString chosen;
    // The callback only notes the ID in the local variable; the record is looked up after the list
    // has closed with OK, so cancelling leaves the current record alone.
    list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                       QStringLiteral("ID"), nullptr, QString());
    if (RunModal(list) == QDialog::Accepted && !chosen.trimmed().isEmpty())
        FindID(chosen.trimmed());
}

void TfrmStokGrupTanim::edtKarYuzdeExit() {
    CheckPercent(edtKarYuzde, QStringLiteral("Kar Yüzdesi 0-999.99 Arası Olmalıdır.!"));
}

void TfrmStokGrupTanim::edtMaliyetYuzdeExit() {
    CheckPercent(edtMaliyetYuzde, QStringLiteral("Maliyet Yüzdesi 0-999.99 Arası Olmalıdır.!"));
}

void TfrmStokGrupTanim::btnHedefCiroDetayClick() {
    // The monthly rows are stored under the group's ID, which a group not yet saved does not have.
    if (edtID->text().isEmpty()) {
        ShowMessageForm(QStringLiteral("Hedef Ciro Detayları İçin Grubu Kaydetmelisiniz!"),
                        mtWarning);
        return;
    }
    {
        TfrmGrupDetay dialog(edtID->text().toLongLong(), this, &Connection());
        if (RunModal(dialog) == QDialog::Accepted) {
            // The months are already committed by now. The sum must be in the field before the
            // click, because the save takes it from there; the click runs the ordinary save with
            // its required-field checks.
            edtHedefCiro->SetDecimal(dialog.GetHedefCiro());
            btnSave->click();
        }
    }
    // Placed after the inner block, so the dialog is already destroyed when the record is loaded
    // again.
    Navigation(ntCurrent);
}

void TfrmStokGrupTanim::mnuGrupExportClick() {
    const std::optional<QString> folder = Prompt().InputBox(
        QStringLiteral("Uyarı"), QStringLiteral("Lütfen Bir Data Yolu Giriniz"), ProgramFolder());
    // A cancelled box gives no value and a blank answer no folder; both end the export without a
    // message.
    if (!folder || folder->trimmed().isEmpty())
        return;
    TGroupExportRows rows;
    // All rows are read before any file is written, so a database error leaves existing group
    // files untouched.
    try {
        rows = ReadGroupExportRows(Connection());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    const TGroupExportResult result = WriteGroupExportFiles(*folder, rows.Groups, rows.List);
    if (result.Ok)
        ShowMessageForm(result.Message, mtOk);
    else
        Prompt().ErrorBox(result.Message);
}

// The printer is kept twice, by its name and by its place in this
// workstation's list.
void TfrmStokGrupTanim::SetParameters(TStoredProc &AProc) {
    // A combo box without a selection reports -1, which is stored as entry 0. With the second
    // printer chosen the index is 2, as entry 0 is taken; for entry 0 its caption is stored as the
    // name, and spBrowseAfterScroll finds it again by that text.
    const int index = std::max(0, cbxPrinter->currentIndex());
    AProc.ParamByName(QStringLiteral("@PRINTINDEX")) = index;
    AProc.ParamByName(QStringLiteral("@PRINTERADI")) = cbxPrinter->itemText(index);
}
