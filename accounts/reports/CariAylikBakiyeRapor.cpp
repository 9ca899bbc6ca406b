/*
 * Reports the balance of each account over twelve months, one column per month, with the earlier
 * balance before them and a total after. The constructor defines the columns under fixed field
 * names and then retitles the month columns from the database's date. btnRaporClick collects the
 * criteria and runs the procedure, and mnuCariKartiClick opens the focused account's card on its
 * movements for the same period.
 */
#include "accounts/reports/CariAylikBakiyeRapor.h"
#include "accounts/CariTanim.h"
#include "accounts/CariTanimHareket.h"
#include "accounts/reports/CariLimitRapor.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DbDates.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/forms/MovementReportTools.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The field names must match the procedure's result columns. ID is hidden but has to stay, because
// mnuCariKartiClick reads the focused account from it.
std::vector<TReportColumn> Columns() {
    auto column = [](const QString &AField, const QString &ACaption) {
        TReportColumn c;
        c.FieldName = AField;
        c.Caption = ACaption;
        return c;
    };
    // Amounts are summed both per group and for the whole report.
    auto amount = [&](const QString &AField, const QString &ACaption) {
        TReportColumn c = column(AField, ACaption);
        c.DisplayFormat = QStringLiteral("0,.#0");
        c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
        return c;
    };
    TReportColumn id = column(QStringLiteral("ID"), QStringLiteral("ID"));
    id.Visible = false;
    TReportColumn adi = column(QStringLiteral("CARIADI"), QStringLiteral("Cari Adı"));
    // Counting on the name column gives the number of accounts in each group and overall.
    adi.Footer = adi.GroupFooter = TReportSummaryKind::Count;
    std::vector<TReportColumn> columns{
        id, column(QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")), adi,
        column(QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")),
        amount(QStringLiteral("ONCEKIBAKIYE"), QStringLiteral("Önc.Bakiye"))};
    // The captions are only placeholders equal to the field names; the constructor replaces them
    // with month names.
    for (int m = 1; m <= 12; ++m)
        columns.push_back(
            amount(QStringLiteral("AYYIL%1").arg(m), QStringLiteral("AYYIL%1").arg(m)));
    columns.push_back(amount(QStringLiteral("TOPLAM"), QStringLiteral("Toplam")));
    return columns;
}
} // namespace

// Turns a date into its column title: any day in March 2024 gives "Mart-2024". An invalid date
// gives an empty title, which also keeps the month index within the array. The names are fixed
// Turkish text, independent of the system's locale.
QString AylikBakiyeBasligi(const QDate &ADate) {
    static const char *const kAylar[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                         "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    if (!ADate.isValid())
        return QString();
    return QString::fromUtf8(kAylar[ADate.month() - 1]) + QLatin1Char('-') +
           QString::number(ADate.year()).rightJustified(4, QLatin1Char('0'));
}

// Returns twelve titles, oldest month first: for a date in March 2024 they run from "Nisan-2023"
// at k = 11 to "Mart-2024" at k = 0. Without a valid AAt the months are counted from the
// database's current date.
QStringList AylikBakiyeBasliklari(TConnection &AConn, const QDateTime &AAt) {
    QStringList captions;
    for (int k = 11; k >= 0; --k)
        captions << AylikBakiyeBasligi(AAt.isValid() ? FirstDayOfMonthBefore(AConn, k, AAt)
                                                     : FirstDayOfMonthBefore(AConn, k));
    return captions;
}

TfrmCariAylikBakiyeRapor::TfrmCariAylikBakiyeRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariAylikBakiyeRapor"));
    setWindowTitle(QStringLiteral("Cari Aylık Bakiye Raporu"));
    // The months come from the database's clock.
    chkSatis = AddCariListeKriterleri(*this, QStringLiteral("chkSatis"),
                                      QStringLiteral("Sadece Satışlar Gelsin"), false);
    grdListDBTableView1->SetColumns(Columns());
    try {
        const QStringList captions = AylikBakiyeBasliklari(Connection());
        TReportGridModel &model = *grdListDBTableView1->Model();
        // The list counts from 0 and the fields from 1, so AYYIL1 gets the oldest month and
        // AYYIL12 the current one. The columns must already be set, as each is found by its field
        // name.
        for (int m = 1; m <= 12; ++m)
            model.SetColumnCaption(model.ColumnOfField(QStringLiteral("AYYIL%1").arg(m)),
                                   captions.at(m - 1));
    } catch (const EDatabaseError &e) {
        // The form still opens when the date cannot be read; the month columns then keep their
        // field names as titles.
        Prompt().ErrorBox(e.Message);
    }
    FormCreate();
}

TfrmCariAylikBakiyeRapor::~TfrmCariAylikBakiyeRapor() = default;

void TfrmCariAylikBakiyeRapor::FormShow() {
    // Read before the base call, which may change it. The focus goes to the report button on the
    // first showing only, so a later one leaves the user's place alone.
    const bool first = IsFirstRun;
    TfrmCariRaporTanim::FormShow();
    if (first)
        btnRapor->setFocus();
}

bool TfrmCariAylikBakiyeRapor::btnRaporClick() {
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    // No value means the selection stops the run, which is different from an empty text: that is
    // passed on to the procedure.
    const std::optional<QString> ids = SecimIDs();
    if (!ids)
        return false;
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, QStringLiteral("SP_CARI_AYLIK_BAKIYE_REPORT;1"));
    // The combo's position itself is the parameter, so reordering its entries would change what
    // the procedure groups by.
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    sp.ParamByName(QStringLiteral("@CARIIDS")) = *ids;
    sp.ParamByName(QStringLiteral("@ISSATIS")) = chkSatis->isChecked();
    return RunReport(sp, TCariRaporBaslik::Yok);
}

void TfrmCariAylikBakiyeRapor::mnuCariKartiClick() {
    if (grdListDBTableView1->RowCount() == 0)
        return;
    // The right is checked before the card is opened, so a user without it gets the message and no
    // form.
    if (!CanBrowseForm(QStringLiteral("frmCariTanim"))) {
        ShowMessageForm(QStringLiteral("Belgeyi Görme Yetkiniz Yok.!"), mtWarning);
        return;
    }
    const QString id = FocusedValue(QStringLiteral("ID"));
    if (id.isEmpty() || !OpenDefinitionForm(QLatin1Char('C'), id))
        return;
    // The opened card is fetched from the registry by name; the cast gives null if no such card is
    // there, and the movements are then left alone.
    auto *card =
        qobject_cast<TfrmCariTanim *>(FormRegistry().Instance(QStringLiteral("frmCariTanim")));
    if (!card)
        return;
    card->pgMain->setCurrentWidget(card->tbsHareket);
    TCariHareketPanel &hareket = *card->tbsHareketPanel;
    // The start date is the first day of the oldest month column, so the movements reach back as
    // far as the report: in March 2024 it is 1 April 2023.
    hareket.edtIlkTarih->setText(MovementReport::DateText(FirstDayOfMonthBefore(Connection(), 11)));
    // Lets the tab change and the new date take effect before the report button is pressed.
    QApplication::processEvents();
    hareket.btnRapor->click();
    // The flip makes the movement grid lay out its freshly filled rows.
    hareket.pgRapor->setCurrentIndex(1);
    hareket.pgRapor->setCurrentIndex(0);
    QApplication::processEvents();
}
