/*
 * Keeps the one registered main window, and hands its widget, or null when the link is cleared, to
 * the platform services.
 */
#include "core/MainWindowLink.h"

#include "platform/Services.h"

namespace {
MainWindowLink *registered = nullptr;
}

MainWindowLink *mainWindowLink() { return registered; }
void setMainWindowLink(MainWindowLink *link)
{
    registered = link;
    setProgramMainWindow(link ? link->widget() : nullptr);
}
