// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace quorvane::gui {

namespace {

constexpr int kLatestMillis = 500;

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> job) : QObject(widget), job_(std::move(job)) {
        widget->installEventFilter(this);
        QTimer::singleShot(kLatestMillis, this, &FirstPaintWatch::Run);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued, so the frame being painted is put on the screen first.
        if (watched == parent() && event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &FirstPaintWatch::Run);
        return false;
    }

private:
    void Run() {
        if (!job_)
            return;
        parent()->removeEventFilter(this);
        std::exchange(job_, {})();
        deleteLater();
    }

    std::function<void()> job_;
};

} // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> job) {
    new FirstPaintWatch(widget, std::move(job));
}

} // namespace quorvane::gui
