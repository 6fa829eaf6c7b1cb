/*
 * Reads and writes the nine-digit configuration string. leer and texto both clamp each field to
 * the range its control accepts, so a string that is read always writes back as nine valid digits.
 */
#include "main/UserConfiguration.h"

namespace {

// The digit at a 1-based position, or 0 when it is missing, not a digit, or
// above what the control accepts.
int digitAt(const QString &text, int position, int highest)
{
    if (position > text.size())
        return 0;
    const QChar c = text.at(position - 1);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return 0;
    const int d = c.unicode() - '0';
    return d <= highest ? d : 0;
}

int inRange(int v, int highest) { return v >= 0 && v <= highest ? v : 0; }

} // namespace

UserConfiguration UserConfiguration::leer(const QString &text)
{
    UserConfiguration c;
    for (int i = 0; i < 5; ++i)
        c.series[size_t(i)] = digitAt(text, i + 1, 1);
    // For example, "1011020" gives series 1,0,1,1,0, lista 2 and indicador 0. Positions 8 and 9
    // are missing, so candle and operaciones are 0, and texto then writes 101102000.
    c.lista = digitAt(text, 6, 3);
    c.indicador = digitAt(text, 7, 3);
    c.candle = digitAt(text, 8, 1);
    c.operaciones = digitAt(text, 9, 2);
    return c;
}

QString UserConfiguration::texto() const
{
    QString s;
    for (int v : series)
        s += QString::number(inRange(v, 1));
    s += QString::number(inRange(lista, 3));
    s += QString::number(inRange(indicador, 3));
    s += QString::number(inRange(candle, 1));
    s += QString::number(inRange(operaciones, 2));
    return s;
}
