/*
 * Checks that the colour button takes the dialog's colour on accept and keeps its own on cancel.
 * Each modal dialog is driven from a zero-delay timer that is queued before the click that opens
 * it.
 */
#include "support/AmbrelTest.h"
#include "ui/CColorButton.h"

#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class ColorButtonTest : public AmbrelTest {
protected:
    // Acts on the colour dialog once it runs; the click that opens it returns after that.
    static void WhenDialogRuns(std::function<void(QColorDialog*)> act) {
        // The timer fires inside the dialog's nested event loop, once the click has opened it. If
        // no colour dialog is active, it records a failure and rejects every open dialog so the
        // click can still return.
        QTimer::singleShot(0, [act = std::move(act)]() mutable {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (dialog) {
                act(dialog);
                return;
            }
            ADD_FAILURE() << "no colour dialog";
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* other = qobject_cast<QDialog*>(widget))
                    other->reject();
            }
        });
    }
};

TEST_F(ColorButtonTest, DialogOkSetsTheChosenColourAndCancelKeepsIt) {
    CColorButton button(QStringLiteral("Background color"));
    button.resize(60, 24);
    button.show();
    button.SetColor(0x00FF00);

    WhenDialogRuns([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->reject();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.GetColor(), 0x00FF00u);

    WhenDialogRuns([](QColorDialog* dialog) {
        // The dialog opens on the button's current colour, 0x00FF00, which is pure green.
        EXPECT_EQ(dialog->currentColor(), QColor(0, 255, 0));
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    // The value keeps red in the low byte. For red 10, green 20 and blue 30, the bytes read from
    // low to high are 0x0A, 0x14, 0x1E, giving 0x1E140A.
    EXPECT_EQ(button.GetColor(), 0x1E140Au);
}

} // namespace
