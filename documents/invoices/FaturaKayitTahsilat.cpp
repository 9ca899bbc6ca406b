// The quick-sale invoice's collection inside its save: the payment dialog
// before the transaction, the earlier vouchers of the invoice removed and one
// cash or bank voucher booked per collection row inside it, the register and
// print choices after the commit; and the collection or payment of a saved
// invoice from its menu.
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/invoices/FaturaKayit.h"
#include "documents/invoices/TahsilatIslemi.h"
#include "money/FaturaOdeme.h"
#include "money/db/TahsilatFisi.h"

#include "core/ui/Prompt.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>

namespace {
using F = TfrmFaturaKayit;

const QString kHizliSatisForm = QStringLiteral("frmFaturaKayitHizliSatis");

qint64 Id(const QLineEdit *AEdit) {
    return FormBase::IdOfText(AEdit->text());
}
} // namespace

void F::TahsilatIslemiFree() {
    delete frmTahsilatIslemi;
    frmTahsilatIslemi = nullptr;
}

bool F::TahsilatDialog() {
    if (objectName() != kHizliSatisForm)
        return true;
    // 1. What an earlier save left.
    fTahsilatOdemeTipi = -1;
    fTahsilatSonuc = 0;
    fTahsilatYazarKasa = false;
    fTahsilatBaski.reset();
    TahsilatIslemiFree();
    // 2. The dialog, with the invoice's currency preselected.
    const qint64 doviz = Id(edtDovizID);
    TfrmTahsilatIslemi::SeciliDovizID = doviz > 0 ? int(doviz) : 1;
    try {
        frmTahsilatIslemi =
            new TfrmTahsilatIslemi(int(Id(edtID)), FormID(), fHareketTipID,
                                   edtToplamTutar->Decimal(), TahsilatType, this, &Connection());
    } catch (...) {
        TfrmTahsilatIslemi::SeciliDovizID = 0;
        TahsilatIslemiFree();
        throw;
    }
    TfrmTahsilatIslemi::SeciliDovizID = 0;
    // 3. A preset cash or card payment is confirmed unseen; one its checks
    // refuse is shown to the cashier rather than saved as collected.
    if (TahsilatType == ttAcik)
        fTahsilatSonuc = TfrmTahsilatIslemi::kAcikOdeme;
    else if ((TahsilatType == ttNakit || TahsilatType == ttKredi) && frmTahsilatIslemi->Save())
        fTahsilatSonuc = TfrmTahsilatIslemi::kTamam;
    else
        fTahsilatSonuc = RunModal(*frmTahsilatIslemi);
    if (fTahsilatSonuc != TfrmTahsilatIslemi::kTamam &&
        fTahsilatSonuc != TfrmTahsilatIslemi::kAcikOdeme) {
        TahsilatIslemiFree();
        return false;
    }
    // 4. and 5. The print, the register and the payment kind.
    fTahsilatBaski = frmTahsilatIslemi->Baski();
    fTahsilatYazarKasa = frmTahsilatIslemi->chkYazarkasa->isChecked();
    fTahsilatOdemeTipi = frmTahsilatIslemi->GetOdemeTipi();
    // 6. Left open on the account: no vouchers, the earlier ones stay.
    if (fTahsilatSonuc == TfrmTahsilatIslemi::kAcikOdeme)
        TahsilatIslemiFree();
    return true;
}

void F::TahsilatFisleriSil(TConnection &AConn) {
    if (!frmTahsilatIslemi || Id(edtID) <= 0)
        return;
    DeleteFaturaTahsilatFisleri(AConn, Id(edtID));
}

void F::TahsilatFisleriYaz(TConnection &AConn, qint64 ABelgeID) {
    if (!frmTahsilatIslemi)
        return;
    const TTahsilatHesap &hesap = frmTahsilatIslemi->Hesap();
    const bool satis = fHareketTipID == 2;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate tarih = edtBelgeTarihi->Date();
    for (size_t i = 0; i < hesap.Satirlar.size(); ++i) {
        const TTahsilatSatir &s = hesap.Satirlar[i];
        const int row = int(i) + 1;
        if (s.Uygulanan.IsZero() || s.FinansTipID == 0)
            continue;
        const bool banka = s.Tip == QLatin1String("K");
        if (!banka && s.Tip != QLatin1String("N"))
            continue;
        TFaturaTahsilatFisi fis;
        fis.Banka = banka;
        fis.HesapID = s.FinansTipID;
        // Two rows of one box in the same second, or two workstations, would
        // share the stamp: the invoice and the row make the code unique.
        fis.BelgeKodu =
            TahsilatFisKodu(banka ? QStringLiteral("B_") : QStringLiteral("K_"), now,
                            QStringLiteral("%1_%2_%3").arg(s.FinansTipID).arg(ABelgeID).arg(row));
        fis.HareketTipID = banka ? (satis ? 14 : 13) : (satis ? 12 : 11);
        fis.BelgeTarihi = tarih;
        fis.DovizID = frmTahsilatIslemi->DovizID();
        fis.DovizKuru = frmTahsilatIslemi->DovizKuru();
        fis.Tutar = s.Uygulanan;
        fis.DovizTutari = s.DovizTutari;
        fis.TutarYazi = AmountToWords(FloatToStr(s.Uygulanan));
        fis.CariID = Id(edtCariID);
        fis.MasrafMerkeziID = Id(edtMasrafID);
        if (banka) {
            fis.KomisyonTutari = s.KomisyonTutari;
            fis.KomisyonOrani = s.KomisyonOrani;
            fis.TaksitSayisi = s.TaksitSayisi;
        }
        fis.FaturaID = ABelgeID;
        BookFaturaTahsilatFisi(AConn, fis, row);
    }
    TahsilatIslemiFree();
}

void F::YazarKasayaGonder(qint64 ABelgeID) {
    // After the commit: a register that cannot be reached has said so, and
    // the sale stays saved.
    if (fTahsilatYazarKasa)
        SendYazarkasaMessage(ABelgeID, fTahsilatOdemeTipi);
    TahsilatIslemiFree();
}

void F::TahsilatYazdir() {
    if (fTahsilatBaski)
        SendPrint(*fTahsilatBaski);
    fTahsilatBaski.reset();
}

// ---------------------------------------------------------------------------
// The collection and the payment of a saved invoice

namespace {
struct TYon {
    QString Kasa, Banka, Kart;
    int KartIslemTipi;
    QString Yapilmis, Kaydedilmemis;
};

const TYon &Yon(bool AIsOdeme) {
    static const TYon tahsilat{
        QStringLiteral("frmKasaFisKayitTahsilat"),
        QStringLiteral("frmBankaFisKayitTahsilat"),
        QStringLiteral("frmKrediKartTahsilatFisKayit"),
        4,
        QStringLiteral("Fatura Tahsilatı Yapılmış.!"),
        QStringLiteral("Tahsilat İşlemi İçin Belgeyi Kaydetmeli Yada Kayıtlı Bir Belge "
                       "Çağırmalısınız.!")};
    static const TYon odeme{
        QStringLiteral("frmKasaFisKayitOdeme"),
        QStringLiteral("frmBankaFisKayitOdeme"),
        QStringLiteral("frmKrediKartOdemeFisKayit"),
        3,
        QStringLiteral("Fatura Ödemesi Yapılmış.!"),
        QStringLiteral("Ödeme İşlemi İçin Belgeyi Kaydetmeli Yada Kayıtlı Bir Belge "
                       "Çağırmalısınız.!")};
    return AIsOdeme ? odeme : tahsilat;
}

const QString kGormeYetkisi = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");

// The voucher form of the name, open or brought to the front; nullptr, said,
// when the user may not see it or the program has none.
QWidget *FisFormu(const QString &AFormName) {
    if (!CanBrowseForm(AFormName)) {
        ShowMessageForm(kGormeYetkisi, mtWarning);
        return nullptr;
    }
    QWidget *form = FormRegistry().OpenForm(AFormName);
    if (!form)
        ShowMessageForm(QStringLiteral("%1 Formu Bu Programda Bulunmamaktadır.!").arg(AFormName),
                        mtWarning);
    return form;
}
} // namespace

TDecimal F::OpenInvoiceAmount() {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = Id(edtID);
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = fHareketTipID;
    sp.Open();
    return sp.Eof() ? TDecimal() : sp.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
}

void F::FaturaOdemeSecimi(bool AIsOdeme) {
    const TYon &yon = Yon(AIsOdeme);
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(yon.Kaydedilmemis, mtWarning);
        return;
    }
    int secim = -1;
    {
        TfrmFaturaOdemeSecim chooser(AIsOdeme, this);
        if (RunModal(chooser) != QDialog::Accepted)
            return;
        secim = chooser.ItemIndex();
    }
    const QString id = QString::number(Id(edtID));
    if (secim >= 0 && secim <= 2) {
        const QString name = secim == 0 ? yon.Kasa : secim == 1 ? yon.Banka : yon.Kart;
        if (!CanBrowseForm(name)) {
            ShowMessageForm(kGormeYetkisi, mtWarning);
            return;
        }
        if (OpenInvoiceAmount() <= TDecimal()) {
            ShowMessageForm(yon.Yapilmis, mtWarning);
            return;
        }
        if (QWidget *form = FisFormu(name))
            QMetaObject::invokeMethod(form, "SetFaturaID", Q_ARG(QString, id));
        return;
    }
    if (secim != 3)
        return;
    qint64 belgeId = 0;
    int islemTipi = 0;
    ListFaturaID = Id(edtID);
    {
        TfrmlstFaturaKasaBanka list(this, &Connection());
        if (RunModal(list) == QDialog::Accepted && !list.csSubList().IsEmpty()) {
            belgeId = list.csSubList().FieldByName(QStringLiteral("BELGEID")).AsLargeInt();
            islemTipi = list.csSubList().FieldByName(QStringLiteral("ISLEMTIPI")).AsInteger();
        }
    }
    ListFaturaID = 0;
    if (belgeId < 1)
        return;
    const QString name = islemTipi == 1                   ? yon.Kasa
                         : islemTipi == 2                 ? yon.Banka
                         : islemTipi == yon.KartIslemTipi ? yon.Kart
                                                          : QString();
    if (name.isEmpty())
        return;
    if (QWidget *form = FisFormu(name))
        if (auto *edit = form->findChild<QLineEdit *>(QStringLiteral("edtID")))
            edit->setText(QString::number(belgeId));
}
