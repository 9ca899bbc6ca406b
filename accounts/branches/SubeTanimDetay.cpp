/*
 * Builds the page for a branch's workplace record and makes 26 one-character boxes behave as a
 * single field. Small factories in the constructor create and bind the ordinary edits, letter
 * lists, dates, numbers and lookups, while a value adapter ties the boxes to the column SSKSICILNO
 * through SicilNo and SetSicilNo. The event filter takes digits and Backspace in the boxes and
 * moves the focus on. CheckPage refuses a blank number before the base checks run. The boxes must
 * exist before the page is cleared at the end of the constructor, since the adapter writes to
 * them.
 */
#include "accounts/branches/SubeLists.h"
#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/text/Decimal.h"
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
// The one-letter lists: the item shown and the letter stored, in item order.
struct TLetterItem {
    // UTF-8 text, decoded with fromUtf8 in LetterCombo; a Latin-1 decoding would spoil letters
    // such as Ş and İ.
    const char *Text;
    const char *Letter;
};
// The letter is what the row stores, so changing one here would cut off the rows already saved
// with it. It need not be the initial of the text: Satış Yeri is stored as T, while S stands for
// Şube.
const TLetterItem kIsyeriTuru[] = {{"Şube", "S"},        {"Çıkış Yeri", "C"}, {"Ajanlık", "A"},
                                   {"İmalat Yeri", "I"}, {"Satış Yeri", "T"}, {"Sair", "R"}};
const TLetterItem kIsyeriTipi[] = {{"Asıl İşveren", "A"}, {"Alt Yüklenici", "Y"}};
// Letters have to be distinct within one list, not across lists: A means Alt here, Asıl İşveren in
// the list above and Ajanlık in the first.
const TLetterItem kTehlikeDerecesi[] = {{"Üst", "U"}, {"Normal", "N"}, {"Alt", "A"}};

// Taking the array by reference lets the compiler deduce N, so a list can grow without a count or
// an end marker beside it.
template <size_t N> QComboBox *LetterCombo(const TLetterItem (&AItems)[N]) {
    auto *combo = new QComboBox;
    for (const TLetterItem &item : AItems)
        combo->addItem(QString::fromUtf8(item.Text));
    return combo;
}

// Walks the array in the same order as LetterCombo, which is what makes an item's index find its
// letter: kTehlikeDerecesi gives U, N, A, so item 1, Normal, matches N.
template <size_t N> QStringList LettersOf(const TLetterItem (&AItems)[N]) {
    QStringList letters;
    for (const TLetterItem &item : AItems)
        letters << QString::fromLatin1(item.Letter);
    return letters;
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
    // Zero-based, because it is also the grid column. Object names count from 1, so a group with
    // First 5 begins at the box named edtSicil6.
    int First;
    int Count;
};
// The groups follow one another without gap or overlap, each First being the previous First plus
// its Count. The counts 1, 4, 4, 7, 3, 2, 2 and 3 add up to 26, the value of kSicilBoxes, and must
// go on doing so if a group changes.
const TSicilGroup kSicilGroups[] = {{"M", 0, 1},
                                    {"İŞ KOLU", 1, 4},
                                    {"ÜNİTE KODU / YENİ ESKİ", 5, 4},
                                    {"İŞ YERİ SIRA NUMARASI", 9, 7},
                                    {"İL KODU", 16, 3},
                                    {"İLÇE KODU", 19, 2},
                                    {"KONT NO", 21, 2},
                                    {"ARACI KODU", 23, 3}};
} // namespace

// The factories below capture by reference and are used while the constructor runs. Each returns
// the control it has bound, so that creating, binding and storing a member stay together in one
// line.
TSubeDetayPage::TSubeDetayPage(ITanimPageHost &AHost, QWidget *AParent)
    : TTanimPage(AHost, DetayDef(), AParent) {
    QWidget *panel = EntryPanel();
    auto edit = [&](const char *AName, const char *AColumn, const char *ACaption, int AMaxLength) {
        auto *e = new QLineEdit;
        // QLineEdit also cuts text set from code to this length, so the limit must not fall below
        // the length the stored values can have.
        e->setMaxLength(AMaxLength);
        BindControl(e, QLatin1String(AName), QLatin1String(AColumn), QString::fromUtf8(ACaption));
        return e;
    };
    // Every list shows what the row stores, never what the row shown before
    // left in it; an empty or unknown letter shows no item and is saved back
    // as it came.
    auto letters = [&]<size_t N>(const char *AName, const char *AColumn, const char *ACaption,
                                 const TLetterItem(&AItems)[N], const char *AInitial) {
        // The initial value is given as the stored letter and not as the item's text or index: "S"
        // stands for Şube in the workplace kinds.
        QComboBox *combo = LetterCombo(AItems);
        BindControl(combo, QLatin1String(AName), QLatin1String(AColumn),
                    QString::fromUtf8(ACaption))
            .Letters(LettersOf(AItems), TUnknownLetter::NoItem)
            .Initial(QString::fromLatin1(AInitial));
        return combo;
    };
    // The initial value is a function, not a fixed date, so today can be worked out when the value
    // is asked for instead of when the page is built.
    auto date = [&](const char *AName, const char *AColumn, const char *ACaption) {
        auto *e = new TDateEdit;
        BindControl(e, QLatin1String(AName), QLatin1String(AColumn), QString::fromUtf8(ACaption))
            .Initial([] { return QVariant(QDate::currentDate().startOfDay()); });
        return e;
    };
    // The three lists are taken from only; each of them is required.
    auto lookup = [&](const char *AName, const char *ACaption, const char *AColumn,
                      const char *AIDName, const char *AIDColumn) -> TLookupField & {
        // The reference, and the return type spelled out above, matter: without it the lambda
        // would return a copy, and the List and Required chained by the callers would not reach
        // the field that was added.
        TLookupField &field =
            AddLookup(QLatin1String(AName), QString::fromUtf8(ACaption), QLatin1String(AColumn),
                      QLatin1String(AIDName), QLatin1String(AIDColumn));
        field.NameEdit()->setReadOnly(true);
        return field;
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
        // First is the column and Count the number of columns covered: İŞ KOLU starts in column 1
        // and spans 4, lying over columns 1 to 4.
        grid->addWidget(caption, 0, group.First, 1, group.Count);
    }
    for (int i = 0; i < kSicilBoxes; ++i) {
        edtSicil[i] = new QLineEdit(sicil);
        edtSicil[i]->setObjectName(QStringLiteral("edtSicil%1").arg(i + 1));
        // One character per box is what lets SetSicilNo match a position in the stored text with a
        // box.
        edtSicil[i]->setMaxLength(1);
        edtSicil[i]->setFixedWidth(22);
        edtSicil[i]->setAlignment(Qt::AlignCenter);
        // Brings the key presses of the box to eventFilter below, which recognises the box by its
        // pointer.
        edtSicil[i]->installEventFilter(this);
        grid->addWidget(edtSicil[i], 1, i);
    }
    // The value lives in the boxes and not in the bound widget, so the four functions ignore the
    // widget passed in and work through the page. Blank trims the joined text, as CheckPage does,
    // so boxes holding nothing but spaces count as empty.
    TValueAdapter sicilNo;
    sicilNo.Read = [this](const QWidget *) -> QVariant { return SicilNo(); };
    sicilNo.Write = [this](QWidget *, const TField &AValue) { SetSicilNo(AValue.AsString()); };
    sicilNo.Blank = [this](const QWidget *) { return SicilNo().trimmed().isEmpty(); };
    sicilNo.Clear = [this](QWidget *) { SetSicilNo(QString()); };
    BindControl(sicil, sicil->objectName(), QStringLiteral("SSKSICILNO"),
                QStringLiteral("SSK Sicil No"))
        .Adapt(std::move(sicilNo));

    edtUnvan = edit("edtUnvan", "UNVAN", "İşyeri Ünvanı", 200);
    edtIsTanimi = edit("edtIsTanimi", "ISTANIMI", "Yapılan İş", 200);
    edtMersisNo = edit("edtMersisNo", "MERSISNO", "Mersis No", 20);
    edtIskurNo = edit("edtIskurNo", "ISKURNO", "İşkur No", 20);
    edtTCKimlikNo = edit("edtTCKimlikNo", "TCKIMLIKNO", "TC Kimlik No", 20);
    cbxIsyeriTuru = letters("cbxIsyeriTuru", "ISYERITURU", "İşyeri Türü", kIsyeriTuru, "S");
    cbxIsyeriTipi = letters("cbxIsyeriTipi", "ISYERITIPI", "İşyeri Tipi", kIsyeriTipi, "A");
    edtSSKSube = edit("edtSSKSube", "SSKSUBE", "SSK Şube", 50);
    edtIseBaslamaTarihi = date("edtIseBaslamaTarihi", "ISEBASLAMATARIHI", "İşe Baş.Tarihi");
    edtIsinBitisTarihi = date("edtIsinBitisTarihi", "ISINBITISTARIHI", "İşin Bit.Tarihi");
    edtVergiDairesi = edit("edtVergiDairesi", "VERGIDAIRESI", "Vergi Dairesi", 50);
    edtVergiNo = edit("edtVergiNo", "VERGINO", "Vergi No", 20);

    const QString isKollari = QStringLiteral("İş Kolları Boş Geçilemez.!");
    TLookupField &csgb =
        lookup("edtCSGBIsKolu", "ÇSGB İş Kolu", "CSGBISKOLU", "edtCSGBIsKoluID", "CSGBISKOLUID")
            .List<TfrmlstMuhasebeCSGBIsKolu>(QStringLiteral("ACIKLAMA"))
            .Required(isKollari);
    edtCSGBIsKolu = csgb.NameEdit();
    edtCSGBIsKoluID = csgb.IDEdit();
    TLookupField &igia = lookup("edtIGIAIsKolu", "İşe Gir.Ayr.İş Kolu", "IGIAISKOLU",
                                "edtIGIAIsKoluID", "IGIAISKOLUID")
                             .List<TfrmlstMuhasebeIGIAIsKolu>(QStringLiteral("ACIKLAMA"))
                             .Required(isKollari);
    edtIGIAIsKolu = igia.NameEdit();
    edtIGIAIsKoluID = igia.IDEdit();

    edtTehlikeSinifi = new QSpinBox;
    // A spin box has no empty state and clamps what is set from code: 0 would become 1 and 15
    // would become 12.
    edtTehlikeSinifi->setRange(1, 12);
    BindControl(edtTehlikeSinifi, QStringLiteral("edtTehlikeSinifi"),
                QStringLiteral("TEHLIKESINIFI"), QStringLiteral("Tehlike Sınıfı"))
        .Initial(1);
    cbxTehlikeDerecesi =
        letters("cbxTehlikeDerecesi", "TEHLIKEDERECESI", "Tehlike Derecesi", kTehlikeDerecesi, "N");
    // The initial value travels as a TDecimal inside the QVariant, so it does not pass through
    // binary floating point on the way.
    auto number = [&](const char *AName, const char *AColumn, const char *ACaption,
                      const TDecimal &AInitial) {
        auto *e = new TNumberEdit;
        e->SetDecimalPlaces(2);
        BindControl(e, QLatin1String(AName), QLatin1String(AColumn), QString::fromUtf8(ACaption))
            .Initial(QVariant::fromValue(AInitial));
        return e;
    };
    edtPrimOrani = number("edtPrimOrani", "PRIMORANI", "Prim Oranı", TDecimal());
    edtGunlukCalismaSaati = number("edtGunlukCalismaSaati", "GUNLUKCALISMASAATI",
                                   "Gün.Çalışma Saati", TDecimal::FromParts(75, 1));
    TLookupField &bolum = lookup("edtBolumAdi", "Bölüm Adı", "BOLUMADI", "edtBolumID", "BOLUMID")
                              .List<TfrmlstMuhasebeIsyeriBolum>(QStringLiteral("BOLUMADI"))
                              .Required(QStringLiteral("Bölüm Bilgisi Boş Geçilemez.!"));
    edtBolumAdi = bolum.NameEdit();
    edtBolumID = bolum.IDEdit();

    Grid()->SetColumns({TListColumn{QStringLiteral("UNVAN"), QStringLiteral("İşyeri Ünvanı")},
                        TListColumn{QStringLiteral("SSKSICILNO"), QStringLiteral("SSK Sicil No")},
                        TListColumn{QStringLiteral("SSKSUBE"), QStringLiteral("SSK Şube")},
                        TListColumn{QStringLiteral("BOLUMADI"), QStringLiteral("Bölüm Adı")},
                        TListColumn{QStringLiteral("ID"), QString(), 0, false},
                        TListColumn{QStringLiteral("SUBEID"), QString(), 0, false}});
    // Comes last because clearing can reach just the fields bound so far, and the initial values
    // declared above belong to them.
    ClearPage();
}

// Joins without separators, and an empty box adds nothing: "1", "2" and 24 empty boxes give "12".
// With no box filled the result is an empty string, which the blank tests rely on.
QString TSubeDetayPage::SicilNo() const {
    QString joined;
    for (const QLineEdit *box : edtSicil)
        joined += box->text();
    return joined;
}

// Writes to all boxes, not just those the text reaches, so no digit of the row shown before stays
// behind: "123" fills boxes 1 to 3 and empties 4 to 26. An empty text clears the whole number,
// which is how the adapter's Clear uses it; characters after the 26th are not shown.
void TSubeDetayPage::SetSicilNo(const QString &ASicilNo) {
    for (int i = 0; i < kSicilBoxes; ++i)
        edtSicil[i]->setText(i < ASicilNo.size() ? QString(ASicilNo.at(i)) : QString());
}

// The number is tested ahead of the base checks, so a page that also lacks a required list choice
// reports the number first.
bool TSubeDetayPage::CheckPage() {
    // A partly filled number is taken; only all boxes empty is refused.
    if (SicilNo().trimmed().isEmpty())
        return Refuse(QStringLiteral("SSK Sicil No Boş Geçilemez.!"));
    return TTanimPage::CheckPage();
}

// Asking for the field also selects its text. With a limit of one character, a letter typed into a
// full box would find no room unless the old one is selected and replaced.
QWidget *TSubeDetayPage::FirstField() const {
    edtSicil[0]->selectAll();
    return edtSicil[0];
}

// Typing 7 in box 5 stores "7" there and goes on to box 6. Other keys, such as letters, Tab and
// the arrows, leave the loop through the break and take the base class's path, so they cause no
// move here.
bool TSubeDetayPage::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        for (int i = 0; i < kSicilBoxes; ++i) {
            if (AWatched != edtSicil[i])
                continue;
            auto *key = static_cast<QKeyEvent *>(AEvent);
            // Backspace is tested by its key code, since the text of that key is a control
            // character and not a digit.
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
                // The last box has no successor in the array, so Qt's focus chain decides where to
                // go on.
                edtSicil[i]->nextInFocusChain()->setFocus();
            }
            // Consumes the key; otherwise the line edit would handle it a second time after the
            // move.
            return true;
        }
    }
    return TTanimPage::eventFilter(AWatched, AEvent);
}
