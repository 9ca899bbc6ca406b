// The declared parts of a document form: its header fields, its lines, the
// load of a document and the save of its header and lines.
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/GridTanim.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"

#include <QDate>
#include <QLineEdit>
#include <QtNumeric>
#include <algorithm>

namespace {
constexpr int kIdCol = 2;
constexpr int kDeleteCol = 3;

const QString kDeleted = QStringLiteral("1");

// The text a line cell shows for a stored value of the column's type.
QString CellText(const TColumnDef *AColumn, const TField &AValue) {
    if (AValue.IsNull())
        return QString();
    switch (AColumn ? AColumn->Type : TColumnType::Text) {
    case TColumnType::Float:
        return FloatToStr(AValue.AsFloat());
    case TColumnType::DateTime:
        return AValue.AsDateTime().date().toString(ShortDateFormat());
    case TColumnType::Boolean:
        return AValue.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return AValue.AsString();
    }
}

// The value a line cell's text stands for; null for an empty cell. A text
// that is no value of the column's type refuses the save, naming the line.
QVariant CellValue(const TColumnDef *AColumn, const QString &AText, int ARow) {
    const QString text = AText.trimmed();
    const TColumnType type = AColumn ? AColumn->Type : TColumnType::Text;
    if (type == TColumnType::Text || type == TColumnType::Memo)
        return AText;
    if (text.isEmpty())
        return QVariant();
    auto refuse = [&]() -> QVariant {
        throw EDatabaseError(
            QStringLiteral("%1. Satırdaki '%2' Değeri Geçersiz.!").arg(ARow).arg(text));
    };
    switch (type) {
    case TColumnType::Integer:
    case TColumnType::BigInt: {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? QVariant(number) : refuse();
    }
    case TColumnType::Float: {
        const double number = TextToFloatDef(text, qQNaN());
        return qIsNaN(number) ? refuse() : QVariant(number);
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

// The line table with the document's column, as the form declared them.
const TTableDef &DeclaredTable(const QString &AName, const QString &ADocumentColumn) {
    const TTableDef *table = TSchema::Company().Table(AName);
    if (!table)
        throw EDatabaseError(QStringLiteral("Tablo bulunamadı: %1").arg(AName));
    if (!table->Column(ADocumentColumn))
        throw EDatabaseError(
            QStringLiteral("%1 tablosunda '%2' sütunu yok.").arg(AName, ADocumentColumn));
    return *table;
}

QString LineProcedure(const QString &ALineTable, const char *AKind) {
    const QString stem = ALineTable.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive)
                             ? ALineTable.mid(4)
                             : ALineTable;
    return QStringLiteral("SP_%1_%2;1").arg(stem.toUpper(), QLatin1String(AKind));
}
} // namespace

TFieldBinding &TfrmGridTanim::Bind(QWidget *AControl, const QString &AColumn) {
    return fBindings.Add(AControl, AColumn);
}

void TfrmGridTanim::BindLines(const QString &ALineTable, const QString &ADocumentColumn,
                              std::vector<TLineBinding> AColumns) {
    fLineTable = ALineTable.toUpper();
    fLineDocumentColumn = ADocumentColumn.toUpper();
    fLineColumns = std::move(AColumns);
}

QString TfrmGridTanim::BoundRequiredError() const {
    return fBindings.RequiredError();
}

void TfrmGridTanim::SetRecordParameters(TStoredProc &AProc) const {
    FormBase::SetRecordIdentity(AProc, edtID->text(), fLoadedVersion);
    fBindings.SetParameters(AProc);
}

bool TfrmGridTanim::LineIsEmpty(int ARow) const {
    return std::all_of(fLineColumns.begin(), fLineColumns.end(), [&](const TLineBinding &c) {
        return grdMain->Cells(c.Col, ARow).trimmed().isEmpty();
    });
}

void TfrmGridTanim::LoadDocument(const QString &AID) {
    const QString id = AID;
    Clear();
    // The ID goes back in without being handled a second time.
    edtID->setProperty("Tag", 1);
    edtID->setText(id);
    edtID->setProperty("Tag", 0);
    if (!spBrowse->ProcedureName().isEmpty()) {
        spBrowse->Close();
        spBrowse->Parameters.Refresh();
        spBrowse->ParamByName(QStringLiteral("@ID")) = FormBase::IdOfText(id);
        spBrowse->Open();
        if (spBrowse->IsEmpty())
            return;
        fBindings.Load(spBrowse->Data());
        fLoadedVersion = spBrowse->Data().HasField(FormBase::kRowVersion)
                             ? spBrowse->FieldByName(FormBase::kRowVersion).Value()
                             : QVariant();
    }
    fOncekiKod = KodText();
    if (const TDateEdit *date = DateEdit(); date && date->Date().isValid())
        SetFirstValue(date->Date().toString(ShortDateFormat()));
    if (!fLineTable.isEmpty())
        LoadLines(FormBase::IdOfText(id));
    DocumentLoaded();
    ReadDocumentLock();
    IsModified = false;
}

void TfrmGridTanim::LoadLines(qint64 ADocumentID) {
    const TTableDef &table = DeclaredTable(fLineTable, fLineDocumentColumn);
    // The names come from the declaration, never from outside.
    TQuery lines(fConn);
    lines.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID")
                     .arg(table.Name, table.Column(fLineDocumentColumn)->Name));
    lines.AddValue(ADocumentID);
    lines.Open();
    grdMain->BeginUpdate();
    int row = 1;
    for (; !lines.Eof(); lines.Next(), ++row) {
        if (row >= grdMain->RowCount())
            grdMain->AddRow();
        grdMain->SetCells(kIdCol, row, lines.FieldByName(QStringLiteral("ID")).AsString());
        for (const TLineBinding &c : fLineColumns)
            grdMain->SetCells(c.Col, row,
                              CellText(table.Column(c.Column), lines.FieldByName(c.Column)));
    }
    grdMain->EndUpdate();
    grdMain->Renumber();
}

void TfrmGridTanim::SaveLines(qint64 ADocumentID) {
    const TTableDef &table = DeclaredTable(fLineTable, fLineDocumentColumn);
    for (int row = 1; row < grdMain->RowCount(); ++row) {
        const QString lineId = grdMain->Cells(kIdCol, row).trimmed();
        const bool deleted = grdMain->Cells(kDeleteCol, row) == kDeleted;
        TStoredProc line(fConn);
        if (!lineId.isEmpty() && deleted) {
            line.SetProcedureName(LineProcedure(fLineTable, "DELETE"));
            line.Parameters.Refresh();
            line.ParamByName(QStringLiteral("@ID")) = FormBase::IdOfText(lineId);
        } else if (deleted || LineIsEmpty(row)) {
            continue;
        } else {
            line.SetProcedureName(
                LineProcedure(fLineTable, lineId.isEmpty() ? "INSERT" : "UPDATE"));
            line.Parameters.Refresh();
            if (!lineId.isEmpty())
                line.ParamByName(QStringLiteral("@ID")) = FormBase::IdOfText(lineId);
            line.ParamByName(QLatin1Char('@') + fLineDocumentColumn) = ADocumentID;
            for (const TLineBinding &c : fLineColumns)
                line.ParamByName(QLatin1Char('@') + c.Column.toUpper()) =
                    CellValue(table.Column(c.Column), grdMain->Cells(c.Col, row), row);
            SetLineParameters(line, row);
        }
        line.ExecProc();
    }
}

bool TfrmGridTanim::SaveBoundDocument(const QString &AFailureMessage,
                                      const QString &AInsertProcedure,
                                      const QString &AUpdateProcedure,
                                      const std::function<void(qint64)> &AMore) {
    qint64 id = FormBase::IdOfText(edtID->text());
    const bool saved = SaveDocument(AFailureMessage, [&] {
        spDo->Close();
        spDo->SetProcedureName(id == 0 ? AInsertProcedure : AUpdateProcedure);
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        SetHeaderParameters(*spDo);
        spDo->ExecProc();
        if (id == 0)
            id = spDo->ReturnValue().toLongLong();
        if (AMore)
            AMore(id);
        if (!fLineTable.isEmpty())
            SaveLines(id);
    });
    if (!saved)
        return false;
    // Loaded again: the new lines get their IDs and the document its new row
    // version, so that the next save neither repeats lines nor looks stale.
    LoadDocument(QString::number(id));
    return true;
}
