#include "main/CompanyDispatcher.h"

#include "core/CompanyLookup.h"
#include "core/Globals.h"
#include "main/OutsideLinks.h"

bool CompanyDispatcher::namesPortfolio(const QString &text) { return text.left(7) == QLatin1String("TOLVENA"); }

QString CompanyDispatcher::newsTicker() const { return CodigoActual >= PortfolioCodeBase ? QString() : g().abrev3; }

bool CompanyDispatcher::showsWebLink() const { return companySiteUrl(PaginaEmpresa).isValid(); }

void CompanyDispatcher::Text1_Change()
{
    if (running_) {
        pending_ = true;
        return;
    }
    struct Guard {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(running_);
    do {
        pending_ = false;
        runOnce();
    } while (pending_);
}

void CompanyDispatcher::runOnce()
{
    const QString name = steps_.text ? steps_.text() : QString();
    // A note typed for the company shown so far belongs to that company,
    // whichever route changes the company.
    call(steps_.saveNote);
    if (namesPortfolio(name)) {
        int mode = 1;
        if (steps_.rebuildPortfolio)
            steps_.rebuildPortfolio(mode);
        // Another company was chosen while the series was brought up to date.
        if (pending_)
            return;
    }
    call(steps_.quitarVerOperaciones);
    call(steps_.clearSearch);
    CodigoActual = FindCompanyCode(name, ByName);
    // The look-up leaves the site code only when it finds a company; the
    // portfolio and a name not found have none of their own.
    Invertia = CodigoActual > 0 && CodigoActual < PortfolioCodeBase ? g().invertia : QString();
    PaginaEmpresa = hyperlinkAddress(CompanyWebSite(CodigoActual));
    PaginaBolsa = EnlaceBolsa(CodigoActual);
    call(steps_.showLinks);
    call(steps_.dibujarGrafica);
    call(steps_.pestaChange);
}
