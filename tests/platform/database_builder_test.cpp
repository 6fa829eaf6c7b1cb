/*
 * Checks the CSV reader and the builder that makes a keyed database from a schema and one CSV text
 * per table. It covers quoted fields and line ends, loading every table with its column types, and
 * refusing bad data. A failed or refused build must leave the target path as it was: absent, or
 * holding its old bytes.
 */
#include "platform/DatabaseBuilder.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Csv, FieldsQuotesAndLineEnds)
{
    // Four records come out. The blank line is skipped, and a lone CR ends the third record. A
    // quoted field keeps its comma, doubled quotes and newline. The last line needs no line end.
    const auto r = DatabaseBuilder::parseCsv(QString::fromUtf8(
        "\xEF\xBB\xBF" "a,b,c\r\n"
        "1,\"Banco Santander, S.A.\",\r\n"
        "\n"
        "2,\"dice \"\"hola\"\"\",\"dos\nl\xC3\xADneas\"\r"
        "3,,\"\""));
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], (QStringList{"a", "b", "c"})); // the byte-order mark is dropped
    EXPECT_EQ(r[1], (QStringList{"1", "Banco Santander, S.A.", ""}));
    EXPECT_EQ(r[2], (QStringList{"2", "dice \"hola\"", QStringLiteral("dos\nlíneas")}));
    EXPECT_EQ(r[3], (QStringList{"3", "", ""}));
    // An opening quote that is never closed is an error, not a field that runs to the end of the
    // text.
    EXPECT_THROW(DatabaseBuilder::parseCsv("a\n\"sin cerrar\n"), DatabaseError);
}

struct BuilderTest : ::testing::Test {
    // Passing false leaves the database path free, so the build is what creates the file there.
    TestProgramFolder folder{false};
    // The program's schema (so that the file opens as the program's) and a
    // table of the test's own.
    const QString schema = TestProgramFolder::schemaSql() + QStringLiteral(
        "CREATE TABLE empresas (Codigo INTEGER PRIMARY KEY, Nombre TEXT, Precio REAL);");
};

TEST_F(BuilderTest, LoadsEveryTableWithItsTypes)
{
    // Row 8 ends in an empty Precio field, which the next checks expect as NULL rather than empty
    // text. The typeof check shows that numbers keep their column types instead of loading as
    // text.
    DatabaseBuilder::build(folder.databasePath(), "clave", schema,
                           {{"empresas", "Codigo,Nombre,Precio\n7,\"O'Brien, S.A.\",1.5\n8,Ñ,\n"},
                            {"IBEX", "valor\n7\n"}});
    auto db = Database::open(folder.databasePath(), "clave");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->scalar("SELECT typeof(Codigo) || typeof(Precio) FROM empresas WHERE Codigo = 7").toString(),
              "integerreal");
    EXPECT_EQ(db->scalar("SELECT Nombre FROM empresas WHERE Codigo = 7").toString(), "O'Brien, S.A.");
    EXPECT_TRUE(db->scalar("SELECT Precio FROM empresas WHERE Codigo = 8").isNull()); // empty field
    // The lowercase table and uppercase column still match the CSV's IBEX and valor, because
    // SQLite names ignore case.
    EXPECT_EQ(db->scalar("SELECT VALOR FROM ibex").toInt(), 7);
}

TEST_F(BuilderTest, BadDataLeavesNoFile)
{
    const QList<std::pair<QString, QString>> bad = {
        {"empresas", "Codigo,Nombre\n1,a,extra\n"},   // more fields than the header
        {"empresas", "Codigo,\"Nombre) VALUES (1,'x');--\"\n"}, // not a column
        {"no_existe", "a\n1\n"},                      // not a table
        {"empresas", "Codigo\n1\n1\n"},               // the key refuses a repeat
    };
    // Every case builds on the same path, so each throw must leave no partial file, or the next
    // case would meet an existing one.
    for (const auto &[table, csv] : bad) {
        SCOPED_TRACE(csv.toStdString());
        EXPECT_THROW(DatabaseBuilder::build(folder.databasePath(), "clave", schema, {{table, csv}}), DatabaseError);
        EXPECT_FALSE(QFile::exists(folder.databasePath()));
    }
}

TEST_F(BuilderTest, NeverOverwritesAFile)
{
    {
        QFile f(folder.databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lo que ya había");
    }
    // An existing file, even one that is not a database, makes the build throw; the read-back then
    // compares every byte.
    EXPECT_THROW(DatabaseBuilder::build(folder.databasePath(), "clave", schema, {}), DatabaseError);
    QFile f(folder.databasePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("lo que ya había"));
}

} // namespace
