// libFuzzer target for the web day-file import: every input is written as the
// day file of a fixed day in a temporary program folder and imported into a
// fresh encrypted database; the quote rows it adds are removed again so that
// the next input finds the day empty.
#include "FuzzProgram.h"

#include "import/ImportNotices.h"
#include "import/WebDayFile.h"
#include "import/WebDayFileImport.h"
#include "platform/Database.h"

#include <cstdint>

namespace {

const QDate kDay(2006, 1, 9);
QString dayFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    dayFile = fuzzprogram::start(argc, argv).filePath(QStringLiteral("090106.txt"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using fuzzprogram::check;
    fuzzprogram::writeInput(dayFile, data, size);
    const WebDayFile read = readWebDayFile(dayFile, kDay);
    // An unknown ticker is offered for creation; the fuzzer's user declines
    // every time.
    QString why;
    const bool whole = Importa_txt_inet(dayFile, kDay, [](const QString &) { return true; }, &why);
    check(!whole || read.wholeFile, "the import reached an end the reading did not");
    // The import deletes the file once its rows are committed, or when it
    // gives none to store.
    check(!QFile::exists(dayFile), "the imported day file is still there");
    {
        Statement rows = gDB().prepare(QStringLiteral("SELECT COUNT(*) FROM bolsa"));
        check(rows.step(), "the quote rows cannot be counted");
        const qint64 stored = rows.int64(0);
        check(stored <= read.lines.size(), "more quote rows than lines read");
        // A file read to its end fails only for want of a row to store,
        // and then says so.
        if (read.wholeFile && !whole)
            check(stored == 0 && why == ImportNotices::noQuotesToStore(),
                  "a whole file was not imported though it gave rows");
    }
    gDB().exec(QStringLiteral("DELETE FROM bolsa"));
    return 0;
}
