// The user's configuration string: nine digits for the five chart-series
// boxes, the list chosen, the indicator, candles and the operation markers.
// Reading never fails: a missing digit, or one its control does not accept,
// counts as 0.
#pragma once

#include <QString>
#include <array>

struct UserConfiguration {
    std::array<int, 5> series{}; // Check2 elements 1 to 5: 0 or 1
    int lista = 0;               // Valores: 0 Todos, 1 Ibex, 2 En Tolvena, 3 En Seguimiento
    int indicador = 0;           // 0 MACD, 1 RSI, 2 momentum, 3 stochastic
    int candle = 0;              // 0 or 1
    int operaciones = 0;         // 0 unticked, 1 ticked, 2 greyed (markers drawn)

    static UserConfiguration leer(const QString &text);
    // The nine digits; values out of range are written as 0.
    QString texto() const;

    bool operator==(const UserConfiguration &) const = default;
};
