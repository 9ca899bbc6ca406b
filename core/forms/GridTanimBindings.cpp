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
// The object of a new line's ID cell: its place in the document's lines.
const char *const kLineIndex = "LineIndex";

const TColumnDef *ColumnOf(const TDocumentSet &ASet, const QString &AColumn) {
    if (const TDocumentField *field = ASet.FindField(AColumn))
        return field->Declared();
    const TTableDef *table = TSchema::Company().Table(ASet.Table());
    return table ? table->Column(AColumn) : nullptr;
}

TColumnType TypeOf(const TColumnDef *AColumn) {
    return AColumn ? AColumn->Type : TColumnType::Text;
}

// The text a line cell shows for a value of the column's type.
QString CellText(const TColumnDef *AColumn, const QVariant &AValue) {
    const TField value(AValue);
    if (value.IsNull())
        return QString();
    switch (TypeOf(AColumn)) {
    case TColumnType::Float:
    case TColumnType::Decimal:
        return FloatToStr(value.AsDecimal());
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

void TfrmGridTanim::BindDocument(const TDocumentKind &AKind, std::vector<TLineColumn> AColumns) {
    fDocument = std::make_unique<TDocument>(AKind);
    fLineColumns = std::move(AColumns);
    if (fTableName.isEmpty())
        fTableName = AKind.Stem();
    if (!AKind.HasLines())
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
    }
}

bool TfrmGridTanim::LineIsEmpty(int ARow) const {
    return std::all_of(fLineColumns.begin(), fLineColumns.end(), [&](const TLineColumn &c) {
        return grdMain->Cells(c.Col, ARow).trimmed().isEmpty();
    });
}

bool TfrmGridTanim::LoadDocument(const QString &AID) {
    const QString id = AID;
    Clear();
    if (!fDocument) {
        DocumentLoaded();
        IsModified = false;
        return true;
    }
    // A read that found nothing or failed leaves the form empty, without the
    // ID: a save after it could otherwise write what the screen holds over
    // the stored document.
    bool found = false;
    QString failure;
    try {
        found = fDocument->Load(*fConn, FormBase::IdOfText(id));
    } catch (const EDatabaseError &e) {
        failure = e.Message;
    }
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
    DocumentLoaded();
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
    const TDocumentSet &set = fDocument->Kind().LineSet();
    const std::vector<TDocumentRow> &lines = fDocument->Lines();
    grdMain->BeginUpdate();
    grdMain->SetFilterActive(false);
    grdMain->ClearRows(1);
    grdMain->SetRowCount(std::max<int>(kEmptyLines, int(lines.size()) + 1) + 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i) + 1;
        const TDocumentRow &line = lines[i];
        grdMain->SetCells(kIdCol, row, line.ID() > 0 ? QString::number(line.ID()) : QString());
        grdMain->SetObjects(kIdCol, row, QVariantMap{{QLatin1String(kLineIndex), int(i)}});
        grdMain->SetCells(kDeleteCol, row, line.IsDeleted() ? kDeleted : QString());
        for (const TLineColumn &c : fLineColumns)
            grdMain->SetCells(c.Col, row, CellText(ColumnOf(set, c.Column), line.Value(c.Column)));
    }
    grdMain->SetFilterActive(true);
    grdMain->EndUpdate();
    grdMain->Renumber();
}

void TfrmGridTanim::TakeDocument() {
    // A document whose ID was emptied is written as a new one.
    if (edtID->text().trimmed().isEmpty() && fDocument->ID() > 0)
        fDocument->CopyAsNew();
    for (const TFieldBinding &b : fBindings.Items()) {
        if (b.Send() == TSendMode::Never)
            continue;
        if (!fDocument->RowSet().FindField(b.Column()))
            throw EConvertError(QStringLiteral("'%1' alanı belge tanımında yok.").arg(b.Column()));
        fDocument->Set(b.Column(),
                       b.IsBlank() && b.Send() != TSendMode::Value ? QVariant() : b.Value());
    }
    if (fDocument->Kind().HasLines())
        TakeLines();
}

void TfrmGridTanim::TakeLines() {
    const TDocumentSet &set = fDocument->Kind().LineSet();
    std::vector<TDocumentRow> &lines = fDocument->Lines();
    std::vector<TDocumentRow> taken;
    std::vector<bool> used(lines.size(), false);
    auto find = [&](int ARow) -> TDocumentRow * {
        const qint64 id = FormBase::IdOfText(grdMain->Cells(kIdCol, ARow));
        for (size_t i = 0; i < lines.size(); ++i)
            if (!used[i] &&
                ((id > 0 && lines[i].ID() == id) || (id <= 0 && lines[i].ID() <= 0 &&
                                                     grdMain->Objects(kIdCol, ARow)
                                                             .toMap()
                                                             .value(QLatin1String(kLineIndex), -1)
                                                             .toInt() == int(i)))) {
                used[i] = true;
                return &lines[i];
            }
        return nullptr;
    };
    const bool filtered = grdMain->FilterActive();
    grdMain->SetFilterActive(false);
    for (int row = 1; row < grdMain->RowCount(); ++row) {
        const bool deleted = grdMain->Cells(kDeleteCol, row) == kDeleted;
        TDocumentRow *known = find(row);
        const bool empty = LineIsEmpty(row);
        if (!known && (deleted || empty))
            continue;
        TDocumentRow line = known ? *known : TDocumentRow(set);
        if (!empty && !deleted)
            // A name shown beside an ID goes in too: the line's texts use it,
            // the save never sends it.
            for (const TLineColumn &c : fLineColumns)
                line.Set(c.Column,
                         CellValue(ColumnOf(set, c.Column), grdMain->Cells(c.Col, row), row));
        if (deleted)
            line.MarkDeleted();
        taken.push_back(std::move(line));
    }
    grdMain->SetFilterActive(filtered);
    lines = std::move(taken);
}

void TfrmGridTanim::DocumentSaved() {
    LoadDocument(QString::number(fDocument->ID()));
}
