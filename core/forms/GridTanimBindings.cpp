// The document form bound to its document: the header fields and the grid
// columns naming the kind's fields, the document shown and taken back.
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/GridTanim.h"
#include "core/forms/LookupField.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"

#include <QDate>
#include <QLineEdit>
#include <algorithm>

namespace {
constexpr int kIdCol = 2;
constexpr int kDeleteCol = 3;
constexpr int kEmptyLines = 10;
const QString kDeleted = QStringLiteral("1");

const TColumnDef *ColumnOf(const TDocumentSet &ASet, const QString &AColumn) {
    if (const TDocumentField *field = ASet.FindField(AColumn))
        return field->Declared();
    const TTableDef *table = TSchema::Company().Table(ASet.Table());
    return table ? table->Column(AColumn) : nullptr;
}

TColumnType TypeOf(const TColumnDef *AColumn) {
    return AColumn ? AColumn->Type : TColumnType::Text;
}

const TColumnDef &ComputedNumber() {
    static const TColumnDef number = DecimalColumn(QString(), 21, 6);
    return number;
}

bool IsNumber(const TColumnDef *AColumn) {
    const TColumnType type = TypeOf(AColumn);
    return type == TColumnType::Float || type == TColumnType::Decimal;
}

// The text a line cell holds for a value of the column's type: every digit;
// AFormat, when given, is the display's.
QString CellText(const TColumnDef *AColumn, const QVariant &AValue,
                 const QString &AFormat = QString()) {
    const TField value(AValue);
    if (value.IsNull())
        return QString();
    switch (TypeOf(AColumn)) {
    case TColumnType::Float:
    case TColumnType::Decimal:
        return AFormat.isEmpty() ? FloatToStr(value.AsDecimal())
                                 : FormatFloat(AFormat, value.AsDecimal());
    case TColumnType::DateTime:
        return value.AsDateTime().date().toString(ShortDateFormat());
    case TColumnType::Boolean:
        return value.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return value.AsString();
    }
}

// The value a line cell's text stands for (null for an empty cell); a text
// that is no value of the column's type refuses, naming the line.
QVariant CellValue(const TColumnDef *AColumn, const QString &AText, int ARow) {
    const QString text = AText.trimmed();
    const TColumnType type = TypeOf(AColumn);
    if (type == TColumnType::Text || type == TColumnType::Memo)
        return AText;
    if (text.isEmpty())
        return QVariant();
    auto refuse = [&]() -> QVariant {
        throw EConvertError(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(text));
    };
    switch (type) {
    case TColumnType::Integer:
    case TColumnType::BigInt: {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? QVariant(number) : refuse();
    }
    case TColumnType::Float:
    case TColumnType::Decimal: {
        const std::optional<TDecimal> number = TextToDecimal(text);
        return number ? QVariant::fromValue(*number) : refuse();
    }
    case TColumnType::DateTime: {
        const QDate date = QDate::fromString(text, ShortDateFormat());
        return date.isValid() ? QVariant(date.startOfDay()) : refuse();
    }
    case TColumnType::Boolean:
        return text == QLatin1String("1") ||
               text.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
    default:
        return AText;
    }
}

TGridEditor EditorOf(const TColumnDef *AColumn) {
    switch (TypeOf(AColumn)) {
    case TColumnType::Integer:
    case TColumnType::BigInt:
    case TColumnType::Float:
    case TColumnType::Decimal:
        return TGridEditor::Number;
    case TColumnType::DateTime:
        return TGridEditor::Date;
    case TColumnType::Boolean:
        return TGridEditor::CheckBox;
    default:
        return TGridEditor::Text;
    }
}
} // namespace

TFieldBinding &TfrmGridTanim::Bind(QWidget *AControl, const QString &AColumn) {
    return fBindings.Add(AControl, AColumn);
}

TLookupField &TfrmGridTanim::AddLookup(TFieldGrid &AGrid, const QString &AName,
                                       const QString &ACaption, const QString &ANameColumn,
                                       const QString &AIDName, const QString &AIDColumn,
                                       std::initializer_list<QWidget *> AExtras) {
    return PlaceLookup(fBindings, AGrid, AName, ACaption, ANameColumn, AIDName, AIDColumn, fConn,
                       AExtras);
}

// The document's lines as the grid's rows see them: a row names its line by
// its place in the document's lines, which follow the rows' order.
class TLineCells : public TGridLineSource {
public:
    explicit TLineCells(TfrmGridTanim &AForm) : f(AForm) {
        const TDocumentSet &set = f.fDocument->Kind().LineSet();
        for (size_t i = 0; i < f.fLineColumns.size(); ++i) {
            const TLineColumn &c = f.fLineColumns[i];
            if (c.Col >= int(fByCol.size()))
                fByCol.resize(size_t(c.Col) + 1, -1);
            fByCol[size_t(c.Col)] = int(i);
            const TColumnDef *declared = ColumnOf(set, c.Column);
            // A value the lines compute and do not store (an invoice line's
            // amount) has no declaration: in a number column it is a decimal
            // all the same, shown in the column's format.
            if (!declared && c.Editor == TGridEditor::Number)
                declared = &ComputedNumber();
            fDeclared.push_back(declared);
        }
    }

    // A declared column's field and declaration; null for another column.
    const TLineColumn *Column(int ACol, const TColumnDef **ADeclared = nullptr) const {
        if (ACol < 0 || ACol >= int(fByCol.size()) || fByCol[size_t(ACol)] < 0)
            return nullptr;
        const int i = fByCol[size_t(ACol)];
        if (ADeclared)
            *ADeclared = fDeclared[size_t(i)];
        return &f.fLineColumns[size_t(i)];
    }

    QString LineText(int ACol, int ALine, bool AShown) const override {
        const std::vector<TDocumentRow> &lines = f.fDocument->Lines();
        if (ALine < 0 || ALine >= int(lines.size()))
            return QString();
        const TDocumentRow &line = lines[size_t(ALine)];
        if (ACol == kIdCol)
            return line.ID() > 0 ? QString::number(line.ID()) : QString();
        if (ACol == kDeleteCol)
            return line.IsDeleted() ? kDeleted : QString();
        const TColumnDef *declared = nullptr;
        const TLineColumn *c = Column(ACol, &declared);
        if (!c)
            return QString();
        return CellText(declared, line.Value(c->Column),
                        AShown && IsNumber(declared) ? c->DisplayFormat : QString());
    }

    void SetLineText(int ACol, int ARow, const QString &AText) override {
        std::vector<TDocumentRow> &lines = f.fDocument->Lines();
        const int line = Line(ARow);
        // The ID is the database's: a cell cannot give a line another.
        if (ACol == kIdCol)
            return;
        if (ACol == kDeleteCol) {
            if (line >= 0)
                AText == kDeleted ? lines[size_t(line)].MarkDeleted()
                                  : lines[size_t(line)].Restore();
            return;
        }
        const TColumnDef *declared = nullptr;
        const TLineColumn *c = Column(ACol, &declared);
        if (!c)
            return;
        const QVariant value = CellValue(declared, AText, ARow);
        if (line < 0) {
            if (value.isNull() || value.toString().trimmed().isEmpty())
                return; // nothing typed into an empty row makes no line
            f.fDocument->AddLine().Set(c->Column, value);
            f.grdMain->SetRowLine(ARow, int(lines.size()) - 1);
            Arrange();
            return;
        }
        TDocumentRow &edited = lines[size_t(line)];
        edited.Set(c->Column, value);
        if (edited.State() == TDocumentRow::TState::New && f.LineIsEmpty(edited))
            Drop(line);
    }

    // A new line emptied again is none: it goes, its row stays empty.
    void Drop(int ALine) {
        std::vector<TDocumentRow> &lines = f.fDocument->Lines();
        lines.erase(lines.begin() + ALine);
        TDocumentGrid &grid = *f.grdMain;
        for (int row = 1; row < grid.RowCount(); ++row) {
            const int line = grid.RowLine(row);
            if (line == ALine)
                grid.SetRowLine(row, -1);
            else if (line > ALine)
                grid.SetRowLine(row, line - 1);
        }
    }

    // The line of a grid row, -1 for none.
    int Line(int ARow) const {
        const int line = f.grdMain->RowLine(ARow);
        return line >= 0 && line < int(f.fDocument->Lines().size()) ? line : -1;
    }

    // Rows about to go: their lines go with them (a stored one stays, deleted).
    void Removing(int AFirstRow, int ALastRow) {
        if (Quiet)
            return;
        for (int row = AFirstRow; row <= ALastRow; ++row)
            if (const int line = Line(row); line >= 0) {
                if (size_t(line) >= fRemoved.size())
                    fRemoved.resize(size_t(line) + 1, false);
                fRemoved[size_t(line)] = true;
            }
    }

    // The lines put in the rows' order: a line without a row is one whose row
    // went (a new one is dropped, a stored one kept deleted) or one code
    // added, which gets the first free row after the last line.
    void Arrange() {
        if (Quiet)
            return;
        std::vector<TDocumentRow> &lines = f.fDocument->Lines();
        TDocumentGrid &grid = *f.grdMain;
        std::vector<TDocumentRow> ordered;
        ordered.reserve(lines.size());
        std::vector<bool> shown(lines.size(), false);
        int lastRow = 0;
        for (int row = 1; row < grid.RowCount(); ++row) {
            const int line = grid.RowLine(row);
            if (line < 0 || line >= int(lines.size()) || shown[size_t(line)]) {
                grid.SetRowLine(row, -1);
                continue;
            }
            shown[size_t(line)] = true;
            grid.SetRowLine(row, int(ordered.size()));
            ordered.push_back(std::move(lines[size_t(line)]));
            lastRow = row;
        }
        std::vector<int> added;
        for (size_t line = 0; line < lines.size(); ++line) {
            if (shown[line])
                continue;
            TDocumentRow &rowless = lines[line];
            if (line < fRemoved.size() && fRemoved[line]) {
                if (rowless.ID() <= 0)
                    continue;
                rowless.MarkDeleted();
            } else if (!rowless.IsDeleted()) {
                added.push_back(int(ordered.size()));
            }
            ordered.push_back(std::move(rowless));
        }
        lines = std::move(ordered);
        fRemoved.clear();
        int row = lastRow;
        for (int line : added) {
            do
                ++row;
            while (row < grid.RowCount() && grid.RowLine(row) >= 0);
            if (row >= grid.RowCount())
                row = grid.AddRow();
            grid.SetRowLine(row, line);
        }
        if (!added.empty())
            grid.RefreshLines();
    }

    // While the form lays the rows out itself.
    bool Quiet = false;

private:
    TfrmGridTanim &f;
    std::vector<int> fByCol;
    std::vector<const TColumnDef *> fDeclared;
    std::vector<bool> fRemoved;
};

namespace {
// The line cells left alone while the form lays the rows out.
struct TQuietLines {
    explicit TQuietLines(TLineCells *ACells) : Cells(ACells) {
        if (Cells)
            Cells->Quiet = true;
    }
    ~TQuietLines() {
        if (Cells)
            Cells->Quiet = false;
    }
    TLineCells *Cells;
};
} // namespace

void TfrmGridTanim::BindDocument(const TDocumentKind &AKind, std::vector<TLineColumn> AColumns) {
    grdMain->SetLineSource(nullptr);
    fLineCells.reset();
    fDocument = std::make_unique<TDocument>(AKind);
    fLineColumns = std::move(AColumns);
    if (fTableName.isEmpty())
        fTableName = AKind.Stem();
    if (!AKind.HasLines() || fLineColumns.empty())
        return;
    const TDocumentSet &lines = AKind.LineSet();
    for (const TLineColumn &c : fLineColumns) {
        if (c.Col >= grdMain->ColCount())
            grdMain->SetColCount(c.Col + 1);
        const TDocumentField *field = lines.FindField(c.Column);
        if (field && !field->Caption().isEmpty())
            grdMain->SetCells(c.Col, 0, field->Caption());
        if (c.Width >= 0)
            grdMain->SetColWidth(c.Col, c.Width);
        grdMain->SetColumnEditor(c.Col, c.Editor.value_or(EditorOf(ColumnOf(lines, c.Column))));
        if (c.ReadOnly)
            grdMain->SetColumnReadOnly(c.Col, true);
        if (!c.DisplayFormat.isEmpty())
            grdMain->SetColumnFormat(c.Col, c.DisplayFormat);
        grdMain->SetColumnSourced(c.Col, true);
    }
    grdMain->SetColumnSourced(kIdCol, true);
    grdMain->SetColumnSourced(kDeleteCol, true);
    fLineCells = std::make_shared<TLineCells>(*this);
    grdMain->SetLineSource(fLineCells.get());
    QAbstractItemModel *rows = grdMain->model();
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int AFirst, int ALast) {
                if (fLineCells)
                    fLineCells->Removing(AFirst + 1, ALast + 1);
            });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (fLineCells)
            fLineCells->Arrange();
    });
    connect(rows, &QAbstractItemModel::layoutChanged, this, [this] {
        if (fLineCells)
            fLineCells->Arrange();
    });
    connect(grdMain, &TDocumentGrid::CellChanged, this, [this](int ACol, int) {
        if (fLineCells && fLineCells->Column(ACol))
            LinesEdited();
    });
}

bool TfrmGridTanim::AcceptsLineText(int ACol, int ARow, const QString &AText) {
    const TColumnDef *declared = nullptr;
    if (!fLineCells || !fLineCells->Column(ACol, &declared))
        return true;
    try {
        CellValue(declared, AText, ARow);
        return true;
    } catch (const EConvertError &e) {
        ShowMessageForm(QString::fromStdString(e.what()), mtWarning);
        return false;
    }
}

void TfrmGridTanim::LinesEdited() {
    // The arithmetic may read the header: it sees it as it stands.
    try {
        TakeHeader();
        fDocument->Kind().Calculate(*fDocument);
    } catch (const EConvertError &) {
        // A header text that is no value, or a result too long for its
        // column: the save names it; until then the lines stay as typed.
    }
    CalculateTotal();
    grdMain->RefreshLines();
}

bool TfrmGridTanim::LineIsEmpty(const TDocumentRow &ALine) const {
    // A read-only column is the arithmetic's: its result alone is no line.
    return std::all_of(fLineColumns.begin(), fLineColumns.end(), [&](const TLineColumn &c) {
        return c.ReadOnly || ALine.Text(c.Column).trimmed().isEmpty();
    });
}

namespace {
// What a read threw, as the error box shows it; empty when it went through.
QString ReadFailure(const std::function<void()> &ARead) {
    try {
        ARead();
        return QString();
    } catch (const EDatabaseError &e) {
        return e.Message;
    } catch (const EConvertError &e) {
        return QString::fromStdString(e.what());
    }
}
} // namespace

bool TfrmGridTanim::LoadDocument(const QString &AID) {
    const QString id = AID;
    Clear();
    // A read of the form's own that fails midway leaves an empty form too,
    // without the ID: half a document on screen would be saved as the whole.
    auto loaded = [this] {
        const QString failure = ReadFailure([this] { DocumentLoaded(); });
        if (failure.isEmpty())
            return true;
        Clear();
        Prompt().ErrorBox(failure);
        return false;
    };
    if (!fDocument) {
        if (!loaded())
            return false;
        IsModified = false;
        return true;
    }
    // A read that found nothing or failed leaves the form empty, without the
    // ID: a save after it could otherwise write what the screen holds over
    // the stored document.
    bool found = false;
    const QString failure =
        ReadFailure([&] { found = fDocument->Load(*fConn, FormBase::IdOfText(id)); });
    if (!found) {
        Clear();
        if (failure.isEmpty())
            ShowMessageForm(QStringLiteral("Belge Bulunamadı.!"), mtWarning);
        else
            Prompt().ErrorBox(failure);
        return false;
    }
    // The ID goes back in without being handled a second time.
    edtID->setProperty("Tag", 1);
    edtID->setText(id);
    edtID->setProperty("Tag", 0);
    ShowDocument();
    fOncekiKod = fDocument->LoadedCode();
    if (fDocument->LoadedDate().isValid())
        SetFirstValue(fDocument->LoadedDate().toString(ShortDateFormat()));
    // The lock came with the document.
    fFormLastID = edtID->text();
    ShowLock();
    DataColorControl(1);
    if (!loaded())
        return false;
    IsModified = false;
    return true;
}

void TfrmGridTanim::ShowLock() {
    SetIsLocked(fDocument->IsLocked());
    LockedUser = fDocument->LockedUser();
    LockedDate =
        fDocument->LockedDate().isValid()
            ? fDocument->LockedDate().toString(ShortDateFormat() + QStringLiteral(" HH:mm:ss"))
            : QString();
}

void TfrmGridTanim::ShowDocument() {
    TDataSet header(fDocument->Values().keys());
    std::vector<QVariant> &row = header.AppendRow();
    for (int c = 0; c < header.Columns().size(); ++c)
        row[size_t(c)] = fDocument->Values().value(header.Columns()[c]);
    fBindings.Load(header);
    if (fDocument->Kind().HasLines())
        ShowLines();
}

void TfrmGridTanim::ShowLines() {
    TQuietLines quiet(fLineCells.get());
    const size_t count = fLineCells ? fDocument->Lines().size() : 0;
    grdMain->BeginUpdate();
    grdMain->SetFilterActive(false);
    grdMain->ClearRows(1);
    grdMain->SetRowCount(std::max<int>(kEmptyLines, int(count) + 1) + 1);
    for (size_t i = 0; i < count; ++i)
        grdMain->SetRowLine(int(i) + 1, int(i));
    grdMain->SetFilterActive(true);
    grdMain->EndUpdate();
    grdMain->RefreshLines();
    grdMain->Renumber();
}

void TfrmGridTanim::TakeHeader() {
    for (const TFieldBinding &b : fBindings.Items()) {
        if (b.Send() == TSendMode::Never)
            continue;
        if (!fDocument->RowSet().FindField(b.Column()))
            throw EConvertError(QStringLiteral("'%1' alanı belge tanımında yok.").arg(b.Column()));
        fDocument->Set(b.Column(),
                       b.IsBlank() && b.Send() != TSendMode::Value ? QVariant() : b.Value());
    }
}

void TfrmGridTanim::TakeDocument() {
    // A document whose ID was emptied is written as a new one.
    if (edtID->text().trimmed().isEmpty() && fDocument->ID() > 0) {
        fDocument->CopyAsNew();
        if (fLineCells)
            ShowLines(); // the deleted lines are gone
    }
    TakeHeader();
    if (fDocument->Kind().HasLines())
        TakeLines();
}

void TfrmGridTanim::TakeLines() {}

void TfrmGridTanim::DocumentSaved() {
    LoadDocument(QString::number(fDocument->ID()));
}
