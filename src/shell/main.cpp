/*
 * Runs the main screen from start-up to an open book. Create registers the art classes and
 * constructs the controller; joining the stage leads, at once or after the first resize, to
 * InitStage, which subscribes to the stage events and shows the language chooser. The first close
 * of that chooser builds the sky, sun, buttons and roller. From then on stage events open and
 * close the forms, and LoadBook keeps one book at a time. Sizes, the mute flag and the first-close
 * flag are statics of GlobalVarContainer.
 */
#include "shell/main.h"

#include "l10n/ClassLanguageChoose.h"
#include "l10n/TextFitting.h"
#include "music/ClassMusic.h"
#include "music/ClassMusicLoad.h"
#include "platform/Log.h"
#include "platform/PhysicalSize.h"
#include "platform/Runtime.h"
#include "rating/ClassGeneral.h"
#include "rating/ClassRatingForm.h"
#include "reader/ClassBook.h"
#include "shell/BookTable.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"
#include "state/Random.h"

#include <cmath>

namespace talvani {

using G = GlobalVarContainer;

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

// Sets one side and scales the other by the same factor.
void setHeightKeepingAspect(platform::DisplayObject& o, double h)
{
    // The new height shows up in scaleY, which is then copied to the other side, so the order
    // matters: a clip drawn 200 high and set to 100 gets 0.5 on both.
    o.setHeight(h);
    o.setScaleX(o.scaleY());
}

void setWidthKeepingAspect(platform::DisplayObject& o, double w)
{
    o.setWidth(w);
    o.setScaleY(o.scaleX());
}

// The title of the first book as the row shows it, so the log tells which language the row speaks.
std::string firstTitle(std::vector<platform::ClipPtr> const& previews)
{
    if (previews.empty() || !previews[0])
        return {};
    auto details = std::dynamic_pointer_cast<platform::Clip>(previews[0]->timelineChild("Details"));
    auto title = details ? std::dynamic_pointer_cast<platform::TextBox>(details->timelineChild("Title")) : nullptr;
    return title ? title->text() : std::string {};
}

// The text of a box found by its path of names below a clip; empty when any step is missing.
std::string textAt(platform::ClipPtr clip, std::initializer_list<char const*> path)
{
    platform::DisplayObjectPtr at = clip;
    for (char const* name : path) {
        auto parent = std::dynamic_pointer_cast<platform::Clip>(at);
        // Once a step is missing, the pointer stays null for the rest of the path, since casting a
        // null pointer gives null, and the function ends with the empty text.
        at = parent ? parent->timelineChild(name) : nullptr;
    }
    auto box = std::dynamic_pointer_cast<platform::TextBox>(at);
    return box ? box->text() : std::string {};
}

}

std::shared_ptr<main> main::Create()
{
    // Must come before any art is created by name, or "clouds_main" and "ClassSun" would not be
    // built as their own classes.
    RegisterArtClasses();
    std::shared_ptr<main> controller(new main());
    controller->construct();
    return controller;
}

main::main()
{
    setName("main");
}

main::~main() = default;

void main::construct()
{
    // The open-counter component does its work when the module joins the stage.
    General = std::make_shared<ClassGeneral>();
    addChild(General);
    musicModule = std::make_shared<ClassMusic>(5);
    // First use of the generator in the process: it seeds itself from the clock here.
    G::SessionNum = std::floor(Random::nextNumber() * 1000000);
    // The pictures of the first screens are read while the splash is still up.
    std::vector<std::string> firstScreens = { "ClassFormLanguageGra", "ClassButLanguageName", "ClassFullScreenBlock", "clouds_main",
        "cloudImage", "ClassSun", "ray", "ClassButLang", "ClassButMusic", "ClassMusicLoadGra", "PreviewDetails" };
    for (auto const& b : BookTable::all())
        firstScreens.emplace_back(b.previewClass);
    rt().art().prefetch(firstScreens);
    platform::log("Session " + std::to_string(static_cast<long long>(G::SessionNum)) + " from seed " + std::to_string(Random::seed()));
    m_addedToStage = addedToStage.subscribe([this] { this->onAddedToStage(); });
}

std::string main::BookFolderFor(std::string const& previewClass)
{
    return BookTable::folderFor(previewClass);
}

void main::onAddedToStage()
{
    m_addedToStage.reset();
    auto& stage = rt().stage();
    G::_stageWidth = stage.stageWidth();
    G::_stageHeight = stage.stageHeight();
    // Until a resize has been seen, set-up stops here and onResize carries it on, so InitStage is
    // reached by one path or the other, not by both.
    if (!G::_resizeEventFiredOnceAlready) {
        stage.setAlign(platform::Stage::Align::TopLeft);
        stage.setScaleMode(platform::Stage::ScaleMode::NoScale);
        m_resize = stage.onResize.subscribe([this] { this->onResize(); });
        return;
    }
    InitStage();
}

void main::onResize()
{
    // Dropping the subscription makes this a one-time step; a second run of InitStage would
    // subscribe to each event twice and put up another chooser.
    m_resize.reset();
    G::ApplyStageSizeRule();
    InitStage();
}

void main::InitStage()
{
    auto& stage = rt().stage();
    stage.setGestureInput(true);
    stage.setColor(0x000000);
    m_stageEvents.push_back(stage.subscribe(CustomEvent::OPEN_MUSIC_LOAD, [this] { EventOpenMusicLoad(); }));
    m_stageEvents.push_back(stage.subscribe(CustomEvent::CLOSE_MUSIC_LOAD, [this] { EventCloseMusicLoad(); }));
    m_stageEvents.push_back(stage.subscribe("deactivate", [this] { handleDeactivate(); }));
    m_stageEvents.push_back(stage.subscribe("activate", [this] { handleActivate(); }));
    m_stageEvents.push_back(stage.subscribe(CustomEvent::OPEN_RATING, [this] { EventOpenRatingForm(); }));
    m_stageEvents.push_back(stage.subscribe(CustomEvent::CLOSE_RATING, [this] { EventCloseRatingForm(); }));
    m_stageEvents.push_back(stage.subscribe(CustomEvent::CLOSE_LANGUAGE, [this] { EventCloseLanguageForm(); }));
    LanguageForm = std::make_shared<ClassLanguageChoose>(G::EventOpenLanguageForm_Force);
    stage.addChild(LanguageForm);
}

void main::EventCloseLanguageForm()
{
    if (!LanguageForm)
        return;
    // Moving the pointer out empties LanguageForm first, so a repeated close event returns at the
    // check above, while the local pointer keeps the object alive until Destroy has run.
    auto form = std::move(LanguageForm);
    rt().stage().removeChild(form.get());
    form->Destroy();
    // A false flag marks the first close, which builds the main screen; with it set to true, later
    // closes go straight to the titles.
    if (!G::EventOpenLanguageForm_Force) {
        G::EventOpenLanguageForm_Force = true;
        ContinueStageInit();
    }
    UpdateTitleAllTitles();
    platform::log("Titles: " + firstTitle(RollerMovies));
}

void main::ContinueStageInit()
{
    auto& stage = rt().stage();
    auto& art = rt().art();
    double W = G::_stageWidth, H = G::_stageHeight;
    // A tenth of the width, at most an inch, and never smaller than a child's fingertip.
    G::ButtonSize = std::max(std::min(W / 10, rt().device().dpi), platform::PhysicalSize::OfDevice().touchTarget());
    // For W = 750, 326 dots per inch and a touch target of 90, the size is max(min(75, 326), 90) =
    // 90 and the gap is 18.
    G::ButtonGap = G::ButtonSize / 5;

    Sky = art.create("clouds_main");
    // This size lasts until the sky's first frame, when createClouds sets its scale back to 1 and
    // measures the stage itself.
    Sky->setHeight(H);
    Sky->setWidth(W + 4);
    Sky->setPosition(0, 0);
    stage.addChild(Sky);

    Sun = art.create("ClassSun");
    setWidthKeepingAspect(*Sun, W);
    Sun->setPosition(W / 2, 0);
    stage.addChild(Sun);

    MainMenu = std::make_shared<platform::Container>();
    MainMenu->setName("MainMenu");
    stage.addChild(MainMenu);
    BookContainer = std::make_shared<platform::Container>();
    BookContainer->setName("BookContainer");
    // Added after MainMenu, so an open book is drawn over the buttons as well as over the sky and
    // the sun.
    stage.addChild(BookContainer);

    butLang = art.create("ClassButLang");
    setHeightKeepingAspect(*butLang, G::ButtonSize);
    butLang->setPosition(G::ButtonGap / 2, G::ButtonGap / 2);
    MainMenu->addChild(butLang);
    m_langPress = butLang->onPress.subscribe([this](platform::TouchEvent const&) { butLang_MouseDown(); });

    butMusic = art.create("ClassButMusic");
    setHeightKeepingAspect(*butMusic, G::ButtonSize);
    butMusic->setPosition(butLang->width() + G::ButtonGap, G::ButtonGap / 2);
    butMusic->gotoAndStop(1);
    MainMenu->addChild(butMusic);
    m_musicPress = butMusic->onPress.subscribe([this](platform::TouchEvent const&) { ToggleMusic(); });

    // With W = 1000, a button of 100 and a gap of 20 this gives 1000 - 50 - 60 = 890.
    PreviewWidth = W - 0.5 * G::ButtonSize - 3 * G::ButtonGap;

    addChild(musicModule);
    m_musicStart = rt().setTimeout(500, [this] { musicModule->InitSounds(); });

    InitRoller();
    platform::log("Main screen built");
}

void main::butLang_MouseDown()
{
    if (LanguageForm) {
        // A press can reach the globe only once the chooser has hidden itself; its close
        // announcement is still on its way, so it is finished here, or it would take away the
        // chooser opened now.
        if (LanguageForm->visible())
            return;
        EventCloseLanguageForm();
    }
    LanguageForm = std::make_shared<ClassLanguageChoose>(true);
    rt().stage().addChild(LanguageForm);
}

void main::EventOpenRatingForm()
{
    // A second request while the prompt is open would orphan the first one on the stage.
    if (RatingForm)
        return;
    RatingForm = std::make_shared<ClassRatingForm>();
    rt().stage().addChild(RatingForm);
    platform::log("Rating prompt opened");
}

void main::EventCloseRatingForm()
{
    if (!RatingForm)
        return;
    auto form = std::move(RatingForm);
    // This refers into the form, and the texts are read before Destroy, while the form's clips are
    // still in place.
    auto const& panel = form->BackGround;
    platform::log("Rating prompt read: " + textAt(panel, { "Question", "RateUs" }) + " | " + textAt(panel, { "ButOk", "Label", "Ok" })
        + " | " + textAt(panel, { "ButLater", "Label", "Later" }) + " | " + textAt(panel, { "ButNever", "Label", "Never" }));
    rt().stage().removeChild(form.get());
    form->Destroy();
    platform::log("Rating prompt closed");
}

void main::EventOpenMusicLoad()
{
    MusicLoadForm = std::make_shared<ClassMusicLoad>();
    // The overlay only tells; the presses around and under it belong to the screens below.
    MusicLoadForm->setTouchEnabled(false);
    MusicLoadForm->setTouchChildren(false);
    // Over a book the child already opened it would hide the page.
    if (CurrentBook && CurrentBook->visible())
        MusicLoadForm->setVisible(false);
    rt().stage().addChild(MusicLoadForm);
    platform::log("Music overlay opened");
}

void main::EventCloseMusicLoad()
{
    if (!MusicLoadForm)
        return;
    auto form = std::move(MusicLoadForm);
    rt().stage().removeChild(form.get());
    form->Destroy();
    platform::log("Music overlay closed, " + std::to_string(static_cast<long long>(G::MusicNumberOfLoaded)) + " tracks loaded");
    // The saved choice is applied once the overlay closes; a missing file, or one without a "1" in
    // it, leaves the music as it is.
    auto text = rt().files().readText(platform::Area::Storage, G::MusicMuteFileName);
    if (!text || text->find('1') == std::string::npos)
        return;
    // The pause, the flag and frame 2 belong together: the flag keeps handleActivate from resuming
    // the music, and the frame is what the next press of the button reads.
    musicModule->PauseAll();
    G::MuteMusicForce = true;
    if (butMusic)
        butMusic->gotoAndStop(2);
    platform::log("Music muted by the saved choice");
}

void main::ToggleMusic()
{
    // Before the music module's start-up there is no music to mute.
    if (!musicModule || !musicModule->HasGroup())
        return;
    std::string text;
    // Frame 1 means the music is playing and 2 that it is muted. The test reads the frame, not
    // G::MuteMusicForce, so code that mutes must move the frame too.
    if (butMusic->currentFrame() == 1) {
        musicModule->PauseAll();
        G::MuteMusicForce = true;
        butMusic->gotoAndStop(2);
        text = "1";
    } else {
        musicModule->ResumeAll();
        G::MuteMusicForce = false;
        butMusic->gotoAndStop(1);
        text = "0";
    }
    platform::log(text == "1" ? "Music muted" : "Music playing");
    rt().files().writeText(G::MusicMuteFileName, text);
}

void main::handleActivate()
{
    // A muted group is left alone, so coming back to the front does not undo the choice to mute.
    if (G::LoadedSounds && !G::MuteMusicForce)
        rt().sound().group("music").resumeAll();
}

void main::handleDeactivate()
{
    if (G::LoadedSounds && !G::MuteMusicForce)
        rt().sound().group("music").pauseAll();
}

void main::LoadBook(std::string const& previewClass)
{
    // An empty name or the current book's own name keeps the book; any other name drops it, so
    // that the block below loads the new one.
    if (previewClass != CurrentBookName && !previewClass.empty()) {
        CurrentBookName.clear();
        if (CurrentBook && BookContainer && BookContainer->numChildren() > 0)
            BookContainer->removeChild(CurrentBook.get());
        CurrentBook.reset();
    }
    if (!CurrentBook) {
        std::string folder = BookFolderFor(previewClass);
        if (folder.empty())
            return;
        CurrentBook = std::make_shared<ClassBook>(folder);
        CurrentBook->LoadBook();
        CurrentBookName = previewClass;
        if (BookContainer)
            BookContainer->addChildAt(CurrentBook, 0);
        // Measured after LoadBook, at the scale the book has now: one 1200 wide at scale 1 on a
        // stage of 900 gets 0.75. A width of 0 is left alone, as it cannot be divided by.
        double w = CurrentBook->width();
        if (w > 0)
            CurrentBook->setScale(CurrentBook->scaleX() * G::_stageWidth / w);
        ShowBook();
        return;
    }
    ShowBook();
}

void main::ShowBook()
{
    if (!CurrentBook)
        return;
    // Runs on each opening, also for a kept book, which main::LoadBook passes straight here
    // without building it again.
    CurrentBook->LoadImage();
    CurrentBook->setVisible(true);
    if (MusicLoadForm)
        MusicLoadForm->setVisible(false);
    platform::log("Book opened " + CurrentBook->BookName + ", " + std::to_string(CurrentBook->MaxPages) + " pages");
    auto line = CurrentBook->BookText ? CurrentBook->BookText->child<platform::TextBox>("line") : nullptr;
    if (line)
        platform::log("Page " + std::to_string(CurrentBook->CurrentPage) + " text: " + line->text());
}

void main::ProcessTextBox(platform::TextBox* Box, std::string const& LineName)
{
    if (!Box)
        return;
    // LineName serves twice: it looks up the text in the language strings, and it is handed on
    // beside that text.
    GrowToFit(*Box, G::GetStringFromLang(LineName), SavedMaxSize, LineName, FitOwner::Controller);
}

}
