#pragma once

#include "platform/TextBox.h"
#include "platform/text/FontSet.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Fresh shared state, the build's fonts, and boxes made as the artwork draws them: a design
// size, an alignment and a placeholder of a given length.
class FittingTest : public ::testing::Test {
protected:
    using G = talvani::GlobalVarContainer;

    void SetUp() override
    {
        platform::text::FontSet::useDirectory(TALVANI_TEST_FONTS);
        G::ResetForTests();
    }
    void TearDown() override { G::ResetForTests(); }

    static std::shared_ptr<platform::TextBox> designBox(std::string const& name, double w, double h, double size,
        size_t placeholder, platform::TextAlign align = platform::TextAlign::Center)
    {
        auto box = std::make_shared<platform::TextBox>(w, h);
        box->setName(name);
        platform::TextFormat f;
        f.size = size;
        f.color = 0x224466;
        f.align = align;
        box->setDefaultTextFormat(f);
        box->setWrap(platform::Wrap::Words);
        box->setMultiline(true);
        box->setText(std::string(placeholder, 'x'));
        return box;
    }
};
