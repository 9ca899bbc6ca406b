#pragma once
#include <QString>

// The scale types (TBL_TERAZI_TIP) with "SP_TERAZI_TIP_LIST;1",
// "SP_TERAZI_TIP_INSERT;1", "SP_TERAZI_TIP_UPDATE;1" and
// "SP_TERAZI_TIP_DELETE;1", and the procedures that produce scale files.
//
// A scale type names the procedure that gives its file's lines. That name is
// typed by a user, so only procedures registered here as scale-file
// procedures may be named and run: a type naming any other is refused on its
// save and on every file run.
//
// Every scale-file procedure takes "@STOKIDS" (IDs joined by ",", empty for
// all stocks), "@ILKTARIH", "@SONTARIH", "@FIYATTIPID" (text) and
// "@ISFIYATDEGISEN" and returns one column DATA, one row per line of the file.
//
// "SP_TERAZI_DOSYA_PLU;1" is the one shipped: a line per stock with a PLU
// number, in PLU order, "PPPPPP;NAME;PRICE": the PLU number with zeros in
// front to six digits, the stock's name (at most 30 characters, a ";" in it
// written as a blank) and its price in the scale type's price type with two
// decimals and a "." (0.00 without one). With "@ISFIYATDEGISEN" only the
// stocks whose price in that type changed between the two dates; the stock
// list narrows either way.
void RegisterTeraziDatabase();

// Makes a registered procedure a scale-file procedure (its name with or
// without ";1"). Further scale models register theirs the same way.
void RegisterScaleFileProcedure(const QString &AProcedure);
bool IsScaleFileProcedure(const QString &AProcedure);
// The refusal for a name that is none.
QString ScaleFileProcedureRefusal(const QString &AProcedure);
