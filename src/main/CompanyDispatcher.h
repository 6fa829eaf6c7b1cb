// What follows a change of the current company, in its fixed order: the
// note typed for the company shown so far is kept, the portfolio series is
// brought up to date when the portfolio is named, the trade markers go, the
// search box empties, the company is looked up, its outside links are found,
// the chart is drawn and the current lower tab refreshed. The steps that
// belong to the window are given as functions, so the order can be checked.
#pragma once

#include <QString>
#include <functional>

class CompanyDispatcher {
public:
    struct Steps {
        std::function<QString()> text;                     // the current-company box
        std::function<void()> saveNote;                    // GrabarComentario
        std::function<void(int &mode)> rebuildPortfolio;   // RebuildPortfolioSeries
        std::function<void()> quitarVerOperaciones;        // the trade markers of the company shown so far
        std::function<void()> clearSearch;                 // empties the search box
        std::function<void()> showLinks;                   // the three link labels follow the fields below
        std::function<void()> dibujarGrafica;              // the chart of the box's company
        std::function<void()> pestaChange;                 // the current lower tab
    };

    explicit CompanyDispatcher(Steps steps = {}) : steps_(std::move(steps)) {}
    void setSteps(Steps steps) { steps_ = std::move(steps); }

    // Text1_Change. A change that arrives while a run is under way (the
    // portfolio rebuild and the news fetch let window events through) does
    // not start a second run on top of it: it is taken up when the running
    // one ends, or at once after the rebuild, which then drops the rest of
    // the stale run.
    void Text1_Change();
    bool running() const { return running_; }

    // The current company: its code (0 when the name is not found), the
    // address of its own site and of its quote page, and its code on the
    // company-information site ("" when it has none).
    qint64 CodigoActual = 0;
    QString PaginaEmpresa;
    QString PaginaBolsa;
    QString Invertia;

    // The ticker whose news the news tab fetches: the one the last look-up
    // found, and none for the portfolio, which has no news of its own (its
    // look-up leaves the ticker of the company found before).
    QString newsTicker() const;

    // Whether each link label is shown for the present company.
    bool showsWebLink() const;
    bool showsQuoteLink() const { return !PaginaBolsa.isEmpty(); }
    bool showsInformationLink() const { return !Invertia.isEmpty(); }

    // True when the box's text starts the portfolio rebuild: its first seven
    // characters are "TOLVENA" in capitals.
    static bool namesPortfolio(const QString &text);

private:
    void runOnce();
    void call(const std::function<void()> &f) const
    {
        if (f)
            f();
    }

    Steps steps_;
    bool running_ = false;
    bool pending_ = false;
};
