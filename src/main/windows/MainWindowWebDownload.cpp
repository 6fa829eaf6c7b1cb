// The main window opens the web download of daily closing prices.
#include "core/Globals.h"
#include "import/Importinet.h"
#include "main/Principal.h"

void Principal::mostrarImportinet() { Importinet::showModal(g().programFolder); }
