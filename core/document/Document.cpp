// The declaration of a document kind and the rows of a document in memory.
#include "core/document/Document.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/record/OtomatikKod.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

#include <algorithm>
#include <atomic>

namespace {
// A column's name in capitals; most callers give it so, and it is then
// taken as it is.
QString Upper(const QString &AColumn) {
    // The first small ASCII letter or any character above 127 sends the name to toUpper. Non-ASCII
    // letters go there even if already capital, since the quick test knows only a to z. A plain
    // capital name comes back as a shared copy, with no new text made.
    for (const QChar c : AColumn)
        if (const char16_t u = c.unicode(); (u >= u'a' && u <= u'z') || u > 127)
            return AColumn.toUpper();
    return AColumn;
}

// "tbl_Fatura" gives "FATURA"; a name without the prefix is kept whole and put in capitals.
QString StemOf(const QString &ATable) {
    return (ATable.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive) ? ATable.mid(4) : ATable)
        .toUpper();
}

// Makes the exception and leaves the throwing to the caller.
EConvertError NoValue(const QString &AColumn, const QVariant &AValue) {
    return EConvertError(
        QStringLiteral("'%1' %2 için geçerli bir değer değil.").arg(AValue.toString(), AColumn));
}

// AValue as a value of the column's declared type; null for an empty text.
QVariant Typed(const TColumnDef *AColumn, const QString &AName, const QVariant &AValue) {
    if (!AValue.isValid() || AValue.isNull())
        return QVariant();
    if (!AColumn)
        return AValue;
    const bool text = AValue.metaType().id() == QMetaType::QString;
    // A blank text counts as null for numbers, dates and flags, so clearing an input empties the
    // column instead of raising. In Text and Memo columns a blank text stays as a text.
    if (text && AColumn->Type != TColumnType::Text && AColumn->Type != TColumnType::Memo &&
        AValue.toString().trimmed().isEmpty())
        return QVariant();
    switch (AColumn->Type) {
    case TColumnType::Decimal:
    case TColumnType::Float: {
        if (IsDecimal(AValue))
            return AValue;
        // Numbers of other types go through TField, as the regional reading below is meant for
        // texts.
        if (!text)
            return QVariant::fromValue(TField(AValue).AsDecimal());
        // A text is read as the regional settings write it ("12,5", "1.234,56").
        const std::optional<TDecimal> exact = TextToDecimal(AValue.toString());
        if (!exact)
            throw NoValue(AName, AValue);
        return QVariant::fromValue(*exact);
    }
    case TColumnType::Integer:
    case TColumnType::BigInt: {
        bool ok = false;
        // A text must be a plain whole number here: toLongLong takes no group or decimal marks, so
        // "1.234" is refused in an integer column though a decimal column reads its texts by the
        // regional settings.
        const qint64 number = text ? AValue.toString().trimmed().toLongLong(&ok)
                                   : (IsDecimal(AValue) ? AValue.value<TDecimal>().ToInt64()
                                                        : AValue.toLongLong(&ok));
        // The decimal branch above leaves ok false, so it is settled here by turning the whole
        // number back and comparing. 12 gives 12 and passes; 12.5 cannot equal any whole number
        // and is refused, not cut short.
        if (IsDecimal(AValue))
            ok = AValue.value<TDecimal>() == TDecimal(number);
        if (!ok)
            throw NoValue(AName, AValue);
        return QVariant(number);
    }
    case TColumnType::DateTime: {
        if (AValue.metaType().id() == QMetaType::QDate)
            return QVariant(AValue.toDate().startOfDay());
        // The whole text has to match the short date format, so a date followed by a time raises.
        // The result is the start of that day, the same as for a QDate, which lets the two compare
        // equal.
        if (text) {
            const QDate day = QDate::fromString(AValue.toString().trimmed(), ShortDateFormat());
            if (!day.isValid())
                throw NoValue(AName, AValue);
            return QVariant(day.startOfDay());
        }
        const QDateTime when = TField(AValue).AsDateTime();
        if (!when.isValid())
            throw NoValue(AName, AValue);
        return QVariant(when);
    }
    case TColumnType::Boolean:
        // "1", "e", "E" and "true" in any case mean true. Any other text is false and does not
        // raise; a blank one has already become null above.
        if (text) {
            const QString flag = AValue.toString().trimmed();
            return QVariant(flag == QLatin1String("1") ||
                            flag.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0 ||
                            flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        }
        return QVariant(TField(AValue).AsBoolean());
    case TColumnType::Text:
    case TColumnType::Memo:
        return QVariant(AValue.toString());
    default:
        return AValue;
    }
}

// Null means either that the schema has no such table or that the table has no such column;
// callers treat both as an undeclared column, whose values are kept as given.
const TColumnDef *DeclaredColumn(const QString &ATable, const QString &AColumn) {
    const TTableDef *table = TSchema::Company().Table(ATable);
    return table ? table->Column(AColumn) : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// The declaration

TDocumentField::TDocumentField(QString ATable, QString AColumn, QString ACaption)
    : fTable(std::move(ATable)), fColumn(AColumn.toUpper()), fCaption(std::move(ACaption)) {}

// The schema is asked at the first call, not when the field is declared. fLooked is kept apart
// from fDeclared because null is also an answer: without it an undeclared column would be looked
// up again at each call.
const TColumnDef *TDocumentField::Declared() const {
    if (!fLooked) {
        fDeclared = DeclaredColumn(fTable, fColumn);
        fLooked = true;
    }
    return fDeclared;
}

TDocumentField &TDocumentField::Required(const QString &AText) {
    fRequired = AText;
    return *this;
}

TDocumentField &TDocumentField::LoadOnly() {
    fLoadOnly = true;
    return *this;
}

TDocumentField &TDocumentField::UnsetWhenNull() {
    fUnsetWhenNull = true;
    return *this;
}

TDocumentSet::TDocumentSet(QString ATable, QString AParentColumn)
    : fTable(ATable.toUpper()), fParentColumn(AParentColumn.toUpper()) {}

TDocumentSet::~TDocumentSet() = default;

// For the table TBL_FATURA and the kind X this gives "SP_FATURA_X;1".
QString TDocumentSet::Procedure(const char *AKind) const {
    return QStringLiteral("SP_%1_%2;1").arg(StemOf(fTable), QLatin1String(AKind));
}

// Gives null for a column that is not among the set's fields; SetAt and ConvertFrom rely on that
// to tell the two cases apart.
const TDocumentField *TDocumentSet::FindField(const QString &AColumn) const {
    // Most callers name the column in capitals already.
    if (const auto at = fFieldIndex.constFind(AColumn); at != fFieldIndex.constEnd())
        return *at;
    return fFieldIndex.value(AColumn.toUpper());
}

// Each field is held by its own pointer, so the returned reference stays good while more fields
// are added, and the calls that refine it can be chained.
TDocumentField &TDocumentSet::Field(const QString &AColumn, const QString &ACaption) {
    fFields.push_back(std::make_unique<TDocumentField>(fTable, AColumn, ACaption));
    const QString key = AColumn.toUpper();
    // When a column is declared twice, both fields stay in the list but a search by name finds the
    // first.
    if (!fFieldIndex.contains(key))
        fFieldIndex.insert(key, fFields.back().get());
    return *fFields.back();
}

// The position of the new set in the list is the index its rows are reached by in
// TDocumentRow::Children. A row sizes its child lists when it is made, so child sets have to be
// declared before any rows of this set exist.
TDocumentSet &TDocumentSet::Children(const QString &ATable, const QString &AParentColumn) {
    fChildren.push_back(std::make_unique<TDocumentSet>(ATable, AParentColumn));
    return *fChildren.back();
}

TDocumentSet &TDocumentSet::ReplacedWhole(bool ASendsDelete) {
    fReplacedWhole = true;
    fSendsDelete = ASendsDelete;
    return *this;
}

TDocumentSet &TDocumentSet::WithParent() {
    fGoesWithParent = true;
    return *this;
}

TDocumentSet &TDocumentSet::ReadBy(const QString &AProcedure) {
    fReadBy = AProcedure;
    return *this;
}

TDocumentSet &TDocumentSet::WriteFailure(std::function<QString(const TDocumentRow &, int)> AText) {
    fWriteFailure = std::move(AText);
    return *this;
}

TDocumentSet &TDocumentSet::DeleteFailure(const QString &AText) {
    fDeleteFailure = AText;
    return *this;
}

TDocumentSet &TDocumentSet::Skip(std::function<bool(const TDocumentRow &)> ASkip) {
    fSkip = std::move(ASkip);
    return *this;
}

TDocumentSet &TDocumentSet::Check(std::function<QString(const TDocumentRow &)> ACheck) {
    fCheck = std::move(ACheck);
    return *this;
}

TDocumentKind::TDocumentKind(const QString &AHeaderTable) : fHeader(AHeaderTable, QString()) {}

TDocumentKind::~TDocumentKind() = default;

// fLines is negative until Lines() has named a child set, and a kind without lines raises here
// instead of indexing with it.
const TDocumentSet &TDocumentKind::LineSet() const {
    if (fLines < 0)
        throw EDatabaseError(QStringLiteral("%1 belgesinin satırları yok.").arg(Stem()));
    return *fHeader.ChildSets()[size_t(fLines)];
}

QString TDocumentKind::Stem() const {
    return StemOf(fHeader.Table());
}

TDocumentField &TDocumentKind::Field(const QString &AColumn, const QString &ACaption) {
    return fHeader.Field(AColumn, ACaption);
}

// Besides declaring the field, the column is remembered in capitals as the one that holds the
// code; Date does the same for its own column.
TDocumentField &TDocumentKind::Code(const QString &AColumn, const QString &ACaption) {
    fCode = AColumn.toUpper();
    return Field(AColumn, ACaption);
}

TDocumentField &TDocumentKind::Date(const QString &AColumn, const QString &ACaption) {
    fDate = AColumn.toUpper();
    return Field(AColumn, ACaption);
}

TDocumentSet &TDocumentKind::Lines(const QString &ATable, const QString &ADocumentColumn) {
    // Taken before the set is added, so the count is the index the new set will get: with two
    // child sets already there, the lines become number 2.
    fLines = int(fHeader.ChildSets().size());
    return fHeader.Children(ATable, ADocumentColumn);
}

TDocumentSet &TDocumentKind::Children(const QString &ATable, const QString &ADocumentColumn) {
    return fHeader.Children(ATable, ADocumentColumn);
}

void TDocumentKind::Movement(int AHareketTipID) {
    fMovements.push_back(AHareketTipID);
}

// Replaces the list given before, unlike Movement, which adds to its own.
void TDocumentKind::ConvertsFrom(const QStringList &AKinds) {
    fConversions = AKinds;
}

void TDocumentKind::ReadBy(const QString &AProcedure) {
    fHeader.ReadBy(AProcedure);
}

void TDocumentKind::SetSaveFailure(const QString &AText) {
    fSaveFailure = AText;
}

void TDocumentKind::SetHeaderFailure(const QString &AText) {
    fHeaderFailure = AText;
}

TRefusal TDocumentKind::Validate(const TDocument &) const {
    return {};
}

void TDocumentKind::Calculate(TDocument &) const {}

void TDocumentKind::WritePostings(TConnection &, const TDocument &) const {}

void TDocumentKind::RemovePostings(TConnection &, const TDocument &) const {}

// ---------------------------------------------------------------------------
// Rows

TDocumentRow::TDocumentRow(const TDocumentSet &ASet)
    : fSet(&ASet), fChildren(ASet.ChildSets().size()) {}

// The row stays in its list and keeps its values. The earlier state is noted at the first marking
// only; a second one would otherwise note Deleted itself, and Restore could not bring the row
// back.
void TDocumentRow::MarkDeleted() {
    if (fState != TState::Deleted)
        fBeforeDelete = fState;
    fState = TState::Deleted;
}

void TDocumentRow::Restore() {
    if (fState == TState::Deleted)
        fState = fBeforeDelete;
}

TRowLayout::TRowLayout()
    : Serial([] {
          // The first serial is 1, so the 0 in a fresh TColumnKey matches no layout. The counter
          // is atomic so that layouts made in different threads still get different serials.
          static std::atomic<quint64> last{0};
          return ++last;
      }()) {}

QVariant TDocumentRow::Value(const QString &AColumn) const {
    // A row may hold fewer cells than its layout has names, because another row sharing the layout
    // can have added a column. Such a column, like an unknown one, reads as null.
    const int at = Place(AColumn);
    return at >= 0 && size_t(at) < fCells.size() ? fCells[size_t(at)] : QVariant();
}

QVariant TDocumentRow::Value(const TColumnKey &AColumn) const {
    const int at = Place(AColumn);
    return at >= 0 && size_t(at) < fCells.size() ? fCells[size_t(at)] : QVariant();
}

// Cells that were made room for but never set are included, with an invalid value; columns beyond
// the row's last cell are left out.
QHash<QString, QVariant> TDocumentRow::Values() const {
    QHash<QString, QVariant> values;
    if (fLayout)
        for (int at = 0; at < fLayout->Names.size(); ++at)
            if (size_t(at) < fCells.size())
                values.insert(fLayout->Names[at], fCells[size_t(at)]);
    return values;
}

bool TDocumentRow::IsNull(const QString &AColumn) const {
    const QVariant v = Value(AColumn);
    return !v.isValid() || v.isNull();
}

TDecimal TDocumentRow::Decimal(const QString &AColumn) const {
    return TField(Value(AColumn)).AsDecimal();
}

// A null or missing column gives 0, the same number that stands for no record elsewhere in these
// rows.
qint64 TDocumentRow::Id(const QString &AColumn) const {
    return IsNull(AColumn) ? 0 : TField(Value(AColumn)).AsLargeInt();
}

QString TDocumentRow::Text(const QString &AColumn) const {
    return TField(Value(AColumn)).AsString();
}

QDate TDocumentRow::Date(const QString &AColumn) const {
    return IsNull(AColumn) ? QDate() : TField(Value(AColumn)).AsDateTime().date();
}

bool TDocumentRow::Bool(const QString &AColumn) const {
    return !IsNull(AColumn) && TField(Value(AColumn)).AsBoolean();
}

int TDocumentRow::Place(const QString &AColumn) const {
    if (!fLayout)
        return -1;
    // Mostly named in capitals: found as it is.
    if (const int at = fLayout->Find(AColumn); at >= 0)
        return at;
    return fLayout->Find(Upper(AColumn));
}

int TDocumentRow::Place(const TColumnKey &AColumn) const {
    if (!fLayout)
        return -1;
    // Compared by serial and not by address, since a new layout could be given the address of a
    // freed one. A key moved to rows of another layout fails this test and is looked up by name
    // again.
    if (AColumn.fLayout == fLayout->Serial)
        return AColumn.fPlace;
    const int at = Place(AColumn.fName);
    // A place once there stays: a column not there yet is looked for again.
    if (at >= 0) {
        AColumn.fLayout = fLayout->Serial;
        AColumn.fPlace = at;
    }
    return at;
}

void TDocumentRow::Set(const QString &AColumn, const QVariant &AValue) {
    SetAt(Place(AColumn), AColumn, AValue);
}

void TDocumentRow::Set(const TColumnKey &AColumn, const QVariant &AValue) {
    SetAt(Place(AColumn), AColumn.Name(), AValue);
}

// Finds the declaration, types the value, compares it with what is held and stores it only when it
// differs. Typed may raise; the cell and the state of the row are then as they were.
void TDocumentRow::SetAt(int AKnown, const QString &AColumn, const QVariant &AValue) {
    const int known = AKnown;
    const QString column = known >= 0 ? fLayout->Names[known] : Upper(AColumn);
    // The declaration of a place is looked up once for all the rows that
    // share the layout.
    const TColumnDef *declared = nullptr;
    if (known >= 0 && fLayout->Looked[size_t(known)]) {
        declared = fLayout->Declared[size_t(known)];
    } else {
        // A column that is no field of the set is still looked for in the schema under the set's
        // table, so it is typed as well when the table declares it.
        const TDocumentField *field = fSet->FindField(column);
        declared = field ? field->Declared() : DeclaredColumn(fSet->Table(), column);
        if (known >= 0) {
            fLayout->Declared[size_t(known)] = declared;
            fLayout->Looked[size_t(known)] = true;
        }
    }
    QVariant typed = Typed(declared, column, AValue);
    const bool held = known >= 0 && size_t(known) < fCells.size();
    // The comparison is made after typing, so writing back the text of a number already held does
    // not make the row Changed. Where the row has no cell yet, null is what it reads as already,
    // so setting null adds no column.
    const bool same = held ? fCells[size_t(known)] == typed : typed.isNull();
    if (same)
        return;
    if (!fLayout)
        fLayout = std::make_shared<TRowLayout>();
    // The layout is shared, so the added column appears for the other rows too; they read it as
    // null until they take a cell for it.
    const int at = known >= 0 ? known : fLayout->Add(column);
    // A column just added had no place when its declaration was found above, so the answer is
    // stored now for the next row.
    if (!fLayout->Looked[size_t(at)]) {
        fLayout->Declared[size_t(at)] = declared;
        fLayout->Looked[size_t(at)] = true;
    }
    // A row takes a place for every column its layout knows at once, not one
    // at a time as its values come, with room for a few more (the arithmetic
    // adds its amounts to lines a fill made).
    if (size_t(at) >= fCells.size()) {
        // With 12 names in the layout, 10 cells in the row and a value for place 11, size is 12:
        // room is reserved for 20 cells and 12 are made.
        const size_t size = std::max(size_t(at) + 1, size_t(fLayout->Names.size()));
        if (fCells.capacity() < size)
            fCells.reserve(size + 8);
        fCells.resize(size);
    }
    fCells[size_t(at)] = std::move(typed);
    // A New row stays New, as it has yet to be written for the first time.
    if (fState == TState::Unchanged)
        fState = TState::Changed;
}

// Types a value as SetAt would for the same field, but touches no row and no state. Without a
// field the value passes as it is.
QVariant TDocumentRow::AsRead(const TDocumentField *AField, const QVariant &AValue) {
    return AField ? Typed(AField->Declared(), AField->Column(), AValue) : AValue;
}

// AIndex is the position of the child set in the declaration; one out of range raises through
// at().
std::vector<TDocumentRow> &TDocumentRow::Children(int AIndex) {
    return fChildren.at(size_t(AIndex));
}

const std::vector<TDocumentRow> &TDocumentRow::Children(int AIndex) const {
    return fChildren.at(size_t(AIndex));
}

// The new row joins the layout of the first one, so places and declarations are found once for the
// whole list. The returned reference holds until the list grows again, which may move its rows.
TDocumentRow &TDocumentRow::AddChild(int AIndex) {
    std::vector<TDocumentRow> &rows = Children(AIndex);
    rows.emplace_back(*fSet->ChildSets().at(size_t(AIndex)));
    if (rows.size() > 1)
        rows.back().ShareLayout(rows.front());
    return rows.back();
}

void TDocumentRow::Forget() {
    fID = 0;
    fState = TState::New;
    for (auto &rows : fChildren) {
        // Deleted rows have to go before the loop below: Forget turns every row it reaches into
        // New, and a deleted one would come back to life.
        std::erase_if(rows, [](const TDocumentRow &r) { return r.IsDeleted(); });
        for (TDocumentRow &r : rows)
            r.Forget();
    }
}

// ---------------------------------------------------------------------------
// The document in memory

TDocument::TDocument(const TDocumentKind &AKind) : TDocumentRow(AKind.Header()), fKind(&AKind) {}

std::vector<TDocumentRow> &TDocument::Lines() {
    (void)Kind().LineSet(); // raises for a kind without lines
    return Children(Kind().LineIndex());
}

// The other Lines() changes nothing, so the cast merely spares a second body.
const std::vector<TDocumentRow> &TDocument::Lines() const {
    return const_cast<TDocument *>(this)->Lines();
}

// As with AddChild, the reference is good until the next line is added.
TDocumentRow &TDocument::AddLine() {
    std::vector<TDocumentRow> &lines = Lines();
    lines.emplace_back(Kind().LineSet());
    if (lines.size() > 1)
        lines.back().ShareLayout(lines.front());
    return lines.back();
}

TDonusumRec TDocument::DonusumRec() const {
    TDonusumRec rec;
    QStringList ids;
    for (qint64 id : fConversion.Sources)
        ids << QString::number(id);
    // The sources go as one text joined by commas: 5 and 9 become "5,9".
    FillDonusumRec(rec, fConversion.Kind, ids.join(QLatin1Char(',')));
    return rec;
}

// Sources are replaced first, then the held lines are cut down to them, then the rows are checked
// against what is left. If the sources go from 5 and 9 to 9 alone, the held lines of 5 are
// dropped.
void TDocument::SetConversion(const TDonusumRec &ARec) {
    TDonusumRec rec = ARec;
    fConversion.Kind = rec.fDonusumTipi;
    fConversion.Sources.clear();
    for (const QString &id : GetDonusumList(rec))
        fConversion.Sources.push_back(id.trimmed().toLongLong());
    // The lines of sources no longer named go with them.
    std::erase_if(fConversion.Lines, [&](const TSourceLine &ALine) {
        return std::find(fConversion.Sources.begin(), fConversion.Sources.end(),
                         ALine.DocumentID) == fConversion.Sources.end();
    });
    // A row whose source line is gone stays in the document with its values and loses just the
    // link.
    for (TDocumentRow &line : Lines())
        if (!fConversion.Line(line.SourceLineID()))
            line.SetSourceLineID(0);
}

// An ID of 0 or less means no link. The pointer looks into Lines, so it must not be kept across a
// change of that list.
const TSourceLine *TConversion::Line(qint64 AID) const {
    if (AID <= 0)
        return nullptr;
    for (const TSourceLine &line : Lines)
        if (line.ID == AID)
            return &line;
    return nullptr;
}

// Can be called once for each of several sources of the same kind of conversion; their lines are
// added one after another. Both refusals come before anything is changed.
void TDocument::ConvertFrom(const TDocument &ASource, const QString &AKind) {
    if (ASource.ID() <= 0)
        throw EConvertError(QStringLiteral("Dönüştürülecek belge kayıtlı değil."));
    if (!fConversion.IsEmpty() && fConversion.Kind != AKind)
        throw EConvertError(QStringLiteral("Bir belge tek bir dönüşüm türünden yapılır."));
    fConversion.Kind = AKind;
    if (std::find(fConversion.Sources.begin(), fConversion.Sources.end(), ASource.ID()) ==
        fConversion.Sources.end())
        fConversion.Sources.push_back(ASource.ID());
    // If either side has no lines, the source is still recorded and nothing more is taken from it.
    if (!ASource.Kind().HasLines() || !Kind().HasLines())
        return;
    const TDocumentSet &from = ASource.Kind().LineSet();
    const TDocumentSet &to = Kind().LineSet();
    for (const TDocumentRow &source : ASource.Lines()) {
        // Lines already held are passed over, so converting from the same source again adds just
        // those not taken before.
        if (source.IsDeleted() || source.ID() <= 0 || fConversion.Line(source.ID()))
            continue;
        TSourceLine held{ASource.ID(), source.ID(), {}};
        // All the declared columns of the source line are kept, including those this document's
        // lines do not have, so they can be read later through SourceLine.
        for (const auto &field : from.Fields())
            held.Values.insert(field->Column().toUpper(), source.Value(field->Column()));
        TDocumentRow &line = AddLine();
        for (const auto &field : to.Fields()) {
            const QVariant value = held.Value(field->Column());
            // A value is copied when both line sets declare the column and the source has
            // something in it; otherwise the new line is left without it.
            if (from.FindField(field->Column()) && !value.isNull())
                line.Set(field->Column(), value);
        }
        line.SetSourceLineID(source.ID());
        // Moved in last, because the loop above still reads from held.
        fConversion.Lines.push_back(std::move(held));
    }
}

const TSourceLine *TDocument::SourceLine(const TDocumentRow &ALine) const {
    return fConversion.Line(ALine.SourceLineID());
}

// Does nothing when the document is not among the sources or the line ID is not positive, so the
// sources have to be set first.
void TDocument::LinkSourceLine(TDocumentRow &ALine, qint64 ADocumentID, qint64 ALineID) {
    if (ALineID <= 0 || std::find(fConversion.Sources.begin(), fConversion.Sources.end(),
                                  ADocumentID) == fConversion.Sources.end())
        return;
    // A line not held yet is added with no values: the link can be followed, but its source
    // columns have nothing to give.
    if (!fConversion.Line(ALineID))
        fConversion.Lines.push_back({ADocumentID, ALineID, {}});
    ALine.SetSourceLineID(ALineID);
}

// Replaces the whole document with an empty one of the same kind, so references to its rows taken
// before are no longer good.
void TDocument::Clear() {
    *this = TDocument(*fKind);
}

// Forget makes the header and the rows New, without IDs and without the deleted child rows, while
// column values stay. The rest drops what ties the document to its stored record: the row version,
// the lock, and the code and date it was loaded with.
void TDocument::CopyAsNew() {
    Forget();
    fRowVersion = QVariant();
    fLocked = false;
    fLockedUser.clear();
    fLockedDate = QDateTime();
    fMark = TStateMark::New;
    fLoadedCode.clear();
    fLoadedDate = QDate();
    fPendingCode.reset();
}
