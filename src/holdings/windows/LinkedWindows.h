// The operations history as the holdings windows open it: modally, with its
// series button rebuilding the portfolio series; the caller values the
// holdings again once it closes. (The bank statement import is opened with
// import's own showStatementImport.)
#pragma once

class QWidget;

void showOperationsHistory(QWidget *parent);
