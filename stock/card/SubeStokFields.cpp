/*
 * Builds the inputs for one stock's settings in one branch on a page handed in from outside. The
 * constructor has three local helpers, for check boxes, limits and locations, which send every
 * field through the page's placement. LimitRefusal later reads the limit edits and returns its
 * message as text, leaving the display to the caller.
 */
#include "stock/card/SubeStokFields.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QCheckBox>
#include <QLineEdit>

TSubeStokFields::TSubeStokFields(QWidget *APanel, const TTanimPagePlacement &APlacement,
                                 const QStringList &ALimitNames)
    : QObject(APanel) {
    auto check = [&](const QString &AName, const QString &AColumn, const QString &ACaption) {
        auto *box = new QCheckBox(ACaption, APanel);
        // The caption is already on the box itself, so the binding and the placement both get an
        // empty one.
        APlacement.Bind(box, AName, AColumn, QString()).Initial(true);
        APlacement.AddField(QString(), box);
        return box;
    };
    chkAktif = check(QStringLiteral("chkAktif"), QStringLiteral("AKTIF"), QStringLiteral("Aktif"));
    chkSiparisAktif = check(QStringLiteral("chkSiparisAktif"), QStringLiteral("SIPARISAKTIF"),
                            QStringLiteral("Sipariş Aktif"));
    chkFiyatAktif = check(QStringLiteral("chkFiyatAktif"), QStringLiteral("FIYATAKTIF"),
                          QStringLiteral("Şube Gönd. Şubedeki Fiyat Değişsin"));
    auto limit = [&](const QString &AName, const QString &AColumn, const QString &ACaption) {
        auto *edit = new TNumberEdit(APanel);
        edit->SetDecimalPlaces(3);
        APlacement.Bind(edit, AName, AColumn, ACaption).Initial(0);
        return edit;
    };
    // value() yields an empty string for a missing index, so a list shorter than three passes an
    // empty name instead of failing.
    edtAsgari =
        limit(ALimitNames.value(0), QStringLiteral("ASGARILIMIT"), QStringLiteral("Asgari Limit"));
    edtAzami =
        limit(ALimitNames.value(1), QStringLiteral("AZAMILIMIT"), QStringLiteral("Azami Limit"));
    edtOptimum = limit(ALimitNames.value(2), QStringLiteral("OPTIMUMLIMIT"),
                       QStringLiteral("Optimum Limit"));

    auto location = [&](const QString &AName, const QString &ACaption, const QString &AColumn,
                        const TLookupField::TPickHook &AHook) -> TLookupField & {
        // The ID half is derived from the name half: edtHol with column HOL gives edtHolID and
        // HOLID.
        return APlacement
            .Lookup(AName, ACaption, AColumn, AName + QStringLiteral("ID"),
                    AColumn + QStringLiteral("ID"))
            .Pick(AHook)
            .ClearsOnDelete()
            .UnsetWhenBlank();
    };
    TLookupField &hol = location(QStringLiteral("edtHol"), QStringLiteral("Hol Bilgisi"),
                                 QStringLiteral("HOL"), Hooks().Accounts.PickHall);
    edtHol = hol.NameEdit();
    edtHolID = hol.IDEdit();
    TLookupField &unite = location(QStringLiteral("edtUnite"), QStringLiteral("Ünite Bilgisi"),
                                   QStringLiteral("UNITE"), Hooks().Accounts.PickUnit);
    edtUnite = unite.NameEdit();
    edtUniteID = unite.IDEdit();
}

QString TSubeStokFields::LimitRefusal() const {
    // Zero passes. The checks stop at the first negative limit: with -1 as minimum and -2 as
    // maximum, only the minimum's message is returned.
    if (edtAsgari->Value() < 0)
        return QStringLiteral("Asgari Limit Sıfırdan Küçük Olamaz.!");
    if (edtAzami->Value() < 0)
        return QStringLiteral("Azami Limit Sıfırdan Küçük Olamaz.!");
    if (edtOptimum->Value() < 0)
        return QStringLiteral("Optimum Limit Sıfırdan Küçük Olamaz.!");
    return QString();
}
