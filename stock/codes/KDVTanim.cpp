#include "core/hooks/Hooks.h"
#include "stock/codes/KDVTanim.h"
#include "core/session/CompanySettings.h"
#include "core/db/StoredProc.h"
#include "core/widgets/ListGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

TMuhasebeKoduEdit::TMuhasebeKoduEdit(QWidget *parent) : QLineEdit(parent) {
    setMaxLength(25);
    QAction *button = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                QLineEdit::TrailingPosition);
    connect(button, &QAction::triggered, this, &TMuhasebeKoduEdit::Pick);
}

void TMuhasebeKoduEdit::Pick() {
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    if (const std::optional<QString> code = pick(this))
        setText(*code);
}

void TMuhasebeKoduEdit::keyPressEvent(QKeyEvent *event) {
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
    fTableName = QStringLiteral("KDV_MAIN");
    fInsertProcedure = QStringLiteral("SP_KDV_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KDV_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("KDV Kaydedilemedi.!\r\nHata : ");

    auto *layout = new QGridLayout(pnlFields);
    int row = 0;
    auto place = [&](const QString &ALabel, QWidget *AEdit, const QString &AName) {
        AEdit->setObjectName(AName);
        layout->addWidget(new QLabel(ALabel, pnlFields), row, 0);
        layout->addWidget(AEdit, row, 1);
        ++row;
    };
    edtKDV = new QSpinBox(pnlFields);
    edtKDV->setRange(0, 99);
    place(QStringLiteral("KDV Miktarı"), edtKDV, QStringLiteral("edtKDV"));
    fFirstField = edtKDV;
    edtAciklama = new QLineEdit(pnlFields);
    edtAciklama->setMaxLength(20);
    place(QStringLiteral("Açıklama"), edtAciklama, QStringLiteral("edtAciklama"));

    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
        TListColumn{QStringLiteral("KDV"), QStringLiteral("KDV Miktarı")},
        TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}};
    auto code = [&](TMuhasebeKoduEdit *&AEdit, const char *AName, const char *AColumn,
                    const QString &ALabel, const QString &AHeading) {
        AEdit = new TMuhasebeKoduEdit(pnlFields);
        place(ALabel, AEdit, QString::fromLatin1(AName));
        fCodes.push_back({AEdit, QString::fromLatin1(AColumn)});
        columns.push_back(TListColumn{QString::fromLatin1(AColumn), AHeading});
    };
    code(edtMuhasebeKoduAlis, "edtMuhasebeKoduAlis", "MUHASEBEKODUALIS",
         QStringLiteral("Alış Muh. Kodu"), QStringLiteral("Alış Muh.Kodu"));
    code(edtMuhasebeKoduSatis, "edtMuhasebeKoduSatis", "MUHASEBEKODUSATIS",
         QStringLiteral("Satış Muh. Kodu"), QStringLiteral("Satış Muh.Kodu"));
    code(edtMuhasebeKoduPos, "edtMuhasebeKoduPos", "MUHASEBEKODUPOS",
         QStringLiteral("Pos Muh. Kodu"), QStringLiteral("Pos Muh.Kodu"));
    code(edtMuhasebeKoduAlisIade, "edtMuhasebeKoduAlisIade", "MUHASEBEKODUALISIADE",
         QStringLiteral("Alış İade Muh. Kodu"), QStringLiteral("Alış İade Muh.Kodu"));
    code(edtMuhasebeKoduSatisIade, "edtMuhasebeKoduSatisIade", "MUHASEBEKODUSATISIADE",
         QStringLiteral("Satış İade Muh. Kodu"), QStringLiteral("Satış İade Muh.Kodu"));
    code(edtMuhasebeKoduPosIade, "edtMuhasebeKoduPosIade", "MUHASEBEKODUPOSIADE",
         QStringLiteral("Pos İade Muh. Kodu"), QStringLiteral("Pos İade Muh.Kodu"));
    code(edtMuhasebeKoduTevkifatAlis, "edtMuhasebeKoduTevkifatAlis", "MUHASEBEKODUTEVKIFATALIS",
         QStringLiteral("Tevk. Alış Muh. Kodu"), QStringLiteral("Tevk.Alış Muh.Kodu"));
    code(edtMuhasebeKoduTevkifatSatis, "edtMuhasebeKoduTevkifatSatis", "MUHASEBEKODUTEVKIFATSATIS",
         QStringLiteral("Tevk. Satış Muh. Kodu"), QStringLiteral("Tevk.Satış Muh.Kodu"));
    layout->setColumnStretch(2, 1);

    spBrowse->SetProcedureName(QStringLiteral("SP_KDV_MAIN_LIST;1"));
    grdList->SetColumns(columns);
    btnSearch->setEnabled(false);

    FormCreate();
}

void TfrmKDVTanim::Clear() {
    TfrmKodTanim::Clear();
    edtKDV->setValue(0);
    edtAciklama->clear();
    for (const TCode &c : fCodes)
        c.Edit->clear();
}

void TfrmKDVTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    edtKDV->setValue(qRound(spBrowse->FieldByName(QStringLiteral("KDV")).AsFloat()));
    edtAciklama->setText(spBrowse->FieldByName(QStringLiteral("ACIKLAMA")).AsString());
    for (const TCode &c : fCodes)
        c.Edit->setText(spBrowse->FieldByName(c.Column).AsString());
}

QString TfrmKDVTanim::Validate() const {
    if (edtKDV->text().trimmed().isEmpty())
        return QStringLiteral("KDV Miktarı Boş Geçilemez.!");
    if (edtAciklama->text().trimmed().isEmpty())
        return QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!");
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
    for (const auto &[edit, message] : required)
        if (edit->text().trimmed().isEmpty())
            return QString::fromUtf8(message);
    return QString();
}

void TfrmKDVTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@KDV")) = edtKDV->value();
    AProc.ParamByName(QStringLiteral("@ACIKLAMA")) = edtAciklama->text();
    // Every code is sent, a blank one as empty text.
    for (const TCode &c : fCodes)
        AProc.ParamByName(QLatin1Char('@') + c.Column) = c.Edit->text();
}
