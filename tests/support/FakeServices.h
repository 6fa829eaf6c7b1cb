// Scripted services for tests: message and input boxes answer from queues
// and record what they were asked; modal windows are handed to a driver
// function; the clock is fixed; exits and opened addresses are recorded.
#pragma once

#include "platform/Services.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class FakeServices : public Services {
public:
    struct Box {
        QString prompt;
        int style;
        QString title;
    };

    // Answers for the next message boxes; when empty a box answers OK (or Yes).
    std::deque<int> answers;
    std::vector<Box> boxes;
    // Called with each message box as it shows, before it is answered.
    std::function<void(const Box &)> onBox;
    std::deque<QString> inputs;
    QStringList inputPrompts;
    // Called with each window shown modally; it drives the window and should
    // close or hide it. Without a driver the window is closed at once.
    std::function<void(QWidget *)> modalDriver;
    // Modal windows go through the production modal show (QDialog::exec or
    // its own loop) instead: the test acts in them from timers that fire
    // inside the modal loop, as a user would (see support/ModalInput.h).
    bool realModal = false;
    // Message boxes are recorded and then shown by the production form too,
    // for tests that read the real box (see support/ModalInput.h).
    bool realBoxes = false;
    std::vector<QWidget *> modalShown;
    std::vector<QUrl> opened;
    std::vector<QString> reports; // every report asked to open, refused or not
    bool refuseOpen = false;
    int beeps = 0;
    int busyDepth = 0;
    int busyCalls = 0;
    // Called as the busy cursor goes up (true) and down (false), so that a
    // test can see what happens under it.
    std::function<void(bool busy)> onBusy;
    QDateTime clock = QDateTime(QDate(2006, 1, 9), QTime(10, 30, 15));
    qint64 elapsed = 0;
    std::deque<double> randoms;
    std::vector<int> exits;
    int logOffs = 0;

    int msgBox(const QString &prompt, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    void showModal(QWidget *window) override;
    bool openUrl(const QUrl &url) override;
    bool openProgramReport(const QString &path) override;
    void beep() override { ++beeps; }
    void setBusy(bool busy) override
    {
        busyDepth += busy ? 1 : -1;
        busyCalls += busy ? 1 : 0;
        if (onBusy)
            onBusy(busy);
    }
    QDate today() override { return clock.date(); }
    QDateTime now() override { return clock; }
    qint64 elapsedMs() override { return elapsed; }
    double random() override;
    void exitProgram(int code) override { exits.push_back(code); }
    void logOff() override { ++logOffs; }

    // Installs a fresh instance for the life of the guard.
    class Scope;
};

class FakeServices::Scope {
public:
    Scope();
    ~Scope();
    FakeServices *operator->() { return fake_; }
    FakeServices &operator*() { return *fake_; }

private:
    FakeServices *fake_;
    std::unique_ptr<Services> previous_;
};
