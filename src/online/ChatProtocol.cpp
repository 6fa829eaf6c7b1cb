#include "online/ChatProtocol.h"

#include "platform/TextFile.h"

namespace ChatProtocol {

namespace {

// The characters windows-1252 places at 0x80 to 0x9F.
const QString kCp1252High = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");

bool inCp1252(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF) || kCp1252High.contains(c);
}

// Windows-1252 bytes of text that sanitized() has already cleaned: a
// character the code page lacks goes out as "?" (the encoder would put a
// control byte in its place), and the bytes that could end or start a
// message are dropped once more, whatever the encoder made of the text.
QByteArray wireBytes(const QString &text)
{
    QString mapped = text;
    for (QChar &c : mapped)
        if (!inCp1252(c))
            c = QLatin1Char('?');
    QByteArray bytes = encodeWindows1252(mapped);
    bytes.removeIf([](char b) {
        const auto u = static_cast<unsigned char>(b);
        return u < 0x20 || u == 0x7F || u == static_cast<unsigned char>(Separator);
    });
    return bytes;
}

} // namespace

QString sanitized(const QString &typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QChar(0x00A0) || c.category() == QChar::Other_Control)
            continue;
        out += c;
    }
    return out;
}

QByteArray nickAnnouncement(const QString &nick) { return "nik" + wireBytes(sanitized(nick)); }

QByteArray chatLine(const QString &nick, const QString &line)
{
    return "say<" + wireBytes(sanitized(nick)) + "> " + wireBytes(sanitized(line));
}

QByteArray versionReply(const QString &version) { return "ver" + wireBytes(sanitized(version)); }

QByteArray probeReply() { return QByteArray("spl") + Separator; }

QString echoLine(const QString &nick, const QString &line)
{
    return QLatin1Char('<') + sanitized(nick) + QStringLiteral("> ") + sanitized(line);
}

ServerMessage parseServerMessage(const QByteArray &message)
{
    const QString text = decodeWindows1252(message);
    if (text.size() < 3)
        return {};
    const QString command = text.left(3).toLower();
    ServerMessage m;
    m.argument = text.mid(3);
    if (command == QLatin1String("nik"))
        m.command = Command::Nik;
    else if (command == QLatin1String("cls"))
        m.command = Command::Cls;
    else if (command == QLatin1String("nok"))
        m.command = Command::Refused;
    else if (command == QLatin1String("ver"))
        m.command = Command::Version;
    else if (command == QLatin1String("spl"))
        m.command = Command::Probe;
    else if (command == QLatin1String("ni+"))
        m.command = Command::UserIn;
    else if (command == QLatin1String("ni-"))
        m.command = Command::UserOut;
    else if (command == QLatin1String("say"))
        m.command = Command::Say;
    else
        m.command = Command::Other;
    return m;
}

} // namespace ChatProtocol
