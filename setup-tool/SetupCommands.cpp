/*
 * Runs the setup tool's database commands from an argument list and turns the outcome into an exit
 * code. RunSetupCommand checks the leading "db", picks Create, Exec or Script by the next word and
 * passes on what follows, so in each of them args[0] is the connection string. Exec and Script
 * open their own connection through OpenConnection, while Create hands the string to
 * CreateCompanyDatabase. Results go to out, and errors and the usage text go to err.
 */
#include "setup-tool/SetupCommands.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Script.h"
#include "core/db/StoredProc.h"
#include "setup-tool/DatabaseCheck.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

namespace {
// Goes with exit code 2: the paths that return 2 write this text to err first.
const char *const kUsage =
    "Kullanım:\n"
    "  TalvoYonetim db create \"<bağlantı cümlesi>\" [--admin-password ŞİFRE]\n"
    "  TalvoYonetim db exec \"<bağlantı cümlesi>\" \"SP_ADI;1\" [@PARAMETRE=DEĞER ...]\n"
    "  TalvoYonetim db script \"<bağlantı cümlesi>\" DOSYA\n";

// One value per cell: tabs and line breaks would break the columns.
QString Cell(const TField &f) {
    QString s = f.AsString();
    // Backslashes are doubled before the other replacements. Done last, this step would also
    // double the backslashes they add, and a tab would come out as two backslashes and a t instead
    // of one.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

bool OpenConnection(TConnection &conn, const QString &cs, QTextStream &err) {
    conn.ConnectionString = cs;
    QString error;
    if (conn.Open(&error))
        return true;
    err << "Veri Tabanına Bağlanılamadı.! Hata : " << error << "\n";
    return false;
}

int Create(const QStringList &args, QTextStream &out, QTextStream &err) {
    QString password;
    for (int i = 1; i < args.size(); ++i) {
        // The option counts only when a value follows it, so "--admin-password" as the last word
        // ends in the usage text. The ++i below takes the value along, which keeps it from being
        // read as an option in the next round.
        if (args[i] == QLatin1String("--admin-password") && i + 1 < args.size())
            password = args[++i];
        else {
            err << kUsage;
            return 2;
        }
    }
    QString damaged;
    // Checked before anything is set up: when this returns false, CreateCompanyDatabase is not
    // called at all.
    if (!CheckDatabaseFile(args[0], damaged)) {
        err << "Veri tabanı oluşturulamadı.! Hata : " << damaged << "\n";
        return 1;
    }
    const TSetupResult r = CreateCompanyDatabase(args[0], password);
    if (!r.Ok) {
        err << "Veri tabanı oluşturulamadı.! Hata : " << r.Error << "\n";
        return 1;
    }
    if (r.Created) {
        out << "Veri tabanı oluşturuldu.\n";
        if (!r.AdminPassword.isEmpty())
            out << "Yönetici (ADMIN) şifresi: " << r.AdminPassword << "\n";
    } else {
        out << "Veri tabanı güncellendi.\n";
    }
    return 0;
}

int Exec(const QStringList &args, QTextStream &out, QTextStream &err) {
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    TConnection conn;
    if (!OpenConnection(conn, args[0], err))
        return 1;
    try {
        TStoredProc sp(&conn);
        sp.SetProcedureName(args[1]);
        sp.Parameters.Refresh();
        for (int i = 2; i < args.size(); ++i) {
            const QString &a = args[i];
            // Only the first '=' splits, so "@A=x=y" sets @A to "x=y". "@A=" sets an empty text,
            // while "@A" without the sign sets a null value.
            const int eq = a.indexOf(QLatin1Char('='));
            if (!a.startsWith(QLatin1Char('@'))) {
                err << kUsage;
                return 2;
            }
            if (eq < 0)
                sp.ParamByName(a) = QVariant();
            else
                sp.ParamByName(a.left(eq)) = a.mid(eq + 1);
        }
        sp.Open();
        for (int s = 0; s < sp.RecordsetCount(); ++s) {
            // The first result is current after Open, so NextRecordset is called from the second
            // one on, before Data() is read.
            if (s > 0) {
                sp.NextRecordset();
                out << "\n";
            }
            TDataSet &set = sp.Data();
            out << set.Columns().join(QLatin1Char('\t')) << "\n";
            for (int r = 0; r < set.RecordCount(); ++r) {
                QStringList cells;
                for (const QString &c : set.Columns())
                    cells << Cell(set.Value(r, c));
                out << cells.join(QLatin1Char('\t')) << "\n";
            }
        }
        out << "@RETURN_VALUE=" << TField(sp.ReturnValue()).AsString() << "\n";
    } catch (const EDatabaseError &e) {
        err << e.Message << "\n";
        return 1;
    }
    return 0;
}

QString ReadScript(const QString &path, bool &ok) {
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    if (!ok)
        return QString();
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid sequence makes the whole file be decoded again from the raw bytes, so a script
    // never ends up half in one encoding and half in the other. If Qt offers no windows-1254
    // converter, the UTF-8 result is kept.
    if (utf8.hasError()) {
        // Scripts written on the old systems are in the Turkish Windows code page.
        QStringDecoder cp1254("windows-1254");
        if (cp1254.isValid())
            text = cp1254.decode(bytes);
    }
    return text;
}

int Script(const QStringList &args, QTextStream &out, QTextStream &err) {
    if (args.size() != 2) {
        err << kUsage;
        return 2;
    }
    bool ok = false;
    const QString text = ReadScript(args[1], ok);
    // The flag is needed because an empty file also gives an empty text. Reading comes before
    // connecting, so a wrong path is reported without opening the database.
    if (!ok) {
        err << "Dosya açılamadı: " << args[1] << "\n";
        return 1;
    }
    TConnection conn;
    if (!OpenConnection(conn, args[0], err))
        return 1;
    const TScriptResult r = RunScript(conn, text);
    for (const QString &e : r.Errors)
        err << e << "\n";
    out << r.Batches << " batch çalıştırıldı, " << r.Errors.size() << " hata.\n";
    return r.Ok() ? 0 : 1;
}
} // namespace

int RunSetupCommand(const QStringList &args, QTextStream &out, QTextStream &err) {
    // With at least three words, rest below holds at least one, which is why Create can read
    // args[0] without checking the size.
    if (args.size() < 3 || args[0] != QLatin1String("db")) {
        err << kUsage;
        return 2;
    }
    const QString verb = args[1];
    const QStringList rest = args.mid(2);
    int code = 2;
    if (verb == QLatin1String("create"))
        code = Create(rest, out, err);
    else if (verb == QLatin1String("exec"))
        code = Exec(rest, out, err);
    else if (verb == QLatin1String("script"))
        code = Script(rest, out, err);
    else
        err << kUsage;
    out.flush();
    err.flush();
    return code;
}
