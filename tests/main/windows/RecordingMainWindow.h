// The main window over the small market, with the chart and the windows of
// the other parts replaced by recorders: what they were asked to do is
// written into `calls`.
#pragma once

#include "main/ListsFixture.h"
#include "main/windows/MainWindow.h"
#include "support/FakeServices.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <memory>

struct RecordingMainWindow : MainWindow {
    QStringList calls;
    int draws = 0;
    std::function<void()> duringRebuild;

    RecordingMainWindow()
    {
        PrimeraVez = 1; // the first activation (random chart, login) is tested elsewhere
    }
    void DibujarGrafica() override
    {
        ++draws;
        calls << "chart " + Text1->text();
    }
    bool mostrarLogin() override
    {
        calls << "login";
        return false;
    }
    void mostrarImportinet() override { calls << "Importinet"; }
    void mostrarTolvena11() override { calls << "tolvena11"; }
    void mostrarCotizaciones() override { calls << "Cotizaciones"; }
    void mostrarHistorico() override { calls << "Historico"; }
    void Yahoo_Click() override { calls << "news"; }
    void VerOperaciones(qint64 codigo) override { calls << QStringLiteral("operations %1").arg(codigo); }
    void QuitarVerOperaciones() override { calls << "markers"; }
    void RebuildPortfolioSeries(int &mode) override
    {
        calls << QStringLiteral("rebuild %1").arg(mode);
        if (duringRebuild)
            std::exchange(duringRebuild, nullptr)();
    }
};

struct WindowFixture : ListsFixture {
    std::unique_ptr<RecordingMainWindow> p;
    QStringList modals; // class names of the windows shown modally

    void SetUp() override
    {
        ListsFixture::SetUp();
        fake->modalDriver = [this](QWidget *w) {
            modals << w->objectName();
            w->close();
        };
        p = std::make_unique<RecordingMainWindow>();
    }
    void TearDown() override
    {
        p.reset();
        ListsFixture::TearDown();
    }

    QStringList entryTexts() const
    {
        QStringList texts;
        for (int i = 0; i < p->List1->count(); ++i)
            texts << p->List1->item(i)->text();
        return texts;
    }
    QList<qint64> entryCodes() const
    {
        QList<qint64> codes;
        for (int i = 0; i < p->List1->count(); ++i)
            codes << p->List1->item(i)->data(Qt::UserRole).toLongLong();
        return codes;
    }
};
