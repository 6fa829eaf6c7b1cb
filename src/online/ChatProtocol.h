// The chat's wire format: single-byte windows-1252 text, each message a
// three-letter command followed by its argument, the messages of one arrival
// separated by the byte 0xA0. These functions build what the client sends
// and read one message the server sent; none of them touches a socket.
#pragma once

#include <QByteArray>
#include <QString>

namespace ChatProtocol {

// The port of the chat server unless the settings name another.
inline constexpr quint16 DefaultPort = 6000;
// The byte that separates the server's messages and ends the probe reply.
inline constexpr char Separator = '\xA0';

// What the user typed, made safe to put on the wire: the separator (U+00A0)
// and every control character are taken out, so that a nick or a line can
// never carry a second command. Blanks stay where they are.
QString sanitized(const QString &typed);

// The messages the client sends, as bytes. The nick and the line are
// sanitised here; none of them ends with a separator except the probe reply.
QByteArray nickAnnouncement(const QString &nick);                   // "nik" + nick
QByteArray chatLine(const QString &nick, const QString &line);      // "say<" + nick + "> " + line
QByteArray versionReply(const QString &version);                    // "ver" + version
QByteArray probeReply();                                            // "spl" + 0xA0

// The line the log shows for a line the user sent: "<" + nick + "> " + line.
QString echoLine(const QString &nick, const QString &line);

enum class Command {
    Ignored,  // shorter than three characters
    Nik,      // "nik": nothing
    Cls,      // "cls": nothing
    Refused,  // "nok": the nick is in use
    Version,  // "ver": asks for the version
    Probe,    // "spl": asks for the probe reply
    UserIn,   // "ni+": a nick joined
    UserOut,  // "ni-": a nick left
    Say,      // "say": a line for the log
    Other,    // any other command: nothing
};

struct ServerMessage {
    Command command = Command::Ignored;
    QString argument; // the message from its fourth character on
};

// Reads one message (its separator already taken off): the command is its
// first three characters without regard to case, the rest its argument.
ServerMessage parseServerMessage(const QByteArray &message);

} // namespace ChatProtocol
