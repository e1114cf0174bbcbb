// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <gtest/gtest.h>

namespace quorvane::test {

// A window's control found by its object name, as a user's tools would; a failure when the
// window has none of that name and type.
template <class T> T* Child(const QObject& window, const char* name) {
    T* child = window.findChild<T*>(name);
    if (!child)
        ADD_FAILURE() << "no control " << name;
    return child;
}

} // namespace quorvane::test
