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

// A plain file name: letters a-z and A-Z, digits, ".", "_" and "-" only,
// not beginning with "." and holding no "..".
bool isPlainFileName(const QString &name);

struct Extraction {
    enum class Outcome {
        Found,      // fileName and lines hold the attachment
        NoName,     // no line of the body holds "name="
        UnsafeName, // the name is not a plain file name
        TooLarge,   // the lines come to more than MaxBytes
    };
    Outcome outcome = Outcome::NoName;
    QString fileName;
    QStringList lines;
};

// The attachment of a body read as lines (a line end added after the body):
// the file name is the 10 characters from the 8th of the first line that
// holds "name=" (a tab, name=, a quote and the name); 4 lines after that one
// are skipped, and the lines that follow are the file's, up to and including
// the first line that is empty or holds only blanks, or to the end.
Extraction extractAttachment(const QString &body, qsizetype maxBytes = MaxBytes);

// What saving one message's attachment did.
struct Saved {
    Extraction::Outcome outcome = Extraction::Outcome::NoName;
    QString fileName;    // the name from the mail, also when refused
    bool written = false; // the file is in the mail folder now
};

// For a message of the program: writes its body and a line end into
// BodyFile, then writes the attachment, when its name is plain and its size
// within the cap, into `mailFolder` under that name, each line ended by
// CR LF, replacing a file of that name. Each file is replaced whole or not
// at all.
Saved saveMailAttachment(const CMessage &message, const QString &mailFolder);

} // namespace MailAttachment
