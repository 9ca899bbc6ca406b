/*
 * Builds the property panel of the report designer and keeps its fields in step with the selected
 * band or object. Data runs in two directions: Reload copies the selection into the fields, and a
 * change signal from a field runs ApplyBand or ApplyObject, which copies the selected item,
 * overlays the field values and hands the whole copy back to the designer. Two flags keep the
 * directions apart: fLoading mutes the apply methods while Reload fills the fields, and fApplying
 * mutes Reload while an edit is being stored. PickPicture has no field to read from and writes the
 * picture straight to the design.
 */
#include "core/report/ReportDesignerProperties.h"

#include "core/report/ReportDesigner.h"
#include "core/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Returns the widget it was given, so that creating, naming and assigning it fit in one
// expression. The name is read as Latin-1.
template <typename W> W *Named(W *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// The default minimum lets a value go negative; the object's width and height use it, while
// positions, band height and line widths pass 0. The box rounds to one decimal, so callers that
// need finer steps raise the decimals afterwards.
QDoubleSpinBox *MmBox(const char *name, double min = -10000) {
    auto *box = Named(new QDoubleSpinBox, name);
    box->setRange(min, 10000);
    box->setDecimals(1);
    box->setSingleStep(1);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Puts several widgets into one form row. They become children of the returned widget, and
// ShowRowsFor depends on that: it finds such a row through the parentWidget() of one of its
// members.
QWidget *Row(std::initializer_list<QWidget *> widgets) {
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : widgets)
        l->addWidget(x);
    // The stretch takes up the spare width, so the widgets stay together at the left.
    l->addStretch();
    return w;
}

QString KindText(const TReportObject &o) {
    switch (o.Kind) {
    case TObjectKind::Text:
        return QStringLiteral("Metin");
    case TObjectKind::Line:
        return QStringLiteral("Çizgi");
    case TObjectKind::Rect:
        return QStringLiteral("Dikdörtgen");
    case TObjectKind::Picture:
        return QStringLiteral("Resim");
    case TObjectKind::Barcode:
        // A QR code is no kind of its own but a Barcode whose type is "QR" in any letter case:
        // "qr" gives "QR Kod", "EAN13" gives "Barkod".
        return o.BarcodeType.compare(QLatin1String("QR"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("QR Kod")
                   : QStringLiteral("Barkod");
    }
    return {};
}

} // namespace

// Creates the fields, lays them out, connects them and only then calls Reload. Connecting last
// matters: adding the first item to a combo box already changes its current entry, which would
// otherwise run an apply method while later fields are still null. The designer must be able to
// answer DataSets() and its selection calls by this point.
TReportDesignerProperties::TReportDesignerProperties(TfrmReportDesigner *designer, QWidget *parent)
    : QWidget(parent), fDesigner(designer) {
    setObjectName(QStringLiteral("pnlProperties"));
    auto *top = new QVBoxLayout(this);

    auto *band = new QGroupBox(QStringLiteral("Bant"));
    fBandBox = band;
    auto *bf = new QFormLayout(band);
    lblBandType = Named(new QLabel, "lblBandType");
    edtBandName = Named(new QLineEdit, "edtBandName");
    edtBandHeight = MmBox("edtBandHeight", 0);
    cmbDataSet = Named(new QComboBox, "cmbDataSet");
    // Editable, so a band can name a data set that is not in the list; Reload can then show such a
    // name too, as setCurrentText on a fixed list ignores unknown text.
    cmbDataSet->setEditable(true);
    // The blank entry lets the user take the data set off a band again.
    cmbDataSet->addItem(QString());
    // The names are read once, here; the list does not follow later changes to the designer's data
    // sets.
    for (const auto &ds : designer->DataSets())
        cmbDataSet->addItem(ds.first);
    edtCondition = Named(new QLineEdit, "edtCondition");
    edtMasterKey = Named(new QLineEdit, "edtMasterKey");
    edtDetailKey = Named(new QLineEdit, "edtDetailKey");
    bf->addRow(QStringLiteral("Tip"), lblBandType);
    bf->addRow(QStringLiteral("Ad"), edtBandName);
    bf->addRow(QStringLiteral("Yükseklik"), edtBandHeight);
    bf->addRow(QStringLiteral("Veri Seti"), cmbDataSet);
    bf->addRow(QStringLiteral("Grup Koşulu"), edtCondition);
    bf->addRow(QStringLiteral("Ana Alan"), edtMasterKey);
    bf->addRow(QStringLiteral("Detay Alanı"), edtDetailKey);
    top->addWidget(band);

    auto *obj = new QGroupBox(QStringLiteral("Nesne"));
    fObjectBox = obj;
    fObjectForm = new QFormLayout(obj);
    QFormLayout *of = fObjectForm;
    lblKind = Named(new QLabel, "lblKind");
    edtName = Named(new QLineEdit, "edtName");
    edtLeft = MmBox("edtLeft", 0);
    edtTop = MmBox("edtTop", 0);
    edtWidth = MmBox("edtWidth");
    edtHeight = MmBox("edtHeight");
    cmbFont = Named(new QFontComboBox, "cmbFont");
    edtFontSize = Named(new QDoubleSpinBox, "edtFontSize");
    edtFontSize->setRange(1, 200);
    edtFontSize->setDecimals(1);
    chkBold = Named(new QCheckBox(QStringLiteral("Kalın")), "chkBold");
    chkItalic = Named(new QCheckBox(QStringLiteral("İtalik")), "chkItalic");
    chkUnderline = Named(new QCheckBox(QStringLiteral("Altı Çizili")), "chkUnderline");
    cmbHAlign = Named(new QComboBox, "cmbHAlign");
    // The entry's index is cast to and from THAlign, so the order here must match the enum. The
    // same holds for cmbVAlign and TVAlign.
    cmbHAlign->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")});
    cmbVAlign = Named(new QComboBox, "cmbVAlign");
    cmbVAlign->addItems({QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")});
    chkWordWrap = Named(new QCheckBox(QStringLiteral("Satır Kaydır")), "chkWordWrap");
    chkCanGrow = Named(new QCheckBox(QStringLiteral("Uzayabilir")), "chkCanGrow");
    chkFrameLeft = Named(new QCheckBox(QStringLiteral("Sol")), "chkFrameLeft");
    chkFrameTop = Named(new QCheckBox(QStringLiteral("Üst")), "chkFrameTop");
    chkFrameRight = Named(new QCheckBox(QStringLiteral("Sağ")), "chkFrameRight");
    chkFrameBottom = Named(new QCheckBox(QStringLiteral("Alt")), "chkFrameBottom");
    edtFrameWidth = MmBox("edtFrameWidth", 0);
    // Frame and line widths are fractions of a millimetre: with MmBox's single decimal a width of
    // 0.25 could not be held.
    edtFrameWidth->setSingleStep(0.1);
    edtFrameWidth->setDecimals(2);
    edtLineWidth = MmBox("edtLineWidth", 0);
    edtLineWidth->setSingleStep(0.1);
    edtLineWidth->setDecimals(2);
    cmbBarcodeType = Named(new QComboBox, "cmbBarcodeType");
    // The entry's text itself is stored as BarcodeType. Reload looks it up in upper case, so a new
    // entry must be written in upper case to be found.
    cmbBarcodeType->addItems({QStringLiteral("EAN13"), QStringLiteral("EAN8"),
                              QStringLiteral("UPCA"), QStringLiteral("CODE128"),
                              QStringLiteral("CODE39"), QStringLiteral("ITF14"),
                              QStringLiteral("QR")});
    chkShowText = Named(new QCheckBox(QStringLiteral("Yazısı Görünsün")), "chkShowText");
    chkKeepAspect = Named(new QCheckBox(QStringLiteral("Oranı Koru")), "chkKeepAspect");
    btnPicture = Named(new QPushButton(QStringLiteral("Resim Seç...")), "btnPicture");
    edtFormat = Named(new QLineEdit, "edtFormat");
    edtFormat->setPlaceholderText(QStringLiteral("0,.#0"));
    edtText = Named(new QPlainTextEdit, "edtText");
    edtText->setMinimumHeight(80);

    of->addRow(QStringLiteral("Tip"), lblKind);
    of->addRow(QStringLiteral("Ad"), edtName);
    of->addRow(QStringLiteral("Sol"), edtLeft);
    of->addRow(QStringLiteral("Üst"), edtTop);
    of->addRow(QStringLiteral("Genişlik"), edtWidth);
    of->addRow(QStringLiteral("Yükseklik"), edtHeight);
    of->addRow(QStringLiteral("Yazı Tipi"), cmbFont);
    of->addRow(QStringLiteral("Boyut"), Row({edtFontSize, chkBold, chkItalic, chkUnderline}));
    of->addRow(QStringLiteral("Yatay Hiza"), cmbHAlign);
    of->addRow(QStringLiteral("Dikey Hiza"), cmbVAlign);
    of->addRow(QString(), Row({chkWordWrap, chkCanGrow}));
    of->addRow(QStringLiteral("Çerçeve"),
               Row({chkFrameLeft, chkFrameTop, chkFrameRight, chkFrameBottom, edtFrameWidth}));
    of->addRow(QStringLiteral("Çizgi Kalınlığı"), edtLineWidth);
    of->addRow(QStringLiteral("Barkod Tipi"), Row({cmbBarcodeType, chkShowText}));
    of->addRow(QStringLiteral("Resim"), Row({btnPicture, chkKeepAspect}));
    of->addRow(QStringLiteral("Biçim"), edtFormat);
    of->addRow(QStringLiteral("İfade"), edtText);
    top->addWidget(obj);
    top->addStretch();

    // textEdited fires only for the user's typing, but valueChanged and currentTextChanged also
    // fire when Reload sets a value; fLoading is what stops those.
    const auto band_ = [this] { ApplyBand(); };
    connect(edtBandName, &QLineEdit::textEdited, this, band_);
    connect(edtBandHeight, &QDoubleSpinBox::valueChanged, this, band_);
    connect(cmbDataSet, &QComboBox::currentTextChanged, this, band_);
    connect(edtCondition, &QLineEdit::textEdited, this, band_);
    connect(edtMasterKey, &QLineEdit::textEdited, this, band_);
    connect(edtDetailKey, &QLineEdit::textEdited, this, band_);

    const auto obj_ = [this] { ApplyObject(); };
    connect(edtName, &QLineEdit::textEdited, this, obj_);
    for (QDoubleSpinBox *b :
         {edtLeft, edtTop, edtWidth, edtHeight, edtFontSize, edtFrameWidth, edtLineWidth})
        connect(b, &QDoubleSpinBox::valueChanged, this, obj_);
    connect(cmbFont, &QFontComboBox::currentFontChanged, this, obj_);
    for (QCheckBox *c : {chkBold, chkItalic, chkUnderline, chkWordWrap, chkCanGrow, chkFrameLeft,
                         chkFrameTop, chkFrameRight, chkFrameBottom, chkShowText, chkKeepAspect})
        connect(c, &QCheckBox::toggled, this, obj_);
    for (QComboBox *c : {cmbHAlign, cmbVAlign, cmbBarcodeType})
        connect(c, &QComboBox::currentIndexChanged, this, obj_);
    connect(edtFormat, &QLineEdit::textEdited, this, obj_);
    // QPlainTextEdit has no signal for user edits alone. textChanged also reports text put in by
    // InsertExpression, which is how that text reaches the design.
    connect(edtText, &QPlainTextEdit::textChanged, this, obj_);
    connect(btnPicture, &QPushButton::clicked, this, &TReportDesignerProperties::PickPicture);

    Reload();
}

// Shows the rows that matter for the object's kind; name, position and size stay visible for every
// kind. With no object it lays the form out as for a text. For a barcode, for example, font, size,
// barcode type and expression remain, while alignment, frame and format go. Keep the choice in
// line with ApplyObject, which writes back fields by the same kinds.
void TReportDesignerProperties::ShowRowsFor(const TReportObject *o) {
    const TObjectKind k = o ? o->Kind : TObjectKind::Text;
    const bool text = k == TObjectKind::Text;
    const bool barcode = k == TObjectKind::Barcode;
    const bool lines = k == TObjectKind::Line || k == TObjectKind::Rect;
    fObjectForm->setRowVisible(cmbFont, text || barcode);
    // The size box sits inside a Row, so the form knows the row by that container and not by the
    // box.
    fObjectForm->setRowVisible(edtFontSize->parentWidget(), text || barcode);
    fObjectForm->setRowVisible(cmbHAlign, text);
    fObjectForm->setRowVisible(cmbVAlign, text);
    fObjectForm->setRowVisible(chkWordWrap->parentWidget(), text);
    fObjectForm->setRowVisible(chkFrameLeft->parentWidget(), text);
    fObjectForm->setRowVisible(edtLineWidth, lines);
    fObjectForm->setRowVisible(cmbBarcodeType->parentWidget(), barcode);
    fObjectForm->setRowVisible(btnPicture->parentWidget(), k == TObjectKind::Picture);
    fObjectForm->setRowVisible(edtFormat, text);
    fObjectForm->setRowVisible(edtText, text || barcode);
}

void TReportDesignerProperties::Reload() {
    // An edit made here is already shown; filling the fields again would move
    // the cursor of the field being typed in.
    if (fApplying)
        return;
    // Setting values below emits change signals. Without the flag the first of them would store a
    // mix of new and old field values into the newly selected item.
    fLoading = true;
    const TReportBand *b = fDesigner->SelectedBand();
    const TReportObject *o = fDesigner->SelectedObject();
    // With an object selected the band's values are still shown, but can't be edited.
    fBandBox->setEnabled(b != nullptr && o == nullptr);
    fObjectBox->setEnabled(o != nullptr);
    // A default band stands in when nothing is selected, so the same lines also reset the fields.
    // Whatever its Type enables below stays unusable, as the disabled group box disables its
    // children.
    const TReportBand empty;
    const TReportBand &band = b ? *b : empty;
    lblBandType->setText(b ? BandTypeName(band.Type) : QString());
    edtBandName->setText(band.Name);
    edtBandHeight->setValue(band.Height);
    cmbDataSet->setCurrentText(band.DataSet);
    edtCondition->setText(band.Condition);
    edtMasterKey->setText(band.MasterKey);
    edtDetailKey->setText(band.DetailKey);
    const bool data = band.Type == TBandType::MasterData || band.Type == TBandType::DetailData;
    cmbDataSet->setEnabled(data);
    edtCondition->setEnabled(band.Type == TBandType::GroupHeader);
    edtMasterKey->setEnabled(band.Type == TBandType::DetailData);
    edtDetailKey->setEnabled(band.Type == TBandType::DetailData);

    const TReportObject none;
    const TReportObject &x = o ? *o : none;
    ShowRowsFor(o);
    lblKind->setText(o ? KindText(x) : QString());
    edtName->setText(x.Name);
    edtLeft->setValue(x.Left);
    edtTop->setValue(x.Top);
    edtWidth->setValue(x.Width);
    edtHeight->setValue(x.Height);
    cmbFont->setCurrentFont(QFont(x.Font.Family));
    // Keeps the family the box settled on, not the one asked for, so that ApplyObject can tell a
    // real pick from a substituted font.
    fShownFamily = cmbFont->currentFont().family();
    edtFontSize->setValue(x.Font.Size);
    chkBold->setChecked(x.Font.Bold);
    chkItalic->setChecked(x.Font.Italic);
    chkUnderline->setChecked(x.Font.Underline);
    cmbHAlign->setCurrentIndex(int(x.HAlign));
    cmbVAlign->setCurrentIndex(int(x.VAlign));
    chkWordWrap->setChecked(x.WordWrap);
    chkCanGrow->setChecked(x.CanGrow);
    chkFrameLeft->setChecked(x.Frame.Left);
    chkFrameTop->setChecked(x.Frame.Top);
    chkFrameRight->setChecked(x.Frame.Right);
    chkFrameBottom->setChecked(x.Frame.Bottom);
    edtFrameWidth->setValue(x.Frame.Width);
    edtLineWidth->setValue(x.LineWidth);
    // findText gives -1 for a type not in the list, and qMax turns that into entry 0: "ean8" is
    // found as EAN8, while an empty type shows EAN13.
    const int type = cmbBarcodeType->findText(x.BarcodeType.toUpper());
    cmbBarcodeType->setCurrentIndex(qMax(0, type));
    chkShowText->setChecked(x.ShowText);
    chkKeepAspect->setChecked(x.KeepAspect);
    edtFormat->setText(x.Format);
    // setPlainText would send the cursor to the start and drop the undo history, so it is called
    // only when the text differs. The cursor then keeps its place for InsertExpression.
    if (edtText->toPlainText() != x.Text)
        edtText->setPlainText(x.Text);
    fLoading = false;
}

// Stores the band fields as one changed copy of the selected band. What has no field here, such as
// the type, is carried over from the copy. Does nothing while Reload is filling, without a band,
// or while an object is selected.
void TReportDesignerProperties::ApplyBand() {
    const TReportBand *b = fDesigner->SelectedBand();
    if (fLoading || !b || fDesigner->SelectedObject())
        return;
    TReportBand v = *b;
    // Only the stored name is trimmed. After typing "Toplam " the design holds "Toplam" and the
    // field keeps its space, because Reload is held off, so a second word can follow.
    v.Name = edtBandName->text().trimmed();
    v.Height = edtBandHeight->value();
    v.DataSet = cmbDataSet->currentText().trimmed();
    // Stored exactly as typed, unlike the names and keys around it.
    v.Condition = edtCondition->text();
    v.MasterKey = edtMasterKey->text().trimmed();
    v.DetailKey = edtDetailKey->text().trimmed();
    // Makes a Reload that is triggered during SetBand return at once.
    fApplying = true;
    fDesigner->SetBand(fDesigner->Selection().Band, v);
    fApplying = false;
}

// Stores the object fields as one changed copy of the selected object. Name, position and size are
// written for every kind, the rest only where the kind uses it; the hidden fields hold loaded
// values that must not overwrite anything.
void TReportDesignerProperties::ApplyObject() {
    const TReportObject *o = fDesigner->SelectedObject();
    if (fLoading || !o)
        return;
    TReportObject v = *o;
    v.Name = edtName->text().trimmed();
    v.Left = edtLeft->value();
    v.Top = edtTop->value();
    v.Width = edtWidth->value();
    v.Height = edtHeight->value();
    if (v.Kind == TObjectKind::Text || v.Kind == TObjectKind::Barcode) {
        // The box shows the family a design's name resolves to here ("Arial" as
        // "Liberation Sans"); the object keeps its own name until another
        // family is picked, so that the design file goes on saying "Arial".
        const QString family = cmbFont->currentFont().family();
        // With "Arial" shown as "Liberation Sans", changing the size finds the family equal to
        // fShownFamily and leaves "Arial" alone; picking "DejaVu Sans" differs and is stored.
        if (family != fShownFamily) {
            v.Font.Family = family;
            // Reload does not run for this edit, so the remembered family must follow here.
            // Otherwise going back from "DejaVu Sans" to "Liberation Sans" would look like no
            // change and not be stored.
            fShownFamily = family;
        }
        v.Font.Size = edtFontSize->value();
        v.Font.Bold = chkBold->isChecked();
        v.Font.Italic = chkItalic->isChecked();
        v.Font.Underline = chkUnderline->isChecked();
        v.Text = edtText->toPlainText();
    }
    if (v.Kind == TObjectKind::Text) {
        v.HAlign = THAlign(cmbHAlign->currentIndex());
        v.VAlign = TVAlign(cmbVAlign->currentIndex());
        v.WordWrap = chkWordWrap->isChecked();
        v.CanGrow = chkCanGrow->isChecked();
        v.Frame.Left = chkFrameLeft->isChecked();
        v.Frame.Top = chkFrameTop->isChecked();
        v.Frame.Right = chkFrameRight->isChecked();
        v.Frame.Bottom = chkFrameBottom->isChecked();
        v.Frame.Width = edtFrameWidth->value();
        v.Format = edtFormat->text();
    }
    if (v.Kind == TObjectKind::Line || v.Kind == TObjectKind::Rect)
        v.LineWidth = edtLineWidth->value();
    if (v.Kind == TObjectKind::Barcode) {
        v.BarcodeType = cmbBarcodeType->currentText();
        v.ShowText = chkShowText->isChecked();
    }
    if (v.Kind == TObjectKind::Picture)
        v.KeepAspect = chkKeepAspect->isChecked();
    const TDesignerSelection s = fDesigner->Selection();
    fApplying = true;
    fDesigner->SetObject(s.Band, s.Object, v);
    fApplying = false;
}

// Loads an image file into the selected picture object. An empty file name or a file that can't be
// opened leaves the object as it was.
void TReportDesignerProperties::PickPicture() {
    const TReportObject *o = fDesigner->SelectedObject();
    if (!o || o->Kind != TObjectKind::Picture)
        return;
    const QString file = Prompt().OpenFileName(
        QStringLiteral("Resim Seç"), QStringLiteral("Resimler (*.png *.jpg *.jpeg)"), QString());
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompt().ErrorBox(QStringLiteral("Resim dosyası açılamadı: %1").arg(file));
        return;
    }
    TReportObject v = *o;
    // The design takes the file's bytes as they are, not its path, so it does not depend on the
    // file afterwards. Nothing here checks that they decode as an image.
    v.Picture = f.readAll();
    const TDesignerSelection s = fDesigner->Selection();
    // fApplying is left alone: no field is being typed in, so a Reload may run freely.
    fDesigner->SetObject(s.Band, s.Object, v);
}

// Puts the text in place of the editor's selection, or at the cursor if there is none. The change
// runs ApplyObject through textChanged, which stores it when a text or barcode object is selected.
void TReportDesignerProperties::InsertExpression(const QString &text) {
    edtText->setFocus();
    QTextCursor c = edtText->textCursor();
    c.insertText(text);
    // textCursor() returned a copy; setting it back leaves the caret right after the inserted
    // text, ready for more typing.
    edtText->setTextCursor(c);
}
