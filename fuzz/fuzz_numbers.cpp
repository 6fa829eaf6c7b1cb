// libFuzzer target for the readings of numbers from outside text: the input,
// taken as UTF-8 and as windows-1252, goes through the regional reading
// (listings, typed boxes) and the plain reading (day files). Whatever they
// read must be finite, and a number the program writes must read back as
// itself.
#include "platform/TextFile.h"
#include "text/RegionalNumbers.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what, const QString &text)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s for \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

// Below this size a number's 15-digit text reads back as the same double;
// at the very top of the range the rounding up to 15 digits leaves it.
constexpr double kWritable = 1e307;

void readText(const QString &text)
{
    const std::optional<double> regional = readRegionalNumber(text);
    check(!regional || std::isfinite(*regional), "the regional reading is not finite", text);
    check(SafeCDbl(text) == regional.value_or(0), "SafeCDbl and readRegionalNumber disagree", text);
    if (regional && std::fabs(*regional) < kWritable) {
        // Written once, 15 significant digits; read and written again, the
        // same text.
        const QString written = numberText(*regional);
        const std::optional<double> back = readRegionalNumber(written);
        check(back.has_value(), "a written number does not read back", written);
        check(numberText(*back) == written, "a written number reads back as another", written);
        // The grid's price form, as the listings show it.
        check(!formatNumber(*regional, QStringLiteral("###,###,##0.00")).isEmpty(),
              "a regional number has no grid form", text);
    }

    const double plain = SafeVal(text);
    check(std::isfinite(plain), "the plain reading is not finite", text);
    if (std::fabs(plain) < kWritable) {
        const QString written = plainNumberText(plain);
        check(plainNumberText(SafeVal(written)) == written, "a plain number reads back as another", written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readText(QString::fromUtf8(bytes));
    readText(decodeWindows1252(bytes));
    return 0;
}
