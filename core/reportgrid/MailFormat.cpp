/*
 * Asks the user for the attachment format of a mailed grid. ChooseMailFormat uses the chooser
 * installed through SetMailFormatChooser if there is one and otherwise runs the radio-button
 * dialog. Each button's id is its index in MailFormatNames, and that id is cast to the returned
 * TMailFormat.
 */
#include "core/reportgrid/MailFormat.h"
#include "core/ui/Prompt.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Created on first use and returned by reference, so the setter replaces the one shared chooser.
TMailFormatChooser &ChooserSlot() {
    static TMailFormatChooser chooser;
    return chooser;
}
} // namespace

// The order must match the values of TMailFormat: a click on "Text", index 2, is returned as
// TMailFormat::Text.
QStringList MailFormatNames() {
    return {QStringLiteral("HTML"), QStringLiteral("Excel"), QStringLiteral("Text"),
            QStringLiteral("XML")};
}

TfrmMailTuru::TfrmMailTuru(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmMailTuru"));
    setWindowTitle(QString());

    rgpMail = new QGroupBox(QStringLiteral("E-Posta Türü"), this);
    rgpMail->setObjectName(QStringLiteral("rgpMail"));
    rgpMailButtons = new QButtonGroup(this);
    rgpMailButtons->setExclusive(true);
    auto *items = new QVBoxLayout(rgpMail);
    const QStringList names = MailFormatNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QRadioButton(names.at(i), rgpMail);
        item->setObjectName(QStringLiteral("rgpMail%1").arg(i));
        rgpMailButtons->addButton(item, i);
        items->addWidget(item);
    }
    auto *main = new QVBoxLayout(this);
    main->addWidget(rgpMail);
    resize(220, sizeHint().height());

    // Choosing is the answer: there is no OK button to press after it.
    connect(rgpMailButtons, &QButtonGroup::idClicked, this, [this](int) { accept(); });
}

TfrmMailTuru::~TfrmMailTuru() = default;

QRadioButton *TfrmMailTuru::Item(int AIndex) const {
    return qobject_cast<QRadioButton *>(rgpMailButtons->button(AIndex));
}

int TfrmMailTuru::ItemIndex() const {
    return rgpMailButtons->checkedId();
}

void SetMailFormatChooser(TMailFormatChooser AChooser) {
    ChooserSlot() = std::move(AChooser);
}

std::optional<TMailFormat> ChooseMailFormat(QWidget *AOwner) {
    // An empty std::function tests false, which leads to the dialog.
    if (const TMailFormatChooser &chooser = ChooserSlot())
        return chooser(AOwner);
    TfrmMailTuru dialog(AOwner);
    // The index check keeps the -1 of an unchosen group from being cast to a format.
    if (RunModal(dialog) != QDialog::Accepted || dialog.ItemIndex() < 0)
        return std::nullopt;
    return static_cast<TMailFormat>(dialog.ItemIndex());
}
