// The current company: the dispatcher that everything follows, the watch-list
// button and the company notes.
#include "main/windows/MainWindow.h"

#include "core/SlotGuard.h"
#include "main/MainStore.h"
#include "platform/Services.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

void MainWindow::buildCompany()
{
    // The chart title leaves room for the watch-list button at its right.
    Titulo->setGeometry(twipsRect(3000, 720, 8340, 420));
    // Boton_Favorito[1] is only the framed backing; the faces at indexes 0 and 2 sit on the same
    // rectangle over it, and PonerQuitarF shows one of the two.
    Boton_Favorito[1] = named(new LabelButton(this), QStringLiteral("Boton_Favorito"), 1);
    Boton_Favorito[1]->setGeometry(twipsRect(11400, 735, 420, 390));
    Boton_Favorito[1]->setBackColor(colorFromNumber(0x00EAD1EA));
    Boton_Favorito[1]->setFrameShape(QFrame::Box);
    // Face 0 is the add face, shown while the company is not watched; face 2 is the remove face,
    // shown while it is.
    const struct {
        int index;
        const char *caption;
        quint32 colour;
    } faces[] = {{0, "s", 0x00757575}, {2, "S", 0x000080FF}};
    for (const auto &f : faces) {
        auto *b = named(new LabelButton(QString::fromLatin1(f.caption), this), QStringLiteral("Boton_Favorito"), f.index);
        b->setGeometry(twipsRect(11400, 735, 420, 390));
        b->setAlignment(Qt::AlignCenter);
        QFont font = Titulo->font();
        font.setPointSizeF(14);
        b->setFont(font);
        b->setForeColor(colorFromNumber(f.colour));
        b->hide();
        Boton_Favorito[f.index] = b;
    }
    Boton_Favorito[0]->setToolTip(QStringLiteral("Añadir a Seguimiento"));
    // All three buttons share one click handler, which acts by which face is visible, not by which
    // button was hit; each mouse move reports button 1.
    for (auto it = Boton_Favorito.cbegin(); it != Boton_Favorito.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &LabelButton::clicked, this, guardedSlot(ErrorPlace::FavouriteButton, [this, index] { Boton_Favorito_Click(index); }));
        connect(it.value(), &LabelButton::mouseMoved, this,
                [this] { Se_Mueve(QStringLiteral("Favorito"), Boton_Favorito[1], Boton_Favorito[1]); });
    }

    Comentario = named(new QPlainTextEdit(pestana[1]), QStringLiteral("Comentario"));
    Comentario->setGeometry(twipsRect(60, 60, 11580, 2055));
    Comentario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Nothing typed here could be stored before a company's note is loaded.
    Comentario->setReadOnly(true);

    // The dispatcher Seleccion calls these steps back when the current company changes, so it
    // never touches the window's widgets directly.
    CompanyDispatcher::Steps steps;
    steps.text = [this] { return Text1->text(); };
    steps.saveNote = [this] { GrabarComentario(); };
    steps.rebuildPortfolio = [this](int &mode) { RebuildPortfolioSeries(mode); };
    steps.quitarVerOperaciones = [this] { QuitarVerOperaciones(); };
    steps.clearSearch = [this] { buscar->clear(); };
    steps.showLinks = [this] {
        laWEB->setVisible(Seleccion.showsWebLink());
        BolsaMadrid->setVisible(Seleccion.showsQuoteLink());
        Invertia->setVisible(Seleccion.showsInformationLink());
    };
    // With drawChartLater set, several changes in one pass coalesce into a single drawing through
    // scheduleChart's zero-delay timer.
    steps.dibujarGrafica = [this] {
        if (drawChartLater)
            scheduleChart();
        else
            DibujarGrafica();
    };
    steps.pestaChange = [this] { Pesta_Change(); };
    Seleccion.setSteps(std::move(steps));
}

void MainWindow::Text1_Change()
{
    guarded(ErrorPlace::CompanyBox, [this] { Seleccion.Text1_Change(); });
}

void MainWindow::menu_add_faboritos_Click()
{
    guarded(ErrorPlace::WatchAdd, [this] { watchCompany(Text1->text()); });
}

void MainWindow::menu_quitar_faboritos_Click()
{
    guarded(ErrorPlace::WatchRemove, [this] { unwatchCompany(Text1->text()); });
}

void MainWindow::Boton_Favorito_Click(int)
{
    // Neither face visible means no watch state could be shown, so the click only beeps.
    if (!Boton_Favorito[0]->isHidden())
        menu_add_faboritos_Click();
    else if (!Boton_Favorito[2]->isHidden())
        menu_quitar_faboritos_Click();
    else
        services().beep();
    // The watch list is refilled only while it is the list on show, then the faces are reset to
    // the new state.
    if (Titul->text() == QLatin1String("En Seguimiento"))
        faboritos();
    PonerQuitarF();
}

void MainWindow::PonerQuitarF()
{
    // If isWatched fails inside guarded, watched stays false and the add face shows.
    bool watched = false;
    guarded(ErrorPlace::WatchState, [&] { watched = isWatched(Text1->text()); });
    Boton_Favorito[0]->setVisible(!watched);
    Boton_Favorito[2]->setVisible(watched);
}

void MainWindow::CargarComentario(qint64 codigo)
{
    CodigoComentario = codigo;
    QString text;
    // A failed load leaves text empty, so the box is cleared rather than keeping the last
    // company's note.
    guarded(ErrorPlace::NoteLoad, [&] { text = companyNote(codigo); });
    Comentario->setPlainText(text);
    // Code 0 means no company; the box then stays read-only, matching GrabarComentario, which
    // stores nothing for code 0.
    Comentario->setReadOnly(codigo == 0);
}

void MainWindow::GrabarComentario()
{
    if (CodigoComentario == 0)
        return;
    guarded(ErrorPlace::NoteSave, [this] { storeCompanyNote(CodigoComentario, Comentario->toPlainText()); });
}
