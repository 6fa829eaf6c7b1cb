/*
 * Converts between text and file bytes: windows-1252 for the program's own files, and UTF-8 for
 * other programs' bytes when they are valid UTF-8. Lines are split by forEachLine, and writes go
 * through replaceFile.
 */
#include "platform/TextFile.h"

#include "platform/PrivateFile.h"

#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

QString decodeWindows1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    // Without that codec, Latin-1 stands in.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encodeWindows1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

QString decodeUtf8OrWindows1252(const QByteArray &bytes)
{
    return QByteArrayView(bytes).isValidUtf8() ? decodeUtf8(bytes) : decodeWindows1252(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    // With endIsLine false, a final line end adds no empty line, so "a\r\nb\r\n" gives two lines.
    forEachLine(QStringView(text), false, [&lines](QStringView line, qsizetype) {
        lines << line.toString();
        return true;
    });
    return lines;
}

bool readTextLines(const QString &path, QStringList *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *lines = splitLines(decodeWindows1252(file.readAll()));
    return true;
}

bool writeTextFile(const QString &path, const QString &text) { return replaceFile(path, encodeWindows1252(text)); }

bool writeTextLines(const QString &path, const QStringList &lines)
{
    QString text;
    // Every line gets CRLF, the last one too; readTextLines does not read that last line end as an
    // empty line.
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return writeTextFile(path, text);
}
