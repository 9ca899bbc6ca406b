/*
 * Loads the addresses of one user and region into a grid, lets their route numbers be changed in
 * memory and writes them back on request. btnRaporClick fills fRows from the procedure, and from
 * then on fRows is the master copy: an edit builds a new set from it, ShowRows hands that to the
 * grid, and btnKaydetClick saves from it. Renumbering and saving do nothing until a run has set
 * fOpen.
 */
#include "accounts/reports/UserCariRotaRapor.h"
#include "accounts/lookups/CariLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace {
const QString kRotaNo = QStringLiteral("ROTANO");

// A null caption falls back to the field name. Captions are read as UTF-8 because they hold
// Turkish letters, while the field names are plain ASCII.
std::vector<TReportColumn> Columns() {
    auto column = [](const char *AField, const char *ACaption, bool AVisible) {
        TReportColumn c;
        c.FieldName = QLatin1String(AField);
        c.Caption = ACaption ? QString::fromUtf8(ACaption) : c.FieldName;
        c.Visible = AVisible;
        return c;
    };
    TReportColumn rota = column("ROTANO", "Rota No", true);
    rota.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    std::vector<TReportColumn> c{
        column("ID", nullptr, false),        column("ADRESID", nullptr, false),
        column("CARIID", nullptr, false),    column("CARIKODU", "Cari Kodu", true),
        column("CARIADI", "Cari Adı", true), rota,
        column("ADRES", "Adres", true)};
    for (const char *hidden :
         {"BAKIYE", "KREDILIMITI", "RISKLIMITI", "VERGIDAIRESI", "VERGINO", "IL", "ILCE", "SUBEADI",
          "BOLGE", "POSTAKODU", "ODEMEGUNU", "BOLGEID", "TELEFON", "ISMERKEZ"})
        c.push_back(column(hidden, nullptr, false));
    return c;
}
} // namespace

TfrmUserCariRotaRapor::TfrmUserCariRotaRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmUserCariRotaRapor"));
    setWindowTitle(QStringLiteral("Kullanıcı Cari Rota Raporu"));
    // The report is chosen by user and region alone, so the inherited period fields are hidden.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblIlkTarih, edtIlkTarih, lblSonTarih, edtSonTarih})
        w->setVisible(false);
    QHBoxLayout *row = AddCriteriaRow();
    TLookupField &user =
        AddCriteriaLookup(row, QStringLiteral("edtUser"), QStringLiteral("Kullanıcı Adı"),
                          QStringLiteral("edtUserID"))
            .Pick(Hooks().Session.PickUser);
    edtUser = user.NameEdit();
    edtUserID = user.IDEdit();
    TLookupField &bolge =
        AddCriteriaLookup(row, QStringLiteral("edtBolge"), QStringLiteral("Bölge Adı"),
                          QStringLiteral("edtBolgeID"))
            .List<TfrmlstBolge>(QStringLiteral("BOLGE"));
    edtBolge = bolge.NameEdit();
    edtBolgeID = bolge.IDEdit();
    btnKaydet = new QPushButton(QStringLiteral("Rota Bilgilerini Kaydet"), pnlTop);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    row->addWidget(btnKaydet);
    row->addStretch(1);
    connect(btnKaydet, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnKaydetClick(); }); });

    grdListDBTableView1->SetColumns(Columns());
    // Grouping and sorting are switched off for the view, and the model gets ROTANO ascending as
    // its one sort field, so the list reads as a visiting order.
    grdListDBTableView1->SetGroupingEnabled(false);
    grdListDBTableView1->SetGroupPanelVisible(false);
    grdListDBTableView1->SetSortingEnabled(false);
    grdListDBTableView1->Model()->SetSortFields({{kRotaNo, Qt::AscendingOrder}});
    grdListDBTableView1->Model()->SetCellColorHook([](int, const QString &AFieldName) {
        return AFieldName == kRotaNo ? QColor(219, 250, 217) : QColor();
    });

    popList->addSeparator();
    // One action serves menu and keyboard: popList shows it, and adding it to grdList with this
    // shortcut context makes Ctrl plus the key work while the focus is in the grid or a child of
    // it. The type of AWork is deduced, so a handler may return a value, which is dropped.
    auto add = [this](const char *AName, const QString &AText, Qt::Key AKey, auto AWork) {
        QAction *action = popList->addAction(AText);
        action->setObjectName(QLatin1String(AName));
        action->setShortcut(QKeySequence(Qt::CTRL | AKey));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grdList->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, AWork] { Guarded([this, AWork] { (this->*AWork)(); }); });
        return action;
    };
    mnuSirala = add("mnuSirala", QStringLiteral("Aktif Kayıttan Sonrasını Sırala"), Qt::Key_K,
                    &TfrmUserCariRotaRapor::mnuSiralaClick);
    mnuKullaniciKarti = add("mnuKullaniciKarti", QStringLiteral("Kullanıcı Kartına Git"), Qt::Key_S,
                            &TfrmUserCariRotaRapor::mnuKullaniciKartiClick);
    mnuCariKarti = add("mnuCariKarti", QStringLiteral("Cari Kartına Git"), Qt::Key_C,
                       &TfrmUserCariRotaRapor::mnuCariKartiClick);
    FormCreate();
}

TfrmUserCariRotaRapor::~TfrmUserCariRotaRapor() = default;

bool TfrmUserCariRotaRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    if (edtUserID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Kullanıcı Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    if (edtBolgeID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Bölge Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    // The old rows are dropped before the procedure runs, so a failed run leaves nothing to
    // renumber or save. The checks above return earlier and keep the last run's rows and edits.
    fOpen = false;
    fRows = TDataSet();
    BeginRun(*spBrowse, QStringLiteral("SP_CARI_MAIN_USER_ADRES_BROWSE;1"));
    spBrowse->ParamByName(QStringLiteral("@USERID")) = edtUserID->text().trimmed();
    spBrowse->ParamByName(QStringLiteral("@BOLGEID")) = edtBolgeID->text().trimmed();
    if (!OpenReport(*spBrowse))
        return false;
    // The rows live in memory from here on; the procedure is not asked again
    // until the next run.
    const TDataSet &data = grdListDBTableView1->Model()->Data();
    // Rows get a running number from 1 in a new first column ID. Name and value both go in front,
    // so columns and values stay aligned: a third row (A, B) becomes (3, A, B).
    QStringList columns{QStringLiteral("ID")};
    columns << data.Columns();
    fRows = TDataSet(columns);
    for (int i = 0; i < data.RecordCount(); ++i) {
        std::vector<QVariant> r{i + 1};
        r.insert(r.end(), data.Row(i).begin(), data.Row(i).end());
        fRows.AddRow(std::move(r));
    }
    fOpen = true;
    ShowRows();
    return true;
}

void TfrmUserCariRotaRapor::ShowRows() {
    grdListDBTableView1->SetData(fRows);
}

// The data set's rows are read-only once added: a change makes a new set.
static TDataSet WithRotaNo(const TDataSet &ARows,
                           const std::function<QVariant(int, const QVariant &)> &ANo) {
    // Asks ANo once per row, from first to last; mnuSiralaClick counts on that order, since its
    // callback hands out the next number as it goes. ARows must contain ROTANO, because the column
    // index goes straight into the row.
    const int column = ARows.ColumnIndex(QStringLiteral("ROTANO"));
    TDataSet changed(ARows.Columns());
    for (int i = 0; i < ARows.RecordCount(); ++i) {
        std::vector<QVariant> r = ARows.Row(i);
        r[size_t(column)] = ANo(i, r[size_t(column)]);
        changed.AddRow(std::move(r));
    }
    return changed;
}

// Changes one row and leaves the others alone, so two rows can end up with the same number. ARow
// counts in fRows order, and an index outside it is ignored.
void TfrmUserCariRotaRapor::SetRotaNo(int ARow, int ARotaNo) {
    if (ARow < 0 || ARow >= fRows.RecordCount())
        return;
    fRows = WithRotaNo(fRows, [&](int AIndex, const QVariant &AOld) {
        return AIndex == ARow ? QVariant(ARotaNo) : AOld;
    });
    ShowRows();
}

void TfrmUserCariRotaRapor::mnuSiralaClick() {
    if (!fOpen || fRows.RecordCount() == 0)
        return;
    const int focused = grdListDBTableView1->FocusedRow();
    if (focused < 0 || focused >= fRows.RecordCount())
        return;
    const int n = TField(fRows.Row(focused)[size_t(fRows.ColumnIndex(kRotaNo))]).AsInteger();
    // The focused row keeps n; other rows numbered n or higher get n + 1, n + 2 and so on in the
    // order they stand in fRows, not by their old numbers. With 1, 2, 2, 5 and the second row
    // focused, n is 2: the first row stays 1, the third becomes 3 and the fourth 4. Gaps close and
    // duplicates part.
    int next = n;
    fRows = WithRotaNo(fRows, [&](int AIndex, const QVariant &AOld) {
        return AIndex != focused && TField(AOld).AsInteger() >= n ? QVariant(++next) : AOld;
    });
    ShowRows();
    grdListDBTableView1->FocusRow(focused);
    // The completion text is the house's own, as it always read here.
    ShowMessageForm(QStringLiteral("İşlem Tamamland,"), mtOk);
}

bool TfrmUserCariRotaRapor::btnKaydetClick() {
    if (!fOpen || fRows.RecordCount() == 0)
        return false;
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Kayıt İşlemini Gerçekleştirmek İstiyor musunuz?")))
        return false;
    const int adres = fRows.ColumnIndex(QStringLiteral("ADRESID"));
    const int rota = fRows.ColumnIndex(kRotaNo);
    try {
        // One transaction spans the whole loop, and Commit is reached only after the last row has
        // gone through. Unchanged rows are written too, since fRows does not record which ones
        // were edited.
        TTransactionScope scope(Connection());
        prgRapor->setMaximum(fRows.RecordCount());
        lblInfo->setText(QStringLiteral("Bilgiler Kaydediliyor.Lütfen Bekleyiniz..."));
        for (int i = 0; i < fRows.RecordCount(); ++i) {
            prgRapor->setValue(i + 1);
            QApplication::processEvents();
            // Only the route number: the address's other columns stay as stored.
            BeginRun(*spDo, QStringLiteral("SP_CARI_ADRES_ROTANO_UPDATE;1"));
            spDo->ParamByName(QStringLiteral("@ID")) = fRows.Row(i)[size_t(adres)];
            spDo->ParamByName(QStringLiteral("@ROTANO")) = fRows.Row(i)[size_t(rota)];
            spDo->ExecProc();
        }
        scope.Commit();
    } catch (const EDatabaseError &e) {
        // A failing row skips Commit, and scope is already destroyed when this handler runs,
        // before the message box waits for the user. fRows is untouched, so the edits remain and
        // saving can be tried again.
        prgRapor->setValue(0);
        lblInfo->setText(e.Message);
        ShowMessageForm(QStringLiteral("Rota Bilgisi Kaydedilemedi.!\r\nHata : ") + e.Message,
                        mtError);
        return false;
    }
    grdListDBTableView1->FocusRow(0);
    prgRapor->setValue(0);
    lblInfo->clear();
    ShowMessageForm(QStringLiteral("İşlem Tamamlandı"), mtOk);
    return true;
}

void TfrmUserCariRotaRapor::mnuKullaniciKartiClick() {
    // Uses the user in the criteria field now, who can differ from the one the listed rows were
    // loaded for.
    if (grdListDBTableView1->RowCount() > 0 && !edtUserID->text().trimmed().isEmpty())
        OpenDefinitionForm(QLatin1Char('U'), edtUserID->text().trimmed());
}

void TfrmUserCariRotaRapor::mnuCariKartiClick() {
    const QString id = FocusedValue(QStringLiteral("CARIID"));
    if (!id.isEmpty())
        OpenDefinitionForm(QLatin1Char('C'), id);
}
