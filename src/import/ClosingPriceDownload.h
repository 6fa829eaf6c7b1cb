// The web download of closing prices apart from its window: the services and
// their addresses, the local day files, the lists of days, and the fetching
// of one day from the first service that delivers it.
#pragma once

#include "platform/HttpDownload.h"
#include "text/TypedDate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ClosingPriceDownload {

inline constexpr int ServiceCount = 3;

// The setting that holds the base address of service 1, 2 or 3.
QString serviceKey(int service);
// The base address of a service; empty while none is set.
QString serviceBase(int service);
// True when at least one service has an address.
bool anyServiceConfigured();
// What a service is asked for a day: services 1 and 3 take "YYMMDD.txt" after
// a base ending in "/cierres/", service 2 "YYYYMMDD.txt" after a base ending
// in the prefix "BM".
QString dayAddress(int service, const QString &base, const QDate &day);
// Where a day waits between download and import: txt/DDMMYY.txt in the
// program folder.
QString dayFilePath(const QString &programFolder, const QDate &day);

// Every calendar day from the newest stored date itself up to the day before
// today; empty when the newest date is today or later.
QList<QDate> automaticDays(const QDate &newest, const QDate &today);
// Every day from first to last, both included; empty when first is later.
QList<QDate> rangeDays(const QDate &first, const QDate &last);

// Called before each service is asked, with its number; false stops the
// fetch there (the user cancelled).
using BeforeAttempt = std::function<bool(int service)>;

// What a service that did not deliver the day answered.
struct ServiceFailure {
    int service;
    DownloadResult result;
};

// How the fetch of a day went.
struct DayFetch {
    // The service that delivered the day; 0 when none did.
    int service = 0;
    // The services asked that did not deliver it, in the order asked.
    QList<ServiceFailure> failures;
};

// Fetches the day into `path`, asking the services in order and skipping
// those without an address, until one delivers it or `beforeAttempt` stops
// the fetch. A file left at the path by an earlier run is removed first, so
// it never passes for a delivered day.
DayFetch fetchDay(const QDate &day, const QString &path, const BeforeAttempt &beforeAttempt = {});

// Why a transfer failed, in the user's words: "certificado no válido",
// "sin respuesta", "más de 16 MB", ...
QString failureReason(const DownloadResult &result);
// Why the services failed to give the day, each reason once with the
// services that met it: "conexión rechazada (servicios 1 y 3)". Services
// that answered that they have no file for the day, and a transfer the user
// aborted, are left out: empty when nothing else went wrong.
QString failureDetails(const DayFetch &fetch);
// The reasons of failureDetails alone, each once, in the order met.
QStringList failureReasons(const DayFetch &fetch);

using ::readTypedDate;
// How the window writes a day: DD/MM/YYYY.
QString dayText(const QDate &day);

} // namespace ClosingPriceDownload
