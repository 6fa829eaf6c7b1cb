// The day files that the mail import saved into the program's mail folder,
// moved into the import folder before they are imported.
#pragma once

#include <QString>

// Moves every day file of `mailFolder` (a name of six digits and ".txt", as
// MailAttachment::isDayFileName accepts; other files stay where they are)
// into `targetFolder` under its own name, replacing a file of that name there
// (a link of that name is replaced, never written through; see
// FileReplacement). A file is deleted from the mail folder only once its copy
// is complete; a copy that fails leaves both folders as they were for that
// file. Nothing moves when the two folders are one. Returns the files moved.
int moveMailDayFiles(const QString &mailFolder, const QString &targetFolder);
