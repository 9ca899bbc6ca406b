/*
 * Builds two small documents for form tests, one with plain lines and one with amounts. For each,
 * a register function adds the header and line tables to the company schema and their procedures
 * to the catalogue, a kind names the columns and their captions, and a form puts editors on them.
 * The register functions fill shared, program-wide schema and catalogue objects, so each lets its
 * work happen once. A form owns its kind and hands it to BindDocument before FormCreate runs.
 */
#pragma once
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/GridTanim.h"
#include "core/text/Regional.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "tests/support/LineAmounts.h"

#include <QDate>
#include <QLineEdit>

// A small document for the tests of the document form base: a header with a
// code and a date, and lines with a stock code.
inline const QString kTestDocTable = QStringLiteral("TBL_BELGE_DENEME");
// The lines point to their header through BELGEID, which holds the header's ID.
inline const QString kTestDocLines = QStringLiteral("TBL_BELGE_DENEME_DETAY");

inline void RegisterTestDocumentDatabase() {
    // The function's own address is the key, so a second call returns here before the tables and
    // procedures are added again.
    if (!FirstRegistration(&RegisterTestDocumentDatabase))
        return;
    TSchema::Company().AddTable({kTestDocTable,
                                 {TColumnDef{QStringLiteral("KOD"), TColumnType::Text, 20},
                                  TColumnDef{QStringLiteral("TARIH"), TColumnType::DateTime}},
                                 {}});
    TSchema::Company().AddTable({kTestDocLines,
                                 {TColumnDef{QStringLiteral("BELGEID"), TColumnType::Integer},
                                  TColumnDef{QStringLiteral("STOKKODU"), TColumnType::Text, 20}},
                                 {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Table() is dereferenced at once, so both AddTable calls have to come before this.
    RegisterCrudProcedures(*TSchema::Company().Table(kTestDocTable), cat);
    RegisterCrudProcedures(*TSchema::Company().Table(kTestDocLines), cat);
    // A document whose code is "SILINMEZ" refuses to go.
    cat.Register(TProcDef{
        QStringLiteral("SP_BELGE_DENEME_DELETE"),
        {ProcParams::Required("@ID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // The code is read before anything is deleted, so a refusal is decided while the
            // document and its lines are still whole.
            const TDataSet row = QueryToDataSet(
                ctx.Conn, QStringLiteral("SELECT KOD FROM TBL_BELGE_DENEME WHERE ID = ?"),
                {ctx.Param(QStringLiteral("@ID"))});
            // An ID without a row gives an empty set. IsEmpty is tested first so that no field is
            // read from it, and the deletes below then run for that ID.
            if (!row.IsEmpty() && row.FieldByName(QStringLiteral("KOD")).AsString() == "SILINMEZ")
                ctx.Raise(QStringLiteral("Belge kullanımda"));
            // Lines go before the header, so that at no point do lines remain whose BELGEID names
            // a deleted header.
            ctx.Conn
                .Exec(QStringLiteral("DELETE FROM TBL_BELGE_DENEME_DETAY WHERE BELGEID = ?"),
                      {ctx.Param(QStringLiteral("@ID"))})
                .finish();
            TableWriter::Delete(ctx.Conn, *TSchema::Company().Table(kTestDocTable),
                                ctx.Int64(QStringLiteral("@ID")));
        }});
}

// The test document's kind, declared as every family declares its own. The
// form's own part is the kind's check: it runs only after the base's checks
// let the save through.
class TBelgeDenemeKind : public TDocumentKind {
public:
    TBelgeDenemeKind() : TDocumentKind(kTestDocTable) {
        Code(QStringLiteral("KOD"), QStringLiteral("Belge Kodu"));
        Date(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
        // BELGEID ties a line to its header; Field is chained on the line set that Lines returns,
        // so STOKKODU belongs to the lines and not to the header.
        Lines(kTestDocLines, QStringLiteral("BELGEID"))
            .Field(QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"));
        ReadBy(QStringLiteral("SP_BELGE_DENEME_BROWSE;1"));
        SetSaveFailure(QStringLiteral("Belge Kaydedilemedi.!\r\nHata : "));
    }
    // Where to count the checks, or null for no counting. The kind doesn't own the int, which must
    // live as long as checks can run.
    int *Checked = nullptr;

protected:
    TRefusal Validate(const TDocument &) const override {
        // The counter is raised through a pointer because Validate is const and can't change the
        // kind itself.
        if (Checked)
            ++*Checked;
        return {};
    }
};

// A document form made the way every derived document form is made: its
// header fields and lines declared on its kind, load, save and delete the
// base's.
class TfrmBelgeDeneme : public TfrmGridTanim {
public:
    // With AWithDate false the date editor is still made, so Clear can use it, but fTarihComp is
    // not set to it.
    TfrmBelgeDeneme(TConnection *AConn, const QString &AName, bool AWithDate = true)
        : TfrmGridTanim(nullptr, AConn) {
        setObjectName(AName);
        setWindowTitle(QStringLiteral("Deneme Belgesi"));
        TFieldGrid grid(pnlTop);
        edtBelgeKodu = AddField<TLookupEdit>(grid, QStringLiteral("edtBelgeKodu"),
                                             QStringLiteral("KOD"), QStringLiteral("Belge Kodu"));
        edtBelgeTarihi = AddField<TDateEdit>(grid, QStringLiteral("edtBelgeTarihi"),
                                             QStringLiteral("TARIH"), QStringLiteral("Tarih"));
        fKodComp = edtBelgeKodu;
        if (AWithDate)
            fTarihComp = edtBelgeTarihi;
        fKind.Checked = &OwnPartRan;
        // Grid column 1 holds the stock code. Lines and TypeLine use the same number, so the three
        // must change together.
        BindDocument(fKind, {{1, QStringLiteral("STOKKODU")}});
        spBrowse->SetProcedureName(QStringLiteral("SP_BELGE_DENEME_BROWSE;1"));
        // FormCreate comes last because virtual calls made from it already reach this class:
        // Clear, for one, needs edtBelgeTarihi to exist.
        FormCreate();
    }

    void Clear() override {
        // The base clears first; the date set afterwards is then the one that stays, so an emptied
        // form shows today.
        TfrmGridTanim::Clear();
        edtBelgeTarihi->SetDate(QDate::currentDate());
    }

    void SaveAs() override {
        // The question comes before any change, so answering no leaves the ID and the code as they
        // were.
        if (!Prompt().Question(QStringLiteral("Uyarı"),
                               QStringLiteral("Belgeyi Farklı Kaydemek İstiyor musunuz?")))
            return;
        // ID and code are emptied before the base's SaveAs, which therefore starts without those
        // of the document on show.
        edtID->clear();
        edtBelgeKodu->clear();
        TfrmGridTanim::SaveAs();
    }

    // The lines shown, as their stock codes.
    QStringList Lines() const {
        // Row 0 is left out, and so are hidden rows and rows with no code. An index in the result
        // is thus not a row number: with "A" in row 1, a hidden "B" in row 2 and "C" in row 3, the
        // list is "A", "C".
        QStringList out;
        for (int row = 1; row < grdMain->RowCount(); ++row)
            if (!grdMain->IsRowHidden(row) && !grdMain->Cells(1, row).isEmpty())
                out << grdMain->Cells(1, row);
        return out;
    }
    // Types a line as the user does: the cell, then the grid's validation.
    void TypeLine(int ARow, const QString &AKod) {
        // Validation gets a copy, and that copy is what goes into the cell, so a change made to it
        // is kept. If validation refuses, the cell keeps its old text.
        QString value = AKod;
        if (grdMainCellValidate(1, ARow, value))
            grdMain->SetCells(1, ARow, value);
    }

    TLookupEdit *edtBelgeKodu;
    TDateEdit *edtBelgeTarihi;
    // Raised by the kind's Validate through fKind.Checked.
    int OwnPartRan = 0;
    // Raised by DocumentLoaded, so a test can compare it before and after a step to see whether
    // the step loaded a document.
    int Loads = 0;

protected:
    void DocumentLoaded() override { ++Loads; }

private:
    // One kind per form, so that each form counts its own checks.
    TBelgeDenemeKind fKind;
};

// A document with amounts: lines of quantity, price and amount (the kind's
// arithmetic) and a delivery date, the header's total.
inline const QString kAmountDocTable = QStringLiteral("TBL_BELGE_TUTAR");
inline const QString kAmountDocLines = QStringLiteral("TBL_BELGE_TUTAR_DETAY");

inline void RegisterAmountDocumentDatabase() {
    if (!FirstRegistration(&RegisterAmountDocumentDatabase))
        return;
    TSchema::Company().AddTable({kAmountDocTable,
                                 {TColumnDef{QStringLiteral("KOD"), TColumnType::Text, 20},
                                  TColumnDef{QStringLiteral("TARIH"), TColumnType::DateTime},
                                  DecimalColumn(QStringLiteral("TOPLAM"), 28, 6)},
                                 {}});
    // MIKTAR, FIYAT, TUTAR and the header's TOPLAM are all declared with 28, 6. Keep them alike,
    // so that the total has room for the same decimals as the lines it is made from.
    TSchema::Company().AddTable({kAmountDocLines,
                                 {TColumnDef{QStringLiteral("BELGEID"), TColumnType::Integer},
                                  TColumnDef{QStringLiteral("STOKKODU"), TColumnType::Text, 20},
                                  DecimalColumn(QStringLiteral("MIKTAR"), 28, 6),
                                  DecimalColumn(QStringLiteral("FIYAT"), 28, 6),
                                  DecimalColumn(QStringLiteral("TUTAR"), 28, 6),
                                  TColumnDef{QStringLiteral("TESLIM"), TColumnType::DateTime}},
                                 {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(kAmountDocTable), cat);
    RegisterCrudProcedures(*TSchema::Company().Table(kAmountDocLines), cat);
}

class TBelgeTutarKind : public TDocumentKind {
public:
    TBelgeTutarKind() : TDocumentKind(kAmountDocTable) {
        Code(QStringLiteral("KOD"), QStringLiteral("Belge Kodu"));
        Date(QStringLiteral("TARIH"), QStringLiteral("Tarih"));
        Field(QStringLiteral("TOPLAM"), QStringLiteral("Toplam"));
        // Held by reference, so the fields are added to the kind's own line set and not to a copy.
        TDocumentSet &lines = Lines(kAmountDocLines, QStringLiteral("BELGEID"));
        lines.Field(QStringLiteral("STOKKODU"), QStringLiteral("Stok Kodu"));
        lines.Field(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"));
        lines.Field(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"));
        lines.Field(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
        lines.Field(QStringLiteral("TESLIM"), QStringLiteral("Teslim"));
    }

    // The results are written into the document passed in; the kind stays unchanged. TOPLAM is
    // named here because it is this document's own choice of total field.
    void Calculate(TDocument &D) const override {
        CalculateLineAmounts(D, QStringLiteral("TOPLAM"));
    }
};

// Its form: the code and date above, the lines' columns declared once, the
// total shown below as the document holds it.
class TfrmBelgeTutar : public TfrmGridTanim {
public:
    // Counting goes on from 4, so colFiyat is 5, colTutar 6 and colTeslim 7. Columns 2 and 3 are
    // not bound by this form.
    enum { colStokKodu = 1, colMiktar = 4, colFiyat, colTutar, colTeslim };

    explicit TfrmBelgeTutar(TConnection *AConn) : TfrmGridTanim(nullptr, AConn) {
        setObjectName(QStringLiteral("frmBelgeTutar"));
        TFieldGrid grid(pnlTop);
        edtKod = AddField<QLineEdit>(grid, QStringLiteral("edtKod"), QStringLiteral("KOD"),
                                     QStringLiteral("Belge Kodu"));
        edtTarih = AddField<TDateEdit>(grid, QStringLiteral("edtTarih"), QStringLiteral("TARIH"),
                                       QStringLiteral("Tarih"));
        fKodComp = edtKod;
        fTarihComp = edtTarih;
        // TOPLAM has no editor and no column here; it reaches the form through CalculateTotal.
        // Price and amount have a display format with two decimals, although their columns are
        // declared with six.
        BindDocument(
            fKind, {{colStokKodu, QStringLiteral("STOKKODU")},
                    {colMiktar, QStringLiteral("MIKTAR")},
                    {colFiyat, QStringLiteral("FIYAT"), -1, {}, false, QStringLiteral("#,##0.00")},
                    {colTutar, QStringLiteral("TUTAR"), -1, {}, true, QStringLiteral("#,##0.00")},
                    {colTeslim, QStringLiteral("TESLIM")}});
        FormCreate();
    }

    // Nothing is added up here: the total is copied from the document, where the kind's Calculate
    // puts it.
    void CalculateTotal() override { Total = Document().Decimal(QStringLiteral("TOPLAM")); }

    QLineEdit *edtKod;
    TDateEdit *edtTarih;
    TDecimal Total;

private:
    TBelgeTutarKind fKind;
};
