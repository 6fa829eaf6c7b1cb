// libFuzzer target for the HTTP answer reader. The first input byte chooses
// how the rest is cut into pieces; the rest is read twice, whole and in those
// pieces, each followed by the close of the connection. Both readings must
// agree on the outcome, the status and the body.
#include "platform/HttpResponseReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

struct Reading {
    HttpResponseReader::State state;
    int status;
    QByteArray body;
};

Reading readInPieces(QByteArrayView bytes, uint8_t seed)
{
    HttpResponseReader reader;
    Reading out{};
    qsizetype step = 0;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        // Piece sizes of 1 to 32 bytes, changing along the input.
        step = std::min<qsizetype>(1 + ((seed + at) * 7 % 32), bytes.size() - at);
        reader.feed(bytes.sliced(at, step));
        out.body += reader.takeBody();
    }
    reader.closed();
    out.body += reader.takeBody();
    out.state = reader.state();
    out.status = reader.status();
    return out;
}

Reading readWhole(QByteArrayView bytes)
{
    HttpResponseReader reader;
    reader.feed(bytes);
    reader.closed();
    return {reader.state(), reader.status(), reader.takeBody()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const Reading whole = readWhole(bytes);
    const Reading pieces = readInPieces(bytes, data[0]);
    if (whole.state != pieces.state || whole.status != pieces.status || whole.body != pieces.body)
        std::abort();
    // A complete answer is a final one, never an interim 1xx.
    if (whole.state == HttpResponseReader::State::Complete && whole.status < 200)
        std::abort();
    return 0;
}
