#pragma once
#include "core/report/ReportRender.h"

#include <vector>

// A report output that keeps every previewed set of pages and prints none.
class TPreviewRecorder : public TReportOutput {
public:
    void Preview(const TPreparedPages &APages, const QString &) override {
        Previews.push_back(APages);
    }
    bool PrintPages(const TPreparedPages &, const QString &, int, bool) override { return false; }
    std::vector<TPreparedPages> Previews;
};
