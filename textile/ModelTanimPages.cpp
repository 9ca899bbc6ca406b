/*
 * Builds three pages of the textile model card: the barcodes of a model's stock cards, its prices
 * by pricing group and price type, and a report of its movements. The barcode and price pages
 * share one cycle: Load fills an editable grid from a stored procedure, the user edits or
 * generates values there, and Save sends the rows in one transaction and then loads again. The IDs
 * that Save needs travel in hidden grid columns, so the grid is the working copy between the two
 * calls. The movement page saves nothing; its run puts a result set into a report grid and works
 * out the period totals, and ModelChanged takes both back to the empty state.
 */
#include "textile/ModelTanimPages.h"
#include "accounts/branches/DepoLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/LookupField.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/CompanySettings.h"
#include "core/text/Decimal.h"
#include "core/text/Regional.h"
#include "core/text/RenkText.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MovementReport;

namespace {
const QString kEmptyText = QStringLiteral("<Gösterilecek Veri Bulunamadı>");
const QString kQtyFormat = QStringLiteral("0,.###");
const QString kAmountFormat = QStringLiteral("0,.#0");
const QColor kGroupColour(255, 202, 176);
// The movement report may run long over a big movement table.
constexpr int kReportTimeoutSeconds = 60000;

// Info background on the first data row, then the light blue.
QColor Striped(int ARow) {
    return ARow % 2 == 1 ? TDocumentGrid::OddRowColor() : TDocumentGrid::EvenRowColor();
}

// Column 0 is left to the automatic row numbers, so the entry at index i describes column i + 1,
// and the grid gets one column more than there are entries. A width of 0 hides a column, which is
// how the pages carry IDs next to the visible text. The order of the entries must agree with the
// cc constants the pages read and write cells by. Two rows are the least used here: the captions
// in row 0 and one blank data row.
void SetupGrid(TDocumentGrid *AGrid, const std::vector<std::pair<QString, int>> &AColumns) {
    AGrid->SetColCount(int(AColumns.size()) + 1);
    AGrid->SetRowCount(2);
    AGrid->SetAutoNumber(true);
    for (size_t i = 0; i < AColumns.size(); ++i) {
        const int col = int(i) + 1;
        AGrid->SetCells(col, 0, AColumns[i].first);
        if (AColumns[i].second == 0)
            AGrid->HideColumn(col);
        else
            AGrid->SetColWidth(col, AColumns[i].second);
    }
}

// The action is added to the grid as well as to the menu, because a shortcut with the
// widget-with-children context answers when the widget holding the action, or a child of it, has
// the focus. On the menu alone the key would not work from the grid. The menu is the context
// object of the connection, so AWork is no longer called once the menu is gone. The text goes
// through fromUtf8 for its Turkish letters.
QAction *Item(QMenu *AMenu, QWidget *AGrid, const char *AText, Qt::Key AKey,
              const std::function<void()> &AWork) {
    QAction *action = AMenu->addAction(QString::fromUtf8(AText));
    action->setShortcut(QKeySequence(Qt::CTRL | AKey));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    AGrid->addAction(action);
    QObject::connect(action, &QAction::triggered, AMenu, AWork);
    return action;
}

// Without the custom policy Qt does not send customContextMenuRequested, and the menu would not
// open. The signal gives a position within the widget while popup expects a screen position, hence
// the mapping.
void PopupOn(TDocumentGrid *AGrid, QMenu *AMenu) {
    AGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        AGrid, &QWidget::customContextMenuRequested, AMenu,
        [AGrid, AMenu](const QPoint &APos) { AMenu->popup(AGrid->mapToGlobal(APos)); });
}

// The one-row procedures the pages call, each with its parameters set by AFill.
void Exec(TConnection &AConn, const QString &AProc,
          const std::function<void(TStoredProc &)> &AFill) {
    // Refresh has to come before AFill, since AFill looks the parameters up by name. A database
    // error is not caught here; it passes to SaveRows, which rolls back.
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AProc);
    sp.Parameters.Refresh();
    AFill(sp);
    sp.ExecProc();
}

// A save of a page: asked first, then every row in one transaction; a row that
// fails rolls all back and is named by ARowText.
bool SaveRows(TConnection &AConn, const QString &AQuestion, int ARowCount,
              const std::function<bool(int ARow)> &ASends,
              const std::function<void(int ARow)> &ASend,
              const std::function<QString(int ARow)> &ARowText) {
    // A refused question and a failed save both give false, and the pages then skip their reload,
    // so what was typed stays in the grid.
    if (!Prompt().Question(QStringLiteral("Uyarı"), AQuestion))
        return false;
    // Declared outside the try block so that the handler can still tell ARowText which row was
    // being sent.
    int row = 0;
    AConn.BeginTrans();
    try {
        // Row 0 holds the captions, so sending starts at 1. ARowCount includes that caption row: a
        // count of 4 visits rows 1, 2 and 3. Rows that ASends turns down are passed over without
        // ending the save.
        for (row = 1; row < ARowCount; ++row)
            if (ASends(row))
                ASend(row);
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        ShowMessageForm(ARowText(row) + e.Message, mtError);
        return false;
    }
    return true;
}

// A price as the grid shows it (regional separators), exactly; 0 for a text
// that is no number.
TDecimal PriceOf(const QString &AText) {
    // The thousand separator must go before the decimal separator becomes a point. With "." for
    // thousands and "," for decimals, "1.234,5" turns into "1234,5" and then "1234.5"; in the
    // other order the new decimal point would be removed too and 12345 would result.
    QString text = AText.trimmed();
    text.remove(ThousandSeparator());
    text.replace(DecimalSeparator(), QLatin1Char('.'));
    return TDecimal::Parse(text).value_or(TDecimal());
}

} // namespace

// ---------------------------------------------------------------- generation

QString TakeModelBarkod(TConnection &AConn, const QString &APrefix, int ALength) {
    // Each code takes the counter under its row lock: workstations generating
    // at the same moment never count on from the same number.
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_GET_BARKOD;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BARKOD")) = APrefix;
    sp.ParamByName(QStringLiteral("@UZUNLUK")) = ALength;
    // The procedure answers with a result row, so it is opened rather than executed, and the
    // finished code is read from that row.
    sp.Open();
    return sp.FieldByName(QStringLiteral("BARKOD")).AsString();
}

// Asks for the length, takes the start code for that length from the settings and hands a new code
// to APut for one row after the other. False means cancelled, a length not accepted, no start code
// or a database error. Codes already put stay where they are after an error: if the third row
// fails, the first two keep theirs. With no rows the question is still asked and the result can be
// true.
bool GenerateModelBarkod(TConnection &AConn, const std::vector<int> &ARows,
                         const std::function<void(int ARow, const QString &ACode)> &APut) {
    const std::optional<QString> answer = Prompt().InputBox(
        QStringLiteral("Barkod Uzunluğu"), QStringLiteral("Barkod Uzunluğunuz Giriniz (8-13)"),
        QStringLiteral("13"));
    if (!answer)
        return false;
    const QString length = answer->trimmed();
    // Compared as text after trimming: " 13 " passes, while "10" and "08" are turned away. The
    // choice of setting below has just two cases, so no other length may get past this point, and
    // toInt cannot fail after it.
    if (length != QLatin1String("8") && length != QLatin1String("13")) {
        ShowMessageForm(QStringLiteral("8 Yada 13 Girilebilir.!"), mtWarning);
        return false;
    }
    const int uzunluk = length.toInt();
    try {
        const QString prefix = GetSetting(AConn, uzunluk == 8 ? QStringLiteral("MODELBARKODEAN8")
                                                              : QStringLiteral("MODELBARKODEAN13"))
                                   .trimmed();
        // Checked before the loop, so no code is taken from the counter when the start code is
        // missing.
        if (prefix.isEmpty()) {
            ShowMessageForm(QStringLiteral("Program Ayalarında Model Barkod Başlangıç Kod Tanımı "
                                           "Yapılmamış.!"),
                            mtWarning);
            return false;
        }
        for (int row : ARows)
            APut(row, TakeModelBarkod(AConn, prefix, uzunluk));
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- barcodes

TModelBarkodPage::TModelBarkodPage(TConnection &AConn, QWidget *AParent)
    : QWidget(AParent), fConn(AConn) {
    setObjectName(QStringLiteral("tbsBarkod"));
    auto *layout = new QVBoxLayout(this);
    grdBarkod = new TDocumentGrid(this);
    grdBarkod->setObjectName(QStringLiteral("grdBarkod"));
    // The hidden columns matter to Save: the barcode ID and the stock ID are read back from them.
    // A new column must be added in step with the cc constants.
    SetupGrid(grdBarkod, {{QStringLiteral("Stok Kodu"), 147},
                          {QStringLiteral("ID"), 0},
                          {QStringLiteral("Stok Adı"), 228},
                          {QStringLiteral("Renk Tipi"), 122},
                          {QStringLiteral("Renk"), 45},
                          {QStringLiteral("Beden"), 43},
                          {QStringLiteral("Boyut"), 48},
                          {QStringLiteral("Barkod"), 150},
                          {QStringLiteral("Stok ID"), 0},
                          {QString(), 0}});
    // The Renk cell has no text of its own; it is painted in the colour that the hidden ccRenkText
    // cell describes. A text that gives no valid colour falls through to the row stripes, and the
    // caption row gets an invalid QColor, meaning no colour from here.
    grdBarkod->OnCellColor = [this](int ACol, int ARow) {
        if (ARow > 0 && ACol == ccRenk) {
            const QColor colour = RenkText::TextToColor(grdBarkod->Cells(ccRenkText, ARow));
            if (colour.isValid())
                return colour;
        }
        return ARow > 0 ? Striped(ARow) : QColor();
    };
    layout->addWidget(grdBarkod, 1);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popBarkod"));
    Item(menu, grdBarkod, "Aktif Stoğa Barkod Üret ve Aşağı Kopyala", Qt::Key_K,
         [this] { mnuAktifStogaUret(); });
    Item(menu, grdBarkod, "Barkodu Olmayan Stoklara Barkod Üret", Qt::Key_O,
         [this] { mnuBarkoduOlmayanaUret(); });
    Item(menu, grdBarkod, "Tüm Barkodları Temizle", Qt::Key_D, [this] { mnuTumunuTemizle(); });
    Item(menu, grdBarkod, "Stok Kartına Git", Qt::Key_S, [this] { mnuStokKartinaGit(); });
    PopupOn(grdBarkod, menu);
}

// The ID is kept even when it is empty, since Save loads the same model again. The old rows are
// cleared before that test, so a card with no model shows one blank row and not the rows of the
// model before it.
void TModelBarkodPage::Load(const QString &AModelID) {
    fModelID = AModelID;
    grdBarkod->ClearRows();
    grdBarkod->SetRowCount(2);
    if (AModelID.isEmpty())
        return;
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_MODEL_STOK_BARKOD_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@MODELID")) = AModelID.toLongLong();
    sp.Open();
    grdBarkod->BeginUpdate();
    // One row more than the records, for the captions, and never fewer than two: no records give 2
    // rows, one record also 2, five records 6.
    grdBarkod->SetRowCount(qMax(2, sp.RecordCount() + 1));
    int row = 1;
    for (; !sp.Eof(); sp.Next(), ++row) {
        // Reads from the record the loop stands on; sp is captured by reference, so the same
        // lambda follows each Next.
        auto text = [&sp](const char *AField) {
            return sp.FieldByName(QLatin1String(AField)).AsString();
        };
        grdBarkod->SetCells(ccStokKodu, row, text("STOKKODU"));
        // Empty for a stock card without a stored barcode; Save then leaves @ID unset.
        grdBarkod->SetCells(ccID, row, text("BARKODID"));
        grdBarkod->SetCells(ccStokAdi, row, text("STOKADI"));
        grdBarkod->SetCells(ccRenkTipi, row, text("RENKTIPI"));
        grdBarkod->SetCells(ccBeden, row, text("BEDENNO"));
        grdBarkod->SetCells(ccBoyut, row, text("KAVALANO"));
        grdBarkod->SetCells(ccBarkod, row, text("BARKOD"));
        grdBarkod->SetCells(ccStokID, row, text("STOKID"));
        grdBarkod->SetCells(ccRenkText, row, text("RENK"));
    }
    grdBarkod->EndUpdate();
    grdBarkod->SelectCell(ccBarkod, 1);
}

// The codes go into the grid alone; storing them is left to Save. The grid is redrawn whether or
// not the generation succeeded, because an error part of the way leaves some rows already filled.
void TModelBarkodPage::Generate(const std::vector<int> &ARows) {
    GenerateModelBarkod(fConn, ARows, [this](int ARow, const QString &ACode) {
        grdBarkod->SetCells(ccBarkod, ARow, ACode);
    });
    grdBarkod->update();
}

// Takes the current row and all rows below it, including those that already have a barcode, which
// is replaced. With row 3 current and a RowCount of 6, rows 3, 4 and 5 each get a code of their
// own. The lower bound of 1 keeps the caption row out when no data row is current.
void TModelBarkodPage::mnuAktifStogaUret() {
    std::vector<int> rows;
    for (int r = qMax(1, grdBarkod->Row()); r < grdBarkod->RowCount(); ++r)
        rows.push_back(r);
    Generate(rows);
}

void TModelBarkodPage::mnuBarkoduOlmayanaUret() {
    std::vector<int> rows;
    // The rows are collected before the first code is written, so filling cells cannot change the
    // selection. A barcode made of blanks counts as missing.
    for (int r = 1; r < grdBarkod->RowCount(); ++r)
        if (grdBarkod->Cells(ccBarkod, r).trimmed().isEmpty())
            rows.push_back(r);
    Generate(rows);
}

// Works on the cells alone; no procedure is called here.
void TModelBarkodPage::mnuTumunuTemizle() {
    for (int r = 1; r < grdBarkod->RowCount(); ++r)
        grdBarkod->SetCells(ccBarkod, r, QString());
}

void TModelBarkodPage::mnuStokKartinaGit() {
    const int row = grdBarkod->Row();
    // The blank row of an empty list has no stock ID, so nothing is opened for it; the same goes
    // for the caption row.
    const QString id = row > 0 ? grdBarkod->Cells(ccStokID, row).trimmed() : QString();
    if (!id.isEmpty())
        OpenDefinitionForm(QLatin1Char('S'), id);
}

// True means that the rows were committed and the grid was loaded again; in the other case the
// grid is left as the user had it.
bool TModelBarkodPage::Save() {
    auto cell = [this](int ACol, int ARow) { return grdBarkod->Cells(ACol, ARow).trimmed(); };
    const bool saved = SaveRows(
        fConn, QStringLiteral("Barkodları Kaydetmek İstiyor musunuz?"), grdBarkod->RowCount(),
        [&](int ARow) {
            // Both the barcode and the stock ID are required. This also leaves out the blank row
            // of an empty list, even if a barcode was typed or generated there.
            return !cell(ccBarkod, ARow).isEmpty() && !cell(ccStokID, ARow).isEmpty();
        },
        [&](int ARow) {
            Exec(fConn, QStringLiteral("SP_STOK_BARKOD_INSERT_UPDATE;1"), [&](TStoredProc &ASp) {
                // With a stored barcode ID the row names the record it belongs to; without one @ID
                // keeps what Refresh gave it.
                if (!cell(ccID, ARow).isEmpty())
                    ASp.ParamByName(QStringLiteral("@ID")) = cell(ccID, ARow).toLongLong();
                ASp.ParamByName(QStringLiteral("@STOKID")) = cell(ccStokID, ARow).toLongLong();
                ASp.ParamByName(QStringLiteral("@BARKOD")) = cell(ccBarkod, ARow);
            });
        },
        [&](int ARow) {
            return QString::number(ARow) + QStringLiteral(" Nolu Satır ") + cell(ccBarkod, ARow) +
                   QStringLiteral(" Kodlu Barkodda Hata : ");
        });
    if (!saved)
        return false;
    // Loading again brings the IDs of newly stored barcodes into the hidden column. Without it a
    // second save would send those rows without @ID once more.
    Load(fModelID);
    return true;
}

// ---------------------------------------------------------------- prices

TModelFiyatPage::TModelFiyatPage(TConnection &AConn, QWidget *AParent)
    : QWidget(AParent), fConn(AConn) {
    setObjectName(QStringLiteral("tbsFiyat"));
    auto *layout = new QVBoxLayout(this);
    grdFiyat = new TDocumentGrid(this);
    grdFiyat->setObjectName(QStringLiteral("grdFiyat"));
    SetupGrid(grdFiyat, {{QStringLiteral("Fiyatlandırma Tipi"), 174},
                         {QStringLiteral("ID"), 0},
                         {QStringLiteral("Fiyat Tipi"), 149},
                         {QStringLiteral("Fiyat"), 152},
                         {QStringLiteral("Miktar"), 0}});
    grdFiyat->SetColumnAlignment(ccFiyat, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {int(ccGrup), int(ccFiyatTipi)})
        grdFiyat->SetColumnReadOnly(c, true);
    // The group name stands in the first row of its group alone, so the group colour marks where a
    // group begins; its other rows keep the stripes in this column.
    grdFiyat->OnCellColor = [this](int ACol, int ARow) {
        if (ARow > 0 && ACol == ccGrup && !grdFiyat->Cells(ccGrup, ARow).isEmpty())
            return kGroupColour;
        return ARow > 0 ? Striped(ARow) : QColor();
    };
    // A typed price is shown again with three decimals.
    connect(grdFiyat, &TDocumentGrid::CellChanged, this, [this](int ACol, int ARow) {
        if (ACol != ccFiyat || ARow < 1)
            return;
        // The typed text is read and written back in the regional form, so a price with more than
        // three decimals is rounded in the cell, and Save then reads the rounded text. A text that
        // is no number becomes zero.
        const QString shown =
            FormatFloat(QStringLiteral("0,.###"), PriceOf(grdFiyat->Cells(ACol, ARow)));
        // Writing only when the text differs keeps the handler from going round in circles if
        // SetCells raises CellChanged again.
        if (shown != grdFiyat->Cells(ACol, ARow))
            grdFiyat->SetCells(ACol, ARow, shown);
    });
    layout->addWidget(grdFiyat, 1);
}

// The pricing mode sets the caption of the group column here: 1 for sizes, 2 for colours, anything
// else for the whole model. It is not passed to the list procedure, but it is kept so that Save
// can load the page again under the same caption.
void TModelFiyatPage::Load(const QString &AModelID, int APricingMode) {
    fModelID = AModelID;
    fPricingMode = APricingMode;
    // Cleared ahead of the early return below: entries left from another model could match a cell
    // text in Save and supply the wrong price.
    fLoaded.clear();
    grdFiyat->SetCells(ccGrup, 0,
                       APricingMode == 1   ? QStringLiteral("Beden No")
                       : APricingMode == 2 ? QStringLiteral("Renk Adı")
                                           : QStringLiteral("Model Adı"));
    grdFiyat->ClearRows();
    grdFiyat->SetRowCount(2);
    if (AModelID.isEmpty())
        return;
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_MODEL_STOK_FIYAT_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@MODELID")) = AModelID.toLongLong();
    sp.Open();
    grdFiyat->BeginUpdate();
    grdFiyat->SetRowCount(qMax(2, sp.RecordCount() + 1));
    QString previous;
    for (int row = 1; !sp.Eof(); sp.Next(), ++row) {
        const QString group = sp.FieldByName(QStringLiteral("FIYATLANDIRMATIPI")).AsString();
        // A group's name is written where it changes from the record before: groups A, A, B show
        // as "A", blank, "B". This relies on the procedure returning the rows of a group next to
        // each other.
        if (row == 1 || group != previous)
            grdFiyat->SetCells(ccGrup, row, group);
        previous = group;
        grdFiyat->SetCells(ccFiyatTipID, row,
                           sp.FieldByName(QStringLiteral("FIYATTIPID")).AsString());
        grdFiyat->SetCells(ccFiyatTipi, row,
                           sp.FieldByName(QStringLiteral("FIYATTIPI")).AsString());
        // The cell shows at most four decimals, so the exact price is remembered beside the shown
        // text. Save compares the two to tell an untouched row from an edited one.
        const TDecimal fiyat = sp.FieldByName(QStringLiteral("FIYAT")).AsDecimal();
        const QString shown = FormatFloat(QStringLiteral("0,.####"), fiyat);
        grdFiyat->SetCells(ccFiyat, row, shown);
        // Indexed by grid row, so entry 0 stands for the caption row and stays unused.
        fLoaded.resize(size_t(row + 1));
        fLoaded[size_t(row)] = {shown, fiyat};
        // Written in all loaded rows, also where the group name is left blank, because Save sends
        // the rows singly and needs the group's ID for each.
        grdFiyat->SetCells(ccGrupID, row,
                           sp.FieldByName(QStringLiteral("FIYATLANDIRMATIPID")).AsString());
    }
    grdFiyat->EndUpdate();
    grdFiyat->SelectCell(ccFiyat, 1);
}

bool TModelFiyatPage::Save() {
    auto cell = [this](int ACol, int ARow) { return grdFiyat->Cells(ACol, ARow).trimmed(); };
    // While the cell still has the text recorded by Load, the exact loaded price is used. A stored
    // 1.23456 recorded as "1,2346" is therefore sent back as 1.23456 and not as the rounded value.
    // An edited text, or a row with no entry in fLoaded, is read by PriceOf.
    auto price = [&](int ARow) {
        const QString text = cell(ccFiyat, ARow);
        if (size_t(ARow) < fLoaded.size() && text == fLoaded[size_t(ARow)].first)
            return fLoaded[size_t(ARow)].second;
        return PriceOf(text);
    };
    // A row is sent if it has a price type ID and a price above zero. Zero, negative prices and
    // texts that are no number are passed over without a message, as is the blank row of an empty
    // list.
    const bool saved = SaveRows(
        fConn, QStringLiteral("Fiyatları Kaydetmek İstiyor musunuz?"), grdFiyat->RowCount(),
        [&](int ARow) { return !cell(ccFiyatTipID, ARow).isEmpty() && TDecimal() < price(ARow); },
        [&](int ARow) {
            Exec(fConn, QStringLiteral("SP_MODEL_STOK_FIYAT_INSERT_UPDATE;1"),
                 [&](TStoredProc &ASp) {
                     ASp.ParamByName(QStringLiteral("@MODELID")) = fModelID.toLongLong();
                     ASp.ParamByName(QStringLiteral("@FIYATTIPID")) =
                         cell(ccFiyatTipID, ARow).toLongLong();
                     ASp.ParamByName(QStringLiteral("@FIYATLANDIRMAID")) =
                         cell(ccGrupID, ARow).toLongLong();
                     // Handed over as a TDecimal inside the QVariant, without a detour through
                     // double that could change the last decimals.
                     ASp.ParamByName(QStringLiteral("@FIYAT")) = QVariant::fromValue(price(ARow));
                 });
        },
        [&](int ARow) {
            return QString::number(ARow) + QStringLiteral(" Nolu Satır ") + cell(ccGrup, ARow) +
                   QStringLiteral(" Kodlu Fiyatlandırmada Fiyat Tipi = ") +
                   cell(ccFiyatTipi, ARow) + QStringLiteral(" Hata : ");
        });
    if (!saved)
        return false;
    // Besides refreshing the grid this rebuilds fLoaded, so the next save compares against the
    // prices now stored.
    Load(fModelID, fPricingMode);
    return true;
}

// ---------------------------------------------------------------- movements

namespace {
// Field names are plain ASCII, while the captions carry Turkish letters and need fromUtf8.
TReportColumn Col(const char *AField, const char *ACaption, bool AVisible = true) {
    TReportColumn c;
    c.FieldName = QString::fromLatin1(AField);
    c.Caption = QString::fromUtf8(ACaption);
    c.Visible = AVisible;
    return c;
}

// Asks for the sum twice, in the footer of the whole grid and in the footer of a group, both in
// the same format.
TReportColumn Summed(const char *AField, const char *ACaption, const QString &AFormat) {
    TReportColumn c = Col(AField, ACaption);
    c.Footer = TReportSummaryKind::Sum;
    c.GroupFooter = TReportSummaryKind::Sum;
    c.SummaryFormat = AFormat;
    return c;
}

// The invisible columns still hold data: HAREKETTIPID and BELGEID are what OpenCurrentDocument
// reads from the focused row.
std::vector<TReportColumn> HareketColumns() {
    std::vector<TReportColumn> c{Col("ID", "ID", false),
                                 Col("ILKTARIH", "ILKTARIH", false),
                                 Col("SONTARIH", "SONTARIH", false),
                                 Col("STOKID", "STOKID", false),
                                 Col("STOKKODU", "Stok Kodu"),
                                 Col("STOKADI", "Stok Adı"),
                                 Col("RENK", "Renk"),
                                 Col("BEDEN", "Beden"),
                                 Col("KAVALA", "Boyut"),
                                 Col("HAREKETTIPID", "HAREKETTIPID", false),
                                 Col("HAREKETACIKLAMA", "Hareket Tipi"),
                                 Col("BELGEID", "BELGEID", false),
                                 Col("BELGEKODU", "Belge Kodu"),
                                 Col("BELGETARIHI", "Belge Tarihi"),
                                 Summed("GIREN", "Giren", kQtyFormat),
                                 Summed("CIKAN", "Çıkan", kQtyFormat),
                                 Summed("BAKIYE", "Bakiye", kQtyFormat),
                                 Col("BIRIM", "Birim"),
                                 Col("BIRIMFIYAT", "Fiyat"),
                                 Summed("TUTAR", "Tutar", kAmountFormat),
                                 Col("DEPOKODU", "Depo Kodu"),
                                 Col("ACIKLAMA", "Açıklama"),
                                 Col("DOVIZADI", "Döviz Adı"),
                                 Summed("DOVIZTUTARI", "Döviz Tutarı", kAmountFormat),
                                 Col("ILISKILISTOKADI", "İlişkili Stok Adı", false),
                                 Col("DETAYID", "DETAYID", false)};
    // These positions count from 0 in the list above: 13 is BELGETARIHI, 19 is TUTAR and 23 is
    // DOVIZTUTARI. Adding, removing or moving a column before them means changing the numbers too.
    c[13].Kind = TReportValueKind::Date;
    c[19].DisplayFormat = kAmountFormat;
    c[23].DisplayFormat = kAmountFormat;
    return c;
}
} // namespace

TModelHareketPage::TModelHareketPage(TConnection &AConn, QWidget *AParent)
    : QWidget(AParent), fConn(AConn) {
    setObjectName(QStringLiteral("tbsHareket"));
    auto *layout = new QVBoxLayout(this);
    auto *filter = new QWidget(this);
    auto *row = new QHBoxLayout(filter);
    row->setContentsMargins(0, 0, 0, 0);
    // Read once, so that both ends of the default range, 1 January of this year to today, come
    // from the same day even around midnight.
    const QDate today = QDate::currentDate();
    edtIlkTarih = new QLineEdit(DateText(QDate(today.year(), 1, 1)), filter);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    edtSonTarih = new QLineEdit(DateText(today), filter);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    edtDepoKodu = new TLookupEdit(filter);
    edtDepoKodu->setObjectName(QStringLiteral("edtDepoKodu"));
    edtDepoKodu->setReadOnly(true);
    edtDepoID = new QLineEdit(filter);
    edtDepoID->setObjectName(QStringLiteral("edtDepoID"));
    // Holds the ID that belongs to the visible warehouse code. The run reads this field and not
    // the code, so the lookup binding has to keep the two together.
    edtDepoID->hide();
    btnHareket = new QPushButton(QStringLiteral("Rapor Al"), filter);
    btnHareket->setObjectName(QStringLiteral("btnHareket"));
    btnExcel = new QPushButton(QStringLiteral("Excel'e Gönder"), filter);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnYazdir = new QPushButton(QStringLiteral("Yazdır"), filter);
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    row->addWidget(new QLabel(QStringLiteral("İlk Tarih"), filter));
    row->addWidget(edtIlkTarih);
    row->addWidget(new QLabel(QStringLiteral("Son Tarih"), filter));
    row->addWidget(edtSonTarih);
    row->addWidget(new QLabel(QStringLiteral("Depo Kodu"), filter));
    row->addWidget(edtDepoKodu);
    for (QPushButton *b : {btnHareket, btnExcel, btnYazdir})
        row->addWidget(b);
    row->addStretch(1);
    layout->addWidget(filter);
    // A text that is no date becomes today; the range stays in order.
    ConnectDateRange(this, edtIlkTarih, edtSonTarih, TDateLeaveRule{QDate(), true});
    fBindings
        .AddLookup(edtDepoKodu, QStringLiteral("DEPOKODU"), edtDepoID, QStringLiteral("DEPOID"),
                   &fConn)
        .List<TfrmlstDepo>(QStringLiteral("DEPOKODU"))
        .ClearsOnDelete();

    grdHareket = new TReportGrid(this);
    grdHareket->setObjectName(QStringLiteral("grdHareket"));
    grdHareket->SetEmptyText(kEmptyText);
    TReportGridView *view = grdHareket->View();
    view->SetColumns(HareketColumns());
    view->SetFooterVisible(true);
    TReportGridModel *model = view->Model();
    // The balance footer is tied to the GIREN and CIKAN columns and uses the same sum kind as the
    // period totals in btnHareketClick; change both together or the two balances may disagree.
    AddBalanceFooterRule(model, QStringLiteral("GIREN"), QStringLiteral("CIKAN"),
                         QStringLiteral("BAKIYE"), kQtyFormat, TSumKind::OfAbsolutes);
    // The model pointer is captured directly, so the hook must not outlive the model; it is stored
    // in that same model. Cells other than a negative BAKIYE return an invalid colour.
    model->SetCellColorHook([model](int ARow, const QString &AField) {
        if (AField == QLatin1String("BAKIYE") &&
            model->Value(ARow, QStringLiteral("BAKIYE")).toDouble() < 0)
            return QColor(Qt::red);
        return QColor();
    });
    layout->addWidget(grdHareket, 1);
    // ColumnChooser also supplies lstColumns, which is filled at the end of this constructor and
    // read by ApplyColumnChoice.
    pnlColumns = ColumnChooser(this, lstColumns, QStringLiteral("lstColumns"),
                               [this] { ApplyColumnChoice(); });
    layout->addWidget(pnlColumns);

    auto *totals = new QWidget(this);
    auto *totalsRow = new QHBoxLayout(totals);
    totalsRow->addWidget(new QLabel(QStringLiteral("Dönem İçi Toplam"), totals));
    edtGirenTop = TotalEdit(totals, QStringLiteral("edtGirenTop"));
    edtCikanTop = TotalEdit(totals, QStringLiteral("edtCikanTop"));
    edtBakiyeTop = TotalEdit(totals, QStringLiteral("edtBakiyeTop"));
    edtTutarTop = TotalEdit(totals, QStringLiteral("edtTutarTop"));
    for (QLineEdit *e : {edtGirenTop, edtCikanTop, edtBakiyeTop, edtTutarTop})
        totalsRow->addWidget(e);
    layout->addWidget(totals);

    popHareket = new QMenu(this);
    popHareket->setObjectName(QStringLiteral("popHareket"));
    AddGroupMenuItems(popHareket, grdHareket, [this] { pnlColumns->show(); });
    connect(view, &TReportGridView::ContextMenuRequested, this,
            [this](const QPoint &APos) { popHareket->popup(APos); });
    connect(view, &TReportGridView::RowDoubleClicked, this, [this](int) { OpenCurrentDocument(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnYazdir, &QPushButton::clicked, this, [this] { PrintPreview(); });
    // The columns visible now are the ones the chooser offers.
    FillColumnList(lstColumns, grdHareket);
    // Has to come after the grid and the four total fields are created, since it writes to all of
    // them. It gives a new page the same zeros as a page whose report was dropped.
    ModelChanged();
}

// Runs the report for the model handed in by the caller. The date range is checked first, so a
// wrong range is reported even when there is no model; a missing model gives false without a
// message. True means that the grid and the totals show the new run.
bool TModelHareketPage::btnHareketClick(const QString &AModelID, const QString &AModelAdi) {
    const QString error = DateRangeError(edtIlkTarih, edtSonTarih);
    if (!error.isEmpty()) {
        Prompt().ErrorBox(error);
        return false;
    }
    if (AModelID.isEmpty())
        return false;
    // Kept for PrintPreview, which is called without a model.
    fModelAdi = AModelAdi;
    const int savedTimeout = fConn.CommandTimeout;
    fConn.CommandTimeout = kReportTimeoutSeconds;
    // The timeout belongs to the connection, which other work also uses. The destructor puts the
    // old value back on every way out of the method, whether it returns after an error, succeeds
    // or is left by an exception.
    struct TRestore {
        TConnection &Conn;
        int Value;
        ~TRestore() { Conn.CommandTimeout = Value; }
    } restore{fConn, savedTimeout};
    TStoredProc sp(&fConn);
    try {
        sp.SetProcedureName(QStringLiteral("SP_MODEL_HAREKET_REPORT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MODELID")) = AModelID.toLongLong();
        // With no warehouse chosen the parameter is not set at all; passing the empty text through
        // toLongLong would send 0 as an ID.
        if (!edtDepoID->text().trimmed().isEmpty())
            sp.ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().trimmed().toLongLong();
        // Both dates are sent as midnight at the start of their day, so the last date carries no
        // time of day.
        sp.ParamByName(QStringLiteral("@ILKTARIH")) =
            QDateTime(ParseDate(edtIlkTarih->text()), QTime(0, 0));
        sp.ParamByName(QStringLiteral("@SONTARIH")) =
            QDateTime(ParseDate(edtSonTarih->text()), QTime(0, 0));
        sp.Open();
    } catch (const EDatabaseError &e) {
        // Drops the rows and totals of an earlier run, which would otherwise stand under filters
        // they were not made with.
        ModelChanged();
        Prompt().ErrorBox(e.Message);
        return false;
    }
    const TDataSet rows = sp.Data();
    grdHareket->View()->SetData(rows);
    // Taken once per run: a filter of the grid later moves the footer only.
    const TPeriodTotals sides =
        PeriodTotals(rows, QStringLiteral("GIREN"), QStringLiteral("CIKAN"), TSumKind::OfAbsolutes);
    edtGirenTop->setText(FormatFloat(kQtyFormat, sides.Debit));
    edtCikanTop->setText(FormatFloat(kQtyFormat, sides.Credit));
    edtBakiyeTop->setText(FormatFloat(kQtyFormat, sides.Balance));
    edtTutarTop->setText(FormatFloat(
        kAmountFormat, PeriodTotal(rows, QStringLiteral("TUTAR"), TSumKind::AbsoluteOfSum)));
    // Set after the grid and the totals are filled, so a run that failed does not let
    // OpenCurrentDocument go ahead.
    fReported = true;
    return true;
}

void TModelHareketPage::btnExcelClick() {
    ExportGrid(grdHareket, QStringLiteral(".xls"));
}

void TModelHareketPage::PrintPreview() {
    Preview(grdHareket, QStringLiteral("MODEL HAREKETLERİ"), fModelAdi, edtIlkTarih->text(),
            edtSonTarih->text());
}

void TModelHareketPage::OpenCurrentDocument() {
    if (!fReported) {
        ShowMessageForm(QStringLiteral("Lütfen Rapor Alınız.!"), mtWarning);
        return;
    }
    const TReportGridView *view = grdHareket->View();
    const int row = view->FocusedRow();
    // A report without rows, or with no row focused, has no document to open.
    if (row < 0)
        return;
    OpenDocumentForm(view->Model()->Value(row, QStringLiteral("HAREKETTIPID")).toString(),
                     view->Model()->Value(row, QStringLiteral("BELGEID")).toString());
}

// Clears the grid, the totals and the reported flag together, so that figures of one model cannot
// remain under another. The date and warehouse filters are left as they are, and so is the model
// name until the next run sets it.
void TModelHareketPage::ModelChanged() {
    grdHareket->View()->Clear();
    fReported = false;
    edtGirenTop->setText(FormatFloat(kQtyFormat, 0.0));
    edtCikanTop->setText(FormatFloat(kQtyFormat, 0.0));
    edtBakiyeTop->setText(FormatFloat(kQtyFormat, 0.0));
    edtTutarTop->setText(FormatFloat(kAmountFormat, 0.0));
}

// The ticks in the list take effect here and not while they are being changed; the panel then
// hides until the grid menu shows it again.
void TModelHareketPage::ApplyColumnChoice() {
    ApplyColumnList(lstColumns, grdHareket);
    pnlColumns->hide();
}
