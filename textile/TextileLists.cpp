/*
 * Defines the selection lists for scales, their numbers, colours and models. Each constructor
 * passes its form name, title, list procedure and columns to DefineList, and the base list form
 * does the rest. The size and dimension lists share two classes that build these names from a stem
 * and a word. The colour list also paints its own swatch cells.
 */
#include "textile/TextileLists.h"
#include "core/text/RenkText.h"

#include <QPalette>

// Lists the scales themselves; single selection, with no search preset.
TfrmlstOlcu::TfrmlstOlcu(const QString &AStem, const QString &AWord, QWidget *parent,
                         TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // Only the first letter stays a capital: BEDEN becomes Beden and the form is named
    // frmlstBeden.
    const QString name = AStem.left(1) + AStem.mid(1).toLower();
    DefineList(*this, AConn, QStringLiteral("frmlst") + name, AWord + QStringLiteral(" Listesi"),
               QStringLiteral("SP_%1_MAIN_LIST;1").arg(AStem),
               {TListColumn{QStringLiteral("KOD"), AWord + QStringLiteral(" Kodu")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}

// Lists single numbers, each row with the code and description of its scale. The procedure is the
// BROWSE one, SP_BEDEN_DETAY_BROWSE;1 for the stem BEDEN, and the form name ends in Detay to keep
// it apart from the list of scales.
TfrmlstOlcuDetay::TfrmlstOlcuDetay(const QString &AStem, const QString &AWord, QWidget *parent,
                                   TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    const QString name = AStem.left(1) + AStem.mid(1).toLower();
    DefineList(*this, AConn, QStringLiteral("frmlst%1Detay").arg(name),
               AWord + QStringLiteral(" Listesi"),
               QStringLiteral("SP_%1_DETAY_BROWSE;1").arg(AStem),
               {TListColumn{QStringLiteral("KOD"), AWord + QStringLiteral(" Kodu")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                TListColumn{QStringLiteral("NUMARASI"), QStringLiteral("Numarası")}});
}

TfrmlstBeden::TfrmlstBeden(QWidget *parent, TConnection *AConn)
    : TfrmlstOlcu(QStringLiteral("BEDEN"), QStringLiteral("Beden"), parent, AConn) {}

// The database stem is KAVALA, but the title and the code column say "Boyut".
TfrmlstKavala::TfrmlstKavala(QWidget *parent, TConnection *AConn)
    : TfrmlstOlcu(QStringLiteral("KAVALA"), QStringLiteral("Boyut"), parent, AConn) {}

TfrmlstBedenDetay::TfrmlstBedenDetay(QWidget *parent, TConnection *AConn)
    : TfrmlstOlcuDetay(QStringLiteral("BEDEN"), QStringLiteral("Beden"), parent, AConn) {}

TfrmlstKavalaDetay::TfrmlstKavalaDetay(QWidget *parent, TConnection *AConn)
    : TfrmlstOlcuDetay(QStringLiteral("KAVALA"), QStringLiteral("Boyut"), parent, AConn) {}

// RENK is named apart from the columns because the drawing method needs its text in each row
// though the list has no column for it.
TfrmlstRenk::TfrmlstRenk(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstRenk"), QStringLiteral("Renk Listesi"),
               QStringLiteral("SP_RENK_TIP_LIST;1"),
               {TListColumn{QStringLiteral("KOD"), QStringLiteral("Renk Kodu"), 103},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 279},
                TListColumn{QStringLiteral("RENKSWATCH"), QStringLiteral("Renk"), 131}},
               {"RENK"});
}

// Gives the background of one cell. The swatch cell takes the colour of its row's RENK text; if
// that text does not convert, and in the other columns, the palette's base colour is used.
QColor TfrmlstRenk::grdListDBTableView1CustomDrawCell(int ARow, const QString &AFieldName) {
    if (AFieldName == QLatin1String("RENKSWATCH")) {
        const QColor colour =
            RenkText::TextToColor(grdList->Model()->Value(ARow, QStringLiteral("RENK")).toString());
        if (colour.isValid())
            return colour;
    }
    return QPalette().color(QPalette::Base);
}

// Unlike the other lists here, this one lets the caller choose multiple selection and start with a
// search field and text. The model list hook passes neither and so gets the defaults.
TfrmlstModel::TfrmlstModel(QWidget *parent, TConnection *AConn, bool AMultiSelect,
                           const QString &ASearchField, const QString &ASearchText)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), ASearchField, ASearchText, parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstModel"), QStringLiteral("Model Listesi"),
               QStringLiteral("SP_MODEL_MAIN_BROWSE;1"),
               {TListColumn{QStringLiteral("MODELKODU"), QStringLiteral("Model Kodu")},
                TListColumn{QStringLiteral("MODELADI"), QStringLiteral("Model Adı"), 289},
                TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı"), 136}});
}
