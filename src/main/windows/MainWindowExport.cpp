// The quote history hook: the hidden box Tiker, into which another program
// of this user hands a text through a local socket, the export that the
// text starts, and the hidden batch Command1 that makes each entry of the
// list current in turn and waits for one hand-over after each.
#include "main/windows/MainWindow.h"
#include "main/windows/OnlineParts.h"

#include "core/Globals.h"
#include "core/SlotGuard.h"
#include "main/QuoteHistoryExport.h"
#include "online/ExportRequestServer.h"
#include "platform/Settings.h"
#include "widgets/FormLayout.h"

#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace Export = QuoteHistoryExport;

namespace {

int batchWaitMs()
{
    bool ok = false;
    const int ms = Settings::value(QString::fromLatin1(Export::WaitKey)).toInt(&ok);
    return ok && ms > 0 ? ms : Export::DefaultWaitMs;
}

} // namespace

void MainWindow::buildExport()
{
    Tiker = named(new QLineEdit(Export::Initial, this), QStringLiteral("Tiker"));
    Tiker->setGeometry(twipsRect(3000, 60, 1200, 300));
    Tiker->hide();
    Command1 = named(new QPushButton(QStringLiteral("Command1"), this), QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(4300, 60, 1200, 300));
    Command1->hide();
    EsperaTiker = named(new QTimer(this), QStringLiteral("EsperaTiker"));
    EsperaTiker->setSingleShot(true);

    connect(Tiker, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::HookText, [this] { Tiker_Change(); }));
    connect(Command1, &QPushButton::clicked, this, guardedSlot(ErrorPlace::HookBatch, [this] { Command1_Click(); }));
    connect(EsperaTiker, &QTimer::timeout, this, guardedSlot(ErrorPlace::HookWait, [this] { EsperaTiker_Timer(); }));
}

void MainWindow::Tiker_Change()
{
    const QString text = Tiker->text();
    if (text == Export::Idle)
        return;
    bool done = text == Export::Reset;
    if (!done)
        guarded(ErrorPlace::HookText, [&] {
            done = Export::exportQuoteHistory(g().programFolder, text, CodigoActual()) == Export::Result::Written;
        });
    online_->lastHandoverDone = done;
    ++online_->handovers;
    // Whatever happened, the box is idle again: a waiting batch or program goes on.
    Tiker->setText(Export::Idle);
    if (online_->batchWait)
        online_->batchWait->quit();
}

void MainWindow::Command1_Click()
{
    if (online_->batchRunning)
        return;
    online_->batchRunning = true;
    // The entries as they are now: a list refilled during a wait changes
    // neither their number nor their order.
    QList<qint64> codes;
    for (int i = 0; i < List1->count(); ++i)
        codes << List1->item(i)->data(Qt::UserRole).toLongLong();

    for (const qint64 code : codes) {
        int row = -1;
        for (int i = 0; i < List1->count() && row < 0; ++i)
            if (List1->item(i)->data(Qt::UserRole).toLongLong() == code)
                row = i;
        if (row < 0)
            continue; // no longer listed
        const quint64 before = online_->handovers;
        if (List1->currentRow() == row)
            List1_Click();
        else
            List1->setCurrentRow(row);
        if (online_->handovers != before)
            continue; // handed over while the company was being shown
        QEventLoop wait;
        online_->batchWait = &wait;
        EsperaTiker->start(batchWaitMs());
        wait.exec();
        EsperaTiker->stop();
        online_->batchWait = nullptr;
        // A time-out, or the program ending under the wait, ends the batch.
        if (online_->handovers == before)
            break;
    }
    online_->batchRunning = false;
}

void MainWindow::EsperaTiker_Timer()
{
    if (online_->batchWait)
        online_->batchWait->quit();
}

bool MainWindow::listenForExportRequests()
{
    if (!online_->requests)
        online_->requests = new ExportRequestServer(
            [this](const QString &text) {
                const quint64 before = online_->handovers;
                // The same text twice in a row changes nothing in the box; it
                // is handed over all the same.
                if (Tiker->text() == text)
                    Tiker_Change();
                else
                    Tiker->setText(text);
                return online_->handovers != before ? online_->lastHandoverDone : text == Export::Idle;
            },
            online_);
    const QString path =
        QDir(g().programFolder).absoluteFilePath(Settings::text(QString::fromLatin1(Export::ChannelKey)));
    return online_->requests->listen(path);
}
