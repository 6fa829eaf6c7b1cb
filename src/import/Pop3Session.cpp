/*
 * Drives the POP3 dialogue as a state machine. received feeds the reply reader and calls act once
 * for each complete reply. act advances state_ from the greeting through CAPA and STLS, USER,
 * PASS, STAT and RETR to QUIT, pushing Send, Notice and outcome events into the caller's vector.
 * Retrieval runs from first_ to count_ through retrieved, which stops early once the check's byte
 * cap is used up. The reader's multi-line expectation and data cap are set just before each
 * command whose reply needs them.
 */
#include "import/Pop3Session.h"

#include "platform/TextFile.h"

#include <algorithm>

namespace {

// The text as UTF-8 without the characters that would end a command line.
QByteArray commandArgument(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return bytes;
}

void wipe(QByteArray &secret)
{
    // The bytes are zero-filled before the array is cleared.
    secret.fill('\0');
    secret.clear();
}

// A size as the notices give it: whole megabytes, or bytes below one.
QString sizeText(qsizetype bytes)
{
    // Megabytes come from integer division: 33554432 gives "32 MB", and 1500000 gives "1 MB".
    return bytes >= 1024 * 1024 ? QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB")
                                : QString::number(bytes) + QStringLiteral(" bytes");
}

} // namespace

qint16 pop3StatusCount(QByteArrayView status)
{
    qint32 count = 0;
    // Index 4 is the first character after "+OK ". The count is clamped at MaxMessages after each
    // digit, so "+OK 99999" gives 32767 and a long number overflows neither qint32 nor the qint16
    // result.
    for (qsizetype i = 4; i < status.size(); ++i) {
        const char c = status.at(i);
        if (c < '0' || c > '9')
            break;
        count = std::min<qint32>(count * 10 + (c - '0'), Pop3Session::MaxMessages);
    }
    return qint16(count);
}

bool pop3OffersStls(QByteArrayView capabilities)
{
    for (const QByteArray &line : capabilities.toByteArray().split('\n')) {
        // Only the first word of each line is compared, case-insensitively. trimmed also drops the
        // CR that comes before the LF.
        const QByteArray word = line.trimmed().split(' ').value(0);
        if (word.compare("STLS", Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// maxRetrieved is raised to at least 1, so a check with mail asks for at least the newest message.
Pop3Session::Pop3Session(qsizetype maxMessageBytes, qsizetype maxCheckBytes, qint16 maxRetrieved)
    : reader_(maxMessageBytes), maxMessageBytes_(maxMessageBytes), maxCheckBytes_(maxCheckBytes),
      maxRetrieved_(std::max<qint16>(1, maxRetrieved))
{
}

QString Pop3Session::olderLeftNotice(qint16 count, qint16 first)
{
    // With count 250 and first 51, the numbers shown are 250, 200 read and 50 left.
    return QStringLiteral("El buzón tiene %1 mensajes; se leen los %2 últimos y los %3 anteriores se quedan en el "
                          "servidor.")
        .arg(count)
        .arg(count - first + 1)
        .arg(first - 1);
}

QString Pop3Session::checkBytesNotice(qsizetype maxCheckBytes, qint16 from, qint16 to)
{
    return QStringLiteral("Se ha llegado al límite de %1 de una comprobación: los mensajes %2 a %3 se quedan en el "
                          "servidor.")
        .arg(sizeText(maxCheckBytes))
        .arg(from)
        .arg(to);
}

QString Pop3Session::messageTooLargeNotice(qsizetype maxMessageBytes, qint16 number)
{
    return QStringLiteral("El mensaje %1 pasa de %2 y se queda en el servidor.")
        .arg(number)
        .arg(sizeText(maxMessageBytes));
}

QString Pop3Session::passwordInClearNotice()
{
    return QStringLiteral("La clave se ha enviado sin cifrar: el servidor no ofrece TLS ni STLS.");
}

void Pop3Session::start(const QString &user, const QString &password, bool encrypted)
{
    // The reader is reset so that bytes and an expectation from an earlier connection are dropped.
    // The data cap returns to the message cap because retrieve lowers it for each message.
    reader_.reset();
    reader_.setMaxDataBytes(maxMessageBytes_);
    state_ = Connecting;
    count_ = 0;
    number_ = 0;
    first_ = 0;
    bytes_ = 0;
    encrypted_ = encrypted;
    passwordInClear_ = false;
    user_ = commandArgument(user);
    wipe(password_);
    password_ = commandArgument(password);
}

std::vector<Pop3Session::Event> Pop3Session::received(QByteArrayView bytes)
{
    std::vector<Event> events;
    // Bytes that arrive while TLS is starting are not fed; tlsStarted resets the reader in any
    // case.
    if (state_ == Ended || state_ == TlsStarting)
        return events;
    reader_.feed(bytes);
    // The state is checked again after each reply, so replies already buffered behind a StartTls
    // or the end are left unread.
    while (state_ != Ended && state_ != TlsStarting) {
        const std::optional<Pop3Reply> reply = reader_.takeReply();
        if (!reply)
            break;
        act(*reply, events);
    }
    return events;
}

std::vector<Pop3Session::Event> Pop3Session::tlsStarted()
{
    std::vector<Event> events;
    if (state_ != TlsStarting)
        return events;
    encrypted_ = true;
    // Whatever came in the clear after the server's yes is not trusted.
    reader_.reset();
    sendUser(events);
    return events;
}

void Pop3Session::send(std::vector<Event> &events, const QByteArray &line)
{
    events.push_back({Event::Kind::Send, line + "\r\n", nullptr, {}});
}

void Pop3Session::notice(std::vector<Event> &events, const QString &text)
{
    events.push_back({Event::Kind::Notice, {}, nullptr, text});
}

void Pop3Session::fail(std::vector<Event> &events, const Pop3Reply &reply)
{
    state_ = Ended;
    wipe(password_);
    events.push_back({Event::Kind::Pop3Error, reply.status, nullptr, {}});
}

void Pop3Session::sendUser(std::vector<Event> &events)
{
    send(events, "USER " + user_);
    state_ = UserSent;
}

void Pop3Session::retrieve(std::vector<Event> &events)
{
    // What is left of the check's bytes bounds the message too.
    reader_.setMaxDataBytes(std::min(maxMessageBytes_, maxCheckBytes_ - bytes_));
    // The multi-line expectation holds for one reply only, so it is set again before every RETR.
    // For example, with 4 MB per message and 1 MB left of the check, the reply is read with a 1 MB
    // cap.
    reader_.expectMultiLine();
    send(events, "RETR " + QByteArray::number(number_));
}

void Pop3Session::quit(std::vector<Event> &events)
{
    send(events, "QUIT");
    state_ = QuitSent;
}

void Pop3Session::act(const Pop3Reply &reply, std::vector<Event> &events)
{
    // A server that does not know CAPA offers no STLS either: the login
    // goes on in the clear.
    if (state_ == CapaSent && !reply.positive && !reply.oversized) {
        sendUser(events);
        return;
    }
    // A retrieval refused by the server is as much a refusal as any other:
    // no message data follows it.
    if (!reply.positive || (reply.oversized && state_ != Retrieving && state_ != CapaSent)) {
        fail(events, reply);
        return;
    }
    switch (state_) {
    case Connecting:
        count_ = 0;
        if (encrypted_) {
            sendUser(events);
        } else {
            // CAPA answers with several lines, so the reader must expect them before the reply can
            // arrive.
            reader_.expectMultiLine();
            send(events, "CAPA");
            state_ = CapaSent;
        }
        break;
    case CapaSent:
        if (!reply.oversized && pop3OffersStls(reply.data)) {
            send(events, "STLS");
            state_ = StlsSent;
        } else {
            sendUser(events);
        }
        break;
    case StlsSent:
        state_ = TlsStarting;
        events.push_back({Event::Kind::StartTls, {}, nullptr, {}});
        break;
    case UserSent: {
        // password_ is wiped before the send and the joined line after it. The Send event carries
        // its own array, built by adding CR LF.
        QByteArray line = "PASS " + password_;
        wipe(password_);
        send(events, line);
        wipe(line);
        if (!encrypted_) {
            passwordInClear_ = true;
            notice(events, passwordInClearNotice());
        }
        state_ = PassSent;
        break;
    }
    case PassSent:
        send(events, "STAT");
        state_ = StatusAsked;
        break;
    case StatusAsked:
        count_ = pop3StatusCount(reply.status);
        if (count_ < 1) {
            send(events, "QUIT");
            events.push_back({Event::Kind::NoMail, {}, nullptr, {}});
            state_ = QuitSent;
        } else {
            // The newest messages are the ones the server numbers last.
            first_ = qint16(std::max(1, count_ - maxRetrieved_ + 1));
            if (first_ > 1)
                notice(events, olderLeftNotice(count_, first_));
            number_ = first_;
            state_ = Retrieving;
            retrieve(events);
        }
        break;
    case Retrieving:
        retrieved(reply, events);
        break;
    case QuitSent:
        state_ = Ended;
        events.push_back({Event::Kind::QuitAnswered, {}, nullptr, {}});
        break;
    default:
        break;
    }
}

void Pop3Session::retrieved(const Pop3Reply &reply, std::vector<Event> &events)
{
    if (reply.oversized) {
        // Cut by what was left of the check's bytes: the rest stays.
        if (maxCheckBytes_ - bytes_ < maxMessageBytes_) {
            notice(events, checkBytesNotice(maxCheckBytes_, number_, count_));
            quit(events);
            return;
        }
        notice(events, messageTooLargeNotice(maxMessageBytes_, number_));
    } else {
        // Only messages read whole add to bytes_; a passed-over message adds nothing.
        bytes_ += reply.data.size();
        auto message = std::make_shared<CMessage>();
        try {
            // The bytes are turned into text as windows-1252 before the split into header and
            // body.
            message->CreateFromText(decodeWindows1252(reply.data));
            events.push_back({Event::Kind::Message, {}, std::move(message), {}});
        } catch (const MailMessageError &) {
            // A text without an empty line is not a message.
        }
    }
    // After the last number the check quits. A check whose bytes reached the cap first names the
    // messages it leaves, from the next number to count_.
    if (number_ >= count_) {
        quit(events);
    } else if (bytes_ >= maxCheckBytes_) {
        notice(events, checkBytesNotice(maxCheckBytes_, qint16(number_ + 1), count_));
        quit(events);
    } else {
        ++number_;
        retrieve(events);
    }
}
