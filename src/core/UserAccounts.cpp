#include "core/UserAccounts.h"

#include "core/Passwords.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"

namespace UserAccounts {

namespace {

const QString kTable = QStringLiteral("Usuario");
const QString kNombre = QStringLiteral("NOMBRE");
const QString kPassword = QStringLiteral("Password");
const QString kClave = QStringLiteral("Clave");

Account accountOf(const Recordset &rs)
{
    Account a;
    a.clave = rs.integer(kClave);
    a.configuracion = rs.text(QStringLiteral("Configuracion"));
    a.maximoDias = qint64(rs.number(QStringLiteral("Maximo_dias")));
    return a;
}

// The remembered login: "<user number>:<token digest>" in the marker row.
struct Remembered {
    qint64 clave = 0;
    QString digest;
};

std::optional<Remembered> readRemembered(Database &db)
{
    Recordset rs = Recordset::table(db, kTable, QStringLiteral("Password = ?"), {MarcaClaveRecordada});
    if (rs.eof())
        return std::nullopt;
    const QString value = rs.text(kNombre);
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    Remembered r;
    r.clave = value.left(colon).toLongLong(&ok);
    r.digest = value.mid(colon + 1);
    if (!ok || r.digest.isEmpty())
        return std::nullopt;
    return r;
}

void writeMarkerRow(Database &db, const QString &marker, const QVariant &nombre)
{
    Recordset rs = Recordset::table(db, kTable);
    rs.FindFirst([&marker](const Recordset &r) { return r.text(kPassword) == marker; });
    if (rs.NoMatch()) {
        rs.AddNew();
        rs.setField(kPassword, marker);
    } else {
        rs.Edit();
    }
    rs.setField(kNombre, nombre);
    rs.Update();
}

} // namespace

bool isMarker(const QString &password) { return password == MarcaUsuarioPredeterminado || password == MarcaClaveRecordada; }

Listing listUsers(Database &db)
{
    Listing out;
    Recordset rs = Recordset::table(db, kTable);
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        const QString password = rs.text(kPassword);
        if (password == MarcaUsuarioPredeterminado)
            out.defaultName = rs.text(kNombre);
        else if (password == MarcaClaveRecordada)
            out.rememberedLogin = !rs.field(kNombre).isNull() && !rs.text(kNombre).isEmpty();
        else
            out.names << rs.text(kNombre);
    }
    return out;
}

int initialSelection(const QStringList &names, const QString &defaultName)
{
    if (names.isEmpty())
        return -1;
    const int i = names.indexOf(defaultName);
    return i >= 0 ? i : 0;
}

std::optional<Account> checkPassword(Database &db, const QString &name, const QString &password)
{
    Recordset rs = Recordset::table(db, kTable, QStringLiteral("NOMBRE = ?"), {name});
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        const QString stored = rs.text(kPassword);
        if (isMarker(stored) || rs.text(kNombre) != name)
            continue;
        if (Passwords::verify(stored, password))
            return accountOf(rs);
    }
    return std::nullopt;
}

std::optional<Account> checkRememberedLogin(Database &db, const QString &name)
{
    const std::optional<Remembered> r = readRemembered(db);
    if (!r)
        return std::nullopt;
    const QString token = Settings::text(QString::fromLatin1(RememberedTokenKey));
    if (token.isEmpty() || !Passwords::sameDigest(Passwords::tokenDigest(token), r->digest))
        return std::nullopt;
    Recordset rs = Recordset::table(db, kTable, QStringLiteral("Clave = ?"), {r->clave});
    if (rs.eof() || rs.text(kNombre) != name || isMarker(rs.text(kPassword)))
        return std::nullopt;
    return accountOf(rs);
}

void rememberDefaultUser(Database &db, const QString &name) { writeMarkerRow(db, MarcaUsuarioPredeterminado, name); }

bool rememberLogin(Database &db, const QString &name, const QString &password, bool rememberedShown)
{
    const std::optional<Account> account =
        rememberedShown ? checkRememberedLogin(db, name) : checkPassword(db, name, password);
    const QString key = QString::fromLatin1(RememberedTokenKey);
    if (!account) {
        writeMarkerRow(db, MarcaClaveRecordada, QVariant());
        Settings::setValue(key, QString());
        return false;
    }
    const QString token = Passwords::newToken();
    Settings::setValue(key, token);
    writeMarkerRow(db, MarcaClaveRecordada, QString::number(account->clave) + QLatin1Char(':') + Passwords::tokenDigest(token));
    return true;
}

QString newUserProblem(Database &db, const QString &name, const QString &clave1, const QString &clave2)
{
    Recordset rs = Recordset::table(db, kTable);
    rs.FindFirst([&name](const Recordset &r) {
        const QVariant v = r.field(kNombre);
        return !v.isNull() && equalsNoCase(v.toString(), name);
    });
    if (!rs.NoMatch())
        return QStringLiteral("Ya existe un usuario con ese nombre, intentelo de nuevo");
    if (name.size() < 2)
        return QStringLiteral("El nombre no tiene longitud suficiente");
    if (clave1.size() < 4)
        return QStringLiteral("El clave no tiene longitud suficiente");
    if (clave2 != clave1)
        return QStringLiteral("La claves no coinciden. ");
    return QString();
}

qint64 addUser(Database &db, const QString &name, const QString &password)
{
    Recordset rs = Recordset::table(db, kTable);
    rs.AddNew();
    rs.setField(kNombre, name);
    rs.setField(kPassword, Passwords::hash(password));
    rs.Update();
    return db.scalar(QStringLiteral("SELECT Clave FROM Usuario WHERE rowid = ?"), {db.lastInsertId()}).toLongLong();
}

} // namespace UserAccounts
