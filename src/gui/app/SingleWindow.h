// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/InstallationLayout.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QLocalServer;

namespace quorvane::gui {

// One window per user and installation: the first start listens under the installation's name;
// a later start hands its file (or nothing) to it and ends.
class SingleWindow : public QObject {
    Q_OBJECT

public:
    // The name the window of this layout listens under: this user's, this installation's.
    static QString ServerName(const InstallationLayout& layout);
    // Gives file (absolute, or empty for none) to the window listening under name; false when
    // there is none, or it did not take the file within a few seconds.
    static bool HandOver(const QString& name, const std::string& file);

    explicit SingleWindow(QObject* parent = nullptr);
    // Listens under name, taking the place of a window that is gone; false when that fails or a
    // window still answers there.
    bool Listen(const QString& name);
    // What a start does: hands file over to the window listening under name (true), or else
    // listens there itself. Starts at the same moment take turns, so only one of them listens.
    bool HandOverOrListen(const QString& name, const std::string& file);
    // Files handed over wait until the window is built (its start may show a message, and a
    // later start come meanwhile): this emits those, and every later one as it comes.
    void DeliverHandedFiles();

signals:
    // A later start handed over this file; empty when it gave none.
    void FileHandedOver(const std::string& file);

private:
    void Accept();

    QLocalServer* server_ = nullptr;
    bool delivering_ = false;
    std::vector<std::string> waiting_;
};

} // namespace quorvane::gui
