// What the main window keeps for its online parts between events: the news
// fetch under way, the local socket of the quote history hook and the batch
// that steps through the list. A child object of the window.
#pragma once

#include <QObject>

class ExportRequestServer;
class QEventLoop;

class OnlineParts : public QObject {
public:
    using QObject::QObject;

    // A news fetch is under way; another one was asked for meanwhile.
    bool newsRunning = false;
    bool newsAgain = false;

    // Where another program hands texts over to Tiker (null until listening).
    ExportRequestServer *requests = nullptr;
    // Hand-overs completed so far (an export or a reset, done or refused),
    // and whether the last one did what its text asked.
    quint64 handovers = 0;
    bool lastHandoverDone = false;

    // The batch of Command1: running, and its wait for one hand-over.
    bool batchRunning = false;
    QEventLoop *batchWait = nullptr;
};
