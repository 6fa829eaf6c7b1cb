/*
 * Builds the masked-entry prompt: a label, a password-echo box, and an accept/cancel row pushed to
 * the right by a stretch. The buttons end the modal run through accept and reject. After the run,
 * the caller reads the outcome with accepted(), takes the text with typed() and empties the box
 * with clear().
 */
#include "holdings/windows/AccessCodePrompt.h"

#include "widgets/FormLayout.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AccessCodePrompt::AccessCodePrompt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AccessCodePrompt"));
    // A prompt without a title of its own shows the program's.
    setWindowTitle(QGuiApplication::applicationDisplayName());
    auto *prompt = new QLabel(QStringLiteral("Clave: "), this);
    Clave = named(new QLineEdit(this), QStringLiteral("Clave"));
    Clave->setEchoMode(QLineEdit::Password);
    Aceptar = named(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("Aceptar"));
    Cancelar = named(new QPushButton(QStringLiteral("Cancelar"), this), QStringLiteral("Cancelar"));
    // Default button: pressing Enter in the box accepts the dialog, the same as a click on
    // Aceptar.
    Aceptar->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Aceptar);
    buttons->addWidget(Cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(Clave);
    layout->addLayout(buttons);
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString AccessCodePrompt::typed() const { return Clave->text(); }

void AccessCodePrompt::clear() { Clave->clear(); }
