// The identity (page 1) and guarantor (page 4) pages of the account card.
#include "accounts/CariTanimPages.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/text/Regional.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace {
// A one-letter choice: the item shown and the letters that select it; the
// first letter is the one stored.
struct TLetterItem {
    const char *Text;
    const char *Letters;
};
const TLetterItem kCinsiyet[] = {{"E", "E"}, {"K", "KB"}}; // older rows keep "B" for "K"
const TLetterItem kMedeniHali[] = {{"Evli", "E"}, {"Bekar", "B"}, {"Dul", "D"}};
const TLetterItem kDini[] = {{"İslam", "İ"}, {"Hristiyan", "H"}, {"Yahudi", "Y"}, {"Diğer", "D"}};
const TLetterItem kEgitim[] = {
    {"İlkokul", "İ"}, {"Ortaokul", "O"}, {"Lise", "L"}, {"Yüksekokul", "Y"}, {"Üniversite", "Ü"}};

// Which letters select which item, kept on the combo.
const char *const kLetters = "letters";
// The letter loaded when it selects no item: saved back as it came unless the
// user picks an item.
const char *const kStored = "storedLetter";

template <size_t N> QComboBox *LetterCombo(const TLetterItem (&AItems)[N]) {
    auto *combo = new QComboBox;
    QStringList letters;
    for (const TLetterItem &item : AItems) {
        const QString all = QString::fromUtf8(item.Letters);
        combo->addItem(QString::fromUtf8(item.Text), all.left(1));
        letters << all;
    }
    combo->setProperty(kLetters, letters);
    return combo;
}

// Every load starts from no item, so that a letter the list does not know
// shows nothing instead of the previous account's choice.
void LoadLetter(QComboBox *ACombo, const QVariant &AStored) {
    ACombo->setCurrentIndex(-1);
    ACombo->setProperty(kStored, AStored);
    const QString letter = AStored.toString().trimmed().left(1);
    if (letter.isEmpty())
        return;
    const QStringList letters = ACombo->property(kLetters).toStringList();
    for (int i = 0; i < letters.size(); ++i)
        if (letters.at(i).contains(letter)) {
            ACombo->setCurrentIndex(i);
            return;
        }
}

// The first letter of the chosen item, or what was loaded when none is.
QVariant LetterOf(const QComboBox *ACombo) {
    return ACombo->currentIndex() < 0 ? ACombo->property(kStored) : ACombo->currentData();
}

// The clear routine's state: the first item, nothing kept from a load.
void ClearLetter(QComboBox *ACombo) {
    ACombo->setProperty(kStored, QVariant());
    ACombo->setCurrentIndex(0);
}

QString Today() {
    return QDate::currentDate().toString(ShortDateFormat());
}

QLineEdit *DateTextEdit() {
    auto *edit = new QLineEdit;
    edit->setInputMask(QStringLiteral("99.99.9999"));
    return edit;
}
} // namespace

// ------------------------------------------------------------------ identity

TCariKimlikPage::TCariKimlikPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost,
                RowsDef(CariTanimPage::Kimlik, "tbsKimlik", "Kimlik", "CARI_KIMLIK", "edtKimlikID",
                        "Kimlik Kaydedilemedi.!\r\nHata : ",
                        "Silmek İstediğiniz Kimlik Bilgisini Çağırınız.!"),
                AParent) {
    edtKimlikID = RowIDEdit();
    BindLine(edtKimlikSeri, "edtKimlikSeri", "KIMLIKSERI", "Kimlik Seri / No");
    BindLine(edtKimlikNo, "edtKimlikNo", "KIMLIKSERINO", "");
    AddField(QString(), edtKimlikNo);
    BindLine(edtKimlikTCNo, "edtKimlikTCNo", "TCKIMLIKNO", "TC Kimlik No")
        .Required(QStringLiteral("TC Kimlik No Boş Geçilemez.!"));
    cbxKimlikCinsiyet = LetterCombo(kCinsiyet);
    BindControl(cbxKimlikCinsiyet, QStringLiteral("cbxKimlikCinsiyet"), QStringLiteral("CINSIYET"),
                QStringLiteral("Cinsiyet"))
        .LoadOnly();
    BindLine(edtKimlikAdi, "edtKimlikAdi", "ADI", "Adı");
    BindLine(edtKimlikSoyadi, "edtKimlikSoyadi", "SOYADI", "Soyadı");
    BindLine(edtKimlikBabaAdi, "edtKimlikBabaAdi", "BABAADI", "Baba Adı");
    BindLine(edtKimlikAnaAdi, "edtKimlikAnaAdi", "ANAADI", "Ana Adı");
    BindLine(edtKimlikDYeri, "edtKimlikDYeri", "DOGUMYERI", "Doğum Yeri");
    edtKimlikDogumTarihi = DateTextEdit();
    BindControl(edtKimlikDogumTarihi, QStringLiteral("edtKimlikDogumTarihi"),
                QStringLiteral("DOGUMTARIHI"), QStringLiteral("Doğum Tarihi"));
    cbxKimlikMedeniHali = LetterCombo(kMedeniHali);
    BindControl(cbxKimlikMedeniHali, QStringLiteral("cbxKimlikMedeniHali"),
                QStringLiteral("MEDENIHALI"), QStringLiteral("Medeni Hali"))
        .LoadOnly();
    cbxKimlikDini = LetterCombo(kDini);
    BindControl(cbxKimlikDini, QStringLiteral("cbxKimlikDini"), QStringLiteral("DINI"),
                QStringLiteral("Dini"))
        .LoadOnly();
    BindLine(edtKimlikKanGrubu, "edtKimlikKanGrubu", "KANGRUBU", "Kan Grubu");
    BindLine(edtKimlikIl, "edtKimlikIl", "KAYITLIOLDUGUIL", "Nüf.Kay.Ol.İl");
    BindLine(edtKimlikIlce, "edtKimlikIlce", "KAYITLIOLDUGUILCE", "Nüf.Kay.Ol.İlçe");
    BindLine(edtKimlikMahalle, "edtKimlikMahalle", "MAHALLEKOY", "Mahalle/Köy");
    BindLine(edtKimlikCiltNo, "edtKimlikCiltNo", "CILTNO", "Cilt No");
    BindLine(edtKimlikAileSiraNo, "edtKimlikAileSiraNo", "AILESIRANO", "Aile Sıra No");
    BindLine(edtKimlikSiraNo, "edtKimlikSiraNo", "SIRANO", "Sıra No");
    BindLine(edtKimlikVerildigiYer, "edtKimlikVerildigiYer", "VERILDIGIYER", "Verildiği Yer");
    BindLine(edtKimlikVerilisNedeni, "edtKimlikVerilisNedeni", "VERILISNEDENI", "Veriliş Nedeni");
    BindLine(edtKimlikKayitNo, "edtKimlikKayitNo", "KAYITNO", "Kayıt No");
    edtKimlikVerilisTarihi = new TDateEdit;
    BindControl(edtKimlikVerilisTarihi, QStringLiteral("edtKimlikVerilisTarihi"),
                QStringLiteral("VERILISTARIHI"), QStringLiteral("Veriliş Tarihi"));
    BindLine(edtKimlikUyruk, "edtKimlikUyruk", "UYRUK", "Uyruk");
    BindLine(edtKimlikOncekiSoyadi, "edtKimlikOncekiSoyadi", "ONCEKISOYADI", "Önceki Soyadı");
    BindLine(edtKimlikEvAdresi, "edtKimlikEvAdresi", "EVADRESI", "Cadde-Sokak");
    BindLine(edtKimlikTelefon, "edtKimlikTelefon", "TELEFON", "Ev Telefonu");
    BindLine(edtKimlikIsAdresi, "edtKimlikIsAdresi", "ISADRESI", "İş Adresi");
    BindLine(edtKimlikDepartman, "edtKimlikDepartman", "ISYERIDEPARTMANI", "Departmanı");
    BindLine(edtKimlikUnvan, "edtKimlikUnvan", "UNVAN", "Ünvanı");
    edtKimlikMaasi = new TNumberEdit;
    edtKimlikMaasi->SetDecimalPlaces(2);
    BindControl(edtKimlikMaasi, QStringLiteral("edtKimlikMaasi"), QStringLiteral("MAAS"),
                QStringLiteral("Maaşı"));
    BindLine(edtKimlikEMail, "edtKimlikEMail", "EMAIL", "E-Posta Adresi");
    edtKimlikEvlilikYildonumu = new TDateEdit;
    BindControl(edtKimlikEvlilikYildonumu, QStringLiteral("edtKimlikEvlilikYildonumu"),
                QStringLiteral("EVLILIKYILDONUMU"), QStringLiteral("Evlilik Yıldönümü"));
    edtKimlikCocukSayisi = new QSpinBox;
    edtKimlikCocukSayisi->setRange(0, 99);
    BindControl(edtKimlikCocukSayisi, QStringLiteral("edtKimlikCocukSayisi"),
                QStringLiteral("COCUKSAYISI"), QStringLiteral("Çocuk Sayısı"));
    chkKimlikAracDurumu = new QCheckBox(QStringLiteral("Var"));
    BindControl(chkKimlikAracDurumu, QStringLiteral("chkKimlikAracDurumu"),
                QStringLiteral("ARACDURUMU"), QStringLiteral("Araç Durumu"));
    cbxKimlikEgitimDurumu = LetterCombo(kEgitim);
    BindControl(cbxKimlikEgitimDurumu, QStringLiteral("cbxKimlikEgitimDurumu"),
                QStringLiteral("EGITIMDURUMU"), QStringLiteral("Eğitim Durumu"))
        .LoadOnly();
    edtKimlikAciklama = new QPlainTextEdit;
    BindControl(edtKimlikAciklama, QStringLiteral("edtKimlikAciklama"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("Açıklama"));
    // The home address parts: each edit as wide as its column, so nothing the
    // user types is cut by the database.
    BindLine(edtKimlikAdresMahKoy, "edtKimlikAdresMahKoy", "EVADRESMAHALLEKOY", "Mahalle/Köy");
    BindLine(edtKimlikAdresIl, "edtKimlikAdresIl", "EVADRESIL", "İl");
    BindLine(edtKimlikAdresIlce, "edtKimlikAdresIlce", "EVADRESILCE", "İlçe");
    BindLine(edtKimlikAdresDisKapiNo, "edtKimlikAdresDisKapiNo", "EVADRESDISKAPINO",
             "Dış / İç Kapı No");
    BindLine(edtKimlikAdresIcKapiNo, "edtKimlikAdresIcKapiNo", "EVADRESICKAPINO", "");
    AddField(QStringLiteral("/"), edtKimlikAdresIcKapiNo);
    BindLine(edtKimlikAdresPostaKodu, "edtKimlikAdresPostaKodu", "EVADRESPOSTAKODU", "Posta Kodu");
    BindLine(edtKimlikCepTel, "edtKimlikCepTel", "EVADRESCEPTELEFONU", "Cep Telefonu");
    ApplyDeclaration();
    // One row a time: the page shows no grid.
    Grid()->hide();
    ClearPage();
}

void TCariKimlikPage::ClearPage() {
    TCariPage::ClearPage();
    edtKimlikDogumTarihi->setText(Today());
    edtKimlikVerilisTarihi->SetDate(QDate::currentDate());
    edtKimlikEvlilikYildonumu->SetDate(QDate::currentDate());
    for (QComboBox *combo :
         {cbxKimlikCinsiyet, cbxKimlikMedeniHali, cbxKimlikDini, cbxKimlikEgitimDurumu})
        ClearLetter(combo);
    edtKimlikMaasi->SetValue(0);
    edtKimlikNo->setText(QStringLiteral("0"));
    edtKimlikCocukSayisi->setValue(0);
    chkKimlikAracDurumu->setChecked(false);
}

void TCariKimlikPage::FillFromRow() {
    TCariPage::FillFromRow();
    TStoredProc &set = *DataSet();
    const struct {
        QComboBox *Combo;
        const char *Column;
    } letters[] = {{cbxKimlikCinsiyet, "CINSIYET"},
                   {cbxKimlikMedeniHali, "MEDENIHALI"},
                   {cbxKimlikDini, "DINI"},
                   {cbxKimlikEgitimDurumu, "EGITIMDURUMU"}};
    for (const auto &l : letters)
        LoadLetter(l.Combo, set.FieldByName(QLatin1String(l.Column)).Value());
}

void TCariKimlikPage::SetParameters(TStoredProc &ASp) {
    TCariPage::SetParameters(ASp);
    ASp.ParamByName(QStringLiteral("@CINSIYET")) = LetterOf(cbxKimlikCinsiyet);
    ASp.ParamByName(QStringLiteral("@MEDENIHALI")) = LetterOf(cbxKimlikMedeniHali);
    ASp.ParamByName(QStringLiteral("@DINI")) = LetterOf(cbxKimlikDini);
    ASp.ParamByName(QStringLiteral("@EGITIMDURUMU")) = LetterOf(cbxKimlikEgitimDurumu);
    // The staff card keeps its workplace and registry number in the same
    // row: a new row starts without them, a change leaves them as they are.
    if (!HasRow()) {
        ASp.ParamByName(QStringLiteral("@ISYERIADI")) = QString(QLatin1String(""));
        ASp.ParamByName(QStringLiteral("@SSKSICILNO")) = QString(QLatin1String(""));
    }
}

QWidget *TCariKimlikPage::FirstField() const {
    return edtKimlikSeri;
}

// ------------------------------------------------------------------ guarantors

TCariKefilPage::TCariKefilPage(ICariTanimHost &AHost, QWidget *AParent)
    : TCariPage(AHost,
                RowsDef(CariTanimPage::Kefil, "tbsKefil", "Kefil", "CARI_KEFIL", "edtKefilID",
                        "Kefil Kaydedilemedi.!\r\nHata : ",
                        "Silmek İstediğiniz Kefil Bilgisini Çağırınız.!"),
                AParent) {
    edtKefilID = RowIDEdit();
    BindLine(edtKefilSeri, "edtKefilSeri", "KIMLIKSERI", "Kimlik Seri / No");
    BindLine(edtKefilNo, "edtKefilNo", "KIMLIKSERINO", "");
    AddField(QString(), edtKefilNo);
    BindLine(edtKefilTCNo, "edtKefilTCNo", "TCKIMLIKNO", "TC Kimlik No")
        .Required(QStringLiteral("Kefil TC Kimlik No Boş Geçilemez.!"));
    cbxKefilCinsiyet = LetterCombo(kCinsiyet);
    BindControl(cbxKefilCinsiyet, QStringLiteral("cbxKefilCinsiyet"), QStringLiteral("CINSIYET"),
                QStringLiteral("Cinsiyet"))
        .LoadOnly();
    BindLine(edtKefilAdi, "edtKefilAdi", "ADI", "Adı").ShowInGrid(0, QStringLiteral("Adı"));
    BindLine(edtKefilSoyadi, "edtKefilSoyadi", "SOYADI", "Soyadı").ShowInGrid();
    BindLine(edtKefilBabaAdi, "edtKefilBabaAdi", "BABAADI", "Baba Adı");
    BindLine(edtKefilAnaAdi, "edtKefilAnaAdi", "ANAADI", "Ana Adı");
    BindLine(edtKefilDYeri, "edtKefilDYeri", "DOGUMYERI", "Doğum Yeri");
    edtKefilDogumTarihi = DateTextEdit();
    BindControl(edtKefilDogumTarihi, QStringLiteral("edtKefilDogumTarihi"),
                QStringLiteral("DOGUMTARIHI"), QStringLiteral("Doğum Tarihi"));
    BindLine(edtKefilIl, "edtKefilIl", "KAYITLIOLDUGUIL", "İl");
    BindLine(edtKefilIlce, "edtKefilIlce", "KAYITLIOLDUGUILCE", "İlçe");
    BindLine(edtKefilMahalle, "edtKefilMahalle", "MAHALLEKOY", "Mahalle/Köy");
    BindLine(edtKefilCiltNo, "edtKefilCiltNo", "CILTNO", "Cilt No");
    BindLine(edtKefilAileSiraNo, "edtKefilAileSiraNo", "AILESIRANO", "Aile Sıra No");
    BindLine(edtKefilSiraNo, "edtKefilSiraNo", "SIRANO", "Sıra No");
    BindLine(edtKefilVerildigiYer, "edtKefilVerildigiYer", "VERILDIGIYER", "Verildiği Yer");
    BindLine(edtKefilVerilisNedeni, "edtKefilVerilisNedeni", "VERILISNEDENI", "Veriliş Nedeni");
    BindLine(edtKefilKayitNo, "edtKefilKayitNo", "KAYITNO", "Kayıt No");
    edtKefilVerilisTarihi = new TDateEdit;
    BindControl(edtKefilVerilisTarihi, QStringLiteral("edtKefilVerilisTarihi"),
                QStringLiteral("VERILISTARIHI"), QStringLiteral("Veriliş Tarihi"));
    BindLine(edtKefilUyruk, "edtKefilUyruk", "UYRUK", "Uyruk");
    BindLine(edtKefilOncekiSoyadi, "edtKefilOncekiSoyadi", "ONCEKISOYADI", "Önceki Soyadı");
    BindLine(edtKefilEvAdresi, "edtKefilEvAdresi", "EVADRESI", "Ev Adresi");
    BindLine(edtKefilTelefon, "edtKefilTelefon", "TELEFON", "Telefon").ShowInGrid();
    BindLine(edtKefilIsAdresi, "edtKefilIsAdresi", "ISADRESI", "İş Adresi");
    BindLine(edtKefilIsyeriAdi, "edtKefilIsyeriAdi", "ISYERIADI", "İşyeri Adı");
    BindLine(edtKefilDepartman, "edtKefilDepartman", "ISYERIDEPARTMANI", "Departmanı");
    BindLine(edtKefilUnvan, "edtKefilUnvan", "UNVAN", "Ünvanı");
    edtKefilMaasi = new TNumberEdit;
    edtKefilMaasi->SetDecimalPlaces(2);
    BindControl(edtKefilMaasi, QStringLiteral("edtKefilMaasi"), QStringLiteral("MAAS"),
                QStringLiteral("Maaşı"));
    BindLine(edtKefilEMail, "edtKefilEMail", "EMAIL", "EMail");
    edtKefilAciklama = new QPlainTextEdit;
    BindControl(edtKefilAciklama, QStringLiteral("edtKefilAciklama"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("Açıklama"));
    ApplyDeclaration();
    Grid()->SetColumns(Bindings().GridColumns());
    ClearPage();
}

void TCariKefilPage::ClearPage() {
    TCariPage::ClearPage();
    edtKefilDogumTarihi->setText(Today());
    edtKefilVerilisTarihi->SetDate(QDate::currentDate());
    ClearLetter(cbxKefilCinsiyet);
    edtKefilMaasi->SetValue(0);
    edtKefilNo->setText(QStringLiteral("0"));
}

void TCariKefilPage::FillFromRow() {
    TCariPage::FillFromRow();
    LoadLetter(cbxKefilCinsiyet, DataSet()->FieldByName(QStringLiteral("CINSIYET")).Value());
}

void TCariKefilPage::SetParameters(TStoredProc &ASp) {
    TCariPage::SetParameters(ASp);
    ASp.ParamByName(QStringLiteral("@CINSIYET")) = LetterOf(cbxKefilCinsiyet);
}

QWidget *TCariKefilPage::FirstField() const {
    return edtKefilSeri;
}
