/*
 * Carries the lines and the header of a source document over into another one. FillDonusumLines
 * reads each source record and writes it through a TFillRows, so one loop serves a grid, plain
 * texts or a document's own lines; a TDonusumColumns says which place takes which value. The rows
 * it returns tie every written row to its source line, and LinkDonusumRows passes these ties to
 * the document afterwards. The header travels apart, as control names with values that
 * DonusumHeaderValues makes and ApplyHeaderValues puts on a form. RunDocumentFill and
 * TFillProgress wrap a fill with an undo on failure and a progress display.
 */
#include "documents/common/DonusumFill.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/document/Document.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineColumns.h"
#include "documents/common/LineRows.h"
#include "documents/common/SeriLists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>
#include <algorithm>

// ---------------------------------------------------------------- the rows

int TGridFillRows::RowCount() const {
    return fGrid.RowCount();
}

void TGridFillRows::SetRowCount(int ACount) {
    fGrid.SetRowCount(ACount);
}

QString TGridFillRows::Text(int ACol, int ARow) const {
    return fGrid.Cells(ACol, ARow);
}

void TGridFillRows::SetText(int ACol, int ARow, const QString &AText) {
    fGrid.SetCells(ACol, ARow, AText);
}

// The list rides as the object of the row's first cell, shared and not copied, so the grid helps
// keep it alive. A null list is stored as an empty QVariant, which leaves the cell without an
// object.
void TGridFillRows::SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) {
    fGrid.SetObjects(0, ARow, AList ? QVariant::fromValue(AList) : QVariant());
}

TTextFillRows::TTextFillRows(int AColCount, int ARowCount) : fLines(AColCount, ARowCount) {}

// Writing below the last row grows the rows first: with 3 rows, a text for row 5 makes them 6,
// since rows count from 0.
void TTextFillRows::SetText(int ACol, int ARow, const QString &AText) {
    if (ARow >= RowCount())
        SetRowCount(ARow + 1);
    fLines.SetText(ACol, ARow, AText);
}

void TTextFillRows::SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) {
    if (AList)
        fSeri.insert(ARow, std::move(AList));
    else
        fSeri.remove(ARow);
}

// The pointer is only borrowed and stays good while this object still holds the list; a row
// without one gives null.
const TSeriList *TTextFillRows::SeriList(int ARow) const {
    return fSeri.value(ARow).get();
}

TDocumentFillRows::TDocumentFillRows(TDocument &ADocument, const QHash<int, QString> &AColumns,
                                     int ASeriSet)
    : fDocument(ADocument), fColumns(AColumns), fSeriSet(ASeriSet) {}

// Row 0 stands for a grid's heading, which a document does not have, hence the one added to the
// number of lines.
int TDocumentFillRows::RowCount() const {
    return int(fDocument.Lines().size()) + 1;
}

// Row 1 is the first line, at index 0; row 0 and rows past the end give null. The pointer goes
// into the document's vector, so it must not be kept across an AddLine, which can move the lines.
TDocumentRow *TDocumentFillRows::Line(int ARow) const {
    std::vector<TDocumentRow> &lines = fDocument.Lines();
    return ARow >= 1 && ARow <= int(lines.size()) ? &lines[size_t(ARow - 1)] : nullptr;
}

QString TDocumentFillRows::Text(int ACol, int ARow) const {
    const TDocumentRow *line = Line(ARow);
    const TColumnKey &field = fColumns[ACol];
    return line && !field.IsEmpty() ? line->Text(field.Name()) : QString();
}

// A column without a field is dropped silently, and so is row 0, the heading. Missing lines are
// added up to the row asked for, and the line is fetched only after that, when the vector has
// stopped growing.
void TDocumentFillRows::SetText(int ACol, int ARow, const QString &AText) {
    const TColumnKey &field = fColumns[ACol];
    if (field.IsEmpty() || ARow < 1)
        return;
    while (int(fDocument.Lines().size()) < ARow)
        fDocument.AddLine();
    Line(ARow)->Set(field, AText);
}

// Follows the same rules as SetText, but the number reaches the field through CellValue with the
// format the column asks for.
void TDocumentFillRows::SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) {
    const TColumnKey &field = fColumns[ACol];
    if (field.IsEmpty() || ARow < 1)
        return;
    while (int(fDocument.Lines().size()) < ARow)
        fDocument.AddLine();
    Line(ARow)->Set(field, CellValue(AValue, AFormat));
}

// Unlike SetText this adds no line, so the row's cells have to be written before its serial list.
// A negative fSeriSet means the document takes no serial rows.
void TDocumentFillRows::SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) {
    if (TDocumentRow *line = Line(ARow); line && fSeriSet >= 0)
        TakeSeriRows(*line, fSeriSet, AList.get());
}

// ------------------------------------------------------------- the columns

const TDonusumColumns &TDonusumColumns::Invoice() {
    // Made once and shared by every caller. Places not set here keep the struct's defaults, and
    // the same number means different things in the two sets: 29 is SatinalmaFiyati here but
    // StokID for a waybill, so a set must be used with its own kind of grid.
    static const TDonusumColumns columns = [] {
        TDonusumColumns c;
        c.SatinalmaFiyati = 29;
        c.MasrafTutari = 37;
        c.DepoAdi = 39;
        c.DepoID = 40;
        return c;
    }();
    return columns;
}

const TDonusumColumns &TDonusumColumns::Waybill() {
    static const TDonusumColumns columns = [] {
        TDonusumColumns c;
        c.StokID = 29;
        c.BirimID = 30;
        c.BirimCarpan = 31;
        c.Vade = 33;
        c.IlkFiyat = 34;
        return c;
    }();
    return columns;
}

// Maps a place in the line grid to the name of the document field behind it, for a target such as
// TDocumentFillRows. The arithmetic columns are added last, so if a place occurred twice, the
// later field would replace the earlier one.
QHash<int, QString> TradeLineFields(const TDonusumColumns &ADonusum,
                                    const TLineColumns &AArithmetic) {
    QHash<int, QString> fields;
    const auto add = [&fields](int APlace, const char *AField) {
        // A negative place means the layout lacks this column; it gets no entry.
        if (APlace >= 0)
            fields.insert(APlace, QLatin1String(AField));
    };
    const TDonusumColumns &d = ADonusum;
    const TLineColumns &a = AArithmetic;
    add(d.No, "KALEMNO");
    add(d.StokKodu, "STOKKODU");
    add(d.StokAdi, "STOKADI");
    add(d.Miktar, "MIKTAR");
    add(d.Birim, "BIRIM");
    add(d.Fiyat, "BIRIMFIYATI");
    add(d.KDV, "KDV");
    static const char *const kIsk[] = {"ISKONTO1", "ISKONTO2", "ISKONTO3",
                                       "ISKONTO4", "ISKONTO5", "ISKONTO6"};
    for (size_t k = 0; k < 6; ++k)
        add(d.Isk[k], kIsk[k]);
    add(d.MalFazIsk, "MALFAZISK");
    add(d.IskTutar, "ISKONTOTUTAR");
    add(d.HariciIskYuzde, "HARICIISKYUZDE");
    add(d.HariciIskTutar, "HARICIISKTUTAR");
    add(d.UrunIskTutar, "URUNISKONTOTUTAR");
    add(d.AltIskTutar, "ALTISKONTOTUTAR");
    add(d.AraToplam, "ARATOPLAM");
    add(d.DovizKuru, "DOVIZKURU");
    add(d.DovizID, "DOVIZID");
    add(d.SatinalmaFiyati, "SATINALMAFIYATI");
    add(d.StokID, "STOKID");
    add(d.BirimID, "BIRIMID");
    add(d.BirimCarpan, "BIRIMCARPAN");
    add(d.Vade, "VADE");
    add(d.IlkFiyat, "ILKFIYAT");
    add(d.MasrafTutari, "MASRAFTUTAR");
    add(d.DepoAdi, "DEPOADI");
    add(d.DepoID, "DEPOID");
    add(a.KDVTutar, "KDVTUTARI");
    add(a.IndirimToplami, "INDIRIMTUTARI");
    add(a.ToplamTutar, "TOPLAMTUTAR");
    add(a.DovizTutari, "DOVIZTUTARI");
    add(a.MaliyetFiyati, "MALIYETFIYATI");
    add(a.HariciIskToplami, "HARICIINDIRIMTUTARI");
    return fields;
}

// For kind "IF" the unit price is worked back from the line's total: a total of 90 for a quantity
// of 4 gives 22.5, even if the stored unit price is 25. The setting "2" keeps the stored 25, and
// so does a quantity of zero or less, which also keeps the division away from zero. Any other
// setting, an empty one included, takes the quotient.
TDecimal DonusumFiyati(const QString &AKind, const TDecimal &AMiktar, const TDecimal &AToplamTutar,
                       const TDecimal &ABirimFiyati, const QString &AFatIrsDonusumBirimFiyat) {
    if (AKind == QLatin1String("IF") && TDecimal() < AMiktar &&
        AFatIrsDonusumBirimFiyat.trimmed() != QLatin1String("2"))
        return TLineArithmetic::Quotient(AToplamTutar, AMiktar);
    return ABirimFiyati;
}

std::vector<TDonusumRow>
FillDonusumLines(const TDataSet &ALines, const QString &AKind, const TDonusumColumns &AColumns,
                 const QString &AFatIrsDonusumBirimFiyat, TFillRows &ARows,
                 const std::function<std::shared_ptr<TSeriList>(qint64 ALineID)> &ASeri,
                 const std::function<void(int ARow)> &AAfterRow) {
    const TDonusumColumns &c = AColumns;
    std::vector<TDonusumRow> written;
    written.reserve(size_t(ALines.RecordCount()));
    // Three records make five rows: row 0 for the heading, rows 1 to 3 for the lines and one more
    // row below them.
    ARows.SetRowCount(ALines.RecordCount() + 2);
    // Each column's place in the rows, found the first time it is read (a
    // missing one is refused, naming it, when it is read). Every row reads
    // the columns in the same order: the next one is looked at first.
    std::vector<std::pair<const char *, int>> places;
    // The place in the cache where the next read is expected. It goes back to 0 at the start of
    // each record, so from the second record on most reads hit at once without a search.
    size_t next = 0;
    const auto value = [&](int ARecord, const char *AColumn) {
        // This compares the addresses of the names, not their letters, which is why the names have
        // to be literals or other storage that outlives the loop. The same name at two addresses
        // merely gets two entries with the same column index.
        if (next >= places.size() || places[next].first != AColumn) {
            next = size_t(std::find_if(places.begin(), places.end(),
                                       [AColumn](const auto &A) { return A.first == AColumn; }) -
                          places.begin());
            if (next == places.size())
                places.emplace_back(AColumn, ALines.ColumnIndex(QLatin1String(AColumn)));
        }
        // The step forward also follows a search, so after a column is read a second time the
        // expectation continues from that column's entry, and the next read may have to search
        // again.
        const int at = places[next++].second;
        if (at < 0)
            ALines.Value(ARecord, QLatin1String(AColumn)); // refused, naming it
        return &ALines.Row(ARecord)[size_t(at)];
    };
    for (int i = 0; i < ALines.RecordCount(); ++i) {
        const int row = i + 1;
        next = 0;
        // A column is read only for a place the target has.
        const auto put = [&](int ACol, auto &&AText) {
            // The text is passed as a callable and run only here, so a source without some column
            // can still fill a target that has no place for it.
            if (ACol >= 0)
                ARows.SetText(ACol, row, AText());
        };
        const auto putNumber = [&](int ACol, auto &&AValue,
                                   TCellFormat AFormat = TCellFormat::Plain) {
            if (ACol >= 0)
                ARows.SetNumber(ACol, row, AValue(), AFormat);
        };
        const auto text = [&](const char *AColumn) {
            return [&value, i, AColumn] { return TField(*value(i, AColumn)).AsString(); };
        };
        // As TField::AsDecimal reads it, without a copy of the value.
        const auto number = [&](const char *AColumn) {
            // A value that cannot be read as a decimal counts as zero.
            return TDecimal::FromVariant(*value(i, AColumn)).value_or(TDecimal());
        };
        const auto column = [&](const char *AColumn) {
            return [&number, AColumn] { return number(AColumn); };
        };
        // Wraps a value already at hand in the callable that putNumber expects.
        const auto fixed = [](const TDecimal &AValue) { return [AValue] { return AValue; }; };
        // Quantity and unit price are read for every record, whatever places the target has,
        // because several columns below are worked out from them.
        const TDecimal miktar = number("MIKTAR");
        const TDecimal birimFiyati = number("BIRIMFIYATI");
        putNumber(c.No, fixed(TDecimal(row)), TCellFormat::RowNumber);
        put(c.StokKodu, text("STOKKODU"));
        // The new row starts without an ID or a deletion mark of its own, and text left from an
        // earlier fill is wiped. The source line's ID goes into the returned rows instead.
        put(c.ID, [] { return QString(); });
        put(c.IsDelete, [] { return QString(); });
        put(c.StokAdi, text("STOKADI"));
        putNumber(c.Miktar, fixed(miktar));
        put(c.Birim, text("BIRIM"));
        // TOPLAMTUTAR is read for every kind, since the arguments are worked out before
        // DonusumFiyati looks at the kind.
        putNumber(c.Fiyat, [&] {
            return DonusumFiyati(AKind, miktar, number("TOPLAMTUTAR"), birimFiyati,
                                 AFatIrsDonusumBirimFiyat);
        });
        putNumber(c.KDV, column("KDV"));
        static const char *const kIsk[] = {"ISKONTO1", "ISKONTO2", "ISKONTO3",
                                           "ISKONTO4", "ISKONTO5", "ISKONTO6"};
        for (int k = 0; k < 6; ++k)
            putNumber(c.Isk[size_t(k)], column(kIsk[k]));
        putNumber(c.MalFazIsk, column("MALFAZISK"));
        putNumber(c.IskTutar, column("ISKONTOTUTAR"));
        putNumber(c.HariciIskYuzde, column("HARICIISKYUZDE"));
        putNumber(c.HariciIskTutar, column("HARICIISKTUTAR"));
        putNumber(c.UrunIskTutar, column("URUNISKONTOTUTAR"));
        // The expense amount is not taken over: it starts at zero whatever the source holds.
        putNumber(c.MasrafTutari, fixed(TDecimal()));
        putNumber(c.AltIskTutar, column("ALTISKONTOTUTAR"));
        // Uses the source's unit price, not the one DonusumFiyati may have put in the price
        // column: a quantity of 4 at 25 gives 100 here even when the price column shows 22.5.
        putNumber(c.AraToplam, fixed(miktar * birimFiyati), TCellFormat::Amount);
        putNumber(c.DovizKuru, column("DOVIZKURU"));
        put(c.DovizID, text("DOVIZID"));
        // The source's cost price becomes the purchase price of the new line, so the column read
        // differs in name from the field that TradeLineFields gives this place.
        putNumber(c.SatinalmaFiyati, column("MALIYETFIYATI"));
        put(c.StokID, text("STOKID"));
        put(c.BirimID, text("BIRIMID"));
        putNumber(c.BirimCarpan, column("BIRIMCARPAN"));
        put(c.Vade, text("VADE"));
        // The price of one base unit: a unit price of 120 with a factor of 12 gives 10.
        putNumber(c.IlkFiyat,
                  [&] { return TLineArithmetic::Quotient(birimFiyati, number("BIRIMCARPAN")); });
        put(c.DepoID, text("DEPOID"));
        put(c.DepoAdi, text("DEPOADI"));
        // ID and BELGEID are needed for the link back to the source, so they too are read for
        // every record.
        const qint64 lineID = TField(*value(i, "ID")).AsLargeInt();
        // The serial list is asked for only when the line has a real ID, and a null or empty one
        // is not handed on; the row then keeps whatever list it had.
        if (ASeri && lineID > 0)
            if (std::shared_ptr<TSeriList> seri = ASeri(lineID); seri && !seri->IsEmpty())
                ARows.SetSeriList(row, std::move(seri));
        written.push_back({row, TField(*value(i, "BELGEID")).AsLargeInt(), lineID});
        // Runs once the row is complete, serial list included, so a callback can compute from its
        // cells. What it changes there does not alter the links collected above.
        if (AAfterRow)
            AAfterRow(row);
    }
    return written;
}

// ALineOf turns a fill's row number, counted from 1, into the document's line; where it gives
// null, that row is left unlinked and the others go on.
void LinkDonusumRows(TDocument &ADocument, const TDonusumRec &ARec,
                     const std::vector<TDonusumRow> &ARows,
                     const std::function<TDocumentRow *(int ARow)> &ALineOf) {
    ADocument.SetConversion(ARec);
    for (const TDonusumRow &w : ARows)
        if (TDocumentRow *line = ALineOf(w.Row))
            ADocument.LinkSourceLine(*line, w.SourceID, w.SourceLineID);
}

// -------------------------------------------------------------- the header

QString DonusumKDVDahilText(bool AStoredISKDVDAHIL) {
    return AStoredISKDVDAHIL ? QStringLiteral("Hayır") : QStringLiteral("Evet");
}

std::vector<THeaderValue> DonusumHeaderValues(const TDataSet &AHeader, TDonusumHedef AHedef,
                                              int ARow) {
    std::vector<THeaderValue> values;
    // A row outside the header gives no values at all, so applying the result leaves the form as
    // it is.
    if (ARow < 0 || ARow >= AHeader.RecordCount())
        return values;
    const auto text = [&](const char *AColumn) {
        return AHeader.Value(ARow, QLatin1String(AColumn)).AsString();
    };
    const auto add = [&](const char *AControl, const QVariant &AValue) {
        values.push_back({QLatin1String(AControl), AValue});
    };
    const auto number = [&](const char *AControl, const char *AColumn) {
        // The number is kept as a TDecimal inside the QVariant, because ApplyHeaderValues takes it
        // out as one for a number edit.
        add(AControl, QVariant::fromValue(AHeader.Value(ARow, QLatin1String(AColumn)).AsDecimal()));
    };
    for (const auto &[control, column] : {std::pair{"edtCariID", "CARIID"},
                                          {"edtCariKodu", "CARIKODU"},
                                          {"edtCariAdi", "CARIADI"},
                                          {"edtCariAdresID", "CARIADRESID"},
                                          {"edtCariAdres", "ADRES"},
                                          {"edtCariYetkiliID", "CARIYETKILIID"},
                                          {"edtCariYetkili", "YETKILIADISOYADI"},
                                          {"edtPlasiyerID", "PLASIYERID"},
                                          {"edtPlasiyer", "PLASIYERADI"},
                                          {"edtVergiD", "VERGIDAIRESI"},
                                          {"edtVergiNo", "VERGINO"},
                                          {"edtFiyatTipID", "FIYATTIPID"},
                                          {"edtFiyatTipi", "FIYATTIPI"},
                                          {"edtDepoID", "DEPOID"},
                                          {"edtDepoAdi", "DEPOADI"},
                                          {"edtMasrafID", "MASRAFMERKEZIID"},
                                          {"edtMasrafMerkezi", "MASRAFMERKEZI"},
                                          {"edtDovizID", "DOVIZID"},
                                          {"edtDovizAdi", "DOVIZADI"}})
        add(control, text(column));
    number("edtDovizKuru", "DOVIZKURU");
    add("cbxKDVDahil",
        DonusumKDVDahilText(AHeader.Value(ARow, QStringLiteral("ISKDVDAHIL")).AsBoolean()));
    add("cbxOdemeTuru", AHeader.Value(ARow, QStringLiteral("ISVADELI")).AsBoolean()
                            ? QStringLiteral("Vadeli")
                            : QStringLiteral("Peşin"));
    // Only "T", with spaces around it ignored, means wholesale; everything else, an empty value
    // included, becomes retail.
    add("cbxSatisTipi", text("SATISTIPI").trimmed() == QLatin1String("T")
                            ? QStringLiteral("Toptan")
                            : QStringLiteral("Perakende"));
    add("mMoAciklama", text("ACIKLAMA"));
    number("edtFatIsk1", "ISKONTO1");
    number("edtFatIsk2", "ISKONTO2");
    number("edtFatIsk3", "ISKONTO3");
    number("edtFatIskTL", "ISKONTOTUTAR");
    if (AHedef == TDonusumHedef::Irsaliye)
        add("cbxBozuk", QStringLiteral("Sağlam"));
    return values;
}

// Controls are found by object name, and a name the form lacks is skipped, so one list of values
// can serve forms with different controls. Values are set in the list's order, and setting them
// emits the controls' usual change signals.
void ApplyHeaderValues(QWidget &AOwner, const std::vector<THeaderValue> &AValues) {
    for (const THeaderValue &v : AValues) {
        QWidget *control = AOwner.findChild<QWidget *>(v.Control);
        if (!control)
            continue;
        // The special edits are tried before the plain QLineEdit, so that one derived from it
        // would still be set through its own typed setter.
        if (auto *date = qobject_cast<TDateEdit *>(control))
            date->SetDate(v.Value.toDate());
        else if (auto *number = qobject_cast<TNumberEdit *>(control))
            number->SetDecimal(v.Value.value<TDecimal>());
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setCurrentIndex(combo->findText(v.Value.toString()));
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
            memo->setPlainText(v.Value.toString());
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(v.Value.toString());
    }
}

// The undo runs before the error goes on, so the caller sees the error with the target already put
// back. An EDatabaseError passes through unchanged; any other standard exception becomes one with
// the same message, so callers have a single type to catch.
void RunDocumentFill(const std::function<void()> &AFill, const std::function<void()> &AUndo) {
    try {
        AFill();
    } catch (const EDatabaseError &) {
        AUndo();
        throw;
    } catch (const std::exception &e) {
        AUndo();
        throw EDatabaseError(QString::fromUtf8(e.what()));
    }
}

// Grid updates stay held for the object's lifetime, so it should live exactly as long as the fill;
// the destructor releases them on an exception too. The bar may be null.
TFillProgress::TFillProgress(TDocumentGrid &AGrid, QProgressBar *ABar, int AMaximum)
    : fGrid(AGrid), fBar(ABar) {
    fGrid.BeginUpdate();
    if (fBar) {
        // A maximum of 0 would turn the bar into a busy indicator, so an empty fill still gets 1.
        fBar->setMaximum(std::max(AMaximum, 1));
        fBar->setValue(0);
    }
}

TFillProgress::~TFillProgress() {
    if (fBar)
        fBar->setValue(0);
    fGrid.EndUpdate();
}

void TFillProgress::Step() {
    if (fBar)
        fBar->setValue(fBar->value() + 1);
    // Lets the bar repaint while the fill keeps the event loop waiting. It delivers whatever else
    // is queued as well, user input included, so other handlers can run between two rows.
    QCoreApplication::processEvents();
}
