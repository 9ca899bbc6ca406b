#pragma once
#include "core/db/DataSet.h"

#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;
class TConnection;

// Whether the label design may be opened on the file: its extension is
// ".fr3", whatever the case.
bool IsLabelDesignFile(const QString &AFile);

// What the designer is opened with: the design file, the stock row as the
// data set "dsBarkod" and the variables its preview reads.
struct TLabelDesignSession {
    QString File;
    TDataSet Stock;
    QVariantMap Variables;
};
// Opens the report designer modally on the session; the program's own one
// unless replaced (tests put a recorder here).
using TLabelDesigner = std::function<void(QWidget *AParent, const TLabelDesignSession &)>;
TLabelDesigner &LabelDesigner();

// The design of a label file for a stock the user picks: the extension test,
// the stock lookup, the stock row of its barcode, then the designer. Every
// refusal is shown; false when the designer was not opened.
bool DesignLabel(QWidget *AParent, TConnection &AConn, const QString &AFile);
