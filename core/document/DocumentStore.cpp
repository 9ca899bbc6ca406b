// A document's load, save and delete, and the conversion links' procedures.
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/document/Document.h"
#include "core/hooks/Session.h"
#include "core/record/OtomatikKod.h"
#include "core/record/Pictures.h"
#include "core/session/CompanySettings.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QSqlQuery>

namespace {
const QString kNotFound = QStringLiteral("Belge Bulunamadı.!");
const QString kNoInsertRight = QStringLiteral("Yeni Kayıt Hakkınız Bulunmamaktadır.!");
const QString kNoUpdateRight = QStringLiteral("Belge Düzenleme Yetkiniz Yok.!");
// kSaveWords and kDeleteWords are not shown from here. BaseChecks and Delete hand them to
// LoginRowAllows, and when it answers no, the caller stops with no text of its own.
const QString kSaveWords = QStringLiteral("KAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteWords = QStringLiteral("SİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kDateLockSave =
    QStringLiteral("BU BELGEYE EVRAK KİLİDİ TANIMLANMIŞ.\r\nKAYIT İŞLEMİ YAPILAMAZ.!!!");
const QString kDateLockDelete =
    QStringLiteral("BU BELGEYE EVRAK KİLİDİ TANIMLANMIŞ.\r\nSİLME İŞLEMİ YAPILAMAZ.!!!");
const QString kDeleteNoRecord = QStringLiteral("Silmek İstediğiniz Kaydı Çağırınız.!");
const QString kDeleteQuestion = QStringLiteral("Kaydı Silmek İstiyor musunuz?");
// The texts ending in "Hata : " are prefixes: the database's own message is joined straight after
// them, so the space at the end has to stay.
const QString kDeleteFailed = QStringLiteral("Kayıt Silinemedi.!\r\nHata : ");
const QString kPictureDeleteFailed = QStringLiteral("Resim Silinemedi.!\r\nHata : ");
const QString kCodeFailed = QStringLiteral("Otomatik Kod Arttırımı Sırasında Hata : ");
const QString kLinkFailed = QStringLiteral("Dönüşüm İşlemi Sırasında Hata Oluştu.!\r\nHata : ");
const QString kLinkDeleteFailed =
    QStringLiteral("Dönüşüm İşleminin Silinmesi Sırasında Hata Oluştu.!\r\nHata : ");
const QString kLinkTable = QStringLiteral("TBL_DONUSUM_MAIN");
const QString kLineLinkTable = QStringLiteral("TBL_DONUSUM_DETAY");

// Goes by target and kind without naming a source, so one call clears the line links of every
// source of the document. Write relies on this before it links the kept lines again.
void DeleteLineLinks(TConnection &AConn, qint64 ATarget, const QString &AKind) {
    AConn.Write(QStringLiteral("DELETE FROM TBL_DONUSUM_DETAY WHERE HEDEFID = ? AND TIP = ?"),
                {ATarget, AKind});
}

// A failure refused the save or the deletion: shown, the transaction gone.
struct EStopped {};

// A save that did not go: its refusal (if any) shown as a warning.
TDocument::TSaveOutcome Refused(TPrompt &APrompt, const TRefusal &ARefusal) {
    // Saved stays false from its default, so callers can return the result directly. An empty
    // refusal shows nothing; it is passed when the reason has already been told, or when a routine
    // that tells the user itself has stopped the save.
    TDocument::TSaveOutcome outcome;
    outcome.Refusal = ARefusal;
    if (ARefusal)
        APrompt.Message(ARefusal.Text, mtWarning, true);
    return outcome;
}

QString WithPrefix(const QString &APrefix, const QString &AText) {
    return APrefix + AText;
}

// Runs AStep; a failure goes up with APrefix before its text.
template <typename F> void Step(const QString &APrefix, F &&AStep) {
    // Both kinds of failure leave as EDatabaseError, the type Save and Delete catch to roll back.
    // With an empty prefix a database error goes up untouched, while a conversion error is still
    // turned into one. Nested steps add their prefixes from the inside out, so a failing child row
    // reads: line text, child text, database message.
    try {
        AStep();
    } catch (const EDatabaseError &e) {
        if (APrefix.isEmpty())
            throw;
        throw EDatabaseError(WithPrefix(APrefix, e.Message));
    } catch (const EConvertError &e) {
        throw EDatabaseError(WithPrefix(APrefix, QString::fromStdString(e.what())));
    }
}

// The rows of a set under one parent: by its list procedure or from the table.
TDataSet ReadRows(TConnection &AConn, const TDocumentSet &ASet, qint64 AParentID,
                  const QString &AReadBy) {
    // The procedure name comes first, then Refresh, then the parameters by name; each stored
    // procedure call in this code keeps that order. The parent column serves twice, as the
    // procedure's parameter name here and as the filter column in the query below.
    if (!AReadBy.isEmpty()) {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(AReadBy);
        sp.Parameters.Refresh();
        sp.ParamByName(QLatin1Char('@') + ASet.ParentColumn()) = AParentID;
        sp.Open();
        return sp.Data();
    }
    // Table and column names cannot be bound as parameters, so they are put into the statement as
    // the schema spells them, and a name the schema does not know raises before any SQL is built.
    // Only the parent's ID is bound. ORDER BY ID gives the rows a fixed order at each load.
    const TTableDef *table = TSchema::Company().Table(ASet.Table());
    if (!table || !table->Column(ASet.ParentColumn()))
        throw EDatabaseError(
            QStringLiteral("Tablo bulunamadı: %1.%2").arg(ASet.Table(), ASet.ParentColumn()));
    // The names come from the declaration, never from outside.
    return QueryToDataSet(AConn,
                          QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY ID")
                              .arg(table->Name, table->Column(ASet.ParentColumn())->Name),
                          {AParentID});
}

// The date is locked when the procedure returns at least one row; what the row holds is not read.
// A document with an empty or invalid date counts as not locked and costs no call.
bool DateLocked(TConnection &AConn, int AFormID, const QDate &ADate) {
    if (!ADate.isValid())
        return false;
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_EVRAK_KILIT_KONTROL;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@FORMID")) = AFormID;
    sp.ParamByName(QStringLiteral("@TARIH")) = ADate.toString(ShortDateFormat());
    sp.Open();
    return !sp.IsEmpty();
}

// An invalid time leaves its place empty, and the rest of the message, with the user's name, is
// still shown.
QString LockText(const QString &AUser, const QDateTime &AWhen) {
    return QStringLiteral("Evrak ") +
           (AWhen.isValid() ? AWhen.toString(ShortDateFormat() + QStringLiteral(" HH:mm:ss"))
                            : QString()) +
           QStringLiteral("\r\nTarihinde") + QStringLiteral("\r\n") + AUser +
           QStringLiteral("\r\nKullanıcısı Tarafından Kilitlenmiştir.");
}

// The stored row version of the header; refuses a header another workstation
// changed (or deleted) since AExpected was read. Locks the row.
QVariant LockedVersion(TConnection &AConn, const TTableDef &ATable, qint64 AID,
                       const QVariant &AExpected) {
    // The lock on the row lasts as long as the transaction, so this has to run after BeginTrans:
    // from here to the commit no other workstation can change the header between the comparison
    // and its delete. The messages speak of a deletion, so another use would need texts of its
    // own.
    const TDataSet row =
        QueryToDataSet(AConn,
                       QStringLiteral("SELECT ROWVERSION FROM %1 WHERE ID = ?").arg(ATable.Name) +
                           AConn.ForUpdate(),
                       {AID});
    if (row.IsEmpty())
        throw EDatabaseError(
            QStringLiteral("Silinmek İstenen Kayıt Bulunamadı.! (ID : %1)\r\nKayıt Başka Bir "
                           "Kullanıcı Tarafından Silinmiş Olabilir.")
                .arg(AID));
    const QVariant stored = row.Value(0, QStringLiteral("ROWVERSION")).Value();
    // Versions are compared as 64-bit numbers: 41 read at the load and 42 stored now means
    // somebody wrote the row in between, and the deletion is refused. When no version was read
    // with the document there is nothing to compare, and only the row's existence is checked.
    if (AExpected.isValid() && !AExpected.isNull() &&
        TField(stored).AsLargeInt() != TField(AExpected).AsLargeInt())
        throw EDatabaseError(
            QStringLiteral("Kayıt Siz Çağırdıktan Sonra Başka Bir Kullanıcı Tarafından "
                           "Değiştirilmiş.!\r\nSilinmedi; Lütfen Kaydı Tekrar Çağırınız."));
    return stored;
}

// Fills one parameter per declared field, named "@" plus the column, so the procedure has to
// declare a parameter for each field that is not load-only. A null is normally sent as null; only
// an UnsetWhenNull field is left out. The ID, parent and row version parameters are the caller's
// to set.
void SetFieldParameters(TStoredProc &ASp, const TDocumentRow &ARow) {
    for (const auto &field : ARow.RowSet().Fields()) {
        if (field->IsLoadOnly())
            continue;
        const QVariant value = ARow.Value(field->Column());
        if (field->IsUnsetWhenNull() && (value.isNull() || !value.isValid()))
            continue;
        ASp.ParamByName(QLatin1Char('@') + field->Column()) = value;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Load

void TDocument::LoadHeader(const TDataSet &AHeader) {
    // An empty data set leaves the document untouched. The header's ID is taken from the row if it
    // has one; Load sets it again afterwards.
    if (AHeader.IsEmpty())
        return;
    fState = TState::New;
    // RecNo serves as a row index from 0. A cursor that has run past the end falls back to the
    // first row: at 1 of 1 the test fails and row 0 is read, so a data set already walked through
    // still gives its header.
    FillRow(*this, AHeader, AHeader.RecNo() < AHeader.RecordCount() ? AHeader.RecNo() : 0,
            ReadColumns(RowSet(), AHeader));
    // These read the cells FillRow has just filled, so they must come after it. The loaded code
    // and date are kept apart from the editable values: the change log needs the old code, and the
    // date locks must still see the old date after the user has changed it.
    fRowVersion = Value(QStringLiteral("ROWVERSION"));
    fLoadedCode = Kind().CodeColumn().isEmpty() ? QString() : Text(Kind().CodeColumn());
    fLoadedDate = Kind().DateColumn().isEmpty() ? QDate() : Date(Kind().DateColumn());
    fMark = IsNull(QStringLiteral("CHANGEUSERID")) && IsNull(QStringLiteral("CHANGEDATE"))
                ? TStateMark::Created
                : TStateMark::Changed;
}

// Clears first, so a false return leaves an empty document rather than the one held before. Then
// come the header, the child sets with their own children, the conversion links and the lock. The
// links need the lines already read, because they are matched to them by ID.
bool TDocument::Load(TConnection &AConn, qint64 AID) {
    Clear();
    if (AID <= 0)
        return false;
    TStoredProc header(&AConn);
    header.SetProcedureName(RowSet().fReadBy.isEmpty() ? RowSet().Procedure("LIST")
                                                       : RowSet().fReadBy);
    header.Parameters.Refresh();
    header.ParamByName(QStringLiteral("@ID")) = AID;
    header.Open();
    if (header.IsEmpty())
        return false;
    LoadHeader(header.Data());
    // FillRow took the ID from the row's ID column; setting it here makes it hold even when the
    // list procedure returns no such column. ReadLock below needs it.
    fID = AID;
    // A list procedure need not return ROWVERSION. Without it a later save or deletion could not
    // notice another workstation's change, so the version is read from the table itself, and the
    // state mark with it.
    if (!fRowVersion.isValid()) {
        const TDataSet version =
            QueryToDataSet(AConn,
                           QStringLiteral("SELECT ROWVERSION, CHANGEUSERID, CHANGEDATE FROM %1 "
                                          "WHERE ID = ?")
                               .arg(RowSet().Table()),
                           {AID});
        if (!version.IsEmpty()) {
            fRowVersion = version.Value(0, QStringLiteral("ROWVERSION")).Value();
            fMark = version.Value(0, QStringLiteral("CHANGEUSERID")).IsNull() ? TStateMark::Created
                                                                              : TStateMark::Changed;
        }
    }
    // fChildren runs parallel to the declared child sets: index s means the same set in both. The
    // lines are simply the set at Kind().LineIndex().
    for (size_t s = 0; s < RowSet().ChildSets().size(); ++s)
        LoadRows(AConn, *RowSet().ChildSets()[s], AID, fChildren[s]);
    // Kinds are tried in the order of their declaration and the first with links wins; the break
    // at the end of the loop ends the search, since a conversion holds a single kind.
    for (const QString &kind : Kind().ConversionKinds()) {
        TStoredProc links(&AConn);
        links.SetProcedureName(QStringLiteral("SP_DONUSUM_MAIN_LIST;1"));
        links.Parameters.Refresh();
        links.ParamByName(QStringLiteral("@HEDEFID")) = AID;
        links.ParamByName(QStringLiteral("@TIP")) = kind;
        links.Open();
        if (links.IsEmpty())
            continue;
        fConversion.Kind = kind;
        for (; !links.Eof(); links.Next())
            fConversion.Sources.push_back(
                links.FieldByName(QStringLiteral("KAYNAKID")).AsLargeInt());
        if (Kind().HasLines()) {
            const TDataSet lineLinks = QueryToDataSet(
                AConn,
                QStringLiteral("SELECT KAYNAKID, KAYNAKDETAYID, HEDEFDETAYID FROM "
                               "TBL_DONUSUM_DETAY WHERE HEDEFID = ? AND TIP = ? ORDER BY ID"),
                {AID, kind});
            QHash<qint64, TDocumentRow *> byID;
            for (TDocumentRow &line : Lines())
                byID.insert(line.ID(), &line);
            for (int i = 0; i < lineLinks.RecordCount(); ++i) {
                const qint64 source =
                    lineLinks.Value(i, QStringLiteral("KAYNAKDETAYID")).AsLargeInt();
                fConversion.Lines.push_back(
                    {lineLinks.Value(i, QStringLiteral("KAYNAKID")).AsLargeInt(), source, {}});
                if (TDocumentRow *line =
                        byID.value(lineLinks.Value(i, QStringLiteral("HEDEFDETAYID")).AsLargeInt()))
                    line->SetSourceLineID(source);
            }
        }
        break;
    }
    ReadLock(AConn);
    return true;
}

// Resolves names once per read, so that FillRow works by index alone for every row. Columns read
// as ID, STOKID, id give two names and the places 0, 1, 0. Fields keeps one entry per read column,
// null for an undeclared one, whose value then stays as it came.
TDocument::TReadColumns TDocument::ReadColumns(const TDocumentSet &ASet, const TDataSet &ARows) {
    TReadColumns columns;
    columns.Layout = std::make_shared<TRowLayout>();
    columns.Places.reserve(size_t(ARows.Columns().size()));
    columns.Fields.reserve(size_t(ARows.Columns().size()));
    for (const QString &name : ARows.Columns()) {
        // A name read twice keeps one place: the later value wins.
        const QString upper = name.toUpper();
        columns.Places.push_back(columns.Layout->Add(upper));
        columns.Fields.push_back(ASet.FindField(upper));
    }
    return columns;
}

// Typed as declared, the row still new: no change of state.
void TDocument::FillRow(TDocumentRow &ARow, const TDataSet &ARows, int AIndex,
                        const TReadColumns &AColumns) {
    const auto &values = ARows.Row(AIndex);
    // All rows of one read point to the same layout object, and the cells are sized to it before
    // they are written by place.
    ARow.fLayout = AColumns.Layout;
    ARow.fCells.resize(size_t(AColumns.Layout->Names.size()));
    for (size_t c = 0; c < AColumns.Places.size(); ++c)
        ARow.fCells[size_t(AColumns.Places[c])] =
            TDocumentRow::AsRead(AColumns.Fields[c], values[c]);
    // Reads the cells just filled, so it has to follow the loop. A result without an ID column
    // gives 0, and WriteRows then treats the row as not stored: it would be inserted, not updated.
    ARow.fID = ARow.Id(QStringLiteral("ID"));
    ARow.fState = TState::Unchanged;
}

void TDocument::LoadRows(TConnection &AConn, const TDocumentSet &ASet, qint64 AParentID,
                         std::vector<TDocumentRow> &ARows) {
    // Each row reads its own child sets, so the number of reads grows with the rows: 50 lines with
    // one child set make 1 + 50 reads. The recursion fills the new row's own child vectors and
    // leaves ARows alone, so the reference to the row stays good meanwhile.
    const TDataSet rows = ReadRows(AConn, ASet, AParentID, ASet.fReadBy);
    ARows.clear();
    ARows.reserve(size_t(rows.RecordCount()));
    const TReadColumns columns = ReadColumns(ASet, rows);
    for (int i = 0; i < rows.RecordCount(); ++i) {
        TDocumentRow &row = ARows.emplace_back(ASet);
        FillRow(row, rows, i, columns);
        for (size_t s = 0; s < ASet.ChildSets().size(); ++s)
            LoadRows(AConn, *ASet.ChildSets()[s], row.fID, row.fChildren[s]);
    }
}

// The old answer is cleared first, so a lock that has since been lifted does not linger. A
// document without an ID cannot be locked. The lock is looked up by the kind's stem, not by the
// full table name, with the ID sent as text.
void TDocument::ReadLock(TConnection &AConn) {
    fLocked = false;
    fLockedUser.clear();
    fLockedDate = QDateTime();
    if (fID <= 0)
        return;
    TStoredProc lock(&AConn);
    lock.SetProcedureName(QStringLiteral("SP_LOCKED_FORMS_LIST;1"));
    lock.Parameters.Refresh();
    lock.ParamByName(QStringLiteral("@TABLENAME")) = Kind().Stem();
    lock.ParamByName(QStringLiteral("@BELGEID")) = QString::number(fID);
    lock.Open();
    if (lock.IsEmpty())
        return;
    // A row found does not by itself mean locked: ISLOCK decides. User and time are taken over
    // either way.
    fLocked = lock.FieldByName(QStringLiteral("ISLOCK")).AsBoolean();
    fLockedUser = lock.FieldByName(QStringLiteral("USERNAME")).AsString();
    fLockedDate = lock.FieldByName(QStringLiteral("CREATEDATE")).AsDateTime();
}

// ---------------------------------------------------------------------------
// The checks

TRefusal TDocument::BaseChecks(TConnection &AConn, const TDocumentAccess &AAccess, bool ADeleting) {
    // Shared by save and deletion. A returned refusal still has to be shown by the caller;
    // EStopped means the routine that said no has told the user itself. The lock is read again
    // here because another workstation may have set it since the load.
    const bool stored = fID > 0;
    if (stored) {
        ReadLock(AConn);
        if (fLocked)
            return TRefusal::Because(LockText(fLockedUser, fLockedDate));
    }
    if (!ADeleting && !stored && !AAccess.MayInsert)
        return TRefusal::Because(kNoInsertRight);
    if (!LoginRowAllows(ADeleting ? kDeleteWords : kSaveWords))
        throw EStopped();
    // FormID -1 stands for code running without a form, which has no date locks to ask about.
    if (!Kind().DateColumn().isEmpty() && AAccess.FormID != -1 && AAccess.DateLocks) {
        const QDate current = Date(Kind().DateColumn());
        // A save asks about both the loaded and the present date, so a document can be moved
        // neither out of a locked period nor into one: loaded on a locked 5th and changed to a
        // free 20th, it is still refused. A deletion asks only about the loaded date, or the
        // present one if none was loaded.
        if (ADeleting) {
            if (DateLocked(AConn, AAccess.FormID, fLoadedDate.isValid() ? fLoadedDate : current))
                return TRefusal::Because(kDateLockDelete);
        } else if ((fLoadedDate.isValid() && DateLocked(AConn, AAccess.FormID, fLoadedDate)) ||
                   DateLocked(AConn, AAccess.FormID, current)) {
            return TRefusal::Because(kDateLockSave);
        }
    }
    // Comes last, so that its own message or question appears only when every other check has
    // passed. It is not asked for a new document or a deletion.
    if (!ADeleting && stored && AAccess.MayUpdate && !AAccess.MayUpdate())
        throw EStopped();
    return {};
}

TRefusal TDocument::RequiredChecks() const {
    // Goes through the header's fields and stops at the first blank one, so the order of
    // declaration decides which text the user sees. A text of spaces alone counts as blank; a
    // number 0 is a value and passes.
    for (const auto &field : RowSet().Fields()) {
        if (field->RequiredText().isEmpty())
            continue;
        const QVariant value = Value(field->Column());
        const bool blank =
            value.isNull() || !value.isValid() ||
            (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty());
        if (blank)
            return TRefusal::Because(field->RequiredText(), field->Column());
    }
    return {};
}

// The code of the form's series for a new document whose code is empty (or
// still the one chosen before): only read here, taken inside the transaction.
bool TDocument::ChooseCode(TConnection &AConn, const TDocumentAccess &AAccess, TPrompt &APrompt) {
    // False means only that choosing a code failed and the user has been told. True means the save
    // may go on, with or without a code. A stored document, a kind without a code column and a
    // save without a form never get one, and any choice left from before is dropped.
    const QString column = Kind().CodeColumn();
    if (fID > 0 || column.isEmpty() || AAccess.FormID == -1) {
        fPendingCode.reset();
        return true;
    }
    // Tells the code put there by an earlier attempt from one typed by the user. If "A-7" was
    // chosen, the save failed and the field still holds "A-7", the choice stands; if it now holds
    // "B-1", the choice is dropped and "B-1" is kept.
    const bool chosenBefore = fPendingCode && Text(column) == fPendingCode->Kod;
    if (!chosenBefore && !Text(column).trimmed().isEmpty()) {
        fPendingCode.reset();
        return true;
    }
    if (GetSetting(AConn, QStringLiteral("OTOMATIKKOD")) != QLatin1String("1")) {
        fPendingCode.reset();
        return true;
    }
    if (chosenBefore)
        return true; // the save that chose it did not go through; it stands
    const int user = AConn.Session().UserID;
    const TOtomatikKodDef def = ReadOtomatikKod(AConn, AAccess.FormID, user);
    if (!def.Exists())
        return true;
    std::optional<TOtomatikKodChoice> choice;
    try {
        // Pick asks the user and comes back empty when nothing is confirmed. Unattended code takes
        // the choice straight from the definition, so no window waits for an answer.
        choice = AAccess.Unattended ? std::optional(ChoiceOfDefinition(def, AAccess.FormID, user))
                                    : OtomatikKodPicker().Pick(AAccess.FormID);
    } catch (const EOtomatikKodError &e) {
        APrompt.Message(e.Message, mtError, true);
        return false;
    }
    if (!choice)
        return true; // not confirmed: no code is taken and the later checks decide
    // Set on the document itself, not on the save's copy, so the code stays visible after a failed
    // save and the next attempt recognises it. Field and pending choice have to be set together,
    // because that comparison rests on both.
    Set(column, choice->Kod);
    fPendingCode = std::make_shared<TOtomatikKodChoice>(*choice);
    return true;
}

// ---------------------------------------------------------------------------
// The save

// The rows of a set under a stored or new parent: deletes, inserts, updates,
// each row's children after it, the new IDs into the rows.
void TDocument::WriteRows(TConnection &AConn, const TDocumentSet &ASet,
                          std::vector<TDocumentRow> &ARows, qint64 AParentID, bool AParentStored,
                          const std::function<void(int, int)> *AProgress) {
    TStoredProc sp(&AConn);
    // For a set replaced whole, the stored rows go in one call by the parent's ID before the loop
    // inserts the kept ones; after it, the call would remove the new rows too. A parent inserted
    // in this same save has no stored rows, so no call is made.
    if (ASet.IsReplacedWhole() && ASet.fSendsDelete && AParentStored)
        Step(ASet.fDeleteFailure, [&] {
            sp.SetProcedureName(ASet.Procedure("DELETE"));
            sp.Parameters.Refresh();
            sp.ParamByName(QLatin1Char('@') + ASet.ParentColumn()) = AParentID;
            sp.ExecProc();
        });
    const QString parentParam = QLatin1Char('@') + ASet.ParentColumn();
    QString current;
    // The name is set only when it changes, but the parameters are refreshed for each row:
    // SetFieldParameters may leave an UnsetWhenNull field out, and that parameter must not carry
    // the value of the row before.
    auto use = [&](const QString &AProcedure) {
        if (current != AProcedure) {
            sp.SetProcedureName(AProcedure);
            current = AProcedure;
        }
        sp.Parameters.Refresh();
    };
    const int count = int(ARows.size());
    int number = 0;
    for (TDocumentRow &row : ARows) {
        // Counts every row, deleted and skipped ones too, so the number is the row's place in the
        // set: with the second row deleted, a failure in the third is reported as 3. It also keeps
        // the progress in step with count.
        ++number;
        // In a set replaced whole even a row with an ID counts as new, since its stored copy has
        // just been removed: ID 12 leads to an INSERT, and the row takes the ID that returns.
        const bool stored = row.fID > 0 && !ASet.IsReplacedWhole();
        if (!row.IsDeleted() && ASet.fSkip && ASet.fSkip(row)) {
            if (AProgress)
                (*AProgress)(number, count);
            continue;
        }
        auto write = [&] {
            if (row.IsDeleted()) {
                // The database has nothing to delete: the row was never stored, or its set was
                // already cleared as a whole.
                if (!stored)
                    return;
                // The row's children first, then the row itself; those the
                // database deletes with it get no call.
                for (size_t s = 0; s < ASet.ChildSets().size(); ++s) {
                    if (ASet.ChildSets()[s]->GoesWithParent())
                        continue;
                    // WriteRows acts on each row's state, so the children must be marked before
                    // the call. Passing true for the parent makes a child set that is replaced
                    // whole send its delete by this row's ID.
                    for (TDocumentRow &child : row.fChildren[s])
                        child.MarkDeleted();
                    WriteRows(AConn, *ASet.ChildSets()[s], row.fChildren[s], row.fID, true);
                }
                // The recursive calls above use stored procedure objects of their own, so sp and
                // the remembered name still belong together here.
                use(ASet.Procedure("DELETE"));
                sp.ParamByName(QStringLiteral("@ID")) = row.fID;
                sp.ExecProc();
                return;
            }
            // Thrown as a database error, the text gets the set's WriteFailure prefix and rolls
            // the save back like any failed write.
            if (ASet.fCheck)
                if (const QString refusal = ASet.fCheck(row); !refusal.isEmpty())
                    throw EDatabaseError(refusal);
            use(ASet.Procedure(stored ? "UPDATE" : "INSERT"));
            if (stored)
                sp.ParamByName(QStringLiteral("@ID")) = row.fID;
            sp.ParamByName(parentParam) = AParentID;
            SetFieldParameters(sp, row);
            sp.ExecProc();
            // The insert procedure returns the new ID. It must be in the row before the loop
            // below, because the children are written with it as their parent.
            if (!stored)
                row.fID = sp.ReturnValue().toLongLong();
            // The last argument is this row's own stored flag, not the parent's: under a freshly
            // inserted row no delete is sent for the child sets.
            for (size_t s = 0; s < ASet.ChildSets().size(); ++s)
                WriteRows(AConn, *ASet.ChildSets()[s], row.fChildren[s], row.fID, stored);
        };
        // The failure text is made before the row is written, and for rows that succeed as well,
        // so it should depend only on the row's values and number; a new row has no ID yet at that
        // point.
        if (ASet.fWriteFailure)
            Step(ASet.fWriteFailure(row, number), write);
        else
            write();
        // A row that failed is not passed: the failure goes up instead.
        if (AProgress)
            (*AProgress)(number, count);
    }
}

// After a save: the rows as stored, deleted ones gone.
void TDocument::Settle(TDocumentRow &ARow) {
    // Deleted rows are dropped before the recursion, so only kept ones are visited. Save calls
    // this on its working copy, so after a rollback the user's document still has its deleted rows
    // marked as such.
    ARow.fState = TState::Unchanged;
    for (auto &rows : ARow.fChildren) {
        std::erase_if(rows, [](const TDocumentRow &r) { return r.IsDeleted(); });
        for (TDocumentRow &r : rows)
            Settle(r);
    }
}

// Runs inside a transaction the caller has opened, and neither commits nor rolls back: a failure
// simply goes up. The order follows the IDs, since the header's ID is needed by the lines, and the
// lines' IDs by the postings and line links.
void TDocument::Write(TConnection &AConn, qint64 AStoredID,
                      const std::function<void(int, int)> &ALineProgress) {
    const bool stored = AStoredID > 0;
    Step(Kind().HeaderFailure(), [&] {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(RowSet().Procedure(stored ? "UPDATE" : "INSERT"));
        sp.Parameters.Refresh();
        if (stored) {
            sp.ParamByName(QStringLiteral("@ID")) = AStoredID;
            // The loaded version is sent only if the update procedure declares @ROWVERSION;
            // FindParam answers null for one that does not, where ParamByName is meant for
            // parameters that must exist.
            if (fRowVersion.isValid() && !fRowVersion.isNull())
                if (TParameter *version = sp.Parameters.FindParam(QStringLiteral("@ROWVERSION")))
                    version->SetValue(fRowVersion);
        }
        SetFieldParameters(sp, *this);
        sp.ExecProc();
        fID = stored ? AStoredID : sp.ReturnValue().toLongLong();
    });
    // Without an ID the child rows would be written under no document, so the save fails here and
    // is rolled back with its header.
    if (fID <= 0)
        throw EDatabaseError(QStringLiteral("Belgenin numarası alınamadı."));
    // Only the lines report progress; other child sets get null, as do the lines when the caller
    // gave no function. A kind without lines has index -1, which no set matches.
    for (size_t s = 0; s < RowSet().ChildSets().size(); ++s)
        WriteRows(AConn, *RowSet().ChildSets()[s], fChildren[s], fID, stored,
                  int(s) == Kind().LineIndex() && ALineProgress ? &ALineProgress : nullptr);
    // The postings see the document as stored: its deleted rows are gone.
    Settle(*this);
    Kind().WritePostings(AConn, *this);
    // A stored document's links are deleted and written again, so saving twice does not double
    // them. With sources 10 and 11 and target 50, the pairs (10, 50) and (11, 50) are deleted,
    // then both inserted. A document with no sources touches neither link table.
    if (!fConversion.IsEmpty()) {
        TStoredProc link(&AConn);
        auto each = [&](const char *AProcedure, const QString &AFailure) {
            Step(AFailure, [&] {
                link.SetProcedureName(QLatin1String(AProcedure));
                for (qint64 source : fConversion.Sources) {
                    link.Parameters.Refresh();
                    link.ParamByName(QStringLiteral("@KAYNAKID")) = source;
                    link.ParamByName(QStringLiteral("@HEDEFID")) = fID;
                    link.ParamByName(QStringLiteral("@TIP")) = fConversion.Kind;
                    link.ExecProc();
                }
            });
        };
        if (stored)
            each("SP_DONUSUM_MAIN_DELETE;1", kLinkDeleteFailed);
        each("SP_DONUSUM_MAIN_INSERT;1", kLinkFailed);
        // Each line kept names the source line it came from.
        Step(kLinkFailed, [&] {
            // The line links are rebuilt from the lines still present, so a line deleted in this
            // save loses its link and its source line is no longer named as converted.
            if (stored)
                DeleteLineLinks(AConn, fID, fConversion.Kind);
            if (!Kind().HasLines())
                return;
            // The table is known only after RegisterDocumentDatabase has run; the pointer is used
            // without a test.
            const TTableDef &table = *TSchema::Company().Table(kLineLinkTable);
            // Settle has already removed the deleted lines, and WriteRows has given the new ones
            // their IDs. Lines typed in by hand have no source line and get no link.
            for (const TDocumentRow &line : Lines())
                if (const TSourceLine *source = SourceLine(line))
                    TableWriter::Insert(AConn, table,
                                        {{QStringLiteral("KAYNAKID"), source->DocumentID},
                                         {QStringLiteral("KAYNAKDETAYID"), source->ID},
                                         {QStringLiteral("HEDEFID"), fID},
                                         {QStringLiteral("HEDEFDETAYID"), line.ID()},
                                         {QStringLiteral("TIP"), fConversion.Kind}});
        });
    }
    // Writing the header changed its version, so the new one is read back inside the transaction.
    // With the old one kept, the next save or deletion from this document would look like a
    // conflict with another workstation.
    const TDataSet version = QueryToDataSet(
        AConn, QStringLiteral("SELECT ROWVERSION FROM %1 WHERE ID = ?").arg(RowSet().Table()),
        {fID});
    fRowVersion =
        version.IsEmpty() ? QVariant() : version.Value(0, QStringLiteral("ROWVERSION")).Value();
}

TDocument::TSaveOutcome TDocument::CheckSave(TConnection &AConn, const TDocumentAccess &AAccess,
                                             TPrompt &APrompt) {
    // No transaction is open yet, so a stop needs no rollback. Besides its answer the call leaves
    // two things on the document: the lock as just read and the chosen code.
    TSaveOutcome outcome;
    auto refuse = [&](const TRefusal &ARefusal) { return Refused(APrompt, ARefusal); };
    try {
        if (const TRefusal r = BaseChecks(AConn, AAccess, false))
            return refuse(r);
        if (!ChooseCode(AConn, AAccess, APrompt))
            return refuse({});
    } catch (const EStopped &) {
        return refuse({});
    } catch (const EDatabaseError &e) {
        APrompt.ErrorBox(e.Message);
        return refuse({});
    }
    outcome.Saved = true;
    return outcome;
}

TDocument::TSaveOutcome TDocument::Save(TConnection &AConn, const TDocumentAccess &AAccess,
                                        TPrompt &APrompt) {
    TSaveOutcome outcome;
    auto refuse = [&](const TRefusal &ARefusal) { return Refused(APrompt, ARefusal); };
    if (!AAccess.Checked)
        if (const TSaveOutcome checked = CheckSave(AConn, AAccess, APrompt); !checked.Saved)
            return checked;
    // The lock read and the code chosen stay with the document whatever
    // follows; everything else is worked on a copy.
    TDocument work(*this);
    // These checks see the copy before Calculate, so a Validate that looks at a computed total
    // sees the value from before this save's arithmetic. A refusal here comes before the
    // transaction and costs no rollback.
    if (const TRefusal r = work.RequiredChecks())
        return refuse(r);
    if (const TRefusal r = Kind().Validate(work))
        return refuse(r);
    try {
        Kind().Calculate(work);
    } catch (const EConvertError &e) {
        APrompt.ErrorBox(QString::fromStdString(e.what()));
        return refuse({});
    }

    // Taken before Write, which gives the copy an ID even for a new document. From here on
    // storedID alone tells an update from an insert: for the procedure, the log's "U" or "I", and
    // the state mark.
    const qint64 storedID = fID;
    try {
        AConn.BeginTrans();
    } catch (const EDatabaseError &e) {
        APrompt.ErrorBox(Kind().SaveFailure() + e.Message);
        return refuse({});
    }
    if (work.fPendingCode && work.Text(Kind().CodeColumn()) != work.fPendingCode->Kod)
        work.fPendingCode.reset(); // the user typed a code of his own over it
    if (work.fPendingCode) {
        try {
            // The code the series hands out inside the transaction is the one that counts, so it
            // replaces the chosen one on the copy even if it differs. A later rollback takes the
            // step in the series back with the rest.
            const QString kod = TakeOtomatikKod(AConn, *work.fPendingCode);
            work.Set(Kind().CodeColumn(), kod);
        } catch (const EOtomatikKodError &e) {
            AConn.RollbackTrans();
            APrompt.Message(e.Message, mtError, true);
            return refuse({});
        } catch (const EDatabaseError &e) {
            // Going on would hand the same number to the next workstation.
            AConn.RollbackTrans();
            APrompt.Message(kCodeFailed + e.Message, mtError, true);
            return refuse({});
        }
    }
    try {
        // Both steps use the save's own connection and must not end its transaction. AfterWrite
        // gets the copy, which already has the document's and the lines' new IDs; the document
        // itself does not have them yet.
        if (AAccess.BeforeWrite)
            AAccess.BeforeWrite(AConn);
        work.Write(AConn, storedID, AAccess.LineProgress);
        if (AAccess.AfterWrite)
            AAccess.AfterWrite(AConn, work);
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        APrompt.ErrorBox(Kind().SaveFailure() + e.Message);
        return refuse({});
    }
    // Old and new code both go into the log, so a renamed document can be followed: loaded as
    // "A-1" and saved as "A-2", it logs "U" with both. A new document has an empty old code.
    if (AAccess.FormID != -1 && !Kind().CodeColumn().isEmpty() &&
        !WriteLog(AConn, AAccess.FormID, storedID > 0 ? QStringLiteral("U") : QStringLiteral("I"),
                  fLoadedCode, work.Text(Kind().CodeColumn())))
        return refuse({}); // the log routine rolled back and told why
    try {
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        APrompt.ErrorBox(Kind().SaveFailure() + e.Message);
        return refuse({});
    }
    Settle(work);
    // The code is used up, so the choice must not stay pending. The code and date just stored
    // become the loaded ones, which the next save's log and date locks compare against.
    work.fPendingCode.reset();
    work.fLoadedCode = Kind().CodeColumn().isEmpty() ? QString() : work.Text(Kind().CodeColumn());
    work.fLoadedDate = Kind().DateColumn().isEmpty() ? QDate() : work.Date(Kind().DateColumn());
    work.fMark = storedID > 0 ? TStateMark::Changed : TStateMark::Created;
    *this = std::move(work);
    outcome.Saved = true;
    return outcome;
}

// ---------------------------------------------------------------------------
// The deletion

bool TDocument::Delete(TConnection &AConn, const TDocumentAccess &AAccess, TPrompt &APrompt) {
    // A document without an ID still passes the login row check before it is told there is nothing
    // to delete. Exceptions end here as a shown message or a silent false, as in CheckSave.
    try {
        if (fID > 0) {
            if (const TRefusal r = BaseChecks(AConn, AAccess, true)) {
                APrompt.Message(r.Text, mtWarning, true);
                return false;
            }
        } else {
            if (!LoginRowAllows(kDeleteWords))
                return false;
        }
    } catch (const EStopped &) {
        return false;
    } catch (const EDatabaseError &e) {
        APrompt.ErrorBox(e.Message);
        return false;
    }
    if (fID <= 0) {
        APrompt.Message(kDeleteNoRecord, mtError, true);
        return false;
    }
    // Asked before the transaction opens, so no row stays locked while the question waits for an
    // answer.
    if (AAccess.AskBeforeDelete && !APrompt.Question(QStringLiteral("Uyarı"), kDeleteQuestion))
        return false;
    const TTableDef *table = TSchema::Company().Table(RowSet().Table());
    try {
        AConn.BeginTrans();
        if (table)
            LockedVersion(AConn, *table, fID, fRowVersion);
        for (size_t s = 0; s < RowSet().ChildSets().size(); ++s) {
            const TDocumentSet &set = *RowSet().ChildSets()[s];
            if (set.GoesWithParent())
                continue; // the header's delete takes them
            // The rows are marked on a copy, so a failed deletion leaves the document's own lines
            // in the state they had.
            std::vector<TDocumentRow> rows = fChildren[s];
            for (TDocumentRow &r : rows)
                r.MarkDeleted();
            // Sent even for a set declared without its own delete: there the database replaces the
            // rows when the parent is written, and a deletion has no such write.
            if (set.IsReplacedWhole()) {
                TStoredProc sp(&AConn);
                sp.SetProcedureName(set.Procedure("DELETE"));
                sp.Parameters.Refresh();
                sp.ParamByName(QLatin1Char('@') + set.ParentColumn()) = fID;
                sp.ExecProc();
            } else {
                WriteRows(AConn, set, rows, fID, true);
            }
        }
        // Runs while the document still has its ID and rows in memory, which the family may need
        // to find its movements.
        Kind().RemovePostings(AConn, *this);
        if (!fConversion.IsEmpty()) {
            TStoredProc link(&AConn);
            link.SetProcedureName(QStringLiteral("SP_DONUSUM_MAIN_DELETE;1"));
            for (qint64 source : fConversion.Sources) {
                link.Parameters.Refresh();
                link.ParamByName(QStringLiteral("@KAYNAKID")) = source;
                link.ParamByName(QStringLiteral("@HEDEFID")) = fID;
                link.ParamByName(QStringLiteral("@TIP")) = fConversion.Kind;
                link.ExecProc();
            }
            DeleteLineLinks(AConn, fID, fConversion.Kind);
        }
        // The header goes last, after the rows that name it, so references to it do not stand in
        // the way.
        TStoredProc header(&AConn);
        header.SetProcedureName(RowSet().Procedure("DELETE"));
        header.Parameters.Refresh();
        header.ParamByName(QStringLiteral("@ID")) = fID;
        // A delete procedure that takes the loaded version refuses a stale one itself.
        if (fRowVersion.isValid() && !fRowVersion.isNull())
            if (TParameter *version = header.Parameters.FindParam(QStringLiteral("@ROWVERSION")))
                version->SetValue(fRowVersion);
        header.ExecProc();
    } catch (const EDatabaseError &e) {
        // BeginTrans is inside the try as well, so its own failure arrives here with no
        // transaction open; hence the test before the rollback.
        if (AConn.InTransaction())
            AConn.RollbackTrans();
        APrompt.Message(kDeleteFailed + e.Message, mtError, true);
        return false;
    }
    // Pictures and log rows are filed under the form's ID, so a deletion without a form has
    // neither to handle. Both still belong to the transaction, and a failure brings the document
    // back.
    if (AAccess.FormID != -1) {
        try {
            DeleteBelgeResim(AConn, AAccess.FormID, int(fID));
        } catch (const EDatabaseError &e) {
            AConn.RollbackTrans();
            APrompt.Message(kPictureDeleteFailed + e.Message, mtError, true);
            return false;
        }
        // No rollback on false, as in Save: the log routine has already done it and told the user.
        if (!Kind().CodeColumn().isEmpty() && !WriteLog(AConn, AAccess.FormID, QStringLiteral("D"),
                                                        fLoadedCode, Text(Kind().CodeColumn())))
            return false;
    }
    try {
        AConn.CommitTrans();
    } catch (const EDatabaseError &e) {
        AConn.RollbackTrans();
        APrompt.Message(kDeleteFailed + e.Message, mtError, true);
        return false;
    }
    // Only after the commit, so every failed path above returns with the document still filled and
    // the user can try again.
    Clear();
    return true;
}

// ---------------------------------------------------------------------------
// The conversion links

void RegisterDocumentDatabase() {
    // Lets the body run once, however often registration is called, so tables and procedures are
    // not added twice.
    if (!FirstRegistration(&RegisterDocumentDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    using namespace ProcParams;
    // One row per source and target document. The first index serves SP_DONUSUM_MAIN_LIST, which
    // looks up a target's sources by kind; the second serves the opposite question, what was made
    // from a source.
    TSchema::Company().AddTable(
        {kLinkTable,
         {C{QStringLiteral("KAYNAKID"), T::Integer, 0, true},
          C{QStringLiteral("HEDEFID"), T::Integer, 0, true},
          C{QStringLiteral("TIP"), T::Text, 5, true}},
         {TIndexDef{{QStringLiteral("HEDEFID"), QStringLiteral("TIP")}, false},
          TIndexDef{{QStringLiteral("KAYNAKID"), QStringLiteral("TIP")}, false}}});
    // Holds the document IDs beside the line IDs, so DeleteLineLinks can clear a target's links by
    // HEDEFID and TIP, which the first index covers, without knowing its lines.
    TSchema::Company().AddTable(
        {kLineLinkTable,
         {C{QStringLiteral("KAYNAKID"), T::Integer, 0, true},
          C{QStringLiteral("KAYNAKDETAYID"), T::Integer, 0, true},
          C{QStringLiteral("HEDEFID"), T::Integer, 0, true},
          C{QStringLiteral("HEDEFDETAYID"), T::Integer, 0, true},
          C{QStringLiteral("TIP"), T::Text, 5, true}},
         {TIndexDef{{QStringLiteral("HEDEFID"), QStringLiteral("TIP")}, false},
          TIndexDef{{QStringLiteral("KAYNAKDETAYID"), QStringLiteral("TIP")}, false}}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Insert and delete share these parameters, which is why Write can fill both procedures with
    // the same loop.
    const std::vector<TProcParamDef> link{Required("@KAYNAKID", TParamType::Integer),
                                          Required("@HEDEFID", TParamType::Integer),
                                          Required("@TIP", TParamType::String)};
    cat.Register(
        TProcDef{QStringLiteral("SP_DONUSUM_MAIN_INSERT"), link, [](TProcContext &ctx) {
                     ctx.SetReturn(TableWriter::Insert(
                         ctx.Conn, *TSchema::Company().Table(kLinkTable),
                         {{QStringLiteral("KAYNAKID"), ctx.Int64(QStringLiteral("@KAYNAKID"))},
                          {QStringLiteral("HEDEFID"), ctx.Int64(QStringLiteral("@HEDEFID"))},
                          {QStringLiteral("TIP"), ctx.Str(QStringLiteral("@TIP"))}}));
                 }});
    // Removes one source's link only; a target with several sources needs a call for each, as
    // Write and Delete make them.
    cat.Register(TProcDef{QStringLiteral("SP_DONUSUM_MAIN_DELETE"), link, [](TProcContext &ctx) {
                              ctx.Conn.Write(
                                  QStringLiteral("DELETE FROM TBL_DONUSUM_MAIN WHERE "
                                                 "KAYNAKID = ? AND HEDEFID = ? AND TIP = ?"),
                                  {ctx.Int64(QStringLiteral("@KAYNAKID")),
                                   ctx.Int64(QStringLiteral("@HEDEFID")),
                                   ctx.Str(QStringLiteral("@TIP"))});
                          }});
    cat.Register(TProcDef{
        QStringLiteral("SP_DONUSUM_MAIN_LIST"),
        {Required("@HEDEFID", TParamType::Integer), Required("@TIP", TParamType::String)},
        [](TProcContext &ctx) {
            // Ordering by ID returns the sources in the order they were linked, and Load fills the
            // conversion's sources in that order.
            ctx.Select(QStringLiteral("SELECT * FROM TBL_DONUSUM_MAIN WHERE "
                                      "HEDEFID = ? AND TIP = ? ORDER BY ID"),
                       {ctx.Int64(QStringLiteral("@HEDEFID")), ctx.Str(QStringLiteral("@TIP"))});
        },
        true});
}
