// The current-user object: the quotes board's date interval of the user who
// is logged in, and that user's mail settings. Every member works for the
// user number in gUser at the moment of the call, so a fresh instance answers
// at once for whoever is logged in.
#pragma once

#include <QDate>
#include <QString>

class Database;

class CurrentUser {
public:
    // The dates are null QDates when there is no date ("the empty date").
    QDate FechaInicial() const;
    QDate FechaFinal() const;
    void setFechaInicial(const QDate &d);
    void setFechaFinal(const QDate &d);
    // True when the user's interval has no stored start (end) date.
    bool PrimerDia() const;
    bool Ultimodia() const;

    double Numero() const { return numero_; }
    void setNumero(double n) { numero_ = n; }

    // Loads the mail settings of the user; the getters return them.
    void Update();
    QString email() const { return email_; }
    QString Pop() const { return pop_; }
    QString Smtp() const { return smtp_; }
    QString UsuarioPop() const { return usuarioPop_; }

    // How an empty end date is kept in the table: the old engine's date zero,
    // which the getters read as no date.
    static QDate storedEmptyDate() { return QDate(1899, 12, 30); }

private:
    QDate storedBound(const QString &column) const;
    bool hasNoValidBound(const QString &column) const;
    void storeBound(const QString &column, const QVariant &value);

    double numero_ = 0;
    QString email_, pop_, smtp_, usuarioPop_;
};
