#include "main/LowerTabs.h"

namespace LowerTabs {

// Maps tab indexes to their panel, their refresh kind and their indicator code.
std::optional<int> panelOf(int tab)
{
    // For example, Rsi (3) gives panel 2; Home (7) and the other tabs map to their own index.
    if (tab >= Macd && tab <= Stochastic)
        return Macd;
    if (tab == Chat)
        return std::nullopt;
    return tab;
}

Refresh refreshOf(int tab)
{
    switch (tab) {
    case News: return Refresh::News;
    case Notes: return Refresh::Note;
    case Macd:
    case Rsi:
    case Momentum:
    case Stochastic: return Refresh::Indicator;
    case Operations: return Refresh::Operations;
    default: return Refresh::Nothing;
    }
}

std::optional<QString> indicatorOfCaption(const QString &caption)
{
    // The comparison is exact and case-sensitive. For example, "Rsi" gives "1" and "RSI" gives
    // nothing.
    static const char *const captions[] = {"MaCD", "Rsi", "Momentum", "Estocástico"};
    for (int i = 0; i < 4; ++i)
        if (caption == QString::fromUtf8(captions[i]))
            return QString::number(i);
    return std::nullopt;
}

} // namespace LowerTabs
