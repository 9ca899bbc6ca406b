/*
 * Lists the forms of the form catalogue for lookup and edits the print designs, each tying a form
 * to a design file and the procedures that feed it. A design's routines are rows in a list widget
 * while edited and one comma-joined text in the PROCEDURES column; the binding's adapter converts
 * between the two. Saving accepts only routines the connection's catalogue marks as read-only. A
 * double click on the grid checks that again, opens every routine and hands the result to the
 * report hook.
 */
#include "shell/PrintTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/forms/ValueAdapters.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Both routine messages are appended to a procedure name, hence the leading space.
const QString kProcedureFailed = QStringLiteral(" isimli Rutinde Hata : ");
const QString kNotReadProcedure =
    QStringLiteral(" isimli Rutin Okuma Rutini Olmadığından Yazdırmada Kullanılamaz.!");
const QString kFileNameOnly =
    QStringLiteral("Dosya Bilgisi Print Klasöründeki Dosyanın Yalnızca Adı Olabilir.!");

// Designs live directly inside the "Print" folder: a name that reaches
// anywhere else is refused when it is saved.
bool IsPlainFileName(const QString &AName) {
    // "invoice.rpt" passes; "sub/invoice.rpt" and "..\\invoice.rpt" fail on their separators. "."
    // and ".." hold no separator, so they are compared by themselves. An empty name passes here;
    // the save's required check has already refused it.
    return !AName.contains(QLatin1Char('/')) && !AName.contains(QLatin1Char('\\')) &&
           AName != QLatin1String(".") && AName != QLatin1String("..");
}

QLabel *AddLabel(QGridLayout *ALayout, const QString &AText, int ARow, int AColumn,
                 QWidget *AParent) {
    // The parent widget owns the label, so callers may ignore the returned pointer.
    auto *label = new QLabel(AText, AParent);
    ALayout->addWidget(label, ARow, AColumn);
    return label;
}
} // namespace

int &FormListTip() {
    // One variable for the whole program, handed out by reference: callers assign through the
    // call, and a value left behind applies to the next forms list that is opened.
    static int tip = -1;
    return tip;
}

// ---------------------------------------------------------------------------
// Forms list

TfrmlstForms::TfrmlstForms(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstForms"));
    setWindowTitle(QStringLiteral("Form Listesi"));
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_FORMS_BROWSE;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 50, false, 1});
    AddColumn(TListColumn{QStringLiteral("FORMADI"), QStringLiteral("FORMADI"), 150, false, 1});
    AddColumn(TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Form Adı"), 300});
    AddColumn(TListColumn{QStringLiteral("CREATEDATE"), QString(), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("CREATEUSERID"), QString(), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("CHANGEDATE"), QString(), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("CHANGEUSERID"), QString(), 0, false, 1});
}

void TfrmlstForms::spListBeforeOpen(TStoredProc &DataSet) {
    // The base prepares the parameters first, so that the filter set below is the last word on
    // "@TIP". With -1 the parameter stays as the base left it, while 0 already counts as a filter.
    // If the procedure has no "@TIP", FindParam gives null and the list opens without this filter.
    TfrmlstMain::spListBeforeOpen(DataSet);
    if (FormListTip() >= 0)
        if (TParameter *p = DataSet.Parameters.FindParam(QStringLiteral("@TIP")))
            p->SetValue(FormListTip());
}

// ---------------------------------------------------------------------------
// Print designs

TfrmPrintTanim::TfrmPrintTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmPrintTanim"));
    setWindowTitle(QStringLiteral("Yazdırma Tanımları"));
    fTableName = QStringLiteral("PRINT_DESIGN");

    auto *layout = new QGridLayout(pnlFields);
    AddLabel(layout, QStringLiteral("Açıklama"), 0, 0, pnlFields);
    edtAciklama = new QLineEdit(pnlFields);
    edtAciklama->setObjectName(QStringLiteral("edtAciklama"));
    edtAciklama->setMaxLength(100);
    layout->addWidget(edtAciklama, 0, 1);

    AddLabel(layout, QStringLiteral("Form Adı"), 1, 0, pnlFields);
    edtFormAdi = new TLookupEdit(pnlFields);
    edtFormAdi->setObjectName(QStringLiteral("edtFormAdi"));
    // The name is not typed but comes from the forms list, which keeps it in step with the ID held
    // in edtFormID.
    edtFormAdi->setReadOnly(true);
    layout->addWidget(edtFormAdi, 1, 1);
    // Placed in no layout and hidden: it only carries the FORMID that belongs to the name shown in
    // edtFormAdi.
    edtFormID = new QLineEdit(pnlFields);
    edtFormID->setObjectName(QStringLiteral("edtFormID"));
    edtFormID->hide();

    AddLabel(layout, QStringLiteral("Dosya Adı"), 2, 0, pnlFields);
    edtDosyaAdi = new QLineEdit(pnlFields);
    edtDosyaAdi->setObjectName(QStringLiteral("edtDosyaAdi"));
    edtDosyaAdi->setMaxLength(100);
    layout->addWidget(edtDosyaAdi, 2, 1);

    chkIsPreview = new QCheckBox(QStringLiteral("Ön İzleme"), pnlFields);
    chkIsPreview->setObjectName(QStringLiteral("chkIsPreview"));
    layout->addWidget(chkIsPreview, 3, 1);
    chkIsPrinter = new QCheckBox(QStringLiteral("Yazıcı Seçimi"), pnlFields);
    chkIsPrinter->setObjectName(QStringLiteral("chkIsPrinter"));
    layout->addWidget(chkIsPrinter, 4, 1);

    AddLabel(layout, QStringLiteral("Rutinler"), 0, 2, pnlFields);
    lstRutinAdi = new QListWidget(pnlFields);
    lstRutinAdi->setObjectName(QStringLiteral("lstRutinAdi"));
    // The list spans rows 0 to 3, which leaves row 4 for the edit and the two buttons that change
    // it.
    layout->addWidget(lstRutinAdi, 0, 3, 4, 1);
    AddLabel(layout, QStringLiteral("Rutin Adı"), 4, 2, pnlFields);
    edtRutinAdi = new QLineEdit(pnlFields);
    edtRutinAdi->setObjectName(QStringLiteral("edtRutinAdi"));
    edtRutinAdi->setMaxLength(100);
    layout->addWidget(edtRutinAdi, 4, 3);
    btnRutinOk = new QPushButton(QStringLiteral("Tamam"), pnlFields);
    btnRutinOk->setObjectName(QStringLiteral("btnRutinOk"));
    layout->addWidget(btnRutinOk, 4, 4);
    btnRutinDel = new QPushButton(QStringLiteral("Sil"), pnlFields);
    btnRutinDel->setObjectName(QStringLiteral("btnRutinDel"));
    layout->addWidget(btnRutinDel, 4, 5);
    // The empty column 6 takes the spare width, so the columns holding the fields do not stretch
    // when the window grows.
    layout->setColumnStretch(6, 1);

    // Declared in the order of the save's checks; the texts go without the
    // spaces around them, the routines joined with ",".
    Bind(edtAciklama, QStringLiteral("ACIKLAMA"))
        .Adapt(TrimmedText())
        .Required(QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!"));
    // Used for both the name and the ID, so the user reads the same message whichever of the two
    // is missing.
    const QString noForm = QStringLiteral("Form Bilgisi Boş Geçilemez.!");
    fBindings
        .AddLookup(edtFormAdi, QStringLiteral("FORMADI"), edtFormID, QStringLiteral("FORMID"),
                   &Connection())
        .List<TfrmlstForms>(QStringLiteral("ACIKLAMA"))
        .RequiredName(noForm)
        .Required(noForm);
    Bind(edtDosyaAdi, QStringLiteral("DOSYAADI"))
        .Adapt(TrimmedText())
        .Required(QStringLiteral("Dosya Bilgisi Boş Geçilemez.!"));
    Bind(chkIsPreview, QStringLiteral("ISPREVIEW")).Initial(true);
    Bind(chkIsPrinter, QStringLiteral("ISPRINTER"));
    // The routine being typed goes with the list.
    TValueAdapter routines;
    // Joins the rows in list order: "SP_A" above "SP_B" gives "SP_A,SP_B". Text still standing in
    // edtRutinAdi is not part of it until btnRutinOkClick puts it into the list.
    routines.Read = [this](const QWidget *) -> QVariant {
        return Procedures().join(QLatin1Char(','));
    };
    // The reverse of Read. The list is emptied first, or the routines of the record shown before
    // would stay in it. Blank parts are dropped and the rest trimmed: "SP_A, SP_B,," gives the two
    // rows "SP_A" and "SP_B".
    routines.Write = [this](QWidget *, const TField &AValue) {
        lstRutinAdi->clear();
        edtRutinAdi->clear();
        for (const QString &name : AValue.AsString().split(QLatin1Char(',')))
            if (!name.trimmed().isEmpty())
                lstRutinAdi->addItem(name.trimmed());
    };
    routines.Clear = [this](QWidget *) {
        lstRutinAdi->clear();
        edtRutinAdi->clear();
    };
    Bind(lstRutinAdi, QStringLiteral("PROCEDURES")).Adapt(std::move(routines));
    connect(lstRutinAdi, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lstRutinAdiClick(item); });
    connect(btnRutinOk, &QPushButton::clicked, this, [this] { btnRutinOkClick(); });
    connect(btnRutinDel, &QPushButton::clicked, this, [this] { btnRutinDelClick(); });
    // The clicked index is not passed on: the handler works on the record spBrowse currently
    // stands on.
    connect(grdList, &QAbstractItemView::doubleClicked, this, [this] { grdListDblClick(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_PRINT_DESIGN_LIST;1"));
    // ISPREVIEW and ISPRINTER have no column here; grdListDblClick reads them from spBrowse
    // directly, so the list procedure must return them all the same.
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                         TListColumn{QStringLiteral("FORMADI"), QStringLiteral("Form Adı")},
                         TListColumn{QStringLiteral("DOSYAADI"), QStringLiteral("Dosya Adı")},
                         TListColumn{QStringLiteral("PROCEDURES"), QStringLiteral("Rutinler")}});

    // Comes last, when the fields, their bindings, the list procedure and the grid columns are all
    // in place for the base form.
    FormCreate();
}

void TfrmPrintTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtAciklama->setFocus();
}

void TfrmPrintTanim::lstRutinAdiClick(QListWidgetItem *AItem) {
    // Copies the clicked routine down for editing. The row stays selected, which is what makes
    // btnRutinOkClick replace it instead of adding a new one.
    if (AItem)
        edtRutinAdi->setText(AItem->text());
}

void TfrmPrintTanim::btnRutinOkClick() {
    // Blank input is ignored and leaves both the list and its selection alone, so the list never
    // receives an empty row from here.
    const QString name = edtRutinAdi->text().trimmed();
    if (name.isEmpty())
        return;
    // The selection decides between replacing and adding. With rows A and B, typing C while A is
    // selected gives C, B; with nothing selected it gives A, B, C. Replacing in place matters
    // because the order of the rows is the order of the data sets in the design.
    QListWidgetItem *selected =
        lstRutinAdi->selectedItems().isEmpty() ? nullptr : lstRutinAdi->selectedItems().first();
    if (selected)
        selected->setText(name);
    else
        lstRutinAdi->addItem(name);
    // Without this the row would stay selected and the next routine typed would overwrite it.
    lstRutinAdi->clearSelection();
    lstRutinAdi->setCurrentItem(nullptr);
    edtRutinAdi->clear();
}

void TfrmPrintTanim::btnRutinDelClick() {
    // Deleting a QListWidgetItem also takes it out of its list widget. With nothing selected, only
    // the edit below is cleared.
    if (!lstRutinAdi->selectedItems().isEmpty())
        delete lstRutinAdi->selectedItems().first();
    lstRutinAdi->clearSelection();
    lstRutinAdi->setCurrentItem(nullptr);
    edtRutinAdi->clear();
}

QStringList TfrmPrintTanim::Procedures() const {
    // Both the save's catalogue check and the adapter's Read take the names from here, so what is
    // checked is what is stored. The rows are already trimmed, as each place that fills the list
    // trims first.
    QStringList out;
    for (int i = 0; i < lstRutinAdi->count(); ++i)
        out << lstRutinAdi->item(i)->text();
    return out;
}

bool TfrmPrintTanim::btnSaveClick() {
    // The base's own checks come first and can end the save. After them only the first error found
    // is kept, since each later check runs only while the text is still empty.
    if (!TfrmTanim::btnSaveClick())
        return false;
    QString error = BoundRequiredError();
    if (error.isEmpty() && !IsPlainFileName(edtDosyaAdi->text().trimmed()))
        error = kFileNameOnly;
    if (error.isEmpty() && lstRutinAdi->count() == 0)
        error = QStringLiteral("Rutin Bilgileri Boş Geçilemez.!");
    if (error.isEmpty())
        // Printing opens these procedures for whoever prints: only read
        // procedures may be named, never one that writes.
        for (const QString &name : Procedures()) {
            // A name the catalogue does not know is refused just like one that writes, and the
            // message names the first such routine.
            const TProcDef *def = Connection().Catalogue().Find(name);
            if (!def || !def->ReadOnly) {
                error = name + kNotReadProcedure;
                break;
            }
        }
    if (!error.isEmpty()) {
        Prompt().ErrorBox(error);
        return false;
    }
    return SaveRecord(QStringLiteral("Yazdırma Tanımı Kaydedilemedi.!\r\nHata : "), [this] {
        // An empty ID means the record has not been stored yet: it is inserted, otherwise updated.
        const bool isNew = edtID->text().isEmpty();
        spDo->SetProcedureName(isNew ? QStringLiteral("SP_PRINT_DESIGN_INSERT;1")
                                     : QStringLiteral("SP_PRINT_DESIGN_UPDATE;1"));
        // The parameters belong to the procedure named above, so they are refreshed after the name
        // is set and before the record's values go in.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}

void TfrmPrintTanim::grdListDblClick() {
    // Needs a called record as well as an open list standing on a row, because the design's data
    // is read from spBrowse and not from the edits.
    if (edtID->text().isEmpty() || !spBrowse->Active() || spBrowse->Eof()) {
        ShowMessageForm(QStringLiteral("Lütfen Dizayn Edilecek Kaydı Çağırınız.!"), mtWarning);
        return;
    }
    const QString dosyaAdi = spBrowse->FieldByName(QStringLiteral("DOSYAADI")).AsString();
    const QString procedures = spBrowse->FieldByName(QStringLiteral("PROCEDURES")).AsString();
    // Owned by this function and destroyed on every return, so the report hook may use the entry
    // only during its call.
    std::unique_ptr<TPrintItem> item;
    try {
        item = std::make_unique<TPrintItem>(
            dosyaAdi, procedures, spBrowse->FieldByName(QStringLiteral("ISPREVIEW")).AsBoolean(),
            spBrowse->FieldByName(QStringLiteral("ISPRINTER")).AsBoolean(), false, true,
            &Connection(), dmdPrj ? dmdPrj->connMrk : nullptr);
    } catch (const EDatabaseError &e) {
        // Name the procedure the connection does not know.
        for (const QString &part : procedures.split(QLatin1Char(','))) {
            // If every listed name is known to the catalogue, the loop finds no culprit and the
            // message after it quotes the whole list.
            const QString name = part.trimmed();
            if (!name.isEmpty() && !Connection().Catalogue().Contains(name)) {
                ShowMessageForm(name + kProcedureFailed + e.Message, mtError);
                return;
            }
        }
        ShowMessageForm(procedures + kProcedureFailed + e.Message, mtError);
        return;
    }
    // Each procedure is opened without an ID: a print procedure must accept a
    // missing "@ID" for designing. Only read procedures are run.
    for (int k = 0; k < item->StoredProcCount(); ++k) {
        TStoredProc &sp = item->StoredProc(k);
        // All routines are checked before the first is opened, so a writing one at the end of the
        // list stops the run before anything is executed.
        const TProcDef *def = Connection().Catalogue().Find(sp.ProcedureName());
        if (!def || !def->ReadOnly) {
            ShowMessageForm(item->ProcedureNames().at(k) + kNotReadProcedure, mtError);
            return;
        }
    }
    for (int k = 0; k < item->StoredProcCount(); ++k) {
        TStoredProc &sp = item->StoredProc(k);
        try {
            // Closed before its parameters are refreshed and it is opened anew, so the design sees
            // fresh rows. The first routine that fails ends the run, and the designer is not
            // opened.
            sp.Close();
            sp.Parameters.Refresh();
            sp.Open();
        } catch (const EDatabaseError &e) {
            ShowMessageForm(item->ProcedureNames().at(k) + kProcedureFailed + e.Message, mtError);
            return;
        }
    }
    // The report engine designs an entry marked for design; without one
    // installed there is nothing to open.
    if (const auto &hook = Hooks().Print.Report)
        hook(*item, 0);
}

void RegisterPrintDesignForms() {
    // The string is the key the form is looked up by, the same as the object name set in its
    // constructor.
    RegisterForm<TfrmPrintTanim>(QStringLiteral("frmPrintTanim"));
}
