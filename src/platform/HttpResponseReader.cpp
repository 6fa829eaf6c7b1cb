/*
 * Decodes one HTTP/1.x response from bytes that arrive in arbitrary pieces, using a step machine
 * in run() that consumes pending_ from the offset at_. feed() appends the new bytes, runs the
 * machine as far as the buffered bytes allow, then drops what was consumed. nextLine() cuts lines
 * under a byte budget, and endOfHead() picks the body's framing from the final head. fail() and
 * complete() both move to Step::Done, after which feed() and closed() do nothing.
 */
#include "platform/HttpResponseReader.h"

#include <algorithm>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The characters of a header field name.
bool isTokenChar(char c)
{
    if (isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The items of a comma-separated field value, trimmed, empty ones dropped.
QList<QByteArrayView> listItems(QByteArrayView value)
{
    QList<QByteArrayView> items;
    while (true) {
        const qsizetype comma = value.indexOf(',');
        // The item before the next comma, or the whole rest when no comma is left; for example "5,
        // ,5" gives the two items "5" and "5".
        const QByteArrayView item = trimmed(comma < 0 ? value : value.first(comma));
        if (!item.isEmpty())
            items << item;
        if (comma < 0)
            return items;
        value = value.sliced(comma + 1);
    }
}

// A decimal count of bytes, or -1.
qint64 decimalCount(QByteArrayView text)
{
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        // The bound is checked before multiplying, so value * 10 + 9 always fits; values close to
        // the maximum are refused rather than wrapped.
        if (!isDigit(c) || value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

void HttpResponseReader::feed(QByteArrayView bytes)
{
    if (step_ == Step::Done || bytes.isEmpty())
        return;
    // Bytes are appended after any unread tail of earlier feeds, so a line split across two feeds
    // is read whole.
    pending_.append(bytes);
    run();
    if (step_ == Step::Done) {
        // Once the response is done, any bytes after it are dropped, and later feeds are ignored
        // by the check above.
        pending_.clear();
        at_ = scanned_ = 0;
    } else if (at_ > 0) {
        // Consumed bytes are removed, so at_ returns to 0; scanned_ counts from at_, so it stays
        // valid after the removal.
        pending_.remove(0, at_);
        at_ = 0;
    }
}

void HttpResponseReader::closed()
{
    if (step_ == Step::Done)
        return;
    if (step_ == Step::UntilClose &&
        (bodyBytes_ == 0 || lastBodyByte_ == '\n' || lastBodyByte_ == '\r'))
        complete();
    else
        fail();
}

QByteArray HttpResponseReader::header(QByteArrayView name) const
{
    // Stored names are already lower case, so lowering the wanted name makes the match
    // case-insensitive; two "Content-Length: 5" fields give "5, 5".
    const QByteArray wanted = name.toByteArray().toLower();
    QByteArray value;
    for (const auto &[fieldName, fieldValue] : headers_) {
        if (fieldName != wanted)
            continue;
        if (!value.isEmpty())
            value += ", ";
        value += fieldValue;
    }
    return value;
}

bool HttpResponseReader::hasHeader(QByteArrayView name) const
{
    const QByteArray wanted = name.toByteArray().toLower();
    return std::any_of(headers_.cbegin(), headers_.cend(), [&](const auto &field) { return field.first == wanted; });
}

QByteArray HttpResponseReader::takeBody()
{
    QByteArray taken;
    taken.swap(body_);
    return taken;
}

void HttpResponseReader::run()
{
    QByteArrayView line;
    while (true) {
        // Recomputed on each pass, because the previous step may have consumed bytes.
        const qsizetype available = pending_.size() - at_;
        switch (step_) {
        case Step::StatusLine:
            // The budget shrinks by lineBytes_, so MaxHeadBytes caps the status line and all
            // header lines together, not each line alone.
            if (!nextLine(MaxHeadBytes - lineBytes_, line))
                return;
            if (!readStatusLine(line))
                return fail();
            step_ = Step::HeaderLine;
            break;
        case Step::HeaderLine:
            if (!nextLine(MaxHeadBytes - lineBytes_, line))
                return;
            if (line.isEmpty())
                endOfHead();
            else if (!readHeaderLine(line, true))
                return fail();
            break;
        case Step::LengthBody: {
            // remaining_ may exceed what is buffered; with 10 bytes left and 4 available, 4 are
            // taken, 6 remain, and the machine waits for the next feed.
            const qsizetype count = qsizetype(std::min<qint64>(remaining_, available));
            takeBodyBytes(count);
            remaining_ -= count;
            if (remaining_ == 0)
                complete();
            return;
        }
        case Step::ChunkSize:
            if (!nextLine(MaxChunkLineBytes, line))
                return;
            if (!readChunkSize(line))
                return fail();
            // A zero size marks the last chunk; lineBytes_ is reset so the trailer part gets its
            // own MaxHeadBytes budget.
            if (remaining_ == 0) {
                lineBytes_ = 0;
                step_ = Step::TrailerLine;
            } else {
                step_ = Step::ChunkData;
            }
            break;
        case Step::ChunkData: {
            const qsizetype count = qsizetype(std::min<qint64>(remaining_, available));
            takeBodyBytes(count);
            remaining_ -= count;
            if (remaining_ > 0)
                return;
            step_ = Step::ChunkDataEnd;
            break;
        }
        case Step::ChunkDataEnd:
            // The line end that closes a chunk's data.
            if (available == 0)
                return;
            // A bare LF is accepted like CRLF; a CR that is the last buffered byte waits for the
            // next feed before it is judged.
            if (pending_.at(at_) == '\n') {
                at_ += 1;
            } else if (pending_.at(at_) == '\r') {
                if (available < 2)
                    return;
                if (pending_.at(at_ + 1) != '\n')
                    return fail();
                at_ += 2;
            } else {
                return fail();
            }
            step_ = Step::ChunkSize;
            break;
        case Step::TrailerLine:
            if (!nextLine(MaxHeadBytes - lineBytes_, line))
                return;
            if (line.isEmpty())
                complete();
            else if (!readHeaderLine(line, false))
                return fail();
            break;
        case Step::UntilClose:
            // Everything buffered is body; only closed() can decide where the body ends.
            takeBodyBytes(available);
            return;
        case Step::Done:
            return;
        }
    }
}

// The next line of at most `budget` bytes with its line end, without the
// line end. False while the line is still coming, or when it fails.
bool HttpResponseReader::nextLine(qsizetype budget, QByteArrayView &line)
{
    // The search resumes past the bytes already searched in earlier feeds, so a long line arriving
    // in small pieces is not rescanned each time.
    const qsizetype end = pending_.indexOf('\n', at_ + scanned_);
    if (end < 0) {
        scanned_ = pending_.size() - at_;
        // The line end would still have to come, so unterminated bytes that already fill the
        // budget can only make a line that is too long.
        if (scanned_ >= budget)
            fail();
        return false;
    }
    // Counts the LF; "HTTP/1.1 200 OK\r\n" is 17 bytes, and the line returned is its first 15.
    const qsizetype length = end - at_ + 1;
    if (length > budget) {
        fail();
        return false;
    }
    line = QByteArrayView(pending_).sliced(at_, length - 1);
    if (line.endsWith('\r'))
        line.chop(1);
    // A CR anywhere but just before the LF, or a NUL byte, makes the line fail.
    if (line.contains('\r') || line.contains('\0')) {
        fail();
        return false;
    }
    at_ = end + 1;
    scanned_ = 0;
    lineBytes_ += length;
    return true;
}

// "HTTP/1.x NNN reason"; the reason may be missing.
bool HttpResponseReader::readStatusLine(QByteArrayView line)
{
    // "HTTP/1.1 200" is exactly 12 bytes: the minor version digit at 7, a space at 8, the code at
    // 9 to 11.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line.at(7)) || line.at(8) != ' ')
        return false;
    if (!isDigit(line.at(9)) || !isDigit(line.at(10)) || !isDigit(line.at(11)))
        return false;
    if (line.size() > 12 && line.at(12) != ' ')
        return false;
    minorVersion_ = line.at(7) - '0';
    status_ = (line.at(9) - '0') * 100 + (line.at(10) - '0') * 10 + (line.at(11) - '0');
    return status_ >= 100 && status_ <= 599;
}

// "name: value". A line that continues the previous one (it starts with a
// blank) is refused, as is a blank before the colon.
bool HttpResponseReader::readHeaderLine(QByteArrayView line, bool keep)
{
    const qsizetype colon = line.indexOf(':');
    // A colon at 0 means an empty name. A leading blank or a blank before the colon fails the
    // token check below.
    if (colon <= 0)
        return false;
    const QByteArrayView name = line.first(colon);
    if (!std::all_of(name.begin(), name.end(), isTokenChar))
        return false;
    // Trailer lines pass through with keep false: they are checked but not stored.
    if (keep)
        headers_.append({name.toByteArray().toLower(), trimmed(line.sliced(colon + 1)).toByteArray()});
    return true;
}

void HttpResponseReader::endOfHead()
{
    lineBytes_ = 0;
    // lineBytes_ is reset, so each head, interim or final, has its own budget.
    if (status_ < 200) {
        // An interim answer: the final one follows. A switch to another
        // protocol was never asked for.
        if (status_ == 101)
            return fail();
        // The interim head's fields are dropped, so header() only ever sees the final answer's
        // fields.
        status_ = 0;
        headers_.clear();
        step_ = Step::StatusLine;
        return;
    }
    state_ = State::Body;
    if (status_ == 204 || status_ == 304) {
        framing_ = Framing::None;
        return complete();
    }
    if (hasHeader("transfer-encoding")) {
        // Overrides any Content-Length. Only chunked alone can be read; a
        // 1.0 answer may not use it at all.
        const QList<QByteArrayView> codings = listItems(header("transfer-encoding"));
        // "gzip, chunked" gives two items and fails, as does a chunked body in an HTTP/1.0 answer.
        if (minorVersion_ == 0 || codings.size() != 1 || codings.front().compare("chunked", Qt::CaseInsensitive) != 0)
            return fail();
        framing_ = Framing::Chunked;
        step_ = Step::ChunkSize;
        return;
    }
    if (hasHeader("content-length")) {
        // Repeated values must agree.
        const QByteArray value = header("content-length");
        const QList<QByteArrayView> items = listItems(value);
        // "5, 5" gives 5, "5, 6" gives -1, and a value with no items (", ") gives -1.
        qint64 length = items.isEmpty() ? -1 : decimalCount(items.front());
        for (const QByteArrayView item : items) {
            if (decimalCount(item) != length)
                length = -1;
        }
        if (length < 0)
            return fail();
        framing_ = Framing::Length;
        remaining_ = length;
        if (length == 0)
            return complete();
        step_ = Step::LengthBody;
        return;
    }
    framing_ = Framing::UntilClose;
    step_ = Step::UntilClose;
}

// A hexadecimal size, then blanks and chunk extensions, which are dropped.
bool HttpResponseReader::readChunkSize(QByteArrayView line)
{
    qint64 size = 0;
    qsizetype digits = 0;
    // For "1a;name=x", two digits give 26; the rest ";name=x" starts with ';' and is accepted.
    for (; digits < line.size() && hexValue(line.at(digits)) >= 0; ++digits) {
        // Checked before the shift, so size * 16 + 15 never overflows.
        if (size > (std::numeric_limits<qint64>::max() >> 4))
            return false;
        size = size * 16 + hexValue(line.at(digits));
    }
    if (digits == 0)
        return false;
    const QByteArrayView rest = trimmed(line.sliced(digits));
    if (!rest.isEmpty() && rest.front() != ';')
        return false;
    remaining_ = size;
    return true;
}

void HttpResponseReader::takeBodyBytes(qsizetype count)
{
    if (count <= 0)
        return;
    body_.append(pending_.constData() + at_, count);
    // Kept for closed(), which judges a close-ended body by its last byte.
    lastBodyByte_ = pending_.at(at_ + count - 1);
    bodyBytes_ += count;
    at_ += count;
}

void HttpResponseReader::fail()
{
    // Step::Done makes run() return on its next pass, and feed() and closed() ignore everything
    // after it.
    state_ = State::Failed;
    step_ = Step::Done;
}

void HttpResponseReader::complete()
{
    state_ = State::Complete;
    step_ = Step::Done;
}
