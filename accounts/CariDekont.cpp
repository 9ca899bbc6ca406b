/*
 * Keeps the lira amounts, the currency amount and the rate of a note consistent, and saves or
 * deletes the note through stored procedures. The amount functions of the CariDekont namespace
 * take the four values and return them recalculated, touching no control. In the panel, a changed
 * amount goes through Handle(), which reads the four edits, applies one of these functions and
 * writes the result back, while a guard flag keeps the writes from starting further handlers.
 * NewNote() and OpenNote() fill the panel under the same flag. Save() and Delete() check first,
 * then share Run().
 */
#include "accounts/CariDekont.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/MovementReportTools.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/NumberEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace CariDekont {
namespace {
// A rate that is not above 0 counts as 1.
void MendRate(TTutar &A) {
    if (!(TDecimal() < A.DovizKuru))
        A.DovizKuru = TDecimal(1);
}

// No divisor here is 0: the rate has been mended, a currency amount checked.
TDecimal Divide(const TDecimal &AValue, const TDecimal &AOther, int ADecimals) {
    return TDecimal::Divide(AValue, AOther, ADecimals).value_or(TDecimal());
}
} // namespace

// The side just typed wins: the other one is cleared and a rate above 0 stays as it is. Borç 100
// at rate 32.5 gives 100 / 32.5 = 3.0769, so a currency amount of 3.08.
TTutar BorcChanged(TTutar A) {
    MendRate(A);
    A.Alacak = TDecimal();
    A.DovizTutari = Divide(A.Borc, A.DovizKuru, 2);
    return A;
}

// Mirror of BorcChanged() with the sign turned: Alacak 100 at 32.5 gives a currency amount of
// -3.08, and the minus marks the credit from here on.
TTutar AlacakChanged(TTutar A) {
    MendRate(A);
    A.Borc = TDecimal();
    A.DovizTutari = Divide(-A.Alacak, A.DovizKuru, 2);
    return A;
}

// The sign picks the side: -10 at rate 32.5 gives Alacak 325.00 and Borç 0, while 10 gives Borç
// 325.00 and Alacak 0. An amount of 0 leaves both sides at 0.
TTutar DovizTutariChanged(TTutar A) {
    MendRate(A);
    if (!A.DovizTutari.IsNegative()) {
        A.Alacak = TDecimal();
        A.Borc = TDecimal::Multiply(A.DovizKuru, A.DovizTutari, 2);
    } else {
        A.Borc = TDecimal();
        A.Alacak = TDecimal::Multiply(A.DovizKuru, -A.DovizTutari, 2);
    }
    return A;
}

// The currency amount is kept and the lira side follows the new rate. Borç 100 at rate 1 stands as
// 100 in currency; choosing a currency at 32.5 turns Borç into 3250. A chosen rate of 0 or less
// becomes 1 in DovizTutariChanged().
TTutar DovizChosen(TTutar A, const TDecimal &AKur) {
    A.DovizKuru = AKur;
    return DovizTutariChanged(A);
}

// The sum works for either kind of note because the other side is 0: Alacak 325 with a currency
// amount of -10 gives -32.5, and Abs() makes that 32.5. Rounding of the stored amount shows in the
// result: 100 and 3.08 give 32.4675, even if the note was typed at 32.5.
TDecimal ReopenedRate(const TDecimal &ABorc, const TDecimal &AAlacak,
                      const TDecimal &ADovizTutari) {
    if (ADovizTutari.IsZero())
        return TDecimal(1);
    return Divide(ABorc + AAlacak, ADovizTutari, 4).Abs();
}

// Without separators the code fits the 20 characters of edtDekontKod: with an eight-digit date it
// has 3 + 8 + 6 = 17, where two date separators and two colons would make 21.
QString NewNoteCode(const QDateTime &AAt) {
    QString date = AAt.date().toString(ShortDateFormat());
    date.remove(DateSeparator());
    QString time = AAt.time().toString(QStringLiteral("HH:mm:ss"));
    time.remove(QLatin1Char(':'));
    return QStringLiteral("CD_") + date + time;
}

// The checks run in order and the first failure gives the text. Past all four, exactly one side is
// above 0 and the other is 0, which Save() needs to turn the two into one signed amount.
QString SaveRefusal(const QString &AKod, const TDecimal &ABorc, const TDecimal &AAlacak) {
    if (AKod.trimmed().isEmpty())
        return QStringLiteral("Belge Kodu Girilmemiş.!");
    if (ABorc.IsNegative() || AAlacak.IsNegative())
        return QStringLiteral("Borç yada Alacak Sıfırdan Küçük Olamaz.!");
    if (ABorc.IsZero() && AAlacak.IsZero())
        return QStringLiteral("Borç ve Alacak Bilgisi Girilmemiş.!");
    if (!ABorc.IsZero() && !AAlacak.IsZero())
        return QStringLiteral("Borç yada Alacak Bilgisinden Yanlızca Birisi Girilmelidir.!");
    return QString();
}

} // namespace CariDekont

using namespace CariDekont;

namespace {

TNumberEdit *AmountEdit(QWidget *AParent, const char *AName, int ADecimals,
                        const QString &AFormat) {
    auto *e = new TNumberEdit(AParent);
    e->setObjectName(QLatin1String(AName));
    e->SetDecimalPlaces(ADecimals);
    e->SetDisplayFormat(AFormat);
    e->SetValue(0);
    return e;
}

// Puts today's date in place of text that gives no valid date. It runs on leaving the edit and
// again at the start of Save(), which may be called while the text is still being edited.
void MendDate(QLineEdit *AEdit) {
    if (!MovementReport::ParseDate(AEdit->text()).isValid())
        AEdit->setText(MovementReport::DateText(QDate::currentDate()));
}
} // namespace

// The signals are connected before FillCurrencies() runs, which is why that method raises the
// guard itself. The panel starts hidden and appears through NewNote() or OpenNote().
TCariDekontPanel::TCariDekontPanel(TConnection &AConn, QWidget *AParent)
    : QFrame(AParent), fConn(AConn) {
    setObjectName(QStringLiteral("pnlDekont"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto *grid = new QGridLayout(this);
    const QString amount = QStringLiteral("0,.#0");

    edtDekontTarih = new QLineEdit(this);
    edtDekontTarih->setObjectName(QStringLiteral("edtDekontTarih"));
    edtDekontKod = new QLineEdit(this);
    edtDekontKod->setObjectName(QStringLiteral("edtDekontKod"));
    edtDekontKod->setMaxLength(20);
    edtDekontBorc = AmountEdit(this, "edtDekontBorc", 2, amount);
    edtDekontAlacak = AmountEdit(this, "edtDekontAlacak", 2, amount);
    cbxDekontDovizTipi = new QComboBox(this);
    cbxDekontDovizTipi->setObjectName(QStringLiteral("cbxDekontDovizTipi"));
    edtDekontDovizKuru = AmountEdit(this, "edtDekontDovizKuru", 4,
                                    QStringLiteral("### ### ##0.0000;-### ### ##0.0000;0"));
    edtDekontDovizTutari = AmountEdit(this, "edtDekontDovizTutari", 2, amount);
    edtDekontAciklama = new QPlainTextEdit(this);
    edtDekontAciklama->setObjectName(QStringLiteral("edtDekontAciklama"));
    edtDekontAciklama->setMaximumHeight(60);
    // The hidden edit remembers which note is shown: empty for a new one, the CARIHAREKETID for an
    // opened one. Save() and Delete() read it.
    edtDekontID = new QLineEdit(this);
    edtDekontID->setObjectName(QStringLiteral("edtDekontID"));
    edtDekontID->hide();
    lblDovizNot = new QLabel(
        QStringLiteral("* Döviz Tutarına eksi(-) işareti koyarsanız Alacak Hanesine Yazar"), this);
    lblDovizNot->setObjectName(QStringLiteral("lblDovizNot"));

    int row = 0;
    const auto line = [&](const QString &ACaption, QWidget *AEdit) {
        grid->addWidget(new QLabel(ACaption, this), row, 0);
        grid->addWidget(AEdit, row++, 1, 1, 2);
    };
    line(QStringLiteral("Belge Tarihi"), edtDekontTarih);
    line(QStringLiteral("Belge Kodu"), edtDekontKod);
    line(QStringLiteral("Borç"), edtDekontBorc);
    line(QStringLiteral("Alacak"), edtDekontAlacak);
    grid->addWidget(new QLabel(QStringLiteral("Döviz Tipi"), this), row, 0);
    grid->addWidget(cbxDekontDovizTipi, row, 1);
    grid->addWidget(edtDekontDovizKuru, row++, 2);
    line(QStringLiteral("Döviz Tutarı"), edtDekontDovizTutari);
    grid->addWidget(lblDovizNot, row++, 0, 1, 3);
    line(QStringLiteral("Açıklama"), edtDekontAciklama);

    auto *buttons = new QHBoxLayout();
    btnDekontKayit = new QPushButton(QStringLiteral("Kayıt"), this);
    btnDekontKayit->setObjectName(QStringLiteral("btnDekontKayit"));
    btnDekontSil = new QPushButton(QStringLiteral("Sil"), this);
    btnDekontSil->setObjectName(QStringLiteral("btnDekontSil"));
    btnDekontKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnDekontKapat->setObjectName(QStringLiteral("btnDekontKapat"));
    for (QPushButton *b : {btnDekontKayit, btnDekontSil, btnDekontKapat})
        buttons->addWidget(b);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(edtDekontTarih, &QLineEdit::editingFinished, this,
            [this] { MendDate(edtDekontTarih); });
    connect(edtDekontBorc, &TNumberEdit::ValueChanged, this, [this] { Handle(BorcChanged); });
    connect(edtDekontAlacak, &TNumberEdit::ValueChanged, this, [this] { Handle(AlacakChanged); });
    connect(edtDekontDovizTutari, &TNumberEdit::ValueChanged, this,
            [this] { Handle(DovizTutariChanged); });
    // A typed rate recalculates the lira side and leaves the currency amount, hence the same
    // handler as above.
    connect(edtDekontDovizKuru, &TNumberEdit::ValueChanged, this,
            [this] { Handle(DovizTutariChanged); });
    connect(cbxDekontDovizTipi, &QComboBox::currentIndexChanged, this, [this] {
        const TDoviz *chosen = ChosenCurrency();
        if (!chosen)
            return;
        const TDecimal kur = chosen->fDovizKuru;
        Handle([kur](TTutar A) { return DovizChosen(A, kur); });
    });
    connect(btnDekontKayit, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnDekontSil, &QPushButton::clicked, this, [this] { Delete(); });
    connect(btnDekontKapat, &QPushButton::clicked, this, &QWidget::hide);

    FillCurrencies();
    hide();
}

// Runs with the guard up, since adding the first item and choosing index 0 can change the combo's
// selection. An error is shown, and the currencies read before it stay in the list.
void TCariDekontPanel::FillCurrencies() {
    // The items stay as long as the panel: the list is read once.
    SetHandling(true);
    try {
        TStoredProc sp(&fConn);
        sp.SetProcedureName(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
        sp.Open();
        const TDataSet &rows = sp.Data();
        for (int i = 0; i < rows.RecordCount(); ++i) {
            // The item carries its position in fCurrencies, so the vector entry has to be added
            // first: size() - 1 is then its index, 0 for the first currency.
            fCurrencies.emplace_back(rows.Value(i, QStringLiteral("DOVIZID")).AsInteger(),
                                     rows.Value(i, QStringLiteral("DOVIZKURU")).AsDecimal());
            cbxDekontDovizTipi->addItem(rows.Value(i, QStringLiteral("DOVIZADI")).AsString(),
                                        int(fCurrencies.size() - 1));
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    if (cbxDekontDovizTipi->count() > 0)
        cbxDekontDovizTipi->setCurrentIndex(0);
    SetHandling(false);
}

// Gives nullptr when nothing is selected, so callers must test it. The pointer leads into
// fCurrencies and stays valid because the vector grows only in FillCurrencies().
const TCariDekontPanel::TDoviz *TCariDekontPanel::ChosenCurrency() const {
    const int index = cbxDekontDovizTipi->currentData().isValid()
                          ? cbxDekontDovizTipi->currentData().toInt()
                          : -1;
    return index >= 0 && index < int(fCurrencies.size()) ? &fCurrencies[size_t(index)] : nullptr;
}

TTutar TCariDekontPanel::Amounts() const {
    // Filled by position, so the order must stay that of the fields in TTutar.
    return TTutar{edtDekontBorc->Decimal(), edtDekontAlacak->Decimal(),
                  edtDekontDovizKuru->Decimal(), edtDekontDovizTutari->Decimal()};
}

bool TCariDekontPanel::Handling() const {
    // A property not set yet reads as 0, so the guard starts down.
    return cbxDekontDovizTipi->property("Tag").toInt() == 1;
}

void TCariDekontPanel::SetHandling(bool AOn) {
    cbxDekontDovizTipi->setProperty("Tag", AOn ? 1 : 0);
}

// ShowAmounts() writes to edits whose change signals lead back here. The guard makes those calls
// return at once; without it, a rounded result would be recalculated from itself and could alter
// the amount just typed.
template <typename THandler> void TCariDekontPanel::Handle(THandler AHandler) {
    if (Handling())
        return;
    SetHandling(true);
    // An amount too large for the arithmetic must not leave the guard set.
    struct TRelease {
        TCariDekontPanel *Panel;
        ~TRelease() { Panel->SetHandling(false); }
    } release{this};
    ShowAmounts(AHandler(Amounts()));
}

void TCariDekontPanel::ShowAmounts(const TTutar &A) {
    edtDekontBorc->SetDecimal(A.Borc);
    edtDekontAlacak->SetDecimal(A.Alacak);
    edtDekontDovizKuru->SetDecimal(A.DovizKuru);
    edtDekontDovizTutari->SetDecimal(A.DovizTutari);
}

// The delete right is kept apart from the button's state because Delete() is public and tests it
// itself.
void TCariDekontPanel::SetRights(bool ACanUpdate, bool ACanDelete) {
    fCanDelete = ACanDelete;
    btnDekontKayit->setEnabled(ACanUpdate);
    btnDekontSil->setEnabled(ACanDelete);
}

void TCariDekontPanel::ShowPanel() {
    if (QWidget *host = parentWidget()) {
        adjustSize();
        // Centred on the part of the tab that is in view: a tab taller than
        // the window (cut, or scrolled) still shows the whole panel.
        QRect shown = host->rect();
        // Each ancestor up to the window cuts the area down, its rectangle first mapped into the
        // host's coordinates. A host 900 high, scrolled by 200 in a view 500 high, leaves rows 200
        // to 699; their centre is 449, so a panel 300 high goes to 449 - 150 = 299.
        for (QWidget *w = host; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
            QWidget *outer = w->parentWidget();
            shown &= QRect(host->mapFrom(outer, QPoint(0, 0)), outer->size());
        }
        if (shown.isEmpty())
            shown = host->rect();
        const QPoint corner = shown.center() - QPoint(width() / 2, height() / 2);
        // A panel larger than the area in view is held at the area's top left corner, so its first
        // rows stay visible.
        move(std::max(corner.x(), shown.left()), std::max(corner.y(), shown.top()));
    }
    show();
    raise();
    edtDekontKod->setFocus();
}

void TCariDekontPanel::NewNote() {
    if (fCariID.trimmed().isEmpty())
        return;
    SetHandling(true);
    edtDekontKod->setText(NewNoteCode(QDateTime::currentDateTime()));
    // An empty ID makes Save() treat the note as new.
    edtDekontID->clear();
    edtDekontTarih->setText(MovementReport::DateText(QDate::currentDate()));
    // Setting the amounts to 0 would, through their handlers, clear the
    // currency amount as well.
    ShowAmounts(TTutar{TDecimal(), TDecimal(), edtDekontDovizKuru->Decimal(), TDecimal()});
    edtDekontAciklama->clear();
    SetHandling(false);
    ShowPanel();
    if (cbxDekontDovizTipi->count() == 0)
        return;
    // The index is set silently and the rate applied by hand: choosing index 0 when it is already
    // chosen sends no signal, and the rate edit would keep the last note's rate.
    SetHandling(true);
    cbxDekontDovizTipi->setCurrentIndex(0);
    SetHandling(false);
    if (const TDoviz *first = ChosenCurrency()) {
        const TDecimal kur = first->fDovizKuru;
        Handle([kur](TTutar A) { return DovizChosen(A, kur); });
    }
}

void TCariDekontPanel::OpenNote(const TDataSet &ARows, int ARow) {
    // The guard stays up until the amounts are shown: choosing the note's currency would otherwise
    // put the listed rate in place and recalculate the lira side.
    SetHandling(true);
    const auto field = [&](const char *AName) { return ARows.Value(ARow, QLatin1String(AName)); };
    edtDekontKod->setText(field("BELGEKODU").AsString());
    edtDekontID->setText(field("CARIHAREKETID").AsString());
    edtDekontTarih->setText(MovementReport::DateText(field("BELGETARIHI").AsDateTime().date()));
    const TDecimal borc = field("BORC").AsDecimal();
    const TDecimal alacak = field("ALACAK").AsDecimal();
    const TDecimal dovizTutari = field("DOVIZTUTARI").AsDecimal();
    edtDekontAciklama->setPlainText(field("ACIKLAMA").AsString());
    if (!field("DOVIZID").IsNull()) {
        const int dovizID = field("DOVIZID").AsInteger();
        for (size_t i = 0; i < fCurrencies.size(); ++i)
            if (fCurrencies[i].fDovizID == dovizID) {
                cbxDekontDovizTipi->setCurrentIndex(cbxDekontDovizTipi->findData(int(i)));
                break;
            }
    }
    // The edit gets the rate that the stored amounts imply, not the listed one, which may have
    // moved since the note was written.
    ShowAmounts(TTutar{borc, alacak, ReopenedRate(borc, alacak, dovizTutari), dovizTutari});
    SetHandling(false);
    ShowPanel();
}

bool TCariDekontPanel::Save() {
    MendDate(edtDekontTarih);
    const TTutar a = Amounts();
    const QString refusal = SaveRefusal(edtDekontKod->text(), a.Borc, a.Alacak);
    if (!refusal.isEmpty()) {
        ShowMessageForm(refusal, mtWarning);
        return false;
    }
    // New and opened notes use the same procedure; only an opened one sends @HAREKETID. The signed
    // @TUTAR relies on the check above: Borç 325 goes as 325, Alacak 325 as -325.
    return Run(QStringLiteral("SP_CARI_HAREKET_DEKONT_INSERT;1"),
               QStringLiteral("Dekont Kaydedilemedi.!\r\nHata : "), [&](TStoredProc &sp) {
                   if (!edtDekontID->text().trimmed().isEmpty())
                       sp.ParamByName(QStringLiteral("@HAREKETID")) =
                           edtDekontID->text().trimmed().toLongLong();
                   sp.ParamByName(QStringLiteral("@CARIID")) = fCariID.trimmed().toLongLong();
                   sp.ParamByName(QStringLiteral("@BELGEKODU")) = edtDekontKod->text().trimmed();
                   sp.ParamByName(QStringLiteral("@BELGETARIHI")) =
                       QDateTime(MovementReport::ParseDate(edtDekontTarih->text()), QTime(0, 0));
                   sp.ParamByName(QStringLiteral("@ACIKLAMA")) = edtDekontAciklama->toPlainText();
                   // A credit goes as a negative amount; the database derives the rate.
                   sp.ParamByName(QStringLiteral("@TUTAR")) =
                       QVariant::fromValue(TDecimal() < a.Borc ? a.Borc : -a.Alacak);
                   if (const TDoviz *doviz = ChosenCurrency())
                       sp.ParamByName(QStringLiteral("@DOVIZID")) = doviz->fDovizID;
                   sp.ParamByName(QStringLiteral("@DOVIZTUTARI")) =
                       QVariant::fromValue(a.DovizTutari);
               });
}

// The right, the chosen note and the user's answer are tested in this order, so nobody is asked
// about a deletion that would then be refused here.
bool TCariDekontPanel::Delete() {
    if (!fCanDelete) {
        ShowMessageForm(QStringLiteral("Silme Yetkiniz Yok.!"), mtWarning);
        return false;
    }
    if (edtDekontID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Dekont Seçimi Yapılmamış.!"), mtWarning);
        return false;
    }
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Dekont Kaydını Silmek İstiyor musunuz?")))
        return false;
    return Run(QStringLiteral("SP_CARI_HAREKET_DELETE;1"),
               QStringLiteral("Dekont Silinemedi.!\r\nHata : "), [&](TStoredProc &sp) {
                   sp.ParamByName(QStringLiteral("@ID")) =
                       edtDekontID->text().trimmed().toLongLong();
               });
}

// AParams runs after Refresh() and before this method returns, so callers may capture their locals
// by reference. An EDatabaseError leaves the block before Commit() is done, is shown behind the
// caller's text and keeps the panel open with its values.
bool TCariDekontPanel::Run(const QString &AProc, const QString &AFailure,
                           const std::function<void(TStoredProc &)> &AParams) {
    try {
        TTransactionScope tx(fConn);
        TStoredProc sp(&fConn);
        sp.SetProcedureName(AProc);
        sp.Parameters.Refresh();
        AParams(sp);
        sp.ExecProc();
        tx.Commit();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(AFailure + e.Message);
        return false;
    }
    // Reached only after the commit, so whoever reloads data on NoteChanged() finds the change.
    hide();
    emit NoteChanged();
    return true;
}
