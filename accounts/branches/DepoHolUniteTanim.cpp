/*
 * Builds two nearly identical location-code cards from one shared constructor, which takes all
 * that differs, such as names, messages and the table stem, from a TDepoYerKart. The hall and unit
 * classes only fill that record; saving and listing go through the base class with the procedure
 * names set here.
 */
#include "accounts/branches/DepoHolUniteTanim.h"
#include "core/db/StoredProc.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmDepoYerTanim::TfrmDepoYerTanim(const TDepoYerKart &AKart, QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(AKart.FormName);
    setWindowTitle(AKart.Caption);
    fTableName = AKart.TableStem;
    // The stem completes each procedure name: "SUBE_HOL" gives "SP_SUBE_HOL_INSERT;1", and the
    // update and list names follow the same pattern.
    fInsertProcedure = QStringLiteral("SP_%1_INSERT;1").arg(AKart.TableStem);
    fUpdateProcedure = QStringLiteral("SP_%1_UPDATE;1").arg(AKart.TableStem);
    fFailureMessage = AKart.FailureMessage;

    TFieldGrid grid(pnlFields);
    edtAd = AddField<QLineEdit>(grid, AKart.EditName, AKart.Column, AKart.ColumnCaption)
                .Required(AKart.EmptyMessage)
                .ShowInGrid();
    fFirstField = edtAd;
    edtAciklama = AddField<QPlainTextEdit>(grid, QStringLiteral("edtAciklama"),
                                           QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                      .ShowInGrid();
    edtAciklama->setFixedHeight(edtAciklama->fontMetrics().lineSpacing() * 4);

    spBrowse->SetProcedureName(QStringLiteral("SP_%1_LIST;1").arg(AKart.TableStem));
    // Comes after the fields, the table name and the list procedure are set, so that it finds a
    // complete card.
    FormCreate();
    btnSearch->setEnabled(false);
}

// The record is filled by position and all eight members are strings, so two swapped values would
// still compile; keep the order of TDepoYerKart.
TfrmDepoHolTanim::TfrmDepoHolTanim(QWidget *parent, TConnection *AConn)
    : TfrmDepoYerTanim({QStringLiteral("frmDepoHolTanim"), QStringLiteral("Depo Hol Tanımları"),
                        QStringLiteral("SUBE_HOL"), QStringLiteral("HOL"), QStringLiteral("Hol"),
                        QStringLiteral("edtHol"), QStringLiteral("Hol Bilgisi Boş Geçilemez.!"),
                        QStringLiteral("Hol Kaydedilemedi.!\r\nHata : ")},
                       parent, AConn) {}

TfrmDepoUniteTanim::TfrmDepoUniteTanim(QWidget *parent, TConnection *AConn)
    : TfrmDepoYerTanim({QStringLiteral("frmDepoUniteTanim"), QStringLiteral("Depo Ünite Tanımları"),
                        QStringLiteral("SUBE_UNITE"), QStringLiteral("UNITE"),
                        QStringLiteral("Ünite"), QStringLiteral("edtUnite"),
                        QStringLiteral("Ünite Bilgisi Boş Geçilemez.!"),
                        QStringLiteral("Ünite Kaydedilemedi.!\r\nHata : ")},
                       parent, AConn) {}
