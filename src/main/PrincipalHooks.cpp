// Handlers and procedures of the main window that the chart, the lists, the
// lower tabs, the online indicator and the web download fill in. Until they
// do, each is a named place that the start-up already calls.
#include "main/Principal.h"

// The chart drawing procedure (the chart of the current company).
void Principal::DibujarGrafica() {}
// Binds the three chart panels to Picture1, Picture2 and Picture3.
void Principal::DefinirGraficas() {}
// Selects a lower tab.
void Principal::Pestanas_Click(int) {}
// The current-company dispatcher.
void Principal::Text1_Change() {}
// The list combo box: fills List1 with the chosen list.
void Principal::Valores_Click() {}
// The chart-series boxes, candles and operation markers.
void Principal::Check2_Click(int) {}
void Principal::Candle_Click() {}
void Principal::MostrarOperaciones_Click() {}
// The online indicator's one-second tick.
void Principal::Timer1_Timer() {}
