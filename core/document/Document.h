#pragma once
// How a document is written.
//
// A document kind is declared once, in its constructor: its header table (its
// procedures follow from the name: "SP_" + stem + "_LIST;1", "_INSERT;1",
// "_UPDATE;1", "_DELETE;1"), its fields with their captions and required
// texts (type and precision come from the table's declaration), its lines and
// their child sets (each a table with the column naming its parent) and its
// movement types. The family then writes its line arithmetic, its own checks
// in order with their texts and its posting rules; load, save, delete, line
// states, child sets, conversion links, the change log and the transaction
// are the model's. A waybill, as the waybill family writes it:
//
//   class TIrsaliyeKind : public TPostedDocumentKind { // posting/PostedDocument.h
//   public:
//       TIrsaliyeKind() : TPostedDocumentKind(QStringLiteral("TBL_IRSALIYE_MAIN")) {
//           Code(QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu"))
//               .Required(QStringLiteral("Belge Kodu Girilmemiş.!"));
//           Date(QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi"));
//           Field(QStringLiteral("CARIID"), QStringLiteral("Cari"))
//               .Required(QStringLiteral("Cari Seçimi Yapılmamış.!"));
//           Field(QStringLiteral("DEPOID"), QStringLiteral("Depo"));
//           Field(QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Toplam"));
//           TDocumentSet &lines =
//               Lines(QStringLiteral("TBL_IRSALIYE_DETAY"), QStringLiteral("BELGEID"));
//           lines.Field(QStringLiteral("STOKID"), QStringLiteral("Stok"));
//           lines.Field(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"));
//           lines.Field(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"));
//           lines.Field(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
//           lines.Children(QStringLiteral("TBL_IRSALIYE_SERINO"), QStringLiteral("DETAYID"))
//               .Field(QStringLiteral("SERINO"), QStringLiteral("Seri No"));
//           Movement(HareketTip::SatisIrsaliyesi);
//       }
//
//   protected:
//       void Calculate(TDocument &D) const override {
//           TDecimal total;
//           for (TDocumentRow &line : D.Lines()) {
//               if (line.IsDeleted())
//                   continue;
//               line.Set(QStringLiteral("TUTAR"), TDecimal::Multiply(line.Decimal("MIKTAR"),
//                                                                    line.Decimal("FIYAT"), 2));
//               total += line.Decimal(QStringLiteral("TUTAR"));
//           }
//           D.Set(QStringLiteral("TOPLAMTUTAR"), total);
//       }
//       TRefusal Validate(const TDocument &D) const override {
//           if (D.Lines().empty())
//               return TRefusal::Because(QStringLiteral("Ürün Bilgisi Girilmemiş"));
//           return {};
//       }
//       void Post(const TDocument &D, TPostings &APostings) const override {
//           for (const TDocumentRow &line : D.Lines()) {
//               TStokHareketRow r = StockMovement(D, line); // document, line, date, code
//               r.DepoID = D.Id(QStringLiteral("DEPOID"));
//               r.CikanMiktar = line.Decimal(QStringLiteral("MIKTAR"));
//               r.Fiyat = line.Decimal(QStringLiteral("FIYAT"));
//               r.Tutar = line.Decimal(QStringLiteral("TUTAR"));
//               APostings.Stock.push_back(r);
//           }
//       }
//   };
//
// Code reaches a document the same way with or without a form:
//
//   TDocument d(Irsaliye());            // one kind object per family, shared
//   d.Set(QStringLiteral("CARIID"), cariId);
//   TDocumentRow &line = d.AddLine();
//   line.Set(QStringLiteral("MIKTAR"), TDecimal(3));
//   line.AddChild(0).Set(QStringLiteral("SERINO"), QStringLiteral("A-1"));
//   d.Save(conn, TDocumentAccess(), prompt);  // checks, writes, posts, logs
//   TDocument again(Irsaliye());
//   again.Load(conn, d.ID());
//
// The document form base (core/forms/GridTanim.h) binds a form to a kind: its
// header fields and grid columns name the kind's fields, and the form keeps a
// TDocument whose lines are the grid's rows (an edit goes into its line at
// once, the arithmetic runs and the grid shows the result); the header fields
// go into it at the save.
#include "core/session/Records.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <concepts>
#include <functional>
#include <memory>
#include <vector>

class TConnection;
class TDataSet;
class TDocument;
class TDocumentRow;
class TPrompt;
struct TColumnDef;
struct TOtomatikKodChoice;

// A check that stopped a save: its text, shown as a warning, and where the
// user mends it (a header field, or a field of the line with that index).
struct TRefusal {
    QString Text;
    QString Column;
    int Line = -1;

    static TRefusal Because(const QString &AText, const QString &AColumn = QString(),
                            int ALine = -1) {
        return TRefusal{AText, AColumn, ALine};
    }
    explicit operator bool() const { return !Text.isEmpty(); }
};

// One field of a table of the document.
class TDocumentField {
public:
    TDocumentField(QString ATable, QString AColumn, QString ACaption);

    const QString &Column() const { return fColumn; }
    const QString &Caption() const { return fCaption; }
    const QString &RequiredText() const { return fRequired; }
    bool IsLoadOnly() const { return fLoadOnly; }
    bool IsUnsetWhenNull() const { return fUnsetWhenNull; }
    // The column as the table declares it; null for a column the table does
    // not have (a name a list procedure joins in).
    const TColumnDef *Declared() const;

    // A save with the field empty is refused with AText.
    TDocumentField &Required(const QString &AText);
    // Read with the document, never written (a name shown beside an ID).
    TDocumentField &LoadOnly();
    // An empty field is not sent at all: the procedure keeps its own default.
    TDocumentField &UnsetWhenNull();

private:
    QString fTable, fColumn, fCaption, fRequired;
    bool fLoadOnly = false;
    bool fUnsetWhenNull = false;
    mutable const TColumnDef *fDeclared = nullptr;
    mutable bool fLooked = false;
};

// A table of the document: the header, the lines, or a child set under the
// lines or under the header. Its procedures are "SP_" + stem + "_INSERT;1",
// "_UPDATE;1" and "_DELETE;1"; its rows are read with ReadBy's procedure
// (its parent's ID in "@" + parent column) or straight from the table.
class TDocumentSet {
public:
    TDocumentSet(QString ATable, QString AParentColumn);
    ~TDocumentSet();
    TDocumentSet(const TDocumentSet &) = delete;
    TDocumentSet &operator=(const TDocumentSet &) = delete;

    const QString &Table() const { return fTable; }
    const QString &ParentColumn() const { return fParentColumn; }
    QString Procedure(const char *AKind) const; // "INSERT" → "SP_X_INSERT;1"
    const std::vector<std::unique_ptr<TDocumentField>> &Fields() const { return fFields; }
    const TDocumentField *FindField(const QString &AColumn) const;
    const std::vector<std::unique_ptr<TDocumentSet>> &ChildSets() const { return fChildren; }
    bool IsReplacedWhole() const { return fReplacedWhole; }
    bool GoesWithParent() const { return fGoesWithParent; }

    TDocumentField &Field(const QString &AColumn, const QString &ACaption = QString());
    // A set under each row of this one, its rows naming the row in AParentColumn.
    TDocumentSet &Children(const QString &ATable, const QString &AParentColumn);
    // Every row goes at each save (one delete by the parent: "@" + parent
    // column) and the rows kept are written again as new. Without
    // ASendsDelete the database removes the stored rows itself when the
    // parent is written (its update, or the set's insert, replaces them).
    TDocumentSet &ReplacedWhole(bool ASendsDelete = true);
    // The rows are deleted with their parent by the database (a reference
    // that cascades): a deleted parent row, or the deleted document, sends
    // no call for them.
    TDocumentSet &WithParent();
    // Rows read by this list procedure instead of from the table.
    TDocumentSet &ReadBy(const QString &AProcedure);
    // The text put before the database's when a row fails (its number from 1
    // in the set's order); without one the failure goes up as it is.
    TDocumentSet &WriteFailure(std::function<QString(const TDocumentRow &, int)> AText);
    // The text before the database's when the rows of a stored parent cannot
    // be deleted (a set replaced whole).
    TDocumentSet &DeleteFailure(const QString &AText);
    // Rows this answers true for are left as they are in the database:
    // neither written nor deleted.
    TDocumentSet &Skip(std::function<bool(const TDocumentRow &)> ASkip);
    // A check of each row about to be written: a text refuses the row like a
    // database error of its write.
    TDocumentSet &Check(std::function<QString(const TDocumentRow &)> ACheck);

private:
    friend class TDocument;
    friend class TDocumentRow;
    QString fTable, fParentColumn, fReadBy, fDeleteFailure;
    bool fReplacedWhole = false;
    bool fSendsDelete = true;
    bool fGoesWithParent = false;
    std::vector<std::unique_ptr<TDocumentField>> fFields;
    std::vector<std::unique_ptr<TDocumentSet>> fChildren;
    std::function<QString(const TDocumentRow &, int)> fWriteFailure;
    std::function<bool(const TDocumentRow &)> fSkip;
    std::function<QString(const TDocumentRow &)> fCheck;
};

// What the one who saves may do: the answers of the base checks that come
// from the workstation. A form fills it from its catalogue entry; code that
// saves without a form keeps the defaults (every right, no form: no date
// locks, no automatic code, no change-log row).
struct TDocumentAccess {
    int FormID = -1;
    bool MayInsert = true;
    // Asked before a stored document is written again or deleted; shows its
    // own refusal. Null: allowed.
    std::function<bool()> MayUpdate;
    // Nobody is there to confirm: the series' next code is taken as it is.
    bool Unattended = false;
    // The deletion asks "Kaydı Silmek İstiyor musunuz?" first unless false.
    bool AskBeforeDelete = true;
    // The form's date locks hold for the document's date; false for a form
    // that shows no document date.
    bool DateLocks = true;
    // CheckSave has just passed: the save goes on from the required fields.
    bool Checked = false;
    // A form's own steps inside the save's transaction: before the header,
    // and after the writes, the postings and the links (before the change
    // log). An EDatabaseError fails the save as a write does: everything is
    // rolled back and its text shown (with the kind's save failure before it).
    std::function<void(TConnection &)> BeforeWrite;
    std::function<void(TConnection &, const TDocument &)> AfterWrite;
    // Told after each line the save's line loop has passed (written, deleted
    // or left as it is, its children with it): the lines passed so far and
    // the lines in all. A form moves its progress bar with it. Null: the
    // loop tells nothing.
    std::function<void(int ADone, int ACount)> LineProgress;
};

// A document kind: the declaration and the family's rules.
class TDocumentKind {
public:
    explicit TDocumentKind(const QString &AHeaderTable);
    virtual ~TDocumentKind();
    TDocumentKind(const TDocumentKind &) = delete;
    TDocumentKind &operator=(const TDocumentKind &) = delete;

    const TDocumentSet &Header() const { return fHeader; }
    const TDocumentSet &LineSet() const;
    bool HasLines() const { return fLines >= 0; }
    // The lines' place among the header's child sets.
    int LineIndex() const { return fLines; }
    // The table's name without "TBL_": the lock's and the navigation's name.
    QString Stem() const;
    const QString &CodeColumn() const { return fCode; }
    const QString &DateColumn() const { return fDate; }
    const std::vector<int> &MovementTypes() const { return fMovements; }
    const QStringList &ConversionKinds() const { return fConversions; }
    const QString &SaveFailure() const { return fSaveFailure; }
    const QString &HeaderFailure() const { return fHeaderFailure; }

    // The declaration.
    TDocumentField &Field(const QString &AColumn, const QString &ACaption = QString());
    // The code: the change log's, the automatic code's.
    TDocumentField &Code(const QString &AColumn, const QString &ACaption = QString());
    // The date: the date locks'.
    TDocumentField &Date(const QString &AColumn, const QString &ACaption = QString());
    TDocumentSet &Lines(const QString &ATable, const QString &ADocumentColumn);
    // A set under the header.
    TDocumentSet &Children(const QString &ATable, const QString &ADocumentColumn);
    void Movement(int AHareketTipID);
    // The conversions ("SF", "IF", "SI") the document may be the target of.
    void ConvertsFrom(const QStringList &AKinds);
    // The header read by this procedure (with "@ID") instead of "_LIST;1".
    void ReadBy(const QString &AProcedure);
    // The text before the database's for any failure of the save's writes.
    void SetSaveFailure(const QString &AText);
    // The text before the database's when the header cannot be written.
    void SetHeaderFailure(const QString &AText);

    // The family's rules, in the order the save runs them: its own checks
    // after the base's and the required fields', then its arithmetic.
    virtual TRefusal Validate(const TDocument &ADocument) const;
    virtual void Calculate(TDocument &ADocument) const;
    // The postings of the saved document (its lines have their IDs): the old
    // movements of its types replaced by the new, in the save's transaction;
    // and removed with the document. Nothing in the base: the posting ledger's
    // kinds fill them.
    virtual void WritePostings(TConnection &AConn, const TDocument &ADocument) const;
    virtual void RemovePostings(TConnection &AConn, const TDocument &ADocument) const;

private:
    TDocumentSet fHeader;
    int fLines = -1;
    QString fCode, fDate, fSaveFailure, fHeaderFailure;
    std::vector<int> fMovements;
    QStringList fConversions;
};

// The columns of rows read or made together, each at its place: the rows
// keep their values in that order and share one layout, so that a read row
// costs no lookup per value. A column set on one row is added for all of them
// (the others read it as null).
struct TRowLayout {
    QStringList Names; // upper case
    QHash<QString, int> Places;
    int Find(const QString &AUpper) const { return Places.value(AUpper, -1); }
    int Add(const QString &AUpper) {
        if (const int at = Find(AUpper); at >= 0)
            return at;
        Names << AUpper;
        Places.insert(AUpper, int(Names.size()) - 1);
        return int(Names.size()) - 1;
    }
};

// A row of a table of the document: its typed values (TDecimal for numbers
// with decimals, qint64 for whole numbers and IDs, QDateTime for dates, bool,
// QString), its ID once stored, its state, and the rows of its child sets.
class TDocumentRow {
public:
    enum class TState { New, Unchanged, Changed, Deleted };

    explicit TDocumentRow(const TDocumentSet &ASet);

    const TDocumentSet &RowSet() const { return *fSet; }
    qint64 ID() const { return fID; }
    TState State() const { return fState; }
    bool IsDeleted() const { return fState == TState::Deleted; }
    // A stored row goes at the next save; a new one is no row of the document.
    void MarkDeleted();
    // The deletion taken back: the row is again as it was before it.
    void Restore();

    QVariant Value(const QString &AColumn) const;
    bool IsNull(const QString &AColumn) const;
    // Null reads as 0, "" and an invalid date.
    TDecimal Decimal(const QString &AColumn) const;
    qint64 Id(const QString &AColumn) const;
    QString Text(const QString &AColumn) const;
    QDate Date(const QString &AColumn) const;
    bool Bool(const QString &AColumn) const;
    // AValue as the column's declared type: a number read exactly into
    // TDecimal (a text as the regional settings write it: "12,5"), a whole
    // number, a date (a text in the short date format), a flag; an empty
    // text is null.
    // EConvertError for what is no value of the type.
    void Set(const QString &AColumn, const QVariant &AValue);
    // An exact decimal as it is (a whole number still goes as a QVariant).
    template <typename T>
    requires std::same_as<T, TDecimal>
    void Set(const QString &AColumn, const T &AValue) { Set(AColumn, QVariant::fromValue(AValue)); }
    // Every column the row holds a place for, with its value.
    QHash<QString, QVariant> Values() const;
    // The line of a source document this line was converted from (0: none);
    // the document's conversion holds what that line held.
    qint64 SourceLineID() const { return fSourceLine; }
    void SetSourceLineID(qint64 AID) { fSourceLine = AID; }

    // The rows of the child set AIndex (in the order of the declaration).
    std::vector<TDocumentRow> &Children(int AIndex = 0);
    const std::vector<TDocumentRow> &Children(int AIndex = 0) const;
    TDocumentRow &AddChild(int AIndex = 0);

private:
    friend class TDocument;
    void Forget(); // the row becomes new: no ID, its children new too
    // The row takes its siblings' layout (a new row among read ones).
    void ShareLayout(const TDocumentRow &ASibling) { fLayout = ASibling.fLayout; }
    // A value as read, typed as AField declares it (as it came without one).
    static QVariant AsRead(const TDocumentField *AField, const QVariant &AValue);
    const TDocumentSet *fSet;
    qint64 fID = 0;
    TState fState = TState::New;
    TState fBeforeDelete = TState::New;
    std::shared_ptr<TRowLayout> fLayout;
    std::vector<QVariant> fCells; // by the layout's places; missing ones null
    std::vector<std::vector<TDocumentRow>> fChildren;
    qint64 fSourceLine = 0;
};

// A line of a source document as its target reads it: the line's ID, its
// document's, and its values as the source kind declares them (typed as a
// line's, upper-case columns). A loaded target knows the IDs; the values come
// with a conversion made in this session.
struct TSourceLine {
    qint64 DocumentID = 0;
    qint64 ID = 0;
    QHash<QString, QVariant> Values;
    QVariant Value(const QString &AColumn) const { return Values.value(AColumn.toUpper()); }
};

// The sources a document was made from: their kind, IDs and lines.
struct TConversion {
    QString Kind; // "SF" order to invoice, "IF" waybill to invoice, "SI" order to waybill
    std::vector<qint64> Sources;
    std::vector<TSourceLine> Lines; // of every source, in their order
    bool IsEmpty() const { return Sources.empty(); }
    const TSourceLine *Line(qint64 AID) const;
};

// Whether the stored document was changed after it was created.
enum class TStateMark { New, Created, Changed };

// One document of a kind, in memory: the header row, its lines (the header's
// first child set) and child sets, and what was read with it.
class TDocument : public TDocumentRow {
public:
    explicit TDocument(const TDocumentKind &AKind);

    const TDocumentKind &Kind() const { return *fKind; }
    std::vector<TDocumentRow> &Lines();
    const std::vector<TDocumentRow> &Lines() const;
    TDocumentRow &AddLine();

    const QVariant &RowVersion() const { return fRowVersion; }
    bool IsLocked() const { return fLocked; }
    const QString &LockedUser() const { return fLockedUser; }
    const QDateTime &LockedDate() const { return fLockedDate; }
    TStateMark StateMark() const { return fMark; }
    // The code and the date as loaded: the change log's previous code, the
    // date locks' loaded date.
    const QString &LoadedCode() const { return fLoadedCode; }
    const QDate &LoadedDate() const { return fLoadedDate; }
    TConversion &Conversion() { return fConversion; }
    const TConversion &Conversion() const { return fConversion; }
    // The conversion as the record the forms of the trade chain read.
    TDonusumRec DonusumRec() const;
    void SetConversion(const TDonusumRec &ARec);
    // Makes this document (of a kind that converts from AKind) a target of
    // the stored document ASource: its ID and stored lines join the
    // conversion, and each of those lines becomes a new line here holding the
    // values of the fields both line sets declare, its source line named. The
    // source is not changed. The save writes the document's links and, for
    // each line kept, the link to its source line; a line dropped before the
    // save is linked to nothing. EConvertError for a source not stored, or of
    // another kind than the sources already taken.
    void ConvertFrom(const TDocument &ASource, const QString &AKind);
    // What the source line of ALine held; null for a line of no source.
    const TSourceLine *SourceLine(const TDocumentRow &ALine) const;

    // A new, empty document.
    void Clear();
    // Copy as new: deleted lines dropped, every ID and the loaded code, date,
    // lock and state mark forgotten.
    void CopyAsNew();

    // Reads the document AID: header, lines and their children, the row
    // version, the lock and the state mark. False when there is no such
    // document; the document is then empty (no ID). Raises EDatabaseError.
    bool Load(TConnection &AConn, qint64 AID);
    // The header's values taken from a read row (the load's own, or one a
    // form holds).
    void LoadHeader(const TDataSet &AHeader);

    // Saves in one transaction after the checks, in order: the lock, the
    // insert right, the login row, the date locks, the update right, the
    // automatic code; the required fields in declaration order; the family's
    // Validate; then Calculate, the header, each line and its children (a
    // deleted line with its children), the header's child sets, the
    // postings, the conversion links and the change-log row. A refusal is
    // shown as a warning; a failure rolls everything back and is shown in
    // the error box. Either way the document stays as it was. On success it
    // holds what was stored: its IDs, its new row version, no deleted rows.
    struct TSaveOutcome {
        bool Saved = false;
        TRefusal Refusal; // the check that stopped it
    };
    TSaveOutcome Save(TConnection &AConn, const TDocumentAccess &AAccess, TPrompt &APrompt);
    // The save's first checks alone (the lock, the insert right, the login
    // row, the date locks, the update right) and the automatic code, for a
    // form whose own checks come after them and before the writes (it then
    // saves with AAccess.Checked). Saved true: the save may go on; otherwise
    // a refusal (shown) or a stop already told.
    TSaveOutcome CheckSave(TConnection &AConn, const TDocumentAccess &AAccess, TPrompt &APrompt);
    // Deletes the stored document after the lock, login row and date lock
    // checks and the question: its child sets, lines, postings, conversion
    // links, header, pictures and the change-log row, in one transaction; a
    // document changed by another workstation since it was loaded is refused.
    // On success the document is empty.
    bool Delete(TConnection &AConn, const TDocumentAccess &AAccess, TPrompt &APrompt);

    // The automatic code chosen for this new document, taken by the save.
    const TOtomatikKodChoice *PendingCode() const { return fPendingCode.get(); }

private:
    static void LoadRows(TConnection &AConn, const TDocumentSet &ASet, qint64 AParentID,
                         std::vector<TDocumentRow> &ARows);
    // The columns of a read set as its rows keep them, each with its
    // declared field (null for a column the set does not declare).
    struct TReadColumns {
        std::shared_ptr<TRowLayout> Layout;
        std::vector<int> Places; // of each read column in the layout
        std::vector<const TDocumentField *> Fields;
    };
    static TReadColumns ReadColumns(const TDocumentSet &ASet, const TDataSet &ARows);
    static void FillRow(TDocumentRow &ARow, const TDataSet &ARows, int AIndex,
                        const TReadColumns &AColumns);
    // AProgress (null: none) is told after each row of ARows.
    static void WriteRows(TConnection &AConn, const TDocumentSet &ASet,
                          std::vector<TDocumentRow> &ARows, qint64 AParentID, bool AParentStored,
                          const std::function<void(int, int)> *AProgress = nullptr);
    static void Settle(TDocumentRow &ARow);
    TRefusal BaseChecks(TConnection &AConn, const TDocumentAccess &AAccess, bool ADeleting);
    TRefusal RequiredChecks() const;
    bool ChooseCode(TConnection &AConn, const TDocumentAccess &AAccess, TPrompt &APrompt);
    void ReadLock(TConnection &AConn);
    void Write(TConnection &AConn, qint64 AStoredID,
               const std::function<void(int, int)> &ALineProgress);

    const TDocumentKind *fKind;
    QVariant fRowVersion;
    bool fLocked = false;
    QString fLockedUser;
    QDateTime fLockedDate;
    TStateMark fMark = TStateMark::New;
    QString fLoadedCode;
    QDate fLoadedDate;
    TConversion fConversion;
    std::shared_ptr<TOtomatikKodChoice> fPendingCode;
};

// The conversion links' table and procedures ("SP_DONUSUM_MAIN_..."), and
// the table of the links between the target's lines and their source lines.
void RegisterDocumentDatabase();
