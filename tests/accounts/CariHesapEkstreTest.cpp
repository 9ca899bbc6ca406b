// The account statement over a small ledger: the procedure's three sets, the
// form's run, its header and its footers.
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/widgets/LookupEdit.h"
#include "tests/accounts/CariHesapEkstreFixture.h"
#include "tests/support/XlsxReader.h"

#include <QKeyEvent>

namespace {
struct TStatementCase {
    const char *Name;
    int VadeTip, Masraf;
    QStringList Rows;   // BELGEKODU:BORC:ALACAK:BAKIYE
    QStringList Letter; // DONEMICI and TOPLAM debit, credit, balance
    QDate Vade;
    int VadeGunu;
};

TEST_P(CariHesapEkstre, TheStatementCarriesTheBalanceForwardAndRunsIt) {
    const std::vector<TStatementCase> cases{
        {"sales due dates",
         1,
         0,
         {":700:0:700", "B3:200:0:900", "B4:0:150:750", "B5:100:0:850"},
         {"300", "150", "150", "1300", "450", "850"},
         QDate(2026, 3, 12),
         30},
        {"purchase due dates", 0, 0, {}, {}, QDate(2026, 2, 15), 0},
        {"one cost centre",
         1,
         5,
         {"B3:200:0:200"},
         {"200", "0", "200", "200", "0", "200"},
         QDate(2026, 3, 3),
         30},
    };
    for (const TStatementCase &c : cases) {
        auto sp = Statement(c.VadeTip, c.Masraf);
        if (!c.Rows.isEmpty()) {
            QStringList rows;
            for (int r = 0; r < sp->Data().RecordCount(); ++r) {
                const TDataSet &d = sp->Data();
                rows << d.Value(r, "BELGEKODU").AsString() + ":" +
                            Amount(d.Value(r, "BORC").Value()) + ":" +
                            Amount(d.Value(r, "ALACAK").Value()) + ":" +
                            Amount(d.Value(r, "BAKIYE").Value());
            }
            EXPECT_EQ(rows, c.Rows) << c.Name;
        }
        ASSERT_TRUE(sp->NextRecordset()) << c.Name;
        EXPECT_EQ(sp->RecordCount(), 0) << c.Name;
        EXPECT_TRUE(sp->Data().HasField("RTID")) << c.Name;
        ASSERT_TRUE(sp->NextRecordset()) << c.Name;
        ASSERT_EQ(sp->RecordCount(), 1) << c.Name;
        const TDataSet &l = sp->Data();
        if (!c.Letter.isEmpty()) {
            QStringList letter;
            for (const char *f : {"DONEMICIBORC", "DONEMICIALACAK", "DONEMICIBAKIYE", "TOPLAMBORC",
                                  "TOPLAMALACAK", "TOPLAMBAKIYE"})
                letter << Amount(l.Value(0, f).Value());
            EXPECT_EQ(letter, c.Letter) << c.Name;
        }
        EXPECT_EQ(l.Value(0, "ORTALAMAVADE").AsDateTime().date(), c.Vade) << c.Name;
        EXPECT_EQ(l.Value(0, "ORTALAMAVADEGUNU").AsInteger(), c.VadeGunu) << c.Name;
        EXPECT_EQ(l.Value(0, "CARIADI").AsString(), "Yılmaz Gıda") << c.Name;
        EXPECT_EQ(l.Value(0, "ILKTARIH").AsDateTime().date(), QDate(2026, 2, 1)) << c.Name;
        EXPECT_EQ(l.Value(0, "SONTARIH").AsDateTime().date(), QDate(2026, 2, 28)) << c.Name;
    }
}

// The average due date and days weigh every digit of the amounts: the later
// day weighs a hundredth less, so the mean stays on the earlier day.
TEST_P(CariHesapEkstre, TheAverageDueDateWeighsEveryDigit) {
    cari = NewCari("C009", "Geniş Ticaret");
    PostCariHareket(*conn, {Row(cari, 21, At(2, 10), "99999999999999.99", "0"),
                            Row(cari, 22, At(2, 10), "99999999999999.98", "0", At(2, 11))});
    auto sp = Statement(1);
    ASSERT_TRUE(sp->NextRecordset());
    ASSERT_TRUE(sp->NextRecordset());
    ASSERT_EQ(sp->RecordCount(), 1);
    EXPECT_EQ(sp->Data().Value(0, "ORTALAMAVADE").AsDateTime().date(), QDate(2026, 2, 10));
    EXPECT_EQ(sp->Data().Value(0, "ORTALAMAVADEGUNU").AsInteger(), 0);
    EXPECT_EQ(sp->Data().Value(0, "DONEMICIBORC").AsDecimal(),
              *TDecimal::Parse(QStringLiteral("199999999999999.97")));
}

// The footers add the rows shown that have a document code: the carried
// balance counts in none, so the footer balance is not the last row's.
TEST_P(CariHesapEkstre, TheFootersAddTheShownRowsWithADocumentCode) {
    QPointer<TfrmCariHesapEkstreRapor> form = Run();
    EXPECT_EQ(form->fReportHeader, "Yılmaz Gıda [ 01.02.2026 - 28.02.2026 ]");
    const TReportGridModel &model = *form->grdListDBTableView1->Model();
    ASSERT_EQ(model.RowCount(), 4);
    auto footer = [&](const char *AField) { return model.FooterText(model.ColumnOfField(AField)); };
    EXPECT_EQ(footer("BORC"), "300,00");
    EXPECT_EQ(footer("ALACAK"), "150,00");
    EXPECT_EQ(footer("BAKIYE"), "150,00");
    EXPECT_EQ(Amount(model.Value(3, "BAKIYE")), "850");
    // A filter that leaves the carried balance and the credit.
    const auto shown = TfrmCariHesapEkstreRapor::FooterOf(model, {0, 2});
    EXPECT_EQ(shown.Borc.Normalised().ToString(), "0");
    EXPECT_EQ(shown.Alacak.Normalised().ToString(), "150");
    EXPECT_EQ(shown.Bakiye().Normalised().ToString(), "-150");
    Close(form);
}

// The account's code typed into the criterion, as a user types it, is taken
// by Enter or by the run itself: the statement is that account's, also over
// an account chosen before; a code of no account runs nothing.
TEST_P(CariHesapEkstre, ATypedAccountCodeRunsThatAccountsStatement) {
    const struct {
        const char *Typed;
        bool Chosen; // the other account was chosen from the list before
        bool Enter;
        const char *Refusal; // none: the statement runs
    } cases[] = {
        {"C001", false, false, nullptr},
        {"C001", true, false, nullptr},
        {"C001", false, true, nullptr},
        {"X999", false, false, "Yazmış Olduğunuz Kod Bulunamadı.!"},
        // Enter said so already and put back the empty criterion.
        {"X999", false, true, "Cari Bilgisi Boş Geçilemez.!"},
    };
    const qint64 diger = NewCari("C003", "Öztürk Ltd");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + (c.Chosen ? " over a choice" : "") +
                     (c.Enter ? " with Enter" : ""));
        const bool runs = c.Refusal == nullptr;
        QPointer<TfrmCariHesapEkstreRapor> form = new TfrmCariHesapEkstreRapor(nullptr, conn.get());
        form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
        form->edtSonTarih->SetDate(QDate(2026, 2, 28));
        if (c.Chosen) {
            form->edtCariID->setText(QString::number(diger));
            form->edtCariKodu->setText("C003");
            form->edtCariAdi->setText("Öztürk Ltd");
        }
        form->edtCariKodu->selectAll();
        for (const QChar ch : QString::fromLatin1(c.Typed)) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(form->edtCariKodu, &key);
        }
        if (c.Enter) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(form->edtCariKodu, &enter);
            if (runs) {
                EXPECT_EQ(form->edtCariID->text(), QString::number(cari));
                EXPECT_EQ(form->edtCariAdi->text(), "Yılmaz Gıda");
            }
        }
        const int messages = int(prompt.Scripted().Messages().size());
        EXPECT_EQ(form->btnRaporClick(), runs) << prompt.Scripted().LastMessage().toStdString();
        const TReportGridModel &model = *form->grdListDBTableView1->Model();
        if (runs) {
            EXPECT_EQ(form->edtCariID->text(), QString::number(cari));
            EXPECT_EQ(form->edtCariAdi->text(), "Yılmaz Gıda");
            EXPECT_EQ(form->fReportHeader, "Yılmaz Gıda [ 01.02.2026 - 28.02.2026 ]");
            EXPECT_EQ(model.RowCount(), 4);
        } else {
            EXPECT_EQ(model.RowCount(), 0);
            EXPECT_GT(int(prompt.Scripted().Messages().size()), messages);
            EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Refusal));
        }
        Close(form);
    }
}

// The statement saved as a spreadsheet, read back as a spreadsheet program
// reads it: amounts are numbers with every digit, the dates are dates on both
// databases (SQLite hands them over as text), a code with leading zeros stays
// text, and the footer totals are numbers in their column's format.
TEST_P(CariHesapEkstre, TheSpreadsheetTypesItsCellsAsTheColumnsDeclare) {
    TCariHareketRow big = Row(cari, 8, At(2, 20), "1234567890123.45", "0", At(4, 5));
    big.BelgeKodu = QStringLiteral("00042");
    PostCariHareket(*conn, {big});
    QPointer<TfrmCariHesapEkstreRapor> form = Run();
    const QString file = home.FilePath("ekstre.xlsx");
    prompt.Scripted().AnswerFile(file);
    form->btnExcelClick();
    EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).empty())
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
    const TXlsx x = ReadXlsx(file);

    // The columns by their captions in the first row, the rows by their codes.
    std::map<QString, QString> column;
    for (const auto &[ref, text] : x.Cells)
        if (ref.mid(1) == QLatin1String("1") && x.Types.at(ref) == QLatin1String("s"))
            column[text] = ref.left(1);
    for (const char *caption : {"Belge Tarihi", "Vade Tarihi", "Belge Kodu", "Borç", "Alacak"})
        ASSERT_TRUE(column.count(QString::fromUtf8(caption))) << caption;
    auto cellOf = [&](const char *ACaption, const QString &ARow) {
        return column.at(QString::fromUtf8(ACaption)) + ARow;
    };
    QString row, last;
    for (const auto &[ref, text] : x.Cells) {
        if (ref.left(1) == column.at("Belge Kodu") && text == QLatin1String("00042"))
            row = ref.mid(1);
        if (ref.mid(1).toInt() > last.toInt())
            last = ref.mid(1);
    }
    ASSERT_FALSE(row.isEmpty());

    const QString kod = cellOf("Belge Kodu", row);
    EXPECT_EQ(x.Types.at(kod), "s") << "a code is text, its zeros kept";
    const QString borc = cellOf("Borç", row);
    EXPECT_EQ(x.Types.at(borc), "");
    EXPECT_EQ(x.Cells.at(borc), "1234567890123.45");
    EXPECT_EQ(x.Formats.at(borc), "#,##0.00");
    auto serial = [](const QDate &ADate) { return QDate(1899, 12, 30).daysTo(ADate); };
    const struct {
        const char *Caption;
        QDate Date;
    } dates[] = {{"Belge Tarihi", QDate(2026, 2, 20)}, {"Vade Tarihi", QDate(2026, 4, 5)}};
    for (const auto &d : dates) {
        SCOPED_TRACE(d.Caption);
        const QString ref = cellOf(d.Caption, row);
        EXPECT_EQ(x.Types.at(ref), "");
        EXPECT_EQ(x.Cells.at(ref).section('.', 0, 0).toLongLong(), serial(d.Date));
        EXPECT_TRUE(x.Formats.at(ref).startsWith("dd.mm.yyyy")) << x.Formats.at(ref).toStdString();
    }

    // The footer: February's debits with the large one, every digit.
    const QString toplam = cellOf("Borç", last);
    EXPECT_EQ(x.Types.at(toplam), "");
    EXPECT_EQ(x.Cells.at(toplam), "1234567890423.45");
    EXPECT_EQ(x.Formats.at(toplam), "#,##0.00");
    EXPECT_EQ(x.Cells.at(cellOf("Alacak", last)), "150");
    Close(form);
}

CARI_MAIN_BACKENDS(CariHesapEkstre);
} // namespace
