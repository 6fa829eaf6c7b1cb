// The about box: what the program is, who made it, and a link to the
// program's web site. It depends on nothing of the main window, which opens it.
#pragma once

#include <QMap>
#include <QWidget>

class LabelButton;
class QLabel;

class AboutBox : public QWidget {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    // The program's web site, from the settings.
    static QString programWebSite();

    void Form_Load();
    void Volver_Click(int Index);
    void TolvenaPelmaro_Click();

    QLabel *fondo;
    QLabel *Fondo1;
    QLabel *Imagen;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label1;
    LabelButton *TolvenaPelmaro;
    QMap<int, LabelButton *> Volver;
};
