// Reads one HTTP/1.x response from the bytes a connection delivers, in
// whatever pieces they arrive: the status line, the header fields and the
// body in its framing, which is a Content-Length, the chunked transfer coding
// (chunk extensions and trailer fields are read and dropped) or everything
// up to the close of the connection. It knows no socket: the caller feeds it
// what it reads and tells it when the peer has closed.
//
// The reader is strict where a lax reading could take a cut or garbled reply
// for a whole one, and lenient only on line ends (a bare LF ends a line as
// CRLF does). Interim 1xx answers before the final one are skipped.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

class HttpResponseReader {
public:
    enum class State {
        Head,     // the status line and header fields are still coming
        Body,     // the head is read; the body is still coming
        Complete, // the whole response is read and its end verified
        Failed,   // not a well-formed response, or cut before its end
    };
    enum class Framing {
        Unknown,    // the head is not read yet
        None,       // a status that has no body (204, 304)
        Length,     // Content-Length
        Chunked,    // chunked transfer coding
        UntilClose, // the close of the connection ends the body
    };

    // Longest head (status line and header fields) and longest trailer part
    // accepted, and longest chunk-size line.
    static constexpr qsizetype MaxHeadBytes = 64 * 1024;
    static constexpr qsizetype MaxChunkLineBytes = 4096;

    // Reads the next bytes of the connection. Bytes after a complete
    // response, or after a failure, are ignored.
    void feed(QByteArrayView bytes);
    // The peer has closed the connection: a response still coming fails,
    // unless its body ends at the close. Such a body cannot tell a cut from
    // its end, so it counts as complete only when it is empty or its last
    // byte is a line end.
    void closed();

    State state() const { return state_; }
    bool headRead() const { return state_ == State::Body || state_ == State::Complete; }
    // The final status code, once the head is read (0 before).
    int status() const { return headRead() ? status_ : 0; }
    Framing framing() const { return framing_; }
    // The value of a header field of the final answer, its name compared
    // without case; a field given more than once has its values joined with
    // ", ". Empty when absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // The body bytes decoded since the last call.
    QByteArray takeBody();

private:
    enum class Step { StatusLine, HeaderLine, LengthBody, ChunkSize, ChunkData, ChunkDataEnd, TrailerLine, UntilClose, Done };

    void run();
    bool nextLine(qsizetype limit, QByteArrayView &line);
    bool readStatusLine(QByteArrayView line);
    bool readHeaderLine(QByteArrayView line, bool keep);
    void endOfHead();
    bool readChunkSize(QByteArrayView line);
    void takeBodyBytes(qsizetype count);
    void fail();
    void complete();

    State state_ = State::Head;
    Step step_ = Step::StatusLine;
    Framing framing_ = Framing::Unknown;
    int status_ = 0;
    int minorVersion_ = 0;
    QList<QPair<QByteArray, QByteArray>> headers_; // lower-case name, value
    QByteArray pending_;        // bytes received and not yet read
    qsizetype at_ = 0;          // first unread byte of pending_
    qsizetype scanned_ = 0;     // bytes after at_ already searched for a line end
    qsizetype lineBytes_ = 0;   // bytes of the head or trailer part read so far
    qint64 remaining_ = 0;      // bytes left in the body or the current chunk
    QByteArray body_;           // decoded and not yet taken
    qint64 bodyBytes_ = 0;      // decoded so far, taken or not
    char lastBodyByte_ = 0;
};
