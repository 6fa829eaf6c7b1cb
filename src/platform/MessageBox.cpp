#include "platform/MessageBox.h"

#include "platform/WindowPlace.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>
#include <map>
#include <utility>

// The message as the box shows it, in the box's label's place and looking
// like it (no frame, no background, the label's font, colour, alignment and
// the same selection by mouse), but laid out by a text widget that can break
// a word anywhere once it does not fit a line. The box's label keeps the
// text for the box's own use (its text(), its copy of itself) and is hidden.
// A click into the text gives it the keyboard focus, for copying; the keys
// that answer the box still answer it then.
class MessageText final : public QTextEdit {
public:
    MessageText(const QLabel *label, const QString &text, QWidget *parent) : QTextEdit(parent)
    {
        setObjectName(QStringLiteral("mensaje"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Text, colours.color(QPalette::WindowText));
        setPalette(colours);
        setFont(label->font());
        setFocusPolicy(label->focusPolicy());
        QSizePolicy policy = label->sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setReadOnly(true);
        setTextInteractionFlags(label->textInteractionFlags() &
                                (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
        setLineWrapMode(QTextEdit::WidgetWidth);
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(label->alignment() & Qt::AlignHorizontal_Mask);
        document()->setDefaultTextOption(option);
        document()->setDocumentMargin(0);
        setPlainText(text);
        verticalAlignment_ = label->alignment() & Qt::AlignVertical_Mask;
    }

    // While the box tries its text on one line, the widget is as wide as its
    // longest line; once the box wraps it, as its widest word.
    void setWrapped(bool wrapped)
    {
        if (wrapped_ == wrapped)
            return;
        wrapped_ = wrapped;
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return textHeight(width); }

    QSize sizeHint() const override
    {
        const int width = measure(-1, QTextOption::NoWrap).width;
        return {width, textHeight(width)};
    }

    QSize minimumSizeHint() const override
    {
        const int width = wrapped_ ? measure(0, QTextOption::WordWrap).width : sizeHint().width();
        return {width, textHeight(width)};
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            measures_.clear();
        QTextEdit::changeEvent(event);
    }

    // Return, Enter, Escape and the buttons' letters pass through the text
    // to the box; a text widget takes the space to scroll, and this text is
    // shown whole: the space goes to the button it presses while the box is
    // as shown, the default one (the one Return presses too).
    void keyPressEvent(QKeyEvent *event) override
    {
        if (QPushButton *button = pressedBySpace(event))
            QCoreApplication::sendEvent(button, event);
        else
            QTextEdit::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent *event) override
    {
        if (QPushButton *button = pressedBySpace(event))
            QCoreApplication::sendEvent(button, event);
        else
            QTextEdit::keyReleaseEvent(event);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        // A row taller than the text (beside the icon) holds it in its middle,
        // as the label did.
        const int spare = qMax(0, event->size().height() - textHeight(event->size().width()));
        const int top = verticalAlignment_ == Qt::AlignBottom ? spare
                        : verticalAlignment_ == Qt::AlignTop  ? 0
                                                              : spare / 2;
        setViewportMargins(0, top, 0, 0);
        QTextEdit::resizeEvent(event);
    }

private:
    struct Measure {
        int width;  // of the widest line
        int height; // of all the lines
    };

    // The text laid out at `width` (none: on one line per paragraph) in a
    // document of its own, so that measuring never disturbs what is shown or
    // selected; each layout is made once, the box's layout asking for the
    // same measures many times.
    Measure measure(int width, QTextOption::WrapMode mode) const
    {
        const auto key = std::make_pair(width, int(mode));
        if (const auto known = measures_.find(key); known != measures_.end())
            return known->second;
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font());
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(mode);
        doc.setDefaultTextOption(option);
        doc.setPlainText(toPlainText());
        doc.setTextWidth(width);
        const Measure m{qCeil(doc.idealWidth()), qCeil(doc.size().height())};
        measures_.emplace(key, m);
        return m;
    }

    int textHeight(int width) const { return measure(width, QTextOption::WrapAtWordBoundaryOrAnywhere).height; }

    QPushButton *pressedBySpace(const QKeyEvent *event) const
    {
        if (event->key() != Qt::Key_Space || (event->modifiers() & ~Qt::KeypadModifier))
            return nullptr;
        auto *box = qobject_cast<QMessageBox *>(window());
        return box ? box->defaultButton() : nullptr;
    }

    mutable std::map<std::pair<int, int>, Measure> measures_;
    bool wrapped_ = false;
    Qt::Alignment verticalAlignment_ = Qt::AlignVCenter;
};

namespace {

QLabel *boxLabel(QMessageBox *box) { return box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); }

} // namespace

MessageBox::MessageBox(QWidget *owner, const QString &text) : QMessageBox(owner)
{
    // Texts from outside (a mail's subject, a file's name) are never markup
    // or links.
    setTextFormat(Qt::PlainText);
    setText(text);
    QLabel *label = boxLabel(this);
    text_ = new MessageText(label, text, this);
    label->hide();
}

void MessageBox::fitToText()
{
    // The box lays itself out again when its icon or style changes: the text
    // takes the label's place each time.
    auto *grid = qobject_cast<QGridLayout *>(layout());
    QLabel *label = boxLabel(this);
    if (!grid || !label)
        return;
    if (grid->indexOf(text_) < 0) {
        int row = 0, column = 0, rows = 1, columns = 1;
        const int at = grid->indexOf(label);
        if (at >= 0)
            grid->getItemPosition(at, &row, &column, &rows, &columns);
        grid->addWidget(text_, row, column, rows, columns);
    }
    label->hide();
    ensurePolished();

    // The toolkit's message box's measures: one line while it fits half the
    // screen (at most 500 pixels), else wrapped at that width or the widest
    // word's, never past the screen's width with its frame (1000 pixels on a
    // wide screen), and never narrower than its title.
    const QSize area = screenArea(parentWidget() ? parentWidget()->window() : this).size();
    const QMargins frame = windowFrame(this);
    const int hardLimit = area.width() <= 1024 ? area.width() - frame.left() - frame.right()
                                               : qMin(area.width() - 480, 1000);
    const int softLimit = qMin(area.width() / 2, 500);
    const auto layoutWidth = [grid] {
        grid->activate();
        return grid->totalMinimumSize().width();
    };
    text_->setWrapped(false);
    int width = layoutWidth();
    if (width > softLimit) {
        text_->setWrapped(true);
        width = qMin(qMax(softLimit, layoutWidth()), hardLimit);
    }
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    width = qMax(width, qMin(titleFont.horizontalAdvance(windowTitle()) + 50, hardLimit));
    grid->activate();
    const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height();
    setFixedSize(width, height);
    // Trying the text one way and then the other asked for a new layout,
    // which is this one.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

// The toolkit's box sizes itself by its hidden label as it shows: the
// text's measures are put back after it, before the box's window is mapped.
void MessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    fitToText();
}

// The toolkit's box measures itself again by its hidden label at every
// request for a new layout, one of which comes once its window is mapped:
// that would resize the mapped box twice (to the label's measures and back
// to the text's). The box keeps the size it was made with; the layout still
// lays its contents out in it.
bool MessageBox::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        return QDialog::event(event);
    return QMessageBox::event(event);
}

void MessageBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ApplicationFontChange)
        fitToText();
}
