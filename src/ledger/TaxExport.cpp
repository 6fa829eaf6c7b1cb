/*
 * Copies the buys and sells in the history window's rows into an outside tax program's database.
 * ExportarRenta opens that database with the path and password from the settings, asks for a
 * holder name, converts the rows with taxOperations and writes them with writeTaxExport in one
 * transaction. Each outcome is told to the user in a box titled "TPE". The conversion keeps only
 * the rows whose operation text is "compré" or "vendí", maps them to "AD" and "TR", and turns
 * amounts into whole cents.
 */
#include "ledger/TaxExport.h"

#include "core/ErrorPlaces.h"
#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "text/RegionalNumbers.h"
#include "text/TypedDate.h"

#include <QDir>
#include <cmath>

namespace {

// The title of every message box the export shows.
const QString kTitle = QStringLiteral("TPE");

void tell(const QString &text, int icon) { services().msgBox(text, int(Msg::OKOnly) + icon, kTitle); }

} // namespace

QString exportDatabasePath(const QString &programFolder)
{
    // A relative setting is joined to the program folder; an absolute one comes back as it is.
    return QDir(programFolder).absoluteFilePath(Settings::text(QString::fromLatin1(ExportDatabasePathKey)));
}

std::vector<TaxOperation> taxOperations(const std::vector<HistoryLine> &rows)
{
    std::vector<TaxOperation> out;
    for (const HistoryLine &r : rows) {
        TaxOperation op;
        // Rows with any other operation text are left out of the export entirely.
        if (r.operacion == QStringLiteral("compré"))
            op.operacion = QStringLiteral("AD");
        else if (r.operacion == QStringLiteral("vendí"))
            op.operacion = QStringLiteral("TR");
        else
            continue;
        // The short name is cut to its first 10 characters; an empty one becomes "DESCO".
        op.descripcion = r.valor.left(10);
        if (op.descripcion.isEmpty())
            op.descripcion = QStringLiteral("DESCO");
        op.fecha = readTypedDate(r.fecha);
        op.ntitulos1 = SafeCDbl(r.cantidad);
        // The amounts are shown with two decimals: whole cents.
        op.importee = std::round(SafeCDbl(r.importe) * 100);
        out.push_back(op);
    }
    return out;
}

qint64 writeTaxExport(Database &exportDb, const QString &holderName, const std::vector<TaxOperation> &operations)
{
    // The holder and all of its operations are committed together or not at all.
    Transaction tx(exportDb);
    exportDb.exec(QStringLiteral("INSERT INTO Titulares (NOMBRE) VALUES (?)"),
                  {holderName + QStringLiteral(" [TPE]")});
    // Read right after the holder's insert, before any operation insert can change it.
    const qint64 holder = exportDb.lastInsertId();
    // An invalid date goes in as a null Fecha.
    for (const TaxOperation &op : operations)
        exportDb.exec(QStringLiteral("INSERT INTO operaciones (IDTitular, Descripcion, Fecha, Operacion, "
                                     "ntitulos1, importee) VALUES (?, ?, ?, ?, ?, ?)"),
                      {holder, op.descripcion, op.fecha.isValid() ? QVariant(op.fecha) : QVariant(),
                       op.operacion, op.ntitulos1, op.importee});
    tx.commit();
    return holder;
}

bool ExportarRenta(const QString &programFolder, const std::vector<HistoryLine> &rows)
{
    // Set first, so a failure thrown from anywhere below is reported as the export's own place.
    g().errLugar = ErrorPlace::TaxExport;
    const QString path = exportDatabasePath(programFolder);
    Database::OpenStatus status = Database::OpenStatus::Ok;
    std::unique_ptr<Database> exportDb =
        Database::openOther(path, Settings::text(QString::fromLatin1(ExportDatabasePasswordKey)), &status);
    // A missing file and a database that exists but cannot be opened get different messages.
    if (!exportDb) {
        tell(status == Database::OpenStatus::NotFound
                 ? QStringLiteral("No se encuentra la base de datos de exportación ") + path
                 : QStringLiteral("No se puede abrir la base de datos de exportación ") + path,
             Msg::Critical);
        return false;
    }

    const QString name = services().inputBox(QStringLiteral("Introduzca nombre del Titular : "),
                                             QStringLiteral("Tolvena Pelmaro Export TPE"), QString());
    // A cancelled or empty name ends the export before anything is written; the opened database is
    // released with its unique_ptr.
    if (name.isEmpty())
        return false;

    // Only DatabaseError is caught and shown here; other exceptions go up to the caller's guard.
    try {
        writeTaxExport(*exportDb, name, taxOperations(rows));
    } catch (const DatabaseError &) {
        tell(QStringLiteral("No se ha podido realizar la exportación; no se ha escrito nada."), Msg::Critical);
        return false;
    }
    tell(QStringLiteral("Exportación realizada con exito, compruebe los importes"), Msg::Information);
    return true;
}
