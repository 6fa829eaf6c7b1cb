// Cuts the bytes the chat server sends into messages. Each message ends at
// the separator byte 0xA0; bytes after the last separator of an arrival are
// the start of a message that the next arrival completes, so a message the
// network cut in two is put together before it is handled.
//
// An empty piece (an arrival that starts with the separator, two separators
// in a row) is passed over; every complete message comes out, however many
// an arrival holds and wherever the network cut the bytes. A message longer
// than MaxMessageBytes is dropped, which also bounds what is kept waiting.
//
// The framer is fed raw bytes in chunks of any size and never fails.
#pragma once

#include <QByteArray>
#include <QList>

class ChatFramer {
public:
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
    QByteArray pending_;
    bool skipping_ = false; // dropping an overlong message up to its separator
};
