#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The field list of the document line import: which values a line of the
// file holds, in order, and how many characters each takes in a file of
// fixed-width fields. Each calling form keeps its own list in a layout file
// beside the program ("<form name>_IMPORT.fmt"), written as the text form of
// a streamed list-view object, so that layout files made by the program's
// earlier versions are read as they are.

// One field of the list.
struct TImportField {
    QString Caption;
    // Kept as read, not used.
    int ImageIndex = -1;
    // 0 for the three fields every import needs, -1 for one the user added.
    int StateIndex = -1;
    // The first is the length, as text.
    QStringList SubItems;
    // Kept as read, not used.
    bool Checked = false;

    bool Mandatory() const { return StateIndex == 0; }
    // The first sub-item as a whole number; 0 when there is none or it is no number.
    int Length() const;
    void SetLength(const QString &ALength);
};

// The names the result needs.
inline const QString kImportBarkod = QStringLiteral("Barkod");
inline const QString kImportMiktar = QStringLiteral("Miktar");
inline const QString kImportFiyat = QStringLiteral("Fiyat");

// "Barkod", "Miktar" and "Fiyat", each of length "0" and mandatory: the list
// of a form that has no layout file.
std::vector<TImportField> DefaultImportFields();

// The class names the two import dialogs stream their lists under.
inline const QString kLayoutClassNew = QStringLiteral("TExListViewNew");
inline const QString kLayoutClassOld = QStringLiteral("TExListView");

// The layout file's text: "object <class>", the property "Items" with the
// count and one group per field, "end"; two blanks a nesting level, lines
// ended by CR LF, texts in quoted runs with "#" and the character's code for
// what is no printable ASCII, a text over 64 characters continued with " +".
QByteArray WriteImportLayout(const QString &AClassName, const std::vector<TImportField> &AFields);
// The fields of a layout file's text; nothing, with the reason in AError,
// when the text is not such a file (any class name is accepted).
std::optional<std::vector<TImportField>> ReadImportLayout(const QByteArray &AText,
                                                          QString *AError = nullptr);

// One text as the layout file writes it (quoted runs and "#" codes, without
// the line breaking of long texts).
QString LayoutText(const QString &AText);
