#include "import/windows/MailImportWindow.h"

// Stands in until the mail import window is built.
void showMailImport(QWidget *) {}
