#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace Platform {

// Message boxes that the caller does not wait for. The box is posted to the event loop, never
// opened inside the caller: the caller may be an idle pass or a message of another program,
// and a modal's nested loop would hold them up until the user answers. Boxes show one at a
// time, in the order posted; a box posted again while the same one waits or shows is dropped,
// so a program that repeats a request does not pile boxes up.
class PostedMessageBox {
public:
    // The single object, made on first use.
    static PostedMessageBox& Instance();
    // Destroys the single object now, dropping the boxes not yet shown.
    static void DestroyInstance();

    PostedMessageBox(const PostedMessageBox&) = delete;
    PostedMessageBox& operator=(const PostedMessageBox&) = delete;

    // Shows the box with the text, caption and style (the message box's) soon.
    void Post(const QString& text, const QString& caption, unsigned style);
    // Once no dialog can open any more (the program is ending), boxes posted and still waiting
    // go to the standard error stream instead.
    void SetSilent(bool silent) { m_silent = silent; }

private:
    struct Box {
        QString text;
        QString caption;
        unsigned style;
        bool operator==(const Box& other) const {
            return text == other.text && caption == other.caption;
        }
    };

    PostedMessageBox() = default;
    void ShowWaiting();

    // The posted call goes with it.
    QObject m_context;
    QList<Box> m_waiting;
    // The box open now.
    std::optional<Box> m_showing;
    bool m_posted = false;
    bool m_silent = false;
};

} // namespace Platform
