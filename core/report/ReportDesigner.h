#pragma once
#include "core/db/DataSet.h"
#include "core/report/ReportDesign.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <vector>

class QComboBox;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QAction;
class TReportDesignerCanvas;
class TReportDesignerProperties;

// What a click on the canvas does: select and move, or place a new object.
enum class TDesignerTool { Select, Text, Line, Rect, Picture, Barcode, Qr };

// The selected band and object of the current page; -1 for none.
struct TDesignerSelection {
    int Band = -1;
    int Object = -1;
    bool operator==(const TDesignerSelection &) const = default;
};

// The designer of print designs. It opens a design file of the "Print" folder
// (a file that is not there yet starts as an empty design), shows every page
// of the design on its own canvas, keeps the band list and the properties of
// the selected band or object, and lists the fields of the data sets the
// caller opened, so that expressions are written from the real column names.
// Saving writes the file in place; the preview lays the design out over the
// same data sets.
class TfrmReportDesigner : public QDialog {
    Q_OBJECT
public:
    // The data sets by the names the design uses ("Data_0", "Data_1" ...).
    explicit TfrmReportDesigner(QList<QPair<QString, TDataSet>> dataSets,
                                QWidget *parent = nullptr);
    ~TfrmReportDesigner() override;

    // The full path of a design file inside the "Print" folder; empty for a
    // name that is no plain file name (a path, "..", an empty name), so that a
    // design table entry can never make the designer read or write elsewhere.
    static QString DesignPath(const QString &fileName);
    // Loads the design; false, with an error box, for a refused name or a file
    // that is no design (which is then left untouched).
    bool OpenDesign(const QString &fileName);
    // False, with an error box, when the file could not be written.
    bool Save();
    // Lays the design out over the data sets and shows it; false, with an
    // error box, when the layout fails.
    bool Preview();
    void SetVariables(const QVariantMap &variables) { fVariables = variables; }

    const QString &FileName() const { return fFileName; }
    bool IsModified() const { return fModified; }
    const TReportDesign &Design() const { return fDesign; }
    const QList<QPair<QString, TDataSet>> &DataSets() const { return fDataSets; }

    int CurrentPage() const;
    void SetCurrentPage(int page);
    int AddPage(); // the new page becomes current

    // Bands of the current page. A new band goes after the selected one (at
    // the end without a selection), gets a height of 20 mm and is selected.
    int AddBand(TBandType type);
    bool RemoveBand(int band);
    void MoveBand(int band, int delta); // up (-1) or down (+1) in the page
    void SetBand(int band, const TReportBand &value);

    TDesignerTool Tool() const { return fTool; }
    void SetTool(TDesignerTool tool);
    // Places an object of the tool's kind at the point (mm, from the band's
    // top left corner) with a default size, names it and selects it; -1 for
    // the select tool or a band that is not there.
    int AddObject(int band, TDesignerTool tool, QPointF at);
    void SetObject(int band, int object, const TReportObject &value);
    void SetObjectGeometry(int band, int object, const QRectF &mm);
    // The selected object, or else the selected band.
    bool DeleteSelected();

    const TDesignerSelection &Selection() const { return fSelection; }
    void Select(int band, int object);
    const TReportBand *SelectedBand() const;
    const TReportObject *SelectedObject() const;

    // [name."COLUMN"], the way the expressions name a field.
    static QString FieldExpression(const QString &dataSet, const QString &column);
    // Writes the field's expression into the selected text or barcode object at
    // the cursor of its expression editor; false without such an object.
    bool InsertField(const QString &dataSet, const QString &column);

    TReportDesignerCanvas *Canvas(int page) const;
    TReportDesignerProperties *Properties() const { return fProperties; }
    QTreeWidget *FieldList() const { return fFields; }
    QListWidget *BandList() const { return fBands; }

public slots:
    void reject() override;

private:
    TReportPage &Page();
    const TReportPage *PagePtr() const;
    void Changed();
    void RebuildPages();
    void RefreshBands();
    void RefreshSelection();
    void UpdateTitle();
    QString UniqueObjectName(const QString &stem) const;
    QString UniqueBandName(TBandType type) const;
    void BuildUi();

    QList<QPair<QString, TDataSet>> fDataSets;
    QVariantMap fVariables;
    TReportDesign fDesign;
    QString fFileName;
    bool fModified = false;
    TDesignerTool fTool = TDesignerTool::Select;
    TDesignerSelection fSelection;
    double fZoom = 1;

    QTabWidget *fPages = nullptr;
    std::vector<TReportDesignerCanvas *> fCanvases;
    QListWidget *fBands = nullptr;
    QTreeWidget *fFields = nullptr;
    TReportDesignerProperties *fProperties = nullptr;
    QComboBox *fZoomBox = nullptr;
    std::vector<QAction *> fToolActions;
};

// Opens the designer modally on a file of the "Print" folder (a plain file
// name) with the data sets opened for design; variables answer the design's
// variables in the preview. False when the file was refused or could not be
// read (the error has been shown); true once the designer has been closed.
bool OpenReportDesigner(const QString &fileName, const QList<QPair<QString, TDataSet>> &dataSets,
                        QWidget *parent, const QVariantMap &variables = {});
