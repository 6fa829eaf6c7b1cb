#include "online/ChatFramer.h"

#include "online/ChatProtocol.h"

#include <utility>

QList<QByteArray> ChatFramer::feed(const QByteArray &arrival)
{
    QList<QByteArray> messages;
    qsizetype pos = 0;
    if (skipping_) {
        const qsizetype sep = arrival.indexOf(ChatProtocol::Separator);
        if (sep < 0)
            return messages;
        skipping_ = false;
        pos = sep + 1;
    }
    // The waiting bytes are the head of the arrival's first message.
    QByteArray head = std::exchange(pending_, {});
    int parts = 0;
    for (;;) {
        const qsizetype sep = arrival.indexOf(ChatProtocol::Separator, pos);
        const qsizetype end = sep < 0 ? arrival.size() : sep;
        const qsizetype length = head.size() + (end - pos);
        if (sep < 0) {
            if (length > MaxMessageBytes) {
                skipping_ = true;
            } else if (length > 0) {
                head.append(arrival.constData() + pos, end - pos);
                pending_ = std::move(head);
            }
            break;
        }
        if (length == 0) {
            dropRest(arrival, sep + 1);
            break;
        }
        if (length <= MaxMessageBytes) {
            head.append(arrival.constData() + pos, end - pos);
            messages << std::move(head);
        }
        head = QByteArray();
        pos = sep + 1;
        if (++parts == MaxMessagesPerArrival) {
            dropRest(arrival, pos);
            break;
        }
    }
    return messages;
}

void ChatFramer::dropRest(const QByteArray &data, qsizetype from)
{
    if (from < data.size())
        skipping_ = data.back() != ChatProtocol::Separator;
}

QByteArray ChatFramer::takePending() { return std::exchange(pending_, {}); }

void ChatFramer::reset()
{
    pending_.clear();
    skipping_ = false;
}
