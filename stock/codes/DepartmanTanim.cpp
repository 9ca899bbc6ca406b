#include "stock/codes/DepartmanTanim.h"
#include "core/db/StoredProc.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "stock/codes/CodeLists.h"
#include "stock/codes/KDVTanim.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

TfrmDepartmanTanim::TfrmDepartmanTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmDepartmanTanim"));
    setWindowTitle(QStringLiteral("Departman Tanımları"));
    fTableName = QStringLiteral("KDV_DEPARTMAN");
    fInsertProcedure = QStringLiteral("SP_KDV_DEPARTMAN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KDV_DEPARTMAN_UPDATE;1");
    fFailureMessage = QStringLiteral("Departman Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    auto place = [&](const QString &ALabel, QWidget *AEdit, const QString &AName) {
        AEdit->setObjectName(AName);
        grid.Row(ALabel, AEdit);
    };
    // The registers' department field has two digits.
    edtDeptNo = new QSpinBox(pnlFields);
    edtDeptNo->setRange(1, 99);
    place(QStringLiteral("Dept.No"), edtDeptNo, QStringLiteral("edtDeptNo"));
    fFirstField = edtDeptNo;
    edtKDVID = new QLineEdit(pnlFields);
    edtKDVID->setObjectName(QStringLiteral("edtKDVID"));
    edtKDVID->setVisible(false);
    edtKDV = new QLineEdit(pnlFields);
    QAction *list =
        edtKDV->addAction(edtKDV->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                          QLineEdit::TrailingPosition);
    connect(list, &QAction::triggered, this, &TfrmDepartmanTanim::edtKDVButtonClick);
    place(QStringLiteral("KDV Miktarı"), edtKDV, QStringLiteral("edtKDV"));
    edtKod = new QLineEdit(pnlFields);
    edtKod->setMaxLength(20);
    place(QStringLiteral("Kod"), edtKod, QStringLiteral("edtKod"));
    edtAciklama = new QLineEdit(pnlFields);
    edtAciklama->setMaxLength(20);
    place(QStringLiteral("Açıklama"), edtAciklama, QStringLiteral("edtAciklama"));
    edtMuhasebeKoduPos = new TMuhasebeKoduEdit(pnlFields);
    place(QStringLiteral("Pos Muh. Kodu"), edtMuhasebeKoduPos,
          QStringLiteral("edtMuhasebeKoduPos"));
    edtMuhasebeKoduPosIade = new TMuhasebeKoduEdit(pnlFields);
    place(QStringLiteral("Pos İade Muh. Kodu"), edtMuhasebeKoduPosIade,
          QStringLiteral("edtMuhasebeKoduPosIade"));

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

void TfrmDepartmanTanim::Clear() {
    TfrmKodTanim::Clear();
    edtAciklama->clear();
    edtKDVID->clear();
    edtKDV->clear();
    edtKod->clear();
    edtMuhasebeKoduPos->clear();
    edtMuhasebeKoduPosIade->clear();
    edtDeptNo->setValue(1);
}

void TfrmDepartmanTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    auto text = [this](const char *AField) {
        return spBrowse->FieldByName(QString::fromLatin1(AField)).AsString();
    };
    edtAciklama->setText(text("ACIKLAMA"));
    edtKod->setText(text("KOD"));
    edtKDVID->setText(text("KDVID"));
    edtKDV->setText(text("KDV"));
    edtDeptNo->setValue(spBrowse->FieldByName(QStringLiteral("DEPTNO")).AsInteger());
    edtMuhasebeKoduPos->setText(text("MUHASEBEKODUPOS"));
    edtMuhasebeKoduPosIade->setText(text("MUHASEBEKODUPOSIADE"));
}

void TfrmDepartmanTanim::edtKDVButtonClick() {
    TfrmlstKDV list(this, &Connection());
    list.SetParameters(edtKDVID, QStringLiteral("ID"), edtKDV, QStringLiteral("KDV"));
    RunModal(list);
}

QString TfrmDepartmanTanim::Validate() const {
    if (edtDeptNo->text().trimmed().isEmpty())
        return QStringLiteral("Departman Bilgisi Boş Geçilemez.!");
    if (edtAciklama->text().trimmed().isEmpty())
        return QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!");
    if (edtKDVID->text().trimmed().isEmpty())
        return QStringLiteral("KDV Bilgisi Boş Geçilemez.!");
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1")) {
        if (edtMuhasebeKoduPos->text().trimmed().isEmpty())
            return QStringLiteral("Pos Muhasebe Kodu Boş Geçilemez.!");
        if (edtMuhasebeKoduPosIade->text().trimmed().isEmpty())
            return QStringLiteral("Pos İade Muhasebe Kodu Boş Geçilemez.!");
    }
    return QString();
}

void TfrmDepartmanTanim::SetParameters(TStoredProc &AProc) {
    AProc.ParamByName(QStringLiteral("@DEPTNO")) = edtDeptNo->value();
    AProc.ParamByName(QStringLiteral("@KDVID")) = edtKDVID->text().toLongLong();
    AProc.ParamByName(QStringLiteral("@KOD")) = edtKod->text();
    AProc.ParamByName(QStringLiteral("@ACIKLAMA")) = edtAciklama->text();
    AProc.ParamByName(QStringLiteral("@MUHASEBEKODUPOS")) = edtMuhasebeKoduPos->text();
    AProc.ParamByName(QStringLiteral("@MUHASEBEKODUPOSIADE")) = edtMuhasebeKoduPosIade->text();
}
