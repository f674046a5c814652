#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QWidget;

namespace lnjxc {

// Every notice and question of the program goes through here, so tests can
// answer them by script. Notices: caption "提示", information icon. Questions:
// caption "确认", Yes/No, default No.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void showInfo(QWidget* parent, const QString& text) = 0;
    virtual bool askYesNo(QWidget* parent, const QString& text, bool withIcon) = 0;

    static void info(QWidget* parent, const QString& text) { current().showInfo(parent, text); }
    static bool confirm(QWidget* parent, const QString& text, bool withIcon = true) {
        return current().askYesNo(parent, text, withIcon);
    }

    static Notifier& current();
    // Replaces the message boxes (tests); nullptr puts them back.
    static void install(Notifier* n);
};

// A notifier for tests: records what was shown and answers questions from a queue
// (an empty queue answers No).
class ScriptedNotifier : public Notifier {
public:
    ScriptedNotifier() { install(this); }
    ~ScriptedNotifier() override { install(nullptr); }
    void showInfo(QWidget*, const QString& text) override { infos << text; }
    bool askYesNo(QWidget*, const QString& text, bool withIcon) override {
        questions << text;
        questionIcons.push_back(withIcon);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QString lastInfo() const { return infos.isEmpty() ? QString() : infos.last(); }
    QStringList infos;
    QStringList questions;
    std::vector<bool> questionIcons;  // per question: shown with the question icon
    std::deque<bool> answers;
};

// Ending the program from inside a dialog (connection settings saved, first
// start password reset): every event loop returns and no main window follows.
class AppControl {
public:
    // Runs the application's message loop (the program's main window).
    static int runMainLoop();
    // Ends the program: the main loop returns when it runs; before it runs (the
    // login), the dialogs close themselves and no main window follows.
    static void terminate();
    static bool terminated();
    static void resetForTests();
};

}  // namespace lnjxc
