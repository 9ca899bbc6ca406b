/*
 * Builds the POS department card on the shared code-card base and adds a check of its own. The
 * constructor works in two passes: it first creates the edits and lays them out in rows, then
 * binds them to their columns in a different order. The VAT rate is a lookup that pairs the shown
 * percentage with a hidden row ID. Validate asks for a company setting and returns the message for
 * the first missing ledger code.
 */
#include "stock/codes/DepartmanTanim.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/session/CompanySettings.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/KDVTanim.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TfrmDepartmanTanim::TfrmDepartmanTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmDepartmanTanim"));
    setWindowTitle(QStringLiteral("Departman Tanımları"));
    fTableName = QStringLiteral("KDV_DEPARTMAN");
    fInsertProcedure = QStringLiteral("SP_KDV_DEPARTMAN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KDV_DEPARTMAN_UPDATE;1");
    fFailureMessage = QStringLiteral("Departman Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    // The registers' department field has two digits.
    edtDeptNo = grid.Make<QSpinBox>(QStringLiteral("edtDeptNo"));
    // Also lifts the spin box's initial 0 to 1. Its value can never be 0, so the binding below
    // needs no Required.
    edtDeptNo->setRange(1, 99);
    grid.Row(QStringLiteral("Dept.No"), edtDeptNo);
    fFirstField = edtDeptNo;
    edtKDV = grid.Make<TLookupEdit>(QStringLiteral("edtKDV"));
    grid.Row(QStringLiteral("KDV Miktarı"), edtKDV);
    edtKDVID = grid.Hidden(QStringLiteral("edtKDVID"));
    edtKod = grid.Make<QLineEdit>(QStringLiteral("edtKod"));
    grid.Row(QStringLiteral("Kod"), edtKod);
    edtAciklama = grid.Make<QLineEdit>(QStringLiteral("edtAciklama"));
    grid.Row(QStringLiteral("Açıklama"), edtAciklama);
    edtMuhasebeKoduPos = grid.Make<TMuhasebeKoduEdit>(QStringLiteral("edtMuhasebeKoduPos"));
    grid.Row(QStringLiteral("Pos Muh. Kodu"), edtMuhasebeKoduPos);
    edtMuhasebeKoduPosIade = grid.Make<TMuhasebeKoduEdit>(QStringLiteral("edtMuhasebeKoduPosIade"));
    grid.Row(QStringLiteral("Pos İade Muh. Kodu"), edtMuhasebeKoduPosIade);
    // Declared in the order of the save's checks. The rate's percentage is
    // only shown: typing one chooses no rate.
    Bind(edtDeptNo, QStringLiteral("DEPTNO"));
    // Bound before the rate although its row is lower on the page: with both blank, the message
    // about the description comes first.
    Bind(edtAciklama, QStringLiteral("ACIKLAMA"))
        .Required(QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!"));
    // Both edits already exist with their places in the layout, so the lookup is added to the
    // bindings directly, without the helper that creates edits.
    fBindings
        .AddLookup(edtKDV, QStringLiteral("KDV"), edtKDVID, QStringLiteral("KDVID"), &Connection())
        .List<TfrmlstKDV>(QStringLiteral("KDV"))
        .Required(QStringLiteral("KDV Bilgisi Boş Geçilemez.!"));
    Bind(edtKod, QStringLiteral("KOD"));
    Bind(edtMuhasebeKoduPos, QStringLiteral("MUHASEBEKODUPOS"));
    Bind(edtMuhasebeKoduPosIade, QStringLiteral("MUHASEBEKODUPOSIADE"));

    spBrowse->SetProcedureName(QStringLiteral("SP_KDV_DEPARTMAN_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("DEPTNO"), QStringLiteral("Dept.No")},
         TListColumn{QStringLiteral("KDV"), QStringLiteral("KDV Miktarı")},
         TListColumn{QStringLiteral("KOD"), QStringLiteral("Kod")},
         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
         TListColumn{QStringLiteral("MUHASEBEKODUPOS"), QStringLiteral("MUHASEBEKODUPOS")},
         TListColumn{QStringLiteral("MUHASEBEKODUPOSIADE"), QStringLiteral("MUHASEBEKODUPOSIADE")},
         TListColumn{QStringLiteral("KDVID"), QStringLiteral("KDVID"), 0, false}});
    btnSearch->setEnabled(false);

    FormCreate();
}

// The ledger codes are required only while the company keeps its books here.
QString TfrmDepartmanTanim::Validate() const {
    // Only the exact text "1" turns the checks on; with any other value, an empty one included,
    // blank codes pass.
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1")) {
        // Trimmed first, so a code made of spaces counts as blank. Sales come before returns: with
        // both blank, only the sales message is returned.
        if (edtMuhasebeKoduPos->text().trimmed().isEmpty())
            return QStringLiteral("Pos Muhasebe Kodu Boş Geçilemez.!");
        if (edtMuhasebeKoduPosIade->text().trimmed().isEmpty())
            return QStringLiteral("Pos İade Muhasebe Kodu Boş Geçilemez.!");
    }
    // An empty text means there is no objection.
    return QString();
}
