// Handlers and procedures of the main window that the chart, the lists, the
// lower tabs, the online indicator and the web download fill in. Until they
// do, each is a named place that the start-up already calls.
#include "main/Principal.h"

// The operation markers.
void Principal::MostrarOperaciones_Click() {}
// The online indicator's one-second tick.
void Principal::Timer1_Timer() {}
