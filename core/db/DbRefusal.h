#pragma once
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QString>
#include <QStringList>

// The refusals of the two databases said the same way in the system's words:
// a column that takes no NULL, a unique key already taken, a reference to a
// row that is not there, a full disk and a lost connection. The database's
// own text names tables, files and error codes; it goes to the error log and
// never before a user.

// The error of a failure the database reported: AText its message, ANumber
// SQLite's extended result code or PostgreSQL's SQLSTATE read as a number
// (0 when it has letters), ASqlState PostgreSQL's SQLSTATE itself. One of the
// refusals above gets the system's sentence as Message and keeps the
// database's text in DatabaseText; anything else keeps the database's text.
EDatabaseError DatabaseFailure(TProvider AProvider, const QString &AText, int ANumber,
                               const QString &ASqlState = QString());

// The sentences, for a caption ("Kasa Kodu") or, where none is known, the
// column's name.
QString NotNullText(const QString &ACaption);
// AValue and AHolderID (0: not known) say what is taken and which record has it.
QString UniqueText(const QString &ACaption, const QString &AValue, qint64 AHolderID);
QString DiskFullText();
QString ConnectionLostText();

// The caption a required value's refusal gives ("Kasa Kodu" of "Kasa Kodu
// Boş Geçilemez.!"); "" when the text is not of that form.
QString CaptionOfBlankText(const QString &ABlankText);
