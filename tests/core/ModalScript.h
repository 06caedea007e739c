#pragma once
// Drives modal dialogs in GUI tests: each step names the dialog (object name) it waits for
// and acts on it once that dialog is the active modal one. Steps run from a timer inside the
// dialogs' own event loops, so a step may open the next dialog. A script that stalls rejects
// the dialog in front after a few seconds, so a test fails instead of hanging.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

namespace testing_support {

class ModalScript : public QObject {
public:
    ModalScript()
    {
        clock_.start();
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    // Runs `step` on the dialog called `name` when it is the modal one in front.
    template <class Dialog>
    ModalScript& then(const QString& name, std::function<void(Dialog&)> step)
    {
        steps_.push_back({name, [step](QWidget* w) { step(*static_cast<Dialog*>(w)); }});
        return *this;
    }

    bool done() const { return steps_.empty(); }
    bool stalled() const { return stalled_; }
    // The step names still waiting.
    QStringList pending() const
    {
        QStringList names;
        for (const auto& s : steps_) names << s.name;
        return names;
    }

private:
    struct Step {
        QString name;
        std::function<void(QWidget*)> run;
    };

    void poll()
    {
        QWidget* front = QApplication::activeModalWidget();
        if (!front) return;
        if (!steps_.empty() && front->objectName() == steps_.front().name) {
            // Run from a timer of its own: a step that opens the next dialog blocks in that
            // dialog's loop, and a timer does not fire again while its handler runs.
            auto run = std::move(steps_.front().run);
            steps_.pop_front();
            clock_.restart();
            QPointer<QWidget> target = front;
            QTimer::singleShot(0, this, [run, target] {
                if (target) run(target);
            });
            return;
        }
        if (clock_.elapsed() > 5000) {
            stalled_ = true;
            if (auto* d = qobject_cast<QDialog*>(front)) d->reject();
            clock_.restart();
        }
    }

    std::deque<Step> steps_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool stalled_ = false;
};

}  // namespace testing_support
