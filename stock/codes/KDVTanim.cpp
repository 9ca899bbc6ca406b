/*
 * Builds the VAT rate form and the account code field it uses. The constructor declares each field
 * once, with its column, caption and rules, and leaves loading and saving to the base form. Ledger
 * codes come by typing or through Pick, which asks a hook for the chart of accounts. On a save,
 * Validate decides from a company setting whether the codes may be blank.
 */
#include "stock/codes/KDVTanim.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/widgets/ListGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

TMuhasebeKoduEdit::TMuhasebeKoduEdit(QWidget *parent) : QLineEdit(parent) {
    // The limit holds for codes set by Pick as well, since QLineEdit cuts longer text in setText
    // too.
    setMaxLength(25);
    QAction *button = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                QLineEdit::TrailingPosition);
    connect(button, &QAction::triggered, this, &TMuhasebeKoduEdit::Pick);
}

void TMuhasebeKoduEdit::Pick() {
    // The hook is looked up at each press, so a list installed after this field was created still
    // works.
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    // No value means nothing was chosen, and the typed text then stays as it is.
    if (const std::optional<QString> code = pick(this))
        setText(*code);
}

void TMuhasebeKoduEdit::keyPressEvent(QKeyEvent *event) {
    // Modifiers are not looked at, so Ctrl+Backspace empties the field too. The event is accepted
    // and kept from QLineEdit, which would otherwise delete a single character.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TfrmKDVTanim::TfrmKDVTanim(QWidget *parent, TConnection *AConn) : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKDVTanim"));
    setWindowTitle(QStringLiteral("KDV Tanımları"));
    // The table and procedure names are plain data for the base class: TfrmKodTanim::btnSaveClick
    // picks the insert or update procedure from them.
    fTableName = QStringLiteral("KDV_MAIN");
    fInsertProcedure = QStringLiteral("SP_KDV_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KDV_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("KDV Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    edtKDV = AddField<QSpinBox>(grid, QStringLiteral("edtKDV"), QStringLiteral("KDV"),
                                QStringLiteral("KDV Miktarı"))
                 .Required(QStringLiteral("KDV Miktarı Boş Geçilemez.!"))
                 .ShowInGrid();
    // Whole percentages of at most two digits; 100 cannot be entered.
    edtKDV->setRange(0, 99);
    // btnNewClick of TfrmKodTanim puts the cursor here for a new record.
    fFirstField = edtKDV;
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                      .Required(QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!"))
                      .ShowInGrid();
    // Every code is sent, a blank one as empty text; the grid's headings are
    // shorter than the captions.
    auto code = [&](const char *AName, const char *AColumn, const QString &ALabel,
                    const QString &AHeading) {
        // Unlike the rate and the description, a code is not marked Required, because whether it
        // may be blank depends on the MUHASEBE setting. That check is in Validate.
        TMuhasebeKoduEdit *edit = AddField<TMuhasebeKoduEdit>(grid, QString::fromLatin1(AName),
                                                              QString::fromLatin1(AColumn), ALabel)
                                      .ShowInGrid(0, AHeading);
        return edit;
    };
    edtMuhasebeKoduAlis = code("edtMuhasebeKoduAlis", "MUHASEBEKODUALIS",
                               QStringLiteral("Alış Muh. Kodu"), QStringLiteral("Alış Muh.Kodu"));
    edtMuhasebeKoduSatis =
        code("edtMuhasebeKoduSatis", "MUHASEBEKODUSATIS", QStringLiteral("Satış Muh. Kodu"),
             QStringLiteral("Satış Muh.Kodu"));
    edtMuhasebeKoduPos = code("edtMuhasebeKoduPos", "MUHASEBEKODUPOS",
                              QStringLiteral("Pos Muh. Kodu"), QStringLiteral("Pos Muh.Kodu"));
    edtMuhasebeKoduAlisIade =
        code("edtMuhasebeKoduAlisIade", "MUHASEBEKODUALISIADE",
             QStringLiteral("Alış İade Muh. Kodu"), QStringLiteral("Alış İade Muh.Kodu"));
    edtMuhasebeKoduSatisIade =
        code("edtMuhasebeKoduSatisIade", "MUHASEBEKODUSATISIADE",
             QStringLiteral("Satış İade Muh. Kodu"), QStringLiteral("Satış İade Muh.Kodu"));
    edtMuhasebeKoduPosIade =
        code("edtMuhasebeKoduPosIade", "MUHASEBEKODUPOSIADE", QStringLiteral("Pos İade Muh. Kodu"),
             QStringLiteral("Pos İade Muh.Kodu"));
    edtMuhasebeKoduTevkifatAlis =
        code("edtMuhasebeKoduTevkifatAlis", "MUHASEBEKODUTEVKIFATALIS",
             QStringLiteral("Tevk. Alış Muh. Kodu"), QStringLiteral("Tevk.Alış Muh.Kodu"));
    edtMuhasebeKoduTevkifatSatis =
        code("edtMuhasebeKoduTevkifatSatis", "MUHASEBEKODUTEVKIFATSATIS",
             QStringLiteral("Tevk. Satış Muh. Kodu"), QStringLiteral("Tevk.Satış Muh.Kodu"));

    spBrowse->SetProcedureName(QStringLiteral("SP_KDV_MAIN_LIST;1"));
    btnSearch->setEnabled(false);

    // Comes last, once the fields, the table and the procedures it may rely on are set.
    FormCreate();
}

// Returns the first refusal, or an empty string to let the save go on. With MUHASEBE at "0", or at
// anything but "1", the codes may all stay blank.
QString TfrmKDVTanim::Validate() const {
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) != QLatin1String("1"))
        return QString();
    // The order in which the ledger codes are asked for differs from the grid's.
    const std::pair<const QLineEdit *, const char *> required[] = {
        {edtMuhasebeKoduAlis, "Alış Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduAlisIade, "Alış İade Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduPos, "Pos Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduPosIade, "Pos İade Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduSatis, "Satış Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduSatisIade, "Satış İade Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduTevkifatAlis, "Tevkifat Alış Muhasebe Kodu Boş Geçilemez.!"},
        {edtMuhasebeKoduTevkifatSatis, "Tevkifat Satış Muhasebe Kodu Boş Geçilemez.!"}};
    // Stops at the first blank code, so the user sees one message per attempt; a code of spaces
    // only counts as blank. The messages hold Turkish letters in UTF-8, so fromLatin1 would garble
    // them.
    for (const auto &[edit, message] : required)
        if (edit->text().trimmed().isEmpty())
            return QString::fromUtf8(message);
    return QString();
}
