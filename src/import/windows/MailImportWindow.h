// The mail import window ImportCorreo: fetches the day files mailed to the
// user into the program's mail folder.
#pragma once

class QWidget;

// Shows ImportCorreo modally over `parent` and returns when it closes.
void showMailImport(QWidget *parent);
