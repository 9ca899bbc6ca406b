#include "stock/card/SubeStokFields.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
QCheckBox *Check(QWidget *AParent, const QString &AName, const QString &ACaption) {
    auto *box = new QCheckBox(ACaption, AParent);
    box->setObjectName(AName);
    return box;
}

TNumberEdit *LimitEdit(QWidget *AParent, const QString &AName) {
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(AName);
    edit->SetDecimalPlaces(3);
    return edit;
}
} // namespace

TSubeStokFields::TSubeStokFields(QWidget *APanel, const TPlacement &APlacement) : QObject(APanel) {
    chkAktif = Check(APanel, QStringLiteral("chkAktif"), QStringLiteral("Aktif"));
    chkSiparisAktif =
        Check(APanel, QStringLiteral("chkSiparisAktif"), QStringLiteral("Sipariş Aktif"));
    chkFiyatAktif = Check(APanel, QStringLiteral("chkFiyatAktif"),
                          QStringLiteral("Şube Gönd. Şubedeki Fiyat Değişsin"));
    APlacement.AddField(QString(), chkAktif);
    APlacement.AddField(QString(), chkSiparisAktif);
    APlacement.AddField(QString(), chkFiyatAktif);
    edtAsgari = LimitEdit(APanel, APlacement.LimitNames[0]);
    edtAzami = LimitEdit(APanel, APlacement.LimitNames[1]);
    edtOptimum = LimitEdit(APanel, APlacement.LimitNames[2]);
    APlacement.AddField(QStringLiteral("Asgari Limit"), edtAsgari);
    APlacement.AddField(QStringLiteral("Azami Limit"), edtAzami);
    APlacement.AddField(QStringLiteral("Optimum Limit"), edtOptimum);

    auto lookup = [&](const QString &AName, const QString &ACaption, QLineEdit *&AID,
                      const TTanimLookup &AHook) {
        auto *edit = new TLookupEdit(APanel);
        edit->setObjectName(AName);
        edit->installEventFilter(this);
        AID = APlacement.AddHiddenEdit(AName + QStringLiteral("ID"));
        QLineEdit *id = AID;
        connect(edit, &TLookupEdit::LookupRequested, this,
                [run = APlacement.RunLookup, &AHook, id, edit] { run(AHook, id, edit); });
        APlacement.AddField(ACaption, edit);
        return edit;
    };
    edtHol = lookup(QStringLiteral("edtHol"), QStringLiteral("Hol Bilgisi"), edtHolID,
                    Hooks().Accounts.PickHall);
    edtUnite = lookup(QStringLiteral("edtUnite"), QStringLiteral("Ünite Bilgisi"), edtUniteID,
                      Hooks().Accounts.PickUnit);
}

void TSubeStokFields::Clear() {
    for (QLineEdit *edit : {static_cast<QLineEdit *>(edtHol), edtHolID,
                            static_cast<QLineEdit *>(edtUnite), edtUniteID})
        edit->clear();
    chkAktif->setChecked(true);
    chkSiparisAktif->setChecked(true);
    chkFiyatAktif->setChecked(true);
    edtAsgari->SetValue(0);
    edtAzami->SetValue(0);
    edtOptimum->SetValue(0);
}

void TSubeStokFields::Fill(TStoredProc &ASet) {
    auto field = [&ASet](const char *AName) { return ASet.FieldByName(QLatin1String(AName)); };
    chkAktif->setChecked(field("AKTIF").AsBoolean());
    chkSiparisAktif->setChecked(field("SIPARISAKTIF").AsBoolean());
    chkFiyatAktif->setChecked(field("FIYATAKTIF").AsBoolean());
    edtAsgari->SetDecimal(field("ASGARILIMIT").AsDecimal());
    edtAzami->SetDecimal(field("AZAMILIMIT").AsDecimal());
    edtOptimum->SetDecimal(field("OPTIMUMLIMIT").AsDecimal());
    edtHolID->setText(field("HOLID").AsString());
    edtHol->setText(field("HOL").AsString());
    edtUniteID->setText(field("UNITEID").AsString());
    edtUnite->setText(field("UNITE").AsString());
}

QString TSubeStokFields::LimitRefusal() const {
    if (edtAsgari->Value() < 0)
        return QStringLiteral("Asgari Limit Sıfırdan Küçük Olamaz.!");
    if (edtAzami->Value() < 0)
        return QStringLiteral("Azami Limit Sıfırdan Küçük Olamaz.!");
    if (edtOptimum->Value() < 0)
        return QStringLiteral("Optimum Limit Sıfırdan Küçük Olamaz.!");
    return QString();
}

void TSubeStokFields::SetParameters(TStoredProc &ASp) const {
    ASp.ParamByName(QStringLiteral("@AKTIF")) = chkAktif->isChecked();
    ASp.ParamByName(QStringLiteral("@SIPARISAKTIF")) = chkSiparisAktif->isChecked();
    ASp.ParamByName(QStringLiteral("@FIYATAKTIF")) = chkFiyatAktif->isChecked();
    ASp.ParamByName(QStringLiteral("@ASGARILIMIT")) = QVariant::fromValue(edtAsgari->Decimal());
    ASp.ParamByName(QStringLiteral("@AZAMILIMIT")) = QVariant::fromValue(edtAzami->Decimal());
    ASp.ParamByName(QStringLiteral("@OPTIMUMLIMIT")) = QVariant::fromValue(edtOptimum->Decimal());
    if (!edtHolID->text().trimmed().isEmpty())
        ASp.ParamByName(QStringLiteral("@HOLID")) = edtHolID->text().trimmed().toLongLong();
    if (!edtUniteID->text().trimmed().isEmpty())
        ASp.ParamByName(QStringLiteral("@UNITEID")) = edtUniteID->text().trimmed().toLongLong();
}

bool TSubeStokFields::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AEvent->type() == QEvent::KeyPress && (AWatched == edtHol || AWatched == edtUnite)) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            const bool hol = AWatched == edtHol;
            (hol ? edtHol : edtUnite)->clear();
            (hol ? edtHolID : edtUniteID)->clear();
            return true;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}
