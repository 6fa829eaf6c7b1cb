// The brokers (`operadores`) and their commission scales (`comisiones`), as
// the brokers editor keeps them and the buy and sell dialogs list them.
// Brokers and scales are shared by all users.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class Database;

struct Broker {
    qint64 codigo = 0;
    QString nombre;
};

struct ScaleRow {
    QString nombre; // concept, or the name of a broker whose scale is included
    double tanto = 0;
    double minimo = 0;
    double desde = 0;
    double hasta = 0;
};

// The largest number each column of a scale accepts: a rate up to 100 %,
// amounts up to 9.999.999.999.999,99, the largest with cents that a number
// of the grid shows whole (15 significant digits), so that an open last band
// may end at 1.000.000.000 or beyond. No column accepts a negative number.
inline constexpr double kScaleMaxRate = 100;
inline constexpr double kScaleMaxAmount = 9999999999999.99;

// The texts of one row of the editor's grid.
struct ScaleRowTexts {
    QString nombre, tanto, minimo, desde, hasta;
};

// Every broker, by name (letter case ignored as the user reads names).
std::vector<Broker> loadBrokers(Database &db);
// The first broker with that name, letter case ignored.
std::optional<Broker> findBroker(const std::vector<Broker> &brokers, const QString &name);

// Adds a broker; none when the name is blank or a broker of that name
// exists already (letter case ignored for every Spanish letter).
std::optional<Broker> addBroker(Database &db, const QString &name);
// Deletes the broker and its whole scale, together. Returns false when the
// database refused; nothing is deleted then.
bool deleteBroker(Database &db, qint64 codigo);

// The broker's scale rows in the order they were stored.
std::vector<ScaleRow> loadScale(Database &db, qint64 broker);
// Replaces the broker's scale with `rows`, all or nothing. Returns false
// when the database refused; the stored scale is then unchanged.
bool saveScale(Database &db, qint64 broker, const std::vector<ScaleRow> &rows);

// The rows of the editor's grid as they are stored: a row with no name, no
// rate and no minimum is left out; an empty name is stored as one blank; an
// empty number box is 0. A number box whose text is no number under the
// regional settings, or a number outside its column's range, makes the whole
// grid unsavable: the result is empty and `error` names the box by its
// column heading and its row.
std::optional<std::vector<ScaleRow>> scaleFromTexts(const std::vector<ScaleRowTexts> &grid, QString *error);
// A number of the scale as the editor shows it: "##,###,##0.00".
QString scaleNumberText(double v);
