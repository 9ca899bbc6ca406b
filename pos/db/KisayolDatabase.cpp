#include "pos/db/KisayolDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "pos/db/PosDatabase.h"

#include <QStringList>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

void DeclareTables() {
    using namespace PosTables;
    TSchema &schema = TSchema::Company();
    schema.AddTable({KisayolReyon, {C{QStringLiteral("REYONADI"), T::Text, 50, true}}, {}});
    // One key per section, page and key number. A product key names its
    // stock; a group, package or function key none.
    schema.AddTable(
        {KisayolMain,
         {C{QStringLiteral("REYONID"), T::Integer, 0, true},
          C{QStringLiteral("PAGENO"), T::Integer, 0, true, 1},
          C{QStringLiteral("KEYNO"), T::Integer, 0, true},
          // "U" product, "G" group, "P" package, "K" screen function.
          C{QStringLiteral("TIP"), T::Text, 1, true}, C{QStringLiteral("STOKID"), T::Integer},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100},
          C{QStringLiteral("GORUNECEKISIM"), T::Text, 100},
          C{QStringLiteral("RESIM"), T::Text, 255},
          // A product's quantity (a tare when negative), a function key's
          // action number.
          DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, false, 0),
          C{QStringLiteral("ISDARA"), T::Boolean, 0, false, false}},
         {TIndexDef{{QStringLiteral("REYONID"), QStringLiteral("PAGENO"), QStringLiteral("KEYNO")},
                    true},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // The products of a group or package key, one per key number.
    schema.AddTable({KisayolDetay,
                     {C{QStringLiteral("MAINID"), T::Integer, 0, true},
                      C{QStringLiteral("KEYNO"), T::Integer, 0, true},
                      C{QStringLiteral("STOKID"), T::Integer, 0, true},
                      C{QStringLiteral("RESIM"), T::Text, 255},
                      DecimalColumn(QStringLiteral("MIKTAR"), 21, 6, false, 0),
                      // 0: the stock's current sales price.
                      DecimalColumn(QStringLiteral("FIYAT"), 21, 6, false, 0),
                      C{QStringLiteral("GORUNECEKISIM"), T::Text, 100},
                      C{QStringLiteral("ISDARA"), T::Boolean, 0, false, false}},
                     {TIndexDef{{QStringLiteral("MAINID"), QStringLiteral("KEYNO")}, true},
                      TIndexDef{{QStringLiteral("STOKID")}, false}}});
    // A section's keys and a key's products go with it; a stock on a key
    // stays until the key is changed.
    schema.AddReference({KisayolMain, QStringLiteral("REYONID"), KisayolReyon, true,
                         QStringLiteral("Kısayol Tuşu")});
    schema.AddReference({KisayolDetay, QStringLiteral("MAINID"), KisayolMain, true,
                         QStringLiteral("Kısayol Grup Tuşu")});
    for (const QString &table : {KisayolMain, KisayolDetay})
        schema.AddReference({table, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"),
                             false, QStringLiteral("Kısayol Tuşu")});
}

// The main keys of a section, of a page, of a key number, each when given,
// in key order. Without a section: the first section (the lowest ID) that
// has keys of the page and key number asked for, since the keys of two
// sections would take each other's places on one screen.
void MainBrowse(TProcContext &ctx) {
    std::vector<std::pair<QString, qint64>> given;
    for (const char *column : {"PAGENO", "KEYNO"})
        if (const QString param = QStringLiteral("@") + QLatin1String(column); !ctx.IsNull(param))
            given.emplace_back(QLatin1String(column), ctx.Int64(param));
    std::vector<QVariant> binds;
    const auto conditions = [&](const QString &AAlias) {
        QString sql;
        for (const auto &[column, value] : given) {
            sql += QStringLiteral(" AND ") + AAlias + QLatin1Char('.') + column +
                   QStringLiteral(" = ?");
            binds.emplace_back(value);
        }
        return sql;
    };
    QString reyon;
    if (ctx.IsNull(QStringLiteral("@REYONID"))) {
        reyon = QStringLiteral("(SELECT MIN(M2.REYONID) FROM ") + PosTables::KisayolMain +
                QStringLiteral(" M2 WHERE 1 = 1") + conditions(QStringLiteral("M2")) +
                QLatin1Char(')');
    } else {
        reyon = QStringLiteral("?");
        binds.emplace_back(ctx.Int64(QStringLiteral("@REYONID")));
    }
    const QString sql =
        QStringLiteral("SELECT M.ID, M.REYONID, M.PAGENO, M.KEYNO, M.TIP, M.STOKID, M.ACIKLAMA, "
                       "M.GORUNECEKISIM, M.RESIM, M.MIKTAR, M.ISDARA, S.STOKADI FROM ") +
        PosTables::KisayolMain +
        QStringLiteral(" M LEFT JOIN TBL_STOK_MAIN S ON S.ID = M.STOKID WHERE M.REYONID = ") +
        reyon + conditions(QStringLiteral("M")) + QStringLiteral(" ORDER BY M.KEYNO, M.ID");
    ctx.Select(sql, binds);
}

// The products of a group or package key, in key order.
void DetayBrowse(TProcContext &ctx) {
    ctx.Select(QStringLiteral("SELECT D.ID, D.MAINID, D.KEYNO, D.STOKID, S.STOKADI, "
                              "D.GORUNECEKISIM, D.RESIM, D.MIKTAR, D.FIYAT, D.ISDARA "
                              "FROM %1 D JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
                              "WHERE D.MAINID = ? ORDER BY D.KEYNO, D.ID")
                   .arg(PosTables::KisayolDetay),
               {ctx.Int64(QStringLiteral("@MAINID"))});
}
} // namespace

void RegisterKisayolDatabase() {
    if (!FirstRegistration(&RegisterKisayolDatabase))
        return;
    DeclareTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_SHORTCUT_MAIN_BROWSE"),
                          {P("@REYONID", TParamType::Integer), P("@PAGENO", TParamType::Integer),
                           P("@KEYNO", TParamType::Integer)},
                          MainBrowse,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_SHORTCUT_DETAY_BROWSE"),
                          {Required("@MAINID", TParamType::Integer)},
                          DetayBrowse,
                          true});
}
