/*
 * Turns the letter row kept in fLetter into a reconciliation letter that can be previewed, mailed
 * or saved as a PDF, and opens its template in the designer. Each of these commands first passes
 * LetterChecks. Apart from the designer, they then load the template from the program's Print
 * folder and prepare pages over the letter row, with ReportGuarded showing report errors in a box.
 * InstallDefaultMektup writes the layout built by DefaultMektupDesign to that place when nothing
 * is there yet.
 */
#include "accounts/reports/CariHesapEkstreRapor.h"
#include "core/config/Settings.h"
#include "core/hooks/Hooks.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportDesigner.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRender.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

// The reconciliation letter of the statement. Apart from the grid's unit:
// the report engine and the report grid each have a band type of their own.

namespace {
const QString kRaporAl = QStringLiteral("Lütfen Rapor Alınız.!");
const QString kBulunamadi = QStringLiteral(" Bulunamadı.!");
const QString kMektupFile = QStringLiteral("MUTABAKAT.fr3");
const QString kLetterSet = QStringLiteral("frxDBDataset1");
const QString kAmount = QStringLiteral("0,.#0");

// ---- the shipped letter

TReportObject Text(const char *AName, double ALeft, double ATop, double AWidth, double AHeight,
                   const QString &AText, THAlign AAlign = THAlign::Left, bool ABold = false,
                   double ASize = 10, const QString &AFormat = QString()) {
    TReportObject o;
    o.Kind = TObjectKind::Text;
    o.Name = QLatin1String(AName);
    o.Left = ALeft;
    o.Top = ATop;
    o.Width = AWidth;
    o.Height = AHeight;
    o.Text = AText;
    o.HAlign = AAlign;
    o.Font.Bold = ABold;
    o.Font.Size = ASize;
    o.Format = AFormat;
    return o;
}

QString F(const char *AField) {
    // F("CARIADI") gives [frxDBDataset1."CARIADI"]. The set name written here must stay equal to
    // kLetterSet, under which the row is bound, or the fields would not be found.
    return QStringLiteral("[frxDBDataset1.\"") + QLatin1String(AField) + QStringLiteral("\"]");
}

TReportObject Cell(const char *AName, double ALeft, double ATop, double AWidth,
                   const QString &AText, THAlign AAlign, bool ABold = false,
                   const QString &AFormat = QString()) {
    // The height of 7 equals the row step in DefaultMektupDesign (top, top + 7, top + 14), so the
    // framed rows touch without a gap.
    TReportObject o = Text(AName, ALeft, ATop, AWidth, 7, AText, AAlign, ABold, 10, AFormat);
    o.VAlign = TVAlign::Center;
    o.Frame.Left = o.Frame.Top = o.Frame.Right = o.Frame.Bottom = true;
    return o;
}

// The pages of the letter over the letter row alone, under the name the
// templates use.
TPreparedPages PrepareLetterPages(const TDataSet &ALetter, const QString &APath) {
    TReportEngine engine(TReportDesign::LoadFromFile(APath));
    // Emptied before the binding, so that the letter row is the one set the pages are prepared
    // from.
    engine.ClearDataSets();
    // The row is handed over by address, so it has to outlive Prepare; the caller's reference
    // does.
    engine.SetDataSet(kLetterSet, &ALetter);
    return engine.Prepare();
}

// A template that is no design, a field it names that the letter row lacks or
// a file that cannot be written ends the letter function with the engine's
// text in the error box; nothing half-written is reported as done.
template <typename TWork> void ReportGuarded(TWork &&AWork) {
    // Only EReportError is handled; other exceptions pass through to the caller. A throw skips the
    // rest of AWork, so steps that depend on success belong inside it, behind the risky call.
    try {
        AWork();
    } catch (const EReportError &e) {
        Prompt().ErrorBox(e.Message);
    }
}
} // namespace

// ---------------------------------------------------------------------------
// The letter

QString TfrmCariHesapEkstreRapor::MektupPath() {
    // No separator is added, so this relies on ProgramFolder() ending with one.
    return ProgramFolder() + QStringLiteral("Print/") + kMektupFile;
}

QString TfrmCariHesapEkstreRapor::PdfFileName(const QString &AChosen) {
    // "mektup" becomes "mektup.pdf" and "mektup.PDF" stays as it is, while "mektup.txt" becomes
    // "mektup.txt.pdf".
    return AChosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
               ? AChosen
               : AChosen + QStringLiteral(".pdf");
}

bool TfrmCariHesapEkstreRapor::LetterChecks(bool ADesign) {
    // fLetter is empty while there is no result to write about. This is tested first, so a missing
    // report is named before a missing template.
    if (!fLetter) {
        ShowMessageForm(kRaporAl, mtWarning);
        return false;
    }
    // Designing may go ahead without the file, as that is how a template can be made; the other
    // commands need it.
    if (!ADesign && !QFileInfo(MektupPath()).isFile()) {
        ShowMessageForm(QDir::toNativeSeparators(MektupPath()) + kBulunamadi, mtWarning);
        return false;
    }
    return true;
}

void TfrmCariHesapEkstreRapor::btnMektupClick() {
    if (!LetterChecks(false))
        return;
    // The pages are prepared before Preview is called, so an error in the template shows the error
    // box and no preview.
    ReportGuarded(
        [this] { ReportOutput().Preview(PrepareLetterPages(*fLetter, MektupPath()), QString()); });
}

void TfrmCariHesapEkstreRapor::mnuMektupDizayniClick() {
    // A report is required even for designing, because the designer is given the letter row as its
    // data, under the same set name as in printing.
    if (!LetterChecks(true))
        return;
    // The designer starts on an empty A4 page, upright with 10 mm margins,
    // when the template is not there; saving writes it in place.
    TfrmReportDesigner designer({{kLetterSet, *fLetter}}, this);
    // If the design cannot be opened, the command ends here and no designer window is shown.
    if (!designer.OpenDesign(kMektupFile))
        return;
    RunModal(designer);
}

void TfrmCariHesapEkstreRapor::mnuEPostaGonderClick() {
    if (!LetterChecks(false))
        return;
    ReportGuarded([this] { SendLetter(PrepareLetterPages(*fLetter, MektupPath())); });
}

void TfrmCariHesapEkstreRapor::SendLetter(const std::vector<TPreparedPage> &APages) {
    // Every letter gets a folder of its own, private to this user and gone
    // when the e-mail form is done: nothing is left in the program folder,
    // and two letters in the same second do not share a file.
    QTemporaryDir folder;
    // Thrown as EReportError so that ReportGuarded, around the call in mnuEPostaGonderClick, shows
    // it like the engine's own errors.
    if (!folder.isValid())
        throw EReportError(QStringLiteral("PDF dosyası yazılamadı: %1").arg(folder.errorString()));
    // At 14:05:09 the file is called "Form140509.pdf".
    const QString file = folder.filePath(QStringLiteral("Form") +
                                         QTime::currentTime().toString(QStringLiteral("HHmmss")) +
                                         QStringLiteral(".pdf"));
    ExportPdf(APages, file);
    // The hook may be unset, hence the test. The file exists only until this method returns, so
    // send has to finish with it before then.
    if (const auto &send = Hooks().Mail.SendFile)
        send(file, QStringLiteral("Mutabakat Formu"));
}

void TfrmCariHesapEkstreRapor::mnuPdfKaydetClick() {
    // The name is asked for before the checks, so a cancelled dialog ends without a warning.
    const QString chosen = Prompt().SaveFileName(
        QString(), QStringLiteral("PDF Dosyası (*.pdf);;Tüm Dosyalar (*)"), QString());
    if (chosen.isEmpty())
        return;
    if (!LetterChecks(false))
        return;
    ReportGuarded([&] {
        ExportPdf(PrepareLetterPages(*fLetter, MektupPath()), PdfFileName(chosen));
        // Reached only when ExportPdf has not thrown. Without dmdPrj the file is saved all the
        // same, just without the alert.
        if (dmdPrj)
            dmdPrj->AlertOk()->Show();
    });
}

void TfrmCariHesapEkstreRapor::InstallDefaultMektup() {
    const QString path = MektupPath();
    // A template that is already there, perhaps changed in the designer, must not be overwritten.
    if (QFileInfo::exists(path))
        return;
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        DefaultMektupDesign().SaveToFile(path);
    } catch (const EReportError &) {
        // A folder that cannot be written leaves the letter without a template,
        // which the letter functions then say.
    }
}

TReportDesign TfrmCariHesapEkstreRapor::DefaultMektupDesign() {
    TReportDesign design = TReportDesign::Empty();
    // A reference into design, so no page may be added to Pages while it is in use.
    TReportPage &page = design.Pages.front();
    // A master band prints once per row of its set, so the one letter row gives one letter. The
    // lowest objects start at 78 + 68 = 146 and end at 152, well inside the band's height of 200.
    TReportBand band;
    band.Type = TBandType::MasterData;
    band.Name = QStringLiteral("MasterData1");
    band.DataSet = kLetterSet;
    band.Height = 200;
    auto &o = band.Objects;
    using A = THAlign;
    o.push_back(
        Text("txtBaslik", 0, 0, 190, 9, QStringLiteral("MUTABAKAT MEKTUBU"), A::Center, true, 14));
    o.push_back(Text("txtTarih", 130, 12, 60, 6, QStringLiteral("Tarih : [Date]"), A::Right));
    o.push_back(
        Text("txtSayin", 0, 20, 130, 6, QStringLiteral("Sayın ") + F("CARIADI"), A::Left, true));
    o.push_back(Text("txtCariKodu", 0, 26, 130, 6, QStringLiteral("Cari Kodu : ") + F("CARIKODU")));
    TReportObject adres = Text("txtAdres", 0, 32, 130, 6, F("ADRES"));
    // Lets a long address take more than its height of 6.
    adres.CanGrow = true;
    o.push_back(adres);
    o.push_back(Text("txtIlIlce", 0, 38, 130, 6, F("ILCE") + QStringLiteral(" / ") + F("IL")));
    o.push_back(Text("txtTelefon", 0, 44, 130, 6, QStringLiteral("Tel : ") + F("TELEFON")));
    TReportObject metin =
        Text("txtMetin", 0, 56, 190, 18,
             F("ILKTARIH") + QStringLiteral(" - ") + F("SONTARIH") +
                 QStringLiteral(" tarihleri arasındaki hesap hareketlerinize göre kayıtlarımızdaki "
                                "durum aşağıdadır. Kayıtlarınızla karşılaştırarak mutabık olup "
                                "olmadığınızı bildirmenizi rica ederiz."));
    metin.CanGrow = true;
    o.push_back(metin);
    // The text above starts at 56 and is 18 high, so it ends at 74 and leaves 4 free before the
    // table. The columns are 55 + 3 × 45 = 190 wide, the full width of the title, and start at 0,
    // 55, 100 and 145; a changed width moves the later columns.
    const double top = 78;
    o.push_back(Cell("hdrBos", 0, top, 55, QString(), A::Left, true));
    o.push_back(Cell("hdrBorc", 55, top, 45, QStringLiteral("Borç"), A::Center, true));
    o.push_back(Cell("hdrAlacak", 100, top, 45, QStringLiteral("Alacak"), A::Center, true));
    o.push_back(Cell("hdrBakiye", 145, top, 45, QStringLiteral("Bakiye"), A::Center, true));
    o.push_back(Cell("lblDonem", 0, top + 7, 55, QStringLiteral("Dönem İçi"), A::Left, true));
    o.push_back(Cell("txtDonemBorc", 55, top + 7, 45, F("DONEMICIBORC"), A::Right, false, kAmount));
    o.push_back(
        Cell("txtDonemAlacak", 100, top + 7, 45, F("DONEMICIALACAK"), A::Right, false, kAmount));
    o.push_back(
        Cell("txtDonemBakiye", 145, top + 7, 45, F("DONEMICIBAKIYE"), A::Right, false, kAmount));
    o.push_back(Cell("lblToplam", 0, top + 14, 55, QStringLiteral("Genel Toplam"), A::Left, true));
    o.push_back(Cell("txtToplamBorc", 55, top + 14, 45, F("TOPLAMBORC"), A::Right, true, kAmount));
    o.push_back(
        Cell("txtToplamAlacak", 100, top + 14, 45, F("TOPLAMALACAK"), A::Right, true, kAmount));
    o.push_back(
        Cell("txtToplamBakiye", 145, top + 14, 45, F("TOPLAMBAKIYE"), A::Right, true, kAmount));
    o.push_back(Text("txtVade", 0, top + 26, 190, 6,
                     QStringLiteral("Ortalama Vade : ") + F("ORTALAMAVADE") +
                         QStringLiteral("    Ortalama Vade Günü : ") + F("ORTALAMAVADEGUNU")));
    // This note explains the sign in the Bakiye cells to the recipient: plus is their debt, minus
    // their credit. It has to change along with the sign of those fields.
    o.push_back(Text("txtNot", 0, top + 36, 190, 12,
                     QStringLiteral("Bakiye artı (+) ise tarafınızın borcunu, eksi (-) ise "
                                    "alacağını gösterir. Mutabık olmamanız halinde hesap "
                                    "ekstrenizi göndermenizi rica ederiz.")));
    o.push_back(Text("txtMutabik", 0, top + 60, 90, 6,
                     QStringLiteral("Mutabıkız  /  Mutabık Değiliz"), A::Left, true));
    o.push_back(Text("txtKase", 0, top + 68, 90, 6, QStringLiteral("Kaşe / İmza")));
    o.push_back(Text("txtFirma", 120, top + 68, 70, 6, QStringLiteral("Kaşe / İmza"), A::Right));
    // The band is moved away here, and o refers to its objects, so nothing may be added through o
    // after this line.
    page.Bands.push_back(std::move(band));
    return design;
}
