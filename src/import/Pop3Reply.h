// Framing of the replies a POP3 server sends, over bytes only: the bytes may
// arrive in pieces of any size, and a reply is handed on only once it is
// whole. A reply is one status line; when the reader expects a multi-line
// reply and the status is positive, the data lines that follow up to the line
// made of a single "." belong to it, with the leading dot of every other line
// that begins with one removed. Lines end in LF, with or without a CR before
// it. Sizes are capped so that no server can make the reader grow without
// bound.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

struct Pop3Reply {
    // The status line begins with "+".
    bool positive = false;
    // The status line without its line end (cut at the cap when longer).
    QByteArray status;
    // Multi-line replies: the data lines in order, each ended by CR LF,
    // without the closing "." line.
    QByteArray data;
    // The status line or the data went beyond the cap: what was beyond it
    // was dropped (all of the data, for data too long).
    bool oversized = false;
};

class Pop3ReplyReader {
public:
    // The longest status line kept (servers keep to 512 bytes).
    static constexpr qsizetype MaxStatusBytes = 4096;
    // The most data bytes of one multi-line reply.
    static constexpr qsizetype DefaultMaxDataBytes = 4 * 1024 * 1024;

    explicit Pop3ReplyReader(qsizetype maxDataBytes = DefaultMaxDataBytes);

    // Whether the next reply that begins is a multi-line one (for a positive
    // status). Replies are single lines until this is set; it holds for the
    // one next reply only.
    void expectMultiLine() { multiLine_ = true; }
    // The most data bytes of the replies that begin from now on.
    void setMaxDataBytes(qsizetype bytes) { maxData_ = bytes; }
    // Adds received bytes; nothing is framed until takeReply.
    void feed(QByteArrayView bytes);
    // The next whole reply, framed with the expectation in force when it
    // began; nothing while it is incomplete. Take replies one at a time and
    // set the expectation for the following one in between.
    std::optional<Pop3Reply> takeReply();
    // Forgets every byte and the expectation (a new connection).
    void reset();

private:
    enum class Part { Status, Data };
    // Handles one complete line (`cut`: it lost bytes beyond the cap);
    // true when it ends the reply.
    bool completeLine(QByteArrayView line, bool cut);
    void appendToLine(QByteArrayView bytes);
    // The most bytes of a line kept for the part under way.
    qsizetype lineCap() const;

    qsizetype maxData_;
    QByteArray raw_;        // fed, not yet framed
    qsizetype rawPos_ = 0;  // first unframed byte of raw_
    QByteArray line_;       // the line being collected
    bool lineCut_ = false;  // line_ lost bytes beyond the cap
    Part part_ = Part::Status;
    bool multiLine_ = false;
    Pop3Reply reply_;
};
