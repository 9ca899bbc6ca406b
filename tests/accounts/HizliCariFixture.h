#pragma once
// The quick account card on a database with the company defaults a new
// account takes (region, group, the lira, the valid purchase and sales price
// types, the buyer-seller type) and every right on the account card.
#include "accounts/HizliCariTanim.h"
#include "core/db/StoredProc.h"
#include "tests/stock/CardFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
class HizliCariFixture : public CardFixture {
protected:
    const char *FormName() const override { return "frmCariTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        if (HasFatalFailure())
            return;
        bolge = CallProc(*conn, "SP_BOLGE_INSERT;1", {{"@BOLGE", "MERKEZ"}});
        grup = CallProc(*conn, "SP_CARI_GRUP_INSERT;1", {{"@GRUPADI", "PERAKENDE"}});
        doviz = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                         {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        alis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                        {{"@ACIKLAMA", "ALIŞ"}, {"@ALISSATIS", "A"}, {"@GECERLIFIYAT", "E"}});
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        tip =
            CallProc(*conn, "SP_CARI_TIP_INSERT;1", {{"@TIP", "T"}, {"@ACIKLAMA", "ALICI SATICI"}});
    }
    void SetSetting(const char *AName, const QString &AValue) {
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }
    // An account as the account card makes it, with its first address.
    qint64 NewCari(const QString &AKod, const QString &AAdi, const QVariant &ABolge = {}) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_CARI_MAIN_INSERT;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@CARIKODU") = AKod;
        sp.ParamByName("@CARIADI") = AAdi;
        sp.ParamByName("@TIPID") = tip;
        sp.ParamByName("@GRUPID") = grup;
        sp.ParamByName("@ADRES") = QStringLiteral("Liman Cad. 3");
        if (ABolge.isValid())
            sp.ParamByName("@BOLGEID") = ABolge;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    TfrmHizliCariTanim *NewCard(const QString &APrefix = {}, const QString &AID = {},
                                bool ANew = false) {
        auto *card = new TfrmHizliCariTanim(APrefix, AID, ANew, nullptr, conn.get());
        card->FormShow();
        return card;
    }
    // A new account typed on the card.
    static void Fill(TfrmHizliCariTanim &ACard, const QString &AKod, const QString &AAdi) {
        ACard.edtCariKodu->setText(AKod);
        ACard.edtCariAdi->setText(AAdi);
        ACard.edtVergiDairesi->setText("Kordon");
        ACard.edtVergiNo->setText("1234567890");
        ACard.edtCariAdres->setPlainText("Çarşı Sok. 5");
        ACard.edtCariIl->setText("İzmir");
        ACard.edtCariIlce->setText("Konak");
        ACard.edtCariTelefon->setText("532 111 22 33");
    }
    QString Warnings() { return prompt.Scripted().Messages().join(" / "); }

    qint64 bolge = 0, grup = 0, doviz = 0, alis = 0, satis = 0, tip = 0;
};
} // namespace
