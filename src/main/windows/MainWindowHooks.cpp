// Handlers and procedures of the main window that the chart, the lists, the
// lower tabs, the online indicator and the web download fill in. Until they
// do, each is a named place that the start-up already calls.
#include "main/windows/MainWindow.h"

// The online indicator's one-second tick.
void MainWindow::Timer1_Timer() {}
