#include "money/BankaKodTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/BankaTanim.h"
#include "money/MoneyLists.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kPosForm = QStringLiteral("frmBankaPosTanim");

void FirstRow(TConnection &AConn, const QString &AProc, const char *AParam, const QVariant &AValue,
              QLineEdit *AID, QLineEdit *AName, const QString &ANameField) {
    try {
        TStoredProc sp(&AConn);
        sp.SetProcedureName(AProc);
        sp.Parameters.Refresh();
        if (AParam)
            sp.ParamByName(QLatin1String(AParam)) = AValue;
        sp.Open();
        if (sp.Data().IsEmpty())
            return;
        AID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
        AName->setText(sp.FieldByName(ANameField).AsString());
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}
} // namespace

const TBankaKodKart &BankaHesapTipKart() {
    static const TBankaKodKart k{QStringLiteral("frmBankaHesapTipTanim"),
                                 QStringLiteral("Banka Hesap Tip Tanımları"),
                                 QStringLiteral("BANKA_HESAP_TIP"), QStringLiteral("Hesap Tipi"),
                                 QStringLiteral("Hesap Tipi Boş Geçilemez.!")};
    return k;
}

const TBankaKodKart &BankaKrediTipKart() {
    static const TBankaKodKart k{QStringLiteral("frmBankaKrediTipTanim"),
                                 QStringLiteral("Banka Kredi Tip Tanımları"),
                                 QStringLiteral("BANKA_KREDI_TIP"), QStringLiteral("Kredi Tipi"),
                                 QStringLiteral("Kredi Tipi Boş Geçilemez.!")};
    return k;
}

const TBankaKodKart &BankaPosHareketTipKart() {
    static const TBankaKodKart k{QStringLiteral("frmBankaPosHareketTipTanim"),
                                 QStringLiteral("Banka Pos Hareket Tip Tanımları"),
                                 QStringLiteral("BANKA_POS_HAREKET_TIP"),
                                 QStringLiteral("Hareket Tipi"),
                                 QStringLiteral("Hareket Tipi Boş Geçilemez.!"),
                                 true};
    return k;
}

TfrmBankaKodTanim::TfrmBankaKodTanim(const TBankaKodKart &AKart, QWidget *parent,
                                     TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(AKart.FormName);
    setWindowTitle(AKart.Caption);
    fTableName = AKart.TableStem;
    fInsertProcedure = QStringLiteral("SP_%1_INSERT;1").arg(AKart.TableStem);
    fUpdateProcedure = QStringLiteral("SP_%1_UPDATE;1").arg(AKart.TableStem);
    fFailureMessage = QStringLiteral("Tip Kaydedilemedi.!\r\nHata : ");
    TFieldGrid grid(pnlFields);
    edtTipAdi = AddField<QLineEdit>(grid, QStringLiteral("edtTipAdi"), QStringLiteral("TIPADI"),
                                    AKart.FieldCaption)
                    .Required(AKart.EmptyMessage)
                    .ShowInGrid();
    fFirstField = edtTipAdi;
    if (AKart.Komisyon) {
        // An empty rate is not sent: the column's 0 applies.
        edtKomisyonOrani =
            AddField<TNumberEdit>(grid, QStringLiteral("edtKomisyonOrani"),
                                  QStringLiteral("KOMISYONORANI"), QStringLiteral("Komisyon Oranı"))
                .UnsetWhenBlank()
                .ShowInGrid();
        edtKomisyonOrani->SetDecimalPlaces(2);
    }
    spBrowse->SetProcedureName(QStringLiteral("SP_%1_LIST;1").arg(AKart.TableStem));
    btnSearch->setEnabled(false);
    FormCreate();
}

void TfrmBankaKodTanim::Clear() {
    TfrmKodTanim::Clear();
    if (edtKomisyonOrani)
        edtKomisyonOrani->SetValue(0);
}

void TfrmBankaKodTanim::SetParameters(TStoredProc &AProc) {
    Q_UNUSED(AProc);
    // After the save the table's last record is shown, not the one saved.
    SavedBookmark = QVariant();
}

TfrmBankaPosTanim::TfrmBankaPosTanim(qint64 AIsyeriID, QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn), fIsyeriID(AIsyeriID) {
    setObjectName(kPosForm);
    setWindowTitle(QStringLiteral("Banka Pos Tanımları"));
    fTableName = QStringLiteral("BANKA_POS");
    fInsertProcedure = QStringLiteral("SP_BANKA_POS_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_BANKA_POS_UPDATE;1");
    fFailureMessage = QStringLiteral("Pos Bilgisi Kaydedilemedi.!\r\nHata : ");
    // The moves and the record count keep to the merchant's terminals, as the grid does.
    fWhereCondition = {
        TFilterCondition{QStringLiteral("ISYERIID"), QStringLiteral("="), fIsyeriID}};

    TFieldGrid grid(pnlFields);
    edtBankaAdi = grid.Make<QLineEdit>(QStringLiteral("edtBankaAdi"));
    edtBankaAdi->setEnabled(false);
    grid.Row(QStringLiteral("Banka Adı"), edtBankaAdi);
    edtIsyeriNo = grid.Make<QLineEdit>(QStringLiteral("edtIsyeriNo"));
    edtIsyeriNo->setEnabled(false);
    grid.Row(QStringLiteral("İşyeri No"), edtIsyeriNo);
    edtPosNo = AddField<QLineEdit>(grid, QStringLiteral("edtPosNo"), QStringLiteral("POSNO"),
                                   QStringLiteral("Pos No"))
                   .Required(QStringLiteral("Pos Numarası Boş Geçilemez.!"));
    fFirstField = edtPosNo;
    auto lookup = [&grid](const char *AName, const char *ACaption) {
        auto *edit = grid.Make<TLookupEdit>(QLatin1String(AName));
        grid.Row(QString::fromUtf8(ACaption), edit);
        return edit;
    };
    auto hidden = [this](const char *AName) {
        auto *e = new QLineEdit(pnlFields);
        e->setObjectName(QLatin1String(AName));
        e->hide();
        return e;
    };
    edtKrediTipi = lookup("edtKrediTipi", "Kredi Tipi");
    edtKrediTipID = hidden("edtKrediTipID");
    Bind(edtKrediTipi, QStringLiteral("KREDITIPI")).LoadOnly();
    Bind(edtKrediTipID, QStringLiteral("KREDITIPID"))
        .Required(QStringLiteral("Kredi Tipi Boş Geçilemez.!"));
    edtKasaAdi = lookup("edtKasaAdi", "Kasa Adı");
    edtKasaID = hidden("edtKasaID");
    Bind(edtKasaAdi, QStringLiteral("KASAADI")).LoadOnly();
    Bind(edtKasaID, QStringLiteral("KASAID")).Required(QStringLiteral("Kasa Adı Boş Geçilemez.!"));
    connect(edtKrediTipi, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstBankaKrediTip list(this, &Connection());
        list.SetParameters(TListTarget(edtKrediTipID), QStringLiteral("ID"),
                           TListTarget(edtKrediTipi), QStringLiteral("TIPADI"));
        RunModal(list);
    });
    connect(edtKasaAdi, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstKasa list(this, &Connection());
        list.SetParameters(TListTarget(edtKasaID), QStringLiteral("ID"), TListTarget(edtKasaAdi),
                           QStringLiteral("KASAADI"));
        RunModal(list);
    });

    spBrowse->SetProcedureName(QStringLiteral("SP_BANKA_POS_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
                         TListColumn{QStringLiteral("POSNO"), QStringLiteral("Pos No")},
                         TListColumn{QStringLiteral("KREDITIPI"), QStringLiteral("Kredi Tipi")},
                         TListColumn{QStringLiteral("KASAADI"), QStringLiteral("Kasa Adı")}});
    btnSearch->setEnabled(false);
    FormCreate();
}

void TfrmBankaPosTanim::Clear() {
    TfrmKodTanim::Clear();
    FirstRow(Connection(), QStringLiteral("SP_BANKA_KREDI_TIP_LIST;1"), nullptr, QVariant(),
             edtKrediTipID, edtKrediTipi, QStringLiteral("TIPADI"));
    FirstRow(Connection(), QStringLiteral("SP_KASA_MAIN_LIST;1"), "@ISPOS", false, edtKasaID,
             edtKasaAdi, QStringLiteral("KASAADI"));
}

void TfrmBankaPosTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@ISYERIID")) = fIsyeriID;
}

void TfrmBankaPosTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    TStoredProc isyeri(&Connection());
    isyeri.SetProcedureName(QStringLiteral("SP_BANKA_ISYERI_LIST;1"));
    isyeri.Parameters.Refresh();
    isyeri.ParamByName(QStringLiteral("@ID")) = fIsyeriID;
    isyeri.Open();
    if (!isyeri.Data().IsEmpty()) {
        edtBankaAdi->setText(isyeri.FieldByName(QStringLiteral("BANKAADI")).AsString());
        edtIsyeriNo->setText(isyeri.FieldByName(QStringLiteral("ISYERINO")).AsString());
    }
    ABrowseSp.ParamByName(QStringLiteral("@ISYERIID")) = fIsyeriID;
}

TfrmBankaPosTanim *OpenBankaPosTanim(TfrmBankaTanim *ABankaForm) {
    if (QPointer<QWidget> open = FormRegistry().Instance(kPosForm)) {
        open->close();
        delete open.data();
    }
    const qint64 id =
        ABankaForm ? ABankaForm->tbsIsyeri->RowIDEdit()->text().trimmed().toLongLong() : 0;
    if (id <= 0) {
        Prompt().ErrorBox(QStringLiteral("Lütfen Bir İşyeri Numarası Çağırınız.!"));
        return nullptr;
    }
    auto *form = new TfrmBankaPosTanim(id, nullptr, &ABankaForm->Connection());
    FormRegistry().SetInstance(kPosForm, form);
    if (QMdiArea *host = FormRegistry().FormHost()) {
        QMdiSubWindow *sub = host->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        form->show();
    }
    return form;
}
