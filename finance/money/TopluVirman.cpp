/*
 * Writes a batch of cash transfer vouchers in one go. Lookups come first: currency, cost centre,
 * report rows and code definition are read before the transaction opens, and a database failure
 * there returns at once with its text. Then each report row takes a code, a voucher header, one
 * detail line and, if the ledger is in use, a posting. One stored procedure object serves these
 * calls in turn. Failed steps inside the loop travel as EAdim, so the message names the step, and
 * no codes are reported until the commit has gone through.
 */
#include "finance/money/TopluVirman.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/record/OtomatikKod.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"

namespace {
// The literals hold Turkish letters, so they are decoded as UTF-8; a Latin-1 reading would garble
// "Kaydının".
QString S(const char *AText) {
    return QString::fromUtf8(AText);
}

// A failure of one step: its words before the database's.
struct EAdim {
    QString Mesaj;
};

// Runs one step and turns its database error into an EAdim with AOnce in front. Other exception
// types pass through untouched.
template <typename F> void Adim(const char *AOnce, F AWork) {
    try {
        AWork();
    } catch (const EDatabaseError &e) {
        throw EAdim{S(AOnce) + e.Message};
    }
}

// An empty result gives a null value, not an error: a missing currency or cost centre is passed on
// as null, and a missing form turns into ID 0 through toInt().
QVariant FirstValue(TStoredProc &ASp, const QString &AField) {
    return ASp.IsEmpty() ? QVariant() : ASp.FieldByName(AField).Value();
}
} // namespace

QString TopluVirmanAdimMetni(int ARow, int ACount) {
    return QString::number(ACount) + S(" Virman Kaydının ") + QString::number(ARow) +
           S(" Kaydediliyor...");
}

TTopluVirmanSonuc TopluVirmanKaydet(TConnection &AConn, const TTopluVirmanIstek &AIstek,
                                    const TTopluVirmanAdim &AAdim) {
    TTopluVirmanSonuc sonuc;
    TStoredProc sp(&AConn);
    // Refresh has to follow the new name and precede the ParamByName calls, as the parameters
    // belong to the procedure named last.
    auto open = [&sp](const char *AProcedure) {
        sp.Close();
        sp.SetProcedureName(S(AProcedure));
        sp.Parameters.Refresh();
    };
    QVariant dovizId, masrafId;
    TDataSet rows;
    int formId = 0;
    TOtomatikKodDef kod;
    try {
        open("SP_DOVIZ_MAIN_LIST;1");
        sp.ParamByName(S("@DOVIZKODU")) = S("TL");
        sp.Open();
        dovizId = FirstValue(sp, S("ID"));
        open("SP_KASA_MAIN_LIST;1");
        sp.ParamByName(S("@ID")) = AIstek.HedefKasaID;
        sp.Open();
        masrafId = FirstValue(sp, S("MASRAFMERKEZIID"));
    } catch (const EDatabaseError &e) {
        sonuc.Mesaj = e.Message;
        return sonuc;
    }
    // Has a try of its own so that RaporHatasi marks a failure of the report alone.
    try {
        open("SP_KASA_VIRMAN_REPORT;1");
        sp.ParamByName(S("@KASAIDS")) = AIstek.KasaIDs;
        // Both bounds go in as midnight: 1 to 31 March is sent as 1 March 00:00 and 31 March
        // 00:00.
        sp.ParamByName(S("@ILKTARIH")) = QDateTime(AIstek.IlkTarih, QTime(0, 0));
        sp.ParamByName(S("@SONTARIH")) = QDateTime(AIstek.SonTarih, QTime(0, 0));
        sp.ParamByName(S("@HEDEFKASAID")) = AIstek.HedefKasaID;
        sp.Open();
        rows = sp.Data();
    } catch (const EDatabaseError &e) {
        sonuc.Mesaj = e.Message;
        sonuc.RaporHatasi = true;
        return sonuc;
    }
    try {
        open("SP_FORMS_LIST;1");
        sp.ParamByName(S("@FORMADI")) = S("frmVirmanFisKayit");
        sp.Open();
        formId = FirstValue(sp, S("ID")).toInt();
        sp.Close();
        kod = ReadOtomatikKod(AConn, formId, AIstek.UserID);
    } catch (const EDatabaseError &e) {
        sonuc.Mesaj = e.Message;
        return sonuc;
    }
    if (!kod.Exists()) {
        sonuc.Mesaj = S("Virman Fişi İçin Otomatik Kod Tanımı Yapılmamış.!");
        sonuc.Uyari = true;
        return sonuc;
    }
    // Each code is the number the series stands at when it is taken, under
    // the definition's lock: another run's codes are never taken again.
    TOtomatikKodChoice choice = ChoiceOfDefinition(kod, formId, AIstek.UserID);
    // Read once ahead of the loop, so that one run cannot post some vouchers and leave others out.
    const bool muhasebe = GetSetting(AConn, S("MUHASEBE")) == QLatin1String("1");
    // With no rows the loop is passed over and the run still ends as Tamam, with an empty Kodlar.
    const int count = rows.RecordCount();
    QStringList kodlar;
    AConn.BeginTrans();
    try {
        for (int r = 0; r < count; ++r) {
            if (AAdim)
                AAdim(r + 1, count);
            // Goes to the header total and the single detail line alike; at rate 1 the two agree
            // without conversion.
            const TDecimal tutar = rows.Value(r, S("TUTAR")).AsDecimal();
            QString belgeKodu;
            try {
                belgeKodu = TakeOtomatikKod(AConn, choice);
            } catch (const EOtomatikKodError &e) {
                throw EAdim{S("Otomatik Kod Arttırımı Sırasında Hata : ") + e.Message};
            } catch (const EDatabaseError &e) {
                throw EAdim{S("Otomatik Kod Arttırımı Sırasında Hata : ") + e.Message};
            }
            if (belgeKodu.isEmpty())
                throw EAdim{S("Virman Fişi İçin Otomatik Kod Tanımı Yapılmamış.!")};
            // Filled from the header's return value and needed by the detail and the posting, so
            // the header insert stays first.
            qint64 belgeId = 0;
            Adim("Fiş Üst Bilgisi Kaydedilemedi.!\r\nHata : ", [&] {
                open("SP_VIRMAN_MAIN_INSERT;1");
                sp.ParamByName(S("@SOURCETYPE")) = S("K");
                sp.ParamByName(S("@SOURCEID")) = rows.Value(r, S("KASAID")).AsLargeInt();
                sp.ParamByName(S("@HAREKETTIPID")) = int(HareketTip::Virman);
                sp.ParamByName(S("@BELGEKODU")) = belgeKodu;
                sp.ParamByName(S("@BELGETARIHI")) = rows.Value(r, S("BELGETARIHI")).AsDateTime();
                sp.ParamByName(S("@DOVIZID")) = dovizId;
                sp.ParamByName(S("@DOVIZKURU")) = QVariant::fromValue(TDecimal(1));
                sp.ParamByName(S("@TOPLAMTUTAR")) = QVariant::fromValue(tutar);
                sp.ParamByName(S("@TOPLAMTUTARYAZI")) = AmountToWords(FloatToStr(tutar));
                sp.ParamByName(S("@ACIKLAMA")) = AIstek.Aciklama;
                sp.ExecProc();
                belgeId = sp.ReturnValue().toLongLong();
            });
            Adim("Detay Kaydında Hata Oluştu.!\r\nHata : ", [&] {
                open("SP_VIRMAN_DETAY_INSERT;1");
                sp.ParamByName(S("@BELGEID")) = belgeId;
                sp.ParamByName(S("@TARGETTYPE")) = S("K");
                sp.ParamByName(S("@TARGETID")) = AIstek.HedefKasaID;
                sp.ParamByName(S("@DOVIZID")) = dovizId;
                sp.ParamByName(S("@DOVIZKURU")) = QVariant::fromValue(TDecimal(1));
                sp.ParamByName(S("@DOVIZTUTARI")) = QVariant::fromValue(tutar);
                sp.ParamByName(S("@TUTAR")) = QVariant::fromValue(tutar);
                sp.ParamByName(S("@ACIKLAMA")) = AIstek.Aciklama;
                sp.ParamByName(S("@MASRAFMERKEZIID")) = masrafId;
                sp.ExecProc();
            });
            if (muhasebe)
                Adim("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ", [&] {
                    open("SP_VIRMAN_MUHASEBE_INSERT;1");
                    sp.ParamByName(S("@BELGEID")) = belgeId;
                    sp.ExecProc();
                });
            kodlar << belgeKodu;
        }
        AConn.CommitTrans();
    } catch (const EAdim &e) {
        AConn.RollbackTrans();
        sonuc.Mesaj = e.Mesaj;
        return sonuc;
    } catch (const EDatabaseError &e) {
        // The failure may come from CommitTrans itself, when the transaction can already be over;
        // a rollback is made only while one is open.
        if (AConn.InTransaction())
            AConn.RollbackTrans();
        sonuc.Mesaj = e.Message;
        return sonuc;
    }
    sonuc.Tamam = true;
    sonuc.Mesaj = S("Virman Kaydı Tamamlandı.");
    sonuc.Kodlar = kodlar;
    return sonuc;
}
