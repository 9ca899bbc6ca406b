#pragma once
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfrmReportDesigner;
struct TReportObject;

// The properties of the designer's selection: a band's kind, name, height,
// data set, group condition and detail keys, or an object's name, position,
// size, font, alignment, frame, number format and expression text. Every
// edit goes straight into the design.
class TReportDesignerProperties : public QWidget {
    Q_OBJECT
public:
    explicit TReportDesignerProperties(TfrmReportDesigner *designer, QWidget *parent = nullptr);

    // Fills the fields from the selection, or empties and disables them.
    void Reload();
    // Types text into the expression editor at its cursor.
    void InsertExpression(const QString &text);

private:
    void ApplyBand();
    void ApplyObject();
    void PickPicture();
    void ShowRowsFor(const TReportObject *o);

    TfrmReportDesigner *fDesigner;
    bool fLoading = false;
    bool fApplying = false;
    QString fShownFamily; // the family the font box showed for the selected object

    QWidget *fBandBox = nullptr;
    QLabel *lblBandType = nullptr;
    QLineEdit *edtBandName = nullptr;
    QDoubleSpinBox *edtBandHeight = nullptr;
    QComboBox *cmbDataSet = nullptr;
    QLineEdit *edtCondition = nullptr;
    QLineEdit *edtMasterKey = nullptr;
    QLineEdit *edtDetailKey = nullptr;

    QWidget *fObjectBox = nullptr;
    QFormLayout *fObjectForm = nullptr;
    QLabel *lblKind = nullptr;
    QLineEdit *edtName = nullptr;
    QDoubleSpinBox *edtLeft = nullptr;
    QDoubleSpinBox *edtTop = nullptr;
    QDoubleSpinBox *edtWidth = nullptr;
    QDoubleSpinBox *edtHeight = nullptr;
    QFontComboBox *cmbFont = nullptr;
    QDoubleSpinBox *edtFontSize = nullptr;
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QComboBox *cmbHAlign = nullptr;
    QComboBox *cmbVAlign = nullptr;
    QCheckBox *chkWordWrap = nullptr;
    QCheckBox *chkCanGrow = nullptr;
    QCheckBox *chkFrameLeft = nullptr;
    QCheckBox *chkFrameTop = nullptr;
    QCheckBox *chkFrameRight = nullptr;
    QCheckBox *chkFrameBottom = nullptr;
    QDoubleSpinBox *edtFrameWidth = nullptr;
    QDoubleSpinBox *edtLineWidth = nullptr;
    QComboBox *cmbBarcodeType = nullptr;
    QCheckBox *chkShowText = nullptr;
    QCheckBox *chkKeepAspect = nullptr;
    QPushButton *btnPicture = nullptr;
    QLineEdit *edtFormat = nullptr;
    QPlainTextEdit *edtText = nullptr;
};
