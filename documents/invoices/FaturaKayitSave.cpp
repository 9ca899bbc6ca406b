// The invoice form's save, load and delete: the steps around the document's
// one transaction, what the form keeps apart from the document's lines
// (the cells' objects, the header expenses, the model lines, the address
// copy, the request link) moved into it and back, and the forms the invoice
// came from refreshed after a save or a deletion.
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/ModelLines.h"
#include "documents/common/SeriLists.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/FaturaKayitCells.h"
#include "documents/invoices/FaturaKind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {
using F = TfrmFaturaKayit;
using K = TFaturaKind;

// These are object names and registry names at once: btnSaveClick compares objectName() with the
// first two to tell the form's variants apart, and looks the other two up in FormRegistry.
const QString kHizliSatisForm = QStringLiteral("frmFaturaKayitHizliSatis");
const QString kSatisForm = QStringLiteral("frmFaturaKayitSatis");
const QString kFiyatFarkForm = QStringLiteral("frmFiyatFarkFaturaKayit");
const QString kFiyatDegisiklikForm = QStringLiteral("frmFiyatDegisiklikFoyu");
// Used for settings that are switched on and also for the delete marks of the expense rows, which
// hold the same text.
const QString kYes = QStringLiteral("1");
const QString kFiyatDegisimFailure =
    QStringLiteral("Fiyat Değişim Kontrolü Sırasında Hata Oluştu.!\r\nHata : ");
const QString kIadeFailure =
    QStringLiteral("İade Talep Belge ID Update Sırasında Hata Oluştu.!\r\nHata : ");

// The model grid's columns: the line grid's, as far as the model lines
// store them.
constexpr int kModelColumns = 41;
// Maps a grid column to the field it is stored in. A column is left out if its number is 41 or
// higher, or if the model set has no such field, so neither Take nor Show meets a field that does
// not exist.
QHash<int, QString> ModelFields(const std::vector<TLineColumn> &AColumns,
                                const TDocumentSet &AModelSet) {
    QHash<int, QString> fields;
    for (const TLineColumn &c : AColumns)
        if (c.Col < kModelColumns && AModelSet.FindField(c.Column))
            fields.insert(c.Col, c.Column);
    return fields;
}

// The header expense grid's columns.
enum TMasraf {
    mNo = 0,
    mAdi = 1,
    mKDVDahil = 2,
    mKDV = 3,
    mMiktar = 4,
    mFiyat = 5,
    mAraToplam = 6,
    mKDVTutar = 7,
    mToplamTutar = 8,
    mAciklama = 9,
    mIsMaliyet = 10,
    // A row counts as an expense once this cell is filled; TakeLines passes over rows where it is
    // empty, such as the blank row at the end.
    mMasrafTipID = 11,
    mIsDelete = 12,
    // The id of the stored row, written by DocumentLoaded. TakeLines hands it to StoredOrNewRow to
    // find that row again instead of adding a second one.
    mID = 13,
    mIsToplam = 14
};

// The request forms by the request kind of edtTalepID's tag.
QString TalepForm(int ATag) {
    // Kind 2 is also the one SatinalmaKontrolIstenir looks for. An unknown kind gives an empty
    // name, which Yenile takes as nothing to refresh.
    switch (ATag) {
    case 0:
        return QStringLiteral("frmFaturaTalepFisKayitSicak");
    case 1:
        return QStringLiteral("frmFaturaTalepFisKayitIade");
    case 2:
        return QStringLiteral("frmFaturaTalepFisKayitSiparis");
    case 3:
        return QStringLiteral("frmFaturaTalepFisKayitSatis");
    default:
        return QString();
    }
}

QString SiparisForm(int AHareketTipID) {
    // Movement types 1 and 2 have an order form; for the others the name is empty and no form is
    // refreshed.
    switch (AHareketTipID) {
    case 1:
        return QStringLiteral("frmSiparisKayitAlis");
    case 2:
        return QStringLiteral("frmSiparisKayitSatis");
    default:
        return QString();
    }
}

QString IrsaliyeForm(int AHareketTipID) {
    // Covers all four movement types, unlike SiparisForm: type 3, for example, has a waybill form
    // but no order form.
    switch (AHareketTipID) {
    case 1:
        return QStringLiteral("frmIrsaliyeKayitAlis");
    case 2:
        return QStringLiteral("frmIrsaliyeKayitSatis");
    case 3:
        return QStringLiteral("frmIrsaliyeKayitAlisIade");
    case 4:
        return QStringLiteral("frmIrsaliyeKayitSatisIade");
    default:
        return QString();
    }
}

// An open document form reloads its current document; whatever goes wrong
// there is that form's, not the save's.
void Yenile(const QString &AFormName) {
    // A form that is not open is left closed, and the cast drops an open form that is not a
    // TfrmGridTanim and so has no record to reload.
    if (AFormName.isEmpty() || !FormRegistry().IsOpen(AFormName, false))
        return;
    auto *form = qobject_cast<TfrmGridTanim *>(FormRegistry().Instance(AFormName));
    if (!form)
        return;
    try {
        form->Navigation(ntCurrent);
    } catch (...) {
    }
}

// A button of an open form of another folder, reached by its name.
void Tikla(QWidget *AForm, const char *AButton, std::optional<int> ATag = std::nullopt) {
    // A null form or a button name that is not found ends quietly, so callers can pass on the
    // result of CreateForm untested.
    auto *button = AForm ? AForm->findChild<QPushButton *>(QLatin1String(AButton)) : nullptr;
    if (!button)
        return;
    // The tag goes in before the click, because click() runs the button's handler at once and the
    // handler must find the value there.
    if (ATag)
        button->setProperty("Tag", *ATag);
    button->click();
}

// A pole display line: the text centred in the display's length.
QString Ortala(const QString &AText, int ALength) {
    // An odd space left over goes to the right: 13 characters in a length of 20 get 3 blanks
    // before and 4 after. Text longer than the display gets no blanks and is not cut.
    const int before = std::max(0, (ALength - int(AText.size())) / 2);
    const int after = std::max(0, ALength - int(AText.size()) - before);
    return QString(before, QLatin1Char(' ')) + AText + QString(after, QLatin1Char(' '));
}

// A cell's value as a model or expense row holds it: a "number or 0" column
// reads 0 for what is no number; any other cell as its column reads it
// (EConvertError for what is no value of it).
const QSet<QString> &SifirOkunanlar() {
    // Built once and then shared. Besides deciding how SetCell reads a text, it tells TakeLines
    // which empty columns of a line must be sent as 0, so a column added here changes both.
    static const QSet<QString> columns{
        QStringLiteral("MALIYETFIYATI"),    QStringLiteral("SATINALMAFIYATI"),
        QStringLiteral("ISKONTO1"),         QStringLiteral("ISKONTO2"),
        QStringLiteral("ISKONTO3"),         QStringLiteral("ISKONTO4"),
        QStringLiteral("ISKONTO5"),         QStringLiteral("ISKONTO6"),
        QStringLiteral("MALFAZISK"),        QStringLiteral("ISKONTOTUTAR"),
        QStringLiteral("HARICIISKYUZDE"),   QStringLiteral("HARICIISKTUTAR"),
        QStringLiteral("URUNISKONTOTUTAR"), QStringLiteral("ALTISKONTOTUTAR"),
        QStringLiteral("MASRAFTUTAR"),      QStringLiteral("KDVTUTAR"),
        QStringLiteral("AGIRLIK"),          QStringLiteral("SEVKMIKTARI"),
        QStringLiteral("KESAFETORANI")};
    return columns;
}

void SetCell(TDocumentRow &ARow, const QString &AColumn, const QString &AText) {
    if (SifirOkunanlar().contains(AColumn)) {
        ARow.Set(AColumn, TextToDecimalDef(AText, TDecimal()));
        return;
    }
    ARow.Set(AColumn, AText);
}

// A stored date as the regional settings write it, any other value as text.
QString DateText(const TDocumentRow &ARow, const QString &AColumn) {
    // Needed because the waybill tag object keeps its production date as text. The time part of a
    // stored date and time is dropped.
    const QVariant value = ARow.Value(AColumn);
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(ShortDateFormat());
    return ARow.Text(AColumn);
}

// Forwards to the installed prompt and notes whether the deletion's question
// was answered No.
class TSilmeSorusu : public TPrompt {
public:
    // Installs itself as the prompt for as long as it lives, and the destructor puts the inner one
    // back, also when an exception leaves the scope. The inner prompt must outlive it.
    explicit TSilmeSorusu(TPrompt &AInner) : f(AInner) { SetPrompt(this); }
    ~TSilmeSorusu() override { SetPrompt(&f); }
    void Message(const QString &t, TMessageType ty, bool fb) override { f.Message(t, ty, fb); }
    void SystemMessage(const QString &t) override { f.SystemMessage(t); }
    void ErrorBox(const QString &t) override { f.ErrorBox(t); }
    bool Question(const QString &ti, const QString &t) override {
        const bool yes = f.Question(ti, t);
        // Once a question has been answered No this stays true, whatever later questions are
        // answered.
        Declined = Declined || !yes;
        return yes;
    }
    std::optional<QString> InputBox(const QString &ti, const QString &p,
                                    const QString &v) override {
        return f.InputBox(ti, p, v);
    }
    void Info(const QStringList &l) override { f.Info(l); }
    QString OpenFileName(const QString &t, const QString &fi, const QString &d) override {
        return f.OpenFileName(t, fi, d);
    }
    QString SaveFileName(const QString &t, const QString &fi, const QString &d) override {
        return f.SaveFileName(t, fi, d);
    }
    int RunModal(QDialog &d) override { return f.RunModal(d); }
    bool Declined = false;

private:
    TPrompt &f;
};
} // namespace

// ---------------------------------------------------------------------------
// The save

bool F::SatinalmaKontrolIstenir() {
    // Decides whether a save checks the purchase prices. With the setting off the answer is yes
    // straight away. With it on, an invoice whose prices come from an order is left out, whether
    // it came directly, through a waybill or through a request.
    const bool siparisFiyati = GetSetting(Connection(), QStringLiteral("FIYATFARKSIPARIS")) == kYes;
    if (!siparisFiyati)
        return true;
    if (!fDonusumRec.fDonusumList.isEmpty()) {
        if (fDonusumRec.fDonusumTipi == QLatin1String("SF"))
            return false;
        if (fDonusumRec.fDonusumTipi == QLatin1String("IF")) {
            // The waybill was itself made from an order.
            TStoredProc sp(&Connection());
            sp.SetProcedureName(QStringLiteral("SP_DONUSUM_MAIN_LIST;1"));
            sp.Parameters.Refresh();
            // The waybill's id is looked up as the target of an earlier conversion of type SI. A
            // single row found is enough to show that it came from an order, so the price check is
            // not wanted.
            sp.ParamByName(QStringLiteral("@HEDEFID")) = LastDonusumID(fDonusumRec);
            sp.ParamByName(QStringLiteral("@TIP")) = QStringLiteral("SI");
            sp.Open();
            if (!sp.Eof())
                return false;
        }
    }
    // Both parts must hold to skip the check: a filled request field with Tag 2 gives false, the
    // same field with Tag 3 gives true, and an empty field gives true whatever its Tag.
    return !(!edtTalepID->text().trimmed().isEmpty() && edtTalepID->property("Tag").toInt() == 2);
}

QString F::FiyatDegisimStoklari() const {
    // Builds one text for the procedure, with an entry of id and unit price per line that has a
    // stock: stock 12 at 5 and stock 40 at 3 give 12~5,40~3. A stock on two lines appears twice.
    // Without any stock the text is empty and the caller skips the check.
    QStringList parts;
    for (const TDocumentRow &line : Document().Lines())
        if (!line.IsNull(QStringLiteral("STOKID")))
            parts << line.Text(QStringLiteral("STOKID")) + QLatin1Char('~') +
                         line.Decimal(QStringLiteral("BIRIMFIYATI")).ToString();
    return parts.join(QLatin1Char(','));
}

bool F::FiyatDegisimKontrol(TConnection &AConn, const QString &AStoklar) {
    // A company database without the procedure counts as no price change, so the save goes on
    // there and does not fail on a missing procedure.
    if (!TProcCatalogue::Company().Contains(QStringLiteral("SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL")))
        return false;
    // Runs on the connection handed in, so that the question is asked inside the save's
    // transaction and before the lines are written. Any row in the answer means that a price has
    // changed.
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKS")) = AStoklar;
    sp.Open();
    return !sp.Eof();
}

QString F::FaturaLimitMesaji(qint64 ABelgeID, const TDecimal &AAy) {
    // Empty when the procedure does not exist or returns no row; the caller shows a message just
    // for a text that is not empty.
    if (!TProcCatalogue::Company().Contains(QStringLiteral("SP_FATURA_LIMIT_KONTROL_REPORT")))
        return QString();
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_FATURA_LIMIT_KONTROL_REPORT;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@BELGEID")) = ABelgeID;
    sp.ParamByName(QStringLiteral("@FATURALIMITIAY")) = QVariant::fromValue(AAy);
    sp.Open();
    return sp.Eof() ? QString() : sp.FieldByName(QStringLiteral("FATURAMESSAGE")).AsString();
}

void F::KaynakFormlariYenile(const QString &ATalepID, int ATalepTip, const QString &ADonusumTipi,
                             bool AIrsaliye) {
    // Works from values passed in and not from the form's fields, since a reload or a deletion has
    // already replaced those by the time this runs.
    if (!ATalepID.trimmed().isEmpty())
        Yenile(TalepForm(ATalepTip));
    if (ADonusumTipi == QLatin1String("SF")) {
        Yenile(SiparisForm(fHareketTipID));
        // The deletion passes AIrsaliye as false, so it refreshes the request and order forms but
        // neither the order report nor the waybill form. An error in the report is dropped here,
        // as the invoice itself is already stored.
        if (AIrsaliye && FormRegistry().IsOpen(QStringLiteral("frmSiparisRapor"), false))
            try {
                Tikla(FormRegistry().Instance(QStringLiteral("frmSiparisRapor")), "btnRapor");
            } catch (...) {
            }
    }
    if (AIrsaliye && ADonusumTipi == QLatin1String("IF"))
        Yenile(IrsaliyeForm(fHareketTipID));
}

// Goes through the checks, then the one transaction with the hooks set below, then the follow-up
// steps on screen. Each false return comes before the commit; once SaveDocument has succeeded the
// result is true.
bool F::btnSaveClick() {
    if (JobRunning())
        return false;
    const int length = GostergeUzunlugu;
    SendGostergeMessage(QStringLiteral("ARA TOPLAM").leftJustified(length, QLatin1Char(' ')),
                        FormatFloat(QStringLiteral("0,.#0"), edtToplamTutar->Decimal())
                            .rightJustified(length, QLatin1Char(' ')));
    // The flag is meant for this one run: it is set from the settings, may be raised again by the
    // check's result, and is cleared right after so that it does not carry over into later edits.
    if (fHareketTipID >= 1 && fHareketTipID <= 4 && objectName() != kHizliSatisForm) {
        bSatinalmaKontrol = SatinalmaKontrolIstenir();
        if (bSatinalmaKontrol)
            ReSatinalmaFiyatKontrol(true);
        bSatinalmaKontrol = false;
    }
    // The same access object goes through CheckBaseSave and SaveDocument, which is why Checked can
    // be set to true further down: the check has by then been passed.
    TDocumentAccess access = Access();
    if (!CheckBaseSave(access))
        return false;
    if (!FillModelStok())
        return false;
    if (!CheckBeforeSave())
        return false;
    // Must be read before the save, since afterwards the field holds an id for a new invoice too.
    // BeforeWrite and CreateOnlineHr both need to know which case it was.
    const bool yeni = edtID->text().trimmed().isEmpty();
    if (!TahsilatDialog())
        return false;

    // What the reload replaces, for the steps after the commit.
    const QString talepID = edtTalepID->text().trimmed();
    const int talepTip = edtTalepID->property("Tag").toInt();
    const QString donusumTipi = fDonusumRec.fDonusumTipi;
    const QString belgeTarihi = edtBelgeTarihi->text();
    const bool pesin = cbxOdemeTuru->currentIndex() == 0;
    const QString iadeID = fTalepIadeID.trimmed();
    const QString iadeTip = fTalepIadeBelgeTip;
    bool fiyatDegisti = false;

    access.Checked = true;
    // The hooks capture this method's locals by reference, which holds because SaveDocument is
    // called before the method returns. fiyatDegisti travels back that way.
    access.BeforeWrite = [&, this](TConnection &AConn) {
        SeriNoKontrol(AConn);
        // A stored invoice loses its old collection slips here and AfterWrite writes the current
        // ones. Both use the transaction's connection, so a failure in between does not leave the
        // invoice without its slips. A new invoice has none to remove.
        if (!yeni)
            TahsilatFisleriSil(AConn);
        if (fHareketTipID != 1 || GetSetting(AConn, QStringLiteral("FIYATCHANGEKONTROL")) != kYes)
            return;
        const QString stoklar = FiyatDegisimStoklari();
        if (stoklar.isEmpty())
            return;
        try {
            fiyatDegisti = FiyatDegisimKontrol(AConn, stoklar);
        } catch (const EDatabaseError &e) {
            // Thrown again as the same type with a heading in front, so handlers of EDatabaseError
            // still catch it while the user reads which step failed.
            throw EDatabaseError(kFiyatDegisimFailure + e.Message);
        }
    };
    access.AfterWrite = [&, this](TConnection &AConn, const TDocument &ASaved) {
        // The slips wait until the document is written because they need its ID, which a new
        // invoice gets during the save.
        TahsilatFisleriYaz(AConn, ASaved.ID());
        // Without a return request there is nothing to link, so the procedure is not called.
        // Otherwise it ties the request to the saved ID within the same transaction.
        if (iadeID.isEmpty())
            return;
        try {
            TStoredProc sp(&AConn);
            sp.SetProcedureName(QStringLiteral("SP_TALEP_IADE_UPDATE;1"));
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@TALEPID")) = iadeID;
            sp.ParamByName(QStringLiteral("@BELGETIP")) = iadeTip;
            sp.ParamByName(QStringLiteral("@IADETIP")) = QStringLiteral("F");
            sp.ParamByName(QStringLiteral("@IADEBELGEID")) = ASaved.ID();
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            throw EDatabaseError(kIadeFailure + e.Message);
        }
    };
    if (!SaveDocument(access)) {
        // A save that went no further than its transaction counts as no
        // Ctrl+F3 save either: the next one is the user's own.
        IsF3Save = false;
        return false;
    }
    const qint64 id = Document().ID();

    SendGostergeMessage(Ortala(QStringLiteral("TEŞEKKÜR  EDER"), length),
                        Ortala(QStringLiteral("YİNE  BEKLERİZ"), length));
    YazarKasayaGonder(id);
    KaynakFormlariYenile(talepID, talepTip, donusumTipi, true);
    const bool yeniKayit =
        GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == kYes;
    const bool satis = objectName() == kSatisForm;
    // The alert is held back when a new record is about to follow or when the sales form still has
    // a cash collection to do. If the new record then cannot be started, the alert is shown at the
    // end instead.
    if (!yeniKayit && (!satis || !pesin) && dmdPrj)
        dmdPrj->AlertOk()->Show();
    CreateOnlineHr(id, fHareketTipID, belgeTarihi, yeni);
    if (objectName() == kHizliSatisForm) {
        // The saved invoice is loaded again so that the printing works on the stored document. Tag
        // is 1 just while btnNewClick runs, which lets that handler tell this call from a click by
        // the user, and goes back to 0 after it.
        LoadDocument(QString::number(id));
        TahsilatYazdir();
        btnNew->setProperty("Tag", 1);
        btnNewClick();
        btnNew->setProperty("Tag", 0);
    } else {
        // A line edit reports no change when it is given the text it already has. Clearing it
        // first makes the id count as new for a stored invoice as well, so the reload takes place.
        edtID->clear();
        edtID->setText(QString::number(id));
    }

    bool fiyatFarki = false;
    if (fHareketTipID == 1) {
        for (const TDocumentRow &line : Document().Lines()) {
            const TDecimal alis = line.Decimal(QStringLiteral("SATINALMAFIYATI"));
            // Looks for a stock line whose purchase price is set but lies below its cost: 90
            // against 100 counts, 100 against 100 does not, and 0 means no purchase price. One
            // such line is enough, so the loop stops there.
            if (!line.IsNull(QStringLiteral("STOKID")) && alis != TDecimal() &&
                alis < line.Decimal(QStringLiteral("MALIYETFIYATI"))) {
                fiyatFarki = true;
                break;
            }
        }
        // An empty or non-numeric setting reads as 0, which turns the limit message off.
        const TDecimal ay = TextToDecimalDef(
            GetSetting(Connection(), QStringLiteral("FATURALIMITIAY")).trimmed(), TDecimal());
        if (ay != TDecimal())
            if (const QString mesaj = FaturaLimitMesaji(id, ay); !mesaj.isEmpty())
                ShowMessageForm(mesaj, mtWarning);
    }
    // The question comes last in the condition, so the user is not asked when the form could not
    // be opened anyway, nor after a Ctrl+F3 save.
    if (fiyatFarki && !IsF3Save && CanBrowseForm(kFiyatFarkForm) &&
        FormRegistry().HasFactory(kFiyatFarkForm) &&
        Prompt().Question(QStringLiteral("Uyarı"),
                          QStringLiteral("Fiyat Fark Faturası Kesmek İstiyor musunuz?"))) {
        QWidget *fark = FormRegistry().CreateForm(kFiyatFarkForm);
        // The order matters: btnNew starts the new record first, then btnFaturaList is clicked
        // with this invoice's id in its tag.
        Tikla(fark, "btnNew");
        Tikla(fark, "btnFaturaList", int(id));
    }
    if (fiyatDegisti) {
        if (!CanBrowseForm(kFiyatDegisiklikForm)) {
            ShowMessageForm(QStringLiteral("Fiyat Değişiklik Föyünü Görme Yetkiniz Yok.!"),
                            mtWarning);
            return true;
        }
        // A sheet that is already open is not created again and keeps its current contents. A new
        // one is told through its properties which warehouse and invoice to show.
        if (!FormRegistry().IsOpen(kFiyatDegisiklikForm, true))
            if (QWidget *sheet = FormRegistry().CreateForm(kFiyatDegisiklikForm)) {
                sheet->setProperty("DepoID", edtDepoID->text());
                sheet->setProperty("IsInsert", false);
                sheet->setProperty("BelgeID", edtID->text());
                sheet->setProperty("ProcedureName",
                                   QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE;1"));
            }
    }
    IsF3Save = false;
    if (objectName() == kHizliSatisForm)
        return true;
    if (satis && pesin)
        return true; // the variant takes over the collection and the new record
    // Asked before btnNewClick below, while the form still shows the saved invoice that is to be
    // printed.
    if (!edtID->text().trimmed().isEmpty() &&
        GetSetting(Connection(), QStringLiteral("KAYITSONRASIPRINT")) == kYes)
        PrintQuestion();
    if (yeniKayit) {
        if (btnNew->isEnabled())
            btnNewClick();
        else if (dmdPrj)
            dmdPrj->AlertOk()->Show();
    }
    return true;
}

// Does nothing, because the steps after a save stand in btnSaveClick, where the values noted
// before the reload are at hand.
void F::DocumentSaved() {}

// ---------------------------------------------------------------------------
// The rows the form keeps apart, into the document

void F::TakeLines() {
    TDocument &d = Document();
    // Fields the form holds in its own edits are copied in by hand. The tax number loses its
    // blanks, so 123 456 is stored as 123456.
    d.Set(QStringLiteral("HAREKETTIPID"), fHareketTipID);
    d.Set(QStringLiteral("EFATURAKODU"), edtEFaturaKodu->text().trimmed());
    d.Set(QStringLiteral("VERGINO"), edtVergiNo->text().remove(QLatin1Char(' ')));
    // The conversion is handed over when its type or its ids differ from the document's; an
    // unchanged one, as after a load, is left alone.
    if (fDonusumRec.fDonusumTipi != d.DonusumRec().fDonusumTipi ||
        fDonusumRec.fDonusumIDs != d.DonusumRec().fDonusumIDs)
        d.SetConversion(fDonusumRec);

    // The address copy: one row on every save, empty when never filled.
    std::vector<TDocumentRow> &adres = d.Children(K::hsAdres);
    // An existing row is written over and not replaced, so it keeps its identity in the database.
    // DocumentLoaded reads the first row too, so the two must stay in step.
    TDocumentRow &a = adres.empty() ? d.AddChild(K::hsAdres) : adres.front();
    a.Set(QStringLiteral("CARIADI"), edtACariAdi->text());
    a.Set(QStringLiteral("ADRES"), edtAAdres->text());
    a.Set(QStringLiteral("IL"), edtAIl->text());
    a.Set(QStringLiteral("ILCE"), edtAIlce->text());
    a.Set(QStringLiteral("POSTAKODU"), edtAPostaKodu->text());
    a.Set(QStringLiteral("TELEFON"), edtATelefon->text());
    a.Set(QStringLiteral("FAX"), edtAFax->text());
    a.Set(QStringLiteral("VERGIDAIRESI"), edtAVergiDairesi->text());
    a.Set(QStringLiteral("VERGINO"), edtAVergiNo->text());
    a.Set(QStringLiteral("ACIKLAMA"), edtAAciklama->toPlainText());

    // The request link goes again with every save.
    d.Children(K::hsTalep).clear();
    // The old link has been removed at this point, so emptying the field and saving drops the
    // link, and changing it does not leave two.
    if (const QString talep = edtTalepID->text().trimmed(); !talep.isEmpty()) {
        TDocumentRow &link = d.AddChild(K::hsTalep);
        link.Set(QStringLiteral("TALEPID"), talep);
        link.Set(QStringLiteral("FATTYPE"), edtTalepID->property("Tag").toInt());
    }

    // The cells' objects of each line.
    std::vector<TDocumentRow> &lines = d.Lines();
    const bool mainFiltered = grdMain->FilterActive();
    // With a filter on, hidden lines would have no row in this loop and their objects would not
    // reach the document. The former state is put back after the loop.
    grdMain->SetFilterActive(false);
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        // RowLine leads from the grid row to the line's index, as a sorted grid no longer follows
        // the document's order. A row without a line, such as a blank one, gives an index out of
        // range and is passed over.
        const int at = grdMain->RowLine(r);
        if (at < 0 || at >= int(lines.size()))
            continue;
        TDocumentRow &line = lines[size_t(at)];
        if (!line.IsDeleted()) {
            // The line number follows the grid as it stands: a line at index 4 that is shown in
            // row 2 is numbered 2. Deleted lines are not renumbered, and their empty amounts are
            // left empty.
            line.Set(QStringLiteral("KALEMNO"), qint64(r));
            // What the line sends as 0 when its cell holds nothing.
            line.Set(QStringLiteral("ARTTIRIMTUTARI"), TDecimal());
            for (const QString &column : SifirOkunanlar())
                if (line.RowSet().FindField(column) && line.IsNull(column))
                    line.Set(column, TDecimal());
        }
        // The pointer comes from a temporary, which lives until this statement ends, so
        // TakeSeriRows can use it during the call.
        TakeSeriRows(line, K::lsSeri, CellObject<TSeriList>(grdMain->Objects(colNo, r)).get());
        // The tag rows are built anew each time, with at most one per line. A cell without an
        // object so removes a tag stored earlier.
        line.Children(K::lsKunye).clear();
        if (const auto kunye = CellObject<TKunye>(grdMain->Objects(colKunyeNo, r))) {
            TDocumentRow &row = line.AddChild(K::lsKunye);
            row.Set(QStringLiteral("KUNYENO"), kunye->fKunyeNo);
            row.Set(QStringLiteral("URETICIADI"), kunye->fUreticiAdi);
            row.Set(QStringLiteral("URETIMYERI"), kunye->fUretimYeri);
            row.Set(QStringLiteral("URETIMSEKLI"), kunye->fUretimSekli);
            row.Set(QStringLiteral("URUNCINSI"), kunye->fMalinCinsi);
            row.Set(QStringLiteral("URETIMTARIHI"), kunye->fUretimTarihi);
        }
        // Rows added by an earlier take and not stored yet go first; otherwise a second attempt
        // after a failed save would add the same expenses twice.
        DropNewRows(line.Children(K::lsMasraf));
        if (const auto masraflar =
                CellObject<TMasrafDetayList>(grdMain->Objects(colMasrafTutari, r)))
            for (const auto &m : masraflar->All()) {
                // An fID above 0 finds the stored row, while 0 becomes an empty id and asks for a
                // new one. A null answer means there is no row to fill, so the values are skipped.
                TDocumentRow *row = StoredOrNewRow(line, K::lsMasraf,
                                                   m->fID > 0 ? QString::number(m->fID) : QString(),
                                                   m->fIsDelete == kYes);
                if (!row)
                    continue;
                row->Set(QStringLiteral("MASRAFADI"), m->fMasrafTipi);
                row->Set(QStringLiteral("MASRAFTIPID"), m->fMasrafTipID);
                row->Set(QStringLiteral("ISKDVDAHIL"), m->fKDVDahil == QLatin1String("E"));
                row->Set(QStringLiteral("KDV"), m->fKDV);
                row->Set(QStringLiteral("MIKTAR"), m->fMiktar);
                row->Set(QStringLiteral("FIYAT"), m->fFiyat);
                row->Set(QStringLiteral("ARATOPLAM"), m->fAraToplam);
                row->Set(QStringLiteral("KDVTUTAR"), m->fKDVTutar);
                row->Set(QStringLiteral("TOPLAMTUTAR"), m->fToplamTutar);
                row->Set(QStringLiteral("ACIKLAMA"), m->fAciklama);
            }
    }
    grdMain->SetFilterActive(mainFiltered);

    // The header expenses, every row with a type, deleted ones included.
    DropNewRows(d.Children(K::hsMasraf));
    const bool expensesFiltered = grdMasraf->FilterActive();
    grdMasraf->SetFilterActive(false);
    // The destructor puts the filter back on every way out, including the EConvertError thrown
    // below. Without it, a bad cell would leave the hidden rows in view.
    struct TRestore {
        TDocumentGrid *Grid;
        bool Filtered;
        ~TRestore() { Grid->SetFilterActive(Filtered); }
    } restoreExpenses{grdMasraf, expensesFiltered};
    for (int r = 1; r < grdMasraf->RowCount(); ++r) {
        // The type decides whether a row counts, so a row with a name or an amount but no type is
        // not stored.
        if (grdMasraf->Cells(mMasrafTipID, r).trimmed().isEmpty())
            continue;
        TDocumentRow *row = StoredOrNewRow(d, K::hsMasraf, grdMasraf->Cells(mID, r),
                                           grdMasraf->Cells(mIsDelete, r) == kYes);
        if (!row)
            continue;
        try {
            row->Set(QStringLiteral("MASRAFADI"), grdMasraf->Cells(mAdi, r));
            // The texts go through SetCell, so a column decides how strict it is: abc in the
            // KDVTUTAR cell is stored as 0, while abc in the MIKTAR cell raises EConvertError and
            // ends the save with the message below.
            SetCell(*row, QStringLiteral("MASRAFTIPID"), grdMasraf->Cells(mMasrafTipID, r));
            row->Set(QStringLiteral("ISKDVDAHIL"),
                     grdMasraf->Cells(mKDVDahil, r) == QLatin1String("Evet"));
            for (const auto &[col, column] :
                 {std::pair{mKDV, "KDV"}, std::pair{mMiktar, "MIKTAR"}, std::pair{mFiyat, "FIYAT"},
                  std::pair{mAraToplam, "ARATOPLAM"}, std::pair{mKDVTutar, "KDVTUTAR"},
                  std::pair{mToplamTutar, "TOPLAMTUTAR"}})
                SetCell(*row, QLatin1String(column), grdMasraf->Cells(col, r));
            row->Set(QStringLiteral("ACIKLAMA"), grdMasraf->Cells(mAciklama, r));
        } catch (const EConvertError &e) {
            // Names the grid row and the expense, so the user can find the cell. Name and reason
            // are filled in by one arg call, so a percent mark with a digit in the expense name is
            // not taken for a placeholder.
            throw EConvertError(
                QStringLiteral("%1 Nolu Satırda %2 İsimli Masrafta Hata "
                               "Oluştu.!\r\nHata : %3")
                    .arg(r)
                    .arg(grdMasraf->Cells(mAdi, r), QString::fromStdString(e.what())));
        }
    }

    // The model lines with their variant rows.
    const TDocumentSet &modelSet = *d.RowSet().ChildSets()[K::hsModel];
    // ModelFields limits the columns taken to those the model set can hold. The texts pass through
    // the same SetCell as the expenses, so empty amounts become 0 here as well.
    ModelLines().Take(d, K::hsModel, K::msStok, ModelFields(fLineColumns, modelSet),
                      [](TDocumentRow &ARow, const QString &AColumn, const QString &AText) {
                          SetCell(ARow, AColumn, AText);
                      });
}

// ---------------------------------------------------------------------------
// The load

void F::DocumentLoaded() {
    TDocument &d = Document();
    // The form works on its own copy of the conversion. After a load it equals the document's, so
    // TakeLines finds no difference until the form changes it.
    fDonusumRec = d.DonusumRec();
    // The term in days is due date minus invoice date: 1 March to 31 March gives 30, and an
    // earlier due date gives a negative number. If either date is invalid the field is not
    // touched.
    if (const QDate belge = edtBelgeTarihi->Date(), vade = edtVadeTarihi->Date();
        belge.isValid() && vade.isValid())
        edtVadeGunu->SetDecimal(TDecimal(qint64(belge.daysTo(vade))));
    // The foreign total is the total divided by the rate, to two decimals: 1000 at a rate of 40
    // gives 25. A rate of 0 or below, or a division without a result, shows 0.
    const TDecimal kur = d.Decimal(QStringLiteral("DOVIZKURU"));
    edtDovizToplam->SetDecimal(
        kur > TDecimal() ? TDecimal::Divide(d.Decimal(QStringLiteral("TOPLAMTUTAR")), kur, 2)
                               .value_or(TDecimal())
                         : TDecimal());
    ColorCariTextBoxes(edtCariID->text());

    // The address copy; empty without one.
    const std::vector<TDocumentRow> &adres = d.Children(K::hsAdres);
    // A null pointer stands for no address row. The lambda then returns empty texts, so every
    // address field is still set and nothing of the previous invoice remains.
    const TDocumentRow *a = adres.empty() ? nullptr : &adres.front();
    auto adresText = [a](const char *AColumn) {
        return a ? a->Text(QLatin1String(AColumn)) : QString();
    };
    edtAID->setText(a && a->ID() > 0 ? QString::number(a->ID()) : QString());
    edtACariAdi->setText(adresText("CARIADI"));
    edtAAdres->setText(adresText("ADRES"));
    edtAVergiNo->setText(adresText("VERGINO"));
    edtAVergiDairesi->setText(adresText("VERGIDAIRESI"));
    edtAIl->setText(adresText("IL"));
    edtAIlce->setText(adresText("ILCE"));
    edtAPostaKodu->setText(adresText("POSTAKODU"));
    edtATelefon->setText(adresText("TELEFON"));
    edtAFax->setText(adresText("FAX"));
    edtAAciklama->setPlainText(adresText("ACIKLAMA"));

    // The lines' objects: serial numbers, an expense list always, the tag.
    std::vector<TDocumentRow> &lines = d.Lines();
    grdMain->BeginUpdate();
    for (int r = 1; r < grdMain->RowCount(); ++r) {
        const int at = grdMain->RowLine(r);
        if (at < 0 || at >= int(lines.size()))
            continue;
        const TDocumentRow &line = lines[size_t(at)];
        // The serial list is attached when the line has one. The expense list below is attached to
        // each line even if empty, so the cell has a list to add to.
        if (const auto list = SeriListOf(line, K::lsSeri))
            grdMain->SetObjects(colNo, r, QVariant::fromValue(list));
        auto masraflar = std::make_shared<TMasrafDetayList>();
        for (const TDocumentRow &m : line.Children(K::lsMasraf)) {
            auto entry = std::make_unique<TMasrafDetay>();
            entry->fMasrafTipi = m.Text(QStringLiteral("MASRAFADI"));
            // In memory the flag is E or H, and TakeLines compares with E. The header expense grid
            // uses Evet and Hayır for the same field, so the two must not be mixed.
            entry->fKDVDahil =
                m.Bool(QStringLiteral("ISKDVDAHIL")) ? QStringLiteral("E") : QStringLiteral("H");
            entry->fKDV = m.Decimal(QStringLiteral("KDV"));
            entry->fMiktar = m.Decimal(QStringLiteral("MIKTAR"));
            entry->fFiyat = m.Decimal(QStringLiteral("FIYAT"));
            entry->fAraToplam = m.Decimal(QStringLiteral("ARATOPLAM"));
            entry->fKDVTutar = m.Decimal(QStringLiteral("KDVTUTAR"));
            entry->fToplamTutar = m.Decimal(QStringLiteral("TOPLAMTUTAR"));
            entry->fAciklama = m.Text(QStringLiteral("ACIKLAMA"));
            entry->fIsMaliyet = m.Bool(QStringLiteral("ISMALIYET"));
            entry->fIsToplam =
                m.Bool(QStringLiteral("ISTOPLAM")) ? QStringLiteral("1") : QStringLiteral("0");
            entry->fMasrafTipID = m.Id(QStringLiteral("MASRAFTIPID"));
            entry->fID = m.ID();
            // The list takes over the entry, and the cell's object holds the list through a shared
            // pointer, so both live as long as the cell or another holder keeps it.
            masraflar->AddMasrafDetay(std::move(entry));
        }
        grdMain->SetObjects(colMasrafTutari, r, QVariant::fromValue(masraflar));
        if (const auto &kunye = line.Children(K::lsKunye); !kunye.empty()) {
            // The first row alone is used. Stock name, quantity and unit come from the line and
            // not from the tag row, which is why TakeLines does not write them back.
            const TDocumentRow &k = kunye.front();
            grdMain->SetObjects(
                colKunyeNo, r,
                QVariant::fromValue(std::make_shared<TKunye>(
                    k.Text(QStringLiteral("KUNYENO")), line.Text(QStringLiteral("STOKADI")),
                    FloatToStr(line.Decimal(QStringLiteral("MIKTAR"))),
                    line.Text(QStringLiteral("BIRIM")), k.Text(QStringLiteral("URETICIADI")),
                    k.Text(QStringLiteral("URETIMYERI")), k.Text(QStringLiteral("URETIMSEKLI")),
                    k.Text(QStringLiteral("URUNCINSI")),
                    DateText(k, QStringLiteral("URETIMTARIHI")))));
        }
    }
    grdMain->EndUpdate();

    // The model lines, and the tab they open on.
    const std::vector<TDocumentRow> &models = d.Children(K::hsModel);
    ModelLines().Show(d, K::hsModel, K::msStok,
                      ModelFields(fLineColumns, *d.RowSet().ChildSets()[K::hsModel]));
    // Index 1 is the tab that the discount panel code treats as the model tab, so an invoice with
    // model lines opens there and its panels work on grdModel at once.
    pgGrid->setCurrentIndex(models.empty() ? 0 : 1);

    // The header expenses.
    const std::vector<TDocumentRow> &expenses = d.Children(K::hsMasraf);
    grdMasraf->BeginUpdate();
    // Switched off before the rows are cleared and filled, so that the row number n means the same
    // row throughout. It goes on again when the last row is complete.
    grdMasraf->SetFilterActive(false);
    grdMasraf->ClearRows();
    // Two more than the expenses: the heading in row 0 and a blank row at the end. Three expenses
    // give five rows, filled from 1 to 3 with row 4 left empty.
    grdMasraf->SetRowCount(int(expenses.size()) + 2);
    int n = 0;
    for (const TDocumentRow &m : expenses) {
        ++n;
        grdMasraf->SetCells(mNo, n, QString::number(n));
        grdMasraf->SetCells(mAdi, n, m.Text(QStringLiteral("MASRAFADI")));
        grdMasraf->SetCells(mKDVDahil, n,
                            m.Bool(QStringLiteral("ISKDVDAHIL")) ? QStringLiteral("Evet")
                                                                 : QStringLiteral("Hayır"));
        grdMasraf->SetCells(mKDV, n, GridCellText(m.Value(QStringLiteral("KDV"))));
        grdMasraf->SetCells(mMiktar, n, GridCellText(m.Value(QStringLiteral("MIKTAR"))));
        grdMasraf->SetCells(
            mFiyat, n, FormatFloat(QStringLiteral("0,.#0"), m.Decimal(QStringLiteral("FIYAT"))));
        grdMasraf->SetCells(
            mAraToplam, n,
            FormatFloat(QStringLiteral("0,.#0"), m.Decimal(QStringLiteral("ARATOPLAM"))));
        grdMasraf->SetCells(mKDVTutar, n, GridCellText(m.Value(QStringLiteral("KDVTUTAR"))));
        grdMasraf->SetCells(mToplamTutar, n, GridCellText(m.Value(QStringLiteral("TOPLAMTUTAR"))));
        grdMasraf->SetCells(mAciklama, n, m.Text(QStringLiteral("ACIKLAMA")));
        grdMasraf->SetCells(mIsMaliyet, n,
                            m.Bool(QStringLiteral("ISMALIYET")) ? QStringLiteral("1")
                                                                : QStringLiteral("0"));
        grdMasraf->SetCells(mIsToplam, n,
                            m.Bool(QStringLiteral("ISTOPLAM")) ? QStringLiteral("1")
                                                               : QStringLiteral("0"));
        grdMasraf->SetCells(mMasrafTipID, n, m.Text(QStringLiteral("MASRAFTIPID")));
        // Starts empty, meaning not deleted; a 1 in this cell is what TakeLines passes on as a
        // deletion.
        grdMasraf->SetCells(mIsDelete, n, QString());
        grdMasraf->SetCells(mID, n, QString::number(m.ID()));
    }
    grdMasraf->SetFilterActive(true);
    grdMasraf->EndUpdate();

    // The request the invoice was made from, and its kind in the tag.
    const std::vector<TDocumentRow> &talep = d.Children(K::hsTalep);
    // Without a request the tag falls back to 0, which is also a real request kind. Code that
    // reads the tag must therefore look first at whether the field has any text.
    edtTalepID->setText(talep.empty() ? QString() : talep.front().Text(QStringLiteral("TALEPID")));
    edtTalepID->setProperty("Tag",
                            talep.empty() ? 0 : int(talep.front().Id(QStringLiteral("FATTYPE"))));
}

// ---------------------------------------------------------------------------
// The deletion

void F::btnDeleteClick() {
    // The source is noted before the deletion, which can empty or reload these fields, so the
    // right forms can still be refreshed afterwards.
    const QString talepID = edtTalepID->text().trimmed();
    const int talepTip = edtTalepID->property("Tag").toInt();
    const QString donusumTipi = fDonusumRec.fDonusumTipi;
    // Has to exist before the inherited click, since it catches the answer to the question asked
    // in there. It stays the installed prompt until this method ends.
    TSilmeSorusu soru(Prompt());
    TfrmGridTanim::btnDeleteClick();
    // A refusal or a failed deletion ends here; a declined one goes on.
    if (!IsDeleteOk && !soru.Declined)
        return;
    KaynakFormlariYenile(talepID, talepTip, donusumTipi, false);
}
