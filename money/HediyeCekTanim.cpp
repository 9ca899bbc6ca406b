/*
 * Maintains gift vouchers, either one at a time through bound fields or as a numbered series from
 * the panel pnlOto. One value, kNoDate, stands for an empty date in the date edits, their adapter,
 * Validate and the Delete key, so these must agree on it. For a series, btnCekClick checks the
 * input, asks the user, parses the first number with SeriesStart, inserts the vouchers within one
 * save transaction and then goes to the last record. Searching runs TfrmlstHediyeCek and passes
 * the chosen ID to FindID.
 */
#include "money/HediyeCekTanim.h"
#include "accounts/branches/SubeLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/LookupField.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The lowest value of a date-and-time edit reads as "no date".
const QDateTime kNoDate(QDate(1899, 12, 30), QTime(0, 0));

QDateTimeEdit *MakeDateTimeEdit(TFieldGrid &AGrid, const char *AName, const char *ACaption) {
    auto *edit = AGrid.Make<QDateTimeEdit>(QLatin1String(AName));
    edit->setDisplayFormat(ShortDateFormat() + QStringLiteral(" HH:mm:ss"));
    edit->setCalendarPopup(true);
    // A QDateTimeEdit shows its special text while it stands at its minimum, so the minimum has to
    // be the same value that means "no date".
    edit->setMinimumDateTime(kNoDate);
    // A single space, because an empty special text switches the feature off and 1899 would be
    // shown.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDateTime(kNoDate);
    AGrid.Row(QString::fromUtf8(ACaption), edit);
    return edit;
}

bool ShowsNoDate(const QDateTimeEdit *AEdit) {
    return AEdit->dateTime() <= kNoDate;
}

// A date-and-time edit over its column: the lowest value for none, sent
// only while it shows a date and ASent (when given) allows it.
TValueAdapter DateTimeValue(std::function<bool()> ASent = {}) {
    TValueAdapter a;
    // The casts in this adapter are unchecked, so it may only be bound to a QDateTimeEdit.
    a.Read = [](const QWidget *AControl) -> QVariant {
        return static_cast<const QDateTimeEdit *>(AControl)->dateTime();
    };
    a.Write = [](QWidget *AControl, const TField &AValue) {
        static_cast<QDateTimeEdit *>(AControl)->setDateTime(AValue.IsNull() ? kNoDate
                                                                            : AValue.AsDateTime());
    };
    // An empty ASent counts as permission, so then only the date decides. With one given, a date
    // on display still counts as blank while ASent says no; the bindings below pair this with
    // UnsetWhenBlank.
    a.Blank = [ASent = std::move(ASent)](const QWidget *AControl) {
        return ShowsNoDate(static_cast<const QDateTimeEdit *>(AControl)) || (ASent && !ASent());
    };
    a.Clear = [](QWidget *AControl) {
        static_cast<QDateTimeEdit *>(AControl)->setDateTime(kNoDate);
    };
    return a;
}

// The lowest value is 1, so neither the count nor the length of a series can be 0.
QSpinBox *Spin(QWidget *AParent, const char *AName, int AMax) {
    auto *spin = new QSpinBox(AParent);
    spin->setObjectName(QLatin1String(AName));
    spin->setRange(1, AMax);
    spin->setValue(1);
    return spin;
}

// The first number of a series: plain digits of a whole number above 0 with
// at most 15 significant digits, so that every number of the series is
// counted exactly; anything else (a sign, a decimal part, letters) is none.
std::optional<qint64> SeriesStart(const QString &AText) {
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Compared with 0 to 9 directly, because QChar::isDigit also accepts the digits of other
    // scripts. A minus sign, a point or an inner space ends here as well.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Leading zeros don't count towards the 15 digits: eighteen zeros followed by 42 has 20
    // characters but 2 significant digits and gives 42, while 1234567890123456 with its 16 digits
    // is refused.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == QLatin1Char('0'))
        ++lead;
    if (text.size() - lead > 15)
        return std::nullopt;
    // At most 15 significant digits remain, so the conversion can't overflow. Text of zeros alone
    // gives 0 and is refused next.
    const qint64 value = text.toLongLong();
    if (value <= 0)
        return std::nullopt;
    return value;
}
} // namespace

TfrmHediyeCekTanim::TfrmHediyeCekTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmHediyeCekTanim"));
    setWindowTitle(QStringLiteral("Hediye Çekleri"));
    fTableName = QStringLiteral("HEDIYE_CEK");
    fInsertProcedure = QStringLiteral("SP_HEDIYE_CEK_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_HEDIYE_CEK_UPDATE;1");
    fFailureMessage = QStringLiteral("Hediye Çeki Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    // Bound in the order of the save's checks; the codes beside the IDs are
    // only shown, the use branch and its date go only together.
    edtCekNo = AddField<QLineEdit>(grid, QStringLiteral("edtCekNo"), QStringLiteral("CEKNO"),
                                   QStringLiteral("Çek Numarası"))
                   .Required(QStringLiteral("Çek Numarası Bilgisi Boş Geçilemez.!"));
    fFirstField = edtCekNo;
    TLookupField &sube =
        AddLookup(grid, QStringLiteral("edtSubeKodu"), QStringLiteral("Şube Kodu"),
                  QStringLiteral("SUBEKODU"), QStringLiteral("edtSubeID"), QStringLiteral("SUBEID"))
            .List<TfrmlstSube>(QStringLiteral("SUBEKODU"))
            .Required(QStringLiteral("Şube Kodu Bilgisi Boş Geçilemez.!"));
    edtSubeKodu = sube.NameEdit();
    edtSubeID = sube.IDEdit();
    edtVerTarih = MakeDateTimeEdit(grid, "edtVerTarih", "Verildiği Tarihi");
    Bind(edtVerTarih, QStringLiteral("VERILDIGITARIH")).Adapt(DateTimeValue()).UnsetWhenBlank();
    // The voucher is open again once its use branch is emptied.
    TLookupField &kullSube =
        AddLookup(grid, QStringLiteral("edtKullSubeKodu"), QStringLiteral("Kull. Şube Kodu"),
                  QStringLiteral("KULLANILANSUBEKODU"), QStringLiteral("edtKullSubeID"),
                  QStringLiteral("KULLANILANSUBEID"))
            .List<TfrmlstSube>(QStringLiteral("SUBEKODU"))
            .ClearsOnDelete()
            .UnsetWhenBlank();
    edtKullSubeKodu = kullSube.NameEdit();
    edtKullSubeID = kullSube.IDEdit();
    edtKullTarih = MakeDateTimeEdit(grid, "edtKullTarih", "Kullanım Tarihi");
    // The condition reads the branch ID each time it is asked, so emptying the branch later also
    // withdraws the date, even if the edit still shows one.
    Bind(edtKullTarih, QStringLiteral("KULLANILDIGITARIH"))
        .Adapt(DateTimeValue([this] { return !edtKullSubeID->text().trimmed().isEmpty(); }))
        .UnsetWhenBlank();
    lblKullanimNotu = new QLabel(
        QStringLiteral("* Kullanım sırasında Kullanılan Şube Kodu bilgisi zorunludur."), pnlFields);
    lblKullanimNotu->setObjectName(QStringLiteral("lblKullanimNotu"));
    grid.Wide(lblKullanimNotu);
    edtFisNo = AddField<QLineEdit>(grid, QStringLiteral("edtFisNo"), QStringLiteral("FISFATURANO"),
                                   QStringLiteral("Fiş/Fatura No"));
    edtAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("edtAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    edtAciklama->setMaximumHeight(60);
    // Without the filter the Delete key would reach the edits themselves and eventFilter could not
    // set them to "no date".
    for (QWidget *w : {static_cast<QWidget *>(edtVerTarih), static_cast<QWidget *>(edtKullTarih)})
        w->installEventFilter(this);

    pnlOto = new QGroupBox(tbsGenel);
    pnlOto->setObjectName(QStringLiteral("pnlOto"));
    auto *oto = new QHBoxLayout(pnlOto);
    auto label = [this, oto](const char *AText, QWidget *AControl) {
        oto->addWidget(new QLabel(QString::fromUtf8(AText), pnlOto));
        oto->addWidget(AControl);
    };
    edtOtoSubeKodu = new TLookupEdit(pnlOto);
    edtOtoSubeKodu->setObjectName(QStringLiteral("edtOtoSubeKodu"));
    edtOtoSubeKodu->setReadOnly(true);
    edtOtoSubeID = new QLineEdit(pnlOto);
    edtOtoSubeID->setObjectName(QStringLiteral("edtOtoSubeID"));
    edtOtoSubeID->hide();
    // The branch of a series is bound in fOtoSube, apart from the record's own fields, so that it
    // is not one of the record's columns.
    fOtoSube
        .AddLookup(edtOtoSubeKodu, QStringLiteral("SUBEKODU"), edtOtoSubeID,
                   QStringLiteral("SUBEID"), &Connection())
        .List<TfrmlstSube>(QStringLiteral("SUBEKODU"));
    label("Şube Kodu", edtOtoSubeKodu);
    edtOtoCekNo = new QLineEdit(pnlOto);
    edtOtoCekNo->setObjectName(QStringLiteral("edtOtoCekNo"));
    // Matches the largest length offered below, so the longest text that can be typed can still
    // pass the length check in btnCekClick.
    edtOtoCekNo->setMaxLength(20);
    label("Çek Numarası", edtOtoCekNo);
    // Even the largest series stays within qint64: 999999999999999 plus 998 is 1000000000000997.
    edtOtoAdet = Spin(pnlOto, "edtOtoAdet", 999);
    label("Adet", edtOtoAdet);
    edtOtoUzunluk = Spin(pnlOto, "edtOtoUzunluk", 20);
    label("Uzunluk", edtOtoUzunluk);
    btnCek = new QPushButton(QStringLiteral("Çek Oluştur"), pnlOto);
    btnCek->setObjectName(QStringLiteral("btnCek"));
    oto->addWidget(btnCek);
    prgCek = new QProgressBar(pnlOto);
    prgCek->setObjectName(QStringLiteral("prgCek"));
    prgCek->setValue(0);
    oto->addWidget(prgCek, 1);
    // If the page's layout is not a box layout the cast gives null, and the panel stays a child of
    // the page without being placed in a layout.
    if (auto *genel = qobject_cast<QBoxLayout *>(tbsGenel->layout()))
        genel->addWidget(pnlOto);
    connect(btnCek, &QPushButton::clicked, this, [this] { btnCekClick(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_HEDIYE_CEK_LIST;1"));
    std::vector<TListColumn> columns;
    // The last argument hides these columns; the list carries their fields without showing them.
    for (const char *hidden : {"ID", "SUBEID", "KULLANILANSUBEID", "BELGESAATI", "CREATEDATE",
                               "CREATEUSERID", "CREATEUSERCODE", "CHANGEDATE", "CHANGEUSERID"})
        columns.push_back(TListColumn{QLatin1String(hidden), QLatin1String(hidden), 0, false});
    // The order here is the order of the visible columns. The captions hold Turkish letters and
    // need fromUtf8, while the field names are plain ASCII.
    for (const auto &[field, caption] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CEKNO", "Çek Numarası"},
             {"SUBEKODU", "Şube Kodu"},
             {"VERILDIGITARIH", "Verildiği Tarih"},
             {"KULLANILANSUBEKODU", "Kull.Şube Kodu"},
             {"KULLANILDIGITARIH", "Kullanım Tarihi"},
             {"FISFATURANO", "Fiş/Fatura No"},
             {"ACIKLAMA", "Açıklama"}})
        columns.push_back(TListColumn{QLatin1String(field), QString::fromUtf8(caption)});
    grdList->SetColumns(columns);
    FormCreate();
}

void TfrmHediyeCekTanim::btnSearchClick() {
    // Declared outside the block because the list writes the chosen ID into it by reference. The
    // block ends the list's life before FindID moves this form to the record.
    QString id;
    {
        TfrmlstHediyeCek list(this, &Connection());
        list.SetParameters(TListTarget([&id](const QString &AText) { id = AText; }),
                           QStringLiteral("ID"), TListTarget(), QString());
        // A query that fails while the list runs is shown here, and the form stays on its record.
        try {
            if (RunModal(list) != QDialog::Accepted)
                return;
        } catch (const EDatabaseError &e) {
            Prompt().ErrorBox(e.Message);
            return;
        }
    }
    if (id.trimmed().isEmpty())
        return;
    try {
        FindID(id);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// A use branch needs a use date. The reverse is not refused: a date without a branch counts as
// blank in its adapter and is not sent.
QString TfrmHediyeCekTanim::Validate() const {
    if (!edtKullSubeID->text().trimmed().isEmpty() && ShowsNoDate(edtKullTarih))
        return QStringLiteral("Kullanıldığı Tarih  Bilgisi Boş Geçilemez.!");
    return QString();
}

// Returns true once the vouchers are saved, and false after a refusal, a "no" or a failed save.
bool TfrmHediyeCekTanim::btnCekClick() {
    const QString first = edtOtoCekNo->text();
    const int count = edtOtoAdet->value();
    const int length = edtOtoUzunluk->value();
    QString refusal;
    // The first objection found is the one shown. The length is compared with the text as typed,
    // zeros and spaces included, so 00125 needs a length of at least 5.
    if (edtOtoSubeID->text().trimmed().isEmpty())
        refusal = QStringLiteral("Şube Kodu Seçilmemiş.!");
    else if (first.trimmed().isEmpty())
        refusal = QStringLiteral("Çek No Girilmemiş.!");
    else if (first.size() > length)
        refusal = QStringLiteral("Uzunluk Çek Numarasının Uzunluğundan Küçük Olamaz.!");
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QString::number(count) +
                               QStringLiteral(" Adet Hediye Çeki Oluşturmak İstiyor musunuz?")))
        return false;
    // Nothing has been inserted yet, so a refusal at this point leaves nothing to undo.
    const std::optional<qint64> start = SeriesStart(first);
    if (!start) {
        Prompt().ErrorBox(
            QStringLiteral("Çek Numarası Sayısal Bir Değer Olmalı ve Sıfırdan Büyük Olmalıdır !"));
        return false;
    }
    // Branch, start, count and length are all read before the loop. The user can still change the
    // fields while it runs, because it processes events, and the series must not change half-way.
    const qint64 sube = edtOtoSubeID->text().trimmed().toLongLong();
    // A click delivered by processEvents would otherwise start a second series inside the first.
    // The button comes back after the run, whether it succeeded or not.
    btnCek->setEnabled(false);
    // One step more than there are vouchers: after the tenth of ten the bar stands at 10 of 11,
    // not full while the save has not returned yet.
    prgCek->setMaximum(count + 1);
    prgCek->setValue(0);
    // The whole loop is handed over as one save, not one per voucher, and its result decides below
    // whether the list is read again.
    const bool made = FormBase::RunSaveTransaction(
        Connection(), QStringLiteral("Hata : "), [] { return true; },
        [&] {
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_HEDIYE_CEK_INSERT;1"));
            // The number is counted as an integer and padded to the chosen length, not to the
            // zeros typed: 0098 with length 6 and count 3 gives 000098, 000099 and 000100. With
            // 98, length 2 and count 3 the last one is 100.
            for (int i = 0; i < count; ++i) {
                sp.Parameters.Refresh();
                // A number that outgrows the length is stored longer, never cut.
                sp.ParamByName(QStringLiteral("@CEKNO")) =
                    QString::number(*start + i).rightJustified(length, QLatin1Char('0'));
                sp.ParamByName(QStringLiteral("@SUBEID")) = sube;
                sp.ExecProc();
                prgCek->setValue(i + 1);
                // Lets the bar repaint during the loop; it also delivers the user's input, hence
                // the disabled button and the values read beforehand.
                QCoreApplication::processEvents();
            }
        },
        [] { return true; });
    prgCek->setValue(0);
    btnCek->setEnabled(true);
    if (!made)
        return false;
    // The vouchers are already saved, so an error while moving to the last record is shown but
    // does not turn the result into false.
    try {
        spBrowse->Close();
        Navigation(ntLast);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    return true;
}

bool TfrmHediyeCekTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        // The modifiers must be none at all, so Shift+Delete or Ctrl+Delete goes on to the base.
        const bool del = key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier;
        // A date-and-time edit has no empty text: Delete shows no date.
        if (del && (AWatched == edtVerTarih || AWatched == edtKullTarih)) {
            static_cast<QDateTimeEdit *>(AWatched)->setDateTime(kNoDate);
            // The key is used up here; passed on, it would also edit the section under the cursor.
            return true;
        }
    }
    return TfrmKodTanim::eventFilter(AWatched, AEvent);
}

// The columns shown are the number and the branch code. The ID that btnSearchClick asks for is
// named to the base constructor instead, and the rows come from a procedure other than the one the
// form browses with.
TfrmlstHediyeCek::TfrmlstHediyeCek(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstHediyeCek"), QStringLiteral("Hediye Çekleri"),
               QStringLiteral("SP_HEDIYE_CEK_BROWSE;1"),
               {TListColumn{QStringLiteral("CEKNO"), QStringLiteral("Çek Numarası")},
                TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")}});
}
