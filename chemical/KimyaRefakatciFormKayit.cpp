/*
 * The entry form of the companion document: header fields above, a grid of chemicals below, both
 * bound to KimyaRefakatciBelgesi. Choosing a tracking document fills the account, stock, quantity
 * and description of the header. In the grid, F10 or a typed stock name opens a list, and the
 * chosen row is copied into the cells, where hidden ID columns hold what is stored beside the
 * names that are shown. After a save the form reloads through ReloadAfterSave. Cells and edits
 * carry the data between these steps, so a name and its ID must be changed together.
 */
#include "chemical/KimyaRefakatciFormKayit.h"
#include "chemical/ChemicalLists.h"
#include "chemical/ChemicalShared.h"
#include "chemical/KimyaBelgeleri.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/text/TextRoutines.h"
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
#include <functional>

TfrmKimyaRefakatciFormKayit::TfrmKimyaRefakatciFormKayit(QWidget *parent, TConnection *AConn)
    : TfrmGridTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKimyaRefakatciFormKayit"));
    setWindowTitle(QStringLiteral("Kimya Refakatçi Formu"));

    TFieldGrid grid(pnlTop);
    // Shortens the many plain text fields. The cast draws the QLineEdit out of what AddField
    // returns, so the results fit the members directly.
    auto text = [&](const char *AName, const char *AColumn, const char *ACaption) {
        return static_cast<QLineEdit *>(AddField<QLineEdit>(
            grid, QLatin1String(AName), QLatin1String(AColumn), QString::fromUtf8(ACaption)));
    };
    edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                         QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"));
    edtBelgeTarihi =
        AddField<TDateEdit>(grid, QStringLiteral("edtBelgeTarihi"), QStringLiteral("BELGETARIHI"),
                            QStringLiteral("Belge Tarihi"));
    // The reference is kept because the lookup is completed further down, once the edits it fills
    // exist.
    TLookupField &takip = AddLookup(grid, QStringLiteral("edtTakipKodu"),
                                    QStringLiteral("Takip Kodu"), QStringLiteral("TAKIPKODU"),
                                    QStringLiteral("edtTakipID"), QStringLiteral("TAKIPID"));
    edtTakipKodu = takip.NameEdit();
    edtTakipID = takip.IDEdit();
    // The account and the stock come with the tracking document chosen.
    edtCariID = grid.Hidden(QStringLiteral("edtCariID"));
    // The edit is out of the user's sight but bound, so the account's ID is loaded and saved with
    // the document.
    Bind(edtCariID, QStringLiteral("CARIID"));
    edtCariKodu = text("edtCariKodu", "CARIKODU", "Cari Kodu");
    edtCariAdi = text("edtCariAdi", "CARIADI", "Cari Adı");
    edtMainStokID = grid.Hidden(QStringLiteral("edtMainStokID"));
    Bind(edtMainStokID, QStringLiteral("STOKID"));
    edtStokKodu = text("edtStokKodu", "STOKKODU", "Stok Kodu");
    edtStokAdi = text("edtStokAdi", "STOKADI", "Stok Adı");
    // These four only illustrate the two hidden IDs. The document kind declares no such header
    // columns, hence LoadOnly, and the edits are disabled so that a typed name can't contradict
    // its ID.
    for (QLineEdit *shown : {edtCariKodu, edtCariAdi, edtStokKodu, edtStokAdi}) {
        fBindings.Find(shown)->LoadOnly();
        shown->setEnabled(false);
    }
    edtMiktar = AddField<TNumberEdit>(grid, QStringLiteral("edtMiktar"), QStringLiteral("MIKTAR"),
                                      QStringLiteral("Ürün Miktarı"));
    edtMiktar->SetDecimalPlaces(6);
    edtMiktar->SetDisplayFormat(QStringLiteral("######.######"));
    // The person stays from the document shown before.
    TLookupField &sorumlu = AddLookup(grid, QStringLiteral("edtSorumlu"),
                                      QStringLiteral("Sorumlu Adı"), QStringLiteral("SORUMLUADI"),
                                      QStringLiteral("edtSorumluID"), QStringLiteral("SORUMLUID"))
                                .List<TfrmlstKimyaSorumlu>(QStringLiteral("ADISOYADI"))
                                .KeepOnClear();
    edtSorumlu = sorumlu.NameEdit();
    edtSorumluID = sorumlu.IDEdit();
    edtKumasYapisi = text("edtKumasYapisi", "KUMASINYAPISI", "Kumaşın Yapısı");
    edtPartiNo = text("edtPartiNo", "PARTINO", "Parti Numarası");
    edtDahiliSipNo = text("edtDahiliSipNo", "DAHILISIPARISNO", "Dahili Sipariş No");
    edtCasNo = text("edtCasNo", "KORVANECASNO", "Korvane Cas No");
    edtMakinaNo = text("edtMakinaNo", "MAKINANO", "Makina Numarası");
    mMoAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("mMoAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    // Attached this late because Takes needs the target edits, which were created after the lookup
    // itself.
    takip.List<TfrmlstKimyaUrunTakip>(QStringLiteral("BELGEKODU"));
    // The names on the left are columns of the tracking list, and each goes with the edit it
    // fills. ID, code and name travel together for both the account and the stock.
    for (const auto &[column, target] :
         {std::pair{"CARIID", edtCariID}, std::pair{"CARIKODU", edtCariKodu},
          std::pair{"CARIADI", edtCariAdi}, std::pair{"STOKID", edtMainStokID},
          std::pair{"STOKKODU", edtStokKodu}, std::pair{"STOKADI", edtStokAdi}})
        takip.Takes(QLatin1String(column), target);
    // These two need more than a text copy: the quantity is passed as a decimal, and the
    // description receives the text of the process types, not the ACIKLAMA of the tracking
    // document. Whatever the user had entered in either is replaced.
    takip.OnRow([this](const TDataSet &ARow) {
        edtMiktar->SetDecimal(ARow.FieldByName(QStringLiteral("MIKTAR")).AsDecimal());
        mMoAciklama->setPlainText(ARow.FieldByName(QStringLiteral("ISLEMTIPI")).AsString());
    });
    fKodComp = edtBelgeKodu;
    fTarihComp = edtBelgeTarihi;
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this, [this] { edtBelgeKoduLookup(); });

    // Row 0 holds the captions, so document lines start at row 1.
    grdMain->SetColCount(colCount);
    grdMain->SetCells(colNo, 0, QStringLiteral("No"));
    grdMain->SetCells(colID, 0, QStringLiteral("ID"));
    grdMain->SetCells(colIsDelete, 0, QStringLiteral("IsDelete"));
    const TGridEditor none = TGridEditor::None;
    // Ties grid columns to line columns of the document by name. Group, type and unit have no
    // editor because the pickers fill them, and the three ID columns get width 0. The stock name
    // can be typed, and grdMainCellValidate then resolves it to a stock.
    BindDocument(KimyaRefakatciBelgesi(),
                 {{colGrup, QStringLiteral("GRUPADI"), 150, none},
                  {colIslemTipi, QStringLiteral("ISLEMTIPI"), -1, none},
                  {colUrunAdi, QStringLiteral("STOKADI"), 200, TGridEditor::Text},
                  {colUrunAciklama, QStringLiteral("URUNACIKLAMA")},
                  {colMiktar, QStringLiteral("MIKTAR")},
                  {colBirim, QStringLiteral("BIRIM"), -1, none},
                  {colMiktarAciklama, QStringLiteral("MIKTARACIKLAMA")},
                  {colSure, QStringLiteral("SURE")},
                  {colIsi, QStringLiteral("ISI")},
                  {colAciklama, QStringLiteral("ACIKLAMA")},
                  {colStokID, QStringLiteral("STOKID"), 0},
                  {colIslemGrupID, QStringLiteral("ISLEMGRUPID"), 0},
                  {colIslemTipID, QStringLiteral("ISLEMTIPID"), 0}});
    // These two aren't part of the binding above, so their width is set to 0 by hand.
    for (int c : {colID, colIsDelete})
        grdMain->SetColWidth(c, 0);
    // True tells the grid that the key has been dealt with. While a cell is being edited, F10 is
    // left to the grid, so a half-typed value isn't overwritten by a list.
    grdMain->OnKeyDown = [this](QKeyEvent *AKey) {
        if (AKey->key() != Qt::Key_F10 || grdMain->IsEditing())
            return false;
        grdMainF10(grdMain->Col(), grdMain->Row());
        return true;
    };

    // The cards behind the row's stock and the header's account.
    auto jump = [this](const QString &ACaption, QKeyCombination AKey, QChar AType,
                       std::function<QString()> AID) {
        auto *action = popGrid->addAction(ACaption);
        action->setShortcut(QKeySequence(AKey));
        connect(action, &QAction::triggered, this, [AType, AID] {
            if (const QString id = AID().trimmed(); !id.isEmpty())
                OpenDefinitionForm(AType, id);
        });
    };
    jump(QStringLiteral("Stok Kartına Git"), Qt::CTRL | Qt::Key_S, QLatin1Char('S'),
         [this] { return grdMain->Cells(colStokID, grdMain->Row()); });
    jump(QStringLiteral("Cari Kartına Git"), Qt::CTRL | Qt::Key_C, QLatin1Char('C'),
         [this] { return edtCariID->text(); });

    // Clear comes last since it writes start values into the date and quantity edits, which must
    // exist by then.
    FormCreate();
    Clear();
}

// The base empties the form first; the start values follow, or they would be wiped again. A
// cleared form thus shows today's date and quantity 1.
void TfrmKimyaRefakatciFormKayit::Clear() {
    TfrmGridTanim::Clear();
    edtBelgeTarihi->SetDate(QDate::currentDate());
    edtMiktar->SetValue(1);
}

void TfrmKimyaRefakatciFormKayit::btnNewClick() {
    TfrmGridTanim::btnNewClick();
    edtBelgeKodu->setFocus();
}

// The column decides the list: colGrup offers the processes of the tracking document, and every
// column numbered colUrunAdi or higher offers the stocks. This compares column numbers, so a
// change in their order changes what F10 does.
void TfrmKimyaRefakatciFormKayit::grdMainF10(int ACol, int ARow) {
    // The caption row is no line of the document.
    if (ARow < 1)
        return;
    if (ACol >= colUrunAdi) {
        TfrmlstStok list(false, QStringLiteral("ID"), QString(), QString(), this, &Connection());
        QString id;
        // The list hands the chosen ID to the lambda; the name isn't needed because FillStock
        // reads the stock afresh.
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), nullptr, QString());
        if (RunModal(list) == QDialog::Accepted && !id.trimmed().isEmpty())
            FillStock(ARow, IdOf(id));
        return;
    }
    if (ACol != colGrup)
        return;
    // The processes offered belong to one tracking document, so without one there is nothing to
    // choose from, and the cursor is sent to its field.
    if (edtTakipID->text().trimmed().isEmpty()) {
        RefuseAt(QStringLiteral("Takip Kodu Seçimi Yapılmamış.!"), edtTakipKodu);
        return;
    }
    // The static has to be set before the list opens, as its spListBeforeOpen sends it to the
    // procedure. With "25" in edtTakipID, the processes of document 25 are requested.
    TfrmlstKimyaUrunTakipDetay::BelgeID = IdOf(edtTakipID->text());
    TfrmlstKimyaUrunTakipDetay list(this, &Connection());
    // No targets are given: four values are needed, so they are read below from the list's own row
    // set, after checking that it isn't empty.
    list.SetParameters(nullptr, QString(), nullptr, QString());
    if (RunModal(list) != QDialog::Accepted || list.csSubList().IsEmpty())
        return;
    const TDataSet &chosen = list.csSubList();
    // Names and IDs are written side by side. The names are load-only in the document, so a row
    // with a new name and an old ID would save the old process.
    grdMain->SetCells(colGrup, ARow, chosen.FieldByName(QStringLiteral("GRUPADI")).AsString());
    grdMain->SetCells(colIslemGrupID, ARow,
                      chosen.FieldByName(QStringLiteral("ISLEMGRUPID")).AsString());
    grdMain->SetCells(colIslemTipi, ARow,
                      chosen.FieldByName(QStringLiteral("ISLEMTIPI")).AsString());
    grdMain->SetCells(colIslemTipID, ARow,
                      chosen.FieldByName(QStringLiteral("ISLEMTIPID")).AsString());
    // Cells set by code are marked as a change here by hand, as in FillStock.
    IsModified = true;
}

// Copies one stock into a grid row. If the ID isn't found, the user is warned, the row stays as it
// was and the result is false.
bool TfrmKimyaRefakatciFormKayit::FillStock(int ARow, qint64 AStokID) {
    TStoredProc stock(&Connection());
    stock.SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    stock.Parameters.Refresh();
    stock.ParamByName(QStringLiteral("@ID")) = AStokID;
    stock.Open();
    if (stock.IsEmpty()) {
        ShowMessageForm(QStringLiteral("Seçilen Stok Sistemde Kayıtlı Değil.!"), mtWarning);
        return false;
    }
    grdMain->SetCells(colUrunAdi, ARow, stock.FieldByName(QStringLiteral("STOKADI")).AsString());
    grdMain->SetCells(colUrunAciklama, ARow,
                      stock.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
    // A quantity already entered is kept: "5" stays 5, an empty cell becomes 1. The document
    // refuses a line whose quantity is zero.
    if (grdMain->Cells(colMiktar, ARow).trimmed().isEmpty())
        grdMain->SetCells(colMiktar, ARow, QStringLiteral("1"));
    grdMain->SetCells(colStokID, ARow, stock.FieldByName(QStringLiteral("ID")).AsString());
    grdMain->SetCells(colBirim, ARow, stock.FieldByName(QStringLiteral("BIRIM")).AsString());
    // A further row is asked for, the numbers are brought up to date, and the cursor is then set
    // on the row just filled.
    grdMain->AddRow();
    grdMain->Renumber();
    grdMain->SetRow(ARow);
    IsModified = true;
    return true;
}

// Turns a typed stock name into a stock of the database. Other columns, and an emptied name, go
// straight to the base.
bool TfrmKimyaRefakatciFormKayit::grdMainCellValidate(int ACol, int ARow, QString &AValue) {
    if (ACol != colUrunAdi || AValue.trimmed().isEmpty())
        return TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue);
    TfrmlstStok list(false, QStringLiteral("ID"), QStringLiteral("STOKADI"), AValue, this,
                     &Connection());
    // Creates the list without showing it, so that its first hit can be looked at before the user
    // is bothered.
    list.EnsureCreated();
    const qint64 first =
        list.spList->IsEmpty() ? 0 : list.spList->FieldByName(QStringLiteral("ID")).AsLargeInt();
    // If the first hit is the stock the row already has, say 42 and 42, the text still fits and no
    // list appears. An empty result gives 0, which is kept from matching a row without a stock,
    // whose ID reads as 0 too.
    if (first != 0 && first == IdOf(grdMain->Cells(colStokID, ARow)))
        return TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue);
    QString id;
    QString name;
    list.SetParameters(
        TListTarget([&id](const QString &AText) { id = AText; }), QStringLiteral("ID"),
        TListTarget([&name](const QString &AText) { name = AText; }), QStringLiteral("STOKADI"));
    // A list closed without a choice rejects the entry and empties the typed text, so no free text
    // is left as a stock name.
    if (RunModal(list) != QDialog::Accepted || id.trimmed().isEmpty()) {
        AValue.clear();
        return false;
    }
    // AValue goes back to the grid, so the full name replaces what was typed: "bo" may become
    // "Boya". FillStock then sets the ID and the other cells to match.
    AValue = name;
    FillStock(ARow, IdOf(id));
    return TfrmGridTanim::grdMainCellValidate(ACol, ARow, AValue);
}

// Hands over nothing but the ID, through edtID, the same edit ReloadAfterSave writes to have a
// document read again.
void TfrmKimyaRefakatciFormKayit::edtBelgeKoduLookup() {
    TfrmlstRefakatci list(this, &Connection());
    QString id;
    list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                       QStringLiteral("ID"), nullptr, QString());
    if (RunModal(list) == QDialog::Accepted && !id.trimmed().isEmpty())
        edtID->setText(id);
}

void TfrmKimyaRefakatciFormKayit::edtTakipKoduLookup() {
    fBindings.FindLookup(edtTakipKodu)->Open();
}

// The ID is taken from the document, since a new one has no ID in the form before its first save.
void TfrmKimyaRefakatciFormKayit::DocumentSaved() {
    ReloadAfterSave(*this, Document().ID());
}

void TfrmKimyaRefakatciFormKayit::SaveAs() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
        return;
    // With the ID gone, the form no longer points at the stored document. The date, person,
    // quantity and lines aren't cleared here and carry over to the copy.
    edtID->clear();
    edtBelgeKodu->clear();
    // The tracking document goes together with the account and stock taken from it. Validate
    // refuses the copy until one is chosen again. The cast gives all the entries of the list the
    // same pointer type.
    for (QLineEdit *edit : {edtTakipID, static_cast<QLineEdit *>(edtTakipKodu), edtCariID,
                            edtCariKodu, edtCariAdi, edtMainStokID, edtStokKodu, edtStokAdi})
        edit->clear();
    TfrmGridTanim::SaveAs();
}
