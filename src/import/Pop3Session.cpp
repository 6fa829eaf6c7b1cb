#include "import/Pop3Session.h"

#include "platform/TextFile.h"

#include <algorithm>
#include <memory>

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
    secret.fill('\0');
    secret.clear();
}

} // namespace

qint16 pop3StatusCount(QByteArrayView status)
{
    qint32 count = 0;
    for (qsizetype i = 4; i < status.size(); ++i) {
        const char c = status.at(i);
        if (c < '0' || c > '9')
            break;
        count = std::min<qint32>(count * 10 + (c - '0'), Pop3Session::MaxMessages);
    }
    return qint16(count);
}

Pop3Session::Pop3Session(qsizetype maxMessageBytes) : reader_(maxMessageBytes) {}

void Pop3Session::start(const QString &user, const QString &password)
{
    reader_.reset();
    state_ = Connecting;
    count_ = 0;
    number_ = 0;
    messages_ = CMessages();
    user_ = commandArgument(user);
    wipe(password_);
    password_ = commandArgument(password);
}

std::vector<Pop3Session::Event> Pop3Session::received(QByteArrayView bytes)
{
    std::vector<Event> events;
    if (state_ == Ended)
        return events;
    reader_.feed(bytes);
    while (state_ != Ended) {
        const std::optional<Pop3Reply> reply = reader_.takeReply();
        if (!reply)
            break;
        act(*reply, events);
    }
    return events;
}

void Pop3Session::send(std::vector<Event> &events, const QByteArray &line)
{
    events.push_back({Event::Kind::Send, line + "\r\n"});
}

void Pop3Session::fail(std::vector<Event> &events, const Pop3Reply &reply)
{
    state_ = Ended;
    wipe(password_);
    events.push_back({Event::Kind::Pop3Error, reply.status});
}

void Pop3Session::retrieve(std::vector<Event> &events)
{
    reader_.expectMultiLine();
    send(events, "RETR " + QByteArray::number(number_));
}

void Pop3Session::act(const Pop3Reply &reply, std::vector<Event> &events)
{
    // A retrieval refused by the server is as much a refusal as any other:
    // no message data follows it.
    if (!reply.positive || (reply.oversized && state_ != Retrieving)) {
        fail(events, reply);
        return;
    }
    switch (state_) {
    case Connecting:
        count_ = 0;
        send(events, "USER " + user_);
        state_ = UserSent;
        break;
    case UserSent: {
        QByteArray line = "PASS " + password_;
        wipe(password_);
        send(events, line);
        wipe(line);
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
            events.push_back({Event::Kind::NoMail, {}});
            state_ = QuitSent;
        } else {
            number_ = 1;
            retrieve(events);
            state_ = Retrieving;
        }
        break;
    case Retrieving:
        storeMessage(reply);
        if (number_ >= count_) {
            send(events, "QUIT");
            state_ = QuitSent;
        } else {
            ++number_;
            retrieve(events);
        }
        break;
    case QuitSent:
        state_ = Ended;
        events.push_back({Event::Kind::QuitAnswered, {}});
        break;
    default:
        break;
    }
}

void Pop3Session::storeMessage(const Pop3Reply &reply)
{
    if (reply.oversized)
        return;
    auto message = std::make_shared<CMessage>();
    try {
        message->CreateFromText(decodeWindows1252(reply.data));
    } catch (const MailMessageError &) {
        return;
    }
    messages_.Add(message);
}
