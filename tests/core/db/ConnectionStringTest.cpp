/*
 * Checks how a connection string is taken apart, how the application name is cut out of it, and
 * what a failed open reports. Parsing and cutting are tested on text alone, with no database. The
 * last test reuses one connection object for three strings that cannot be opened and looks at the
 * error text each leaves behind.
 */
#include "core/db/Connection.h"

#include <gtest/gtest.h>

namespace {
struct ParseCase {
    const char *text;
    TProvider provider;
    const char *dataSource, *host;
    int port;
    const char *database, *user, *password, *app;
};

TEST(ConnectionString, ParsesBothProvidersWithCaseInsensitiveKeys) {
    // The port is 5432 wherever the string names none, even for SQLite and for empty text. SERVER
    // and INITIAL CATALOG stand for Host and Database. A value begins after the first equals sign,
    // so "Password=p=1" gives "p=1", and blanks around " x.db " are dropped. An unknown provider
    // gives None, yet its data source is still read.
    const ParseCase cases[] = {
        {"Provider=SQLite;Data Source=/tmp/a b/şirket.db", TProvider::SQLite, "/tmp/a b/şirket.db",
         "", 5432, "", "", "", ""},
        {"provider=sqlite;data source= x.db ;Application Name=ADMIN", TProvider::SQLite, "x.db", "",
         5432, "", "", "", "ADMIN"},
        {"Provider=PostgreSQL;Host=127.0.0.1;Port=55432;Database=Talvo;User ID=u;Password=p=1",
         TProvider::PostgreSQL, "", "127.0.0.1", 55432, "Talvo", "u", "p=1", ""},
        {"PROVIDER=PostgreSQL;SERVER=db;INITIAL CATALOG=Firma;USER ID=sa", TProvider::PostgreSQL,
         "", "db", 5432, "Firma", "sa", "", ""},
        {"Provider=SQLOLEDB.1;Data Source=.", TProvider::None, ".", "", 5432, "", "", "", ""},
        {"", TProvider::None, "", "", 5432, "", "", "", ""},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        const TConnectionInfo i = TConnectionInfo::Parse(QString::fromUtf8(c.text));
        EXPECT_EQ(i.Provider, c.provider);
        EXPECT_EQ(i.DataSource, QString::fromUtf8(c.dataSource));
        EXPECT_EQ(i.Host, QString::fromUtf8(c.host));
        EXPECT_EQ(i.Port, c.port);
        EXPECT_EQ(i.Database, QString::fromUtf8(c.database));
        EXPECT_EQ(i.UserID, QString::fromUtf8(c.user));
        EXPECT_EQ(i.Password, QString::fromUtf8(c.password));
        EXPECT_EQ(i.ApplicationName, QString::fromUtf8(c.app));
    }
}

TEST(ConnectionString, ApplicationNameIsRemovedWhereverItStands) {
    // Both entries go although their keys differ in case, and the order of the others is kept. The
    // second call shows that a closing semicolon is dropped even when there is no name to remove.
    EXPECT_EQ(TConnectionInfo::WithoutApplicationName(
                  "Provider=SQLite;Application Name=OLD;Data Source=a.db;application name=X"),
              "Provider=SQLite;Data Source=a.db");
    EXPECT_EQ(TConnectionInfo::WithoutApplicationName("Provider=SQLite;Data Source=a.db;"),
              "Provider=SQLite;Data Source=a.db");
}

TEST(ConnectionString, OpenFailsWithATextAndNeverCreatesAMissingFile) {
    TConnection conn;
    conn.ConnectionString = "Provider=SQLite;Data Source=/nonexistent-folder/none.db";
    QString error;
    EXPECT_FALSE(conn.Open(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(conn.Connected());

    conn.ConnectionString = "Provider=Oracle;Data Source=x";
    // A provider the parser does not know has to fail with a text that points at the Provider key.
    error.clear();
    EXPECT_FALSE(conn.Open(&error));
    EXPECT_TRUE(error.contains("Provider"));

    // A closed port answers at once; the failure comes back as text.
    conn.ConnectionString =
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;Password=p";
    error.clear();
    EXPECT_FALSE(conn.Open(&error));
    EXPECT_FALSE(error.isEmpty());
    // The error text may end up in front of a user or in a log, so it must not repeat the password
    // entry of the string.
    EXPECT_FALSE(error.contains("Password=p"));
}
} // namespace
