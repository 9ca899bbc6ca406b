/*
 * Takes product lines from a register's text file and sends each usable one to
 * SP_STOK_MAIN_IMPORT. The form hands its ini section, file name and field table to the base form,
 * and its overrides fill in the product-specific steps. ReadLines turns bytes into lines,
 * PrepareLine recodes one line, and ImportLine checks the cut fields and calls the procedure. The
 * price factor and the encoding box are read from the ini on opening and written back by
 * SaveLayoutExtras.
 */
#include "devices/UrunImport.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace {
const QString kSection = QStringLiteral("IMPORT");

// The order here is a contract: ImportLine reads the fields by index, 0 for the Plu No up to 6 for
// the price. The default columns adjoin, so the Plu No takes 2 to 7, the barcode 8 to 27, the name
// 28 to 47 and the price 48 to 56; moving one means moving its neighbours.
std::vector<TImportFieldDef> Fields() {
    using K = TImportFieldKind;
    const auto f = [](const char *ACaption, const char *AStem, const char *AStart,
                      const char *ALength, K AKind = K::Plain) {
        return ImportField(ACaption, AStem, AStart, ALength, AKind);
    };
    return {f("Plu No", "PLUNO", "2", "6", K::Count),
            f("Barkod", "BARKOD", "8", "20", K::Text),
            f("Ürün Adı", "URUNADI", "28", "20", K::Text),
            f("KDV Miktarı", "KDV", "0", "0"),
            f("Departman No", "DEPTNO", "57", "2"),
            f("Birim Adı", "BIRIM", "59", "4", K::Text),
            f("Satış Fiyatı", "FIYAT", "48", "9", K::Amount)};
}

// The whole trimmed text must be an int: " 12 " gives 12, while "", "12,5" or a number too large
// for int gives ADefault.
int IntOr(const QString &AText, int ADefault) {
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

QPushButton *ActionButton(QWidget *AParent, const char *AName, const char *AAction) {
    auto *button = new QPushButton(AParent);
    button->setObjectName(QLatin1String(AName));
    const QString actionName = QLatin1String(AAction);
    if (TKemviraAction *action = ActionList().FindByName(actionName))
        button->setText(action->text());
    // The click looks the action up again by name instead of keeping a pointer, so an action that
    // is not in the list leaves a button that does nothing.
    QObject::connect(button, &QPushButton::clicked, AParent, [actionName] {
        if (TKemviraAction *action = ActionList().FindByName(actionName))
            action->trigger();
    });
    return button;
}
} // namespace

TfrmUrunImport::TfrmUrunImport(QWidget *parent, TConnection *AConn)
    : TfrmRegisterImport(kSection, QStringLiteral("URUN.DAT"), QStringLiteral("URUNIMPORTSTATUS"),
                         Fields(), parent, AConn) {
    setObjectName(QStringLiteral("frmUrunImport"));
    setWindowTitle(QStringLiteral("Ürün İmport İşlemi"));
    btnImport->setText(QStringLiteral("Ürün İmport İşlemine Başla"));
    edtKatSayi = new QSpinBox(pnlOptions);
    edtKatSayi->setObjectName(QStringLiteral("edtKatSayi"));
    // The range has to be widened before setValue, because a spin box stops at 99 by default and
    // would cut the factor of 100.
    edtKatSayi->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    edtKatSayi->setValue(IntOr(ReadIni(kSection, QStringLiteral("KATSAYI")), 100));
    edtKatSayi->setToolTip(QStringLiteral("Fiyat Bölüm Katsayısı"));
    chkEncoding = new QCheckBox(QStringLiteral("Enconding"), pnlOptions);
    chkEncoding->setObjectName(QStringLiteral("chkEncoding"));
    const QString encoding = ReadIni(kSection, QStringLiteral("ENCODING"));
    // An empty setting counts as checked, which is why SaveLayoutExtras writes an explicit "0" for
    // the unchecked box.
    chkEncoding->setChecked(encoding.isEmpty() || encoding == QLatin1String("1"));
    // Relies on the base form having given pnlOptions a QHBoxLayout.
    auto *options = qobject_cast<QHBoxLayout *>(pnlOptions->layout());
    options->insertWidget(0, edtKatSayi);
    options->addWidget(chkEncoding);

    pnlTools = new QWidget(this);
    pnlTools->setObjectName(QStringLiteral("pnlTools"));
    auto *tools = new QHBoxLayout(pnlTools);
    sBitBtn1 = ActionButton(pnlTools, "sBitBtn1", "actTeraziDosyasi");
    sBitBtn2 = ActionButton(pnlTools, "sBitBtn2", "actTopluEtiketBasimi");
    sBitBtn3 = ActionButton(pnlTools, "sBitBtn3", "actPosYazarkasaGonderim");
    tools->addWidget(sBitBtn1);
    tools->addWidget(sBitBtn2);
    tools->addWidget(sBitBtn3);
    // Index count - 1 puts the buttons just above the form's last layout item.
    qobject_cast<QVBoxLayout *>(layout())->insertWidget(layout()->count() - 1, pnlTools);
}

QString TfrmUrunImport::Noun() const {
    return QStringLiteral("Ürün");
}

QString TfrmUrunImport::DoneMessage() const {
    return QStringLiteral("Ürün İmport İşlemi Tamamlandı.!");
}

// A factor below 1 is put back to 100 instead of stopping the run, so ImportPrice is given a
// positive one.
bool TfrmUrunImport::CheckBeforeRun() {
    if (edtKatSayi->value() < 1)
        edtKatSayi->setValue(100);
    return true;
}

void TfrmUrunImport::SetRunning(bool ARunning) {
    TfrmRegisterImport::SetRunning(ARunning);
    // Disabling pnlTools also disables its three buttons, so no other action starts from here
    // during a run, and the factor cannot change between two lines.
    for (QWidget *w : std::initializer_list<QWidget *>{edtKatSayi, chkDos, grdMain, pnlTools})
        w->setEnabled(!ARunning);
}

void TfrmUrunImport::SaveLayoutExtras() {
    WriteIni(kSection, QStringLiteral("KATSAYI"), QString::number(edtKatSayi->value()));
    WriteIni(kSection, QStringLiteral("ENCODING"),
             chkEncoding->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TfrmUrunImport::ReadLines(const QByteArray &ABytes) {
    return ProductFileLines(ABytes, chkEncoding->isChecked());
}

QString TfrmUrunImport::PrepareLine(const QString &ALine) const {
    QString line = ALine;
    // With both boxes checked the DOS conversion works on the result of the first one, so the
    // order of the two steps matters.
    if (chkEncoding->isChecked())
        line = TurkishToCp857(line);
    if (chkDos->isChecked())
        line = Cp857ToTurkish(line);
    return line;
}

void TfrmUrunImport::ImportLine(int ALineNo, const QStringList &AFields) {
    const int plu = IntOr(AFields[0], -1);
    // -1 stands for text that is no number and refuses the line with its number; a Plu No of 0 or
    // an empty barcode only skips it. Both tests come before the name check, so a skipped line is
    // not reported for a missing name.
    if (plu == -1)
        throw TImportRefusal{
            QStringLiteral("%1 Nolu Satırdaki Plu No Bilgisi Geçersiz.!").arg(ALineNo)};
    if (plu == 0 || AFields[1].isEmpty())
        return;
    // A stock without a name is none, whichever database would take it.
    if (AFields[2].isEmpty())
        throw TImportRefusal{ImportFieldRefusal(ALineNo, QStringLiteral("Ürün Adı"))};
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_IMPORT;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@PLUNO")) = plu;
    sp.ParamByName(QStringLiteral("@BARKOD")) = AFields[1];
    sp.ParamByName(QStringLiteral("@STOKADI")) = AFields[2];
    // Unlike the Plu No, an unreadable tax or department does not refuse the line but goes in as
    // 0.
    sp.ParamByName(QStringLiteral("@KDV")) = IntOr(AFields[3], 0);
    sp.ParamByName(QStringLiteral("@DEPTNO")) = IntOr(AFields[4], 0);
    sp.ParamByName(QStringLiteral("@BIRIM")) = AFields[5];
    sp.ParamByName(QStringLiteral("@FIYAT")) =
        QVariant::fromValue(ImportPrice(AFields[6], edtKatSayi->value()));
    sp.ExecProc();
}
