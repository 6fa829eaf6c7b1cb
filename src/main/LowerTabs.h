// The lower tab panel's rules: which panel fills the viewport for a tab, the
// colours of a selected tab and of the others, what the dispatcher refreshes
// for each tab, and the indicator that each indicator tab draws.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace LowerTabs {

inline constexpr int News = 0, Notes = 1, Macd = 2, Rsi = 3, Momentum = 4, Stochastic = 5, Operations = 6, Home = 7,
                     Chat = 8;

// Design colours (colour numbers &H00BBGGRR).
inline constexpr quint32 SelectedCaption = 0x00000008;
inline constexpr quint32 SelectedShape = 0x00EAD1EA;
inline constexpr quint32 OtherCaption = 0x00757575;
inline constexpr quint32 OtherShape = 0x00FAF1FA;

// The index of the panel (pestaña) moved into the viewport for a tab: the
// indicator tabs share panel 2; the chat tab moves nothing.
std::optional<int> panelOf(int tab);

// What Pesta_Change refreshes for the tab index held in Pesta.
enum class Refresh { Nothing, News, Note, Indicator, Operations };
Refresh refreshOf(int tab);

// DibuGrafi3: the indicator ("0" MACD, "1" RSI, "2" momentum, "3"
// stochastic) of an indicator tab's caption; nothing for another caption.
std::optional<QString> indicatorOfCaption(const QString &caption);

} // namespace LowerTabs
