// Windows and procedures of the main window that other parts of the program
// bring: the holdings window, the quotes board, the operations history, the
// news, the operations summary, the trade markers and the portfolio series.
// Until they do, each is a named place that does nothing.
#include "main/Principal.h"

void Principal::mostrarTolvena11() {}
void Principal::mostrarCotizaciones() {}
void Principal::mostrarHistorico() {}
void Principal::Yahoo_Click() {}
void Principal::VerOperaciones(qint64) {}
void Principal::QuitarVerOperaciones() {}
void Principal::RebuildPortfolioSeries(int &) {}
