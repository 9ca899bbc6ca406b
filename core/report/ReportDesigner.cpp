/*
 * Runs the dialog that edits one report design in memory and writes it to the "Print" folder on
 * request. The dialog holds the design, the selection and the zoom; the canvases draw from them
 * and send mouse and key edits back through methods such as SetObjectGeometry and SetBand. An edit
 * checks its indices, alters the current page, sets the selection where indices shift, then calls
 * Changed and the refresh methods. The selection is a pair of bare indices into the current page,
 * so it has to be right before a refresh reads it. Opening a design or adding a page rebuilds the
 * tabs and their canvases.
 */
#include "core/report/ReportDesigner.h"

#include "core/config/Settings.h"
#include "core/report/ReportDesignerCanvas.h"
#include "core/report/ReportDesignerProperties.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRender.h"
#include "core/ui/Prompt.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

// Feeds both the "add band" menu, which takes its order from here, and BandCaption. The captions
// hold Turkish letters, so they must be read with fromUtf8.
const std::array<std::pair<TBandType, const char *>, 8> kBandCaptions{{
    {TBandType::ReportTitle, "Rapor Başlığı"},
    {TBandType::PageHeader, "Sayfa Başlığı"},
    {TBandType::GroupHeader, "Grup Başlığı"},
    {TBandType::MasterData, "Ana Veri"},
    {TBandType::DetailData, "Detay Veri"},
    {TBandType::GroupFooter, "Grup Sonu"},
    {TBandType::Summary, "Özet"},
    {TBandType::PageFooter, "Sayfa Sonu"},
}};

// Searches the table linearly; a type without an entry gives an empty caption, and the band list
// would then show only ": " and the band's name.
QString BandCaption(TBandType type) {
    for (const auto &[t, text] : kBandCaptions)
        if (t == type)
            return QString::fromUtf8(text);
    return {};
}

// The parts are joined without adding a separator, so ProgramFolder() has to end in one. The
// trailing slash here lets DesignPath append a bare file name.
QString PrintFolder() {
    return ProgramFolder() + QStringLiteral("Print/");
}

} // namespace

// Starts from the empty design, so the dialog has a page to show before OpenDesign is called.
// BuildUi must come first, because RebuildPages fills the tab widget, band list and property panel
// that it creates.
TfrmReportDesigner::TfrmReportDesigner(QList<QPair<QString, TDataSet>> dataSets, QWidget *parent)
    : QDialog(parent), fDataSets(std::move(dataSets)), fDesign(TReportDesign::Empty()) {
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1200, 800);
    BuildUi();
    RebuildPages();
    UpdateTitle();
}

TfrmReportDesigner::~TfrmReportDesigner() = default;

// Builds the toolbar and the three columns: bands over fields, page tabs, properties. No tab is
// added here, so the page handler cannot run before the property panel exists.
void TfrmReportDesigner::BuildUi() {
    auto *top = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrDesigner"));
    top->addWidget(bar);

    QAction *save = bar->addAction(QStringLiteral("Kaydet"), this, [this] { Save(); });
    save->setObjectName(QStringLiteral("actSave"));
    save->setShortcut(QKeySequence::Save);
    bar->addAction(QStringLiteral("Ön İzleme"), this, [this] { Preview(); })
        ->setObjectName(QStringLiteral("actPreview"));
    bar->addSeparator();

    auto *tools = new QActionGroup(this);
    const std::array<std::pair<TDesignerTool, const char *>, 7> toolNames{{
        {TDesignerTool::Select, "Seç"},
        {TDesignerTool::Text, "Metin"},
        {TDesignerTool::Line, "Çizgi"},
        {TDesignerTool::Rect, "Dikdörtgen"},
        {TDesignerTool::Picture, "Resim"},
        {TDesignerTool::Barcode, "Barkod"},
        {TDesignerTool::Qr, "QR Kod"},
    }};
    // The actions are stored in the order of the TDesignerTool values, because SetTool uses the
    // enum value as index into fToolActions. A new tool has to take the same place in both lists.
    for (const auto &[tool, text] : toolNames) {
        QAction *a = bar->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setChecked(tool == TDesignerTool::Select);
        tools->addAction(a);
        // The handler outlives the loop and the local table, so it captures the tool by value.
        const TDesignerTool t = tool;
        connect(a, &QAction::triggered, this, [this, t] { SetTool(t); });
        fToolActions.push_back(a);
    }
    // No shortcut is set on this action. The Delete key is handled by the canvas that has the
    // focus, so pressing it in a property editor does not reach DeleteSelected through here.
    bar->addAction(QStringLiteral("Sil"), this, [this] { DeleteSelected(); })
        ->setObjectName(QStringLiteral("actDelete"));
    bar->addSeparator();
    fZoomBox = new QComboBox(bar);
    fZoomBox->setObjectName(QStringLiteral("cmbZoom"));
    // The text puts the percent sign first, as Turkish does: 50 becomes "%50". The item's data
    // holds the factor, 0.5, which the handler below reads.
    for (int z : {50, 75, 100, 150, 200})
        fZoomBox->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    // Index 2 is 100 %, which agrees with the initial fZoom of 1. It is chosen before the handler
    // is connected, so no zoom change runs during construction.
    fZoomBox->setCurrentIndex(2);
    connect(fZoomBox, &QComboBox::currentIndexChanged, this, [this] {
        fZoom = fZoomBox->currentData().toDouble();
        for (TReportDesignerCanvas *c : fCanvases)
            c->SetZoom(fZoom);
    });
    bar->addWidget(fZoomBox);
    bar->addAction(QStringLiteral("Sayfa Ekle"), this, [this] { AddPage(); })
        ->setObjectName(QStringLiteral("actAddPage"));

    auto *split = new QSplitter(Qt::Horizontal, this);
    top->addWidget(split, 1);

    // Bands above, fields below.
    auto *left = new QSplitter(Qt::Vertical, split);
    auto *bandPanel = new QWidget(left);
    auto *bl = new QVBoxLayout(bandPanel);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new QLabel(QStringLiteral("Bantlar"), bandPanel));
    fBands = new QListWidget(bandPanel);
    fBands->setObjectName(QStringLiteral("lstBands"));
    bl->addWidget(fBands, 1);
    auto *buttons = new QHBoxLayout;
    auto *add = new QToolButton(bandPanel);
    add->setObjectName(QStringLiteral("btnAddBand"));
    add->setText(QStringLiteral("Ekle"));
    add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(add);
    for (const auto &[type, text] : kBandCaptions) {
        const TBandType t = type;
        menu->addAction(QString::fromUtf8(text), this, [this, t] { AddBand(t); });
    }
    add->setMenu(menu);
    buttons->addWidget(add);
    // Captures the layout and panel by reference and is used only within BuildUi. The slots passed
    // to it capture just the dialog and read fSelection.Band at click time, so -1 can arrive;
    // RemoveBand and MoveBand refuse it.
    const auto button = [&](const QString &text, const char *name, auto slot) {
        auto *b = new QToolButton(bandPanel);
        b->setText(text);
        b->setObjectName(QLatin1String(name));
        connect(b, &QToolButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Sil"), "btnRemoveBand", [this] { RemoveBand(fSelection.Band); });
    button(QStringLiteral("Yukarı"), "btnBandUp", [this] { MoveBand(fSelection.Band, -1); });
    button(QStringLiteral("Aşağı"), "btnBandDown", [this] { MoveBand(fSelection.Band, 1); });
    bl->addLayout(buttons);
    // Reacts only to a row that differs from the selected band. Choosing the same band again would
    // otherwise drop the selected object, as Select is called with object -1.
    connect(fBands, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != fSelection.Band)
            Select(row, -1);
    });

    auto *fieldPanel = new QWidget(left);
    auto *fl = new QVBoxLayout(fieldPanel);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Alanlar (eklemek için çift tıklayın)"), fieldPanel));
    fFields = new QTreeWidget(fieldPanel);
    fFields->setObjectName(QStringLiteral("tvFields"));
    fFields->setHeaderHidden(true);
    for (const auto &[name, ds] : std::as_const(fDataSets)) {
        auto *item = new QTreeWidgetItem(fFields, {name});
        for (const QString &column : ds.Columns())
            new QTreeWidgetItem(item, {column});
        item->setExpanded(true);
    }
    // Column items have a data set item as parent, top-level items have none. A double click on a
    // data set name therefore inserts nothing.
    connect(fFields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        if (item && item->parent())
            InsertField(item->parent()->text(0), item->text(0));
    });
    fl->addWidget(fFields, 1);

    fPages = new QTabWidget(split);
    fPages->setObjectName(QStringLiteral("tabPages"));
    // Selection indices belong to one page, so they are cleared on a page change before the list
    // and the panel are filled from the new page.
    connect(fPages, &QTabWidget::currentChanged, this, [this](int) {
        fSelection = {};
        RefreshBands();
        RefreshSelection();
    });

    auto *propScroll = new QScrollArea(split);
    propScroll->setWidgetResizable(true);
    fProperties = new TReportDesignerProperties(this);
    propScroll->setWidget(fProperties);

    // Only the page column takes up extra width when the window grows. The starting sizes add up
    // to the dialog's initial 1200 pixels: 250 + 650 + 300.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 0);
    split->setSizes({250, 650, 300});
}

// Checks the text of the name only and does not ask whether the file exists. Both kinds of slash
// are refused on every platform. OpenDesign and Save take the empty result as a refusal and show
// their own message.
QString TfrmReportDesigner::DesignPath(const QString &fileName) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String(".") ||
        fileName == QLatin1String("..") || fileName.contains(QChar(0)))
        return {};
    return PrintFolder() + fileName;
}

// Loads into a local design first, so a refused name or a failed load leaves the open design, its
// file name and the modified mark as they were. A name without a file opens as an empty design;
// nothing is written until Save.
bool TfrmReportDesigner::OpenDesign(const QString &fileName) {
    const QString path = DesignPath(fileName);
    if (path.isEmpty()) {
        Prompt().ErrorBox(
            QStringLiteral("Dizayn dosyası \"Print\" klasöründe bir dosya adı olmalı: %1")
                .arg(fileName));
        return false;
    }
    TReportDesign design = TReportDesign::Empty();
    if (QFileInfo::exists(path)) {
        try {
            design = TReportDesign::LoadFromFile(path);
        } catch (const EReportError &e) {
            Prompt().ErrorBox(e.Message);
            return false;
        }
        // A design must have at least one page, since Page() falls back to index 0 and AddBand and
        // the other edits write through it.
        if (design.Pages.empty())
            design.Pages = TReportDesign::Empty().Pages;
    }
    fDesign = std::move(design);
    fFileName = fileName;
    fModified = false;
    // Cleared by hand before RebuildPages, which blocks the tab widget's signals and so never
    // reaches the handler that resets the selection.
    fSelection = {};
    RebuildPages();
    UpdateTitle();
    return true;
}

// The modified mark is cleared only after SaveToFile has returned. After a failure it stays set,
// and closing the dialog asks again.
bool TfrmReportDesigner::Save() {
    const QString path = DesignPath(fFileName);
    if (path.isEmpty()) {
        Prompt().ErrorBox(QStringLiteral("Dizayn dosyasının adı yok"));
        return false;
    }
    try {
        // Creates the folder for the first save; mkpath also succeeds when the folder is already
        // there.
        QDir().mkpath(PrintFolder());
        fDesign.SaveToFile(path);
    } catch (const EReportError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    fModified = false;
    UpdateTitle();
    return true;
}

// Lays out the design held in memory, so unsaved edits show up in the preview and the file is not
// touched.
bool TfrmReportDesigner::Preview() {
    TPreparedPages pages;
    try {
        TReportEngine engine(fDesign);
        // The engine is given the address of each data set. The loop binds references to the
        // list's own elements, which outlive the engine; iterating over copies would leave it with
        // dangling pointers.
        for (const auto &[name, ds] : std::as_const(fDataSets))
            engine.SetDataSet(name, &ds);
        engine.SetVariables(fVariables);
        pages = engine.Prepare();
    } catch (const EReportError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    // Reached only when the layout succeeded. The pages are declared outside the try block because
    // the engine is already destroyed at this point.
    ReportOutput().Preview(pages, fDesign.PrinterName);
    return true;
}

int TfrmReportDesigner::CurrentPage() const {
    return fPages->currentIndex();
}

void TfrmReportDesigner::SetCurrentPage(int page) {
    if (page >= 0 && page < fPages->count())
        fPages->setCurrentIndex(page);
}

// Copies the first page of the empty design for its paper and margins. With one page present the
// new one is named "Page2" and gets index 1. Switching to its tab fires the page handler, which
// clears the selection left from the old page.
int TfrmReportDesigner::AddPage() {
    TReportPage page = TReportDesign::Empty().Pages.front();
    page.Name = QStringLiteral("Page%1").arg(fDesign.Pages.size() + 1);
    fDesign.Pages.push_back(page);
    RebuildPages();
    const int index = int(fDesign.Pages.size()) - 1;
    SetCurrentPage(index);
    Changed();
    return index;
}

// For editing, and needs a design with at least one page. A tab index of -1, as given by a tab
// widget without tabs, is taken as page 0.
TReportPage &TfrmReportDesigner::Page() {
    return fDesign.Pages[size_t(qMax(0, CurrentPage()))];
}

// Unlike Page(), gives null when the tab index has no page in the design, so the selection and
// refresh methods can run in any state.
const TReportPage *TfrmReportDesigner::PagePtr() const {
    const int page = CurrentPage();
    return page >= 0 && page < int(fDesign.Pages.size()) ? &fDesign.Pages[size_t(page)] : nullptr;
}

// Capitalises the first letter of the type's name and lets UniqueObjectName add the number.
// Writing to the first letter needs a type name that is not empty.
QString TfrmReportDesigner::UniqueBandName(TBandType type) const {
    QString stem = BandTypeName(type);
    stem[0] = stem[0].toUpper();
    return UniqueObjectName(stem);
}

// Band and object names are unique in the whole design: the aggregates name
// bands, and a name met twice would make the design ambiguous.
QString TfrmReportDesigner::UniqueObjectName(const QString &stem) const {
    const auto used = [this](const QString &name) {
        for (const TReportPage &p : fDesign.Pages)
            for (const TReportBand &b : p.Bands) {
                if (b.Name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
                for (const TReportObject &o : b.Objects)
                    if (o.Name.compare(name, Qt::CaseInsensitive) == 0)
                        return true;
            }
        return false;
    };
    // Takes the lowest free number, ignoring case. With "Text1" and "text2" in use the stem "Text"
    // gives "Text3"; once "Text1" is deleted, its name is given out again. The loop ends because a
    // design holds a finite number of names.
    for (int i = 1;; ++i) {
        const QString name = stem + QString::number(i);
        if (!used(name))
            return name;
    }
}

int TfrmReportDesigner::AddBand(TBandType type) {
    TReportPage &page = Page();
    TReportBand band;
    band.Type = type;
    band.Name = UniqueBandName(type);
    band.Height = 20;
    // Data bands start on the first data set the caller opened; other band types, or a designer
    // without data sets, leave the name at its default.
    if ((type == TBandType::MasterData || type == TBandType::DetailData) && !fDataSets.isEmpty())
        band.DataSet = fDataSets.front().first;
    // With three bands and the first selected (0) the new band goes to index 1; without a
    // selection it goes to index 3, the end.
    const int at = fSelection.Band >= 0 && fSelection.Band < int(page.Bands.size())
                       ? fSelection.Band + 1
                       : int(page.Bands.size());
    page.Bands.insert(page.Bands.begin() + at, std::move(band));
    // Set before the refreshes, which take the current row of the band list from it. The insertion
    // has shifted the later bands, so the old indices may point to a different band.
    fSelection = {at, -1};
    Changed();
    RefreshBands();
    RefreshSelection();
    return at;
}

// Erases the band together with its objects and leaves nothing selected. An index outside the page
// changes nothing and returns false.
bool TfrmReportDesigner::RemoveBand(int band) {
    TReportPage &page = Page();
    if (band < 0 || band >= int(page.Bands.size()))
        return false;
    page.Bands.erase(page.Bands.begin() + band);
    fSelection = {};
    Changed();
    RefreshBands();
    RefreshSelection();
    return true;
}

// Swaps the band with the one at band + delta, so only steps of one keep the order of the others.
// A move past either end is ignored: band 0 with -1 gives -1. The moved band stays selected, but a
// selected object in it does not.
void TfrmReportDesigner::MoveBand(int band, int delta) {
    TReportPage &page = Page();
    const int to = band + delta;
    if (band < 0 || band >= int(page.Bands.size()) || to < 0 || to >= int(page.Bands.size()))
        return;
    std::swap(page.Bands[size_t(band)], page.Bands[size_t(to)]);
    fSelection = {to, -1};
    Changed();
    RefreshBands();
    RefreshSelection();
}

// Takes the properties of a band from value but not its objects. There is no comparison with the
// old band, so each call marks the design modified, even if nothing differs.
void TfrmReportDesigner::SetBand(int band, const TReportBand &value) {
    TReportPage &page = Page();
    if (band < 0 || band >= int(page.Bands.size()))
        return;
    TReportBand &b = page.Bands[size_t(band)];
    // The objects are the canvas's to change; a band edit keeps them.
    std::vector<TReportObject> objects = std::move(b.Objects);
    b = value;
    b.Objects = std::move(objects);
    Changed();
    RefreshBands();
    RefreshSelection();
}

void TfrmReportDesigner::SetTool(TDesignerTool tool) {
    fTool = tool;
    const size_t i = size_t(tool);
    // Checking one action unchecks the rest, as the action group is exclusive. setChecked does not
    // emit triggered, so this does not call SetTool again.
    if (i < fToolActions.size())
        fToolActions[i]->setChecked(true);
    for (TReportDesignerCanvas *c : fCanvases)
        c->setCursor(tool == TDesignerTool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
}

// A point left of or above the band is moved to 0. The new object goes to the end of the band's
// list, which puts it on top for picking.
int TfrmReportDesigner::AddObject(int band, TDesignerTool tool, QPointF at) {
    TReportPage &page = Page();
    if (band < 0 || band >= int(page.Bands.size()) || tool == TDesignerTool::Select)
        return -1;
    TReportObject o;
    o.Left = qMax(0.0, at.x());
    o.Top = qMax(0.0, at.y());
    QString stem;
    switch (tool) {
    case TDesignerTool::Text:
        o.Kind = TObjectKind::Text;
        o.Width = 40;
        o.Height = 5;
        stem = QStringLiteral("Text");
        break;
    case TDesignerTool::Line:
        o.Kind = TObjectKind::Line;
        o.Width = 40;
        o.Height = 0;
        stem = QStringLiteral("Line");
        break;
    case TDesignerTool::Rect:
        o.Kind = TObjectKind::Rect;
        o.Width = 40;
        o.Height = 15;
        stem = QStringLiteral("Rect");
        break;
    case TDesignerTool::Picture:
        o.Kind = TObjectKind::Picture;
        o.Width = 30;
        o.Height = 20;
        stem = QStringLiteral("Picture");
        break;
    case TDesignerTool::Barcode:
        o.Kind = TObjectKind::Barcode;
        o.BarcodeType = QStringLiteral("EAN13");
        o.Width = 40;
        o.Height = 15;
        stem = QStringLiteral("Barcode");
        break;
    // A QR code is a barcode object with another type name, so code that tests Kind sees the two
    // alike. It starts square and without readable text.
    case TDesignerTool::Qr:
        o.Kind = TObjectKind::Barcode;
        o.BarcodeType = QStringLiteral("QR");
        o.ShowText = false;
        o.Width = 20;
        o.Height = 20;
        stem = QStringLiteral("QR");
        break;
    // Already turned away at the top; the case is here so that the switch covers the whole enum.
    case TDesignerTool::Select:
        return -1;
    }
    o.Name = UniqueObjectName(stem);
    std::vector<TReportObject> &objects = page.Bands[size_t(band)].Objects;
    objects.push_back(std::move(o));
    fSelection = {band, int(objects.size()) - 1};
    Changed();
    RefreshSelection();
    return fSelection.Object;
}

void TfrmReportDesigner::SetObject(int band, int object, const TReportObject &value) {
    TReportPage &page = Page();
    if (band < 0 || band >= int(page.Bands.size()) || object < 0 ||
        object >= int(page.Bands[size_t(band)].Objects.size()))
        return;
    TReportObject &o = page.Bands[size_t(band)].Objects[size_t(object)];
    // Equal values stop here. During a drag many mouse moves snap to the same millimetre, and
    // without this test a press with a tiny movement would mark the design modified.
    if (o == value)
        return;
    o = value;
    Changed();
    RefreshSelection();
}

void TfrmReportDesigner::SetObjectGeometry(int band, int object, const QRectF &mm) {
    TReportPage &page = Page();
    if (band < 0 || band >= int(page.Bands.size()) || object < 0 ||
        object >= int(page.Bands[size_t(band)].Objects.size()))
        return;
    // Works on a copy and hands it to SetObject, whose comparison needs the old object unchanged.
    // The indices are checked here as well, because the copy is read before SetObject can check
    // them.
    TReportObject o = page.Bands[size_t(band)].Objects[size_t(object)];
    o.Left = mm.left();
    o.Top = mm.top();
    o.Width = mm.width();
    o.Height = mm.height();
    SetObject(band, object, o);
}

// After an object is deleted its band stays selected, so a second call removes the band itself
// with everything left in it.
bool TfrmReportDesigner::DeleteSelected() {
    const TDesignerSelection s = fSelection;
    if (s.Band < 0)
        return false;
    if (s.Object < 0)
        return RemoveBand(s.Band);
    std::vector<TReportObject> &objects = Page().Bands[size_t(s.Band)].Objects;
    if (s.Object >= int(objects.size()))
        return false;
    objects.erase(objects.begin() + s.Object);
    fSelection = {s.Band, -1};
    Changed();
    RefreshSelection();
    return true;
}

// Turns indices that are out of range into -1, so fSelection never takes an index from here that
// the page lacks. An object is accepted only with a valid band. An unchanged selection causes no
// refresh.
void TfrmReportDesigner::Select(int band, int object) {
    const TReportPage *page = PagePtr();
    TDesignerSelection s;
    if (page && band >= 0 && band < int(page->Bands.size())) {
        s.Band = band;
        if (object >= 0 && object < int(page->Bands[size_t(band)].Objects.size()))
            s.Object = object;
    }
    if (s == fSelection)
        return;
    fSelection = s;
    RefreshSelection();
}

const TReportBand *TfrmReportDesigner::SelectedBand() const {
    const TReportPage *page = PagePtr();
    if (!page || fSelection.Band < 0 || fSelection.Band >= int(page->Bands.size()))
        return nullptr;
    return &page->Bands[size_t(fSelection.Band)];
}

const TReportObject *TfrmReportDesigner::SelectedObject() const {
    const TReportBand *b = SelectedBand();
    if (!b || fSelection.Object < 0 || fSelection.Object >= int(b->Objects.size()))
        return nullptr;
    return &b->Objects[size_t(fSelection.Object)];
}

// For "Data_0" and "NAME" this gives [Data_0."NAME"]. Both parts are filled in by one arg call, so
// a percent sign in a name is not taken for a place marker.
QString TfrmReportDesigner::FieldExpression(const QString &dataSet, const QString &column) {
    return QStringLiteral("[%1.\"%2\"]").arg(dataSet, column);
}

// Goes through the property panel's editor and not straight into the object, because the text
// belongs at the editor's cursor. Lines, rectangles and pictures are refused.
bool TfrmReportDesigner::InsertField(const QString &dataSet, const QString &column) {
    const TReportObject *o = SelectedObject();
    if (!o || (o->Kind != TObjectKind::Text && o->Kind != TObjectKind::Barcode))
        return false;
    fProperties->InsertExpression(FieldExpression(dataSet, column));
    return true;
}

TReportDesignerCanvas *TfrmReportDesigner::Canvas(int page) const {
    return page >= 0 && page < int(fCanvases.size()) ? fCanvases[size_t(page)] : nullptr;
}

// Call after each change to the design. The title is rewritten only on the first change after a
// load or save, when the star has to appear.
void TfrmReportDesigner::Changed() {
    if (!fModified) {
        fModified = true;
        UpdateTitle();
    }
    for (TReportDesignerCanvas *c : fCanvases) {
        c->SetZoom(fZoom); // the sheet grows with its bands
        c->update();
    }
}

void TfrmReportDesigner::RebuildPages() {
    const int current = qMax(0, fPages->currentIndex());
    // Without this, removing tabs would fire the page handler, whose refresh walks fCanvases while
    // it still points to deleted canvases.
    const QSignalBlocker block(fPages);
    while (fPages->count() > 0) {
        QWidget *w = fPages->widget(0);
        fPages->removeTab(0);
        // removeTab does not delete the page widget. Deleting the scroll area also deletes the
        // canvas it owns, so the raw pointers in fCanvases are dropped right after the loop.
        delete w;
    }
    fCanvases.clear();
    for (int i = 0; i < int(fDesign.Pages.size()); ++i) {
        auto *scroll = new QScrollArea;
        scroll->setBackgroundRole(QPalette::Dark);
        auto *canvas = new TReportDesignerCanvas(this, i);
        canvas->SetZoom(fZoom);
        scroll->setWidget(canvas);
        fCanvases.push_back(canvas);
        const QString name = fDesign.Pages[size_t(i)].Name;
        fPages->addTab(scroll, name.isEmpty() ? QStringLiteral("Sayfa %1").arg(i + 1) : name);
    }
    // Keeps the open tab where possible: index 2 with a new design of one page becomes 0.
    fPages->setCurrentIndex(qMin(current, fPages->count() - 1));
    // The new canvases have the default cursor; applying the current tool again gives them the
    // right one.
    SetTool(fTool);
    RefreshBands();
    RefreshSelection();
}

void TfrmReportDesigner::RefreshBands() {
    // Clearing and refilling the list moves its current row; with signals held, that is not
    // mistaken for the user's choice. The row is then set from fSelection, where -1 means no row.
    const QSignalBlocker block(fBands);
    fBands->clear();
    if (const TReportPage *page = PagePtr())
        for (const TReportBand &b : page->Bands) {
            QString text = BandCaption(b.Type) + QStringLiteral(": ") + b.Name;
            if (!b.DataSet.isEmpty())
                text += QStringLiteral(" (") + b.DataSet + QLatin1Char(')');
            fBands->addItem(text);
        }
    fBands->setCurrentRow(fSelection.Band);
}

// Brings the list row, the property panel and the canvases in line with fSelection without
// changing it. It leaves the texts of the band list alone, so changes to bands call RefreshBands
// first.
void TfrmReportDesigner::RefreshSelection() {
    {
        const QSignalBlocker block(fBands);
        fBands->setCurrentRow(fSelection.Band);
    }
    fProperties->Reload();
    for (TReportDesignerCanvas *c : fCanvases)
        c->update();
}

// A new design with edits reads "Rapor Dizaynı - (yeni) *".
void TfrmReportDesigner::UpdateTitle() {
    setWindowTitle(QStringLiteral("Rapor Dizaynı - %1%2")
                       .arg(fFileName.isEmpty() ? QStringLiteral("(yeni)") : fFileName,
                            fModified ? QStringLiteral(" *") : QString()));
}

// Closing (the window's button goes here too) offers to save what was changed.
void TfrmReportDesigner::reject() {
    // The order of the tests matters: the question comes only for a modified design, and Save runs
    // only after a yes. A no closes and drops the edits; a failed save keeps the dialog open.
    if (fModified &&
        Prompt().Question(QStringLiteral("Rapor Dizaynı"),
                          QStringLiteral("Değişiklikler kaydedilsin mi?")) &&
        !Save())
        return;
    QDialog::reject();
}

bool OpenReportDesigner(const QString &fileName, const QList<QPair<QString, TDataSet>> &dataSets,
                        QWidget *parent, const QVariantMap &variables) {
    // The variables are set before the dialog opens, so the first preview has them. If OpenDesign
    // refuses the file, the dialog is destroyed without having been shown. A true result does not
    // tell whether anything was saved.
    TfrmReportDesigner designer(dataSets, parent);
    designer.SetVariables(variables);
    if (!designer.OpenDesign(fileName))
        return false;
    designer.exec();
    return true;
}
