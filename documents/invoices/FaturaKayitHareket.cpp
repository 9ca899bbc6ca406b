// The invoice form's till devices and register movement files: the pole
// display and the fiscal register of the quick-sale invoice, the movement
// file of a saved sale or return, the abandoned sale's receipt and the
// day-end panel that rebuilds a range of days.
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/HareketDosyasi.h"
#include "documents/invoices/KasaCihazlari.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

using F = TfrmFaturaKayit;

namespace {
// What a save that is committed says when its movement file could not be
// written: the invoice stands, the file is the day-end panel's to rebuild.
const QString kHareketHatasi =
    QStringLiteral("Fatura Kaydedildi, Ancak Hareket Dosyası Oluşturulamadı.!\r\nGün Sonu "
                   "İşlemi İle Dosyayı Yeniden Oluşturabilirsiniz.\r\nHata : ");

// Reads the date in the regional short form first and then as ISO, such as 2024-03-05. Text that
// fits neither gives an invalid QDate, not an error.
QDate GunOf(const QString &AText) {
    const QDate day = QDate::fromString(AText.trimmed(), ShortDateFormat());
    return day.isValid() ? day : QDate::fromString(AText.trimmed(), Qt::ISODate);
}
} // namespace

// ---------------------------------------------------------------------------
// The pole display and the fiscal register

bool F::IsGostergeFormu() const {
    return IsHizliSatis();
}

// Sends two lines to the pole display, and does nothing on a form that is not quick sale or when
// no port is set.
void F::SendGostergeMessage(const QString &ALine1, const QString &ALine2) {
    if (!IsGostergeFormu())
        return;
    const int port = GostergePortNo(ReadIni(QStringLiteral("DB"), QStringLiteral("GOSTERGEPORT")));
    if (port == 0)
        return;
    // Starting a running timer begins its interval anew, so the idle text waits a full interval
    // after the latest message. The pointer is tested because BuildGunSonu creates the timer.
    if (tmrGosterge)
        tmrGosterge->start();
    GostergeyeGonder(Prompt(), port, ALine1, ALine2);
}

// Shows the idle text while no sale is open. It goes through SendGostergeMessage, so the form and
// port tests apply here too.
void F::tmrGostergeTimer() {
    // Row 1 is the first data row; a stock ID there means a sale has begun and its own messages
    // must stay on the display.
    if (!grdMain->Cells(colStokID, 1).trimmed().isEmpty())
        return;
    const QString mesaj1 = ReadIni(QStringLiteral("DB"), QStringLiteral("MESAJ1"));
    const QString mesaj2 = ReadIni(QStringLiteral("DB"), QStringLiteral("MESAJ2"));
    // One filled text is enough: the other line is then sent empty.
    if (mesaj1.isEmpty() && mesaj2.isEmpty())
        return;
    SendGostergeMessage(mesaj1.left(GostergeUzunlugu), mesaj2.left(GostergeUzunlugu));
}

bool F::SendYazarkasaMessage(qint64 ABelgeID, int AOdemeTipi) {
    // The leading colons reach the free function, which the member of the same name would
    // otherwise hide.
    return ::SendYazarkasaMessage(Connection(), Prompt(), ABelgeID, AOdemeTipi);
}

// ---------------------------------------------------------------------------
// The movement files

void F::CreateOnlineHr(qint64, int AHareketTipID, const QString &ABelgeTarihi, bool) {
    // The day's file is rebuilt from all its invoices, new or changed, so
    // the day's other receipts stay and a second workstation's never go.
    const QDate day = GunOf(ABelgeTarihi);
    // A date that cannot be read ends the call without a file and without a message.
    if (!day.isValid())
        return;
    // An invoice moved to another day leaves the day it was on as well.
    const QDate loaded = FirstValue() ? GunOf(FirstValue()->fBelgeTarihi) : QDate();
    // The old day is rebuilt only after the new day's file was written. An invoice loaded from 5
    // March and saved on 7 March writes the 7th, then the 5th; one whose day did not change writes
    // a single day. A new invoice has no loaded day.
    try {
        if (::CreateOnlineHr(Connection(), Prompt(), AHareketTipID, day) ==
                THareketSonucu::Yazildi &&
            loaded.isValid() && loaded != day)
            ::CreateOnlineHr(Connection(), Prompt(), AHareketTipID, loaded);
    } catch (const EDatabaseError &e) {
        // Both handlers turn the error into a warning and let the call return normally, since the
        // invoice is already saved. The database error has its own handler because its text is in
        // Message.
        Prompt().Message(kHareketHatasi + e.Message, mtWarning, true);
    } catch (const std::exception &e) {
        Prompt().Message(kHareketHatasi + QString::fromUtf8(e.what()), mtWarning, true);
    }
}

// Writes the receipt of an abandoned sale from what is on the form and in the grid, not from a
// saved invoice. The type and folder tests come first, so no automatic code is taken when there is
// no folder to write to.
void F::CreateOnlineHi() {
    if (fHareketTipID != 2 ||
        ReadIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET")).trimmed().isEmpty())
        return;
    TConnection &conn = Connection();
    // The abandoned sale takes the next automatic code, as a saved one would.
    if (GetSetting(conn, QStringLiteral("OTOMATIKKOD")) == QLatin1String("1") &&
        edtID->text().trimmed().isEmpty() && edtBelgeKodu->text().trimmed().isEmpty()) {
        // Reached only when automatic codes are on and the form has neither an ID nor a code, so
        // an existing code is never replaced.
        TStoredProc kod(&conn);
        kod.SetProcedureName(QStringLiteral("SP_OTOMATIK_KOD_BROWSE;1"));
        kod.Parameters.Refresh();
        kod.ParamByName(QStringLiteral("@FORMID")) = fFormID;
        kod.ParamByName(QStringLiteral("@USERID")) = conn.Session().UserID;
        kod.Open();
        // No row, or an ID of 0, leaves the receipt without an automatic code.
        if (!kod.Eof() && kod.FieldByName(QStringLiteral("ID")).AsLargeInt() != 0) {
            try {
                TfrmOtomatikKod secici(&conn);
                secici.SetFormID(fFormID);
                // The picker's OK handler is called directly, without showing the dialog from
                // here, and its code is taken only when the handler reports success.
                if (secici.btnOkClick())
                    edtBelgeKodu->setText(secici.edtBelgeKodu->text());
            } catch (const std::exception &) {
                // The picker has said why; the receipt goes without a code.
            }
        }
    }

    THareketFisi fis;
    fis.KasiyerKodu = CurrentUser ? CurrentUser->UserCode() : conn.Session().UserCode;
    fis.BelgeKodu = edtBelgeKodu->text();
    fis.Tarih = edtBelgeTarihi->text();
    fis.Saat = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    TStoredProc stok(&conn);
    stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_LIST;1"));
    // Row 0 is not a data row, so a RowCount of 4 covers rows 1 to 3. The bar is set back to 0 at
    // the end, also after a failed write.
    pBar->setMaximum(grdMain->RowCount() + 1);
    for (int row = 1; row < grdMain->RowCount(); ++row) {
        pBar->setValue(row);
        const QString stokID = grdMain->Cells(colStokID, row).trimmed();
        // Rows without a stock ID and rows marked as deleted with 1 do not reach the receipt.
        if (stokID.isEmpty() || grdMain->Cells(colIsDelete, row) == QLatin1String("1"))
            continue;
        stok.Close();
        stok.Parameters.Refresh();
        stok.ParamByName(QStringLiteral("@ID")) = stokID.toLongLong();
        stok.Open();
        THareketSatiri s;
        // A stock card that is not found does not drop the line: it goes in with the amounts from
        // the grid, and the PLU and department numbers keep their initial values.
        if (!stok.Eof()) {
            s.PluNo = stok.FieldByName(QStringLiteral("PLUNO")).AsInteger();
            s.DeptNo = stok.FieldByName(QStringLiteral("DEPTNO")).AsInteger();
        }
        s.Miktar = LineNumber(colMiktar, row);
        s.BirimCarpan = LineNumber(colBirimCarpan, row);
        s.BirimFiyati = LineNumber(colFiyat, row);
        s.IndirimTutari = LineNumber(colIndirimToplami, row);
        fis.Satirlar << s;
    }
    // The total is taken from the form's field and not summed from the lines above.
    fis.ToplamTutar = edtToplamTutar->Decimal();
    // The whole total is entered as a single payment, so the payments match the receipt total.
    fis.Odemeler = {THareketOdeme{QStringLiteral("N"), 0, fis.ToplamTutar}};
    const qint64 varsayilan = VarsayilanCariID(conn);
    // The test against 0 matters: an empty account field also converts to 0 and would otherwise
    // pass for the default account when none is set.
    fis.VarsayilanCari = varsayilan != 0 && edtCariID->text().trimmed().toLongLong() == varsayilan;
    fis.CariKodu = edtCariKodu->text();
    // Only the writing of the file is covered here. An error while reading the stock cards above
    // leaves the method before this point.
    try {
        ::CreateOnlineHi(Prompt(), fis, GunOf(edtBelgeTarihi->text()));
    } catch (const std::exception &e) {
        Prompt().Message(QStringLiteral("İptal Fiş Dosyası Oluşturulamadı.!\r\nHata : ") +
                             QString::fromUtf8(e.what()),
                         mtWarning, true);
    }
    pBar->setValue(0);
}

// ---------------------------------------------------------------------------
// The day-end panel

void F::BuildGunSonu() {
    // Builds the idle timer of the pole display as well as the day-end panel; the timer runs from
    // here on, at ten seconds a round.
    tmrGosterge = new QTimer(this);
    tmrGosterge->setObjectName(QStringLiteral("tmrGosterge"));
    tmrGosterge->setInterval(10000);
    connect(tmrGosterge, &QTimer::timeout, this,
            [this] { Guarded([this] { tmrGostergeTimer(); }); });
    tmrGosterge->start();

    pnlGunSonu = new QFrame(this);
    pnlGunSonu->setObjectName(QStringLiteral("pnlGunSonu"));
    pnlGunSonu->setFrameShape(QFrame::Panel);
    pnlGunSonu->setAutoFillBackground(true);
    pnlGunSonu->setWindowTitle(QStringLiteral("GÜNSONU İŞLEMİ"));
    pnlGunSonu->hide();
    auto *layout = new QVBoxLayout(pnlGunSonu);
    layout->addWidget(new QLabel(QStringLiteral("GÜNSONU İŞLEMİ"), pnlGunSonu));
    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("İlk Tarih"), pnlGunSonu), 0, 0);
    dates->addWidget(new QLabel(QStringLiteral("Son Tarih"), pnlGunSonu), 1, 0);
    // The date edits are the form's from its creation; the panel holds them.
    edtGunSonuIlkTarih->setParent(pnlGunSonu);
    edtGunSonuSonTarih->setParent(pnlGunSonu);
    // Changing a widget's parent hides it in Qt, so both edits must be shown again. They still
    // appear only together with the panel.
    edtGunSonuIlkTarih->show();
    edtGunSonuSonTarih->show();
    dates->addWidget(edtGunSonuIlkTarih, 0, 1);
    dates->addWidget(edtGunSonuSonTarih, 1, 1);
    layout->addLayout(dates);
    // Both edits share one check; the flag tells it which of them was just left and so which date
    // wins.
    connect(edtGunSonuIlkTarih, &QAbstractSpinBox::editingFinished, this,
            [this] { edtGunSonuIlkTarihExit(true); });
    connect(edtGunSonuSonTarih, &QAbstractSpinBox::editingFinished, this,
            [this] { edtGunSonuIlkTarihExit(false); });

    auto *tip = new QGroupBox(QStringLiteral("Belge Tipi"), pnlGunSonu);
    tip->setObjectName(QStringLiteral("rgpGunSonuBelgeTipi"));
    auto *tipLayout = new QHBoxLayout(tip);
    rbGunSonuSatis = new QRadioButton(QStringLiteral("Satış"), tip);
    rbGunSonuIade = new QRadioButton(QStringLiteral("İade"), tip);
    rgpGunSonuBelgeTipi = new QButtonGroup(tip);
    rgpGunSonuBelgeTipi->addButton(rbGunSonuSatis, 0);
    rgpGunSonuBelgeTipi->addButton(rbGunSonuIade, 1);
    // One button is checked from the start, so the run has a document type even if the user picks
    // none.
    rbGunSonuSatis->setChecked(true);
    tipLayout->addWidget(rbGunSonuSatis);
    tipLayout->addWidget(rbGunSonuIade);
    layout->addWidget(tip);

    pBarGunSonu = new QProgressBar(pnlGunSonu);
    pBarGunSonu->setObjectName(QStringLiteral("pBarGunSonu"));
    pBarGunSonu->setValue(0);
    layout->addWidget(pBarGunSonu);
    auto *buttons = new QHBoxLayout;
    btnGunSonuOk = new QPushButton(QStringLiteral("Tamam"), pnlGunSonu);
    btnGunSonuOk->setObjectName(QStringLiteral("btnGunSonuOk"));
    btnGunSonuClose = new QPushButton(QStringLiteral("Kapat"), pnlGunSonu);
    btnGunSonuClose->setObjectName(QStringLiteral("btnGunSonuClose"));
    buttons->addWidget(btnGunSonuOk);
    buttons->addWidget(btnGunSonuClose);
    layout->addLayout(buttons);
    connect(btnGunSonuOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnGunSonuOkClick(); }); });
    connect(btnGunSonuClose, &QPushButton::clicked, this, [this] { btnGunSonuCloseClick(); });

    GnSonulemi1 = popGrid->addAction(QStringLiteral("Gün Sonu İşlemi"));
    GnSonulemi1->setObjectName(QStringLiteral("GnSonulemi1"));
    connect(GnSonulemi1, &QAction::triggered, this, [this] { GnSonulemi1Click(); });
}

void F::GnSonulemi1Click() {
    // The size is settled first because the centring below depends on it: a panel 300 wide on a
    // form 1000 wide goes to x 350.
    pnlGunSonu->adjustSize();
    pnlGunSonu->move((width() - pnlGunSonu->width()) / 2, (height() - pnlGunSonu->height()) / 2);
    pnlGunSonu->show();
    // Brings the panel above the form's other child widgets, which would otherwise be able to
    // cover it.
    pnlGunSonu->raise();
}

void F::btnGunSonuCloseClick() {
    // The panel is hidden and not deleted, so its dates and document type are still there when it
    // is opened again.
    pnlGunSonu->hide();
}

// Keeps the two dates in order by moving the one that was not just edited. With 10 May as first
// and 5 May as last, leaving the first edit sets the last to 10 May, while leaving the last edit
// sets the first to 5 May. An invalid date in the edit just left becomes today.
void F::edtGunSonuIlkTarihExit(bool AIlk) {
    TDateEdit *edit = AIlk ? edtGunSonuIlkTarih : edtGunSonuSonTarih;
    if (!edit->Date().isValid())
        edit->SetDate(QDate::currentDate());
    const QDate ilk = edtGunSonuIlkTarih->Date();
    const QDate son = edtGunSonuSonTarih->Date();
    if (son.isValid() && ilk > son) {
        if (AIlk)
            edtGunSonuSonTarih->SetDate(ilk);
        else
            edtGunSonuIlkTarih->SetDate(son);
    }
}

void F::btnGunSonuOkClick() {
    if (!Prompt().Question(QStringLiteral("Uyarı"),
                           QStringLiteral("Gün Sonu Belgelerini Oluşturmak İstiyor musunuz?")))
        return;
    // The order check runs again as if the first date had just been left, so a last date that lies
    // before it is moved up to it before the range is read.
    edtGunSonuIlkTarihExit(true);
    const QDate ilk = edtGunSonuIlkTarih->Date();
    const QDate son = edtGunSonuSonTarih->Date();
    // Returns are movement type 4 and sales type 2, the same type that CreateOnlineHi requires.
    const int tip = rbGunSonuIade->isChecked() ? 4 : 2;
    // daysTo leaves out the starting day, hence the added one: 1 March to 3 March gives 2 + 1 = 3
    // steps, matching the loop, which includes both ends.
    pBarGunSonu->setMaximum(int(ilk.daysTo(son)) + 1);
    int n = 0;
    for (QDate day = ilk; day <= son; day = day.addDays(1)) {
        // A missing folder is said once and ends the run: every day would
        // say it again, and nothing was done.
        if (::CreateOnlineHr(Connection(), Prompt(), tip, day) == THareketSonucu::KlasorYok) {
            // The bar is cleared here as well, because this exit skips the end of the method and
            // its completion message.
            pBarGunSonu->setValue(0);
            return;
        }
        // Any result other than the missing folder counts as a finished day, and the run goes on
        // to the next one.
        pBarGunSonu->setValue(++n);
        // The loop keeps control until the last day, so pending events are handled here to let the
        // bar repaint between days.
        QApplication::processEvents();
    }
    pBarGunSonu->setValue(0);
    Prompt().Message(QStringLiteral("İşlem Tamamlandı."), mtOk, true);
}
