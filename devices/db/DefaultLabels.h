#pragma once
#include <QByteArray>
#include <QString>

class TConnection;

// The label designs a new company starts with: a product label and a shelf
// label, each printing the stock's name, barcode and price from the label
// data set "dsBarkod" and the variable FIYAT, in the design file format of
// core/report (written as text here, so that this folder builds no design
// objects of its own).
QByteArray DefaultLabelDesignXml(bool AShelf);
// The design files' names in the "Print" folder.
QString DefaultLabelFileName(bool AShelf);

// Writes the label types "ETİKET" and "RAF ETİKET", the two designs into the
// "Print" folder of the program (a file already there is kept: it may be the
// user's own) and one barcode-file row per barcode type and label type.
void WriteDefaultLabels(TConnection &AConn);
