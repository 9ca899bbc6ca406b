// The two line import dialogs: the field list, the form's keys and layout
// file, the import of a text file with its log, the older dialog's
// spreadsheet and fixed-width text, and the invoice's "Ürün İmport".
#include "core/config/Settings.h"
#include "core/db/Query.h"
#include "devices/TopluEtiketBasimi.h"
#include "documents/DocumentsForms.h"
#include "documents/import/FaturaUrunImport.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "tests/documents/FaturaFormFixture.h"
#include "tests/documents/LineImportRows.h"
#include "tests/support/TempHome.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using F = TfrmFaturaKayit;

class LineImportDialog : public FaturaFormDb {
protected:
    QString WriteFile(const QString &AName, const QByteArray &ABytes) const {
        QFile file(home.FilePath(AName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ABytes);
        return file.fileName();
    }
    QByteArray ReadFile(const QString &AName) const {
        QFile file(home.FilePath(AName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The three fields of a fixed-width file (13, 5, 8) and the extra ones.
    static std::vector<TImportField> Layout(std::vector<TImportField> AExtra = {}) {
        std::vector<TImportField> fields = DefaultImportFields();
        fields[0].SetLength(QStringLiteral("13"));
        fields[1].SetLength(QStringLiteral("5"));
        fields[2].SetLength(QStringLiteral("8"));
        for (TImportField &f : AExtra)
            fields.push_back(std::move(f));
        return fields;
    }
    static QStringList Captions(const TfrmLineImportBase &ADialog) {
        QStringList names;
        for (const TImportField &f : ADialog.Fields())
            names << f.Caption + '/' + QString::number(f.Length());
        return names;
    }
    TQuery &Result() { return *module.QryImport; }
    // The importer as the program installs it, on the data module's company
    // connection to the test's database.
    void InstallImporter() {
        InstallDocumentsHooks();
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
    }
    void TearDown() override {
        Hooks().Documents.ImportDocumentLines = nullptr;
        TfrmFaturaKayit::AnlasmaSecici = {};
        FaturaFormDb::TearDown();
    }
    // A form's own keys for a separated file and its layout with ISK1.
    QString SetUpForm(const QString &AForm, const QByteArray &AFile) {
        const QString file = WriteFile(AForm + QStringLiteral(".txt"), AFile);
        WriteFile(AForm + QStringLiteral("_IMPORT.fmt"),
                  WriteImportLayout(kLayoutClassNew, Layout({{"ISK1", -1, -1, {"5"}, false}})));
        WriteIni(kImportSection, AForm + QStringLiteral("_ImportType"), QStringLiteral("0"));
        WriteIni(kImportSection, AForm + QStringLiteral("_ImportFileName"), file);
        WriteIni(kImportSection, AForm + QStringLiteral("_ImportAyrac"), QStringLiteral(";"));
        return file;
    }
    // The dialog's answer: "İmport" clicked, AOpened its name.
    void AnswerImport(QString &AOpened) {
        prompt.Scripted().AnswerModal([&AOpened](QDialog &d) {
            AOpened = d.objectName();
            qobject_cast<TfrmLineImportBase *>(&d)->btnImport->click();
            return d.result();
        });
    }
    TTempHome home;
};

// Every refusal of the field list with its text, and what the list holds
// after the accepted edits.
TEST_P(LineImportDialog, TheFieldListRefusesAndEdits) {
    const QString mandatory = TfrmLineImportBase::MandatoryRenameRefusal();
    const struct {
        int Select; // -1: none
        const char *Name, *Length;
        int Button; // 1 Ekle, 2 Sil, 3 Onay, 4 up, 5 down
        QString Refusal;
        QStringList After;
    } cases[] = {
        {-1, "", "1", 1, "Lütfen Bir Alan Adı Belirtin.!", {}},
        {-1, "  ", "1", 1, "Lütfen Bir Alan Adı Belirtin.!", {}},
        {-1, "ISK1", "-1", 1, "Lütfen Bir Uzunluk Belirtin.!", {}},
        {-1, "Barkod", "5", 1, "Böyle Bir Alan Mevcut.!", {}},
        {-1, "barkod", "5", 1, "", {"Barkod/0", "Miktar/0", "Fiyat/0", "barkod/5"}},
        {-1, "ISK1", "abc", 1, "", {"Barkod/0", "Miktar/0", "Fiyat/0", "ISK1/0"}},
        {-1, "", "", 2, "Silinecek Alanı Seçmediniz.!", {}},
        {1, "", "", 2, "Silmeye Çalıştığınız Alan Zorunlu Bir Alandır. Silemezsiniz.!", {}},
        {-1, "X", "1", 3, "Güncellenecek Alanı Seçmediniz.!", {}},
        {0, " ", "5", 3, "Lütfen Bir Alan Adı Belirtin.!", {}},
        {0, "Barkod", "", 3, "Lütfen Bir Uzunluk Belirtin.!", {}},
        {0, "Barkod", "-2", 3, "Lütfen Bir Uzunluk Belirtin.!", {}},
        {0, "EAN", "13", 3, mandatory, {}},
        {2, "barkod", "8", 3, mandatory, {}},
        {0, "Barkod", "13", 3, "", {"Barkod/13", "Miktar/0", "Fiyat/0"}},
        {2, "", "", 4, "", {"Barkod/0", "Fiyat/0", "Miktar/0"}},
        {0, "", "", 4, "", {"Barkod/0", "Miktar/0", "Fiyat/0"}},
        {0, "", "", 5, "", {"Miktar/0", "Barkod/0", "Fiyat/0"}},
        {2, "", "", 5, "", {"Barkod/0", "Miktar/0", "Fiyat/0"}},
        {-1, "", "", 4, "", {"Barkod/0", "Miktar/0", "Fiyat/0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "/" + c.Length + " button " + std::to_string(c.Button));
        prompt.Scripted().ClearCalls();
        TfrmFaturaUrunImportNew d(QStringLiteral("frmListe"), conn.get());
        if (c.Select >= 0) {
            d.lstFields->setCurrentItem(d.lstFields->topLevelItem(c.Select));
            EXPECT_EQ(d.edtAlanAdi->text(), d.Fields()[size_t(c.Select)].Caption);
        }
        d.edtAlanAdi->setText(QString::fromUtf8(c.Name));
        d.edtUzunluk->setText(QString::fromUtf8(c.Length));
        QPushButton *buttons[] = {d.sBitBtn1, d.sBitBtn2, d.sBitBtn3, d.sBitBtn4, d.sBitBtn5};
        buttons[c.Button - 1]->click();
        if (c.Refusal.isEmpty()) {
            EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
            EXPECT_EQ(Captions(d), c.After);
            EXPECT_EQ(d.lstFields->topLevelItemCount(), int(c.After.size()));
        } else {
            EXPECT_EQ(prompt.Scripted().Messages(), QStringList{c.Refusal});
            EXPECT_EQ(Captions(d), QStringList({"Barkod/0", "Miktar/0", "Fiyat/0"}));
        }
    }
    // A field the user added may be renamed and deleted.
    TfrmFaturaUrunImportNew d(QStringLiteral("frmListe"), conn.get());
    d.edtAlanAdi->setText(QStringLiteral("ISK1"));
    d.edtUzunluk->setText(QStringLiteral("4"));
    d.sBitBtn1->click();
    d.lstFields->setCurrentItem(d.lstFields->topLevelItem(3));
    d.edtAlanAdi->setText(QStringLiteral("ISKTL"));
    d.sBitBtn3->click();
    EXPECT_EQ(Captions(d), QStringList({"Barkod/0", "Miktar/0", "Fiyat/0", "ISKTL/4"}));
    EXPECT_FALSE(d.Fields()[3].Mandatory());
    d.sBitBtn2->click();
    EXPECT_EQ(Captions(d), QStringList({"Barkod/0", "Miktar/0", "Fiyat/0"}));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    // The older dialog takes an empty length for a spreadsheet only.
    TfrmFaturaUrunImport old(QStringLiteral("frmListe"), conn.get());
    old.edtAlanAdi->setText(QStringLiteral("ISK1"));
    old.edtUzunluk->clear();
    old.sBitBtn1->click();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Lütfen Bir Uzunluk Belirtin.!"));
    old.rbExcel->click();
    old.sBitBtn1->click();
    EXPECT_EQ(Captions(old).last(), QStringLiteral("ISK1/0"));
}

// A form never set up reads the keys without its prefix and "IMPORT.fmt";
// its import writes its own eight keys, and its close its own layout file,
// which it reads from then on. The file's line that does not load is
// logged and keeps the dialog open with the result of the others.
TEST_P(LineImportDialog, TheFormsKeysLayoutAndTheLog) {
    const QString form = QStringLiteral("frmIrsaliyeKayitSatis");
    const QString file =
        WriteFile(QStringLiteral("satirlar.txt"),
                  QStringLiteral("BARKOD;MİKTAR;FİYAT;NOT\r\n8690000000017;12,5;1.234,5;'a;b'\r\n"
                                 "\r\n2700021;2;1;uzun\r\n")
                      .toUtf8());
    const std::vector<TImportField> shared = Layout({{"NOT", -1, -1, {"3"}, false}});
    WriteFile(QStringLiteral("IMPORT.fmt"), WriteImportLayout(kLayoutClassNew, shared));
    WriteIni(kImportSection, QStringLiteral("ImportFileName"), file);
    WriteIni(kImportSection, QStringLiteral("ImportAyrac"), QStringLiteral(";"));
    WriteIni(kImportSection, QStringLiteral("ImportOndalik"), QStringLiteral(","));
    WriteIni(kImportSection, QStringLiteral("ImportBasamak"), QString());
    WriteIni(kImportSection, form + QStringLiteral("_ImportBaslik"), QStringLiteral("1"));
    WriteIni(kImportSection, form + QStringLiteral("_ImportListe"), QStringLiteral("yes"));
    {
        TfrmFaturaUrunImportNew d(form, conn.get());
        EXPECT_EQ(d.edtDosya->text(), file);
        EXPECT_EQ(d.edtKarakter->text(), QStringLiteral(";"));
        EXPECT_EQ(d.edtOndalikAyraci->text(), QStringLiteral(","));
        EXPECT_TRUE(d.chkFirstRowIsCaption->isChecked());
        EXPECT_FALSE(d.chkListe->isChecked()) << "no number reads as 0";
        EXPECT_FALSE(d.chkMiktar->isChecked());
        EXPECT_EQ(Captions(d), QStringList({"Barkod/13", "Miktar/5", "Fiyat/8", "NOT/3"}));
        d.btnImport->click();
        EXPECT_EQ(d.edtBasamakAyraci->text(), QStringLiteral(".")) << "the system's sign";
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        EXPECT_EQ(d.mMoLog->toPlainText(),
                  QStringLiteral("Satır : 2 Data :  Hata : Satırda 0 değer var, 4 alan "
                                 "bekleniyordu.\nSatır : 3 Data : 2700021;2;1;uzun Hata : NOT "
                                 "alanının değeri 3 karakterden uzun."));
        ASSERT_TRUE(Result().Active());
        EXPECT_EQ(ImportRows(Result()), QStringList{"8690000000017 12.5 1234.5"});
        Result().First();
        EXPECT_EQ(Result().FieldByName(QStringLiteral("NOT")).AsString(), QStringLiteral("a;b"));
        EXPECT_TRUE(d.lblInfo->text().isEmpty());
        d.btnCancel->click();
    }
    for (const auto &[key, value] : {std::pair{"_ImportType", "0"},
                                     {"_ImportAyrac", ";"},
                                     {"_ImportOndalik", ","},
                                     {"_ImportBasamak", "."},
                                     {"_ImportMiktar", "0"},
                                     {"_ImportListe", "0"},
                                     {"_ImportBaslik", "1"}})
        EXPECT_EQ(ReadIni(kImportSection, form + QLatin1String(key)), QLatin1String(value)) << key;
    EXPECT_EQ(ReadIni(kImportSection, form + QStringLiteral("_ImportFileName")), file);
    EXPECT_EQ(ReadFile(form + QStringLiteral("_IMPORT.fmt")),
              WriteImportLayout(kLayoutClassNew, shared));
    // From now on the form's own keys and file.
    WriteIni(kImportSection, form + QStringLiteral("_ImportAyrac"), QStringLiteral("|"));
    WriteFile(form + QStringLiteral("_IMPORT.fmt"), WriteImportLayout(kLayoutClassNew, Layout()));
    TfrmFaturaUrunImportNew again(form, conn.get());
    EXPECT_EQ(again.edtKarakter->text(), QStringLiteral("|"));
    EXPECT_EQ(Captions(again), QStringList({"Barkod/13", "Miktar/5", "Fiyat/8"}));
    // A file that is not there: refused, the result closed.
    again.edtDosya->setText(home.FilePath(QStringLiteral("yok.txt")));
    prompt.Scripted().ClearCalls();
    again.btnImport->click();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Dosya Bulunamadı.!"});
    EXPECT_FALSE(Result().Active());
}

// The older dialog: the sheet "Sayfa1" of a spreadsheet file, with no
// header row and every cell as text, and a fixed-width text file; a field
// of length 0 becomes a column of NULLs after the load, and a line that
// does not load is told once.
TEST_P(LineImportDialog, TheOlderImportReadsASpreadsheetAndAFixedWidthFile) {
    const QString form = QStringLiteral("frmSiparisKayitAlis");
    WriteFile(form + QStringLiteral("_IMPORT.fmt"),
              WriteImportLayout(kLayoutClassOld, Layout({{"NOT", -1, -1, {"0"}, false}})));
    WriteIni(kImportSection, form + QStringLiteral("_ImportType"), QStringLiteral("1"));
    {
        TfrmFaturaUrunImport d(form, conn.get());
        EXPECT_TRUE(d.rbExcel->isChecked());
        EXPECT_TRUE(d.edtKarakter->isHidden());
        prompt.Scripted().AnswerFile(QStringLiteral(TALVO_LINE_IMPORT_DATA "/LineImport.xls"));
        d.btnDosya->click();
        ASSERT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::OpenFileName).size(), 1u);
        EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::OpenFileName)[0].lines.contains(
            QStringLiteral("Excel Dosyaları (*.xls);;Tüm Dosyalar (*.*)")));
        d.btnImport->click();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
            << prompt.Scripted().LastMessage().toStdString();
        EXPECT_EQ(ImportRows(Result()), QStringList({"8690000000017 3 2", "2700021 3 4.25"}));
        EXPECT_EQ(Result().Data().Columns().mid(3),
                  QStringList({"Barkod", "Miktar", "Fiyat", "NOT", "ID"}));
        EXPECT_EQ(QueryToDataSet(*conn,
                                 QStringLiteral("SELECT COUNT(*) AS N FROM STOKIMPORT_1 WHERE c4 "
                                                "IS NULL AND c1 IS NOT NULL"),
                                 {})
                      .Value(0, QStringLiteral("N"))
                      .AsInteger(),
                  3);
    }
    EXPECT_EQ(ReadIni(kImportSection, form + QStringLiteral("_ImportType")), QStringLiteral("1"));
    EXPECT_TRUE(
        ReadFile(form + QStringLiteral("_IMPORT.fmt")).startsWith("object TExListView\r\n"));

    const QString text = WriteFile(QStringLiteral("sabit.txt"), "869000000001700002     1,5\r\n"
                                                                "2700021      0000x       1\r\n"
                                                                "2700021      00003   4,25\r\n");
    TfrmFaturaUrunImport d(form, conn.get());
    d.rbText->click();
    EXPECT_FALSE(d.edtKarakter->isHidden());
    d.edtDosya->setText(text);
    prompt.Scripted().ClearCalls();
    d.btnImport->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(
        prompt.Scripted().Messages(),
        QStringList{"İmport Sırasında Hata Oluştu. Hata :Satır : 1 Data : 2700021      0000x  "
                    "     1 Hata : Miktar alanının değeri bir sayı değil."});
    EXPECT_EQ(ImportRows(Result()), QStringList({"8690000000017 2 1.5", "2700021 3 4.25"}));
    EXPECT_EQ(ReadIni(kImportSection, form + QStringLiteral("_ImportType")), QStringLiteral("0"));

    // Without a field of a length there is nothing to read.
    WriteFile(form + QStringLiteral("_IMPORT.fmt"),
              WriteImportLayout(kLayoutClassOld, DefaultImportFields()));
    TfrmFaturaUrunImport none(form, conn.get());
    none.edtDosya->setText(text);
    prompt.Scripted().ClearCalls();
    none.btnImport->click();
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{"Text dosyanın sütün sayısı belirtilmemiş.!"});
    EXPECT_FALSE(Result().Active());
}

// The invoice's "Ürün İmport" through the installed hook on the company
// connection: the dialog of the company setting, and the rows into lines
// from the current row on, an unknown barcode's row taken by the next one.
TEST_P(LineImportDialog, TheInvoicesImportFillsLines) {
    InstallImporter();
    TfrmFaturaKayitDeneme &form = Open();
    const QString name = form.objectName();
    SetUpForm(name, "8690000000017;3;7,5;10\r\n9999999999999;1;1;0\r\n2700021;2;0;0\r\n");
    QString opened;
    AnswerImport(opened);
    // The unknown barcode's stock list.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    form.rnmport1->trigger();
    EXPECT_EQ(opened, QStringLiteral("frmFaturaUrunImportNew"));
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("İşlem Tamamlandı"));
    const auto cell = [&](int ACol, int ARow) { return form.grdMain->Cells(ACol, ARow); };
    EXPECT_EQ(cell(F::colStokID, 1), QString::number(parca));
    EXPECT_EQ(InvoiceCells::Num(cell(F::colMiktar, 1)), DecimalOf("3"));
    EXPECT_EQ(InvoiceCells::Num(cell(F::colFiyat, 1)), DecimalOf("7.5"));
    EXPECT_EQ(InvoiceCells::Num(cell(F::colIsk1, 1)), DecimalOf("10"));
    EXPECT_EQ(cell(F::colStokID, 2), QString::number(tartili));
    EXPECT_EQ(InvoiceCells::Num(cell(F::colMiktar, 2)), DecimalOf("2"));
    EXPECT_TRUE(cell(F::colStokKodu, 3).isEmpty());
    EXPECT_TRUE(cell(F::colStokID, 3).isEmpty());
    EXPECT_EQ(form.iActiveRow, 3);
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    // The line was computed with the imported price.
    EXPECT_EQ(InvoiceCells::Num(cell(F::colAraToplam, 1)), DecimalOf("22.5"));

    // The older dialog with USEURUNIMPORTMSDE "1"; closed without an
    // import, the invoice keeps its lines.
    SetSetting("USEURUNIMPORTMSDE", QStringLiteral("1"));
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        opened = d.objectName();
        qobject_cast<TfrmLineImportBase *>(&d)->btnCancel->click();
        return d.result();
    });
    form.rnmport1->trigger();
    EXPECT_EQ(opened, QStringLiteral("frmFaturaUrunImport"));
    EXPECT_FALSE(Result().Active());
    EXPECT_EQ(cell(F::colStokID, 2), QString::number(tartili));
    EXPECT_TRUE(QFile::exists(home.FilePath(name + QStringLiteral("_IMPORT.fmt"))));
}

// Bulk label printing's "Ürün İmport" reaches the same importer through the
// hook: a label row per barcode with its summed quantity.
TEST_P(LineImportDialog, BulkLabelPrintingImportsThroughTheInstalledImporter) {
    InstallImporter();
    TfrmTopluEtiketBasimi labels(nullptr, conn.get());
    labels.edtFiyatTipID->setText(QString::number(satisFiyat));
    SetUpForm(labels.objectName(),
              "8690000000017;2;0;0\r\n2700021;4;0;0\r\n8690000000017;1;0;0\r\n");
    QString opened;
    AnswerImport(opened);
    labels.mnuUrunImport->trigger();
    EXPECT_EQ(opened, QStringLiteral("frmFaturaUrunImportNew"));
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("İşlem Tamamlandı"));
    const auto cell = [&](int ACol, int ARow) {
        QTableWidgetItem *item = labels.grdMain->item(ARow, ACol);
        return item ? item->text() : QString();
    };
    EXPECT_EQ(cell(TfrmTopluEtiketBasimi::colBarkod, 0), QStringLiteral("8690000000017"));
    EXPECT_EQ(cell(TfrmTopluEtiketBasimi::colAdet, 0), QStringLiteral("3"));
    EXPECT_EQ(cell(TfrmTopluEtiketBasimi::colBarkod, 1), QStringLiteral("2700021"));
    EXPECT_EQ(cell(TfrmTopluEtiketBasimi::colAdet, 1), QStringLiteral("4"));
}

INSTANTIATE_TEST_SUITE_P(Backends, LineImportDialog, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
