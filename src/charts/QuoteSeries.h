// The quote history of one company held in memory while the chart is drawn:
// nine columns named as the quote table's, walked with a forward and
// backward cursor. Row 0 exists and stays empty; rows 1 to recordcount hold
// the quotes, oldest first.
#pragma once

#include <QDate>
#include <span>
#include <stdexcept>
#include <vector>

class QuoteSeries {
public:
    // A field read or written while the cursor is outside 0 to recordcount,
    // or before the columns exist.
    class OutOfRange : public std::out_of_range {
    public:
        using std::out_of_range::out_of_range;
    };

    bool Eof() const { return position_ > count_; }
    void Movenext() { position_ += 1; }
    void MovePrevious() { position_ -= 1; }
    void Movefirst() { position_ = 1; }
    void MoveLast() { position_ = count_; }
    double AbsolutePosition() const { return position_; }

    double recordcount() const { return count_; }
    // Re-creates the columns with rows 0 to n (n rounded half to even), all
    // empty; the cursor stays where it was.
    void recordcount(double n);

    QDate Fecha() const;
    double Dif() const { return read(dif_); }
    double Ultimo() const { return read(ultimo_); }
    double Volumen() const { return read(volumen_); }
    double Efect() const { return read(efect_); }
    double Valor() const { return read(valor_); }
    double Anterior() const { return read(anterior_); }
    double Maximo() const { return read(maximo_); }
    double minimo() const { return read(minimo_); }

    void Fecha(const QDate &d);
    void Dif(double v) { write(dif_, v); }
    void Ultimo(double v) { write(ultimo_, v); }
    void Volumen(double v) { write(volumen_, v); }
    void Efect(double v) { write(efect_, v); }
    void Valor(double v) { write(valor_, v); }
    void Anterior(double v) { write(anterior_, v); }
    void Maximo(double v) { write(maximo_, v); }
    void minimo(double v) { write(minimo_, v); }

    // Every row of the columns at once (rows 0 to recordcount rounded), for
    // a walk over many rows without the cursor.
    struct Columns {
        std::span<const QDate> Fecha;
        std::span<const double> Dif, Ultimo, Volumen, Efect, Valor, Anterior, Maximo, minimo;
    };
    Columns columns() const { return {fecha_, dif_, ultimo_, volumen_, efect_, valor_, anterior_, maximo_, minimo_}; }

private:
    std::size_t row() const
    {
        // The cursor holds whole numbers but for a caller's odd value, which
        // rounds half to even.
        const double r = position_ >= 0 && position_ <= 1e9 && double(int(position_)) == position_
                             ? position_
                             : roundedRow(position_);
        if (!(r >= 0) || r >= double(fecha_.size()))
            throw OutOfRange("RecordSeto: no row at the cursor");
        return std::size_t(r);
    }
    static double roundedRow(double position);
    double read(const std::vector<double> &column) const { return column[row()]; }
    void write(std::vector<double> &column, double v) { column[row()] = v; }

    double count_ = 0;
    double position_ = 0;
    std::vector<QDate> fecha_;
    std::vector<double> dif_, ultimo_, volumen_, efect_, valor_, anterior_, maximo_, minimo_;
};

