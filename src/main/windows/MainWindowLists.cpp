// The securities list: its five list modes, the categories, the arrows, the
// search box and the list's own clicks.
#include "main/windows/MainWindow.h"

#include "core/CompanyLookup.h"
#include "core/SlotGuard.h"
#include "main/MainStore.h"
#include "text/Colors.h"
#include "widgets/EventHook.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <array>

namespace {

// The caption the list title takes over search results. MismaCategoria compares the title against
// it to tell a result list from a mode list.
const QString kResultados = QStringLiteral("Resultados");

// The list-mode menu items and the mode each one shows and marks.
std::array<std::pair<QAction *, ListMode>, 5> listModeItems(const MainWindow &w)
{
    // The order matters. modoMarcado returns the first checked item in this order, and
    // showListMode walks the same five items to check the one that matches and uncheck the rest.
    return {{{w.menu_todos, ListMode::Todos},
             {w.menu_ENtolvena, ListMode::Tolvena},
             {w.menu_seguimiento, ListMode::Seguimiento},
             {w.menu_ibex, ListMode::Ibex},
             {w.menu_massuben, ListMode::Suben}}};
}

} // namespace

void MainWindow::buildLists()
{
    // The arrows sit at the right end of the list's title, the search box
    // above the list.
    Titul->setGeometry(twipsRect(150, 780, 2040, 300));
    // Its fields are references to the window's own members, so the loop below fills
    // boton_anterior[1], boton_siguiente[1], ResalteAnterior and ResalteSiguiente directly. Each
    // arrow and its highlight share one 285-twip square, at left 2235 and 2565.
    const struct {
        QMap<int, LabelButton *> &arrow;
        QWidget *&highlight;
        const char *name;
        const char *highlightName;
        const char *caption;
        int left;
    } arrows[] = {{boton_anterior, ResalteAnterior, "boton_anterior", "ResalteAnterior", "<", 2235},
                  {boton_siguiente, ResalteSiguiente, "boton_siguiente", "ResalteSiguiente", ">", 2565}};
    for (const auto &a : arrows) {
        // The highlight is created before its arrow, so the arrow, a later sibling, is drawn over
        // it.
        auto *highlight = named(new QFrame(this), QString::fromLatin1(a.highlightName));
        highlight->setGeometry(twipsRect(a.left, 750, 285, 285));
        highlight->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 3px;")
                                     .arg(colorFromNumber(0x00F0D8F0).name(), colorFromNumber(0x00804000).name()));
        highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
        highlight->hide();
        a.highlight = highlight;
        auto *arrow = named(new LabelButton(QString::fromLatin1(a.caption), this), QString::fromLatin1(a.name), 1);
        arrow->setGeometry(twipsRect(a.left, 750, 285, 285));
        arrow->setAlignment(Qt::AlignCenter);
        QFont f = Titul->font();
        f.setPointSizeF(10);
        arrow->setFont(f);
        arrow->setForeColor(colorFromNumber(0x00804000));
        arrow->setRepeatClicks(true);
        // Index 1 matches the index given to named above and the one the connections below read.
        a.arrow[1] = arrow;
    }
    // Clicks run through guardedSlot under their own ErrorPlace; the hover connections below are
    // not guarded.
    connect(boton_anterior[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::CategoryPrevious, [this] { AnteriorCategoria(); }));
    connect(boton_siguiente[1], &LabelButton::clicked, this, guardedSlot(ErrorPlace::CategoryNext, [this] { SiguienteCategoria(); }));
    connect(boton_anterior[1], &LabelButton::mouseMoved, this, [this] { Se_Mueve(QStringLiteral("Anterior"), nullptr, nullptr); });
    connect(boton_siguiente[1], &LabelButton::mouseMoved, this, [this] { Se_Mueve(QStringLiteral("Siguiente"), nullptr, nullptr); });
    Hover.ResalteAnterior = ResalteAnterior;
    Hover.ResalteSiguiente = ResalteSiguiente;

    buscar = named(new QLineEdit(this), QStringLiteral("buscar"));
    buscar->setGeometry(twipsRect(150, 1500, 2700, 300));
    buscar->setPlaceholderText(QStringLiteral("Buscar"));
    // Enter reaches buscar_KeyPress as code 13, the only key it acts on; every text change goes to
    // buscar_Change.
    connect(buscar, &QLineEdit::returnPressed, this, guardedSlot(ErrorPlace::SearchEnter, [this] { buscar_KeyPress(13); }));
    connect(buscar, &QLineEdit::textChanged, this, guardedSlot(ErrorPlace::SearchChange, [this] { buscar_Change(); }));
    // The whole text is selected on arrival, so that typing replaces it
    // (after the click that brought the focus has placed the cursor).
    EventHook::on(buscar, QEvent::FocusIn, [this](QEvent *) {
        QTimer::singleShot(0, buscar, [this] { buscar->selectAll(); });
        // Returning false lets the line edit take the focus event as usual.
        return false;
    });
    List1->setGeometry(twipsRect(150, 1860, 2700, 4680));

    menu_filtro = named(new QMenu(QStringLiteral("&Ver Valores"), this), QStringLiteral("menu_filtro"));
    // Builds one action of menu_filtro with its object name and connects its trigger to the given
    // member handler, guarded under ErrorPlace::ListMenu.
    const auto item = [this](const QString &name, const QString &caption, void (MainWindow::*handler)()) {
        QAction *a = named(menu_filtro->addAction(caption), name);
        connect(a, &QAction::triggered, this, guardedSlot(ErrorPlace::ListMenu, [this, handler] { (this->*handler)(); }));
        return a;
    };
    menu_todos = item(QStringLiteral("menu_todos"), QStringLiteral("Todos los Valores"), &MainWindow::menu_todos_Click);
    menu_massuben = item(QStringLiteral("menu_massuben"), QStringLiteral("Los que más suben"), &MainWindow::menu_massuben_Click);
    menu_filtro->addSeparator();
    menu_ibex = item(QStringLiteral("menu_ibex"), QStringLiteral("Ibex"), &MainWindow::menu_ibex_Click);
    menu_ENtolvena = item(QStringLiteral("menu_ENtolvena"), QStringLiteral("En &Tolvena"), &MainWindow::menu_ENtolvena_Click);
    menu_seguimiento = item(QStringLiteral("menu_seguimiento"), QStringLiteral("En &Seguimiento"), &MainWindow::menu_seguimiento_Click);
    menu_filtro->addSeparator();
    menu_categorias_personales = item(QStringLiteral("menu_categorias_personales"), QStringLiteral("&Categorias Personales"),
                                      &MainWindow::menu_categorias_personales_Click);
    menu_categorias_Globales = item(QStringLiteral("menu_categorias_Globales"), QStringLiteral("&Categorias Globales"),
                                    &MainWindow::menu_categorias_Globales_Click);
    // Only the five list modes are checkable. The two category items show entries without touching
    // the marks, so modoMarcado still reports the last mode shown.
    for (QAction *a : {menu_todos, menu_massuben, menu_ibex, menu_ENtolvena, menu_seguimiento})
        a->setCheckable(true);

    // A right-button press opens the list-mode menu and selects nothing; a
    // left press selects through List1_Click, as do the keys and the code
    // that set the selected entry.
    EventHook::on(List1->viewport(), QEvent::MouseButtonPress, [this](QEvent *e) {
        // The hook is registered only for presses, so the event is a mouse event.
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::RightButton) {
            List1_MouseDown(m->button(), m->globalPosition().toPoint());
            // Returning true keeps the view from selecting the row under a right press.
            return true;
        }
        // list1Pressing_ stays true until release. During a left press, itemPressed runs
        // List1_Click and the currentRowChanged that the same press raises is skipped; without the
        // flag one click would pick the company twice.
        list1Pressing_ = true;
        return false;
    });
    EventHook::on(List1->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        list1Pressing_ = false;
        return false;
    });
    connect(List1, &QListWidget::itemPressed, this, guardedSlot(ErrorPlace::ListClick, [this] {
        if (list1Pressing_)
            List1_Click();
    }));
    // The focus arriving at a list without a current entry makes the first
    // one current without selecting it; that picks no company.
    connect(List1, &QListWidget::currentRowChanged, this, guardedSlot(ErrorPlace::ListClick, [this](int row) {
        // row is -1 when the list is cleared. A current row that is not selected is the focus case
        // described above.
        if (row >= 0 && !list1Pressing_ && List1->item(row)->isSelected())
            List1_Click();
    }));
    // Without tracking, the viewport only gets moves while a button is held.
    List1->viewport()->setMouseTracking(true);
    EventHook::on(List1->viewport(), QEvent::MouseMove, [this](QEvent *) {
        Se_Mueve(QStringLiteral("Lista1"), nullptr, nullptr);
        return false;
    });
    // The press is passed on (false), so the title still receives it itself.
    EventHook::on(Titul, QEvent::MouseButtonPress, [this](QEvent *e) {
        auto *m = static_cast<QMouseEvent *>(e);
        Titul_MouseDown(m->button(), m->globalPosition().toPoint());
        return false;
    });
    connect(Titul, &LabelButton::mouseMoved, this, [this] { Se_Mueve(QString(), nullptr, nullptr); });
}

// The currentRowChanged this may raise carries -1 and is ignored by the handler in buildLists.
void MainWindow::borrar_lista() { List1->clear(); }

void MainWindow::setTitul(const QString &caption)
{
    Titul->setText(caption);
    Titul->adjustSize(); // the title sizes itself to its caption
}

void MainWindow::showEntries(const ListEntries &entries)
{
    // Any list shown here is first taken as showing no mode. showListMode records its mode again
    // after the fill, so category and search lists leave listaMostrada_ empty.
    listaMostrada_.reset();
    // Filling the list selects nothing, so no company changes meanwhile.
    const QSignalBlocker quiet(List1);
    List1->clear();
    for (const ListEntry &e : entries) {
        auto *item = new QListWidgetItem(e.text, List1);
        // The code rides in Qt::UserRole; List1_Click reads it back to pick the company.
        item->setData(Qt::UserRole, e.code);
    }
    List1->setCurrentRow(-1);
}

void MainWindow::showListMode(ListMode mode)
{
    // The order matters: showEntries resets listaMostrada_, so the mode is recorded only after the
    // fill.
    setTitul(listModeTitle(mode));
    for (const auto &[action, m] : listModeItems(*this))
        action->setChecked(m == mode);
    borrar_lista();
    guarded(ErrorPlace::ListMode, [&] { showEntries(entriesOfListMode(mode)); });
    listaMostrada_ = mode;
}

void MainWindow::todos() { showListMode(ListMode::Todos); }
void MainWindow::LosqueSuben() { showListMode(ListMode::Suben); }
void MainWindow::ibex() { showListMode(ListMode::Ibex); }
void MainWindow::Tolvena() { showListMode(ListMode::Tolvena); }
void MainWindow::faboritos() { showListMode(ListMode::Seguimiento); }

// Returns std::nullopt when none of the five items is checked.
std::optional<ListMode> MainWindow::modoMarcado() const
{
    for (const auto &[action, m] : listModeItems(*this))
        if (action->isChecked())
            return m;
    return std::nullopt;
}

void MainWindow::Valores_Click()
{
    switch (Valores->currentIndex()) {
    case 0: todos(); break;
    case 1: ibex(); break;
    case 2: Tolvena(); break;
    case 3: faboritos(); break;
    default: break;
    }
}

void MainWindow::AnteriorCategoria()
{
    // previousListMode receives the marked mode or std::nullopt; when it gives nothing back, the
    // list stays as it is.
    if (const auto mode = previousListMode(modoMarcado()))
        showListMode(*mode);
}

void MainWindow::SiguienteCategoria()
{
    if (const auto mode = nextListMode(modoMarcado()))
        showListMode(*mode);
}

void MainWindow::MismaCategoria()
{
    // Only a list of search results, titled kResultados, is replaced; a mode or category list is
    // left alone.
    if (Titul->text() != kResultados)
        return;
    if (const auto mode = modoMarcado())
        showListMode(*mode);
}

void MainWindow::menu_categorias_Globales_Click()
{
    guarded(ErrorPlace::GlobalCategories, [this] {
        // No entries (std::nullopt) leaves the current list in place. A category list keeps the
        // title and the mode marks it had.
        if (const auto entries = globalCategoryEntries())
            showEntries(*entries);
    });
}

void MainWindow::menu_categorias_personales_Click()
{
    guarded(ErrorPlace::PersonalCategories, [this] {
        if (const auto entries = personalCategoryEntries())
            showEntries(*entries);
    });
}

void MainWindow::buscar_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    guarded(ErrorPlace::SearchEnter, [this] {
        const CompanySearchResult found = searchCompany(buscar->text());
        // One match switches the company and leaves the list alone. Several matches replace the
        // list under the title kResultados, keeping the mode marks so MismaCategoria can go back.
        // No match changes nothing.
        switch (found.kind) {
        case CompanySearchResult::None: break;
        case CompanySearchResult::One: setCurrentCompanyName(found.name); break;
        case CompanySearchResult::Many:
            setTitul(kResultados);
            showEntries(found.results);
            break;
        }
    });
}

void MainWindow::buscar_Change()
{
    // Emptying the box after a search brings back the marked mode's list.
    if (buscar->text().isEmpty())
        MismaCategoria();
}

void MainWindow::List1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    // Nothing is current when the list is empty or was just refilled.
    if (!item)
        return;
    // Runs while the previous company is still the current one, before setCurrentCompanyName
    // changes it.
    GrabarComentario();
    guarded(ErrorPlace::ListClick, [&] { setCurrentCompanyName(CompanyName(item->data(Qt::UserRole))); });
}

void MainWindow::List1_MouseDown(Qt::MouseButton Button, const QPoint &at)
{
    // Only the right button opens menu_filtro, at the given global position; other buttons do
    // nothing.
    if (Button == Qt::RightButton)
        menu_filtro->popup(at);
}

void MainWindow::Titul_MouseDown(Qt::MouseButton Button, const QPoint &at)
{
    // Same menu as a right press on the list.
    if (Button == Qt::RightButton)
        menu_filtro->popup(at);
}
