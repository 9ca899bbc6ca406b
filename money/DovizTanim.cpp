/*
 * Provides the form for currency records and the form for the dated rates of one currency. Both
 * constructors name the table, procedures and fields first and call FormCreate last. The rate form
 * puts its fixed currency ID into the filter, the list query and the save, which keeps it on that
 * currency. Its date is not a bound field, so it is filled, checked and sent by the overrides
 * here. OpenDovizKurTanim joins the two forms: it takes ID, name and connection from the currency
 * form and replaces the rate form registered before.
 */
#include "money/DovizTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/StoredProc.h"
#include "core/forms/MovementReportTools.h"
#include "core/outside/ExchangeRates.h"
#include "core/ui/Message.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"

#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kKurForm = QStringLiteral("frmDovizKurTanim");
const QString kRateFormat = QStringLiteral("0,.####");
} // namespace

TfrmDovizTanim::TfrmDovizTanim(QWidget *parent, TConnection *AConn) : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmDovizTanim"));
    setWindowTitle(QStringLiteral("Döviz Tanımları"));
    fTableName = QStringLiteral("DOVIZ_MAIN");
    fInsertProcedure = QStringLiteral("SP_DOVIZ_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_DOVIZ_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("Döviz Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    // Both fields carry their own message for an empty value, so this form has no Validate of its
    // own.
    edtDovizKodu = AddField<QLineEdit>(grid, QStringLiteral("edtDovizKodu"),
                                       QStringLiteral("DOVIZKODU"), QStringLiteral("Döviz Kodu"))
                       .Required(QStringLiteral("Döviz Kodu Boş Geçilemez.!"))
                       .ShowInGrid();
    edtDovizAdi = AddField<QLineEdit>(grid, QStringLiteral("edtDovizAdi"),
                                      QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Adı"))
                      .Required(QStringLiteral("Döviz Adı Boş Geçilemez.!"))
                      .ShowInGrid();
    fFirstField = edtDovizKodu;
    btnDovizKur = grid.Make<QPushButton>(QStringLiteral("btnDovizKur"));
    btnDovizKur->setText(QStringLiteral("Döviz Kurları"));
    sBitBtn2 = grid.Make<QPushButton>(QStringLiteral("sBitBtn2"));
    sBitBtn2->setText(QStringLiteral("Merkez Bankasından Kurları Güncelle"));
    grid.Row(QString(), btnDovizKur, {sBitBtn2});
    connect(btnDovizKur, &QPushButton::clicked, this, [this] { OpenDovizKurTanim(this); });
    connect(sBitBtn2, &QPushButton::clicked, this, [this] { sBitBtn2Click(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_DOVIZ_MAIN_LIST;1"));
    btnSearch->setEnabled(false);
    FormCreate();
}

void TfrmDovizTanim::sBitBtn2Click() {
    UpdateExchangeRates(Connection(), true);
}

TfrmDovizKurTanim::TfrmDovizKurTanim(QWidget *parent, TConnection *AConn, qint64 ADovizID,
                                     const QString &ADovizAdi)
    : TfrmKodTanim(parent, AConn), fDovizID(ADovizID), fDovizAdi(ADovizAdi) {
    setObjectName(kKurForm);
    setWindowTitle(QStringLiteral("Döviz Kur Tanımları"));
    fTableName = QStringLiteral("DOVIZ_KUR");
    fInsertProcedure = QStringLiteral("SP_DOVIZ_KUR_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_DOVIZ_KUR_UPDATE;1");
    fFailureMessage = QStringLiteral("Döviz Kuru Kaydedilemedi.!\r\nHata : ");
    // The rates of this currency only, in the moves too.
    fWhereCondition = {TFilterCondition{QStringLiteral("DOVIZID"), QStringLiteral("="), fDovizID}};

    TFieldGrid grid(pnlFields);
    // Made without AddField, so the name has no column to be saved to; it only tells the user
    // whose rates these are.
    edtDovizAdi = grid.Make<QLineEdit>(QStringLiteral("edtDovizAdi"));
    edtDovizAdi->setEnabled(false);
    edtDovizAdi->setText(fDovizAdi);
    grid.Row(QStringLiteral("Döviz Adı"), edtDovizAdi);
    edtTarih = grid.Make<QLineEdit>(QStringLiteral("edtTarih"));
    // The mask of the workstation's short date: its digits as places, its
    // separators as they are.
    QString mask = MovementReport::DateText(QDate(2000, 11, 22));
    // The sample date has two digits in both day and month, so every digit gets a place even where
    // the format drops leading zeros: 22.11.2000 turns into 99.99.9999. The suffix added below
    // makes an underscore the sign for an unfilled place.
    for (QChar &c : mask)
        if (c.isDigit())
            c = QLatin1Char('9');
    edtTarih->setInputMask(mask + QStringLiteral(";_"));
    grid.Row(QStringLiteral("Tarih"), edtTarih);
    fFirstField = edtTarih;
    // ShowInGrid also puts the field among Bindings().GridColumns(), which is copied into the list
    // further down, so the rates must be added before the columns are built.
    auto rate = [this, &grid](const char *AName, const char *AColumn, const char *ACaption) {
        TNumberEdit *e = AddField<TNumberEdit>(grid, QLatin1String(AName), QLatin1String(AColumn),
                                               QString::fromUtf8(ACaption))
                             .ShowInGrid();
        e->SetDecimalPlaces(4);
        e->SetDisplayFormat(kRateFormat);
        return e;
    };
    edtDovizAlis = rate("edtDovizAlis", "DOVIZALIS", "Döviz Alış");
    edtDovizSatis = rate("edtDovizSatis", "DOVIZSATIS", "Döviz Satış");
    edtEfektifAlis = rate("edtEfektifAlis", "EFEKTIFALIS", "Efektif Alış");
    edtEfektifSatis = rate("edtEfektifSatis", "EFEKTIFSATIS", "Efektif Satış");

    spBrowse->SetProcedureName(QStringLiteral("SP_DOVIZ_KUR_LIST;1"));
    // The ID column is there but hidden, and the date is listed by hand because it is not bound.
    // The loop skips a bound ID, which would otherwise appear twice.
    std::vector<TListColumn> columns{
        TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
        TListColumn{QStringLiteral("TARIH"), QStringLiteral("Tarih")}};
    for (const auto &c : Bindings().GridColumns())
        if (c.FieldName != QLatin1String("ID"))
            columns.push_back(c);
    grdList->SetColumns(columns);
    btnSearch->setEnabled(false);
    FormCreate();
}

// The base clears first, then a new record gets today's date and four rates of 0, so it starts
// with a date that Validate can accept.
void TfrmDovizKurTanim::Clear() {
    TfrmKodTanim::Clear();
    edtTarih->setText(MovementReport::DateText(QDate::currentDate()));
    for (TNumberEdit *e : {edtDovizAlis, edtDovizSatis, edtEfektifAlis, edtEfektifSatis})
        e->SetValue(0);
}

// The base handles the bound fields; the name and the date are copied here. With an empty result
// or past the last row there is no record to read from, so both texts stay as they are.
void TfrmDovizKurTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    if (spBrowse->Data().IsEmpty() || spBrowse->Eof())
        return;
    edtDovizAdi->setText(spBrowse->FieldByName(QStringLiteral("DOVIZADI")).AsString());
    edtTarih->setText(MovementReport::DateText(
        spBrowse->FieldByName(QStringLiteral("TARIH")).AsDateTime().date()));
}

// Checks the date alone; a rate of 0 is not refused here. An empty result means no objection.
// SetParameters parses the same text again and relies on it being a valid date.
QString TfrmDovizKurTanim::Validate() const {
    if (!MovementReport::ParseDate(edtTarih->text()).isValid())
        return QStringLiteral("Tarih Bilgisi Düzgün Girilmemiş.!");
    return QString();
}

// Adds the two values that no bound field supplies. The date goes as the start of its day, so the
// time at which the user saves does not get into it.
void TfrmDovizKurTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@DOVIZID")) = fDovizID;
    AProc.ParamByName(QStringLiteral("@TARIH")) =
        MovementReport::ParseDate(edtTarih->text()).startOfDay();
}

void TfrmDovizKurTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    // The name is put back from the form's own copy, because an empty result gives
    // spBrowseAfterScroll no row to take it from.
    edtDovizAdi->setText(fDovizAdi);
    ABrowseSp.ParamByName(QStringLiteral("@DOVIZID")) = fDovizID;
}

TfrmDovizKurTanim *OpenDovizKurTanim(TfrmDovizTanim *ADovizForm) {
    // The old rate form goes before the ID is checked, so a refused call leaves none open either.
    // Closing may already destroy the form; the QPointer is then null and the delete does nothing.
    // Otherwise the delete removes it at once, even if it declined to close.
    if (QPointer<QWidget> open = FormRegistry().Instance(kKurForm)) {
        open->close();
        delete open.data();
    }
    // No currency form, an empty ID and text that is not a number all give 0, so one test covers
    // them.
    const qint64 id = ADovizForm ? ADovizForm->edtID->text().trimmed().toLongLong() : 0;
    if (id <= 0) {
        ShowMessageForm(QStringLiteral("Lütfen Önce Bir Döviz Kaydı Çağırınız.!"), mtWarning);
        return nullptr;
    }
    // An ID above 0 can only have come from ADovizForm, so the pointer is not null here. The rate
    // form works on the same connection.
    auto *form = new TfrmDovizKurTanim(nullptr, &ADovizForm->Connection(), id,
                                       ADovizForm->edtDovizAdi->text());
    FormRegistry().SetInstance(kKurForm, form);
    if (QMdiArea *host = FormRegistry().FormHost()) {
        // The sub-window takes the form as its child, so deleting the sub-window on close deletes
        // the form too.
        QMdiSubWindow *sub = host->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        form->show();
    }
    return form;
}
