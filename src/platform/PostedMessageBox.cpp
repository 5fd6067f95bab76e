/*
 * Keeps a queue of message boxes in one object made on first use, and shows them from the event
 * loop. Post records a box. Unless a call is already queued or a box is open, it queues one
 * zero-delay call to ShowWaiting. That loop opens the boxes one at a time, and boxes posted while
 * one is open join the queue and are shown by the same loop.
 */
#include "platform/PostedMessageBox.h"

#include "platform/IMessageBox.h"

#include <QTimer>

#include <cstdio>
#include <memory>

namespace Platform {

namespace {

std::unique_ptr<PostedMessageBox>& Single() {
    static std::unique_ptr<PostedMessageBox> single;
    return single;
}

void WriteOut(const QString& caption, const QString& text) {
    const QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    std::fputs(qPrintable(line + u'\n'), stderr);
}

} // namespace

PostedMessageBox& PostedMessageBox::Instance() {
    std::unique_ptr<PostedMessageBox>& single = Single();
    if (!single)
        single.reset(new PostedMessageBox);
    return *single;
}

void PostedMessageBox::DestroyInstance() {
    Single().reset();
}

void PostedMessageBox::Post(const QString& text, const QString& caption, unsigned style) {
    if (m_silent) {
        WriteOut(caption, text);
        return;
    }
    const Box box{text, caption, style};
    // Boxes match on text and caption only, so the same message posted again in another style is
    // still dropped.
    if (box == m_showing || m_waiting.contains(box))
        return;
    m_waiting.append(box);
    // While a box is open the loop below shows the next one once it is answered.
    if (m_posted || m_showing)
        return;
    m_posted = true;
    // The call is tied to m_context, so destroying the object cancels it if it has not run yet.
    QTimer::singleShot(0, &m_context, [this] { ShowWaiting(); });
}

void PostedMessageBox::ShowWaiting() {
    m_posted = false;
    while (!m_waiting.isEmpty()) {
        const Box& box = m_showing.emplace(m_waiting.takeFirst());
        if (m_silent)
            WriteOut(box.caption, box.text);
        else
            MessageBox().Show(box.text, box.caption, box.style);
        m_showing.reset();
    }
}

} // namespace Platform
