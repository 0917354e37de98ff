#include "rating/ClassParentGate.h"

#include "l10n/ExtraTexts.h"
#include "platform/Log.h"
#include "platform/PhysicalSize.h"
#include "platform/Runtime.h"
#include "platform/TextBox.h"
#include "platform/text/NumberWords.h"
#include "state/GlobalVarContainer.h"

#include <algorithm>
#include <cmath>

namespace talvani {

using G = GlobalVarContainer;

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

// The last task shown in this run, so that the next one is always another.
ClassParentGate::Task& lastTask()
{
    static ClassParentGate::Task task {};
    return task;
}

std::shared_ptr<platform::TextBox> textIn(platform::Clip& clip, std::string const& name)
{
    return std::dynamic_pointer_cast<platform::TextBox>(clip.timelineChild(name));
}

std::string digitWord(int digit)
{
    if (auto words = platform::text::NumberWords::spell(digit, G::Language))
        return *words;
    return platform::text::NumberWords::spell(digit, "en").value_or(std::to_string(digit));
}

}

ClassParentGate::ClassParentGate()
{
    setName("ParentGate");
    veil = std::make_shared<platform::Shape>();
    veil->setName("veil");
    bool const tall = G::_stageHeight > G::_stageWidth;
    BackGround = rt().art().create(tall ? "ClassParentGateGraphicsTall" : "ClassParentGateGraphics");
    m_task = newTask();
    m_taskWords = WordsOf(m_task);
    m_addedToStage = addedToStage.subscribe([this] {
        m_addedToStage.reset();
        setUp();
    });
}

ClassParentGate::Task ClassParentGate::newTask()
{
    // Digits 1 to 9 only: some spell-outs write zero in another script or as a symbol.
    Task task {};
    do {
        for (auto& digit : task)
            digit = 1 + std::min(8, static_cast<int>(rt().random() * 9));
    } while (task == lastTask());
    lastTask() = task;
    return task;
}

std::string ClassParentGate::WordsOf(Task const& task)
{
    std::string const separator = platform::text::NumberWords::listSeparator(G::Language);
    std::string words;
    for (size_t i = 0; i < task.size(); ++i)
        words += (i ? separator : std::string {}) + digitWord(task[i]);
    return words;
}

void ClassParentGate::setUp()
{
    // The veil takes every press outside the panel, so neither the prompt below nor the screens
    // under it can be used while the gate is up.
    veil->graphics().fillRect({ 0, 0, G::_stageWidth + 4, G::_stageHeight + 4 }, 0x2E3D78, VeilAlpha);
    addChild(veil);
    addChild(BackGround);
    layOut();
    fillTexts();
    for (int digit = 0; digit <= 9; ++digit) {
        if (auto key = BackGround->timelineChild("Key" + std::to_string(digit)))
            m_presses.push_back(key->onPress.subscribe([this, digit](platform::TouchEvent const&) { Key_MouseDown(digit); }));
    }
    if (auto close = BackGround->timelineChild("ButClose"))
        m_presses.push_back(close->onPress.subscribe([this](platform::TouchEvent const&) { Close_MouseDown(); }));
    platform::log("Grown-ups' gate shown: " + m_taskWords);
}

void ClassParentGate::layOut()
{
    double const W = G::_stageWidth, H = G::_stageHeight;
    double const designW = BackGround->width(), designH = BackGround->height();
    auto key = BackGround->timelineChild("Key1");
    double const keyUnits = key ? std::min(key->width(), key->height()) : 100;
    double const fit = std::min(W * (1 - 2 * StageMargin) / designW, H * (1 - 2 * StageMargin) / designH);
    // Large screens would blow the keys up to a hand's width; small ones keep the whole panel.
    double const largest = platform::PhysicalSize::OfDevice().pixels(KeyMaxMm) / keyUnits;
    double const scale = std::min(fit, largest);
    BackGround->setScale(scale);
    BackGround->centreAt(W / 2, H / 2);
}

void ClassParentGate::fillTexts()
{
    G::ProcessTextBoxManual(textIn(*BackGround, "GateTitle").get(), ExtraTexts::Get("GateTitle"), false);
    G::ProcessTextBoxManual(textIn(*BackGround, "GateAsk").get(), ExtraTexts::Get("GateAsk"), false);
    G::ProcessTextBoxManual(textIn(*BackGround, "GateTask").get(), m_taskWords, false);
    for (int digit = 0; digit <= 9; ++digit) {
        auto key = std::dynamic_pointer_cast<platform::Clip>(BackGround->timelineChild("Key" + std::to_string(digit)));
        if (auto label = key ? textIn(*key, "Digit") : nullptr)
            label->setText(std::to_string(digit));
    }
    showEntered();
}

void ClassParentGate::showEntered()
{
    for (size_t i = 0; i < TaskLength; ++i) {
        auto slot = std::dynamic_pointer_cast<platform::Clip>(BackGround->timelineChild("Slot" + std::to_string(i + 1)));
        if (auto label = slot ? textIn(*slot, "Digit") : nullptr)
            label->setText(i < m_entered.size() ? std::to_string(m_entered[i]) : std::string {});
    }
}

void ClassParentGate::Key_MouseDown(int digit)
{
    if (m_finished)
        return;
    size_t const at = m_entered.size();
    m_entered.push_back(digit);
    showEntered();
    // A wrong digit ends the try at once, so tapping at random never gets further.
    if (digit != m_task[at]) {
        finish(GateOutcome::Refused);
        return;
    }
    if (m_entered.size() == TaskLength)
        finish(GateOutcome::Passed);
}

void ClassParentGate::Close_MouseDown()
{
    if (!m_finished)
        finish(GateOutcome::Refused);
}

void ClassParentGate::finish(GateOutcome outcome)
{
    // Whoever hears the outcome may take the gate away while this is still running.
    auto keepAlive = shared_from_this();
    m_finished = true;
    setVisible(false);
    platform::log(outcome == GateOutcome::Passed ? "Grown-ups' gate passed" : "Grown-ups' gate refused");
    finished.emit(outcome);
}

void ClassParentGate::Destroy()
{
    m_presses.clear();
    GlobalVarContainer::CleanDisplayObject(this);
}

}
