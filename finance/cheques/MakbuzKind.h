#pragma once
#include "core/document/Document.h"

struct TEvrakFamily;
struct TMakbuzIslem;
struct TVadeOrtalama;

// The cheque and the note receipts: one kind per family for all eleven
// operations (the header's ISLEMTIPI). A row names one cheque (note) and,
// for the operations that move money, the amount it moves; the database sets
// each cheque's status and moved amount and posts the operation's movements
// in the receipt's transaction.
class TMakbuzKind : public TDocumentKind {
public:
    explicit TMakbuzKind(const TEvrakFamily &AFamily);

    const TEvrakFamily &Family() const { return fFamily; }
    // The receipt's operation, null while none is chosen.
    const TMakbuzIslem *Islem(const TDocument &ADocument) const;

    // The checks in the receipt form's order: the code, the cost centre, the
    // first row, each row's amount and due date, the operation and its header.
    TRefusal Validate(const TDocument &ADocument) const override;
    // The total, its words, the average due date, and the header's account,
    // cash box and bank kept only where the operation uses them.
    void Calculate(TDocument &ADocument) const override;
    void WritePostings(TConnection &AConn, const TDocument &ADocument) const override;

    // A row the save leaves as it is: one without a number or with amount 0
    // that is not marked deleted.
    bool Skipped(const TDocumentRow &ALine) const;
    TVadeOrtalama VadeOrtalama(const TDocument &ADocument) const;
    // A row's due date: the cheque's, read with it as a date or shown in the
    // grid as a text in the short date format.
    static QDate DueOf(const TDocumentRow &ALine);
    // The family's words where the receipts name the cheques or the notes.
    QString FirstRowMissing() const; // "Çek Bilgileri Girilmemiş"

private:
    const TEvrakFamily &fFamily;
};

const TMakbuzKind &CekMakbuzKind();
const TMakbuzKind &SenetMakbuzKind();

// What a receipt's save adds to the form's access: before anything is
// written, the cheques its rows name are locked in the order of their IDs,
// so that workstations saving receipts on the same cheques at once wait for
// each other instead of deadlocking. ADocument is read when the save runs.
TDocumentAccess MakbuzAccess(TDocumentAccess AAccess, const TDocument &ADocument);
