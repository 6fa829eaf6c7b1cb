#include "holdings/windows/LinkedWindows.h"

void showOperationsHistory() {}
void showStatementImport() {}
