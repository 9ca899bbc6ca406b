/*
 * Builds the pick lists of cheques and notes, their vouchers and their receipts on top of
 * TfrmlstMain. The constructors take captions, columns and the stored procedure from a
 * TEvrakFamily, and the spListBeforeOpen overrides turn the shared list values into procedure
 * parameters. A caller sets ListEvrakIslemTipi, ListHareketTipID and ListEvrakCariID before it
 * creates a picker, since the constructor already reads the operation and the opening reads the
 * three again. The cheque picker adds a panel whose values reach the procedure through fFiltered
 * and the next OpenList.
 */
#include "finance/cheques/EvrakLists.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "documents/DocumentListValues.h"
#include "finance/cheques/EvrakListValues.h"
#include "finance/cheques/db/EvrakFamily.h"
#include "money/MoneyLists.h"

#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kAmount = QStringLiteral("0,.#0");

// The field name is read as Latin-1 and must stay plain ASCII; the caption is read as UTF-8
// because of its Turkish letters.
TListColumn Money(const char *AField, const char *ACaption) {
    TListColumn c{QLatin1String(AField), QString::fromUtf8(ACaption)};
    c.DisplayFormat = kAmount;
    return c;
}
} // namespace

// AFamily is kept by reference, so the family object must outlive the form. A null AConn leaves
// spList on the connection it already has.
TfrmlstEvrak::TfrmlstEvrak(const TEvrakFamily &AFamily, bool AMultiSelect, QWidget *parent,
                           TConnection *AConn)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent),
      fFamily(AFamily) {
    const bool cek = AFamily.IsCek;
    setObjectName(cek ? QStringLiteral("frmlstCek") : QStringLiteral("frmlstSenet"));
    setWindowTitle(cek ? QStringLiteral("Çek Listesi") : QStringLiteral("Senet Listesi"));
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(AFamily.ListProcedure());
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn({QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")});
    AddColumn({QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")});
    AddColumn({QStringLiteral("VADETARIHI"), QStringLiteral("Vade Tarihi")});
    // The families differ at this place: a cheque names its bank, a note its guarantor.
    AddColumn(cek ? TListColumn{QStringLiteral("BANKAADI"), QStringLiteral("Banka Adı")}
                  : TListColumn{QStringLiteral("KEFIL"), QStringLiteral("Kefil Bilgisi")});
    AddColumn({AFamily.NoColumn, cek ? QStringLiteral("Çek No") : QStringLiteral("Senet No")});
    AddColumn(Money("TUTAR", "Tutar"));
    // The open amount matters only to the operations that move a part of it.
    TListColumn kalan = Money("KALANTUTAR", "Kalan Tutar");
    // Decided once, while the form is built: operation 10 shows the column, operation 7 does not,
    // and changing ListEvrakIslemTipi later alters the rows but not this column.
    kalan.Visible = ListEvrakIslemTipi == 10 || ListEvrakIslemTipi == 11;
    AddColumn(kalan);
    AddColumn({QStringLiteral("ISLEMTIPIACIKLAMA"), QStringLiteral("Durumu")});
    // Carried for code that reads the chosen row. The voucher's ID has another field name in each
    // family, so it comes from FisColumn.
    for (const QString &hidden :
         {QStringLiteral("ISLEMTIPI"), QStringLiteral("ACIKLAMA"), QStringLiteral("MAKBUZTUTARI"),
          AFamily.FisColumn, QStringLiteral("HAREKETTIPID"), QStringLiteral("CARIID")})
        AddColumn(TListColumn{hidden, QString(), 0, false, 1});
}

// Covers a picker that is destroyed without passing through done. It also means that values for a
// next picker may be set only after this one is gone, or they are wiped here.
TfrmlstEvrak::~TfrmlstEvrak() {
    ListEvrakIslemTipi = 0;
    ListHareketTipID = 0;
    ListEvrakCariID = 0;
}

// The base closes first, while the three values still stand. They are 0 when control returns to
// the caller, so a caller that needs them afterwards must keep its own copy.
void TfrmlstEvrak::done(int AResult) {
    TfrmlstMain::done(AResult);
    ListEvrakIslemTipi = 0;
    ListHareketTipID = 0;
    ListEvrakCariID = 0;
}

// Sets the parameters after the base has done its part. A value of 0 leaves its parameter
// untouched instead of sending 0 as a filter.
void TfrmlstEvrak::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    QString statuses;
    if (const TMakbuzIslem *islem = fFamily.Islem(ListEvrakIslemTipi)) {
        // The operation's own origin wins over what the caller put in ListHareketTipID, and it
        // stays in that shared value until the picker closes. When Islem finds no entry for the
        // operation, the caller's origin is used and no statuses are sent.
        ListHareketTipID = islem->Origin;
        statuses = islem->Statuses;
    }
    if (ListHareketTipID > 0)
        DataSet.ParamByName(QStringLiteral("@HAREKETTIPID")) = ListHareketTipID;
    if (!statuses.isEmpty())
        DataSet.ParamByName(QStringLiteral("@ISLEMTIPS")) = statuses;
    if (ListEvrakCariID > 0)
        DataSet.ParamByName(QStringLiteral("@CARIID")) = ListEvrakCariID;
}

// Builds the filter panel as a child that lies over the list, outside its layout, and leaves it
// hidden until FormKeyDown shows it.
TfrmlstCek::TfrmlstCek(bool AMultiSelect, QWidget *parent, TConnection *AConn)
    : TfrmlstEvrak(CekFamily(), AMultiSelect, parent, AConn) {
    pnlBanka = new QWidget(this);
    pnlBanka->setObjectName(QStringLiteral("pnlBanka"));
    // Without a filled background the list would show through the panel.
    pnlBanka->setAutoFillBackground(true);
    TFieldGrid grid(pnlBanka);
    edtIlkVade = grid.Make<TDateEdit>(QStringLiteral("edtIlkVade"));
    edtSonVade = grid.Make<TDateEdit>(QStringLiteral("edtSonVade"));
    edtBankaAdi = grid.Make<TLookupEdit>(QStringLiteral("edtBankaAdi"));
    // The name can come only from the lookup, so that it and the hidden bank ID stay a pair; the
    // ID is what filters.
    edtBankaAdi->setReadOnly(true);
    edtBankaID = grid.Hidden(QStringLiteral("edtBankaID"));
    grid.Row(QStringLiteral("İlk Vade Tarihi"), edtIlkVade)
        .Row(QStringLiteral("Son Vade Tarihi"), edtSonVade)
        .Row(QStringLiteral("Banka Adı"), edtBankaAdi);
    btnFiltrele = new QPushButton(QStringLiteral("Filtrele"), pnlBanka);
    btnFiltrele->setObjectName(QStringLiteral("btnFiltrele"));
    btnTemizle = new QPushButton(QStringLiteral("Temizle"), pnlBanka);
    btnTemizle->setObjectName(QStringLiteral("btnTemizle"));
    grid.Row(QString(), btnFiltrele, {btnTemizle});
    for (TDateEdit *edit : {edtIlkVade, edtSonVade}) {
        edit->SetDate(QDate::currentDate());
        // A text that is no date becomes today's when it is left.
        connect(edit, &QDateEdit::editingFinished, this, [edit] {
            if (!edit->Date().isValid())
                edit->SetDate(QDate::currentDate());
        });
    }
    // Takes the first chosen bank on the picker's own connection. Cancelling, or accepting with no
    // row chosen, keeps the bank that was there.
    connect(edtBankaAdi, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstBanka list(this, spList->Connection());
        if (RunModal(list) != QDialog::Accepted || list.csSubList().RecordCount() == 0)
            return;
        edtBankaID->setText(list.csSubList().Value(0, QStringLiteral("ID")).AsString());
        edtBankaAdi->setText(list.csSubList().Value(0, QStringLiteral("BANKAADI")).AsString());
    });
    edtBankaAdi->installEventFilter(this);
    connect(btnFiltrele, &QPushButton::clicked, this, [this] { btnFiltreleClick(); });
    connect(btnTemizle, &QPushButton::clicked, this, [this] { btnTemizleClick(); });
    // No layout sizes the panel, and FormKeyDown centres it by its width and height before showing
    // it, so the size must be settled here.
    pnlBanka->adjustSize();
    pnlBanka->hide();
}

// The flag must be set before OpenList, because spListBeforeOpen reads it during the opening.
// Hiding comes last: if the opening throws, the panel stays with its values.
void TfrmlstCek::btnFiltreleClick() {
    fFiltered = true;
    OpenList();
    pnlBanka->hide();
}

// Resets the fields as well as the flag, so the next F10 starts with today's dates and no bank
// rather than with the old values.
void TfrmlstCek::btnTemizleClick() {
    edtBankaAdi->clear();
    edtBankaID->clear();
    edtIlkVade->SetDate(QDate::currentDate());
    edtSonVade->SetDate(QDate::currentDate());
    fFiltered = false;
    OpenList();
    pnlBanka->hide();
}

// Adds the panel's filter to the origin, statuses and account set by the base, so both narrow the
// same search.
void TfrmlstCek::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstEvrak::spListBeforeOpen(DataSet);
    // A search keeps the parameters set before it: a filter switched off
    // takes its values away.
    for (const char *param : {"@ILKVADETARIHI", "@SONVADETARIHI", "@BANKAID"})
        DataSet.ParamByName(QLatin1String(param)).Clear();
    if (!fFiltered)
        return;
    // Both bounds are sent as midnight at the start of their day; a filter from 5 May to 5 May
    // sends the same moment twice.
    DataSet.ParamByName(QStringLiteral("@ILKVADETARIHI")) = edtIlkVade->Date().startOfDay();
    DataSet.ParamByName(QStringLiteral("@SONVADETARIHI")) = edtSonVade->Date().startOfDay();
    // Empty text converts to 0, so without a bank the parameter stays cleared.
    if (edtBankaID->text().toLongLong() > 0)
        DataSet.ParamByName(QStringLiteral("@BANKAID")) = edtBankaID->text().toLongLong();
}

// Returns true for a key it has used up and hands the others to the base. F10 works here only for
// operations 7 and 11.
bool TfrmlstCek::FormKeyDown(QObject *Sender, QKeyEvent *Key) {
    const bool payment = ListEvrakIslemTipi == 7 || ListEvrakIslemTipi == 11;
    if (Key->key() == Qt::Key_F10 && payment) {
        // Centres the panel over the form: 800 wide with a panel of 300 puts its left edge at 250.
        pnlBanka->move((width() - pnlBanka->width()) / 2, (height() - pnlBanka->height()) / 2);
        pnlBanka->show();
        pnlBanka->raise();
        edtIlkVade->setFocus();
        return true;
    }
    // isHidden asks for the panel's own state, which does not depend on whether the form itself is
    // visible.
    if (Key->key() == Qt::Key_Escape && !pnlBanka->isHidden()) {
        pnlBanka->hide();
        return true; // the list stays open
    }
    // The edit is read-only and would not erase itself. Name and ID go together, or an invisible
    // bank would still filter.
    if (Sender == edtBankaAdi &&
        (Key->key() == Qt::Key_Delete || Key->key() == Qt::Key_Backspace)) {
        edtBankaAdi->clear();
        edtBankaID->clear();
        return true;
    }
    return TfrmlstEvrak::FormKeyDown(Sender, Key);
}

TfrmlstSenet::TfrmlstSenet(bool AMultiSelect, QWidget *parent, TConnection *AConn)
    : TfrmlstEvrak(SenetFamily(), AMultiSelect, parent, AConn) {}

// ListHareketTipID must be set before the list is created, as the title is chosen here. The
// general title given to DefineList remains when the value is neither the family's Giris nor its
// Cikis, for example 0.
TfrmlstEvrakFis::TfrmlstEvrakFis(const TEvrakFamily &AFamily, QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    TListColumn total = Money("TOPLAMTUTAR", "Toplam Tutar");
    const bool cek = AFamily.IsCek;
    DefineList(*this, AConn,
               cek ? QStringLiteral("frmlstCekFis") : QStringLiteral("frmlstSenetFis"),
               cek ? QStringLiteral("Çek Fiş Listesi") : QStringLiteral("Senet Fiş Listesi"),
               AFamily.Procedure("MAIN_BROWSE"),
               {TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")}, total},
               {"CARIID", "HAREKETTIPID"});
    // Shown as the list of the movement type it is opened for.
    if (ListHareketTipID == AFamily.Giris)
        setWindowTitle(cek ? QStringLiteral("Müşteri Çek Bordroları")
                           : QStringLiteral("Senet Giriş Listesi"));
    else if (ListHareketTipID == AFamily.Cikis)
        setWindowTitle(cek ? QStringLiteral("Firma Çek Bordroları")
                           : QStringLiteral("Senet Çıkış Listesi"));
}

// With 0 the movement type is not sent at all.
void TfrmlstEvrakFis::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    if (ListHareketTipID > 0)
        DataSet.ParamByName(QStringLiteral("@HAREKETTIPID")) = ListHareketTipID;
}

// Has no spListBeforeOpen of its own, so this class does not narrow the receipts by
// ListHareketTipID.
TfrmlstEvrakMakbuz::TfrmlstEvrakMakbuz(const TEvrakFamily &AFamily, QWidget *parent,
                                       TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    const bool cek = AFamily.IsCek;
    DefineList(*this, AConn,
               cek ? QStringLiteral("frmlstCekMakbuz") : QStringLiteral("frmlstSenetMakbuz"),
               cek ? QStringLiteral("Çek Makbuz Listesi") : QStringLiteral("Senet Makbuz Listesi"),
               AFamily.Procedure("MAKBUZ_MAIN_BROWSE"),
               {TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                Money("TOPLAMTUTAR", "Toplam Tutar")},
               {"ISLEMTIPI"});
}
