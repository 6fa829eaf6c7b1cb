// The day file that the program's own mails carry as a text attachment: which
// messages are the program's, where the attachment lies in a message body,
// and its saving into the program folder's `mail` folder. The extraction
// works on the body text alone; only saveMailAttachment touches files.
#pragma once

#include "import/MailMessage.h"

#include <QString>
#include <QStringList>

namespace MailAttachment {

// The sender name the program's own mails go out under.
inline constexpr const char *SenderName = "Tolvena Pelmaro";
// The most bytes of one attachment that is saved.
inline constexpr qsizetype MaxBytes = 1024 * 1024;
// The file the body of the program's last mail is written to, in `mail`.
inline constexpr const char *BodyFile = "provisio.tx1";

// True when characters 2 to 16 of the From field are the sender name, in the
// same letter case (the first, usually an opening quote, is not compared).
bool fromProgram(const CMessage &message);

// A day file's name as the program's mails carry it: six digits and ".txt"
// in small letters (060109.txt). Only attachments of such a name are saved,
// and only files of such a name move on into the import folder.
bool isDayFileName(const QString &name);

struct Extraction {
    enum class Outcome {
        Found,       // fileName and bytes hold the attachment
        NoName,      // no part's header holds "name="
        NotDayFile,  // the name is not a day file's (isDayFileName)
        TooLarge,    // the file comes to more than MaxBytes
        Undecodable, // its transfer encoding is unknown or its text is not valid in it
    };
    Outcome outcome = Outcome::NoName;
    QString fileName;
    // The part's Content-Transfer-Encoding in lower case, "" when it has none.
    QString encoding;
    // The file's bytes, decoded.
    QByteArray bytes;
};

// The attachment of a body read as lines (a line end added after the body).
// The body's parts begin after the lines that start with "--" (a body with
// no such line is one part); a part's header runs to its first empty line.
// The attachment is the part whose header first holds a line with "name="
// (the name= or filename= parameter); its file name is that parameter's
// value. Its content runs from its header's end to the next "--" line or
// the end, and is decoded by the part's Content-Transfer-Encoding: base64
// and quoted-printable are decoded; a plain part (7bit, 8bit, binary, or
// none given) gives its lines, each ended by CR LF, up to and including the
// first line that is empty or holds only blanks, in windows-1252 as read.
Extraction extractAttachment(const QString &body, qsizetype maxBytes = MaxBytes);

// What saving one message's attachment did.
struct Saved {
    Extraction::Outcome outcome = Extraction::Outcome::NoName;
    QString fileName;     // the name from the mail, also when refused
    QString encoding;     // the part's transfer encoding
    bool written = false; // the file is in the mail folder now
};

// For a message of the program: writes its body and a line end into
// BodyFile, then writes the attachment's bytes, when its name is a day
// file's, its size within the cap and its content decoded, into `mailFolder`
// under that name, replacing a file of that name. Each file is replaced
// whole or not at all.
Saved saveMailAttachment(const CMessage &message, const QString &mailFolder);

// The check's log line for an attachment that was not saved, naming it
// and the message's subject, each on one line and cut to its length in
// ShownLengths.h, as is the transfer encoding; empty when it was saved or
// the message carried none.
QString unsavedLine(const Saved &saved, const QString &subject);

} // namespace MailAttachment
