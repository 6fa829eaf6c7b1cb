// The program-wide state that the windows hand to each other: the open
// database, the shared company recordset, the logged-in user and a few
// flags. Kept in one place, with a reset for tests.
#pragma once

#include "core/CurrentUser.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace Globals {

struct State {
    std::unique_ptr<Database> db;      // gDB: the open main database
    Recordset empresas;                // gEmpresas: the shared company recordset
    qint64 user = 0;                   // gUser: logged-in user's number, 0 for nobody
    QString userName;                  // gUserName
    qint64 maximoDias = 0;             // gMaximoDias: days shown in the chart, 0 for all
    std::shared_ptr<CurrentUser> usuario;  // gUsuario: the current-user object, renewed at each activation
    Recordset bolsa;                   // gBolsa: scratch recordset, no one keeps its value
    double errLugar = 0;               // gErrLugar: the location code of the place running now (core/ErrorPlaces.h)
    QString invertia;                  // gInvertia: of the company last found
    QString abrev3;                    // gAbrev3: ticker of the company last found
    bool permitirInternet = false;     // gPermitirInternet: the login window's internet box
    bool internet = false;             // gInternet: the internet flag
    bool examinarCancel = false;       // gExaminarCancel: folder picker left by cancel
    qint64 valorSeleccionado = 0;      // gValorSeleccionado: holding chosen in the holdings window
    Recordset historico;               // gHistorico: the history window's recordset
    Recordset fechas;                  // gFechas: trading dates stepped by the quotes board
    Recordset usuarioActualCot;        // gUsuarioActualCot: current-state row of the quotes board
    Recordset usuarioActualImp;        // gUsuarioActualImp: current-state row of the file import
    QString programFolder;             // the folder of the program file
    bool logaritmica = false;          // the main window's Logaritmica box, kept in step by its handler
    std::optional<double> errIgnorado; // the error location the user chose to ignore
};

State &state();
// Drops every value (tests start from a clean program state).
void reset();

} // namespace Globals

// Short forms used across the program.
inline Database &gDB() { return *Globals::state().db; }
inline Globals::State &g() { return Globals::state(); }
