/*
 * Reads and writes the Usuario table of the program database. Ordinary rows keep a user's Argon2id
 * hash in Password, while two settings rows are told apart by fixed marker texts in that column:
 * one keeps the default user's name in NOMBRE, the other the remembered login as
 * "<Clave>:<digest>". The password check and the remembered-login check both turn a matching row
 * into an Account. rememberLogin stores the token in the state file before it writes the digest to
 * the marker row.
 */
#include "core/UserAccounts.h"

#include "core/Globals.h"
#include "core/Passwords.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/Services.h"
#include "platform/StateFile.h"

namespace UserAccounts {

namespace {

const QString kTable = QStringLiteral("Usuario");
const QString kNombre = QStringLiteral("NOMBRE");
const QString kPassword = QStringLiteral("Password");
const QString kClave = QStringLiteral("Clave");

QString tokenKey() { return QString::fromLatin1(RememberedTokenKey); }

Account accountOf(const Recordset &rs)
{
    Account a;
    a.clave = rs.integer(kClave);
    a.configuracion = rs.text(QStringLiteral("Configuracion"));
    // The column is read as a number and truncated, so a stored 90.0 becomes 90.
    a.maximoDias = qint64(rs.number(QStringLiteral("Maximo_dias")));
    return a;
}

// The remembered login: "<user number>:<token digest>" in the marker row.
struct Remembered {
    qint64 clave = 0;
    QString digest;
};

std::optional<Remembered> readRemembered()
{
    // When several marker rows exist, the one with the lowest rowid is used. With none, the
    // variant is invalid and its text is empty, which the colon test turns away.
    const QVariant stored =
        gDB().scalar(QStringLiteral("SELECT NOMBRE FROM Usuario WHERE Password = ? ORDER BY rowid LIMIT 1"),
                     {MarcaClaveRecordada});
    const QString value = stored.toString();
    const int colon = value.indexOf(QLatin1Char(':'));
    // A missing colon, or one at the start, leaves no number before it. For example, "17:ab12"
    // gives clave 17 and digest "ab12", while "x:ab12" fails the number conversion.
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

// Sets NOMBRE of the settings row of `marker`, adding the row when there is none.
void writeMarkerRow(const QString &marker, const QVariant &nombre)
{
    Database &db = gDB();
    // One transaction: another copy of the program cannot add the row between the look and the write.
    Transaction transaction(db);
    const QVariant row =
        db.scalar(QStringLiteral("SELECT rowid FROM Usuario WHERE Password = ? ORDER BY rowid LIMIT 1"), {marker});
    // An invalid result means no marker row yet exists.
    if (row.isValid())
        db.exec(QStringLiteral("UPDATE Usuario SET NOMBRE = ? WHERE rowid = ?"), {nombre, row});
    else
        db.exec(QStringLiteral("INSERT INTO Usuario (NOMBRE, Password) VALUES (?, ?)"), {nombre, marker});
    transaction.commit();
}

} // namespace

bool isMarker(const QString &password) { return password == MarcaUsuarioPredeterminado || password == MarcaClaveRecordada; }

Listing listUsers()
{
    Listing out;
    // Only whether a row is a settings row leaves the engine, never a hash.
    Statement st = gDB().prepare(QStringLiteral("SELECT NOMBRE, Password = ?, Password = ? FROM Usuario ORDER BY rowid"));
    st.bindAll({MarcaUsuarioPredeterminado, MarcaClaveRecordada});
    while (st.step()) {
        // The default-user row gives its NOMBRE. The remembered-login row only tells whether its
        // NOMBRE holds anything. Every other row adds its name.
        if (st.int64(1) == 1)
            out.defaultName = st.text(0);
        else if (st.int64(2) == 1)
            out.rememberedLogin = !st.isNull(0) && !st.text(0).isEmpty();
        else
            out.names << st.text(0);
    }
    return out;
}

int initialSelection(const QStringList &names, const QString &defaultName)
{
    if (names.isEmpty())
        return -1;
    // The match is case-sensitive. With names {"Ana","Luis"}, the default "Luis" selects 1, but
    // "luis" selects 0.
    const int i = names.indexOf(defaultName);
    return i >= 0 ? i : 0;
}

std::optional<Account> checkPassword(const QString &name, const QString &password)
{
    // Each stored hash takes a good part of a second to check.
    const BusyCursor busy;
    Recordset rs = Recordset::table(gDB(), kTable, QStringLiteral("NOMBRE = ?"), {name});
    // Several rows may carry the name, so each is tried until one's hash verifies. The name is
    // also compared again exactly in code.
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        const QString stored = rs.text(kPassword);
        // Marker rows are skipped because the default-user row's NOMBRE can equal a real user's
        // name.
        if (isMarker(stored) || rs.text(kNombre) != name)
            continue;
        if (Passwords::verify(stored, password))
            return accountOf(rs);
    }
    return std::nullopt;
}

std::optional<Account> checkRememberedLogin(const QString &name)
{
    const std::optional<Remembered> r = readRemembered();
    if (!r)
        return std::nullopt;
    const QString token = StateFile::value(tokenKey());
    // An empty state-file entry (never remembered, or dropped) never matches. Otherwise the
    // token's digest is compared in constant time with the stored one.
    if (token.isEmpty() || !Passwords::sameDigest(Passwords::tokenDigest(token), r->digest))
        return std::nullopt;
    Recordset rs = Recordset::table(gDB(), kTable, QStringLiteral("Clave = ?"), {r->clave});
    // The stored user number must still have a row with the chosen name and a real hash. A renamed
    // user or a marker row therefore fails with an old token.
    if (rs.eof() || rs.text(kNombre) != name || isMarker(rs.text(kPassword)))
        return std::nullopt;
    return accountOf(rs);
}

void rememberDefaultUser(const QString &name) { writeMarkerRow(MarcaUsuarioPredeterminado, name); }

bool rememberLogin(const QString &name, const QString &password, bool rememberedShown)
{
    const std::optional<Account> account =
        rememberedShown ? checkRememberedLogin(name) : checkPassword(name, password);
    if (!account) {
        // Both halves are cleared: the marker row's NOMBRE becomes Null and the state-file entry
        // empty, so checkRememberedLogin finds nothing afterwards.
        writeMarkerRow(MarcaClaveRecordada, QVariant());
        StateFile::setValue(tokenKey(), QString());
        return false;
    }
    // The token first: should the database then refuse the digest, the old
    // digest no longer matches and nobody is logged in by mistake.
    const QString token = Passwords::newToken();
    StateFile::setValue(tokenKey(), token);
    // For example, user 17 stores "17:" followed by 64 hex characters.
    writeMarkerRow(MarcaClaveRecordada, QString::number(account->clave) + QLatin1Char(':') + Passwords::tokenDigest(token));
    return true;
}

QString newUserProblem(const QString &name, const QString &clave1, const QString &clave2)
{
    Recordset rs = Recordset::query(gDB(), QStringLiteral("SELECT NOMBRE FROM Usuario"));
    // Unlike initialSelection, this match ignores case; rows with a Null NOMBRE are passed over.
    rs.FindFirst([&name](const Recordset &r) {
        const QVariant v = r.field(kNombre);
        return !v.isNull() && equalsNoCase(v.toString(), name);
    });
    // The checks run in a fixed order and only the first failure is returned. For example, "A"
    // with "abc" and "abd" gets the name-length message, not the mismatch.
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

qint64 addUser(const QString &name, const QString &password)
{
    // Hashing the password takes a good part of a second.
    const BusyCursor busy;
    Database &db = gDB();
    // The hash is computed as an argument before the insert runs, so a hashing failure adds no
    // row.
    db.exec(QStringLiteral("INSERT INTO Usuario (NOMBRE, Password) VALUES (?, ?)"), {name, Passwords::hash(password)});
    // The engine assigns Clave, so it is read back through the rowid of the row just inserted.
    return db.scalar(QStringLiteral("SELECT Clave FROM Usuario WHERE rowid = ?"), {db.lastInsertId()}).toLongLong();
}

std::optional<MailSettings> mailSettings(qint64 clave)
{
    Statement st = gDB().prepare(
        QStringLiteral("SELECT NOMBRE, email, Direccion, Poblacion, CodigoPost FROM Usuario WHERE Clave = ?"));
    st.bind(1, clave);
    if (!st.step())
        return std::nullopt;
    // A Null column reads as "".
    return MailSettings{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4)};
}

void saveMailSettings(qint64 clave, const MailSettings &s)
{
    // If no row has that Clave, the UPDATE changes nothing.
    gDB().exec(QStringLiteral("UPDATE Usuario SET NOMBRE = ?, email = ?, Direccion = ?, Poblacion = ?, CodigoPost = ? "
                              "WHERE Clave = ?"),
               {s.nombre, s.email, s.pop, s.smtp, s.usuarioPop, clave});
}

void saveChartSettings(qint64 clave, const QString &configuracion, qint64 maximoDias)
{
    gDB().exec(QStringLiteral("UPDATE Usuario SET Configuracion = ?, Maximo_dias = ? WHERE Clave = ?"),
               {configuracion, maximoDias, clave});
}

} // namespace UserAccounts
