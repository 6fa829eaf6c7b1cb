// The missing-database dialog: names the program folder and the missing
// file; its button ends the program.
#pragma once

#include <QDialog>

class LabelButton;
class QLabel;
class QPushButton;

class MissingDatabaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit MissingDatabaseDialog(QWidget *parent = nullptr);

    void Command1_Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    LabelButton *Label4 = nullptr;
    QLabel *Directorio = nullptr;
    QPushButton *Command1 = nullptr;
};
