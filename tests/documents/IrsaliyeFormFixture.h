/*
 * Prepares what a waybill form needs to open and save in a test, and gives the tests helpers to
 * fill the form and read back what was stored. SetUp puts the user, action, rights and defaults in
 * place, and these must exist before Open builds and activates a form. A test then usually calls
 * Fill, saves, and looks the result up by document code through SavedID and Durumu. The current
 * user and the action list outlive a single test, so TearDown resets both after the forms are
 * gone.
 */
#pragma once
// The waybill form on the family's fixture: a test-only waybill of each kind
// (the movement type and its browse filter, as each variant sets them), a
// user with every right on it and its catalogue action, the user's
// warehouse and currency, opened offscreen with the scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/CardRights.h"

#include <QComboBox>
#include <QPointer>

// The form, its database record and its catalogue action all take this one name; a different
// spelling in one place would part the form from its rights.
inline const QString kIrsaliyeDenemeForm = QStringLiteral("frmIrsaliyeKayitDeneme");

// A waybill form of one movement type (7 purchase, 8 sales, 9 purchase
// return, 10 sales return), as the variants make theirs.
class TfrmIrsaliyeKayitDeneme : public TfrmIrsaliyeKayit {
public:
    TfrmIrsaliyeKayitDeneme(int AHareketTipID, TConnection *AConn)
        : TfrmIrsaliyeKayit(AHareketTipID, kIrsaliyeDenemeForm, QStringLiteral("İrsaliye"), nullptr,
                            AConn) {}
};

class IrsaliyeFormDb : public InvoiceDb {
protected:
    using F = TfrmIrsaliyeKayit;

    // The base goes first because the connection and the warehouse and currency IDs used below
    // come from it.
    void SetUp() override {
        InvoiceDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", kIrsaliyeDenemeForm}}));
        OnlyAction(kIrsaliyeDenemeForm, formId, &owner);
        GrantEveryRight(*conn, 1, formId);
        // Fill sets no warehouse, so a new waybill takes it from this row.
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
    }
    void TearDown() override {
        // A test may delete its form itself; the QPointer is then null and the form is skipped,
        // not deleted twice.
        for (QPointer<TfrmIrsaliyeKayitDeneme> &form : forms)
            if (form) {
                // The yes is queued before the delete, ready for a question asked while the form
                // closes.
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        ActionList().Assign({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    TfrmIrsaliyeKayitDeneme &Open(int AHareketTipID = 7) {
        auto *form = new TfrmIrsaliyeKayitDeneme(AHareketTipID, conn.get());
        // Recorded before activation, so TearDown still finds the form if FormActivate throws.
        forms.push_back(form);
        form->FormActivate();
        return *form;
    }
    void SetSetting(const char *AName, const QString &AValue) {
        // Looks first, so a test can set the same name twice: the first call inserts, the second
        // updates.
        if (Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }
    // The user's grant of a special right ("1" holds it).
    void GrantSpecial(const char *AName, const char *AValue) {
        qint64 right = Scalar(QStringLiteral("SELECT ID FROM TBL_USER_SETTINGS WHERE NAME = ?"),
                              {QString::fromLatin1(AName)})
                           .AsLargeInt();
        // An ID of 0 means the right is not defined yet, so it is created first.
        if (right == 0)
            right = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                             {{"@NAME", AName}, {"@DESCRIPTION", AName}});
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", 1}, {"@SETTINGSID", right}, {"@VALUE", AValue}});
    }

    // The header a user fills, and lines of (stock, quantity, price) worked
    // out as the line entry works them out.
    struct TLine {
        qint64 Stok;
        const char *Miktar;
        const char *Fiyat;
    };
    // Lines go to grid rows 1, 2 and on, as row 0 holds the titles. For example {parca, "2", "10"}
    // and {tartili, "1", "5"} give 20 and 5 before VAT. Rows below the last line are not cleared.
    void Fill(F &AForm, const QString &AKod, const std::vector<TLine> &ALines) {
        AForm.edtBelgeKodu->setText(AKod);
        AForm.edtCariID->setText(QString::number(cari));
        AForm.edtCariKodu->setText(QStringLiteral("C001"));
        AForm.edtFiyatTipID->setText(QString::number(AForm.IsAlisFiyat() ? alisFiyat : satisFiyat));
        AForm.edtDovizID->setText(QString::number(tl));
        AForm.edtDovizKuru->SetDecimal(DecimalOf("1"));
        AForm.edtMasrafID->setText(QString::number(masrafMerkezi));
        int row = 0;
        for (const TLine &l : ALines) {
            ++row;
            // Any stock other than parca is written as S002 with 18 % VAT and the kg unit.
            const bool p = l.Stok == parca;
            TDocumentGrid &g = *AForm.grdMain;
            g.SetCells(F::colStokID, row, QString::number(l.Stok));
            g.SetCells(F::colStokKodu, row, p ? QStringLiteral("S001") : QStringLiteral("S002"));
            g.SetCells(F::colStokAdi, row,
                       p ? QStringLiteral("ÇAY 1 KG") : QStringLiteral("BEYAZ PEYNİR"));
            g.SetCells(F::colMiktar, row, QString::fromUtf8(l.Miktar));
            g.SetCells(F::colFiyat, row, QString::fromUtf8(l.Fiyat));
            g.SetCells(F::colKDV, row, p ? QStringLiteral("8") : QStringLiteral("18"));
            g.SetCells(F::colBirimCarpan, row, QStringLiteral("1"));
            g.SetCells(F::colBirimID, row, QString::number(p ? adet : kg));
            g.SetCells(F::colDovizID, row, QString::number(tl));
            g.SetCells(F::colDovizKuru, row, QStringLiteral("1"));
            g.SetCells(F::colVade, row, QStringLiteral("0"));
            // Works from the cells set above, so it comes last in the row; the total follows once
            // every row is worked out.
            AForm.CalculateRow(row, false);
        }
        AForm.CalculateTotal();
    }
    qint64 SavedID(const QString &AKod) const {
        return Scalar(QStringLiteral("SELECT ID FROM TBL_IRSALIYE_MAIN WHERE BELGEKODU = ?"),
                      {AKod})
            .AsLargeInt();
    }
    QString Durumu(qint64 AID) const {
        return Scalar(QStringLiteral("SELECT DURUMU FROM TBL_IRSALIYE_MAIN WHERE ID = ?"), {AID})
            .AsString()
            .trimmed();
    }

    TdmdPrj module;
    QObject owner;
    int formId = 0;
    std::vector<QPointer<TfrmIrsaliyeKayitDeneme>> forms;
};
