#include "core/MainWindowLink.h"

namespace {
MainWindowLink *registered = nullptr;
}

MainWindowLink *mainWindowLink() { return registered; }
void setMainWindowLink(MainWindowLink *link) { registered = link; }
