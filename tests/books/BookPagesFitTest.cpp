// Every page of every shipped book, in every interface language, fits the reader's text box at
// every text size on every screen size the app is checked on, as the reader itself fits it.
#include "ShippedBooks.h"
#include "platform/PhysicalSize.h"
#include "platform/TextBox.h"
#include "reader/ClassBook.h"
#include "reader/ReaderLayout.h"
#include "state/GlobalVarContainer.h"
#include "support/ScreenSizes.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

using namespace talvani;
using G = GlobalVarContainer;
using testing_support::describe;
using testing_support::Screen;
using testing_support::Screens;

namespace {

// Runs one book on one screen. The runtime is built for that screen's device, and the global state
// is cleared before and after, so nothing set for one pair reaches the next.
class BookPagesFit : public testing::TestWithParam<std::tuple<Screen, shipped_books::Book>> {
protected:
    void SetUp() override
    {
        Screen const s = std::get<0>(GetParam());
        G::ResetForTests();
        t = std::make_unique<testing_support::TestRuntime>(TALVANI_APP_DIR, testing_support::deviceOf(s));
        // A fatal failure in SetUp keeps the test body from running, so no page is measured
        // without the art.
        ASSERT_TRUE(t->loadArt());
        t->resize(s.width, s.height);
    }

    void TearDown() override
    {
        t.reset();
        G::ResetForTests();
    }

    // The stage and the button size as the controller sets them, the language as the chooser does.
    void useLanguage(std::string const& code)
    {
        Screen const s = std::get<0>(GetParam());
        // This reset also wipes the stage and button sizes, so they are set again for each
        // language, and before the reader is built.
        G::ResetForTests();
        G::_stageWidth = s.width;
        G::_stageHeight = s.height;
        // A tenth of the width, at most s.dpi and at least the touch target. A width of 1000 at
        // 160 dpi gives 100, or 120 if the touch target is 120, and then a gap of 24.
        G::ButtonSize = std::max(std::min(s.width / 10, s.dpi), platform::PhysicalSize::OfDevice().touchTarget());
        G::ButtonGap = G::ButtonSize / 5;
        G::LanguagesSupported.emplace();
        G::LanguagesSupported->emplace(code, "1");
        G::Language = code;
        G::LangRightToLeft = shipped_books::RightToLeft(code);
    }

    std::unique_ptr<testing_support::TestRuntime> t;
};

TEST_P(BookPagesFit, EveryPageAtEveryTextSize)
{
    Screen const screen = std::get<0>(GetParam());
    shipped_books::Book const book = std::get<1>(GetParam());
    auto const languages = shipped_books::CatalogueLanguages();
    ASSERT_FALSE(languages.empty());
    for (auto const& code : languages) {
        useLanguage(code);
        auto reader = std::make_shared<ClassBook>(book.folder);
        reader->LoadBook();
        // The page loop below relies on this count, so a mismatch ends the test here.
        ASSERT_EQ(reader->MaxPages, book.pages) << book.folder;
        t->stage().addChild(reader);
        // Enough presses to reach step 1 from whatever step the reader starts at; presses beyond
        // the end must leave it there, as the first check in the loop confirms.
        for (int i = 0; i < ReaderLayout::StepCount; ++i)
            reader->ButPlus_mouseDown();
        for (int step = 1; step <= ReaderLayout::StepCount; ++step) {
            ASSERT_EQ(reader->CurrentLayout(), step);
            for (int page = 1; page <= book.pages; ++page) {
                // Sets the page directly instead of turning pages, so LoadText has to run before
                // the box is measured.
                reader->CurrentPage = page;
                reader->LoadText();
                auto const line = reader->BookText->child<platform::TextBox>("line");
                ASSERT_TRUE(line);
                // The box draws its margins inside its height, so the lines may use all of it.
                double const room = line->boxHeight();
                EXPECT_LE(line->textHeight(), room)
                    << describe(screen) << " step " << step << " " << code << " page " << page << ": "
                    << line->textHeight() << " of " << room << " at size " << line->currentFormat().size << ": "
                    << line->text();
            }
            // Minus raises the step number by one. The press after the last step has no check
            // following it.
            reader->ButMinus_mouseDown();
        }
        // Takes this reader off the stage before the next language adds its own.
        t->stage().removeChild(reader.get());
    }
}

// Yields names such as "1024x768_Magic_Box". The dpi is not part of the name, so two screens with
// the same whole width and height would give duplicates, which GoogleTest rejects.
std::string Name(testing::TestParamInfo<std::tuple<Screen, shipped_books::Book>> const& info)
{
    auto const& s = std::get<0>(info.param);
    std::string name = std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height)) + "_";
    for (char const* p = std::get<1>(info.param).folder; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedBooks, BookPagesFit,
    testing::Combine(testing::ValuesIn(Screens), testing::ValuesIn(shipped_books::All())), Name);

}
