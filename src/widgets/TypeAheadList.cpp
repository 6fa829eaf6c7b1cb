#include "widgets/TypeAheadList.h"

#include "text/Colors.h"
#include "widgets/BoxText.h"
#include "widgets/FormLayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace {

// A rectangle given in twips.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// The arrow box at the right edge of the text box: a downward triangle on a
// light grey face. A click on it opens or closes the list.
class Arrow : public QWidget {
public:
    std::function<void()> onClick;

    explicit Arrow(QWidget *parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::ClickFocus);
        QFont f = font();
        f.setPointSize(8);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), colorFromNumber(0x00E0E0E0));
        p.setPen(colorFromNumber(0x80000008) /* window text */);
        p.drawText(rect().adjusted(1, -1, 1, -1), Qt::AlignCenter, QStringLiteral("\u25BC"));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        pressed_ = event->button() == Qt::LeftButton;
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        event->accept();
        if (click && onClick)
            onClick();
    }

private:
    bool pressed_ = false;
};

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys that type a character in the old toolkit's sense: printable
// characters, Backspace, Enter, Escape and the control characters. Delete,
// the arrows and the other editing keys type none.
bool typesCharacter(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return true;
    case Qt::Key_Delete: return false;
    default: break;
    }
    const QString text = k->text();
    return !text.isEmpty() && text.at(0) != QChar(0x7F);
}

// Focus that leaves for another window or a pop-up menu comes back to the
// same control when that closes; neither move is one between controls.
bool isWindowSwitch(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

} // namespace

TypeAheadList::TypeAheadList(QWidget *parent) : QWidget(parent)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(0, 0, 3255, 300));
    {
        QPalette p = Text1->palette();
        p.setColor(QPalette::Base, colorFromNumber(0x00FFFFFF));
        Text1->setPalette(p);
    }

    auto *arrow = new Arrow(this);
    arrow->onClick = [this] { Flecha_Click(); };
    Flecha = arrow;
    Flecha->setObjectName(QStringLiteral("Flecha"));
    Flecha->setGeometry(twipsRect(3240, 0, 300, 300));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setGeometry(twipsRect(0, 285, 3540, 1200));
    List1->hide();

    Editar = new QPushButton(QStringLiteral("e"), this);
    Editar->setObjectName(QStringLiteral("Editar"));
    Editar->resize(twipsToPixels(255), twipsToPixels(270));
    Editar->hide();

    setFocusProxy(Text1);
    Text1->installEventFilter(this);
    List1->installEventFilter(this);
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(qApp, &QApplication::focusChanged, this, &TypeAheadList::onFocusChanged);

    resize(twipsToPixels(3540), twipsToPixels(300));
    UserControl_Resize();
}

bool TypeAheadList::buscar()
{
    const int count = List1->count();
    if (count > 0) {
        const QString text = Text1->text();
        int i = 0;
        while (i < count - 1 && List1->item(i)->text() < text)
            ++i;
        List1->setCurrentRow(i);
        List1->scrollToItem(List1->item(i));
    }
    const int selected = Listindex();
    return Text1->text() == (selected >= 0 ? List1->item(selected)->text() : QString());
}

void TypeAheadList::cerrar()
{
    setListVisible(false);
    if (editado_)
        emit Click();
}

void TypeAheadList::Additem(const QString &item)
{
    // After any equal entries, so that entries added later stay later.
    int lo = 0, hi = List1->count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (item < List1->item(mid)->text())
            hi = mid;
        else
            lo = mid + 1;
    }
    List1->insertItem(lo, item);
}

void TypeAheadList::Clear() { List1->clear(); }

QString TypeAheadList::Text() const { return Text1->text(); }

void TypeAheadList::setText(const QString &value) { showBoxText(Text1, value); }

int TypeAheadList::Listindex() const
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

void TypeAheadList::setListindex(int index)
{
    if (index == -1) {
        List1->clearSelection();
        List1->setCurrentItem(nullptr);
    } else if (index >= 0 && index < List1->count()) {
        List1->setCurrentRow(index);
    }
}

void TypeAheadList::setEdita(bool value)
{
    if (value == edita_)
        return;
    edita_ = value;
    // The button gets room of its own beside the arrow.
    const int change = value ? Editar->width() : -Editar->width();
    resize(width() + change, height());
    UserControl_Resize();
}

bool TypeAheadList::isListOpen() const { return !List1->isHidden(); }

void TypeAheadList::resizeEvent(QResizeEvent *)
{
    UserControl_Resize();
    updateMask();
}

bool TypeAheadList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1) {
        switch (event->type()) {
        case QEvent::KeyPress: return Text1_KeyPress(static_cast<QKeyEvent *>(event));
        case QEvent::InputMethod:
            // Characters composed by an input method obey the same rule as keys.
            if (static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
                return false;
            if (!isListOpen())
                return true;
            buscar();
            return false;
        case QEvent::FocusIn: {
            // The window's first focus counts; the return from another window does not.
            const bool returning = isWindowSwitch(static_cast<QFocusEvent *>(event)) && text1Parked_;
            text1Parked_ = false;
            if (!returning)
                Text1_GotFocus();
            return false;
        }
        case QEvent::FocusOut:
            text1Parked_ = isWindowSwitch(static_cast<QFocusEvent *>(event));
            if (!text1Parked_)
                Text1_LostFocus();
            return false;
        default: return false;
        }
    }
    if (watched == List1 && event->type() == QEvent::KeyPress)
        return List1_KeyDown(static_cast<QKeyEvent *>(event)->key());
    return QWidget::eventFilter(watched, event);
}

void TypeAheadList::Flecha_Click()
{
    desplegado_ = true;
    resize(width(), List1->y() + List1->height());
    buscar();
    setListVisible(!isListOpen());
    if (isListOpen())
        List1->setFocus(Qt::OtherFocusReason);
}

void TypeAheadList::List1_DblClick() { choose(); }

bool TypeAheadList::List1_KeyDown(int key)
{
    if (isEnterKey(key)) {
        choose();
        return true;
    }
    // Esc chooses nothing and, as in the text box, stops here.
    return key == Qt::Key_Escape;
}

void TypeAheadList::Text1_Change() { editado_ = true; }

void TypeAheadList::Text1_GotFocus() { editado_ = false; }

void TypeAheadList::Text1_LostFocus()
{
    QPalette p = Text1->palette();
    p.setColor(QPalette::Base, colorFromNumber(0x80000005) /* window background */);
    Text1->setPalette(p);
}

bool TypeAheadList::Text1_KeyPress(QKeyEvent *k)
{
    // Tab moves the focus before the box ever sees it.
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Key down: with the list closed every key is discarded; with it open
    // Enter and the vertical arrows go to the list first.
    if (!isListOpen())
        return true;
    const int key = k->key();
    if (isEnterKey(key) || key == Qt::Key_Up || key == Qt::Key_Down) {
        QPointer<TypeAheadList> alive(this);
        List1_KeyDown(key);
        if (!alive)
            return true;
    }
    // Key press: the search runs on the text as it is before the character.
    if (typesCharacter(k)) {
        if (!isListOpen())
            return true;
        buscar();
    }
    // Esc has no meaning of its own here: past the search it must not reach
    // the host window, where it would close a dialog.
    return key == Qt::Key_Escape;
}

void TypeAheadList::UserControl_LostFocus() { setListVisible(false); }

void TypeAheadList::UserControl_Resize()
{
    if (desplegado_)
        return;
    const int arrowWidth = Flecha->width();
    const int textWidth = width() - arrowWidth - (edita_ ? Editar->width() : 0);
    if (textWidth >= 0)
        Text1->resize(textWidth, Text1->height());
    Text1->resize(Text1->width(), height());
    Text1->move(0, 0);
    const int listWidth = Text1->width() + arrowWidth - twipsToPixels(15);
    if (listWidth >= 0)
        List1->resize(listWidth, List1->height());
    Flecha->move(Text1->x() + Text1->width() - twipsToPixels(15), 0);
    Flecha->resize(arrowWidth, Text1->height());
    if (edita_) {
        Editar->move(Flecha->x() + arrowWidth, 0);
        Editar->show();
    } else {
        Editar->hide();
    }
}

void TypeAheadList::onFocusChanged(QWidget *old, QWidget *now)
{
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    // Only a move to another control of this window counts; the activation
    // of another window (a message box) leaves the control's focus alone.
    if (wasInside && !isInside && now && now->window() == window()) {
        UserControl_LostFocus();
        emit LostFocus();
    }
}

void TypeAheadList::choose()
{
    const int selected = Listindex();
    showBoxText(Text1, selected >= 0 ? List1->item(selected)->text() : QString());
    QPointer<TypeAheadList> alive(this);
    emit Click();
    if (alive)
        setListVisible(false);
}

void TypeAheadList::setListVisible(bool visible)
{
    if (!visible && List1->hasFocus()) {
        // Hiding the focused list would push the focus out of the control;
        // it stays inside, on the arrow.
        Flecha->setFocus(Qt::OtherFocusReason);
    }
    List1->setVisible(visible);
    if (visible)
        raise();
    updateMask();
}

void TypeAheadList::updateMask()
{
    // Once the control has grown to hold the list, the part below the box is
    // kept out of sight and out of reach of the mouse while the list is closed.
    if (desplegado_ && !isListOpen())
        setMask(QRegion(0, 0, width(), Text1->height()));
    else
        clearMask();
}
