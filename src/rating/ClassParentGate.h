#pragma once

#include "platform/Clip.h"
#include "platform/Container.h"
#include "platform/Signal.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace talvani {

enum class GateOutcome { Passed, Refused };

// The grown-ups' gate before anything leaves the app: three digits written out in words in the
// current language, to be tapped on a keypad. A small child can neither read the words nor hit
// the right three keys by chance (one in a thousand).
class ClassParentGate : public platform::Container {
public:
    static constexpr size_t TaskLength = 3;
    using Task = std::array<int, TaskLength>;

    ClassParentGate();
    void Destroy();

    // Sent once: Passed after the right digits, Refused after a wrong one or the close button.
    platform::Signal<GateOutcome> finished;

    Task const& task() const { return m_task; }
    std::string const& taskWords() const { return m_taskWords; }
    // The digits tapped so far.
    std::vector<int> const& entered() const { return m_entered; }

    void Key_MouseDown(int digit);
    void Close_MouseDown();

    std::shared_ptr<platform::Shape> veil;
    platform::ClipPtr BackGround;

    static constexpr double VeilAlpha = 0.55;
    // The keys are kept between these sizes on the short side, in millimetres.
    static constexpr double KeyMinMm = 9;
    static constexpr double KeyMaxMm = 15;
    static constexpr double StageMargin = 0.04;

    // The words of a task in the current language (English words where ICU has none).
    static std::string WordsOf(Task const& task);

private:
    void setUp();
    void layOut();
    void fillTexts();
    void showEntered();
    void finish(GateOutcome outcome);
    static Task newTask();

    Task m_task {};
    std::string m_taskWords;
    std::vector<int> m_entered;
    bool m_finished = false;
    platform::Subscription m_addedToStage;
    std::vector<platform::Subscription> m_presses;
};

}
