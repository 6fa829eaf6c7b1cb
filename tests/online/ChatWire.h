// How the chat tests write what crosses the wire, so that a case reads on one
// line: the separator as "|" and CR LF as "~".
#pragma once

#include <QByteArray>
#include <QString>

inline const QString kChatVersion = QStringLiteral("Tolvena Pelmaro 2.007 - Revisión  1");

inline QByteArray wire(QByteArray text)
{
    text.replace('|', '\xA0');
    return text;
}

inline QString lines(QString text) { return text.replace(QLatin1Char('~'), QStringLiteral("\r\n")); }
