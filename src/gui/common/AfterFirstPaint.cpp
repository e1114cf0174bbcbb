// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>

#include <utility>

namespace quorvane::gui {

namespace {

// Runs a job once, on whichever comes first: a paint event reaching the watched object or the
// timeout. Both routes end in Run, which empties job_, so a timer firing later finds nothing to
// do. The watcher is a child of the watched object and dies with it, even with the job unrun.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QObject* watched, std::function<void()> job, std::chrono::milliseconds latest)
        : QObject(watched), job_(std::move(job)) {
        watched->installEventFilter(this);
        QTimer::singleShot(latest, this, &FirstPaintWatch::Run);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Queued, so the frame being painted is put on the screen first.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &FirstPaintWatch::Run);
        return false;
    }

private:
    void Run() {
        if (!job_)
            return;
        parent()->removeEventFilter(this);
        // Emptied before the call, so an event loop inside the job cannot start it again.
        std::exchange(job_, {})();
        deleteLater();
    }

    std::function<void()> job_;
};

} // namespace

void AfterFirstPaint(QObject* watched, std::function<void()> job, std::chrono::milliseconds latest) {
    new FirstPaintWatch(watched, std::move(job), latest);
}

} // namespace quorvane::gui
