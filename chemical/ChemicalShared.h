#pragma once

#include <QtGlobal>

class QString;
class QWidget;
class TfrmGridTanim;

// A check of a document's save that failed: the warning, then the cursor on
// the field to mend. Always false.
bool RefuseAt(const QString &AMessage, QWidget *AControl);

// After a document's save: the document read again from the database, then
// a new one when the company setting KAYITSONRASIYENIKAYIT is "1" and New is
// enabled, otherwise the success alert.
void ReloadAfterSave(TfrmGridTanim &AForm, qint64 AID);

// The ID an edit's text names; 0 for an empty one.
qint64 IdOf(const QString &AText);
