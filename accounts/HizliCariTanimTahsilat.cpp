#include "accounts/HizliCariTanim.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QDate>
#include <QLineEdit>
#include <QTime>

// The collection of an account's debt: the touch sale's payment screen takes
// the money, and each payment becomes a cash or a bank collection voucher
// whose line credits the account, all in one transaction. The vouchers
// belong to the money folder above this one, which books them through its
// hooks.

namespace {
const QString kNoAccount = QStringLiteral("Lütfen Bir Cari Seçiniz.!");
const QString kNoDebt = QStringLiteral("Carinin Borcu Bulunmamaktadır. Tahsilat Yapılamaz.!");
const QString kNoPaymentScreen =
    QStringLiteral("Tahsilat Ekranı Bu Programda Bulunmamaktadır. Tahsilat Yapılamaz.!");
const QString kNoVouchers =
    QStringLiteral("Kasa ve Banka Fişleri Bu Programda Bulunmamaktadır. Tahsilat Yapılamaz.!");
const QString kHeaderFailed = QStringLiteral(" Nolu Tahsilat Kayıt Sırasında Hata : ");
const QString kLineFailed = QStringLiteral(" Nolu Tahsilat Kayıt Detayı Sırasında Hata : ");
const QString kNoBank =
    QStringLiteral(" Nolu Tahsilat Satırının Bankası Belirtilmemiş. Tahsilat Kaydedilmedi.!");

constexpr int kKasaTahsilat = HareketTip::KasaTahsilat;
constexpr int kBankaTahsilat = HareketTip::BankaTahsilat;

// An amount as the payment grid writes it (regional separators), exactly;
// 0 for a text that is no number.
TDecimal AmountOf(const QString &AText) {
    return TextToDecimalDef(AText, TDecimal());
}

qint64 NumberOf(const QString &AText) {
    bool ok = false;
    const qint64 value = AText.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// A payment the collection books: a type and an amount other than 0.
bool IsBooked(const TOdemeSatiri &ARow) {
    return !ARow.colTipID.trimmed().isEmpty() && AmountOf(ARow.colTutar) != TDecimal();
}

bool IsCardRow(const TOdemeSatiri &ARow) {
    return ARow.colKrediNo.trimmed() != QLatin1String("0");
}

// "K_" or "B_" + today + "_" + now + "_" + the user, without separators.
QString VoucherCode(const QString &APrefix, const QDateTime &ANow, int AUserID) {
    QString date = ANow.date().toString(ShortDateFormat());
    date.remove(DateSeparator());
    return APrefix + date + QLatin1Char('_') + ANow.time().toString(QStringLiteral("HHmmss")) +
           QLatin1Char('_') + QString::number(AUserID);
}

bool VouchersBookable() {
    if (Hooks().Finance.CollectionVoucher && Hooks().Finance.CollectionVoucherLine)
        return true;
    ShowMessageForm(kNoVouchers, mtWarning);
    return false;
}
} // namespace

bool TfrmHizliCariTanim::btnTahsilatClick() {
    if (edtID->text().isEmpty()) {
        ShowMessageForm(kNoAccount, mtWarning);
        return false;
    }
    const TDecimal bakiye = AmountOf(edtBakiye->text());
    if (bakiye <= TDecimal()) {
        ShowMessageForm(kNoDebt, mtWarning);
        return false;
    }
    const auto &open = Hooks().Pos.PaymentScreen;
    if (!open) {
        // The touch sale's payment screen is not part of this program: no
        // money can be taken, so nothing is booked.
        ShowMessageForm(kNoPaymentScreen, mtWarning);
        return false;
    }
    // Without the money folder the money taken could be booked nowhere.
    if (!VouchersBookable())
        return false;
    TTahsilatEkraniArgs args;
    args.BelgeToplami = bakiye;
    args.IsTahsilat = true;
    args.IsOdemeTahsil = false;
    args.IsIade = false;
    std::unique_ptr<ITahsilatEkrani> screen = open(this, args);
    if (!screen)
        return false;
    screen->HideProductPanel();
    screen->ShowModal();
    if (screen->ModalStatus() != ITahsilatEkrani::kCompleted)
        return false;
    const std::vector<TOdemeSatiri> rows = screen->Odemeler();
    screen.reset();
    return BookCollection(rows);
}

bool TfrmHizliCariTanim::BookCollection(const std::vector<TOdemeSatiri> &ARows) {
    // A card payment without its bank cannot be booked, and the money has
    // been taken: the whole collection is refused before anything is written,
    // naming the row, rather than booking the rest and showing success.
    for (size_t i = 0; i < ARows.size(); ++i)
        if (IsBooked(ARows[i]) && IsCardRow(ARows[i]) && NumberOf(ARows[i].colBankaID) < 1) {
            Prompt().ErrorBox(QString::number(i) + kNoBank);
            return false;
        }

    if (!VouchersBookable())
        return false;
    const TFinanceHooks &finance = Hooks().Finance;
    TConnection &conn = *fConn;
    const qint64 cariId = FormBase::IdOfText(edtID->text());
    QString dovizId;
    QString masrafMerkeziId;
    try {
        dovizId = GetDefaults(conn, QStringLiteral("V")).fID;
        const QString depoId = GetDefaults(conn, QStringLiteral("D")).fID;
        if (NumberOf(depoId) > 0) {
            TStoredProc depo(fConn);
            depo.SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
            depo.Parameters.Refresh();
            depo.ParamByName(QStringLiteral("@ID")) = NumberOf(depoId);
            depo.Open();
            if (!depo.Eof())
                masrafMerkeziId = depo.FieldByName(QStringLiteral("MASRAFMERKEZIID")).AsString();
        }
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const int userId = FormBase::CurrentUserID();
    auto fail = [&conn](size_t ARow, const QString &AWhat, const QString &AText) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(QString::number(ARow) + AWhat + AText);
        return false;
    };
    try {
        conn.BeginTrans();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return false;
    }
    for (size_t i = 0; i < ARows.size(); ++i) {
        const TOdemeSatiri &row = ARows[i];
        if (!IsBooked(row))
            continue;
        TTahsilatFisi fis;
        fis.Banka = IsCardRow(row);
        fis.HesapID = NumberOf(fis.Banka ? row.colBankaID : row.colTipID);
        fis.BelgeKodu =
            VoucherCode(fis.Banka ? QStringLiteral("B_") : QStringLiteral("K_"), now, userId);
        fis.HareketTipID = fis.Banka ? kBankaTahsilat : kKasaTahsilat;
        fis.BelgeTarihi = now.date();
        fis.DovizID = NumberOf(dovizId);
        fis.Tutar = AmountOf(row.colTutar);
        fis.CariID = cariId;
        fis.MasrafMerkeziID = NumberOf(masrafMerkeziId);
        qint64 belgeId = 0;
        try {
            fis.TutarYazi = AmountToWords(FloatToStr(fis.Tutar));
            belgeId = finance.CollectionVoucher(conn, fis);
        } catch (const EDatabaseError &e) {
            return fail(i, kHeaderFailed, e.Message);
        } catch (const EConvertError &e) {
            return fail(i, kHeaderFailed, e.Message);
        }
        try {
            finance.CollectionVoucherLine(conn, belgeId, fis);
        } catch (const EDatabaseError &e) {
            return fail(i, kLineFailed, e.Message);
        }
    }
    try {
        conn.CommitTrans();
    } catch (const EDatabaseError &e) {
        if (conn.InTransaction())
            conn.RollbackTrans();
        Prompt().ErrorBox(e.Message);
        return false;
    }
    Navigation(ntCurrent);
    return true;
}
