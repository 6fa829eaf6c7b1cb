// libFuzzer target for the bank statement import: the first byte of an input
// picks the listing's kind (even: a ".SCL" statement file, odd: a ".TXT"
// screen listing), the rest is the file. It is read as the import window
// reads it, marked with a company when it names none (and read again, which
// must then find that company and the same rows), and its rows are posted
// as buys and sales into the program's database, emptied again afterwards.
#include "FuzzProgram.h"

#include "import/ImportNotices.h"
#include "import/StatementListing.h"
#include "import/StatementMarker.h"
#include "import/StatementPosting.h"
#include "platform/Database.h"

#include <cstdint>

namespace {

QString statementPath;
QString screenPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    QTemporaryDir &folder = fuzzprogram::start(argc, argv);
    statementPath = folder.filePath(QStringLiteral("EXTRACTO.SCL"));
    screenPath = folder.filePath(QStringLiteral("pantalla.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using fuzzprogram::check;
    if (size == 0)
        return 0;
    const bool statement = (data[0] & 1) == 0;
    const QString &path = statement ? statementPath : screenPath;
    fuzzprogram::writeInput(path, data + 1, size - 1);

    ListingRead read;
    check(readListingFile(path, &read) == OutsideFile::Read, "a listing file cannot be read");
    check(read.messages.size() <= ImportNotices::LinesToldOneByOne + 2, "a box for every bad line");
    if (statement)
        check(read.headerSeen != read.messages.endsWith(QStringLiteral("FICHERO NO VALIDO : EXTRACTO.SCL")),
              "a statement file without a header is not told apart");

    QString company = read.markerCompany;
    if (read.headerSeen && !read.markerSeen) {
        company = QStringLiteral("SANTANDER");
        check(appendMarkerLine(path, company), "the marker line cannot be appended");
        ListingRead again;
        check(readListingFile(path, &again) == OutsideFile::Read, "a marked listing cannot be read");
        check(again.markerSeen && again.markerCompany == company, "the marker appended is not read back");
        check(again.rows == read.rows, "the marker changed the rows read");
    }

    StatementPosting posting;
    posting.user = 1;
    posting.company = company;
    posting.kind = statement ? StatementKind::Statement : StatementKind::ScreenListing;
    int notices = 0;
    const int posted = postStatementRows(read.rows, posting, [&notices](const StatementNotice &) { ++notices; });
    check(posted >= 0 && size_t(posted) + size_t(notices) <= read.rows.size(), "more postings than rows");
    {
        Statement history = gDB().prepare(QStringLiteral("SELECT COUNT(*) FROM historico"));
        check(history.step() && history.int64(0) == posted, "the history does not hold one row per posting");
    }
    gDB().exec(QStringLiteral("DELETE FROM tolvena"));
    gDB().exec(QStringLiteral("DELETE FROM historico"));
    return 0;
}
