#include "main/windows/AboutBox.h"

#include "core/SlotGuard.h"
#include "text/Colors.h"
#include "widgets/FormLayout.h"
#include "widgets/LabelButton.h"
#include "widgets/ProgramPicture.h"
#include "platform/Services.h"
#include "platform/Settings.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr quint32 kBand = 0x00603010;     // the dark blue band behind the picture
constexpr quint32 kPaper = 0x00FAF6F2;    // the panel under the texts
constexpr quint32 kButton = 0x00C0C000;   // the rectangle of the Aceptar button
constexpr quint32 kLink = 0x00C00000;     // the link's text

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QLabel *panel(QWidget *parent, const QString &name, quint32 colour, QRect geometry)
{
    auto *label = named(new QLabel(parent), name);
    label->setGeometry(geometry);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colorFromNumber(colour));
    label->setPalette(p);
    return label;
}

QLabel *text(QWidget *parent, const QString &name, const QString &caption, QRect geometry, bool bold = false)
{
    auto *label = named(new QLabel(caption, parent), name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("acercade"));
    setWindowTitle(QString());
    setFixedSize(twipsToPixels(5385), twipsToPixels(5625));

    // A thin border around the whole box, the band and the paper inside it.
    fondo = panel(this, QStringLiteral("fondo"), kBand, rect());
    Fondo1 = panel(this, QStringLiteral("Fondo1"), kPaper, twipsRect(15, 2460, 5355, 3150));

    Imagen = named(new QLabel(this), QStringLiteral("Imagen"));
    Imagen->setPixmap(programPicture());
    Imagen->setGeometry((width() - 305) / 2, twipsToPixels(180), 305, 136);

    Label4 = text(this, QStringLiteral("Label4"),
                  QStringLiteral("Programa de seguimiento de tolvenas de valores de renta variable."),
                  twipsRect(240, 2580, 4905, 600), true);
    Label5 = text(this, QStringLiteral("Label5"), QStringLiteral("Idea original, diseño y desarollo:"),
                  twipsRect(240, 3300, 4905, 285));
    Label6 = text(this, QStringLiteral("Label6"), QStringLiteral("Lucía Ferrer Ibáñez"), twipsRect(240, 3630, 4905, 285));
    Label1 = text(this, QStringLiteral("Label1"), QStringLiteral("Andrés Molina Cuesta"), twipsRect(240, 3930, 4905, 285));

    TolvenaPelmaro = named(new LabelButton(programWebSite(), this), QStringLiteral("TolvenaPelmaro"));
    TolvenaPelmaro->setGeometry(twipsRect(240, 4320, 4905, 285));
    TolvenaPelmaro->setAlignment(Qt::AlignCenter);
    TolvenaPelmaro->setForeColor(colorFromNumber(kLink));
    TolvenaPelmaro->setCursor(Qt::PointingHandCursor);
    QFont underlined = TolvenaPelmaro->font();
    underlined.setUnderline(true);
    TolvenaPelmaro->setFont(underlined);
    connect(TolvenaPelmaro, &LabelButton::clicked, this, guardedSlot(ErrorPlace::AboutLink, [this] { TolvenaPelmaro_Click(); }));

    // Element 1, the caption, lies over element 0, the rectangle.
    const QRect button = twipsRect(1800, 4860, 1785, 435);
    Volver[0] = named(new LabelButton(this), QStringLiteral("Volver"), 0);
    Volver[0]->setBackColor(colorFromNumber(kButton));
    Volver[1] = named(new LabelButton(QStringLiteral("Aceptar"), this), QStringLiteral("Volver"), 1);
    Volver[1]->setAlignment(Qt::AlignCenter);
    Volver[1]->setForeColor(Qt::white);
    QFont bold = Volver[1]->font();
    bold.setBold(true);
    Volver[1]->setFont(bold);
    for (int index : {0, 1}) {
        Volver[index]->setGeometry(button);
        Volver[index]->setCursor(Qt::PointingHandCursor);
        connect(Volver[index], &LabelButton::clicked, this, [this, index] { Volver_Click(index); });
    }

    // Placed before it is first shown, so that its window is made where it
    // stands: moved once made, a window manager mapping it may still report
    // it at the screen's corner, and a box raised over it opens there.
    Form_Load();
}

QString AboutBox::programWebSite() { return Settings::text(QStringLiteral("sites/program")); }

void AboutBox::Form_Load() { CenterForm(this); }

void AboutBox::Volver_Click(int) { close(); }

// The site opens through the desktop, and only as a web address.
void AboutBox::TolvenaPelmaro_Click()
{
    openWebAddress(QUrl(programWebSite()));
}
