#pragma once
#include "core/forms/GridTanim.h"
#include "core/ui/Prompt.h"
#include "core/text/Regional.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QDate>
#include <QLineEdit>

// A small document for the tests of the document form base: a header with a
// code and a date, and lines with a stock code.
inline const QString kTestDocTable = QStringLiteral("TBL_BELGE_DENEME");
inline const QString kTestDocLines = QStringLiteral("TBL_BELGE_DENEME_DETAY");

inline void RegisterTestDocumentDatabase() {
    static bool done = false;
    if (done)
        return;
    done = true;
    TSchema::Company().AddTable({kTestDocTable,
                                 {TColumnDef{QStringLiteral("KOD"), TColumnType::Text, 20},
                                  TColumnDef{QStringLiteral("TARIH"), TColumnType::DateTime}},
                                 {}});
    TSchema::Company().AddTable({kTestDocLines,
                                 {TColumnDef{QStringLiteral("BELGEID"), TColumnType::Integer},
                                  TColumnDef{QStringLiteral("STOKKODU"), TColumnType::Text, 20}},
                                 {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(kTestDocTable), cat);
    RegisterCrudProcedures(*TSchema::Company().Table(kTestDocLines), cat);
    // A document whose code is "SILINMEZ" refuses to go.
    cat.Register(TProcDef{
        QStringLiteral("SP_BELGE_DENEME_DELETE"),
        {TProcParamDef{QStringLiteral("@ID"), TParamType::Integer, QVariant(), false, false}},
        [](TProcContext &ctx) {
            const TDataSet row = QueryToDataSet(
                ctx.Conn, QStringLiteral("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?"),
                {ctx.Param(QStringLiteral("@ID"))});
            if (!row.IsEmpty() && row.FieldByName(QStringLiteral("KOD")).AsString() == "SILINMEZ")
                ctx.Raise(QStringLiteral("Belge kullanımda"));
            ctx.Conn
                .Exec(QStringLiteral("DELETE FROM TBL_BELGE_DENEME_DETAY WHERE BELGEID = ?"),
                      {ctx.Param(QStringLiteral("@ID"))})
                .finish();
            TableWriter::Delete(ctx.Conn, *TSchema::Company().Table(kTestDocTable),
                                ctx.Int64(QStringLiteral("@ID")));
        }});
}

// A document form made the way every derived document form is made: its load
// in edtIDChange, its save after the base's checks in one transaction guided
// by the lines' ID and IsDelete cells.
class TfrmBelgeDeneme : public TfrmGridTanim {
public:
    TfrmBelgeDeneme(TConnection *AConn, const QString &AName, bool AWithDate = true)
        : TfrmGridTanim(nullptr, AConn) {
        setObjectName(AName);
        setWindowTitle(QStringLiteral("Deneme Belgesi"));
        fTableName = QStringLiteral("BELGE_DENEME");
        edtBelgeKodu = new TLookupEdit(pnlTop);
        edtBelgeTarihi = new TDateEdit(pnlTop);
        fKodComp = edtBelgeKodu;
        if (AWithDate)
            fTarihComp = edtBelgeTarihi;
        spBrowse->SetProcedureName(QStringLiteral("SP_BELGE_DENEME_BROWSE;1"));
        FormCreate();
    }

    void Clear() override {
        TfrmGridTanim::Clear();
        edtBelgeKodu->clear();
        edtBelgeTarihi->SetDate(QDate::currentDate());
    }

    void edtIDChange() override {
        TfrmGridTanim::edtIDChange();
        if (edtID->text().isEmpty() || edtID->property("Tag").toInt() == 1)
            return;
        ++Loads;
        const QString id = edtID->text();
        Clear();
        edtID->setProperty("Tag", 1);
        edtID->setText(id);
        edtID->setProperty("Tag", 0);
        spBrowse->Close();
        spBrowse->Parameters.Refresh();
        spBrowse->ParamByName(QStringLiteral("@ID")) = id.toLongLong();
        spBrowse->Open();
        if (spBrowse->IsEmpty())
            return;
        edtBelgeKodu->setText(spBrowse->FieldByName(QStringLiteral("KOD")).AsString());
        edtBelgeTarihi->SetDate(spBrowse->FieldByName(QStringLiteral("TARIH")).AsDateTime().date());
        fOncekiKod = edtBelgeKodu->text();
        SetFirstValue(edtBelgeTarihi->Date().toString(ShortDateFormat()));
        TQuery lines(&Connection());
        lines.SetSQL(QStringLiteral(
            "SELECT ID, STOKKODU FROM TBL_BELGE_DENEME_DETAY WHERE BELGEID = ? ORDER BY ID"));
        lines.AddValue(id.toLongLong());
        lines.Open();
        int row = 1;
        for (; !lines.Eof(); lines.Next(), ++row) {
            if (row >= grdMain->RowCount())
                grdMain->AddRow();
            grdMain->SetCells(1, row, lines.FieldByName(QStringLiteral("STOKKODU")).AsString());
            grdMain->SetCells(2, row, lines.FieldByName(QStringLiteral("ID")).AsString());
        }
        grdMain->Renumber();
    }

    bool btnSaveClick() override {
        if (!TfrmGridTanim::btnSaveClick())
            return false;
        ++OwnPartRan;
        qint64 id = edtID->text().toLongLong();
        const bool saved = SaveDocument(QStringLiteral("Belge Kaydedilemedi.!\r\nHata : "), [&] {
            spDo->Close();
            spDo->SetProcedureName(id == 0 ? QStringLiteral("SP_BELGE_DENEME_INSERT;1")
                                           : QStringLiteral("SP_BELGE_DENEME_UPDATE;1"));
            spDo->Parameters.Refresh();
            if (id != 0)
                spDo->ParamByName(QStringLiteral("@ID")) = id;
            spDo->ParamByName(QStringLiteral("@KOD")) = edtBelgeKodu->text();
            spDo->ParamByName(QStringLiteral("@TARIH")) = edtBelgeTarihi->Date().startOfDay();
            spDo->ExecProc();
            if (id == 0)
                id = spDo->ReturnValue().toLongLong();
            for (int row = 1; row < grdMain->RowCount(); ++row) {
                const QString lineId = grdMain->Cells(2, row);
                const bool deleted = grdMain->Cells(3, row) == QLatin1String("1");
                const QString kod = grdMain->Cells(1, row);
                TStoredProc line(&Connection());
                if (!lineId.isEmpty() && deleted) {
                    line.SetProcedureName(QStringLiteral("SP_BELGE_DENEME_DETAY_DELETE;1"));
                    line.Parameters.Refresh();
                    line.ParamByName(QStringLiteral("@ID")) = lineId.toLongLong();
                } else if (deleted || kod.isEmpty()) {
                    continue;
                } else {
                    line.SetProcedureName(lineId.isEmpty()
                                              ? QStringLiteral("SP_BELGE_DENEME_DETAY_INSERT;1")
                                              : QStringLiteral("SP_BELGE_DENEME_DETAY_UPDATE;1"));
                    line.Parameters.Refresh();
                    if (!lineId.isEmpty())
                        line.ParamByName(QStringLiteral("@ID")) = lineId.toLongLong();
                    line.ParamByName(QStringLiteral("@BELGEID")) = id;
                    line.ParamByName(QStringLiteral("@STOKKODU")) = kod;
                }
                line.ExecProc();
            }
        });
        if (!saved)
            return false;
        edtID->setText(QString::number(id));
        return true;
    }

    void SaveAs() override {
        if (!Prompt().Question(QStringLiteral("Uyarı"),
                               QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
            return;
        edtID->clear();
        edtBelgeKodu->clear();
        TfrmGridTanim::SaveAs();
    }

    // The lines shown, as their stock codes.
    QStringList Lines() const {
        QStringList out;
        for (int row = 1; row < grdMain->RowCount(); ++row)
            if (!grdMain->IsRowHidden(row) && !grdMain->Cells(1, row).isEmpty())
                out << grdMain->Cells(1, row);
        return out;
    }
    // Types a line as the user does: the cell, then the grid's validation.
    void TypeLine(int ARow, const QString &AKod) {
        QString value = AKod;
        if (grdMainCellValidate(1, ARow, value))
            grdMain->SetCells(1, ARow, value);
    }

    TLookupEdit *edtBelgeKodu;
    TDateEdit *edtBelgeTarihi;
    int OwnPartRan = 0;
    int Loads = 0;
};
