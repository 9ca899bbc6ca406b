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
// A one-letter choice: the items shown and, for each, the letters that select
// it, the first of them the one stored. A letter none of them takes shows no
// item and is saved back as it came unless the user picks one.
struct TLetterList {
    QStringList Items;
    // Runs parallel to Items: entry n holds the letters of item n, so both lists need the same
    // length. In kCinsiyet the entry "KB" belongs to the second item, so a stored "B" shows "K".
    QStringList Letters;
};
const TLetterList kCinsiyet{{"E", "K"}, {"E", "KB"}}; // older rows keep "B" for "K"
// The same letter can stand for different things from list to list: "B" selects "Bekar" here but
// the second item of kCinsiyet, so a column has to stay with its own list.
const TLetterList kMedeniHali{{"Evli", "Bekar", "Dul"}, {"E", "B", "D"}};
const TLetterList kDini{{"İslam", "Hristiyan", "Yahudi", "Diğer"}, {"İ", "H", "Y", "D"}};
// The letters include İ and Ü, so this source has to stay in UTF-8, which is how QString reads
// narrow literals; in another encoding the letters would no longer match the stored ones.
const TLetterList kEgitim{{"İlkokul", "Ortaokul", "Lise", "Yüksekokul", "Üniversite"},
                          {"İ", "O", "L", "Y", "Ü"}};

// Uses only the Items half of the list. The Letters half goes to the binding through Letters() in
// the page constructors, and both calls must name the same list, otherwise the shown item and the
// stored letter drift apart.
QComboBox *LetterCombo(const TLetterList &AList) {
    auto *combo = new QComboBox;
    combo->addItems(AList.Items);
    return combo;
}

// Gives text, not a date, because the birth date edits are plain line edits. The result has to fit
// their 99.99.9999 mask: in a day-month-year format, 5 March 2024 must come as 05.03.2024, ten
// characters with the leading zeros. The pages pass it to Initial() as a function, uncalled, so
// their own code does not fix the date while the page is being built.
QVariant Today() {
    return QDate::currentDate().toString(ShortDateFormat());
}

// For the TDateEdit controls: a date and time at the start of today, so the default carries no
// time of day from the moment it was asked for. Asked at 14:35, it still gives the start of that
// day, normally 00:00.
QVariant TodayStart() {
    return QDate::currentDate().startOfDay();
}

// The mask asks for a digit in each of eight places and supplies the dots itself. With nothing
// typed, text() gives the two dots alone, so a test for empty text does not recognise a blank
// date.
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
    // The member is another pointer to the base page's row ID edit, not a control of its own.
    edtKimlikID = RowIDEdit();
    // BindLine sets the edit member itself, whereas BindControl gets a control made just before
    // it. Both tie a control to a column of the row, so a column renamed in the database has to be
    // renamed here as well.
    BindLine(edtKimlikSeri, "edtKimlikSeri", "KIMLIKSERI", "Kimlik Seri / No");
    // The caption of the edit before names both the series and the number, so this one is placed
    // by its own AddField without a caption. BindLine has to come first, as it fills the pointer
    // that AddField receives.
    BindLine(edtKimlikNo, "edtKimlikNo", "KIMLIKSERINO", "").Initial(QStringLiteral("0"));
    AddField(QString(), edtKimlikNo);
    BindLine(edtKimlikTCNo, "edtKimlikTCNo", "TCKIMLIKNO", "TC Kimlik No")
        .Required(QStringLiteral("TC Kimlik No Boş Geçilemez.!"));
    cbxKimlikCinsiyet = LetterCombo(kCinsiyet);
    BindControl(cbxKimlikCinsiyet, QStringLiteral("cbxKimlikCinsiyet"), QStringLiteral("CINSIYET"),
                QStringLiteral("Cinsiyet"))
        .Letters(kCinsiyet.Letters, TUnknownLetter::NoItem);
    BindLine(edtKimlikAdi, "edtKimlikAdi", "ADI", "Adı");
    BindLine(edtKimlikSoyadi, "edtKimlikSoyadi", "SOYADI", "Soyadı");
    BindLine(edtKimlikBabaAdi, "edtKimlikBabaAdi", "BABAADI", "Baba Adı");
    BindLine(edtKimlikAnaAdi, "edtKimlikAnaAdi", "ANAADI", "Ana Adı");
    BindLine(edtKimlikDYeri, "edtKimlikDYeri", "DOGUMYERI", "Doğum Yeri");
    // The birth date is edited as masked text, unlike the issue date and the wedding anniversary,
    // which use TDateEdit. The initial value has to match the control: Today gives text,
    // TodayStart a date and time.
    edtKimlikDogumTarihi = DateTextEdit();
    BindControl(edtKimlikDogumTarihi, QStringLiteral("edtKimlikDogumTarihi"),
                QStringLiteral("DOGUMTARIHI"), QStringLiteral("Doğum Tarihi"))
        .Initial(Today);
    cbxKimlikMedeniHali = LetterCombo(kMedeniHali);
    BindControl(cbxKimlikMedeniHali, QStringLiteral("cbxKimlikMedeniHali"),
                QStringLiteral("MEDENIHALI"), QStringLiteral("Medeni Hali"))
        .Letters(kMedeniHali.Letters, TUnknownLetter::NoItem);
    cbxKimlikDini = LetterCombo(kDini);
    BindControl(cbxKimlikDini, QStringLiteral("cbxKimlikDini"), QStringLiteral("DINI"),
                QStringLiteral("Dini"))
        .Letters(kDini.Letters, TUnknownLetter::NoItem);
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
                QStringLiteral("VERILISTARIHI"), QStringLiteral("Veriliş Tarihi"))
        .Initial(TodayStart);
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
                QStringLiteral("Maaşı"))
        .Initial(0);
    BindLine(edtKimlikEMail, "edtKimlikEMail", "EMAIL", "E-Posta Adresi");
    edtKimlikEvlilikYildonumu = new TDateEdit;
    BindControl(edtKimlikEvlilikYildonumu, QStringLiteral("edtKimlikEvlilikYildonumu"),
                QStringLiteral("EVLILIKYILDONUMU"), QStringLiteral("Evlilik Yıldönümü"))
        .Initial(TodayStart);
    edtKimlikCocukSayisi = new QSpinBox;
    // QSpinBox clamps whatever is set outside its range: 120 would show as 99.
    edtKimlikCocukSayisi->setRange(0, 99);
    BindControl(edtKimlikCocukSayisi, QStringLiteral("edtKimlikCocukSayisi"),
                QStringLiteral("COCUKSAYISI"), QStringLiteral("Çocuk Sayısı"));
    chkKimlikAracDurumu = new QCheckBox(QStringLiteral("Var"));
    BindControl(chkKimlikAracDurumu, QStringLiteral("chkKimlikAracDurumu"),
                QStringLiteral("ARACDURUMU"), QStringLiteral("Araç Durumu"));
    cbxKimlikEgitimDurumu = LetterCombo(kEgitim);
    BindControl(cbxKimlikEgitimDurumu, QStringLiteral("cbxKimlikEgitimDurumu"),
                QStringLiteral("EGITIMDURUMU"), QStringLiteral("Eğitim Durumu"))
        .Letters(kEgitim.Letters, TUnknownLetter::NoItem);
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
    // The outer and inner door numbers share the caption "Dış / İç Kapı No" of the edit before;
    // the slash is the label of this second edit.
    AddField(QStringLiteral("/"), edtKimlikAdresIcKapiNo);
    BindLine(edtKimlikAdresPostaKodu, "edtKimlikAdresPostaKodu", "EVADRESPOSTAKODU", "Posta Kodu");
    BindLine(edtKimlikCepTel, "edtKimlikCepTel", "EVADRESCEPTELEFONU", "Cep Telefonu");
    // Comes after the last binding, and ClearPage after that, so that the page starts out with the
    // initial values declared above.
    ApplyDeclaration();
    // One row a time: the page shows no grid.
    Grid()->hide();
    ClearPage();
}

// Adds, after the base version has run, two values that no control on this page is bound to. The
// guarantor page differs here: it binds ISYERIADI to an edit of its own.
void TCariKimlikPage::SetParameters(TStoredProc &ASp) {
    TCariPage::SetParameters(ASp);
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
    BindLine(edtKefilNo, "edtKefilNo", "KIMLIKSERINO", "").Initial(QStringLiteral("0"));
    AddField(QString(), edtKefilNo);
    BindLine(edtKefilTCNo, "edtKefilTCNo", "TCKIMLIKNO", "TC Kimlik No")
        .Required(QStringLiteral("Kefil TC Kimlik No Boş Geçilemez.!"));
    // Shares kCinsiyet with the identity page, so a change to that list reaches the CINSIYET
    // column of both pages.
    cbxKefilCinsiyet = LetterCombo(kCinsiyet);
    BindControl(cbxKefilCinsiyet, QStringLiteral("cbxKefilCinsiyet"), QStringLiteral("CINSIYET"),
                QStringLiteral("Cinsiyet"))
        .Letters(kCinsiyet.Letters, TUnknownLetter::NoItem);
    // ShowInGrid marks a binding as a grid column; the name, the surname and the telephone are the
    // three marked on this page. To add a column, mark its binding rather than change the grid.
    BindLine(edtKefilAdi, "edtKefilAdi", "ADI", "Adı").ShowInGrid(0, QStringLiteral("Adı"));
    BindLine(edtKefilSoyadi, "edtKefilSoyadi", "SOYADI", "Soyadı").ShowInGrid();
    BindLine(edtKefilBabaAdi, "edtKefilBabaAdi", "BABAADI", "Baba Adı");
    BindLine(edtKefilAnaAdi, "edtKefilAnaAdi", "ANAADI", "Ana Adı");
    BindLine(edtKefilDYeri, "edtKefilDYeri", "DOGUMYERI", "Doğum Yeri");
    edtKefilDogumTarihi = DateTextEdit();
    BindControl(edtKefilDogumTarihi, QStringLiteral("edtKefilDogumTarihi"),
                QStringLiteral("DOGUMTARIHI"), QStringLiteral("Doğum Tarihi"))
        .Initial(Today);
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
                QStringLiteral("VERILISTARIHI"), QStringLiteral("Veriliş Tarihi"))
        .Initial(TodayStart);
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
                QStringLiteral("Maaşı"))
        .Initial(0);
    BindLine(edtKefilEMail, "edtKefilEMail", "EMAIL", "EMail");
    edtKefilAciklama = new QPlainTextEdit;
    BindControl(edtKefilAciklama, QStringLiteral("edtKefilAciklama"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("Açıklama"));
    ApplyDeclaration();
    // The columns are collected from the bindings, so this has to follow the last ShowInGrid(); a
    // field marked later would be missing from the grid.
    Grid()->SetColumns(Bindings().GridColumns());
    ClearPage();
}

QWidget *TCariKefilPage::FirstField() const {
    return edtKefilSeri;
}
