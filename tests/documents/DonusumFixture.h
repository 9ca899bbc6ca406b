#pragma once
// The waybill fixture's company with what conversions and request
// transfers add: a second warehouse, stored orders and waybills made the
// way their forms save them, requests made through their own procedures,
// and the forms of the chain (the invoice variants through the program's
// registration, a waybill form of each kind, the purchase order form) with
// a user who holds every right on them, offscreen with the scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/forms/ListMain.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/DocumentsForms.h"
#include "documents/db/DonusumDatabase.h"
#include "documents/invoices/FaturaVariants.h"
#include "documents/order/SiparisKind.h"
#include "documents/order/SiparisVariants.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/requests/db/TalepDatabase.h"
#include "documents/waybills/IrsaliyeKayit.h"
#include "tests/documents/IrsaliyeFixture.h"
#include "tests/support/CardRights.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

inline const QString kIrsaliyeDonusumForm = QStringLiteral("frmIrsaliyeKayitDonusum");

// A waybill form of one movement type, as the variants make theirs.
class TfrmIrsaliyeKayitDonusum : public TfrmIrsaliyeKayit {
public:
    TfrmIrsaliyeKayitDonusum(int AHareketTipID, TConnection *AConn)
        : TfrmIrsaliyeKayit(AHareketTipID, kIrsaliyeDonusumForm, QStringLiteral("İrsaliye"),
                            nullptr, AConn) {}
};

// A form of another part of the program that a command opens by name (a
// request form): a window with the ID edit the opener writes into.
class TfrmTalepYerine : public QWidget {
public:
    explicit TfrmTalepYerine(const QString &AName) {
        setObjectName(AName);
        edtID = new QLineEdit(this);
        edtID->setObjectName(QStringLiteral("edtID"));
    }
    QLineEdit *edtID;
};

class DonusumDb : public IrsaliyeDb {
protected:
    void SetUp() override {
        IrsaliyeDb::SetUp();
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = 1;
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
        SetFormHost(nullptr);
        ActionList().Assign({});
        for (const char *name : {"frmFaturaKayitAlis", "frmFaturaKayitSatis",
                                 "frmFaturaKayitAlisIade", "frmSiparisKayitAlis"})
            Allow(QLatin1String(name));
        Allow(kIrsaliyeDonusumForm);
        RegisterDocumentsForms();
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
        depo2 = CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                         {{"@SUBEID", sube}, {"@DEPOKODU", "SD"}, {"@DEPOADI", "ŞUBE DEPO"}});
        TListFilterScope::Reset();
    }
    void TearDown() override {
        for (QPointer<QWidget> &form : forms)
            if (form) {
                prompt.Scripted().AnswerQuestion(true);
                delete form.data();
            }
        for (const char *name :
             {"frmFaturaKayitAlis", "frmFaturaKayitSatis", "frmFaturaKayitAlisIade"})
            if (QWidget *open = FormRegistry().Instance(QLatin1String(name))) {
                prompt.Scripted().AnswerQuestion(true);
                delete open;
            }
        for (const QString &name : standIns)
            FormRegistry().RemoveFormFactory(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ActionList().Assign({});
        SetFormActionVisibility({});
        CurrentUser.reset();
        IrsaliyeDb::TearDown();
    }
    // A form in the catalogue, with its action and every right of the user.
    void Allow(const QString &AName) {
        const int id = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", AName}}));
        GrantEveryRight(*conn, 1, id);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(AName);
        action->fFormID = id;
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
    }
    template <typename TForm> TForm &Keep(TForm *AForm) {
        forms.push_back(AForm);
        AForm->FormActivate();
        return *AForm;
    }
    template <typename TForm> TForm &Open() { return Keep(new TForm(nullptr, conn.get())); }
    TfrmIrsaliyeKayitDonusum &OpenWaybill(int AHareketTipID = HareketTip::AlisIrsaliyesi) {
        return Keep(new TfrmIrsaliyeKayitDonusum(AHareketTipID, conn.get()));
    }
    // A stand-in form the registry makes under AName; the last one made.
    TfrmTalepYerine *&StandIn(const QString &AName) {
        standIns << AName;
        TfrmTalepYerine *&made = made_[AName];
        made = nullptr;
        RegisterFormFactory(AName, [this, AName](QWidget *) -> QWidget * {
            auto *form = new TfrmTalepYerine(AName);
            made_[AName] = form;
            forms.push_back(form);
            return form;
        });
        return made;
    }

    struct TSatir {
        qint64 Stok;
        const char *Miktar;
        const char *Fiyat;
        QStringList Seri = {};
    };
    // A stored waybill of the kind as its form saves it ("KDV Dahil" as
    // the list's item AKDVIndex: 0 "Evet", 1 "Hayır").
    qint64 SavedWaybill(const QString &AKod, const std::vector<TSatir> &ALines, qint64 ADepo = 0,
                        int AKDVIndex = 1, int ATip = HareketTip::AlisIrsaliyesi) {
        TDocument w = NewWaybill(AKod, ATip);
        if (ADepo)
            w.Set(QStringLiteral("DEPOID"), ADepo);
        w.Set(QStringLiteral("ISKDVDAHIL"), IrsaliyeStoredKDVDahil(AKDVIndex));
        for (const TSatir &s : ALines) {
            TDocumentRow &line = AddWaybillLine(w, s.Stok, s.Miktar, s.Fiyat);
            for (const QString &no : s.Seri) {
                TDocumentRow &seri = line.AddChild(TIrsaliyeKind::lsSeri);
                seri.Set(QStringLiteral("STOKID"), s.Stok);
                seri.Set(QStringLiteral("SERINO"), no);
                seri.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("açıklama ") + no);
            }
        }
        EXPECT_TRUE(SaveWaybill(w)) << LastMessage().toStdString();
        return w.ID();
    }
    // A stored, approved order of the kind (stored "KDV Dahil" true: prices
    // without VAT unless AKDVIndex is 0).
    qint64 SavedOrder(const QString &AKod, const std::vector<TSatir> &ALines,
                      int ATip = HareketTip::AlisSiparisi, int AKDVIndex = 1,
                      const QString &AAciklama = QString()) {
        TDocument d(SiparisKind(ATip));
        d.Set(QStringLiteral("BELGEKODU"), AKod);
        d.Set(QStringLiteral("CARIID"), cari);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        d.Set(QStringLiteral("VADETARIHI"), QDateTime(QDate(2026, 4, 9), QTime(0, 0)));
        d.Set(QStringLiteral("DEPOID"), depo);
        d.Set(QStringLiteral("DOVIZID"), tl);
        d.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
        d.Set(QStringLiteral("FIYATTIPID"),
              ATip == HareketTip::AlisSiparisi ? alisFiyat : satisFiyat);
        d.Set(QStringLiteral("MASRAFMERKEZIID"), masrafMerkezi);
        d.Set(QStringLiteral("ISKDVDAHIL"), AKDVIndex == 1);
        d.Set(QStringLiteral("ISVADELI"), true);
        d.Set(QStringLiteral("SATISTIPI"), QStringLiteral("T"));
        d.Set(QStringLiteral("ACIKLAMA"), AAciklama);
        for (const TSatir &s : ALines) {
            TDocumentRow &line = d.AddLine();
            line.Set(QStringLiteral("STOKID"), s.Stok);
            line.Set(QStringLiteral("MIKTAR"), Dec(s.Miktar));
            line.Set(QStringLiteral("BIRIMID"), s.Stok == parca ? adet : kg);
            line.Set(QStringLiteral("BIRIMCARPAN"), Dec("1"));
            line.Set(QStringLiteral("BIRIMFIYATI"), Dec(s.Fiyat));
            line.Set(QStringLiteral("KDV"), Dec(s.Stok == parca ? "8" : "18"));
            line.Set(QStringLiteral("DOVIZID"), tl);
            line.Set(QStringLiteral("DOVIZKURU"), Dec("1"));
            line.Set(QStringLiteral("KALEMNO"), qint64(d.Lines().size()));
        }
        EXPECT_TRUE(d.Save(*conn, TDocumentAccess(), prompt.Scripted()).Saved)
            << LastMessage().toStdString();
        conn->Write(QStringLiteral("UPDATE TBL_SIPARIS_MAIN SET DURUMU = ? WHERE ID = ?"),
                    {SiparisDurumu::Onay, d.ID()});
        return d.ID();
    }
    QString OrderState(qint64 AID) const {
        return Scalar(QStringLiteral("SELECT DURUMU FROM TBL_SIPARIS_MAIN WHERE ID = ?"), {AID})
            .AsString()
            .trimmed();
    }
    int TalepState(const QString &ATable, qint64 AID) const {
        return Scalar(QStringLiteral("SELECT DURUMU FROM %1 WHERE ID = ?").arg(ATable), {AID})
            .AsInteger();
    }

    // A request of the family (stem "IRSALIYE_TALEP", ...) made through its
    // procedures: its header values and lines (parameter, value).
    using TValues = std::vector<std::pair<const char *, QVariant>>;
    qint64 Request(const char *AStem, TValues AHeader, const std::vector<TValues> &ALines) {
        AHeader.push_back({"@BELGETARIHI", QDateTime(QDate(2026, 3, 9), QTime(0, 0))});
        const qint64 id =
            Call(QStringLiteral("SP_%1_MAIN_INSERT;1").arg(QLatin1String(AStem)), AHeader);
        int no = 0;
        for (TValues line : ALines) {
            line.push_back({"@BELGEID", id});
            line.push_back({"@KALEMNO", ++no});
            Call(QStringLiteral("SP_%1_DETAY_INSERT;1").arg(QLatin1String(AStem)), line);
        }
        return id;
    }
    qint64 Call(const QString &AProcedure, const TValues &AValues, TConnection *AConn = nullptr) {
        TStoredProc sp(AConn ? AConn : conn.get());
        sp.SetProcedureName(AProcedure);
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(QLatin1String(name)) = value;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    // The refusal of a call, empty when it went through.
    QString Refusal(const QString &AProcedure, const TValues &AValues) {
        try {
            Call(AProcedure, AValues);
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        return QString();
    }
    // A company setting, made or changed.
    void SetSetting(const char *AName, const QString &AValue) {
        if (Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_SETTINGS WHERE NAME = ?"),
                  {QString::fromLatin1(AName)}) == 0)
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
        else
            conn->Write(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?"),
                        {AValue, QString::fromLatin1(AName)});
    }

    // Works the modal list as the user does: the rows for which AChoose
    // answers true, one after the other in the list's order of AOrder (the
    // values of the index field), then OK; with nothing to choose, Cancel.
    // AFilters, when given, is called while the list is open.
    TScriptedPrompt::TModalAnswer ChooseRows(QStringList AOrder,
                                             std::function<void()> AFilters = {}) {
        return [AOrder, AFilters](QDialog &ADialog) {
            if (AFilters)
                AFilters();
            auto &list = static_cast<TfrmlstMain &>(ADialog);
            list.EnsureCreated();
            if (AOrder.isEmpty()) {
                list.CloseList();
                return list.result();
            }
            TListGridModel &model = *list.grdList->Model();
            for (const QString &key : AOrder)
                for (int r = 0; r < model.RowCount(); ++r)
                    if (model.Value(r, list.IndexFieldName).toString() == key) {
                        list.grdList->clearSelection();
                        list.grdList->selectionModel()->select(model.index(r, 1),
                                                               QItemSelectionModel::Select |
                                                                   QItemSelectionModel::Rows);
                        list.TransferSelection();
                    }
            list.Confirm();
            return list.result();
        };
    }

    TdmdPrj module;
    QObject owner;
    qint64 depo2 = 0;
    std::vector<QPointer<QWidget>> forms;
    QStringList standIns;
    QHash<QString, TfrmTalepYerine *> made_;
};
