// The windows of other parts of the program that the holdings windows open
// and that are not part of the program yet: the operations history and the
// bank statement import. Until they are, each call opens nothing and
// returns at once, and the caller goes on as after the window closed.
#pragma once

// The operations history window, shown modally.
void showOperationsHistory();
// The bank statement import window, shown modally.
void showStatementImport();
