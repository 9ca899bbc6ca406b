/*
 * Runs the debit and credit report and sends SMS reminders to the accounts in its result with a
 * positive balance. The constructor lays out the criteria; btnRaporClick passes them to the
 * procedure and notes in fRaporAlindi whether there is a result. btnSendSmsClick requires that
 * flag, copies the rows, reads the template and the phone numbers through spDo one after the
 * other, then builds each text with CariBorcSmsMesaji and sends it number by number. RefreshKontor
 * puts the credit on the send button, at construction and again after a sending that ran to its
 * end.
 */
#include "accounts/reports/CariBorcAlacakRapor.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/outside/Sms.h"
#include "core/outside/SmsSablon.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/CompanySettings.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {
const QString kFormat = QStringLiteral("0,.#0");

// A radio group of two columns, the first item chosen.
QGroupBox *RadioGroup(QWidget *AParent, const char *AName, const QString &ACaption,
                      const QStringList &AItems, QButtonGroup *&AButtons) {
    auto *box = new QGroupBox(ACaption, AParent);
    box->setObjectName(QLatin1String(AName));
    AButtons = new QButtonGroup(box);
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < AItems.size(); ++i) {
        auto *radio = new QRadioButton(AItems.at(i), box);
        // The button's id is its position in AItems, and btnRaporClick passes checkedId straight
        // to the procedure. Reordering the captions would therefore change what the procedure is
        // asked for.
        AButtons->addButton(radio, i);
        // Items fill the grid row by row: of five, the last (i = 4) lands in row 2, column 0.
        grid->addWidget(radio, i / 2, i % 2);
    }
    // AItems must hold at least one item, since button(0) would otherwise be null.
    AButtons->button(0)->setChecked(true);
    return box;
}

std::vector<TReportColumn> Columns() {
    auto column = [](const char *AField, const char *ACaption, bool AVisible = true) {
        TReportColumn c;
        c.FieldName = QLatin1String(AField);
        c.Caption = QString::fromUtf8(ACaption);
        c.Visible = AVisible;
        return c;
    };
    auto amount = [&](const char *AField, const char *ACaption, bool ASummed) {
        TReportColumn c = column(AField, ACaption);
        c.DisplayFormat = kFormat;
        // An unsummed amount, here "Fark", keeps the number format but gets no total in the
        // footers.
        if (ASummed)
            c.Footer = c.GroupFooter = TReportSummaryKind::Sum;
        return c;
    };
    // The name column carries the number of accounts in its footers instead of a sum.
    TReportColumn adi = column("CARIADI", "Cari Adı");
    adi.Footer = adi.GroupFooter = TReportSummaryKind::Count;
    return {column("CARIID", "CARIID", false),
            column("CARIKODU", "Cari Kodu"),
            adi,
            column("CARITIPI", "Cari Tipi"),
            column("GRUPTIPI", "Grup Tipi"),
            column("VERGIDAIRESI", "Vergi Dairesi", false),
            column("VERGINO", "Vergi No", false),
            amount("DEVIRBAKIYE", "Devir", true),
            amount("BORC", "Borç", true),
            amount("ALACAK", "Alacak", true),
            amount("FARK", "Fark", false),
            amount("SONTARIHTEKIBAKIYE", "Son Trh.Bakiye", true),
            amount("BAKIYE", "Güncel Bakiye", true),
            column("BELGEADEDI", "Belge Adedi"),
            column("ORTVADE", "Ort.Vade"),
            column("ODEMEGUNU", "Ödeme Günü"),
            column("SONTAHSILATTARIHI", "Son Tahsilat Tarihi"),
            column("TELEFON", "Telefon"),
            column("ADRES", "Adres")};
}

// One recipient as the result held it when the sending began.
struct TBorclu {
    qint64 CariID = 0;
    QString CariAdi;
    TDecimal Bakiye;
};
} // namespace

QString CariBorcSmsMesaji(const QString &ASablon, const QString &ACariAdi, const QDate &ATarih,
                          const TDecimal &ABakiye) {
    // One pass, so that a name holding "[TUTAR]" is sent as it is written.
    static const QRegularExpression placeholder(QStringLiteral("\\[(CARIADI|TARIH|TUTAR)\\]"));
    QString out;
    qsizetype at = 0;
    // at is the end of the last placeholder handled, so each turn first copies the plain text
    // before the next one. "Sn. [CARIADI]: [TUTAR] TL" is put together from "Sn. ", the name, ":
    // ", the amount and, after the loop, " TL".
    for (auto it = placeholder.globalMatch(ASablon); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += ASablon.mid(at, m.capturedStart() - at);
        const QString name = m.captured(1);
        // The pattern lets just three names through, so the last branch can only be TUTAR. A new
        // placeholder needs both an entry in the pattern and a branch here, or it would be filled
        // with the balance.
        if (name == QLatin1String("CARIADI"))
            out += ACariAdi;
        else if (name == QLatin1String("TARIH"))
            out += ATarih.toString(ShortDateFormat());
        else
            out += FormatFloat(kFormat, ABakiye);
        at = m.capturedEnd();
    }
    // Adds what follows the last placeholder; a template without placeholders comes back whole, as
    // at is still 0.
    return out + ASablon.mid(at);
}

TfrmCariBorcAlacakRapor::TfrmCariBorcAlacakRapor(QWidget *parent, TConnection *AConn)
    : TfrmCariRaporTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariBorcAlacakRapor"));
    setWindowTitle(QStringLiteral("Cari Borç Alacak Raporu"));

    QHBoxLayout *first = AddCriteriaRow();
    AddCariPicker(first);
    AddGrupTipi(first, QStringLiteral("C"));
    AddGrupOzelKodPicker(first);
    first->addStretch(1);

    QHBoxLayout *second = AddCriteriaRow();
    rgpTutar = RadioGroup(pnlTop, "rgpTutar", QStringLiteral("Tutar Türleri"),
                          {QStringLiteral("Tümü"), QStringLiteral("Borç"), QStringLiteral("Alacak"),
                           QStringLiteral("Bakiye"), QStringLiteral("Fark")},
                          rgpTutarButtons);
    edtIlkTutar = new TNumberEdit(pnlTop);
    edtIlkTutar->setObjectName(QStringLiteral("edtIlkTutar"));
    edtIlkTutar->SetDecimalPlaces(2);
    edtIlkTutar->SetValue(0);
    edtSonTutar = new TNumberEdit(pnlTop);
    edtSonTutar->setObjectName(QStringLiteral("edtSonTutar"));
    edtSonTutar->SetDecimalPlaces(2);
    edtSonTutar->SetValue(0);
    rgpVade = RadioGroup(pnlTop, "rgpVade", QStringLiteral("Vade Ortalama Türü"),
                         {QStringLiteral("Alış"), QStringLiteral("Satış")}, rgpVadeButtons);
    second->addWidget(rgpTutar);
    second->addWidget(new QLabel(QStringLiteral("Tutar"), pnlTop));
    second->addWidget(edtIlkTutar);
    second->addWidget(edtSonTutar);
    second->addWidget(rgpVade);
    second->addStretch(1);

    SetClearingKeys({edtCariKodu, edtGrupOzelKod});
    AddGridCommands(TCariKartKaynagi::Satir, false, false);
    grdListDBTableView1->SetColumns(Columns());

    btnSendSms = new QPushButton(SendSmsCaption(), pnlBottom);
    btnSendSms->setObjectName(QStringLiteral("btnSendSms"));
    popSms = new QMenu(btnSendSms);
    popSms->setObjectName(QStringLiteral("popSms"));
    mnuSmsSablon = popSms->addAction(QStringLiteral("Sms Şablon Dizaynı"));
    mnuSmsSablon->setObjectName(QStringLiteral("mnuSmsSablon"));
    btnSendSms->setMenu(popSms);
    // Index 0 puts the button ahead of those already in the bottom row; this needs a box layout
    // there.
    if (auto *bottom = qobject_cast<QBoxLayout *>(pnlBottom->layout()))
        bottom->insertWidget(0, btnSendSms);
    connect(btnSendSms, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnSendSmsClick(); }); });
    connect(mnuSmsSablon, &QAction::triggered, this,
            [this] { Guarded([this] { mnuSmsSablonClick(); }); });

    FormCreate();
    // Writes on btnSendSms, so it has to follow the creation of that button.
    RefreshKontor();
}

TfrmCariBorcAlacakRapor::~TfrmCariBorcAlacakRapor() = default;

QString TfrmCariBorcAlacakRapor::SendSmsCaption() {
    // The bare caption is kept apart from the button's text, so that RefreshKontor starts afresh
    // each time instead of adding a second credit behind the first.
    return QStringLiteral("SMS Gönder");
}

bool TfrmCariBorcAlacakRapor::btnRaporClick() {
    // When the base form refuses the run, fRaporAlindi keeps its former value.
    if (!TfrmRaporTanim::btnRaporClick())
        return false;
    TStoredProc &sp = *spBrowse;
    BeginRun(sp, QStringLiteral("SP_CARI_BORC_ALACAK_REPORT"));
    SetOptional(sp, QStringLiteral("@CARIID"), edtCariID->text());
    sp.ParamByName(QStringLiteral("@GRUPOZELKODNO")) = cbxGrupOzelKod->currentIndex();
    SetOptional(sp, QStringLiteral("@GRUPOZELKODID"), edtGrupOzelKodID->text());
    sp.ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date();
    sp.ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date();
    // The radio ids run from 0 for "Tümü" to 4 for "Fark".
    sp.ParamByName(QStringLiteral("@TUTARTIP")) = rgpTutarButtons->checkedId();
    sp.ParamByName(QStringLiteral("@ILKTUTAR")) = QVariant::fromValue(edtIlkTutar->Decimal());
    sp.ParamByName(QStringLiteral("@SONTUTAR")) = QVariant::fromValue(edtSonTutar->Decimal());
    sp.ParamByName(QStringLiteral("@GRUPTIPI")) = cbxGrupTipi->currentIndex();
    // 0 stands for "Alış", 1 for "Satış".
    sp.ParamByName(QStringLiteral("@VADEORTTIP")) = rgpVadeButtons->checkedId();
    fRaporAlindi = RunReport(sp, TCariRaporBaslik::Donem);
    return fRaporAlindi;
}

void TfrmCariBorcAlacakRapor::RefreshKontor() {
    // The credit is a courtesy on the button: whatever goes wrong leaves the
    // caption as it is and tells no one, least of all the password.
    try {
        const QString baslik = GetSetting(Connection(), QStringLiteral("SMSBASLIK"));
        const QString sifre = GetSetting(Connection(), QStringLiteral("SMSSIFRE"));
        const QString answer =
            GetWebSmsServiceSoap()->SmsKontor(WebSmsServicePassword(), baslik, sifre);
        // An answer that begins with "Hata" is an error text and must not appear as credit.
        // Otherwise an answer of "120" makes the caption "SMS Gönder [120]".
        if (answer.left(4) != QLatin1String("Hata"))
            btnSendSms->setText(SendSmsCaption() + QStringLiteral(" [") + answer +
                                QLatin1Char(']'));
    } catch (...) {
    }
}

void TfrmCariBorcAlacakRapor::mnuSmsSablonClick() {
    // The null test comes first: without a current user the request is refused like that of a
    // non-administrator, and IsAdmin is not reached.
    if (!CurrentUser || !CurrentUser->IsAdmin()) {
        ShowMessageForm(QStringLiteral("Yönetici olmayan kullanıcılar şablon dizaynı yapamazlar.!"),
                        mtWarning);
        return;
    }
    // It frees itself when it closes; a second request to go is harmless.
    QPointer<TfrmSmsSablon> form = new TfrmSmsSablon(QStringLiteral("C"), nullptr, &Connection());
    // The form may already be gone when this returns. The QPointer is then null, and the test
    // below skips it.
    RunModal(*form);
    if (form)
        form->deleteLater();
}

void TfrmCariBorcAlacakRapor::btnSendSmsClick() {
    if (!fRaporAlindi) {
        ShowMessageForm(QStringLiteral("Lütfen Rapor Alınız.!"), mtWarning);
        return;
    }
    // Switched off before the question is asked, so that a second click cannot start another
    // sending inside this one.
    btnSendSms->setEnabled(false);
    // Whatever ends the sending gives the window back.
    struct TRestore {
        TfrmCariBorcAlacakRapor *Form;
        // Set once the grid's painting has been switched off. An answer of No leaves the method
        // before that point, and the destructor then restores just the buttons.
        bool Painting = false;
        ~TRestore() {
            if (Painting)
                Form->grdList->setUpdatesEnabled(true);
            Form->btnRapor->setEnabled(true);
            Form->btnSendSms->setEnabled(true);
        }
    } restore{this};
    if (!Prompt().Question(
            QStringLiteral("Uyarı"),
            QStringLiteral("Rapordaki Borç Bakiyesi Olan Carilere Sms Göndermek İstiyor musunuz?")))
        return;
    // A new run would replace the rows being walked.
    btnRapor->setEnabled(false);
    lblInfo->setText(QStringLiteral("Lütfen Bekleyin. Cari Bilgileri Toplanıyor..."));
    grdList->setUpdatesEnabled(false);
    restore.Painting = true;

    // The recipients as the procedure gave them, whatever the grid's order
    // and filter.
    const TDataSet &data = grdListDBTableView1->Model()->Data();
    std::vector<TBorclu> rows;
    rows.reserve(size_t(data.RecordCount()));
    QStringList ids;
    for (int i = 0; i < data.RecordCount(); ++i) {
        // The values are copied out of the data set, so the sending no longer depends on the grid
        // once this loop is done.
        TBorclu b{data.Value(i, QStringLiteral("CARIID")).AsLargeInt(),
                  data.Value(i, QStringLiteral("CARIADI")).AsString(),
                  data.Value(i, QStringLiteral("BAKIYE")).AsDecimal()};
        // A balance above zero is a debt; accounts at 0 or -50 are not asked a phone number for.
        // Their rows are kept all the same, because the progress counts against the whole result.
        if (TDecimal() < b.Bakiye)
            ids << QString::number(b.CariID);
        rows.push_back(std::move(b));
    }

    // This text is the fallback: if the procedure below returns a row, the SABLON of its first row
    // takes its place.
    QString sablon = SmsSablonVarsayilan(QStringLiteral("C"));
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_SMS_SABLON_LIST;1"));
    spDo->Parameters.Refresh();
    spDo->ParamByName(QStringLiteral("@TIP")) = QStringLiteral("C");
    spDo->Open();
    if (!spDo->IsEmpty())
        sablon = spDo->FieldByName(QStringLiteral("SABLON")).AsString();

    // spDo serves both reads, so the template has been copied into sablon before the procedure is
    // closed and renamed.
    spDo->Close();
    spDo->SetProcedureName(QStringLiteral("SP_CARI_MAIN_PHONE_LIST;1"));
    spDo->Parameters.Refresh();
    // The accounts travel as one text: ids 12 and 57 become "12,57".
    spDo->ParamByName(QStringLiteral("@CARIIDS")) = ids.join(QLatin1Char(','));
    spDo->Open();
    if (spDo->IsEmpty()) {
        // Takes away the waiting message, which would otherwise stay on the form after this early
        // end.
        lblInfo->clear();
        spDo->Close();
        ShowMessageForm(QStringLiteral("Listedeki Borç Bakiyesi Olan Carilere Ait Telefon "
                                       "Numaraları Bulunamadı.!"),
                        mtWarning);
        return;
    }
    // Keyed by account for the lookup in the sending loop. If an account comes twice, insert
    // replaces the earlier text, so the last row counts.
    QHash<qint64, QString> phones;
    for (spDo->First(); !spDo->Eof(); spDo->Next())
        phones.insert(spDo->FieldByName(QStringLiteral("CARIID")).AsLargeInt(),
                      spDo->FieldByName(QStringLiteral("TELEFON")).AsString());
    spDo->Close();

    // Taken once, so that a sending that runs past midnight puts the same date in its messages.
    const QDate today = QDate::currentDate();
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        const TBorclu &row = rows[size_t(i)];
        // Counts rows, not messages. With balances of 100, 0 and 50 the user sees (1 / 3) and then
        // (3 / 3), as the middle row is skipped below.
        const QString progress = QStringLiteral("(%1 / %2) ").arg(i + 1).arg(n);
        // Repeats the test for a positive balance, since rows also holds the accounts that owe
        // nothing, and passes over debtors for whom no phone row came back.
        if (!(TDecimal() < row.Bakiye) || !phones.contains(row.CariID))
            continue;
        const QString mesaj = CariBorcSmsMesaji(sablon, row.CariAdi, today, row.Bakiye);
        // One TELEFON text can yield several numbers, and each of them gets the message.
        for (const QString &number : ParseGsmNumbers(phones.value(row.CariID))) {
            lblInfo->setText(row.CariAdi + QStringLiteral(" İsimli Carinin ") + number +
                             QStringLiteral(" Nolu Telefonuna Sms Gönderimi Yapılıyor...") +
                             progress);
            // The loop occupies the interface thread, so without this call the label would not be
            // repainted. It also delivers waiting clicks, which is why the report and send buttons
            // are off during the loop.
            QApplication::processEvents();
            // The first failure ends the whole sending, not just this account. Messages sent
            // before it stay sent, and a new start begins again at the first row.
            if (!SendSms(Connection(), {row.CariAdi}, {number}, mesaj)) {
                lblInfo->clear();
                return;
            }
        }
    }
    lblInfo->setText(QStringLiteral("İşlem Tamamlandı."));
    RefreshKontor();
}
