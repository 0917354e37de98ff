#pragma once

#include "platform/Clip.h"
#include "platform/Signal.h"
#include "platform/TextBox.h"
#include "platform/Timer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace talvani {

class ClassBook;
class ClassGeneral;
class ClassLanguageChoose;
class ClassMusic;
class ClassMusicLoad;
class ClassRatingForm;

// The controller of the main module: its root object. It builds the main screen once, opens and
// closes the forms on application events, opens books, and runs the book roller.
class main : public platform::Clip {
public:
    static constexpr double FrameRate = 60;
    static std::shared_ptr<main> Create();
    ~main() override;

    // Controller state.
    std::shared_ptr<ClassLanguageChoose> LanguageForm;
    std::shared_ptr<ClassRatingForm> RatingForm;
    std::shared_ptr<ClassMusicLoad> MusicLoadForm;
    platform::ContainerPtr MainMenu;
    platform::ContainerPtr BookContainer;
    platform::ClipPtr butMusic;
    platform::ClipPtr butLang;
    std::shared_ptr<ClassMusic> musicModule;
    std::shared_ptr<ClassBook> CurrentBook;
    std::string CurrentBookName;
    std::shared_ptr<ClassGeneral> General;
    platform::ClipPtr Sky;
    platform::ClipPtr Sun;

    // Book roller state.
    std::vector<std::string> RollerClasses;
    std::vector<platform::ClipPtr> RollerMovies;
    std::vector<int> Roller_VisibleMovies;
    double PreviewWidth = 0;
    double PreviewHeight = 0;
    std::vector<double> LatestNums;
    double Oldx = 0;
    double FirstX = 0;
    double FirstY = 0;
    // The finger went a tenth of an inch or more from the press, in any direction, since then.
    bool MovedSincePress = false;
    bool Roller_dragging = false;
    bool Running_RollerCurrentEnterFrame = false;
    bool EnableEnterBook = false;
    platform::ClipPtr LastestMouseDown;
    static constexpr double damp = 0.91;
    // Saved maximum sizes of the grow-to-fit, by string key.
    std::map<std::string, double> SavedMaxSize;

    // Start-up and main screen.
    void onAddedToStage();
    void onResize();
    void InitStage();
    void ContinueStageInit();
    void EventCloseLanguageForm();
    void EventOpenRatingForm();
    void EventCloseRatingForm();
    void EventOpenMusicLoad();
    void EventCloseMusicLoad();
    void handleActivate();
    void handleDeactivate();
    void butLang_MouseDown();
    void ToggleMusic();
    void LoadBook(std::string const& previewClass);
    void ShowBook();
    // Grow-to-fit of a title box to a catalogue key.
    void ProcessTextBox(platform::TextBox* Box, std::string const& LineName);
    // The book folder of a preview class; empty for names outside the table.
    static std::string BookFolderFor(std::string const& previewClass);

    // Book roller.
    void InitRollerClasses();
    void Roller_AddMovieToMemory(int index);
    void Roller_AddMovie(bool direction_is_after);
    void Roller_RemoveMovie(bool direction_is_after);
    void Roller_FillMissingMovies(bool direction_is_after);
    void MoveAndSync_Visible_Movies(double move);
    void LoadBook_MouseDown(platform::ClipPtr const& preview);
    void RollerCurrentEnterFrame();
    void LoadBook_MouseUp();
    void StopAll_Visible_Movies();
    void Resume_Visible_Movie();
    void UpdateTitle(int index);
    void UpdateTitleAllTitles();
    // The initial fill, when the main screen is built.
    void InitRoller();

private:
    main();
    void construct();
    void NoteFingerDistance();

    platform::Subscription m_addedToStage;
    platform::Subscription m_resize;
    std::vector<platform::Subscription> m_stageEvents;
    platform::Subscription m_langPress;
    platform::Subscription m_musicPress;
    platform::Timer m_musicStart;
    // Roller wiring.
    std::vector<platform::Subscription> m_previewPresses;
    platform::Subscription m_rollerTick;
    platform::Subscription m_releaseOver;
    platform::Subscription m_releaseOutside;
};

// Links the artwork symbols that have classes of their own to those classes.
void RegisterArtClasses();

}
