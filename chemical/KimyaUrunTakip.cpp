/*
 * Edits a tracking document whose lines are shown not as rows but as ticks in a matrix, one column
 * per process group and one cell per type. BuildMatrix fills the matrix and the grid of
 * responsible persons from the definition tables. ShowLines then turns the document's lines into
 * ticks, and TakeLines turns the ticks back into lines for the save. The group's ID links the two
 * grids: it sits in the matrix header and in a hidden column of the persons' grid. The matrix has
 * to be built before lines can be shown in it.
 */
#include "chemical/KimyaUrunTakip.h"
#include "accounts/lookups/CariLists.h"
#include "chemical/ChemicalLists.h"
#include "chemical/ChemicalShared.h"
#include "chemical/KimyaBelgeleri.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/lookups/StokLists.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Keys of the map stored in each type's cell. The ID key is what tells a type's cell from an empty
// one below a shorter column, so SetTicked relies on its presence.
const QString kTypeID = QStringLiteral("ID");
const QString kTicked = QStringLiteral("TICKED");
// A ticked type stands out the way a chosen row of a list does.
const QColor kTickedColor = QColor(0x8A, 0xDE, 0xF7);

} // namespace

TfrmKimyaUrunTakip::TfrmKimyaUrunTakip(QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKimyaUrunTakip"));
    setWindowTitle(QStringLiteral("Kimya Ürün Takip Formu"));

    TFieldGrid grid(pnlTop);
    edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                         QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, QStringLiteral("edtBelgeTarihi"), QStringLiteral("BELGETARIHI"),
                            QStringLiteral("Belge Tarihi"));
    TLookupField &stok = AddLookup(grid, QStringLiteral("edtStokKodu"), QStringLiteral("Stok Kodu"),
                                   QStringLiteral("STOKKODU"), QStringLiteral("edtStokID"),
                                   QStringLiteral("STOKID"));
    edtStokKodu = stok.NameEdit();
    edtStokID = stok.IDEdit();
    // STOKADI is no column of the document's table; the list procedure joins it in, so the edit is
    // there to show it, not to store it.
    edtStokAdi = AddField<QLineEdit>(grid, QStringLiteral("edtStokAdi"), QStringLiteral("STOKADI"),
                                     QStringLiteral("Stok Adı"))
                     .LoadOnly();
    edtStokAdi->setReadOnly(true);
    stok.List<TfrmlstStok>(QStringLiteral("STOKKODU"), false, QStringLiteral("ID"), QString(),
                           QString())
        .Takes(QStringLiteral("STOKADI"), edtStokAdi);
    TLookupField &cari =
        AddLookup(grid, QStringLiteral("edtCariAdi"), QStringLiteral("Cari Adı"),
                  QStringLiteral("CARIADI"), QStringLiteral("edtCariID"), QStringLiteral("CARIID"));
    edtCariAdi = cari.NameEdit();
    edtCariID = cari.IDEdit();
    cari.List<TfrmlstCari>(QStringLiteral("CARIADI"), false, QString(), QString(), QString());
    edtMiktar = AddField<TNumberEdit>(grid, QStringLiteral("edtMiktar"), QStringLiteral("MIKTAR"),
                                      QStringLiteral("Miktar"));
    // Six decimals, as many as the MIKTAR column of TBL_KIMYA_URUN_TAKIP_MAIN is declared with.
    edtMiktar->SetDecimalPlaces(6);
    edtMiktar->SetDisplayFormat(QStringLiteral("######.######"));
    mMoAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("mMoAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    // The two persons are optional; Delete empties a choice.
    auto sorumlu = [&](const char *AName, const char *ANameColumn, const char *ACaption,
                       const char *AIDName, const char *AIDColumn) -> TLookupField & {
        // The captions contain Ü and ü, which take two bytes each in UTF-8, and QLatin1String
        // would read every byte as a character of its own. The object and column names are plain
        // ASCII, so it is enough for them.
        return AddLookup(grid, QLatin1String(AName), QString::fromUtf8(ACaption),
                         QLatin1String(ANameColumn), QLatin1String(AIDName),
                         QLatin1String(AIDColumn))
            .List<TfrmlstKimyaSorumlu>(QStringLiteral("ADISOYADI"))
            .UnsetWhenBlank()
            .ClearsOnDelete();
    };
    TLookupField &urun = sorumlu("edtUrunSorumlu", "URUNSORUMLUADI", "Ürün Sorumlusu",
                                 "edtUrunSorumluID", "URUNSORUMLUID");
    edtUrunSorumlu = urun.NameEdit();
    edtUrunSorumluID = urun.IDEdit();
    TLookupField &sevk = sorumlu("edtSevkSorumlu", "SEVKSORUMLUADI", "Sevk Sorumlusu",
                                 "edtSevkSorumluID", "SEVKSORUMLUID");
    edtSevkSorumlu = sevk.NameEdit();
    edtSevkSorumluID = sevk.IDEdit();
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this, [this] { edtBelgeKoduLookup(); });

    pgGrid->setTabText(0, QStringLiteral("İşlem Tipleri"));
    tbsSorumlu = new QWidget(pgGrid);
    tbsSorumlu->setObjectName(QStringLiteral("tbsSorumlu"));
    auto *layout = new QVBoxLayout(tbsSorumlu);
    grdSorumlu = new TDocumentGrid(tbsSorumlu);
    grdSorumlu->setObjectName(QStringLiteral("grdSorumlu"));
    layout->addWidget(grdSorumlu);
    pgGrid->addTab(tbsSorumlu, QStringLiteral("Sorumlu Tanımları"));
    grdSorumlu->SetColCount(5);
    grdSorumlu->SetRowCount(1);
    const QStringList heads{QStringLiteral("No"), QStringLiteral("İşlem Grubu"),
                            QStringLiteral("Sorumlu Adı Soyadı"), QStringLiteral("SorumID"),
                            QString()};
    for (int c = 0; c < heads.size(); ++c)
        grdSorumlu->SetCells(c, 0, heads[c]);
    grdSorumlu->SetColWidth(colGrup, 250);
    grdSorumlu->SetColWidth(colSorumlu, 250);
    // Width 0 hides the two ID columns; the code still reads the person and the group from them.
    grdSorumlu->SetColWidth(colSorumID, 0);
    grdSorumlu->SetColWidth(colGrupID, 0);
    grdSorumlu->SetBoldMaroonHeader();
    grdSorumlu->OnKeyDown = [this](QKeyEvent *AKey) {
        if (AKey->key() == Qt::Key_F10) {
            grdSorumluLookup();
            return true;
        }
        if (AKey->key() == Qt::Key_Delete || AKey->key() == Qt::Key_Backspace) {
            // Just the person is removed. The group cells stay, so SorumluRow still finds the row
            // and TakeLines gives the group's lines a NULL person.
            const int row = grdSorumlu->Row();
            grdSorumlu->SetCells(colSorumlu, row, QString());
            grdSorumlu->SetCells(colSorumID, row, QString());
            return true;
        }
        return false;
    };
    connect(pgGrid, &QTabWidget::currentChanged, this, [this](int AIndex) {
        // The tab is recognised by its widget, not by its index. When no group has a person the
        // grid holds just its header, and there is no row 1 to select.
        if (pgGrid->widget(AIndex) == tbsSorumlu && grdSorumlu->RowCount() > 1) {
            grdSorumlu->SelectCell(colSorumlu, 1);
            grdSorumlu->setFocus();
        }
    });

    // A type is ticked with a click or Space on its cell.
    grdMain->OnCellColor = [this](int ACol, int ARow) {
        return IsTicked(ACol, ARow) ? kTickedColor : QColor();
    };
    connect(grdMain, &QAbstractItemView::clicked, this, [this](const QModelIndex &AIndex) {
        // The view's model counts data rows from 0, while the grid counts its header as row 0. A
        // click on the first type gives model row 0, which is grid row 1; the column needs no
        // shift.
        const int row = AIndex.row() + 1;
        SetTicked(AIndex.column(), row, !IsTicked(AIndex.column(), row));
    });
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        if (AKey->key() != Qt::Key_Space)
            return false;
        // SetTicked ignores the header, column 0 and empty cells, so Space needs no check of its
        // own.
        SetTicked(grdMain->Col(), grdMain->Row(), !IsTicked(grdMain->Col(), grdMain->Row()));
        return true;
    };

    auto *stokKarti = popGrid->addAction(QStringLiteral("Stok Kartına Git"));
    stokKarti->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(stokKarti, &QAction::triggered, this, [this] {
        if (!edtStokID->text().trimmed().isEmpty())
            OpenDefinitionForm(QLatin1Char('S'), edtStokID->text().trimmed());
    });

    // Clear comes last because BuildMatrix writes to both grids and reads from the connection. A
    // new form thus opens with today's date, a quantity of 1 and the current matrix.
    BindDocument(KimyaUrunTakipBelgesi());
    FormCreate();
    Clear();
}

bool TfrmKimyaUrunTakip::IsTicked(int ACol, int ARow) const {
    if (ACol < 1 || ARow < 1)
        return false;
    // A cell without a map yields an empty one, and its missing key reads as false, so empty cells
    // count as not ticked.
    return grdMain->Objects(ACol, ARow).toMap().value(kTicked).toBool();
}

void TfrmKimyaUrunTakip::SetTicked(int ACol, int ARow, bool ATicked) {
    if (ACol < 1 || ARow < 1)
        return;
    // toMap returns a copy, so the changed map has to be stored back with SetObjects.
    QVariantMap cell = grdMain->Objects(ACol, ARow).toMap();
    if (!cell.contains(kTypeID))
        return; // an empty cell has no box
    cell.insert(kTicked, ATicked);
    grdMain->SetObjects(ACol, ARow, cell);
    // The tick changes the stored map, not the cell's text. OnCellColor derives the colour from
    // that map, so a repaint is requested here.
    grdMain->viewport()->update();
    IsModified = true;
}

int TfrmKimyaUrunTakip::GroupColumn(qint64 AGroupID) const {
    // The group's ID is in the header cell's object, put there by BuildMatrix. Column 0 holds the
    // row numbers and is skipped.
    for (int c = 1; c < grdMain->ColCount(); ++c)
        if (grdMain->Objects(c, 0).toLongLong() == AGroupID)
            return c;
    return -1;
}

int TfrmKimyaUrunTakip::SorumluRow(qint64 AGroupID) const {
    // A group for which no person is defined has no row, so callers must be ready for -1.
    for (int r = 1; r < grdSorumlu->RowCount(); ++r)
        if (IdOf(grdSorumlu->Cells(colGrupID, r)) == AGroupID)
            return r;
    return -1;
}

// The defaults are set after the base's clearing. Rebuilding the matrix drops the ticks and also
// picks up groups and types defined since the last call.
void TfrmKimyaUrunTakip::Clear() {
    TfrmGridTanim::Clear();
    edtBelgeTarihi->SetDate(QDate::currentDate());
    edtMiktar->SetValue(1);
    BuildMatrix();
}

// The matrix as the type table holds it now: one column per group, a new one
// whenever the group changes from one row to the next.
void TfrmKimyaUrunTakip::BuildMatrix() {
    grdMain->BeginUpdate();
    // The filter stays off while rows are removed and added, and comes back once the matrix is
    // complete.
    grdMain->SetFilterActive(false);
    grdMain->ClearRows(1);
    grdMain->SetColCount(1);
    grdMain->SetRowCount(1);
    grdMain->SetCells(0, 0, QStringLiteral("NO"));
    grdSorumlu->ClearRows(1);
    grdSorumlu->SetRowCount(1);

    TStoredProc types(&Connection());
    // No parameter is given a value, so the list returns the types of all groups, ordered by group
    // and then by ID.
    types.SetProcedureName(QStringLiteral("SP_KIMYA_ISLEM_GRUP_DETAY_LIST;1"));
    types.Parameters.Refresh();
    types.Open();
    qint64 lastGroup = 0;
    int col = 0;
    int row = 0;
    for (; !types.Eof(); types.Next()) {
        const qint64 group = types.FieldByName(QStringLiteral("ISLEMGRUPID")).AsLargeInt();
        // Testing col for 0 makes the first record open a column whatever its group is. For
        // records with the groups 3, 3, 5 the first opens column 1 and fills row 1, the second
        // fills row 2, and the third opens column 2 and starts again at row 1. The grid then has
        // three rows, the header included.
        if (col == 0 || group != lastGroup) {
            lastGroup = group;
            col = grdMain->ColCount();
            grdMain->SetColCount(col + 1);
            const QString name = types.FieldByName(QStringLiteral("GRUPADI")).AsString();
            grdMain->SetCells(col, 0, name);
            // GroupColumn and TakeLines identify the group by this object, not by the caption.
            grdMain->SetObjects(col, 0, group);
            grdMain->SetColWidth(col, 150);
            grdMain->SetColumnEditor(col, TGridEditor::None);
            grdMain->SetColumnReadOnly(col, true);
            row = 0;
            AddSorumluRow(group, name);
        }
        ++row;
        // The grid grows to the longest column; shorter ones leave cells without a map below their
        // last type.
        if (row >= grdMain->RowCount())
            grdMain->SetRowCount(row + 1);
        grdMain->SetCells(col, row,
                          QStringLiteral("  ") +
                              types.FieldByName(QStringLiteral("ISLEMTIPI")).AsString());
        grdMain->SetObjects(
            col, row,
            QVariantMap{{kTypeID, types.FieldByName(QStringLiteral("ID")).AsLargeInt()},
                        {kTicked, false}});
    }
    grdMain->SetFilterActive(true);
    grdMain->EndUpdate();
    grdMain->Renumber();
    grdSorumlu->Renumber();
}

void TfrmKimyaUrunTakip::AddSorumluRow(qint64 AGroupID, const QString &AGroupName) {
    TStoredProc persons(&Connection());
    persons.SetProcedureName(QStringLiteral("SP_KIMYA_SORUMLU_TANIM_LIST;1"));
    persons.Parameters.Refresh();
    persons.ParamByName(QStringLiteral("@ISLEMGRUPID")) = AGroupID;
    persons.Open();
    // A group without persons gets no row, so its lines are taken without a person.
    if (persons.IsEmpty())
        return;
    const int row = grdSorumlu->AddRow();
    grdSorumlu->SetCells(colGrup, row, AGroupName + QStringLiteral(" SORUMLUSU "));
    grdSorumlu->SetCells(colGrupID, row, QString::number(AGroupID));
    // The only person of a group is proposed for a new document; a loaded
    // one shows whom it stored.
    if (persons.RecordCount() == 1 && !fLoading) {
        grdSorumlu->SetCells(colSorumlu, row,
                             persons.FieldByName(QStringLiteral("ADISOYADI")).AsString());
        grdSorumlu->SetCells(colSorumID, row, persons.FieldByName(QStringLiteral("ID")).AsString());
    }
}

// While the base handles the new ID, the flag keeps AddSorumluRow from proposing a person, which
// would otherwise stand in for one the document does not have. The destructor of the local struct
// resets it on each way out, an exception included.
void TfrmKimyaUrunTakip::edtIDChange() {
    fLoading = true;
    struct TReset {
        bool &Flag;
        ~TReset() { Flag = false; }
    } reset{fLoading};
    TfrmGridTanim::edtIDChange();
}

// The lines tick the matrix: each line's group column, its type's row; the
// group's person comes with the line.
void TfrmKimyaUrunTakip::ShowLines() {
    for (const TDocumentRow &line : Document().Lines()) {
        const qint64 group = line.Id(QStringLiteral("ISLEMGRUPID"));
        // TakeLines gives all lines of a group the same person, so writing the cell again for a
        // further line of that group changes nothing.
        if (const int row = SorumluRow(group); row > 0) {
            const bool none = line.IsNull(QStringLiteral("SORUMLUID"));
            grdSorumlu->SetCells(colSorumlu, row,
                                 none ? QString() : line.Text(QStringLiteral("SORUMLUADI")));
            grdSorumlu->SetCells(colSorumID, row,
                                 none ? QString()
                                      : QString::number(line.Id(QStringLiteral("SORUMLUID"))));
        }
        // For a group without a column this is -1, and the search below then ends before its first
        // step.
        const int col = GroupColumn(group);
        for (const TDocumentRow &process : line.Children()) {
            const qint64 type = process.Id(QStringLiteral("ISLEMTIPID"));
            for (int r = 1; col > 0 && r < grdMain->RowCount(); ++r)
                if (grdMain->Objects(col, r).toMap().value(kTypeID).toLongLong() == type)
                    SetTicked(col, r, true);
        }
    }
}

// One line per ticked cell, row by row and column by column within a row,
// with the group's person and the type as its child.
void TfrmKimyaUrunTakip::TakeLines() {
    // The lines are made anew from the ticks, so an unticked type simply has no line any more.
    // With ticks in row 1 of columns 1 and 2 and in row 2 of column 1, three lines result, in that
    // order.
    Document().Lines().clear();
    for (int r = 1; r < grdMain->RowCount(); ++r)
        for (int c = 1; c < grdMain->ColCount(); ++c) {
            if (!IsTicked(c, r))
                continue;
            const qint64 group = grdMain->Objects(c, 0).toLongLong();
            const int sorumluRow = SorumluRow(group);
            const QString person =
                sorumluRow > 0 ? grdSorumlu->Cells(colSorumID, sorumluRow).trimmed() : QString();
            TDocumentRow &line = Document().AddLine();
            line.Set(QStringLiteral("ISLEMGRUPID"), group);
            // A missing person becomes NULL and not 0, because SORUMLUID refers to a row of the
            // persons' table.
            line.Set(QStringLiteral("SORUMLUID"),
                     person.isEmpty() ? QVariant() : QVariant(IdOf(person)));
            // What a failure of the line names.
            line.Set(QStringLiteral("SATIR"), r);
            line.Set(QStringLiteral("ISLEMTIPI"), grdMain->Cells(c, r));
            line.AddChild().Set(QStringLiteral("ISLEMTIPID"),
                                grdMain->Objects(c, r).toMap().value(kTypeID).toLongLong());
        }
}

void TfrmKimyaUrunTakip::DocumentSaved() {
    ReloadAfterSave(*this, Document().ID());
}

void TfrmKimyaUrunTakip::SaveAs() {
    // A no leaves the form as it is; the ID and the code are emptied only after a yes.
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    edtID->clear();
    edtBelgeKodu->clear();
    // The matrix keeps its ticks: the lines of the base's grid are not ours.
    DropFirstValue();
    SetIsLocked(false);
    DataColorControl(0);
}

void TfrmKimyaUrunTakip::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

void TfrmKimyaUrunTakip::edtBelgeKoduLookup() {
    TfrmlstKimyaUrunTakip list(this, &Connection());
    QString id;
    list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                       QStringLiteral("ID"), nullptr, QString());
    // A cancelled list or a blank ID leaves the open document in place.
    if (RunModal(list) == QDialog::Accepted && !id.trimmed().isEmpty())
        edtID->setText(id);
}

void TfrmKimyaUrunTakip::grdSorumluLookup() {
    const int row = grdSorumlu->Row();
    if (row < 1 || row >= grdSorumlu->RowCount())
        return;
    // The filter is a static member shared by all lists of this class, among them those behind the
    // product and dispatch persons. It is set before the list is created, and the reset object,
    // declared before the list, is destroyed after it. The filter therefore holds for the list's
    // whole life and is cleared on every return.
    TfrmlstKimyaSorumlu::IslemGrupFilter = grdSorumlu->Cells(colGrupID, row);
    struct TReset {
        ~TReset() { TfrmlstKimyaSorumlu::IslemGrupFilter.clear(); }
    } reset;
    TfrmlstKimyaSorumlu list(this, &Connection());
    QString id;
    QString name;
    list.SetParameters(
        TListTarget([&id](const QString &AText) { id = AText; }), QStringLiteral("ID"),
        TListTarget([&name](const QString &AText) { name = AText; }), QStringLiteral("ADISOYADI"));
    // The name and the ID go into the row together, or not at all, so the visible person and the
    // stored one stay the same.
    if (RunModal(list) != QDialog::Accepted || id.trimmed().isEmpty())
        return;
    grdSorumlu->SetCells(colSorumlu, row, name);
    grdSorumlu->SetCells(colSorumID, row, id);
}
