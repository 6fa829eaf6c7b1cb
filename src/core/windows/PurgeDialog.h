// The window that purges the company table: one click on its label merges
// every group of companies sharing a ticker, one progress line per merge.
#pragma once

#include <QWidget>

class QListWidget;
class LabelButton;

class PurgeDialog : public QWidget {
    Q_OBJECT
public:
    explicit PurgeDialog(QWidget *parent = nullptr);

    LabelButton *Depurar;
    QListWidget *List1;
    QListWidget *List2;

    void Depurar_Click();

private:
    bool running_ = false;
};
