// The quote history export: the names it takes, the lines it writes under
// the Spanish regional settings, the company it chooses and the file it
// writes whole or not at all.
#include "main/ListsFixture.h"
#include "main/QuoteHistoryExport.h"
#include "platform/Settings.h"
#include "support/FileSafety.h"

#include <QDir>
#include <QLocale>
#include <cmath>

namespace {

namespace Export = QuoteHistoryExport;
using Export::Result;

// Company 10 has two rows: one with a NULL Anterior and one with a NULL Dif. The export folder
// setting points to "cotiza", which is made here because an export never creates its folder.
struct QuoteExport : ListsFixture {
    void SetUp() override
    {
        ListsFixture::SetUp();
        gDB().execScript(QStringLiteral(
            "INSERT INTO Codigo_Empresas (Codigo, NOMBRE, ABREVIATURA11, ABREVIATURA3) VALUES (10, 'Exportadora', 'EXPORTA', 'EXP');"
            "INSERT INTO bolsa (Valor, Fecha, Anterior, Ultimo, Dif, Volumen, Maximo, minimo, Efect) VALUES"
            " (10, '2006-01-03', 12.3, 12.34, NULL, 1234567, 12.5, 0.5, 98765.4321),"
            " (10, '2005-12-30', NULL, 0.001, -1.25, 0, 10000000, 0.25, 1234567.89);"));
        Settings::setValue(QString::fromLatin1(Export::FolderKey), QStringLiteral("cotiza"));
        QDir(folder.path()).mkdir(QStringLiteral("cotiza"));
    }
    QString exported(const QString &name) const { return folder.file(QStringLiteral("cotiza/") + name); }
    // Hidden files are listed too, so a leftover temporary file would show.
    QStringList exportedFiles() const { return QDir(folder.file(QStringLiteral("cotiza"))).entryList(QDir::Files | QDir::Hidden); }
};

// The default locale uses a comma, as asserted, yet the output uses a point and no exponent. Up to
// 15 significant digits are kept, so 1.0/3 gives "0.333333333333333". Both -0.0 and NaN give "0".
TEST(QuoteExportNumbers, PlainDecimalsWithAPointWhateverTheLocale)
{
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {12.34, "12.34"}, {0.5, "0.5"}, {-0.5, "-0.5"}, {1500, "1500"}, {0, "0"}, {-0.0, "0"},
        {1234567.89, "1234567.89"}, {1e20, "100000000000000000000"}, {0.0001, "0.0001"},
        {1.0 / 3, "0.333333333333333"}, {-2.0 / 3, "-0.666666666666667"}, {123456789.123456789, "123456789.123457"},
        {std::nan(""), "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Export::exportNumber(c.value), QString::fromLatin1(c.text)) << c.value;
}

// Names over 200 characters are refused. So are ".." anywhere in a name, separators, a drive
// colon, blanks, non-ASCII letters and control characters.
TEST(QuoteExportNames, OnlyAFileInsideTheExportFolder)
{
    for (const char *ok : {"TEF", "A3M", "ibex.35", "mi_lista-2", "a.b.c", "X"})
        EXPECT_TRUE(Export::isExportName(QString::fromLatin1(ok))) << ok;
    const QString refused[] = {QString(), "..", "a..b", "../x", "a/b", "a\\b", "C:x", "a b", "ñandú", "TEF\n",
                               "*", "%2e%2e", "/etc/passwd", QString(201, u'a')};
    for (const QString &name : refused)
        EXPECT_FALSE(Export::isExportName(name)) << name.toStdString();
    EXPECT_TRUE(Export::isExportName(QString(200, u'a')));
}

TEST_F(QuoteExport, TheFileHoldsEveryRowOldestFirst)
{
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("EXP"), 0), Result::Written);
    // Each line is: #date#, Anterior, Ultimo, Dif, 0, Maximo, minimo, Volumen, Efect, then CRLF,
    // oldest date first. A NULL Anterior leaves its field empty, while a NULL Dif is written as 0.
    EXPECT_EQ(bytesOf(exported("EXP.txt")), QByteArray("#2005-12-30#,,0.001,-1.25,0,10000000,0.25,0,1234567.89\r\n"
                                                       "#2006-01-03#,12.3,12.34,0,0,12.5,0.5,1234567,98765.4321\r\n"));

    // A second export under the same text replaces the file; the ticker is
    // found in any case and names the company, whatever is current.
    writeBytes(exported("tef.txt"), "older and longer content\r\n\r\n\r\n");
    // "tef" matches ticker TEF whatever its case, so company 1 is exported although 10 is current.
    // The file keeps the typed name, and none of the longer old content survives.
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("tef"), 10), Result::Written);
    EXPECT_EQ(bytesOf(exported("tef.txt")), QByteArray("#2006-01-06#,9,10,11.1,0,10,9,10,1\r\n"
                                                       "#2006-01-09#,10,12.5,2.6,0,13,12,1000,12\r\n"));
}

TEST_F(QuoteExport, ATextThatIsNoTickerTakesTheCurrentCompany)
{
    // "lote1" is no ticker, so the current code, 2, is kept. "EXP" maps to company 10.
    EXPECT_EQ(Export::exportCodeFor(QStringLiteral("lote1"), 2), 2);
    EXPECT_EQ(Export::exportCodeFor(QStringLiteral("EXP"), 2), 10);
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("lote1"), 2), Result::Written);
    EXPECT_EQ(bytesOf(exported("lote1.txt")), QByteArray("#2006-01-09#,10,10.04,0.4,0,11,10,10,1\r\n"));

    // A company without quote rows gives an empty file.
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("vacia"), 7), Result::Written);
    EXPECT_EQ(bytesOf(exported("vacia.txt")), QByteArray());
    // Without a company nothing is written.
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("nadie"), 0), Result::NoCompany);
    // The "nadie" request, with no company, left no file.
    EXPECT_EQ(exportedFiles(), QStringList({"lote1.txt", "vacia.txt"}));
}

TEST_F(QuoteExport, NothingIsWrittenOutsideTheFolderOrHalfWay)
{
    for (const char *name : {"../TEF", "..", "sub/TEF", "", "TEF ", "/tmp/TEF"})
        EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QString::fromLatin1(name), 1), Result::Refused) << name;
    EXPECT_TRUE(exportedFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.file("TEF.txt")));

    // A file that cannot be replaced leaves what was there.
    QDir(folder.file(QStringLiteral("cotiza"))).mkdir(QStringLiteral("EXP.txt"));
    // A directory named EXP.txt cannot be replaced, so the export reports WriteFailed. The
    // directory stays, and no other file is left behind.
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("EXP"), 0), Result::WriteFailed);
    EXPECT_TRUE(QFileInfo(exported("EXP.txt")).isDir());
    EXPECT_TRUE(exportedFiles().isEmpty()) << "no temporary file is left";

    // The folder is never created.
    Settings::setValue(QString::fromLatin1(Export::FolderKey), QStringLiteral("falta/cotiza"));
    // The configured folder is missing, so NoFolder is reported and no part of its path is made.
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("TEF"), 1), Result::NoFolder);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("falta"))));
}

// A link planted in the export folder under the name of a request is
// replaced by the export, never written through.
TEST_F(QuoteExport, ALinkUnderTheFilesNameIsReplacedNotFollowed)
{
    const PermissiveUmask umask;
    const PlantedLink link(exported("EXP.txt"));
    EXPECT_EQ(Export::exportQuoteHistory(folder.path(), QStringLiteral("EXP"), 0), Result::Written);
    EXPECT_TRUE(link.victimUntouched());
    // On failure, the link's mode is printed in octal.
    EXPECT_TRUE(link.replacedByPrivateFile()) << std::oct << modeOf(link.name());
    EXPECT_TRUE(bytesOf(link.name()).startsWith("#2005-12-30#"));
}

TEST_F(QuoteExport, TheShippedFolderLiesBesideTheProgramFolder)
{
    Settings::setValue(QString::fromLatin1(Export::FolderKey), Settings::defaultValue(QString::fromLatin1(Export::FolderKey)));
    // The default folder setting resolves against the parent of the program folder, and the path
    // is cleaned.
    EXPECT_EQ(Export::exportFolder(folder.path()), QDir::cleanPath(folder.path() + QStringLiteral("/../OpenTolvena/Cotiza")));
}

} // namespace
