#include "accounts/branches/SubeLists.h"
#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "core/db/StoredProc.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// The one-letter choices: the item shown and the letter stored.
struct TLetterItem {
    const char *Text;
    const char *Letter;
};
const TLetterItem kIsyeriTuru[] = {{"Şube", "S"},        {"Çıkış Yeri", "C"}, {"Ajanlık", "A"},
                                   {"İmalat Yeri", "I"}, {"Satış Yeri", "T"}, {"Sair", "R"}};
const TLetterItem kIsyeriTipi[] = {{"Asıl İşveren", "A"}, {"Alt Yüklenici", "Y"}};
const TLetterItem kTehlikeDerecesi[] = {{"Üst", "U"}, {"Normal", "N"}, {"Alt", "A"}};

// A list's stored letter when it shows none of its items: what was loaded,
// saved back as it was unless the user picks an item.
const char *const kStoredLetter = "storedLetter";

template <size_t N>
QComboBox *LetterCombo(QWidget *AParent, const QString &AName, const TLetterItem (&AItems)[N]) {
    auto *combo = new QComboBox(AParent);
    combo->setObjectName(AName);
    for (const TLetterItem &item : AItems)
        combo->addItem(QString::fromUtf8(item.Text), QString::fromLatin1(item.Letter));
    return combo;
}

void SetDefault(QComboBox *ACombo, int AIndex) {
    ACombo->setProperty(kStoredLetter, QVariant());
    ACombo->setCurrentIndex(AIndex);
}

// Shows the item of the stored letter; an empty or unknown letter shows no
// item and is kept for the save.
void LoadLetter(QComboBox *ACombo, const QVariant &AStored) {
    ACombo->setProperty(kStoredLetter, AStored);
    const QString letter = AStored.toString();
    ACombo->setCurrentIndex(letter.isEmpty() ? -1 : ACombo->findData(letter));
}

// The stored value goes back as it came, NULL or empty text alike.
QVariant LetterOf(const QComboBox *ACombo) {
    if (ACombo->currentIndex() < 0)
        return ACombo->property(kStoredLetter);
    return ACombo->currentData().toString();
}

TTanimPageDef DetayDef() {
    TTanimPageDef d;
    d.Index = TfrmSubeTanim::pgDetay;
    d.SheetName = QStringLiteral("tbsDetay");
    d.Caption = QStringLiteral("Şube Detayları");
    d.DataSetName = QStringLiteral("spSubeDetay");
    d.ListProc = QStringLiteral("SP_SUBE_DETAY_LIST;1");
    d.TableName = QStringLiteral("TBL_SUBE_DETAY");
    d.RowIDEditName = QStringLiteral("edtSubeDetayID");
    d.InsertProc = QStringLiteral("SP_SUBE_DETAY_INSERT;1");
    d.UpdateProc = QStringLiteral("SP_SUBE_DETAY_UPDATE;1");
    d.DeleteProc = QStringLiteral("SP_SUBE_DETAY_DELETE;1");
    d.SaveFailurePrefix = QStringLiteral("Detay Kaydedilemedi.!\r\nHata : ");
    d.DeleteWithoutRowText = QStringLiteral("Silmek İstediğiniz Detayı Çağırınız.!");
    d.ParentColumn = QStringLiteral("SUBEID");
    return d;
}

// The captions over the registry boxes: the first box of each group and its
// number of boxes.
struct TSicilGroup {
    const char *Caption;
    int First;
    int Count;
};
const TSicilGroup kSicilGroups[] = {{"M", 0, 1},
                                    {"İŞ KOLU", 1, 4},
                                    {"ÜNİTE KODU / YENİ ESKİ", 5, 4},
                                    {"İŞ YERİ SIRA NUMARASI", 9, 7},
                                    {"İL KODU", 16, 3},
                                    {"İLÇE KODU", 19, 2},
                                    {"KONT NO", 21, 2},
                                    {"ARACI KODU", 23, 3}};
} // namespace

TSubeDetayPage::TSubeDetayPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, DetayDef(), AParent) {
    QWidget *panel = EntryPanel();
    auto edit = [&](const char *AName, const char *ACaption, int AMaxLength) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(AName));
        e->setMaxLength(AMaxLength);
        AddField(QString::fromUtf8(ACaption), e);
        return e;
    };
    auto lookup = [&](const char *AName, const char *ACaption, const char *AIDName,
                      QLineEdit *&AIDEdit) {
        auto *e = new TLookupEdit(panel);
        e->setObjectName(QLatin1String(AName));
        e->setReadOnly(true);
        AIDEdit = AddHiddenEdit(QLatin1String(AIDName));
        AddField(QString::fromUtf8(ACaption), e);
        return e;
    };

    // The registry number first: the new button puts the focus into box 1.
    auto *sicil = new QWidget(panel);
    sicil->setObjectName(QStringLiteral("pnlSicil"));
    auto *grid = new QGridLayout(sicil);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(1);
    for (const TSicilGroup &group : kSicilGroups) {
        auto *caption = new QLabel(QString::fromUtf8(group.Caption), sicil);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, group.First, 1, group.Count);
    }
    for (int i = 0; i < kSicilBoxes; ++i) {
        edtSicil[i] = new QLineEdit(sicil);
        edtSicil[i]->setObjectName(QStringLiteral("edtSicil%1").arg(i + 1));
        edtSicil[i]->setMaxLength(1);
        edtSicil[i]->setFixedWidth(22);
        edtSicil[i]->setAlignment(Qt::AlignCenter);
        edtSicil[i]->installEventFilter(this);
        grid->addWidget(edtSicil[i], 1, i);
    }
    AddField(QStringLiteral("SSK Sicil No"), sicil);

    edtUnvan = edit("edtUnvan", "İşyeri Ünvanı", 200);
    edtIsTanimi = edit("edtIsTanimi", "Yapılan İş", 200);
    edtMersisNo = edit("edtMersisNo", "Mersis No", 20);
    edtIskurNo = edit("edtIskurNo", "İşkur No", 20);
    edtTCKimlikNo = edit("edtTCKimlikNo", "TC Kimlik No", 20);
    cbxIsyeriTuru = LetterCombo(panel, QStringLiteral("cbxIsyeriTuru"), kIsyeriTuru);
    AddField(QStringLiteral("İşyeri Türü"), cbxIsyeriTuru);
    cbxIsyeriTipi = LetterCombo(panel, QStringLiteral("cbxIsyeriTipi"), kIsyeriTipi);
    AddField(QStringLiteral("İşyeri Tipi"), cbxIsyeriTipi);
    edtSSKSube = edit("edtSSKSube", "SSK Şube", 50);
    edtIseBaslamaTarihi = new TDateEdit(panel);
    edtIseBaslamaTarihi->setObjectName(QStringLiteral("edtIseBaslamaTarihi"));
    AddField(QStringLiteral("İşe Baş.Tarihi"), edtIseBaslamaTarihi);
    edtIsinBitisTarihi = new TDateEdit(panel);
    edtIsinBitisTarihi->setObjectName(QStringLiteral("edtIsinBitisTarihi"));
    AddField(QStringLiteral("İşin Bit.Tarihi"), edtIsinBitisTarihi);
    edtVergiDairesi = edit("edtVergiDairesi", "Vergi Dairesi", 50);
    edtVergiNo = edit("edtVergiNo", "Vergi No", 20);

    edtCSGBIsKolu = lookup("edtCSGBIsKolu", "ÇSGB İş Kolu", "edtCSGBIsKoluID", edtCSGBIsKoluID);
    connect(edtCSGBIsKolu, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstMuhasebeCSGBIsKolu list(this, &Connection());
        TakeChoice(PickFromList(list, QStringLiteral("ID"), QStringLiteral("ACIKLAMA")),
                   edtCSGBIsKoluID, edtCSGBIsKolu);
    });
    edtIGIAIsKolu =
        lookup("edtIGIAIsKolu", "İşe Gir.Ayr.İş Kolu", "edtIGIAIsKoluID", edtIGIAIsKoluID);
    connect(edtIGIAIsKolu, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstMuhasebeIGIAIsKolu list(this, &Connection());
        TakeChoice(PickFromList(list, QStringLiteral("ID"), QStringLiteral("ACIKLAMA")),
                   edtIGIAIsKoluID, edtIGIAIsKolu);
    });

    edtTehlikeSinifi = new QSpinBox(panel);
    edtTehlikeSinifi->setObjectName(QStringLiteral("edtTehlikeSinifi"));
    edtTehlikeSinifi->setRange(1, 12);
    AddField(QStringLiteral("Tehlike Sınıfı"), edtTehlikeSinifi);
    cbxTehlikeDerecesi = LetterCombo(panel, QStringLiteral("cbxTehlikeDerecesi"), kTehlikeDerecesi);
    AddField(QStringLiteral("Tehlike Derecesi"), cbxTehlikeDerecesi);
    edtPrimOrani = new TNumberEdit(panel);
    edtPrimOrani->setObjectName(QStringLiteral("edtPrimOrani"));
    edtPrimOrani->SetDecimalPlaces(2);
    AddField(QStringLiteral("Prim Oranı"), edtPrimOrani);
    edtGunlukCalismaSaati = new TNumberEdit(panel);
    edtGunlukCalismaSaati->setObjectName(QStringLiteral("edtGunlukCalismaSaati"));
    edtGunlukCalismaSaati->SetDecimalPlaces(2);
    AddField(QStringLiteral("Gün.Çalışma Saati"), edtGunlukCalismaSaati);
    edtBolumAdi = lookup("edtBolumAdi", "Bölüm Adı", "edtBolumID", edtBolumID);
    connect(edtBolumAdi, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstMuhasebeIsyeriBolum list(this, &Connection());
        TakeChoice(PickFromList(list, QStringLiteral("ID"), QStringLiteral("BOLUMADI")), edtBolumID,
                   edtBolumAdi);
    });

    Grid()->SetColumns({TListColumn{QStringLiteral("UNVAN"), QStringLiteral("İşyeri Ünvanı")},
                        TListColumn{QStringLiteral("SSKSICILNO"), QStringLiteral("SSK Sicil No")},
                        TListColumn{QStringLiteral("SSKSUBE"), QStringLiteral("SSK Şube")},
                        TListColumn{QStringLiteral("BOLUMADI"), QStringLiteral("Bölüm Adı")},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("SUBEID"), QString(), 0, false}});
    ClearPage();
}

QString TSubeDetayPage::SicilNo() const {
    QString joined;
    for (const QLineEdit *box : edtSicil)
        joined += box->text();
    return joined;
}

void TSubeDetayPage::SetSicilNo(const QString &ASicilNo) {
    for (int i = 0; i < kSicilBoxes; ++i)
        edtSicil[i]->setText(i < ASicilNo.size() ? QString(ASicilNo.at(i)) : QString());
}

void TSubeDetayPage::ClearPage() {
    for (QLineEdit *e : {edtUnvan, edtIsTanimi, edtMersisNo, edtIskurNo, edtTCKimlikNo, edtSSKSube,
                         edtVergiDairesi, edtVergiNo, static_cast<QLineEdit *>(edtCSGBIsKolu),
                         edtCSGBIsKoluID, static_cast<QLineEdit *>(edtIGIAIsKolu), edtIGIAIsKoluID,
                         static_cast<QLineEdit *>(edtBolumAdi), edtBolumID})
        e->clear();
    SetSicilNo(QString());
    SetDefault(cbxIsyeriTuru, 0);
    SetDefault(cbxIsyeriTipi, 0);
    SetDefault(cbxTehlikeDerecesi, 1);
    edtIseBaslamaTarihi->SetDate(QDate::currentDate());
    edtIsinBitisTarihi->SetDate(QDate::currentDate());
    edtTehlikeSinifi->setValue(1);
    edtPrimOrani->SetValue(0);
    edtGunlukCalismaSaati->SetValue(7.5);
}

void TSubeDetayPage::FillFromRow() {
    TStoredProc &set = *DataSet();
    auto text = [&set](const char *AField) {
        return set.FieldByName(QLatin1String(AField)).AsString();
    };
    edtUnvan->setText(text("UNVAN"));
    edtIsTanimi->setText(text("ISTANIMI"));
    edtMersisNo->setText(text("MERSISNO"));
    edtIskurNo->setText(text("ISKURNO"));
    edtTCKimlikNo->setText(text("TCKIMLIKNO"));
    edtSSKSube->setText(text("SSKSUBE"));
    edtVergiDairesi->setText(text("VERGIDAIRESI"));
    edtVergiNo->setText(text("VERGINO"));
    // Every list shows what this row stores, never what the row shown before
    // left in it.
    LoadLetter(cbxIsyeriTuru, set.FieldByName(QStringLiteral("ISYERITURU")).Value());
    LoadLetter(cbxIsyeriTipi, set.FieldByName(QStringLiteral("ISYERITIPI")).Value());
    LoadLetter(cbxTehlikeDerecesi, set.FieldByName(QStringLiteral("TEHLIKEDERECESI")).Value());
    edtIseBaslamaTarihi->SetDate(
        set.FieldByName(QStringLiteral("ISEBASLAMATARIHI")).Value().toDate());
    edtIsinBitisTarihi->SetDate(
        set.FieldByName(QStringLiteral("ISINBITISTARIHI")).Value().toDate());
    edtCSGBIsKoluID->setText(text("CSGBISKOLUID"));
    edtCSGBIsKolu->setText(text("CSGBISKOLU"));
    edtIGIAIsKoluID->setText(text("IGIAISKOLUID"));
    edtIGIAIsKolu->setText(text("IGIAISKOLU"));
    SetSicilNo(text("SSKSICILNO"));
    edtTehlikeSinifi->setValue(set.FieldByName(QStringLiteral("TEHLIKESINIFI")).AsInteger());
    edtPrimOrani->SetDecimal(set.FieldByName(QStringLiteral("PRIMORANI")).AsDecimal());
    edtGunlukCalismaSaati->SetDecimal(
        set.FieldByName(QStringLiteral("GUNLUKCALISMASAATI")).AsDecimal());
    edtBolumID->setText(text("BOLUMID"));
    edtBolumAdi->setText(text("BOLUMADI"));
}

bool TSubeDetayPage::CheckPage() {
    // A partly filled number is taken; only all boxes empty is refused.
    if (SicilNo().trimmed().isEmpty())
        return Refuse(QStringLiteral("SSK Sicil No Boş Geçilemez.!"));
    if (edtCSGBIsKoluID->text().trimmed().isEmpty() || edtIGIAIsKoluID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("İş Kolları Boş Geçilemez.!"));
    if (edtBolumID->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("Bölüm Bilgisi Boş Geçilemez.!"));
    return true;
}

void TSubeDetayPage::SetParameters(TStoredProc &ASp) {
    auto put = [&ASp](const char *AParam, const QVariant &AValue) {
        ASp.ParamByName(QLatin1String(AParam)) = AValue;
    };
    put("@UNVAN", edtUnvan->text());
    put("@MERSISNO", edtMersisNo->text());
    put("@ISTANIMI", edtIsTanimi->text());
    put("@ISEBASLAMATARIHI", edtIseBaslamaTarihi->IsEmpty()
                                 ? QVariant()
                                 : QVariant(edtIseBaslamaTarihi->Date().startOfDay()));
    put("@ISINBITISTARIHI", edtIsinBitisTarihi->IsEmpty()
                                ? QVariant()
                                : QVariant(edtIsinBitisTarihi->Date().startOfDay()));
    put("@ISKURNO", edtIskurNo->text());
    put("@CSGBISKOLUID", edtCSGBIsKoluID->text().trimmed().toLongLong());
    put("@IGIAISKOLUID", edtIGIAIsKoluID->text().trimmed().toLongLong());
    put("@TCKIMLIKNO", edtTCKimlikNo->text());
    put("@VERGINO", edtVergiNo->text());
    put("@VERGIDAIRESI", edtVergiDairesi->text());
    put("@SSKSICILNO", SicilNo());
    put("@SSKSUBE", edtSSKSube->text());
    put("@TEHLIKESINIFI", edtTehlikeSinifi->value());
    put("@PRIMORANI", QVariant::fromValue(edtPrimOrani->Decimal()));
    put("@GUNLUKCALISMASAATI", QVariant::fromValue(edtGunlukCalismaSaati->Decimal()));
    put("@BOLUMID", edtBolumID->text().trimmed().toLongLong());
    put("@ISYERITURU", LetterOf(cbxIsyeriTuru));
    put("@ISYERITIPI", LetterOf(cbxIsyeriTipi));
    put("@TEHLIKEDERECESI", LetterOf(cbxTehlikeDerecesi));
}

QWidget *TSubeDetayPage::FirstField() const {
    edtSicil[0]->selectAll();
    return edtSicil[0];
}

bool TSubeDetayPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        for (int i = 0; i < kSicilBoxes; ++i) {
            if (AWatched != edtSicil[i])
                continue;
            auto *key = static_cast<QKeyEvent *>(AEvent);
            const bool digit = key->text().size() == 1 && key->text().at(0).isDigit();
            if (!digit && key->key() != Qt::Key_Backspace)
                break;
            // A digit or Backspace fills or empties the box and moves on to
            // the next control, the next box's text selected.
            edtSicil[i]->setText(digit ? key->text() : QString());
            if (i + 1 < kSicilBoxes) {
                edtSicil[i + 1]->setFocus();
                edtSicil[i + 1]->selectAll();
            } else {
                edtSicil[i]->nextInFocusChain()->setFocus();
            }
            return true;
        }
    }
    return TTanimPage::eventFilter(AWatched, AEvent);
}
