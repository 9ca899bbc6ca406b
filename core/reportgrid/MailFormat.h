#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The attachment formats a report grid is e-mailed in, as item indexes of the
// chooser.
enum class TMailFormat : int { Html = 0, Excel = 1, Text = 2, Xml = 3 };

// "HTML", "Excel", "Text", "XML".
QStringList MailFormatNames();

// The chooser: one radio group "E-Posta Türü" with the four formats, none
// chosen at the start; a click on one closes it with OK, anything else is Cancel.
class TfrmMailTuru : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMailTuru(QWidget *parent = nullptr);
    ~TfrmMailTuru() override;

    QGroupBox *rgpMail;
    QButtonGroup *rgpMailButtons;
    QRadioButton *Item(int AIndex) const;
    // The chosen entry, -1 while none is.
    int ItemIndex() const;
};

// How the report forms ask for the format. The default shows TfrmMailTuru
// modally, centred on AOwner; nothing when it was closed without a choice.
// Tests of other forms install their own.
using TMailFormatChooser = std::function<std::optional<TMailFormat>(QWidget *AOwner)>;
void SetMailFormatChooser(TMailFormatChooser AChooser); // empty restores the dialog
std::optional<TMailFormat> ChooseMailFormat(QWidget *AOwner = nullptr);
