// A column key read and written over rows of different layouts: the place it
// keeps is that of the layout it was found in, never taken for another's.
#include "core/document/Document.h"

#include <gtest/gtest.h>

namespace {
class TKind : public TDocumentKind {
public:
    TKind() : TDocumentKind(QStringLiteral("TBL_ANAHTAR_DENEME")) {
        Lines(QStringLiteral("TBL_ANAHTAR_DENEME_DETAY"), QStringLiteral("BELGEID"));
    }
};

// Lines whose columns came in the order of AColumns, each valued by its
// name and line.
void AddLines(TDocument &ADocument, const QStringList &AColumns, int ACount) {
    for (int n = 1; n <= ACount; ++n) {
        TDocumentRow &line = ADocument.AddLine();
        for (const QString &column : AColumns)
            line.Set(column, QStringLiteral("%1-%2").arg(column).arg(n));
    }
}

TEST(ColumnKey, EachLayoutGivesItsOwnPlace) {
    const TKind kind;
    TDocument first(kind), second(kind);
    AddLines(first, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
    AddLines(second, {QStringLiteral("C"), QStringLiteral("A")}, 2);
    const TColumnKey a(QStringLiteral("A")), b(QStringLiteral("b"));
    // Read alternately from both documents: each finds its own column.
    for (int n = 1; n <= 2; ++n) {
        const size_t at = size_t(n - 1);
        EXPECT_EQ(first.Lines()[at].Value(a).toString(), QStringLiteral("A-%1").arg(n));
        EXPECT_EQ(second.Lines()[at].Value(a).toString(), QStringLiteral("A-%1").arg(n));
        EXPECT_EQ(first.Lines()[at].Value(b).toString(), QStringLiteral("B-%1").arg(n));
        EXPECT_TRUE(second.Lines()[at].Value(b).isNull());
    }
    // A column the layout did not have is added by the key and then found
    // by it and by its name, in every line of the layout.
    second.Lines()[1].Set(b, QStringLiteral("yeni"));
    EXPECT_EQ(second.Lines()[1].Value(b).toString(), QStringLiteral("yeni"));
    EXPECT_EQ(second.Lines()[1].Value(QStringLiteral("B")).toString(), QStringLiteral("yeni"));
    EXPECT_TRUE(second.Lines()[0].Value(b).isNull());
    second.Lines()[0].Set(b, QStringLiteral("ilk"));
    EXPECT_EQ(second.Lines()[0].Value(QStringLiteral("B")).toString(), QStringLiteral("ilk"));
    // The first document's places are still its own.
    EXPECT_EQ(first.Lines()[1].Value(b).toString(), QStringLiteral("B-2"));
    first.Lines()[1].Set(a, QStringLiteral("değişti"));
    EXPECT_EQ(first.Lines()[1].Value(QStringLiteral("A")).toString(), QStringLiteral("değişti"));
    EXPECT_EQ(first.Lines()[1].Value(QStringLiteral("B")).toString(), QStringLiteral("B-2"));
}

// A layout that is gone and a new one in its stead: the key looks again.
TEST(ColumnKey, ANewLayoutIsLookedUpAgain) {
    const TKind kind;
    const TColumnKey c(QStringLiteral("C"));
    for (const QStringList &columns :
         {QStringList{QStringLiteral("A"), QStringLiteral("C")}, QStringList{QStringLiteral("C")},
          QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}}) {
        TDocument document(kind);
        AddLines(document, columns, 1);
        EXPECT_EQ(document.Lines()[0].Value(c).toString(), QStringLiteral("C-1"));
    }
}
} // namespace
