// The mixer backend and SDL's device events with the dummy driver: the device the mixer opened is
// kept while it runs, however many device events arrive.

#include "platform/audio/SdlMixerBackend.h"
#include "platform/engine/Services.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

size_t Reopens(const dk::Log& log) {
    return static_cast<size_t>(
        std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
            return line.find("output device reopened") != std::string::npos;
        }));
}

// What the window does with the event queue each frame: every output device event is told to the
// mixer. At most kEventsPerFrame a frame, as a reopen that posts an event of its own would keep a
// plain drain going for ever.
constexpr int kEventsPerFrame = 16;
int PumpDeviceEvents(dk::SdlMixerBackend& mixer) {
    int events = 0;
    SDL_Event e;
    for (int polled = 0; polled < kEventsPerFrame && SDL_PollEvent(&e); ++polled)
        if ((e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED) && !e.adevice.iscapture) {
            ++events;
            mixer.DevicesChanged();
        }
    return events;
}

TEST(DesktopAudioDevice, DeviceEventsDoNotReopenARunningDevice) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    dk::Log log;
    auto mixer = dk::SdlMixerBackend::Open(log);
    ASSERT_NE(mixer, nullptr) << "the dummy audio driver opens";
    int events = 0;
    for (int frame = 0; frame < 60; ++frame) {
        events += PumpDeviceEvents(*mixer);
        SDL_Delay(1);
    }
    EXPECT_GE(events, 1) << "opening the device announces it";
    EXPECT_EQ(Reopens(log), 0u) << events << " device events";
    EXPECT_TRUE(mixer->DeviceOpen());

    // After a reopen (as for a lost device) the device-added event it posts leaves the device alone.
    mixer->Reopen();
    const size_t afterOwnReopen = Reopens(log);
    for (int frame = 0; frame < 60; ++frame) {
        PumpDeviceEvents(*mixer);
        SDL_Delay(1);
    }
    EXPECT_EQ(Reopens(log), afterOwnReopen) << "the device-added event of a reopen reopens nothing";
}

} // namespace
