// The cheque and note pop-ups: a cheque's history from its voucher on, the
// limit window's caption, the payment plan's two levels opened and closed,
// and the export.
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "finance/cheques/EvrakFisKayit.h"
#include "finance/cheques/EvrakPopups.h"
#include "tests/finance/EvrakFormFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
class EvrakPopup : public EvrakFormDb {
protected:
    static QStringList Rows(TfrmEvrakPopup &AForm, const char *AField) {
        QStringList out;
        for (int r = 0; r < AForm.grdListDBTableView1->RowCount(); ++r)
            out << AForm.grdListDBTableView1->Model()->Value(r, QLatin1String(AField)).toString();
        return out;
    }
};

// The history of a cheque no receipt moved is its voucher; each receipt
// that moved it follows in its order, named by its operation; the voucher's
// Ctrl+R opens it for the active line.
TEST_P(EvrakPopup, AChequesHistoryFromItsVoucherOn) {
    for (const TEvrakFamily *f : {&CekFamily(), &SenetFamily()}) {
        SCOPED_TRACE(f->Stem.toStdString());
        std::vector<qint64> lines;
        EvrakDb::Voucher(*f, f->Giris, cari1, f->Stem, {"100"}, &lines);
        std::unique_ptr<TfrmEvrakDurumRaporu> first(
            TfrmEvrakDurumRaporu::Create(*f, QString::number(lines[0]), conn.get()));
        EXPECT_EQ(Rows(*first, "HAREKETTIPI"), QStringList{f->VoucherCaption(f->Giris)});
        EXPECT_EQ(Rows(*first, "CARIADI"), QStringList{QStringLiteral("Yılmaz Gıda")});
        Makbuz(*f, 1, {cari2, 0, 0}, {{lines[0], "0"}}, QStringLiteral("E1"));
        Makbuz(*f, 3, {cari2, 0, 0}, {{lines[0], "0"}}, QStringLiteral("E2"));
        std::unique_ptr<TfrmEvrakDurumRaporu> later(
            TfrmEvrakDurumRaporu::Create(*f, QString::number(lines[0]), conn.get()));
        EXPECT_EQ(Rows(*later, "HAREKETTIPI"),
                  (QStringList{f->VoucherCaption(f->Giris), QStringLiteral("Ciro"),
                               QStringLiteral("Cirodan İade")}));
        EXPECT_EQ(Rows(*later, "BELGEKODU"), (QStringList{f->Stem, "E1", "E2"}));
        EXPECT_EQ(later->windowTitle(), f->IsCek ? QStringLiteral("Çek Durum Raporu")
                                                 : QStringLiteral("Senet Durum Raporu"));
    }
    std::vector<qint64> lines;
    const qint64 fis = EvrakDb::Voucher(CekFamily(), 21, cari1, QStringLiteral("V"), {"5"}, &lines);
    auto &form = Open<TfrmCekFisKayitMusteri>(QStringLiteral("frmCekFisKayitMusteri"));
    form.edtID->setText(QString::number(fis));
    form.grdMain->SelectCell(form.colNumara, 1);
    QStringList shown;
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        if (auto *popup = qobject_cast<TfrmEvrakPopup *>(&d))
            shown = Rows(*popup, "BELGEKODU");
        return int(QDialog::Accepted);
    });
    form.DurumRaporu1->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("V")});
    EXPECT_EQ(frmCekDurumRaporu, nullptr);
}

// The limit window names its limit in the regional format; a month over it
// is a row, one within it none.
TEST_P(EvrakPopup, TheLimitWindowsCaptionAndMonths) {
    const qint64 fis = EvrakDb::Voucher(CekFamily(), 22, cari2, QStringLiteral("L"), {}, nullptr);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("1"), EvrakDb::Day(6, 3), "200000", banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("2"), EvrakDb::Day(6, 20), "60000", banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("3"), EvrakDb::Day(7, 1), "1000", banka1);
    std::unique_ptr<TfrmCekLimitRaporu> form(
        TfrmCekLimitRaporu::Create(fis, D("250000"), conn.get()));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Çek Limit Raporu [Çek Limiti = 250.000,00]"));
    EXPECT_EQ(Rows(*form, "TARIH"), QStringList{QStringLiteral("06/2026")});
    EXPECT_EQ(form->btnTamam, nullptr);
}

// The payment plan: the due dates around the one asked with their totals,
// each date's cheques under it; closing every level and opening them again
// shows every cheque. The export writes the file named and nothing when the
// dialog is cancelled.
TEST_P(EvrakPopup, ThePaymentPlansTwoLevelsAndTheExport) {
    const QDate day = QDate::currentDate();
    const qint64 fis = EvrakDb::Voucher(CekFamily(), 22, cari2, QStringLiteral("P"), {}, nullptr);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("1"), day.addDays(3).startOfDay(), "100",
                  banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("2"), day.addDays(3).startOfDay(), "50", banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("3"), day.addDays(-10).startOfDay(), "70",
                  banka1);
    EvrakDb::Line(CekFamily(), fis, QStringLiteral("4"), day.addDays(60).startOfDay(), "90",
                  banka1);
    std::unique_ptr<TfrmCekOdemeRaporu> form(
        TfrmCekOdemeRaporu::Create(day.toString(QStringLiteral("dd.MM.yyyy")), conn.get()));
    TReportGridModel &model = *form->grdListDBTableView1->Model();
    ASSERT_EQ(model.RowCount(), 2);
    EXPECT_EQ(TField(model.Value(1, "TUTAR")).AsDecimal().ToString(), D("150").ToString());
    EXPECT_EQ(model.DetailRows(1).size(), 2u);
    EXPECT_EQ(model.DetailRows(0).size(), 1u);
    form->TumunuGizle1->trigger();
    form->TumunuGoster1->trigger();
    for (int row = 0; row < model.RowCount(); ++row)
        EXPECT_TRUE(form->grdListDBTableView1->Tree()->isExpanded(model.IndexOfRow(row))) << row;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan"));
    prompt.Scripted().AnswerFile(QString());
    form->btnExcelClick();
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".xlsx")));
    prompt.Scripted().AnswerFile(file);
    form->btnExcelClick();
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));
}

INSTANTIATE_TEST_SUITE_P(Backends, EvrakPopup, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
