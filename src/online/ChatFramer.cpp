/*
 * Splits raw arrivals at the separator, carrying an unfinished tail in pending_ between calls and
 * dropping any message over MaxMessageBytes through the skipping_ flag.
 */
#include "online/ChatFramer.h"

#include "online/ChatProtocol.h"

#include <utility>

QList<QByteArray> ChatFramer::feed(const QByteArray &arrival)
{
    QList<QByteArray> messages;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype sep = arrival.indexOf(ChatProtocol::Separator, pos);
        const qsizetype end = sep < 0 ? arrival.size() : sep;
        // Counts the bytes already waiting too, so the bound holds across arrivals.
        const qsizetype length = pending_.size() + (end - pos);
        if (skipping_ || length > MaxMessageBytes) {
            // The overlong message is dropped whole, up to its separator.
            pending_.clear();
            // With no separator in this arrival, the dropped message goes on into the next one.
            skipping_ = sep < 0;
        } else if (sep < 0) {
            pending_.append(arrival.constData() + pos, end - pos);
        } else if (length > 0) {
            pending_.append(arrival.constData() + pos, end - pos);
            // Hands out the message and leaves pending_ empty for the next one.
            messages << std::exchange(pending_, {});
        }
        if (sep < 0)
            break;
        pos = sep + 1;
    }
    return messages;
}

QByteArray ChatFramer::takePending() { return std::exchange(pending_, {}); }

void ChatFramer::reset()
{
    pending_.clear();
    skipping_ = false;
}
