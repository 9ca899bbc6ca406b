/*
 * Builds small report designs in memory and reads texts back from prepared sheets. A test nests
 * the calls: TextObj makes an object, Band gathers objects and OnePage wraps the bands into a
 * design. The readers take the engine's output, collect pointers into the page's object list, sort
 * those and copy the texts out, so the page itself stays as it was.
 */
#pragma once
#include "core/db/DataSet.h"
#include "core/report/PreparedReport.h"
#include "core/report/ReportDesign.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

// Small builders for the report tests: designs written in a few lines.

inline TReportObject TextObj(const QString &name, double left, double top, double width,
                             double height, const QString &text, const QString &format = {}) {
    TReportObject o;
    o.Kind = TObjectKind::Text;
    o.Name = name;
    o.Left = left;
    o.Top = top;
    o.Width = width;
    o.Height = height;
    o.Text = text;
    o.Format = format;
    return o;
}

inline TReportBand Band(TBandType type, const QString &name, double height,
                        std::vector<TReportObject> objects = {}, const QString &dataSet = {}) {
    TReportBand b;
    b.Type = type;
    b.Name = name;
    b.Height = height;
    b.DataSet = dataSet;
    // Keys and the group condition are not parameters; a test that needs them sets them on the
    // returned band.
    b.Objects = std::move(objects);
    return b;
}

inline TReportDesign OnePage(std::vector<TReportBand> bands, double height = 297,
                             double width = 210) {
    TReportDesign d;
    TReportPage p;
    p.Name = QStringLiteral("Page1");
    p.PaperWidth = width;
    p.PaperHeight = height;
    p.Bands = std::move(bands);
    d.Pages.push_back(std::move(p));
    return d;
}

// The texts of a sheet's objects that came from one band, top to bottom.
inline QStringList TextsOfBand(const TPreparedPage &page, const QString &band) {
    std::vector<const TPreparedObject *> found;
    for (const TPreparedObject &o : page.Objects)
        if (o.Band == band && o.Object.Kind == TObjectKind::Text)
            found.push_back(&o);
    // Top is the whole sort key: texts at the same height keep the order they have in the page,
    // whatever their Left.
    std::stable_sort(found.begin(), found.end(),
                     [](auto *a, auto *b) { return a->Object.Top < b->Object.Top; });
    QStringList out;
    for (const TPreparedObject *o : found)
        out << o->Object.Text;
    return out;
}

// Every text of a sheet in the order it is read: top to bottom, left to right.
inline QStringList SheetTexts(const TPreparedPage &page) {
    std::vector<const TPreparedObject *> found;
    for (const TPreparedObject &o : page.Objects)
        if (o.Object.Kind == TObjectKind::Text)
            found.push_back(&o);
    std::stable_sort(found.begin(), found.end(), [](auto *a, auto *b) {
        if (a->Object.Top != b->Object.Top)
            return a->Object.Top < b->Object.Top;
        return a->Object.Left < b->Object.Left;
    });
    QStringList out;
    for (const TPreparedObject *o : found)
        out << o->Object.Text;
    return out;
}

// Gives the first object of that name, or null when there is none. A band printed for several rows
// leaves several objects of one name, and then this is the earliest in the list. The pointer leads
// into page.Objects, so it holds while the page lives unchanged.
inline const TPreparedObject *FindObject(const TPreparedPage &page, const QString &name) {
    for (const TPreparedObject &o : page.Objects)
        if (o.Object.Name == name)
            return &o;
    return nullptr;
}
