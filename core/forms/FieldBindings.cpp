#include "core/forms/FieldBindings.h"
#include "core/db/DataSet.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
// A combo box whose items carry data sends and finds the data; otherwise its
// texts.
bool HasItemData(const QComboBox *ABox) {
    for (int i = 0; i < ABox->count(); ++i)
        if (ABox->itemData(i).isValid())
            return true;
    return false;
}
} // namespace

TFieldBinding::TFieldBinding(QWidget *AControl, const QString &AColumn)
    : fControl(AControl), fColumn(AColumn.toUpper()) {}

TFieldBinding &TFieldBinding::SetCaption(const QString &ACaption) {
    fCaption = ACaption;
    return *this;
}

TFieldBinding &TFieldBinding::Required(const QString &AText) {
    fRequired = AText;
    return *this;
}

TFieldBinding &TFieldBinding::NullWhenBlank() {
    fSend = TSendMode::NullWhenBlank;
    return *this;
}

TFieldBinding &TFieldBinding::UnsetWhenBlank() {
    fSend = TSendMode::UnsetWhenBlank;
    return *this;
}

TFieldBinding &TFieldBinding::LoadOnly() {
    fSend = TSendMode::Never;
    return *this;
}

TFieldBinding &TFieldBinding::KeepOnClear() {
    fKeepOnClear = true;
    return *this;
}

TFieldBinding &TFieldBinding::ShowInGrid(int AWidth, const QString &AHeading) {
    fInGrid = true;
    fGridWidth = AWidth;
    fGridCaption = AHeading;
    return *this;
}

bool TFieldBinding::IsBlank() const {
    if (auto *number = qobject_cast<TNumberEdit *>(fControl))
        return number->IsEmpty();
    if (auto *date = qobject_cast<TDateEdit *>(fControl))
        return date->IsEmpty();
    if (auto *edit = qobject_cast<QLineEdit *>(fControl))
        return edit->text().trimmed().isEmpty();
    if (auto *text = qobject_cast<QPlainTextEdit *>(fControl))
        return text->toPlainText().trimmed().isEmpty();
    if (auto *box = qobject_cast<QComboBox *>(fControl))
        return box->currentIndex() < 0;
    return false;
}

QVariant TFieldBinding::Value() const {
    if (auto *number = qobject_cast<TNumberEdit *>(fControl))
        return number->IsEmpty() ? QVariant() : QVariant::fromValue(number->Decimal());
    if (auto *date = qobject_cast<TDateEdit *>(fControl))
        return date->IsEmpty() ? QVariant() : QVariant(date->Date().startOfDay());
    if (auto *edit = qobject_cast<QLineEdit *>(fControl)) {
        if (fColumnType == int(TColumnType::Integer) || fColumnType == int(TColumnType::BigInt)) {
            bool ok = false;
            const qint64 number = edit->text().trimmed().toLongLong(&ok);
            return ok ? QVariant(number) : QVariant();
        }
        return edit->text();
    }
    if (auto *text = qobject_cast<QPlainTextEdit *>(fControl))
        return text->toPlainText();
    if (auto *check = qobject_cast<QCheckBox *>(fControl))
        return check->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(fControl))
        return spin->value();
    if (auto *box = qobject_cast<QComboBox *>(fControl)) {
        if (box->currentIndex() < 0)
            return QVariant();
        return HasItemData(box) ? box->currentData() : QVariant(box->currentText());
    }
    return QVariant();
}

void TFieldBinding::SetValue(const QVariant &AValue) {
    const TField field(AValue);
    if (auto *number = qobject_cast<TNumberEdit *>(fControl)) {
        if (field.IsNull())
            number->Clear();
        else
            number->SetDecimal(field.AsDecimal());
    } else if (auto *date = qobject_cast<TDateEdit *>(fControl)) {
        if (field.IsNull())
            date->Clear();
        else
            date->SetDate(field.AsDateTime().date());
    } else if (auto *edit = qobject_cast<QLineEdit *>(fControl)) {
        edit->setText(field.AsString());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(fControl)) {
        text->setPlainText(field.AsString());
    } else if (auto *check = qobject_cast<QCheckBox *>(fControl)) {
        check->setChecked(field.AsBoolean());
    } else if (auto *spin = qobject_cast<QSpinBox *>(fControl)) {
        // A decimal column shown whole ("18.0" for 18 %) is rounded, not cut.
        spin->setValue(qRound(field.AsFloat()));
    } else if (auto *box = qobject_cast<QComboBox *>(fControl)) {
        if (field.IsNull())
            box->setCurrentIndex(-1);
        else if (HasItemData(box))
            box->setCurrentIndex(box->findData(AValue));
        else
            box->setCurrentIndex(box->findText(field.AsString()));
    }
}

void TFieldBinding::Clear() {
    if (auto *number = qobject_cast<TNumberEdit *>(fControl))
        number->Clear();
    else if (auto *date = qobject_cast<TDateEdit *>(fControl))
        date->Clear();
    else if (auto *edit = qobject_cast<QLineEdit *>(fControl))
        edit->clear();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(fControl))
        text->clear();
    else if (auto *check = qobject_cast<QCheckBox *>(fControl))
        check->setChecked(false);
    else if (auto *spin = qobject_cast<QSpinBox *>(fControl))
        spin->setValue(spin->minimum());
    else if (auto *box = qobject_cast<QComboBox *>(fControl))
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

TFieldBinding &TFieldBindings::Add(QWidget *AControl, const QString &AColumn) {
    fItems.emplace_back(AControl, AColumn);
    return fItems.back();
}

TFieldBinding *TFieldBindings::Find(const QWidget *AControl) {
    for (TFieldBinding &b : fItems)
        if (b.Control() == AControl)
            return &b;
    return nullptr;
}

TFieldBinding *TFieldBindings::Find(const QString &AColumn) {
    for (TFieldBinding &b : fItems)
        if (b.Column().compare(AColumn, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

void TFieldBindings::ApplyDeclaration(const TTableDef &ATable) {
    for (TFieldBinding &b : fItems) {
        const TColumnDef *column = ATable.Column(b.Column());
        if (!column)
            continue; // a name looked up from another table
        b.SetColumnType(int(column->Type));
        auto *edit = qobject_cast<QLineEdit *>(b.Control());
        if (edit && !qobject_cast<TNumberEdit *>(edit) && column->Type == TColumnType::Text &&
            column->Size > 0)
            edit->setMaxLength(column->Size);
    }
}

void TFieldBindings::Clear() {
    for (TFieldBinding &b : fItems)
        if (!b.KeepsOnClear())
            b.Clear();
}

void TFieldBindings::Load(const TDataSet &ARow) {
    if (ARow.Eof())
        return;
    for (TFieldBinding &b : fItems)
        if (ARow.HasField(b.Column()))
            b.SetValue(ARow.FieldByName(b.Column()).Value());
}

QString TFieldBindings::RequiredError(QWidget **AControl) const {
    for (const TFieldBinding &b : fItems)
        if (!b.RequiredText().isEmpty() && b.IsBlank()) {
            if (AControl)
                *AControl = b.Control();
            return b.RequiredText();
        }
    return QString();
}

void TFieldBindings::SetParameters(TStoredProc &AProc) const {
    for (const TFieldBinding &b : fItems) {
        const QString name = QLatin1Char('@') + b.Column();
        switch (b.Send()) {
        case TSendMode::Never:
            break;
        case TSendMode::Value:
            AProc.ParamByName(name) = b.Value();
            break;
        case TSendMode::NullWhenBlank:
            AProc.ParamByName(name) = b.IsBlank() ? QVariant() : b.Value();
            break;
        case TSendMode::UnsetWhenBlank:
            if (b.IsBlank())
                AProc.ParamByName(name).Clear();
            else
                AProc.ParamByName(name) = b.Value();
            break;
        }
    }
}

std::vector<TListColumn> TFieldBindings::GridColumns() const {
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false}};
    for (const TFieldBinding &b : fItems)
        if (b.InGrid())
            columns.push_back(TListColumn{b.Column(), b.GridCaption(), b.GridWidth()});
    return columns;
}
