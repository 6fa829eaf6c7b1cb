/*
 * Frames POP3 replies from fed bytes. feed appends to raw_, and takeReply cuts raw_ at each LF and
 * passes each complete line to completeLine. completeLine switches part_ from status to data and
 * back, and builds reply_. A line without its LF yet waits in line_ across calls, so raw_ and its
 * read position, line_, part_ and reply_ all carry state between feeds.
 */
#include "import/Pop3Reply.h"

#include <algorithm>

Pop3ReplyReader::Pop3ReplyReader(qsizetype maxDataBytes) : maxData_(maxDataBytes) {}

void Pop3ReplyReader::feed(QByteArrayView bytes)
{
    // raw_ is dropped only once takeReply has framed all of it; bytes behind a reply that was
    // already returned stay for the next takeReply.
    if (rawPos_ > 0 && rawPos_ == raw_.size()) {
        raw_.clear();
        rawPos_ = 0;
    }
    raw_.append(bytes);
}

void Pop3ReplyReader::reset()
{
    raw_.clear();
    rawPos_ = 0;
    line_.clear();
    lineCut_ = false;
    part_ = Part::Status;
    multiLine_ = false;
    reply_ = {};
}

qsizetype Pop3ReplyReader::lineCap() const
{
    // A line longer than the longest thing kept cannot be a status or the
    // closing dot; only its start is kept, to be reported or dropped.
    return part_ == Part::Status ? MaxStatusBytes : maxData_ + 1;
}

void Pop3ReplyReader::appendToLine(QByteArrayView bytes)
{
    // room is clamped at 0 because line_ may already be at the cap. For example, a status line
    // with 4000 bytes kept and 200 more arriving keeps 96 of them and marks the line cut.
    const qsizetype room = std::max<qsizetype>(0, lineCap() - line_.size());
    if (bytes.size() > room)
        lineCut_ = true;
    line_.append(bytes.first(std::min(room, bytes.size())));
}

std::optional<Pop3Reply> Pop3ReplyReader::takeReply()
{
    while (rawPos_ < raw_.size()) {
        const qsizetype end = raw_.indexOf('\n', rawPos_);
        if (end < 0) {
            appendToLine(QByteArrayView(raw_).sliced(rawPos_));
            raw_.clear();
            rawPos_ = 0;
            return std::nullopt;
        }
        const QByteArrayView piece = QByteArrayView(raw_).sliced(rawPos_, end - rawPos_);
        rawPos_ = end + 1;
        bool ended;
        if (line_.isEmpty() && !lineCut_) {
            // The whole line came in one feed: it is read where it lies, as
            // a mail of a million short lines makes every copy count.
            const qsizetype cap = lineCap();
            ended = completeLine(piece.first(std::min(cap, piece.size())), piece.size() > cap);
        } else {
            appendToLine(piece);
            ended = completeLine(line_, lineCut_);
            line_.clear();
            lineCut_ = false;
        }
        if (ended) {
            Pop3Reply done = std::move(reply_);
            reply_ = {};
            return done;
        }
    }
    return std::nullopt;
}

bool Pop3ReplyReader::completeLine(QByteArrayView line, bool cut)
{
    // A cut line has lost its end, so a CR there is data and not a line end.
    if (!cut && line.endsWith('\r'))
        line.chop(1);

    if (part_ == Part::Status) {
        reply_.status = line.toByteArray();
        reply_.positive = line.startsWith('+');
        reply_.oversized = cut;
        const bool data = multiLine_ && reply_.positive;
        multiLine_ = false;
        if (!data)
            return true;
        part_ = Part::Data;
        return false;
    }

    if (!cut && line == ".") {
        part_ = Part::Status;
        return true;
    }
    if (reply_.oversized)
        return false;
    if (line.startsWith('.'))
        line = line.sliced(1);
    // The +2 counts the CR LF appended below. Once over the cap the data is cleared, and the
    // oversized flag makes every later line up to the closing dot be passed over.
    if (cut || reply_.data.size() + line.size() + 2 > maxData_) {
        reply_.oversized = true;
        reply_.data.clear();
        return false;
    }
    reply_.data.append(line);
    reply_.data.append("\r\n", 2);
    return false;
}
