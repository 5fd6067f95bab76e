#include "platform/PostedMessageBox.h"
#include "platform/IMessageBox.h"
#include "support/AmbrelTest.h"

#include <QCoreApplication>

#include <functional>

namespace {

using namespace Qt::StringLiterals;

// Records the boxes and, while the first one is open, runs what the test gives: the events a
// modal box's own loop would deliver.
class OpenBox final : public Platform::IMessageBox {
public:
    int Show(const QString& text, const QString&, unsigned) override {
        shown.append(text);
        if (shown.size() == 1 && whileOpen)
            whileOpen();
        return Platform::MessageBoxAnswer::Ok;
    }
    QStringList shown;
    std::function<void()> whileOpen;
};

class PostedMessageBoxTest : public AmbrelTest {};

// A program that repeats its request while the box is on screen gets no second box; another
// box waits for the first one to be answered.
TEST_F(PostedMessageBoxTest, ABoxPostedAgainWhileItIsOpenIsDroppedAndAnotherWaits) {
    OpenBox box;
    Platform::SetMessageBox(&box);
    Platform::PostedMessageBox& posted = Platform::PostedMessageBox::Instance();
    box.whileOpen = [&] {
        posted.Post(u"Disk full"_s, u"Save"_s, 0);
        posted.Post(u"Other"_s, u"Save"_s, 0);
        posted.Post(u"Other"_s, u"Save"_s, 0);
    };
    posted.Post(u"Disk full"_s, u"Save"_s, 0);
    posted.Post(u"Disk full"_s, u"Save"_s, 0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.shown, (QStringList{u"Disk full"_s, u"Other"_s}));
}

} // namespace
