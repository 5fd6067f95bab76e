#pragma once

#include "libs/toolwell/IHarborUtils.h"

#include <QList>

// A utility engine whose readiness the test chooses, without a message centre or a start-up
// bubble, recording the shutting-down flags it is given.
class FakeHarborUtils final : public IHarborUtils {
public:
    bool IsReady() override { return ready; }
    bool IsEnabled() override { return enabled; }
    void* GetMessageCenter() override { return nullptr; }
    int IsFeatureAvailable(int) override { return 0; }
    void ShowMessageArchive() override {}
    void CheckForUpdates() override {}
    void SetStartupBubbleEnabled(bool) override {}
    int IsStartupBubbleEnabled() override { return 0; }
    void SetNavigatorRect(const QRect&) override {}
    void OnNavigatorClosing() override {}
    void GetMessageCenterSize(int* width, int* height) override { *width = *height = 0; }
    void SetShuttingDown(bool flag) override { shuttingDownCalls.append(flag); }
    void RunQmoStartAction() override {}

    bool ready = true;
    bool enabled = true;
    QList<bool> shuttingDownCalls;
};
