// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/common/Prompts.h"

#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

namespace quorvane::test {

// A scripted Prompts for GUI tests: installs itself while it lives, answers from queues of
// next answers (or a default when a queue is empty) and records every call in order.
// Unscripted defaults: ReportError OK, Confirm No, AskYesNoCancel Cancel, file dialogs cancelled.
class FakePrompts final : public gui::Prompts {
public:
    enum class Kind {
        Message,
        Confirm,
        AskYesNoCancel,
        Error,
        OpenFile,
        SaveFile,
        SetClipboard,
        ClipboardText,
        AskText,
        OpenUrl
    };

    struct Call {
        Kind What;
        QString Text; // message, question, error text, clipboard plain text
        QString Html; // SetClipboard: the HTML; AskText: the title
        gui::FileDialogSpec Dialog;
        QUrl Url;
        bool DefaultNo = false; // Confirm: No is the default button
    };

    FakePrompts() { gui::SetPrompts(this); }
    ~FakePrompts() override { gui::SetPrompts(nullptr); }
    FakePrompts(const FakePrompts&) = delete;
    FakePrompts& operator=(const FakePrompts&) = delete;

    // Next answers, taken from the front.
    std::deque<bool> ConfirmAnswers;
    std::deque<Answer> YesNoCancelAnswers;
    std::deque<bool> ErrorAnswers; // true: OK
    std::deque<QString> OpenFileAnswers;
    std::deque<QString> SaveFileAnswers;
    std::deque<QString> TextAnswers; // AskText; empty queue: cancelled
    QString Clipboard;
    QString LastAskTextInitial; // the text the last AskText started with

    // Runs while a prompt is "shown", e.g. to check the window's state at that moment.
    std::function<void(const Call&)> OnCall;

    std::vector<Call> Calls;

    std::vector<Call> CallsOf(Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : Calls)
            if (c.What == kind)
                out.push_back(c);
        return out;
    }
    QStringList TextsOf(Kind kind) const {
        QStringList out;
        for (const Call& c : Calls)
            if (c.What == kind)
                out << c.Text;
        return out;
    }
    QStringList Messages() const { return TextsOf(Kind::Message); }
    QStringList Errors() const { return TextsOf(Kind::Error); }
    QStringList Confirmations() const { return TextsOf(Kind::Confirm); }
    QList<QUrl> OpenedUrls() const {
        QList<QUrl> out;
        for (const Call& c : Calls)
            if (c.What == Kind::OpenUrl)
                out << c.Url;
        return out;
    }

    void ShowMessage(QWidget*, const QString& text) override { Record({Kind::Message, text, {}, {}, {}}); }
    bool Confirm(QWidget*, const QString& text, bool defaultNo) override {
        Record({Kind::Confirm, text, {}, {}, {}, defaultNo});
        return Take(ConfirmAnswers, false);
    }
    Answer AskYesNoCancel(QWidget*, const QString& text) override {
        Record({Kind::AskYesNoCancel, text, {}, {}, {}});
        return Take(YesNoCancelAnswers, Answer::Cancel);
    }
    bool ReportError(QWidget*, const QString& text) override {
        Record({Kind::Error, text, {}, {}, {}});
        return Take(ErrorAnswers, true);
    }
    QString OpenFileName(QWidget*, const gui::FileDialogSpec& spec) override {
        Record({Kind::OpenFile, {}, {}, spec, {}});
        return Take(OpenFileAnswers, QString());
    }
    QString SaveFileName(QWidget*, const gui::FileDialogSpec& spec) override {
        Record({Kind::SaveFile, {}, {}, spec, {}});
        return Take(SaveFileAnswers, QString());
    }
    void SetClipboard(const QString& html, const QString& plainText) override {
        Record({Kind::SetClipboard, plainText, html, {}, {}});
        Clipboard = plainText;
    }
    QString ClipboardText() override {
        Record({Kind::ClipboardText, {}, {}, {}, {}});
        return Clipboard;
    }
    QString AskText(QWidget*, const QString& title, const QString& label, const QString& initial) override {
        LastAskTextInitial = initial;
        Record({Kind::AskText, label, title, {}, {}});
        return Take(TextAnswers, QString());
    }
    void OpenUrl(const QUrl& url) override { Record({Kind::OpenUrl, {}, {}, {}, url}); }

private:
    template <class T> static T Take(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T next = std::move(queue.front());
        queue.pop_front();
        return next;
    }
    void Record(Call call) {
        Calls.push_back(call);
        if (OnCall)
            OnCall(Calls.back());
    }
};

} // namespace quorvane::test
