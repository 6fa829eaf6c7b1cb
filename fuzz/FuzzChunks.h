// The input of a target that reads bytes as they arrive from a connection:
// its first byte says how many size bytes follow (1 to 8), each size byte is
// a piece of 1 to 256 bytes, and the rest is what the peer sends, cut into
// pieces of those sizes taken in turn. A target reads the same bytes whole
// and in those pieces and compares the two readings.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace fuzzchunks {

struct Input {
    QByteArray sizes;   // one byte per piece size, used in turn
    QByteArray payload; // the bytes sent
};

// Nothing when the input is too short to name its piece sizes.
inline std::optional<Input> split(const uint8_t *data, size_t size)
{
    if (size == 0)
        return std::nullopt;
    const size_t count = 1 + data[0] % 8;
    if (size < 1 + count)
        return std::nullopt;
    const char *bytes = reinterpret_cast<const char *>(data);
    return Input{QByteArray(bytes + 1, qsizetype(count)),
                 QByteArray(bytes + 1 + count, qsizetype(size - 1 - count))};
}

// Calls `piece` with each piece of the payload in order.
template <class Piece>
void forEachPiece(const Input &input, Piece piece)
{
    qsizetype at = 0;
    for (qsizetype k = 0; at < input.payload.size(); ++k) {
        const qsizetype step = std::min<qsizetype>(1 + quint8(input.sizes.at(k % input.sizes.size())),
                                                   input.payload.size() - at);
        piece(input.payload.mid(at, step));
        at += step;
    }
}

} // namespace fuzzchunks
