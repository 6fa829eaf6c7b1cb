// How many characters of each kind of text from outside (a server, a mail,
// a file, a web page) a view shows. A view lays out a long unbroken text in
// time that grows faster than its length (a megabyte holds the window for
// many seconds), so a longer text is cut to these lengths, "…" as its last
// character, before any view sees it (shownOnOneLine). Each is far above
// what the text ever holds when it is what it claims to be. The last is a
// count of lines, for a log that outside mail can make long.
#pragma once

#include <QtGlobal>

namespace ShownLength {

// A chat line is a sentence or a short paragraph: some twenty lines of the
// log's width.
inline constexpr qsizetype ChatLine = 2000;
// A nick is a name in a narrow list: more than the list shows.
inline constexpr qsizetype ChatNick = 64;
// A file's name (an attachment's, a listing's): the longest name a file
// system keeps.
inline constexpr qsizetype FileName = 255;
// A mail's subject: more than two lines of a mail header.
inline constexpr qsizetype MailSubject = 200;
// A mail part's transfer encoding: a single word such as quoted-printable.
inline constexpr qsizetype TransferEncoding = 40;
// A server's reply quoted in a message: a status line says why in a few
// words.
inline constexpr qsizetype ServerReply = 300;
// A news headline: more than the news list shows across its width.
inline constexpr qsizetype Headline = 300;
// A line of a bank listing quoted in a message: its longest layout has 88
// words.
inline constexpr qsizetype ListingLine = 1000;
// A box of the statement grid: a date, a number or the operation text of up
// to 81 words.
inline constexpr qsizetype ListingField = 1000;
// A company named in a listing's marker line: longer than any company name
// the program keeps.
inline constexpr qsizetype CompanyName = 100;
// The lines of the mail check's log that its box shows: as many as a screen
// holds; two hundred forged mails would make a box that takes long to lay
// out and that no screen shows whole.
inline constexpr qsizetype MailLogLines = 25;

} // namespace ShownLength
