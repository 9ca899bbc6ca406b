/*
 * Turns a flat report result into a matrix with the sizes side by side. Envanter and GirisCikis
 * differ in the figures they pass and in when totals appear; both hand the work to a builder that
 * serves one Build call. It fixes the column count, walks the result once to append size headers,
 * data rows and empty total rows, then fills the totals in a second walk. GroupKey decides which
 * result rows share a group, for the column count as well as for the walk. The result must arrive
 * with models and groups together and sizes in header order.
 */
#include "textile/reports/TekstilMatris.h"
#include "core/text/Decimal.h"

#include <algorithm>

namespace TekstilMatris {
namespace {
const QString kToplam = QStringLiteral("Toplam");
const QString kGenelToplam = QStringLiteral("Genel Toplam");
const QString kBosAd = QStringLiteral(" ");

// The size matrix of both reports: AFigures are the result columns written
// into a group's rows, one row each.
class TBuilder {
public:
    TBuilder(const TDataSet &AResult, const TTekstilBedenler &ABedenler, int ATip,
             QStringList AFigures, int AMinGroups)
        : fResult(AResult), fBedenler(ABedenler), fTip(ATip), fFigures(std::move(AFigures)),
          fMinGroups(AMinGroups), fGirisCikis(fFigures.size() > 1) {}

    TTekstilMatris Build() {
        // The width has to be known first: the field list, the column indexes and the length of
        // each row follow from it.
        fMatris.BedenSayisi = Width();
        const TDataSet out(Fields(fMatris.BedenSayisi, fGirisCikis));
        fWidth = size_t(out.Columns().size());
        fModelID = out.ColumnIndex(QStringLiteral("ColModelID"));
        fModelKodu = out.ColumnIndex(QStringLiteral("ColModelKodu"));
        fModelAdi = out.ColumnIndex(QStringLiteral("ColModelAdi"));
        fRenkAdi = out.ColumnIndex(QStringLiteral("ColRenkAdi"));
        fStokID = out.ColumnIndex(QStringLiteral("ColStokID"));
        fRenk = out.ColumnIndex(QStringLiteral("colRenk"));
        fKavala = out.ColumnIndex(QStringLiteral("ColKavala"));
        // These two columns exist only with several figures and are used only where fGirisCikis is
        // set.
        fTipAdi = out.ColumnIndex(QStringLiteral("colTip"));
        fTipNo = out.ColumnIndex(QStringLiteral("colTipNo"));
        fB1 = out.ColumnIndex(BedenField(0));
        fToplamCol = out.ColumnIndex(QStringLiteral("ColToplam"));
        std::vector<int> figures;
        // A figure the result lacks gets a negative index here and counts as zero further down.
        for (const QString &f : fFigures)
            figures.push_back(fResult.ColumnIndex(f));
        const int cModel = fResult.ColumnIndex(QStringLiteral("MODELID"));

        // Separate flags, because model 0 or an empty key could be a real first value.
        bool haveModel = false, haveKey = false;
        qint64 model = 0;
        QString key;
        int groupRow = -1, position = 0, groups = 0;
        for (int r = 0; r < fResult.RecordCount(); ++r) {
            const qint64 rowModel = TField(fResult.Row(r)[size_t(cModel)]).AsLargeInt();
            const QString rowKey = GroupKey(fResult, r, fTip);
            const bool newModel = !haveModel || rowModel != model;
            if (newModel) {
                // The subtotal closes the model before, so it goes in ahead of the new model's
                // rows. With ATip 3 a group is a whole model and needs none.
                if (haveModel && fTip < 3)
                    AddTotals(TTekstilSatir::ModelToplam);
                model = rowModel;
                haveModel = true;
                // Only ATip 0 and 1 spread sizes over the columns, so only they get a size header.
                if (fTip < 2)
                    AddSizeHeader(rowModel);
            }
            // The key begins with the model, so a new model also opens a new group. Only the
            // previous key is compared: rows of one group must be adjacent, or the group would
            // appear twice.
            if (!haveKey || rowKey != key) {
                key = rowKey;
                haveKey = true;
                groupRow = AddGroup(r, newModel);
                position = 0;
                ++groups;
            }
            for (size_t k = 0; k < figures.size(); ++k) {
                const QVariant value =
                    figures[k] < 0 ? QVariant() : fResult.Row(r)[size_t(figures[k])];
                std::vector<QVariant> &row = Row(groupRow + int(k));
                // The size column is the row's place within its group, not a lookup by size: the
                // third result row goes to ColB3. A null figure is written as zero. Figures 5,
                // null and 3 leave 5, 0, 3 and a ColToplam of 8.
                row[size_t(fB1 + position)] = QVariant::fromValue(DecimalOf(value));
                row[size_t(fToplamCol)] =
                    QVariant::fromValue(DecimalOf(row[size_t(fToplamCol)]) + DecimalOf(value));
            }
            ++position;
        }
        // Envanter passes 1, so a lone group gets no totals; GirisCikis passes 0, so even one
        // group does. An empty result gets none. The last model still lacks its subtotal at this
        // point. With ATip 3 this is the only subtotal and covers all models, so the grand total
        // equals it.
        if (groups > fMinGroups) {
            AddTotals(TTekstilSatir::ModelToplam);
            AddTotals(TTekstilSatir::GenelToplam);
        }
        // Needs all rows in place and must run before they are moved out below.
        SumTotals();
        fMatris.Rows = out;
        for (std::vector<QVariant> &row : fRows)
            fMatris.Rows.AddRow(std::move(row));
        return std::move(fMatris);
    }

private:
    // Null and anything that does not convert count as zero.
    static TDecimal DecimalOf(const QVariant &AValue) {
        return TDecimal::FromVariant(AValue).value_or(TDecimal());
    }

    // The reference holds only until the next Append, which may move the rows in memory.
    std::vector<QVariant> &Row(int AIndex) { return fRows[size_t(AIndex)]; }

    // As many size columns as the widest model (or longest group) needs.
    int Width() const {
        int width = kBedenSutunu;
        // Without sizes in the columns the width is fixed, so a group may not have more than
        // kBedenSutunu result rows.
        if (fTip >= 2)
            return width;
        const int cModel = fResult.ColumnIndex(QStringLiteral("MODELID"));
        int run = 0;
        QString key;
        for (int r = 0; r < fResult.RecordCount(); ++r) {
            const QString rowKey = GroupKey(fResult, r, fTip);
            // Length of the current run of equal keys: A, A, B, B, B gives 1, 2, 1, 2, 3, so at
            // least three columns. Build groups by the same key; a different grouping here would
            // let a position run past the size columns.
            run = r > 0 && rowKey == key ? run + 1 : 1;
            key = rowKey;
            width = std::max(width, run);
            // A model may have more sizes than its groups have rows, and its header shows them
            // all.
            const auto it = fBedenler.find(TField(fResult.Row(r)[size_t(cModel)]).AsLargeInt());
            if (it != fBedenler.end())
                width = std::max(width, int(it->second.size()));
        }
        return width;
    }

    // Rows, Kinds and Tips grow together, so one index fits all three. New cells are empty
    // variants, which lets SumTotals tell an unused position from a zero.
    int Append(TTekstilSatir AKind, int ATipNo) {
        fRows.emplace_back(fWidth);
        fMatris.Kinds.push_back(AKind);
        fMatris.Tips.push_back(ATipNo);
        return int(fRows.size()) - 1;
    }

    // A model without known sizes still gets its header, with only Toplam in it.
    void AddSizeHeader(qint64 AModel) {
        const int index = Append(TTekstilSatir::BedenBaslik, 0);
        std::vector<QVariant> &row = Row(index);
        row[size_t(fToplamCol)] = kToplam;
        const auto it = fBedenler.find(AModel);
        if (it == fBedenler.end())
            return;
        for (size_t n = 0; n < it->second.size(); ++n)
            row[size_t(fB1) + n] = it->second[n].Numarasi;
    }

    // The group's rows; the first carries its identity. Returns the first.
    int AddGroup(int AResultRow, bool ANewModel) {
        const int rowsPerGroup = int(fFigures.size());
        int first = -1;
        for (int k = 0; k < rowsPerGroup; ++k) {
            // Row types run from 1 to 6 with several figures and are 0 for a single one; SumTotals
            // uses the number as its slot.
            const int tipNo = fGirisCikis ? k + 1 : 0;
            const int index = Append(TTekstilSatir::Veri, tipNo);
            if (k == 0)
                first = index;
            std::vector<QVariant> &row = Row(index);
            if (fGirisCikis) {
                row[size_t(fTipAdi)] = GrupEtiketi(tipNo);
                row[size_t(fTipNo)] = -tipNo;
            }
            if (k > 0) {
                row[size_t(fModelAdi)] = kBosAd;
                continue;
            }
            // A column the result lacks gives an empty value, so a coarser result may leave out
            // KAVALA, for instance.
            auto field = [&](const char *AName) {
                const int c = fResult.ColumnIndex(QLatin1String(AName));
                return c < 0 ? QVariant() : fResult.Row(AResultRow)[size_t(c)];
            };
            // Code and name appear only on the model's first group; later groups get a blank name.
            if (ANewModel) {
                row[size_t(fModelKodu)] = TField(field("MODELKODU")).AsString();
                row[size_t(fModelAdi)] = TField(field("MODELADI")).AsString();
            } else {
                row[size_t(fModelAdi)] = kBosAd;
            }
            row[size_t(fModelID)] = TField(field("MODELID")).AsLargeInt();
            const QVariant stok = field("STOKID");
            // A null stock stays empty instead of turning into 0. If the group spans several
            // sizes, this is the stock of its first result row.
            row[size_t(fStokID)] =
                TField(stok).IsNull() ? QVariant() : QVariant(TField(stok).AsLargeInt());
            row[size_t(fRenkAdi)] = TField(field("RENKADI")).AsString();
            row[size_t(fRenk)] = TField(field("RENK")).AsString();
            row[size_t(fKavala)] = TField(field("KAVALA")).AsString();
        }
        return first;
    }

    void AddTotals(TTekstilSatir AKind) {
        const bool grand = AKind == TTekstilSatir::GenelToplam;
        if (!fGirisCikis) {
            const int index = Append(AKind, 0);
            // Negative ids in ColModelID mark total rows; what -2 means depends on the report, as
            // it is the grand total here but a subtotal row below.
            Row(index)[size_t(fModelID)] = grand ? -2 : -1;
            Row(index)[size_t(fModelAdi)] = grand ? kGenelToplam : kToplam;
            return;
        }
        // One row for each of the six figures GirisCikis passes: ids -1 to -6 for a subtotal, -7
        // to -12 for a grand total, so k = 2 gives -2 or -8. The sums stay empty until SumTotals.
        for (int k = 1; k <= 6; ++k) {
            const int index = Append(AKind, k);
            std::vector<QVariant> &row = Row(index);
            row[size_t(fModelID)] = grand ? -(6 + k) : -k;
            row[size_t(fTipAdi)] = grand ? GenelToplamEtiketi(k) : ToplamEtiketi(k);
        }
    }

    // One pass from the top: a model subtotal takes the sums of the data rows
    // of its row type since the one before, a grand total the sums of the
    // subtotals. Positions no data row filled stay empty.
    void SumTotals() {
        const int n = fMatris.BedenSayisi;
        struct TSums {
            std::vector<TDecimal> Values;
            std::vector<bool> Used;
        };
        // Holds n size positions and one more, index n, for ColToplam.
        auto fresh = [n] {
            return TSums{std::vector<TDecimal>(size_t(n + 1)), std::vector<bool>(size_t(n + 1))};
        };
        // Slot 0 serves the single figure, 1 to 6 the row types of the movement report.
        std::vector<TSums> model(7, fresh()), grand(7, fresh());
        auto write = [&](std::vector<QVariant> &ARow, const TSums &ASums) {
            for (int p = 0; p <= n; ++p)
                if (ASums.Used[size_t(p)])
                    ARow[size_t(p < n ? fB1 + p : fToplamCol)] =
                        QVariant::fromValue(ASums.Values[size_t(p)]);
        };
        for (int i = 0; i < int(fRows.size()); ++i) {
            const size_t slot = size_t(fMatris.Tips[size_t(i)]);
            std::vector<QVariant> &row = Row(i);
            switch (fMatris.Kinds[size_t(i)]) {
            case TTekstilSatir::Veri:
                for (int p = 0; p <= n; ++p) {
                    const QVariant &v = row[size_t(p < n ? fB1 + p : fToplamCol)];
                    // An empty cell leaves the position unused, while a written zero marks it used
                    // and shows as 0 in the totals.
                    if (v.isNull() || !v.isValid())
                        continue;
                    model[slot].Values[size_t(p)] += DecimalOf(v);
                    model[slot].Used[size_t(p)] = true;
                }
                break;
            case TTekstilSatir::ModelToplam:
                // A model with rows 5, 3 and 2, 4 gets 7, 7 and a total of 14. If the next model
                // adds 1 in the first size, the grand total reads 8, 7 and 15.
                write(row, model[slot]);
                for (int p = 0; p <= n; ++p) {
                    grand[slot].Values[size_t(p)] += model[slot].Values[size_t(p)];
                    grand[slot].Used[size_t(p)] =
                        grand[slot].Used[size_t(p)] || model[slot].Used[size_t(p)];
                }
                // Only this slot starts over; the subtotal rows of the other types that follow
                // still need their sums.
                model[slot] = fresh();
                break;
            case TTekstilSatir::GenelToplam:
                write(row, grand[slot]);
                break;
            case TTekstilSatir::BedenBaslik:
                break;
            }
        }
    }

    const TDataSet &fResult;
    const TTekstilBedenler &fBedenler;
    const int fTip;
    // Must stay declared before fGirisCikis, which is set from its size: members are initialised
    // in declaration order.
    const QStringList fFigures;
    const int fMinGroups;
    const bool fGirisCikis;
    TTekstilMatris fMatris;
    std::vector<std::vector<QVariant>> fRows;
    size_t fWidth = 0;
    int fModelID = -1, fModelKodu = -1, fModelAdi = -1, fRenkAdi = -1, fStokID = -1, fRenk = -1,
        fKavala = -1, fTipAdi = -1, fTipNo = -1, fB1 = -1, fToplamCol = -1;
};
} // namespace

// The position in this list is the ATip value: 0 is the finest grouping, 3 makes one group per
// model.
QStringList TipAdlari() {
    return {QStringLiteral("Renk + Beden + Kavala"), QStringLiteral("Renk + Beden"),
            QStringLiteral("Renk"), QStringLiteral("Model")};
}

QString BedenField(int AIndex) {
    return QStringLiteral("ColB%1").arg(AIndex + 1);
}

// The size columns must stay together and in order, as the builder reaches them by offset from
// ColB1; it finds the others by name.
QStringList Fields(int ABedenSayisi, bool AGirisCikis) {
    QStringList fields{QStringLiteral("ColModelID"),  QStringLiteral("ColModelKodu"),
                       QStringLiteral("ColModelAdi"), QStringLiteral("ColRenkAdi"),
                       QStringLiteral("ColStokID"),   QStringLiteral("colRenk"),
                       QStringLiteral("colR"),        QStringLiteral("ColKavala")};
    if (AGirisCikis)
        fields << QStringLiteral("colTip") << QStringLiteral("colTipNo");
    for (int i = 0; i < ABedenSayisi; ++i)
        fields << BedenField(i);
    fields << QStringLiteral("ColToplam");
    return fields;
}

// Model 7, colour Mavi and dimension 32 give 7~Mavi~32 for ATip 0, 7~Mavi for 1 and 2, and 7 for
// 3. Types 1 and 2 share their keys, but only 1 gets size headers and a width that grows.
QString GroupKey(const TDataSet &AResult, int ARow, int ATip) {
    const QString model = AResult.Value(ARow, QStringLiteral("MODELID")).AsString();
    if (ATip == 3)
        return model;
    const QString renk = AResult.Value(ARow, QStringLiteral("RENKADI")).AsString();
    if (ATip != 0)
        return model + QLatin1Char('~') + renk;
    return model + QLatin1Char('~') + renk + QLatin1Char('~') +
           AResult.Value(ARow, QStringLiteral("KAVALA")).AsString();
}

TTekstilBedenler Bedenler(const TDataSet &ASizeQuery) {
    TTekstilBedenler sizes;
    // Sizes keep the query's order within each model. That order becomes the header, so the report
    // result must list a model's sizes the same way.
    for (int i = 0; i < ASizeQuery.RecordCount(); ++i)
        sizes[ASizeQuery.Value(i, QStringLiteral("MODELID")).AsLargeInt()].push_back(
            TTekstilBeden{ASizeQuery.Value(i, QStringLiteral("ID")).AsLargeInt(),
                          ASizeQuery.Value(i, QStringLiteral("NUMARASI")).AsString()});
    return sizes;
}

TTekstilMatris Envanter(const TDataSet &AResult, const TTekstilBedenler &ABedenler, int ATip) {
    return TBuilder(AResult, ABedenler, ATip, {QStringLiteral("BAKIYE")}, 1).Build();
}

// The order of the figures gives the row types 1 to 6, so a figure moved here needs its entry
// moved in the three label lists below.
TTekstilMatris GirisCikis(const TDataSet &AResult, const TTekstilBedenler &ABedenler, int ATip) {
    return TBuilder(AResult, ABedenler, ATip,
                    {QStringLiteral("GIRISMIKTARI"), QStringLiteral("GIRISTUTARI"),
                     QStringLiteral("CIKISMIKTARI"), QStringLiteral("CIKISTUTARI"),
                     QStringLiteral("BAKIYE"), QStringLiteral("BAKIYETUTARI")},
                    0)
        .Build();
}

// A number outside 1 to 6, such as the 0 of a single-figure row, gives an empty text.
QString GrupEtiketi(int ATip) {
    static const QStringList labels{QStringLiteral("Giren Miktar"), QStringLiteral("Giren Tutar"),
                                    QStringLiteral("Çıkan Miktar"), QStringLiteral("Çıkan Tutar"),
                                    QStringLiteral("Kalan Miktar"), QStringLiteral("Kalan Tutar")};
    return ATip >= 1 && ATip <= 6 ? labels.at(ATip - 1) : QString();
}

QString ToplamEtiketi(int ATip) {
    static const QStringList labels{QStringLiteral("Top.Gir.Mik."), QStringLiteral("Top.Gir.Tut."),
                                    QStringLiteral("Top.Çık.Mik."), QStringLiteral("Top.Çık.Tut."),
                                    QStringLiteral("Top.Kal.Mik."), QStringLiteral("Top.Kal.Tut.")};
    return ATip >= 1 && ATip <= 6 ? labels.at(ATip - 1) : QString();
}

QString GenelToplamEtiketi(int ATip) {
    static const QStringList labels{QStringLiteral("G.T.Gir.Mik."), QStringLiteral("G.T.Gir.Tut."),
                                    QStringLiteral("G.T.Çık.Mik."), QStringLiteral("G.T.Çık.Tut."),
                                    QStringLiteral("G.T.Kal.Mik."), QStringLiteral("G.T.Kal.Tut.")};
    return ATip >= 1 && ATip <= 6 ? labels.at(ATip - 1) : QString();
}
} // namespace TekstilMatris
