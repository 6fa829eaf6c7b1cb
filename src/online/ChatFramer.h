// Cuts the bytes the chat server sends into messages. Each message ends at
// the separator byte 0xA0; bytes after the last separator of an arrival are
// the start of a message that the next arrival completes, so a message the
// network cut in two is put together before it is handled.
//
// Within one arrival (the bytes carried over from before included) the
// server's rules hold: an empty message ends the arrival, and at most
// MaxMessagesPerArrival messages are taken from it; what follows is dropped
// up to the next separator, so the rest of a cut message is never read as a
// message of its own. A message longer than MaxMessageBytes is dropped,
// which also bounds what is kept waiting.
//
// The framer is fed raw bytes in chunks of any size and never fails.
#pragma once

#include <QByteArray>
#include <QList>

class ChatFramer {
public:
    static constexpr int MaxMessagesPerArrival = 101;
    static constexpr qsizetype MaxMessageBytes = 1 << 20;

    // The messages that the bytes of one arrival complete, in order, without
    // their separators.
    QList<QByteArray> feed(const QByteArray &arrival);

    // The start of a message still waiting for its separator.
    const QByteArray &pending() const { return pending_; }
    // Hands the waiting bytes out as a message of their own and forgets
    // them: used when the server has gone quiet or closed the connection
    // without ending its last message. Empty when nothing waits.
    QByteArray takePending();

    // Forgets everything (a new connection).
    void reset();

private:
    // Drops the rest of the arrival from `from` on; when it does not end
    // with a separator, the bytes up to the next separator go with it.
    void dropRest(const QByteArray &data, qsizetype from);

    QByteArray pending_;
    bool skipping_ = false; // dropping bytes up to the next separator
};
