// Stands for the main window in tests of the windows that reach it through
// MainWindowLink: it keeps the current company, the icon, the timer flag and
// the last configuration string it was given, and offers a real widget to
// own dialogs.
#pragma once

#include "core/MainWindowLink.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class FakeMainWindow : public MainWindowLink {
public:
    QString company;
    QIcon icon;
    bool timer = true;
    QString configuracion = QStringLiteral("untouched");
    QWidget window;

    FakeMainWindow()
    {
        QPixmap p(16, 16);
        p.fill(Qt::red);
        icon = QIcon(p);
    }
    QString currentCompanyName() const override { return company; }
    void setCurrentCompanyName(const QString &name) override { company = name; }
    QIcon windowIcon() const override { return icon; }
    void setTimerEnabled(bool enabled) override { timer = enabled; }
    bool timerEnabled() const override { return timer; }
    QWidget *widget() override { return &window; }
    void setConfiguracion(const QString &text) override { configuracion = text; }
};
