// Handlers and procedures of the main window that the chart, the lists, the
// lower tabs and the web download fill in (the online indicator's tick is in
// MainWindowOnline.cpp). Until they do, each is a named place that the
// start-up already calls.
#include "main/windows/MainWindow.h"

// The operation markers.
void MainWindow::MostrarOperaciones_Click() {}
