/*
 * Runs the change-log report: it builds the criteria row, turns the filled criteria into
 * parameters of the log procedure and opens the result in the report grid. The time range is sent
 * on each run, while user, kind and codes are sent only when they hold something. The range that
 * was sent also becomes the header of the report, once the report has opened.
 */
#include "shell/LogRapor.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/record/LogWindow.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/text/Regional.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Shared by the pickers and the report header, so a time reads the same in both.
QString DateTimeFormat() {
    return ShortDateFormat() + QStringLiteral(" HH:mm:ss");
}

QDateTimeEdit *DateTimePicker(QWidget *AParent, const char *AName) {
    auto *edit = new QDateTimeEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->setDisplayFormat(DateTimeFormat());
    edit->setCalendarPopup(true);
    return edit;
}

// The order of this list is the order in which the columns are handed to the grid.
std::vector<TReportColumn> LogColumns() {
    auto column = [](const char *AField, const char *ACaption, int AWidth) {
        TReportColumn c;
        c.FieldName = QLatin1String(AField);
        // Captions contain Turkish letters and need UTF-8; the field names are plain ASCII, so
        // Latin-1 is enough for them.
        c.Caption = QString::fromUtf8(ACaption);
        c.Width = AWidth;
        return c;
    };
    TReportColumn date = column("ISLEMTARIHI", "İşlem Tarihi", 140);
    date.Kind = TReportValueKind::DateTime;
    // The date column carries the row count, both for the whole report and for each group.
    date.Footer = TReportSummaryKind::Count;
    date.GroupFooter = TReportSummaryKind::Count;
    return {
        column("FORM", "Form Adı", 220),           column("ISLEMTIPIACIKLAMA", "İşlem Tipi", 110),
        column("ONCEKIKOD", "Önceki Kod", 140),    column("YENIKOD", "Yeni Kod", 140),
        column("USERCODE", "Kullanıcı Kodu", 120), date};
}
} // namespace

TfrmLogRapor::TfrmLogRapor(QWidget *parent, TConnection *AConn) : TfrmRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmLogRapor"));
    setWindowTitle(QStringLiteral("Log Raporu"));

    // The report has its own time range; the base's date edits stay hidden.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblIlkTarih, edtIlkTarih, lblSonTarih, edtSonTarih})
        w->setVisible(false);

    edtIlk = DateTimePicker(pnlTop, "edtIlk");
    edtSon = DateTimePicker(pnlTop, "edtSon");
    // The clock is read once, so both ends of the default range match: a form opened at 14:30
    // starts with 14:30 yesterday to 14:30 today.
    const QDateTime now = QDateTime::currentDateTime();
    edtIlk->setDateTime(now.addDays(-1));
    edtSon->setDateTime(now);
    cbxIslemTipi = new QComboBox(pnlTop);
    cbxIslemTipi->setObjectName(QStringLiteral("cbxIslemTipi"));
    // The position of an entry matters: btnRaporClick passes the index to LogIslemTipiOfIndex, so
    // the order here must agree with that function.
    cbxIslemTipi->addItems({QStringLiteral("Tüm Kayıtlar"), QStringLiteral("Yeni Kayıtlar"),
                            QStringLiteral("Düzenlenen Kayıtlar"),
                            QStringLiteral("Silinen Kayıtlar")});
    cbxIslemTipi->setCurrentIndex(0);
    edtOncekiKod = new QLineEdit(pnlTop);
    edtOncekiKod->setObjectName(QStringLiteral("edtOncekiKod"));
    edtYeniKod = new QLineEdit(pnlTop);
    edtYeniKod->setObjectName(QStringLiteral("edtYeniKod"));

    QHBoxLayout *row = AddCriteriaRow();
    // Adds a caption and its control side by side; the order of the calls is the order on the row.
    auto add = [&](const QString &ACaption, QWidget *AControl) {
        row->addWidget(new QLabel(ACaption, pnlTop));
        row->addWidget(AControl);
    };
    add(QStringLiteral("İlk Tarih"), edtIlk);
    add(QStringLiteral("Son Tarih"), edtSon);
    add(QStringLiteral("İşlem Tipi"), cbxIslemTipi);
    TLookupField &user =
        AddCriteriaLookup(row, QStringLiteral("edtUserCode"), QStringLiteral("Kullanıcı Kodu"),
                          QStringLiteral("edtUserID"))
            .Pick(Hooks().Session.PickUser)
            .ClearsOnDelete();
    // The lookup field creates both edits; the form keeps pointers to them so that btnRaporClick
    // can read the ID.
    edtUserCode = user.NameEdit();
    edtUserID = user.IDEdit();
    // Only the list fills it, so that the code shown is always that of edtUserID.
    edtUserCode->setReadOnly(true);
    add(QStringLiteral("Önceki Kod"), edtOncekiKod);
    add(QStringLiteral("Yeni Kod"), edtYeniKod);
    row->addStretch(1);

    // The columns are set before FormCreate, so the grid has them when the base finishes the form.
    grdListDBTableView1->SetColumns(LogColumns());
    FormCreate();
}

TfrmLogRapor::~TfrmLogRapor() = default;

// Begins with a space, so it can follow directly after a title.
QString TfrmLogRapor::ReportHeaderOf(const QDateTime &AIlk, const QDateTime &ASon) {
    return QStringLiteral(" [ ") + AIlk.toString(DateTimeFormat()) + QStringLiteral(" - ") +
           ASon.toString(DateTimeFormat()) + QStringLiteral(" ]");
}

// Returns true only when the report was opened. The base's check comes first and can stop the run
// before the previous result is closed.
bool TfrmLogRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    spBrowse->Close();
    spBrowse->SetProcedureName(QStringLiteral("SP_LOG_BROWSE;1"));
    spBrowse->Parameters.Refresh();
    bool ok = false;
    // An empty user field does not convert to a number, so ok stays false and @USERID is not set.
    const int user = edtUserID->text().trimmed().toInt(&ok);
    if (ok)
        spBrowse->ParamByName(QStringLiteral("@USERID")) = user;
    // Both times are read into locals, so the header names exactly the range that was queried.
    const QDateTime ilk = edtIlk->dateTime();
    const QDateTime son = edtSon->dateTime();
    spBrowse->ParamByName(QStringLiteral("@ILKTARIH")) = ilk;
    spBrowse->ParamByName(QStringLiteral("@SONTARIH")) = son;
    const QString kind = LogIslemTipiOfIndex(cbxIslemTipi->currentIndex());
    // An empty kind means no restriction, and the parameter is then left alone.
    if (!kind.isEmpty())
        spBrowse->ParamByName(QStringLiteral("@ISLEMTIPI")) = kind;
    // The typed text is turned into a search pattern first; an empty pattern leaves the filter
    // out. The new code below is handled the same way.
    const QString oncekiKod = LogCodePattern(edtOncekiKod->text());
    if (!oncekiKod.isEmpty())
        spBrowse->ParamByName(QStringLiteral("@ONCEKIKOD")) = oncekiKod;
    const QString yeniKod = LogCodePattern(edtYeniKod->text());
    if (!yeniKod.isEmpty())
        spBrowse->ParamByName(QStringLiteral("@YENIKOD")) = yeniKod;
    if (!OpenReport(*spBrowse))
        return false;
    // Set only after a successful opening, so a failed run keeps the earlier header.
    fReportHeader = ReportHeaderOf(ilk, son);
    return true;
}
