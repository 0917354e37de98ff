#pragma once

#include "platform/Clip.h"
#include "platform/Container.h"
#include "platform/Image.h"
#include "platform/Signal.h"
#include "platform/Timer.h"
#include "reader/NeighbourPages.h"
#include "reader/PagePreloader.h"
#include "reader/PageSwipe.h"
#include "reader/ReadAloud.h"
#include "reader/ReaderLayout.h"
#include "state/GlobalVarContainer.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace talvani {

// A loaded book folder and the screen that reads it page by page. The controller creates it for
// a folder, calls LoadBook() once and LoadImage() every time it shows the book; leaving only hides it.
class ClassBook : public platform::Container {
public:
    explicit ClassBook(std::string BookName);
    ~ClassBook() override;

    // The book folder.
    void LoadBook();
    // Returns false when the text is not well-formed XML; the tables are then empty.
    bool LoadLang(std::string const& XMLStr);
    int GetNumOfImages() const;
    void LoadCropPercents();
    std::string GetStringFromLang(std::string const& StringKey) const;

    // The reader screen.
    void SetLayout();
    // Sizes and places the panel, the page text box and the shadow for the step shown.
    void StretchTextBox();
    void CreateBookInterface();
    void LoadImage();
    void LoadText();
    void PictureLoaded(int page, platform::ImagePtr picture);
    void PictureIOError(int page);
    void ShowLoadedImage();
    void StretchPicture();
    void SetStayOnPage();

    void ButBookBack_mouseDown();
    // Whether this run may still ask for a rating: on every ShowRatingEvery-th start, until the
    // user has answered for good, once per run. The book asks when it is left from its last page.
    static bool MayAskForRating();
    void ButBookLeft_mouseDown();
    void ButBookRight_mouseDown();
    void ButMinus_mouseDown();
    void ButPlus_mouseDown();
    void percent_mouseDown(platform::TouchEvent const& event);

    // The layout shown (1 = largest text … 6 = smallest); 0 before the screen is built.
    int CurrentLayout() const;
    // The language of the current page's text as shown: the book's table of the current
    // language, or the English one it falls back to.
    std::string ShownLanguage() const;
    ReadAloud* readAloud() const { return m_readAloud.get(); }

    // Where the panel, the text and the buttons go for the step shown.
    ReaderLayout const& Layout() const { return m_layout; }
    // Whether a decode for that page is under way.
    bool IsDecoding(int page) const { return m_preloader.decoding(page); }
    // The page whose picture and text are on the screen; 0 before the first picture.
    int ShownPage() const { return m_shownPage; }
    // The page whose text is in the panel.
    int TextPage() const { return m_textPage; }
    PageSwipe const& Swipe() const { return m_swipe; }

    static constexpr int LayoutCount = 6;
    static constexpr double StayMs = 2500;

    // Book data.
    std::string BookName;
    std::string BookLibPath;
    int MaxPages = 0;
    // Index 0 = page 1. A NaN marks an allowance that could not be read: that page is not cropped.
    std::vector<double> CropUp;
    std::vector<double> CropDown;
    double SmallestCrop = 100;
    std::map<std::string, StringTable> LangCode_To_TextBoxDic;

    // Reader state.
    int CurrentPage = 1;
    std::map<int, platform::ImagePtr> LoadedImages;
    double OriginalHeight = -1;
    double OriginalWidth = -1;
    double SavedBookTextRatio = 0;
    double SavedBookTextHeight = 0;
    bool StayedOnPage = false;
    platform::Timer Stayed_Timeout;
    std::map<int, double> SavedMaxSize;

    // Layers, bottom to top, all inside BookContainer.
    platform::ContainerPtr BookContainer;
    platform::ClipPtr Sky;
    platform::ContainerPtr BookImages;
    platform::ClipPtr BookText;
    platform::ClipPtr Shadow;
    std::shared_ptr<NeighbourPages> Neighbours;
    platform::ClipPtr Percent;
    platform::ContainerPtr BookInterface;
    platform::ClipPtr ButBookBack;
    platform::ClipPtr ButBookLeft;
    platform::ClipPtr ButBookRight;
    platform::ClipPtr ButMinus;
    platform::ClipPtr ButPlus;

private:
    void BuildScreen();
    void ShowLayout(int layout);
    void ReadDesigns();
    ReaderLayout ComputeLayout(int layout) const;

    std::array<ReaderLayout::Design, LayoutCount> m_designs {};
    ReaderLayout m_layout;
    PagePreloader::Request StartDecode(int page);
    void DecodeDone(int page, platform::ImagePtr picture);
    void PreloadNeighbours();
    double PageCrop(int page, std::vector<double> const& crops) const;
    PictureFit FitOf(int page) const;
    int PageOf(PageTurn turn) const;
    NeighbourPages::Side SideOf(PageTurn turn) const;
    void UpdateNeighbours();
    void RevealPage(PageTurn turn);
    void PlacePage(double offset);
    void Swipe_mouseDown(platform::TouchEvent const& event);

    PagePreloader m_preloader;
    PageSwipe m_swipe;
    int m_shownPage = 0;
    int m_textPage = 0;
    ReadingDirection m_swipeDirection = ReadingDirection::LeftToRight;
    std::vector<platform::Subscription> m_presses;
    std::unique_ptr<ReadAloud> m_readAloud;
};

}
