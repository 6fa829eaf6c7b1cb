/*
 * Shows a window with one raised label and two lists. A click on the label runs purgeCompanies,
 * which hands back progress lines that go into List1 and asks for pending events to run between
 * companies. The running_ flag keeps that event processing from starting a nested purge.
 */
#include "core/windows/PurgeDialog.h"

#include "core/CompanyPurge.h"
#include "core/SlotGuard.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QCoreApplication>
#include <QListWidget>

namespace {

// This local version converts all four values; the positions below are in twips.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

PurgeDialog::PurgeDialog(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("DepuraCotiza"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(twipsToPixels(8400), twipsToPixels(5700));

    Depurar = new LabelButton(QStringLiteral("Depurar tabla empresas"), this);
    Depurar->setObjectName(QStringLiteral("Depurar"));
    Depurar->setGeometry(twipsRect(240, 180, 3000, 375));
    Depurar->setAlignment(Qt::AlignCenter);
    Depurar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Depurar->setCursor(Qt::PointingHandCursor);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(240, 720, 5640, 4740));

    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(twipsRect(6000, 720, 2160, 4740));

    connect(Depurar, &LabelButton::clicked, this, &PurgeDialog::Depurar_Click);
}

void PurgeDialog::Depurar_Click()
{
    // Pending events run between companies; a click on the label meanwhile
    // must not start a second purge inside the first.
    if (running_)
        return;
    running_ = true;
    // A failed merge is reported and rolled back; the ones before it stay.
    guarded(ErrorPlace::PurgeRun, [this] {
        purgeCompanies(
            [this](const QString &line) {
                List1->addItem(line);
                // Selecting the newest line marks how far the purge has got.
                List1->setCurrentRow(List1->count() - 1);
            },
            [] { QCoreApplication::processEvents(); });
    });
    // The flag is cleared after the guarded run returns, so the label can start another purge
    // later.
    running_ = false;
}
